// Two or three workstations saving at once, each opening the company as the program does,
// saving, checkpointing, starting the log again and closing: the first is killed at each
// step of those in turn (the data layer's own steps), the others at a random step after
// it; one of them may reach the company by another name (a link to its folder or to the
// file, "sub/..", a bind mount of its folder), sharing the first's log, or by a bind mount
// of the file, refused while the first saves. The next opening asks nothing and every
// committed row is there. So after a crash two
// workstations opening at once, one opening inside another's restart of the log, and a
// transaction larger than the engine's cache killed around its commit.
#include "FileProva.h"
#include "MontaggioProva.h"
#include "SecondaPostazione.h"
#include "db/Connection.h"
#include "db/sqlite/AperturaArchivio.h"
#include "db/sqlite/ControlloArchivio.h"
#include "db/sqlite/RegistroLog.h"
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <array>
#include <functional>
#include <memory>
#include <unistd.h>

using namespace ravo;
using namespace ravo::db;
using ravo::test::LeggiFileProva;
using ravo::test::MontaggioProva;
using ravo::test::SecondaPostazione;

namespace crash_postazioni {

constexpr int kRighe = 12;           // rows of a commit
constexpr int kCommitMassimi = 3000; // a workstation that never reaches its step stops there
// The first saves beside the others this many commits; past them, its step not yet met, it
// asks them to close and saves alone, where every step comes by itself: a long opening in
// which its own commits checkpoint the log and start it again (twice each; a restart alone
// may follow another's checkpoint), then short ones each the last to close.
constexpr int kCommitInsieme = 300;
constexpr int kCheckpointDaSola = 2;
constexpr int kCommitDaSola = 1500; // the long opening's bound: no checkpoint, or no restart
constexpr int kChiusureDaSola = 4;
constexpr int kAttesaMs = 30000;    // a mark never written fails within this

int g_commit = -1; // the commit running: its rows may or may not be on disk at a death inside it

bool Segna(const QString& path, const QByteArray& dati) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dati) == dati.size();
}

bool Attendi(const std::function<bool()>& fatto) {
    const QDeadlineTimer limite(kAttesaMs);
    while (!fatto())
        if (limite.hasExpired()) return false;
        else QThread::usleep(500);
    return true;
}

