/*
 * Runs the posting of invoices, of bills, or of both between two dates, using accounts and causals
 * read from the company's references. The constructor builds the services and controls, then loads
 * the references into fields that are shown but disabled; if they are missing, the window closes
 * itself once shown. Elabora checks the dates and the required references, asks about unprinted
 * invoices when invoices are included, and then passes the field values to clsElaboraFatture. The
 * fields are thus the one store between loading and running. An error during the run rolls back
 * the open transaction and is passed on.
 */
#include "frmElaborazioneFatture.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/OptionGroup.h"
#include "controls/clsAvviso.h"
#include "controls/modRavoClientFinestre.h"
#include "duedates/clsDistinteEffetti.h"
#include "duedates/clsElaboraFatture.h"
#include "duedates/clsSaldaconto.h"
#include "duedates/clsScadenze.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPianoConti.h"
#include "journal/clsPrimaNota.h"
#include "registry/clsClientiFornitori.h"
#include "registry/clsCodiciIva.h"
#include "runtime/VbRuntime.h"
#include "setup/clsBancheAzienda.h"
#include "setup/clsParametriAzienda.h"
#include "setup/clsProgAzienda.h"
#include "setup/clsTabRiferimenti.h"
#include "ui/UserInterface.h"
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryFile>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

namespace {
const QString kCaption = QStringLiteral("Elaborazione fatture");
// The text of a date box with nothing typed in it. It is both compared and written: Elabora takes
// a box holding exactly this text as empty, and the posting date is cleared by setting it, so it
// must match the mask of TextBoxDate character by character.
const QString kMaschera = QStringLiteral("__/__/____");
} // namespace

// The order matters: loading the references needs the connected services and the finished fields,
// and may already show a message while the window is being built.
frmElaborazioneFatture::frmElaborazioneFatture(QWidget* parent)
    : FinestraElaborazione(QStringLiteral("frmElaborazioneFatture"), kCaption, Comando::Elabora, parent) {
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    objElaboraFatture = std::make_unique<clsElaboraFatture>();
    objTabRiferimenti = std::make_unique<clsTabRiferimenti>();
    objPrimaNota = std::make_unique<clsPrimaNota>();
    objCodiciIva = std::make_unique<clsCodiciIva>();
    objClientiFornitori = std::make_unique<clsClientiFornitori>();
    objCausaliContabili = std::make_unique<clsCausaliContabili>();
    objParametriAzienda = std::make_unique<clsParametriAzienda>();
    objBancheAzienda = std::make_unique<clsBancheAzienda>();
    objProgAzienda = std::make_unique<clsProgAzienda>();
    objDistinteEffetti = std::make_unique<clsDistinteEffetti>();
    objSaldaconto = std::make_unique<clsSaldaconto>();
    objScadenze = std::make_unique<clsScadenze>();
    objPianoConti = std::make_unique<clsPianoConti>();
    // Every service shares this one connection, so a rollback that Elabora makes on the connection
    // of objElaboraFatture covers what the other services wrote through it.
    objPianoConti->cn = cn;
    objElaboraFatture->cn = objTabRiferimenti->cn = objPrimaNota->cn = objCodiciIva->cn = cn;
    objClientiFornitori->cn = objCausaliContabili->cn = objParametriAzienda->cn = objBancheAzienda->cn = cn;
    objProgAzienda->cn = objDistinteEffetti->cn = objSaldaconto->cn = objScadenze->cn = cn;

    creaControlli();
    collegaCampi();
    Inizializza(txtDaData);
    // The result is kept rather than acted on, because a window still under construction cannot be
    // closed; showEvent looks at it.
    m_caricata = Carica_Riferimenti();
    // Called by hand to bring the posting date into line with the box, which starts checked:
    // setting a check box from code does not emit clicked.
    chkContabilizzaDataFattura_Click();
}

// Must stand where the service classes are complete, as the unique_ptr members delete them.
frmElaborazioneFatture::~frmElaborazioneFatture() = default;

