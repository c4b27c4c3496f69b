// The record that tells a file's own log from another's: two workstations opening and
// closing the file are never refused; the file's own crash log is applied after a
// lost note of its restart, a copy of the folder, a move to another file system and
// a touch; a log with a record that proves nothing (empty, cut, unparseable, a
// tool's, none at all) or that names another file is never applied by the opening.
#include "FileImmutabile.h"
#include "FileProva.h"
#include "SecondaPostazione.h"
#include "db/Connection.h"
#include "db/sqlite/ControlloArchivio.h"
#include "db/DbError.h"
#include "db/sqlite/RegistroLog.h"
#include <QCryptographicHash>
#include <functional>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ravo;
using namespace ravo::db;
using ravo::test::SecondaPostazione;

namespace archivio_aperto {

QByteArray Leggi(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
bool Scrivi(const QString& path, const QByteArray& dati) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dati) == dati.size();
}
// The log header's checkpoint count.
quint32 Checkpoint(const QString& db) {
    const QByteArray h = Leggi(db + QStringLiteral("-wal")).left(16);
    if (h.size() < 16) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(h.constData()) + 12;
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}
void Inserisci(Connection& cn, const QString& testo) {
    cn.Execute(QStringLiteral("INSERT INTO t (b) VALUES (?)"), {Variant(testo)});
}

// A row of a round saved: "" or why not. A save the other workstation's lock kept out
// for the whole wait (its saves one after another on a machine short of processor time:
// the engine's wait takes its turn by polling) is saved again, as the user would, a few
// times at most; one refused before the wait was over is not.
QString SalvaGiro(Connection& c) {
    for (int volta = 0;; ++volta) {
        QElapsedTimer attesa;
        attesa.start();
        try {
            Inserisci(c, QStringLiteral("giro"));
            return {};
        } catch (const RuntimeError& e) {
            if (e.Number() != dberr::FileLocked || volta == 4 || attesa.elapsed() < Connection::DefaultBusyTimeoutMs)
                return e.Description() + QStringLiteral(" (after %1 ms)").arg(attesa.elapsed());
        }
    }
}

// `argomenti[1]` rounds of opening the file at `argomenti[0]`, writing a row and
// closing it; the outcome is the count of refused openings and saves and the first text.
RAVO_SECONDA_POSTAZIONE(ApreScriveChiude) {
    const QString file = argomenti.value(0);
    const int giri = argomenti.value(1).toInt();
    int rifiuti = 0;
    QString primo;
    for (int i = 0; i < giri; ++i) {
        try {
            const ConnectionPtr c = Connection::OpenFile(file);
            if (const QString no = SalvaGiro(*c); !no.isEmpty() && rifiuti++ == 0) primo = no;
            c->Close();
        } catch (const RuntimeError& e) {
            if (e.Number() != dberr::ForeignLog && e.Number() != dberr::LogIncerto) throw;
            if (rifiuti++ == 0) primo = e.Description();
        }
    }
    return QString::number(rifiuti) + QLatin1Char(' ') + primo;
}

// The same rounds as the program opens a company: the opening's pass (the check of
// the file and what lies beside it) before each connection; the outcome is the count
// of refusals and the first one's text.
RAVO_SECONDA_POSTAZIONE(ControllaApreScriveChiude) {
    const QString file = argomenti.value(0);
    const int giri = argomenti.value(1).toInt();
    int rifiuti = 0;
    QString primo;
    for (int i = 0; i < giri; ++i) {
        if (const QString problema = ProblemaArchivio(file, QString()); !problema.isEmpty()) {
            if (rifiuti++ == 0) primo = problema;
            continue;
        }
        const ConnectionPtr c = Connection::OpenFile(file);
        if (const QString no = SalvaGiro(*c); !no.isEmpty() && rifiuti++ == 0) primo = no;
        c->Close();
    }
    return QString::number(rifiuti) + QLatin1Char(' ') + primo;
}

