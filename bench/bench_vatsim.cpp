// ravo-bench vatsim [sqlite|postgresql] [--registrations N] [--rounds N]: the annual
// trial VAT settlement (month 13 of 2024) of the VAT register company (N invoices,
// default 99,999, about 300,000 journal lines; a sales and a purchases register), through clsLiquidazioneIva on the register
// service clsRegistriIva, against the bare selections of its two registers over the
// year (the body's lines with their joins, the sums per code) read through each
// engine's C API. N rounds (default 3). Then the same settlement as the user runs
// it: the settlement window's print tool, the payment data confirmed, the print to
// a PDF file. Two lines per database kind ending in "ratio X.XX" (services/raw,
// window/raw).
#include "Workloads.h"
#include "BenchComune.h"
#include "RegistriIvaBench.h"
#include "core/modFWRavo.h"
#include "core/modRavoServer.h"
#include "registry/clsCodiciIva.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsImportiFissi.h"
#include "setup/clsProgAzienda.h"
#include "ui/ScriptedUserInterface.h"
#include "vat/RegistriIvaPerLiquidazione.h"
#include "vat/clsLiquidazioneIva.h"
#include "vat/clsProgressiviIva.h"
#include "vat/clsRegistriIva.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "db/Recordset.h"
#include "controls/ActiveBar.h"
#include "core/clsDB.h"
#include "inputs/TextBoxDate.h"
#include "print/frmKelmoDestinazioneStampa.h"
#include "client/vat/frmDatiVersamento.h"
#include "client/vat/frmLiquidazioneIva.h"
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSettings>
#include <QTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace ravo;
using namespace ravo::bench;

