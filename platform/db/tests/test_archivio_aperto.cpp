// What lies beside a database file and what the file itself is, at its opening: the
// log of a crashed session of the file is applied (also past a checkpoint), the log
// of another database or of the same one before an older copy of the file was put
// back is refused naming both files; a copy opened without its log touches nothing;
// a damaged file, a read-only file or folder and a read-only index are named; every
// page is read only when the file may be damaged; a cut file is refused as damaged;
// a refused opening leaves nothing beside the file.
#include "FileImmutabile.h"
#include "FileProva.h"
#include "PagineDiUnAlbero.h"
#include "PermessiDiUnUtente.h"
#include "SecondaPostazione.h"
#include "db/sqlite/AperturaArchivio.h"
#include "db/sqlite/ChiusuraArchivio.h"
#include "db/Connection.h"
#include "db/sqlite/ControlloArchivio.h"
#include "db/DbError.h"
#include "db/ResultSet.h"
#include "ui/ScriptedUserInterface.h"
#include <algorithm>
#include <QCryptographicHash>
#include <array>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/file.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ravo;
using namespace ravo::db;
using ravo::test::LeggiFileProva;
using ravo::test::ScriviConPaginaAzzerata;
using ravo::test::ScriviFileProva;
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

// A log that cannot be proved the file's: another database's put beside it without
// a record, and the file's own crash log after an older copy of the file was put
// back by hand. Both refused, naming both files; the file and the log stay as they were.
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
        EXPECT_EQ(Errore([&] { Connection::OpenFile(f)->Close(); }, &testo), dberr::LogIncerto);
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

using ravo::db::test::PagineDiUnAlbero;

// A page of an index written over by a page of another table's index (a page written at
// the wrong place): every page reads as an index's, the engine's quick check passes the
// file, and a read through the index fails later. A leaf in the middle: the opening's
// whole check refuses the file, naming the index. The index's root: the check of
// milliseconds finds it too. And a table's root page zeroed: the
// check of milliseconds reads the table through its own tree, not through an index.
TEST_F(ArchivioAperto, PaginaDiUnAltroIndiceTrovata) {
    const QString buono = Database("indici.db", 0);
    {
        const ConnectionPtr cn = Connection::OpenFile(buono);
        cn->Execute(QStringLiteral("CREATE TABLE u (a INTEGER PRIMARY KEY, c TEXT)"));
        cn->Execute(QStringLiteral("CREATE INDEX uc ON u (c)"));
        cn->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
                                   "INSERT INTO t (b) SELECT printf('riga %05d', i) FROM n"));
        cn->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
                                   "INSERT INTO u (c) SELECT printf('altra %05d', i) FROM n"));
        cn->Close();
    }
    const QByteArray bytes = LeggiFileProva(buono);
    const auto pagina = [&bytes](qint64 n) { return bytes.mid((n - 1) * 4096, 4096); };
    const std::vector<qint64> foglieTb = PagineDiUnAlbero(buono, "tb", "leaf"), foglieUc = PagineDiUnAlbero(buono, "uc", "leaf");
    const std::vector<qint64> radiceTb = PagineDiUnAlbero(buono, "tb", "internal"), radiceUc = PagineDiUnAlbero(buono, "uc", "internal");
    const std::vector<qint64> radiceT = PagineDiUnAlbero(buono, "t", "internal");
    ASSERT_GT(foglieTb.size(), 6u);
    ASSERT_GT(foglieUc.size(), 6u);
    ASSERT_EQ(radiceTb.size(), 1u);
    ASSERT_EQ(radiceUc.size(), 1u);
    ASSERT_EQ(radiceT.size(), 1u);
    struct Caso {
        const char* cosa;
        qint64 dove;
        QByteArray pagina;
        bool quickCheckLoPassa;
        bool rapido; // found by the check of milliseconds too
    };
    for (const Caso& c : {Caso{"a leaf of the index", foglieTb[foglieTb.size() / 2], pagina(foglieUc[3]), true, false},
                          Caso{"the index's root", radiceTb[0], pagina(foglieUc[0]), false, true},
                          Caso{"the table's root zeroed", radiceT[0], QByteArray(4096, '\0'), false, true}}) {
        SCOPED_TRACE(c.cosa);
        QByteArray guasti = bytes;
        guasti.replace((c.dove - 1) * 4096, 4096, c.pagina);
        const QString f = file("altroindice.db");
        QFile::remove(f);
        QFile::remove(chiusura::FileNota(f));
        ScriviFileProva(dir.path(), QStringLiteral("altroindice.db"), guasti);
        {
            const ConnectionPtr cn = Connection::OpenFile(f);
            if (c.quickCheckLoPassa) {
                EXPECT_EQ(ControlloPagine(*cn), QStringList()) << "the fault the engine's quick check misses";
                EXPECT_GT(cn->Scalar(QStringLiteral("SELECT count(*) FROM t INDEXED BY tb WHERE substr(b, 1, 5) = 'altra'")).toLong(), 0)
                    << "a read through the index gives another table's values";
            }
            const QStringList rapido = ControlloRapido(*cn);
            EXPECT_EQ(rapido.isEmpty(), !c.rapido) << rapido.join(QStringLiteral("; ")).toStdString();
            cn->Close();
        }
        QFile::remove(chiusura::FileNota(f));
        ScriviFileProva(dir.path(), QStringLiteral("altroindice.db"), guasti);
        const QString testo = ProblemaArchivio(f, QString());
        EXPECT_TRUE(testo.startsWith(QStringLiteral("L'archivio ") + f + QStringLiteral(" è danneggiato"))) << testo.toStdString();
    }
    EXPECT_EQ(ProblemaArchivio(buono, QString()), QString()) << "the sound file opens";
}

