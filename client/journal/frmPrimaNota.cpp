// The journal-entry window's shell: controls and grids, server objects, load,
// clearing routines, status line and closing.
#include "frmPrimaNota.h"
#include "fields/BarraRecord.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/FormRegistry.h"
#include "controls/StatusBar.h"
#include "assets/clsCausaliCespiti.h"
#include "assets/clsCespitiMovimenti.h"
#include "core/clsRiferimentiStandard.h"
#include "fields/FormAnagrafica.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/CambioBox.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPianoConti.h"
#include "journal/clsPrimaNota.h"
#include "registry/clsClientiFornitori.h"
#include "registry/clsCodiciIva.h"
#include "registry/clsValute.h"
#include "runtime/VbRuntime.h"
#include "setup/clsParametriAzienda.h"
#include "setup/clsProgAzienda.h"
#include "setup/clsProgrNumerazione.h"
#include "setup/clsTabRiferimenti.h"
#include "ui/UserInterface.h"
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace mcr = modComuniRavo;

namespace {

// The band name is the lookup key of each tool: creaBarra registers the tools under it and
// Strumento searches by it, so both must keep using this one constant.
const QString kBanda = QStringLiteral("tlbStandard");
// The text of a date box with nothing typed. Azzera_Campi writes this mask into the four date
// boxes, while plain text fields are emptied with clear().
const QString kMascheraData = QStringLiteral("__/__/____");

// The shared constructors of a named field (with its typing limit, 0: none) and label.
QLineEdit* testo(const QString& nome, QWidget* parent, int maxLength = 0) {
    return FormAnagrafica::CampoTesto(nome, parent, maxLength);
}

QLabel* etichetta(const QString& nome, const QString& caption, QWidget* parent) {
    return FormAnagrafica::Etichetta(nome, caption, parent);
}

QPushButton* pulsante(const QString& nome, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(nome);
    return b;
}

// Places a control in twips from its parent's top left.
void posiziona(QWidget* c, int left, int top, int width, int height = 300) {
    // Each value is converted on its own, so layout numbers stay in twips throughout. At 96 dpi 15
    // twips make one pixel: the default height of 300, used for one-line fields, is 20 pixels, and
    // the 240 passed for labels is 16.
    c->setGeometry(mrc::TwipInPixel(left), mrc::TwipInPixel(top), mrc::TwipInPixel(width), mrc::TwipInPixel(height));
}

// Returns the same pointer with its own type, so a control can be created, named and stored in its
// typed member in one expression.
template <class T> T* nominato(T* c, const QString& nome) {
    c->setObjectName(nome);
    return c;
}

// One grid column as impostaGriglia applies it. The caption is a UTF-8 literal, and centrata set
// to false leaves the grid's own alignment untouched rather than forcing left.
struct Colonna {
    const char* caption;
    int larghezza;
    bool centrata;
    bool nascosta;
};

// The 16 columns of the two row grids; the hidden columns 8 to 15 are the same.
const Colonna kColonneMovimenti[16] = {
    {"C/Dare", 790, true, false},      {"C/Avere", 810, true, false},   {"Descrizione sottoconti", 2740, false, false},
    {"Cli/For", 750, true, false},     {"Caus.", 500, true, false},     {"Importo", 1400, false, false},
    {"Descrizione operazione", 1930, false, false}, {"TipoCliFor", 1000, false, true},
    {"Str.10 Ind.", 1000, false, true}, {"Riga LG", 1000, false, true}, {"Trasf. QUIRN", 1000, false, true},
    {"Trasf. RAVO", 1000, false, true}, {" Trasf. Sabeln", 1000, false, true}, {"Trasf. Dortel", 1000, false, true},
    {"KeyDoc Dortel", 1000, false, true}, {"Key Scad.", 1000, false, true}};
// Other code addresses these columns by position: Init_Griglie treats 1 and 4 as percentages and
// 2, 3 and 5 as amounts. Moving an entry means changing those indexes too. Column 7 differs
// between the grids: here it is the visible description, in the accounting grid a hidden type.
const Colonna kColonneIva[16] = {
    {"C.I.", 400, true, false},        {"%IVA", 700, true, false},      {"Imponibile", 1530, false, false},
    {"I.V.A.", 1360, false, false},    {"%Ind.", 700, true, false},     {"Diff.IVA", 1200, false, false},
    {"C/Inded.", 790, false, false},   {"Descrizione", 2230, false, false},
    {"Str.10 Ind.", 1000, false, true}, {"Riga LG", 1000, false, true}, {"Trasf. QUIRN", 1000, false, true},
    {"Trasf. RAVO", 1000, false, true}, {" Trasf. Sabeln", 1000, false, true}, {"Trasf. Dortel", 1000, false, true},
    {"KeyDoc Dortel", 1000, false, true}, {"Key Scad.", 1000, false, true}};

// The starting format of the amount columns, with two decimals. Formatta_Colonne_Valuta_Griglie
// later replaces it according to the decimals it is given.
const QString kFormatoImporti = QStringLiteral("###,###,##0.00");

// The parameter is a reference to an array of exactly 16 columns, so a table of another length
// does not compile and the loop below cannot run past its end.
void impostaGriglia(FlexGrid* g, const Colonna (&colonne)[16]) {
    g->setSelectionModeSetting(FlexGrid::flexSelectionListBox);
    g->setCols(16);
    g->setFixedRows(1);
    // The single row is the fixed header. An empty grid therefore has Rows equal to 1, not 0, and
    // the entries start at row 1; Azzera_Campi goes back to this same state.
    g->setRows(1);
    for (int c = 0; c < 16; ++c) {
        g->setTextMatrix(0, c, QString::fromUtf8(colonne[c].caption));
        g->setColWidth(c, colonne[c].larghezza);
        if (colonne[c].centrata) g->setColAlignment(c, FlexGrid::flexAlignCenterCenter);
        g->setColHidden(c, colonne[c].nascosta);
    }
}

} // namespace

