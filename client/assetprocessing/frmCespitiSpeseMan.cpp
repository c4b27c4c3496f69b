// The deductible-maintenance window; see frmCespitiSpeseMan.h.
#include "assetprocessing/frmCespitiSpeseMan.h"
#include "assets/clsCausaliCespiti.h"
#include "assets/clsCespiti.h"
#include "assets/clsCespitiAmm.h"
#include "assets/clsCespitiCategorie.h"
#include "assets/clsCespitiMovimenti.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/modRavoClientFinestre.h"
#include "core/ProgramFolder.h"
#include "core/clsRiferimentiStandard.h"
#include "db/DbError.h"
#include "fields/ControlloCampo.h"
#include "fields/FormAnagrafica.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "runtime/VbRuntime.h"
#include "setup/clsParametriAzienda.h"
#include "setup/clsTabRiferimenti.h"
#include "ui/UserInterface.h"
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include "runtime/ScritturaFile.h"

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

// Carica_Riferimenti reads and Salva_Riferimenti writes the year under this exact text. The
// spelling is therefore part of the stored data: if one character changes, a year saved under the
// present key is no longer found and the field opens empty.
const QString frmCespitiSpeseMan::kChiaveAnnoCostituzione =
    QStringLiteral("Cespiti spese manuntezione - Anno costituzione azienda");

namespace {

const QString kCaption = QStringLiteral("Calcolo spese di manutenzione");

// Trims before converting, so blanks around a typed amount do not matter. Calcola and Elabora take
// a result of zero to mean that the amount was not given.
double Numero(const QString& t) { return mcr::ConvertiInDouble(Variant(t.trimmed())); }

// Runs one of the shared F4 lists and returns the chosen code as text. The shared flag
// RicercaF4InCorso is true exactly while the list runs, and a null or empty choice comes back as
// an empty string.
QString ListaF4(const std::function<Variant(clsF4Ravo&)>& lista) {
    Variant scelta;
    mfc::RicercaF4InCorso = true;
    try {
        scelta = lista(FormAnagrafica::ListeF4());
    } catch (...) {
        // The flag is global to the field code, so it must also drop when the list throws;
        // otherwise the other windows would go on seeing a search in progress.
        mfc::RicercaF4InCorso = false;
        throw;
    }
    mfc::RicercaF4InCorso = false;
    return scelta.isEmpty() || scelta.isNull() ? QString() : vb::AsText(scelta);
}

} // namespace

// Builds the window in a fixed order: data objects and their connection, toolbar, controls,
// events, then the values read from the database. Init_Controlli and Carica_Riferimenti query
// through the data objects and write into the controls, so they must come last.
frmCespitiSpeseMan::frmCespitiSpeseMan(QWidget* parent)
    : FinestraElaborazione(QStringLiteral("frmCespitiSpeseMan"), kCaption, Comando::Nessuno, parent),
      m_amm(std::make_unique<clsCespitiAmm>()), m_cespiti(std::make_unique<clsCespiti>()),
      m_categorie(std::make_unique<clsCespitiCategorie>()), m_movimenti(std::make_unique<clsCespitiMovimenti>()),
      m_causali(std::make_unique<clsCausaliCespiti>()), m_parametri(std::make_unique<clsParametriAzienda>()),
      m_riferimenti(std::make_unique<clsTabRiferimenti>()), m_impostazioni(std::make_unique<clsRiferimentiStandard>()) {
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    // All eight data objects share one connection. Elabora depends on this: it opens the
    // transaction through m_cespiti->cn, and the movement written by m_movimenti falls inside it
    // only because the pointer is the same.
    m_amm->cn = m_cespiti->cn = m_categorie->cn = m_movimenti->cn = m_causali->cn = m_parametri->cn =
        m_riferimenti->cn = m_impostazioni->cn = cn;
    ActiveBarBand* b = acbControlli->Band(kBanda);
    b->addTool(QStringLiteral("mnuCalcola"), QStringLiteral("&Calcola importo non deducibile"), QStringLiteral("Calcola"))
        ->setDescription(QStringLiteral("Calcola l'importo non deducibile"));
    b->addTool(QStringLiteral("mnuElabora"), QStringLiteral("&Genera cespite manutenzione"), QStringLiteral("Elabora"))
        ->setDescription(QStringLiteral("Genera il cespite e il suo movimento di acquisto"));
    b->addTool(QStringLiteral("mnuEsci"), QStringLiteral("&Esci"), QStringLiteral("Esci"))
        ->setDescription(QStringLiteral("Chiude il form"));
    acbControlli->RecalcLayout();
    // This handler reacts to mnuCalcola alone and ignores a click on the other two tools.
    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) {
        if (t->Name() == QLatin1String("mnuCalcola")) Calcola();
    });
    // Enter validates the focused field and runs Elabora, as mnuElabora does.
    ImpostaComando(Comando::Elabora);
    creaControlli();
    // The handlers capture the control pointers by value in several places, so creaControlli must
    // already have assigned them.
    collega();
    Inizializza(txtAnno);
    // Elabora works on the proposal that Calcola fills in, so the tool and the proposal fields
    // stay disabled until a calculation has succeeded.
    Strumento(QStringLiteral("mnuElabora"))->setEnabled(false);
    abilitaProposta(false);
    Init_Controlli();
    Carica_Riferimenti();
}