// Which check an opening ran, as its status texts show it.
bool ControlloCompleto(const QString& f, QString* problema = nullptr) {
    ScriptedUserInterface ui;
    const QString p = ProblemaArchivio(f, QString());
    if (problema) *problema = p;
    else EXPECT_EQ(p, QString());
    return !ui.statusTexts.filter(QStringLiteral("Controllo completo dell'archivio ")).isEmpty();
}

// A company of some thousand pages: after a clean close the opening reads no more
// than its schema and first pages; after a crash, a change outside the program, a
// week since the last whole check, it reads every page, showing its progress; while
// another session has it open, that one's opening stands.
TEST_F(ArchivioAperto, ControlloCompletoSoloSeServe) {
    const QString f = Database("grande.db", 0);
    {
        const ConnectionPtr cn = Connection::OpenFile(f);
        cn->BeginTrans();
        for (int i = 0; i < 40000; ++i)
            cn->Execute(QStringLiteral("INSERT INTO t (b) VALUES (?)"), {Variant(QStringLiteral("%1 ").arg(i) + QString(300, u'r'))});
        cn->CommitTrans();
        cn->Close();
    }
    ASSERT_GT(QFileInfo(f).size(), 20 << 20);
    EXPECT_TRUE(ControlloCompleto(f)) << "never checked whole yet";
    EXPECT_EQ(chiusura::MotivoControlloCompleto(f), QString());
    {
        ScriptedUserInterface ui;
        EXPECT_EQ(ProblemaArchivio(f, QString()), QString());
        EXPECT_TRUE(ui.statusTexts.isEmpty()) << ui.statusTexts.join(QStringLiteral(" | ")).toStdString();
    }
    Crash(f, 3);
    EXPECT_EQ(chiusura::MotivoControlloCompleto(f), QStringLiteral("l'ultima sessione non si è chiusa regolarmente"));
    // Not in the system's memory, as after the machine started again: read from the disk first.
    ASSERT_TRUE(ravo::test::FuoriDallaMemoria(f));
    {
        ScriptedUserInterface ui;
        EXPECT_EQ(ProblemaArchivio(f, QString()), QString());
        EXPECT_TRUE(ui.statusTexts.contains(QStringLiteral("Controllo completo dell'archivio grande.db (l'ultima sessione "
                                                           "non si è chiusa regolarmente): lettura 0%")))
            << ui.statusTexts.join(QStringLiteral(" | ")).toStdString();
        EXPECT_GT(ui.statusTexts.filter(QStringLiteral(": lettura ")).size(), 3) << "its progress";
        // The verification's progress moves from low to high, never back.
        QList<int> percentuali;
        for (const QString& t : ui.statusTexts.filter(QStringLiteral(": verifica delle pagine ")))
            percentuali << t.section(QLatin1Char(' '), -1).chopped(1).toInt();
        const std::string visti = ui.statusTexts.filter(QStringLiteral(": verifica")).join(QStringLiteral(" | ")).toStdString();
        ASSERT_GE(percentuali.size(), 3) << visti;
        EXPECT_LT(percentuali.first(), 50) << visti;
        EXPECT_GE(percentuali.last(), 80) << visti;
        EXPECT_TRUE(std::is_sorted(percentuali.begin(), percentuali.end())) << visti;
        EXPECT_EQ(ui.statusTexts.last(), QString());
    }
    EXPECT_FALSE(ControlloCompleto(f));
    {
        // Another session open: its opening checked the file.
        const ConnectionPtr altra = Connection::OpenFile(f);
        altra->Execute(QStringLiteral("INSERT INTO t (b) VALUES ('aperta')"));
        EXPECT_FALSE(ControlloCompleto(f));
        altra->Close();
    }
    EXPECT_FALSE(ControlloCompleto(f));
    // Changed outside the program: its time of change set back a day.
    {
        struct timespec t[2] = {{0, UTIME_OMIT}, {QDateTime::currentSecsSinceEpoch() - 86400, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(f).constData(), t, 0), 0);
    }
    EXPECT_EQ(chiusura::MotivoControlloCompleto(f),
              QStringLiteral("il file è stato cambiato fuori dal programma dopo la sua ultima chiusura"));
    EXPECT_TRUE(ControlloCompleto(f));
    EXPECT_FALSE(ControlloCompleto(f));
    {
        // The last whole check eight days ago.
        QFile nota(chiusura::FileNota(f));
        ASSERT_TRUE(nota.open(QIODevice::ReadWrite));
        QList<QByteArray> campi = nota.readAll().trimmed().split(' ');
        ASSERT_EQ(campi.size(), 7);
        campi.last() = QByteArray::number(QDateTime::currentSecsSinceEpoch() - 8 * 86400);
        nota.resize(0);
        nota.write(campi.join(' ') + '\n');
    }
    EXPECT_EQ(chiusura::MotivoControlloCompleto(f), QStringLiteral("l'ultimo controllo completo risale a più di una settimana fa"));
    EXPECT_TRUE(ControlloCompleto(f));
    EXPECT_FALSE(ControlloCompleto(f));
    EXPECT_EQ(Righe(f), 40000 + 3 + 1);
}