// Gives the program's shared lists when they exist, otherwise a private object that is built on
// the first call and lives until the program ends. The choice is made again on each call, so a
// shared object set later is picked up. Callers get a reference and must not delete it.
clsF4Ravo& ListeF4PrimaNota() {
    static clsF4Ravo propria;
    return mrc::objF4 ? *mrc::objF4 : propria;
}

// Builds the window without loading any data: frame, bar and controls first, then the server
// objects, then the handlers, which need the controls to exist. Parameters and the last number are
// read in Form_Load, at the first showing.
frmPrimaNota::frmPrimaNota(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmPrimaNota"));
    setWindowTitle(QStringLiteral("Prima nota"));
    // The Tag property carries the window's mode, and ModoDati compares it with "DATI". Starting
    // empty means the window does not begin in data mode.
    setProperty("Tag", QString());
    const Cornice cornice = CreaCornice(this, 4);
    vsSfondo = cornice.vsSfondo;
    // The surface is the parent of the group boxes, so it must be set before creaControlli runs.
    m_superficie = cornice.superficie;
    stbStato = cornice.stbStato;
    creaBarra();
    creaControlli();

    // The server objects, all on the program's one connection.
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    objPrimaNota = std::make_unique<clsPrimaNota>();
    objPianoConti = std::make_unique<clsPianoConti>();
    objCausaliContabili = std::make_unique<clsCausaliContabili>();
    objClientiFornitori = std::make_unique<clsClientiFornitori>();
    objCodiciIva = std::make_unique<clsCodiciIva>();
    objTabRiferimenti = std::make_unique<clsTabRiferimenti>();
    objProgrNumerazione = std::make_unique<clsProgrNumerazione>();
    objParametriAzienda = std::make_unique<clsParametriAzienda>();
    objValute = std::make_unique<clsValute>();
    objProgAzienda = std::make_unique<clsProgAzienda>();
    objRiferimentiStandard = std::make_unique<clsRiferimentiStandard>();
    objCausaliCespiti = std::make_unique<clsCausaliCespiti>();
    objCespitiMovimenti = std::make_unique<clsCespitiMovimenti>();
    objPrimaNota->cn = cn;
    // Reads the title set at the top of the constructor, so setWindowTitle has to come before this
    // line.
    objPrimaNota->TitoloFinestra = windowTitle();
    objPianoConti->cn = cn;
    objCausaliContabili->cn = cn;
    objClientiFornitori->cn = cn;
    objCodiciIva->cn = cn;
    objTabRiferimenti->cn = cn;
    objProgrNumerazione->cn = cn;
    objParametriAzienda->cn = cn;
    objValute->cn = cn;
    objProgAzienda->cn = cn;
    objRiferimentiStandard->cn = cn;
    objCausaliCespiti->cn = cn;
    objCespitiMovimenti->cn = cn;
    objSalvataggio = std::make_unique<SalvataggioPrimaNota>();
    objSalvataggio->cn = cn;
    objSalvataggio->clientID = mrc::clientID;
    objSalvataggio->hWnd = mrc::HandleFinestra(this);

    // Besides carrying the handlers wired here, m_eventi is what Form_Load uses to place the focus
    // and what closeEvent uses to validate the field being typed.
    m_eventi = FormEvents::install(this);
    // The key arrives by reference, so KeyPressFormNuovo can change it for whatever handles it
    // next.
    m_eventi->onFormKeyPress([this](int& k) { mfc::KeyPressFormNuovo(this, txtNumeroReg, k); });
    m_eventi->onGotFocus(cmdGenFatIntAut,
                         [this] { MsgBar(QStringLiteral("Premere per generare una fattura integrativa/autofattura")); });
    connect(cmdGenFatIntAut, &QPushButton::clicked, this, [this] { cmdGenFatIntAut_Click(); });
    // Gives the causal's settings their defaults ("0", "01" or empty) before the field handlers
    // are connected, so a handler that runs ahead of Form_Load does not find them unset.
    Azzera_campi_collegati_causale();
    collegaTestata();
    collegaDocumento();
    collegaRighe();
    collegaIva();
    // The fields' own enabled states, which the data mode restores, are taken here,
    // before the window shows: the focus it gets on showing puts it in key entry,
    // which disables every field but the key's, and may come before the load.
    mfc::InizializzaControlliForm(this, 300, Variant(qint32(mrc::Decimali_importi)));
}

// Defaulted here and not in the header because the unique_ptr members need the complete server
// classes to delete them, and this file includes those classes.
frmPrimaNota::~frmPrimaNota() = default;

// Builds the toolbar from a table, in display order. The tool names are the keys used by
// Strumento, so renaming one means changing its lookups as well.
void frmPrimaNota::creaBarra() {
    acbControlli = new ActiveBar(this);
    ActiveBarBand* b = acbControlli->addBand(kBanda, QStringLiteral("Standard"), BandType::Toolbar);
    struct Voce { const char* nome; const char* caption; const char* descrizione; };
    static const Voce voci[] = {
        {"mnuPrecedente", "&Precedente", "Passa al record precedente"},
        {"mnuSuccessivo", "S&uccessivo", "Passa al record successivo"},
        {nullptr, nullptr, nullptr},
        {"mnuNuovo", "&Nuovo", "Salva e crea un nuovo record"},
        {"mnuPulisci", "Pu&lisci", "Pulisce i dati"},
        {"mnuCancella", "Canc&ella", "&Cancella il record"},
        {"mnuRipristina", "&Ripristina", "Ripristina il record"},
        {nullptr, nullptr, nullptr},
        {"mnuStampa", "&Stampa", "Stampa"},
        {"mnuImportFattureXML", "Import fatture acquisto XML", "Importazione fatture di acquisto in formato XML"},
        {nullptr, nullptr, nullptr},
        {"mnuGuidaInLinea", "&Guida in linea", ""},
    };
    for (const Voce& v : voci) {
        // A null name marks a separator. It is tested first because such an entry has no caption
        // or description to convert.
        if (!v.nome) {
            b->addSeparator();
            continue;
        }
        ActiveBarTool* t = b->addTool(QString::fromUtf8(v.nome), QString::fromUtf8(v.caption),
                                      QString::fromUtf8(v.descrizione));
        t->setDescription(QString::fromUtf8(v.descrizione));
    }
    acbControlli->attach(static_cast<QWidget*>(this));
    // One handler receives the clicks of all the tools and tells them apart by the tool passed to
    // it.
    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) { acbControlli_ToolClick(t); });
    // The print dialog is not in every build.
    Strumento(QStringLiteral("mnuStampa"))->setEnabled(FormRegistry::Exists(QStringLiteral("frmStampaPrimaNota")));
    // Clearing throws away what is typed: a half-typed field is not checked first.
    FormEvents::setCausesValidation(Strumento(QStringLiteral("mnuPulisci"))->action(), false);
}

