// The VAT settlement window; see frmLiquidazioneIva.h.
#include "client/vat/frmLiquidazioneIva.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/modRavoClientFile.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsImportiFissi.h"
#include "setup/clsNumerazioneFogli.h"
#include "setup/clsProgAzienda.h"
#include "telematics/clsDatiIVA.h"
#include "ui/UserInterface.h"
#include "vat/clsLiquidazioneIva.h"
#include "vat/clsProgressiviIva.h"
#include "vat/clsRegistriIva.h"
#include "print/RinvioAvvisiStampa.h"
#include "print/StampaTesto.h"
#include "registry/clsCodiciIva.h"
#include "print/clsKelmo.h"
#include "runtime/RuntimeError.h"
#include "vat/RegistriIvaPerLiquidazione.h"
#include "client/vat/ServiziLiquidazioneIva.h"
#include "client/vat/clsDatiVersamento.h"
#include "client/vat/frmCompensazioni.h"
#include "client/vat/frmNumerazioneFogli.h"
#include "core/TestoErrore.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

namespace {

// Runs the periodic VAT settlement or the VAT advance from one window, as a simulation, a trial or
// a final print. The constructor builds the controls, loads parameters, progress and fixed
// amounts, and proposes the next period. Much of the state lives in texts: the loaders write the
// panel labels and the periodicity label, and a run reads them back. Elabora checks the input and
// asks for the payment details, then Chiama fills the parameters and calls the current services
// object. A final print goes out before its transaction ends. The constant here is the date box's
// text when it holds no date.
const QString kDataVuota = QStringLiteral("__/__/____");

// The panel's captions, by index.
const char* const kVociPannello[26] = {
    "Imp. compensato DL 241/97",     "Credito IVA annuale per liq.per.",   "Credito IVA da dich. ann. trasf.",
    "Credito IVA inizio anno",       "Credito IVA inizio anno utilizzato", "Credito IVA inizio anno residuo",
    "Plafond esenz. IVA inizio anno", "Plafond esenzione IVA residuo",     "Credito periodo precedente",
    "% Detrazione 1",                "Importo calcolo detrazione 1",       "Detrazione 1",
    "% Detrazione 2",                "Importo calcolo detrazione 2",       "Detrazione 2",
    "Importo minimo liquidaz.",      "Perc. maggioraz. trimestr.",         "Perc. liquid. forfett. sempl.",
    "Ulteriore debito/credito forf.", "Tot. imp.comp. DL 241/97",          "Indicato gestione prorata",
    "Percentuale prorata",           "Cred.IVA infr.A38b in detr.",        "Cred.IVA infr.A38b a rimb.",
    "Cred.IVA infr.A38b comp.",      "Indic. gest. IVA autotrasp."};

// Amount to display text. The overload further down, which takes a name and a parent, builds an
// amount box instead; the arguments decide which one is meant.
QString Importo(const Variant& v) { return mcr::FormattaImporto(v); }
QString DueDecimali(const Variant& v) { return mcr::FormattaNumero(v, Variant(2)); }
// The way back from a displayed text to a number. Panel values are kept as label texts, so they
// pass through here before a run can use them as amounts.
Currency Valore(const QString& testo) { return mcr::ConvertiInCurrency(Variant(testo)); }

// The parent matters beyond layout: Qt makes radio buttons exclusive among siblings, so giving
// each set its own group box keeps mode, kind and register independent of one another.
QRadioButton* Opzione(const QString& nome, const QString& caption, QWidget* padre, int left, int top, int width) {
    auto* b = new QRadioButton(caption, padre);
    b->setObjectName(nome);
    dsp::Posiziona(b, left, top, width, 285);
    return b;
}

ValutaBox* Importo(const QString& nome, QWidget* padre, int left, int top) {
    auto* b = new ValutaBox(padre);
    b->setObjectName(nome);
    b->SetMaxLength(18);
    b->SetAlignment(1);
    dsp::Posiziona(b, left, top, 1800, 315);
    return b;
}

// The window's own services: the settlement object it holds.
class ServiziPropri : public ServiziLiquidazioneIva {
public:
    // Keeps a reference, not a copy, so the settlement object must outlive this adapter. The calls
    // below forward to it unchanged, which lets the window talk to its own object and to a
    // replacement through one interface.
    explicit ServiziPropri(clsLiquidazioneIva& l) : m_l(l) {}
    bool LiquidazioneIvaSimulazione(ParametriLiquidazioneSimulazione& p) override {
        return m_l.LiquidazioneIvaSimulazione(p);
    }
    bool LiquidazioneIvaBollata(ParametriLiquidazioneBollata& p) override { return m_l.LiquidazioneIvaBollata(p); }
    bool AccontoIva(ParametriAccontoIva& p) override { return m_l.AccontoIva(p); }
    // Reads a text held by the settlement object, so it has to be asked for after the run; Elabora
    // does so once the transaction is closed.
    QString AvvisoDatiIva() const override { return m_l.AvvisoDatiIva; }

private:
    clsLiquidazioneIva& m_l;
};

} // namespace

