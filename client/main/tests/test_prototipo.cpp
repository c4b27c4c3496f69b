// The program folder's prototype follows the one the program came with.
#include "common/modRavoClient.h"
#include "main/modRavoClientAzienda.h"
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ravo;
namespace mrc = ravo::client::modRavoClient;

namespace {

void scrivi(const QString& path, const QByteArray& dati) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dati);
}

QByteArray leggi(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(AggiornaPrototipo, ReplacedOnlyWhenTheContentsDiffer) {
    QTemporaryDir home, installazione;
    qputenv("RAVO_HOME", home.path().toUtf8());
    const QString installato = installazione.filePath(QStringLiteral("Ravo.mdb"));
    const QString locale = home.filePath(QStringLiteral("Ravo.mdb"));

    scrivi(installato, QByteArray("versione 1").repeated(100000));
    EXPECT_TRUE(mrc::AggiornaPrototipo(installato)); // missing: copied
    EXPECT_EQ(leggi(locale), leggi(installato));
    const QDateTime data = QFileInfo(locale).lastModified();

    EXPECT_FALSE(mrc::AggiornaPrototipo(installato)); // same contents: left as it is
    EXPECT_EQ(QFileInfo(locale).lastModified(), data);

    // Same size, other contents: a newer program's prototype.
    scrivi(installato, QByteArray("versione 2").repeated(100000));
    EXPECT_TRUE(mrc::AggiornaPrototipo(installato));
    EXPECT_EQ(leggi(locale), leggi(installato));

    // Nothing installed: the program folder's copy stays.
    EXPECT_FALSE(mrc::AggiornaPrototipo(installazione.filePath(QStringLiteral("manca.mdb"))));
    EXPECT_EQ(leggi(locale), QByteArray("versione 2").repeated(100000));
    qunsetenv("RAVO_HOME");
}

} // namespace