namespace {

// Times the same annual settlement through the service classes and through its window, and sets
// both times against bare register reads. VatSim picks the database kinds and Misura handles one
// at a time: it opens the company, ties the services to one connection, then lends that connection
// to MisuraFinestra. While the window's print action is running, RispostaDialoghi answers its
// dialogs from a timer. The steps share state outside the objects (cnGlobale, the client module's
// objDB, RAVO_HOME, the register limits in the company parameters), which is set before the runs
// and put back after them.
struct Barra : modRavoServer::BarraStato {
    void MsgBar(const QString&, int) override {}
};

// The two dialogs of the window's run answered as the user does: the payment data
// confirmed with the proposed date, the destination "PDF".
class RispostaDialoghi {
public:
    // A timer with interval zero fires whenever the event loop has nothing else pending, and a
    // modal dialog runs such a loop of its own. That lets the lambda act on the dialog while the
    // call that opened it is still waiting, so the object must exist before the print is
    // triggered.
    RispostaDialoghi() {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* m = QApplication::activeModalWidget();
            // The "risposto" mark is set on a dialog before it is answered, so a tick that comes
            // while that dialog is still active leaves it alone. Without the mark one dialog could
            // be confirmed and counted twice.
            if (!m || m->property("risposto").toBool()) return;
            if (auto* d = qobject_cast<client::frmDatiVersamento*>(m)) {
                d->setProperty("risposto", true);
                d->Ok();
                ++versamenti;
            } else if (auto* f = qobject_cast<client::frmKelmoDestinazioneStampa*>(m)) {
                f->setProperty("risposto", true);
                // sendEvent delivers synchronously, so the label has handled both press and
                // release before the OK action below is triggered.
                if (QLabel* pdf = f->findChild<QLabel*>(QStringLiteral("imgOutput(3)"))) {
                    QMouseEvent clic(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                                     Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(pdf, &clic);
                    QMouseEvent rilascio(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                                         Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(pdf, &rilascio);
                }
                f->findChild<ActiveBar*>(QStringLiteral("acbControlli"))
                    ->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuOk"))
                    ->action()
                    ->trigger();
                ++destinazioni;
            }
        });
        m_timer.start();
    }
    // MisuraFinestra expects exactly 1 in both after a round; it builds a new object per round, so
    // the counts start from 0 again.
    int versamenti = 0, destinazioni = 0;

private:
    // Held by value: it dies with the object, and the connection whose lambda captured this goes
    // with it.
    QTimer m_timer;
};

// The settlement window's run, month 13 in "Simulazione", to a PDF; its seconds.
double MisuraFinestra(const db::ConnectionPtr& cn, const QString& home, int giri) {
    namespace mrc = client::modRavoClient;
    // User-scope QSettings opened from here on live under the temporary home, so on Linux the
    // user's own are neither read nor altered. Qt ignores the native-format path on Windows and
    // macOS.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home + QStringLiteral("/settings"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home + QStringLiteral("/settings"));
    client::modComuniRavo::CaricaParametriStampa();
    mrc::objDB = std::make_shared<clsDB>();
    mrc::objDB->cn = cn;
    mrc::clientID = Variant(QStringLiteral("BENCH"));
    const QString pdf = home + QStringLiteral("/Liqiva.pdf");
    // Takes the place of the file chooser and returns the same path whatever it is asked. The path
    // is captured by value, so the callback does not depend on this function's local.
    client::frmKelmoDestinazioneStampa::RegistraSceltaFile(
        [pdf](QWidget*, const QString&, const QStringList&, const QString&) { return pdf; });
    double secondi = 0;
    {
        // Declared before the window, so it is destroyed after it; the block ends both before
        // objDB is reset below.
        ScriptedUserInterface ui;
        client::frmLiquidazioneIva w;
        w.show();
        // The window is opened once, outside the timed part, so the seconds cover only the print
        // runs.
        QApplication::processEvents();
        for (int g = 0; g < giri; ++g) {
            // Removing the previous round's PDF makes the existence check below prove that this
            // round wrote one.
            QFile::remove(pdf);
            w.optTipoStampa[0]->setChecked(true);
            w.optTipoRegistroStampa[1]->setChecked(true);
            w.txtMese->setText(QStringLiteral("13"));
            // Setting the text from code moves no focus, so the handler that normally follows the
            // user's typing is called by hand.
            w.txtMese_LostFocus();
            w.txtAnno->setText(QStringLiteral("2024"));
            RispostaDialoghi risposte;
            secondi += Secondi([&] {
                w.acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuStampa"))->action()->trigger();
            });
            // A count of 0 means a dialog never came up, 2 that it came up twice; either way the
            // time would not be that of a normal run.
            if (risposte.versamenti != 1 || risposte.destinazioni != 1 || !QFile::exists(pdf)) {
                QStringList testi;
                for (const auto& m : ui.messages) testi << m.prompt;
                Fallisci(QStringLiteral("the window's run: payment data %1, destination %2, PDF %3; messages: %4")
                             .arg(risposte.versamenti)
                             .arg(risposte.destinazioni)
                             .arg(QFile::exists(pdf))
                             .arg(testi.join(QStringLiteral(" | "))));
            }
        }
        w.close();
    }
    client::frmKelmoDestinazioneStampa::RegistraSceltaFile({});
    mrc::objDB.reset();
    mrc::clientID = Variant();
    // The sum over all rounds, not an average: Misura divides it by a raw time summed over the
    // same number of rounds.
    return secondi;
}

void Misura(db::Kind kind, int registrazioni, int giri) {
    Azienda a;
    if (!ApriAziendaRegistriIva(kind, registrazioni, a)) return;
    modRavoServer::cnGlobale = a.cn;
    modFWRavo::Decimali_importi = 2;
    // Other workloads may have emptied the company's progressives: the settlement
    // needs their row and the fixed amounts'.
    if (a.cn->Scalar(QStringLiteral("SELECT count(*) FROM [Progressivi Azienda Ravo]")).toDouble() == 0)
        a.cn->Execute(QStringLiteral("INSERT INTO [Progressivi Azienda Ravo] ([CodIvaPerPrec]) VALUES (0)"));
    // As above, a row is added only to an empty table; an existing one keeps its values.
    if (a.cn->Scalar(QStringLiteral("SELECT count(*) FROM [Importi Fissi]")).toDouble() == 0)
        a.cn->Execute(QStringLiteral("INSERT INTO [Importi Fissi] ([ImportoMinLiqIva]) VALUES (25.82)"));

    QTemporaryDir home;
    const QByteArray vecchiaHome = qgetenv("RAVO_HOME");
    // Holds for both the service run and the window run; the previous value goes back after the
    // window has finished. The folder itself is deleted when home goes out of scope.
    qputenv("RAVO_HOME", home.path().toUtf8());

    clsLiquidazioneIva liq;
    clsProgAzienda prog;
    clsImportiFissi fissi;
    clsProgressiviIva progIva;
    clsRegistriIva reg;
    clsAnagraficaAzienda anagrafica;
    // All six services work on the company's single connection, so the commit after each round
    // covers what any of them wrote.
    liq.cn = prog.cn = fissi.cn = progIva.cn = reg.cn = anagrafica.cn = a.cn;
    DatiFiscaliDi<clsAnagraficaAzienda> azienda(anagrafica);
    RegistriIvaPerLiquidazione registri(reg);
    Barra barra;
    // Holds plain pointers to the locals above, so these must outlive every call that receives it.
    ParametriLiquidazioneSimulazione p;
    p.formAttiva = &barra;
    p.objAnagraficaAzienda = &azienda;
    p.objProgressiviIVA = &progIva;
    p.objProgressiviAzienda = &prog;
    p.objImportiFissi = &fissi;
    p.objRegistriIva = &registri;
    p.AzRagSoc = Variant(QStringLiteral("STUDIO"));
    p.AzParIva = Variant(QStringLiteral("00000000000"));
    p.nomeFile = Variant(home.path() + QStringLiteral("/Temp/Liqiva.txt"));
    p.avar_RegimeIva = Variant("M");
    p.avar_Mese = Variant(13);
    p.avar_Anno = Variant("2024");
    p.avar_RegistroStampa = Variant("L");
    p.avar_RighePagina = Variant(66);
    // The same limit of 99 is written to the company parameters before the window run, so both
    // runs settle the same registers.
    for (Variant* v : {&p.NumRegIVAVenditeLiq, &p.NumRegIVAAcquistiLiq, &p.NumRegIVACorrispScorpLiq,
                       &p.NumRegIVACorrispVentilLiq})
        *v = Variant(99);
    p.avar_PrefissoTabelleTmp = Variant("_");

    ScriptedUserInterface ui;
    const double servizi = Secondi([&] {
        for (int g = 0; g < giri; ++g) {
            if (!liq.LiquidazioneIvaSimulazione(p)) {
                QStringList testi;
                for (const auto& m : ui.messages) testi << m.prompt;
                Fallisci(QStringLiteral("the settlement failed: %1").arg(testi.join(QStringLiteral(" | "))));
            }
            // Committing inside the timed part counts its cost on the services' side, and the next
            // round does not start in this round's transaction.
            a.cn->CommitTrans();
        }
    });
    const Currency vendite = liq.Riepilogo.ImpostaFattureEmesse, acquisti = liq.Riepilogo.ImpostaFattureRicevute;
    // Guards against timing an empty settlement: both VAT amounts must be above zero and the print
    // file must exist. Sales of 0 with purchases of 500 would fail.
    if (vendite <= Currency() || acquisti <= Currency() || !QFile::exists(vb::AsText(p.nomeFile)))
        Fallisci(QStringLiteral("the settlement found sales VAT %1 and purchase VAT %2")
                     .arg(vendite.toDouble())
                     .arg(acquisti.toDouble()));
    // The window takes the register limits from the company parameters: every register enters.
    const QString limiti = QStringLiteral("[NumRegIVAVenditeLiq] = ?, [NumRegIVAAcquistiLiq] = ?, "
                                          "[NumRegIVACorrispScorpLiq] = ?, [NumRegIVACorrispVentilLiq] = ?");
    db::Recordset prima;
    prima.Open(QStringLiteral("SELECT [NumRegIVAVenditeLiq], [NumRegIVAAcquistiLiq], [NumRegIVACorrispScorpLiq], "
                              "[NumRegIVACorrispVentilLiq] FROM [Parametri Ravo]"),
               a.cn, db::LockType::ReadOnly);
    // The old limits are read before the update and kept in the column order of limiti, since they
    // are passed back by position. If the table has no row, four nulls are kept and both updates
    // change nothing.
    std::vector<Variant> vecchiLimiti;
    for (int i = 0; i < 4; ++i) vecchiLimiti.push_back(prima.Eof() ? Variant::null() : prima.Fields(i).Value());
    prima.Close();
    a.cn->Execute(QStringLiteral("UPDATE [Parametri Ravo] SET ") + limiti,
                  {Variant(99), Variant(99), Variant(99), Variant(99)});
    const double finestra = MisuraFinestra(a.cn, home.path(), giri);
    a.cn->Execute(QStringLiteral("UPDATE [Parametri Ravo] SET ") + limiti, vecchiLimiti);
    qputenv("RAVO_HOME", vecchiaHome);

    long lette = 0;
    double raw = 0;
    {
        auto g = a.grezzo();
        const QByteArray da = "2024-01-01", oltre = "2025-01-01";
        raw = Secondi([&] {
            for (int k = 0; k < giri; ++k)
                for (const char* tipo : {"1", "2"}) {
                    const std::vector<Valore> v{Valore(da), Valore(oltre), Valore(QByteArray(tipo))};
                    // Only the rows of the body are counted; the totals are read for their time
                    // alone.
                    lette += g->Scorri(kCorpoRegistroIva, v);
                    g->Scorri(kTotaliRegistroIva, v);
                }
        });
    }
    // lette adds up both registers over all rounds, hence the division: 900,000 rows in 3 rounds
    // print as 300,000. The ratio needs none, as both times cover the same rounds: 6 s against 2 s
    // gives 3.00.
    std::printf("%-10s %-7s %6ld VAT lines of the year x%d  settlement %6.3f s  raw %6.3f s  ratio %.2f\n", a.kind,
                "vatsim", lette / giri, giri, servizi, raw, servizi / raw);
    std::printf("%-10s %-7s %6ld VAT lines of the year x%d  window to PDF %6.3f s  raw %6.3f s  ratio %.2f\n", a.kind,
                "vatsim", lette / giri, giri, finestra, raw, finestra / raw);
    std::fflush(stdout);
    // Drops the global reference, so that it does not keep this kind's connection alive while the
    // next kind runs.
    modRavoServer::cnGlobale.reset();
}

} // namespace

int ravo::bench::VatSim(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "vatsim [sqlite|postgresql] [--registrations N] [--rounds N]",
                        {QStringLiteral("--registrations"), QStringLiteral("--rounds")}, {}, a))
        return 2;
    const int registrazioni = RegistrazioniRegistriIva(a);
    // Clamping keeps the rounds from 1 to 50, so 0 becomes 1 and the division by giri in Misura
    // stays defined.
    const int giri = std::clamp(a.numero(QStringLiteral("--rounds"), 3), 1, 50);
    return EseguiMisure([&] {
        for (const db::Kind k : {db::Kind::SQLite, db::Kind::PostgreSQL})
            if (a.vuole(k)) Misura(k, registrazioni, giri);
    });
}
