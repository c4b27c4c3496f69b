/*
 * Builds named bands of tools over Qt widgets and turns every way of using a tool into signals of
 * the bar. A band wraps a toolbar, menu bar, menu or status bar, and a tool wraps a QAction, plus
 * a label or a field where the band needs one. A click on a button, menu entry or status label
 * ends in the action's triggered signal, which the bar sends on as ToolClick; keys in a field pass
 * through an event filter that emits KeyTyped or TextEntered. Tools name the pop-up band they
 * open, and the names are resolved again whenever a band or such a tool is added, so the order of
 * creation is free. A window creates its bands and tools first, then attaches the bar.
 */
#include "ActiveBar.h"
#include "TastiDellaFinestra.h"
#include <QApplication>
#include <QPointer>
#include <QStatusTipEvent>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <functional>

namespace ravo {

namespace {
// A click on a status-bar label is a tool click, as the toolbar control reports it.
// The label may outlive its tool while its window is torn down.
class LabelClickFilter : public QObject {
public:
    LabelClickFilter(ActiveBarTool* tool, QObject* parent) : QObject(parent), m_tool(tool) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            // Triggering the action, instead of emitting the signal here, gives label clicks the
            // same path as buttons.
            if (m_tool && m_tool->Enabled()) m_tool->action()->trigger();
            // The release is swallowed even when the tool is disabled or gone, so the label does
            // nothing else with it.
            return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    QPointer<ActiveBarTool> m_tool;
};

// Keys typed into a text-box or combo tool go to the bar's KeyTyped first. The filter
// lives with the field, which a window's close deletes after the tool: the function
// asks for its tool through a QPointer.
class KeyFilter : public QObject {
public:
    using Fn = std::function<bool(QObject*, QEvent*)>;
    KeyFilter(Fn fn, QObject* parent) : QObject(parent), m_fn(std::move(fn)) {}
    // True from the function swallows the event; false lets the field handle it as usual.
    bool eventFilter(QObject* o, QEvent* e) override { return m_fn(o, e) || QObject::eventFilter(o, e); }

private:
    Fn m_fn;
};

// The picture with a disabled look drawn for every size it has: the icon engines
// of the desktop theme give a disabled tool their full-colour picture.
QIcon conAspettoDisabilitato(const QIcon& icon) {
    if (icon.isNull()) return icon;
    // The common toolbar sizes are added to the icon's own, since an engine that draws on demand
    // may list no sizes at all.
    QList<QSize> misure = icon.availableSizes(QIcon::Normal, QIcon::Off);
    for (const QSize m : {QSize(16, 16), QSize(22, 22), QSize(24, 24), QSize(32, 32)})
        if (!misure.contains(m)) misure << m;
    QIcon out;
    for (const QSize& m : misure) {
        const QPixmap normale = icon.pixmap(m, QIcon::Normal, QIcon::Off);
        out.addPixmap(normale, QIcon::Normal, QIcon::Off);
        out.addPixmap(icon.pixmap(m, QIcon::Active, QIcon::Off), QIcon::Active, QIcon::Off);
        const QPixmap on = icon.pixmap(m, QIcon::Normal, QIcon::On);
        // The On picture is kept only if the icon yields one.
        if (!on.isNull()) out.addPixmap(on, QIcon::Normal, QIcon::On);
        // ARGB32 keeps the colour apart from the alpha, so each pixel can be read and written as a
        // plain QRgb.
        QImage img = normale.toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < img.height(); ++y) {
            auto* riga = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = riga[x];
                // Grey, lightened and faded: what a disabled picture looks like.
                const int g = 160 + qGray(c) * 95 / 255;
                // Black (grey 0) becomes 160 and white (255) stays 255, so the darkest tone is
                // already light; an opaque alpha of 255 drops to 170, and transparent pixels stay
                // transparent.
                riga[x] = qRgba(g, g, g, qAlpha(c) * 2 / 3);
            }
        }
        QPixmap grigio = QPixmap::fromImage(img);
        // Without the same pixel ratio the grey picture would show at a different size from the
        // normal one on a scaled screen.
        grigio.setDevicePixelRatio(normale.devicePixelRatio());
        out.addPixmap(grigio, QIcon::Disabled, QIcon::Off);
        out.addPixmap(grigio, QIcon::Disabled, QIcon::On);
    }
    return out;
}

