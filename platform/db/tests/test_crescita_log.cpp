// The log grown a piece at a time while a reader holds every checkpoint back: two
// workstations saving at once lose no frame to the zeros either writes past its end, a
// large transaction writes one piece of zeros, not its frames twice, a piece the disk
// cannot take is given back without failing the commit, and a session killed half-way through a piece
// leaves a log whose tail past its last frame is judged as any log is (its file's own, applied with every committed
// row; beside another file, refused).
#include "FileProva.h"
#include "LimiteDimensioneFile.h"
#include "SecondaPostazione.h"
#include "db/Connection.h"
#include "db/sqlite/ControlloArchivio.h"
#include "db/sqlite/CrescitaLog.h"
#include "db/sqlite/RegistroLog.h"
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

using namespace ravo;
using namespace ravo::db;
using ravo::test::LeggiFileProva;
using ravo::test::SecondaPostazione;

// Of test_archivio_aperto.cpp: the error number `f` raised (0 none) and its text.
namespace archivio_aperto {
long Errore(const std::function<void()>& f, QString* testo);
}
// Of test_file_rimesso.cpp: the rows of table t in the file as it is, without its log.
namespace file_rimesso {
long RigheSenzaLog(const QString& f);
}

namespace crescita_log {

void Riga(Connection& cn, const QString& testo) {
    cn.Execute(QStringLiteral("INSERT INTO t (b) VALUES (?)"), {Variant(testo)});
}

bool ScriviSegno(const QString& path, const QByteArray& dati) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dati) == dati.size();
}

bool AttendiFile(const QString& path, int ms) {
    const QDeadlineTimer limite(ms);
    while (!QFileInfo::exists(path)) {
        if (limite.hasExpired()) return false;
        QThread::msleep(10);
    }
    return true;
}

int g_inCorso = -1; // the row whose commit is running

// Rows, one commit each, until the log grows past its first piece: killed after the
// first block of zeros of a piece, the row then being committed and the log's size
// written to `argomenti[0]`.
RAVO_SECONDA_POSTAZIONE(MuoreAMetaPezzo) {
    const QString segno = argomenti.value(0);
    crescitalog::ImpostaProvaEstensione([segno](qint64 dimensione) {
        if (dimensione % crescitalog::kPasso == 0) return;
        ScriviSegno(segno, QByteArray::number(g_inCorso) + ' ' + QByteArray::number(dimensione));
        ::_exit(0);
    });
    for (g_inCorso = 0; g_inCorso < 20000; ++g_inCorso) Riga(*cn, QStringLiteral("riga %1").arg(g_inCorso));
    return QStringLiteral("no piece");
}

// Rows, one commit each, from when `argomenti[0]`/partita is made until
// `argomenti[0]`/basta appears (a minute at most): their number is the outcome.
RAVO_SECONDA_POSTAZIONE(SalvaFinoABasta) {
    const QString cartella = argomenti.value(0);
    ScriviSegno(cartella + QStringLiteral("/partita"), QByteArray());
    const QDeadlineTimer limite(60000);
    int n = 0;
    // Between two saves a pause, as a user's: two loops that never pause keep each
    // other waiting past the engine's wait.
    while (!QFileInfo::exists(cartella + QStringLiteral("/basta")) && !limite.hasExpired()) {
        Riga(*cn, QStringLiteral("seconda %1").arg(n++));
        QThread::usleep(200);
    }
    return QString::number(n);
}

long Righe(const QString& path, const QString& dove) {
    const ConnectionPtr cn = Connection::OpenFile(path);
    const long n = cn->Scalar(QStringLiteral("SELECT count(*) FROM t WHERE ") + dove).toLong();
    cn->Close();
    return n;
}

class CrescitaLog : public ::testing::Test {
protected:
    QTemporaryDir dir;
    sqlite3* lettore = nullptr;
    void TearDown() override {
        crescitalog::ImpostaProvaEstensione({});
        if (lettore) sqlite3_close(lettore);
    }
    QString Database(const QString& nome) const {
        const QString f = dir.filePath(nome);
        const ConnectionPtr cn = Connection::CreateFile(f);
        cn->Execute(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT)"));
        cn->Execute(QStringLiteral("CREATE INDEX tb ON t (b)"));
        Riga(*cn, QStringLiteral("iniziale"));
        cn->Close();
        return f;
    }
    // Another session's read, from now to the test's end: no checkpoint writes the log
    // into the file.
    void Lettore(const QString& f) {
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(f).constData(), &lettore, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(lettore, "BEGIN; SELECT count(*) FROM t", nullptr, nullptr, nullptr), SQLITE_OK);
    }
};

