// A combo box as the list a service fills item by item (years, periods).
#pragma once
#include "core/modRavoServer.h"
#include <QComboBox>
#include <QStringList>

namespace ravo::client {

struct ListaCombo : modRavoServer::Lista {
    explicit ListaCombo(QComboBox* c) : combo(c) {}
    void AddItem(const QString& voce) override { combo->addItem(voce); }
    QComboBox* combo;
};

// The same list gathered as texts, for a selector filled later (a toolbar's years).
struct ListaTesti : modRavoServer::Lista {
    void AddItem(const QString& voce) override { voci << voce; }
    QStringList voci;
};

} // namespace ravo::client