// Gives the character code that KeyTyped reports, or 0 for a key that is not reported. "a" gives
// 97, while Ctrl+A gives 0 and so stays an editing command of the field.
int keyAsciiOf(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    default: break;
    }
    const QString t = e->text();
    if (t.size() != 1 || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return 0;
    const ushort u = t.at(0).unicode();
    return u >= 32 ? int(u) : 0;
}
} // namespace

// ---- Tool ----

ActiveBarTool::ActiveBarTool(ActiveBarBand* band, const QString& name, const QString& caption, bool separator,
                             ToolKind kind)
    : QObject(band), m_band(band), m_name(name), m_caption(caption), m_separator(separator), m_kind(kind) {
    // Four shapes follow: a box with caption and field on a toolbar, a label on the status bar, a
    // label on a toolbar (names starting with "lbl"), and a plain action for the rest. Which of
    // m_box, m_label, m_edit and m_combo are set depends on the shape, and the setters test these
    // pointers to know what to update.
    setObjectName(name);
    QWidget* w = band->widget();
    const bool isLabel = name.startsWith(QLatin1String("lbl"));
    if (kind != ToolKind::Button && band->Type() == BandType::Toolbar) {
        m_box = new QWidget(w);
        m_box->setObjectName(name);
        auto* lay = new QHBoxLayout(m_box);
        lay->setContentsMargins(4, 0, 4, 0);
        lay->setSpacing(4);
        // A QLabel without a buddy would print the "&" as a character, so the mark is taken out.
        m_label = new QLabel(QString(caption).remove(QLatin1Char('&')), m_box);
        m_label->setVisible(!caption.isEmpty());
        lay->addWidget(m_label);
        if (kind == ToolKind::ComboBox) {
            m_combo = new QComboBox(m_box);
            // The combo has a line edit only once it is editable, so this must come before
            // lineEdit() is read below.
            m_combo->setEditable(true);
            // Text entered by the user is not added to the list; items come only through AddItem.
            m_combo->setInsertPolicy(QComboBox::NoInsert);
            m_combo->setObjectName(name + QStringLiteral("Lista"));
            m_edit = m_combo->lineEdit();
            lay->addWidget(m_combo);
            // activated fires for a choice by the user, not for a change made by code, so filling
            // the list emits no TextEntered.
            connect(m_combo, qOverload<int>(&QComboBox::activated), this, [this](int) {
                m_band->m_bar->emitTextEntered(this);
            });
        } else {
            m_edit = new QLineEdit(m_box);
            // Room for eight digits in the field's font, plus 12 pixels.
            m_edit->setMaximumWidth(m_edit->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 12);
            lay->addWidget(m_edit);
        }
        m_edit->setObjectName(name + QStringLiteral("Testo"));
        // An editable combo takes the keys itself and hands them to its field.
        for (QWidget* campo : {static_cast<QWidget*>(m_edit), static_cast<QWidget*>(m_combo)})
            if (campo)
                campo->installEventFilter(new KeyFilter(
                    [t = QPointer<ActiveBarTool>(this)](QObject* o, QEvent* e) { return t && t->filterKey(o, e); },
                    campo));
        // The toolbar wraps the box in an action of its own, and showing or hiding the box has to
        // go through that action.
        m_action = static_cast<QToolBar*>(w)->addWidget(m_box);
    } else if (band->Type() == BandType::StatusBar) {
        m_label = new QLabel(caption, w);
        m_label->setObjectName(name);
        m_label->setFrameShape(QFrame::Panel);
        m_label->setFrameShadow(QFrame::Sunken);
        m_label->setMargin(1);
        // This action is added to no widget: the filter on the label triggers it, and enabled and
        // visible states must be copied to the label by hand.
        m_action = new QAction(caption, w);
        m_label->installEventFilter(new LabelClickFilter(this, m_label));
        auto* sb = static_cast<QStatusBar*>(w);
        // The message label takes the free width on the left; the others are permanent, so a
        // temporary status message does not cover them.
        if (name == QLatin1String("lblMessaggi")) sb->addWidget(m_label, 1);
        else sb->addPermanentWidget(m_label);
    } else if (band->Type() == BandType::Toolbar && isLabel) {
        m_label = new QLabel(QStringLiteral(" ") + QString(caption).remove(QLatin1Char('&')) + QStringLiteral(" "), w);
        m_label->setObjectName(name);
        m_action = static_cast<QToolBar*>(w)->addWidget(m_label);
    } else {
        m_action = new QAction(caption, w);
        if (separator) m_action->setSeparator(true);
        w->addAction(m_action);
    }
    m_action->setObjectName(name);
    // A change of caption or keys (made here or on the action itself) decides again
    // whether the button shows the marked letter.
    if (!separator && !m_box && !m_label && band->Type() == BandType::Toolbar) {
        // syncLettera changes the action itself and so comes back here through this signal; it is
        // written to stop on the second pass.
        connect(m_action, &QAction::changed, this, &ActiveBarTool::syncLettera);
        m_action->installEventFilter(new KeyFilter(
            [t = QPointer<ActiveBarTool>(this)](QObject*, QEvent* e) { return t && t->apriMenuDalTasto(e); },
            m_action));
    }
    connect(m_action, &QAction::triggered, this, [this](bool checked) {
        // The click does not move a two-state tool: the window sets the state.
        if (m_action->isCheckable()) m_action->setChecked(!checked);
        // The handler may close the window and delete this tool, so nothing after emitClick may
        // use a member; the band's widget is held in a guarded pointer for that reason.
        const QPointer<QWidget> banda = m_band->widget();
        m_band->m_bar->emitClick(this);
        // The tool's description shown while the pointer was on it is stale once its
        // command has run: the status line goes back to what the command left there.
        if (banda) {
            QStatusTipEvent vuoto{QString()};
            QApplication::sendEvent(banda, &vuoto);
        }
    });
}

