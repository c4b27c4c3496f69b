// The program folder's layouts kept up to date with the installed ones.
#include "common/modRavoClient.h"
#include "print/ReportLayout.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "runtime/ScritturaFile.h"

namespace ravo::client::print {

QString CartellaLayoutInstallati()
{
    const QString env = qEnvironmentVariable("RAVO_LAYOUT");
    if (!env.isEmpty())
        return env;
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/ravo/layout"));
}

namespace {

// Whole or not at all, with the installed file's time, so the next start sees it current.
bool copia(const QFileInfo& da, const QString& a)
{
    if (!ScritturaFile::Copia(da.filePath(), a))
        return false;
    QFile f(a);
    if (f.open(QIODevice::ReadWrite))
        f.setFileTime(da.lastModified(), QFileDevice::FileModificationTime);
    return true;
}

} // namespace

int AggiornaLayout(const QString& installati, const QString& cartellaProgramma)
{
    const QDir sorgente(installati.isEmpty() ? CartellaLayoutInstallati() : installati);
    const QString destinazione = cartellaProgramma.isEmpty() ? modRavoClient::PathApplicazione() : cartellaProgramma;
    if (!sorgente.exists() || !QDir().mkpath(destinazione))
        return 0;
    int copiati = 0;
    // The layouts are the prints ("Stampa ...") and the summaries ("Riepilogo ...").
    const QFileInfoList files = sorgente.entryInfoList({QStringLiteral("Stampa *.xml"), QStringLiteral("Stampa *.ini"),
                                                        QStringLiteral("Riepilogo *.xml"), QStringLiteral("Riepilogo *.ini")},
                                                       QDir::Files | QDir::Readable);
    for (const QFileInfo& f : files) {
        const QFileInfo locale(destinazione + QLatin1Char('/') + f.fileName());
        if (locale.exists() && locale.lastModified() >= f.lastModified())
            continue;
        copiati += copia(f, locale.filePath()) ? 1 : 0;
    }
    return copiati;
}

} // namespace ravo::client::print