// The adapter built last dereferences m_liquidazione. C++ initialises members in the order the
// class declares them, not in the order written here, so m_liquidazione must be declared before
// m_serviziPropri.
frmLiquidazioneIva::frmLiquidazioneIva(QWidget* parent)
    : FinestraElaborazione(QStringLiteral("frmLiquidazioneIva"), QStringLiteral("Liquidazione IVA"), Comando::Stampa,
                           parent),
      m_liquidazione(std::make_unique<clsLiquidazioneIva>()), m_progAzienda(std::make_unique<clsProgAzienda>()),
      m_importiFissi(std::make_unique<clsImportiFissi>()), m_anagrafica(std::make_unique<clsAnagraficaAzienda>()),
      m_parametriAzienda(std::make_unique<clsParametriAzienda>()),
      m_progressiviIva(std::make_unique<clsProgressiviIva>()), m_numerazione(std::make_unique<clsNumerazioneFogli>()),
      m_registri(std::make_unique<clsRegistriIva>()), m_datiIva(std::make_unique<clsDatiIVA>()),
      m_serviziPropri(std::make_unique<ServiziPropri>(*m_liquidazione)) {
    // The window's own services are the default; ImpostaServizi can put others in their place.
    m_servizi = m_serviziPropri.get();
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    // One connection is shared by all nine objects, so their writes fall in the same transaction,
    // and Elabora can measure and close it through m_liquidazione->cn alone.
    m_liquidazione->cn = m_progAzienda->cn = m_importiFissi->cn = m_anagrafica->cn = m_parametriAzienda->cn =
        m_progressiviIva->cn = m_numerazione->cn = m_registri->cn = m_datiIva->cn = cn;
    QWidget* s = superficie();

    // Print mode, kind, and the register the settlement is printed on.
    GroupBox* fraTipoStampa = dsp::Riquadro(QStringLiteral("fraTipoStampa"), QStringLiteral("Tipo stampa"), s, 120, 60,
                                            2400, 1440);
    const char* const modi[] = {"Simulazione", "Prova", "Bollato"};
    for (int i = 0; i < 3; ++i)
        optTipoStampa[i] = Opzione(QStringLiteral("optTipoStampa(%1)").arg(i), QString::fromLatin1(modi[i]),
                                   fraTipoStampa, 240, 300 + i * 360, 2040);
    GroupBox* fraTipoRegistro = dsp::Riquadro(QStringLiteral("fraTipoRegistro"), QStringLiteral("Elaborazione"), s,
                                              2640, 60, 2400, 1440);
    optTipoRegistro[0] = Opzione(QStringLiteral("optTipoRegistro(0)"), QStringLiteral("Liquidazione"), fraTipoRegistro,
                                 240, 300, 2040);
    optTipoRegistro[1] = Opzione(QStringLiteral("optTipoRegistro(1)"), QStringLiteral("Acconto IVA"), fraTipoRegistro,
                                 240, 660, 2040);
    fraTipoRegistroStampa = dsp::Riquadro(QStringLiteral("fraTipoRegistroStampa"), QStringLiteral("Registro di stampa"),
                                          s, 5160, 60, 5700, 1440);
    optTipoRegistroStampa[0] = Opzione(QStringLiteral("optTipoRegistroStampa(0)"),
                                       QStringLiteral("Registro IVA vendite o corrispettivi"), fraTipoRegistroStampa, 240,
                                       300, 5160);
    optTipoRegistroStampa[1] = Opzione(QStringLiteral("optTipoRegistroStampa(1)"),
                                       QStringLiteral("Registro liquidazioni periodiche o riepilogativo"),
                                       fraTipoRegistroStampa, 240, 660, 5160);
    cmdCompensazioni = new QPushButton(QStringLiteral("Compensazioni e detrazioni"), fraTipoRegistroStampa);
    cmdCompensazioni->setObjectName(QStringLiteral("cmdCompensazioni"));
    dsp::Posiziona(cmdCompensazioni, 240, 1000, 3000, 345);

    // Period and print.
    GroupBox* fraPeriodo = dsp::Riquadro(QStringLiteral("fraPeriodo"), QStringLiteral("Periodo"), s, 120, 1620, 4920, 1500);
    lblMese = dsp::Etichetta(QStringLiteral("lblMese"), QStringLiteral("Mese"), fraPeriodo, 240, 300);
    txtMese = dsp::Testo(QStringLiteral("txtMese"), fraPeriodo, 1200, 300, 480, 2);
    txtDesMese = dsp::Testo(QStringLiteral("txtDesMese"), fraPeriodo, 1800, 300, 2400, 20);
    dsp::Etichetta(QStringLiteral("lblAnno"), QStringLiteral("Anno"), fraPeriodo, 240, 720);
    txtAnno = dsp::Testo(QStringLiteral("txtAnno"), fraPeriodo, 1200, 720, 780, 4);
    dsp::Etichetta(QStringLiteral("lblDesPeriodicità"), QStringLiteral("Periodicità"), fraPeriodo, 240, 1110);
    lblPeriodicitàLiquidazione =
        dsp::Etichetta(QStringLiteral("lblPeriodicitàLiquidazione"), QStringLiteral("0 = Mensile"), fraPeriodo, 1200, 1110);

    GroupBox* fraStampa = dsp::Riquadro(QStringLiteral("fraStampa"), QStringLiteral("Stampa"), s, 5160, 1620, 5700, 1500);
    chkNumerazioneFogli = dsp::Casella(QStringLiteral("chkNumerazioneFogli"), QStringLiteral("Numerazione pagine"),
                                       fraStampa, 240, 300, 2400);
    cmdNumerazioneFogli = new QPushButton(QStringLiteral("..."), fraStampa);
    cmdNumerazioneFogli->setObjectName(QStringLiteral("cmdNumerazioneFogli"));
    cmdNumerazioneFogli->setToolTip(QStringLiteral("Numerazione pagine"));
    dsp::Posiziona(cmdNumerazioneFogli, 2760, 270, 480, 345);
    dsp::Etichetta(QStringLiteral("lblDataUltimaStampa"), QStringLiteral("Data ultima stampa"), fraStampa, 240, 720);
    txtDataUltimaStampa = new TextBoxDate(fraStampa);
    txtDataUltimaStampa->setObjectName(QStringLiteral("txtDataUltimaStampa"));
    dsp::Posiziona(txtDataUltimaStampa, 2760, 720, 1500, 315);
    dsp::Etichetta(QStringLiteral("lblRighePagina"), QStringLiteral("Righe per pagina"), fraStampa, 240, 1110);
    txtRighePagina = dsp::Testo(QStringLiteral("txtRighePagina"), fraStampa, 2760, 1110, 600, 3);
    // A provisional value: the end of the constructor replaces it with the configured number of
    // rows, or with 108.
    txtRighePagina->setText(QStringLiteral("110"));

    // The advance and the progressives share one place.
    fraAcconto = dsp::Riquadro(QStringLiteral("fraAcconto"), QStringLiteral("Acconto IVA"), s, 120, 3240, 10740, 3900);
    dsp::Etichetta(QStringLiteral("lblPercAnticipo"), QStringLiteral("% acconto"), fraAcconto, 240, 360);
    txtPercAnticipo = dsp::Testo(QStringLiteral("txtPercAnticipo"), fraAcconto, 3000, 360, 900, 4);
    txtPercAnticipo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // This percentage and the minimum below stay only when the fixed amounts archive has no data;
    // otherwise Carica_ImportiFissi overwrites both.
    txtPercAnticipo->setText(QStringLiteral("65"));
    dsp::Etichetta(QStringLiteral("lblImportoMinimo"), QStringLiteral("Imp. minimo"), fraAcconto, 240, 780);
    txtImportoMinimo = dsp::Testo(QStringLiteral("txtImportoMinimo"), fraAcconto, 3000, 780, 1800, 18);
    txtImportoMinimo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtImportoMinimo->setText(QStringLiteral("103,29"));
    dsp::Etichetta(QStringLiteral("lblImportoAnnoPrecedente"), QStringLiteral("Imp. IVA anno precedente"), fraAcconto,
                   240, 1200);
    txtImportoAnnoPrecedente = Importo(QStringLiteral("txtImportoAnnoPrecedente"), fraAcconto, 3000, 1200);
    dsp::Etichetta(QStringLiteral("lblImportoCalcolo"), QStringLiteral("Imp. IVA per calcolo acconto"), fraAcconto, 240,
                   1620);
    txtImportoCalcolo = Importo(QStringLiteral("txtImportoCalcolo"), fraAcconto, 3000, 1620);
    dsp::Etichetta(QStringLiteral("lblImportoAcconto"), QStringLiteral("Imp. acconto"), fraAcconto, 240, 2040);
    txtImportoAcconto = Importo(QStringLiteral("txtImportoAcconto"), fraAcconto, 3000, 2040);
    chkStampaCompleta = dsp::Casella(QStringLiteral("chkStampaCompleta"),
                                     QStringLiteral("Stampa percen. e importo IVA presunto"), fraAcconto, 240, 2460, 4560);

    // Same rectangle as fraAcconto, so the two must never be visible together;
    // optTipoRegistro_Click shows one and hides the other.
    fraProgressivi = dsp::Riquadro(QStringLiteral("fraProgressivi"), QStringLiteral("Progressivi e parametri liquidazione"),
                                   s, 120, 3240, 10740, 3900);
    for (int i = 0; i < 26; ++i) {
        // Two columns of 13 rows, filled downwards. Index 15 gives column 1 and row 2, so top is
        // 270 + 2 * 270 = 810 and left is 5520. The last row starts at 3510 and ends at 3780,
        // inside the frame's height of 3900.
        const int colonna = i / 13, top = 270 + (i % 13) * 270;
        const int left = colonna == 0 ? 240 : 5520;
        auto* voce = new QLabel(QString::fromUtf8(kVociPannello[i]), fraProgressivi);
        voce->setObjectName(QStringLiteral("lblDesCompensazioni(%1)").arg(i));
        dsp::Posiziona(voce, left, top, 3000, 270);
        auto* valore = new QLabel(i == 21 || i == 25 ? QStringLiteral("0") : QStringLiteral("0,00"), fraProgressivi);
        valore->setObjectName(QStringLiteral("lblCompensazioni(%1)").arg(i));
        valore->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // &HFF8080
        valore->setStyleSheet(QStringLiteral("color: #8080FF;"));
        dsp::Posiziona(valore, left + 3060, top, 1740, 270);
        // The index is the key to the value everywhere else: the loaders, the offsets dialog's
        // results and Chiama rely on the same positions, so a caption can't be moved without
        // moving its readers and writers too.
        lblCompensazioni[size_t(i)] = valore;
    }
    // The frames' right edge, 120 + 10740 = 10860, and lower edge, 3240 + 3900 = 7140, each with a
    // margin of 120.
    DimensioneSuperficie(10980, 7260);

    // setChecked does not emit clicked, so these three lines set the initial choice without
    // running a handler; the matching visibility is set by the explicit optTipoRegistro_Click(0)
    // below.
    optTipoStampa[0]->setChecked(true);
    optTipoRegistro[0]->setChecked(true);
    optTipoRegistroStampa[0]->setChecked(true);

    // Hints, keys and validations.
    Suggerimento(txtMese, QStringLiteral("Indicare mese di stampa (13 = liquidazione IVA annuale)"));
    Suggerimento(txtAnno, QStringLiteral("Indicare anno di stampa."));
    Suggerimento(txtRighePagina, QStringLiteral("Indicare il numero di righe di pagina del bollato."));
    Suggerimento(txtPercAnticipo, QStringLiteral(" Percentuale di anticipo"));
    Suggerimento(txtImportoMinimo, QStringLiteral(" Importo minimo"));
    Suggerimento(txtImportoCalcolo, QStringLiteral(" Importo IVA per calcolo acconto"));
    Suggerimento(txtImportoAcconto, QStringLiteral(" Importo acconto"));
    Suggerimento(chkStampaCompleta, QStringLiteral(" Indicare per stampare anche la percentuale e l'importo IVA."), false);
    Suggerimento(chkNumerazioneFogli, QStringLiteral("Selezionare per numerare automaticamente le pagine stampate."),
                 false);
    for (QRadioButton* b : optTipoRegistroStampa)
        Suggerimento(b, QStringLiteral(" Indicare il tipo di registro su cui si effettua la stampa della liquidazione."),
                     false);
    const QString aiutiStampa[3] = {
        QStringLiteral(" Stampa senza aggiornamento con calcolo dei valori IVA dall'archivio di Prima Nota"),
        QStringLiteral(" Stampa in prova senza aggiornamento degli archivi (da eseguire dopo la stampa dei registri IVA "
                       "bollati)"),
        QStringLiteral(" Stampa definitiva su bollato con aggiornamenti dei vari archivi coinvolti")};
    for (int i = 0; i < 3; ++i) Suggerimento(optTipoStampa[i], aiutiStampa[i], false);
    // The lambda captures the pointer by value because the loop variable is gone when a key
    // arrives. The filter concerns digits only; the range of the month is checked when the field
    // is left.
    for (QLineEdit* e : {txtMese, txtAnno, txtRighePagina})
        eventi()->onKeyPress(e, [e](int& k) { mfc::KeyPressSoloCifre(e, k); });
    eventi()->onLostFocus(txtMese, [this] { txtMese_LostFocus(); });
    // Base, percentage and minimum lead to a recalculated advance. The advance itself, on the next
    // handler, works the other way and recalculates the base, so the last field edited decides
    // which side follows.
    for (QWidget* c : std::initializer_list<QWidget*>{txtImportoCalcolo, txtPercAnticipo, txtImportoMinimo})
        eventi()->onValidate(c, [this](bool&) { AggiornaAcconto(); });
    eventi()->onValidate(txtImportoAcconto, [this](bool&) { AggiornaImportoCalcolo(); });
    // A final settlement is a run on the fiscal book: Enter moves on to the next
    // field as Tab does, and the run starts only from its tool. Esc closes.
    eventi()->onFormKeyPress([this](int& k) {
        // Putting 0 in the key marks it as consumed, so the field with the focus does not handle
        // it as well.
        if (k == 13) {
            k = 0;
            focusNextChild();
        } else if (k == 27) {
            k = 0;
            mfc::ScaricaForm(this);
        }
    });
    for (int i = 0; i < 2; ++i)
        connect(optTipoRegistro[size_t(i)], &QRadioButton::clicked, this, [this, i] { optTipoRegistro_Click(i); });
    connect(chkNumerazioneFogli, &QCheckBox::clicked, this, [this] { chkNumerazioneFogli_Click(); });
    connect(cmdCompensazioni, &QPushButton::clicked, this, [this] { cmdCompensazioni_Click(); });
    connect(cmdNumerazioneFogli, &QPushButton::clicked, this, [this] { cmdNumerazioneFogli_Click(); });

    // Brings visibility and enabled state in line with the settlement option chosen above; no
    // click has happened yet to do it.
    optTipoRegistro_Click(0);
    Inizializza(txtMese);
    // Filled by code and not typed: the month's name follows the number, and the other two come
    // from the progress archive.
    for (QWidget* c : std::initializer_list<QWidget*>{txtDesMese, txtDataUltimaStampa, txtImportoAnnoPrecedente})
        mfc::DisabilitaControllo(c);
    chkNumerazioneFogli_Click();
    // Must come before AggiornaAcconto, since it loads the advance's base, and Carica_ImportiFissi
    // must too, since it loads the percentage.
    Refresh_Progressivi();
    Carica_ImportiFissi();
    Carica_ImportiFissi2();
    // The stored base of the advance stays, and the advance follows from it (the
    // other direction would replace the base by 0 while the advance is empty).
    AggiornaAcconto();
    // Done last so that it replaces the provisional value; a setting of zero or less counts as not
    // configured.
    txtRighePagina->setText(QString::number(mcr::RighePaginaStampa > 0 ? mcr::RighePaginaStampa : 108));
}