// argomenti: the path this workstation gives the company, its name, the folder of the
// marks, then either the step and the time it is met at which it dies, or "dopo" and a
// seed: it starts once the first has made its first commit (or died before it), which so
// starts the log, and dies at a random step once the mark of the first's death is there.
// It opens, saves `argomenti[5]` commits and closes, pausing `argomenti[6]` ms before it
// opens again. At its death it writes the commit then running to <marks>/<name>.
// The first names the others in `argomenti[7]` ("b,c"): once it saves alone it writes
// <marks>/sola and waits for each one's <marks>/<name>.ferma, which a later one writes
// once closed (and at its end), keeping the company closed until the first's death.
RAVO_SECONDA_POSTAZIONE(SalvaFinoAlPasso) {
    const QString file = argomenti.value(0), nome = argomenti.value(1), segni = argomenti.value(2);
    const QString passo = argomenti.value(3);
    const bool dopo = passo == QLatin1String("dopo");
    const int volta = argomenti.value(4).toInt();
    const int perApertura = argomenti.value(5).toInt(), pausa = argomenti.value(6).toInt();
    const QStringList altre = argomenti.value(7).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QString morte = segni + QLatin1Char('/') + nome, altra = segni + QStringLiteral("/a");
    const QString sola = segni + QStringLiteral("/sola"), ferma = morte + QStringLiteral(".ferma");
    QByteArray ultimo;
    const auto muori = [morte, &ultimo] {
        Segna(morte + QStringLiteral(".passo"), ultimo);
        Segna(morte, QByteArray::number(g_commit));
        ::_exit(0);
    };
    // A later one ended (refused, or past its commits) touches the company no more.
    struct AllaFine {
        QString ferma;
        ~AllaFine() {
            if (!ferma.isEmpty()) Segna(ferma, QByteArray());
        }
    } const allaFine{dopo ? ferma : QString()};
    int viste = 0, mancano = -1, checkpoint = 0, ripartenze = 0;
    bool daSola = false;
    QRandomGenerator caso{quint32(volta)};
    // A slower machine's timings, by hand: a pause of up to RAVO_CRASH_LENTO microseconds at
    // each step (only at the step RAVO_CRASH_LENTO_PASSO names, when given).
    const int lento = qEnvironmentVariableIntValue("RAVO_CRASH_LENTO");
    const QString lentoAl = qEnvironmentVariable("RAVO_CRASH_LENTO_PASSO");
    QRandomGenerator pause{quint32(volta) * 7919u};
    registrolog::ImpostaProvaPassi([&](const char* p) {
        ultimo = p;
        if (lento > 0 && (lentoAl.isEmpty() || lentoAl == QLatin1String(p))) QThread::usleep(pause.bounded(lento));
        if (!dopo) {
            if (daSola && qstrcmp(p, "checkpoint eseguito") == 0) ++checkpoint;
            if (daSola && qstrcmp(p, "log ripartito") == 0) ++ripartenze;
            if (passo == QLatin1String(p) && ++viste == volta) muori();
            return;
        }
        if (mancano < 0 && QFileInfo::exists(altra)) mancano = caso.bounded(1, 60);
        if (mancano > 0 && --mancano == 0) muori();
    });
    const QString testo(1500, u'x'), partita = altra + QStringLiteral(".partita");
    if (dopo && !Attendi([&] { return QFileInfo::exists(partita) || QFileInfo::exists(altra); }))
        return QStringLiteral("la prima non è partita");
    // A later one closes and waits while the first saves alone.
    const auto fermate = [&] { return dopo && QFileInfo::exists(sola) && !QFileInfo::exists(altra); };
    // The first's end without its death lets the others go on and die as after it.
    const auto finisci = [&](const QString& esito) {
        if (!dopo) Segna(morte, QByteArray::number(g_commit));
        return esito;
    };
    int chiuseDaSola = 0;
    for (g_commit = 0; g_commit < kCommitMassimi;) {
        if (fermate()) {
            Segna(ferma, QByteArray());
            if (!Attendi([&] { return QFileInfo::exists(altra); })) return QStringLiteral("la prima non è morta");
            QFile::remove(ferma);
        }
        if (const QString problema = ProblemaArchivio(file, QString()); !problema.isEmpty())
            return QStringLiteral("rifiutata: ") + problema;
        const ConnectionPtr c = Connection::OpenFile(file);
        c->SetBusyTimeout(30000);
        QElapsedTimer aperta;
        aperta.start();
        bool lunga = false;
        for (int i = 0;; ++i, ++g_commit) {
            if (!dopo && !daSola && g_commit >= kCommitInsieme) {
                // Its step not met beside the others: alone from here, this opening the long one.
                Segna(sola, QByteArray());
                for (const QString& n : altre)
                    if (!Attendi([&] { return QFileInfo::exists(segni + QLatin1Char('/') + n + QStringLiteral(".ferma")); }))
                        return finisci(n + QStringLiteral(" non si è fermata"));
                daSola = lunga = true;
            }
            if (lunga ? (checkpoint >= kCheckpointDaSola && ripartenze >= kCheckpointDaSola) || i >= kCommitDaSola
                      : i >= perApertura)
                break;
            if (fermate()) break;
            c->BeginTrans();
            for (int r = 0; r < kRighe; ++r)
                c->Execute(QStringLiteral("INSERT INTO t (b, c) VALUES (?, ?)"),
                           {Variant(nome + QLatin1Char(' ') + QString::number(g_commit)), Variant(testo)});
            c->CommitTrans();
            if (g_commit == 0 && nome == QLatin1String("a")) Segna(partita, QByteArray());
        }
        c->Close();
        if (daSola && ++chiuseDaSola >= kChiusureDaSola) break;
        // The others stay closed at least as long as they stayed open, so the first
        // still meets the steps of a last close however slow the machine's commits are.
        QThread::msleep(dopo ? qMax<qint64>(pausa, aperta.elapsed()) : pausa);
    }
    // Alone, every step comes by the engine's own checkpoints and closes: one missing
    // there is one the data layer no longer takes.
    return finisci(daSola ? QStringLiteral("passo non raggiunto, nemmeno da sola (%1 checkpoint, %2 ripartenze del log)")
                                .arg(checkpoint)
                                .arg(ripartenze)
                          : QStringLiteral("passo non raggiunto"));
}

