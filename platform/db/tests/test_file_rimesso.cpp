// A company file put back or damaged outside the program, beside what its sessions
// left: an older copy beside a newer crash log (whatever state its record names, and
// after a crash inside the close) is never given the log and is left as it was; a
// check that refuses a file never writes the log into it; a copy written back with
// its time kept, a zeroed table root, a file shorter than a page are refused and left
// as they are; a refused opening leaves nothing beside the file; a crash that leaves
// no log still gets the whole check.
#include "FileImmutabile.h"
#include "FileProva.h"
#include "SecondaPostazione.h"
#include "db/sqlite/ChiusuraArchivio.h"
#include "db/Connection.h"
#include "db/sqlite/ControlloArchivio.h"
#include "db/DbError.h"
#include "db/sqlite/RegistroLog.h"
#include "db/Values.h"
#include "ui/ScriptedUserInterface.h"
#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace ravo;
using namespace ravo::db;
using ravo::test::LeggiFileProva;
using ravo::test::SecondaPostazione;

namespace ravo::db {
sqlite3* sqliteHandle(Connection& cn);
}

namespace file_rimesso {

void Inserisci(Connection& cn, const QString& testo) {
    cn.Execute(QStringLiteral("INSERT INTO t (b) VALUES (?)"), {Variant(testo)});
}

// `argomenti[0]` rows, one commit each, then a death without closing.
RAVO_SECONDA_POSTAZIONE(RimessoScriveEMuore) {
    for (int i = 0; i < argomenti.value(0).toInt(); ++i) Inserisci(*cn, QStringLiteral("riga %1").arg(i));
    ::_exit(0);
}

// `argomenti[0]` rows, then the close, which dies once its checkpoint note is on disk.
RAVO_SECONDA_POSTAZIONE(MuoreNellaChiusura) {
    for (int i = 0; i < argomenti.value(0).toInt(); ++i) Inserisci(*cn, QStringLiteral("chiusura %1").arg(i));
    registrolog::ImpostaSincronizzaRegistro([](int fd) {
        const int esito = ::fdatasync(fd);
        char b[10];
        if (::pread(fd, b, sizeof b, 0) == ssize_t(sizeof b) && std::memcmp(b, "RAVOLOG3 C", sizeof b) == 0) ::_exit(0);
        return esito;
    });
    cn->Close();
    return QStringLiteral("closed whole");
}

// `argomenti[0]` rows, then rows until the log starts again after a threshold checkpoint
// (the record kept at `argomenti[1]` as the restart finds it), a few more, and a death.
RAVO_SECONDA_POSTAZIONE(RiparteEMuore) {
    const QString db = QString::fromUtf8(sqlite3_db_filename(sqliteHandle(*cn), "main"));
    const auto checkpoint = [&db] {
        const QByteArray h = LeggiFileProva(db + QStringLiteral("-wal")).left(16);
        return h.size() < 16 ? -1 : int(uchar(h[12])) << 24 | int(uchar(h[13])) << 16 | int(uchar(h[14])) << 8 | uchar(h[15]);
    };
    for (int i = 0; i < argomenti.value(0).toInt(); ++i) Inserisci(*cn, QStringLiteral("prima %1").arg(i));
    // The record as the restart finds it, before the restart's note.
    bool tenuto = false;
    registrolog::ImpostaProvaPassi([&](const char* passo) {
        if (!tenuto && qstrcmp(passo, "log ripartito") == 0)
            tenuto = QFile::copy(registrolog::FileRegistro(db), argomenti.value(1));
    });
    const int ckpt = checkpoint();
    for (int i = 0; checkpoint() == ckpt && i < 20000; ++i) Inserisci(*cn, QStringLiteral("dopo %1").arg(i));
    registrolog::ImpostaProvaPassi({});
    if (checkpoint() != ckpt + 1) return QStringLiteral("the log did not start again");
    if (!tenuto) return QStringLiteral("no record to keep");
    for (int i = 0; i < 5; ++i) Inserisci(*cn, QStringLiteral("ultime %1").arg(i));
    ::_exit(0);
}

// Rows, a truncating checkpoint (the log left empty), a death.
RAVO_SECONDA_POSTAZIONE(TroncaEMuore) {
    for (int i = 0; i < 30; ++i) Inserisci(*cn, QStringLiteral("troncata %1").arg(i));
    cn->Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    ::_exit(0);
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

long Righe(const QString& path) {
    const ConnectionPtr cn = Connection::OpenFile(path);
    const long n = cn->Scalar(QStringLiteral("SELECT count(*) FROM t")).toLong();
    cn->Close();
    return n;
}

long RigheSenzaLog(const QString& f) {
    const ConnectionPtr cn = Connection::OpenFileWithoutLog(f);
    const long n = cn->Scalar(QStringLiteral("SELECT count(*) FROM t")).toLong();
    cn->Close();
    return n;
}

bool Scrivi(const QString& path, const QByteArray& dati) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dati) == dati.size();
}

