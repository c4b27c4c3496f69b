// The data folder that stands for the program folder of the services.
#include "core/ProgramFolder.h"
#include "core/SecretStore.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace ravo {

namespace {

// The file at a path by its folder's real path and its name: a file not made yet is
// still told by where it would be.
QString reale(const QString& path) {
    const QFileInfo f(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    const QString cartella = QFileInfo(f.absolutePath()).canonicalFilePath();
    return (cartella.isEmpty() ? f.absolutePath() : cartella) + QLatin1Char('/') + f.fileName();
}

bool stessoFile(const QString& a, const QString& b) {
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return reale(a) == reale(b);
}

// What the writer refuses as an output: the files the program keeps for itself, written
// only by their own writers. An export over the workstation's key would lose every
// company's password with it.
QString fileDelProgramma(const QString& path) {
    if (stessoFile(path, SecretStore::PercorsoChiave()))
        return QStringLiteral("è la chiave delle password di questa postazione, scegliere un altro file");
    const QFileInfo f(reale(path));
    if (f.absolutePath() != QFileInfo(reale(ProgramFolder() + QStringLiteral("/x"))).absolutePath()) return {};
    for (const char* nome : {"convers.ini", "Aziatti.ini", "Kelmo.ini"})
        if (f.fileName().compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
            return QStringLiteral("è un file di impostazioni del programma (%1), scegliere un altro file")
                .arg(QLatin1String(nome));
    return {};
}

const bool g_fileDelProgramma = [] {
    ScritturaFile::ImpostaFileDelProgramma(&fileDelProgramma);
    return true;
}();

} // namespace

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
