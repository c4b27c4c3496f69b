// FormEvents: the event model of an input window, installed once per window.
// Controls get the handlers the windows write: Validate(Cancel), GotFocus,
// LostFocus, KeyDown(KeyCode, Shift) and KeyPress(KeyAscii); the window gets its
// own KeyDown and KeyPress that see every key before the control does.
//
// Validation: before the focus leaves a control that has a Validate handler, the
// handler runs; Cancel keeps the focus in the control and the key, click or
// command that tried to move it does not happen. This holds for Tab and
// Shift+Tab, a mouse click on another control of the window (a button, a tool of
// the window's toolbar or a menu item included), a keyboard shortcut of one of
// the window's actions or buttons, and a programmatic focus change inside the
// window. Moving to another window or to a message box validates nothing. A
// control, button or action whose CausesValidation is false (the closing and
// cancelling tools by default) is reached without validation.
//
// Key handlers: setting KeyCode or KeyAscii to 0 swallows the key; changing
// KeyAscii types the new character instead. Paste reaches KeyPress as 22, so a
// character filter refuses it; fields with a KeyPress handler take no text from
// context menus, drops or the selection clipboard. A composite control may carry
// its own key engine (setKeyEngine): it runs after the window's handlers and
// before the control's, which then see 0 for a key the engine consumed.
//
// Focus handlers: GotFocus and LostFocus run after the control has taken or
// left the focus itself, so they see what the control made of its text.
//
// Click: a control that takes no focus (a label) raises Click when the left
// button is pressed and released on it.
#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class QKeyEvent;
class QWidget;
class QAction;

namespace ravo::client {

// Key codes (the platform's virtual key numbers) and Shift masks of KeyDown.
namespace vbkey {
constexpr int vbKeyBack = 8, vbKeyTab = 9, vbKeyReturn = 13, vbKeyEscape = 27, vbKeySpace = 32,
              vbKeyPageUp = 33, vbKeyPageDown = 34, vbKeyEnd = 35, vbKeyHome = 36, vbKeyLeft = 37,
              vbKeyUp = 38, vbKeyRight = 39, vbKeyDown = 40, vbKeyInsert = 45, vbKeyDelete = 46,
              vbKeyF1 = 112, vbKeyF2 = 113, vbKeyF3 = 114, vbKeyF4 = 115, vbKeyF5 = 116, vbKeyF12 = 123;
constexpr int vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4;
}

// KeyDown code and Shift mask of a key event (0 when the key has no code).
int KeyCodeOf(const QKeyEvent* e);
int ShiftOf(const QKeyEvent* e);
// KeyPress character code of a key event: the typed character, 8 Backspace,
// 13 Enter, 27 Esc, Control+letter 1..26 (paste 22, copy 3, cut 24); 0 when the
// key types nothing.
int KeyAsciiOf(const QKeyEvent* e);

class FormEvents : public QObject {
    Q_OBJECT
public:
    using ValidateHandler = std::function<void(bool& Cancel)>;
    using FocusHandler = std::function<void()>;
    using KeyPressHandler = std::function<void(int& KeyAscii)>;
    using KeyDownHandler = std::function<void(int& KeyCode, int Shift)>;
    using ClickHandler = std::function<void()>;
    // The editing engine inside a composite control (an amount box, a date box).
    struct KeyEngine {
        KeyDownHandler keyDown;
        KeyPressHandler keyPress;
    };

    // The window's event model, created on first use (owned by the window).
    static FormEvents* install(QWidget* form);
    // The event model of the window holding the widget, or nullptr.
    static FormEvents* of(const QWidget* widget);
    QWidget* form() const { return m_form; }

    void onValidate(QWidget* control, ValidateHandler h);
    void onGotFocus(QWidget* control, FocusHandler h);
    void onLostFocus(QWidget* control, FocusHandler h);
    void onKeyPress(QWidget* control, KeyPressHandler h);
    void onKeyDown(QWidget* control, KeyDownHandler h);
    void onClick(QWidget* control, ClickHandler h);
    // The window's own handlers (key preview): they run before the control's.
    void onFormKeyPress(KeyPressHandler h) { m_formKeyPress = std::move(h); }
    void onFormKeyDown(KeyDownHandler h) { m_formKeyDown = std::move(h); }