// Defined here, after the includes, because the unique_ptr members need complete types to destroy
// what they own.
frmLiquidazioneIva::~frmLiquidazioneIva() = default;

// An index outside 0..25 gives an empty text instead of reading past the array. The result is the
// label's formatted text, so numeric callers convert it with Valore.
QString frmLiquidazioneIva::Compensazione(int indice) const {
    return indice >= 0 && indice < 26 ? lblCompensazioni[size_t(indice)]->text() : QString();
}

// An index outside 0..25 is ignored. The text is stored as given, so the caller does the
// formatting.
void frmLiquidazioneIva::ImpostaCompensazione(int indice, const QString& testo) {
    if (indice >= 0 && indice < 26) lblCompensazioni[size_t(indice)]->setText(testo);
}

// Loads two independent sources: missing company parameters produce a message, but the progress is
// still read. The result tells only whether the progress was found. It also runs after a final
// print, to show the new progress and propose the next period.
bool frmLiquidazioneIva::Refresh_Progressivi() {
    if (m_parametriAzienda->GetParametriIva(m_parametri)) {
        const QString periodicita = vb::AsText(m_parametri.PeriodicitaLiquidazione).trimmed();
        // A code other than 0 or 1 leaves the label as it was, and at the start that is the
        // monthly text. The leading digit must stay, because ProponiMeseAnnoStampa and Elabora
        // read the periodicity from it.
        if (periodicita == QLatin1String("0")) lblPeriodicitàLiquidazione->setText(QStringLiteral("0 = Mensile"));
        else if (periodicita == QLatin1String("1")) lblPeriodicitàLiquidazione->setText(QStringLiteral("1 = Trimestrale"));
        const QString pagine = vb::AsText(m_parametri.NumPagineAutoRegIVA).trimmed();
        if (pagine == QLatin1String("0")) chkNumerazioneFogli->setChecked(false);
        else if (pagine == QLatin1String("1")) chkNumerazioneFogli->setChecked(true);
        // Called by hand because setChecked emits no clicked signal; without it the page numbering
        // button would keep its earlier state.
        chkNumerazioneFogli_Click();
        ImpostaCompensazione(20, vb::AsText(m_parametri.GestioneProrataIVA));
        ImpostaCompensazione(21, DueDecimali(m_parametri.PercentualeProrata));
        ImpostaCompensazione(25, m_parametri.IndIVAAutotrasportatori);
    } else {
        Beep();
        MsgBox(QStringLiteral("Mancano i dati nell'archivio parametri azienda."), vbExclamation, windowTitle());
    }
    Variant debitoAnnoPrec, calcoloAcconto, ultima, inizioAnno, inizioAnnoUt, perPrec, plafondIniziale, plafondResiduo,
        totImpComp;
    bool esito = false;
    if (m_progAzienda->GetProgressiviLiquidazioneIva(debitoAnnoPrec, calcoloAcconto, ultima, inizioAnno, inizioAnnoUt,
                                                     perPrec, plafondIniziale, plafondResiduo, totImpComp)) {
        txtImportoAnnoPrecedente->SetText(Importo(debitoAnnoPrec));
        txtImportoCalcolo->SetText(Importo(calcoloAcconto));
        // ProponiMeseAnnoStampa and the already-printed check parse this text as dd/MM/yyyy, so
        // the display format is also a data format here.
        txtDataUltimaStampa->SetText(mcr::DataPerMaschera(ultima));
        ImpostaCompensazione(3, Importo(inizioAnno));
        ImpostaCompensazione(4, Importo(inizioAnnoUt));
        // The residual is not read but derived: a credit of 5.000,00 with 1.200,00 used shows
        // 3.800,00. Both values are converted to Currency before the subtraction.
        ImpostaCompensazione(5, Importo(Variant(mcr::ConvertiInCurrency(inizioAnno) - mcr::ConvertiInCurrency(inizioAnnoUt))));
        ImpostaCompensazione(8, Importo(perPrec));
        ImpostaCompensazione(6, Importo(plafondIniziale));
        ImpostaCompensazione(7, Importo(plafondResiduo));
        ImpostaCompensazione(19, Importo(totImpComp));
        esito = true;
    } else {
        Beep();
        MsgBox(QStringLiteral("Mancano i dati nell'archivio progressivi azienda."), vbExclamation, windowTitle());
    }
    // Runs even when one of the archives had no data, so the window still offers a period, from
    // the blank date if need be.
    ProponiMeseAnnoStampa();
    return esito;
}