class FileRimesso : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Cartella(const QString& nome) const {
        const QString c = dir.filePath(nome);
        EXPECT_TRUE(QDir().mkpath(c));
        return c;
    }
    static QString Database(const QString& f, int righe) {
        const ConnectionPtr cn = Connection::CreateFile(f);
        cn->Execute(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT)"));
        cn->Execute(QStringLiteral("CREATE INDEX tb ON t (b)"));
        cn->BeginTrans();
        for (int i = 0; i < righe; ++i) Inserisci(*cn, QStringLiteral("iniziale %1").arg(i) + QString(40, u'x'));
        cn->CommitTrans();
        cn->Close();
        return f;
    }
    static void Sessione(const QString& f, int righe) {
        const ConnectionPtr cn = Connection::OpenFile(f);
        for (int i = 0; i < righe; ++i) Inserisci(*cn, QStringLiteral("sessione %1").arg(i));
        cn->Close();
    }
    static void Crash(const QString& f, int righe) {
        SecondaPostazione s(f, "RimessoScriveEMuore", {QString::number(righe)});
        s.Esito();
        ASSERT_GT(QFileInfo(f + QStringLiteral("-wal")).size(), 32) << "the crash leaves its log";
    }
    // An older copy of `f` (`vecchio`) put back beside the log: asked about, never
    // applied; the file and the log stay as they were, with `righe` rows without it.
    static void LogNonApplicato(const QString& f, const QByteArray& vecchio, long righe) {
        ASSERT_TRUE(Scrivi(f, vecchio));
        const QByteArray log = LeggiFileProva(f + QStringLiteral("-wal"));
        EXPECT_EQ(registrolog::Esame(f), registrolog::Esito::Incerto);
        EXPECT_EQ(Errore([&] { Righe(f); }), dberr::LogIncerto);
        EXPECT_EQ(LeggiFileProva(f), vecchio);
        EXPECT_EQ(LeggiFileProva(f + QStringLiteral("-wal")), log);
        EXPECT_EQ(RigheSenzaLog(f), righe);
    }
    QStringList Accanto(const QString& cartella) const {
        return QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

// The record's state letter set to `stato`.
QByteArray ConStato(QByteArray record, char stato) {
    record[9] = stato;
    return record;
}

// An older copy of the file put back beside the newer crash log, with the record in
// each of its states: the log is asked about, never applied; the file, the log and
// the rows without it are as they were. The same folder without the copy put back
// opens with the log applied. The copy is older by a clean close (few commits) or by
// a checkpoint inside the crashed session (past the engine's threshold).
TEST_F(FileRimesso, CopiaPiuVecchiaAccantoAlLogPiuNuovo) {
    for (int commit : {20, 1300}) {
        SCOPED_TRACE(commit);
        for (const char stato : {'A', 'C', 'X', 'N'}) {
            SCOPED_TRACE(stato);
            const QString cartella = Cartella(QStringLiteral("vecchia-%1-%2").arg(commit).arg(QLatin1Char(stato)));
            const QString f = Database(cartella + QStringLiteral("/azienda.db"), 300);
            QByteArray vecchio;
            if (commit < 1000) {
                vecchio = LeggiFileProva(f);
                Sessione(f, 40);
            } else {
                Sessione(f, 40);
                vecchio = LeggiFileProva(f);
            }
            Crash(f, commit);
            const QString record = registrolog::FileRegistro(f);
            const QByteArray notato = LeggiFileProva(record);
            ASSERT_TRUE(notato.startsWith("RAVOLOG3 A ")) << notato.constData();
            if (stato == 'A') {
                EXPECT_EQ(registrolog::Esame(f), registrolog::Esito::Suo) << "the file's own log, its file in place";
            }
            ASSERT_TRUE(Scrivi(record, ConStato(notato, stato)));
            ASSERT_TRUE(Scrivi(f, vecchio));
            const QByteArray log = LeggiFileProva(f + QStringLiteral("-wal"));
            EXPECT_EQ(registrolog::Esame(f), registrolog::Esito::Incerto);
            EXPECT_EQ(Errore([&] { Righe(f); }), dberr::LogIncerto);
            EXPECT_EQ(ProblemaArchivio(f, QString()).isEmpty(), false);
            EXPECT_EQ(LeggiFileProva(f), vecchio);
            EXPECT_EQ(LeggiFileProva(f + QStringLiteral("-wal")), log);
            EXPECT_EQ(RigheSenzaLog(f), commit < 1000 ? 300 : 340);
        }
        // The same crash with the file left in place: the log is applied.
        const QString cartella = Cartella(QStringLiteral("propria-%1").arg(commit));
        const QString f = Database(cartella + QStringLiteral("/azienda.db"), 300);
        Sessione(f, 40);
        Crash(f, commit);
        long righe = 0;
        EXPECT_EQ(Errore([&] { righe = Righe(f); }), 0);
        EXPECT_EQ(righe, 340 + commit);
    }
}

// The record of the version before the generations (RAVOLOG2), in its checkpoint's and
// a tool's states, names the file's own crash log: read as it is, it proves the log
// with the file in place; beside an older copy of the file it proves nothing.
TEST_F(FileRimesso, RecordDellaVersione2AccantoAUnaCopiaPiuVecchia) {
    for (const char stato : {'C', 'X'}) {
        SCOPED_TRACE(stato);
        const QString cartella = Cartella(QStringLiteral("v2-%1").arg(QLatin1Char(stato)));
        const QString f = Database(cartella + QStringLiteral("/azienda.db"), 300);
        const QByteArray vecchio = LeggiFileProva(f);
        Sessione(f, 40);
        Crash(f, 20);
        const QString record = registrolog::FileRegistro(f);
        const QList<QByteArray> c = LeggiFileProva(record).trimmed().split(' ');
        ASSERT_EQ(c.size(), 10);
        ASSERT_EQ(c[0], "RAVOLOG3");
        // RAVOLOG2 <state> <checkpoint count> <salt 1> <salt 2> <file id> <file imprint> <token>
        const QByteArray v2 = "RAVOLOG2 " + QByteArray(1, stato) + ' ' + c[2] + ' ' + c[3] + ' ' + c[4] + ' ' + c[5] +
                              ' ' + c[6] + ' ' + c[9] + '\n';
        ASSERT_TRUE(Scrivi(record, v2));
        EXPECT_EQ(registrolog::Esame(f), registrolog::Esito::Suo) << "the file in place";
        LogNonApplicato(f, vecchio, 300);
    }
}

// The log started again after a threshold checkpoint and its restart's note was lost (the
// record put back as the restart found it, the frames after it): with the file in place the
// log is the file's own, since the checkpoint brought the file one generation on; with
// an older copy of the file put back, the restarted log proves nothing.
TEST_F(FileRimesso, LogRipartitoAccantoAUnaCopiaPiuVecchia) {
    for (const bool rimessa : {false, true}) {
        SCOPED_TRACE(rimessa);
        const QString cartella = Cartella(rimessa ? QStringLiteral("ripartito-rimessa") : QStringLiteral("ripartito"));
        const QString f = Database(cartella + QStringLiteral("/azienda.db"), 300);
        const QByteArray vecchio = LeggiFileProva(f);
        Sessione(f, 40);
        const QString tenuto = dir.filePath(QStringLiteral("record-%1").arg(rimessa));
        {
            SecondaPostazione s(f, "RiparteEMuore", {QStringLiteral("10"), tenuto});
            ASSERT_TRUE(s.Esito().startsWith(QStringLiteral("errore: uscita senza esito"))) << s.Esito().toStdString();
        }
        const QByteArray prima = LeggiFileProva(tenuto);
        ASSERT_TRUE(prima.startsWith("RAVOLOG3 A ")) << prima.constData();
        ASSERT_TRUE(Scrivi(registrolog::FileRegistro(f), prima));
        if (!rimessa) {
            EXPECT_EQ(registrolog::Esame(f), registrolog::Esito::Suo);
            long righe = 0;
            EXPECT_EQ(Errore([&] { righe = Righe(f); }), 0);
            EXPECT_GT(righe, 300 + 40 + 10 + 5);
            continue;
        }
        LogNonApplicato(f, vecchio, 300);
    }
}

// The process ends inside the close, after its checkpoint note: left in place, the
// file opens with every row; an older copy put back instead is asked about and left
// as it was, the log with it.
TEST_F(FileRimesso, CrashNellaChiusuraPoiCopiaPiuVecchia) {
    for (const bool rimessa : {false, true}) {
        SCOPED_TRACE(rimessa);
        const QString f = Database(Cartella(rimessa ? QStringLiteral("rimessa") : QStringLiteral("in-posto")) +
                                       QStringLiteral("/azienda.db"),
                                   500);
        const QByteArray vecchio = LeggiFileProva(f);
        Sessione(f, 60);
        {
            SecondaPostazione s(f, "MuoreNellaChiusura", {QStringLiteral("80")});
            const QString esito = s.Esito();
            ASSERT_TRUE(esito.startsWith(QStringLiteral("errore: uscita senza esito"))) << esito.toStdString();
        }
        ASSERT_TRUE(LeggiFileProva(registrolog::FileRegistro(f)).startsWith("RAVOLOG3 C "));
        ASSERT_GT(QFileInfo(f + QStringLiteral("-wal")).size(), 32);
        if (!rimessa) {
            long righe = 0;
            EXPECT_EQ(Errore([&] { righe = Righe(f); }), 0);
            EXPECT_EQ(righe, 500 + 60 + 80);
            continue;
        }
        LogNonApplicato(f, vecchio, 500);
    }
}

// The file's own log applied at the opening, the file damaged where the log does not
// reach: the check refuses it and its close writes nothing of the log into the file.
TEST_F(FileRimesso, ControlloCheRifiutaNonScriveIlLog) {
    const QString f = Database(Cartella(QStringLiteral("rifiuto")) + QStringLiteral("/azienda.db"), 3000);
    Crash(f, 20);
    ASSERT_EQ(registrolog::Esame(f), registrolog::Esito::Suo);
    QByteArray bytes = LeggiFileProva(f);
    bytes.replace(3 * 4096, 4096, QByteArray(4096, '\0'));
    ASSERT_TRUE(Scrivi(f, bytes));
    const QByteArray log = LeggiFileProva(f + QStringLiteral("-wal"));
    const QString testo = ProblemaArchivio(f, QString());
    EXPECT_TRUE(testo.startsWith(QStringLiteral("L'archivio ") + f + QStringLiteral(" è danneggiato"))) << testo.toStdString();
    EXPECT_EQ(LeggiFileProva(f), bytes);
    EXPECT_EQ(LeggiFileProva(f + QStringLiteral("-wal")), log);
}

// The record's sync fails: no checkpoint runs on a note that is not on disk (the log
// grows past the engine's threshold, a checkpoint asked is refused); once it syncs
// again the close empties the log and every row is there.
TEST_F(FileRimesso, SyncDelRegistroCheFallisce) {
    const QString f = Database(Cartella(QStringLiteral("sync")) + QStringLiteral("/azienda.db"), 10);
    const ConnectionPtr cn = Connection::OpenFile(f);
    Inserisci(*cn, QStringLiteral("prima"));
    int chiamate = 0;
    registrolog::ImpostaSincronizzaRegistro([&](int) {
        ++chiamate;
        errno = EIO;
        return -1;
    });
    const QByteArray file = LeggiFileProva(f);
    for (int i = 0; i < 1300; ++i) Inserisci(*cn, QStringLiteral("senza nota %1").arg(i));
    EXPECT_GT(chiamate, 0);
    EXPECT_EQ(LeggiFileProva(f), file) << "no checkpoint without its note";
    EXPECT_NE(Errore([&] { cn->Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")); }), 0);
    EXPECT_EQ(LeggiFileProva(f), file);
    registrolog::ImpostaSincronizzaRegistro({});
    cn->Close();
    EXPECT_FALSE(QFileInfo::exists(f + QStringLiteral("-wal")));
    EXPECT_FALSE(QFileInfo::exists(registrolog::FileRegistro(f)));
    EXPECT_EQ(RigheSenzaLog(f), 10 + 1 + 1300);
}

// What a whole check is for, after a clean close and a whole check passed: a damaged
// copy written back with its time kept (cp -p), a table's root page zeroed, a file
// cut to a byte or to a page less a byte. Each is refused as damaged, left as it
// is, and nothing is made beside it.
TEST_F(FileRimesso, FileRimessoODanneggiatoRifiutato) {
    const QString cartella = Cartella(QStringLiteral("danni"));
    const QString buono = Database(cartella + QStringLiteral("/buono.db"), 3000);
    qint64 radice = 0;
    {
        const ConnectionPtr cn = Connection::OpenFile(buono);
        radice = cn->Scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 't'")).toLong();
        cn->Close();
    }
    const QByteArray bytes = LeggiFileProva(buono);
    struct Caso {
        const char* cosa;
        std::function<void(const QString& f)> guasta;
    };
    const Caso casi[] = {
        {"cp -p of a damaged copy",
         [&](const QString& f) {
             const QString copia = dir.filePath(QStringLiteral("copia-guasta.db"));
             // A leaf in the middle of the file, which no first page of a tree reaches.
             QByteArray guasti = bytes;
             guasti.replace(bytes.size() / 4096 / 2 * 4096, 4096, QByteArray(4096, '\0'));
             ASSERT_TRUE(Scrivi(copia, guasti));
             ASSERT_EQ(QProcess::execute(QStringLiteral("touch"), {QStringLiteral("-r"), f, copia}), 0);
             ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-p"), copia, f}), 0);
             EXPECT_EQ(chiusura::MotivoControlloCompleto(f),
                       QStringLiteral("il file è stato cambiato fuori dal programma dopo la sua ultima chiusura"));
         }},
        {"the table's root zeroed",
         [&](const QString& f) {
             QByteArray guasti = bytes;
             guasti.replace((radice - 1) * 4096, 4096, QByteArray(4096, '\0'));
             ASSERT_TRUE(Scrivi(f, guasti));
         }},
        {"cut to one byte", [&](const QString& f) { ASSERT_TRUE(Scrivi(f, bytes.left(1))); }},
        {"emptied", [&](const QString& f) { ASSERT_TRUE(Scrivi(f, QByteArray())); }},
        {"cut to a page less a byte", [&](const QString& f) { ASSERT_TRUE(Scrivi(f, bytes.left(4095))); }},
    };
    int n = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        const QString qui = Cartella(QStringLiteral("caso%1").arg(n++));
        const QString f = qui + QStringLiteral("/azienda.db");
        ASSERT_TRUE(QFile::copy(buono, f));
        ASSERT_EQ(ProblemaArchivio(f, QString()), QString());   // its first whole check
        ASSERT_EQ(ProblemaArchivio(f, QString()), QString());
        ASSERT_EQ(chiusura::MotivoControlloCompleto(f), QString()) << "closed cleanly, checked whole";
        c.guasta(f);
        const QByteArray guasto = LeggiFileProva(f);
        const QStringList accanto = Accanto(qui);
        const QString testo = ProblemaArchivio(f, QString());
        EXPECT_TRUE(testo.startsWith(QStringLiteral("L'archivio ") + f + QStringLiteral(" è danneggiato"))) << testo.toStdString();
        EXPECT_EQ(LeggiFileProva(f), guasto);
        EXPECT_EQ(Accanto(qui), accanto);
        // Nor does a plain opening of the damaged file write into it.
        (void)Errore([&] { Righe(f); });
        EXPECT_EQ(LeggiFileProva(f), guasto);
    }
    // An empty file alone in its folder: refused by the opening and by a plain opening
    // as the file of one byte is, left empty, nothing made beside it. Only a creation
    // opens an empty file.
    const QString qui = Cartella(QStringLiteral("vuoto"));
    const QString vuoto = qui + QStringLiteral("/azienda.db");
    ASSERT_TRUE(Scrivi(vuoto, QByteArray()));
    const QString testo = ProblemaArchivio(vuoto, QString());
    EXPECT_TRUE(testo.startsWith(QStringLiteral("L'archivio ") + vuoto + QStringLiteral(" è danneggiato"))) << testo.toStdString();
    EXPECT_EQ(Errore([&] { Righe(vuoto); }), values::NotADatabase);
    EXPECT_EQ(QFileInfo(vuoto).size(), 0);
    EXPECT_EQ(Accanto(qui), QStringList{QStringLiteral("azienda.db")});
    const QString nuovo = qui + QStringLiteral("/nuovo.db");
    const ConnectionPtr cn = Connection::CreateFile(nuovo);
    cn->Execute(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT)"));
    cn->Close();
    EXPECT_EQ(RigheSenzaLog(nuovo), 0);
}

// A read-only (immutable) company file is refused, and leaves no log or index beside it.
TEST_F(FileRimesso, SolaLetturaNonLasciaNulla) {
    const QString cartella = Cartella(QStringLiteral("sola"));
    const QString f = Database(cartella + QStringLiteral("/azienda.db"), 4);
    const QStringList prima = Accanto(cartella);
    if (!ravo::test::Immutabile(f, true))
        GTEST_SKIP() << "this machine does not let a test make a file immutable: the case is not run";
    const QString testo = ProblemaArchivio(f, QString());
    const QStringList dopo = Accanto(cartella);
    ravo::test::Immutabile(f, false);
    EXPECT_TRUE(testo.contains(QStringLiteral(" è in sola lettura: "))) << testo.toStdString();
    EXPECT_EQ(dopo, prima);
}

// A crash that leaves no log: emptied by a truncating checkpoint, or removed by hand.
// The next opening still reads every page.
TEST_F(FileRimesso, CrashSenzaLogControlloCompleto) {
    for (const bool aMano : {false, true}) {
        SCOPED_TRACE(aMano);
        const QString f = Database(Cartella(aMano ? QStringLiteral("a-mano") : QStringLiteral("troncato")) +
                                       QStringLiteral("/azienda.db"),
                                   50);
        ASSERT_EQ(ProblemaArchivio(f, QString()), QString());
        ASSERT_EQ(chiusura::MotivoControlloCompleto(f), QString());
        if (aMano) {
            Crash(f, 5);
            ASSERT_TRUE(QFile::remove(f + QStringLiteral("-wal")));
            QFile::remove(f + QStringLiteral("-shm"));
        } else {
            SecondaPostazione s(f, "TroncaEMuore");
            s.Esito();
            ASSERT_EQ(QFileInfo(f + QStringLiteral("-wal")).size(), 0);
        }
        EXPECT_EQ(chiusura::MotivoControlloCompleto(f), QStringLiteral("l'ultima sessione non si è chiusa regolarmente"));
        ScriptedUserInterface ui;
        EXPECT_EQ(ProblemaArchivio(f, QString()), QString());
        EXPECT_FALSE(ui.statusTexts.filter(QStringLiteral("Controllo completo dell'archivio azienda.db")).isEmpty())
            << ui.statusTexts.join(QStringLiteral(" | ")).toStdString();
    }
}

} // namespace file_rimesso
