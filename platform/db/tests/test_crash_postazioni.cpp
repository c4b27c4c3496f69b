// Two workstations saving at once, each opening the company as the program does, saving,
// checkpointing, starting the log again and closing: the first is killed at each step of
// those in turn (the data layer's own steps), the other at a random step after it; one of
// them may reach the company through a link to its folder or to the file. The next
// opening asks nothing and every committed row is there.
#include "FileProva.h"
#include "SecondaPostazione.h"
#include "db/Connection.h"
#include "db/sqlite/AperturaArchivio.h"
#include "db/sqlite/ControlloArchivio.h"
#include "db/sqlite/RegistroLog.h"
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace ravo;
using namespace ravo::db;
using ravo::test::LeggiFileProva;
using ravo::test::SecondaPostazione;

namespace crash_postazioni {

constexpr int kRighe = 12;           // rows of a commit
constexpr int kCommitMassimi = 3000; // a workstation that never reaches its step stops there

int g_commit = -1; // the commit running: its rows may or may not be on disk at a death inside it

bool Segna(const QString& path, const QByteArray& dati) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dati) == dati.size();
}

// argomenti: the path this workstation gives the company, its name, the folder of the
// marks, then either the step and the time it is met at which it dies, or "dopo" and a
// seed: it dies at a random step once the mark of the other's death is there. It opens,
// saves `argomenti[5]` commits and closes, pausing `argomenti[6]` ms before it opens again.
// At its death it writes the commit then running to <marks>/<name>.
RAVO_SECONDA_POSTAZIONE(SalvaFinoAlPasso) {
    const QString file = argomenti.value(0), nome = argomenti.value(1), segni = argomenti.value(2);
    const QString passo = argomenti.value(3);
    const int volta = argomenti.value(4).toInt();
    const int perApertura = argomenti.value(5).toInt(), pausa = argomenti.value(6).toInt();
    const QString morte = segni + QLatin1Char('/') + nome, altra = segni + QStringLiteral("/a");
    const auto muori = [morte] {
        Segna(morte, QByteArray::number(g_commit));
        ::_exit(0);
    };
    int viste = 0, mancano = -1;
    QRandomGenerator caso{quint32(volta)};
    registrolog::ImpostaProvaPassi([&](const char* p) {
        if (passo != QLatin1String("dopo")) {
            if (passo == QLatin1String(p) && ++viste == volta) muori();
            return;
        }
        if (mancano < 0 && QFileInfo::exists(altra)) mancano = caso.bounded(1, 60);
        if (mancano > 0 && --mancano == 0) muori();
    });
    const QString testo(1500, u'x');
    for (g_commit = 0; g_commit < kCommitMassimi;) {
        if (const QString problema = ProblemaArchivio(file, QString()); !problema.isEmpty())
            return QStringLiteral("rifiutata: ") + problema;
        const ConnectionPtr c = Connection::OpenFile(file);
        c->SetBusyTimeout(30000);
        for (int i = 0; i < perApertura; ++i, ++g_commit) {
            c->BeginTrans();
            for (int r = 0; r < kRighe; ++r)
                c->Execute(QStringLiteral("INSERT INTO t (b, c) VALUES (?, ?)"),
                           {Variant(nome + QLatin1Char(' ') + QString::number(g_commit)), Variant(testo)});
            c->CommitTrans();
        }
        c->Close();
        QThread::msleep(pausa);
    }
    return QStringLiteral("passo non raggiunto");
}

struct Caso {
    const char* passo;
    int volta;
};

enum class Via { Percorso, CartellaCollegata, FileCollegato };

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

    // The company as `via` names it to the second workstation.
    QString Nome(const QString& f, Via via, const QString& cartella) const {
        if (via == Via::Percorso) return f;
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

    void Giro(const Caso& c, Via via, int n) {
        const QString cartella = dir.filePath(QStringLiteral("giro%1").arg(n));
        ASSERT_TRUE(QDir().mkpath(cartella));
        const QString f = Azienda(cartella);
        const QString segni = cartella + QStringLiteral("-segni");
        ASSERT_TRUE(QDir().mkpath(segni));
        const QString altro = Nome(f, via, cartella);
        {
            SecondaPostazione a(QString(), "SalvaFinoAlPasso",
                                {f, QStringLiteral("a"), segni, QString::fromLatin1(c.passo), QString::number(c.volta),
                                 QStringLiteral("30"), QStringLiteral("2")});
            SecondaPostazione b(QString(), "SalvaFinoAlPasso",
                                {altro, QStringLiteral("b"), segni, QStringLiteral("dopo"), QString::number(n + 1),
                                 QStringLiteral("20"), QStringLiteral("40")});
            const QString ea = a.Esito(), eb = b.Esito();
            ASSERT_TRUE(ea.startsWith(QStringLiteral("errore: uscita senza esito"))) << "a: " << ea.toStdString();
            ASSERT_TRUE(eb.startsWith(QStringLiteral("errore: uscita senza esito"))) << "b: " << eb.toStdString();
        }
        AperturaArchivio apertura(f, QString());
        EXPECT_EQ(apertura.Esegui(), AperturaArchivio::Verdetto::Apri)
            << apertura.Messaggio().toStdString() << "\n"
            << LeggiFileProva(registrolog::FileRegistro(f)).constData();
        if (HasFatalFailure() || apertura.Esegui() != AperturaArchivio::Verdetto::Apri) return;
        Salvate(f, QStringLiteral("a"), LeggiFileProva(segni + QStringLiteral("/a")));
        Salvate(f, QStringLiteral("b"), LeggiFileProva(segni + QStringLiteral("/b")));
    }
};

const Caso kCasi[] = {
    {"commit", 1},           {"commit", 37},           {"commit scritto", 1},      {"commit scritto", 53},
    {"log iniziato", 1},     {"log ripartito", 1},     {"log ripartito", 2},       {"nota", 3},
    {"annunciato", 1},       {"annunciato", 2},        {"checkpoint eseguito", 1}, {"checkpoint eseguito", 2},
    {"timbrato", 1},         {"timbrato", 3},          {"chiusura", 1},            {"chiusura annotata", 2},
    {"motore chiuso", 1},    {"motore chiuso", 3},
};

TEST_F(CrashPostazioni, UnaUccisaAOgniPassoLAltraDopo) {
    int n = 0;
    for (const Caso& c : kCasi) {
        for (Via via : {Via::Percorso, Via::CartellaCollegata, Via::FileCollegato}) {
            SCOPED_TRACE(std::string(c.passo) + " #" + std::to_string(c.volta) + " via " + std::to_string(int(via)));
            Giro(c, via, n++);
        }
    }
}

} // namespace crash_postazioni
