// A combo box as the list a service fills item by item (years, periods).
#pragma once
#include "core/modRavoServer.h"
#include <QComboBox>

namespace ravo::client {

struct ListaCombo : modRavoServer::Lista {
    explicit ListaCombo(QComboBox* c) : combo(c) {}
    void AddItem(const QString& voce) override { combo->addItem(voce); }
    QComboBox* combo;
};

} // namespace ravo::client
