// Who writes the log's record, and when: a note about the file's state comes only from
// the session whose checkpoint it speaks of, while no other checkpoint runs. Two
// workstations killed while one is held inside its checkpoint, a power cut inside a
// close that follows a threshold checkpoint, a reader holding every checkpoint back and
// a crash beside it, a session kept to reading that closes last: the company's own log
// is applied with no question, and a reader costs no stamp at every save. A company
// this process holds is judged by what the process holds.
#include "FileProva.h"
#include "SecondaPostazione.h"
#include "db/Connection.h"
#include "db/sqlite/ChiusuraArchivio.h"
#include "db/sqlite/ControlloArchivio.h"
#include "db/DbError.h"
#include "db/ReadOnlyScope.h"
#include "db/sqlite/RegistroLog.h"
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>

using namespace ravo;
using namespace ravo::db;
using ravo::test::LeggiFileProva;
using ravo::test::SecondaPostazione;

namespace note_registro {

void Inserisci(Connection& cn, const QString& testo) {
    cn.Execute(QStringLiteral("INSERT INTO t (b) VALUES (?)"), {Variant(testo)});
}

bool Scrivi(const QString& path, const QByteArray& dati) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dati) == dati.size();
}

// Waits (bounded) for a file another process makes.
bool Attendi(const QString& path, int ms) {
    const QDeadlineTimer limite(ms);
    while (!QFileInfo::exists(path)) {
        if (limite.hasExpired()) return false;
        QThread::msleep(10);
    }
    return true;
}

// The log header's checkpoint count.
quint32 CheckpointDelLog(const QByteArray& log) {
    if (log.size() < 16) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(log.constData()) + 12;
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

// Rows, one commit each, until its first threshold checkpoint: held inside it (the
// engine's checkpoint lock taken) until `argomenti[0]`/continua appears, then killed
// once the engine's checkpoint is done, before anything is noted after it.
RAVO_SECONDA_POSTAZIONE(TenutaNelCheckpoint) {
    const QString cartella = argomenti.value(0);
    registrolog::ImpostaProvaCheckpoint(
        [cartella] {
            QFile(cartella + QStringLiteral("/dentro")).open(QIODevice::WriteOnly);
            Attendi(cartella + QStringLiteral("/continua"), 20000);
        },
        [] { ::_exit(0); });
    for (int i = 0; i < 5000; ++i) Inserisci(*cn, QStringLiteral("tenuta %1").arg(i));
    return QStringLiteral("no checkpoint");
}

// `argomenti[0]` rows, one commit each, then a death without closing.
RAVO_SECONDA_POSTAZIONE(SalvaEMuore) {
    for (int i = 0; i < argomenti.value(0).toInt(); ++i) Inserisci(*cn, QStringLiteral("salvata %1").arg(i));
    ::_exit(0);
}

// `argomenti[0]` rows, one commit each, counting the record's writes, the generations
// stamped and the checkpoints tried, written to `argomenti[1]`; then a death without
// closing.
RAVO_SECONDA_POSTAZIONE(SalvaContandoEMuore) {
    int scritture = 0, checkpoint = 0;
    registrolog::ImpostaSincronizzaRegistro([&](int fd) {
        ++scritture;
        return ::fdatasync(fd);
    });
    registrolog::ImpostaProvaPassi([&](const char* passo) {
        if (qstrcmp(passo, "checkpoint eseguito") == 0) ++checkpoint;
    });
    const long prima = cn->Scalar(QStringLiteral("PRAGMA user_version")).toLong();
    for (int i = 0; i < argomenti.value(0).toInt(); ++i) Inserisci(*cn, QStringLiteral("accanto %1").arg(i));
    const long dopo = cn->Scalar(QStringLiteral("PRAGMA user_version")).toLong();
    Scrivi(argomenti.value(1), QByteArray::number(scritture) + ' ' + QByteArray::number(dopo - prima) + ' ' +
                                   QByteArray::number(checkpoint));
    ::_exit(0);
}

// `argomenti[0]` rows, one commit each, then a generation stamped as the close stamps
// it, and a death before the close's note: the log holds a generation the record does
// not name yet, the file still at the one it names.
RAVO_SECONDA_POSTAZIONE(TimbraEMuore) {
    for (int i = 0; i < argomenti.value(0).toInt(); ++i) Inserisci(*cn, QStringLiteral("timbrata %1").arg(i));
    const long g = cn->Scalar(QStringLiteral("PRAGMA user_version")).toLong();
    cn->Execute(QStringLiteral("PRAGMA user_version = %1").arg(g + 1));
    ::_exit(0);
}

// A row saved, then the company held until `argomenti[0]` exists (20 s at most), telling
// so by `argomenti[0]`.pronta; then closed.
RAVO_SECONDA_POSTAZIONE(ScriveETiene) {
    Inserisci(*cn, QStringLiteral("altra"));
    Scrivi(argomenti.value(0) + QStringLiteral(".pronta"), QByteArray());
    Attendi(argomenti.value(0), 20000);
    return QStringLiteral("chiusa");
}

} // namespace note_registro