// The callers here use the result without testing it, so the name must be one of those listed in
// creaBarra's table.
ActiveBarTool* frmPrimaNota::Strumento(const QString& nome) const { return acbControlli->Tool(kBanda, nome); }

// Creates the controls group by group, each named like its member and placed relative to its group
// box. The enabled states set here matter beyond this method: the constructor records them at its
// end as the fields' own states.
void frmPrimaNota::creaControlli() {
    QWidget* s = m_superficie;

    // ---- Header ----
    fraChiave = nominato(new GroupBox(s), QStringLiteral("fraChiave"));
    posiziona(fraChiave, 60, 40, 11300, 1980);
    // f is the parent for the controls that follow. It is moved to Frame2, Frame1 and Frame3 in
    // turn, so a control's place in this method decides which box it lands in.
    QWidget* f = fraChiave;
    lblCod3 = etichetta(QStringLiteral("lblCod3"), QStringLiteral("Numero"), f);
    posiziona(lblCod3, 120, 120, 700, 240);
    txtNumeroReg = testo(QStringLiteral("txtNumeroReg"), f, 5);
    posiziona(txtNumeroReg, 120, 360, 800);
    lblCod = etichetta(QStringLiteral("lblCod"), QStringLiteral("Data reg."), f);
    posiziona(lblCod, 1000, 120, 1100, 240);
    txtDataReg = nominato(new TextBoxDate(f), QStringLiteral("txtDataReg"));
    posiziona(txtDataReg, 1000, 360, 1400);
    lblCod2 = etichetta(QStringLiteral("lblCod2"), QStringLiteral("Causale"), f);
    posiziona(lblCod2, 2480, 120, 800, 240);
    txtCodCausale = testo(QStringLiteral("txtCodCausale"), f, 10);
    posiziona(txtCodCausale, 2480, 360, 600);
    txtDesCausale = testo(QStringLiteral("txtDesCausale"), f);
    posiziona(txtDesCausale, 3100, 360, 3000);
    // Disabled now, before the constructor records the enabled states, so going back to data mode
    // leaves this description disabled instead of opening it to typing. The same holds for the
    // other descriptive fields disabled below.
    txtDesCausale->setEnabled(false);
    posiziona(etichetta(QStringLiteral("lblUltimoNumero"), QStringLiteral("Ult. N."), f), 6200, 120, 700, 240);
    txtUltimoNumero = testo(QStringLiteral("txtUltimoNumero"), f);
    posiziona(txtUltimoNumero, 6200, 360, 800);
    txtUltimoNumero->setEnabled(false);
    lblNuovaReg = etichetta(QStringLiteral("lblNuovaReg"), QStringLiteral("NUOVA REG."), f);
    posiziona(lblNuovaReg, 7100, 360, 1300, 300);
    lblNuovaReg->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    // This label is more than decoration: NuovaRegistrazione reads its hidden state to tell a new
    // entry from an existing one. Showing or hiding it changes the window's state.
    lblNuovaReg->setVisible(false);
    lblQuadratura = etichetta(QStringLiteral("lblQuadratura"), QStringLiteral("MANCA QUADRATURA"), f);
    posiziona(lblQuadratura, 8500, 360, 2000, 300);
    lblQuadratura->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    lblQuadratura->setVisible(false);

    posiziona(etichetta(QStringLiteral("lblDataDoc"), QStringLiteral("Data doc."), f), 120, 720, 1100, 240);
    txtDataDoc = nominato(new TextBoxDate(f), QStringLiteral("txtDataDoc"));
    posiziona(txtDataDoc, 120, 960, 1400);
    posiziona(etichetta(QStringLiteral("lblNumeroDoc"), QStringLiteral("N. doc."), f), 1600, 720, 800, 240);
    txtNumeroDoc = testo(QStringLiteral("txtNumeroDoc"), f, 10);
    posiziona(txtNumeroDoc, 1600, 960, 900);
    posiziona(etichetta(QStringLiteral("lblBarra"), QStringLiteral("/"), f), 2530, 960, 100);
    txtSerieDoc = testo(QStringLiteral("txtSerieDoc"), f, 10);
    posiziona(txtSerieDoc, 2650, 960, 700);
    lblNumeroDocEsteso = etichetta(QStringLiteral("lblNumeroDocEsteso"), QStringLiteral("N. doc. ric. esteso"), f);
    posiziona(lblNumeroDocEsteso, 3450, 720, 1600, 240);
    txtNumeroDocEsteso = testo(QStringLiteral("txtNumeroDocEsteso"), f, 20);
    posiziona(txtNumeroDocEsteso, 3450, 960, 1700);
    lblProtocollo = etichetta(QStringLiteral("lblProtocollo"), QStringLiteral("Protoc."), f);
    posiziona(lblProtocollo, 5250, 720, 800, 240);
    txtProtocollo = testo(QStringLiteral("txtProtocollo"), f, 10);
    posiziona(txtProtocollo, 5250, 960, 900);
    lblRegistroIva = etichetta(QStringLiteral("lblRegistroIva"), QStringLiteral("N.Reg."), f);
    posiziona(lblRegistroIva, 6250, 720, 600, 240);
    txtRegistroIva = testo(QStringLiteral("txtRegistroIva"), f, 2);
    posiziona(txtRegistroIva, 6250, 960, 500);
    lblRegistroCorr = etichetta(QStringLiteral("lblRegistroCorr"), QStringLiteral("N.Reg.C."), f);
    posiziona(lblRegistroCorr, 6850, 720, 750, 240);
    txtRegistroCorr = testo(QStringLiteral("txtRegistroCorr"), f, 2);
    posiziona(txtRegistroCorr, 6850, 960, 500);
    lblCompetenzaIva = etichetta(QStringLiteral("lblCompetenzaIva"), QStringLiteral("Comp. IVA"), f);
    posiziona(lblCompetenzaIva, 7600, 720, 1100, 240);
    txtCompetenzaIva = nominato(new TextBoxDate(f), QStringLiteral("txtCompetenzaIva"));
    posiziona(txtCompetenzaIva, 7600, 960, 1400);
    lblDataComp = etichetta(QStringLiteral("lblDataComp"), QStringLiteral("Compet."), f);
    posiziona(lblDataComp, 9100, 720, 1100, 240);
    txtDataComp = nominato(new TextBoxDate(f), QStringLiteral("txtDataComp"));
    posiziona(txtDataComp, 9100, 960, 1400);

    lblValuta = etichetta(QStringLiteral("lblValuta"), QStringLiteral("Valuta"), f);
    posiziona(lblValuta, 120, 1320, 700, 240);
    txtCodValuta = testo(QStringLiteral("txtCodValuta"), f, 2);
    posiziona(txtCodValuta, 120, 1560, 500);
    txtDesValuta = testo(QStringLiteral("txtDesValuta"), f);
    posiziona(txtDesValuta, 680, 1560, 2000);
    txtDesValuta->setEnabled(false);
    posiziona(etichetta(QStringLiteral("lblSimValuta"), QStringLiteral("Simbolo"), f), 2750, 1320, 800, 240);
    txtSimValuta = testo(QStringLiteral("txtSimValuta"), f);
    posiziona(txtSimValuta, 2750, 1560, 700);
    txtSimValuta->setEnabled(false);
    posiziona(etichetta(QStringLiteral("lblCambio"), QStringLiteral("Cambio"), f), 3550, 1320, 800, 240);
    txtCambio = nominato(new CambioBox(f), QStringLiteral("txtCambio"));
    posiziona(txtCambio, 3550, 1560, 1500);
    txtCambio->setEnabled(false);
    posiziona(etichetta(QStringLiteral("lblNoteReg"), QStringLiteral("Note reg."), f), 5150, 1320, 1000, 240);
    txtNoteReg = testo(QStringLiteral("txtNoteReg"), f, 255);
    // The note leaves the integration command room for its whole caption.
    posiziona(txtNoteReg, 5150, 1560, 3700);
    cmdGenFatIntAut = pulsante(QStringLiteral("cmdGenFatIntAut"), QStringLiteral("Gen. fatt. &integr./autofatt."), f);
    posiziona(cmdGenFatIntAut, 8950, 1520, 2250, 380);
    cmdGenFatIntAut->setToolTip(QStringLiteral("Registra l'acquisto e ne integra l'IVA reverse charge o "
                                               "intracomunitaria nel registro IVA vendite (Alt+I)"));
    // Hidden and disabled together; Azzera_Campi puts both back, so code that offers the command
    // has to set both.
    cmdGenFatIntAut->setVisible(false);
    cmdGenFatIntAut->setEnabled(false);

    // ---- Accounting rows ----
    Frame2 = nominato(new GroupBox(s), QStringLiteral("Frame2"));
    Frame2->SetCaption(QStringLiteral("Righe contabili"));
    // The row frames' tops and heights follow the window's height (disponiRighe).
    f = Frame2;
    // A row of the field tables. campo points to the member pointer itself, so the loop can store
    // the new control in the right member; a max of 0 sets no typing limit.
    struct Campo { QLineEdit** campo; const char* nome; const char* caption; int left, width, max; };
    // Each field starts 60 twips after the previous one ends: 120 + 900 + 60 gives 1080, then 1080
    // + 900 + 60 gives 2040. The amount and the description, created after the loop, carry on at
    // 6620 and 8180. Widening a field means shifting all those to its right.
    const Campo righe[] = {
        {&txtDare, "txtDare", "C/Dare", 120, 900, 7},
        {&txtAvere, "txtAvere", "C/Avere", 1080, 900, 7},
        {&txtDesSottoconti, "txtDesSottoconti", "Descrizione sottoconti", 2040, 3000, 0},
        {&txtCliFor, "txtCliFor", "Cli/For", 5100, 800, 6},
        // A causal code is three characters long, as the line stores it.
        {&txtCausale, "txtCausale", "Caus.", 5960, 600, 3},
    };
    for (const Campo& c : righe) {
        // The label's name is the field's with its first three letters replaced: "txtDare" loses
        // "txt" and becomes "lblDare". Names in these tables must therefore keep a three-letter
        // prefix.
        posiziona(etichetta(QStringLiteral("lbl") + QString::fromUtf8(c.nome).mid(3), QString::fromUtf8(c.caption), f),
                  c.left, 240, c.width, 240);
        *c.campo = testo(QString::fromUtf8(c.nome), f, c.max);
        posiziona(*c.campo, c.left, 480, c.width);
    }
    posiziona(etichetta(QStringLiteral("lblImporto"), QStringLiteral("Importo"), f), 6620, 240, 1500, 240);
    txtImporto = nominato(new ValutaBox(f), QStringLiteral("txtImporto"));
    posiziona(txtImporto, 6620, 480, 1500);
    posiziona(etichetta(QStringLiteral("lblDescrizione"), QStringLiteral("Descriz."), f), 8180, 240, 900, 240);
    txtDescrizione = testo(QStringLiteral("txtDescrizione"), f, kLunghezzaDescrizioneRiga);
    posiziona(txtDescrizione, 8180, 480, 3000);
    txtDescr = testo(QStringLiteral("txtDescr"), f);
    posiziona(txtDescr, 120, 840, 4400);
    txtDescr->setEnabled(false);
    txtDescr2 = testo(QStringLiteral("txtDescr2"), f);
    posiziona(txtDescr2, 4600, 840, 4000);
    txtDescr2->setEnabled(false);
    posiziona(etichetta(QStringLiteral("lblSaldo"), QStringLiteral("Saldo"), f), 8700, 840, 600, 300);
    txtSaldo = testo(QStringLiteral("txtSaldo"), f);
    posiziona(txtSaldo, 9300, 840, 1880);
    txtSaldo->setEnabled(false);
    vsMovimenti = nominato(new FlexGrid(f), QStringLiteral("vsMovimenti"));
    cmdIns = pulsante(QStringLiteral("cmdIns"), QStringLiteral("Ins."), f);
    posiziona(cmdIns, 10200, 1200, 980, 360);
    cmdVar = pulsante(QStringLiteral("cmdVar"), QStringLiteral("Var."), f);
    posiziona(cmdVar, 10200, 1600, 980, 360);
    cmdCanc = pulsante(QStringLiteral("cmdCanc"), QStringLiteral("Canc."), f);
    posiziona(cmdCanc, 10200, 2000, 980, 360);

    // ---- VAT rows ----
    Frame1 = nominato(new GroupBox(s), QStringLiteral("Frame1"));
    Frame1->SetCaption(QStringLiteral("Righe IVA"));
    f = Frame1;
    // The table leaves a gap between %IVA, which ends at 1480, and %Ind., which starts at 4320.
    // The taxable amount at 1540 and the tax at 3100 fill it; they are created separately because
    // they are ValutaBox controls, not plain text fields.
    const Campo iva[] = {
        {&txtCodIva, "txtCodIva", "C.I.", 120, 600, 3},
        {&txtAliquota, "txtAliquota", "%IVA", 780, 700, 0},
        {&txtND, "txtND", "%Ind.", 4320, 700, 0},
        {&txtDifferenzaIva, "txtDifferenzaIva", "Diff.IVA", 5080, 1200, 0},
        {&txtContoIndeducibile, "txtContoIndeducibile", "C/Inded.", 6340, 900, 7},
    };
    for (const Campo& c : iva) {
        posiziona(etichetta(QStringLiteral("lbl") + QString::fromUtf8(c.nome).mid(3), QString::fromUtf8(c.caption), f),
                  c.left, 240, c.width, 240);
        *c.campo = testo(QString::fromUtf8(c.nome), f, c.max);
        posiziona(*c.campo, c.left, 480, c.width);
    }
    // In the VAT row the code, the taxable amount and the tax start open to typing. The rate, the
    // non-deductible percentage, the VAT difference and the non-deductible account start closed.
    txtAliquota->setEnabled(false);
    txtND->setEnabled(false);
    txtDifferenzaIva->setEnabled(false);
    txtContoIndeducibile->setEnabled(false);
    posiziona(etichetta(QStringLiteral("lblImponibile"), QStringLiteral("Imponibile"), f), 1540, 240, 1500, 240);
    txtImponibile = nominato(new ValutaBox(f), QStringLiteral("txtImponibile"));
    posiziona(txtImponibile, 1540, 480, 1500);
    posiziona(etichetta(QStringLiteral("lblImposta"), QStringLiteral("I.V.A."), f), 3100, 240, 1160, 240);
    txtImposta = nominato(new ValutaBox(f), QStringLiteral("txtImposta"));
    posiziona(txtImposta, 3100, 480, 1160);
    vsIVA = nominato(new FlexGrid(f), QStringLiteral("vsIVA"));
    // The VAT row's commands follow its fields on their line: the grid below keeps
    // the whole width and no height of its own for them.
    cmdInsIva = pulsante(QStringLiteral("cmdInsIva"), QStringLiteral("Ins."), f);
    posiziona(cmdInsIva, 7400, 440, 980, 360);
    cmdVarIva = pulsante(QStringLiteral("cmdVarIva"), QStringLiteral("Var."), f);
    posiziona(cmdVarIva, 8460, 440, 980, 360);
    cmdCancIva = pulsante(QStringLiteral("cmdCancIva"), QStringLiteral("Canc."), f);
    posiziona(cmdCancIva, 9520, 440, 980, 360);

    // ---- Totals ----
    Frame3 = nominato(new GroupBox(s), QStringLiteral("Frame3"));
    f = Frame3;
    posiziona(etichetta(QStringLiteral("lblTotali(0)"), QStringLiteral("Quadratura D/A"), f), 120, 120, 1500, 240);
    txtTotali[0] = testo(QStringLiteral("txtTotali(0)"), f);
    posiziona(txtTotali[0], 120, 360, 1500);
    posiziona(etichetta(QStringLiteral("lblTotali(1)"), QStringLiteral("Quadratura IVA"), f), 1700, 120, 1500, 240);
    txtTotali[1] = testo(QStringLiteral("txtTotali(1)"), f);
    posiziona(txtTotali[1], 1700, 360, 1500);
    posiziona(etichetta(QStringLiteral("lblCIva"), QStringLiteral("Conto IVA"), f), 3300, 120, 1500, 240);
    txtCIva = testo(QStringLiteral("txtCIva"), f);
    posiziona(txtCIva, 3300, 360, 5000);
    txtDareAvereIva = testo(QStringLiteral("txtDareAvereIva"), f);
    posiziona(txtDareAvereIva, 8400, 360, 800);
    // Results and descriptions, not input: disabled so that the user cannot type over them.
    for (QLineEdit* e : {txtTotali[0], txtTotali[1], txtCIva, txtDareAvereIva}) e->setEnabled(false);
    for (QLineEdit* e : {txtTotali[0], txtTotali[1]}) e->setAlignment(Qt::AlignRight);

    // This grid gets no geometry and starts hidden. Init_Griglie does not set it up either, which
    // is why Azzera_Campi looks at its fixed rows before resetting it.
    vsScadenze = nominato(new FlexGrid(s), QStringLiteral("vsScadenze"));
    vsScadenze->setVisible(false);

    // Tab follows the fields as they stand on screen; after the last field of a
    // row come its Ins., Var. and Canc. and then its grid, so a row is keyed and
    // inserted without the mouse. The integration command, shown only for the
    // causals that integrate, comes after the VAT rows that it integrates.
    const QList<QWidget*> ordine = {
        txtDare, txtAvere, txtDesSottoconti, txtCliFor, txtCausale, txtImporto, txtDescrizione, txtDescr, txtDescr2,
        txtSaldo, cmdIns, cmdVar, cmdCanc, vsMovimenti,
        txtCodIva, txtAliquota, txtImponibile, txtImposta, txtND, txtDifferenzaIva, txtContoIndeducibile,
        cmdInsIva, cmdVarIva, cmdCancIva, vsIVA, cmdGenFatIntAut,
        txtTotali[0], txtTotali[1], txtCIva, txtDareAvereIva};
    // Qt links tab stops in pairs, so the chain must be built front to back: the 30 controls take
    // 29 calls, starting with txtDare and txtAvere. Disabled or hidden controls may stay in the
    // list, since Tab skips them.
    for (int i = 1; i < ordine.size(); ++i) QWidget::setTabOrder(ordine[i - 1], ordine[i]);

    // A first layout at the size the window has now; Form_Load repeats it once the final size is
    // known.
    disponiRighe();
}