// Supplies the percentage and minimum of the advance, and the minimum settlement amount for panel
// position 15. Without data it warns, leaves the present texts alone and returns false.
bool frmLiquidazioneIva::Carica_ImportiFissi() {
    Variant perc, minimo, minimoLiq;
    if (!m_importiFissi->GetImportiFissiLiquidazioneIva(perc, minimo, minimoLiq)) {
        Beep();
        MsgBox(QStringLiteral("Mancano i dati nell'archivio importi fissi."), vbExclamation, windowTitle());
        return false;
    }
    txtPercAnticipo->setText(DueDecimali(perc));
    txtImportoMinimo->setText(Importo(minimo));
    ImpostaCompensazione(15, Importo(minimoLiq));
    return true;
}

// Completes the panel with positions 16 and 17. Elabora later reads position 16 as the surcharge
// percentage for the payment details.
bool frmLiquidazioneIva::Carica_ImportiFissi2() {
    Variant maggiorazione, forfait;
    if (!m_importiFissi->GetImportiFissiLiquidazioneIva2(maggiorazione, forfait)) {
        Beep();
        MsgBox(QStringLiteral("Mancano i dati nell'archivio importi fissi."), vbExclamation, windowTitle());
        return false;
    }
    ImpostaCompensazione(16, DueDecimali(maggiorazione));
    ImpostaCompensazione(17, DueDecimali(forfait));
    return true;
}

