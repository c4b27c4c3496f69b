// The program's files in the data folder: the prototype database follows the
// installed one, copied when missing or older, with the installed file's date,
// and left alone otherwise.
#include "main/Application.h"
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs InstallaRisorse on two temporary folders: the data folder, named by RAVO_HOME, and the one
// holding the installed files. Contents and dates are set on both prototypes, the function runs,
// and the copy is read back with its date. The table's rows run in order on the same two files, so
// each can depend on the state left by the one before.
void scrivi(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The marker text keeps a missing copy distinct from an empty one when contents are compared.
QByteArray leggi(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(Risorse, ThePrototypeFollowsTheInstalledOne) {
    QTemporaryDir home, risorse;
    // A null value here means the variable was unset, which the end of the test tells apart from
    // an empty one when restoring it.
    const QByteArray prima = qgetenv("RAVO_HOME");
    qputenv("RAVO_HOME", home.path().toUtf8());
    const QString copia = home.path() + QStringLiteral("/Ravo.mdb");
    const QString installato = risorse.path() + QStringLiteral("/Ravo.mdb");

    ravo::InstallaRisorse(risorse.path());   // nothing installed: nothing copied
    EXPECT_FALSE(QFileInfo::exists(copia));
    EXPECT_TRUE(QFileInfo::exists(home.path() + QStringLiteral("/LOGOINI.JPG")));

    // Dates far apart: the file system's resolution does not matter.
    const QDateTime t0 = QDateTime::currentDateTime().addDays(-10);
    // ReadWrite keeps the contents while the date is set; WriteOnly alone would truncate the file
    // just written.
    const auto data = [](const QString& path, const QDateTime& d) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(d, QFileDevice::FileModificationTime));
    };
    struct Passo {
        const char* caso;
        const char* installato;
        int giornoInstallato;
        const char* locale;   // nullptr: the copy as the step before left it
        int giornoLocale;
        const char* atteso;
        int giornoAtteso;
    };
    // Contents decide when the copy is the newer file: in the fourth row a copy of day 3 with
    // other contents survives an installed file of day 2, while in the last row a copy of day 5
    // with equal contents goes back to day 4.
    const Passo passi[] = {
        {"missing: copied with its date", "versione 1", 0, nullptr, 0, "versione 1", 0},
        {"started again: nothing changes", "versione 1", 0, nullptr, 0, "versione 1", 0},
        {"a newer program: refreshed", "versione 2", 2, "versione 1", 1, "versione 2", 2},
        {"the copy changed here since (opened by the engine): kept", "versione 2", 2, "versione 3", 3, "versione 3", 3},
        {"an older program: kept", "versione 1", 1, "versione 3", 3, "versione 3", 3},
        {"equal, copied again by an older start: its date put back", "versione 4", 4, "versione 4", 5, "versione 4", 4},
    };
    for (const Passo& p : passi) {
        SCOPED_TRACE(p.caso);
        scrivi(installato, p.installato);
        data(installato, t0.addDays(p.giornoInstallato));
        if (p.locale) {
            scrivi(copia, p.locale);
            data(copia, t0.addDays(p.giornoLocale));
        }
        ravo::InstallaRisorse(risorse.path());
        EXPECT_EQ(leggi(copia), QByteArray(p.atteso));
        // Compared in whole seconds, as the file system may not keep the finer part of the date.
        EXPECT_EQ(QFileInfo(copia).lastModified().toSecsSinceEpoch(), t0.addDays(p.giornoAtteso).toSecsSinceEpoch());
        EXPECT_FALSE(QFileInfo::exists(copia + QStringLiteral(".nuovo")));
    }
    if (prima.isNull()) qunsetenv("RAVO_HOME");
    else qputenv("RAVO_HOME", prima);
}

} // namespace