// Returns true when the key has been dealt with and must not reach the field. If "a" (97) is typed
// and the handler sets 65, "A" is inserted here and the original key is swallowed; if the handler
// leaves 97, the field types it itself.
bool ActiveBarTool::filterKey(QObject*, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    auto* ke = static_cast<QKeyEvent*>(e);
    const int originale = keyAsciiOf(ke);
    if (originale == 13) {
        // Enter is the text entered, once (a combo would also report a matching item).
        m_band->m_bar->emitTextEntered(this);
        return true;
    }
    // Escape and unreported keys go to the field without a signal.
    if (originale == 0 || originale == 27) return false;
    int k = originale;
    m_band->m_bar->emitKeyTyped(this, k);
    if (k == originale) return false;
    if (k == 0) return true;   // dropped
    // Reached only when the handler turned another key into Backspace, since an unchanged
    // Backspace has already been left to the field.
    if (k == 8) m_edit->backspace();
    else m_edit->insert(QString(QChar(char16_t(k))));
    return true;
}

bool ActiveBarTool::apriMenuDalTasto(QEvent* e) {
    // The key of a tool that opens a menu opens it under the tool, as a click on the
    // tool's arrow does: its items are the commands.
    if (e->type() != QEvent::Shortcut || !m_action->menu() || !m_action->isEnabled()) return false;
    auto* tb = qobject_cast<QToolBar*>(m_band->widget());
    auto* b = tb ? qobject_cast<QToolButton*>(tb->widgetForAction(m_action)) : nullptr;
    // With no visible button to hang the menu from, the event goes back to the action, which
    // triggers as usual.
    if (!b || !b->isVisible()) return false;
    // showMenu returns only after the menu is closed; true then keeps the action from triggering
    // too, so this key emits no ToolClick for the tool itself.
    b->showMenu();
    return true;
}