// Of test_archivio_aperto.cpp: the error number `f` raised (0 none) and its text.
namespace archivio_aperto {
long Errore(const std::function<void()>& f, QString* testo);
}
// Of test_file_rimesso.cpp: the rows of table t in the file as it is, without its log.
namespace file_rimesso {
long RigheSenzaLog(const QString& f);
}

namespace note_registro {

long Errore(const std::function<void()>& f, QString* testo = nullptr) { return archivio_aperto::Errore(f, testo); }

long Conta(const QString& path, const QString& dove = QStringLiteral("1 = 1")) {
    const ConnectionPtr cn = Connection::OpenFile(path);
    const long n = cn->Scalar(QStringLiteral("SELECT count(*) FROM t WHERE ") + dove).toLong();
    cn->Close();
    return n;
}

using file_rimesso::RigheSenzaLog;

class NoteRegistro : public ::testing::Test {
protected:
    QTemporaryDir dir;
    void TearDown() override {
        registrolog::ImpostaSincronizzaRegistro({});
        registrolog::ImpostaProvaCheckpoint({}, {});
        registrolog::ImpostaProvaPassi({});
    }
    QString Database(const QString& nome, int righe) const {
        const QString f = dir.filePath(nome);
        const ConnectionPtr cn = Connection::CreateFile(f);
        cn->Execute(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT)"));
        cn->Execute(QStringLiteral("CREATE INDEX tb ON t (b)"));
        cn->BeginTrans();
        for (int i = 0; i < righe; ++i) Inserisci(*cn, QStringLiteral("iniziale %1").arg(i));
        cn->CommitTrans();
        cn->Close();
        return f;
    }
};

// One workstation held inside its threshold checkpoint while the other saves past the
// threshold (its own checkpoint cannot run); the first is killed once its checkpoint
// wrote the file, before its note, the other after its saves. The file opens with its
// own log, every saved row there, and nothing is asked.
TEST_F(NoteRegistro, DuePostazioniUccisePerUnaTenutaNelCheckpoint) {
    const QString f = Database(QStringLiteral("due.db"), 300);
    const QString segnali = dir.filePath(QStringLiteral("segnali"));
    ASSERT_TRUE(QDir().mkpath(segnali));
    SecondaPostazione tenuta(f, "TenutaNelCheckpoint", {segnali});
    ASSERT_TRUE(Attendi(segnali + QStringLiteral("/dentro"), 60000)) << tenuta.Esito().toStdString();
    {
        SecondaPostazione altra(f, "SalvaEMuore", {QStringLiteral("40")});
        // It may wait for the checkpoint held (the lock every checkpoint takes); it is let go
        // after a while either way.
        (void)altra.Finita(2000);
        ASSERT_TRUE(Scrivi(segnali + QStringLiteral("/continua"), QByteArray()));
        EXPECT_TRUE(altra.Esito().startsWith(QStringLiteral("errore: uscita senza esito"))) << altra.Esito().toStdString();
    }
    EXPECT_TRUE(tenuta.Esito().startsWith(QStringLiteral("errore: uscita senza esito"))) << tenuta.Esito().toStdString();
    ASSERT_GT(QFileInfo(f + QStringLiteral("-wal")).size(), 32);
    EXPECT_EQ(registrolog::Esame(f), registrolog::Esito::Suo) << LeggiFileProva(registrolog::FileRegistro(f)).constData();
    EXPECT_EQ(ProblemaArchivio(f, QString()), QString());
    long salvate = 0, tenute = 0;
    EXPECT_EQ(Errore([&] {
                  salvate = Conta(f, QStringLiteral("b LIKE 'salvata %'"));
                  tenute = Conta(f, QStringLiteral("b LIKE 'tenuta %'"));
              }),
              0);
    EXPECT_EQ(salvate, 40);
    EXPECT_GT(tenute, 100);
    EXPECT_EQ(Conta(f, QStringLiteral("b LIKE 'iniziale %'")), 300);
}

// A threshold checkpoint wrote the whole log into the file; the close then stamps (its
// commit starts the log again), notes the log once and checkpoints, and the power goes
// before the log is removed: the file as the close's checkpoint left it, beside the log
// and the record as they were on disk. The log is the file's own and every row is there.
TEST_F(NoteRegistro, CorrenteCheMancaNellaChiusuraDopoUnCheckpoint) {
    const QString f = Database(QStringLiteral("chiusura.db"), 300);
    const QString record = registrolog::FileRegistro(f);
    const ConnectionPtr cn = Connection::OpenFile(f);
    cn->BeginTrans();
    for (int i = 0; i < 2000; ++i) Inserisci(*cn, QStringLiteral("grande %1 ").arg(i) + QString(1500, u'x'));
    cn->CommitTrans();
    ASSERT_GT(QFileInfo(f).size(), 3000 * 1024) << "the threshold checkpoint wrote the log into the file";
    const quint32 primaDellaChiusura = CheckpointDelLog(LeggiFileProva(f + QStringLiteral("-wal")));
    // What is on disk once the close stamped and noted, before the engine's close: the
    // state the power cut finds, the log beside the file its checkpoint made.
    QByteArray log, nota;
    int note = 0;
    registrolog::ImpostaSincronizzaRegistro([&](int fd) {
        ++note;
        return ::fdatasync(fd);
    });
    registrolog::ImpostaProvaPassi([&](const char* passo) {
        if (qstrcmp(passo, "chiusura annotata") != 0) return;
        log = LeggiFileProva(f + QStringLiteral("-wal"));
        nota = LeggiFileProva(record);
    });
    cn->Close();
    registrolog::ImpostaSincronizzaRegistro({});
    registrolog::ImpostaProvaPassi({});
    ASSERT_FALSE(QFileInfo::exists(f + QStringLiteral("-wal")));
    ASSERT_EQ(CheckpointDelLog(log), primaDellaChiusura + 1) << "the close's stamp started the log again";
    EXPECT_EQ(note, 1) << "the close notes the log once, as the stamp left it";
    ASSERT_TRUE(Scrivi(f + QStringLiteral("-wal"), log));
    ASSERT_TRUE(Scrivi(record, nota));
    EXPECT_EQ(registrolog::Esame(f), registrolog::Esito::Suo) << nota.constData();
    long righe = 0;
    EXPECT_EQ(Errore([&] { righe = Conta(f); }), 0);
    EXPECT_EQ(righe, 2300);
}

// Another session holds a read from before the first save to the end, so no checkpoint
// can write the log into the file: 1,500 saves, each past the engine's threshold after
// the first few hundred, stamp one generation and write the record a few times, not at
// every save, and try the checkpoint again only every so many saves (a few in a hundred). The saving session dies with the reader still open: its log is the file's
// own, applied with no question.
TEST_F(NoteRegistro, LettoreCheTrattieneIlCheckpoint) {
    const QString f = Database(QStringLiteral("lettore.db"), 300);
    sqlite3* lettore = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(f).constData(), &lettore, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(lettore, "BEGIN; SELECT count(*) FROM t", nullptr, nullptr, nullptr), SQLITE_OK);
    const QString conti = dir.filePath(QStringLiteral("conti"));
    {
        SecondaPostazione s(f, "SalvaContandoEMuore", {QStringLiteral("1500"), conti});
        EXPECT_TRUE(s.Esito().startsWith(QStringLiteral("errore: uscita senza esito"))) << s.Esito().toStdString();
    }
    const QList<QByteArray> c = LeggiFileProva(conti).split(' ');
    ASSERT_EQ(c.size(), 3);
    EXPECT_LE(c[0].toInt(), 4) << "record writes";
    EXPECT_LE(c[1].toInt(), 1) << "generations stamped";
    EXPECT_GE(c[2].toInt(), 2) << "checkpoints tried past the threshold";
    EXPECT_LE(c[2].toInt() * 100 / 1500, 10) << c[2].toInt() << " checkpoints tried in 1,500 saves";
    ASSERT_GT(QFileInfo(f + QStringLiteral("-wal")).size(), 4 * 1000 * 1024) << "past the threshold";
    EXPECT_EQ(registrolog::Esame(f), registrolog::Esito::Suo) << LeggiFileProva(registrolog::FileRegistro(f)).constData();
    EXPECT_EQ(ProblemaArchivio(f, QString()), QString());
    long righe = 0;
    EXPECT_EQ(Errore([&] { righe = Conta(f); }), 0);
    EXPECT_EQ(righe, 1800);
    sqlite3_close(lettore);
}

