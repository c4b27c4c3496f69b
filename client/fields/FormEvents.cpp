// FormEvents: one application-wide event filter routes the key, mouse, shortcut
// and focus events of every window that installed its event model. A click is
// checked where it enters the window (before the platform moves the focus); a
// focus change that slipped past the checks is validated as it happens and put back.
#include "FormEvents.h"
#include "controls/FlexGrid.h"
#include "controls/SelezioneAlClic.h"
#include "runtime/RuntimeError.h"
#include "ui/UserInterface.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <exception>

namespace ravo::client {

namespace {

const char* kFormProperty = "_ravoFormEvents";
const char* kCausesValidation = "CausesValidation";

QKeyEvent* s_synthetic = nullptr;   // the key event we send ourselves, left alone by the filter

bool isDefaultNoValidation(const QString& name) {
    static const QStringList names = {QStringLiteral("mnuEsci"), QStringLiteral("mnuChiudi"),
                                      QStringLiteral("mnuAnnulla"), QStringLiteral("cmdEsci"),
                                      QStringLiteral("cmdChiudi"), QStringLiteral("cmdAnnulla")};
    return names.contains(name);
}

bool takesTab(const QWidget* w) {
    if (auto* te = qobject_cast<const QTextEdit*>(w)) return !te->tabChangesFocus() && !te->isReadOnly();
    if (auto* pe = qobject_cast<const QPlainTextEdit*>(w)) return !pe->tabChangesFocus() && !pe->isReadOnly();
    return false;
}

// The widget that Tab (or Shift+Tab) would reach, as the platform chooses it.
QWidget* nextTabTarget(QWidget* from, bool forward) {
    QWidget* top = from->window();
    QWidget* w = from;
    for (int guard = 0; guard < 10000; ++guard) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from) return nullptr;
        if (top->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(top) && (w->focusPolicy() & Qt::TabFocus) &&
            !w->focusProxy())
            return w;
    }
    return nullptr;
}

// True when a click on w would move the focus or run something.
bool clickActs(QWidget* w, const QWidget* form) {
    for (; w; w = w->parentWidget()) {
        if (!w->isEnabled()) return false;
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QTabBar*>(w) || qobject_cast<QMenuBar*>(w)) return true;
        if (w->focusPolicy() & Qt::ClickFocus) return true;
        if (w == form || w->isWindow()) return false;
    }
    return false;
}

bool isWindowReason(Qt::FocusReason r) {
    return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason || r == Qt::MenuBarFocusReason;
}

QWidget* topLevelOf(QWindow* win) {
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget* t : tops)
        if (t->windowHandle() == win) return t;
    return nullptr;
}

// The window (as a widget) that owns an action or shortcut object.
QWidget* ownerWidget(QObject* o) {
    if (auto* a = qobject_cast<QAction*>(o)) {
        const auto assoc = a->associatedObjects();
        for (QObject* x : assoc)
            if (auto* w = qobject_cast<QWidget*>(x); w && !qobject_cast<QMenu*>(w)) return w;
        for (QObject* x : assoc)
            if (auto* w = qobject_cast<QWidget*>(x)) return w;
    }
    for (QObject* p = o; p; p = p->parent())
        if (p->isWidgetType()) return static_cast<QWidget*>(p);
    return nullptr;
}

// Runs a handler of the window; an error it does not handle is reported to the
// user instead of unwinding through the event loop. False when it failed.
template <class F>
bool protetto(F&& fn) {
    try {
        fn();
        return true;
    } catch (const RuntimeError& err) {
        ravo::Beep();
        ravo::MsgBox(QStringLiteral("Codice errore: ") + QString::number(err.Number()) + QLatin1Char('\r') +
                         err.Description(),
                     vbExclamation, QStringLiteral("Ravo 7"));
    } catch (const std::exception& err) {
        ravo::Beep();
        ravo::MsgBox(QString::fromUtf8(err.what()), vbExclamation, QStringLiteral("Ravo 7"));
    }
    return false;
}