// The reference fields are created from a table, whose order gives their place on the screen. All
// of them start disabled, and so does the frame around them.
void frmElaborazioneFatture::creaControlli() {
    QWidget* s = superficie();
    GroupBox* fraTipo = dsp::Riquadro(QStringLiteral("fraTipo"), QStringLiteral("Tipo elaborazione"), s, 120, 60, 3000, 1380);
    grpTipo = new OptionGroup(this);
    const char* tipi[] = {"Fatture", "Effetti", "Fatture ed Effetti"};
    for (int i = 0; i < 3; ++i) {
        optTipo[size_t(i)] = new QRadioButton(QString::fromLatin1(tipi[i]), fraTipo);
        optTipo[size_t(i)]->setObjectName(QStringLiteral("optTipo(%1)").arg(i));
        dsp::Posiziona(optTipo[size_t(i)], 240, 300 + i * 330, 2600, 300);
        // The text given here is the option's value, which Elabora turns back into a number: 0 for
        // invoices, 1 for bills, 2 for both. Reordering the captions would change what each one
        // runs.
        grpTipo->Add(optTipo[size_t(i)], QString::number(i));
    }
    grpTipo->setSelected(optTipo[0]);

    GroupBox* fraSelezioni = dsp::Riquadro(QStringLiteral("fraSelezioni"), QStringLiteral("Selezioni"), s, 3240, 60, 6840, 1380);
    dsp::Etichetta(QStringLiteral("lblDaData"), QStringLiteral("Da data"), fraSelezioni, 240, 340);
    txtDaData = new TextBoxDate(fraSelezioni);
    txtDaData->setObjectName(QStringLiteral("txtDaData"));
    dsp::Posiziona(txtDaData, 1200, 340, 1500);
    dsp::Etichetta(QStringLiteral("lblAData"), QStringLiteral("A data"), fraSelezioni, 3400, 340);
    txtAData = new TextBoxDate(fraSelezioni);
    txtAData->setObjectName(QStringLiteral("txtAData"));
    dsp::Posiziona(txtAData, 4300, 340, 1500);
    chkContabilizzaDataFattura = dsp::Casella(QStringLiteral("chkContabilizzaDataFattura"),
                                              QStringLiteral("Contabilizza in data fattura"), fraSelezioni, 240, 840, 3000);
    chkContabilizzaDataFattura->setChecked(true);
    lblDataContabilizzazione =
        dsp::Etichetta(QStringLiteral("lblDataContabilizzazione"), QStringLiteral("Data contabilizz."), fraSelezioni, 3400, 840);
    txtDataContabilizzazione = new TextBoxDate(fraSelezioni);
    txtDataContabilizzazione->setObjectName(QStringLiteral("txtDataContabilizzazione"));
    dsp::Posiziona(txtDataContabilizzazione, 4950, 840, 1500);

    fraRiferimenti = dsp::Riquadro(QStringLiteral("fraRiferimenti"), QStringLiteral("Riferimenti contabili"), s, 120, 1560,
                                   9960, 6180);
    // Two columns of label and field (two fields on the rows that pair an account and a causal).
    struct Riga {
        const char* etichetta;
        QLineEdit** campo;
        const char* nome;
        QLineEdit** secondo;
        const char* nomeSecondo;
    };
    // Each row holds the address of a member pointer, so that the loop below can store the field
    // it creates in the right member. A row with a second address gets a second, narrower field
    // for the causal.
    const Riga righe[] = {
        {"C/Clienti standard", &txtContoClienti, "txtContoClienti", nullptr, nullptr},
        {"Codice causale incassi", &txtCausaleIncassi, "txtCausaleIncassi", nullptr, nullptr},
        {"Codice causale fatture", &txtCausaleFatture, "txtCausaleFatture", nullptr, nullptr},
        {"Codice causale note credito", &txtCausaleNoteCredito, "txtCausaleNoteCredito", nullptr, nullptr},
        {"C/Cassa", &txtCassa, "txtCassa", nullptr, nullptr},
        {"Codice causale omaggi", &txtCausaleOmaggi, "txtCausaleOmaggi", nullptr, nullptr},
        {"C/Imponibile omaggi", &txtImponibileOmaggi, "txtImponibileOmaggi", nullptr, nullptr},
        {"C/IVA omaggi", &txtIvaOmaggi, "txtIvaOmaggi", nullptr, nullptr},
        {"C/Ricavi standard", &txtRicaviStandard, "txtRicaviStandard", nullptr, nullptr},
        {"C/Ricavi accessori", &txtRicaviAccessori, "txtRicaviAccessori", nullptr, nullptr},
        {"C/Banca azienda standard", &txtSottocontoBanca, "txtSottocontoBanca", nullptr, nullptr},
        {"C/IVA vendite", &txtIvaVendite, "txtIvaVendite", nullptr, nullptr},
        {"C/IVA corrispettivi scorporo", &txtIVACScorporo, "txtIVACScorporo", nullptr, nullptr},
        {"C/IVA sospensione", &txtIVACSospensione, "txtIVACSospensione", nullptr, nullptr},
        {"C/IVA esigibilità differita", &txtIVACEsigDiff, "txtIVACEsigDiff", nullptr, nullptr},
        {"C/IVA vendite Split Paym.", &txtIvaVenditeSP, "txtIvaVenditeSP", nullptr, nullptr},
        {"Cod. causale Split Paym.", &txtCausaleSP, "txtCausaleSP", nullptr, nullptr},
        {"C/Ritenute subite / Causale", &txtSottRitenuteSubite, "txtSottRitenuteSubite", &txtCausRitenuteSubite,
         "txtCausRitenuteSubite"},
        {"C/Abbuoni / Causale", &txtSottAbbuoni, "txtSottAbbuoni", &txtCausAbbuoni, "txtCausAbbuoni"},
        {"C/Ricavi da spese acc.", &txtSottRicaviAccessori2, "txtSottRicaviAccessori2", nullptr, nullptr},
        {"C/Ricavi da spese di inc.", &txtSottRicaviSpeseIncasso, "txtSottRicaviSpeseIncasso", nullptr, nullptr},
        {"C/Ricavi da spese trasp.", &txtSottRicaviSpeseTrasporto, "txtSottRicaviSpeseTrasporto", nullptr, nullptr},
        {"C/Ricavi da bolli", &txtSottRicaviBolli, "txtSottRicaviBolli", nullptr, nullptr},
        {"Codice causale present. effetti", &txtCausalePE, "txtCausalePE", nullptr, nullptr},
        {"Codice causale emissione effetti", &txtCausaleEE, "txtCausaleEE", nullptr, nullptr},
        {"C/Ricevute  bancarie", &txtSottocontoRicevuteBancarie, "txtSottocontoRicevuteBancarie", nullptr, nullptr},
        {"C/Tratte", &txtSottocontoTratte, "txtSottocontoTratte", nullptr, nullptr},
        {"C/R.I.D.", &txtSottocontoRid, "txtSottocontoRid", nullptr, nullptr},
        {"C/Avvisi bancari", &txtSottocontoAvvisiBancari, "txtSottocontoAvvisiBancari", nullptr, nullptr},
        {"Codice IVA escluso art. 15", &txtCodIvaArt15, "txtCodIvaArt15", nullptr, nullptr},
        {"Codice IVA spese incasso", &txtCodIvaSpeseInc, "txtCodIvaSpeseInc", nullptr, nullptr},
    };
    // The 31 rows fill the first column with 16 and the second with 15. The two check boxes go
    // under the second column, so this number, the number of rows and their position depend on
    // each other.
    const int perColonna = 16;
    int i = 0;
    for (const Riga& r : righe) {
        // Row 0 lies at x 180, top 300; row 15 at top 5475; row 16 starts the second column at x
        // 5160, top 300 again.
        const int colonna = i / perColonna, top = 300 + (i % perColonna) * 345;
        const int x = 180 + colonna * 4980;
        // The label takes the field's name with its first three letters replaced, so txtIvaOmaggi
        // gets lblIvaOmaggi; ApriIvaOmaggi finds the label by that name. The caption is read as
        // UTF-8 because one of them has an accented letter.
        dsp::Etichetta(QStringLiteral("lbl") + QString::fromLatin1(r.nome).mid(3), QString::fromUtf8(r.etichetta),
                       fraRiferimenti, x, top);
        *r.campo = dsp::Testo(QString::fromLatin1(r.nome), fraRiferimenti, x + 2850, top, 1100, 0);
        // The second field begins 60 after the end of the first, which spans x + 2850 to x + 3950.
        if (r.secondo) *r.secondo = dsp::Testo(QString::fromLatin1(r.nomeSecondo), fraRiferimenti, x + 4010, top, 700, 0);
        ++i;
    }
    // After the loop i is 31, so this gives 300 + 15 * 345 = 5475, the free place below the last
    // row of the second column. With one more row in the table i % perColonna would be 0 and the
    // boxes would land on that column's first row.
    const int topCaselle = 300 + (i % perColonna) * 345;
    chkTipoContabRicAcc = dsp::Casella(QStringLiteral("chkTipoContabRicAcc"),
                                       QStringLiteral("Contabilizz. ricavi access. sep."), fraRiferimenti, 5160,
                                       topCaselle, 4600);
    chkContabilizzaEffettiDiretta = dsp::Casella(QStringLiteral("chkContabilizzaEffettiDiretta"),
                                                 QStringLiteral("Contabilizzazione effetti diretta"), fraRiferimenti, 5160,
                                                 topCaselle + 345, 4600);
    // Stays in force when the company's parameters are not found, since Carica_Riferimenti changes
    // the box only after a successful read.
    chkContabilizzaEffettiDiretta->setChecked(true);
    for (QLineEdit* e : fraRiferimenti->findChildren<QLineEdit*>()) mfc::DisabilitaControllo(e);
    // Disabled on their own and not just through the frame: Qt keeps such a widget disabled when
    // its parent is enabled again, which ApriIvaOmaggi does.
    chkTipoContabRicAcc->setEnabled(false);
    chkContabilizzaEffettiDiretta->setEnabled(false);
    fraRiferimenti->setEnabled(false);
    DimensioneSuperficie(10200, 7860);
}