// ---- Load ----

void frmPrimaNota::showEvent(QShowEvent* e) {
    // Show events also come when a window is shown again, so the load is tied to a flag and runs
    // once. The flag drops before Form_Load because that method resizes the window and can open
    // message boxes, during which another show event must not start a second load.
    QWidget::showEvent(e);
    if (!m_primaVisualizzazione) return;
    m_primaVisualizzazione = false;
    Form_Load();
}

// Loads in a fixed order: size and layout, grids, then the server data that the window depends on.
// If any of that data is missing the window closes itself; otherwise the fields are cleared and
// the focus goes to the registration number.
void frmPrimaNota::Form_Load() {
    mrc::PosizionaAreaClient(this, vsSfondo, acbControlli);
    mrc::ImpostaScorciatoieTastiera(acbControlli);
    // The table in creaBarra gives this caption no ampersand. Here it gains one before the X,
    // matching the Alt+X key assigned with it.
    mrc::ImpostaTastoProprio(acbControlli, QStringLiteral("mnuImportFattureXML"),
                             QStringLiteral("Import fatture acquisto &XML"), {QKeySequence(QStringLiteral("Alt+X"))});
    // The cast succeeds when the window sits inside an MDI subwindow; with any other parent the
    // size is left alone. The extra 450 by 100 twips are about 30 by 7 pixels at 96 dpi.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        mrc::DimensionaForm(this, true, true);
        sub->resize(sub->width() + mrc::TwipInPixel(450), sub->height() + mrc::TwipInPixel(100));
        // Still inside the main window's area.
        if (sub->mdiArea()) mrc::MostraSuperficieIntera(sub, sub->mdiArea()->viewport()->size());
    }
    // Repeated after the resizing above, because the row frames take their tops and heights from
    // the window's height.
    disponiRighe();
    bool_DatiModificati = false;
    // The grids need their columns and header before Azzera_Campi empties them further down.
    Init_Griglie();
    AzzeraIndSpesometro();
    // Starts false, so an exception in the very first server call also counts as a failed load.
    bool ok = false;
    try {
        Imposta_Ultima_Registrazione();
        // The references are not read when the parameters are missing, so the user gets one
        // message and not two.
        ok = Carica_Parametri() && Carica_Riferimenti();
        // Finding the references record is not enough: a causal made of blanks is refused as well,
        // because trimmed() reduces it to an empty string.
        if (ok && str_CausStornoIvaInded.trimmed().isEmpty()) {
            Beep();
            MsgBox(QStringLiteral("Causale storno IVA indetraibile non codificata in Tabella Riferimenti."),
                   vbExclamation, windowTitle());
            ok = false;
        }
        // Just the exact text "1" turns bool_ContabilitaRSM on; an empty answer or any other text
        // leaves it false. After a failed check the setting is not asked for.
        if (ok)
            bool_ContabilitaRSM =
                vb::AsText(objRiferimentiStandard->GetRiferimentoStandard(Variant(QStringLiteral("ContabilitaRSM")),
                                                                           Variant(QString()))) == QLatin1String("1");
    } catch (const std::exception& ex) {
        // Server errors are turned into a message and the ordinary failure path, because an
        // exception must not leave a Qt event handler, and this code runs inside showEvent.
        Beep();
        MsgBox(QString::fromUtf8(ex.what()), vbExclamation, windowTitle());
        ok = false;
    }
    // The closing is queued with a zero timer so that it happens after showEvent has returned, not
    // in the middle of it. m_caricata is still false on this path, so closeEvent does not ask
    // about changes.
    if (!ok) {
        // The window cannot work without its parameters: it closes itself.
        QTimer::singleShot(0, this, [this] { mfc::ScaricaForm(this); });
        return;
    }
    m_caricata = true;
    Azzera_Campi();
    // Reset again after Azzera_Campi, so that nothing written by the clearing counts as a change
    // made by the user and brings up the question on closing.
    bool_DatiModificati = false;
    m_eventi->FocusDaCodice(txtNumeroReg);
}