// Writes `argomenti[0]` rows, keeps a copy of the record at `argomenti[1]`, writes on
// until the log has started again once, and dies without closing the file.
RAVO_SECONDA_POSTAZIONE(RipartePoiMuore) {
    const QString file = registrolog::FileRegistro(argomenti.value(2));
    for (int i = 0; i < argomenti.value(0).toInt(); ++i) Inserisci(*cn, QStringLiteral("prima"));
    if (!QFile::copy(file, argomenti.value(1))) return QStringLiteral("no record to keep");
    const QString db = argomenti.value(2);
    const quint32 ckpt = Checkpoint(db);
    int righe = 0;
    while (Checkpoint(db) == ckpt && righe < 20000) {
        Inserisci(*cn, QStringLiteral("dopo"));
        ++righe;
    }
    if (Checkpoint(db) != ckpt + 1) return QStringLiteral("the log did not start again");
    for (int i = 0; i < 5; ++i) Inserisci(*cn, QStringLiteral("ultime"));
    ::_exit(0);
}

// A session that writes `argomenti[0]` rows, one commit each, and dies.
RAVO_SECONDA_POSTAZIONE(RegistroScriveEMuore) {
    for (int i = 0; i < argomenti.value(0).toInt(); ++i) Inserisci(*cn, QStringLiteral("riga %1").arg(i));
    ::_exit(0);
}

// Of test_archivio_aperto.cpp: the error number `f` raised (0 none) and its text;
// the rows of table t in the file opened as the program opens it.
long Errore(const std::function<void()>& f, QString* testo);
long Righe(const QString& path);

class RegistroLog : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file(const QString& nome) const { return dir.filePath(nome); }
    QString Database(const QString& f, int righe) {
        const ConnectionPtr cn = Connection::CreateFile(f);
        cn->Execute(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT)"));
        cn->Execute(QStringLiteral("CREATE INDEX tb ON t (b)"));
        cn->BeginTrans();
        for (int i = 0; i < righe; ++i) Inserisci(*cn, QStringLiteral("iniziale %1").arg(i));
        cn->CommitTrans();
        cn->Close();
        return f;
    }
    void Crash(const QString& f, int righe) {
        SecondaPostazione s(f, "RegistroScriveEMuore", {QString::number(righe)});
        s.Esito();
        ASSERT_GT(QFileInfo(f + QStringLiteral("-wal")).size(), 32) << "the crash leaves its log";
    }
    static long RigheSenzaLog(const QString& f) {
        const ConnectionPtr cn = Connection::OpenFileWithoutLog(f);
        const long n = cn->Scalar(QStringLiteral("SELECT count(*) FROM t")).toLong();
        cn->Close();
        return n;
    }
};

// Two workstations opening, writing and closing the file at once: never refused,
// every row kept.
TEST_F(RegistroLog, DuePostazioniApronoEChiudonoSenzaRifiuti) {
    const QString f = Database(file(QStringLiteral("condiviso.db")), 10);
    constexpr int kGiri = 400;
    SecondaPostazione a(QString(), "ApreScriveChiude", {f, QString::number(kGiri)});
    SecondaPostazione b(QString(), "ApreScriveChiude", {f, QString::number(kGiri)});
    EXPECT_EQ(a.Esito().toStdString(), "0 ");
    EXPECT_EQ(b.Esito().toStdString(), "0 ");
    EXPECT_EQ(Righe(f), 10 + 2 * kGiri);
}

// Two workstations each checking the file as the opening of a company does, then
// opening, writing and closing it, while the other closes (and checkpoints) or opens:
// never refused, every row kept.
TEST_F(RegistroLog, DuePostazioniControllanoEApronoSenzaRifiuti) {
    const QString f = Database(file(QStringLiteral("controllato.db")), 10);
    constexpr int kGiri = 300;
    SecondaPostazione a(QString(), "ControllaApreScriveChiude", {f, QString::number(kGiri)});
    SecondaPostazione b(QString(), "ControllaApreScriveChiude", {f, QString::number(kGiri)});
    EXPECT_EQ(a.Esito().toStdString(), "0 ");
    EXPECT_EQ(b.Esito().toStdString(), "0 ");
    EXPECT_EQ(Righe(f), 10 + 2 * kGiri);
}

