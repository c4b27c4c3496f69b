/*
 * Builds a dialog's frame in two calls that share one layout: the first creates it with the
 * surface inside, the second appends the status bar, so it has to come after.
 */
#include "client/administration/CorniceDialogo.h"
#include "controls/ActiveBar.h"
#include "controls/StatusBar.h"
#include <QVBoxLayout>
#include <QWidget>

namespace ravo::client {

CorniceDialogo CreaCorniceDialogo(QWidget* finestra, ActiveBar*& barra,
                                  std::initializer_list<std::pair<const char*, const char*>> strumenti) {
    // Handed back through the reference and not placed in the layout here; the window, as Qt
    // parent, owns it.
    barra = new ActiveBar(finestra);
    ActiveBarBand* b = barra->addBand(QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar);
    for (const auto& [nome, caption] : strumenti) b->addTool(QString::fromUtf8(nome), QString::fromUtf8(caption));
    CorniceDialogo c;
    c.layout = new QVBoxLayout(finestra);
    c.layout->setContentsMargins(0, 0, 0, 0);
    c.superficie = new QWidget(finestra);
    c.superficie->setObjectName(QStringLiteral("vsSfondo"));
    // Stretch 1 gives the surface the spare height, while the status bar, added without stretch,
    // keeps its own.
    c.layout->addWidget(c.superficie, 1);
    return c;
}

StatusBar* BarraStatoDialogo(QWidget* finestra, QVBoxLayout* layout) {
    auto* s = new StatusBar(finestra);
    s->setObjectName(QStringLiteral("stbStato"));
    s->AddPanel(QStringLiteral("pnlMessaggi"));
    layout->addWidget(s);
    return s;
}

} // namespace ravo::client