// The close stamps before it notes the checkpoint it stamps for: a session killed
// between the two leaves a log one generation past the record, beside the file the
// record names. The log is the file's own and every row is there.
TEST_F(NoteRegistro, MortaTraIlTimbroDellaChiusuraELaSuaNota) {
    const QString f = Database(QStringLiteral("timbro.db"), 10);
    {
        SecondaPostazione s(f, "TimbraEMuore", {QStringLiteral("20")});
        EXPECT_TRUE(s.Esito().startsWith(QStringLiteral("errore: uscita senza esito"))) << s.Esito().toStdString();
    }
    ASSERT_GT(QFileInfo(f + QStringLiteral("-wal")).size(), 32);
    const QByteArray nota = LeggiFileProva(registrolog::FileRegistro(f));
    ASSERT_TRUE(nota.startsWith("RAVOLOG3 A ")) << nota.constData();
    EXPECT_EQ(registrolog::Esame(f), registrolog::Esito::Suo) << nota.constData();
    EXPECT_EQ(ProblemaArchivio(f, QString()), QString());
    long righe = 0;
    EXPECT_EQ(Errore([&] { righe = Conta(f); }), 0);
    EXPECT_EQ(righe, 30);
    EXPECT_FALSE(QFileInfo::exists(f + QStringLiteral("-wal")));
    EXPECT_EQ(RigheSenzaLog(f), 30);
}

