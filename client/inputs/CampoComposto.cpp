/*
 * Turns one line edit into a control with its own properties and events, and converts between
 * colour numbers and QColor. A derived control must create the line edit and pass it to
 * impostaLineEdit first, because the getters and setters dereference m_testo unchecked. Text,
 * font, colours and selection live in the line edit; the control itself keeps just the pointer
 * kind and icon. Text changes come back through testoCambiato, mouse and key-up events through the
 * event filter, and focus changes through CampoTesto's two callbacks.
 */
#include "CampoComposto.h"
#include "MotoreImporti.h"
#include "controls/SelezioneAlClic.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/FormEvents.h"
#include "ui/UserInterface.h"
#include <QApplication>
#include <QLineEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace ravo::client {

// With the top bit set, the low byte is an index: 0x8000000F gives the palette's Button colour,
// and an index without a case gives Window. Otherwise the lowest byte is red: 0x0000FF gives red
// 255, green 0, blue 0.
QColor ColoreDaBGR(quint32 bgr) {
    if (bgr & 0x80000000u) {
        const QPalette p = QApplication::palette();
        switch (bgr & 0xFF) {
        case 0x05: return p.color(QPalette::Base);
        case 0x08: return p.color(QPalette::Text);
        case 0x0F: return p.color(QPalette::Button);
        case 0x12: return p.color(QPalette::ButtonText);
        default: return p.color(QPalette::Window);
        }
    }
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// Alpha is dropped, and a system colour does not survive a round trip: a BackColor set as
// 0x80000005 reads back as the plain colour it resolved to.
quint32 BGRDaColore(const QColor& c) {
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

namespace {

bool diFinestra(Qt::FocusReason r) {
    return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason || r == Qt::MenuBarFocusReason;
}

} // namespace

// Entry is skipped only when both the last loss and this gain have a window reason. Clicking back
// into the field after a message box gives another reason, so entrato then runs although uscito
// did not.
void CampoTesto::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    const bool ritorno = diFinestra(e->reason()) && m_altrove;
    m_altrove = false;
    if (!ritorno && entrato) entrato();
    cursoreAllInizioSeVuota();
}

void CampoTesto::mouseReleaseEvent(QMouseEvent* e) {
    QLineEdit::mouseReleaseEvent(e);
    // The press put the caret under the mouse: in "__/__/____" the typed digits would
    // fill the places from there on.
    if (e->button() == Qt::LeftButton) cursoreAllInizioSeVuota();
}

// Acts on a masked, focused box without a letter or digit: an empty date mask sends the caret to
// 0, while a single typed digit leaves it where it is. A selection starting at 0 is kept, since
// setCursorPosition would clear it.
void CampoTesto::cursoreAllInizioSeVuota() {
    if (inputMask().isEmpty() || !hasFocus()) return;
    for (const QChar c : text())
        if (c.isLetterOrNumber()) return;
    if (hasSelectedText() && selectionStart() == 0) return;
    setCursorPosition(0);
}

void CampoTesto::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // Set before uscito is called, so the callback already finds the flag matching this loss.
    m_altrove = diFinestra(e->reason());
    if (!m_altrove && uscito) uscito();
}

void CampoTesto::keyPressEvent(QKeyEvent* e) {
    if (senzaIncolla && (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) ||
                         (e->key() == Qt::Key_Insert && (e->modifiers() & Qt::ShiftModifier)))) {
        ravo::Beep();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

CampoComposto::CampoComposto(QWidget* parent) : ControlloUtente(parent) {}

CampoComposto::~CampoComposto() {
    // A control destroyed while its line edit holds the focus (its window deleted
    // while active): the focus leaves the line edit only when the QWidget part
    // goes, after the derived control is gone, so its exit and change steps must
    // not run then.
    if (!m_testo) return;
    // Cuts the routes from the line edit back into this object: the signal connection, the event
    // filter and the callbacks, whose lambdas may hold a pointer to the control.
    disconnect(m_testo, nullptr, this, nullptr);
    m_testo->removeEventFilter(this);
    if (auto* t = dynamic_cast<CampoTesto*>(m_testo.data())) {
        t->entrato = nullptr;
        t->uscito = nullptr;
    }
}

void CampoComposto::impostaLineEdit(QLineEdit* testo) {
    m_testo = testo;
    InstallaSelezioneAlClic();
    setFocusProxy(testo);
    setFocusPolicy(testo->focusPolicy());
    testo->installEventFilter(this);
    // Text enters only through the keys: no drops, no context-menu or selection paste.
    testo->setAcceptDrops(false);
    testo->setContextMenuPolicy(Qt::NoContextMenu);
    // The call is virtual, so a derived override runs for text the program sets as well as for
    // typed text.
    connect(testo, &QLineEdit::textChanged, this, [this] { testoCambiato(); });
}

bool CampoComposto::eventFilter(QObject* o, QEvent* e) {
    if (o != m_testo) return ControlloUtente::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        // During a move button() is NoButton, so buttons() has to be tested too. Returning true
        // keeps the event from the line edit, which on X11 pastes the selection on a middle click.
        if (m->button() == Qt::MiddleButton || (m->buttons() & Qt::MiddleButton)) return true;
        eventiMouse(m, m_testo);
        return false;
    }
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(e);
        // A held key sends repeated releases; skipping them leaves one KeyUp, at the real release.
        if (!k->isAutoRepeat()) Q_EMIT KeyUp(KeyCodeOf(k), ShiftOf(k));
        return false;
    }
    default: return false;
    }
}