// A file cut to half, as a copy stopped half-way leaves it: refused with the sentence
// of a damaged file, and checked whole next time. Its pages zeroed from the third on,
// its size whole: the check of milliseconds finds it too.
TEST_F(ArchivioAperto, FileTroncatoRifiutato) {
    const QString buono = Database("intero.db", 3000);
    const QByteArray bytes = LeggiFileProva(buono);
    ASSERT_GT(bytes.size(), 20 * 4096);
    const QString f = file("troncato.db");
    ScriviFileProva(dir.path(), QStringLiteral("troncato.db"), bytes.left(bytes.size() / 2 / 4096 * 4096));
    const QString testo = ProblemaArchivio(f, QString());
    EXPECT_TRUE(testo.startsWith(QStringLiteral("L'archivio ") + f + QStringLiteral(" è danneggiato"))) << testo.toStdString();
    EXPECT_TRUE(testo.contains(QStringLiteral("ripristinare l'ultima copia di sicurezza")));
    EXPECT_FALSE(chiusura::MotivoControlloCompleto(f).isEmpty());
    {
        const ConnectionPtr cn = Connection::OpenFile(buono);
        EXPECT_EQ(ControlloRapido(*cn), QStringList());
        cn->Close();
    }
    QByteArray azzerati = bytes;
    azzerati.replace(2 * 4096, bytes.size() - 2 * 4096, QByteArray(bytes.size() - 2 * 4096, '\0'));
    ScriviFileProva(dir.path(), QStringLiteral("azzerato.db"), azzerati);
    const ConnectionPtr cn = Connection::OpenFile(file("azzerato.db"));
    EXPECT_FALSE(ControlloRapido(*cn).isEmpty());
    cn->Close();
}