// Wires hints, checks and the posting-date box. The reference fields get no checks here except
// txtIvaOmaggi, the one that can become editable.
void frmElaborazioneFatture::collegaCampi() {
    FormEvents* ev = eventi();
    Suggerimento(txtDaData,
                 QStringLiteral("Indicare la data da cui eseguire l'elaborazione, solitamente la data di apertura di bilancio."));
    Suggerimento(txtAData, QStringLiteral("Indicare la data fino a cui eseguire l'elaborazione."));
    Suggerimento(txtDataContabilizzazione, QStringLiteral("Indicare la data con cui la prima nota deve essere generata."));
    // Editable only after its message: highlighted while it has the focus, the status line clear.
    Suggerimento(txtIvaOmaggi, QString());
    Suggerimento(chkContabilizzaDataFattura,
                 QStringLiteral("Indicare se l'elaborazione deve essere eseguita in data documento."), false);
    // An invalid date stops at the first test and gets no advice. The comparison is between date
    // values and not texts, so the same day written in another way raises no message. The proposal
    // is worked out afresh each time.
    ev->onValidate(txtDaData, [this](bool& Cancel) {
        mfc::ValidateData(txtDaData, Cancel);
        if (Cancel) return;
        const Variant data(txtDaData->Text());
        // Given as the run's command validated the field: not again as the run moves the focus on.
        if (!vb::IsDate(data) || m_focusDelComando) return;
        // Only advice: the typed date stays.
        if (vb::DateValue(data).date() != vb::DateValue(Variant(DataInizioProposta(QDate::currentDate()))).date()) {
            Beep();
            MsgBox(QStringLiteral("Attenzione, per garantire la corretta esecuzione delle contabilizzazioni automatiche, ") +
                       QLatin1Char('\r') +
                       QStringLiteral("si consiglia di non modificare la data di elaborazione iniziale proposta."),
                   vbExclamation, windowTitle());
        }
    });
    ev->onValidate(txtAData, [this](bool& Cancel) { mfc::ValidateData(txtAData, Cancel); });
    // Editable only once its message said it is missing: an account of the chart, or empty.
    ev->onValidate(txtIvaOmaggi, [this](bool& Cancel) {
        // The code is stored without surrounding blanks and without dots, and the text is set
        // again only if that changed it. The lookup receives the address of Cancel and can refuse
        // the code through it; its return value is not used. An empty field skips the lookup, so
        // the user can leave it and Elabora will ask for it again.
        const QString codice = mcr::RimuoviPunti(txtIvaOmaggi->text().trimmed());
        if (codice != txtIvaOmaggi->text()) txtIvaOmaggi->setText(codice);
        if (!codice.isEmpty()) objPianoConti->GetDescrizioneSottoconto(Variant(codice), &Cancel);
    });
    ev->onValidate(txtDataContabilizzazione, [this](bool& Cancel) { mfc::ValidateData(txtDataContabilizzazione, Cancel); });
    // Reacts to the user's click alone; code that sets the box must call the handler itself, as
    // the constructor does.
    connect(chkContabilizzaDataFattura, &QCheckBox::clicked, this, [this] { chkContabilizzaDataFattura_Click(); });
}

