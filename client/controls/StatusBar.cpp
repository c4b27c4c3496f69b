// StatusBar: see the header.
#include "StatusBar.h"
#include "common/modRavoClient.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace ravo {

namespace {
// A panel's text: laid out at its whole width, drawn with "…" where the window is
// narrower than the text (a long field hint), the whole of it then shown as a tip.
class TestoPannello : public QLabel {
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override {
        QSize s = QLabel::minimumSizeHint();
        s.setWidth(fontMetrics().horizontalAdvance(QStringLiteral("…")) + 2 * margin());
        return s;
    }
    void aggiornaSuggerimento() {
        const bool intero = fontMetrics().horizontalAdvance(text()) <= contentsRect().width();
        setToolTip(intero ? QString() : text());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRect r = contentsRect();
        const QString t = fontMetrics().elidedText(text(), Qt::ElideRight, r.width());
        style()->drawItemText(&p, r, int(alignment()), palette(), isEnabled(), t, foregroundRole());
    }
    void resizeEvent(QResizeEvent* e) override {
        QLabel::resizeEvent(e);
        aggiornaSuggerimento();
    }
};
} // namespace

StatusBarPanel::StatusBarPanel(const QString& key, int index, QWidget* parent)
    : QWidget(parent), m_key(key), m_index(index) {
    setObjectName(key.isEmpty() ? QStringLiteral("Panel%1").arg(index) : key);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(2, 0, 2, 0);
    lay->setSpacing(3);
    m_icon = new QLabel(this);
    m_icon->hide();
    m_text = new TestoPannello(this);
    m_text->setTextFormat(Qt::PlainText);
    lay->addWidget(m_icon);
    lay->addWidget(m_text, 1);
}

QString StatusBarPanel::Text() const { return m_text->text(); }

void StatusBarPanel::setText(const QString& text) {
    m_text->setText(text);
    static_cast<TestoPannello*>(m_text)->aggiornaSuggerimento();
}

void StatusBarPanel::setPicture(const QPixmap& picture) {
    m_picture = picture;
    m_icon->setPixmap(picture);
    m_icon->setVisible(!picture.isNull());
}

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent) { setSizeGripEnabled(false); }

StatusBarPanel* StatusBar::AddPanel(const QString& key, const QString& text) {
    auto* p = new StatusBarPanel(key, PanelCount() + 1, this);
    p->setText(text);
    if (m_panels.empty()) addWidget(p, 1);
    else addPermanentWidget(p);
    m_panels.push_back(p);
    return p;
}

StatusBarPanel* StatusBar::Panel(int index) const {
    if (index < 1 || index > PanelCount()) return nullptr;
    return m_panels[size_t(index - 1)];
}

StatusBarPanel* StatusBar::Panel(const QString& key) const {
    for (StatusBarPanel* p : m_panels)
        if (!key.isEmpty() && p->Key() == key) return p;
    return nullptr;
}

void StatusBar::MsgBar(const QString& rsMsg, int rPauseFlag) {
    StatusBarPanel* p = Panel(QStringLiteral("pnlMessaggi"));
    if (!p) p = Panel(1);
    if (!p) p = AddPanel(QStringLiteral("pnlMessaggi"));
    p->setText(client::modRavoClient::TestoMsgBar(rsMsg, rPauseFlag));
    repaint();
}

QPixmap StatusBar::Risorsa(const QString& nome) {
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (nome.compare(QLatin1String("LUCCHETTO2"), Qt::CaseInsensitive) == 0) {
        // Shackle over a golden body with a keyhole.
        p.setPen(QPen(QColor(90, 90, 90), 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(3, 0.8, 6, 7), 0, 180 * 16);
        p.drawLine(QPointF(3, 4.3), QPointF(3, 6));
        p.drawLine(QPointF(9, 4.3), QPointF(9, 6));
        p.setPen(QPen(QColor(120, 90, 0), 1));
        p.setBrush(QColor(230, 180, 30));
        p.drawRect(QRectF(1.5, 5.5, 9, 6));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 40, 0));
        p.drawEllipse(QRectF(5, 7, 2, 2));
        p.drawRect(QRectF(5.6, 8.5, 0.8, 1.8));
    } else if (nome.compare(QLatin1String("FLAG"), Qt::CaseInsensitive) == 0) {
        // A red pennant on a dark pole.
        p.setPen(QPen(QColor(60, 60, 60), 1.2));
        p.drawLine(QPointF(2, 0.5), QPointF(2, 11.5));
        QPainterPath bandiera;
        bandiera.moveTo(2.5, 1);
        bandiera.lineTo(11, 3.5);
        bandiera.lineTo(2.5, 6.5);
        bandiera.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(210, 20, 20));
        p.drawPath(bandiera);
    } else {
        p.end();
        return QPixmap();
    }
    return pm;
}

} // namespace ravo
