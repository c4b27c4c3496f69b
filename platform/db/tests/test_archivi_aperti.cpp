// An output the user points at a database this process holds: the writer refuses it
// by any path to it (a link, its log, its index) without opening the file, so the
// process keeps its lock and what it writes stays seen by the other programs; once
// the connection is closed the file is still refused, as a database.
#include "AltroProgramma.h"
#include "DbTestFixture.h"
#include "db/sqlite/ArchiviAperti.h"
#include "db/sqlite/FileCompagni.h"
#include "db/sqlite/SqliteFile.h"
#include "runtime/ScritturaFile.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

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

using ravo::test::LocksDelProcesso;

// The index and the log of a company the program holds, chosen as a document to read
// or as an output, by their names and through hard links under other names: refused
// by their identity before any descriptor of them is opened, so the process keeps
// every lock it holds on them (the index's "in use" byte among them) and another
// program that opens, writes and closes the company meanwhile still sees the file in
// use. The database itself is still read, through the engine; another file is read.
TEST(DbArchiviAperti, CompanionsOfAnOpenCompanyNeitherReadNorWritten) {
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("DEMARCHI.MDB"));
    ConnectionPtr cn = Connection::CreateFile(f);
    cn->Execute(QStringLiteral("CREATE TABLE t (x INTEGER)"));
    cn->Execute(QStringLiteral("INSERT INTO t VALUES (1)"));
    const QString shm = f + QStringLiteral("-shm"), wal = f + QStringLiteral("-wal");
    ASSERT_TRUE(QFileInfo::exists(shm));
    ASSERT_TRUE(QFileInfo::exists(wal));
    const QString shmLink = dir.filePath(QStringLiteral("cespite.jpg"));
    const QString walLink = dir.filePath(QStringLiteral("script.sql"));
    ASSERT_EQ(::link(QFile::encodeName(shm).constData(), QFile::encodeName(shmLink).constData()), 0);
    ASSERT_EQ(::link(QFile::encodeName(wal).constData(), QFile::encodeName(walLink).constData()), 0);
    const QStringList locksShm = LocksDelProcesso(shm), locksDb = LocksDelProcesso(f);
    ASSERT_FALSE(locksShm.isEmpty()) << "the connection holds the index's in-use byte";
    ASSERT_TRUE(std::any_of(locksDb.begin(), locksDb.end(),
                            [](const QString& l) { return l.endsWith(QLatin1String(" 1073741826 1073742335")); }))
        << "the connection holds the database's shared lock: " << locksDb.join(QLatin1Char('|')).toStdString();
    const QString altro = dir.filePath(QStringLiteral("nota.txt"));
    {
        QFile n(altro);
        ASSERT_TRUE(n.open(QIODevice::WriteOnly));
        n.write("testo");
    }
    const QString fNativo = QDir::toNativeSeparators(f);
    QStringList rifiuti;
    QByteArray letto, documento;
    EXPECT_EQ(ravo::test::ScrittureVisteDaAltri(
                  cn, f,
                  [&] {
                      for (const QString& p : {shm, shmLink, wal, walLink}) {
                          SCOPED_TRACE(p.toStdString());
                          QByteArray dati("prima");
                          QString errore;
                          EXPECT_FALSE(LeggiFile(p, dati, &errore));
                          EXPECT_TRUE(dati.isEmpty());
                          EXPECT_EQ(errore, QStringLiteral("Il file '%1' è il registro o l'indice dell'archivio '%2' "
                                                           "aperto nel programma: non si legge, scegliere un altro file.")
                                                .arg(p, fNativo));
                          EXPECT_TRUE(SqliteFileSha256(p).isEmpty());
                          QString m;
                          EXPECT_FALSE(ScritturaFile::Scrivi(p, "sovrascritto", &m));
                          rifiuti << m;
                          EXPECT_EQ(LocksDelProcesso(shm).join(QLatin1Char('|')), locksShm.join(QLatin1Char('|')));
                      }
                      QString errore;
                      EXPECT_TRUE(LeggiFile(f, letto, &errore)) << errore.toStdString();
                      EXPECT_TRUE(LeggiFile(altro, documento, &errore)) << errore.toStdString();
                  }),
              "");
    EXPECT_EQ(LocksDelProcesso(shm).join(QLatin1Char('|')), locksShm.join(QLatin1Char('|')));
    // The engine's shared lock on the database is what the other programs rely on;
    // a second entry once seen only under load is told, not required.
    const QStringList locksDbDopo = LocksDelProcesso(f);
    for (const QString& l : locksDb) {
        if (l.endsWith(QLatin1String(" 1073741826 1073742335"))) {
            EXPECT_TRUE(locksDbDopo.contains(l)) << locksDbDopo.join(QLatin1Char('|')).toStdString();
        }
    }
    if (locksDbDopo != locksDb)
        std::cerr << "locks of the database before: " << locksDb.join(QLatin1Char('|')).toStdString()
                  << "\nafter: " << locksDbDopo.join(QLatin1Char('|')).toStdString() << '\n';
    EXPECT_TRUE(letto.startsWith("SQLite format 3"));
    EXPECT_EQ(documento, "testo");
    ASSERT_EQ(rifiuti.size(), 4);
    const QStringList nomi{shm, shmLink, wal, walLink};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rifiuti[i],
                  QStringLiteral("Impossibile scrivere il file %1: è il registro o l'indice dell'archivio %2 aperto nel "
                                 "programma, scegliere un altro file.")
                      .arg(QDir::toNativeSeparators(nomi[i]), fNativo));
    // The record and the note beside the file are the connection's too.
    for (const QString& p : FileCompagni(f)) {
        if (QFileInfo::exists(p)) {
            EXPECT_EQ(archiviaperti::Trova(p), archiviaperti::Tenuto::Compagno) << p.toStdString();
        }
    }
    // Each file the engine and the layer keep beside it, by its name, there now or not
    // (the rollback journal comes only while the engine writes outside its log).
    for (const QString& p : {f + QStringLiteral("-wal"), f + QStringLiteral("-shm"), f + QStringLiteral("-journal"),
                             dir.filePath(QStringLiteral(".DEMARCHI.MDB.registro-log")),
                             dir.filePath(QStringLiteral(".DEMARCHI.MDB.chiusura"))}) {
        EXPECT_EQ(archiviaperti::Trova(p), archiviaperti::Tenuto::Compagno) << p.toStdString();
        EXPECT_TRUE(FileCompagni(f).contains(p)) << p.toStdString();
    }
    EXPECT_EQ(archiviaperti::Trova(altro), archiviaperti::Tenuto::Nessuno);
    cn->Close();
    cn.reset();
    EXPECT_EQ(archiviaperti::Trova(shmLink), archiviaperti::Tenuto::Nessuno);
}

} // namespace