// Adds one month or one quarter to the last printed date, depending on the periodicity. It never
// proposes 13: the annual settlement has to be typed by the user.
void frmLiquidazioneIva::ProponiMeseAnnoStampa() {
    const QString periodicita = lblPeriodicitàLiquidazione->text().left(1);
    int passo = 0;
    if (periodicita == QLatin1String("0")) passo = 1;
    else if (periodicita == QLatin1String("1")) passo = 3;
    else return;
    const QString ultima = txtDataUltimaStampa->Text();
    const QDate data = QDate::fromString(ultima, QStringLiteral("dd/MM/yyyy"));
    if (ultima != kDataVuota && data.isValid()) {
        // Only month and year are used, so a shorter target month does no harm. From 31/12/2023
        // the monthly step gives 31/01/2024 and the quarterly one 31/03/2024: the year rolls over
        // with the date.
        const QDate prossima = data.addMonths(passo);
        txtMese->setText(QString::number(prossima.month()));
        txtAnno->setText(QString::number(prossima.year()));
    } else {
        // Nothing printed yet: the current year, not an empty field to fill every time.
        if (txtAnno->text().trimmed().isEmpty()) txtAnno->setText(QString::number(QDate::currentDate().year()));
        // The first period of a year for each periodicity: January, or the quarter that ends in
        // March.
        txtMese->setText(passo == 1 ? QStringLiteral("01") : QStringLiteral("03"));
    }
    // Setting the text does not move the focus, so the handler is called directly to pad the month
    // to two digits and fill in its name.
    txtMese_LostFocus();
}

