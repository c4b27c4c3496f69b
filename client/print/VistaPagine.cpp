/*
 * Shows the current page of a borrowed document, or two side by side, at a zoom held in percent.
 * The page index, the zoom and its mode are the shared state. A change to them runs in a fixed
 * order: adattaZoom, which refits the zoom unless the mode is a fixed percentage, then
 * aggiornaBarre, whose ranges depend on that zoom, then a repaint that reads state and bars
 * afresh. Keys and wheel go through vaiAPagina with utente true or through zoomUtente, which emit
 * the signals; the public setters stay silent.
 */
#include "print/VistaPagine.h"
#include "print/PageDocument.h"
#include "print/PageRenderer.h"
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace ravo::client::print {

namespace {

constexpr int kBordo = 12;       // grey around the pages, pixels
constexpr int kSpazio = 12;      // between two pages side by side
// Falls inside kBordo and kSpazio, so a shadow does not reach the neighbouring page.
constexpr int kOmbra = 3;
// A factor, not an amount: 100 goes to 120 and one step back gives 100 again.
constexpr double kPassoZoom = 1.2;

} // namespace

VistaPagine::VistaPagine(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    // Key events arrive only with the focus, taken here by click as well as by Tab.
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills the exposed area itself.
    viewport()->setAutoFillBackground(false);
    setFrameShape(QFrame::NoFrame);
}

void VistaPagine::setDocumento(const PageDocument* doc)
{
    m_doc = doc;
    // Set directly: vaiAPagina would return early when page 0 of the old document was on view,
    // without refitting or scrolling.
    m_pagina = 0;
    adattaZoom();
    aggiornaBarre();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

qint32 VistaPagine::NumeroPagine() const
{
    return m_doc ? m_doc->PageCount() : 0;
}

void VistaPagine::setPagina(qint32 indice)
{
    vaiAPagina(indice, false);
}

// An index past either end is clamped; when that leaves the page unchanged, nothing scrolls and no
// signal goes out. Page Down on the last of 5 pages asks for 5, gets 4 and stops there.
void VistaPagine::vaiAPagina(qint32 indice, bool utente, bool dalFondo)
{
    const qint32 n = NumeroPagine();
    // std::clamp needs a low bound not above the high one, which 0 and -1 would break for an empty
    // document.
    indice = n == 0 ? 0 : std::clamp(indice, 0, n - 1);
    if (indice == m_pagina)
        return;
    m_pagina = indice;
    // Pages may differ in size: the mode's zoom and the scroll range follow.
    adattaZoom();
    // The range must be the new page's before maximum() is read below.
    aggiornaBarre();
    verticalScrollBar()->setValue(dalFondo ? verticalScrollBar()->maximum() : 0);
    viewport()->update();
    if (utente)
        Q_EMIT PaginaCambiata();
}

void VistaPagine::setZoom(double percento)
{
    // std::clamp would let NaN through, since its comparisons with NaN are false.
    if (!std::isfinite(percento))
        percento = 100;
    m_modo = ModoZoom::Percentuale;
    m_zoom = std::clamp(percento, kZoomMinimo, kZoomMassimo);
    aggiornaBarre();
    viewport()->update();
}

void VistaPagine::setModo(ModoZoom modo)
{
    // Going to Percentuale freezes the zoom last fitted, because adattaZoom returns at once in
    // that mode.
    m_modo = modo;
    adattaZoom();
    aggiornaBarre();
    viewport()->update();
}

double VistaPagine::pixelPerTwip() const
{
    // A twip is 1/1440 inch: at 96 dpi and 100% a page 11906 twips wide takes about 794 pixels.
    return logicalDpiX() / 1440.0 * m_zoom / 100.0;
}

QSizeF VistaPagine::misuraPagina(qint32 indice) const
{
    if (!m_doc || indice < 0 || indice >= m_doc->PageCount())
        return {};
    const Page& p = m_doc->page(indice);
    return QSizeF(p.width, p.height) * pixelPerTwip();
}

qint32 VistaPagine::pagineAffiancate() const
{
    // The last page of an odd count stands alone. The result is also the step of a page turn: 0,
    // 2, 4.
    return (m_modo == ModoZoom::DuePagine && m_pagina + 1 < NumeroPagine()) ? 2 : 1;
}

QSize VistaPagine::misuraContenuto() const
{
    if (NumeroPagine() == 0)
        return {};
    QSizeF s = misuraPagina(m_pagina);
    if (pagineAffiancate() == 2) {
        const QSizeF s2 = misuraPagina(m_pagina + 1);
        s = QSizeF(s.width() + kSpazio + s2.width(), std::max(s.height(), s2.height()));
    }
    // Rounded up, so that the bars can reach a page's last fraction of a pixel.
    return QSize(int(std::ceil(s.width())) + 2 * kBordo, int(std::ceil(s.height())) + 2 * kBordo);
}

// Measures the pages at 100% rather than through misuraPagina, whose result already contains the
// zoom being sought. With 800 pixels free and a page 1000 wide the width gives 80%. It emits
// nothing; the caller decides.
bool VistaPagine::adattaZoom()
{
    if (m_modo == ModoZoom::Percentuale || NumeroPagine() == 0)
        return false;
    const Page& p = m_doc->page(m_pagina);
    const double pt = logicalDpiX() / 1440.0;   // pixels per twip at 100%
    double larghezza = p.width * pt;
    double altezza = p.height * pt;
    if (m_modo == ModoZoom::DuePagine && m_pagina + 1 < NumeroPagine()) {
        const Page& q = m_doc->page(m_pagina + 1);
        larghezza += q.width * pt;
        altezza = std::max(altezza, q.height * pt);
    }
    const QSize v = viewport()->size();
    // At least 1, for a window smaller than its borders.
    const double spazioX = std::max(1, v.width() - 2 * kBordo - (m_modo == ModoZoom::DuePagine ? kSpazio : 0));
    const double spazioY = std::max(1, v.height() - 2 * kBordo);
    double z = spazioX / larghezza * 100;
    // Page width leaves the height out, so the page may scroll down; the other modes take the
    // tighter of the two ratios.
    if (m_modo != ModoZoom::Larghezza)
        z = std::min(z, spazioY / altezza * 100);
    z = std::clamp(z, kZoomMinimo, kZoomMassimo);
    if (std::abs(z - m_zoom) < 1e-9)
        return false;
    m_zoom = z;
    return true;
}

void VistaPagine::aggiornaBarre()
{
    const QSize c = misuraContenuto();
    const QSize v = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, c.width() - v.width()));
    horizontalScrollBar()->setPageStep(v.width());
    horizontalScrollBar()->setSingleStep(std::max(1, v.width() / 20));
    verticalScrollBar()->setRange(0, std::max(0, c.height() - v.height()));
    verticalScrollBar()->setPageStep(v.height());
    verticalScrollBar()->setSingleStep(std::max(1, v.height() / 20));
}

