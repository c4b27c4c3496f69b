// A combo box as the list the VAT-communication service fills item by item.
#pragma once
#include "core/modRavoServer.h"
#include <QComboBox>

namespace ravo::client::vatcomm {

struct ListaCombo : modRavoServer::Lista {
    explicit ListaCombo(QComboBox* c) : combo(c) {}
    void AddItem(const QString& voce) override { combo->addItem(voce); }
    QComboBox* combo;
};

} // namespace ravo::client::vatcomm
