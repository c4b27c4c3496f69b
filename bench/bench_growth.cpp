// ravo-bench growth [workload] [sqlite|postgresql] [--turns N]: every workload that
// takes a size (or the one named) run at its default size and at four times it, each
// in a process of its own; for each figure line the two service times, the factor
// between them (a linear path stays near 4, a quadratic one nears 16), the bare
// side's factor and the two ratios. A workload whose four times exceeds its largest
// size runs at a quarter of its default and at the default.
#include "Workloads.h"
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <cstdio>
#include <vector>

namespace {

struct Dimensionato {
    const char* nome;
    const char* opzione;
    int predefinito, massimo;
};

// The workloads with a size: their option, default and largest value, as each usage says.
const std::vector<Dimensionato>& Dimensionati() {
    static const std::vector<Dimensionato> elenco = {
        {"allegati", "--lines", 100000, 2000000},       {"art21", "--rows", 100000, 2000000},
        {"assetbook", "--assets", 5000, 100000},         {"balances", "--lines", 1000000, 1999980},
        {"balancesheet", "--lines", 1000000, 1999980},   {"bankfile", "--transfers", 5000, 30000},
        {"billposting", "--bills", 10000, 99000},        {"bulkdelete", "--lines", 300000, 1999980},
        {"chartlisting", "--lines", 1000000, 1999980},   {"clifor", "--lines", 1000000, 1999980},
        {"compaction", "--lines", 300000, 1999980},      {"companycopy", "--lines", 300000, 1999980},
        {"companylist", "--count", 300, 3000},           {"deprun", "--assets", 5000, 100000},
        {"doccheck", "--count", 20000, 1000000},         {"einvoice", "--count", 1000, 50000},
        {"einvoicebrowse", "--files", 5000, 200000},     {"historyview", "--lines", 100000, 1000000},
        {"invoiceposting", "--invoices", 5000, 99000},   {"journalbook", "--lines", 300000, 1999980},
        {"journalsave", "--count", 10000, 99999},
        {"ledgercards", "--registrations", 150000, 999999}, {"ledgerview", "--lines", 100000, 800000},       {"listing", "--registrations", 60000, 99999},
        {"mail", "--mb", 20, 1000},
        {"posting", "--count", 99999, 99999},            {"rebuild", "--lines", 1000000, 1999980},
        {"receipts", "--days", 365, 3650},               {"statement", "--documents", 2000, 100000},
        {"transferexport", "--registrations", 60000, 99999},
        {"vatcommfile", "--docs", 100000, 1000000},      {"yearchange", "--lines", 1000000, 1600000},
        {"commgrid", "--operations", 50000, 400000},     {"datifatture", "--lines", 300000, 600000},
        {"openitems", "--duedates", 36000, 1000000},     {"pdf", "--pages", 5000, 100000},
        {"registri", "--registrations", 99999, 99999},   {"report", "--rows", 100000, 2000000},
        {"riprotocollazione", "--registrations", 15000, 99999},
        {"spesometro", "--registrations", 100000, 100000}, {"transferimport", "--count", 60000, 60000},
        {"vatsim", "--registrations", 99999, 99999},
    };
    return elenco;
}

struct Figura {
    QString etichetta;
    double secondi = -1, ratio = -1;
};

// A figure line's service time: the last time before its raw side ("raw", "bare"), or
// its first time, leaving out times in brackets; and its ratio.
Figura LeggiRiga(const QString& riga) {
    static const QRegularExpression tempo(QStringLiteral("(\\d+\\.\\d+) s\\b"));
    static const QRegularExpression ratio(QStringLiteral("ratio (\\d+\\.\\d+)"));
    Figura f;
    qsizetype crudo = riga.indexOf(QLatin1String(" raw"));
    if (crudo < 0) crudo = riga.indexOf(QLatin1String(" bare"));
    qsizetype dove = -1, fine = -1;
    for (auto it = tempo.globalMatch(riga); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (dove >= 0 && crudo >= 0 && m.capturedStart() > crudo) break;
        // A time in brackets is a part or a note of the figure, not its time.
        const QStringView prima = QStringView(riga).left(m.capturedStart());
        if (prima.count(u'(') > prima.count(u')')) continue;
        // "a s + b s": the parts of one time.
        const bool parte = fine >= 0 && riga.mid(fine, m.capturedStart() - fine).trimmed().startsWith(QLatin1Char('+'));
        f.secondi = (parte ? f.secondi : 0) + m.captured(1).toDouble();
        if (!parte) dove = m.capturedStart();
        fine = m.capturedEnd();
        if (crudo < 0) break;
    }
    if (const QRegularExpressionMatch m = ratio.match(riga); m.hasMatch()) f.ratio = m.captured(1).toDouble();
    if (f.secondi < 0) return f;
    // Its name: the words up to its size (kind, workload, mode), then the word before the time.
    const QStringList parole = riga.left(dove).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList nome;
    qsizetype i = 0;
    for (; i < parole.size() && !parole[i].front().isDigit(); ++i) nome << parole[i];
    if (i < parole.size() && !parole.last().front().isDigit()) nome << parole.last();
    f.etichetta = nome.join(QLatin1Char(' '));
    return f;
}

std::vector<Figura> Esegui(const Dimensionato& w, int dimensione, const QStringList& altri) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList argomenti{QString::fromLatin1(w.nome)};
    argomenti << altri << QString::fromLatin1(w.opzione) << QString::number(dimensione);
    p.start(QCoreApplication::applicationFilePath(), argomenti);
    std::vector<Figura> figure;
    if (!p.waitForStarted(-1)) return figure;
    p.waitForFinished(-1);
    const QStringList righe = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString& r : righe)
        if (Figura f = LeggiRiga(r); f.secondi >= 0) figure.push_back(f);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        std::fprintf(stderr, "growth: %s %s %d ended with code %d\n", w.nome, w.opzione, dimensione, p.exitCode());
    return figure;
}

} // namespace