// Copies the company parameters into the members and reports whether they were found. The copy
// comes before the check, so after a failure the members hold whatever the structure contained,
// and the caller must stop on false.
bool frmPrimaNota::Carica_Parametri() {
    ParametriPrimaNota p;
    const bool trovati = objParametriAzienda->GetParametriPrimaNota(p);
    str_NumRegIVAVendite = p.NumRegIVAVendite;
    str_NumRegIvaAcquisti = p.NumRegIvaAcquisti;
    str_NumRegIVACorrispScorp = p.NumRegIVACorrispScorp;
    str_NumRegIVACorrispVentil = p.NumRegIVACorrispVentil;
    str_NumRegIVASospensione = p.NumRegIVASospensione;
    str_GestDataCompetenzaIVA = p.GestDataCompetenzaIVA;
    // The structure counts from 0 and the members from 1: i = 1 reads slot 0 and i = 5 reads slot
    // 4. Element 0 of the member arrays is not filled here.
    for (int i = 1; i <= 5; ++i) {
        arr_GruppiContiClienti[i] = vb::AsText(p.GruppiContiClienti[i - 1]);
        arr_GruppiContiFornitori[i] = vb::AsText(p.GruppiContiFornitori[i - 1]);
    }
    str_MeseChiusuraFiscale = vb::AsText(p.MeseChiusuraFiscale);
    str_IndIVAAutotrasportatori = vb::AsText(p.IndIVAAutotrasportatori);
    str_PeriodicitaLiquidazione = vb::AsText(p.PeriodicitaLiquidazione);
    if (trovati) return true;
    Beep();
    MsgBox(QStringLiteral("Mancano i dati nell'archivio Parametri azienda."), vbExclamation, windowTitle());
    return false;
}

