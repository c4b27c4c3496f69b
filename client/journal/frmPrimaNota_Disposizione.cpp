// The journal-entry window's rows for the height it shows: the window is used all
// day, on small screens too, so it never scrolls while the two row grids can give
// up height. The grids keep their designed height where the window has room and
// shrink together, down to a few rows each, where it has not.
#include "controls/FlexGrid.h"
#include "controls/modRavoClientFinestre.h"
#include "frmPrimaNota.h"
#include "inputs/GroupBox.h"
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

namespace ravo::client {

namespace mrc = modRavoClient;

namespace {

// In twips. The header frame ends at 2020; the row frames follow it.
constexpr int kLarghezza = 11450;
constexpr int kInizioRighe = 2070;
constexpr int kSpazio = 50;
constexpr int kAltezzaTotali = 760;
constexpr int kMargineBasso = 60;
// The accounting grid beside its three commands (at least their column), the VAT
// grid under its fields (at least its heading and two rows).
constexpr int kGrigliaMovimenti = 2400, kMinimoMovimenti = 1160, kSopraMovimenti = 1200;
constexpr int kGrigliaIva = 1950, kMinimoIva = 900, kSopraIva = 900;
constexpr int kSottoGriglia = 100;

void posiziona(QWidget* c, int left, int top, int width, int height) {
    c->setGeometry(mrc::TwipInPixel(left), mrc::TwipInPixel(top), mrc::TwipInPixel(width), mrc::TwipInPixel(height));
}

// The surface's height for grids of these heights.
int altezzaSuperficie(int movimenti, int iva) {
    return kInizioRighe + kSopraMovimenti + movimenti + kSottoGriglia + kSpazio + kSopraIva + iva + kSottoGriglia +
           kSpazio + kAltezzaTotali + kMargineBasso;
}

} // namespace

void frmPrimaNota::disponiRighe() {
    int movimenti = kGrigliaMovimenti, iva = kGrigliaIva;
    if (vsSfondo && isVisible()) {
        // The height the surface shows without a vertical bar (less the horizontal
        // one when the width does not fit).
        const QSize vista = vsSfondo->maximumViewportSize();
        const QScrollBar* barra = vsSfondo->horizontalScrollBar();
        int altezza = std::min(vista.height(), vsSfondo->viewport()->height() + (barra->isVisible() ? barra->height() : 0));
        if (mrc::TwipInPixel(kLarghezza) > vista.width()) altezza -= barra->sizeHint().height();
        // A pixel to spare: a surface exactly as high as the view may still call the
        // bar, which then takes its pixel of the view.
        altezza -= 1;
        // Shared by the two grids as their room to give allows; the pixels of the
        // placed surface count, not their rounded twips.
        const int cedeMovimenti = kGrigliaMovimenti - kMinimoMovimenti, cedeIva = kGrigliaIva - kMinimoIva;
        int manca = altezzaSuperficie(movimenti, iva) - mrc::PixelInTwip(altezza);
        for (int prova = 0; prova < 8 && manca > 0; ++prova) {
            const int taglio = std::min(manca, cedeMovimenti + cedeIva);
            const int tagliaMovimenti = taglio * cedeMovimenti / (cedeMovimenti + cedeIva);
            movimenti = kGrigliaMovimenti - tagliaMovimenti;
            iva = kGrigliaIva - (taglio - tagliaMovimenti);
            if (taglio == cedeMovimenti + cedeIva ||
                mrc::TwipInPixel(altezzaSuperficie(movimenti, iva)) <= altezza)
                break;
            manca += mrc::PixelInTwip(1);
        }
    }
    int alto = kInizioRighe;
    posiziona(Frame2, 60, alto, 11300, kSopraMovimenti + movimenti + kSottoGriglia);
    posiziona(vsMovimenti, 120, kSopraMovimenti, 10000, movimenti);
    alto += kSopraMovimenti + movimenti + kSottoGriglia + kSpazio;
    posiziona(Frame1, 60, alto, 11300, kSopraIva + iva + kSottoGriglia);
    posiziona(vsIVA, 120, kSopraIva, 10000, iva);
    alto += kSopraIva + iva + kSottoGriglia + kSpazio;
    posiziona(Frame3, 60, alto, 11300, kAltezzaTotali);
    m_superficie->resize(mrc::TwipInPixel(kLarghezza), mrc::TwipInPixel(altezzaSuperficie(movimenti, iva)));
}

void frmPrimaNota::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    disponiRighe();
}

} // namespace ravo::client