// Key engines of composite controls, by control.
QHash<const QWidget*, FormEvents::KeyEngine>& motori() {
    static QHash<const QWidget*, FormEvents::KeyEngine> m;
    return m;
}

// The nearest control (the receiver or one of its parents) that carries a key engine.
QWidget* controlloConMotore(QWidget* w) {
    const auto& m = motori();
    if (m.isEmpty()) return nullptr;
    for (; w; w = w->parentWidget()) {
        if (m.contains(w)) return w;
        if (w->isWindow()) break;
    }
    return nullptr;
}

// Ctrl+A selects the whole text of a text box, whatever its key handlers would
// make of the character: what the user types next replaces it. True when done.
bool selezionaTuttoConCtrlA(QWidget* receiver, QKeyEvent* e) {
    if (e->key() != Qt::Key_A || (e->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier) return false;
    if (auto* le = qobject_cast<QLineEdit*>(receiver)) le->selectAll();
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(receiver)) pe->selectAll();
    else if (auto* te = qobject_cast<QTextEdit*>(receiver)) te->selectAll();
    else return false;
    return true;
}

// What is left of a key after the handlers: nothing (0), the key itself, or
// another character typed in its place. True when the original event is done.
bool consegna(const QPointer<QWidget>& fw, int k, int ascii, bool swallow) {
    if (k == 0) return true;
    if (k == ascii && !swallow) return false;
    Qt::Key qk = Qt::Key_unknown;
    const QString text = QString(QChar(char16_t(k)));
    if (k == 8) qk = Qt::Key_Backspace;
    else if (k == 13) qk = Qt::Key_Return;
    else if (k == 27) qk = Qt::Key_Escape;
    QKeyEvent synth(QEvent::KeyPress, qk, Qt::NoModifier, text);
    s_synthetic = &synth;
    QApplication::sendEvent(fw, &synth);
    s_synthetic = nullptr;
    return true;
}

// A key in a composite control of a window without an event model: the engine alone.
bool tastoSoloMotore(QWidget* receiver, QKeyEvent* e) {
    QWidget* ctrl = controlloConMotore(receiver);
    if (!ctrl) return false;
    const FormEvents::KeyEngine eng = motori().value(ctrl);
    QPointer<QWidget> fw(receiver);
    bool swallow = false;
    int code = KeyCodeOf(e);
    if (code && eng.keyDown) {
        if (!protetto([&] { eng.keyDown(code, ShiftOf(e)); })) code = 0;
        if (!fw) return true;
        if (code == 0) swallow = true;
    }
    if (!swallow && selezionaTuttoConCtrlA(receiver, e)) return true;
    const int ascii = KeyAsciiOf(e);
    if (!ascii) return swallow;
    int k = ascii;
    if (eng.keyPress) {
        if (!protetto([&] { eng.keyPress(k); })) k = 0;
        if (!fw) return true;
    }
    return consegna(fw, k, ascii, swallow);
}

} // namespace

// ---- Key codes ----

int KeyCodeOf(const QKeyEvent* e) {
    const int k = e->key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;            // 65..90
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return k;            // 48..57
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return vbkey::vbKeyBack;
    case Qt::Key_Tab: case Qt::Key_Backtab: return vbkey::vbKeyTab;
    case Qt::Key_Return: case Qt::Key_Enter: return vbkey::vbKeyReturn;
    case Qt::Key_Escape: return vbkey::vbKeyEscape;
    case Qt::Key_Space: return vbkey::vbKeySpace;
    case Qt::Key_PageUp: return vbkey::vbKeyPageUp;
    case Qt::Key_PageDown: return vbkey::vbKeyPageDown;
    case Qt::Key_End: return vbkey::vbKeyEnd;
    case Qt::Key_Home: return vbkey::vbKeyHome;
    case Qt::Key_Left: return vbkey::vbKeyLeft;
    case Qt::Key_Up: return vbkey::vbKeyUp;
    case Qt::Key_Right: return vbkey::vbKeyRight;
    case Qt::Key_Down: return vbkey::vbKeyDown;
    case Qt::Key_Insert: return vbkey::vbKeyInsert;
    case Qt::Key_Delete: return vbkey::vbKeyDelete;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Minus: return 189;
    case Qt::Key_Period: return 190;
    default: return 0;
    }
}