    // The control's own key engine, set once by the control itself: it serves in
    // every window, with or without an event model. Order of a key: the window's
    // KeyDown/KeyPress, the engine, then the control's handler (called even with 0).
    static void setKeyEngine(QWidget* control, KeyEngine engine);

    // CausesValidation of a control, button or action (true unless set false;
    // the tools and buttons named mnuEsci, mnuChiudi, mnuAnnulla, cmdEsci,
    // cmdChiudi, cmdAnnulla default to false).
    static void setCausesValidation(QObject* target, bool on);
    static bool causesValidation(const QObject* target);

    // The control that holds the focus (a registered control containing the focus
    // widget, or the focus widget itself); nullptr when the focus is elsewhere.
    QWidget* activeControl() const;
    // Why the control whose GotFocus runs now took the focus (Shift+Tab gives
    // Qt::BacktabFocusReason): a control that passes the focus on keeps the direction.
    Qt::FocusReason MotivoFuoco() const { return m_motivoFuoco; }
    // The validation step: the Validate handler of the control holding the focus,
    // as if the focus left it now. True when accepted (or there is none).
    bool ValidateActiveControl();
    // One control's Validate handler. True when accepted.
    bool Validate(QWidget* control);
    bool hasValidate(QWidget* control) const;

    // Calls a control's handlers directly (windows run a field's validation after F4).
    void RunGotFocus(QWidget* control);
    void RunLostFocus(QWidget* control);

    // The focus given by code to a control of this window. In the active window
    // the focus events do the work. A window that is not the active one (a modal
    // list or message has just closed and the activation has not come back yet)
    // gets no focus events: the validation of the control being left, its
    // LostFocus and the new control's GotFocus run here, as they would have.
    // False when the control being left refused its value, or the control cannot
    // take the focus (disabled itself or by its frame).
    bool FocusDaCodice(QWidget* control);


private:
    struct Handlers {
        ValidateHandler validate;
        FocusHandler gotFocus;
        FocusHandler lostFocus;
        KeyPressHandler keyPress;
        KeyDownHandler keyDown;
        ClickHandler click;
    };
    explicit FormEvents(QWidget* form);
    Handlers& handlers(QWidget* control);
    const Handlers* find(const QWidget* control) const;
    QWidget* controlOf(QWidget* w) const;
    bool contains(const QWidget* w) const;
    // Validation of the active control before the focus goes to `target`
    // (a widget or an action); true when the move may go on.
    bool passBefore(QObject* target);
    bool handleKey(QWidget* receiver, QKeyEvent* e);
    bool handleFocusIn(QWidget* w, QEvent* e);
    bool handleFocusOut(QWidget* w, QEvent* e);
    void markPassed(QWidget* control);

    friend class FormEventsDispatcher;

    QPointer<QWidget> m_form;
    QHash<const QWidget*, Handlers> m_handlers;
    KeyPressHandler m_formKeyPress;
    KeyDownHandler m_formKeyDown;
    QPointer<QWidget> m_clickDown;     // control with a Click handler under the pressed button
    QPointer<QWidget> m_current;       // control whose GotFocus ran last
    Qt::FocusReason m_motivoFuoco = Qt::OtherFocusReason;
    QPointer<QWidget> m_passed;        // control validated for the move in progress
    bool m_validating = false;
    bool m_blockClick = false;         // a refused validation swallows the click that caused it
    bool m_blockWindowRelease = false; // ... and, when refused where it entered the window, its release there
    bool m_restoring = false;          // focus going back to a refusing control
    bool m_refused = false;            // a validation refused while the current key was handled
    QPointer<QWidget> m_fuocoAttesa;   // given the focus while the window was not active
    bool m_rimando = false;            // the focus moving on to it when the activation came back
};

} // namespace ravo::client
