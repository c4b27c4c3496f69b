// ravo-bench listing [sqlite|postgresql] [--registrations N]: the journal listing over
// a journal of N five-line registrations (60,000 by default, 1,000 to 99,999: 300,000 lines): the work table and the text print
// through clsStampaPrimaNota, against the bare selection with the same joins, read
// once for each form straight through each engine's C API, in turns (--turns,
// default 5). One line per database kind ending in "ratio X.XX" (the median
// services/raw); then a second line per kind for the
// same listing asked through the journal print dialog on view (offscreen), once as
// a report and once as text, each sent to the preview, against the same selection.
#include "Workloads.h"
#include "BenchComune.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "core/clsDB.h"
#include "journal/clsStampaPrimaNota.h"
#include "listings/frmStampaPrimaNota.h"
#include "print/ReportLayout.h"
#include "print/clsKelmo.h"
#include "print/frmKelmoDestinazioneStampa.h"
#include "runtime/RuntimeError.h"
#include "ui/ScriptedUserInterface.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

using namespace ravo;
using namespace ravo::bench;

namespace {

// kRegistrazioni is only the default that --registrations replaces, while kRighe holds for every
// run. The row counts checked later are read back from the journal, not computed from these two.
constexpr int kRegistrazioni = 60000, kRighe = 5;

// Takes the services' progress messages and only counts them, so no drawing of a status bar enters
// the measured seconds.
struct BarraMuta : modRavoServer::BarraStato {
    long messaggi = 0;
    void MsgBar(const QString&, int) override { ++messaggi; }
};

// Answers with fixed company data without touching the database; the fields with no value come
// back as empty strings.
struct AziendaBench : FonteDatiFiscali {
    bool GetDatiFiscaliAzienda(Variant& a, Variant& b, Variant& c, Variant& d, Variant& e, Variant& f, Variant& g,
                               Variant& h, Variant& i, Variant& j, Variant& k) override {
        a = Variant("AZIENDA DI PROVA SRL");
        b = c = d = e = j = Variant("");
        f = Variant("Via Roma 1");
        g = Variant("20100");
        h = Variant("Milano");
        i = Variant("MI");
        k = Variant("01234567890");
        return true;
    }
};

// The left joins keep a journal line that has no matching account, causale, VAT code or name, and
// Misura relies on it: the rows read must equal the journal's. A join that matched twice would
// break that count too. An account is split 2+2+3, so 0201001 looks up '02', '01' and '001'. The
// same code is looked up among customers and suppliers, and the CASE takes the supplier's name
// only for 'F'. The placeholders are, in order, first date, end date (excluded), first number and
// last number (included).
const QString kSelezione = QStringLiteral(
    "SELECT P.[DataRegistrazione], P.[NumeroRegistrazione], P.[TipoRigaIvaNormale], P.[NumRigaAVideo], "
    "P.[DataCompetenza], P.[DataDocumento], P.[NumeroDocumento], P.[SerieDocumento], P.[NumeroDiProtocollo], "
    "P.[DataCompetenzaIVA], P.[CodiceCausale], CC.[DescrizioneCausale], P.[DescrizioneSupplem], P.[Imponibile], "
    "P.[CodiceIva], CI.[Percentuale indetraibilità], P.[NumRegistroIva], P.[DareAvere], P.[ImportoMovimento], "
    "P.[ContoPrimaNota], DS.[Descrizione], P.[IndClienteFornitore], P.[CodClienteFornitore], "
    "CASE WHEN P.[IndClienteFornitore] = 'F' THEN AF.[Ragione Sociale] ELSE AC.[Ragione Sociale] END "
    "FROM [Prima Nota] P "
    "LEFT JOIN [Piano Dei Conti] DS ON DS.[Gruppo] = substr(P.[ContoPrimaNota], 1, 2) "
                "AND DS.[Conto] = substr(P.[ContoPrimaNota], 3, 2) AND DS.[Sottoconto] = substr(P.[ContoPrimaNota], 5, 3) "
                "AND DS.[Conto] <> '' AND DS.[Sottoconto] <> '' "
    "LEFT JOIN [Causali Contabili] CC ON CC.[CodiceCausale] = P.[CodiceCausale] "
    "LEFT JOIN [Codici Iva] CI ON CI.[Codice IVA] = P.[CodiceIva] "
    "LEFT JOIN [Anagrafica Clienti] AC ON AC.[Codice Cliente] = P.[CodClienteFornitore] "
    "LEFT JOIN [Anagrafica Fornitori] AF ON AF.[Codice Cliente] = P.[CodClienteFornitore] "
    "WHERE P.[DataRegistrazione] >= ? AND P.[DataRegistrazione] < ? AND P.[NumeroRegistrazione] >= ? "
    "AND P.[NumeroRegistrazione] <= ? "
    "ORDER BY P.[DataRegistrazione], P.[NumeroRegistrazione], P.[TipoRigaIvaNormale], P.[NumRigaAVideo], P.[DareAvere]");

namespace mrc = ravo::client::modRavoClient;

// The print destination dialog answered with the preview whenever it shows.
class SceltaAnteprima {
public:
    // The print action does not return while the destination dialog is open, so the caller cannot
    // answer it in sequence. The timer does it from inside the dialog's own event loop; the object
    // must therefore exist before the print is triggered.
    SceltaAnteprima() {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* f = qobject_cast<client::frmKelmoDestinazioneStampa*>(QApplication::activeModalWidget());
            // With no modal window, or another kind of window, the cast gives null and the tick
            // does nothing. The property marks a dialog already answered, because further ticks
            // may arrive while it is still open.
            if (!f || f->property("scelto").toBool()) return;
            // Set before the clicks, since triggering the OK tool may run events and let the timer
            // fire again on the same dialog.
            f->setProperty("scelto", true);
            // The button and the bar are found by object name, so these strings must follow the
            // names given in the dialog.
            f->findChild<QRadioButton*>(QStringLiteral("optTipoStampa(1)"))->click();
            f->findChild<ActiveBar*>(QStringLiteral("acbControlli"))
                ->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuOk"))
                ->action()
                ->trigger();
            ++mostrati;
        });
        m_timer.start();
    }
    int mostrati = 0;