// `argomenti[0]` commits of a row each on the company at `argomenti[1]`, then a death
// without closing.
RAVO_SECONDA_POSTAZIONE(SalvaEMuoreSubito) {
    const ConnectionPtr c = Connection::OpenFile(argomenti.value(1));
    for (int i = 0; i < argomenti.value(0).toInt(); ++i)
        c->Execute(QStringLiteral("INSERT INTO t (b) VALUES (?)"), {Variant(QStringLiteral("morta %1").arg(i))});
    ::_exit(0);
}

// The program's opening of the company at `argomenti[0]` once `argomenti[1]` exists (both
// workstations at the same moment), a row saved, the company closed: "aperta", or why not.
RAVO_SECONDA_POSTAZIONE(ApreAlVia) {
    const QDeadlineTimer limite(20000);
    while (!QFileInfo::exists(argomenti.value(1)) && !limite.hasExpired()) QThread::usleep(200);
    if (const QString problema = ProblemaArchivio(argomenti.value(0), QString()); !problema.isEmpty())
        return QStringLiteral("rifiutata: ") + problema;
    const ConnectionPtr c = Connection::OpenFile(argomenti.value(0));
    c->Execute(QStringLiteral("INSERT INTO t (b) VALUES ('aperta')"));
    c->Close();
    return QStringLiteral("aperta");
}

// The log header's first salt ("" without a log).
QByteArray PrimoSale(const QString& f) { return LeggiFileProva(f + QStringLiteral("-wal")).mid(16, 4); }

// Commits of a row on the company at `argomenti[0]` until the log has started again once,
// then five more, and a death without closing.
RAVO_SECONDA_POSTAZIONE(CrashDopoUnaRipartenza) {
    const ConnectionPtr c = Connection::OpenFile(argomenti.value(0));
    const QByteArray sale = PrimoSale(argomenti.value(0));
    for (int i = 0; i < 20000 && PrimoSale(argomenti.value(0)) == sale; ++i)
        c->Execute(QStringLiteral("INSERT INTO t (b) VALUES ('prima')"));
    for (int i = 0; i < 5; ++i) c->Execute(QStringLiteral("INSERT INTO t (b) VALUES ('prima')"));
    ::_exit(0);
}