int ShiftOf(const QKeyEvent* e) {
    int s = 0;
    if (e->modifiers() & Qt::ShiftModifier) s |= vbkey::vbShiftMask;
    if (e->modifiers() & Qt::ControlModifier) s |= vbkey::vbCtrlMask;
    if (e->modifiers() & Qt::AltModifier) s |= vbkey::vbAltMask;
    return s;
}

int KeyAsciiOf(const QKeyEvent* e) {
    if (e->matches(QKeySequence::Paste)) return 22;
    if (e->matches(QKeySequence::Copy)) return 3;
    if (e->matches(QKeySequence::Cut)) return 24;
    const auto mods = e->modifiers();
    const int k = e->key();
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) {
        if (k >= Qt::Key_A && k <= Qt::Key_Z) return k - Qt::Key_A + 1;
        return 0;
    }
    switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 0;
    default: break;
    }
    const QString t = e->text();
    if (t.isEmpty()) return 0;
    const ushort c = t.at(0).unicode();
    if (c < 32 || c == 127) return 0;
    return c;
}

// ---- The application-wide dispatcher ----

class FormEventsDispatcher : public QObject {
public:
    static void ensure() {
        static FormEventsDispatcher* d = nullptr;
        if (!d) {
            d = new FormEventsDispatcher(qApp);
            qApp->installEventFilter(d);
            InstallaSelezioneAlClic();
        }
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress: return onKey(o, static_cast<QKeyEvent*>(e));
        case QEvent::Shortcut: return onShortcut(o);
        case QEvent::MouseButtonPress:
            onClickPress(o, static_cast<QMouseEvent*>(e));
            return onPress(o, static_cast<QMouseEvent*>(e));
        case QEvent::MouseButtonDblClick: return onPress(o, static_cast<QMouseEvent*>(e));
        case QEvent::MouseButtonRelease:
            if (onRelease(o, static_cast<QMouseEvent*>(e))) return true;
            onClickRelease(o, static_cast<QMouseEvent*>(e));
            return false;
        case QEvent::FocusIn:
            if (o->isWidgetType())
                if (FormEvents* fe = FormEvents::of(static_cast<QWidget*>(o)))
                    return fe->handleFocusIn(static_cast<QWidget*>(o), e);
            return false;
        case QEvent::FocusOut:
            if (o->isWidgetType())
                if (FormEvents* fe = FormEvents::of(static_cast<QWidget*>(o)))
                    return fe->handleFocusOut(static_cast<QWidget*>(o), e);
            return false;
        case QEvent::ContextMenu:
            if (auto* le = qobject_cast<QLineEdit*>(o))
                if (FormEvents* fe = FormEvents::of(le)) {
                    const auto* h = fe->find(fe->controlOf(le));
                    if (h && h->keyPress) return true;   // no paste around the key filter
                }
            return false;
        default: return false;
        }
    }