// A last chance to store the year when the window is destroyed without having been closed. The
// text box can still be read here because Qt deletes child widgets in the base destructor, after
// this body. An exception leaving a destructor would end the program, so it is swallowed.
frmCespitiSpeseMan::~frmCespitiSpeseMan() {
    try {
        Salva_Riferimenti();
    } catch (...) {
    }
}

// Creates the two groups, calculation parameters above and new asset below. Labels that
// abilitaProposta greys out or that open a list are kept in members; the others are only placed.
void frmCespitiSpeseMan::creaControlli() {
    QWidget* s = superficie();
    // Gives the amount boxes of both groups the same size, length limit and alignment; only name,
    // parent and position vary.
    auto importo = [](const QString& nome, QWidget* padre, int left, int top) {
        auto* b = new ValutaBox(padre);
        b->setObjectName(nome);
        b->SetMaxLength(15);
        b->SetAlignment(1);
        dsp::Posiziona(b, left, top, 1800, 315);
        return b;
    };
    GroupBox* g1 = dsp::Riquadro(QStringLiteral("fraParametri"), QStringLiteral("Parametri di calcolo"), s, 120, 60, 10260, 1920);
    dsp::Etichetta(QStringLiteral("lblAnno"), QStringLiteral("Anno"), g1, 240, 360);
    txtAnno = dsp::Testo(QStringLiteral("txtAnno"), g1, 3000, 360, 900, 4);
    dsp::Etichetta(QStringLiteral("lblPercManDed"), QStringLiteral("Perc. manutenzioni deducibili"), g1, 240, 760);
    txtPercManDed = dsp::Testo(QStringLiteral("txtPercManDed"), g1, 3000, 760, 900, 6);
    txtPercManDed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dsp::Etichetta(QStringLiteral("lblAnnoCostituzione"), QStringLiteral("Anno di costituzione azienda"), g1, 240, 1160);
    txtAnnoCostituzione = dsp::Testo(QStringLiteral("txtAnnoCostituzione"), g1, 3000, 1160, 900, 4);
    dsp::Etichetta(QStringLiteral("lblImportoContabileMan"), QStringLiteral("Importo contabile manutenzioni"), g1, 4560, 360);
    txtImportoContabileMan = importo(QStringLiteral("txtImportoContabileMan"), g1, 8220, 360);
    dsp::Etichetta(QStringLiteral("lblBaseCalcoloLimiteDeducibilita"), QStringLiteral("Base calcolo limite deducibilità"),
                   g1, 4560, 760);
    txtBaseCalcoloLimiteDeducibilita = importo(QStringLiteral("txtBaseCalcoloLimiteDeducibilita"), g1, 8220, 760);
    dsp::Etichetta(QStringLiteral("lblImportoDeducibile"), QStringLiteral("Importo manut. deducibile"), g1, 4560, 1160);
    txtImportoDeducibile = importo(QStringLiteral("txtImportoDeducibile"), g1, 8220, 1160);
    dsp::Etichetta(QStringLiteral("lblImportoNonDeducibile"), QStringLiteral("Importo manut. non deducibile"), g1, 4560, 1560);
    txtImportoNonDeducibile = importo(QStringLiteral("txtImportoNonDeducibile"), g1, 8220, 1560);

    GroupBox* g2 = dsp::Riquadro(
        QStringLiteral("fraNuovoCespite"),
        QStringLiteral("Dati per la creazione del nuovo cespite immateriale relativo all'importo delle manutenzioni non "
                       "deducibili"),
        s, 120, 2100, 10260, 2760);
    lblCodiceCespite = dsp::Etichetta(QStringLiteral("lblCodiceCespite"), QStringLiteral("Codice cespite"), g2, 240, 360);
    txtCodiceCespite = dsp::Testo(QStringLiteral("txtCodiceCespite"), g2, 3000, 360, 2400, 23);
    txtDesCespite = dsp::Testo(QStringLiteral("txtDesCespite"), g2, 5460, 360, 4560, 255);
    lblCodiceCategoria = dsp::Etichetta(QStringLiteral("lblCodiceCategoria"), QStringLiteral("Cod. categoria"), g2, 240, 760);
    // The labels of category and purchase reason act as links: collega attaches to their click the
    // same list that F4 opens in the field.
    dsp::Collegamento(lblCodiceCategoria);
    txtCodiceCategoria = dsp::Testo(QStringLiteral("txtCodiceCategoria"), g2, 3000, 760, 1200, 10);
    txtDescrizioneCategoria = dsp::Testo(QStringLiteral("txtDescrizioneCategoria"), g2, 4260, 760, 5760, 255);
    lblCodCausale = dsp::Etichetta(QStringLiteral("lblCodCausale"), QStringLiteral("Causale acquisto"), g2, 240, 1160);
    dsp::Collegamento(lblCodCausale);
    txtCodCausale = dsp::Testo(QStringLiteral("txtCodCausale"), g2, 3000, 1160, 735, 4);
    txtDesCausale = dsp::Testo(QStringLiteral("txtDesCausale"), g2, 3795, 1160, 6225, 40);
    lblDataDoc = dsp::Etichetta(QStringLiteral("lblDataDoc"), QStringLiteral("Data documento acquisto"), g2, 240, 1560);
    txtDataDoc = new TextBoxDate(g2);
    txtDataDoc->setObjectName(QStringLiteral("txtDataDoc"));
    dsp::Posiziona(txtDataDoc, 3000, 1560, 1500);
    lblNumeroDoc = dsp::Etichetta(QStringLiteral("lblNumeroDoc"), QStringLiteral("Numero / serie doc. acq."), g2, 240, 1960);
    txtNumeroDoc = dsp::Testo(QStringLiteral("txtNumeroDoc"), g2, 3000, 1960, 1000, 6);
    txtNumeroDoc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dsp::Etichetta(QStringLiteral("lblBarra"), QStringLiteral("/"), g2, 4080, 1960);
    txtSerieDoc = dsp::Testo(QStringLiteral("txtSerieDoc"), g2, 4260, 1960, 900, 6);
    lblCostoIniziale = dsp::Etichetta(QStringLiteral("lblCostoIniziale"), QStringLiteral("Costo iniziale"), g2, 240, 2360);
    txtCostoIniziale = importo(QStringLiteral("txtCostoIniziale"), g2, 3000, 2360);
    // The size follows from the groups: 120 + 10260 + 120 gives the width of 10500, and the second
    // group ends at 2100 + 2760 = 4860, which with a margin of 120 gives 4980. A new row in either
    // group means changing these figures too.
    DimensioneSuperficie(10500, 4980);
}

