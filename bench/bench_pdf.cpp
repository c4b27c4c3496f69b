// ravo-bench pdf [--pages N]: a long fixed-width print (the journal book of a year,
// N pages, default 5,000) drawn line by line through clsKelmo, as the text prints
// do, and written to PDF; then the same lines drawn straight onto QPdfWriter.
// Ratio = print object / direct.
#include "Workloads.h"
#include "BenchComune.h"
#include "print/PageRenderer.h"
#include "print/clsKelmo.h"
#include <QFile>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace ravo::bench {

namespace {

constexpr int kRighe = 110;
constexpr float kFont = 6.5f;   // 110 lines of 6.5 points fit A4 below the 5 mm offset

double secondi(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double piccoMemoriaMB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// 131 columns: date, number, description, amounts; a thousand different lines.
std::vector<QString> righeMastrino()
{
    std::vector<QString> righe;
    for (int i = 0; i < 1000; ++i) {
        QString r = QStringLiteral("%1/%2/2026 %3 %4 %5 %6")
                        .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                        .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                        .arg(i + 1, 6)
                        .arg(QStringLiteral("Fattura n. %1 cliente %2").arg(i * 7).arg(i % 97), -50)
                        .arg(QStringLiteral("%1,%2").arg(i * 13).arg(i % 100, 2, 10, QLatin1Char('0')), 20)
                        .arg(QStringLiteral("%1,00").arg(i * 31), 20);
        righe.push_back(r.leftJustified(131, QLatin1Char(' '), true));
    }
    return righe;
}

} // namespace

qint32 DisegnaPdf(int pagine, const QString& file)
{
    const std::vector<QString> righe = righeMastrino();
    client::clsKelmo k;
    auto impostaPagina = [&] {
        k.setCurrentX(0);
        k.setCurrentY(0);
        k.setScaleMode(6);
        k.setFontName(QStringLiteral("Courier New"));
        k.setFontSize(kFont);
    };
    k.StartDoc();
    impostaPagina();
    k.setOffsetX(7);
    k.setOffsetY(5);
    size_t n = 0;
    for (int p = 0; p < pagine; ++p) {
        if (p > 0) {
            k.NewPage();
            impostaPagina();
        }
        for (int r = 0; r < kRighe; ++r)
            k.DrawText(righe[n++ % righe.size()]);
    }
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || !client::print::ScriviPdf(k.Documento(), out, nullptr))
        return -1;
    return k.Pages();
}

int Pdf(const QStringList& argomenti)
{
    Argomenti a;
    // A kind named (as growth passes it on) changes nothing: the print uses no database.
    if (!LeggiArgomenti(argomenti, "pdf [--pages N]", {QStringLiteral("--pages")}, {}, a))
        return 2;
    const int pagine = std::clamp(a.numero(QStringLiteral("--pages"), 5000), 1, 100000);
    QTemporaryDir dir;
    qputenv("RAVO_HOME", QFile::encodeName(dir.path()));
    const std::vector<QString> righe = righeMastrino();

    // Through the print object, as the text print draws: then its PDF.
    const auto t0 = std::chrono::steady_clock::now();
    const qint32 pagineFatte = DisegnaPdf(pagine, dir.filePath(QStringLiteral("kelmo.pdf")));
    if (pagineFatte < 0)
        return 1;
    const double tKelmo = secondi(t0);
    const double picco = piccoMemoriaMB();
    if (pagineFatte != pagine) {
        std::fprintf(stderr, "pdf: %d pages expected, %d drawn\n", pagine, pagineFatte);
        return 1;
    }

    // The same lines straight onto QPdfWriter.
    const auto t1 = std::chrono::steady_clock::now();
    {
        QPdfWriter w(dir.filePath(QStringLiteral("diretto.pdf")));
        w.setResolution(1440);
        w.setPageSize(QPageSize(QPageSize::A4));
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&w);
        QFont f(QStringLiteral("Courier New"));
        f.setPointSizeF(kFont);
        painter.setFont(f);
        const double ascent = painter.fontMetrics().ascent();
        const double passo = client::clsKelmo::PassoRiga(kFont);
        size_t n = 0;
        for (int p = 0; p < pagine; ++p) {
            if (p > 0)
                w.newPage();
            for (int r = 0; r < kRighe; ++r)
                painter.drawText(QPointF(396.9, 283.5 + r * passo + ascent), righe[n++ % righe.size()]);
        }
    }
    const double tDiretto = secondi(t1);

    std::printf("pdf %6d pages of %d lines  print %7.3f s (%.0f pages/s), peak memory %.0f MB; "
                "QPdfWriter directly %7.3f s (%.0f pages/s)  ratio %.2f\n",
                pagine, kRighe, tKelmo, pagine / tKelmo, picco, tDiretto, pagine / tDiretto, tKelmo / tDiretto);
    return 0;
}

} // namespace ravo::bench