void ActiveBarTool::syncLettera() {
    // The caption "&Salva" gives Alt+S, and a caption without a mark gives an empty sequence. The
    // letter is shown only if that same sequence is among the action's shortcuts.
    const QKeySequence lettera = QKeySequence::mnemonic(m_action->text());
    const bool mostra = !lettera.isEmpty() && m_action->shortcuts().contains(lettera);
    m_letteraMostrata = mostra;
    // An empty icon text is the caption without its mark, which the button shows as
    // it is; the caption itself keeps the mark, drawn underlined.
    if (mostra ? m_action->iconText() != m_action->text() : m_iconaConLettera) {
        // The flag is set before the icon text because setIconText emits changed and runs this
        // method again; the nested call then finds nothing left to do.
        m_iconaConLettera = mostra;
        m_action->setIconText(mostra ? m_action->text() : QString());
    }
    // The button grabs the marked letter as a key of its own whenever its text
    // changes: the action's key is the only one, or the two would cancel out.
    if (auto* tb = qobject_cast<QToolBar*>(m_band->widget()))
        if (auto* b = qobject_cast<QToolButton*>(tb->widgetForAction(m_action)); b && !b->shortcut().isEmpty())
            b->setShortcut(QKeySequence());
}

void ActiveBarTool::setPicture(const QIcon& icon) { m_action->setIcon(conAspettoDisabilitato(icon)); }

void ActiveBarTool::setTwoState(bool on) {
    m_action->setCheckable(on);
    if (!on) m_action->setChecked(false);
}

void ActiveBarTool::setChecked(bool on) {
    // An action must be checkable to hold the state, so even setChecked(false) turns a plain tool
    // into a two-state one.
    m_action->setCheckable(true);
    m_action->setChecked(on);
}

// For a tool without a field the caption comes back with its "&" mark.
QString ActiveBarTool::Text() const { return m_edit ? m_edit->text() : m_caption; }

void ActiveBarTool::setText(const QString& text) {
    // Text set by code emits neither KeyTyped nor TextEntered, so a handler may call this without
    // starting itself again.
    if (m_edit) m_edit->setText(text);
    else setCaption(text);
}

void ActiveBarTool::AddItem(const QString& item) {
    if (m_combo) m_combo->addItem(item);
}

int ActiveBarTool::ListCount() const { return m_combo ? m_combo->count() : 0; }

// An index outside the list gives an empty string, as does a tool that is not a combo.
QString ActiveBarTool::List(int index) const { return m_combo ? m_combo->itemText(index) : QString(); }

QLineEdit* ActiveBarTool::lineEdit() const { return m_edit; }

void ActiveBarTool::setCaption(const QString& caption) {
    m_caption = caption;
    if (m_box) {
        m_label->setText(QString(caption).remove(QLatin1Char('&')));
        m_label->setVisible(!caption.isEmpty());
    } else if (m_label && m_band->Type() == BandType::StatusBar) m_label->setText(caption);
    else if (m_label) m_label->setText(QStringLiteral(" ") + QString(caption).remove(QLatin1Char('&')) + QStringLiteral(" "));
    // For tools without a box, the new action text also makes a toolbar button decide again
    // whether to show its letter.
    if (!m_box) m_action->setText(caption);
}

void ActiveBarTool::setToolTipText(const QString& text) {
    m_tooltip = text;
    // With no text given, the action's tip is the caption without its mark: "&Salva" shows
    // "Salva".
    m_action->setToolTip(text.isEmpty() ? QString(m_caption).remove(QLatin1Char('&')) : text);
    if (m_label) m_label->setToolTip(text);
    if (m_box) m_box->setToolTip(text);
}

void ActiveBarTool::setDescription(const QString& text) {
    m_description = text;
    m_action->setStatusTip(text);
}

void ActiveBarTool::setEnabled(bool on) {
    m_enabled = on;
    m_action->setEnabled(on);
    // The status label is not tied to the action and would stay active without this.
    if (m_label) m_label->setEnabled(on);
    if (m_box) m_box->setEnabled(on);
}

void ActiveBarTool::setVisible(bool on) {
    m_visible = on;
    syncVisible();
}

