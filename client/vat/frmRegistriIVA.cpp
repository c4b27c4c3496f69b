// The VAT register print window; see frmRegistriIVA.h.
#include "client/vat/frmRegistriIVA.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/modRavoClientFile.h"
#include "core/clsRiferimentiStandard.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPrimaNota.h"
#include "print/StampaLibroFiscale.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsNumerazioneFogli.h"
#include "setup/clsProgAzienda.h"
#include "setup/clsProgrNumerazione.h"
#include "ui/UserInterface.h"
#include "vat/RegistriDaStampare.h"
#include "vat/clsProgressiviIva.h"
#include "vat/clsRegistriIva.h"
#include "client/vat/frmLiquidazioneIva.h"
#include "client/vat/frmNumerazioneFogli.h"
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

// Lets the user choose a VAT register, month and year and prints it as a trial or as the final
// book. Refresh_Progressivi loads the company's VAT parameters into m_parametri and proposes the
// register after the last one recorded; ProponiMeseAnnoStampa then derives the month and year from
// that register's last print date. Elabora checks the fields and hands StampaLibroFiscale two
// callbacks, one that builds the register through EseguiRegistro and one that records its kind and
// number. After a final run the proposal is worked out again, and when the round of registers is
// complete this can open the settlement window.
const QString frmRegistriIVA::kTipoUltimoRegistro = QStringLiteral("Tipo ultimo registro iva stampato");
// This key and the one above name a pair of stored references: the registra callback in Elabora
// writes them and Refresh_Progressivi reads them back. If either text changes, values already
// stored under the old key are no longer found and the proposal loses its starting point.
const QString frmRegistriIVA::kNumeroUltimoRegistro = QStringLiteral("Numero ultimo registro iva stampato");