// One workstation reaches the company through a link to its folder or to the file, the
// other by its real path, each checking it as the opening of a company does, then
// opening, writing and closing it at once: the record and the note are the file's,
// whatever name each gives it, so neither is ever refused and every row is kept.
TEST_F(RegistroLog, DuePostazioniPerUnCollegamentoSenzaRifiuti) {
    constexpr int kGiri = 100;
    for (const bool cartella : {true, false}) {
        SCOPED_TRACE(cartella ? "folder link" : "file link");
        const QString qui = file(cartella ? QStringLiteral("vera-cartella") : QStringLiteral("vero-file"));
        ASSERT_TRUE(QDir().mkpath(qui));
        const QString f = Database(qui + QStringLiteral("/azienda.db"), 10);
        QString link;
        if (cartella) {
            ASSERT_TRUE(QFile::link(qui, qui + QStringLiteral("-link")));
            link = qui + QStringLiteral("-link/azienda.db");
        } else {
            link = file(QStringLiteral("collegato.db"));
            ASSERT_TRUE(QFile::link(f, link));
        }
        SecondaPostazione a(QString(), "ControllaApreScriveChiude", {link, QString::number(kGiri)});
        SecondaPostazione b(QString(), "ControllaApreScriveChiude", {f, QString::number(kGiri)});
        EXPECT_EQ(a.Esito().toStdString(), "0 ");
        EXPECT_EQ(b.Esito().toStdString(), "0 ");
        EXPECT_EQ(Righe(f), 10 + 2 * kGiri);
        if (!cartella) {
            EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral(".collegato.db.registro-log"))))
                << "no record beside the link";
        }
    }
}

