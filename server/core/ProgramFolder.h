// The program folder of the server: the data folder, $RAVO_HOME, by default
// $XDG_DATA_HOME/ravo (~/.local/share/ravo). Paths use "/" and carry no trailing one.
#pragma once
#include "runtime/ScritturaFile.h"
#include <QString>

namespace ravo {

QString ProgramFolder();
// The work folder of the text prints and logs: ProgramFolder() + "/Temp".
QString TempFolder();
// How a print writes a file there: a work file of the run is written in place (its
// failure still stops the run), any other file replaces the old one only whole.
ScritturaFile::Modo ModoScritturaStampa(const QString& path);

} // namespace ravo
