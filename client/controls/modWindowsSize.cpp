/*
 * Measures a widget's frame and client area in pixels, and turns the difference between them into
 * twips using the primary screen's logical DPI.
 */
#include "modWindowsSize.h"
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace ravo::modWindowsSize {

DimensioniFinestra GetDimensioniFinestra(const QWidget* finestra) {
    DimensioniFinestra d;
    if (!finestra) return d;
    const QRect esterno = finestra->frameGeometry();
    const QRect interno = finestra->geometry();
    d.LarghezzaFinestra = esterno.width();
    d.AltezzaFinestra = esterno.height();
    d.LarghezzaClient = interno.width();
    d.AltezzaClient = interno.height();
    // Both sides together, not one edge; 0 when the widget has no window frame.
    d.LarghezzaBordo = d.LarghezzaFinestra - d.LarghezzaClient;
    d.AltezzaBordo = d.AltezzaFinestra - d.AltezzaClient;
    d.Errore = false;
    return d;
}

qint32 PixelInTwip(qint32 pixels, bool verticale) {
    double dpi = 96.0;
    if (QScreen* s = QGuiApplication::primaryScreen()) dpi = verticale ? s->logicalDotsPerInchY() : s->logicalDotsPerInchX();
    if (dpi <= 0) dpi = 96.0;
    // A twip is 1/1440 inch: at 96 dpi, 16 pixels give 240.
    return qint32(std::lround(pixels / dpi * 1440.0));
}

double GetLarghezzaBordoForm(const QWidget* finestra) {
    // A null window yields 0 here, the same as a frameless one, since Errore is dropped.
    return PixelInTwip(GetDimensioniFinestra(finestra).LarghezzaBordo, false);
}

double GetAltezzaBordoForm(const QWidget* finestra) {
    return PixelInTwip(GetDimensioniFinestra(finestra).AltezzaBordo, true);
}

} // namespace ravo::modWindowsSize
