// What lies beside a database file and what the file itself is, at its opening: the
// log of a crashed session of the file is applied (also past a checkpoint), the log
// of another database or of the same one before an older copy of the file was put
// back is refused naming both files; a copy opened without its log touches nothing;
// a damaged file, a read-only file or folder and a read-only index are named.
#include "FileImmutabile.h"
#include "FileProva.h"
#include "SecondaPostazione.h"
#include "db/Connection.h"
#include "db/ControlloArchivio.h"
#include "db/DbError.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ravo;
using namespace ravo::db;
using ravo::test::ScriviConPaginaAzzerata;
using ravo::test::SecondaPostazione;

namespace archivio_aperto {

// A session that writes `argomenti[0]` rows, one commit each, and dies without
// closing the file: its log stays beside it as a crash leaves it.
RAVO_SECONDA_POSTAZIONE(ScriveEMuore) {
    const int righe = argomenti.value(0).toInt();
    for (int i = 0; i < righe; ++i)
        cn->Execute(QStringLiteral("INSERT INTO t (b) VALUES (?)"), {Variant(QStringLiteral("riga %1").arg(i))});
    ::_exit(0);
}

QByteArray Impronta(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

long Righe(const QString& path) {
    const ConnectionPtr cn = Connection::OpenFile(path);
    const long n = cn->Scalar(QStringLiteral("SELECT count(*) FROM t")).toLong();
    cn->Close();
    return n;
}

long Errore(const std::function<void()>& f, QString* testo = nullptr) {
    try {
        f();
    } catch (const RuntimeError& e) {
        if (testo) *testo = e.Description();
        return e.Number();
    }
    return 0;
}

using ravo::test::Immutabile;

class ArchivioAperto : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file(const char* nome) const { return dir.filePath(QString::fromLatin1(nome)); }
    // A database of `righe` rows, closed (its log emptied into it and removed).
    QString Database(const char* nome, int righe) {
        const QString f = file(nome);
        const ConnectionPtr cn = Connection::CreateFile(f);
        cn->Execute(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT)"));
        cn->Execute(QStringLiteral("CREATE INDEX tb ON t (b)"));
        cn->BeginTrans();
        for (int i = 0; i < righe; ++i)
            cn->Execute(QStringLiteral("INSERT INTO t (b) VALUES (?)"), {Variant(QStringLiteral("iniziale %1").arg(i))});
        cn->CommitTrans();
        cn->Close();
        return f;
    }
    void Crash(const QString& f, int righe) {
        SecondaPostazione s(f, "ScriveEMuore", {QString::number(righe)});
        s.Esito();
        ASSERT_GT(QFileInfo(f + QStringLiteral("-wal")).size(), 32) << "the crash leaves its log";
    }
};

// The log of a crash of the file's own session is applied, with few commits and with
// more than the engine's checkpoint threshold (the file changed under the log).
TEST_F(ArchivioAperto, LogDiUnCrashDelFileApplicato) {
    for (int commit : {20, 1300}) {
        SCOPED_TRACE(commit);
        const QString f = Database(commit == 20 ? "a.db" : "b.db", 10);
        Crash(f, commit);
        EXPECT_EQ(Errore([&] { EXPECT_EQ(Righe(f), 10 + commit); }), 0);
        EXPECT_FALSE(QFile::exists(f + QStringLiteral("-wal"))) << "closed cleanly at last";
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("registro")),
                  QStringList()) << "no record stays once the log is gone";
    }
}

// Two workstations on the file: the second opens it while the first's log has frames
// (the first's own, not refused), writes and dies; the first goes on past a
// checkpoint; a later opening still finds the log the file's own.
TEST_F(ArchivioAperto, DuePostazioniSulloStessoLog) {
    const QString f = Database("condiviso.db", 10);
    const ConnectionPtr prima = Connection::OpenFile(f);
    for (int i = 0; i < 30; ++i) prima->Execute(QStringLiteral("INSERT INTO t (b) VALUES ('prima')"));
    Crash(f, 40);
    for (int i = 0; i < 1100; ++i) prima->Execute(QStringLiteral("INSERT INTO t (b) VALUES ('dopo')"));
    EXPECT_EQ(Errore([&] { EXPECT_EQ(Righe(f), 10 + 30 + 40 + 1100); }), 0);
    EXPECT_EQ(ProblemaArchivio(f, QString()), QString());
    prima->Close();
}

