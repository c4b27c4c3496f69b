// ravo-bench alignment [--lines N] [--steps]: the realignment of a file company to the program's
// prototype (clsMurvex::EseguiAllineamentoArchivi, what a user meets at the first opening
// after an update) over the synthetic company with a journal of N lines (default
// 300,000) and its 10,000 customers, one of the journal's columns missing and its
// description shorter, so that the largest table is made anew with its indexes, against
// the engine's own VACUUM INTO of the same file.
// File kind only. One line ending in "ratio X.XX" (alignment/engine), with the file's
// size, the seconds of each side and the peak resident memory of each (VmHWM, started
// again before each side): run at two sizes, the alignment's peak does not follow the file.
// Its progress as shown: how many percentages, the longest wait for a new one. Some
// 520,000 lines make a company of 170 MB, 3,100,000 one of 1 GB; --steps prints each
// text shown, with its time.
#include "Workloads.h"
#include "BenchComune.h"
#include "jetmaint/clsMurvex.h"
#include "schema/DdlGenerator.h"
#include "schema/ProjectSchema.h"
#include "runtime/VbRuntime.h"
#include "db/sqlite/RegistroLog.h"
#include "ui/ScriptedUserInterface.h"
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

using namespace ravo;
using namespace ravo::bench;

namespace {

void RiprendiPicco() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

void RimuoviFile(const QString& f) {
    for (const char* s : {"", "-wal", "-shm", "-journal"}) QFile::remove(f + QLatin1String(s));
    for (const char* s : {".registro-log", ".allineamento"})
        QFile::remove(QFileInfo(f).absolutePath() + QStringLiteral("/.") + QFileInfo(f).fileName() + QLatin1String(s));
}

} // namespace

int ravo::bench::Alignment(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "alignment [--lines N] [--steps]", {QStringLiteral("--lines")}, {QStringLiteral("--steps")}, a))
        return 2;
    const bool mostraPassi = a.soli.contains(QStringLiteral("--steps"));
    const int righe = std::clamp(a.numero(QStringLiteral("--lines"), 300000), 1000, 9999900);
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
            // An older form of the journal: one column fewer (added in place) and a shorter
            // description, which makes the table anew with its ten indexes.
            const db::ConnectionPtr c = db::Connection::OpenFile(azienda);
            c->Execute(QStringLiteral("ALTER TABLE [Prima Nota] DROP COLUMN [NoteRegistrazione]"));
            c->Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            c->Close();
            // The declared length is only the schema's text, which the data layer lets no
            // statement write: changed by the bare engine, as a tool would.
            db::registrolog::PrimaDiUnoStrumento(azienda);
            sqlite3* motoreNudo = nullptr;
            const bool ok = sqlite3_open_v2(QFile::encodeName(azienda).constData(), &motoreNudo, SQLITE_OPEN_READWRITE, nullptr) ==
                                SQLITE_OK &&
                            sqlite3_exec(motoreNudo,
                                         "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, "
                                         "'\"DescrizioneSupplem\" TEXT(20)', '\"DescrizioneSupplem\" TEXT(10)') "
                                         "WHERE name = 'Prima Nota'; PRAGMA writable_schema = OFF;",
                                         nullptr, nullptr, nullptr) == SQLITE_OK &&
                            sqlite3_total_changes(motoreNudo) == 1;
            sqlite3_close(motoreNudo);
            db::registrolog::DopoUnoStrumento(azienda);
            if (!ok) Fallisci(QStringLiteral("the journal's description was not made shorter"));
        }
        const qint64 byte = QFileInfo(azienda).size();
        ScriptedUserInterface ui;
        clsMurvex m;
        m.TaciErroreAllineamento = true;
        RiprendiPicco();
        const double primaAllineamento = MemoriaMiB("VmRSS:");
        QStringList passi;
        bool fatto = false;
        // The progress as the user sees it: the longest wait for a new figure, and a
        // figure that goes back.
        QElapsedTimer orologio;
        qint64 ultimo = 0, attesaMassima = 0;
        int percento = -1, figure = 0;
        bool indietro = false;
        const auto barra = [&](const QString& t, int) {
            passi << t;
            if (mostraPassi) std::fprintf(stderr, "%8.3f s  %s\n", double(orologio.elapsed()) / 1000.0, qPrintable(t));
            static const QRegularExpression re(QStringLiteral(" - (\\d+)%$"));
            const QRegularExpressionMatch m = re.match(t);
            if (!m.hasMatch()) return;
            const int p = m.captured(1).toInt();
            if (p < percento) indietro = true;
            if (p == percento) return;
            percento = p;
            ++figure;
            attesaMassima = std::max(attesaMassima, orologio.elapsed() - ultimo);
            ultimo = orologio.elapsed();
        };
        orologio.start();
        const double allineamento = Secondi([&] { fatto = m.EseguiAllineamentoArchivi(barra, prototipo, azienda, QString()); });
        attesaMassima = std::max(attesaMassima, orologio.elapsed() - ultimo);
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
        if (indietro) Fallisci(QStringLiteral("the alignment's percentage went back"));
        std::printf("%-10s %-10s %ld lines %7.1f MB  alignment %7.2f s (%d figures shown, longest wait %.2f s), peak resident "
                    "%6.1f MB (from %6.1f)  engine VACUUM INTO %6.2f s, peak %6.1f MB (from %6.1f)  ratio %.2f\n",
                    "SQLite", "alignment", linee, double(byte) / 1e6, allineamento, figure, double(attesaMassima) / 1000.0,
                    piccoAllineamento, primaAllineamento, copia, piccoMotore, primaMotore, allineamento / copia);
        std::fflush(stdout);
        RimuoviFile(motore);
        RimuoviFile(azienda);
        RimuoviFile(prototipo);
    });
}
