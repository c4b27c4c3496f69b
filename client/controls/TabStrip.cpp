// The tab strip; see TabStrip.h.
#include "controls/TabStrip.h"
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace ravo {

TabStrip::TabStrip(QWidget* parent) : QWidget(parent), m_barra(new QTabBar(this)) {
    m_barra->setObjectName(QStringLiteral("barraSchede"));
    m_barra->setExpanding(false);
    m_barra->setDrawBase(false);
    m_barra->setFocusPolicy(Qt::TabFocus);
    // QTabBar has already moved when it tells: the strip puts the old tab back,
    // asks, and moves again only when the change goes ahead.
    connect(m_barra, &QTabBar::currentChanged, this, [this](int i) {
        if (m_inCambio) return;
        cambia(i + 1);
    });
}

int TabStrip::AddTab(const QString& key, const QString& caption) {
    m_inCambio = true;
    m_barra->addTab(caption);
    m_inCambio = false;
    const int index = int(m_tabs.size()) + 1;
    m_tabs.push_back({index, key, caption});
    if (m_selected == 0) m_selected = 1;
    m_barra->resize(m_barra->sizeHint());
    return index;
}

TabStrip::Tab TabStrip::TabAt(int index) const {
    return index >= 1 && index <= Count() ? m_tabs[size_t(index - 1)] : Tab{};
}

TabStrip::Tab TabStrip::TabByKey(const QString& key) const {
    for (const Tab& t : m_tabs)
        if (t.Key.compare(key, Qt::CaseInsensitive) == 0) return t;
    return {};
}

bool TabStrip::setSelectedIndex(int index) {
    if (index < 1 || index > Count()) return false;
    if (index == m_selected) return true;
    cambia(index);
    return m_selected == index;
}

void TabStrip::cambia(int nuovo) {
    m_inCambio = true;
    m_barra->setCurrentIndex(m_selected - 1);
    m_inCambio = false;
    if (nuovo == m_selected) return;
    bool cancel = false;
    Q_EMIT BeforeClick(cancel);
    if (cancel) return;
    m_selected = nuovo;
    m_inCambio = true;
    m_barra->setCurrentIndex(nuovo - 1);
    m_inCambio = false;
    Q_EMIT Click();
}

void TabStrip::setTabFont(const QFont& font) {
    m_barra->setFont(font);
    m_barra->resize(m_barra->sizeHint());
}

QRect TabStrip::ClientArea() const {
    const int alto = m_barra->sizeHint().height();
    return QRect(0, alto, width(), std::max(0, height() - alto));
}

void TabStrip::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    m_barra->resize(std::min(width(), m_barra->sizeHint().width()), m_barra->sizeHint().height());
}

void TabStrip::paintEvent(QPaintEvent*) {
    // The frame of the area under the tabs, as a tab widget draws its pane.
    QPainter p(this);
    QStyleOptionTabWidgetFrame opt;
    opt.initFrom(this);
    opt.rect = ClientArea();
    opt.tabBarSize = m_barra->sizeHint();
    opt.shape = QTabBar::RoundedNorth;
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, this);
}

} // namespace ravo
