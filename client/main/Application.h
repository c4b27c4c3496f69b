// Process-wide set-up of the program: Italian formats built in, the user
// interface for server code, application names for the settings store, and the
// program's own files in the data folder.
#pragma once
#include <QApplication>

namespace ravo {

// Call once after the QApplication exists.
void initApplication(QApplication& app);

// Writes the program's own files into the data folder when missing (the start
// logo "LOGOINI.JPG"); creates the folder and its "Temp" subfolder.
void InstallaRisorse();

// The start logo as the program draws it.
QImage LogoIniziale();

} // namespace ravo