// The record put back as the last checkpoint before the log's restart announced it (the
// restart's note lost): the log is the file's own and is applied, after few commits and
// after many. The restart is told by the first salt, whatever count of checkpoints the
// header carries (each connection keeps its own: the one that restarted the log may not
// be the one that noted it), and the file's generation within what the record announced
// (an announcement whose stamp was never committed is one past it); a file at the log's
// start, older than the checkpoint the record announces, or past what it announced (a
// later copy of the file put back beside the log) is not given the log.
TEST_F(RegistroLog, RecordUnCheckpointIndietroLogApplicato) {
    // The fields of the record: state, count, salts, id, imprint, base, high.
    const auto campo = [](QByteArray r, int i, const std::function<qint64(qint64)>& cambia) {
        QList<QByteArray> c = r.trimmed().split(' ');
        c[i] = QByteArray::number(cambia(c[i].toLongLong()));
        return c.join(' ') + '\n';
    };
    for (int prima : {10, 2000}) {
        SCOPED_TRACE(prima);
        const QString f = Database(file(QStringLiteral("indietro%1.db").arg(prima)), 5);
        const QString vecchio = file(QStringLiteral("record%1").arg(prima));
        {
            SecondaPostazione s(f, "RipartePoiMuore", {QString::number(prima), vecchio, f});
            ASSERT_TRUE(s.Esito().startsWith(QStringLiteral("errore: uscita senza esito"))) << s.Esito().toStdString();
        }
        const long senza = RigheSenzaLog(f);
        const QByteArray tenuto = Leggi(vecchio);
        const QByteArray testa = Leggi(f).left(64);
        ASSERT_EQ(testa.size(), 64);
        const auto* p = reinterpret_cast<const unsigned char*>(testa.constData()) + 60;
        const qint64 g = qint64(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
        // The record kept names the log before the restart, the file at the checkpoint's
        // stamp; as that checkpoint announced it, the record names the stamp too.
        const QByteArray notato = campo(tenuto, 8, [g](qint64) { return g; });
        ASSERT_LT(tenuto.trimmed().split(' ').value(7).toLongLong(), g) << tenuto.constData();
        const QByteArray contato = campo(notato, 2, [](qint64 c) { return c + 5; });
        struct Caso {
            const char* nome;
            QByteArray record;
            registrolog::Esito atteso;
        };
        const Caso casi[] = {
            {"as the checkpoint announced it", notato, registrolog::Esito::Suo},
            {"another connection's count", contato, registrolog::Esito::Suo},
            {"a count of 0", campo(notato, 2, [](qint64) { return 0; }), registrolog::Esito::Suo},
            {"announced one past the file", campo(contato, 8, [g](qint64) { return g + 1; }), registrolog::Esito::Suo},
            {"the file at the log's start", campo(contato, 7, [g](qint64) { return g; }), registrolog::Esito::Incerto},
            {"the file two short of the announced", campo(contato, 8, [g](qint64) { return g + 2; }),
             registrolog::Esito::Incerto},
            {"the file one past the announced (a later copy)", campo(contato, 8, [g](qint64) { return g - 1; }),
             registrolog::Esito::Incerto},
            {"the file two past the announced (a later copy)",
             campo(campo(contato, 7, [](qint64) { return 0; }), 8, [g](qint64) { return g - 2; }), registrolog::Esito::Incerto},
            {"not the next first salt", campo(notato, 3, [](qint64 s) { return (s + 2) & 0xffffffff; }),
             registrolog::Esito::Incerto},
        };
        for (const Caso& c : casi) {
            SCOPED_TRACE(c.nome);
            ASSERT_TRUE(Scrivi(registrolog::FileRegistro(f), c.record));
            EXPECT_EQ(registrolog::Esame(f), c.atteso) << c.record.constData() << " file at generation " << g;
        }
        ASSERT_TRUE(Scrivi(registrolog::FileRegistro(f), contato));
        long righe = 0;
        EXPECT_EQ(Errore([&] { righe = Righe(f); }, nullptr), 0);
        EXPECT_GT(righe, senza);
        EXPECT_GE(righe, 5 + prima + 5 + 1);
    }
}

// The company folder copied whole (cp -a), moved to another file system, or the file
// touched after a crash: the crash log is still the file's own.
TEST_F(RegistroLog, CartellaCopiataSpostataToccataLogApplicato) {
    const bool root = ::geteuid() == 0;
    for (int commit : {50, 2000}) {
        SCOPED_TRACE(commit);
        struct Caso {
            const char* nome;
            std::function<QString(const QString& cartella, const QString& f)> fai;   // the file to open after
        };
        QTemporaryDir montata;
        bool montato = false;
        const Caso casi[] = {
            {"cp -a",
             [&](const QString& cartella, const QString& f) {
                 const QString copia = cartella + QStringLiteral("-copia");
                 EXPECT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), cartella, copia}), 0);
                 return copia + QLatin1Char('/') + QFileInfo(f).fileName();
             }},
            {"touch",
             [&](const QString&, const QString& f) {
                 EXPECT_EQ(QProcess::execute(QStringLiteral("touch"), {QStringLiteral("-d"), QStringLiteral("+1 hour"), f}),
                           0);
                 return f;
             }},
            {"mv to another file system",
             [&](const QString& cartella, const QString& f) {
                 if (!root || ::mount("ravotmp", QFile::encodeName(montata.path()).constData(), "tmpfs", 0, "size=64m") != 0)
                     return QString();
                 montato = true;
                 EXPECT_EQ(QProcess::execute(QStringLiteral("mv"), {cartella, montata.path()}), 0);
                 return montata.path() + QLatin1Char('/') + QFileInfo(cartella).fileName() + QLatin1Char('/') +
                        QFileInfo(f).fileName();
             }},
        };
        for (const Caso& c : casi) {
            SCOPED_TRACE(c.nome);
            const QString cartella = file(QStringLiteral("%1-%2").arg(commit).arg(QString::fromLatin1(c.nome).left(2)));
            ASSERT_TRUE(QDir().mkpath(cartella));
            const QString f = Database(cartella + QStringLiteral("/azienda.db"), 10);
            Crash(f, commit);
            const QString dopo = c.fai(cartella, f);
            if (dopo.isEmpty()) {
                std::cout << "[  NOTE    ] no other file system could be mounted here: the move is not tried\n";
                continue;
            }
            long righe = 0;
            EXPECT_EQ(Errore([&] { righe = Righe(dopo); }, nullptr), 0);
            EXPECT_EQ(righe, 10 + commit);
        }
        if (montato) ::umount2(QFile::encodeName(montata.path()).constData(), MNT_DETACH);
    }
}