// A file of one byte, one of another program's bytes, one cut inside a page, one whose
// header names a schema format the engine refuses: refused in one Italian sentence
// that names what the check found, by the opening and by the data layer's own
// opening, never one sentence inside another with the engine's words.
TEST_F(ArchivioAperto, FileNonArchivioRifiutatoInUnaFrase) {
    const QByteArray intero = LeggiFileProva(Database("pagine.db", 50));
    const QString testata = QStringLiteral("l'inizio del file non è quello di un archivio di dati");
    // The schema's format number (bytes 44-47) past the engine's.
    QByteArray formato = intero;
    formato[47] = 5;
    struct Caso {
        const char* nome;
        QByteArray byte;
        QString trovato;
    } casi[] = {
        {"uno.db", QByteArray(1, 'S'), testata},
        {"testo.db", QByteArray(8192, 'x'), testata},
        {"mezzapagina.db", intero.left(4096 + 1000), QStringLiteral("il file non è fatto di pagine intere")},
        {"formato.db", formato,
         QStringLiteral("l'intestazione indica un formato dello schema (5) che il motore del database non sa leggere")},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        ScriviFileProva(dir.path(), QString::fromLatin1(k.nome), k.byte);
        const QString f = file(k.nome);
        const QString danno = QStringLiteral("L'archivio ") + f + QStringLiteral(" è danneggiato (il controllo ha trovato: ") +
                              k.trovato + QLatin1Char(')');
        EXPECT_EQ(ProblemaArchivio(f, QString()).toStdString(),
                  (danno + QStringLiteral(". L'azienda non è stata aperta, per non registrare altri dati in un archivio "
                                          "danneggiato: eseguire \"Recupera e compatta archivi\" da Manutenzione "
                                          "archivi, oppure ripristinare l'ultima copia di sicurezza dell'archivio."))
                      .toStdString());
        try {
            Connection::OpenFile(f)->Close();
            ADD_FAILURE() << "opened";
        } catch (const DbError& e) {
            EXPECT_EQ(e.Causa(), CausaErrore::Danneggiato);
            EXPECT_EQ(e.TestoMotore().toStdString(), (danno + QLatin1Char('.')).toStdString());
        }
        EXPECT_EQ(LeggiFileProva(f), k.byte) << "left as it was";
    }
}

