// ravo-bench repair [--lines N] [--customers | --index]: the maintenance's own repair
// (clsMurvex::RiparaDatabaseJet, as the maintenance window calls it) of a file company of
// the program's definitions, every index of them, with a journal of N lines (default
// 300,000) and its 10,000 customers (520,000 lines make a company of 170 MB, 3,000,000 one
// of 980 MB), one leaf of the journal zeroed (with --customers one of the customers': the
// journal then untouched, copied by the engine whole; with --index one of the journal's
// largest index: its rows and other indexes copied, that index made again); against the engine's own copy of the same
// file undamaged (VACUUM INTO: the file made anew, every table and index). Each side runs in a process of its own, so its
// peak memory is its own. One line: the file's size, the seconds and peak resident
// memory of each side, "ratio X.XX" (repair/copy), and the three longest times the repair's
// status bar went without a new figure, each with the text it showed.
#include "Workloads.h"
#include "BenchComune.h"
#include "jetmaint/clsMurvex.h"
#include "jetmaint/modMurvex.h"
#include "db/ResultSet.h"
#include "runtime/VbRuntime.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <unistd.h>

using namespace ravo;
using namespace ravo::bench;

namespace {

// A side run in this process, its seconds and peak printed for the parent to read.
[[noreturn]] void Lato(const std::function<bool()>& lavoro) {
    bool ok = false;
    const double s = Secondi([&] { ok = lavoro(); });
    std::printf("%s %.3f %.1f\n", ok ? "ok" : "failed", s, MemoriaMiB("VmHWM:"));
    std::fflush(stdout);
    ::_exit(ok ? 0 : 1);
}

struct Misura {
    bool ok = false;
    double secondi = 0, picco = 0;
    QString pausa; // the repair's longest waits for a new figure, each with the text shown meanwhile
};

Misura InUnProcesso(const QStringList& argomenti) {
    QProcess p;
    // The repair's moments (RAVO_TEMPI) shown as they come.
    if (qEnvironmentVariableIsSet("RAVO_TEMPI")) p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("repair")} + argomenti);
    Misura m;
    if (!p.waitForFinished(-1)) return m;
    const QList<QByteArray> righe = p.readAllStandardOutput().trimmed().split('\n');
    for (const QByteArray& r : righe)
        if (r.startsWith("pausa ")) m.pausa = QString::fromUtf8(r.mid(6));
    const QList<QByteArray> parti = righe.last().split(' ');
    m.ok = p.exitCode() == 0 && parti.value(0) == "ok";
    m.secondi = parti.value(1).toDouble();
    m.picco = parti.value(2).toDouble();
    return m;
}

} // namespace

