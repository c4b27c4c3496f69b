// The balance-sheet window; see frmBilancio.h.
#include "client/administration/frmBilancio.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/MainFrame.h"
#include "controls/modRavoClientFinestre.h"
#include "core/clsRiferimentiStandard.h"
#include "core/modComuniRavo.h"
#include "fields/BarraRecord.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "journal/clsPianoConti.h"
#include "print/clsKelmo.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsParametriAzienda.h"
#include "setup/clsProgAzienda.h"
#include "ui/UserInterface.h"
#include "core/TestoErrore.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>

namespace ravo::client {

namespace mrc = modRavoClient;
namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace dsp = Disposizione;

// These strings are the keys under which the window keeps its two settings, so changing one loses
// what users have stored. The first is read in Init_Controlli and written back in closeEvent; the
// second goes to CollegaFormatoReport for the report check box.
const QString frmBilancio::kChiaveRisultato = QStringLiteral("S/Conto risultato esercizio anno precedente");
const QString frmBilancio::kChiaveFormato = QStringLiteral("Stampa bilancio - Formato report");

// It is called each time a date is needed, not once at start, so a replacement has to be in place
// before a window is built: Init_Controlli already uses it for the logical opening.
std::function<QDate()> frmBilancio::Oggi = [] { return QDate::currentDate(); };

// The shared F4 object is used when the application has one, otherwise a private one that is built
// on the first call and lives until the program ends. The typed text goes in through a local
// Variant, and an empty or null choice comes back as "".
std::function<QString(const QString&)> frmBilancio::ListaSottoconti = [](const QString& filtro) {
    static clsF4Ravo propria;
    clsF4Ravo& f4 = mrc::objF4 ? *mrc::objF4 : propria;
    Variant testo(filtro);
    const Variant scelta = f4.F4_PianoDeiConti(testo, Variant(qint16(1)));
    return scelta.isEmpty() || scelta.isNull() ? QString() : vb::AsText(scelta);
};

namespace {

// The text a date field shows while nothing is typed. An untouched field is therefore not an empty
// string, and code that tests for a missing date has to compare with this mask as well.
const QString kDataVuota = QStringLiteral("__/__/____");
const QString kNonPatrimoniale = QStringLiteral("Inserire un sottoconto della situazione patrimoniale.");

QString Data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// The date a masked text shows, invalid for the empty mask or no date.
QDate DataDi(const QString& testo) {
    // The underscore is tested first, so a half-typed date such as "01/0_/2025" counts as no date
    // and is not handed to the conversion. Callers receive an invalid QDate and must test
    // isValid().
    if (testo.contains(QLatin1Char('_')) || !vb::IsDate(Variant(testo))) return {};
    return vb::CDate(Variant(testo)).date();
}

// "Dd/mm/yyyy" of a stored date, "" when it is none.
QString DataMostrata(const Variant& v) { return vb::IsDate(v) ? Data(vb::CDate(v).date()) : QString(); }

QString lit(const QString& v) { return ravo::modComuniRavo::TestoSQL(Variant(v)); }

} // namespace

// The order of the body matters. Every service needs the connection before Init_Controlli queries
// it, the widgets must exist before collegaCampi attaches handlers to them, and the waiting
// message goes up just before the first reads from the database.
frmBilancio::frmBilancio(QWidget* parent)
    : FinestraStampa(QStringLiteral("frmBilancio"), QStringLiteral("Bilancio contabile"), false, parent),
      objBilancio(std::make_unique<clsBilancio>()), objPianoConti(std::make_unique<clsPianoConti>()),
      objRiferimentiStandard(std::make_unique<clsRiferimentiStandard>()),
      objAnagraficaAzienda(std::make_unique<clsAnagraficaAzienda>()),
      objParametriAzienda(std::make_unique<clsParametriAzienda>()), objProgAzienda(std::make_unique<clsProgAzienda>()) {
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    objBilancio->cn = objPianoConti->cn = objRiferimentiStandard->cn = cn;
    objAnagraficaAzienda->cn = objParametriAzienda->cn = objProgAzienda->cn = cn;

    creaControlli();
    collegaCampi();
    MsgBar(QStringLiteral("Attendere connessione al database in corso..."), 0);
    Init_Controlli();
    // This replaces the "110" that creaControlli puts in the field, so the application-wide
    // setting wins.
    txtRighePagina->setText(QString::number(mcr::RighePaginaStampa));
    // The size follows from the frames of creaControlli: 120 + 8160 + 120 = 8400 across, and the
    // last frame starts at 3495 and is 1545 high, so 3495 + 1545 + 120 = 5160 down. A frame that
    // is moved, added or made taller needs new numbers here.
    Completa(8400, 5160, txtDaData);
    DimensionaComeFiglio(false, false);
}

frmBilancio::~frmBilancio() = default;

void frmBilancio::creaControlli() {
    QWidget* s = superficie();
    auto data = [](const QString& nome, QWidget* padre, int left, int top) {
        auto* d = new TextBoxDate(padre);
        d->setObjectName(nome);
        dsp::Posiziona(d, left, top, 1500, 315);
        return d;
    };
    // These fields can be neither edited nor focused. Their text comes from Init_Controlli, and
    // ImpostaStatoEsercizioAnnoPrecedente later reads two of them back as data, so they are more
    // than decoration.
    auto mostra = [](const QString& nome, QWidget* padre, int left, int top) {
        QLineEdit* e = dsp::Testo(nome, padre, left, top, 1500, 10);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };

    GroupBox* fraSelezione = dsp::Riquadro(QStringLiteral("fraSelezione"), QStringLiteral("Tipo di selezione"), s, 120, 60, 8160, 1785);
    dsp::Etichetta(QStringLiteral("lblDaData"), QStringLiteral("Dalla data"), fraSelezione, 240, 330);
    txtDaData = data(QStringLiteral("txtDaData"), fraSelezione, 1320, 300);
    dsp::Etichetta(QStringLiteral("lblAData"), QStringLiteral("Alla data"), fraSelezione, 3240, 330);
    txtAData = data(QStringLiteral("txtAData"), fraSelezione, 4200, 300);
    chkStampaContiRiepilogo = dsp::Casella(QStringLiteral("chkStampaContiRiepilogo"),
                                           QStringLiteral("Stampa conti di riepilogo"), fraSelezione, 240, 750, 7500);
    chkEscludiSituazionePatrimoniale =
        dsp::Casella(QStringLiteral("chkEscludiSituazionePatrimoniale"),
                     QStringLiteral("Escludi situazione patrimoniale (sempl.)"), fraSelezione, 240, 1080, 7500);
    chkStampaFormatoReport = dsp::Casella(QStringLiteral("chkStampaFormatoReport"),
                                          QStringLiteral("Stampa in formato 'Report'"), fraSelezione, 240, 1410, 7500);

    GroupBox* fraRisultato = dsp::Riquadro(QStringLiteral("fraRisultato"),
                                           QStringLiteral("Sottoconto risultato di esercizio precedente"), s, 120, 1905, 8160, 735);
    txtRisultatoAnnoPrec = dsp::Testo(QStringLiteral("txtRisultatoAnnoPrec"), fraRisultato, 240, 300, 1100, 7);
    txtDesSottoconto = dsp::Testo(QStringLiteral("txtDesSottoconto"), fraRisultato, 1440, 300, 6480, 0);
    txtDesSottoconto->setReadOnly(true);
    txtDesSottoconto->setFocusPolicy(Qt::NoFocus);

    GroupBox* fraStampa = dsp::Riquadro(QStringLiteral("fraStampa"), QStringLiteral("Stampa"), s, 120, 2700, 8160, 735);
    dsp::Etichetta(QStringLiteral("lblDataStampa"), QStringLiteral("Data di stampa"), fraStampa, 240, 330);
    txtDataStampa = data(QStringLiteral("txtDataStampa"), fraStampa, 1560, 300);
    dsp::Etichetta(QStringLiteral("lblRighePagina"), QStringLiteral("Righe per pagina"), fraStampa, 3600, 330);
    txtRighePagina = dsp::Testo(QStringLiteral("txtRighePagina"), fraStampa, 5160, 300, 600, 3);
    txtRighePagina->setText(QStringLiteral("110"));

    GroupBox* fraDate = dsp::Riquadro(QStringLiteral("fraDate"), QString(), s, 120, 3495, 8160, 1545);
    dsp::Etichetta(QStringLiteral("lblDataAperturaBilancio"), QStringLiteral("Data reale apertura bilancio"), fraDate, 240, 270);
    txtDataAperturaBilancio = mostra(QStringLiteral("txtDataAperturaBilancio"), fraDate, 4200, 240);
    dsp::Etichetta(QStringLiteral("lblDataLogicaApertura"), QStringLiteral("Data logica apertura bilancio"), fraDate, 240, 690);
    txtDataLogicaApertura = mostra(QStringLiteral("txtDataLogicaApertura"), fraDate, 4200, 660);
    dsp::Etichetta(QStringLiteral("lblDataUltimoScarico"), QStringLiteral("Data ultimo scarico prima nota"), fraDate, 240, 1110);
    txtDataUltimoScarico = mostra(QStringLiteral("txtDataUltimoScarico"), fraDate, 4200, 1080);
}

void frmBilancio::collegaCampi() {
    ImpostaCampoData(txtDaData, QStringLiteral("Data di registrazione iniziale per il calcolo del bilancio."),
                     RuoloData::Inizio);
    ImpostaCampoData(txtAData, QStringLiteral("Data di registrazione finale per il calcolo del bilancio."),
                     RuoloData::Fine);
    ImpostaCampoData(txtDataStampa, QStringLiteral("Data per la stampa"), RuoloData::DataStampa);
    // After each date check the previous-year field follows the period.
    for (TextBoxDate* d : {txtDaData, txtAData, txtDataStampa}) {
        eventi()->onValidate(d, [this, d](bool& Cancel) {
            validaData(d, d == txtDataStampa ? RuoloData::DataStampa : RuoloData::Inizio, nullptr, nullptr, Cancel);
            // An accepted date can move the period across the logical opening, which switches the
            // previous-year field on or off. After a refused date the field stays as it was, since
            // the period is not settled yet.
            if (!Cancel) ImpostaStatoEsercizioAnnoPrecedente();
        });
    }
    // Entering the field proposes today, but a date already typed is kept. Elabora refuses the
    // empty mask, so this proposal is what spares the user from typing the date.
    eventi()->onGotFocus(txtDataStampa, [this] {
        if (txtDataStampa->Text() == kDataVuota) txtDataStampa->SetText(Data(Oggi()));
        mrc::EvidenziaCampo(txtDataStampa);
        MsgBar(QStringLiteral("Data per la stampa"), 0);
    });
    eventi()->onGotFocus(txtRisultatoAnnoPrec, [this] {
        MsgBar(QStringLiteral("Sottoconto da utilizzare per registrare il risultato di esercizio dell'anno precedente - "
                              "F4 per lista"),
               0);
        mrc::EvidenziaCampo(txtRisultatoAnnoPrec);
    });
    eventi()->onLostFocus(txtRisultatoAnnoPrec, [this] { mrc::RipristinaCampo(txtRisultatoAnnoPrec); });
    eventi()->onKeyDown(txtRisultatoAnnoPrec, [this](int& KeyCode, int Shift) {
        // Bit 1 of Shift is the Shift key, so Shift+F4 passes through untouched. KeyCode is a
        // reference, and it is zeroed before the list opens to mark the key as used.
        if (KeyCode != vbkey::vbKeyF4 || (Shift & 1)) return;
        KeyCode = 0;
        apriLista();
    });
    eventi()->onValidate(txtRisultatoAnnoPrec, [this](bool& Cancel) { validaRisultato(Cancel); });
    Suggerimento(chkStampaContiRiepilogo, QStringLiteral("Selezionare per stampare sul bilancio anche i conti di riepilogo."),
                 false);
    ImpostaSoloCifre(txtRighePagina, QStringLiteral("Righe per pagina della stampa"));
}

// The steps build on each other: the two opening dates must be in their fields before the last
// call, which decides from them whether the previous-year field is enabled.
void frmBilancio::Init_Controlli() {
    txtDataAperturaBilancio->setText(DataMostrata(objProgAzienda->GetDataAperturaBilancio()));
    txtDataUltimoScarico->setText(DataMostrata(objProgAzienda->GetDataUltimoScaricoPrimaNota()));
    m_meseChiusura = objParametriAzienda->GetMeseChiusuraFiscale();
    const double mese = mcr::ConvertiInCurrency(m_meseChiusura).toDouble();
    const QDate oggi = Oggi();
    // A closing month outside 1 to 12, such as a 0 for a month that was not set, falls back to the
    // calendar year: on 15/03/2025 the logical opening becomes 01/01/2025. A month in range lets
    // DataAperturaEsercizio work out the opening from today.
    if (mese < 1 || mese > 12)
        txtDataLogicaApertura->setText(QStringLiteral("01/01/") + QString::number(oggi.year()));
    else
        txtDataLogicaApertura->setText(clsParametriAzienda::DataAperturaEsercizio(Variant(qint32(mese)), oggi));
    const Variant conto = objRiferimentiStandard->GetRiferimentoStandard(Variant(kChiaveRisultato));
    txtRisultatoAnnoPrec->setText(conto.isNull() || conto.isEmpty() ? QString() : vb::AsText(conto).trimmed());
    // The stored account is checked mainly to show its description. The result in Cancel is
    // dropped, so an account that no longer passes stays visible in the field, and risultatoValido
    // tests it again before a print.
    if (!txtRisultatoAnnoPrec->text().isEmpty()) {
        bool Cancel = false;
        validaRisultato(Cancel);
    }
    CollegaFormatoReport(chkStampaFormatoReport, kChiaveFormato, QStringLiteral("0"));
    ImpostaStatoEsercizioAnnoPrecedente();
}

// The previous-year field is enabled when there is no real opening date and the logical opening
// falls after the first day of the period and not after its last. With a logical opening of
// 01/01/2025, the period 01/10/2024 to 31/03/2025 enables it, while 01/01/2025 to 31/12/2025 does
// not, because the start is not earlier. The enabled state is itself the decision: risultatoValido
// and stampa read it instead of repeating the test.
void frmBilancio::ImpostaStatoEsercizioAnnoPrecedente() {
    QDate d = DataDi(txtDaData->Text()), a = DataDi(txtAData->Text());
    // A missing start or end means an open period. Wide limits stand in for it, so with both dates
    // empty a logical opening between 1900 and 2099 counts as reached.
    if (!d.isValid()) d = QDate(1900, 1, 1);
    if (!a.isValid()) a = QDate(2099, 12, 31);
    const QDate l = DataDi(txtDataLogicaApertura->text());
    const QString apertura = txtDataAperturaBilancio->text().trimmed();
    const bool aperturaData = !apertura.isEmpty() && apertura != kDataVuota;
    if (!aperturaData && l.isValid() && d < l && l <= a) mfc::AbilitaControllo(txtRisultatoAnnoPrec);
    else mfc::DisabilitaControllo(txtRisultatoAnnoPrec);
}

// Opens the sub-account list on the typed text, puts the choice in the field and checks it as if
// it had been typed. When the list returns "", the field is cleared.
void frmBilancio::apriLista() {
    mrc::RipristinaCampo(txtRisultatoAnnoPrec);
    mfc::RicercaF4InCorso = true;
    QString codice;
    try {
        codice = ListaSottoconti(txtRisultatoAnnoPrec->text());
    } catch (...) {
        // The flag is global, so it has to be lowered on this path too; otherwise an error inside
        // the list would leave it raised for other windows.
        mfc::RicercaF4InCorso = false;
        throw;
    }
    mfc::RicercaF4InCorso = false;
    // The key from the list may be written with dots. They are removed because validaRisultato
    // takes a non-digit as search text and would open the list again.
    txtRisultatoAnnoPrec->setText(mcr::RimuoviPunti(codice));
    bool Cancel = false;
    validaRisultato(Cancel);
    mrc::EvidenziaCampo(txtRisultatoAnnoPrec);
    mfc::ImpostaFocus(txtRisultatoAnnoPrec);
}

// Text with non-digits is treated as something to search for, not as an error. apriLista then
// calls this method again on the chosen code with its own flag, so there is nothing left to do
// here when it returns. The two methods call each other until the field holds an acceptable code.
void frmBilancio::validaRisultato(bool& Cancel) {
    const QString codice = txtRisultatoAnnoPrec->text();
    if (mfc::ContieneNonCifre(codice)) {
        apriLista();
        return;
    }
    // The lookup gives the description and can also set Cancel for an account it refuses. An empty
    // code stops after this line: the user may leave the field blank, and the demand for a value
    // waits until risultatoValido.
    txtDesSottoconto->setText(objPianoConti->GetDescrizioneSottoconto(Variant(codice), &Cancel));
    if (codice.isEmpty() || Cancel) return;
    // Section "0" is the balance-sheet one. The previous year's result can be carried on such an
    // account and not on one of the income statement, so another section, or none, is refused.
    if (vb::AsText(objPianoConti->GetSezioneBilancio(Variant(codice))).trimmed() != QLatin1String("0")) {
        rifiuta(txtRisultatoAnnoPrec, kNonPatrimoniale);
        Cancel = true;
    }
}

bool frmBilancio::risultatoValido() {
    // A disabled field is not checked, even if it still shows an old account, because stampa then
    // passes neither the account nor the logical opening to the service.
    if (!txtRisultatoAnnoPrec->isEnabled()) return true;
    const QString codice = txtRisultatoAnnoPrec->text().trimmed();
    if (codice.isEmpty()) {
        rifiuta(txtRisultatoAnnoPrec, QStringLiteral("Campo obbligatorio."));
        return false;
    }
    if (vb::AsText(objPianoConti->GetSezioneBilancio(Variant(codice))).trimmed() != QLatin1String("0")) {
        rifiuta(txtRisultatoAnnoPrec, kNonPatrimoniale);
        return false;
    }
    return true;
}

// Checks what both kinds of print need, then turns a RuntimeError into a message. Other exceptions
// pass through to the caller.
void frmBilancio::Elabora() {
    // Setting a date from code need not run its check, so the state is worked out again before
    // stampa relies on it.
    ImpostaStatoEsercizioAnnoPrecedente();
    if (txtDataStampa->Text() == kDataVuota || txtDataStampa->Text().trimmed().isEmpty()) {
        rifiuta(txtDataStampa, QStringLiteral("Campo obbligatorio."));
        return;
    }
    try {
        stampa(chkStampaFormatoReport->isChecked());
    } catch (const RuntimeError& e) {
        // A failed print must not look like an empty one.
        mcr::MousePointerDefault();
        MsgBar(QString(), 0);
        Beep();
        MsgBox(TestoErrore(e), vbCritical, windowTitle());
    }
}

// Collects the input once for both print routes. Each route checks the previous-year account
// before it calls the service, so a refused account leaves the service uncalled.
void frmBilancio::stampa(bool report) {
    const QString computer = mcr::GetNomeComputer();
    const bool conRisultato = txtRisultatoAnnoPrec->isEnabled();
    // Account and logical opening travel together: both are filled when the field is enabled and
    // both are empty Variants when it is not.
    const Variant contoRisultato = conRisultato ? Variant(txtRisultatoAnnoPrec->text()) : Variant();
    const Variant dataLogica = conRisultato ? Variant(txtDataLogicaApertura->text()) : Variant();
    // The check box says "exclude" while the service is told whether to include, hence the
    // negation.
    const Variant patrimoniale(!chkEscludiSituazionePatrimoniale->isChecked());
    const Variant riepilogo(chkStampaContiRiepilogo->isChecked());
    const Variant righe(mcr::ConvertiInCurrency(Variant(txtRighePagina->text())));
    DatiFiscaliDi<clsAnagraficaAzienda> azienda(*objAnagraficaAzienda);
    // Both routes share this call and differ in the file name and the flag. Everything is captured
    // by reference, so the lambda must not outlive this method.
    auto servizio = [&](const QString& file, bool suReport) {
        // The two texts about who prepared the print are cut to 40 and 11 characters here, before
        // the service sees them.
        objBilancio->Bilancio(computer, *this, azienda, Variant(mrc::ElaboratoPressoRagioneSociale().left(40)),
                              Variant(mrc::ElaboratoPressoPartitaIva().left(11)), file, Variant(txtDataStampa->Text()),
                              Variant(txtDaData->Text()), Variant(txtAData->Text()), patrimoniale, riepilogo, righe,
                              Variant(suReport), contoRisultato, dataLogica);
    };
    if (report) {
        if (!risultatoValido()) return;
        {
            Clessidra cl;
            // The report route writes no file, hence the empty name. The service has to run first,
            // because the report reads the rows stored under this computer's name. The inner block
            // ends cl before a message or the printer choice can appear.
            servizio(QString(), true);
        }
        // A print date that is not a real date is replaced by today on the report. The text route
        // passes the field as it stands.
        const QString stampaIl = DataDi(txtDataStampa->Text()).isValid() ? txtDataStampa->Text() : Data(Oggi());
        StampaReportBilancio(computer, FinestraStampa::TestoDataCampo(txtDaData), FinestraStampa::TestoDataCampo(txtAData),
                             stampaIl);
        MsgBar(QString(), 0);
        return;
    }
    // The text print: a file of this run only in Temp, removed once printed.
    if (!risultatoValido()) return;
    // StampaTesto picks the path and hands it to the lambda, which has the service write that
    // file. The lines per page go in twice: as a number to the service and as text to the printing
    // step.
    StampaTesto(QStringLiteral("Bilancio.txt"), [&](const QString& file) { servizio(file, false); },
                Variant(txtRighePagina->text()));
    MsgBar(QString(), 0);
}

QString frmBilancio::QueryReportBilancio(const QString& clientName) {
    // Builds a column that is NULL when its companion text is empty. For ("SaldoSx", "ContoSX",
    // "SaldoSxFormatted") it gives CASE WHEN coalesce([ContoSX], '') = '' THEN NULL ELSE [SaldoSx]
    // END AS [SaldoSxFormatted]. A row with an account on one side only thus has no amount on the
    // other, instead of a misleading zero. The condition is %1 although it is the second
    // parameter.
    auto importo = [](const char* campo, const char* condizione, const char* alias) {
        return QStringLiteral("CASE WHEN coalesce([%1], '') = '' THEN NULL ELSE [%2] END AS [%3]")
            .arg(QLatin1String(condizione), QLatin1String(campo), QLatin1String(alias));
    };
    const QStringList colonne = {
        QStringLiteral("[ClientName]"), QStringLiteral("[IDSezione]"), QStringLiteral("[Progressivo]"),
        QStringLiteral("[DesSezione]"), QStringLiteral("[StringaPeriodo]"), QStringLiteral("[TitoloColonnaSx]"),
        QStringLiteral("[TitoloColonnaDx]"), QStringLiteral("[ContoSX]"), QStringLiteral("[DesContoSX]"),
        importo("SaldoSx", "ContoSX", "SaldoSxFormatted"), QStringLiteral("[ContoDX]"), QStringLiteral("[DesContoDX]"),
        importo("SaldoDx", "ContoDX", "SaldoDXFormatted"), QStringLiteral("[TotaleSx]"), QStringLiteral("[TotaleDx]"),
        QStringLiteral("[TitoloRisultatoEsercizioSx]"),
        importo("RisultatoEsercizioSx", "TitoloRisultatoEsercizioSx", "RisultatoEsercizioSxFormatted"),
        QStringLiteral("[TitoloRisultatoEsercizioDx]"),
        importo("RisultatoEsercizioDx", "TitoloRisultatoEsercizioDx", "RisultatoEsercizioDxFormatted"),
        QStringLiteral("[TitoloTotalePareggioSx]"),
        importo("TotalePareggioSx", "TitoloTotalePareggioSx", "TotalePareggioSxFormatted"),
        QStringLiteral("[TitoloTotalePareggioDx]"),
        importo("TotalePareggioDx", "TitoloTotalePareggioDx", "TotalePareggioDxFormatted"), QStringLiteral("[NoteQuadratura]")};
    // The filter keeps the rows of other computers out of this print, and the client name goes
    // through lit so that a quote in it cannot break the statement. The sort restores the order of
    // sections and lines.
    return QStringLiteral("SELECT ") + colonne.join(QStringLiteral(", ")) + QStringLiteral(" FROM [") +
           clsBilancio::TabellaElaborazione + QStringLiteral("] WHERE [ClientName] = ") + lit(clientName) +
           QStringLiteral(" ORDER BY [ClientName], [IDSezione], [Progressivo]");
}

void frmBilancio::StampaReportBilancio(const QString& clientName, const QString& daData, const QString& aData,
                                       const QString& dataStampa) {
    QString sql = QueryReportBilancio(clientName);
    // Tested before the printer choice, so the user is not asked for a destination when there is
    // nothing to print. The same SQL text is used for the test and for the report.
    if (!objBilancio->HasRecordsReportBilancio(sql)) {
        Beep();
        MsgBox(QStringLiteral("Nessun dato da stampare."), vbExclamation, windowTitle());
        return;
    }
    clsKelmo k;
    k.setMostraReport(true);
    k.settitoloReport(QStringLiteral("BILANCIO CONTABILE"));
    k.setnomeReport(mrc::PathApplicazione() + QStringLiteral("/Stampa bilancio.xml"));
    // A result of 0 ends the print without a message, as does a failed connection on the next
    // line.
    if (k.SelectPrintDestination() == 0) return;
    if (!k.ConnectReportToDB(mrc::ArchivioAzienda, sql, mrc::PasswordDatabase)) return;
    Variant ragione, indEs, capEs, locEs, provEs, indDom, capDom, locDom, provDom, cf, piva;
    // All the results are Variants filled by position, so two swapped names would still compile.
    // Of the two addresses, the report uses the second group, the variables ending in Dom.
    objAnagraficaAzienda->GetDatiFiscaliAzienda(ragione, indEs, capEs, locEs, provEs, indDom, capDom, locDom, provDom, cf,
                                                piva);
    auto t = [](const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::AsText(v); };
    k.SetTestoParametro(QStringLiteral("@nomeazienda"), t(ragione));
    k.SetTestoParametro(QStringLiteral("@indirizzoazienda"), t(indDom));
    k.SetTestoParametro(QStringLiteral("@capazienda"), t(capDom));
    k.SetTestoParametro(QStringLiteral("@localitaazienda"), t(locDom));
    k.SetTestoParametro(QStringLiteral("@provinciaazienda"), t(provDom));
    k.SetTestoParametro(QStringLiteral("@partitaiva"), t(piva));
    k.SetTestoParametro(QStringLiteral("@codicefiscale"), t(cf));
    k.SetTestoParametro(QStringLiteral("@datastampa"), dataStampa);
    k.SetTestoParametro(QStringLiteral("@periodo"),
                        clsBilancio::GetStringaPeriodoBilancio(Variant(daData), Variant(aData)));
    const QString formato = mrc::GetFormatoNumero(mrc::Decimali_importi);
    for (const char* c : {"txtSaldoSx", "txtSaldoDx", "txtTotaleSx", "txtTotaleDx", "txtRisultatoEsercizioSx",
                          "txtTotalePareggioSx", "txtRisultatoEsercizioDx", "txtTotalePareggioDx"})
        k.SetOutputFormatCampo(QString::fromLatin1(c), formato);
    // Lines whose account code has 2 or 5 characters are printed in bold, the others plain: "12"
    // and "12003" stand out, "1200345" does not. The rule is built once for each side, so left and
    // right are styled independently on the same line.
    auto regola = [](const char* codice, const char* descrizione, const char* saldo) {
        return QStringLiteral("SE LUNGHEZZA %1 IN 2, 5\n"
                              "  %1, %2 = font-size: 8pt; vertical-align: middle; font-weight: bold;\n"
                              "  %3 = font-size: 8pt; text-align: right; vertical-align: middle; font-weight: bold;\n"
                              "ALTRIMENTI\n"
                              "  %1, %2 = font-size: 8pt; vertical-align: middle;\n"
                              "  %3 = font-size: 8pt; text-align: right; vertical-align: middle;\n"
                              "FINE\n")
            .arg(QLatin1String(codice), QLatin1String(descrizione), QLatin1String(saldo));
    };
    k.SetScriptToSection(QStringLiteral("Corpo"), regola("txtContoSX", "txtDesContoSX", "txtSaldoSx") +
                                                      regola("txtContoDX", "txtDesContoDX", "txtSaldoDx"));
    k.SetTestoParametro(QStringLiteral("@elaboratopresso"), mrc::TestoElaboratoPresso(QStringLiteral(" P.IVA: ")));
    MainFrame* main = mainFrame();
    k.ShowReport(main ? main->widget() : window());
}

// Remembers the previous-year account for the next opening, even when it is blank or the field is
// disabled. The flag is lowered before the write, so a second close event does not save again, not
// even after a write that threw.
void frmBilancio::closeEvent(QCloseEvent* e) {
    if (m_salvaImpostazioni && objRiferimentiStandard->cn) {
        m_salvaImpostazioni = false;
        objRiferimentiStandard->SetRiferimentoStandard(Variant(kChiaveRisultato), Variant(txtRisultatoAnnoPrec->text()));
    }
    FinestraStampa::closeEvent(e);
}

} // namespace ravo::client