// Both workstations save at once beside the reader, the log past its first pieces: it
// is grown in whole pieces, and every row of both is there, the file whole.
TEST_F(CrescitaLog, DuePostazioniAccantoAUnLettore) {
    const QString f = Database(QStringLiteral("due.db"));
    Lettore(f);
    const QString segni = dir.filePath(QStringLiteral("segni"));
    ASSERT_TRUE(QDir().mkpath(segni));
    SecondaPostazione seconda(f, "SalvaFinoABasta", {segni});
    ASSERT_TRUE(AttendiFile(segni + QStringLiteral("/partita"), 30000)) << seconda.Esito().toStdString();
    const ConnectionPtr cn = Connection::OpenFile(f);
    for (int i = 0; i < 1500; ++i) {
        Riga(*cn, QStringLiteral("prima %1").arg(i));
        QThread::usleep(200);
    }
    ASSERT_TRUE(ScriviSegno(segni + QStringLiteral("/basta"), QByteArray()));
    bool ok = false;
    const long seconde = seconda.Esito().toLong(&ok);
    ASSERT_TRUE(ok) << seconda.Esito().toStdString();
    EXPECT_GT(seconde, 0);
    const qint64 log = QFileInfo(f + QStringLiteral("-wal")).size();
    EXPECT_GT(log, crescitalog::kInizio + crescitalog::kPasso);
    EXPECT_EQ(log % crescitalog::kPasso, 0) << log;
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM t WHERE b LIKE 'prima %'")).toLong(), 1500);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM t WHERE b LIKE 'seconda %'")).toLong(), seconde);
    EXPECT_EQ(ControlloIntegrita(*cn), QStringList());
    cn->Close();
    sqlite3_close(lettore);
    lettore = nullptr;
    // The reader kept the log; the next session's close, the last, writes it into the file.
    EXPECT_EQ(Righe(f, QStringLiteral("1 = 1")), 1501 + seconde);
    EXPECT_FALSE(QFileInfo::exists(f + QStringLiteral("-wal")));
    EXPECT_EQ(file_rimesso::RigheSenzaLog(f), 1501 + seconde);
}

// Commits of one frame each (one row of a table without index rewritten), beside the
// reader: the frame of the commit that crosses a piece's end has its header inside the
// piece and its page past it, and the piece readied at that commit holds the page too.
// After every commit past the first piece the log is whole pieces.
TEST_F(CrescitaLog, IlFrameDelCommitStaNelPezzo) {
    const QString f = Database(QStringLiteral("frame.db"));
    {
        const ConnectionPtr cn = Connection::OpenFile(f);
        cn->Execute(QStringLiteral("CREATE TABLE u (a INTEGER PRIMARY KEY, b TEXT)"));
        cn->Execute(QStringLiteral("INSERT INTO u VALUES (1, 'x')"));
        cn->Close();
    }
    Lettore(f);
    const QString log = f + QStringLiteral("-wal");
    const ConnectionPtr cn = Connection::OpenFile(f);
    QStringList fuori;
    int attraversati = 0;
    qint64 prima = 0;
    for (int i = 0; QFileInfo(log).size() <= crescitalog::kInizio + 3 * crescitalog::kPasso && i < 5000; ++i) {
        cn->Execute(QStringLiteral("UPDATE u SET b = ? WHERE a = 1"), {Variant(QString::number(i))});
        const qint64 dopo = QFileInfo(log).size();
        if (dopo > crescitalog::kInizio && dopo % crescitalog::kPasso != 0) fuori << QString::number(dopo);
        if (dopo / crescitalog::kPasso != prima / crescitalog::kPasso && prima > crescitalog::kInizio) ++attraversati;
        prima = dopo;
    }
    EXPECT_GE(attraversati, 3);
    EXPECT_EQ(fuori, QStringList()) << "log sizes past a piece's end after a commit";
    EXPECT_EQ(ControlloIntegrita(*cn), QStringList());
    cn->Close();
}