// A close while another session has the file open, of another process or of this one, is
// not the file's last: it stamps nothing into the log, writes neither the record nor the
// note of the close, and leaves the log to the other, whose close is the last.
TEST_F(NoteRegistro, ChiusuraNonUltimaNonScriveNulla) {
    for (const bool processo : {true, false}) {
        SCOPED_TRACE(processo ? "another process" : "another connection of this process");
        const QString f = Database(QStringLiteral("non-ultima%1.db").arg(int(processo)), 10);
        ASSERT_EQ(ProblemaArchivio(f, QString()), QString());
        const QString nota = chiusura::FileNota(f), record = registrolog::FileRegistro(f);
        const QString fine = dir.filePath(QStringLiteral("fine%1").arg(int(processo)));
        const ConnectionPtr cn = Connection::OpenFile(f);
        for (int i = 0; i < 20; ++i) Inserisci(*cn, QStringLiteral("prima %1").arg(i));
        std::unique_ptr<SecondaPostazione> altra;
        ConnectionPtr seconda;
        if (processo) {
            altra = std::make_unique<SecondaPostazione>(f, "ScriveETiene", QStringList{fine});
            ASSERT_TRUE(Attendi(fine + QStringLiteral(".pronta"), 20000)) << altra->Esito().toStdString();
        } else {
            seconda = Connection::OpenFile(f);
            Inserisci(*seconda, QStringLiteral("altra"));
        }
        const QByteArray log = LeggiFileProva(f + QStringLiteral("-wal")), registro = LeggiFileProva(record);
        const long generazione = cn->Scalar(QStringLiteral("PRAGMA user_version")).toLong();
        ASSERT_TRUE(LeggiFileProva(nota).startsWith("RAVOCHIUSURA2 A ")) << LeggiFileProva(nota).constData();
        cn->Close();
        EXPECT_EQ(LeggiFileProva(f + QStringLiteral("-wal")), log) << "the close wrote into the log";
        EXPECT_EQ(LeggiFileProva(record), registro);
        EXPECT_TRUE(LeggiFileProva(nota).startsWith("RAVOCHIUSURA2 A ")) << LeggiFileProva(nota).constData();
        if (processo) {
            ASSERT_TRUE(Scrivi(fine, QByteArray()));
            EXPECT_EQ(altra->Esito(), QStringLiteral("chiusa"));
        } else {
            EXPECT_EQ(seconda->Scalar(QStringLiteral("PRAGMA user_version")).toLong(), generazione);
            seconda->Close();
        }
        EXPECT_FALSE(QFileInfo::exists(f + QStringLiteral("-wal"))) << "the last close";
        EXPECT_FALSE(QFileInfo::exists(record));
        EXPECT_TRUE(LeggiFileProva(nota).startsWith("RAVOCHIUSURA2 C ")) << LeggiFileProva(nota).constData();
        EXPECT_EQ(RigheSenzaLog(f), 31);
    }
}

