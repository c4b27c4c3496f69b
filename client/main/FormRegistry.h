// The windows that the dispatcher can open, by window class name. A window
// whose subsystem is not in this build has no entry: its tools stay visible and
// disabled. Each screen subsystem adds its windows in FormRegistry.cpp.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace ravo::FormRegistry {

using Factory = std::function<QWidget*()>;

void Register(const QString& finestra, Factory factory);
void Unregister(const QString& finestra);
bool Exists(const QString& finestra);
// A new instance (objectName set to the class name), or nullptr when unknown.
QWidget* Create(const QString& finestra);
QStringList Registered();

// Registers every window of this build (idempotent).
void RegisterAll();

} // namespace ravo::FormRegistry