private:
    using QObject::QObject;

    bool onKey(QObject* o, QKeyEvent* e) {
        if (e == s_synthetic || !o->isWidgetType()) return false;
        if (auto* menu = qobject_cast<QMenu*>(o)) {
            if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter && e->key() != Qt::Key_Space) return false;
            return menuActionRefused(menu, menu->activeAction());
        }
        auto* w = static_cast<QWidget*>(o);
        if (w != QApplication::focusWidget()) return false;
        FormEvents* fe = FormEvents::of(w);
        // A modal box the window opened (a file dialog, a message box) is parented to
        // one of its controls, but its keys are its own: Enter and Esc there must not
        // run the window's command again or close the window underneath.
        if (fe && modaleSopra(w, fe)) fe = nullptr;
        return fe ? fe->handleKey(w, e) : tastoSoloMotore(w, e);
    }

    static bool modaleSopra(const QWidget* w, const FormEvents* fe) {
        const QWidget* finestra = w->window();
        return finestra != fe->form()->window() && finestra->isModal();
    }

    // Click of a control that has a handler for it: press and release on it.
    void onClickPress(QObject* o, QMouseEvent* e) {
        if (!o->isWidgetType() || e->button() != Qt::LeftButton) return;
        auto* w = static_cast<QWidget*>(o);
        FormEvents* fe = FormEvents::of(w);
        if (!fe) return;
        QWidget* ctrl = fe->controlOf(w);
        const FormEvents::Handlers* h = fe->find(ctrl);
        // A press the label ignores goes on to its parents: only a handler's own control counts.
        if (h && h->click && ctrl->isEnabled()) fe->m_clickDown = ctrl;
    }

    void onClickRelease(QObject* o, QMouseEvent* e) {
        if (!o->isWidgetType() || e->button() != Qt::LeftButton) return;
        auto* w = static_cast<QWidget*>(o);
        FormEvents* fe = FormEvents::of(w);
        if (!fe || !fe->m_clickDown) return;
        QWidget* ctrl = fe->m_clickDown;
        fe->m_clickDown = nullptr;
        if (fe->controlOf(w) != ctrl || !ctrl->isEnabled()) return;
        if (!ctrl->rect().contains(ctrl->mapFrom(w, e->position().toPoint()))) return;
        const FormEvents::Handlers* h = fe->find(ctrl);
        if (h && h->click) {
            const FormEvents::ClickHandler f = h->click;
            protetto(f);
        }
    }

    bool onShortcut(QObject* o) {
        QWidget* fw = QApplication::focusWidget();
        FormEvents* fe = fw ? FormEvents::of(fw) : nullptr;
        if (!fe) return false;
        QWidget* owner = ownerWidget(o);
        if (!owner || FormEvents::of(owner) != fe) return false;
        if (!FormEvents::causesValidation(o)) return false;
        if (o->isWidgetType() && fe->activeControl() &&
            (fe->activeControl() == o || fe->activeControl()->isAncestorOf(static_cast<QWidget*>(o))))
            return false;
        return !fe->passBefore(o);
    }

    bool menuActionRefused(QMenu* menu, QAction* a) {
        if (!a || a->menu() || a->isSeparator() || !a->isEnabled()) return false;
        QWidget* fw = QApplication::focusWidget();
        FormEvents* fe = fw ? FormEvents::of(fw) : nullptr;
        if (!fe) return false;
        QWidget* owner = ownerWidget(a);
        FormEvents* own = owner ? FormEvents::of(owner) : nullptr;
        if (own != fe && FormEvents::of(menu) != fe) return false;
        if (!FormEvents::causesValidation(a)) return false;
        if (fe->passBefore(a)) return false;
        menu->close();
        return true;
    }

    bool onPress(QObject* o, QMouseEvent* e) {
        QWidget* target = nullptr;
        bool windowLevel = false;
        if (o->isWidgetType()) {
            target = static_cast<QWidget*>(o);
        } else if (auto* win = qobject_cast<QWindow*>(o)) {
            if (QApplication::activePopupWidget()) return false;
            QWidget* top = topLevelOf(win);
            if (!top) return false;
            target = top->childAt(e->position().toPoint());
            if (!target) target = top;
            windowLevel = true;
        } else {
            return false;
        }
        QWidget* fw = QApplication::focusWidget();
        FormEvents* fe = fw ? FormEvents::of(fw) : nullptr;
        if (!fe) return false;
        if (!windowLevel && fe->m_blockClick) return true;
        // A new click: an acceptance of an earlier input is spent (the window-level
        // check of this same click has already seen its focus change through).
        fe->m_passed = nullptr;
        if (!windowLevel && !e->spontaneous()) return false;
        if (qobject_cast<QMenu*>(target) || FormEvents::of(target) != fe) return false;
        QWidget* cur = fe->activeControl();
        if (!cur || !fe->hasValidate(cur)) return false;
        if (target == cur || cur->isAncestorOf(target)) return false;
        if (!clickActs(target, fe->form())) return false;
        if (!FormEvents::causesValidation(fe->controlOf(target))) return false;
        if (fe->passBefore(target)) return false;
        // The release of this click goes nowhere either.
        if (windowLevel) {
            fe->m_blockWindowRelease = true;
        } else {
            fe->m_blockClick = true;
            QTimer::singleShot(1000, fe, [fe] { fe->m_blockClick = false; });
        }
        return true;
    }

    bool onRelease(QObject* o, QMouseEvent* e) {
        if (auto* menu = qobject_cast<QMenu*>(o)) {
            if (e->button() != Qt::LeftButton) return false;
            return menuActionRefused(menu, menu->actionAt(e->position().toPoint()));
        }
        if (qobject_cast<QWindow*>(o)) {
            QWidget* fw = QApplication::focusWidget();
            FormEvents* fe = fw ? FormEvents::of(fw) : nullptr;
            if (fe && fe->m_blockWindowRelease) {
                fe->m_blockWindowRelease = false;
                return true;
            }
            return false;
        }
        if (!o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        FormEvents* fe = FormEvents::of(w);
        if (!fe) {
            QWidget* fw = QApplication::focusWidget();
            fe = fw ? FormEvents::of(fw) : nullptr;
        }
        if (!fe) return false;
        if (fe->m_blockClick) { fe->m_blockClick = false; return true; }
        if (e->button() == Qt::MiddleButton && qobject_cast<QLineEdit*>(w)) {
            const auto* h = fe->find(fe->controlOf(w));
            if (h && h->keyPress) return true;   // selection paste would pass the key filter
        }
        return false;
    }
};