// Killed after the first block of zeros of a piece, the reader still open: the log's
// tail past its last frame is part zeros, part nothing. Beside its own file the log is
// applied with no question and every committed row is there; the same log and record
// beside another company's file are refused as another file's.
TEST_F(CrescitaLog, CrashAMetaPezzoConIlLettoreAperto) {
    const QString f = Database(QStringLiteral("meta.db"));
    const QString altro = Database(QStringLiteral("altro.db"));
    Lettore(f);
    const QString segno = dir.filePath(QStringLiteral("segno"));
    {
        SecondaPostazione s(f, "MuoreAMetaPezzo", {segno});
        EXPECT_TRUE(s.Esito().startsWith(QStringLiteral("errore: uscita senza esito"))) << s.Esito().toStdString();
    }
    const QList<QByteArray> c = LeggiFileProva(segno).split(' ');
    ASSERT_EQ(c.size(), 2);
    const long inCorso = c[0].toLong();
    const QString log = f + QStringLiteral("-wal");
    ASSERT_EQ(QFileInfo(log).size(), c[1].toLongLong()) << "the log as the crash left it, mid-piece";
    ASSERT_GT(QFileInfo(log).size(), crescitalog::kInizio);

    ASSERT_TRUE(QFile::copy(log, altro + QStringLiteral("-wal")));
    QFile::remove(registrolog::FileRegistro(altro));
    ASSERT_TRUE(QFile::copy(registrolog::FileRegistro(f), registrolog::FileRegistro(altro)));
    EXPECT_EQ(registrolog::Esame(altro), registrolog::Esito::Estraneo);

    EXPECT_EQ(registrolog::Esame(f), registrolog::Esito::Suo)
        << LeggiFileProva(registrolog::FileRegistro(f)).constData();
    EXPECT_EQ(ProblemaArchivio(f, QString()), QString());
    long righe = -1;
    EXPECT_EQ(archivio_aperto::Errore([&] { righe = Righe(f, QStringLiteral("b LIKE 'riga %'")); }, nullptr), 0);
    EXPECT_TRUE(righe == inCorso || righe == inCorso + 1)
        << righe << " rows, the commit of row " << inCorso << " running";
    // Saves go on over the tail; the last close writes the log into the file.
    {
        const ConnectionPtr cn = Connection::OpenFile(f);
        for (int i = 0; i < 300; ++i) Riga(*cn, QStringLiteral("dopo %1").arg(i));
        EXPECT_EQ(ControlloIntegrita(*cn), QStringList());
        cn->Close();
    }
    sqlite3_close(lettore);
    lettore = nullptr;
    EXPECT_EQ(Righe(f, QStringLiteral("b LIKE 'dopo %'")), 300);
    EXPECT_FALSE(QFileInfo::exists(log));
    EXPECT_EQ(file_rimesso::RigheSenzaLog(f), 1 + righe + 300);
}

// One transaction far past the first piece: its frames grow the log as the engine
// writes them, and only its commit readies a piece after them (the frames are not
// written twice, once as zeros).
TEST_F(CrescitaLog, UnaTransazioneGrandeScriveUnPezzoSolo) {
    const QString f = Database(QStringLiteral("grande.db"));
    Lettore(f);
    qint64 blocchi = 0;
    crescitalog::ImpostaProvaEstensione([&](qint64) { ++blocchi; });
    const ConnectionPtr cn = Connection::OpenFile(f);
    cn->BeginTrans();
    for (int i = 0; i < 4000; ++i) Riga(*cn, QStringLiteral("grande %1 ").arg(i) + QString(2000, u'x'));
    cn->CommitTrans();
    const qint64 log = QFileInfo(f + QStringLiteral("-wal")).size();
    EXPECT_GT(log, crescitalog::kInizio + 2 * crescitalog::kPasso);
    EXPECT_EQ(log % crescitalog::kPasso, 0) << log;
    EXPECT_GT(blocchi, 0);
    EXPECT_LE(blocchi * 64 * 1024, crescitalog::kPasso);
    cn->Close();
}

// A disk that takes the frames but not the piece after them: the piece is given back,
// the commit is made, and so is every commit after it that fits; the first that does
// not fit fails, and once there is room again the saves go on.
TEST_F(CrescitaLog, UnPezzoCheNonCiStaVieneRestituito) {
    const QString f = Database(QStringLiteral("pieno.db"));
    Lettore(f);
    const QString log = f + QStringLiteral("-wal");
    const ConnectionPtr cn = Connection::OpenFile(f);
    int salvate = 0;
    while (QFileInfo(log).size() <= crescitalog::kInizio) Riga(*cn, QStringLiteral("riga %1").arg(salvate++));
    const qint64 pezzo = QFileInfo(log).size();
    ASSERT_EQ(pezzo % crescitalog::kPasso, 0);
    const qint64 limite = pezzo + 200 * 1024;
    bool rifiutata = false;
    {
        const ravo::test::LimiteDimensioneFile disco(limite);
        while (QFileInfo(log).size() <= pezzo) Riga(*cn, QStringLiteral("riga %1").arg(salvate++));
        EXPECT_LT(QFileInfo(log).size(), limite) << "the piece that did not fit given back";
        try {
            for (int i = 0; i < 1000; ++i) {
                Riga(*cn, QStringLiteral("riga %1").arg(salvate));
                ++salvate;
            }
        } catch (const DbError&) {
            rifiutata = true;
        }
        EXPECT_LE(QFileInfo(log).size(), limite);
    }
    EXPECT_TRUE(rifiutata) << "a commit past the disk's end fails";
    for (int i = 0; i < 200; ++i) Riga(*cn, QStringLiteral("riga %1").arg(salvate++));
    EXPECT_EQ(QFileInfo(log).size() % crescitalog::kPasso, 0);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM t WHERE b LIKE 'riga %'")).toLong(), salvate);
    EXPECT_EQ(ControlloIntegrita(*cn), QStringList());
    cn->Close();
}

} // namespace crescita_log
