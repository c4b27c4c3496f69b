#pragma once
// The processing dialogs of this folder share one frame: their body above a
// message bar without size grip, and the toolbar bound to the window with its keys.
#include "controls/ActiveBar.h"
#include "controls/StatusBar.h"
#include "controls/modRavoClientFinestre.h"
#include <QVBoxLayout>
#include <QWidget>

namespace ravo::client {

// Lays `corpo` and a new message bar out in `finestra`; returns the bar.
inline StatusBar* ImpaginaElabora(QWidget* finestra, QWidget* corpo, ActiveBar* barra) {
    auto* v = new QVBoxLayout(finestra);
    v->addWidget(corpo);
    auto* stato = new StatusBar(finestra);
    stato->setObjectName(QStringLiteral("stbStato"));
    stato->setSizeGripEnabled(false);
    stato->AddPanel(QStringLiteral("pnlMessaggi"));
    v->addWidget(stato);
    barra->attach(finestra);
    modRavoClient::ImpostaScorciatoieTastiera(barra);
    return stato;
}

} // namespace ravo::client
