// The data folder that stands for the program folder of the services.
#include "core/ProgramFolder.h"
#include <QDir>
#include <QFileInfo>

namespace ravo {

// The writer knows the program folder itself (it refuses the program's own files
// there as outputs): one spelling of it.
QString ProgramFolder() { return ScritturaFile::CartellaProgramma(); }

QString TempFolder() { return ProgramFolder() + QStringLiteral("/Temp"); }

ScritturaFile::Modo ModoScritturaStampa(const QString& path) {
    const QString temp = QDir::cleanPath(QDir(TempFolder()).absolutePath()) + QLatin1Char('/');
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath()).startsWith(temp) ? ScritturaFile::Modo::Tronca
                                                                               : ScritturaFile::Modo::Sostituisci;
}

} // namespace ravo