// A session kept to reading outlives the one that wrote: the writer's close leaves the
// log to it, and its close, the last, writes the log into the file and removes it.
TEST_F(NoteRegistro, SessioneDiSolaLetturaChiudeUltima) {
    const QString f = Database(QStringLiteral("sola-lettura.db"), 10);
    const ConnectionPtr scrive = Connection::OpenFile(f);
    const ConnectionPtr legge = Connection::OpenFile(f);
    engine::SqliteSetReadOnly(*legge, true);
    for (int i = 0; i < 50; ++i) Inserisci(*scrive, QStringLiteral("scritta %1").arg(i));
    scrive->Close();
    EXPECT_GT(QFileInfo(f + QStringLiteral("-wal")).size(), 32) << "the log stays with the other session";
    EXPECT_EQ(legge->Scalar(QStringLiteral("SELECT count(*) FROM t")).toLong(), 60);
    legge->Close();
    EXPECT_FALSE(QFileInfo::exists(f + QStringLiteral("-wal")));
    EXPECT_FALSE(QFileInfo::exists(registrolog::FileRegistro(f)));
    EXPECT_EQ(RigheSenzaLog(f), 60);
}

// A company this process holds, whose record proves nothing (it cannot be read): another
// connection of the process opens it and reads every row, the log being the one the
// process itself writes; nothing says it is open on another workstation.
TEST_F(NoteRegistro, AziendaTenutaDalProcesso) {
    const QString f = Database(QStringLiteral("tenuta.db"), 10);
    const ConnectionPtr cn = Connection::OpenFile(f);
    for (int i = 0; i < 5; ++i) Inserisci(*cn, QStringLiteral("scritta %1").arg(i));
    ASSERT_TRUE(Scrivi(registrolog::FileRegistro(f), QByteArrayLiteral("illeggibile\n")));
    EXPECT_EQ(registrolog::Esame(f), registrolog::Esito::Suo);
    QString testo;
    long righe = 0;
    EXPECT_EQ(Errore(
                  [&] {
                      const ConnectionPtr altra = Connection::OpenFile(f);
                      righe = altra->Scalar(QStringLiteral("SELECT count(*) FROM t")).toLong();
                      altra->Close();
                  },
                  &testo),
              0)
        << testo.toStdString();
    EXPECT_EQ(righe, 15);
    Inserisci(*cn, QStringLiteral("dopo"));
    cn->Close();
    EXPECT_FALSE(QFileInfo::exists(f + QStringLiteral("-wal")));
    EXPECT_EQ(RigheSenzaLog(f), 16);
    // Once it is let go, the record is asked again: the same unreadable record beside a
    // log proves nothing.
    {
        SecondaPostazione s(f, "SalvaEMuore", {QStringLiteral("3")});
        s.Esito();
    }
    ASSERT_TRUE(Scrivi(registrolog::FileRegistro(f), QByteArrayLiteral("illeggibile\n")));
    EXPECT_EQ(registrolog::Esame(f), registrolog::Esito::Incerto);
}

// A transaction that writes nothing, first in a session with no log yet: it keeps no
// lock of the record once it ended, so another workstation opens and writes at once
// (the record's lock is otherwise waited for, for seconds).
TEST_F(NoteRegistro, TransazioneVuotaNonTieneIlRegistro) {
    const QString f = Database(QStringLiteral("vuota.db"), 10);
    const ConnectionPtr cn = Connection::OpenFile(f);
    cn->BeginTrans();
    cn->CommitTrans();
    cn->Execute(QStringLiteral("UPDATE t SET b = b WHERE a < 0"));
    SecondaPostazione altra(f, "SalvaEMuore", {QStringLiteral("1")});
    EXPECT_TRUE(altra.Finita(4000)) << "another workstation waits for the record's lock";
    altra.Esito();
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM t")).toLong(), 11);
    cn->Close();
}

} // namespace note_registro