// Connects hints, key filters, validation and lists to the controls. The handlers stay in use
// after this method returns, so what they need from its local variables is captured by value.
void frmCespitiSpeseMan::collega() {
    FormEvents* ev = eventi();
    Suggerimento(txtAnno, QStringLiteral("Indicare l'anno per il recupero delle spese per cespiti in manutenzione."));
    Suggerimento(txtAnnoCostituzione,
                 QStringLiteral("Indicare di costituzione: necessario nel calcolo del plafond delle spese deducibili per "
                                "determinare se trattasi del primo anno o quelli successivi alla costituzione "
                                "dell'azienda."));
    // The loop pointer is captured by value, so each handler keeps its own field. Calcola and
    // Elabora later convert these three texts to whole numbers.
    for (QLineEdit* a : {txtAnno, txtAnnoCostituzione, txtNumeroDoc})
        ev->onKeyPress(a, [a](int& k) { mfc::KeyPressSoloCifre(a, k); });
    Suggerimento(txtPercManDed, QStringLiteral(" Indicare la percentuale per le manutenzioni deducibili"));
    ev->onKeyDown(txtPercManDed, [this](int& k, int) { mfc::KeyDownDecimale(txtPercManDed, k); });
    ev->onKeyPress(txtPercManDed, [this](int& k) { mfc::KeyPressDecimale(txtPercManDed, k); });
    ev->onValidate(txtPercManDed, [this](bool& Cancel) { mfc::ValidatePercentuale(txtPercManDed, Cancel); });
    ev->onLostFocus(txtPercManDed, [this] { mfc::LostFocusPercentuale(txtPercManDed); });
    Suggerimento(txtImportoContabileMan,
                 QStringLiteral("Indicare l'importo delle spese di manutenzione ricavate dalla contabilità"));
    Suggerimento(txtCodiceCespite,
                 QStringLiteral("Indicare il codice da attribuire al nuovo cespite da creare automaticamente."));
    Suggerimento(txtCodiceCategoria,
                 QStringLiteral(" Codice categoria a cui associare il nuovo cespite generato (F4 = Lista)"));
    Suggerimento(txtCodCausale, QStringLiteral(" Codice causale da utilizzare per il movimento di acquisto (F4 = Lista)"));
    Suggerimento(txtDataDoc, QStringLiteral(" Data del documento"));
    Suggerimento(txtNumeroDoc, QStringLiteral(" Numero del documento"));
    Suggerimento(txtSerieDoc, QStringLiteral(" Serie del documento"));
    Suggerimento(txtCostoIniziale,
                 QStringLiteral("Indicare il costo iniziale da attribuire al nuovo cespite da creare automaticamente."));

    // Ties a code field, its label and its description together: F4 and a click on the label open
    // the list, and leaving the field validates the code. The category and purchase reason fields
    // differ only in the list and validation passed in.
    auto lista = [this, ev](QLineEdit* campo, QLabel* etichetta, std::function<Variant(clsF4Ravo&, const Variant&)> f,
                            std::function<void(bool&)> valida) {
        auto apri = [this, campo, f, valida] {
            mrc::RipristinaCampo(campo);
            // The text is copied before the list opens, because it is handed to the list as its
            // starting value and the field is then overwritten with the result. An empty result
            // therefore clears the field.
            const Variant testo(campo->text());
            campo->setText(ListaF4([&](clsF4Ravo& l) { return f(l, testo); }));
            bool Cancel = false;
            // Setting the text from code does not go through the validate handler, so validation
            // is called here to bring the description into line with the new code. Cancel is
            // ignored: the focus goes back to this field anyway.
            valida(Cancel);
            mrc::EvidenziaCampo(campo);
            mfc::ImpostaFocus(campo);
        };
        ev->onKeyDown(campo, [apri](int& KeyCode, int Shift) {
            // Only Shift blocks the key; F4 together with Ctrl or Alt still passes this test.
            if (KeyCode != vbkey::vbKeyF4 || (Shift & vbkey::vbShiftMask)) return;
            // Zero marks the key as used, so that nothing further acts on F4.
            KeyCode = 0;
            apri();
        });
        ev->onClick(etichetta, [campo, apri] {
            // A label click does not depend on the field having the focus, so the enabled state is
            // checked here; before the first calculation the click does nothing.
            if (campo->isEnabled()) apri();
        });
        ev->onValidate(campo, [valida](bool& Cancel) { valida(Cancel); });
    };
    lista(txtCodiceCategoria, lblCodiceCategoria,
          [](clsF4Ravo& l, const Variant& t) { return l.F4_CespitiCategorie(t, Variant(qint32(1))); },
          [this](bool& Cancel) { validaCategoria(Cancel); });
    lista(txtCodCausale, lblCodCausale,
          [](clsF4Ravo& l, const Variant& t) { return l.F4_CausaliCespiti(t, Variant(qint32(1))); },
          [this](bool& Cancel) { validaCausale(Cancel); });
    ev->onValidate(txtDataDoc, [this](bool& Cancel) { mfc::ValidateData(txtDataDoc, Cancel); });
    // The series is optional and is never refused; it is only turned to upper case.
    ev->onValidate(txtSerieDoc, [this](bool& Cancel) {
        Cancel = false;
        if (!txtSerieDoc->text().isEmpty()) txtSerieDoc->setText(txtSerieDoc->text().toUpper());
    });
}