// A log that is not the file's: another database's put beside it, and the file's
// own crash log after an older copy of the file was put back by hand. Both refused,
// naming both files; the file and the log stay as they were.
TEST_F(ArchivioAperto, LogEstraneoRifiutato) {
    const QString altro = Database("altro.db", 300);
    Crash(altro, 40);
    const QString azienda = Database("azienda.db", 300);
    const QString vecchio = file("vecchio.db");
    ASSERT_TRUE(QFile::copy(azienda, vecchio));
    {
        const ConnectionPtr cn = Connection::OpenFile(azienda);
        cn->Execute(QStringLiteral("DELETE FROM t WHERE a > 7"));
        cn->Close();
    }
    const QString rimessa = Database("rimessa.db", 1);
    QFile::remove(rimessa);
    ASSERT_TRUE(QFile::copy(azienda, rimessa));
    Crash(rimessa, 25);
    {
        // Written over in place, as a copy by hand does.
        QFile v(vecchio), r(rimessa);
        ASSERT_TRUE(v.open(QIODevice::ReadOnly) && r.open(QIODevice::WriteOnly | QIODevice::Truncate));
        r.write(v.readAll());
    }
    ASSERT_TRUE(QFile::copy(altro + QStringLiteral("-wal"), azienda + QStringLiteral("-wal")));
    for (const QString& f : {azienda, rimessa}) {
        SCOPED_TRACE(f.toStdString());
        const QByteArray prima = Impronta(f), log = Impronta(f + QStringLiteral("-wal"));
        QString testo;
        EXPECT_EQ(Errore([&] { Connection::OpenFile(f)->Close(); }, &testo), dberr::ForeignLog);
        EXPECT_TRUE(testo.contains(f + QStringLiteral("-wal")) && testo.contains(QStringLiteral("archivio ") + f))
            << testo.toStdString();
        EXPECT_EQ(ProblemaArchivio(f, QString()), testo);
        EXPECT_EQ(Impronta(f), prima);
        EXPECT_EQ(Impronta(f + QStringLiteral("-wal")), log);
        // Moved away as the message says, the file opens as it is.
        ASSERT_TRUE(QFile::rename(f + QStringLiteral("-wal"), f + QStringLiteral(".log-spostato")));
        QFile::remove(f + QStringLiteral("-shm"));
        EXPECT_EQ(Righe(f), f == azienda ? 7 : 300);
    }
}

// A copy opened without its log: a log beside it is neither applied nor touched, and
// nothing is made beside it.
TEST_F(ArchivioAperto, CopiaApertaSenzaLog) {
    const QString altro = Database("altro.db", 5);
    Crash(altro, 30);
    const QString copia = Database("copia.db", 12);
    ASSERT_TRUE(QFile::copy(altro + QStringLiteral("-wal"), copia + QStringLiteral("-wal")));
    const QStringList prima = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    const QByteArray log = Impronta(copia + QStringLiteral("-wal"));
    const ConnectionPtr cn = Connection::OpenFileWithoutLog(copia);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM t")).toLong(), 12);
    cn->Close();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), prima);
    EXPECT_EQ(Impronta(copia + QStringLiteral("-wal")), log);
}

// A zeroed page of rows and a zeroed index page: the check of the opening names the
// file and what it found.
TEST_F(ArchivioAperto, PaginaAzzerataTrovata) {
    const QString buono = Database("buono.db", 3000);
    qint64 radiceIndice = 0;
    {
        const ConnectionPtr cn = Connection::OpenFile(buono);
        radiceIndice = cn->Scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'tb'")).toLong();
        EXPECT_TRUE(ControlloPagine(*cn).isEmpty());
        cn->Close();
    }
    EXPECT_EQ(ProblemaArchivio(buono, QString()), QString());
    QFile g(buono);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    const QByteArray bytes = g.readAll();
    g.close();
    struct Caso {
        const char* cosa;
        qint64 pagina;
    };
    for (const Caso& c : {Caso{"a page of rows", 4}, Caso{"the index's root page", radiceIndice}}) {
        SCOPED_TRACE(c.cosa);
        const QString f = file("guasto.db");
        QFile::remove(f);
        ScriviConPaginaAzzerata(f, bytes, c.pagina);
        const QString testo = ProblemaArchivio(f, QString());
        EXPECT_TRUE(testo.startsWith(QStringLiteral("L'archivio ") + f + QStringLiteral(" è danneggiato")))
            << testo.toStdString();
        EXPECT_TRUE(testo.contains(QStringLiteral("ripristinare l'ultima copia di sicurezza")));
    }
}

// A read-only file, a read-only folder and an index left read-only: the file or
// folder that stops the writing is named; the index takes the file's permissions.
TEST_F(ArchivioAperto, SolaLetturaNominata) {
    const QString f = Database("sola.db", 4);
    if (!Immutabile(f, true))
        GTEST_SKIP() << "this machine does not let a test make a file immutable (FS_IOC_SETFLAGS): the read-only "
                        "cases are not run";
    QString testo = ProblemaArchivio(f, QString());
    Immutabile(f, false);
    EXPECT_TRUE(testo.startsWith(QStringLiteral("L'archivio ") + f + QStringLiteral(" è in sola lettura: il file ") + f +
                                 QStringLiteral(" non consente la scrittura")))
        << testo.toStdString();
    for (const char* s : {"-wal", "-shm"}) QFile::remove(f + QLatin1String(s));
    ASSERT_TRUE(Immutabile(dir.path(), true));
    testo = ProblemaArchivio(f, QString());
    Immutabile(dir.path(), false);
    EXPECT_TRUE(testo.contains(QStringLiteral("la cartella ") + dir.path() + QStringLiteral(" non consente la scrittura")))
        << testo.toStdString();
    // What a session on the file while it was read-only leaves: its index with mode 444.
    Crash(f, 3);
    const QString shm = f + QStringLiteral("-shm");
    ASSERT_TRUE(QFile::exists(shm));
    ASSERT_EQ(::chmod(QFile::encodeName(shm).constData(), 0444), 0);
    {
        const ConnectionPtr cn = Connection::OpenFile(f);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(shm).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << "the index as writable as the file";
        EXPECT_EQ(Errore([&] { ControllaArchivioAperto(*cn, f); }), 0);
        cn->Execute(QStringLiteral("INSERT INTO t (b) VALUES ('dopo')"));
        cn->Close();
    }
    EXPECT_EQ(Righe(f), 8);
}

} // namespace archivio_aperto
