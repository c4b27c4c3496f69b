#include "GroupBox.h"
#include "CampoComposto.h"
#include "common/modComuniRavo.h"
#include "ui/UserInterface.h"
#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionFrame>
#include <cmath>

namespace ravo::client {

namespace {

// "&&" counts as one character of the measure, the first "&" marks the access key.
struct Didascalia {
    QString misurata;
    QString tasto;
};

Didascalia leggiDidascalia(const QString& caption) {
    Didascalia d;
    QString t = caption.isEmpty() ? QStringLiteral(" ") : caption;
    if (t.contains(QLatin1Char('&'))) {
        t.replace(QStringLiteral("&&"), QStringLiteral("A"));
        const int p = int(t.indexOf(QLatin1Char('&')));
        if (p >= 0) {
            if (p + 1 < t.size()) d.tasto = t.at(p + 1);
            // The first p + 1 occurrences go (p + 1 is the position counted from 1).
            for (int i = 0; i <= p; ++i) {
                const int q = int(t.indexOf(QLatin1Char('&')));
                if (q < 0) break;
                t.remove(q, 1);
            }
        }
    }
    d.misurata = t;
    return d;
}

} // namespace

GroupBox::GroupBox(QWidget* parent) : ControlloUtente(parent) {
    setProperty("ravoKind", QStringLiteral("GroupBox"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (modComuniRavo::EsisteFont(QStringLiteral("Calibri"))) {
        QFont f(QStringLiteral("Calibri"));
        f.setPointSize(9);
        f.setBold(true);
        QWidget::setFont(f);
    }
    aggiorna();
}

void GroupBox::SetBackColor(quint32 bgr) {
    m_backColor = bgr;
    update();
}

void GroupBox::SetForeColor(quint32 bgr) {
    m_foreColor = bgr;
    update();
}

void GroupBox::SetEnabled(bool on) {
    m_enabled = on;
    setEnabled(on);
    update();
}

void GroupBox::changeEvent(QEvent* e) {
    // Enabled set through the widget itself (the field routines do so) is the same flag.
    if (e->type() == QEvent::EnabledChange) m_enabled = isEnabled();
    if (e->type() == QEvent::FontChange) aggiorna();
    QWidget::changeEvent(e);
}

void GroupBox::SetFont(const QFont& f) {
    QWidget::setFont(f);
    aggiorna();
}

void GroupBox::SetBorderStyle(int v) {
    if (v != 0 && v != 1) ValoreNonValido();
    m_borderStyle = v;
    aggiorna();
}

void GroupBox::SetCaption(const QString& c) {
    m_caption = c;
    aggiorna();
}

void GroupBox::SetAppearance(int v) {
    if (v != 0 && v != 1) ValoreNonValido();
    m_appearance = v;
    update();
}

void GroupBox::SetBackStyle(int v) {
    if (v == 0) {
        ravo::MsgBox(QStringLiteral("This feature has not yet been implemented!") + QLatin1Char('\n') +
                         QStringLiteral("I'm not quite sure how I am going to implement this feature") +
                         QStringLiteral(", as some controls are shaped."),
                     vbOKOnly);
        return;
    }
    m_backStyle = v;
    update();
}

QString GroupBox::TestoMisurato() const { return leggiDidascalia(m_caption).misurata; }

QString GroupBox::AccessKey() const { return leggiDidascalia(m_caption).tasto; }

// The caption's access key and the room it takes above the fields inside.
void GroupBox::aggiorna() {
    const QString tasto = AccessKey();
    delete m_tasto;
    m_tasto = nullptr;
    if (!tasto.isEmpty()) {
        m_tasto = new QShortcut(QKeySequence(QStringLiteral("Alt+") + tasto.toUpper()), this);
        m_tasto->setContext(Qt::WindowShortcut);
        connect(m_tasto, &QShortcut::activated, this, &GroupBox::vaiAlPrimoCampo);
    }
    const int alto = fontMetrics().height();
    setContentsMargins(6, m_borderStyle ? alto + 2 : 2, 6, 6);
    update();
}

void GroupBox::vaiAlPrimoCampo() {
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (!isAncestorOf(w)) break;
        if (w->isEnabled() && w->isVisibleTo(this) && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::ShortcutFocusReason);
            return;
        }
    }
}

QRect GroupBox::Cornice() const {
    // The line runs through the middle of the caption, where it would run without one.
    const int alto = int(std::nearbyint(fontMetrics().height() / 2.0));   // halves to the even neighbour
    return QRect(0, alto, width(), height() - alto);
}

void GroupBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor fondo = ColoreDaBGR(m_backColor);
    p.fillRect(rect(), fondo);
    if (m_borderStyle == 0) return;
    const QFontMetrics fm(font());
    const int cx = fm.horizontalAdvance(TestoMisurato());
    const int cy = fm.height();
    const QRect cornice = Cornice();
    if (m_appearance == 0) {
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(cornice.adjusted(1, 1, -1, -1));
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(cornice.adjusted(0, 0, -1, -1));
    } else {
        // An etched line in the palette's shades. Not the style's group-box frame:
        // styles push that one down below a title of their own, through the
        // fields of the first row.
        qDrawShadeRect(&p, cornice, palette(), true, 1, 0);
    }
    if (TestoMisurato().trimmed().isEmpty()) return;
    p.fillRect(QRect(QPoint(7, 0), QPoint(cx + 9, cy)), fondo);
    QPalette pal = palette();
    // The disabled group keeps the style's grey.
    pal.setColor(QPalette::Active, QPalette::WindowText, ColoreDaBGR(m_foreColor));
    pal.setColor(QPalette::Inactive, QPalette::WindowText, ColoreDaBGR(m_foreColor));
    style()->drawItemText(&p, QRect(9, 0, cx + 1, cy), Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, pal,
                          m_enabled, m_caption, QPalette::WindowText);
}

void GroupBox::mousePressEvent(QMouseEvent* e) { eventiMouse(e, this); }
void GroupBox::mouseReleaseEvent(QMouseEvent* e) { eventiMouse(e, this); }
void GroupBox::mouseDoubleClickEvent(QMouseEvent* e) { eventiMouse(e, this); }
void GroupBox::mouseMoveEvent(QMouseEvent* e) { eventiMouse(e, this); }

} // namespace ravo::client