void frmElaborazioneFatture::showEvent(QShowEvent* e) {
    // The closing below is queued, so reject() runs from the event loop after this show event has
    // ended, not in the middle of showing the window. It depends on the references alone: missing
    // company parameters give a message, but the window stays open.
    FinestraElaborazione::showEvent(e);
    // Without the accounting references there is nothing to post with.
    if (!m_caricata) QMetaObject::invokeMethod(this, [this] { reject(); }, Qt::QueuedConnection);
}

// Checking the box erases a posting date already typed, and unchecking it again gives back an
// empty field. Elabora asks for that date only while the box is unchecked.
void frmElaborazioneFatture::chkContabilizzaDataFattura_Click() {
    if (chkContabilizzaDataFattura->isChecked()) {
        mfc::DisabilitaControllo(txtDataContabilizzazione);
        txtDataContabilizzazione->SetText(kMaschera);
        mfc::DisabilitaControllo(lblDataContabilizzazione);
    } else {
        mfc::AbilitaControllo(txtDataContabilizzazione);
        mfc::AbilitaControllo(lblDataContabilizzazione);
    }
}

// Proposes the start date from the first source that has one: the recorded opening date, then the
// start of the fiscal year worked out from its closing month, then 1 January. Used both to fill
// the field and to compare what the user types.
QString frmElaborazioneFatture::DataInizioProposta(const QDate& oggi) const {
    const Variant apertura = objProgAzienda->GetDataAperturaBilancio();
    if (!apertura.isNull() && !apertura.isEmpty() && vb::IsDate(apertura))
        return vb::DateValue(apertura).date().toString(QStringLiteral("dd/MM/yyyy"));
    const double mese = mcr::ConvertiInCurrency(objParametriAzienda->GetMeseChiusuraFiscale()).toDouble();
    // A missing or impossible closing month falls back to the calendar year: with month 0 and a
    // day in May 2024 the proposal is 01/01/2024.
    if (mese < 1 || mese > 12) return QStringLiteral("01/01/%1").arg(oggi.year());
    const QString data = clsParametriAzienda::DataAperturaEsercizio(Variant(mese), oggi);
    // Brings the computed date to the same form as the other two branches; a text that is not a
    // date is returned unchanged.
    return vb::IsDate(Variant(data)) ? vb::DateValue(Variant(data)).date().toString(QStringLiteral("dd/MM/yyyy")) : data;
}