void ActiveBarTool::syncVisible() {
    m_action->setVisible(m_visible);
    // On a toolbar the label or box follows its action; on the status bar the label has to be
    // switched itself.
    if (m_label && m_band->Type() == BandType::StatusBar) m_label->setVisible(m_visible);
}

int ActiveBarTool::Height() const {
    if (auto* tb = qobject_cast<QToolBar*>(m_band->widget())) {
        // The preferred height in pixels times 15 twips: 22 pixels give 330.
        if (QWidget* w = tb->widgetForAction(m_action)) return w->sizeHint().height() * 15;
    }
    if (m_label) return m_label->sizeHint().height() * 15;
    // Tools of the menu bar and of pop-up menus have no widget of their own to measure.
    return 0;
}

// ---- Band ----

ActiveBarBand::ActiveBarBand(ActiveBar* bar, const QString& name, const QString& caption, BandType type)
    : QObject(bar), m_bar(bar), m_name(name), m_caption(caption), m_type(type) {
    setObjectName(name);
    // The widgets are children of the owner window, not of the band, whose m_widget is a plain
    // pointer.
    QWidget* owner = bar->owner();
    switch (type) {
    case BandType::Toolbar: {
        auto* tb = new QToolBar(caption, owner);
        // Captions stand beside the pictures, which is why a button's marked letter matters.
        tb->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        m_widget = tb;
        break;
    }
    case BandType::MenuBar: m_widget = new QMenuBar(owner); break;
    case BandType::Popup: m_widget = new QMenu(caption, owner); break;
    case BandType::StatusBar: m_widget = new QStatusBar(owner); break;
    }
    m_widget->setObjectName(name);
}

void ActiveBarBand::setVisible(bool on) {
    m_visible = on;
    // Showing a QMenu would pop it open on screen, so for a pop-up band only the flag changes.
    if (m_type != BandType::Popup) m_widget->setVisible(on);
}

ActiveBarTool* ActiveBarBand::Tool(const QString& name) const {
    for (ActiveBarTool* t : m_tools)
        if (t->Name() == name) return t;
    return nullptr;
}

ActiveBarTool* ActiveBarBand::addTool(const QString& name, const QString& caption, const QString& tooltip,
                                      const QString& subBand) {
    auto* t = new ActiveBarTool(this, name, caption, false);
    // The sub-band name and the entry in m_tools must both be in place before linkSubBands runs,
    // as it looks for them there.
    t->m_subBand = subBand;
    t->setToolTipText(tooltip);
    m_tools.push_back(t);
    if (!subBand.isEmpty()) m_bar->linkSubBands();
    return t;
}

ActiveBarTool* ActiveBarBand::addSeparator() {
    // The counter counts separators only, so the first is "Tool1" wherever it stands in the band.
    auto* t = new ActiveBarTool(this, QStringLiteral("Tool%1").arg(++m_separators), QString(), true);
    m_tools.push_back(t);
    return t;
}

ActiveBarTool* ActiveBarBand::addBox(const QString& name, const QString& caption, const QString& tooltip,
                                     ToolKind kind) {
    // Only a toolbar holds fields; elsewhere the tool is a plain command.
    auto* t = new ActiveBarTool(this, name, caption, false, m_type == BandType::Toolbar ? kind : ToolKind::Button);
    t->setToolTipText(tooltip);
    m_tools.push_back(t);
    return t;
}

ActiveBarTool* ActiveBarBand::addTextBox(const QString& name, const QString& caption, const QString& tooltip) {
    return addBox(name, caption, tooltip, ToolKind::TextBox);
}

ActiveBarTool* ActiveBarBand::addComboBox(const QString& name, const QString& caption, const QString& tooltip) {
    return addBox(name, caption, tooltip, ToolKind::ComboBox);
}

int ActiveBarBand::Height() const {
    if (m_type == BandType::Popup || !m_visible) return 0;
    // A band whose window is not shown yet has no final height, so its preferred one stands in; 30
    // pixels give 450 twips.
    const int px = m_widget->isVisible() ? m_widget->height() : m_widget->sizeHint().height();
    return px * 15;
}