int ravo::bench::Growth(const QStringList& argomenti) {
    QString solo;
    QStringList altri;
    for (int i = 0; i < argomenti.size(); ++i) {
        const QString a = argomenti[i].toLower();
        if (a == QLatin1String("sqlite") || a == QLatin1String("postgresql")) {
            altri << a;
        } else if (a == QLatin1String("--turns") && i + 1 < argomenti.size()) {
            altri << a << argomenti[++i];
        } else if (solo.isEmpty() && !a.startsWith(QLatin1Char('-'))) {
            solo = a;
        } else {
            std::fprintf(stderr, "usage: ravo-bench growth [workload] [sqlite|postgresql] [--turns N]\n");
            return 2;
        }
    }
    bool trovato = false;
    for (const Dimensionato& w : Dimensionati()) {
        if (!solo.isEmpty() && solo != QLatin1String(w.nome)) continue;
        trovato = true;
        const int base = 4 * w.predefinito <= w.massimo ? w.predefinito : w.predefinito / 4;
        const std::vector<Figura> a = Esegui(w, base, altri), b = Esegui(w, 4 * base, altri);
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        {
            // The bare side's own factor, from the two ratios: an engine that grows faster
            // than linear shows here, apart from what the services add.
            const double fattore = a[i].secondi > 0 ? b[i].secondi / a[i].secondi : 0.0;
            const double grezzo = a[i].ratio > 0 && b[i].ratio > 0 ? fattore * a[i].ratio / b[i].ratio : 0.0;
            std::printf("%-40s %s %8d %9.3f s  x4 %9.3f s  factor %5.2f (bare %5.2f)  ratio %5.2f -> %5.2f\n",
                        qPrintable(a[i].etichetta), w.opzione, base, a[i].secondi, b[i].secondi, fattore, grezzo,
                        a[i].ratio, b[i].ratio);
        }
        if (a.size() != b.size())
            std::printf("%-40s %zu figures at %d, %zu at %d\n", w.nome, a.size(), base, b.size(), 4 * base);
        std::fflush(stdout);
    }
    if (!trovato) {
        std::fprintf(stderr, "growth: %s takes no size; the workloads with one:", qPrintable(solo));
        for (const Dimensionato& w : Dimensionati()) std::fprintf(stderr, " %s", w.nome);
        std::fprintf(stderr, "\n");
        return 2;
    }
    return 0;
}