int ravo::bench::Repair(const QStringList& argomenti) {
    if (argomenti.value(0) == QLatin1String("--esegui-riparazione"))
        Lato([&] {
            clsMurvex murvex;
            QStringList trovato;
            std::vector<db::TabellaRecuperata> recuperate;
            // Its progress given a status bar, as the window gives it: the three longest times
            // between two figures (from the start to the first), each with the text shown meanwhile.
            QElapsedTimer orologio;
            orologio.start();
            QString figura, ferma = QStringLiteral("(start)");
            qint64 cambiata = 0;
            std::vector<std::pair<qint64, QString>> pause;
            const auto barra = [&](const QString& t, int) {
                const qsizetype meno = t.lastIndexOf(QStringLiteral(" - "));
                const QString f = t.endsWith(QLatin1Char('%')) && meno > 0 ? t.mid(meno + 3) : t;
                if (f == figura) return;
                const qint64 ora = orologio.elapsed();
                if (qEnvironmentVariableIsSet("RAVO_TEMPI")) std::fprintf(stderr, "figura %.3f %s\n", double(ora) / 1000.0, qPrintable(t));
                pause.emplace_back(ora - cambiata, ferma);
                std::sort(pause.begin(), pause.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
                if (pause.size() > 3) pause.pop_back();
                figura = f;
                cambiata = ora;
                ferma = t;
            };
            const bool ok =
                murvex.RiparaDatabaseJet(argomenti.value(1), QString(), &trovato, &recuperate, QString(), barra) &&
                !recuperate.empty();
            QStringList viste;
            for (const auto& [ms, testo] : pause)
                viste << QStringLiteral("%1 s at \"%2\"").arg(double(ms) / 1000.0, 0, 'f', 2).arg(testo);
            std::printf("pausa %s\n", qPrintable(viste.join(QStringLiteral(", "))));
            std::fprintf(stderr, "D %s\n", qPrintable(murvex::DescrizioneRecupero(recuperate).replace(QLatin1Char('\r'), QLatin1Char('\n'))));
            return ok;
        });
    if (argomenti.value(0) == QLatin1String("--esegui-copia"))
        Lato([&] {
            // The file made anew by the engine, every table and index written again.
            sqlite3* da = nullptr;
            sqlite3_stmt* st = nullptr;
            const QByteArray a = QFile::encodeName(argomenti.value(2));
            bool ok = sqlite3_open_v2(QFile::encodeName(argomenti.value(1)).constData(), &da, SQLITE_OPEN_READONLY, nullptr) ==
                          SQLITE_OK &&
                      sqlite3_prepare_v2(da, "VACUUM INTO ?", -1, &st, nullptr) == SQLITE_OK &&
                      sqlite3_bind_text(st, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT) == SQLITE_OK &&
                      sqlite3_step(st) == SQLITE_DONE;
            sqlite3_finalize(st);
            sqlite3_close(da);
            return ok;
        });
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "repair [--lines N] [--customers | --index]", {QStringLiteral("--lines")},
                        {QStringLiteral("--customers"), QStringLiteral("--index")}, a))
        return 2;
    const QString guasta = a.soli.contains(QStringLiteral("--customers")) ? QStringLiteral("Anagrafica Clienti")
                           : a.soli.contains(QStringLiteral("--index"))   ? QStringLiteral("Prima Nota_SchedaCliFor")
                                                                           : QStringLiteral("Prima Nota");
    // Up to a company of a little over 1 GB (3,000,000 lines make 980 MB).
    const int righe = std::clamp(a.numero(QStringLiteral("--lines"), 300000), 1000, 4000000);
    return EseguiMisure([&] {
        Azienda az;
        if (!ApriAzienda(db::Kind::SQLite, QStringLiteral("bench_repair"), QStringLiteral("RavoBenchRiparazione%1").arg(righe),
                         [righe](const db::ConnectionPtr& cn) { GiornaleClienti(cn, righe); }, az))
            return;
        const QString file = CartellaBench() + QStringLiteral("/bench_repair.mdb");
        const long linee = vb::CLng(az.cn->Scalar(QStringLiteral("SELECT count(*) FROM [Prima Nota]")));
        az.cn->Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        qint64 foglia = 0, pagina = 4096;
        {
            db::ResultSet rs;
            az.cn->Query(QStringLiteral("SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY pageno"),
                         {Variant(guasta)}, rs);
            foglia = rs.rows ? rs.at(rs.rows / 2, 0).toLong() : 0;
            pagina = vb::CLng(az.cn->Scalar(QStringLiteral("PRAGMA page_size")));
        }
        az.cn->Close();
        az.cn.reset();
        if (foglia == 0) Fallisci(QStringLiteral("%1 has no leaf").arg(guasta));
        const QString guasto = CartellaBench() + QStringLiteral("/bench_repair-guasto.mdb");
        const QString copia = CartellaBench() + QStringLiteral("/bench_repair-copia.mdb");
        const auto pulisci = [&] {
            murvex::RimuoviArchivioEAccessori(guasto);
            for (const QString& f : {copia, guasto.chopped(4) + QStringLiteral("-DANNEGGIATO.BAK")}) QFile::remove(f);
        };
        pulisci();
        if (!QFile::copy(file, guasto)) Fallisci(QStringLiteral("the damaged copy could not be made"));
        {
            // The damaged copy on disk before either side runs, as a company's file is (the
            // undamaged one the engine's checkpoint synced): the repair does not pay for writing
            // back what this set-up wrote.
            QFile f(guasto);
            if (!f.open(QIODevice::ReadWrite) || !f.seek((foglia - 1) * pagina) ||
                f.write(QByteArray(int(pagina), '\0')) != pagina || !f.flush() || ::fsync(f.handle()) != 0)
                Fallisci(QStringLiteral("the leaf could not be zeroed"));
        }
        const Misura copiaMotore = InUnProcesso({QStringLiteral("--esegui-copia"), file, copia});
        const Misura riparazione = InUnProcesso({QStringLiteral("--esegui-riparazione"), guasto});
        pulisci();
        if (!copiaMotore.ok) Fallisci(QStringLiteral("the engine's copy failed"));
        if (!riparazione.ok) Fallisci(QStringLiteral("the repair failed"));
        std::printf("%-10s %-12s %ld lines %6.1f MB  a leaf of %s zeroed  repair %7.2f s peak %6.1f MiB  engine copy %7.2f s "
                    "peak %6.1f MiB  ratio %.2f  longest without a new figure %s\n",
                    "SQLite", "repair", linee, double(QFileInfo(file).size()) / 1e6, qPrintable(guasta), riparazione.secondi, riparazione.picco,
                    copiaMotore.secondi, copiaMotore.picco, riparazione.secondi / std::max(1e-6, copiaMotore.secondi),
                    qPrintable(riparazione.pausa.isEmpty() ? QStringLiteral("-") : riparazione.pausa));
        std::fflush(stdout);
    });
}