// Null for a band of another type; linkSubBands relies on this to link pop-up bands only.
QMenu* ActiveBarBand::menu() const { return qobject_cast<QMenu*>(m_widget); }
QToolBar* ActiveBarBand::toolBar() const { return qobject_cast<QToolBar*>(m_widget); }

// ---- Bar ----

ActiveBar::ActiveBar(QWidget* owner, const QString& name) : QObject(owner), m_owner(owner) {
    setObjectName(name);
    // The tools' keys are the window's from any of its fields.
    client::InstallaTastiDellaFinestra();
}

// Bands are QObject children of the bar and tools are children of their band, so Qt deletes them;
// the vectors only list them.
ActiveBar::~ActiveBar() = default;

ActiveBarBand* ActiveBar::addBand(const QString& name, const QString& caption, BandType type) {
    auto* b = new ActiveBarBand(this, name, caption, type);
    // The order of this list is the order in which attach places the toolbars.
    m_bands.push_back(b);
    // Joins tools made earlier that name this band as their sub-band.
    linkSubBands();
    return b;
}

ActiveBarBand* ActiveBar::Band(const QString& name) const {
    for (ActiveBarBand* b : m_bands)
        if (b->Name() == name) return b;
    return nullptr;
}

ActiveBarTool* ActiveBar::Tool(const QString& band, const QString& tool) const {
    ActiveBarBand* b = Band(band);
    return b ? b->Tool(tool) : nullptr;
}

// May be called at any time and as often as needed: tools already holding a menu are skipped, and
// a name with no pop-up band yet is left for a later call. The menu still belongs to the owner
// window, as setMenu does not take ownership.
void ActiveBar::linkSubBands() {
    for (ActiveBarBand* b : m_bands)
        for (ActiveBarTool* t : b->m_tools) {
            if (t->SubBand().isEmpty() || t->action()->menu()) continue;
            if (ActiveBarBand* sub = Band(t->SubBand()); sub && sub->menu()) t->action()->setMenu(sub->menu());
        }
}

// QMainWindow holds one menu bar and one status bar and deletes the former one when another is
// set, so a bar attached here needs at most one band of each of these types.
void ActiveBar::attach(QMainWindow* window) {
    linkSubBands();
    for (ActiveBarBand* b : m_bands) {
        switch (b->Type()) {
        case BandType::MenuBar: window->setMenuBar(static_cast<QMenuBar*>(b->widget())); break;
        case BandType::Toolbar: window->addToolBar(Qt::TopToolBarArea, b->toolBar()); break;
        case BandType::StatusBar: window->setStatusBar(static_cast<QStatusBar*>(b->widget())); break;
        case BandType::Popup: break;
        }
    }
}

// Expects a window with no layout or with a vertical one. Its content should be in the layout
// before this call, because the status bar is appended at the end and widgets added later would
// land below it.
void ActiveBar::attach(QWidget* window) {
    linkSubBands();
    auto* lay = qobject_cast<QVBoxLayout*>(window->layout());
    if (!lay) {
        lay = new QVBoxLayout(window);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
    }
    int top = 0;
    for (ActiveBarBand* b : m_bands) {
        switch (b->Type()) {
        case BandType::MenuBar: lay->setMenuBar(b->widget()); break;
        // The counter puts toolbars at 0, 1, 2 and so on, ahead of existing content and in band
        // order; inserting each at 0 would reverse them.
        case BandType::Toolbar: lay->insertWidget(top++, b->widget()); break;
        case BandType::StatusBar: lay->addWidget(b->widget()); break;
        case BandType::Popup: break;
        }
    }
}

void ActiveBar::RecalcLayout() {
    linkSubBands();
    for (ActiveBarBand* b : m_bands) {
        if (b->Type() == BandType::Popup || !b->Visible()) continue;
        b->widget()->updateGeometry();
        b->widget()->update();
        // update() only schedules painting, while repaint() draws the labels at once, so a new
        // status text appears even if the caller keeps the event loop busy afterwards.
        if (b->Type() == BandType::StatusBar)
            for (ActiveBarTool* t : b->Tools())
                if (t->label() && t->label()->isVisible()) t->label()->repaint();
    }
}

} // namespace ravo
