// The "registri" workload's window line: May 2024's sales register 01 of the VAT
// register company printed final through frmRegistriIVA as the user asks it (the
// window on view offscreen, its print tool, the trial run, the destination dialog
// answered with a PDF file, the final run and the PDF in one transaction), rolled
// back after each measure; against the same reads and writes done bare through each
// engine's C API. Turns as the other workloads.
#include "BenchComune.h"
#include "RegistriIvaBench.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "SceltaPdf.h"
#include "controls/ActiveBar.h"
#include "core/clsDB.h"
#include "core/modFWRavo.h"
#include "print/frmKelmoDestinazioneStampa.h"
#include "ui/ScriptedUserInterface.h"
#include "client/vat/frmRegistriIVA.h"
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace ravo;
using namespace ravo::bench;

namespace {

namespace mrc = ravo::client::modRavoClient;

} // namespace

// Prepares the globals the window relies on, then hands two closures to InTurni, one driving the
// window and one running plain statements. Both must start from the same data, so each undoes its
// writes before returning, and each checks its own row counts so that a run which did too little
// stops the bench instead of giving a flattering time.
void ravo::bench::MisuraFinestraRegistri(db::Kind kind, int registrazioni, int turni) {
    Azienda az;
    if (!ApriAziendaRegistriIva(kind, registrazioni, az)) return;
    const db::ConnectionPtr& cn = az.cn;
    modRavoServer::cnGlobale = cn;
    modFWRavo::Decimali_importi = 2;
    QTemporaryDir home;
    if (!home.isValid()) Fallisci(QStringLiteral("no temporary folder"));
    // Kept before the variable is overwritten: a null array here means it was not set at all,
    // which the end of the function tells apart from set but empty.
    const QByteArray homePrima = qgetenv("RAVO_HOME");
    qputenv("RAVO_HOME", QFile::encodeName(home.path()));
    // QSettings::setPath affects only the QSettings objects made after it, so both formats are
    // redirected before the print parameters are loaded and the window is built.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path() + QStringLiteral("/settings"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path() + QStringLiteral("/settings"));
    client::modComuniRavo::CaricaParametriStampa();
    mrc::objDB = std::make_shared<clsDB>();
    mrc::objDB->cn = cn;
    mrc::clientID = Variant(QStringLiteral("BENCH"));
    const QString pdf = home.path() + QStringLiteral("/registro.pdf");
    // The number of lines both sides are checked against. The upper date is exclusive, so a line
    // of 31 May counts and one of 1 June does not.
    const long righe = long(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM [Prima Nota] WHERE [DataCompetenzaIVA] >= "
                                                      "'2024-05-01' AND [DataCompetenzaIVA] < '2024-06-01' AND "
                                                      "[TipoRegistroIva] = '1' AND [NumRegistroIva] = '01' AND "
                                                      "[TipoRigaIvaNormale] = 'I'"))
                                .toDouble());
    // Declared outside the closure because the summary printed after the turns needs it; it holds
    // the size from the latest window run.
    qint64 dimensione = 0;
    {
        // The inner block makes the window and the scripted interface go away before the database
        // object they may use is released below.
        ScriptedUserInterface ui;
        client::frmRegistriIVA w;
        w.show();
        QApplication::processEvents();
        auto finestra = [&]() -> double {
            // With the previous turn's file removed, a size above zero proves that this turn wrote
            // its own PDF.
            QFile::remove(pdf);
            w.txtAnno->setFocus();
            QApplication::processEvents();
            w.optTipoRegistro[0]->setChecked(true);
            w.optTipoStampa[1]->click();
            w.txtNumeroRegistro->setText(QStringLiteral("01"));
            w.txtMese->setText(QStringLiteral("05"));
            w.txtAnno->setText(QStringLiteral("2024"));
            QApplication::processEvents();
            mrc::objDB->Begin_Transazione();
            // Must exist before the print tool is triggered, because the destination dialog opens
            // and is answered while trigger() is still running.
            SceltaPdf scelta(pdf);
            const double s = Secondi([&] {
                w.acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuStampa"))->action()->trigger();
            });
            // Counted before the rollback, which takes the marks away. The query has no starting
            // date and no register number, so it may also count lines marked earlier or in other
            // registers; that is why the check below accepts more than righe but not fewer.
            const long marcate = long(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM [Prima Nota] WHERE "
                                                                "[TipoRegistroIva] = '1' AND [TipoRigaIvaNormale] = 'I' "
                                                                "AND substr([Stringa10indicatori], 1, 1) = 'R' AND "
                                                                "[DataCompetenzaIVA] < '2024-06-01'"))
                                          .toDouble());
            // Takes the marks and progressives back for the next turn; the PDF is outside the
            // transaction and stays to be measured.
            mrc::objDB->Rollback_Transazione();
            dimensione = QFile(pdf).size();
            if (scelta.mostrati != 1 || dimensione <= 0 || marcate < righe) {
                QStringList testi;
                for (const auto& m : ui.messages) testi << m.prompt;
                Fallisci(QStringLiteral("destination asked %1 times, PDF %2 bytes, %3 of %4 lines marked; messages: %5")
                             .arg(scelta.mostrati)
                             .arg(dimensione)
                             .arg(marcate)
                             .arg(righe)
                             .arg(testi.join(QStringLiteral(" | "))));
            }
            return s;
        };
        // The same work done bare, in one transaction rolled back: the trial run's and
        // the final run's reads (the register's body with the names and its sums, the
        // deferred-VAT sales register's body), then the final run's writes: the month's
        // lines marked printed, each code's month added to the year and period
        // progressives, the register's last final-print date.
        auto raw = [&]() -> double {
            long lette = 0, marcate = 0;
            const double s = Secondi([&] {
                auto g = az.grezzo();
                g->Esegui("BEGIN");
                const std::vector<Valore> p{Valore(QByteArray("2024-05-01")), Valore(QByteArray("2024-06-01")),
                                            Valore(QByteArray("1"))};
                const std::vector<Valore> differita{p[0], p[1], Valore(QByteArray("6"))};
                struct Somma {
                    QByteArray codice, imponibile, imposta;
                };
                std::vector<Somma> somme;
                // Two passes, for the trial and the final run. The sums are cleared in each, so
                // only the second pass's remain; otherwise every code would be posted twice below.
                // The line count is likewise overwritten, not added up.
                for (int corsa = 0; corsa < 2; ++corsa) {
                    lette = g->Scorri(kCorpoStampaRegistroIva, p);
                    somme.clear();
                    g->Scorri(kTotaliRegistroIva, p, [&](const std::vector<QByteArray>& r) {
                        somme.push_back({r[0], r[3], r[4]});
                    });
                    g->Scorri(kCorpoStampaRegistroIva, differita);
                }
                // Replaces only the first character of the indicators and keeps the rest: 'NAB'
                // becomes 'RAB', and a null becomes 'R'.
                marcate = g->Comando(
                    QStringLiteral("UPDATE [Prima Nota] SET [Stringa10indicatori] = 'R' || "
                                   "substr(coalesce([Stringa10indicatori], ''), 2) WHERE [DataCompetenzaIVA] >= ? "
                                   "AND [DataCompetenzaIVA] < ? AND [TipoRegistroIva] = ? AND [NumRegistroIva] = '01' "
                                   "AND coalesce([TipoRigaIvaNormale], '') = 'I'"),
                    p);
                const auto progressivo = [&](const QByteArray& fisso, const QByteArray& record, const QByteArray& codice,
                                             const QByteArray& imponibile, const QByteArray& imposta) {
                    // The amounts come first because the UPDATE's SET placeholders precede those
                    // of its WHERE; the INSERT takes the same five values with the keys first.
                    const std::vector<Valore> v{Valore(imponibile), Valore(imposta), Valore(fisso), Valore(record),
                                                Valore(codice)};
                    // Adds to the existing row, a null amount counting as zero. When no row was
                    // changed the key does not exist yet, and the INSERT creates it with these
                    // amounts.
                    if (g->Comando(QStringLiteral("UPDATE [Progressivi Registri Iva] SET [Imponibile] = "
                                                  "coalesce([Imponibile], 0) + ?, [IVA] = coalesce([IVA], 0) + ? "
                                                  "WHERE [IndicatoreFisso] = ? AND [IndTipoRecord] = ? AND "
                                                  "[TipoRegistroIva] = '1' AND [NumRegistroIva] = '01' AND [CodiceIva] = ?"),
                                   v) == 0)
                        g->Comando(QStringLiteral("INSERT INTO [Progressivi Registri Iva] ([IndicatoreFisso], "
                                                  "[IndTipoRecord], [TipoRegistroIva], [NumRegistroIva], [CodiceIva], "
                                                  "[Imponibile], [IVA]) VALUES (?, ?, '1', '01', ?, ?, ?)"),
                                   {Valore(fisso), Valore(record), Valore(codice), Valore(imponibile), Valore(imposta)});
                };
                // Each code is posted under two record types, so three codes make six calls, plus
                // the single one that follows.
                for (const Somma& m : somme)
                    for (const char* record : {"R", "D"}) progressivo("PI", record, m.codice, m.imponibile, m.imposta);
                // Adding zero leaves an existing row's amounts as they are, or creates the row at
                // zero.
                progressivo("P2", "R", "00", "0", "0");
                g->Esegui("ROLLBACK");
            });
            // The read must match exactly, since it covers one register and month.
            if (lette != righe || marcate < righe)
                Fallisci(QStringLiteral("the bare run read %1 and marked %2 of %3 lines").arg(lette).arg(marcate).arg(righe));
            return s;
        };
        const Mediane m = InTurni(turni, finestra, raw);
        std::printf("%-10s %-8s %5ld sales VAT lines, final through the window to PDF (%lld bytes)  window %6.3f s  "
                    "raw %6.3f s  ratio %.2f\n",
                    az.kind, "registri", righe, static_cast<long long>(dimensione), m.servizio, m.raw, m.ratio);
        std::fflush(stdout);
        w.close();
    }
    // The shared pointers are globals and would otherwise keep the connection alive after this
    // function returns.
    mrc::objDB.reset();
    mrc::clientID = Variant();
    modRavoServer::cnGlobale.reset();
    if (homePrima.isNull()) qunsetenv("RAVO_HOME");
    else qputenv("RAVO_HOME", homePrima);
}
