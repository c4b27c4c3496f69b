// CampoImporto: what ValutaBox, CambioBox and PrezzoBox share. One line edit,
// txtValuta, fills the control; its focus, key and change events go to the
// amount engine (MotoreImporti) in the mode Decimali chooses at each event:
//
//   event of txtValuta   Decimali not 0      Decimali = 0
//   focus in             GotFocus_Reali      GotFocus_Valuta
//   key down             KeyDown_Reali       -
//   key press            KeyPress_Reali      KeyPress_Valuta
//   text changed         -                   Change_Valuta
//   focus out            LostFocus_Reali     LostFocus_Valuta
//
// Then the window's handlers (FormEvents) see the key: 0 for a key the engine
// consumed or refused. Change follows every change of the text, so an integer-
// mode re-grouping raises two, but for the display form written as the focus
// leaves: that raises one Change only when the amount it shows differs from the
// one the text read before (the mask rounded it), never for the same amount shown
// again ("" as "0,00"), so a window's dirty flag sees only what was typed or written. MaxLength is the typing limit and the full-field
// guard's length, never the line edit's own maximum: the engine's re-formatted
// text and an amount the window writes are never cut.
#pragma once
#include "CampoComposto.h"
#include "runtime/Currency.h"
#include "runtime/Variant.h"

Q_DECLARE_METATYPE(ravo::Currency)

namespace ravo::client {

class CampoImporto : public CampoComposto {
    Q_OBJECT
    Q_PROPERTY(int Decimali READ Decimali WRITE SetDecimali)
    Q_PROPERTY(int Decimali2 READ Decimali2 WRITE SetDecimali2)
    Q_PROPERTY(ravo::Currency Cambio READ Cambio WRITE SetCambio)
    Q_PROPERTY(QString Valuta READ Valuta WRITE SetValuta)
    Q_PROPERTY(QString Valuta2 READ Valuta2 WRITE SetValuta2)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(int Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(int BorderStyle READ BorderStyle)

public:
    // "Numero di decimali della prima valuta": chooses the engine's mode.
    int Decimali() const { return m_decimali; }
    void SetDecimali(int n) { m_decimali = n; }
    // "Numero di decimali della seconda valuta"
    int Decimali2() const { return m_decimali2; }
    void SetDecimali2(int n) { m_decimali2 = n; }
    // "Indicare il cambio dalla prima alla seconda valuta"
    Currency Cambio() const { return m_cambio; }
    void SetCambio(Currency c) { m_cambio = c; }
    // Kept apart from Text: the control never copies one into the other.
    QString Valuta() const { return m_valuta; }
    void SetValuta(const QString& v) { m_valuta = v; }
    QString Valuta2() const { return m_valuta2; }
    void SetValuta2(const QString& v) { m_valuta2 = v; }
    int MaxLength() const;
    void SetMaxLength(int n);   // < 0: error 380
    // 0 left, 1 right, 2 centre; others: error 380.
    int Alignment() const;
    void SetAlignment(int a);
    // 1 with the line edit's frame, 0 without (read only).
    int BorderStyle() const;

    QLineEdit* txtValuta() const { return lineEdit(); }
    // A value the program writes while the box has the focus (a proposal made on
    // entering it) is selected whole, as the focus rule selects what was there:
    // the first digit typed replaces it.
    void SetText(const QString& t) override;

    // The engine, as members of the control (Controllo is the line edit to drive).
    void GotFocus_Reali(QLineEdit* Controllo);
    void KeyDown_Reali(QLineEdit* Controllo, int& KeyCode, int& Decimali);
    void KeyPress_Reali(QLineEdit* Controllo, int& KeyAscii, int& Decimali);
    void LostFocus_Reali(QLineEdit* Controllo, int& Decimali);
    Currency MyCcur(const Variant& Numero);
    void Change_Valuta(QLineEdit* Controllo);
    void GotFocus_Valuta(QLineEdit* Controllo);
    void KeyPress_Valuta(QLineEdit* Controllo, int& KeyAscii);
    void LostFocus_Valuta(QLineEdit* Controllo);

protected:
    // conDouble: the text is read back as a Double (rates and prices), else as Currency.
    CampoImporto(QWidget* parent, const char* tipo, bool conDouble);
    void resizeEvent(QResizeEvent* e) override;
    void testoCambiato() override;

private:
    void focusEntrato();
    void focusUscito();

    bool m_conDouble;
    bool m_ridisegno = false;   // the display form on leaving is being written
    int m_decimali = 0;
    int m_decimali2 = 0;
    Currency m_cambio;
    QString m_valuta;
    QString m_valuta2;
};

} // namespace ravo::client
