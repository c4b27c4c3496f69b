#include "ActiveBar.h"
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace ravo {

namespace {
// A click on a status-bar label is a tool click, as the toolbar control reports it.
class LabelClickFilter : public QObject {
public:
    LabelClickFilter(ActiveBarTool* tool, QObject* parent) : QObject(parent), m_tool(tool) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            if (m_tool->Enabled()) m_tool->action()->trigger();
            return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    ActiveBarTool* m_tool;
};
} // namespace

// ---- Tool ----

ActiveBarTool::ActiveBarTool(ActiveBarBand* band, const QString& name, const QString& caption, bool separator)
    : QObject(band), m_band(band), m_name(name), m_caption(caption), m_separator(separator) {
    setObjectName(name);
    QWidget* w = band->widget();
    const bool isLabel = name.startsWith(QLatin1String("lbl"));
    if (band->Type() == BandType::StatusBar) {
        m_label = new QLabel(caption, w);
        m_label->setObjectName(name);
        m_label->setFrameShape(QFrame::Panel);
        m_label->setFrameShadow(QFrame::Sunken);
        m_label->setMargin(1);
        m_action = new QAction(caption, w);
        m_label->installEventFilter(new LabelClickFilter(this, m_label));
        auto* sb = static_cast<QStatusBar*>(w);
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
    connect(m_action, &QAction::triggered, this, [this] { m_band->m_bar->emitClick(this); });
}

void ActiveBarTool::setCaption(const QString& caption) {
    m_caption = caption;
    if (m_label && m_band->Type() == BandType::StatusBar) m_label->setText(caption);
    else if (m_label) m_label->setText(QStringLiteral(" ") + QString(caption).remove(QLatin1Char('&')) + QStringLiteral(" "));
    m_action->setText(caption);
}

void ActiveBarTool::setToolTipText(const QString& text) {
    m_tooltip = text;
    m_action->setToolTip(text.isEmpty() ? QString(m_caption).remove(QLatin1Char('&')) : text);
    if (m_label) m_label->setToolTip(text);
}

void ActiveBarTool::setDescription(const QString& text) {
    m_description = text;
    m_action->setStatusTip(text);
}

void ActiveBarTool::setEnabled(bool on) {
    m_enabled = on;
    m_action->setEnabled(on);
    if (m_label) m_label->setEnabled(on);
}

void ActiveBarTool::setVisible(bool on) {
    m_visible = on;
    syncVisible();
}

void ActiveBarTool::syncVisible() {
    m_action->setVisible(m_visible);
    if (m_label && m_band->Type() == BandType::StatusBar) m_label->setVisible(m_visible);
}

int ActiveBarTool::Height() const {
    if (auto* tb = qobject_cast<QToolBar*>(m_band->widget())) {
        if (QWidget* w = tb->widgetForAction(m_action)) return w->sizeHint().height() * 15;
    }
    if (m_label) return m_label->sizeHint().height() * 15;
    return 0;
}

// ---- Band ----

ActiveBarBand::ActiveBarBand(ActiveBar* bar, const QString& name, const QString& caption, BandType type)
    : QObject(bar), m_bar(bar), m_name(name), m_caption(caption), m_type(type) {
    setObjectName(name);
    QWidget* owner = bar->owner();
    switch (type) {
    case BandType::Toolbar: {
        auto* tb = new QToolBar(caption, owner);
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
    t->m_subBand = subBand;
    t->setToolTipText(tooltip);
    m_tools.push_back(t);
    if (!subBand.isEmpty()) m_bar->linkSubBands();
    return t;
}

ActiveBarTool* ActiveBarBand::addSeparator() {
    auto* t = new ActiveBarTool(this, QStringLiteral("Tool%1").arg(++m_separators), QString(), true);
    m_tools.push_back(t);
    return t;
}

QMenu* ActiveBarBand::menu() const { return qobject_cast<QMenu*>(m_widget); }
QToolBar* ActiveBarBand::toolBar() const { return qobject_cast<QToolBar*>(m_widget); }

// ---- Bar ----

ActiveBar::ActiveBar(QWidget* owner, const QString& name) : QObject(owner), m_owner(owner) { setObjectName(name); }

ActiveBar::~ActiveBar() = default;

ActiveBarBand* ActiveBar::addBand(const QString& name, const QString& caption, BandType type) {
    auto* b = new ActiveBarBand(this, name, caption, type);
    m_bands.push_back(b);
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

void ActiveBar::linkSubBands() {
    for (ActiveBarBand* b : m_bands)
        for (ActiveBarTool* t : b->m_tools) {
            if (t->SubBand().isEmpty() || t->action()->menu()) continue;
            if (ActiveBarBand* sub = Band(t->SubBand()); sub && sub->menu()) t->action()->setMenu(sub->menu());
        }
}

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
        if (b->Type() == BandType::StatusBar)
            for (ActiveBarTool* t : b->Tools())
                if (t->label() && t->label()->isVisible()) t->label()->repaint();
    }
}

} // namespace ravo
