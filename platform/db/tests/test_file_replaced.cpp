// A company file replaced under an open connection (another workstation's
// alignment, compaction or restore renames a new file over it): what this
// connection would write goes into the old file, which nobody opens any more. A
// transaction and a write outside one are refused with the reason; reads still
// work, and a connection opened again writes into the new file.
#include "db/Connection.h"
#include "db/DbError.h"
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::db;

namespace {

void NuovoFile(const QString& path, const char* testo) {
    ConnectionPtr c = Connection::CreateFile(path);
    c->Execute(QStringLiteral("CREATE TABLE \"Righe\" (\"Testo\" TEXT)"));
    c->Execute(QStringLiteral("INSERT INTO \"Righe\" VALUES (?)"), {Variant(QString::fromLatin1(testo))});
    c->Close();
}

long Conta(const QString& path) {
    ConnectionPtr c = Connection::OpenFile(path);
    const long n = c->Scalar(QStringLiteral("SELECT count(*) FROM \"Righe\"")).toLong();
    c->Close();
    return n;
}

TEST(FileSostituito, ScrittureRifiutateLettureNo) {
    struct Caso {
        const char* nome;
        std::function<void(Connection&)> scrivi;
    };
    const Caso casi[] = {
        {"transazione",
         [](Connection& c) {
             c.BeginTrans();
             c.Execute(QStringLiteral("INSERT INTO \"Righe\" VALUES ('persa')"));
             c.CommitTrans();
         }},
        {"scrittura senza transazione",
         [](Connection& c) { c.Execute(QStringLiteral("INSERT INTO \"Righe\" VALUES ('persa')")); }},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        QTemporaryDir dir;
        const QString azienda = dir.filePath(QStringLiteral("XYZARCHI.MDB"));
        const QString nuovo = dir.filePath(QStringLiteral("XYZARCHI.new"));
        NuovoFile(azienda, "vecchio");
        ConnectionPtr cn = Connection::OpenFile(azienda);
        // Written before the replacement: fine.
        cn->Execute(QStringLiteral("INSERT INTO \"Righe\" VALUES ('prima')"));
        NuovoFile(nuovo, "nuovo");
        // As the replacement does it: the log into the old file, then the new file
        // in its place in one rename.
        {
            ConnectionPtr b = Connection::OpenFile(azienda);
            b->Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            b->Close();
        }
        QFile::remove(azienda + QStringLiteral("-wal"));
        QFile::remove(azienda + QStringLiteral("-shm"));
        ASSERT_EQ(std::rename(QFile::encodeName(nuovo).constData(), QFile::encodeName(azienda).constData()), 0);
        try {
            k.scrivi(*cn);
            ADD_FAILURE() << "a write into the replaced file went through";
        } catch (const DbError& e) {
            EXPECT_EQ(e.Number(), dberr::FileLocked);
            EXPECT_EQ(e.Description(), QStringLiteral("L'archivio XYZARCHI.MDB è stato sostituito da un'altra postazione "
                                                      "(allineamento, compattazione o ripristino): chiudere e riaprire "
                                                      "l'azienda."));
        }
        EXPECT_EQ(cn->TransactionLevel(), 0);
        // What it had is still read (its old rows).
        EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM \"Righe\"")).toLong(), 2);
        cn->Close();
        // Opened again: the new file, which takes writes.
        cn = Connection::OpenFile(azienda);
        cn->Execute(QStringLiteral("INSERT INTO \"Righe\" VALUES ('dopo')"));
        cn->Close();
        EXPECT_EQ(Conta(azienda), 2);
    }
}

} // namespace
