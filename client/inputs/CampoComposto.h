// CampoComposto: a user control built around one line edit (the amount boxes'
// txtValuta, the date box's txtData). It passes the text-box properties through
// to that line edit (colours as &HBBGGRR, font, caret and selection, tool tip,
// mouse pointer) and raises the line edit's click, mouse and key-up events as
// its own. KeyDown and KeyPress reach the window through FormEvents: handlers
// registered on the control run after the control's own key engine.
#pragma once
#include "ControlloUtente.h"
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <QLineEdit>

#include <functional>

namespace ravo::client {

// The line edit inside a composite control. Its focus changes run the control's
// entry and exit steps; a focus that goes to another window (a message box, a
// menu) and comes back is no leaving of the field.
class CampoTesto : public QLineEdit {
public:
    explicit CampoTesto(QWidget* parent) : QLineEdit(parent) {}
    std::function<void()> entrato;
    std::function<void()> uscito;
    // Paste and cut keys refused here too, whatever the platform calls them.
    bool senzaIncolla = false;

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    // An empty mask takes the caret at its first place, however the box is entered.
    void cursoreAllInizioSeVuota();
    bool m_altrove = false;   // the focus went to another window
};

class CampoComposto : public ControlloUtente {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText USER true)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE SetBackColor)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE SetForeColor)
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_PROPERTY(QString FontName READ FontName WRITE SetFontName)
    Q_PROPERTY(double FontSize READ FontSize WRITE SetFontSize)
    Q_PROPERTY(bool FontBold READ FontBold WRITE SetFontBold)
    Q_PROPERTY(bool FontItalic READ FontItalic WRITE SetFontItalic)
    Q_PROPERTY(bool FontStrikethru READ FontStrikethru WRITE SetFontStrikethru)
    Q_PROPERTY(bool FontUnderline READ FontUnderline WRITE SetFontUnderline)
    Q_PROPERTY(int SelStart READ SelStart WRITE SetSelStart)
    Q_PROPERTY(int SelLength READ SelLength WRITE SetSelLength)
    Q_PROPERTY(QString SelText READ SelText WRITE SetSelText)
    Q_PROPERTY(QString ToolTipText READ ToolTipText WRITE SetToolTipText)
    Q_PROPERTY(int MousePointer READ MousePointer WRITE SetMousePointer)
    Q_PROPERTY(QPixmap MouseIcon READ MouseIcon WRITE SetMouseIcon)

public:
    virtual QString Text() const;
    virtual void SetText(const QString& t);
    bool Enabled() const;
    // The control and every part of it.
    virtual void SetEnabled(bool on);
    quint32 BackColor() const;
    void SetBackColor(quint32 bgr);
    quint32 ForeColor() const;
    void SetForeColor(quint32 bgr);
    QFont Font() const;
    void SetFont(const QFont& f);
    QString FontName() const;
    // Through modRavoClient.ImpostaFontName; a name it refuses gives "Courier New".
    void SetFontName(const QString& nome);
    double FontSize() const;
    void SetFontSize(double punti);
    bool FontBold() const;
    void SetFontBold(bool on);
    bool FontItalic() const;
    void SetFontItalic(bool on);
    bool FontStrikethru() const;
    void SetFontStrikethru(bool on);
    bool FontUnderline() const;
    void SetFontUnderline(bool on);
    int SelStart() const;
    void SetSelStart(int v);     // < 0: error 380
    int SelLength() const;
    void SetSelLength(int v);    // < 0: error 380
    QString SelText() const;
    void SetSelText(const QString& t);
    QString ToolTipText() const;
    void SetToolTipText(const QString& t);
    // The language's pointer kinds: 0 default, 1 arrow, 2 cross, 3 I-beam, 4 icon,
    // 5-9 sizes, 10 up arrow, 11 hourglass, 12 no drop, 13 arrow and hourglass,
    // 14 arrow and question mark, 15 size all, 99 MouseIcon; others: error 380.
    int MousePointer() const { return m_mousePointer; }
    void SetMousePointer(int v);
    QPixmap MouseIcon() const { return m_mouseIcon; }
    void SetMouseIcon(const QPixmap& p);
    // Redraws the control.
    void Refresh();

    QLineEdit* lineEdit() const { return m_testo; }
    ~CampoComposto() override;

Q_SIGNALS:
    void Change();
    void Resize();
    void KeyUp(int KeyCode, int Shift);

protected:
    explicit CampoComposto(QWidget* parent);
    // The line edit that carries the properties; called once by the derived control.
    void impostaLineEdit(QLineEdit* testo);
    bool eventFilter(QObject* o, QEvent* e) override;
    // Every change of the line edit's text; raises Change.
    virtual void testoCambiato() { Q_EMIT Change(); }

private:
    void applicaPuntatore();

    QPointer<QLineEdit> m_testo;
    int m_mousePointer = 0;
    QPixmap m_mouseIcon;
};

// Colours as the language writes them (&HBBGGRR); the system colours (&H800000nn)
// read from the application's palette.
QColor ColoreDaBGR(quint32 bgr);
quint32 BGRDaColore(const QColor& c);


} // namespace ravo::client