// Loads the defaults from the company set-up. Of the three depreciation parameters returned, only
// the percentage is used here; the other two variables exist because the call fills all three.
void frmCespitiSpeseMan::Init_Controlli() {
    double soglia = 0, abbattimento = 0, perc = 0;
    m_parametri->GetParametriAmmortamenti(soglia, abbattimento, perc);
    txtPercManDed->setText(vb::Format(Variant(perc), QStringLiteral("0.00")));
    const Variant causale = m_riferimenti->GetCausAmAcquisto();
    txtCodCausale->setText(causale.isNull() || causale.isEmpty() ? QString() : vb::AsText(causale));
    bool Cancel = false;
    // The default purchase reason is written by code, so its description has to be looked up by an
    // explicit call. The Cancel result has no use during construction.
    validaCausale(Cancel);
    // These six fields show results and descriptions. None of them is in the list of
    // abilitaProposta, so they remain read-only after Calcola has opened the proposal.
    for (QWidget* c : std::initializer_list<QWidget*>{txtBaseCalcoloLimiteDeducibilita, txtImportoDeducibile,
                                                      txtImportoNonDeducibile, txtDesCespite, txtDescrizioneCategoria,
                                                      txtDesCausale})
        mfc::DisabilitaControllo(c);
}

// Switches the proposal fields and their labels together. There are seven fields but six labels,
// because number and series of the document share lblNumeroDoc.
void frmCespitiSpeseMan::abilitaProposta(bool on) {
    for (QWidget* c : std::initializer_list<QWidget*>{txtCodiceCespite, txtCodiceCategoria, txtCodCausale, txtDataDoc,
                                                      txtNumeroDoc, txtSerieDoc, txtCostoIniziale}) {
        if (on) mfc::AbilitaControllo(c);
        else mfc::DisabilitaControllo(c);
    }
    for (QLabel* l : {lblCodiceCespite, lblCodiceCategoria, lblCodCausale, lblDataDoc, lblNumeroDoc, lblCostoIniziale})
        l->setEnabled(on);
}

