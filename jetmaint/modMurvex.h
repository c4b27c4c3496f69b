// Routines shared by the members of clsMurvex.
#pragma once
#include <QString>

namespace ravo::murvex {

// The program folder ($RAVO_HOME, else $XDG_DATA_HOME/ravo), without a final "/".
QString CartellaProgramma();
// The program's name, the title of the maintenance messages.
QString NomeProgramma();
// The path before the extension of its file name (folders with dots are kept).
QString TogliEstensione(const QString& path);
// True when the file lies on a network file system (NFS, SMB/CIFS).
bool SuFileSystemDiRete(const QString& path);
// The sample company under the program folder, aligned without questions.
bool AziendaDimostrativa(const QString& DBConvertito);

} // namespace ravo::murvex