QString CampoComposto::Text() const { return m_testo->text(); }
void CampoComposto::SetText(const QString& t) { m_testo->setText(t); }

bool CampoComposto::Enabled() const { return m_testo->isEnabled(); }
// Qt does not re-enable an explicitly disabled child along with its parent. After
// SetEnabled(false), a plain setEnabled(true) on the control would leave the line edit disabled,
// so both are set here.
void CampoComposto::SetEnabled(bool on) {
    setEnabled(on);
    m_testo->setEnabled(on);
}

quint32 CampoComposto::BackColor() const { return BGRDaColore(m_testo->palette().color(QPalette::Active, QPalette::Base)); }
void CampoComposto::SetBackColor(quint32 bgr) {
    QPalette p = m_testo->palette();
    p.setColor(QPalette::All, QPalette::Base, ColoreDaBGR(bgr));
    m_testo->setPalette(p);
}

quint32 CampoComposto::ForeColor() const { return BGRDaColore(m_testo->palette().color(QPalette::Active, QPalette::Text)); }
void CampoComposto::SetForeColor(quint32 bgr) {
    QPalette p = m_testo->palette();
    // The Disabled group is left out, so a disabled box keeps its own text colour, whereas
    // SetBackColor covers all groups.
    p.setColor(QPalette::Active, QPalette::Text, ColoreDaBGR(bgr));
    p.setColor(QPalette::Inactive, QPalette::Text, ColoreDaBGR(bgr));
    m_testo->setPalette(p);
}

QFont CampoComposto::Font() const { return m_testo->font(); }
void CampoComposto::SetFont(const QFont& f) { m_testo->setFont(f); }

QString CampoComposto::FontName() const { return m_testo->font().family(); }
void CampoComposto::SetFontName(const QString& nome) {
    if (!modRavoClient::ImpostaFontName(m_testo, nome)) modRavoClient::ImpostaFontName(m_testo, QStringLiteral("Courier New"));
}

double CampoComposto::FontSize() const { return m_testo->font().pointSizeF(); }
void CampoComposto::SetFontSize(double punti) {
    if (punti <= 0) ValoreNonValido();
    QFont f = m_testo->font();
    f.setPointSizeF(punti);
    m_testo->setFont(f);
}

bool CampoComposto::FontBold() const { return m_testo->font().bold(); }
void CampoComposto::SetFontBold(bool on) {
    QFont f = m_testo->font();
    f.setBold(on);
    m_testo->setFont(f);
}

bool CampoComposto::FontItalic() const { return m_testo->font().italic(); }
void CampoComposto::SetFontItalic(bool on) {
    QFont f = m_testo->font();
    f.setItalic(on);
    m_testo->setFont(f);
}

bool CampoComposto::FontStrikethru() const { return m_testo->font().strikeOut(); }
void CampoComposto::SetFontStrikethru(bool on) {
    QFont f = m_testo->font();
    f.setStrikeOut(on);
    m_testo->setFont(f);
}

bool CampoComposto::FontUnderline() const { return m_testo->font().underline(); }
void CampoComposto::SetFontUnderline(bool on) {
    QFont f = m_testo->font();
    f.setUnderline(on);
    m_testo->setFont(f);
}

int CampoComposto::SelStart() const { return MotoreImporti::SelStart(m_testo); }
void CampoComposto::SetSelStart(int v) { MotoreImporti::ImpostaSelStart(m_testo, v); }
int CampoComposto::SelLength() const { return MotoreImporti::SelLength(m_testo); }
void CampoComposto::SetSelLength(int v) { MotoreImporti::ImpostaSelLength(m_testo, v); }
QString CampoComposto::SelText() const { return m_testo->selectedText(); }
void CampoComposto::SetSelText(const QString& t) { m_testo->insert(t); }

QString CampoComposto::ToolTipText() const { return m_testo->toolTip(); }
void CampoComposto::SetToolTipText(const QString& t) { m_testo->setToolTip(t); }

void CampoComposto::SetMousePointer(int v) {
    static const QHash<int, Qt::CursorShape> forme = {
        {1, Qt::ArrowCursor},     {2, Qt::CrossCursor},     {3, Qt::IBeamCursor},    {4, Qt::ArrowCursor},
        {5, Qt::SizeAllCursor},   {6, Qt::SizeBDiagCursor}, {7, Qt::SizeVerCursor},  {8, Qt::SizeFDiagCursor},
        {9, Qt::SizeHorCursor},   {10, Qt::UpArrowCursor},  {11, Qt::WaitCursor},    {12, Qt::ForbiddenCursor},
        {13, Qt::BusyCursor},     {14, Qt::WhatsThisCursor}, {15, Qt::SizeAllCursor},
    };
    // 0 and 99 are valid but have no table entry, as the branches below handle them apart.
    if (v != 0 && v != 99 && !forme.contains(v)) ValoreNonValido();
    m_mousePointer = v;
    if (v == 0) m_testo->unsetCursor();
    else if (v == 99) applicaPuntatore();
    else m_testo->setCursor(forme.value(v));
}

void CampoComposto::SetMouseIcon(const QPixmap& p) {
    m_mouseIcon = p;
    // The icon is stored in every mode but shown only in mode 99, so it may be set before or after
    // MousePointer.
    if (m_mousePointer == 99) applicaPuntatore();
}

void CampoComposto::applicaPuntatore() {
    if (m_mouseIcon.isNull()) m_testo->unsetCursor();
    else m_testo->setCursor(QCursor(m_mouseIcon));
}

void CampoComposto::Refresh() {
    update();
    m_testo->update();
}

} // namespace ravo::client