bool frmPrimaNota::Carica_Riferimenti() {
    // The causal is filled in through the argument. True says that the record was found, not that
    // the causal has a value; Form_Load checks that separately.
    if (objTabRiferimenti->GetRiferimentiPrimaNota(str_CausStornoIvaInded)) return true;
    Beep();
    MsgBox(QStringLiteral("Mancano i dati nell'archivio Riferimenti azienda."), vbExclamation, windowTitle());
    return false;
}

void frmPrimaNota::Imposta_Ultima_Registrazione() {
    // Asks the server object again on each call, so the number shown can follow registrations
    // entered elsewhere since the last clearing.
    txtUltimoNumero->setText(vb::AsText(objPrimaNota->GetMaxRegistrazionePrimaNota()));
}

void frmPrimaNota::Init_Griglie() {
    impostaGriglia(vsMovimenti, kColonneMovimenti);
    vsMovimenti->setColFormat(5, kFormatoImporti);
    impostaGriglia(vsIVA, kColonneIva);
    // The percentage columns keep two decimals for good: Formatta_Colonne_Valuta_Griglie changes
    // the amount columns and leaves 1 and 4 alone.
    vsIVA->setColFormat(1, QStringLiteral("##0.00"));
    vsIVA->setColFormat(4, QStringLiteral("##0.00"));
    for (int c : {2, 3, 5}) vsIVA->setColFormat(c, kFormatoImporti);
}