namespace {

// What the date boxes are given when there is no date to show.
const QString kDataVuota = QStringLiteral("__/__/____");
const QString kTitoloStampa = QStringLiteral("Stampa registri IVA");

// The kinds by option: caption, status text, TipoRegistroIva code, position in the
// page-numbering window's list of register kinds.
struct Genere {
    const char* caption;
    const char* hint;
    // The code is the option's index plus one, as text. Conteggio and Refresh_Progressivi rely on
    // this by subtracting 1 to get back to the index, so the rows of kGeneri cannot be reordered
    // alone.
    const char* codice;
    int posizioneNumerazione;
};
// The last column does not follow the codes throughout: code "3" sits at position 4 of the
// numbering list and code "4" at position 3. A new kind also needs an entry in Conteggio, a branch
// in EseguiRegistro and a wider range in the loops that count to 5.
const Genere kGeneri[5] = {
    {"Vendite", "Registro IVA vendite", "1", 1},
    {"Acquisti", "Registro IVA acquisti", "2", 2},
    {"Corrispettivi in scorporo", "Registro IVA corrispettivi scorporazione", "3", 4},
    {"Corrispettivi in ventilaz.", "Registro IVA corrispettivi in ventilazione", "4", 3},
    {"Sospensione", "Registro IVA in sospensione", "5", 5},
};

// The callers read a result of 0 as a field not filled in.
double Numero(const QString& testo) { return mcr::ConvertiInCurrency(Variant(testo.trimmed())).toDouble(); }
// Pads to at least two digits: 3 gives "03", 12 stays "12", and a longer number is not cut.
QString DueCifre(qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Radio buttons with the same parent exclude one another in Qt, so the box passed as padre decides
// which options form a group.
QRadioButton* Opzione(const QString& nome, const QString& caption, QWidget* padre, int left, int top, int width) {
    auto* b = new QRadioButton(caption, padre);
    b->setObjectName(nome);
    dsp::Posiziona(b, left, top, width, 285);
    return b;
}

// Creates the box showing the empty date but does not lock it; the constructor does that later
// with DisabilitaControllo.
TextBoxDate* DataSolaLettura(const QString& nome, QWidget* padre, int left, int top) {
    auto* d = new TextBoxDate(padre);
    d->setObjectName(nome);
    dsp::Posiziona(d, left, top, 1500, 315);
    d->SetText(kDataVuota);
    return d;
}

// The date a service answered, or an invalid one when it is empty or none.
QDate DataDi(const Variant& v) {
    // Null and empty are sorted out first, then a real date is taken as it is. Anything else is
    // read as text, and CDate is reached only for text that IsDate accepts.
    if (v.isNull() || v.isEmpty()) return {};
    if (v.isDate()) return v.toDate().date();
    const QString t = vb::AsText(v).trimmed();
    if (!vb::IsDate(Variant(t))) return {};
    return vb::CDate(Variant(t)).date();
}

} // namespace

frmRegistriIVA::frmRegistriIVA(QWidget* parent)
    : FinestraElaborazione(QStringLiteral("frmRegistriIVA"), QStringLiteral("Registri IVA"), Comando::Stampa, parent),
      m_registri(std::make_unique<clsRegistriIva>()), m_anagrafica(std::make_unique<clsAnagraficaAzienda>()),
      m_parametriAzienda(std::make_unique<clsParametriAzienda>()),
      m_progressiviIva(std::make_unique<clsProgressiviIva>()), m_primaNota(std::make_unique<clsPrimaNota>()),
      m_riferimenti(std::make_unique<clsRiferimentiStandard>()), m_progAzienda(std::make_unique<clsProgAzienda>()),
      m_numerazione(std::make_unique<clsNumerazioneFogli>()),
      m_progrNumerazione(std::make_unique<clsProgrNumerazione>()),
      m_causali(std::make_unique<clsCausaliContabili>()) {
    // One connection serves all ten service objects. It has to be assigned before
    // Refresh_Progressivi runs at the end of this constructor, because that call already queries
    // several of them.
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    m_registri->cn = m_anagrafica->cn = m_parametriAzienda->cn = m_progressiviIva->cn = m_primaNota->cn =
        m_riferimenti->cn = m_progAzienda->cn = m_numerazione->cn = m_progrNumerazione->cn = m_causali->cn = cn;
    QWidget* s = superficie();

    // Kind of register.
    GroupBox* fraTipoRegistro = dsp::Riquadro(QStringLiteral("fraTipoRegistro"), QStringLiteral("Tipo registro IVA"), s,
                                              120, 60, 5040, 2160);
    // Option i takes caption i of kGeneri and sits 360 below the one before: 300, 660, 1020, 1380,
    // 1740. With a height of 285 the last ends at 2025, inside the box's 2160.
    for (int i = 0; i < 5; ++i)
        optTipoRegistro[size_t(i)] = Opzione(QStringLiteral("optTipoRegistro(%1)").arg(i),
                                             QString::fromUtf8(kGeneri[i].caption), fraTipoRegistro, 240,
                                             300 + i * 360, 4560);

    // Register, period and last print.
    GroupBox* fraPeriodo = dsp::Riquadro(QStringLiteral("fraPeriodo"), QStringLiteral("Selezioni"), s, 120, 2340, 5040,
                                         2040);
    dsp::Etichetta(QStringLiteral("lblNumeroRegistro"), QStringLiteral("Num. Reg. IVA"), fraPeriodo, 240, 300);
    txtNumeroRegistro = dsp::Testo(QStringLiteral("txtNumeroRegistro"), fraPeriodo, 2880, 300, 480, 2);
    dsp::Etichetta(QStringLiteral("lblMese"), QStringLiteral("Mese"), fraPeriodo, 240, 720);
    txtMese = dsp::Testo(QStringLiteral("txtMese"), fraPeriodo, 2880, 720, 480, 2);
    txtDesMese = dsp::Testo(QStringLiteral("txtDesMese"), fraPeriodo, 3420, 720, 1440, 20);
    dsp::Etichetta(QStringLiteral("lblAnno"), QStringLiteral("Anno"), fraPeriodo, 240, 1140);
    txtAnno = dsp::Testo(QStringLiteral("txtAnno"), fraPeriodo, 2880, 1140, 780, 4);
    dsp::Etichetta(QStringLiteral("lblDataUltimaStampa"), QStringLiteral("Data ultima stampa registro"), fraPeriodo, 240,
                   1560);
    txtDataUltimaStampa = DataSolaLettura(QStringLiteral("txtDataUltimaStampa"), fraPeriodo, 2880, 1560);

    // Print mode.
    GroupBox* fraTipoStampa = dsp::Riquadro(QStringLiteral("fraTipoStampa"), QStringLiteral("Modalità di stampa"), s,
                                            5280, 60, 5040, 1140);
    optTipoStampa[0] = Opzione(QStringLiteral("optTipoStampa(0)"), QStringLiteral("Prova"), fraTipoStampa, 240, 300, 1800);
    optTipoStampa[1] = Opzione(QStringLiteral("optTipoStampa(1)"), QStringLiteral("Bollato"), fraTipoStampa, 240, 660,
                               1800);
    lbxOrdineStampa = new QLabel(QStringLiteral("Ordine di stampa Bollato"), fraTipoStampa);
    lbxOrdineStampa->setObjectName(QStringLiteral("lbxOrdineStampa"));
    lbxOrdineStampa->setFrameShape(QFrame::Box);
    lbxOrdineStampa->setAlignment(Qt::AlignCenter);
    lbxOrdineStampa->setWordWrap(true);
    dsp::Posiziona(lbxOrdineStampa, 2160, 300, 2640, 660);

    // Page numbering and lines per page.
    GroupBox* fraStampa = dsp::Riquadro(QStringLiteral("fraStampa"), QStringLiteral("Stampa"), s, 5280, 1320, 5040, 1140);
    chkNumerazioneFogli = dsp::Casella(QStringLiteral("chkNumerazioneFogli"), QStringLiteral("Numer. pagine"), fraStampa,
                                       240, 300, 2400);
    cmdNumerazioneFogli = new QPushButton(QStringLiteral("..."), fraStampa);
    cmdNumerazioneFogli->setObjectName(QStringLiteral("cmdNumerazioneFogli"));
    cmdNumerazioneFogli->setToolTip(QStringLiteral("Numerazione pagine"));
    dsp::Posiziona(cmdNumerazioneFogli, 2880, 270, 480, 345);
    dsp::Etichetta(QStringLiteral("lblRighePagina"), QStringLiteral("Righe per pagina"), fraStampa, 240, 720);
    txtRighePagina = dsp::Testo(QStringLiteral("txtRighePagina"), fraStampa, 2880, 720, 600, 3);

    // The settlement's figures.
    GroupBox* fraLiquidazione = dsp::Riquadro(QStringLiteral("fraLiquidazione"), QStringLiteral("Liquidazione IVA"), s,
                                              5280, 2580, 5040, 1800);
    dsp::Etichetta(QStringLiteral("lblUltimaLiquidazione"), QStringLiteral("Data ultima liquidazione IVA"),
                   fraLiquidazione, 240, 300);
    txtUltimaLiquidazione = DataSolaLettura(QStringLiteral("txtUltimaLiquidazione"), fraLiquidazione, 2880, 300);
    dsp::Etichetta(QStringLiteral("lblCreditoIva"), QStringLiteral("Credito inizio anno"), fraLiquidazione, 240, 720);
    txtCreditoIva = new ValutaBox(fraLiquidazione);
    txtCreditoIva->setObjectName(QStringLiteral("txtCreditoIva"));
    txtCreditoIva->SetMaxLength(18);
    txtCreditoIva->SetAlignment(1);
    dsp::Posiziona(txtCreditoIva, 2880, 720, 1800, 315);
    dsp::Etichetta(QStringLiteral("lblRegimeIva"), QStringLiteral("Regime IVA"), fraLiquidazione, 240, 1140);
    // Starts empty and is filled by Refresh_Progressivi, which later reads the first character of
    // this text to tell a quarterly settlement from a monthly one. Rewording the label's text
    // therefore changes when the settlement opens.
    lblPeriodicitàLiquidazione = dsp::Etichetta(QStringLiteral("lblPeriodicitàLiquidazione"), QString(),
                                                 fraLiquidazione, 2880, 1140);
    dsp::Posiziona(lblPeriodicitàLiquidazione, 2880, 1140, 1920, 285);
    DimensioneSuperficie(10440, 4500);

    optTipoRegistro[0]->setChecked(true);
    optTipoStampa[0]->setChecked(true);
    // Checking an option from code does not emit clicked, so optTipoStampa_Click does not run here
    // and the label has to be hidden by hand.
    lbxOrdineStampa->setVisible(false);

    // Hints, keys and checks.
    Suggerimento(txtAnno, QStringLiteral("Anno di stampa."));
    Suggerimento(txtMese, QStringLiteral("Mese di stampa."));
    Suggerimento(txtNumeroRegistro, QStringLiteral("Numero di registro IVA per il quale eseguire la stampa."));
    Suggerimento(txtRighePagina, QStringLiteral("Indicare il numero di righe di pagina del bollato."));
    Suggerimento(txtCreditoIva, QStringLiteral("Inserire il Credito IVA inizio anno. 0 per non riportarlo sul registro "
                                               "IVA acquisti (mese 1)."));
    Suggerimento(chkNumerazioneFogli, QStringLiteral("Selezionare per numerare automaticamente le pagine stampate."),
                 false);
    for (int i = 0; i < 5; ++i)
        Suggerimento(optTipoRegistro[size_t(i)], QString::fromUtf8(kGeneri[i].hint), false);
    Suggerimento(optTipoStampa[0], QStringLiteral(" Stampa in prova senza aggiornamento degli archivi coinvolti"), false);
    Suggerimento(optTipoStampa[1],
                 QStringLiteral(" Stampa definitiva per bollato (con aggiornamento dei vari archivi coinvolti)"), false);
    for (QLineEdit* e : {txtAnno, txtMese, txtNumeroRegistro, txtRighePagina})
        eventi()->onKeyPress(e, [e](int& k) { mfc::KeyPressSoloCifre(e, k); });
    // The month check does not hold the focus: the cancel flag is ignored and an unusable month is
    // simply cleared. The register number below does refuse to be left when its check fails.
    eventi()->onValidate(txtMese, [this](bool&) { txtMese_Validate(); });
    eventi()->onValidate(txtNumeroRegistro, [this](bool& Cancel) { Cancel = !txtNumeroRegistro_Validate(); });
    // A change of kind looks up the last print again, and through txtMese_Validate it also
    // switches the credit field on or off. It does not check the register number against the new
    // kind's count; Elabora does that.
    for (QRadioButton* b : optTipoRegistro)
        connect(b, &QRadioButton::clicked, this, [this] { ProponiMeseAnnoStampa(); });
    for (QRadioButton* b : optTipoStampa)
        connect(b, &QRadioButton::clicked, this, [this] { optTipoStampa_Click(); });
    connect(chkNumerazioneFogli, &QCheckBox::clicked, this, [this] { chkNumerazioneFogli_Click(); });
    connect(cmdNumerazioneFogli, &QPushButton::clicked, this, [this] { cmdNumerazioneFogli_Click(); });

    Inizializza(txtNumeroRegistro);
    for (QWidget* c : std::initializer_list<QWidget*>{txtDesMese, txtDataUltimaStampa, txtUltimaLiquidazione})
        mfc::DisabilitaControllo(c);
    // The credit starts locked; txtMese_Validate opens it for month 1 of the purchases register.
    mfc::DisabilitaCampo(txtCreditoIva);
    // Sets the button's first state here because Refresh_Progressivi updates it only when the VAT
    // parameters can be read.
    chkNumerazioneFogli_Click();
    // The trial option is checked by now, so this first call cannot open the settlement window
    // from inside the constructor. It can still show a warning if company data is missing.
    Refresh_Progressivi();
    // Falls back to 108 lines when no positive value is configured. Elabora later refuses fewer
    // than 12.
    txtRighePagina->setText(QString::number(mcr::RighePaginaStampa > 0 ? mcr::RighePaginaStampa : 108));
}

frmRegistriIVA::~frmRegistriIVA() = default;

// Gives the code of the checked option, or an empty string when none is checked, which Elabora
// takes as a reason to stop.
QString frmRegistriIVA::TipoRegistroIva() const {
    for (int i = 0; i < 5; ++i)
        if (optTipoRegistro[size_t(i)]->isChecked()) return QString::fromLatin1(kGeneri[i].codice);
    return QString();
}

// How many registers of a kind the company keeps, taken from m_parametri, so the figures are those
// of the last successful load. The array follows the codes: "3" gives index 2,
// NumRegIVACorrispScorp. An empty code, one longer than a character or one outside 1 to 5 counts
// as 0, which makes any register number too high.
int frmRegistriIVA::Conteggio(const QString& tipo) const {
    const Variant* conteggi[5] = {&m_parametri.NumRegIVAVendite, &m_parametri.NumRegIvaAcquisti,
                                  &m_parametri.NumRegIVACorrispScorp, &m_parametri.NumRegIVACorrispVentil,
                                  &m_parametri.NumRegIVASospensione};
    const int i = tipo.trimmed().toInt() - 1;
    if (tipo.trimmed().size() != 1 || i < 0 || i > 4) return 0;
    return int(Numero(vb::AsText(*conteggi[i])));
}

// Keeps the numbering button usable only while the box is checked. It is also called directly
// after the box is set from code, since setChecked does not emit clicked.
void frmRegistriIVA::chkNumerazioneFogli_Click() {
    if (chkNumerazioneFogli->checkState() == Qt::Checked) mfc::AbilitaControllo(cmdNumerazioneFogli);
    else mfc::DisabilitaControllo(cmdNumerazioneFogli);
}

void frmRegistriIVA::optTipoStampa_Click() { lbxOrdineStampa->setVisible(optTipoStampa[1]->isChecked()); }

// Normalises the month and derives what depends on it. A value outside 1 to 12 empties the number
// and the name; otherwise "3" becomes "03" with its name beside it.
void frmRegistriIVA::txtMese_Validate() {
    const double m = Numero(txtMese->text());
    if (m < 1 || m > 12) {
        txtMese->clear();
        txtDesMese->clear();
        return;
    }
    // The opening credit can be entered only for January of the purchases register (option 1),
    // which is why a change of either the month or the kind has to pass through here.
    if (m == 1 && optTipoRegistro[1]->isChecked()) mfc::AbilitaCampo(txtCreditoIva);
    else mfc::DisabilitaCampo(txtCreditoIva);
    const qint64 n = qint64(m);
    txtMese->setText(DueCifre(n));
    txtDesMese->setText(mcr::NomeMese(Variant(qint32(n))));
}

// Returns false to keep the focus in the field. An empty or zero number is accepted here, so the
// user can leave the field, and is refused later by Elabora.
bool frmRegistriIVA::txtNumeroRegistro_Validate() {
    const double n = Numero(txtNumeroRegistro->text());
    if (n == 0) {
        txtNumeroRegistro->clear();
        ProponiMeseAnnoStampa();
        return true;
    }
    // Written back before the count check, so a refused number stays visible in its two-digit
    // form, and before ProponiMeseAnnoStampa, which reads the number from this field.
    txtNumeroRegistro->setText(DueCifre(qint64(n)));
    const QString tipo = TipoRegistroIva();
    if (!tipo.isEmpty() && n > Conteggio(tipo)) {
        Beep();
        MsgBox(QStringLiteral("Numero registro maggiore di quelli presenti."), vbExclamation, windowTitle());
        return false;
    }
    ProponiMeseAnnoStampa();
    return true;
}

// Proposes the month after the last print of the chosen kind and number. A last print of
// 31/12/2023 gives month 01 of 2024. It overwrites the month, and the year too when a date is
// found.
void frmRegistriIVA::ProponiMeseAnnoStampa() {
    const QString tipo = TipoRegistroIva();
    const QDate d = DataDi(m_progressiviIva->GetDataUltimaStampa(Variant(tipo), Variant(txtNumeroRegistro->text()),
                                                                  Variant(QStringLiteral("00"))));
    txtDataUltimaStampa->SetText(d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : kDataVuota);
    if (d.isValid()) {
        // addMonths falls back to the last day of a shorter month, so 31/01/2024 gives 29/02/2024
        // and no month is skipped.
        const QDate dopo = d.addMonths(1);
        txtMese->setText(QString::number(dopo.month()));
        // Setting the text from code does not run the validation handler, so it is called directly
        // to pad the month, fill in its name and set the credit field's state.
        txtMese_Validate();
        txtAnno->setText(QString::number(dopo.year()));
    } else {
        // Nothing printed yet: the current year, not an empty field to fill every time.
        if (txtAnno->text().trimmed().isEmpty()) txtAnno->setText(QString::number(QDate::currentDate().year()));
        txtMese->setText(QStringLiteral("01"));
        txtMese_Validate();
    }
}

// Of the nine values the service fills in, just the last settlement date and the opening credit
// are shown. The stored credit replaces whatever is in the field at every successful refresh. On
// failure the date is blanked, the credit is left as it was and the user is warned.
void frmRegistriIVA::Refresh_DatiLiquidazione() {
    Variant debitoAnnoPrec, calcoloAcconto, ultima, inizioAnno, inizioAnnoUt, perPrec, plafondIniziale, plafondResiduo,
        totImpComp;
    if (m_progAzienda->GetProgressiviLiquidazioneIva(debitoAnnoPrec, calcoloAcconto, ultima, inizioAnno, inizioAnnoUt,
                                                     perPrec, plafondIniziale, plafondResiduo, totImpComp)) {
        const QDate d = DataDi(ultima);
        txtUltimaLiquidazione->SetText(d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : kDataVuota);
        txtCreditoIva->SetText(mcr::FormattaImporto(inizioAnno));
        return;
    }
    txtUltimaLiquidazione->SetText(kDataVuota);
    Beep();
    MsgBox(QStringLiteral("Mancano i dati nell'archivio progressivi azienda."), vbExclamation, windowTitle());
}

void frmRegistriIVA::Refresh_Progressivi() {
    Refresh_DatiLiquidazione();
    // Must come before the search for the next register below, because Conteggio reads its limits
    // from m_parametri.
    if (m_parametriAzienda->GetParametriIva(m_parametri)) {
        const QString periodicita = vb::AsText(m_parametri.PeriodicitaLiquidazione).trimmed();
        if (periodicita == QLatin1String("0")) lblPeriodicitàLiquidazione->setText(QStringLiteral("0 = Mensile"));
        else if (periodicita == QLatin1String("1")) lblPeriodicitàLiquidazione->setText(QStringLiteral("1 = Trimestrale"));
        const QString pagine = vb::AsText(m_parametri.NumPagineAutoRegIVA).trimmed();
        if (pagine == QLatin1String("0")) chkNumerazioneFogli->setChecked(false);
        else if (pagine == QLatin1String("1")) chkNumerazioneFogli->setChecked(true);
        // setChecked does not emit clicked, so the button beside the box is brought into line
        // here.
        chkNumerazioneFogli_Click();
    } else {
        Beep();
        MsgBox(QStringLiteral("Mancano i dati nell'archivio parametri azienda."), vbExclamation, windowTitle());
    }

    // The register after the one printed last: the next number of its kind, else
    // the first register of the next kind that keeps any. One turn over the five
    // kinds at most: with no register at all the window keeps its choice.
    const QString tipoStampato = vb::AsText(m_riferimenti->GetRiferimentoStandard(Variant(kTipoUltimoRegistro))).trimmed();
    const QString numeroStampato =
        vb::AsText(m_riferimenti->GetRiferimentoStandard(Variant(kNumeroUltimoRegistro))).trimmed();
    QString t = tipoStampato;
    qint64 n = qint64(Numero(numeroStampato)) + 1;
    bool ricominciato = false;
    // With no usable kind stored the search is skipped and the checked option stays; the number is
    // still proposed, as "01" when no number was stored.
    const bool tipoNoto = t.size() == 1 && t >= QLatin1String("1") && t <= QLatin1String("5");
    if (tipoNoto) {
        int passi = 0;
        // With one purchases register, none of kind 3 and one of kind 4, a stored "2" and "1"
        // start at n = 2. That exceeds 1, so kind 3 is tried with n = 1, which exceeds 0, then
        // kind 4 with n = 1, which fits: register 01 of kind 4 is proposed.
        while (n > Conteggio(t)) {
            // Five steps lead back to the starting kind, now with n = 1, so a company with a
            // single register gets that same one again. A sixth step means that no kind has a
            // register: the choice is dropped and n = 0 leaves the number field untouched.
            if (++passi > 5) {
                t.clear();
                n = 0;
                ricominciato = false;
                break;
            }
            // Passing from kind 5 back to kind 1 marks the end of a full round, which is the
            // condition for offering the settlement below.
            if (t == QLatin1String("5")) ricominciato = true;
            t = QString::number(t.toInt() % 5 + 1);
            n = 1;
        }
    }
    const int opzione = t.size() == 1 ? t.toInt() - 1 : -1;
    if (opzione >= 0 && opzione < 5) {
        // The kind's click handler does not run on setChecked, hence the direct call that follows.
        optTipoRegistro[size_t(opzione)]->setChecked(true);
        ProponiMeseAnnoStampa();
    }
    if (n != 0) txtNumeroRegistro->setText(DueCifre(n));
    // Needed again after the number is written, because the last print date is looked up by kind
    // and number together.
    ProponiMeseAnnoStampa();

    if (!ricominciato || !optTipoStampa[1]->isChecked()) return;
    // The cycle of registers is complete: the settlement follows (quarterly only
    // after the last month of a quarter).
    if (lblPeriodicitàLiquidazione->text().startsWith(QLatin1Char('1'))) {
        // The month field already holds the month after the last print, so one is taken off: 04
        // gives 3, a closed quarter, while 05 gives 4 and stops here. January gives 0, which
        // stands for December.
        const int precedente = int(Numero(txtMese->text())) - 1;
        if (precedente != 3 && precedente != 6 && precedente != 9 && precedente != 0) return;
    }
    // Passes the register just printed, not the one now proposed, since its print date tells which
    // month to settle.
    ApriLiquidazione(tipoStampato, numeroStampato);
}

// Opens the settlement window on the month of the given register's last print and waits until it
// closes. Without such a date the window keeps its own month and year.
void frmRegistriIVA::ApriLiquidazione(const QString& tipo, const QString& numero) {
    mcr::MousePointerClessidra();
    frmLiquidazioneIva f(this);
    const QDate d =
        DataDi(m_progressiviIva->GetDataUltimaStampa(Variant(tipo), Variant(numero), Variant(QStringLiteral("00"))));
    if (d.isValid()) {
        f.txtMese->setText(QString::number(d.month()));
        // Called by hand because setting the text does not raise the focus event.
        f.txtMese_LostFocus();
        f.txtAnno->setText(QString::number(d.year()));
    }
    f.Form_Padre = this;
    f.optTipoStampa[0]->setEnabled(false);
    // Carries the print mode over, one position further on: option 0 here selects option 1 there,
    // and option 1 selects option 2.
    if (optTipoStampa[0]->isChecked()) f.optTipoStampa[1]->setChecked(true);
    else if (optTipoStampa[1]->isChecked()) f.optTipoStampa[2]->setChecked(true);
    // The normal pointer is restored before exec, which blocks until the dialog is closed.
    mcr::MousePointerDefault();
    hide();
    f.exec();
    show();
    // Reads the settlement date and the credit again, as the dialog may have changed them.
    Refresh_DatiLiquidazione();
}

// Number and year are required first because both are part of the key that selects the page
// numbering to open.
void frmRegistriIVA::cmdNumerazioneFogli_Click() {
    if (Numero(txtNumeroRegistro->text()) == 0) {
        Beep();
        MsgBox(QStringLiteral("Indicare il numero di Registro IVA"), vbExclamation, QStringLiteral("Campo obbligatorio"));
        mfc::ImpostaFocus(txtNumeroRegistro);
        return;
    }
    if (Numero(txtAnno->text()) == 0) {
        Beep();
        MsgBox(QStringLiteral("Indicare l'anno di stampa."), vbExclamation, QStringLiteral("Campo obbligatorio"));
        mfc::ImpostaFocus(txtAnno);
        return;
    }
    // For option 3, register "02" and year "2024" the key is built from position 3, "02" and
    // "2024".
    int posizione = 0;
    for (int i = 0; i < 5; ++i)
        if (optTipoRegistro[size_t(i)]->isChecked()) posizione = kGeneri[i].posizioneNumerazione;
    const QString anno = txtAnno->text().trimmed();
    ApriNumerazioneFogli(ChiaveRegistroIva(posizione, txtNumeroRegistro->text().trimmed(), anno));
}

// Builds the register into file in the mode given by StampaLibroFiscale and returns the service's
// result. Number, month, year, lines and credit are read from the window at the moment of the
// call, while the kind comes from the caller. An unknown kind returns false.
bool frmRegistriIVA::EseguiRegistro(const QString& tipo, const QString& modo, const QString& file,
                                    AvvisiDifferiti& avvisi) {
    const Variant numero(txtNumeroRegistro->text()), mese(txtMese->text()), anno(txtAnno->text()), prova(modo);
    const Variant righe(mcr::ConvertiInCurrency(Variant(txtRighePagina->text())));
    const Variant credito(mcr::ConvertiInCurrency(Variant(txtCreditoIva->Text())));
    const bool pagine = chkNumerazioneFogli->isChecked();
    const QString prefisso = vb::AsText(mrc::GetPrefissoTabelleTmp(mrc::HandleFinestra(this)));
    const QString ragioneSociale = mrc::ElaboratoPressoRagioneSociale();
    const QString partitaIva = mrc::ElaboratoPressoPartitaIva();
    const qint32 hWnd = mrc::HandleFinestra(this);
    const ParametriIva& p = m_parametri;
    clsRegistriIva& r = *m_registri;
    // Clears notices left by an earlier run, so that those passed on belong to this one.
    r.Avvisi.clear();
    bool esito = false;
    struct Raccogli {
        clsRegistriIva& r;
        AvvisiDifferiti& a;
        // Runs on every way out of the function, including an exception from the service, so
        // notices already gathered still reach the caller's list. They are then removed from the
        // shared service object.
        ~Raccogli() {
            for (const auto& v : r.Avvisi.Elenco()) a.Aggiungi(v.testo, v.titolo, v.beep, v.icona);
            r.Avvisi.clear();
        }
    } raccogli{r, avvisi};
    // One set for every register: each reads what its kind needs.
    const ParametriRegistroIva par{.formAttiva = *this,
                                   .objAnagraficaAzienda = *m_anagrafica,
                                   .objProgressiviIVA = *m_progressiviIva,
                                   .objPrimaNota = *m_primaNota,
                                   .objProgrNumerazione = *m_progrNumerazione,
                                   .objNumerazioneFogli = *m_numerazione,
                                   .AzRagSoc = ragioneSociale,
                                   .AzParIva = partitaIva,
                                   .nomeFile = file,
                                   .avar_NumeroRegistro = numero,
                                   .avar_Mese = mese,
                                   .avar_Anno = anno,
                                   .avar_ProvaBollato = prova,
                                   .avar_PrefissoTabelleTmp = prefisso,
                                   .avar_RighePagina = righe,
                                   .avar_NumerazionePagine = pagine,
                                   .IndOrdinamRegistriIVA = p.IndOrdinamRegistriIVA,
                                   .str_IndIVAAutotrasportatori = Variant(p.IndIVAAutotrasportatori),
                                   .avar_RegimeContabile = p.regimeContabile,
                                   .str_RegIVASemSoloContiEco = Variant(p.RegIVASemSoloContiEco),
                                   .RifDocContrRegistriIVA = p.RifDocContrRegistriIVA,
                                   .acur_CreditoIva = credito,
                                   .PeriodicitaLiquidazione = p.PeriodicitaLiquidazione,
                                   .clientID = mrc::clientID,
                                   .hWnd = hWnd};
    if (tipo == QLatin1String("1")) {
        esito = r.RegistroIvaVenditeConDifferita(par);
    } else if (tipo == QLatin1String("2")) {
        esito = r.RegistroIvaAcquistiConDifferita(par);
    } else if (tipo == QLatin1String("3")) {
        esito = r.RegistroIvaCorrispettivi(par);
    } else if (tipo == QLatin1String("4")) {
        // This kind also needs the accounting reasons, which are not part of the common parameter
        // set.
        esito = r.RegistroIvaCorrispettiviVen(par, *m_causali);
    } else if (tipo == QLatin1String("5")) {
        esito = r.RegistroIvaSospensione(par);
    }
    return esito;
}

// The final settlement reads the progressives the final register prints keep: lines
// printed final after their period was settled count in the next settlement (the
// collections or payments printed with a sales or purchases register too; a
// register the settlement does not read is not asked about).
bool frmRegistriIVA::PeriodoLiquidatoConfermato(const QString& tipo) {
    // True means the final print may go on, either because there is nothing to ask or because the
    // user agreed; false makes Elabora stop before printing.
    const int mese = int(Numero(txtMese->text())), anno = int(Numero(txtAnno->text()));
    const QDate da(anno, mese, 1);
    if (!da.isValid()) return true;
    // The last day of the month: for 02/2024, 01/03/2024 less one day is 29/02/2024.
    const QDate a = da.addMonths(1).addDays(-1);
    const db::ConnectionPtr cn = m_registri->cn;
    const QDate ultima = registriDaStampare::UltimaLiquidazioneDefinitiva(cn);
    // A month that ends on the settlement date counts as settled. With a last settlement at
    // 31/03/2024, March goes on to the check below and April passes without a question.
    if (!ultima.isValid() || a > ultima) return true;
    const auto registri =
        registriDaStampare::ConRigheNonStampate(cn, da, a, m_parametri.IndIVAAutotrasportatori,
                                                registriDaStampare::Limiti::Di(m_parametri), tipo,
                                                txtNumeroRegistro->text().trimmed());
    if (registri.empty()) return true;
    Beep();
    // The second button is the default, so pressing Enter answers No and the print does not start.
    return MsgBox(QStringLiteral("Il periodo ") + da.toString(QStringLiteral("MM/yyyy")) +
                      QStringLiteral(" è già stato liquidato su bollato (ultima liquidazione al ") +
                      ultima.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("): le righe del ") +
                      registriDaStampare::Nome(registri.front()) +
                      QStringLiteral(" non ancora stampate su bollato saranno comprese nella prossima liquidazione "
                                     "IVA.") +
                      QChar(13) + QChar(13) + QStringLiteral("Continuo con la stampa su bollato?"),
                  vbYesNo + vbQuestion + vbDefaultButton2, kTitoloStampa) == vbYes;
}

// Checks run from the required fields to the register count and the page length; the question
// about a settled period comes last, and only for a final print. Each failed field check warns,
// moves the focus to its field and stops.
void frmRegistriIVA::Elabora() {
    const std::pair<QLineEdit*, QString> obbligatori[] = {{txtNumeroRegistro, txtNumeroRegistro->text()},
                                                          {txtMese, txtMese->text()},
                                                          {txtAnno, txtAnno->text()}};
    for (const auto& [campo, testo] : obbligatori) {
        if (Numero(testo) == 0) {
            Beep();
            MsgBox(mfc::CampoObbligatorio(campo), vbExclamation, kTitoloStampa);
            mfc::ImpostaFocus(campo);
            return;
        }
    }
    const QString tipo = TipoRegistroIva();
    if (tipo.isEmpty()) return;
    // Repeated from the field's own validation because the kind may have been changed after the
    // number was accepted.
    if (Numero(txtNumeroRegistro->text()) > Conteggio(tipo)) {
        Beep();
        MsgBox(QStringLiteral("Numero registro maggiore di quelli presenti."), vbExclamation, windowTitle());
        mfc::ImpostaFocus(txtNumeroRegistro);
        return;
    }
    if (Numero(txtRighePagina->text()) < 12) {
        Beep();
        MsgBox(QStringLiteral("Il numero di righe per pagina deve essere almeno 12."), vbExclamation, kTitoloStampa);
        mfc::ImpostaFocus(txtRighePagina);
        return;
    }
    const bool bollato = optTipoStampa[1]->isChecked();
    if (bollato && !PeriodoLiquidatoConfermato(tipo)) return;
    const QString cartella = mrc::PathApplicazione() + QStringLiteral("/Temp");
    // Creates the folder with any missing parents and does nothing when it already exists.
    QDir().mkpath(cartella);
    const QString numero = txtNumeroRegistro->text().trimmed();

    LibroFiscale libro;
    libro.file = cartella + QStringLiteral("/Regiva.txt");
    // Built from kind and number, for example "Registro IVA 2 01".
    libro.chiave = QStringLiteral("Registro IVA %1 %2").arg(tipo, numero);
    libro.righePagina = Variant(mcr::ConvertiInCurrency(Variant(txtRighePagina->text())));
    libro.fontName = mcr::FontNameStampa;
    libro.fontSize = mcr::FontSizeStampa;
    libro.fontBold = mcr::FontBoldStampa;
    libro.fontItalic = mcr::FontItalicStampa;
    // The callback copies the file name at this point, so libro.file has to be set beforehand.
    libro.esegui = [this, tipo, file = libro.file](const QString& modo, AvvisiDifferiti& avvisi) {
        return EseguiRegistro(tipo, modo, file, avvisi);
    };
    // Stores kind and number together: Refresh_Progressivi needs both to find the next register,
    // and one updated without the other would send it to the wrong place.
    libro.registra = [this, tipo, numero] {
        m_riferimenti->SetRiferimentoStandard(Variant(kTipoUltimoRegistro), Variant(tipo));
        m_riferimenti->SetRiferimentoStandard(Variant(kNumeroUltimoRegistro), Variant(numero));
    };
    const EsitoStampaLibro esito = StampaLibroFiscale(libro, bollato, this);
    MsgBar(QString(), 0);
    // Moves the window on to the next register after a final run, even when there was nothing to
    // print. After a trial or any other result the user's choices stay as they are.
    if (bollato && (esito == EsitoStampaLibro::Stampata || esito == EsitoStampaLibro::NienteDaStampare))
        Refresh_Progressivi();
}

} // namespace ravo::client