// Normalises the month and keeps its name in step. "7" becomes "07" with the month's name, 13
// becomes "Annuale", and 14 or 0 clears both fields, which ControlliLiquidazione then refuses as a
// missing month.
void frmLiquidazioneIva::txtMese_LostFocus() {
    const Currency m = mcr::ConvertiInCurrency(Variant(txtMese->text()));
    const double mese = m.toDouble();
    // The range is tested before the cast to an integer, and comparing with the truncated value
    // rejects fractions such as 2,5.
    if (mese >= 1 && mese <= 13 && mese == double(qint64(mese))) {
        const int n = int(mese);
        txtMese->setText(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
        txtDesMese->setText(n == 13 ? QStringLiteral("Annuale") : mcr::NomeMese(Variant(n)));
    } else {
        txtMese->clear();
        txtDesMese->clear();
    }
    mrc::RipristinaCampo(txtMese);
}

// Forward direction: base and percentage give the advance. The result overwrites whatever was in
// the advance field.
void frmLiquidazioneIva::AggiornaAcconto() {
    const Currency acconto =
        mcr::PercentualeImporto(Valore(txtImportoCalcolo->Text()), Valore(txtPercAnticipo->text()).toDouble());
    txtImportoAcconto->SetText(Importo(Variant(acconto)));
}

// Reverse direction, for an advance typed by the user: an advance of 650 at 65% gives a base of
// 100 * 650 / 65 = 1000.
void frmLiquidazioneIva::AggiornaImportoCalcolo() {
    const double perc = Valore(txtPercAnticipo->text()).toDouble();
    // Without a percentage no base can be derived and the division would fail, so the base becomes
    // zero.
    if (perc == 0) {
        txtImportoCalcolo->SetText(Importo(Variant(Currency())));
        return;
    }
    txtImportoCalcolo->SetText(Importo(Variant(100.0 * Valore(txtImportoAcconto->Text()).toDouble() / perc)));
}

// Switches the window between settlement and advance. The hidden month field keeps its text, and
// ControlliAcconto still reads it to propose a payment date.
void frmLiquidazioneIva::optTipoRegistro_Click(int indice) {
    const bool liquidazione = indice == 0;
    MsgBar(liquidazione ? QStringLiteral(" Stampa liquidazione IVA") : QStringLiteral(" Stampa acconto IVA"));
    for (QWidget* c : std::initializer_list<QWidget*>{lblMese, txtMese, txtDesMese}) c->setVisible(liquidazione);
    fraAcconto->setVisible(!liquidazione);
    fraProgressivi->setVisible(liquidazione);
    optTipoStampa[0]->setEnabled(liquidazione);
    // The advance has no simulation, and disabling a radio button does not uncheck it, so the
    // trial is selected. This also replaces a final print chosen earlier, and going back to the
    // settlement leaves the trial selected.
    if (!liquidazione) optTipoStampa[1]->setChecked(true);
    for (QWidget* c : std::initializer_list<QWidget*>{optTipoRegistroStampa[0], optTipoRegistroStampa[1],
                                                      fraTipoRegistroStampa, cmdCompensazioni})
        c->setEnabled(liquidazione);
}

// Depends on the box's current state and not on a click, so it can be called after the state is
// set by code.
void frmLiquidazioneIva::chkNumerazioneFogli_Click() {
    if (chkNumerazioneFogli->checkState() == Qt::Checked) mfc::AbilitaControllo(cmdNumerazioneFogli);
    else if (chkNumerazioneFogli->checkState() == Qt::Unchecked) mfc::DisabilitaControllo(cmdNumerazioneFogli);
}

void frmLiquidazioneIva::cmdCompensazioni_Click() {
    mcr::MousePointerClessidra();
    frmCompensazioni f(this);
    // The dialog needs its parent window before CaricaDati runs; the order of these lines matters.
    f.FormPadre = this;
    f.CaricaDati();
    // The pointer goes back to normal before exec, which blocks until the dialog closes; otherwise
    // the hourglass would stay while the user works in it.
    mcr::MousePointerDefault();
    f.exec();
}

void frmLiquidazioneIva::cmdNumerazioneFogli_Click() {
    const QString anno = txtAnno->text().trimmed();
    // The year is part of the book's key, so without one there is no numbering to open.
    if (mcr::ConvertiInCurrency(Variant(anno)) == Currency()) {
        Beep();
        MsgBox(QStringLiteral("Indicare l'anno di stampa."), vbExclamation, QStringLiteral("Campo obbligatorio"));
        mfc::ImpostaFocus(txtAnno);
        return;
    }
    // A register number of 0 is "01" from now on, also for the runs.
    if (mcr::ConvertiInCurrency(m_parametri.NumRegLiquidazione) == Currency())
        m_parametri.NumRegLiquidazione = Variant(QStringLiteral("01"));
    mcr::MousePointerClessidra();
    // Type, number and year identify the book. The key is built after the number has been
    // normalised, so a register number of 0 opens the numbering of "01".
    const ChiaveLibro chiave =
        ChiaveLiquidazioneIva(vb::AsText(m_parametri.TipoRegLiquidazione), vb::AsText(m_parametri.NumRegLiquidazione), anno);
    mcr::MousePointerDefault();
    ApriNumerazioneFogli(chiave);
}

// ---- The run ----

void frmLiquidazioneIva::ImpostaServizi(ServiziLiquidazioneIva* servizi) {
    // Null restores the window's own services. The window does not take ownership of a
    // replacement, which must stay alive as long as it is in use.
    m_servizi = servizi ? servizi : m_serviziPropri.get();
}

// Last day of a month, found as the day before the first of the next one, which handles month
// lengths and leap years: 02/2024 goes from 01/02 to 01/03 and back to 29/02/2024. A text that is
// no date gives an invalid QDate, so callers must test it.
QDate frmLiquidazioneIva::FineMese(const QString& mese, const QString& anno) {
    const Variant testo(QStringLiteral("01/") + mese + QLatin1Char('/') + anno);
    if (!vb::IsDate(testo)) return {};
    return vb::CDate(testo).date().addMonths(1).addDays(-1);
}

// Stops at the first refusal and puts the focus on the month. On success, fine holds the end of
// the period, which Elabora uses as the payment date text. The regime is "T" for quarterly and "M"
// for monthly.
bool frmLiquidazioneIva::ControlliLiquidazione(const QString& regime, QDate& fine) {
    const Currency mese = Valore(txtMese->text());
    if (mese == Currency()) {
        MsgBox(mfc::CampoObbligatorio(txtMese), vbExclamation, QStringLiteral("Stampa registri iva"));
        mfc::ImpostaFocus(txtMese);
        return false;
    }
    const double m = mese.toDouble();
    // A reminder only, the run goes on: 12 is a valid month and 13 is the annual settlement.
    if (m == 12) {
        Beep();
        MsgBox(QStringLiteral("ATTENZIONE! Per eseguire la liquidazione IVA annuale specificare mese 13."), vbExclamation,
               windowTitle());
    }
    // A quarterly regime accepts the closing months of the quarters, plus 13 for the annual
    // settlement; month 5, for example, is refused.
    if (regime == QLatin1String("T") && m != 3 && m != 6 && m != 9 && m != 12 && m != 13) {
        Beep();
        MsgBox(QStringLiteral("Mese liquidazione IVA non trimestrale."), vbExclamation, QStringLiteral("Liquidazione IVA"));
        mfc::ImpostaFocus(txtMese);
        return false;
    }
    // Month 13 exists in no calendar, so the annual settlement ends with December: 13 and 2024
    // give 31/12/2024.
    fine = m == 13 ? FineMese(QStringLiteral("12"), txtAnno->text()) : FineMese(txtMese->text(), txtAnno->text());
    if (!fine.isValid()) {
        // A month or year that makes no date (the fields' own checks normally keep them out).
        MsgBox(mfc::CampoObbligatorio(txtMese), vbExclamation, QStringLiteral("Stampa registri iva"));
        mfc::ImpostaFocus(txtMese);
        return false;
    }
    const QDate ultima = QDate::fromString(txtDataUltimaStampa->Text(), QStringLiteral("dd/MM/yyyy"));
    // A blank date mask parses to an invalid date and skips the check. Month 13 is exempt because
    // it ends on the same day as December, so once December is printed it would count as already
    // printed.
    if (ultima.isValid() && fine <= ultima && m != 13) {
        Beep();
        // The question is whether to correct, so Yes stops the run and returns to the month, while
        // No goes on with the period already printed.
        if (MsgBox(QStringLiteral("Il periodo richiesto risulta già stampato.\rI dati possono risultare inattendibili.\r"
                                  "Vuoi correggere?"),
                   vbQuestion | vbYesNo, windowTitle()) == vbYes) {
            mfc::ImpostaFocus(txtMese);
            return false;
        }
    }
    return true;
}

bool frmLiquidazioneIva::ControlliAcconto(QDate& fine) {
    // The hidden month may be empty: no date to propose, the user types it.
    fine = FineMese(txtMese->text(), txtAnno->text());
    // The comparison is strict: with a minimum of 103,29 an advance of 103,28 is refused and one
    // of exactly 103,29 passes.
    if (Valore(txtImportoAcconto->Text()) < Valore(txtImportoMinimo->text())) {
        Beep();
        MsgBox(QStringLiteral("Acconto IVA inferiore all'importo minimo."), vbExclamation,
               windowTitle() + QStringLiteral(" - Imp.Acconto"));
        // An amount box: the focus goes to its own text field.
        txtImportoCalcolo->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

// Makes one run in the given mode: 'S' simulation, 'P' trial, 'B' final. It fills the parameters
// from the window as it stands and returns the service's result. It neither opens nor closes a
// transaction and does not print, so Elabora can call it twice for a final print.
bool frmLiquidazioneIva::Chiama(const QChar& modo, const QString& regime, const QString& file, clsDatiVersamento& dv) {
    // This adapter and the next are local and are passed by address, so they are valid only until
    // this method returns; a service must not keep the pointers.
    DatiFiscaliDi<clsAnagraficaAzienda> azienda(*m_anagrafica);
    RegistriIvaPerLiquidazione registri(*m_registri);
    const Variant ragione(mrc::ElaboratoPressoRagioneSociale()), partitaIva(mrc::ElaboratoPressoPartitaIva());
    const bool numerazione = chkNumerazioneFogli->isChecked();
    const qint32 hWnd = mrc::HandleFinestra(this);
    const auto pannello = [this](int i) { return Variant(Valore(Compensazione(i))); };
    bool esito = false;
    mcr::MousePointerClessidra();
    // The kind is read from the radio button, while the mode comes from the caller, so a final
    // print can run its trial without touching the options on screen.
    if (optTipoRegistro[0]->isChecked()) {
        ParametriLiquidazioneBollata b;
        // The bollata parameters derive from the simulation ones. Filling the common part through
        // the base reference serves both calls, and the extra members are set on b only when they
        // are needed.
        ParametriLiquidazioneSimulazione& p = b;
        p.formAttiva = this;
        p.objAnagraficaAzienda = &azienda;
        p.objProgressiviIVA = m_progressiviIva.get();
        p.objProgressiviAzienda = m_progAzienda.get();
        p.objImportiFissi = m_importiFissi.get();
        p.objRegistriIva = &registri;
        p.AzRagSoc = ragione;
        p.AzParIva = partitaIva;
        p.nomeFile = Variant(file);
        p.avar_RegimeIva = Variant(regime);
        p.avar_Mese = Variant(txtMese->text());
        p.avar_Anno = Variant(txtAnno->text());
        p.avar_RegistroStampa = Variant(optTipoRegistroStampa[1]->isChecked() ? QStringLiteral("L") : QStringLiteral("V"));
        p.avar_RighePagina = Variant(txtRighePagina->text());
        p.objDatiVersamento = &dv;
        // The panel as it reads now (the offsets dialog may have changed it).
        p.ImportoCompensatoDL241 = Valore(Compensazione(0));
        p.ImportoCreditoAnnuale = Valore(Compensazione(1));
        p.ImportoTrasferito = Valore(Compensazione(2));
        p.PercentualeDetrazione1 = pannello(9);
        p.BaseDetrazione1 = pannello(10);
        p.Detrazione1 = pannello(11);
        p.PercentualeDetrazione2 = pannello(12);
        p.BaseDetrazione2 = pannello(13);
        p.Detrazione2 = pannello(14);
        p.DebitoCreditoForfetario = pannello(18);
        // Passed as text, like position 25 below: both are indicators and not amounts, so they
        // don't go through Valore.
        p.GestioneProrataIVA = Variant(Compensazione(20));
        p.PercentualeProrata = pannello(21);
        p.CreditoIVAInfrannualeUsato = pannello(22);
        p.RimborsoArt38Bis = pannello(23);
        p.CompensazioneArt38Bis = pannello(24);
        p.str_IndIVAAutotrasportatori = Compensazione(25);
        p.NumRegIVAVenditeLiq = m_parametri.NumRegIVAVenditeLiq;
        p.NumRegIVAAcquistiLiq = m_parametri.NumRegIVAAcquistiLiq;
        p.NumRegIVACorrispScorpLiq = m_parametri.NumRegIVACorrispScorpLiq;
        p.NumRegIVACorrispVentilLiq = m_parametri.NumRegIVACorrispVentilLiq;
        p.avar_PrefissoTabelleTmp = mrc::GetPrefissoTabelleTmp(hWnd);
        if (modo == QLatin1Char('S')) {
            esito = m_servizi->LiquidazioneIvaSimulazione(p);
        } else {
            // Trial and final share one service call, and the mode letter in avar_ProvaBollato
            // tells them apart. Only this branch receives the page numbering, VAT data and client
            // details.
            b.objNumerazioneFogli = m_numerazione.get();
            b.objDatiIVA = m_datiIva.get();
            b.avar_ProvaBollato = Variant(QString(modo));
            b.avar_NumerazionePagine = Variant(numerazione);
            b.TipoRegLiquidazione = m_parametri.TipoRegLiquidazione;
            b.NumRegLiquidazione = m_parametri.NumRegLiquidazione;
            b.clientID = mrc::clientID;
            b.hWnd = hWnd;
            esito = m_servizi->LiquidazioneIvaBollata(b);
            // The service may change the register number in its parameters, so it is copied back.
            // The final run after a trial, and the page numbering button, then use the same
            // number.
            m_parametri.NumRegLiquidazione = b.NumRegLiquidazione;
        }
    } else {
        // The advance has no simulation call; Elabora turns its mode into 'P' or 'B' before coming
        // here.
        ParametriAccontoIva a;
        a.objAnagraficaAzienda = &azienda;
        a.objProgressiviIVA = m_progressiviIva.get();
        a.objNumerazioneFogli = m_numerazione.get();
        a.AzRagSoc = ragione;
        a.AzParIva = partitaIva;
        a.nomeFile = Variant(file);
        a.avar_ImportoIvaPresunto = Variant(txtImportoCalcolo->Text());
        a.avar_PercentualeAcconto = Variant(txtPercAnticipo->text());
        a.avar_TotaleAcconto = Variant(txtImportoAcconto->Text());
        a.abool_StampaCompleta = chkStampaCompleta->checkState() != Qt::Unchecked;
        a.avar_Anno = Variant(txtAnno->text());
        a.avar_RighePagina = Variant(txtRighePagina->text());
        a.objDatiVersamento = &dv;
        a.avar_ProvaBollato = Variant(QString(modo));
        a.avar_NumerazionePagine = numerazione;
        a.TipoRegLiquidazione = m_parametri.TipoRegLiquidazione;
        a.NumRegLiquidazione = m_parametri.NumRegLiquidazione;
        a.clientID = mrc::clientID;
        a.hWnd = hWnd;
        esito = m_servizi->AccontoIva(a);
        m_parametri.NumRegLiquidazione = a.NumRegLiquidazione;
    }
    // Not reached when a service throws; the handler in Elabora resets the pointer in that case.
    mcr::MousePointerDefault();
    return esito;
}

// Does nothing for trials and simulations. After a final print it reloads the progress, which also
// moves the window to the next period, and then closes the window if it has a parent form.
void frmLiquidazioneIva::DopoCommit() {
    if (!optTipoStampa[2]->isChecked()) return;
    Refresh_Progressivi();
    if (Form_Padre) close();
}

// Runs in a fixed order: input checks, registers not yet printed, payment details, then the run.
// Trials and simulations make one call and print. A final print makes a trial, asks for the
// destination, makes the final call and prints before committing, so that a failed print leaves
// nothing recorded.
void frmLiquidazioneIva::Elabora() {
    const db::ConnectionPtr cn = m_liquidazione->cn;
    // The level found on entry may not be zero, so it is remembered; closing then stops there and
    // leaves a caller's transaction open.
    const int livello = cn ? cn->TransactionLevel() : 0;
    // A transaction the services left open is ended here only.
    const auto chiudi = [&](bool conferma) {
        if (!cn) return;
        while (cn->TransactionLevel() > livello) conferma ? cn->CommitTrans() : cn->RollbackTrans();
    };
    try {
        // Checked before the branch on the kind, because settlement and advance both need a year.
        if (Valore(txtAnno->text()) == Currency()) {
            MsgBox(mfc::CampoObbligatorio(txtAnno), vbExclamation, QStringLiteral("Stampa registri iva"));
            mfc::ImpostaFocus(txtAnno);
            return;
        }
        const QString regime = lblPeriodicitàLiquidazione->text().startsWith(QLatin1Char('1')) ? QStringLiteral("T")
                                                                                               : QStringLiteral("M");
        QDate fine;
        // The test that applies to the chosen kind also fills fine. After the advance's checks it
        // may still be invalid, so it is tested again before use.
        if (optTipoRegistro[0]->isChecked() ? !ControlliLiquidazione(regime, fine) : !ControlliAcconto(fine)) return;

        // A final print refused for registers not printed final is told before the
        // payment details, the destination and the file are asked.
        if (optTipoRegistro[0]->isChecked() && optTipoStampa[2]->isChecked()) {
            // Carries just the members needed to ask about the registers; the full parameters are
            // built later in Chiama.
            ParametriLiquidazioneSimulazione periodo;
            periodo.avar_Mese = Variant(txtMese->text());
            periodo.avar_Anno = Variant(txtAnno->text());
            periodo.avar_RegimeIva = Variant(regime);
            periodo.str_IndIVAAutotrasportatori = Compensazione(25);
            // The registers the settlement reads, as the run is given them.
            periodo.NumRegIVAVenditeLiq = m_parametri.NumRegIVAVenditeLiq;
            periodo.NumRegIVAAcquistiLiq = m_parametri.NumRegIVAAcquistiLiq;
            periodo.NumRegIVACorrispScorpLiq = m_parametri.NumRegIVACorrispScorpLiq;
            periodo.NumRegIVACorrispVentilLiq = m_parametri.NumRegIVACorrispVentilLiq;
            // True means that registers still have to be printed first, so the run ends here.
            if (m_liquidazione->RegistriDaStamparePrima(periodo)) return;
        }

        clsDatiVersamento dv;
        dv.RegimeIva = Variant(regime);
        dv.PercMaggiorazione = Valore(Compensazione(16)).toDouble();
        // With no valid period end the text stays empty and the user enters the date.
        dv.DataVersamentoTesto = fine.isValid() ? fine.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        dv.SetDatiVersamento(this);
        // Leaving without confirming cancels the run before the file or the archives are touched.
        if (!dv.SelectedOk) {
            mrc::ScaricaFormPerNome(QStringLiteral("frmDatiVersamento"));
            return;
        }

        QString cartella = mrc::PathApplicazione() + QStringLiteral("/Temp");
        mcr::CreaCartella(cartella);
        const QString file = cartella + QStringLiteral("/Liqiva.txt");
        // A file left by an earlier run has to go, because from here on the file's existence is
        // the sign that this run produced something to print.
        mcr::CancellaFileSeEsiste(file);
        const QString font = mcr::FontNameStampa;
        const Variant righe(Valore(txtRighePagina->text()));

        // The later test wins. Simulation is the start value, a trial or any advance makes it 'P',
        // and the final option makes it 'B', also for an advance.
        QChar modo = QLatin1Char('S');
        if (optTipoStampa[1]->isChecked() || optTipoRegistro[1]->isChecked()) modo = QLatin1Char('P');
        if (optTipoStampa[2]->isChecked()) modo = QLatin1Char('B');

        if (modo != QLatin1Char('B')) {
            // Trials and simulations store nothing: their empty transaction ends before
            // the destination is asked.
            if (!Chiama(modo, regime, file, dv)) return;
            chiudi(true);
            if (mcr::EsisteFile(file))
                mrc::TrasferisciFileSuStampante(file, righe, font, mcr::FontSizeStampa, mcr::FontBoldStampa,
                                                mcr::FontItalicStampa);
            mrc::ScaricaFormPerNome(QStringLiteral("frmDatiVersamento"));
            return;
        }

        // Final print: the trial first, so that its refusals come before anything is
        // held and the destination is asked with no transaction open.
        if (!Chiama(QLatin1Char('P'), regime, file, dv)) return;
        chiudi(true);
        if (!mcr::EsisteFile(file)) {
            // Nothing to print: the final run would store nothing either.
            DopoCommit();
            return;
        }
        clsKelmo k;
        // Zero means that no destination was chosen. The final call has not been made yet, so
        // there is nothing to undo.
        if (k.SelectPrintDestination() == 0) return;
        // Removes the trial's output, so that a file found after the next call comes from the
        // final run and the trial can't be printed in its place.
        mcr::CancellaFileSeEsiste(file);
        if (!Chiama(QLatin1Char('B'), regime, file, dv)) return;
        // Starts as printed, so a final run that writes no file is committed without a print.
        bool stampato = true, vuoto = false;
        AvvisiDifferiti avvisiStampa;
        if (mcr::EsisteFile(file)) {
            // The print goes out inside the final run's transaction; an error of the
            // destination rolls it back (below), its message after.
            const RinvioAvvisiStampa rinvio(avvisiStampa);
            mcr::MousePointerClessidra();
            const mrc::FileComposto composto = mrc::ComponiFileTesto(k, file, righe, font, mcr::FontSizeStampa,
                                                                     mcr::FontBoldStampa, mcr::FontItalicStampa);
            // The pointer is reset before the document is delivered.
            mcr::MousePointerDefault();
            vuoto = composto == mrc::FileComposto::Vuoto;
            if (composto == mrc::FileComposto::Composto) stampato = mrc::ConsegnaDocumento(k);
        }
        // Commits if the print went out, otherwise rolls back, so the book's progress does not
        // advance for pages that were not delivered.
        chiudi(stampato);
        // Shown after the transaction has ended, so that no message box waits for the user while
        // it is held open.
        avvisiStampa.Mostra();
        mrc::ScaricaFormPerNome(QStringLiteral("frmDatiVersamento"));
        if (!stampato) return;
        // An empty document does not count as a failed print: the run has been committed by now
        // and the user is only told about it.
        if (vuoto) {
            Beep();
            MsgBox(QStringLiteral("Nessun dato da stampare"), vbExclamation,
                   QStringLiteral("Funzione TrasferisciFileSuStampante"));
        }
        // Asked for after the commit, so a run that was rolled back gives no such notice.
        const QString avviso = m_servizi->AvvisoDatiIva();
        if (!avviso.isEmpty()) MsgBox(avviso, vbInformation, QStringLiteral("Liquidazione IVA bollata"));
        DopoCommit();
    } catch (const std::exception& e) {
        mcr::MousePointerDefault();
        // The rollback can fail too, for instance on a lost connection. Its error is dropped so
        // that the cleanup continues and the user sees the first error, the one that explains the
        // failure.
        try {
            chiudi(false);
        } catch (const std::exception&) {
        }
        mrc::ScaricaFormPerNome(QStringLiteral("frmDatiVersamento"));
        MsgBox(TestoErrore(e), vbCritical, windowTitle());
    }
}

} // namespace ravo::client