void frmPrimaNota::Formatta_Colonne_Valuta_Griglie(int decimali) {
    // With 2 decimals the format ends in "0.00", with 3 in "0.000". Zero needs its own case,
    // otherwise the format would end in a bare decimal point. The value must not be negative,
    // since it is the length of the run of zeros.
    const QString formato = decimali == 0
                                ? QStringLiteral("###,###,###,###,##0")
                                : QStringLiteral("###,###,###,###,##0.") + QString(decimali, QLatin1Char('0'));
    vsMovimenti->setColFormat(5, formato);
    for (int c : {2, 3, 5}) vsIVA->setColFormat(c, formato);
}

// ---- Modes ----

bool frmPrimaNota::ModoDati() const { return mfc::TagForm(this) == QLatin1String("DATI"); }

// isHidden() reports the label's own setting. isVisible() would also be false while the window
// itself is not on screen, and a new registration would then look like an existing one.
bool frmPrimaNota::NuovaRegistrazione() const { return !lblNuovaReg->isHidden(); }

// Five booleans in a row are easy to swap: the order is delete, new, restore, clear, import. The
// previous, next, print and help tools are not touched here.
void frmPrimaNota::attivaStrumenti(bool cancella, bool nuovo, bool ripristina, bool pulisci, bool importa) {
    Strumento(QStringLiteral("mnuCancella"))->setEnabled(cancella);
    Strumento(QStringLiteral("mnuNuovo"))->setEnabled(nuovo);
    Strumento(QStringLiteral("mnuRipristina"))->setEnabled(ripristina);
    Strumento(QStringLiteral("mnuPulisci"))->setEnabled(pulisci);
    // The import window is not in every build.
    Strumento(QStringLiteral("mnuImportFattureXML"))
        ->setEnabled(importa && FormRegistry::Exists(QStringLiteral("frmImportFattureXML")));
}

// ---- Clearing ----

void frmPrimaNota::Azzera_Campi() {
    // Empties everything around the key: txtNumeroReg is deliberately not in this method, so the
    // number typed survives and a caller that wants it blank must clear it itself.
    txtDataReg->SetText(kMascheraData);
    Imposta_Ultima_Registrazione();
    for (QLineEdit* e : {txtRegistroCorr, txtCodCausale, txtDesCausale, txtRegistroIva}) e->clear();
    txtDataComp->SetText(kMascheraData);
    txtSerieDoc->clear();
    txtNumeroDoc->clear();
    txtDataDoc->SetText(kMascheraData);
    txtProtocollo->clear();
    txtCompetenzaIva->SetText(kMascheraData);
    for (QLineEdit* e : {txtCodValuta, txtDesValuta, txtSimValuta}) e->clear();
    txtCambio->SetText(QString());
    int_IndSpesometro = 0;
    int_NumIndicatoriGiroconto = 0;
    for (QLineEdit* e : {txtNoteReg, txtNumeroDocEsteso, txtCIva, txtDareAvereIva}) e->clear();
    // Dropping to one row removes the entries and keeps the header with its captions.
    vsMovimenti->setRows(1);
    vsIVA->setRows(1);
    // With a fixed header one row must stay, since a grid cannot have fewer rows than fixed ones;
    // without it the grid goes down to 0.
    vsScadenze->setRows(vsScadenze->FixedRows() > 0 ? 1 : 0);
    // Panels 2 and 3 are cleared here, panel 4 by Azzera_campi_inserimento_contabili, which
    // follows.
    for (int i : {2, 3}) {
        stbStato->Panel(i)->setText(QString());
        stbStato->Panel(i)->setPicture(QPixmap());
    }
    Azzera_campi_inserimento_contabili();
    Azzera_campi_inserimento_iva();
    Azzera_campi_collegati_causale();
    // Hiding the label also ends the new-registration state: from here NuovaRegistrazione returns
    // false until the label is shown again.
    lblNuovaReg->setVisible(false);
    cmdGenFatIntAut->setVisible(false);
    cmdGenFatIntAut->setEnabled(false);
    // Kept last, so the totals are refreshed when the grids and the entry fields are already
    // empty.
    Aggiorna_Totali();
}