// The program's opening of the company at `argomenti[0]`; held open until
// `argomenti[1]` exists (20 s at most). With `argomenti[2]`, it saves rows until a commit
// of its own starts the log again, and is held there, inside that commit and before
// anything is noted after it, telling so by the file at `argomenti[2]`.
RAVO_SECONDA_POSTAZIONE(ApreERiparte) {
    const QString f = argomenti.value(0), basta = argomenti.value(1), ripartito = argomenti.value(2);
    if (const QString problema = ProblemaArchivio(f, QString()); !problema.isEmpty())
        return QStringLiteral("rifiutata: ") + problema;
    const ConnectionPtr c = Connection::OpenFile(f);
    const auto attendi = [&basta] {
        const QDeadlineTimer limite(20000);
        while (!QFileInfo::exists(basta) && !limite.hasExpired()) QThread::msleep(5);
    };
    if (ripartito.isEmpty()) {
        // Its own log started again once: the header counts one checkpoint.
        c->Execute(QStringLiteral("INSERT INTO t (b) VALUES ('tenuta')"));
        const QByteArray primo = PrimoSale(f);
        for (int i = 0; i < 20000 && PrimoSale(f) == primo; ++i) c->Execute(QStringLiteral("INSERT INTO t (b) VALUES ('tenuta')"));
        Segna(basta + QStringLiteral(".aperta"), QByteArray());
        attendi();
        c->Close();
        return QStringLiteral("chiusa");
    }
    // Its first commit starts a log of its own; the one held is the restart of it.
    c->Execute(QStringLiteral("INSERT INTO t (b) VALUES ('ripartita')"));
    const QByteArray sale = PrimoSale(f);
    bool fermato = false;
    registrolog::ImpostaProvaPassi([&](const char* passo) {
        if (fermato || qstrcmp(passo, "commit scritto") != 0) return;
        if (PrimoSale(f) == sale) return;
        fermato = true;
        Segna(ripartito, QByteArray());
        attendi();
    });
    for (int i = 0; i < 20000 && !fermato; ++i) c->Execute(QStringLiteral("INSERT INTO t (b) VALUES ('ripartita')"));
    registrolog::ImpostaProvaPassi({});
    c->Close();
    return fermato ? QStringLiteral("chiusa") : QStringLiteral("il log non è ripartito");
}

// On the company at `argomenti[0]`, closed cleanly (no log): one transaction larger than
// the engine's cache (its frames written before its commit), the process dying at the step
// `argomenti[1]` of that commit.
RAVO_SECONDA_POSTAZIONE(TransazioneGrandeMuore) {
    const ConnectionPtr c = Connection::OpenFile(argomenti.value(0));
    c->Execute(QStringLiteral("PRAGMA cache_size = 20"));
    const QString passo = argomenti.value(1);
    registrolog::ImpostaProvaPassi([passo](const char* p) {
        if (passo == QLatin1String(p)) ::_exit(0);
    });
    c->BeginTrans();
    for (int i = 0; i < 600; ++i)
        c->Execute(QStringLiteral("INSERT INTO t (b, c) VALUES ('grande', ?)"), {Variant(QString(1500, u'g'))});
    c->CommitTrans();
    return QStringLiteral("passo non raggiunto");
}

struct Caso {
    const char* passo;
    int volta;
};

// The names a second workstation reaches the company by: the real path, a symbolic
// link to its folder or to the file, "sub/..", a bind mount of its folder (these share
// the first's log), a bind mount of the file (refused: it would get a log of its own).
enum class Via { Percorso, CartellaCollegata, FileCollegato, SuGiu, CartellaMontata, FileMontato };

