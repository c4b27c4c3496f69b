#include "FormRegistry.h"
#include <QWidget>
#include <map>

namespace ravo::FormRegistry {
namespace {
std::map<QString, Factory>& registry() {
    static std::map<QString, Factory> r;
    return r;
}
} // namespace

void Register(const QString& finestra, Factory factory) { registry()[finestra] = std::move(factory); }

void Unregister(const QString& finestra) { registry().erase(finestra); }

bool Exists(const QString& finestra) { return registry().count(finestra) != 0; }

QWidget* Create(const QString& finestra) {
    auto it = registry().find(finestra);
    if (it == registry().end()) return nullptr;
    QWidget* w = it->second();
    if (w && w->objectName().isEmpty()) w->setObjectName(finestra);
    return w;
}

QStringList Registered() {
    QStringList l;
    for (const auto& [k, v] : registry()) l << k;
    return l;
}

} // namespace ravo::FormRegistry
