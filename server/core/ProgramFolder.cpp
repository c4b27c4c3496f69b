// The data folder that stands for the program folder of the services.
#include "core/ProgramFolder.h"
#include <QDir>
#include <QFileInfo>

namespace ravo {

QString ProgramFolder() {
    QString home = qEnvironmentVariable("RAVO_HOME");
    if (home.trimmed().isEmpty()) {
        QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
        if (xdg.trimmed().isEmpty()) xdg = QDir::homePath() + QStringLiteral("/.local/share");
        home = xdg + QStringLiteral("/ravo");
    }
    home = QDir::cleanPath(home);
    while (home.size() > 1 && home.endsWith(QLatin1Char('/'))) home.chop(1);
    return home;
}

QString TempFolder() { return ProgramFolder() + QStringLiteral("/Temp"); }

ScritturaFile::Modo ModoScritturaStampa(const QString& path) {
    const QString temp = QDir::cleanPath(QDir(TempFolder()).absolutePath()) + QLatin1Char('/');
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath()).startsWith(temp) ? ScritturaFile::Modo::Tronca
                                                                               : ScritturaFile::Modo::Sostituisci;
}

} // namespace ravo
