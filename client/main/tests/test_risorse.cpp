// The program's files in the data folder: the prototype database follows the
// installed one, copied when missing or different and left alone when equal.
#include "main/Application.h"
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void scrivi(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray leggi(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(Risorse, ThePrototypeFollowsTheInstalledOne) {
    QTemporaryDir home, risorse;
    const QByteArray prima = qgetenv("RAVO_HOME");
    qputenv("RAVO_HOME", home.path().toUtf8());
    const QString copia = home.path() + QStringLiteral("/Ravo.mdb");
    const QString installato = risorse.path() + QStringLiteral("/Ravo.mdb");

    ravo::InstallaRisorse(risorse.path());   // nothing installed: nothing copied
    EXPECT_FALSE(QFileInfo::exists(copia));
    EXPECT_TRUE(QFileInfo::exists(home.path() + QStringLiteral("/LOGOINI.JPG")));

    struct Passo { const char* installato; const char* locale; const char* atteso; };
    const Passo passi[] = {
        {"versione 1", nullptr, "versione 1"},        // missing: copied
        {"versione 2", "versione 1", "versione 2"},   // a newer program: refreshed
        {"versione 2", "versione 3", "versione 2"},   // changed by hand: the installed one holds
    };
    for (const Passo& p : passi) {
        scrivi(installato, p.installato);
        if (p.locale) scrivi(copia, p.locale);
        ravo::InstallaRisorse(risorse.path());
        EXPECT_EQ(leggi(copia), QByteArray(p.atteso)) << p.installato;
    }
    // Equal files are left as they are.
    const QDateTime indietro = QFileInfo(copia).lastModified().addSecs(-3600);
    {
        QFile f(copia);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(indietro, QFileDevice::FileModificationTime));
    }
    ravo::InstallaRisorse(risorse.path());
    EXPECT_EQ(QFileInfo(copia).lastModified(), indietro);
    EXPECT_FALSE(QFileInfo::exists(copia + QStringLiteral(".nuovo")));
    if (prima.isNull()) qunsetenv("RAVO_HOME");
    else qputenv("RAVO_HOME", prima);
}

} // namespace
