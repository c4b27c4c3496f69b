// A database file's bytes read while this process holds it: through the engine, the
// lock of the process's connection stays, and so does what it writes for the others.
#include "AltroProgramma.h"
#include "DbTestFixture.h"
#include "db/SqliteFile.h"
#include <QCryptographicHash>
#include <QFile>

using namespace ravo;
using namespace ravo::db;

namespace {

// The header, a range, the size and the hash, asked by path and through the
// connection, beside an open connection that has written.
TEST(DbSqliteFile, BytesReadBesideAnOpenConnection) {
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("DEMARCHI.MDB"));
    const ConnectionPtr cn = Connection::CreateFile(f);
    QByteArray header, range, hash;
    qint64 size = 0;
    EXPECT_EQ(ravo::test::ScrittureVisteDaAltri(cn, f,
                                          [&] {
                                              header = SqliteFileBytes(f, 0, 100);
                                              range = SqliteFileBytes(*cn, 16, 2);
                                              size = SqliteFileSize(*cn);
                                              hash = SqliteFileSha256(f);
                                          }),
              "");
    EXPECT_TRUE(ravo::test::LockDelProcesso(f));
    ASSERT_EQ(header.size(), 100);
    EXPECT_TRUE(header.startsWith(QByteArrayLiteral("SQLite format 3\0")));
    EXPECT_EQ(range, header.mid(16, 2));   // the page size
    const qint64 page = (quint8(header[16]) << 8) | quint8(header[17]);
    EXPECT_GT(size, 0);
    EXPECT_EQ(size % page, 0);
    EXPECT_EQ(hash.size(), 32);
    // Past the end: what there is, nothing beyond.
    EXPECT_EQ(SqliteFileBytes(*cn, size - 10, 100).size(), 10);
    EXPECT_TRUE(SqliteFileBytes(*cn, size, 100).isEmpty());
    cn->Close();

    // Any file, by path; the hash is that of its bytes.
    const QString testo = dir.filePath(QStringLiteral("nota.txt"));
    {
        QFile t(testo);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write(QByteArray(3 << 20, 'x') + "fine");
    }
    EXPECT_EQ(SqliteFileSha256(testo), QCryptographicHash::hash(QByteArray(3 << 20, 'x') + "fine", QCryptographicHash::Sha256));
    EXPECT_EQ(SqliteFileBytes(testo, (3 << 20) - 1, 10), QByteArray("xfine"));
    EXPECT_TRUE(SqliteFileSha256(dir.filePath(QStringLiteral("manca"))).isEmpty());
    EXPECT_THROW(SqliteFileBytes(dir.filePath(QStringLiteral("manca")), 0, 1), DbError);
}

// A file read from start to end in pieces through the engine: the same bytes as a
// whole read, the lock of the process's connection kept.
TEST(DbSqliteFile, FileReadInPiecesBesideAnOpenConnection) {
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("DEMARCHI.MDB"));
    const ConnectionPtr cn = Connection::CreateFile(f);
    cn->Execute(QStringLiteral("CREATE TABLE [Note] ([Testo] MEMO)"));
    for (int i = 0; i < 20; ++i) cn->Execute(QStringLiteral("INSERT INTO [Note] VALUES (?)"), {Variant(QString(3000, QChar(u'a' + i)))});
    cn->Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));   // the rows into the file itself
    QByteArray letti, intero;
    EXPECT_EQ(ravo::test::ScrittureVisteDaAltri(cn, f,
                                                [&] {
                                                    intero = SqliteFileBytes(*cn, 0, SqliteFileSize(*cn));
                                                    LetturaFile lettura(f);
                                                    char pezzo[7001];   // pieces that do not fall on pages
                                                    for (qint64 n; (n = lettura.read(pezzo, sizeof pezzo)) > 0;) letti.append(pezzo, n);
                                                    EXPECT_EQ(lettura.read(pezzo, sizeof pezzo), 0);
                                                }),
              "");
    EXPECT_TRUE(ravo::test::LockDelProcesso(f));
    EXPECT_GT(intero.size(), 50000);
    EXPECT_EQ(letti, intero);
    cn->Close();
    EXPECT_THROW(LetturaFile(dir.filePath(QStringLiteral("manca"))), DbError);
}

} // namespace