// Makes two independent reads, each with its own message when the data is missing. The returned
// value is that of the first alone, and it decides whether the window stays open.
bool frmElaborazioneFatture::Carica_Riferimenti() {
    RiferimentiElaborazioneFatture r;
    bool esito = objTabRiferimenti->GetRiferimentiElaborazioneFatture(r);
    if (esito) {
        // Pairs each field with a member of r by address; r is local, so the texts are copied into
        // the fields before the method ends. A new reference needs a line here as well as in the
        // layout table.
        const std::pair<QLineEdit*, const QString*> valori[] = {
            {txtContoClienti, &r.SottocontoClienti}, {txtCausaleIncassi, &r.CausIncassoCliente},
            {txtCausaleFatture, &r.CausEmisFatturaClienti}, {txtCausaleNoteCredito, &r.CausNotaCreditoClienti},
            {txtCassa, &r.SottocontoCassa1}, {txtCausaleOmaggi, &r.CausOmaggio},
            {txtImponibileOmaggi, &r.SottImponibileOmaggi}, {txtIvaOmaggi, &r.SottIvaOmaggi},
            {txtRicaviStandard, &r.SottRicaviStandard}, {txtRicaviAccessori, &r.SottRicaviAccessori},
            {txtSottocontoBanca, &r.SottocontoBanca}, {txtIvaVendite, &r.SottIVACVendite},
            {txtIVACScorporo, &r.SottIVACScorporo}, {txtIVACSospensione, &r.SottIVACSospensione},
            {txtIVACEsigDiff, &r.SottEsigDiffVend}, {txtIvaVenditeSP, &r.SottIVASplitPaymentVend},
            {txtCausaleSP, &r.CausSplitPayment}, {txtSottRitenuteSubite, &r.SottRitenuteSubite},
            {txtCausRitenuteSubite, &r.CausConRitenuteSubite}, {txtSottAbbuoni, &r.SottAbbuoni},
            {txtCausAbbuoni, &r.CausConAbbuoni}, {txtSottRicaviAccessori2, &r.SottRicaviAccessori2},
            {txtSottRicaviSpeseIncasso, &r.SottRicaviSpeseIncasso},
            {txtSottRicaviSpeseTrasporto, &r.SottRicaviSpeseTrasporto}, {txtSottRicaviBolli, &r.SottRicaviBolli},
            {txtCausalePE, &r.CausPresentazioneEffetti}, {txtCausaleEE, &r.CausEmissioneEffetti},
            {txtSottocontoRicevuteBancarie, &r.SottRicevuteBancarie}, {txtSottocontoTratte, &r.SottTratte},
            {txtSottocontoRid, &r.SottRID}, {txtSottocontoAvvisiBancari, &r.SottAvvisi},
            {txtCodIvaArt15, &r.Codice_Iva_Art_15}, {txtCodIvaSpeseInc, &r.Codice_Iva_Spese_Incasso}};
        for (const auto& [campo, valore] : valori) campo->setText(*valore);
        // Exactly 1 checks the box; another value unchecks it. The box then decides how many
        // references Elabora requires and is passed on to the invoice run.
        chkTipoContabRicAcc->setChecked(mcr::ConvertiInSingle(Variant(r.TipoContabRicAcc)) == 1);
        // Set here and not with the controls, so without the references no start date is proposed.
        txtDaData->SetText(DataInizioProposta(QDate::currentDate()));
    } else {
        Beep();
        MsgBox(QStringLiteral("Mancano i dati nell'archivio Riferimenti azienda."), vbExclamation, windowTitle());
    }
    Variant modalita;
    if (objParametriAzienda->GetParametriElaborazioneFatture(modalita)) {
        // Here a value other than 0 checks the box, unlike the test for 1 above.
        chkContabilizzaEffettiDiretta->setChecked(mcr::ConvertiInLong(modalita) != 0);
    } else {
        Beep();
        MsgBox(QStringLiteral("Mancano i dati nell'archivio Parametri Azienda."), vbExclamation, windowTitle());
    }
    return esito;
}

