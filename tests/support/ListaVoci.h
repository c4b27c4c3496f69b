#pragma once
// A list a service fills (a screen's years, months, codes), kept as its texts.
#include "core/modRavoServer.h"
#include <QStringList>

namespace ravo::test {

struct ListaVoci : modRavoServer::Lista {
    QStringList voci;
    void AddItem(const QString& v) override { voci << v; }
};

} // namespace ravo::test