private:
    // Destroying the timer also drops its connection, so the lambda's captured this is not used
    // after the object is gone.
    QTimer m_timer;
};

// The listing through frmStampaPrimaNota as the user asks it: the dialog on view,
// its print tool, the destination dialog, the report or the text print-out to the
// preview (which counts the pages it gets). The seconds of the two paths.
double MisuraDialogo(const db::ConnectionPtr& cn, long righe, long& pagineReport, long& pagineTesto, double& report) {
    QTemporaryDir home;
    if (!home.isValid()) Fallisci(QStringLiteral("no temporary folder"));
    // A null array means the variable was not set, which differs from set but empty; the restore
    // at the end depends on the difference.
    const QByteArray homePrima = qgetenv("RAVO_HOME");
    qputenv("RAVO_HOME", QFile::encodeName(home.path()));
    // The print settings as the program loads them at its start, from settings of the run's own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path() + QStringLiteral("/settings"));
    // setPath acts on one format at a time and only on QSettings objects created afterwards, so
    // both calls come before the print settings are loaded.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path() + QStringLiteral("/settings"));
    client::modComuniRavo::CaricaParametriStampa();
    // The journal layout is expected in the RAVO_HOME folder after this call, which is why the
    // variable is set first.
    client::print::AggiornaLayout(QString(), QString());
    if (!QFile::exists(home.path() + QStringLiteral("/Stampa prima nota.xml")))
        Fallisci(QStringLiteral("the journal layout is not beside the program (share/ravo/layout)"));
    mrc::objDB = std::make_shared<clsDB>();
    mrc::objDB->cn = cn;
    mrc::clientID = Variant(QStringLiteral("BENCH"));
    long pagine = 0;
    // The handler holds a reference to the local pagine, so it must be replaced before this
    // function returns. It adds up, in case one print reaches the preview more than once.
    client::clsKelmo::RegistraGestoreDestinazione(1, [&pagine](client::clsKelmo& k, QWidget*) {
        pagine += k.Documento().PageCount();
    });
    double secondi = 0;
    {
        // A message would stop the run: it is recorded and ends the workload.
        ScriptedUserInterface ui;
        // Declared after ui and so destroyed before it: the scripted interface outlives the
        // window.
        client::frmStampaPrimaNota w;
        w.show();
        QApplication::processEvents();
        // Runs one print, adds its time to secondi and returns its pages. The bool parameter hides
        // the outer double of the same name, which is assigned only outside this lambda.
        auto stampa = [&](bool report) {
            w.chkStampaFormatoReport->setChecked(report);
            pagine = 0;
            SceltaAnteprima scelta;
            secondi += Secondi([&] {
                // The destination dialog is opened and answered within this call, so the time
                // covers the whole path from the print tool to the preview handler.
                w.acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuStampa"))->action()->trigger();
            });
            // Exactly one destination dialog and no message: anything else means the print took
            // another path and its time would not be comparable.
            if (scelta.mostrati != 1 || !ui.messages.empty()) {
                QStringList testi;
                for (const auto& m : ui.messages) testi << m.prompt;
                Fallisci(QStringLiteral("the destination was asked %1 times; messages: %2")
                             .arg(scelta.mostrati)
                             .arg(testi.join(QStringLiteral(" | "))));
            }
            return pagine;
        };
        pagineReport = stampa(true);
        // At this point secondi holds the report alone; the text print is added later. With 3 s
        // for the report and 2 s for the text, report is 3 and the function returns 5.
        report = secondi;
        // Counted between the two prints, outside the timing, so the rows are those present after
        // the report. Only the rows under this computer's name count.
        const long tabella = long(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [ClientName] = ?")
                                                 .arg(clsStampaPrimaNota::TabellaElaborazione),
                                             {Variant(client::modComuniRavo::GetNomeComputer())})
                                      .toDouble());
        if (tabella != righe) Fallisci(QStringLiteral("the dialog's work table holds %1 rows").arg(tabella));
        pagineTesto = stampa(false);
        if (pagineReport <= 0 || pagineTesto <= 0)
            Fallisci(QStringLiteral("the preview got %1 report and %2 text pages").arg(pagineReport).arg(pagineTesto));
        w.chkStampaFormatoReport->setChecked(false);
        w.close();
    }
    // Replaces the handler with an empty one, dropping the reference to pagine before it goes out
    // of scope.
    client::clsKelmo::RegistraGestoreDestinazione(1, {});
    cn->Execute(QStringLiteral("DELETE FROM [Elaborazione stampa prima nota]"));
    mrc::objDB.reset();
    mrc::clientID = Variant();
    if (homePrima.isNull()) qunsetenv("RAVO_HOME");
    else qputenv("RAVO_HOME", homePrima);
    return secondi;
}

