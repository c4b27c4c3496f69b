// The windows of the program by window class name: the dispatcher opens them for
// its commands and any window opens another by name (F3 on a code field) without
// depending on the other window's subsystem. A window whose subsystem is not in
// this build has no entry: its tools stay visible and disabled. The program
// registers every window it holds at start (client/main/Finestre.cpp).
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

} // namespace ravo::FormRegistry