// A missing or blank setting leaves the field empty, and Calcola then asks for the year. A stored
// value passes through a whole number, so surrounding blanks or leading zeros are not shown.
void frmCespitiSpeseMan::Carica_Riferimenti() {
    const Variant v = m_impostazioni->GetRiferimentoStandard(Variant(kChiaveAnnoCostituzione));
    const QString t = v.isNull() || v.isEmpty() ? QString() : vb::AsText(v).trimmed();
    if (!t.isEmpty()) txtAnnoCostituzione->setText(QString::number(mcr::ConvertiInLong(Variant(t))));
}

// Called from closeEvent, reject and the destructor, since a window can end by any of these ways.
// The flag lets the first call write and turns the later ones into no-ops.
void frmCespitiSpeseMan::Salva_Riferimenti() {
    if (m_riferimentiSalvati) return;
    // Set before the write, so a write that throws is not attempted again by the destructor.
    m_riferimentiSalvati = true;
    m_impostazioni->SetRiferimentoStandard(Variant(kChiaveAnnoCostituzione), Variant(txtAnnoCostituzione->text()));
}

void frmCespitiSpeseMan::closeEvent(QCloseEvent* e) {
    Salva_Riferimenti();
    FinestraElaborazione::closeEvent(e);
}

void frmCespitiSpeseMan::reject() {
    Salva_Riferimenti();
    FinestraElaborazione::reject();
}

// Brings the code to trimmed upper case, then looks up its description. The lookup receives the
// address of Cancel and the field, so it can refuse the code; a null or empty description clears
// the one shown.
void frmCespitiSpeseMan::validaCategoria(bool& Cancel) {
    Cancel = false;
    const QString codice = txtCodiceCategoria->text().trimmed().toUpper();
    // The text is written back only if it differs, which avoids a change signal and a moved cursor
    // when the code is already in its final form.
    if (codice != txtCodiceCategoria->text()) txtCodiceCategoria->setText(codice);
    ControlloCampo campo(txtCodiceCategoria);
    const Variant d = m_categorie->GetDescrizioneCategoria(Variant(codice), &Cancel, &campo);
    txtDescrizioneCategoria->setText(d.isNull() || d.isEmpty() ? QString() : vb::AsText(d));
}

// Works as validaCategoria does, on the purchase reason. It is also called by Init_Controlli,
// while the field is disabled.
void frmCespitiSpeseMan::validaCausale(bool& Cancel) {
    Cancel = false;
    const QString codice = txtCodCausale->text().trimmed().toUpper();
    if (codice != txtCodCausale->text()) txtCodCausale->setText(codice);
    ControlloCampo campo(txtCodCausale);
    const Variant d = m_causali->GetDescrizione(Variant(codice), &Cancel, &campo);
    txtDesCausale->setText(d.isNull() || d.isEmpty() ? QString() : vb::AsText(d));
}

QString frmCespitiSpeseMan::PercorsoBase() {
    return ProgramFolder() + QStringLiteral("/Temp/BaseCalcoloSpeseManutenzioneDeducibili.txt");
}
// Must differ from the path of PercorsoBase, because a single run of Calcola can write and open
// both reports.
QString frmCespitiSpeseMan::PercorsoErrori() {
    return ProgramFolder() + QStringLiteral("/Temp/ErroriRiscontratiCalcoloSpeseManutenzioneDeducibili.txt");
}

// Writes a heading between two dashed rules, then the text, and opens the file. The title follows
// the time directly, so callers start it with " - ", as in "31/12/24 10:15:00 - ERRORI
// RISCONTRATI".
void frmCespitiSpeseMan::scriviReport(const QString& percorso, const QString& titolo, const QString& testo) {
    // Creates the Temp folder when it does not exist yet; an existing folder is left as it is.
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    const QString riga = QString(129, QLatin1Char('-')) + QStringLiteral("\r\n");
    ScritturaFile f(percorso);
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write((riga + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy HH:mm:ss")) + titolo +
             QStringLiteral("\r\n") + riga + testo + QStringLiteral("\r\n"))
                .toUtf8());
    // The document is opened only once the file has been closed successfully; otherwise the method
    // ends without a message.
    if (!f.chiudi()) return;
    modRavoServer::ApriDocumento(percorso);
}