// Read-only, as a user meets it: the opening is refused naming the file, and leaves
// nothing beside it, so that once it is writable again it opens; an empty log left
// read-only by an older opening takes the file's permissions. A file or folder that
// cannot be read is named as such.
TEST_F(ArchivioAperto, RifiutoSenzaTracceENonLeggibile) {
    const QString f = Database("permessi.db", 4);
    EXPECT_EQ(ProblemaArchivio(f, QString()), QString());
    const QByteArray nome = QFile::encodeName(f);
    const auto accanto = [&] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); };
    const QStringList prima = accanto();
    {
        ravo::test::PermessiDiUnUtente utente;
        ASSERT_EQ(::chmod(nome.constData(), 0444), 0);
        const QString testo = ProblemaArchivio(f, QString());
        EXPECT_TRUE(testo.startsWith(QStringLiteral("L'archivio ") + f + QStringLiteral(" è in sola lettura: il file ") + f +
                                     QStringLiteral(" non consente la scrittura")))
            << testo.toStdString();
        EXPECT_EQ(accanto(), prima);
        ASSERT_EQ(::chmod(nome.constData(), 0600), 0);
        EXPECT_EQ(ProblemaArchivio(f, QString()), QString());
        // An empty log of mode 444, as an older opening of the read-only file left it.
        const QByteArray wal = QFile::encodeName(f + QStringLiteral("-wal"));
        ::close(::open(wal.constData(), O_CREAT | O_WRONLY, 0444));
        EXPECT_EQ(ProblemaArchivio(f, QString()), QString());
        EXPECT_EQ(Errore([&] {
                      const ConnectionPtr cn = Connection::OpenFile(f);
                      cn->Execute(QStringLiteral("INSERT INTO t (b) VALUES ('scritta')"));
                      cn->Close();
                  }),
                  0);
        struct Caso {
            const char* cosa;
            QString modificato;
            QString attesa;
        };
        const QString cartella = file("chiusa");
        ASSERT_TRUE(QDir().mkpath(cartella));
        const QString dentro = cartella + QStringLiteral("/azienda.db");
        ASSERT_TRUE(QFile::copy(f, dentro));
        for (const Caso& c : {Caso{"file", f, QStringLiteral("il file ") + f + QStringLiteral(" non consente la lettura")},
                              Caso{"folder", cartella, QStringLiteral("la cartella ") + cartella + QStringLiteral(" non consente la lettura")}}) {
            SCOPED_TRACE(c.cosa);
            const QString archivio = c.modificato == f ? f : dentro;
            ASSERT_EQ(::chmod(QFile::encodeName(c.modificato).constData(), 0), 0);
            const QString testo = ProblemaArchivio(archivio, QString());
            ASSERT_EQ(::chmod(QFile::encodeName(c.modificato).constData(), c.modificato == f ? 0600 : 0700), 0);
            EXPECT_EQ(testo, QStringLiteral("L'archivio ") + archivio + QStringLiteral(" non può essere letto: ") + c.attesa +
                                 QStringLiteral(". L'azienda non è stata aperta: rendere leggibili il file e la sua cartella "
                                                "(permessi) e riaprire l'azienda."));
        }
    }
    EXPECT_EQ(Righe(f), 5);
}

// The log or the index refuses the writing while the file allows it: the write probe
// of the opening tells, naming the one that refuses.
TEST_F(ArchivioAperto, LogOIndiceCheRifiutanoLaScrittura) {
    const QString f = Database("accanto.db", 4);
    for (const char* s : {"-wal", "-shm"}) {
        SCOPED_TRACE(s);
        Crash(f, 2);
        const QString bloccato = f + QLatin1String(s);
        if (!Immutabile(bloccato, true))
            GTEST_SKIP() << "this machine does not let a test make a file immutable (FS_IOC_SETFLAGS)";
        const QString testo = ProblemaArchivio(f, QString());
        Immutabile(bloccato, false);
        EXPECT_EQ(testo.left(testo.indexOf(QStringLiteral(". L'azienda"))),
                  QStringLiteral("L'archivio ") + f + QStringLiteral(" è in sola lettura: il file ") + bloccato +
                      QStringLiteral(" non consente la scrittura"));
        EXPECT_EQ(ProblemaArchivio(f, QString()), QString());
    }
    EXPECT_EQ(Righe(f), 8);
}