// ---- FormEvents ----

FormEvents::FormEvents(QWidget* form) : QObject(form), m_form(form) {
    setObjectName(QStringLiteral("_formEvents"));
}

// The window holds its event model through a guarded pointer: the model, a child
// of the window, goes among the first when the window is deleted, while windows
// of its own (a text viewer over it) are still closing and their focus events
// still look for it.
FormEvents* FormEvents::install(QWidget* form) {
    if (!form) return nullptr;
    const QVariant v = form->property(kFormProperty);
    if (v.isValid())
        if (FormEvents* fe = v.value<QPointer<FormEvents>>()) return fe;
    FormEventsDispatcher::ensure();
    auto* fe = new FormEvents(form);
    form->setProperty(kFormProperty, QVariant::fromValue(QPointer<FormEvents>(fe)));
    return fe;
}

FormEvents* FormEvents::of(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property(kFormProperty);
        if (v.isValid()) return v.value<QPointer<FormEvents>>();
    }
    return nullptr;
}

FormEvents::Handlers& FormEvents::handlers(QWidget* control) {
    if (!m_handlers.contains(control))
        connect(control, &QObject::destroyed, this, [this, control] { m_handlers.remove(control); });
    return m_handlers[control];
}

const FormEvents::Handlers* FormEvents::find(const QWidget* control) const {
    auto it = m_handlers.constFind(control);
    return it == m_handlers.constEnd() ? nullptr : &it.value();
}

void FormEvents::onValidate(QWidget* control, ValidateHandler h) { handlers(control).validate = std::move(h); }
void FormEvents::onGotFocus(QWidget* control, FocusHandler h) { handlers(control).gotFocus = std::move(h); }
void FormEvents::onLostFocus(QWidget* control, FocusHandler h) { handlers(control).lostFocus = std::move(h); }
void FormEvents::onKeyDown(QWidget* control, KeyDownHandler h) { handlers(control).keyDown = std::move(h); }
void FormEvents::onClick(QWidget* control, ClickHandler h) { handlers(control).click = std::move(h); }

