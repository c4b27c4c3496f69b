// DialogoRiga: the modal dialog in which a list window's row is typed (a branch
// of a bank, a sub-zone, a numbering series). It writes the row into the owner's
// grid, never into the table: the owner stores its grid when it is saved.
//
// The band "tlbStandard" holds "mnuOk" and the closing tool (named as the dialog
// wants it). "mnuOk" and Enter run the validation of the focused field and then
// Ok: the mandatory check, SalvaDati and the close. Any close (the closing tool,
// Esc, the close box) first runs that validation too, and a refusal keeps the
// dialog open. txtRigo holds the owner's grid row the dialog writes (the row
// count for a new row) and is never typed into.
#pragma once
#include <QDialog>
#include <QString>
#include <initializer_list>

class QLabel;
class QLineEdit;

namespace ravo {
class ActiveBar;
class StatusBar;
}

namespace ravo::client {

class FormEvents;

class DialogoRiga : public QDialog {
    Q_OBJECT
public:
    // nome: the dialog class; strumentoChiudi: the closing tool ("mnuAnnulla", "mnuChiudi").
    DialogoRiga(const QString& nome, const QString& caption, const QString& strumentoChiudi, QWidget* parent = nullptr);
    ~DialogoRiga() override;

    // The check, then the row into the owner's grid and the close.
    Q_INVOKABLE virtual void Ok();
    virtual bool Verifica_campi_obbligatori() = 0;
    virtual void SalvaDati() = 0;
    void MsgBar(const QString& testo, bool pausa = false);

    // The owner's grid row the dialog writes.
    int Rigo() const;
    void setRigo(int riga);

    ActiveBar* acbControlli = nullptr;
    StatusBar* stbStato = nullptr;
    QLineEdit* txtRigo = nullptr;

protected:
    // The area between the toolbar and the status bar, where the fields lie (twips).
    QWidget* superficie() const { return m_superficie; }
    void DimensioneSuperficie(int larghezzaTwips, int altezzaTwips);
    FormEvents* eventi() const { return m_eventi; }
    // A text field with its typing limit, and a label, placed in twips.
    static QLineEdit* CampoTesto(const QString& nome, QWidget* parent, int maxLength, int left, int top, int width);
    static QLabel* Etichetta(const QString& nome, const QString& caption, QWidget* parent, int left, int top);
    static void Posiziona(QWidget* controllo, int left, int top, int width, int height);
    // Once the fields exist: the look of the controls (height 315) and the shortcuts.
    void Inizializza();
    // A field that is highlighted and shows its hint when it takes the focus.
    void Campo(QWidget* campo, const QString& hint);
    // The first empty field: a beep, "Campo obbligatorio." and the focus; False then.
    bool CampiObbligatori(std::initializer_list<QWidget*> campi);
    // "Campo obbligatorio." on one field; always False.
    bool Obbligatorio(QWidget* campo);

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

    // A dialog whose closing tool, Esc and close box write nothing: they close at
    // once, without the validation of the focused field.
    bool chiusuraSenzaValidazione = false;

private:
    QWidget* m_superficie = nullptr;
    FormEvents* m_eventi = nullptr;
    bool m_centrata = false;
};

} // namespace ravo::client