void frmCespitiSpeseMan::focus(QWidget* campo) {
    // The amount boxes are composite: the frame's field protocol gives them the focus.
    if (qobject_cast<ValutaBox*>(campo)) eventi()->FocusDaCodice(campo);
    else mfc::ImpostaFocus(campo);
}

// Checks the input, has m_amm compute the base, then splits the booked amount at the ceiling and
// fills the proposal. It stores no asset. A second run overwrites code, description, document
// number, date and cost, but keeps the category, purchase reason and series already entered.
void frmCespitiSpeseMan::Calcola() {
    auto avvisa = [this](QWidget* campo, const QString& messaggio) {
        Beep();
        MsgBox(messaggio, vbInformation, kCaption);
        focus(campo);
    };
    const qint32 anno = mcr::ConvertiInLong(Variant(txtAnno->text().trimmed()));
    // The checks run one at a time: the first that fails shows its message, moves the focus to its
    // field and leaves the window as it was.
    if (anno == 0) return avvisa(txtAnno, QStringLiteral("Campo obbligatorio."));
    const qint32 costituzione = mcr::ConvertiInLong(Variant(txtAnnoCostituzione->text().trimmed()));
    if (costituzione == 0) return avvisa(txtAnnoCostituzione, QStringLiteral("Campo obbligatorio."));
    const double contabile = Numero(txtImportoContabileMan->Text());
    if (contabile == 0)
        return avvisa(txtImportoContabileMan,
                      QStringLiteral("Indicare l'importo delle spese di manutenzione ricavate dalla contabilità."));
    QString dati, errori;
    mcr::MousePointerClessidra();
    double base = 0;
    try {
        // Besides returning the base, the call fills dati and errori, the bodies of the two
        // reports written at the end.
        base = m_amm->GetBaseCalcoloLimiteDeducibilita(this, vb::AsText(mrc::clientID), qint16(anno), qint16(costituzione),
                                                       dati, errori, *m_cespiti, *m_categorie);
    } catch (...) {
        // Pointer and message bar are restored on the failing path as well, before the exception
        // goes on to the caller.
        mcr::MousePointerDefault();
        MsgBar(QString(), 0);
        throw;
    }
    txtBaseCalcoloLimiteDeducibilita->SetText(mcr::FormattaImporto(Variant(base)));
    mcr::MousePointerDefault();
    MsgBar(QString(), 0);
    // The ceiling is computed from the base as shown in the box, not from the raw double, so it
    // agrees with the rounded figure the user sees.
    const double tetto = mcr::PercentualeImporto(mcr::ConvertiInCurrency(Variant(txtBaseCalcoloLimiteDeducibilita->Text())),
                                                 Numero(txtPercManDed->text()))
                             .toDouble();
    // With a base of 100000 and 5 per cent the ceiling is 5000. A booked amount of 7000 gives 5000
    // deductible and 2000 not deductible; one of 4000 is wholly deductible and leaves 0. An amount
    // equal to the ceiling is deductible in full.
    const double deducibile = contabile > tetto ? tetto : contabile;
    const double nonDeducibile = contabile > tetto ? contabile - tetto : 0;
    txtImportoDeducibile->SetText(mcr::FormattaImporto(Variant(deducibile)));
    txtImportoNonDeducibile->SetText(mcr::FormattaImporto(Variant(nonDeducibile)));
    // For the year 2023 the code is EM_2023. Since it depends on the year alone, a second attempt
    // for the same year meets the existing code in Elabora and is refused.
    txtCodiceCespite->setText(QStringLiteral("EM_") + txtAnno->text());
    txtDesCespite->setText(QStringLiteral("Eccedenza manutenzione del ") + txtPercManDed->text() + QStringLiteral(" (anno ") +
                           txtAnno->text() + QStringLiteral(")"));
    txtNumeroDoc->setText(QStringLiteral("999999"));
    // The year after the calculated one: 2023 proposes 01/01/2024. Elabora uses this date for the
    // whole movement, so changing it moves the accrual date too.
    txtDataDoc->SetText(QDate(anno + 1, 1, 1).toString(QStringLiteral("dd/MM/yyyy")));
    // Read back from the formatted box, so the proposed cost has the same rounding as the excess
    // displayed above.
    txtCostoIniziale->SetText(mcr::FormattaImporto(Variant(Numero(txtImportoNonDeducibile->Text()))));
    // Enabled even when there is no excess. The proposed cost is then zero, and Elabora stops at
    // its check on the cost unless the user enters another amount.
    Strumento(QStringLiteral("mnuElabora"))->setEnabled(true);
    abilitaProposta(true);
    focus(txtImportoContabileMan);
    mrc::EvidenziaCampo(txtImportoContabileMan);
    // The reports come last, when the results are already on screen. An empty text produces no
    // file and opens nothing.
    if (!dati.isEmpty())
        scriviReport(PercorsoBase(),
                     QStringLiteral(" - CESPITI COINVOLTI NELLA BASE DI CALCOLO DELL'AMMONTARE DELLE SPESE DI "
                                    "MANUTENZIONE DEDUCIBILI"),
                     dati);
    if (!errori.isEmpty())
        scriviReport(PercorsoErrori(),
                     QStringLiteral(" - ERRORI RISCONTRATI IN FASE DI CALCOLO DELLE SPESE DI MANUTENZIONE DEDUCIBILI"),
                     errori);
}

