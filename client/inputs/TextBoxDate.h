// TextBoxDate: the date field. txtData, a masked line edit "##/##/####" whose
// Text reads "__/__/____" when empty, with cmdCalendar at its right edge that
// drops a month calendar down. The box keeps what the user typed; windows check
// it when it is left (modFormattazioneCampi.ValidateData).
//
// Change is raised before a key alters the text: digits (main keyboard or
// keypad), Backspace, Delete, Shift+Insert, Ctrl+V and Ctrl+X; then the window's
// KeyDown sees the key. It is also raised after a Text assignment and after a
// date taken from the calendar. F4 without modifiers opens the calendar when
// KeyboardOpenCalendar is True, and still reaches the window as KeyDown.
#pragma once
#include "CampoComposto.h"
#include <QDate>
#include <QVariant>

class QCalendarWidget;
class QToolButton;

namespace ravo::client {

class CalendarioTendina;

class TextBoxDate : public CampoComposto {
    Q_OBJECT
    Q_PROPERTY(double ButtonWidth READ ButtonWidth WRITE SetButtonWidth)
    Q_PROPERTY(bool KeyboardOpenCalendar READ KeyboardOpenCalendar WRITE SetKeyboardOpenCalendar)

public:
    explicit TextBoxDate(QWidget* parent = nullptr);
    ~TextBoxDate() override;

    // "__/__/____" when empty; a partly typed date keeps its place-holders.
    QString Text() const override;
    // A text that does not fit the pattern raises 380 and changes nothing;
    // otherwise the text is placed, then Change is raised.
    void SetText(const QString& t) override;
    // Width of cmdCalendar in twips (375); setting it lays the parts out again.
    double ButtonWidth() const { return m_buttonWidth; }
    void SetButtonWidth(double twips);
    bool KeyboardOpenCalendar() const { return m_tastieraApre; }
    void SetKeyboardOpenCalendar(bool on) { m_tastieraApre = on; }

    // True when the key vKey1 is held down now and, when given, vKey2 too. A key
    // is a key code or a text whose first character's code is taken; anything
    // else (an empty text) gives False. Keys held as the program saw them.
    static bool KeyPressed(const QVariant& vKey1, const QVariant& vKey2 = QVariant());

    // Drops the calendar down on the date shown, or today when the text is no date.
    void ApriCalendario();
    bool calendarioAperto() const;
    QCalendarWidget* calendario() const;

    QLineEdit* txtData() const { return lineEdit(); }
    QToolButton* cmdCalendar() const { return m_pulsante; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    // The masked line edit's own change notification is not the box's Change.
    void testoCambiato() override {}

private:
    void disponi();
    void chiusoCalendario(bool conEsc, QDate data);

    QToolButton* m_pulsante;
    CalendarioTendina* m_tendina = nullptr;
    double m_buttonWidth = 375;
    bool m_tastieraApre = true;
};

} // namespace ravo::client
