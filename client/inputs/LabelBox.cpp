/*
 * Two stacked child widgets fill the box: a painted rectangle behind and a text label in front.
 * Setters write straight into the part concerned, and the colours are also kept here as the
 * numbers they were given in. Resizing and border changes both end in disponiDidascalia, which
 * keeps the text clear of the line. Mouse events land on the label, so an event filter passes them
 * to the box's own mouse handling while the label is enabled.
 */
#include "LabelBox.h"
#include "CampoComposto.h"
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace ravo::client {

void Forma::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (backStyle == 1) p.fillRect(rect(), riempimento);
    if (borderStyle == 0 || borderWidth <= 0) return;
    // The border lies inside the rectangle, as wide as asked.
    const int w = borderWidth;
    p.setPen(QPen(bordo, w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so the path is inset by half the width. With width 3 in a 100
    // x 40 box it starts at 1.5 and measures 97 x 37, and the stroke covers exactly 0 to 100 and 0
    // to 40.
    const qreal m = w / 2.0;
    p.drawRect(QRectF(m, m, width() - w, height() - w));
}

LabelBox::LabelBox(QWidget* parent) : ControlloUtente(parent) {
    setProperty("ravoKind", QStringLiteral("LabelBox"));
    // The shape is created before the label because later siblings stack on top; the other order
    // would hide the text behind the fill.
    m_shape = new Forma(this);
    m_shape->setObjectName(QStringLiteral("shaShape"));
    m_shape->riempimento = ColoreDaBGR(m_backColor);
    m_shape->bordo = ColoreDaBGR(m_borderColor);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("lblLabel"));
    m_label->setAttribute(Qt::WA_TranslucentBackground);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::PlainText);
    m_label->installEventFilter(this);
    // The label as designed, until the window sets its own.
    QFont f(QStringLiteral("Liberation Sans Narrow"));
    f.setPointSizeF(8.25);
    m_label->setFont(f);
    m_label->setText(QStringLiteral("lblLabel"));
    m_label->setEnabled(false);
    // Needs m_label, whose palette it changes.
    SetForeColor(m_foreColor);
    m_shape->move(0, 0);
    m_label->move(0, 0);
}

void LabelBox::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    m_shape->setGeometry(0, 0, width(), height());
    disponiDidascalia();
}

// Border width 1 gives margins of 3 at left, right and bottom and 2 at the top. Without a border
// all are 0, and the max keeps the top from becoming -1.
void LabelBox::disponiDidascalia() {
    // The caption's text lies inside the border, clear of its line.
    const int margine = m_shape->borderStyle != 0 && m_shape->borderWidth > 0 ? m_shape->borderWidth + 2 : 0;
    m_label->setGeometry(0, 0, width(), height());
    m_label->setContentsMargins(margine, std::max(0, margine - 1), margine, margine);
}

bool LabelBox::eventFilter(QObject* o, QEvent* e) {
    if (o != m_label || !m_label->isEnabled()) return ControlloUtente::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: eventiMouse(static_cast<QMouseEvent*>(e), m_label); break;
    default: break;
    }
    // The event is only observed, so the label still gets it.
    return ControlloUtente::eventFilter(o, e);
}

void LabelBox::SetBackColor(quint32 bgr) {
    m_backColor = bgr;
    m_shape->riempimento = ColoreDaBGR(bgr);
    m_shape->update();
}

// The Disabled colour group is left alone, so a disabled label keeps its greyed text.
void LabelBox::SetForeColor(quint32 bgr) {
    m_foreColor = bgr;
    QPalette p = m_label->palette();
    p.setColor(QPalette::Active, QPalette::WindowText, ColoreDaBGR(bgr));
    p.setColor(QPalette::Inactive, QPalette::WindowText, ColoreDaBGR(bgr));
    m_label->setPalette(p);
}

bool LabelBox::Enabled() const { return m_label->isEnabled(); }
void LabelBox::SetEnabled(bool on) { m_label->setEnabled(on); }

QFont LabelBox::Font() const { return m_label->font(); }
void LabelBox::SetFont(const QFont& f) { m_label->setFont(f); }

void LabelBox::SetBackStyle(int v) {
    if (v != 0 && v != 1) ValoreNonValido();
    m_shape->backStyle = v;
    m_shape->update();
}

void LabelBox::SetBorderStyle(int v) {
    if (v != 0 && v != 1) ValoreNonValido();
    m_shape->borderStyle = v;
    m_shape->update();
    disponiDidascalia();
}

QString LabelBox::Caption() const { return m_label->text(); }
void LabelBox::SetCaption(const QString& c) { m_label->setText(c); }

void LabelBox::SetBorderColor(quint32 bgr) {
    m_borderColor = bgr;
    m_shape->bordo = ColoreDaBGR(bgr);
    m_shape->update();
}

// Width 0 is accepted and draws no line, even with border style 1.
void LabelBox::SetBorderWidth(int px) {
    if (px < 0) ValoreNonValido();
    m_shape->borderWidth = px;
    m_shape->update();
    disponiDidascalia();
}

void LabelBox::Refresh() { m_label->update(); }

} // namespace ravo::client
