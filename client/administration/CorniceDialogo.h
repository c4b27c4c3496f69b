// The frame the administration dialogs share: the bar's standard band with the
// dialog's tools over a plain surface "vsSfondo" that fills the dialog, and under
// it, where the dialog shows messages, the status bar "stbStato".
#pragma once
#include <initializer_list>
#include <utility>

class QVBoxLayout;
class QWidget;

namespace ravo {
class ActiveBar;
class StatusBar;
}

namespace ravo::client {

struct CorniceDialogo {
    QVBoxLayout* layout = nullptr;
    QWidget* superficie = nullptr;
};

// The bar (into `barra`) with the band "tlbStandard" of the tools (name, caption
// in UTF-8), then the surface; the bar is attached by the dialog once its fields exist.
CorniceDialogo CreaCorniceDialogo(QWidget* finestra, ActiveBar*& barra,
                                  std::initializer_list<std::pair<const char*, const char*>> strumenti);

// The status bar with its panel "pnlMessaggi", added under the surface.
StatusBar* BarraStatoDialogo(QWidget* finestra, QVBoxLayout* layout);

} // namespace ravo::client