// Checks the proposal, asks for confirmation, builds the records in memory and then writes both
// inside one transaction. The outcome is held in esito and shown only once the transaction has
// ended, so no message box keeps it open.
void frmCespitiSpeseMan::Elabora() {
    auto avvisa = [this](QWidget* campo, const QString& messaggio) {
        Beep();
        MsgBox(messaggio, vbInformation, kCaption);
        // The proposal fields are disabled until Calcola has run, and a disabled control cannot
        // take the focus.
        if (campo->isEnabled()) focus(campo);
    };
    if (mcr::ConvertiInLong(Variant(txtAnno->text().trimmed())) == 0)
        return avvisa(txtAnno, QStringLiteral("Campo obbligatorio."));
    const QString codice = txtCodiceCespite->text().trimmed();
    if (codice.isEmpty()) return avvisa(txtCodiceCespite, QStringLiteral("Indicare il codice per il nuovo cespite da creare."));
    const QString categoria = txtCodiceCategoria->text().trimmed();
    if (categoria.isEmpty())
        return avvisa(txtCodiceCategoria, QStringLiteral("Indicare il codice per la nuova categoria da creare."));
    // Nature 0 is a tangible asset and 1 an intangible one, the same coding the movement listing
    // uses, so 0 is refused here.
    if (m_categorie->GetIndNatura(Variant(categoria)) == 0)
        return avvisa(txtCodiceCategoria, QStringLiteral("La categoria indicata per il cespite deve essere di tipo immateriale"));
    // Gives a clear message before anything is written. It does not reserve the code: another user
    // may still store it before the insert, which is why the duplicate key is handled again below.
    if (m_cespiti->ExistCodice(Variant(codice)))
        return avvisa(txtCodiceCespite,
                      QStringLiteral("Il codice cespite indicato è già utilizzato, verificare di non aver già lanciato la "
                                     "procedura per l'esercizio richieso ed eventualmente indicare un codice cespite "
                                     "diverso."));
    const QString testoData = txtDataDoc->Text().trimmed();
    if (testoData.isEmpty() || !vb::IsDate(Variant(testoData)))
        return avvisa(txtDataDoc, QStringLiteral("La data del documento è un campo obbligatorio (solitamente si indica il "
                                                 "primo giorno dell'esercizio)."));
    if (txtNumeroDoc->text().trimmed().isEmpty())
        return avvisa(txtNumeroDoc,
                      QStringLiteral("Indicare un numero di documento valido (a default il software indica 999.999)"));
    if (txtCodCausale->text().trimmed().isEmpty())
        return avvisa(txtCodCausale,
                      QStringLiteral("Manca la causale per il movimento di acquisto, indicarla nei parametriAzienda."));
    const double costo = Numero(txtCostoIniziale->Text());
    if (costo == 0)
        return avvisa(txtCostoIniziale, QStringLiteral("Il costo iniziale indicato è zero, impossibile proseguire."));
    // The question before the transaction; the outcome after it.
    if (MsgBox(QStringLiteral("Si sta procedendo alla generazione del nuovo cespite relativo alle manutenzioni non "
                              "recuperabili e del suo movimento di acquisto per l'esercizio indicato, si desidera "
                              "continuare?"),
               vbQuestion | vbYesNo, kCaption) != vbYes)
        return;
    mcr::MousePointerClessidra();
    Variant des, natura, ordFisc, antFisc, ordCiv, antCiv, s1, s2, s3, s4;
    // The results come back by position, fiscal rates before civil ones, each ordinary before
    // accelerated. All are Variants, so exchanging two of them would compile and store the wrong
    // rates.
    m_categorie->GetParametriCategoria(Variant(categoria), des, natura, ordFisc, antFisc, ordCiv, antCiv, s1, s2, s3, s4);
    DatiCespite c;
    c.codiceCespite = Variant(codice);
    c.DescrizioneCespite = Variant(txtDesCespite->text());
    // Text fields with no value receive an empty string rather than being left as unset Variants.
    c.SerialNumber = c.Ubicazione = c.Riferimento = c.CodiceCespiteCorr = c.Immagine = Variant(QString());
    c.codiceCategoria = Variant(categoria);
    c.PercAmmOrdCiv = ordCiv;
    c.PercAmmAntCiv = antCiv;
    c.percAmmOrdFisc = ordFisc;
    c.percAmmAntFisc = antFisc;
    c.limiteAmmortizzFisc = Variant(0.0);
    c.percDeducFisc = Variant(0.0);
    c.IndStato = Variant(qint32(1));
    c.FlagUsato = c.FlagManutenzioneContr = c.FlagAmmIntegraleFisc = Variant(false);
    // Only the day is kept; with an invalid QTime, Qt sets the time to midnight. The same value
    // serves as movement, accrual, document and exchange date.
    const QDateTime data(vb::DateValue(Variant(testoData)).date(), QTime());
    DatiMovimentoCespiti t;
    t.DataMovimento = t.DataCompetenza = t.DataDocumento = t.DataCambio = Variant(data);
    t.CausaleCespiti = Variant(txtCodCausale->text().trimmed());
    // F puts the movement on the supplier side, where the listing looks up the name among the
    // suppliers. The supplier code itself stays empty.
    t.IndClienteFornitore = Variant(QStringLiteral("F"));
    t.CodClienteFornitore = t.CodiceValuta = t.numeroRegistrazione = t.Note = Variant(QString());
    t.AnnoDocumento = Variant(qint32(0));
    t.SerieDocumento = Variant(txtSerieDoc->text().trimmed());
    t.NumeroDocumento = Variant(mcr::ConvertiInLong(Variant(txtNumeroDoc->text().trimmed())));
    // No currency code is given, so the exchange rate is 1.
    t.Cambio = Variant(1.0);
    DatiRigaMovimentoCespiti r;
    r.codiceCespite = Variant(codice);
    // The whole cost goes to both the fiscal and the civil amount, while the deductible part of
    // the movement is zero.
    r.ImportoMovimentoFisc = r.ImportoMovimentoCiv = Variant(costo);
    r.ImportoMovimentoFiscDed = Variant(0.0);
    r.DescrizioneSupplem = Variant(QString());

    const db::ConnectionPtr& cn = m_cespiti->cn;
    const qint32 h = mrc::HandleFinestra(this);
    // Starts as Errore, so every path that does not reach the assignment of Fatto ends in a
    // rollback, including a SalvaRecord that returns false without throwing.
    enum class Esito { Fatto, CodiceUsato, Errore } esito = Esito::Errore;
    qint32 numero = 0;
    cn->BeginTrans();
    try {
        bool Cancel = false;
        bool cespiteScritto = false;
        // The inner block covers the asset alone. A duplicate key raised while storing the
        // movement goes to the outer handler and is reported as a general error, not as a code
        // already in use.
        try {
            // Inserted only: a code stored meanwhile is refused, never overwritten.
            cespiteScritto = m_cespiti->SalvaRecord(c, mrc::clientID, h, Cancel, true, true);
        } catch (const db::DbError& e) {
            if (e.Number() != db::dberr::DuplicateKey) throw;
            esito = Esito::CodiceUsato;
        }
        if (cespiteScritto) {
            // Written after the asset because its single line refers to the asset's code. The
            // number returned is the one shown to the user.
            numero = m_movimenti->InserisciNuovoMovimento(t, {r}, mrc::clientID, h);
            esito = Esito::Fatto;
        }
    } catch (...) {
        esito = Esito::Errore;
    }
    try {
        if (esito == Esito::Fatto) cn->CommitTrans();
        else cn->RollbackTrans();
    } catch (...) {
        // A commit that fails must not be reported as success: the outcome becomes an error and a
        // rollback is tried. If that fails too, the exception is dropped so that the user still
        // gets the message.
        if (esito == Esito::Fatto) {
            esito = Esito::Errore;
            try {
                cn->RollbackTrans();
            } catch (...) {
            }
        }
    }
    mcr::MousePointerDefault();
    Beep();
    // The one outcome that keeps the window open: the entries remain and the user only has to
    // choose another code. After success or a general error the window is closed.
    if (esito == Esito::CodiceUsato) {
        MsgBox(QStringLiteral("Codice già utilizzato."), vbExclamation, kCaption);
        mfc::ImpostaFocus(txtCodiceCespite);
        return;
    }
    MsgBox(esito == Esito::Fatto
               ? QStringLiteral("Operazione conclusa con successo, generato il movimento n. %1.").arg(numero)
               : QStringLiteral("Operazione conclusa con errori."),
           vbExclamation, kCaption);
    mfc::ScaricaForm(this);
}

} // namespace ravo::client
