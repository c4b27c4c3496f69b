// The file kind's failures a bookkeeper can act on, each named by its sentence
// before the engine's text: a full disk (a tiny page limit), a damaged page, a
// file opened read-only; and a rollback after the engine ended the transaction
// itself leaves the first error the one shown; a small file system filled up, then
// room made: a failed commit leaves the connection usable again.
#include "DbTestFixture.h"
#include "db/sqlite/CausaSqlite.h"
#include "DiscoPiccolo.h"
#include "LimiteDimensioneFile.h"
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

using namespace ravo;
using namespace ravo::db;
using namespace ravo::db::test;

namespace test_fault_causes {

struct Errore {
    long numero = 0;
    CausaErrore causa = CausaErrore::Nessuna;
    QString testo, motore;
};
Errore erroreDi(const std::function<void()>& f) {
    try {
        f();
    } catch (const DbError& e) {
        return {e.Number(), e.Causa(), e.Description(), e.TestoMotore()};
    }
    return {};
}

void riempi(const ConnectionPtr& cn, int da, int quante) {
    for (int i = da; i < da + quante; ++i)
        cn->Execute(QStringLiteral("INSERT INTO [Righe] ([Id], [Testo]) VALUES (?, ?)"), {Variant(i), Variant(QString(900, u'x'))});
}

// A full disk told in Italian: the sentence, then the archive's folder (and the
// temporary files' one), never the engine's English words for what the sentence says.
void discoPienoInItaliano(const Errore& e, const QString& archivio) {
    EXPECT_EQ(e.causa, CausaErrore::DiscoPieno) << e.testo.toStdString();
    EXPECT_TRUE(e.testo.startsWith(FraseCausa(CausaErrore::DiscoPieno) + QStringLiteral(" (cartella dell'archivio ") +
                                   QFileInfo(archivio).absolutePath()))
        << e.testo.toStdString();
    for (const char* inglese : {"database or disk is full", "disk I/O error", "rolled back by the engine"})
        EXPECT_FALSE(e.testo.contains(QLatin1String(inglese))) << e.testo.toStdString();
}

ConnectionPtr nuovoArchivio(const QString& path) {
    ConnectionPtr cn = Connection::CreateFile(path);
    cn->Execute(QStringLiteral("CREATE TABLE [Righe] ([Id] INTEGER PRIMARY KEY, [Testo] TEXT)"));
    return cn;
}

TEST(DbCauseFile, DiskFullIsNamedAndTheRollbacksKeepIt) {
    QTemporaryDir dir;
    ConnectionPtr cn = nuovoArchivio(dir.filePath(QStringLiteral("pieno.mdb")));
    riempi(cn, 1, 10);
    const long pagine = cn->Scalar(QStringLiteral("PRAGMA page_count")).toLong();
    cn->Execute(QStringLiteral("PRAGMA max_page_count = %1").arg(pagine + 3));
    // A save's transaction with an inner level, each rolled back by its handler as the
    // services do (catch, roll back, throw again).
    Errore e = erroreDi([&] {
        cn->BeginTrans();
        try {
            cn->BeginTrans();
            try {
                riempi(cn, 100, 200);
            } catch (...) {
                cn->RollbackTrans();
                throw;
            }
        } catch (...) {
            cn->RollbackTrans();
            throw;
        }
    });
    discoPienoInItaliano(e, dir.filePath(QStringLiteral("pieno.mdb")));
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Righe]")).toLong(), 10);
}

TEST(DbCauseFile, DamagedPageIsNamed) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("danneggiato.mdb"));
    long pagine = 0, dimensione = 0;
    {
        ConnectionPtr cn = nuovoArchivio(path);
        cn->BeginTrans();
        riempi(cn, 1, 400);
        cn->CommitTrans();
        pagine = cn->Scalar(QStringLiteral("PRAGMA page_count")).toLong();
        dimensione = cn->Scalar(QStringLiteral("PRAGMA page_size")).toLong();
        cn->Close();
    }
    ASSERT_GT(pagine, 20);
    {
        // A leaf page of the table in the middle of the file, zeroed.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(qint64(pagine / 2) * dimensione));
        ASSERT_EQ(f.write(QByteArray(int(dimensione), '\0')), dimensione);
    }
    // Refused at the opening or met by the first read that reaches the page.
    const Errore e = erroreDi([&] {
        ConnectionPtr cn = Connection::OpenFile(path);
        cn->Scalar(QStringLiteral("SELECT sum(length([Testo])) FROM [Righe]"));
    });
    EXPECT_EQ(e.causa, CausaErrore::Danneggiato) << e.testo.toStdString();
    EXPECT_TRUE(e.testo.startsWith(FraseCausa(CausaErrore::Danneggiato))) << e.testo.toStdString();
}