class CrashPostazioni : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString Azienda(const QString& cartella) const {
        const QString f = cartella + QStringLiteral("/azienda.db");
        const ConnectionPtr cn = Connection::CreateFile(f);
        cn->Execute(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT, c TEXT)"));
        cn->Execute(QStringLiteral("CREATE INDEX tb ON t (b)"));
        cn->Execute(QStringLiteral("INSERT INTO t (b) VALUES ('iniziale')"));
        cn->Close();
        // The program's opening makes the note of the close.
        EXPECT_EQ(ProblemaArchivio(f, QString()), QString());
        return f;
    }

    std::unique_ptr<MontaggioProva> montatura;

    // The company as `via` names it to the second workstation ("" when this machine
    // mounts nothing).
    QString Nome(const QString& f, Via via, const QString& cartella) {
        if (via == Via::Percorso) return f;
        if (via == Via::SuGiu) {
            QDir().mkpath(cartella + QStringLiteral("/sotto"));
            return cartella + QStringLiteral("/sotto/../azienda.db");
        }
        if (via == Via::CartellaMontata || via == Via::FileMontato) {
            const bool file = via == Via::FileMontato;
            montatura = std::make_unique<MontaggioProva>(file ? f : cartella,
                                                    cartella + (file ? QStringLiteral("-montato.db") : QStringLiteral("-montata")),
                                                    file);
            if (montatura->dove.isEmpty()) return {};
            return file ? montatura->dove : montatura->dove + QStringLiteral("/azienda.db");
        }
        if (via == Via::FileCollegato) {
            const QString link = dir.filePath(QFileInfo(cartella).fileName() + QStringLiteral("-file.db"));
            EXPECT_TRUE(QFile::link(f, link));
            return link;
        }
        const QString link = cartella + QStringLiteral("-cartella");
        EXPECT_TRUE(QFile::link(cartella, link));
        return link + QStringLiteral("/azienda.db");
    }

    // The commits of a workstation killed while its commit `inCorso` ran: all those before
    // it, with every row, and that one whole or not at all.
    void Salvate(const QString& f, const QString& nome, const QByteArray& inCorso) {
        bool ok = false;
        const long corso = inCorso.toLong(&ok);
        ASSERT_TRUE(ok) << nome.toStdString() << " left no mark";
        const ConnectionPtr cn = Connection::OpenFile(f);
        const QString cond = QStringLiteral("b LIKE ? || ' %'");
        const long righe = cn->Scalar(QStringLiteral("SELECT count(*) FROM t WHERE ") + cond, {Variant(nome)}).toLong();
        const long commit =
            cn->Scalar(QStringLiteral("SELECT count(DISTINCT b) FROM t WHERE ") + cond, {Variant(nome)}).toLong();
        const long ultimo = cn->Scalar(QStringLiteral("SELECT coalesce(max(CAST(substr(b, 3) AS INTEGER)), -1) FROM t WHERE ") + cond,
                                       {Variant(nome)})
                                .toLong();
        cn->Close();
        EXPECT_TRUE(commit == corso || commit == corso + 1) << nome.toStdString() << ": " << commit << " commits, "
                                                            << corso << " running at its death";
        EXPECT_EQ(ultimo, commit - 1) << nome.toStdString() << ": a commit missing before the last";
        EXPECT_EQ(righe, commit * kRighe) << nome.toStdString() << ": a commit not whole";
    }

    // What a refused opening found: the log's header, the file's generation, the step each
    // workstation died at.
    static std::string Stato(const QString& f, const QString& segni) {
        QByteArray pagina;
        (void)registrolog::PrimaPagina(f, &pagina);
        std::string s = "log header " + LeggiFileProva(f + QStringLiteral("-wal")).left(24).toHex().toStdString() +
                        ", file generation " + pagina.mid(60, 4).toHex().toStdString();
        for (const char* nome : {"a", "b", "c"})
            s += std::string(", ") + nome + " died at \"" +
                 LeggiFileProva(segni + QLatin1Char('/') + QLatin1String(nome) + QStringLiteral(".passo")).toStdString() + '"';
        return s;
    }

    // What the running test has recorded so far: a round that adds nothing passed.
    static int RisultatiDelTest() {
        return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    }

    // Round `n`'s folders, its names' links and its mount points once unmounted. A mount
    // point still bound is left: rmdir and remove fail on it, and nothing is removed
    // through it.
    void TogliGiro(int n) const {
        const QString cartella = dir.filePath(QStringLiteral("giro%1").arg(n));
        EXPECT_TRUE(QDir(cartella).removeRecursively()) << cartella.toStdString();
        EXPECT_TRUE(QDir(cartella + QStringLiteral("-segni")).removeRecursively()) << cartella.toStdString();
        for (const QString& link : {cartella + QStringLiteral("-cartella"), cartella + QStringLiteral("-file.db")})
            if (QFileInfo(link).isSymLink()) {
                EXPECT_TRUE(QFile::remove(link)) << link.toStdString();
            }
        QDir().rmdir(cartella + QStringLiteral("-montata"));
        QFile::remove(cartella + QStringLiteral("-montato.db"));
    }

    // `terza`: a third workstation by the real path, killed at a random step after the first too.
    void Giro(const Caso& c, Via via, int n, bool terza) {
        const QString cartella = dir.filePath(QStringLiteral("giro%1").arg(n));
        ASSERT_TRUE(QDir().mkpath(cartella));
        const QString f = Azienda(cartella);
        const QString segni = cartella + QStringLiteral("-segni");
        ASSERT_TRUE(QDir().mkpath(segni));
        const QString altro = Nome(f, via, cartella);
        if (altro.isEmpty()) {
            ADD_FAILURE() << "this machine mounts nothing: the round is not run";
            return;
        }
        // A name that would keep a log of its own is refused at once: the first saves alone.
        const bool rifiutata = via == Via::FileMontato;
        {
            SecondaPostazione a(QString(), "SalvaFinoAlPasso",
                                {f, QStringLiteral("a"), segni, QString::fromLatin1(c.passo), QString::number(c.volta),
                                 QStringLiteral("30"), QStringLiteral("2"),
                                 terza ? QStringLiteral("b,c") : QStringLiteral("b")});
            SecondaPostazione b(QString(), "SalvaFinoAlPasso",
                                {altro, QStringLiteral("b"), segni, QStringLiteral("dopo"), QString::number(n + 1),
                                 QStringLiteral("20"), QStringLiteral("40")});
            std::unique_ptr<SecondaPostazione> t;
            if (terza)
                t = std::make_unique<SecondaPostazione>(
                    QString(), "SalvaFinoAlPasso",
                    QStringList{f, QStringLiteral("c"), segni, QStringLiteral("dopo"), QString::number(n + 1000),
                                QStringLiteral("25"), QStringLiteral("15")});
            const QString ea = a.Esito(), eb = b.Esito(), et = t ? t->Esito() : QStringLiteral("errore: uscita senza esito");
            ASSERT_TRUE(ea.startsWith(QStringLiteral("errore: uscita senza esito"))) << "a: " << ea.toStdString();
            if (rifiutata)
                ASSERT_TRUE(eb.startsWith(QStringLiteral("rifiutata: Il file '%1' è un archivio montato").arg(altro)))
                    << "b: " << eb.toStdString();
            else
                ASSERT_TRUE(eb.startsWith(QStringLiteral("errore: uscita senza esito"))) << "b: " << eb.toStdString();
            ASSERT_TRUE(et.startsWith(QStringLiteral("errore: uscita senza esito"))) << "c: " << et.toStdString();
        }
        AperturaArchivio apertura(f, QString());
        EXPECT_EQ(apertura.Esegui(), AperturaArchivio::Verdetto::Apri)
            << apertura.Messaggio().toStdString() << "\n"
            << LeggiFileProva(registrolog::FileRegistro(f)).constData() << Stato(f, segni);
        if (HasFatalFailure() || apertura.Esegui() != AperturaArchivio::Verdetto::Apri) return;
        Salvate(f, QStringLiteral("a"), LeggiFileProva(segni + QStringLiteral("/a")));
        if (!rifiutata) Salvate(f, QStringLiteral("b"), LeggiFileProva(segni + QStringLiteral("/b")));
        if (terza) Salvate(f, QStringLiteral("c"), LeggiFileProva(segni + QStringLiteral("/c")));
    }
};

