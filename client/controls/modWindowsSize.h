// modWindowsSize: the sizes of a window and its borders, for sizing child windows
// and previews exactly. Pixels as the screen has them, borders also in twips.
#pragma once
#include <QtGlobal>

class QWidget;

namespace ravo::modWindowsSize {

struct DimensioniFinestra {
    qint32 LarghezzaFinestra = 0;
    qint32 AltezzaFinestra = 0;
    qint32 LarghezzaClient = 0;
    qint32 AltezzaClient = 0;
    qint32 LarghezzaBordo = 0;   // window width minus client width
    qint32 AltezzaBordo = 0;     // window height minus client height
    bool Errore = true;
};

// The frame and client sizes of a window; all 0 with Errore set when there is none.
DimensioniFinestra GetDimensioniFinestra(const QWidget* finestra);
// Twips of a number of pixels at the screen's logical resolution (vertical or horizontal).
qint32 PixelInTwip(qint32 pixels, bool verticale);
double GetLarghezzaBordoForm(const QWidget* finestra);
double GetAltezzaBordoForm(const QWidget* finestra);

} // namespace ravo::modWindowsSize