void FormEvents::setKeyEngine(QWidget* control, KeyEngine engine) {
    if (!control) return;
    FormEventsDispatcher::ensure();
    if (!motori().contains(control))
        QObject::connect(control, &QObject::destroyed, qApp, [control] { motori().remove(control); });
    motori().insert(control, std::move(engine));
}
void FormEvents::onKeyPress(QWidget* control, KeyPressHandler h) {
    handlers(control).keyPress = std::move(h);
    // Text may enter only through the key filter.
    control->setAcceptDrops(false);
    for (QLineEdit* le : control->findChildren<QLineEdit*>()) le->setAcceptDrops(false);
    if (auto* le = qobject_cast<QLineEdit*>(control)) le->setAcceptDrops(false);
}

void FormEvents::setCausesValidation(QObject* target, bool on) {
    if (target) target->setProperty(kCausesValidation, on);
}

bool FormEvents::causesValidation(const QObject* target) {
    if (!target) return true;
    const QVariant v = target->property(kCausesValidation);
    if (v.isValid()) return v.toBool();
    if (auto* tb = qobject_cast<const QToolButton*>(target); tb && tb->defaultAction())
        return causesValidation(tb->defaultAction());
    return !isDefaultNoValidation(target->objectName());
}

bool FormEvents::contains(const QWidget* w) const { return w && of(w) == this; }

QWidget* FormEvents::controlOf(QWidget* w) const {
    for (QWidget* p = w; p && p != m_form; p = p->parentWidget())
        if (m_handlers.contains(p)) return p;
    return w;
}

QWidget* FormEvents::activeControl() const {
    QWidget* fw = QApplication::focusWidget();
    // While a pop-up menu is open the control that had the focus is still the active one.
    if (fw && qobject_cast<QMenu*>(fw)) fw = nullptr;
    if (!fw && QApplication::activePopupWidget() && m_current) return m_current;
    if (!fw || !contains(fw)) return nullptr;
    return controlOf(fw);
}

bool FormEvents::hasValidate(QWidget* control) const {
    const Handlers* h = find(control);
    return h && h->validate;
}

bool FormEvents::Validate(QWidget* control) {
    const Handlers* h = find(control);
    if (!h || !h->validate) return true;
    const ValidateHandler handler = h->validate;   // the handler may register others
    QPointer<FormEvents> self(this);
    const bool wasValidating = m_validating;
    m_validating = true;
    bool cancel = false;
    // A handler that fails keeps the focus where it is, as a refusal does.
    if (!protetto([&] { handler(cancel); })) cancel = true;
    if (self) {
        m_validating = wasValidating;
        if (cancel) m_refused = true;
    }
    return !cancel;
}

bool FormEvents::ValidateActiveControl() {
    QWidget* cur = activeControl();
    return cur ? Validate(cur) : true;
}

void FormEvents::markPassed(QWidget* control) {
    m_passed = control;
    QTimer::singleShot(0, this, [this] { m_passed = nullptr; });
}

bool FormEvents::passBefore(QObject* target) {
    if (m_validating) return true;
    QWidget* cur = activeControl();
    if (!cur || !hasValidate(cur)) return true;
    if (target && target->isWidgetType()) {
        auto* tw = static_cast<QWidget*>(target);
        if (tw == cur || cur->isAncestorOf(tw)) return true;
        if (!causesValidation(controlOf(tw))) return true;
    } else if (target && !causesValidation(target)) {
        return true;
    }
    if (m_passed == cur) return true;
    if (!Validate(cur)) return false;
    markPassed(cur);
    return true;
}

void FormEvents::RunGotFocus(QWidget* control) {
    const Handlers* h = find(control);
    if (h && h->gotFocus) { const FocusHandler f = h->gotFocus; protetto(f); }
}

