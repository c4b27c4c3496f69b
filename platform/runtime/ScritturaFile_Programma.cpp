// The files the program keeps for itself, as the writer knows them: whatever program
// links the writer refuses them as outputs, with no set-up of its own.
#include "runtime/ScritturaFile.h"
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

} // namespace

QString ScritturaFile::CartellaProgramma() {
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

QString ScritturaFile::ChiavePostazione() {
    const QString p = qEnvironmentVariable("RAVO_KEY_FILE");
    if (!p.isEmpty()) return p;
    QString cfg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (cfg.isEmpty()) cfg = QDir::homePath() + QStringLiteral("/.config");
    return cfg + QStringLiteral("/ravo/key");
}

// An export over the workstation's key would lose every company's password with it.
QString ScritturaFile::fileDelProgramma(const QString& path) {
    if (stessoFile(path, ChiavePostazione()))
        return QStringLiteral("è la chiave delle password di questa postazione, scegliere un altro file");
    const QFileInfo f(reale(path));
    if (f.absolutePath() != QFileInfo(reale(CartellaProgramma() + QStringLiteral("/x"))).absolutePath()) return {};
    for (const char* nome : {"convers.ini", "Aziatti.ini", "Kelmo.ini"})
        if (f.fileName().compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
            return QStringLiteral("è un file di impostazioni del programma (%1), scegliere un altro file")
                .arg(QLatin1String(nome));
    return {};
}

} // namespace ravo