// A log the record does not prove the file's own: another database's crash log
// beside a record that is empty, cut, unparseable, a tool's, another file's
// checkpoint note or none at all (a version that kept none), and the file's own log
// after an older copy of the file was put back. The opening is refused naming both
// files and the file and the log stay as they were; the log is never applied.
TEST_F(RegistroLog, RecordSenzaProvaLogMaiApplicato) {
    const QString altro = Database(file(QStringLiteral("altro.db")), 300);
    Crash(altro, 40);
    const QByteArray logAltro = Leggi(altro + QStringLiteral("-wal"));
    const QByteArray recordAltro = Leggi(registrolog::FileRegistro(altro));
    ASSERT_TRUE(recordAltro.startsWith("RAVOLOG3 A ")) << recordAltro.constData();
    QByteArray recordAltroC = recordAltro;
    recordAltroC[9] = 'C';
    // The same with id 0: it proves no file its own.
    QList<QByteArray> campi = recordAltroC.split(' ');
    campi[5] = "0";
    const QByteArray recordAltroId0 = campi.join(' ');
    struct Caso {
        const char* nome;
        QByteArray record;   // "-" none
        long codice;
    };
    const Caso casi[] = {
        {"empty", QByteArray(), dberr::LogIncerto},
        {"cut", recordAltro.left(recordAltro.size() / 2), dberr::LogIncerto},
        {"unparseable", QByteArrayLiteral("RAVOLOG2 A uno due tre\n"), dberr::LogIncerto},
        {"none", QByteArrayLiteral("-"), dberr::LogIncerto},
        {"the other's checkpoint note", recordAltroC, dberr::ForeignLog},
        {"the other's checkpoint note with id 0", recordAltroId0, dberr::LogIncerto},
    };
    int n = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString f = Database(file(QStringLiteral("azienda%1.db").arg(n++)), 7);
        ASSERT_TRUE(Scrivi(f + QStringLiteral("-wal"), logAltro));
        if (c.record != "-") {
            ASSERT_TRUE(Scrivi(registrolog::FileRegistro(f), c.record));
        }
        const QByteArray prima = Leggi(f), log = Leggi(f + QStringLiteral("-wal"));
        QString testo;
        EXPECT_EQ(Errore([&] { Righe(f); }, &testo), c.codice);
        EXPECT_TRUE(testo.contains(f + QStringLiteral("-wal")) && testo.contains(f)) << testo.toStdString();
        EXPECT_EQ(Leggi(f), prima);
        EXPECT_EQ(Leggi(f + QStringLiteral("-wal")), log);
        EXPECT_EQ(RigheSenzaLog(f), 7);
    }
    // A tool's note of the file itself, left by a crash of the tool, beside the other's log.
    {
        const QString f = Database(file(QStringLiteral("strumento.db")), 7);
        registrolog::PrimaDiUnoStrumento(f);
        ASSERT_TRUE(Leggi(registrolog::FileRegistro(f)).startsWith("RAVOLOG3 X "));
        ASSERT_TRUE(Scrivi(f + QStringLiteral("-wal"), logAltro));
        EXPECT_EQ(registrolog::Esame(f), registrolog::Esito::Incerto);
        EXPECT_EQ(Errore([&] { Righe(f); }, nullptr), dberr::LogIncerto);
        EXPECT_EQ(RigheSenzaLog(f), 7);
    }
    // The file's own crash log, then an older copy of the file written over it in place.
    {
        const QString f = Database(file(QStringLiteral("rimessa.db")), 300);
        const QByteArray vecchio = Leggi(f);
        {
            const ConnectionPtr cn = Connection::OpenFile(f);
            cn->Execute(QStringLiteral("DELETE FROM t WHERE a > 7"));
            cn->Close();
        }
        Crash(f, 25);
        ASSERT_TRUE(Scrivi(f, vecchio));
        EXPECT_EQ(registrolog::Esame(f), registrolog::Esito::Incerto);
        EXPECT_EQ(Errore([&] { Righe(f); }, nullptr), dberr::LogIncerto);
        EXPECT_EQ(RigheSenzaLog(f), 300);
    }
}