const Caso kCasi[] = {
    {"commit", 1},           {"commit", 37},           {"commit scritto", 1},      {"commit scritto", 53},
    {"log iniziato", 1},     {"log ripartito", 1},     {"log ripartito", 2},       {"nota", 3},
    {"annunciato", 1},       {"annunciato", 2},        {"checkpoint eseguito", 1}, {"checkpoint eseguito", 2},
    {"timbro annunciato", 1}, {"timbrato", 1},         {"timbrato", 3},            {"chiusura", 1},
    {"chiusura annotata", 2}, {"motore chiuso", 1},    {"motore chiuso", 3},
};

// Longer by hand: RAVO_CRASH_GIRI passes over the steps (only RAVO_CRASH_PASSO's, when
// given), the later workstations' random steps drawn from RAVO_CRASH_SEME on.
TEST_F(CrashPostazioni, UnaUccisaAOgniPassoLAltraDopo) {
    int n = qEnvironmentVariableIntValue("RAVO_CRASH_SEME");
    const QString solo = qEnvironmentVariable("RAVO_CRASH_PASSO");
    const int giri = qMax(1, qEnvironmentVariableIntValue("RAVO_CRASH_GIRI"));
    for (int giro = 0; giro < giri; ++giro)
        for (const Caso& c : kCasi) {
            if (!solo.isEmpty() && solo != QLatin1String(c.passo)) continue;
            // The names that share the log take turns, one of them each step, so the sweep stays short.
            const Via altra = std::array{Via::SuGiu, Via::CartellaMontata}[size_t(n) / 5 % 2];
            for (Via via : {Via::Percorso, Via::CartellaCollegata, Via::FileCollegato, altra, Via::FileMontato}) {
                // A third workstation beside the two by the folder's link, and beside the first
                // when the second is refused (one alone closes the log before its checkpoints).
                const bool terza = via == Via::CartellaCollegata || via == Via::FileMontato;
                SCOPED_TRACE(std::string(c.passo) + " #" + std::to_string(c.volta) + " via " + std::to_string(int(via)) +
                             (terza ? " with a third" : ""));
                const int prima = RisultatiDelTest();
                Giro(c, via, n, terza);
                montatura.reset();
                // A round that passed leaves nothing (twenty passes would fill the disk); a
                // failed one keeps its files for whoever reads the failure.
                if (RisultatiDelTest() == prima) TogliGiro(n);
                ++n;
            }
        }
}