// The order is part of the contract with Elabora: the first 21 entries are required for every run,
// the last four only when accessory revenues are posted separately. A new entry that is required
// for every run goes before txtSottRicaviAccessori2, and the count in Elabora must then grow by
// one. The order also decides which missing reference is reported first.
std::vector<frmElaborazioneFatture::Controllo> frmElaborazioneFatture::Controlli() const {
    const auto c = [](QLineEdit* campo, const char* testo) { return Controllo{campo, QString::fromUtf8(testo)}; };
    return {
        c(txtContoClienti, "Sottoconto Clienti Standard non specificato. Impossibile proseguire."),
        c(txtCausaleIncassi, "Causale Incassi non specificata. Impossibile proseguire."),
        c(txtCausaleFatture, "Causale Fatture non specificata. Impossibile proseguire."),
        c(txtCausaleNoteCredito, "Causale Note Credito non specificata. Impossibile proseguire."),
        c(txtCassa, "Sottoconto Cassa non specificato. Impossibile proseguire."),
        c(txtCausaleOmaggi, "Causale Omaggi non specificata. Impossibile proseguire."),
        c(txtImponibileOmaggi, "Sottoconto Imponibile Omaggi non specificato. Impossibile proseguire."),
        c(txtIvaOmaggi, "Sottoconto Iva Omaggi non specificato. Impossibile proseguire."),
        c(txtRicaviStandard, "Sottoconto Ricavi Standard non specificato. Impossibile proseguire."),
        c(txtRicaviAccessori, "Sottoconto Ricavi Accessori non specificato. Impossibile proseguire."),
        c(txtSottocontoBanca, "Sottoconto Banca Azienda non specificato. Impossibile proseguire."),
        c(txtIvaVendite, "Sottoconto IVA vendite non specificato. Impossibile proseguire."),
        c(txtIVACScorporo, "Sottoconto IVA corrispettivi in scorporo non specificato. Impossibile proseguire."),
        c(txtIVACSospensione, "Sottoconto IVA in sospesione non specificato. Impossibile proseguire."),
        c(txtIVACEsigDiff, "Sottoconto IVA esigibilità differita non specificato. Impossibile proseguire."),
        c(txtIvaVenditeSP, "Sottoconto IVA vendite Split Payment non specificato. Impossibile proseguire."),
        c(txtCausaleSP, "Causale per giroconto IVA split payment non specificata. Impossibile proseguire."),
        c(txtSottRitenuteSubite, "Sottoconto 'Ritenute subite' non specificato. Impossibile proseguire."),
        c(txtCausRitenuteSubite, "Causale 'Ritenute subite' non specificata. Impossibile proseguire."),
        c(txtSottAbbuoni, "Sottoconto 'Abbuoni' non specificato. Impossibile proseguire."),
        c(txtCausAbbuoni, "Causale 'Abbuoni' non specificata. Impossibile proseguire."),
        c(txtSottRicaviAccessori2,
          "Causale per rilevazione ricavi da spese accessorie non specificata. Impossibile proseguire."),
        c(txtSottRicaviSpeseIncasso,
          "Causale per rilevazione ricavi da spese incasso non specificata. Impossibile proseguire."),
        c(txtSottRicaviSpeseTrasporto,
          "Causale per rilevazione ricavi da spese di trasporto non specificata. Impossibile proseguire."),
        c(txtSottRicaviBolli, "Causale per rilevazione ricavi da bolli non specificata. Impossibile proseguire."),
    };
}

void frmElaborazioneFatture::avviso(const QString& testo) {
    Beep();
    MsgBox(testo, vbExclamation, windowTitle());
}