// The previous version's record (inode and time) is still read where it holds: the
// file as it noted it. Once the file is touched it proves nothing.
TEST_F(RegistroLog, RecordDellaVersionePrecedente) {
    const QString f = Database(file(QStringLiteral("v1.db")), 4);
    Crash(f, 30);
    const QByteArray h = Leggi(f + QStringLiteral("-wal")).left(24);
    const auto* p = reinterpret_cast<const unsigned char*>(h.constData());
    auto be = [&](int o) { return quint32(p[o]) << 24 | quint32(p[o + 1]) << 16 | quint32(p[o + 2]) << 8 | p[o + 3]; };
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0);
    const QByteArray v1 = "RAVOLOG1 A " + QByteArray::number(be(12)) + ' ' + QByteArray::number(be(16)) + ' ' +
                          QByteArray::number(be(20)) + ' ' + QByteArray::number(qint64(st.st_size)) + ' ' +
                          QByteArray::number(qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec) + ' ' +
                          QByteArray::number(qint64(st.st_ino)) + " abc\n";
    ASSERT_TRUE(Scrivi(registrolog::FileRegistro(f), v1));
    EXPECT_EQ(registrolog::Esame(f), registrolog::Esito::Suo);
    ASSERT_EQ(QProcess::execute(QStringLiteral("touch"), {QStringLiteral("-d"), QStringLiteral("+1 hour"), f}), 0);
    EXPECT_EQ(registrolog::Esame(f), registrolog::Esito::Incerto);
    ASSERT_EQ(QProcess::execute(QStringLiteral("touch"), {QStringLiteral("-d"), QStringLiteral("@") +
                                                              QString::number(st.st_mtim.tv_sec) + QLatin1Char('.') +
                                                              QStringLiteral("%1").arg(st.st_mtim.tv_nsec, 9, 10, QLatin1Char('0')),
                                                          f}),
              0);
    long righe = 0;
    EXPECT_EQ(Errore([&] { righe = Righe(f); }, nullptr), 0);
    EXPECT_EQ(righe, 34);
}

// A record that cannot be written (the file system refuses it): the session still
// writes and closes, its log emptied into the file; a crash then leaves a log that
// the record cannot prove, which is not applied.
TEST_F(RegistroLog, RecordCheNonSiScrive) {
    const QString f = Database(file(QStringLiteral("fisso.db")), 3);
    const QString record = registrolog::FileRegistro(f);
    ASSERT_TRUE(Scrivi(record, QByteArrayLiteral("illeggibile\n")));
    if (!ravo::test::Immutabile(record, true))
        GTEST_SKIP() << "this machine does not let a test make a file immutable: the case is not run";
    {
        const ConnectionPtr cn = Connection::OpenFile(f);
        for (int i = 0; i < 20; ++i) Inserisci(*cn, QStringLiteral("scritta"));
        cn->Close();
    }
    EXPECT_FALSE(QFile::exists(f + QStringLiteral("-wal")) && QFileInfo(f + QStringLiteral("-wal")).size() > 0);
    EXPECT_EQ(RigheSenzaLog(f), 23);
    Crash(f, 15);
    EXPECT_EQ(Leggi(record), QByteArrayLiteral("illeggibile\n"));
    EXPECT_EQ(registrolog::Esame(f), registrolog::Esito::Incerto);
    EXPECT_EQ(Errore([&] { Righe(f); }, nullptr), dberr::LogIncerto);
    ravo::test::Immutabile(record, false);
    EXPECT_EQ(RigheSenzaLog(f), 23);
}

} // namespace archivio_aperto