// After a crash, two workstations open the company at the same moment, as the program
// opens it (the check of the file and what lies beside it, then the connection): neither
// is refused, and every row is there.
TEST_F(CrashPostazioni, DueAperturePerUnCrash) {
    const QString cartella = dir.filePath(QStringLiteral("due"));
    ASSERT_TRUE(QDir().mkpath(cartella));
    const QString f = Azienda(cartella);
    long attese = 1;
    for (int giro = 0; giro < 30; ++giro) {
        SCOPED_TRACE(giro);
        const int morte = 5 + giro * 7 % 40;
        {
            SecondaPostazione m(QString(), "SalvaEMuoreSubito", {QString::number(morte), f});
            ASSERT_TRUE(m.Esito().startsWith(QStringLiteral("errore: uscita senza esito"))) << m.Esito().toStdString();
        }
        attese += morte;
        const QString via = cartella + QStringLiteral("/via%1").arg(giro);
        SecondaPostazione a(QString(), "ApreAlVia", {f, via});
        SecondaPostazione b(QString(), "ApreAlVia", {f, via});
        QThread::msleep(50);
        ASSERT_TRUE(Segna(via, QByteArray()));
        EXPECT_EQ(a.Esito(), QStringLiteral("aperta"));
        EXPECT_EQ(b.Esito(), QStringLiteral("aperta"));
        if (HasFailure()) break;
        attese += 2;
    }
    const ConnectionPtr cn = Connection::OpenFile(f);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM t")).toLong(), attese);
    cn->Close();
}