// Lets the user type the account in place when Elabora finds it missing. Enabling the frame would
// wake every child that was disabled just through it, the labels among them, so those are disabled
// one by one beforehand. On a second call the frame is already enabled and that part is skipped.
void frmElaborazioneFatture::ApriIvaOmaggi() {
    // Its frame is disabled as a whole: each other control of it disabled on its own
    // first, so that only the field and its label come alive.
    if (!fraRiferimenti->isEnabled()) {
        // Found by the name that creaControlli built for it. If the name did not match, the
        // pointer would be null and the label would be disabled with the rest, leaving the field
        // usable.
        QLabel* etichetta = fraRiferimenti->findChild<QLabel*>(QStringLiteral("lblIvaOmaggi"));
        for (QWidget* c : fraRiferimenti->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (c != txtIvaOmaggi && c != etichetta && !c->testAttribute(Qt::WA_ForceDisabled)) c->setEnabled(false);
        fraRiferimenti->setEnabled(true);
    }
    mfc::AbilitaControllo(txtIvaOmaggi);
    // Moving the focus makes the field that loses it run its check. The flag is up just for that
    // moment, so that txtDaData does not add its advice on the start date to the message already
    // shown.
    m_focusDelComando = true;
    mfc::ImpostaFocus(txtIvaOmaggi);
    m_focusDelComando = false;
}

// Each failed check shows one message and leaves, so the user meets missing values one at a time.
// Dates come first, then the references in the order of Controlli; nothing is posted before all of
// them have passed.
void frmElaborazioneFatture::Elabora() {
    if (txtDaData->Text() == kMaschera) {
        avviso(QStringLiteral("Campo obbligatorio. Deve essere inserita la data di inizio esercizio."));
        mfc::ImpostaFocus(txtDaData);
        return;
    }
    if (txtAData->Text() == kMaschera) {
        avviso(QStringLiteral("Campo obbligatorio."));
        mfc::ImpostaFocus(txtAData);
        return;
    }
    // Required just when the documents are not posted on their own date; with the box checked the
    // field holds the empty mask by design.
    if (!chkContabilizzaDataFattura->isChecked() && txtDataContabilizzazione->Text() == kMaschera) {
        avviso(QStringLiteral("Campo obbligatorio."));
        mfc::ImpostaFocus(txtDataContabilizzazione);
        return;
    }
    const std::vector<Controllo> controlli = Controlli();
    // With the box checked all 25 entries are tested, otherwise the first 21, which end with
    // txtCausAbbuoni. An empty txtSottRicaviBolli therefore stops the run in the first case and
    // not in the second.
    const size_t quanti = chkTipoContabRicAcc->isChecked() ? controlli.size() : 21;
    for (size_t i = 0; i < quanti; ++i) {
        if (!controlli[i].campo->text().isEmpty()) continue;
        avviso(controlli[i].messaggio);
        // The one reference that can be supplied in this window; for another empty one the run
        // stops and its field stays disabled. The typed account is used after Elabora is started
        // again.
        if (controlli[i].campo == txtIvaOmaggi) ApriIvaOmaggi();
        return;
    }
    const int tipo = grpTipo->Value().toInt();
    // Any error of a posting member ends the run; a document's transaction it left
    // open is rolled back first, so that nothing half written is kept.
    const db::ConnectionPtr cn = objElaboraFatture->cn;
    try {
        if (tipo == 0 || tipo == 2) {
            // A refusal leaves the whole run, including the bills when both were chosen, and comes
            // before anything is posted.
            if (!ProseguiConFattureNonStampate()) return;
            // Paints the window at once, clearing what the notice covered, since the run that
            // follows holds the user-interface thread.
            repaint();
            ElaboraFattureRange();
        }
        // For type 2 the bills follow the invoices; an error in the invoices jumps to the handler,
        // so the bills are not started.
        if (tipo == 1 || tipo == 2) ElaboraEffettiRange();
    } catch (...) {
        while (cn && cn->TransactionLevel() > 0) cn->RollbackTrans();
        // Passes the same error on after the rollback, so the caller still learns that the run
        // failed.
        throw;
    }
}

// True means go on, either because no unprinted invoices were found or because the user accepted
// the notice listing them.
bool frmElaborazioneFatture::ProseguiConFattureNonStampate() {
    // A work file of this run only, removed once the notice has closed.
    const QString cartella = mrc::PathApplicazione() + QStringLiteral("/Temp");
    QDir().mkpath(cartella);
    QTemporaryFile file(cartella + QStringLiteral("/FattureDaStampare-XXXXXX.Txt"));
    // Without a work file the list cannot be written, so the question is left out and the run goes
    // on.
    if (!file.open()) return true;
    const QString nome = file.fileName();
    // Closed so that the service can write the file by its name. Closing does not delete it:
    // QTemporaryFile removes it when the object is destroyed, after the notice has returned its
    // answer.
    file.close();
    if (!objElaboraFatture->PresentiFattureNonStampate(Variant(txtDaData->Text()), Variant(txtAData->Text()), nome))
        return true;
    // Uses the program's shared notice if there is one, else one for this call. The local variable
    // hides the method avviso within this function.
    std::shared_ptr<clsAvviso> avviso = mrc::objAvviso ? mrc::objAvviso : std::make_shared<clsAvviso>();
    avviso->CaricaFileAvviso(nome);
    return avviso->MostraAvviso(QStringLiteral("Sono presenti fatture ancora da stampare."), true, true,
                                QVariant(mrc::PixelInTwip(width())), QVariant(mrc::PixelInTwip(height())));
}

// Copies the fields into the argument structure by name and starts the invoice run. References are
// passed as the text in the fields, so an account typed into txtIvaOmaggi is used for this run
// without being saved here.
void frmElaborazioneFatture::ElaboraFattureRange() {
    ArgomentiElaborazioneFatture a;
    a.avar_DaData = Variant(txtDaData->Text());
    a.avar_AData = Variant(txtAData->Text());
    // Holds the empty mask while the documents are posted on their own date;
    // bool_ContabilizzaDataFattura tells the service which case applies.
    a.avar_DataContabilizzazione = Variant(txtDataContabilizzazione->Text());
    const auto t = [](QLineEdit* e) { return Variant(e->text()); };
    a.avar_CausaleFatture = t(txtCausaleFatture);
    a.avar_CausaleNoteCredito = t(txtCausaleNoteCredito);
    a.avar_CausaleIncassi = t(txtCausaleIncassi);
    a.avar_CausaleOmaggi = t(txtCausaleOmaggi);
    a.avar_ClientiStandard = t(txtContoClienti);
    a.avar_RicaviStandard = t(txtRicaviStandard);
    a.avar_RicaviAccessori = t(txtRicaviAccessori);
    a.avar_IvaVendite = t(txtIvaVendite);
    a.avar_IvaCorrispettiviScorporo = t(txtIVACScorporo);
    a.avar_IvaSospensione = t(txtIVACSospensione);
    a.avar_IvaEsigDiff = t(txtIVACEsigDiff);
    a.avar_SottocontoCassa = t(txtCassa);
    a.avar_SottocontoImponibileOmaggi = t(txtImponibileOmaggi);
    a.avar_SottocontoIvaOmaggi = t(txtIvaOmaggi);
    a.avar_SottIVASplitPaymentVend = t(txtIvaVenditeSP);
    a.avar_CausaleSplitPayment = t(txtCausaleSP);
    a.avar_SottocontoRitenuteSubite = t(txtSottRitenuteSubite);
    a.avar_CausaleRitenuteSubite = t(txtCausRitenuteSubite);
    a.avar_SottocontoAbbuoni = t(txtSottAbbuoni);
    a.avar_CausaleAbbuoni = t(txtCausAbbuoni);
    a.avar_TipoContabRicAcc = Variant(qint16(chkTipoContabRicAcc->isChecked() ? 1 : 0));
    a.avar_SottRicaviAccessori2 = t(txtSottRicaviAccessori2);
    a.avar_SottRicaviSpeseIncasso = t(txtSottRicaviSpeseIncasso);
    a.avar_SottRicaviSpeseTrasporto = t(txtSottRicaviSpeseTrasporto);
    a.avar_SottRicaviBolli = t(txtSottRicaviBolli);
    a.bool_ContabilizzaDataFattura = chkContabilizzaDataFattura->isChecked();
    // The services are lent for the length of the call and stay owned by the window; the raw
    // pointer to objSaldaconto hands over nothing either.
    objElaboraFatture->ElaboraFatture(this, *objPrimaNota, *objCausaliContabili, *objClientiFornitori,
                                      objSaldaconto.get(), *objScadenze, *objTabRiferimenti, *objCodiciIva, a,
                                      mrc::clientID, mrc::HandleFinestra(this), windowTitle());
}

void frmElaborazioneFatture::ElaboraEffettiRange() {
    const auto t = [](QLineEdit* e) { return Variant(e->text()); };
    // The arguments go by position and many share the type Variant, so two swapped accounts would
    // compile without an error: check any change against the declaration. The bank account is the
    // same field that Elabora requires, and both date limits are the ones the invoice run used.
    objElaboraFatture->ElaboraEffetti(
        this, *objPrimaNota, *objCausaliContabili, *objClientiFornitori, objTabRiferimenti.get(), *objBancheAzienda,
        *objDistinteEffetti, *objSaldaconto, *objScadenze, Variant(txtDaData->Text()), Variant(txtAData->Text()),
        Variant(txtDataContabilizzazione->Text()), t(txtContoClienti), Variant(QString()), t(txtCausalePE),
        t(txtCausaleEE), t(txtSottocontoRicevuteBancarie), t(txtSottocontoTratte), t(txtSottocontoBanca),
        t(txtSottocontoRid), t(txtSottocontoAvvisiBancari), chkContabilizzaDataFattura->isChecked(),
        chkContabilizzaEffettiDiretta->isChecked(), mrc::clientID, mrc::HandleFinestra(this));
}

} // namespace ravo::client
