// A database file's bytes read while this process holds it: through the engine, the
// lock of the process's connection stays, and so does what it writes for the others.
#include "AltroProgramma.h"
#include "DbTestFixture.h"
#include "db/sqlite/SqliteFile.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <thread>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The one reader of a file the user picks: every byte of a file of any size, each
// path that is no regular file refused in Italian naming it (and never opened: a FIFO
// would hold the program), a name taken as a path whatever it begins with.
TEST(DbSqliteFile, LeggiFileCausesInItalian) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto scrivi = [&](const QString& nome, const QByteArray& dati) {
        QFile f(dir.filePath(nome));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dati);
        return f.fileName();
    };
    const QString fifo = dir.filePath(QStringLiteral("coda.xml"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("cartella.xml")));
    const QString link = dir.filePath(QStringLiteral("rotto.xml"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("sparito.xml")), link));
    struct Caso {
        const char* nome;
        QString path;
        QByteArray dati;   // expected bytes when it reads
        QString causa;     // expected cause when it does not
    };
    const Caso casi[] = {
        {"un byte", scrivi(QStringLiteral("uno.txt"), "S"), "S", {}},
        {"vuoto", scrivi(QStringLiteral("zero.txt"), ""), "", {}},
        {"due byte", scrivi(QStringLiteral("due.txt"), "ab"), "ab", {}},
        {"oltre un pezzo", scrivi(QStringLiteral("grande.bin"), QByteArray((1 << 20) + 3, 'q')), QByteArray((1 << 20) + 3, 'q'), {}},
        {"manca", dir.filePath(QStringLiteral("manca.xml")), {}, QStringLiteral("Il file '%1' non esiste.").arg(dir.filePath(QStringLiteral("manca.xml")))},
        {"fifo", fifo, {}, QStringLiteral("'%1' non è un file ordinario (è una coda, un dispositivo o un socket): non si legge come un documento.").arg(fifo)},
        {"cartella", dir.filePath(QStringLiteral("cartella.xml")), {}, QStringLiteral("'%1' non è un file ma una cartella.").arg(dir.filePath(QStringLiteral("cartella.xml")))},
        {"collegamento rotto", link, {}, QStringLiteral("Il file '%1' è un collegamento a '%2', che non esiste.").arg(link, dir.filePath(QStringLiteral("sparito.xml")))},
    };
    // Were the FIFO opened, the read would wait for a writer: after a few seconds one
    // comes and goes, so that the case ends and fails instead of holding the run.
    struct Guardia {
        std::atomic<bool> finito{false};
        std::thread t;
        ~Guardia() {
            finito = true;
            if (t.joinable()) t.join();
        }
    } guardia;
    guardia.t = std::thread([&guardia, percorso = QFile::encodeName(fifo)] {
        for (int i = 0; i < 50 && !guardia.finito; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        while (!guardia.finito) {
            // No reader waiting: the open fails at once (ENXIO), nothing happens.
            const int fd = ::open(percorso.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QByteArray dati("prima");
        QString errore;
        EXPECT_EQ(LeggiFile(c.path, dati, &errore), c.causa.isEmpty());
        EXPECT_EQ(errore, c.causa);
        EXPECT_EQ(dati, c.dati);
        EXPECT_EQ(CausaFileNonLeggibile(c.path), c.causa);
    }
    // The pieces' reader and the byte ranges see the byte too.
    EXPECT_EQ(LetturaFile(dir.filePath(QStringLiteral("uno.txt"))).size(), 1);
    EXPECT_EQ(SqliteFileBytes(dir.filePath(QStringLiteral("uno.txt")), 0, 10), QByteArray("S"));

    // A relative name beginning with "file:" is that file, not a URI naming another.
    scrivi(QStringLiteral("file:a.txt"), "giusto");
    scrivi(QStringLiteral("a.txt"), "sbagliato");
    const QString prima = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    QByteArray dati;
    QString errore;
    EXPECT_TRUE(LeggiFile(QStringLiteral("file:a.txt"), dati, &errore)) << errore.toStdString();
    EXPECT_EQ(dati, "giusto");
    EXPECT_FALSE(LeggiFile(QStringLiteral("file:a.txt?mode=memory"), dati, &errore));
    EXPECT_EQ(errore, QStringLiteral("Il file 'file:a.txt?mode=memory' non esiste."));
    QDir::setCurrent(prima);
}

// A file the user may not read, and one larger than the computer's memory (sparse:
// it takes no disk), refused with their cause instead of an error that escapes.
TEST(DbSqliteFile, LeggiFileUnreadableOrTooLarge) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                          QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
    const QString chiuso = dir.filePath(QStringLiteral("chiuso.txt"));
    {
        QFile f(chiuso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("segreto");
    }
    ASSERT_TRUE(QFile::setPermissions(chiuso, QFile::WriteOwner));
    QByteArray dati;
    QString errore;
    {
        // Even the administrator's tests read it as someone else: the file system's user
        // of this thread only.
        const int utente = int(setfsuid(65534));
        const bool letto = LeggiFile(chiuso, dati, &errore);
        setfsuid(uid_t(utente));
        EXPECT_FALSE(letto);
        EXPECT_EQ(errore, QStringLiteral("Il file '%1' non si può leggere: non si hanno i permessi per leggerlo.").arg(chiuso));
        EXPECT_TRUE(dati.isEmpty());
    }

    const QString enorme = dir.filePath(QStringLiteral("enorme.bin"));
    const qint64 memoria = qint64(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
    {
        QFile f(enorme);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(memoria + 1));
    }
    EXPECT_FALSE(LeggiFile(enorme, dati, &errore));
    EXPECT_EQ(errore, QStringLiteral("Il file '%1' è troppo grande per essere letto (%2 byte).")
                          .arg(enorme, QLocale(QLocale::Italian).toString(memoria + 1)));
    EXPECT_TRUE(dati.isEmpty());
}

// The database of a company the program holds, read whole by the same reader: through
// the engine, its lock kept.
TEST(DbSqliteFile, LeggiFileOfAnOpenCompany) {
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("DEMARCHI.MDB"));
    const ConnectionPtr cn = Connection::CreateFile(f);
    cn->Execute(QStringLiteral("CREATE TABLE [Note] ([Testo] MEMO)"));
    cn->Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    QByteArray letti, intero;
    EXPECT_EQ(ravo::test::ScrittureVisteDaAltri(cn, f,
                                                [&] {
                                                    intero = SqliteFileBytes(*cn, 0, SqliteFileSize(*cn));
                                                    QString errore;
                                                    EXPECT_TRUE(LeggiFile(f, letti, &errore)) << errore.toStdString();
                                                }),
              "");
    EXPECT_TRUE(ravo::test::LockDelProcesso(f));
    EXPECT_FALSE(intero.isEmpty());
    EXPECT_EQ(letti, intero);
}