bool FormEvents::FocusDaCodice(QWidget* control) {
    // A disabled control, or one in a disabled frame, never takes the focus: nothing
    // is left, so nothing is validated, as in the active window.
    if (!control || !control->isEnabled()) return false;
    QWidget* ctrl = controlOf(control);
    QPointer<QWidget> prima = m_current;
    const bool attiva = m_form && m_form->isActiveWindow();
    if (!attiva && prima && prima != ctrl && prima->isEnabled() && hasValidate(prima) && causesValidation(ctrl) &&
        !Validate(prima))
        return false;
    control->setFocus(Qt::OtherFocusReason);
    // Until the window is active again its focus may still be handed back elsewhere.
    m_fuocoAttesa = attiva ? nullptr : control;
    // The focus events ran (or the control was already the current one).
    if (m_current == ctrl || ctrl == prima) return true;
    if (attiva) {
        // Refused by the control being left, or no focus event came although active.
        QWidget* fw = QApplication::focusWidget();
        if (!fw || controlOf(fw) != ctrl) return false;
    }
    m_current = ctrl;
    if (prima) RunLostFocus(prima);
    RunGotFocus(ctrl);
    return true;
}

void FormEvents::RunLostFocus(QWidget* control) {
    const Handlers* h = find(control);
    if (h && h->lostFocus) { const FocusHandler f = h->lostFocus; protetto(f); }
}

bool FormEvents::handleKey(QWidget* receiver, QKeyEvent* e) {
    m_passed = nullptr;   // a new key: any earlier acceptance is spent
    m_fuocoAttesa = nullptr;
    m_refused = false;
    QPointer<FormEvents> self(this);
    QPointer<QWidget> fw(receiver);
    QWidget* ctrl = controlOf(receiver);
    const int key = e->key();
    const auto mods = e->modifiers();
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !(mods & (Qt::ControlModifier | Qt::AltModifier)) &&
        !takesTab(receiver)) {
        const bool forward = key == Qt::Key_Tab && !(mods & Qt::ShiftModifier);
        QWidget* next = nextTabTarget(receiver, forward);
        return !passBefore(next);
    }
    // Enter on a button that has the focus presses it, as Space does: the window's
    // own Enter (its Nuovo, Ok or Elabora) is for the fields, not for a button.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        if (auto* pulsante = qobject_cast<QPushButton*>(receiver); pulsante && pulsante->isEnabled()) {
            pulsante->click();
            return true;
        } else if (auto* griglia = qobject_cast<FlexGrid*>(receiver); griglia && griglia->ApriRigaConInvio()) {
            // A grid whose double click opens its row: Enter opens the selected row.
            return true;
        }
    }
    // The engine of a composite control, copied: a handler may replace it.
    QWidget* conMotore = controlloConMotore(receiver);
    const KeyEngine motore = conMotore ? motori().value(conMotore) : KeyEngine{};
    const bool haMotore = conMotore != nullptr;
    bool swallow = false;
    int code = KeyCodeOf(e);
    if (code) {
        if (m_formKeyDown) {
            const KeyDownHandler h = m_formKeyDown;
            if (!protetto([&] { h(code, ShiftOf(e)); })) code = 0;
            if (!self || !fw) return true;
            if (code == 0) swallow = true;
        }
        if (!swallow && motore.keyDown) {
            if (!protetto([&] { motore.keyDown(code, ShiftOf(e)); })) code = 0;
            if (!self || !fw) return true;
        }
        if (!swallow) {
            const Handlers* hs = find(ctrl);
            if (hs && hs->keyDown && (code || haMotore)) {
                const KeyDownHandler h = hs->keyDown;
                if (!protetto([&] { h(code, ShiftOf(e)); })) code = 0;
                if (!self || !fw) return true;
            }
            if (code == 0) swallow = true;
        }
    }
    if (!swallow && selezionaTuttoConCtrlA(receiver, e)) return true;
    const int ascii = KeyAsciiOf(e);
    if (!ascii) return swallow;
    int k = ascii;
    if (m_formKeyPress) {
        const KeyPressHandler h = m_formKeyPress;
        if (!protetto([&] { h(k); })) k = 0;
        if (!self || !fw) return true;
    }
    if (k) {
        if (motore.keyPress) {
            if (!protetto([&] { motore.keyPress(k); })) k = 0;
            if (!self || !fw) return true;
        }
        const Handlers* hs = find(controlOf(fw));
        if (hs && hs->keyPress && (k || haMotore)) {
            const KeyPressHandler h = hs->keyPress;
            if (!protetto([&] { h(k); })) k = 0;
            if (!self || !fw) return true;
        }
    }
    if (k == 0) return true;
    if (k == 13 && m_refused) {
        // Enter left to the field after a refusal goes to the field alone: it must not
        // reach the window, where a dialog would press its default button.
        QKeyEvent copia(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        s_synthetic = &copia;
        static_cast<QObject*>(fw.data())->event(&copia);
        s_synthetic = nullptr;
        return true;
    }
    return consegna(fw, k, ascii, swallow);
}