TEST(DbCauseFile, ReadOnlyOpenIsNamedTheQueryOnlyModeIsNot) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("letto.mdb"));
    nuovoArchivio(path)->Close();
    // The engine's own code for a write to a file it opened read-only, and for one its
    // connection refuses in its query-only mode (a statement written outside the program).
    struct Caso {
        int flags;
        const char* prima;
        CausaErrore attesa;
    };
    for (const Caso c : {Caso{SQLITE_OPEN_READONLY, nullptr, CausaErrore::SolaLettura},
                         Caso{SQLITE_OPEN_READWRITE, "PRAGMA query_only = 1", CausaErrore::Nessuna}}) {
        SCOPED_TRACE(c.flags);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, c.flags, nullptr), SQLITE_OK);
        sqlite3_extended_result_codes(db, 1);
        if (c.prima) {
            ASSERT_EQ(sqlite3_exec(db, c.prima, nullptr, nullptr, nullptr), SQLITE_OK);
        }
        EXPECT_EQ(sqlite3_exec(db, "INSERT INTO Righe (Id) VALUES (1)", nullptr, nullptr, nullptr) & 0xff, SQLITE_READONLY);
        EXPECT_EQ(CausaSqlite(db, sqlite3_extended_errcode(db)), c.attesa);
        sqlite3_close_v2(db);
    }
}

// On a file system that fills up: the commit's write of the log fails, the handler's
// rollback keeps that error, the connection reads at once and saves again once room
// is made. A transaction the engine ended itself (its pages spilled on the full disk)
// refuses every statement until its rollback, then works again.
TEST(DbCauseFile, FullDiskCommitThenRoomMade) {
    ravo::test::DiscoPiccolo disco(3 * 1024 * 1024);
    if (!disco.Montato()) GTEST_SKIP() << "this machine does not let a test mount a small file system";
    const QString path = disco.Percorso(QStringLiteral("pieno.mdb"));
    {
        ConnectionPtr cn = nuovoArchivio(path);
        riempi(cn, 1, 10);
        cn->Close();
    }
    ConnectionPtr cn = Connection::OpenFile(path);
    ASSERT_GT(disco.Riempi(), 0);
    const auto salva = [&](int da) {
        cn->BeginTrans();
        try {
            riempi(cn, da, 3);
            cn->CommitTrans();
        } catch (...) {
            cn->RollbackTrans();
            throw;
        }
    };
    Errore e = erroreDi([&] { salva(100); });
    discoPienoInItaliano(e, path);
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Righe]")).toLong(), 10);
    disco.FaiSpazio();
    EXPECT_NO_THROW(salva(100));
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Righe]")).toLong(), 13);

    // Rows of a few hundred pages with a cache of five: the engine writes them to the
    // log before the commit, meets the full disk and ends the transaction itself.
    cn->Execute(QStringLiteral("PRAGMA cache_size = 5"));
    ASSERT_GT(disco.Riempi(), 0);
    cn->BeginTrans();
    e = erroreDi([&] {
        for (int i = 1000; i < 3000; ++i) riempi(cn, i, 1);
    });
    ASSERT_EQ(e.causa, CausaErrore::DiscoPieno) << e.testo.toStdString();
    const Errore dopo = erroreDi([&] { cn->Scalar(QStringLiteral("SELECT count(*) FROM [Righe]")); });
    // The transaction the engine ended refuses the next statement with the same cause.
    discoPienoInItaliano(dopo, path);
    EXPECT_NO_THROW(cn->RollbackTrans());
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Righe]")).toLong(), 13);
    disco.FaiSpazio();
    EXPECT_NO_THROW(salva(200));
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Righe]")).toLong(), 16);
    cn->Close();
}

// Under a file-size limit (`ulimit -f`) a save that would grow the log or the file past it
// is told as a full disk is, with the limit said; the limit lifted, the connection saves
// again and every row saved is there.
TEST(DbCauseFile, FileSizeLimitIsToldAsAFullDiskWithTheLimit) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("limite.mdb"));
    ConnectionPtr cn = nuovoArchivio(path);
    riempi(cn, 1, 10);
    const qint64 limite =
        std::max(QFileInfo(path).size(), QFileInfo(path + QStringLiteral("-wal")).size()) + 64 * 1024;
    Errore e;
    int salvate = 10;
    {
        const ravo::test::LimiteDimensioneFile disco(limite);
        for (int i = 100; i < 5000 && e.numero == 0; ++i) {
            e = erroreDi([&] { riempi(cn, i, 1); });
            if (e.numero == 0) ++salvate;
        }
    }
    discoPienoInItaliano(e, path);
    EXPECT_TRUE(e.testo.contains(QStringLiteral("un file non può superare %1 byte").arg(limite))) << e.testo.toStdString();
    EXPECT_NO_THROW(riempi(cn, 9000, 1));
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Righe]")).toLong(), salvate + 1);
    cn->Close();
}

} // namespace test_fault_causes