// Fills the journal once, then times the services and the dialog in two separate series against
// the same raw selection, and empties the journal at the end.
void Misura(const char* kind, const db::ConnectionPtr& cn, const FabbricaGrezzo& grezzo, int turni, int registrazioni) {
    RiempiPrimaNota(cn, registrazioni, kRighe);
    const long righe = long(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM [Prima Nota]")).toDouble());
    const QString file = QDir::tempPath() + QStringLiteral("/ravo-bench-listing-%1.txt").arg(QString::fromLatin1(kind));
    // These outlive the lambda and are overwritten at each turn, so the printed parts are the last
    // run's and need not add up to the median beside them.
    double tabella = 0, testo = 0;
    qint64 dimensione = 0;
    auto servizi = [&] {
        clsStampaPrimaNota sp;
        sp.cn = cn;
        BarraMuta barra;
        AziendaBench azienda;
        // Stands for a filter left blank. The count below requires every journal line to get
        // through, so none of these arguments may narrow the listing.
        const Variant vuoto{QString()};
        tabella = Secondi([&] {
            sp.MakeStampaPrimaNota(barra, QStringLiteral("BENCH"), &azienda, vuoto, vuoto, vuoto, vuoto, vuoto, vuoto, vuoto,
                                   Variant(false), vuoto, vuoto, vuoto, vuoto, vuoto);
        });
        const long scritte =
            long(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM [Elaborazione stampa prima nota]")).toDouble());
        if (scritte != righe) Fallisci(QStringLiteral("the work table holds %1 rows").arg(scritte));
        testo = Secondi([&] {
            sp.StampaPrimaNotaTesto(barra, azienda, Variant(QString(40, QLatin1Char('X'))), Variant("01234567890"), file,
                                    vuoto, vuoto, vuoto, vuoto, vuoto, Variant(false), Variant(110), vuoto, vuoto, vuoto,
                                    vuoto, vuoto);
        });
        dimensione = QFile(file).size();
        QFile::remove(file);
        // Emptied outside the timings, so that the next turn and the dialog series start without
        // these rows.
        cn->Execute(QStringLiteral("DELETE FROM [Elaborazione stampa prima nota]"));
        return tabella + testo;
    };
    // One raw reader serves both series; it is released before the journal is emptied.
    auto g = grezzo();
    auto raw = [&] {
        // The numbers are compared as text, which works because they are padded to five digits:
        // '00001' to '99999' spans them all.
        const std::vector<Valore> p{Valore(QByteArray("1900-01-01")), Valore(QByteArray("2901-01-01")),
                                    Valore(QByteArray("00001")), Valore(QByteArray("99999"))};
        long lette = 0;
        const double secondi = Secondi([&] {
            lette = g->Scorri(kSelezione, p);
            lette += g->Scorri(kSelezione, p);
        });
        // Both passes are added up: 60,000 registrations of five lines must give 600,000 rows
        // read.
        if (lette != 2 * righe) Fallisci(QStringLiteral("the raw selection read %1 rows").arg(lette));
        return secondi;
    };
    const Mediane m = InTurni(turni, servizi, raw);
    std::printf("%-10s %-8s %7ld lines  work table %6.2f s  text %6.2f s (%lld bytes)  services %6.2f s  raw selection x2 "
                "%6.2f s  ratio %.2f  (medians of %d turns; parts: last run)\n",
                kind, "listing", righe, tabella, testo, static_cast<long long>(dimensione), m.servizio, m.raw, m.ratio,
                turni);
    std::fflush(stdout);
    long pagineReport = 0, pagineTesto = 0;
    double report = 0;
    const Mediane d = InTurni(turni, [&] { return MisuraDialogo(cn, righe, pagineReport, pagineTesto, report); }, raw);
    std::printf("%-10s %-8s %7ld lines  dialog: report %ld pages + text %ld pages %6.2f s (last run: report %6.2f s)  "
                "raw selection x2 %6.2f s  ratio %.2f  (medians of %d turns)\n",
                kind, "listing", righe, pagineReport, pagineTesto, d.servizio, report, d.raw, d.ratio, turni);
    std::fflush(stdout);
    g.reset();
    SvuotaPrimaNota(cn);
}

} // namespace

int ravo::bench::Listing(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "listing [sqlite|postgresql] [--registrations N] [--turns N]",
                        {QStringLiteral("--registrations"), QStringLiteral("--turns")}, {}, a))
        return 2;
    const int turni = std::clamp(a.numero(QStringLiteral("--turns"), 5), 1, 51);
    // The upper limit keeps the numbers within five digits, as the raw selection's range needs:
    // 150000 becomes 99999, and 200 becomes 1000.
    const int registrazioni = std::clamp(a.numero(QStringLiteral("--registrations"), kRegistrazioni), 1000, 99999);
    return EseguiMisure([&] {
        PerOgniKind(a.kind, [&](const char* nome, const db::ConnectionPtr& cn, const FabbricaGrezzo& grezzo, bool) {
            Misura(nome, cn, grezzo, turni, registrazioni);
        });
    });
}