// The write probe while another workstation writes: it does not wait for the other's
// commit (the busy time-out is five seconds), and the file is not called read-only.
TEST_F(ArchivioAperto, SondaDiScritturaNonAspetta) {
    const QString f = Database("occupato.db", 4);
    const ConnectionPtr altra = Connection::OpenFile(f);
    altra->BeginTrans();
    altra->Execute(QStringLiteral("INSERT INTO t (b) VALUES ('in corso')"));
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(ProblemaArchivio(f, QString()), QString());
    EXPECT_LT(t.elapsed(), Connection::DefaultBusyTimeoutMs / 2);
    altra->CommitTrans();
    altra->Close();
    EXPECT_EQ(Righe(f), 5);
}

// The write probe commits nothing: it leaves the log's record free for the other
// workstations while the check that follows reads the file, however long that is.
TEST_F(ArchivioAperto, SondaDiScritturaLasciaIlRegistro) {
    const QString f = Database("sonda.db", 4);
    const ConnectionPtr cn = Connection::OpenFile(f);
    EXPECT_EQ(Errore([&] { ControllaArchivioAperto(*cn, f, TipoControllo::Rapido); }), 0);
    const QByteArray registro = QFile::encodeName(registrolog::FileRegistro(f));
    const int fd = ::open(registro.constData(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) {
        EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << "the record's lock held after the probe";
        ::close(fd);
    }
    cn->Execute(QStringLiteral("INSERT INTO t (b) VALUES ('dopo')"));
    cn->Close();
    EXPECT_EQ(Righe(f), 5);
}

// What one opening reads. Before the engine opens the file, the pass reads the file's
// first page once (the header check and the log's judgement share it) and, only when
// a log with frames lies beside it, the log's header (before the record's lock, so no
// lock is taken without a log, and under it) and the record once. The note of the last
// close is read twice in the whole pass: by the check's session, which tells from it
// why the file must be read whole as it marks the file open, and at its close. After a
// clean close, and after a crash whose log the pass finds the file's own.
TEST_F(ArchivioAperto, UnaLetturaPerOgniCosa) {
    const QString f = Database("letture.db", 50);
    ASSERT_EQ(ProblemaArchivio(f, QString()), QString());   // its first whole check makes the note
    const auto Differenza = [](const LettureArchivio& a, const LettureArchivio& b) {
        return std::array<int, 4>{b.primaPagina - a.primaPagina, b.testataLog - a.testataLog, b.registro - a.registro,
                                  b.nota - a.nota};
    };
    struct Caso {
        const char* cosa;
        bool crash;
        std::array<int, 4> lettura;   // first page, log's header, record, note: before the engine
    };
    const Caso casi[] = {
        {"after a clean close", false, {1, 0, 0, 0}},
        {"after a crash", true, {1, 2, 1, 0}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        if (c.crash) Crash(f, 5);
        LettureArchivio prima = LettureFatte();
        const LetturaArchivio letta = LeggiPerApertura(f);
        EXPECT_EQ(Differenza(prima, LettureFatte()), c.lettura) << "first page, log's header, record, note";
        EXPECT_EQ(letta.log, c.crash ? registrolog::Esito::Suo : registrolog::Esito::NessunLog);
        prima = LettureFatte();
        ScriptedUserInterface ui;
        ASSERT_EQ(ProblemaArchivio(f, QString()), QString());
        const std::array<int, 4> pass = Differenza(prima, LettureFatte());
        EXPECT_EQ(pass[0], 2) << "once before the engine, once by the session's note of the log";
        EXPECT_EQ(pass[2], c.crash ? 3 : 1) << "the judgement's (with a log), then the session's notes";
        EXPECT_EQ(pass[3], 2) << "the note: at the session's opening and at its close";
        // The crash's whole check told by the note read at the opening.
        EXPECT_EQ(ui.statusTexts.filter(QStringLiteral("Controllo completo dell'archivio letture.db")).isEmpty(), !c.crash)
            << ui.statusTexts.join(QStringLiteral(" | ")).toStdString();
    }
    EXPECT_EQ(Righe(f), 55);
}

} // namespace archivio_aperto