void VistaPagine::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    const bool mosso = adattaZoom();
    aggiornaBarre();
    viewport()->update();
    // The window changed the zoom, not a setter, so listeners are told here.
    if (mosso)
        Q_EMIT ZoomCambiato();
}

void VistaPagine::scrollContentsBy(int, int)
{
    // The deltas are not needed: paintEvent takes its position from the bars.
    viewport()->update();
}

void VistaPagine::paintEvent(QPaintEvent* e)
{
    QPainter p(viewport());
    p.fillRect(e->rect(), QColor(0x80, 0x80, 0x80));
    if (NumeroPagine() == 0)
        return;
    const QSize c = misuraContenuto();
    const QSize v = viewport()->size();
    // Centred while the pages are smaller than the window; scrolled otherwise.
    double x = c.width() < v.width() ? (v.width() - c.width()) / 2.0 : -horizontalScrollBar()->value();
    const double y0 = c.height() < v.height() ? (v.height() - c.height()) / 2.0 : -verticalScrollBar()->value();
    x += kBordo;
    const double scala = pixelPerTwip();
    for (qint32 i = m_pagina; i < m_pagina + pagineAffiancate(); ++i) {
        const QSizeF s = misuraPagina(i);
        const QRectF foglio(QPointF(x, y0 + kBordo), s);
        // Advanced before the visibility test, or the second page would land on a skipped first
        // one.
        x += s.width() + kSpazio;
        if (!foglio.intersects(QRectF(e->rect())))
            continue;
        p.fillRect(foglio.translated(kOmbra, kOmbra), QColor(0x40, 0x40, 0x40));
        p.fillRect(foglio, Qt::white);
        p.save();
        // Set before the translation and scaling, hence in window pixels; it keeps a page's
        // drawing off the grey and off its neighbour.
        p.setClipRect(foglio.intersected(QRectF(e->rect())));
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // From here the renderer works in twips from the sheet's corner.
        p.translate(foglio.topLeft());
        p.scale(scala, scala);
        PageRenderer(*m_doc, p).Disegna(i);
        p.restore();
        ++m_disegnate;
    }
}

void VistaPagine::zoomUtente(double percento)
{
    const double prima = m_zoom;
    setZoom(percento);
    // At a bound the clamped zoom does not move: 500 times 1.2 is still 500, and no signal goes
    // out.
    if (m_zoom != prima)
        Q_EMIT ZoomCambiato();
}

void VistaPagine::keyPressEvent(QKeyEvent* e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_PageDown:
        vaiAPagina(m_pagina + pagineAffiancate(), true);
        return;
    case Qt::Key_PageUp:
        vaiAPagina(m_pagina - pagineAffiancate(), true);
        return;
    case Qt::Key_Home:
        if (ctrl) {
            vaiAPagina(0, true);
            return;
        }
        break;
    case Qt::Key_End:
        if (ctrl) {
            vaiAPagina(NumeroPagine() - 1, true);
            return;
        }
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        if (ctrl) {
            zoomUtente(m_zoom * kPassoZoom);
            return;
        }
        break;
    case Qt::Key_Minus:
        if (ctrl) {
            zoomUtente(m_zoom / kPassoZoom);
            return;
        }
        break;
    default:
        break;
    }
    QAbstractScrollArea::keyPressEvent(e);
}

void VistaPagine::wheelEvent(QWheelEvent* e)
{
    const int passi = e->angleDelta().y();
    // A purely horizontal movement is left to the base class.
    if (passi == 0) {
        QAbstractScrollArea::wheelEvent(e);
        return;
    }
    if (e->modifiers() & Qt::ControlModifier) {
        zoomUtente(passi > 0 ? m_zoom * kPassoZoom : m_zoom / kPassoZoom);
        e->accept();
        return;
    }
    // Past the bottom (or top) of a page the wheel turns to the next (previous) one.
    QScrollBar* sb = verticalScrollBar();
    // A page that fits has equal minimum and maximum, so a single notch turns it.
    if (passi < 0 && sb->value() == sb->maximum() && m_pagina + pagineAffiancate() < NumeroPagine()) {
        vaiAPagina(m_pagina + pagineAffiancate(), true);
        e->accept();
        return;
    }
    if (passi > 0 && sb->value() == sb->minimum() && m_pagina > 0) {
        // Arrives at the foot of the previous page, so that scrolling up reads on without a jump.
        vaiAPagina(m_pagina - pagineAffiancate(), true, true);
        e->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(e);
}

} // namespace ravo::client::print
