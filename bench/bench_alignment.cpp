// ravo-bench alignment [--lines N]: the realignment of a file company to the program's
// prototype (clsMurvex::EseguiAllineamentoArchivi, what a user meets at the first opening
// after an update) over the synthetic company with a journal of N lines (default
// 300,000) and its 10,000 customers, one of the journal's columns missing so that the
// largest table is made anew, against the engine's own VACUUM INTO of the same file.
// File kind only. One line ending in "ratio X.XX" (alignment/engine), with the file's
// size, the seconds of each side and the peak resident memory of each (VmHWM, started
// again before each side): run at two sizes, the alignment's peak does not follow the file.
#include "Workloads.h"
#include "BenchComune.h"
#include "jetmaint/clsMurvex.h"
#include "schema/DdlGenerator.h"
#include "schema/ProjectSchema.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstring>

using namespace ravo;
using namespace ravo::bench;

namespace {

void RiprendiPicco() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

void RimuoviFile(const QString& f) {
    for (const char* s : {"", "-wal", "-shm", "-journal"}) QFile::remove(f + QLatin1String(s));
    QFile::remove(QFileInfo(f).absolutePath() + QStringLiteral("/.") + QFileInfo(f).fileName() + QStringLiteral(".registro-log"));
}

} // namespace

int ravo::bench::Alignment(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "alignment [--lines N]", {QStringLiteral("--lines")}, {}, a)) return 2;
    const int righe = std::clamp(a.numero(QStringLiteral("--lines"), 300000), 1000, 1999980);
    return EseguiMisure([&] {
        const QString prototipo = CartellaBench() + QStringLiteral("/bench_alignment-prototipo.mdb");
        const QString azienda = CartellaBench() + QStringLiteral("/bench_alignment-azienda.mdb");
        const QString motore = CartellaBench() + QStringLiteral("/bench_alignment-motore.mdb");
        long linee = 0;
        {
            Azienda az;
            if (!ApriAzienda(db::Kind::SQLite, QStringLiteral("bench_alignment"), QStringLiteral("RavoBenchAllineamento%1").arg(righe),
                             [righe](const db::ConnectionPtr& cn) { GiornaleClienti(cn, righe); }, az))
                return;
            linee = vb::CLng(az.cn->Scalar(QStringLiteral("SELECT count(*) FROM [Prima Nota]")));
            az.cn->Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            // The program's prototype: a new file of its definitions.
            RimuoviFile(prototipo);
            {
                const db::ConnectionPtr p = db::Connection::CreateFile(prototipo);
                schema::applySchema(*p, schema::projectSchema(), true);
                p->Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
                p->Close();
            }
            // The company before the update: a copy without one of the journal's columns.
            RimuoviFile(azienda);
            az.cn->Execute(QStringLiteral("VACUUM INTO ?"), {Variant(azienda)});
            az.cn->Close();
        }
        {
            const db::ConnectionPtr c = db::Connection::OpenFile(azienda);
            c->Execute(QStringLiteral("ALTER TABLE [Prima Nota] DROP COLUMN [NoteRegistrazione]"));
            c->Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            c->Close();
        }
        const qint64 byte = QFileInfo(azienda).size();
        ScriptedUserInterface ui;
        clsMurvex m;
        m.TaciErroreAllineamento = true;
        RiprendiPicco();
        const double primaAllineamento = MemoriaMiB("VmRSS:");
        QStringList passi;
        bool fatto = false;
        const double allineamento = Secondi([&] {
            fatto = m.EseguiAllineamentoArchivi([&passi](const QString& t, int) { passi << t; }, prototipo, azienda, QString());
        });
        const double piccoAllineamento = MemoriaMiB("VmHWM:");
        if (!fatto) Fallisci(QStringLiteral("the alignment failed: %1").arg(m.MessaggioAllineamento));
        {
            const db::ConnectionPtr c = db::Connection::OpenFile(azienda);
            if (vb::CLng(c->Scalar(QStringLiteral("SELECT count(*) FROM [Prima Nota]"))) != linee)
                Fallisci(QStringLiteral("the aligned company lost journal lines"));
            c->Execute(QStringLiteral("SELECT [NoteRegistrazione] FROM [Prima Nota] LIMIT 1"));
            c->Close();
        }
        // The engine alone: the same file copied whole by its own VACUUM INTO.
        RimuoviFile(motore);
        RiprendiPicco();
        const double primaMotore = MemoriaMiB("VmRSS:");
        const double copia = Secondi([&] {
            const db::ConnectionPtr c = db::Connection::OpenFileWithoutLog(azienda);
            c->Execute(QStringLiteral("VACUUM INTO ?"), {Variant(motore)});
            c->Close();
        });
        const double piccoMotore = MemoriaMiB("VmHWM:");
        std::printf("%-10s %-10s %ld lines %7.1f MB  alignment %7.2f s (%lld steps shown), peak resident %6.1f MB "
                    "(from %6.1f)  engine VACUUM INTO %6.2f s, peak %6.1f MB (from %6.1f)  ratio %.2f\n",
                    "SQLite", "alignment", linee, double(byte) / 1e6, allineamento, static_cast<long long>(passi.size()),
                    piccoAllineamento, primaAllineamento, copia, piccoMotore, primaMotore, allineamento / copia);
        std::fflush(stdout);
        RimuoviFile(motore);
        RimuoviFile(azienda);
        RimuoviFile(prototipo);
    });
}