// After a crash one workstation holds the company, its log started again once by its own
// commits, and another saves until a commit of its own starts the log again: the header
// then carries that connection's own count of checkpoints (one), not one more than the
// log had. A third opens the
// company right then, inside that commit: it is not refused, and every row is there.
TEST_F(CrashPostazioni, ApreMentreUnAltraRiparteIlLog) {
    const QString cartella = dir.filePath(QStringLiteral("riparte"));
    ASSERT_TRUE(QDir().mkpath(cartella));
    const QString f = Azienda(cartella);
    {
        SecondaPostazione m(QString(), "CrashDopoUnaRipartenza", {f});
        ASSERT_TRUE(m.Esito().startsWith(QStringLiteral("errore: uscita senza esito"))) << m.Esito().toStdString();
    }
    const QString basta = cartella + QStringLiteral("/basta"), ripartito = cartella + QStringLiteral("/ripartito");
    SecondaPostazione tiene(QString(), "ApreERiparte", {f, basta});
    const QDeadlineTimer limite(30000);
    while (!QFileInfo::exists(basta + QStringLiteral(".aperta")) && !limite.hasExpired()) QThread::msleep(5);
    ASSERT_TRUE(QFileInfo::exists(basta + QStringLiteral(".aperta"))) << tiene.Esito().toStdString();
    SecondaPostazione riparte(QString(), "ApreERiparte", {f, basta, ripartito});
    while (!QFileInfo::exists(ripartito) && !limite.hasExpired()) QThread::msleep(5);
    ASSERT_TRUE(QFileInfo::exists(ripartito)) << riparte.Esito().toStdString();
    const QString problema = ProblemaArchivio(f, QString());
    EXPECT_EQ(problema, QString()) << LeggiFileProva(registrolog::FileRegistro(f)).constData();
    if (problema.isEmpty()) {
        const ConnectionPtr cn = Connection::OpenFile(f);
        cn->Execute(QStringLiteral("INSERT INTO t (b) VALUES ('terza')"));
        cn->Close();
    }
    ASSERT_TRUE(Segna(basta, QByteArray()));
    EXPECT_EQ(tiene.Esito(), QStringLiteral("chiusa"));
    EXPECT_EQ(riparte.Esito(), QStringLiteral("chiusa"));
    const ConnectionPtr cn = Connection::OpenFile(f);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM t WHERE b = 'terza'")).toLong(), problema.isEmpty() ? 1 : 0);
    EXPECT_GT(cn->Scalar(QStringLiteral("SELECT count(*) FROM t WHERE b = 'ripartita'")).toLong(), 0);
    EXPECT_GT(cn->Scalar(QStringLiteral("SELECT count(*) FROM t WHERE b = 'prima'")).toLong(), 5);
    cn->Close();
}

// A transaction larger than the engine's cache, the first of a new log: its frames, and
// the log's header, reach the disk before its commit. Killed before its commit, or after
// it before anything is noted after it: the next opening asks nothing, and the rows are
// there as the commit left them, none or all.
TEST_F(CrashPostazioni, TransazioneOltreLaCacheUccisa) {
    struct Fine {
        const char* passo;
        long righe;
    };
    int n = 0;
    for (const Fine c : {Fine{"commit", 0}, Fine{"commit scritto", 600}}) {
        SCOPED_TRACE(c.passo);
        const QString cartella = dir.filePath(QStringLiteral("grande%1").arg(n++));
        ASSERT_TRUE(QDir().mkpath(cartella));
        const QString f = Azienda(cartella);
        {
            SecondaPostazione m(QString(), "TransazioneGrandeMuore", {f, QString::fromLatin1(c.passo)});
            ASSERT_TRUE(m.Esito().startsWith(QStringLiteral("errore: uscita senza esito"))) << m.Esito().toStdString();
        }
        ASSERT_GT(QFileInfo(f + QStringLiteral("-wal")).size(), 100 * 1024) << "the frames written";
        AperturaArchivio apertura(f, QString());
        EXPECT_EQ(apertura.Esegui(), AperturaArchivio::Verdetto::Apri)
            << apertura.Messaggio().toStdString() << "\n"
            << LeggiFileProva(registrolog::FileRegistro(f)).constData();
        if (apertura.Esegui() != AperturaArchivio::Verdetto::Apri) continue;
        const ConnectionPtr cn = Connection::OpenFile(f);
        EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM t WHERE b = 'grande'")).toLong(), c.righe);
        cn->Close();
    }
}

} // namespace crash_postazioni