// Clears the accounting row being typed, without touching the rows already in the grid.
void frmPrimaNota::Azzera_campi_inserimento_contabili() {
    for (QLineEdit* e : {txtDare, txtAvere, txtDesSottoconti, txtCliFor, txtCausale}) e->clear();
    txtImporto->SetText(QString());
    for (QLineEdit* e : {txtDescrizione, txtDescr, txtDescr2, txtSaldo}) e->clear();
    // These nine strings go with the grid's nine hidden columns, 7 to 15. They have no field on
    // screen, so values left over from an earlier row would not be noticed.
    for (QString* s : {&str_IndClientefornitore, &str_Stringa10indicatori, &str_RigaLG, &str_TrasfQuirn,
                       &str_TrasfRavo, &str_TrasfSabeln, &str_TrasfDortel, &str_KeyDortel, &str_KeyScadenze})
        s->clear();
    stbStato->Panel(4)->setText(QString());
    stbStato->Panel(4)->setPicture(QPixmap());
    mfc::DisabilitaControllo(txtCliFor, false);
}

void frmPrimaNota::Azzera_campi_inserimento_iva() {
    txtCodIva->clear();
    txtAliquota->clear();
    txtImponibile->SetText(QString());
    txtImposta->SetText(QString());
    // txtDescr stands in the accounting frame but is cleared here too, so emptying the VAT row
    // also blanks the description shown under the accounting row.
    for (QLineEdit* e : {txtND, txtDifferenzaIva, txtContoIndeducibile, txtDescr}) e->clear();
    // The last eight strings go with the hidden columns 8 to 15 of the VAT grid, one fewer than in
    // the accounting grid; the first two are the account's description and the VAT code kept for
    // the row.
    for (QString* s : {&str_DescrizioneContoIndeducibile, &str_CodiceIvaScorporato, &str_Stringa10indicatoriIva,
                       &str_RigaLGIva, &str_TrasfQuirnIva, &str_TrasfRavoIva, &str_TrasfSabelnIva, &str_TrasfDortelIva,
                       &str_KeyDortelIva, &str_KeyScadenze_Iva})
        s->clear();
    mfc::DisabilitaControllo(txtContoIndeducibile, false);
}

void frmPrimaNota::Azzera_campi_collegati_causale() {
    // Takes the window back to the state of no causal chosen: texts become empty, while the
    // indicators below become "0", which is a value and not a blank.
    for (QString* s : {&str_DescrizioneCausale, &str_TipoCausale, &str_RegistroIVACRSemp, &str_SottocontoIVARSM,
                       &str_SerieProposta, &str_PosContrClifor})
        s->clear();
    for (QString* s : {&str_TipoRegistroIva, &str_OperativitaPartite, &str_OperativitaContabile,
                       &str_OperativitaCespiti, &str_TipoRegistroIVACRSemp, &str_OperativitaIntra, &str_IndQuadratura,
                       &str_FlagInsoluto})
        *s = QStringLiteral("0");
    str_RegistroIVAProposto = QStringLiteral("01");
    // The arrays are used from index 1: ten proposed accounts for each side, nine allowed ones.
    // Element 0 is left alone, and a loop starting from 0 would not match this clearing.
    for (int i = 1; i <= 10; ++i) {
        arr_SottocontiPropostiDare[i] = Variant(QString());
        arr_SottocontiPropostiAvere[i] = Variant(QString());
    }
    for (int i = 1; i <= 9; ++i) arr_SottocontiAmmessi[i] = Variant(QString());
}

// ---- Status line ----

void frmPrimaNota::MsgBar(const QString& testo, bool pausa) {
    mfc::ScorriAControlloAttivo();
    // The flag becomes the status bar's second argument: -1 with a pause, 0 without. Inside this
    // method testo is the parameter and hides the helper function of the same name.
    stbStato->MsgBar(testo, pausa ? -1 : 0);
}

// ---- Closing ----

void frmPrimaNota::closeEvent(QCloseEvent* e) {
    // The question needs all three conditions: a completed load, a registration number in the key
    // field and a recorded change. If one is missing the window closes without asking.
    if (m_caricata && mfc::CampoValorizzato(Variant(txtNumeroReg->text())) && bool_DatiModificati) {
        Beep();
        const MsgBoxResult r = MsgBox(QStringLiteral("Vuoi mantenere le modifiche?"), vbYesNoCancel + vbQuestion,
                                      windowTitle() + QStringLiteral(" - Dati modificati"));
        // Cancel keeps the window open and leaves everything as it was. No passes through both
        // tests and reaches the closing below, so the changes are dropped.
        if (r == vbCancel) {
            e->ignore();
            return;
        }
        // The field with the focus is validated first, since closing does not necessarily move the
        // focus off it. If it is refused the save is not attempted.
        if (r == vbYes) {
            // A refused field, failed checks or a save that did not happen keep
            // the window open with its entry.
            if (!m_eventi->ValidateActiveControl() || !SalvaRegistrazione(false)) {
                e->ignore();
                return;
            }
        }
    }
    // Unload: the ledger view opened from this window goes with it.
    if (frm_VisualizzaMastrini) {
        // Reached once the closing is certain, so a cancelled close leaves the ledger view open.
        // The pointer is then set to null so that a later close does not unload the same window
        // twice.
        mfc::ScaricaForm(frm_VisualizzaMastrini);
        frm_VisualizzaMastrini = nullptr;
    }
    e->accept();
}

} // namespace ravo::client