bool FormEvents::handleFocusIn(QWidget* w, QEvent* e) {
    if (m_restoring) return true;   // the control never lost the focus
    if (m_rimando) return false;
    const auto reason = static_cast<QFocusEvent*>(e)->reason();
    QWidget* ctrl = controlOf(w);
    if (m_fuocoAttesa) {
        // The activation given back after a box restores the focus the window had
        // before: the control the code chose meanwhile takes it, however late it comes.
        QPointer<QWidget> dove = m_fuocoAttesa;
        m_fuocoAttesa = nullptr;
        if (reason == Qt::ActiveWindowFocusReason && ctrl != controlOf(dove) && dove->isVisible() &&
            dove->isEnabled()) {
            m_rimando = true;
            dove->setFocus(Qt::OtherFocusReason);
            m_rimando = false;
            return true;
        }
    }
    if (isWindowReason(reason) || m_validating) return false;
    m_passed = nullptr;
    if (ctrl == m_current) return false;
    m_current = ctrl;
    const Handlers* h = find(ctrl);
    if (!h || !h->gotFocus) return false;
    // The control takes the focus first, then its handler runs (it may select text).
    static_cast<QObject*>(w)->event(e);
    QPointer<QWidget> guard(w);
    m_motivoFuoco = reason;
    RunGotFocus(ctrl);
    m_motivoFuoco = Qt::OtherFocusReason;
    return true;
}

bool FormEvents::handleFocusOut(QWidget* w, QEvent* e) {
    if (m_restoring || m_rimando) return false;
    const auto reason = static_cast<QFocusEvent*>(e)->reason();
    if (isWindowReason(reason)) return false;
    QWidget* ctrl = controlOf(w);
    QWidget* nw = QApplication::focusWidget();
    if (nw && (nw == ctrl || ctrl->isAncestorOf(nw))) return false;
    if (!nw || !contains(nw)) return false;     // another window: no LostFocus, no validation
    if (m_validating) return false;
    const bool giaValidato = m_passed == ctrl;
    m_passed = nullptr;
    if (hasValidate(ctrl) && !giaValidato && ctrl->isEnabled() && ctrl->isVisible() &&
        causesValidation(controlOf(nw))) {
        QPointer<QWidget> guard(w);
        if (!Validate(ctrl)) {
            if (reason == Qt::MouseFocusReason) {
                m_blockClick = true;
                QTimer::singleShot(1000, this, [this] { m_blockClick = false; });
            }
            if (guard && QApplication::focusWidget() != guard.data()) {
                m_restoring = true;
                guard->setFocus(Qt::OtherFocusReason);
                m_restoring = false;
            }
            return true;    // the control keeps the focus: it never sees it leave
        }
    }
    if (m_current == ctrl) m_current = nullptr;
    const Handlers* h = find(ctrl);
    if (!h || !h->lostFocus) return false;
    // The control finishes its own leaving first (a composite control re-formats
    // its text), then the window's handler sees the result.
    static_cast<QObject*>(w)->event(e);
    RunLostFocus(ctrl);
    return true;
}

} // namespace ravo::client
