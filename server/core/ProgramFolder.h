// The program folder of the server: the data folder, $RAVO_HOME, by default
// $XDG_DATA_HOME/ravo (~/.local/share/ravo). Paths use "/" and carry no trailing one.
#pragma once
#include <QString>

namespace ravo {

QString ProgramFolder();
// The work folder of the text prints and logs: ProgramFolder() + "/Temp".
QString TempFolder();

} // namespace ravo
