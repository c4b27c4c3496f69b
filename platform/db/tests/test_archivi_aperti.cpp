// An output the user points at a database this process holds: the writer refuses it
// by any path to it (a link, its log, its index) without opening the file, so the
// process keeps its lock and what it writes stays seen by the other programs; once
// the connection is closed the file is still refused, as a database.
#include "AltroProgramma.h"
#include "DbTestFixture.h"
#include "db/ArchiviAperti.h"
#include "runtime/ScritturaFile.h"
#include <QDir>
#include <QFile>

using namespace ravo;
using namespace ravo::db;

namespace {

TEST(DbArchiviAperti, OutputOverAnOpenCompanyRefusedAndTheLockKept) {
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("DEMARCHI.MDB"));
    const QString link = dir.filePath(QStringLiteral("griglia.csv"));
    ConnectionPtr cn = Connection::CreateFile(f);
    cn->Execute(QStringLiteral("CREATE TABLE t (x INTEGER)"));
    ASSERT_TRUE(QFile::link(f, link));
    EXPECT_TRUE(archiviaperti::Aperto(f));
    EXPECT_TRUE(archiviaperti::Aperto(link));
    EXPECT_TRUE(archiviaperti::Aperto(dir.path() + QStringLiteral("/./DEMARCHI.MDB")));
    EXPECT_FALSE(archiviaperti::Aperto(dir.filePath(QStringLiteral("ALTRO.MDB"))));
    const QString aperto = QStringLiteral("è l'archivio di un'azienda aperto nel programma, scegliere un altro file");
    const QString suoFile =
        QStringLiteral("è il registro o l'indice dell'archivio %1 aperto nel programma, scegliere un altro file")
            .arg(QDir::toNativeSeparators(f));
    QStringList messaggi;
    EXPECT_EQ(ravo::test::ScrittureVisteDaAltri(
                  cn, f,
                  [&] {
                      for (const QString& p : {f, link, f + QStringLiteral("-wal"), f + QStringLiteral("-shm")}) {
                          QString m;
                          EXPECT_FALSE(ScritturaFile::Scrivi(p, "Il file", &m));
                          messaggi << m;
                          ScritturaFile lavoro(p, ScritturaFile::Modo::Accoda);
                          EXPECT_FALSE(lavoro.apri());
                      }
                  }),
              "");
    EXPECT_TRUE(ravo::test::LockDelProcesso(f));
    ASSERT_EQ(messaggi.size(), 4);
    EXPECT_EQ(messaggi[0],
              QStringLiteral("Impossibile scrivere il file %1: %2.").arg(QDir::toNativeSeparators(f), aperto));
    EXPECT_EQ(messaggi[1],
              QStringLiteral("Impossibile scrivere il file %1: %2.").arg(QDir::toNativeSeparators(link), aperto));
    EXPECT_EQ(messaggi[2],
              QStringLiteral("Impossibile scrivere il file %1-wal: %2.").arg(QDir::toNativeSeparators(f), suoFile));
    EXPECT_EQ(messaggi[3],
              QStringLiteral("Impossibile scrivere il file %1-shm: %2.").arg(QDir::toNativeSeparators(f), suoFile));
    cn->Close();
    cn.reset();
    EXPECT_FALSE(archiviaperti::Aperto(f));
    EXPECT_EQ(ScritturaFile::FileProtetto(f), QStringLiteral("è un archivio di dati, scegliere un altro file"));
    EXPECT_EQ(ravo::test::AltroProgramma(f, QStringLiteral("SELECT count(*) FROM t;")), QStringLiteral("0"))
        << "the file is whole";
}

} // namespace
