// Process-wide set-up of the program: Italian formats built in, the user
// interface for server code, application names for the settings store.
#pragma once
#include <QApplication>

namespace ravo {

// Call once after the QApplication exists.
void initApplication(QApplication& app);

} // namespace ravo
