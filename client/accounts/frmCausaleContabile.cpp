/*
 * Edits one accounting causal: its code and description on top, seven tabs of settings below,
 * stored as one record plus ten pairs of proposed sub-accounts. Lists show positions while the
 * record holds codes, and listeCodici ties each list to its column for the translation both ways.
 * User choices and loads both end in the same field rules, which open, close or reset the fields
 * that depend on others. FormAnagrafica supplies the shared key and record handling; Ok checks the
 * fields, saves, and only then publishes the result and closes.
 */
#include "frmCausaleContabile.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/OptionGroup.h"
#include "core/clsRiferimentiStandard.h"
#include "db/Recordset.h"
#include "fields/BarraRecord.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/LabelBox.h"
#include "journal/CodiciCausaliContabili.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPianoConti.h"
#include "journal/clsPrimaNota.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QShowEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <initializer_list>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

namespace {

QString testo(const QLineEdit* e) { return e->text().trimmed(); }

// A stored number (Null and empty count 0; a text that is no number counts -1,
// which no list has).
int numero(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return 0;
    // Examples: "03" gives 3, a blank text gives 0 and "A" gives -1.
    const QString t = vb::AsText(v).trimmed();
    if (t.isEmpty()) return 0;
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? n : -1;
}

// Selects the list position when the list has it; otherwise the list stays.
void seleziona(QComboBox* c, int posizione) {
    // PosizioneCodice answers -1 for a code it does not find, and that ends here: the list goes on
    // showing what it showed before the load.
    if (posizione >= 0 && posizione < c->count()) c->setCurrentIndex(posizione);
}

// Check boxes are stored as the texts "1" and "0"; the load reads them back as numbers and ticks
// the box for any value but 0.
Variant spunta(const QCheckBox* c) { return Variant(c->isChecked() ? QStringLiteral("1") : QStringLiteral("0")); }

// Compares with the ASCII digits because QChar::isDigit would also accept the digits of other
// scripts. An empty text is not a number here.
bool soloCifre(const QString& t) {
    if (t.isEmpty()) return false;
    for (const QChar ch : t)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
    return true;
}

// One kind of causal: the object name of its button and its status bar hint in UTF-8. Caption and
// code are not here but come from the code list, so the entries are matched with it by position
// alone.
struct TipoCausale {
    const char* nome;
    const char* hint;
};
// In the order of the codes ("0" first, ";" last), as the code list gives them.
const TipoCausale kTipi[] = {
    {"optFattura",
     "Interessa solo le causali IVA. Indica che il tipo di documento registrato e una fattura o assimilabile (note di "
     "addebito)."},
    {"optNotaAccredito",
     "Interessa solo le causali IVA. Indica che il tipo di documento registrato e una nota di accredito.(Su stesso "
     "registro fatture ma con segno meno)"},
    {"optCorrispCosto",
     "Interessa solo le causali IVA. Se registro corrispettivi e' un corrispottivo, se registro acquisti e' un costo."},
    {"optStornoCorrCosto",
     "Se registro corrispettivi e' uno storno corrispettivi se registro acquisti e' un costo."},
    {"optIncPagFatturaSosp",
     "Interessa solo le causali IVA. Indica che il tipo di documento registrato e una fattura sospesa."},
    {"optFatturaAcqRiv",
     "Il documento e' un fattura di acquisto di beni destinati alla rivendita (regime in ventilaz.corrispettivi)"},
    {"optNotaAccRivendita",
     "Il doc. è una nota d'acc. di beni destinati alla rivendita (regime di ventilazione dei corrisp.)."},
    {"optFatturaIvaEsigDiff",
     "E' il tipo di causale per le fatture emesse con Iva ad esigibilità differita."},
    {"optNotaAccIvaEsigDiff",
     "E' il tipo di causale per le note di accredito di vendita con Iva ad esigibilità differita."},
    {"optIncPagNAI", ""},
    {"optIncPagFatturaIVACassa",
     "Interessa solo le causali IVA. Indica che il tipo di registrazione e relativo ad un incasso o pagamento relativo "
     "ad una fattura con IVA per cassa."},
    {"optIncPagNAIVACassa",
     "Interessa solo le causali IVA. Indica che il tipo di registrazione e relativo ad un incasso o pagamento relativo "
     "ad una nota di credito con IVA per cassa."},
};

const QString kMsgSottocontoInesistente = QStringLiteral("Indicare un sottoconto esistente");
const QString kMsgSottocontoNonValido = QStringLiteral("Assicurarsi di aver indicato un sottoconto valido.");

} // namespace

frmCausaleContabile::frmCausaleContabile(QWidget* parent)
    : FormAnagrafica(QStringLiteral("frmCausaleContabile"), QStringLiteral("Causale contabile"), parent),
      m_causali(std::make_unique<clsCausaliContabili>()), m_piano(std::make_unique<clsPianoConti>()),
      m_riferimenti(std::make_unique<clsRiferimentiStandard>()) {
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    const db::ConnectionPtr cn = Connessione();
    // The three data objects share the window's one connection, and it must be set before the
    // lookups below use them.
    m_causali->cn = cn;
    m_piano->cn = cn;
    m_riferimenti->cn = cn;
    // costruisci comes first because the next three steps fill, set up and connect the widgets it
    // creates.
    costruisci();
    CaricaCombo();
    Init_Griglie();
    collega();
    tabSchede->setCurrentIndex(0);
    const bool rsm = vb::AsText(m_riferimenti->GetRiferimentoStandard(Variant(QStringLiteral("ContabilitaRSM")),
                                                                       Variant(QString()))) == QLatin1String("1");
    // Without the setting the field is hidden but still exists, so it is loaded, validated and
    // saved like the others.
    txtSottocontoIVARSM->setVisible(rsm);
    lblSottocontoIVARSM->setVisible(rsm);
    // Last, so that nothing the set-up did counts as a change made by the user.
    DatiModificati = false;
}

// Defaulted here, where the classes held by the unique_ptr members are complete types, as their
// deletion requires.
frmCausaleContabile::~frmCausaleContabile() = default;

// ---- Layout ----

void frmCausaleContabile::costruisci() {
    QWidget* s = superficie();
    auto* chiave = new LabelBox(s);
    chiave->setObjectName(QStringLiteral("fraChiave"));
    // A frame without a caption: the box's own placeholder must not show.
    chiave->SetCaption(QString());
    Posiziona(chiave, 120, 60, 9375, 555);
    lblCod = Etichetta(QStringLiteral("lblCod"), QStringLiteral("Codice"), chiave, 120, 120);
    lblCod->setCursor(Qt::PointingHandCursor);
    txtCodiceCausale = CampoTesto(QStringLiteral("txtCodiceCausale"), chiave, 2, 900, 120, 555);
    Etichetta(QStringLiteral("Label1"), QStringLiteral("Descrizione"), chiave, 1680, 120);
    txtDescrizioneCausale = CampoTesto(QStringLiteral("txtDescrizioneCausale"), chiave, 20, 2760, 120, 3375);

    tabSchede = new QTabWidget(s);
    tabSchede->setObjectName(QStringLiteral("tabSchede"));
    Posiziona(tabSchede, 120, 720, 9375, 5100);
    // A tab: its caption, the object name of its page and the method that fills the page.
    struct Scheda {
        const char* caption;
        const char* chiave;
        void (frmCausaleContabile::*costruisci)(QWidget*);
    };
    // The order fixes the tab indexes. Verifica_campi_obbligatori jumps to index 5, the simplified
    // accounting tab, so a tab inserted before it means changing that number as well.
    const Scheda schede[] = {
        {"Parametri", "Parametri", &frmCausaleContabile::costruisciParametri},
        {"Partite / Scadenze", "partitescadenze", &frmCausaleContabile::costruisciPartite},
        {"IVA", "iva", &frmCausaleContabile::costruisciIva},
        {"Conti ammessi", "contiammessi", &frmCausaleContabile::costruisciContiAmmessi},
        {"Sottoconti proposti", "sottocontiproposti", &frmCausaleContabile::costruisciSottoconti},
        {"Contab. semplificata", "semplificata", &frmCausaleContabile::costruisciSemplificata},
        {"Campi liberi", "campiliberi", &frmCausaleContabile::costruisciLiberi},
    };
    for (const Scheda& k : schede) {
        // Made without a parent and filled first; addTab then gives the page to the tab widget,
        // which owns it from there on.
        auto* w = new QWidget;
        w->setObjectName(QString::fromUtf8(k.chiave));
        (this->*k.costruisci)(w);
        tabSchede->addTab(w, QString::fromUtf8(k.caption));
    }
    // Every tab shows its whole caption: the frames widen to the tabs' row.
    const int altri = std::max(0, tabSchede->tabBar()->sizeHint().width() + 4 - tabSchede->width());
    // altri is in pixels: it is added as it is to the widget sizes, but turned into twips for the
    // surface, whose other figures are twips. A tab row of 700 pixels over a widget of 625 gives
    // 79; a row that fits gives 0.
    tabSchede->resize(tabSchede->width() + altri, tabSchede->height());
    chiave->resize(chiave->width() + altri, chiave->height());
    DimensioneSuperficie(9615 + mrc::PixelInTwip(altri), 5940);
    resize(mrc::TwipInPixel(9800) + altri, mrc::TwipInPixel(7000));
    BarraOkAnnulla();
}

void frmCausaleContabile::costruisciParametri(QWidget* p) {
    Etichetta(QStringLiteral("lblOperativitaContabile"), QStringLiteral("Operatività contabile"), p, 120, 180);
    cmbOperativitàContabile = Disposizione::Lista(QStringLiteral("cmbOperativitàContabile"), p, 3000, 180, 3255);
    Etichetta(QStringLiteral("lblSerieProposta"), QStringLiteral("Serie proposta"), p, 120, 600);
    txtSerieProposta = CampoTesto(QStringLiteral("txtSerieProposta"), p, 6, 3000, 600, 975);
    Etichetta(QStringLiteral("lblNotaSerie"), QStringLiteral("(variabili serie: %AAA=anno a 4 cifre %A=anno a 2 cifre)"),
              p, 4080, 600);
    Etichetta(QStringLiteral("lblPosContropartita"), QStringLiteral("Posizione contropartita cli/for"), p, 120, 1020);
    txtPosContropartita = CampoTesto(QStringLiteral("txtPosContropartita"), p, 2, 3000, 1020, 435);
    Etichetta(QStringLiteral("lblQuadratura"), QStringLiteral("Quadratura registrazioni in val."), p, 120, 1440);
    cmbQuadratura = Disposizione::Lista(QStringLiteral("cmbQuadratura"), p, 3000, 1440, 3255);
    // The frame is a sibling of the fields inside its area, not their parent. Created before them,
    // it lies below them in Qt's stacking order; created after, it would cover them.
    auto* altre = new LabelBox(p);
    altre->setObjectName(QStringLiteral("lblAltreGestioni"));
    altre->SetCaption(QStringLiteral("ALTRE GESTIONI"));
    Posiziona(altre, 60, 1860, 9015, 2655);
    Etichetta(QStringLiteral("lblOperativitaCespiti"), QStringLiteral("Operatività cespiti"), p, 120, 2220);
    cmbOperativitàCespiti = Disposizione::Lista(QStringLiteral("cmbOperativitàCespiti"), p, 3000, 2220, 3255);
    Etichetta(QStringLiteral("lblOperativitaIntra"), QStringLiteral("Operatività INTRA"), p, 120, 2640);
    cmbOperativitàIntra = Disposizione::Lista(QStringLiteral("cmbOperativitàIntra"), p, 3000, 2640, 3255);
    Etichetta(QStringLiteral("lblOperativitaRitenute"), QStringLiteral("Operatività ritenute"), p, 120, 3060);
    cmbOperativitàRitenute = Disposizione::Lista(QStringLiteral("cmbOperativitàRitenute"), p, 3000, 3060, 3255);
    Etichetta(QStringLiteral("lblOperativitaIntAut"), QStringLiteral("Operatività autofatt./integraz."), p, 120, 3480);
    cmbOperativitàIntAut = Disposizione::Lista(QStringLiteral("cmbOperativitàIntAut"), p, 3000, 3480, 4455);
    chkNoSuElenchi = Disposizione::Casella(QStringLiteral("chkNoSuElenchi"), QStringLiteral("No su Spesometro"), p, 120, 3960, 3255);
}

void frmCausaleContabile::costruisciPartite(QWidget* p) {
    Etichetta(QStringLiteral("lblOperativitaPartite"), QStringLiteral("Operatività partite/scadenze"), p, 120, 180);
    cmbOperativitàPartite = Disposizione::Lista(QStringLiteral("cmbOperativitàPartite"), p, 3000, 180, 3615);
    // This box and the next are usable only for certain positions of the list above, which
    // RegolaPartite decides; chkInsoluto does not depend on it.
    chkSpostamento = Disposizione::Casella(QStringLiteral("chkSpostamento"), QStringLiteral("Collega a partita"), p, 120, 660, 3255);
    chkDatiDocumento =
        Disposizione::Casella(QStringLiteral("chkDatiDocumento"), QStringLiteral("Richiedi i dati documento"), p, 120, 1020, 3255);
    chkInsoluto = Disposizione::Casella(QStringLiteral("chkInsoluto"), QStringLiteral("Causale di insoluto"), p, 120, 1380, 3255);
}

void frmCausaleContabile::costruisciIva(QWidget* p) {
    Etichetta(QStringLiteral("lblTipoRegistroIva"), QStringLiteral("Tipo registro IVA"), p, 120, 120);
    cmbTipoRegistroIVA = Disposizione::Lista(QStringLiteral("cmbTipoRegistroIVA"), p, 1800, 120, 4455);
    Etichetta(QStringLiteral("lblRegistroIva"), QStringLiteral("Num. reg."), p, 6360, 120);
    txtRegistroIva = CampoTesto(QStringLiteral("txtRegistroIva"), p, 2, 7680, 120, 435);
    lblRegistroIvaCorr = Etichetta(QStringLiteral("lblRegistroIvaCorr"), QStringLiteral("Num. reg. corr."), p, 6360, 480);
    txtRegistroIvaCorr = CampoTesto(QStringLiteral("txtRegistroIvaCorr"), p, 2, 7680, 480, 435);
    auto* frame = new LabelBox(p);
    frame->setObjectName(QStringLiteral("FrameBox1"));
    frame->SetCaption(QStringLiteral("Tipo di causale"));
    Posiziona(frame, 60, 840, 9015, 3255);
    // The group is no widget container here: the buttons are children of the frame, and the group
    // only links them and maps each one to its code.
    optTipoCausale = new OptionGroup(this);
    // Addresses of the members, so that one loop can create the buttons and store them. The order
    // must be that of kTipi and of the offered codes, since all three are read with the same
    // index.
    QRadioButton** bottoni[] = {&optFattura,          &optNotaAccredito,      &optCorrispCosto,
                                &optStornoCorrCosto,  &optIncPagFatturaSosp,  &optFatturaAcqRiv,
                                &optNotaAccRivendita, &optFatturaIvaEsigDiff, &optNotaAccIvaEsigDiff,
                                &optIncPagNAI,        &optIncPagFatturaIVACassa, &optIncPagNAIVACassa};
    // The loop counts on twelve offered kinds, one for each entry of bottoni.
    const std::vector<causali::VoceCodice> tipi = causali::VociOfferte(QStringLiteral("TipoCausale"));
    for (int i = 0; i < 12; ++i) {
        auto* b = new QRadioButton(tipi[size_t(i)].didascalia, frame);
        b->setObjectName(QString::fromUtf8(kTipi[i].nome));
        // The last button starts at 300 + 11 * 240 = 2940 and ends at 3180, just inside the
        // frame's height of 3255; a thirteenth would not fit.
        Posiziona(b, 120, 300 + i * 240, 8775, 240);
        // The button is registered under its code, so Value and setValue exchange codes with the
        // record and never positions.
        optTipoCausale->Add(b, tipi[size_t(i)].codice);
        *bottoni[i] = b;
    }
    lblSottocontoIVARSM =
        Etichetta(QStringLiteral("lblSottocontoIVARSM"), QStringLiteral("S/conto monofase RSM"), p, 120, 4200);
    txtSottocontoIVARSM = CampoTesto(QStringLiteral("txtSottocontoIVARSM"), p, 7, 1800, 4200, 975);
    // Read-only until a register type is chosen (the field rules open it).
    mfc::DisabilitaControllo(txtSottocontoIVARSM);
}

void frmCausaleContabile::costruisciContiAmmessi(QWidget* p) {
    Etichetta(QStringLiteral("lblConto"), QStringLiteral("CONTO"), p, 240, 120);
    Etichetta(QStringLiteral("lblDescrizioneGruppo"), QStringLiteral("DESCRIZIONE GRUPPO"), p, 1080, 120);
    Etichetta(QStringLiteral("lblDescrizioneConto"), QStringLiteral("DESCRIZIONE CONTO"), p, 3600, 120);
    // Only created and placed here; Init_Griglie gives it its rows, columns and titles.
    vsGriglia = new FlexGrid(p);
    vsGriglia->setObjectName(QStringLiteral("vsGriglia"));
    Posiziona(vsGriglia, 120, 420, 6255, 3255);
}

void frmCausaleContabile::costruisciSottoconti(QWidget* p) {
    Etichetta(QStringLiteral("lblDare"), QStringLiteral("C/DARE"), p, 480, 60);
    Etichetta(QStringLiteral("lblAvere"), QStringLiteral("C/AVERE"), p, 1560, 60);
    Etichetta(QStringLiteral("lblDesSottoconti"), QStringLiteral("DESCRIZIONE SOTTOCONTI"), p, 2640, 60);
    for (int i = 0; i < 10; ++i) {
        const int top = 360 + i * 345;
        Etichetta(QStringLiteral("lblRiga(%1)").arg(i), QString::number(i + 1), p, 120, top);
        txtDare[i] = CampoTesto(QStringLiteral("txtDare(%1)").arg(i), p, 7, 480, top, 975);
        txtAvere[i] = CampoTesto(QStringLiteral("txtAvere(%1)").arg(i), p, 7, 1560, top, 975);
        txtDesSottoconti[i] = CampoTesto(QStringLiteral("txtDesSottoconti(%1)").arg(i), p, 0, 2640, top, 6255);
        // Read-only because the text is derived: aggiornaDescrizioneCoppia composes it from the
        // two codes of the row, and it is not saved.
        mfc::DisabilitaControllo(txtDesSottoconti[i]);
    }
}

void frmCausaleContabile::costruisciSemplificata(QWidget* p) {
    Etichetta(QStringLiteral("lblTipoRegistroIVACRSemp"), QStringLiteral("Tipo registro IVA rilevazione costi/ricavi non IVA"),
              p, 120, 180);
    // This list and the register type of the IVA tab exclude each other: when both stand past
    // their first entry, Verifica_campi_obbligatori refuses the save. It also requires the number
    // below once an entry past the first is chosen here.
    cmbTipoRegistroIVACRSemp = Disposizione::Lista(QStringLiteral("cmbTipoRegistroIVACRSemp"), p, 4800, 180, 2655);
    Etichetta(QStringLiteral("lblRegistroIVACRSemp"), QStringLiteral("Num. registro IVA rilevazione costi/ricavi non IVA"),
              p, 120, 600);
    txtRegistroIVACRSemp = CampoTesto(QStringLiteral("txtRegistroIVACRSemp"), p, 2, 4800, 600, 435);
}

void frmCausaleContabile::costruisciLiberi(QWidget* p) {
    for (int i = 0; i < 5; ++i) {
        const int top = 180 + i * 420;
        Etichetta(QStringLiteral("lblDesLibero(%1)").arg(i), QStringLiteral("Descrizione libera %1").arg(i + 1), p, 120, top);
        txtDesLibero[i] = CampoTesto(QStringLiteral("txtDesLibero(%1)").arg(i), p, 255, 1920, top, 3135);
        Etichetta(QStringLiteral("lblLibero(%1)").arg(i), QStringLiteral("Indicatore libero %1").arg(i + 1), p, 5280, top);
        // The fifth indicator is set up with 1 where the first four get 25, so the five fields are
        // not interchangeable.
        txtLibero[i] = CampoTesto(QStringLiteral("txtLibero(%1)").arg(i), p, i < 4 ? 25 : 1, 7080, top, 1815);
    }
}

// ---- Lists and grid ----

std::vector<std::pair<QComboBox*, QString>> frmCausaleContabile::listeCodici() const {
    // Each name serves twice, as the key of the offered codes and as the column of the record.
    // Filling, loading and reading a list's code all go through this table, but Salva_Record and
    // Azzera_Campi name the lists one by one, so a new list must be added there too. The pointers
    // are valid only once costruisci has run.
    return {{cmbOperativitàContabile, QStringLiteral("OperativitaContabile")},
            {cmbOperativitàCespiti, QStringLiteral("OperativitaCespiti")},
            {cmbOperativitàIntAut, QStringLiteral("OperativitaIntAut")},
            {cmbOperativitàIntra, QStringLiteral("OperativitaIntra")},
            {cmbOperativitàRitenute, QStringLiteral("OperativitaRitenute")},
            {cmbQuadratura, QStringLiteral("IndQuadratura")},
            {cmbOperativitàPartite, QStringLiteral("OperativitaPartite")},
            {cmbTipoRegistroIVA, QStringLiteral("TipoRegistroIva")},
            {cmbTipoRegistroIVACRSemp, QStringLiteral("TipoRegistroIVACRSemp")}};
}

QString frmCausaleContabile::codiceLista(const QComboBox* c) const {
    // Finds the column by the list's address, then turns its position into the code. A list
    // missing from the table, or one with nothing selected, gives an empty text.
    for (const auto& [lista, colonna] : listeCodici())
        if (lista == c) return CodicePosizione(colonna, c->currentIndex());
    return QString();
}

void frmCausaleContabile::CaricaCombo() {
    for (const auto& [lista, colonna] : listeCodici()) {
        // The items follow the order of the offered codes, which is what lets PosizioneCodice and
        // CodicePosizione translate by index. Sorting the items would break both.
        lista->clear();
        for (const causali::VoceCodice& v : causali::VociOfferte(colonna)) lista->addItem(v.didascalia);
        lista->setCurrentIndex(0);
    }
}

void frmCausaleContabile::Init_Griglie() {
    FlexGrid* g = vsGriglia;
    // Ten rows are the title row and the nine admitted accounts. Column 0 holds the row number and
    // is hidden, column 1 the account code, columns 2 and 3 the descriptions looked up from it.
    g->setCols(4);
    g->setFixedRows(1);
    g->setFixedCols(1);
    g->setRows(10);
    g->setTextMatrix(0, 1, QStringLiteral("Conto"));
    g->setTextMatrix(0, 2, QStringLiteral("Descrizione gruppo"));
    g->setTextMatrix(0, 3, QStringLiteral("Descrizione conto"));
    for (int r = 1; r <= 9; ++r) g->setTextMatrix(r, 0, QString::number(r));
    const int larghezze[] = {500, 800, 2500, 2500};
    for (int c = 0; c < 4; ++c) g->setColWidth(c, larghezze[c]);
    g->setColAlignment(0, FlexGrid::flexAlignCenterCenter);
    g->setColAlignment(1, FlexGrid::flexAlignCenterCenter);
    g->setColAlignment(2, FlexGrid::flexAlignLeftCenter);
    g->setColAlignment(3, FlexGrid::flexAlignLeftCenter);
    g->setColHidden(0, true);
    g->setExplorerBar(false);
    g->setSelectionModeSetting(FlexGrid::flexSelectionFree);
    g->setEditable(true);
}

// Compares codes as numbers, so a stored "01" finds the code "1". It therefore suits columns with
// numeric codes only: toInt makes 0 of ";", and the kinds of causal, which include that code, go
// through optTipoCausale as text instead.
int frmCausaleContabile::PosizioneCodice(const QString& colonna, int codice) {
    const std::vector<causali::VoceCodice> voci = causali::VociOfferte(colonna);
    for (size_t i = 0; i < voci.size(); ++i)
        if (voci[i].codice.toInt() == codice) return int(i);
    return -1;
}

// The reverse of PosizioneCodice. A position of -1, a list with nothing selected, gives an empty
// text, as does one past the end.
QString frmCausaleContabile::CodicePosizione(const QString& colonna, int posizione) {
    const std::vector<causali::VoceCodice> voci = causali::VociOfferte(colonna);
    return posizione < 0 || posizione >= int(voci.size()) ? QString() : voci[size_t(posizione)].codice;
}

// ---- Events ----

void frmCausaleContabile::collega() {
    Inizializza(txtCodiceCausale, txtDescrizioneCausale, lblCod,
                QStringLiteral(" Digitare il codice causale contabile da inserire o da visualizzare.(F4 = Lista)"),
                QStringLiteral(" Digitare la descrizione della causale contabile"));
    mcr::MousePointerDefault();
    FormEvents* ev = eventi();
    // While the grid has the focus, Enter and Esc are its own.
    ev->onFormKeyPress([this](int& k) {
        const QWidget* f = QApplication::focusWidget();
        // The cell editor is a child of the grid, so both the grid and its descendants are tested.
        // Leaving k untouched lets the key reach them.
        if (f && (f == vsGriglia || vsGriglia->isAncestorOf(f))) return;
        mfc::KeyPressFormOk(this, k);
    });

    struct Lista {
        QComboBox* lista;
        const char* hint;
    };
    const Lista liste[] = {
        {cmbOperativitàContabile,
         "Indicare se la causale ha operatività normale, apertura di bilancio, o chiusura rettifica di bilancio."},
        {cmbOperativitàCespiti, "Indicare il tipo di operatività per la movimentazione dei cespiti"},
        {cmbOperativitàIntAut,
         " Imposta l'operatività della causale relativamente alla gestione delle autofatture/integrazioni."},
        {cmbOperativitàIntra, " Selezionare la modalità di movimentazione INTRA"},
        {cmbOperativitàRitenute, " Imposta l'operatività della causale relativamente alla gestione delle ritenute di acconto."},
        {cmbQuadratura, " Indicare se si deve ottenere la quadratura tramite calcolo per differenza o con riga aggiuntiva."},
        {cmbOperativitàPartite, " Imposta l'operatività relativa alle partite/scadenze."},
        {cmbTipoRegistroIVA, "Indicare il tipo di Registro IVA movimentato dalla causale"},
        {cmbTipoRegistroIVACRSemp, "Indicare il tipo di registro IVA in cui annotare i costi/ricavi per la contabilità semplificata"},
    };
    for (const Lista& l : liste) CampoDati(l.lista, QString::fromUtf8(l.hint), false);
    // activated fires only for a choice made by the user, not for setCurrentIndex. Filling,
    // clearing and loading the lists thus run no rules by themselves, and caricaCausale calls them
    // explicitly.
    connect(cmbTipoRegistroIVA, &QComboBox::activated, this, [this] { Razionalizza_Campi(); });
    connect(cmbOperativitàContabile, &QComboBox::activated, this, [this] { Razionalizza_Campi(); });
    connect(cmbOperativitàPartite, &QComboBox::activated, this, [this] { RegolaPartite(); });
    // Leaving the register type (never refused) opens or empties the single-stage sub-account.
    ev->onValidate(cmbTipoRegistroIVA, [this](bool& Cancel) {
        Cancel = false;
        RegolaSottocontoRSM();
    });

    CampoDati(txtSerieProposta, QStringLiteral(" Digitare la serie della numerazione da proporre"));
    ev->onValidate(txtSerieProposta, [this](bool& Cancel) {
        Cancel = false;
        // Done on leaving the field, so the text does not change under the cursor while it is
        // being typed.
        txtSerieProposta->setText(txtSerieProposta->text().toUpper());
    });
    CampoDati(txtPosContropartita, QStringLiteral("Posizione della contropartita cliente/fornitore, dal primo "
                                                  "sottoconto in alto a sinistra contando verso destra."));
    ev->onKeyPress(txtPosContropartita, [this](int& k) { mfc::KeyPressSoloCifre(txtPosContropartita, k); });

    CampoDati(chkNoSuElenchi, QString(), false);
    connect(chkNoSuElenchi, &QCheckBox::clicked, this, [this] {
        MsgBar(QStringLiteral(" Indica se le operazione registrate con questa causale devono essere incluse "
                              "nell'estrazione dei dati relativi agli elenchi clienti/fornitori."));
    });
    CampoDati(chkSpostamento,
              QStringLiteral("Indicare se la causale ha permette di collegare la partita creata ad una partita già esistente."),
              false);
    CampoDati(chkDatiDocumento, QStringLiteral("Indicare se devono essere richiesti i dati del documento."), false);
    CampoDati(chkInsoluto,
              QStringLiteral("Se selezionato saranno generate scadenze marcate con indicatore 'Generate da insoluto'."),
              false);

    const std::pair<QLineEdit*, const char*> registri[] = {
        {txtRegistroIva, "Numero di Registro IVA proposto con la causale"},
        {txtRegistroIvaCorr, "Numero di Registro IVA da proporre per i corrispettivi in ventilazione"},
        {txtRegistroIVACRSemp,
         "Indicare il numero di registro IVA in cui annotare i costi/ricavi per la contabilità semplificata "
         "(obbligatorio se il tipo di registro IVA è diverso da 'Nessuno')"},
    };
    for (const auto& [campo, hint] : registri) {
        // A plain copy, because a C++17 lambda cannot capture a structured binding.
        QLineEdit* c = campo;
        CampoDati(c, QString::fromUtf8(hint));
        ev->onKeyPress(c, [c](int& k) { mfc::KeyPressSoloCifre(c, k); });
        ev->onValidate(c, [this, c](bool& Cancel) {
            Cancel = false;
            validaNumeroRegistro(c);
        });
    }

    CampoDati(txtSottocontoIVARSM, QStringLiteral("Indicare il sottoconto da utilizzare per la parte IVA della "
                                                  "registrazione (campo vuoto per usare il C/IVA standard)"));
    // Unlike the register type and the register numbers, this field can refuse to be left: the
    // check sets Cancel for an account that does not exist.
    ev->onValidate(txtSottocontoIVARSM, [this](bool& Cancel) { validaSottocontoRSM(Cancel); });
    ev->onKeyDown(txtSottocontoIVARSM, [this](int& KeyCode, int Shift) {
        // F4 counts only without Shift, Ctrl or Alt; other combinations pass on unchanged. Setting
        // KeyCode to 0 marks the key as used.
        if (KeyCode != vbkey::vbKeyF4 || Shift != 0) return;
        KeyCode = 0;
        mrc::RipristinaCampo(txtSottocontoIVARSM);
        Variant c(txtSottocontoIVARSM->text());
        const QString scelto = ApriListaF4([&c](clsF4Ravo& f4) { return f4.F4_PianoDeiConti(c, Variant(qint32(1))); });
        // The chosen code is stripped of its dots, since the field and its check work on the seven
        // plain characters.
        txtSottocontoIVARSM->setText(mcr::RimuoviPunti(scelto));
        // Set by hand: the text was put in by code and not typed.
        DatiModificati = true;
        bool ignorato = false;
        // Run for its message only. The focus returns to the field just below in either case, so
        // there is nothing for the refusal flag to stop.
        validaSottocontoRSM(ignorato);
        mrc::EvidenziaCampo(txtSottocontoIVARSM);
        mfc::ImpostaFocus(txtSottocontoIVARSM);
    });

    for (int i = 0; i < 12; ++i) {
        // Buttons gives them in the order they were added, which is the order of kTipi, so the
        // same index picks the matching hint.
        QRadioButton* b = optTipoCausale->Buttons()[size_t(i)];
        // An empty hint (not a missing one) shows "Pronto".
        QString hint = QString::fromUtf8(kTipi[i].hint);
        if (hint.isNull()) hint = QStringLiteral("");
        CampoDati(b, hint, false);
    }
    connect(optTipoCausale, &OptionGroup::Click, this, [this] { clickTipoCausale(); });

    ev->onGotFocus(vsGriglia, [this] {
        MsgBar(QStringLiteral("Indicare i Conti ammessi in prima nota (se non se ne indica nessuno saranno ammessi tutti)"));
    });
    // Only the code column can be edited; the descriptions are derived from it and would be
    // overwritten at the next lookup.
    connect(vsGriglia, &FlexGrid::BeforeEdit, this, [](int, int col, bool& cancel) {
        if (col == 1) return;
        Beep();
        cancel = true;
    });
    connect(vsGriglia, &FlexGrid::ValidateEdit, this,
            [this](int riga, int colonna, bool& cancel) { grigliaValidaModifica(riga, colonna, cancel); });
    connect(vsGriglia, &FlexGrid::AfterEdit, this, [this] { DatiModificati = true; });

    for (int i = 0; i < 10; ++i) {
        for (const bool dare : {true, false}) {
            QLineEdit* c = dare ? txtDare[size_t(i)] : txtAvere[size_t(i)];
            CampoDati(c, QStringLiteral("Indicare il sottoconto %1 da proporre in %2 (con * verrà saltato il campo)")
                             .arg(i + 1)
                             .arg(dare ? QStringLiteral("DARE") : QStringLiteral("AVERE")));
            // Nothing is refused here, because the field also takes "*", which names no
            // sub-account. Leaving either half only refreshes the description of the pair.
            ev->onValidate(c, [this, i](bool& Cancel) {
                Cancel = false;
                aggiornaDescrizioneCoppia(i);
            });
            ev->onKeyDown(c, [this, c, i](int& KeyCode, int Shift) {
                if (KeyCode != vbkey::vbKeyF4 || Shift != 0) return;
                KeyCode = 0;
                ricercaSottoconto(c, i);
            });
        }
    }
    for (int i = 0; i < 5; ++i) {
        CampoDati(txtDesLibero[size_t(i)], QStringLiteral("Campo descrittivo libero %1").arg(i + 1));
        CampoDati(txtLibero[size_t(i)], QStringLiteral("Campo libero %1").arg(i + 1));
    }
}

bool frmCausaleContabile::DeviaFocusChiave() {
    // Works once for each time the flag is set: reading it clears it, so the next call answers
    // false again.
    if (!FocusDescrizione) return false;
    FocusDescrizione = false;
    return true;
}

// The counterpart is in caricaCausale, which enables the grid again for a stored code and a new
// one alike.
void frmCausaleContabile::ModoChiaveImpostato() {
    // The grid is no field of the shared modes: it follows the key by hand.
    vsGriglia->setEnabled(false);
}

// The one normal form of the key, without outer blanks and in capitals. Existence check and save
// both use it, so "a " and "A" are the same causal.
QString frmCausaleContabile::codice() const { return txtCodiceCausale->text().trimmed().toUpper(); }

// Only puts the text in capitals and never refuses; the blanks are left to PreparaChiave, which
// writes the normal form back into the field.
void frmCausaleContabile::ValidaChiave(bool& Cancel) {
    Cancel = false;
    txtCodiceCausale->setText(txtCodiceCausale->text().toUpper());
}

void frmCausaleContabile::PreparaChiave() { txtCodiceCausale->setText(codice()); }

Variant frmCausaleContabile::ListaF4(const QString& testo) {
    return ListeF4().F4_CausaliContabili(Variant(testo), Variant(qint32(1)));
}

// Ignores its argument and tests the code standing in the key field, in its normal form.
bool frmCausaleContabile::EsisteCodice(const QString&) { return m_causali->ExistCausaleContabile(Variant(codice())); }

void frmCausaleContabile::StrumentoFinestra(const QString& nome) {
    if (nome == QLatin1String("mnuOk")) {
        // A toolbar click need not take the focus from the field being edited, so that field's own
        // check is run first and a refusal stops the save. Cancel skips it, so a wrong value
        // cannot hold the user in the window.
        if (eventi()->ValidateActiveControl()) Ok();
    } else if (nome == QLatin1String("mnuAnnulla")) {
        Chiudi();
    }
}

// ---- Field rules ----

void frmCausaleContabile::Razionalizza_Campi() {
    // The default kind's click runs the rules again; that second run changes nothing.
    if (m_inRazionalizza) return;
    // No return lies between here and the reset at the end, so the guard cannot stay set.
    m_inRazionalizza = true;
    // The position in the list, not the code: the cases below depend on the order in which the
    // register types are offered. With nothing selected the kinds are left as they are.
    const int tipo = cmbTipoRegistroIVA->currentIndex();
    if (tipo >= 0) {
        const std::vector<QRadioButton*> fatture{optFattura, optNotaAccredito};
        const std::vector<QRadioButton*> corrispettivi{optCorrispCosto, optStornoCorrCosto};
        const std::vector<QRadioButton*> incassi{optIncPagNAI, optIncPagFatturaSosp, optIncPagNAIVACassa,
                                                 optIncPagFatturaIVACassa};
        const std::vector<QRadioButton*> rivendita{optFatturaAcqRiv, optNotaAccRivendita};
        const std::vector<QRadioButton*> differita{optFatturaIvaEsigDiff, optNotaAccIvaEsigDiff};
        // Points at the local sets above, which live until the end of this block.
        std::vector<const std::vector<QRadioButton*>*> usabili;
        QRadioButton* predefinito = nullptr;
        // Each case names the kinds that make sense for the register type and the one to fall back
        // on. Type 4 leaves only optCorrispCosto and optStornoCorrCosto usable, so a selected
        // optFattura gives way to optCorrispCosto. Position 0 has no case: no kind is usable and
        // the selection is cleared.
        switch (tipo) {
        case 1: usabili = {&fatture, &incassi, &differita}; predefinito = optFattura; break;
        case 2: usabili = {&fatture, &corrispettivi, &incassi, &rivendita, &differita}; predefinito = optFattura; break;
        case 3: usabili = {&fatture, &corrispettivi, &differita}; predefinito = optFattura; break;
        case 4: usabili = {&corrispettivi}; predefinito = optCorrispCosto; break;
        case 5: usabili = {&fatture}; predefinito = optFattura; break;
        case 6:
        case 7: usabili = {&incassi}; predefinito = optIncPagFatturaSosp; break;
        default: break;
        }
        // Goes through all the buttons, not just the usable ones, so that kinds opened by an
        // earlier register type are closed again.
        for (QRadioButton* b : optTipoCausale->Buttons()) {
            bool usabile = false;
            for (const auto* insieme : usabili)
                usabile = usabile || std::find(insieme->begin(), insieme->end(), b) != insieme->end();
            if (usabile) mfc::AbilitaControllo(b);
            else mfc::DisabilitaControllo(b);
        }
        // Must follow the loop, because whether the selected button is enabled tells if the choice
        // still fits the new register type. A choice that fits is kept; only a missing or closed
        // one is replaced.
        QRadioButton* scelto = optTipoCausale->Selected();
        if (!predefinito) {
            optTipoCausale->Clear();
        } else if (!scelto || !scelto->isEnabled()) {
            optTipoCausale->setSelected(predefinito);
            // Marks the data as changed, since the default replaces what was selected before. The
            // call it makes back to these rules stops at the guard.
            clickTipoCausale();
        }
    }
    // Read after the default has been settled, so it reflects the final kind. The second register
    // number is open for the two resale kinds only, and those are offered by register type 2
    // alone.
    const bool rivendita = optFatturaAcqRiv->isChecked() || optNotaAccRivendita->isChecked();
    for (QWidget* c : {static_cast<QWidget*>(lblRegistroIvaCorr), static_cast<QWidget*>(txtRegistroIvaCorr)}) {
        if (rivendita) mfc::AbilitaControllo(c);
        else mfc::DisabilitaControllo(c);
    }
    // Only the first entry of the accounting operation opens the register type and its number;
    // every other entry closes both. No selection leaves them untouched.
    const int operativita = cmbOperativitàContabile->currentIndex();
    if (operativita >= 0) {
        for (QWidget* c : {static_cast<QWidget*>(cmbTipoRegistroIVA), static_cast<QWidget*>(txtRegistroIva)}) {
            if (operativita == 0) mfc::AbilitaControllo(c);
            else mfc::DisabilitaControllo(c);
        }
    }
    m_inRazionalizza = false;
}

// Serves both the user's click and the default picked by Razionalizza_Campi; either way the causal
// has changed, and the second register number may have to open or close.
void frmCausaleContabile::clickTipoCausale() {
    DatiModificati = true;
    Razionalizza_Campi();
}

void frmCausaleContabile::RegolaPartite() {
    // Position 1 opens the link to an existing item, positions 2 and 3 the request for document
    // data, and every other position closes both boxes. The two are therefore never usable
    // together.
    const int p = cmbOperativitàPartite->currentIndex();
    if (p < 0) return;
    auto imposta = [](QCheckBox* c, bool usabile) {
        if (usabile) mfc::AbilitaControllo(c);
        else mfc::DisabilitaControllo(c);
    };
    imposta(chkSpostamento, p == 1);
    imposta(chkDatiDocumento, p == 2 || p == 3);
}

void frmCausaleContabile::RegolaSottocontoRSM() {
    // Any position past the first opens the field. The first entry, and also no selection at all,
    // falls through to closing it.
    if (cmbTipoRegistroIVA->currentIndex() >= 1) {
        mfc::AbilitaControllo(lblSottocontoIVARSM);
        mfc::AbilitaControllo(txtSottocontoIVARSM);
        return;
    }
    mfc::DisabilitaControllo(lblSottocontoIVARSM);
    // Emptied: the cleared code is a change to store.
    if (!txtSottocontoIVARSM->text().isEmpty()) DatiModificati = true;
    // The second argument empties the field as well, which is why its text is tested for the
    // change flag before this line and not after.
    mfc::DisabilitaControllo(txtSottocontoIVARSM, true);
}

// ---- Fields ----

QString frmCausaleContabile::GetDescrizioneDareAvere(const QString& dare, const QString& avere) {
    // Two codes described as "Cassa" and "Banca" give "Cassa - Banca", and a single code gives its
    // description alone. The dash depends on both codes being filled in, not on whether a
    // description was found for them.
    QString d = m_piano->GetDescrizioneSottoconto(Variant(dare));
    if (!dare.isEmpty() && !avere.isEmpty()) d += QStringLiteral(" - ");
    return d + m_piano->GetDescrizioneSottoconto(Variant(avere));
}

// The index counts the pairs from 0, while the row labels and the record's columns count from 1.
// Called after either code has changed and once for each pair after a load.
void frmCausaleContabile::aggiornaDescrizioneCoppia(int i) {
    txtDesSottoconti[size_t(i)]->setText(GetDescrizioneDareAvere(txtDare[size_t(i)]->text(), txtAvere[size_t(i)]->text()));
}

// Opens the chart of accounts for one half of a pair; campo may be either the DARE or the AVERE
// field of the row. The description is rebuilt only after the new code is in the field, since it
// is read from there.
void frmCausaleContabile::ricercaSottoconto(QLineEdit* campo, int riga) {
    mrc::RipristinaCampo(campo);
    Variant c(campo->text());
    const QString scelto = ApriListaF4([&c](clsF4Ravo& f4) { return f4.F4_PianoDeiConti(c, Variant(qint32(1))); });
    campo->setText(mcr::RimuoviPunti(scelto));
    DatiModificati = true;
    aggiornaDescrizioneCoppia(riga);
    mrc::EvidenziaCampo(campo);
    mfc::ImpostaFocus(campo);
}

void frmCausaleContabile::validaNumeroRegistro(QLineEdit* campo) {
    // Digits only: 5 becomes 05; empty, 0 and 00 stay as typed.
    const int v = campo->text().trimmed().toInt();
    // toInt also gives 0 for a text that is no number, so such a text is left as it is too.
    if (v == 0) return;
    campo->setText(QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')));
}

void frmCausaleContabile::validaSottocontoRSM(bool& Cancel) {
    // Cancel starts as false, so an accepted or empty field can be left. Empty is a valid choice:
    // by the field's hint it stands for the standard IVA account.
    Cancel = false;
    const QString t = txtSottocontoIVARSM->text();
    if (t.isEmpty()) return;
    QString messaggio;
    // The code is cut into two, two and three characters: "1203045" is looked up as 12, 03 and
    // 045. The length is tested separately because mid returns whatever is there: "120304" would
    // be looked up as 12, 03 and 04, and if that were found the second message would still refuse
    // it.
    if (!m_piano->ExistSottoconto(Variant(t.mid(0, 2)), Variant(t.mid(2, 2)), Variant(t.mid(4, 3))))
        messaggio = kMsgSottocontoInesistente;
    else if (t.size() != 7)
        messaggio = kMsgSottocontoNonValido;
    if (messaggio.isEmpty()) return;
    Beep();
    MsgBox(messaggio, vbExclamation, windowTitle());
    Cancel = true;
}

// ---- Admitted-accounts grid ----

void frmCausaleContabile::descrizioniRigaGriglia(int riga) {
    // Reads the code already stored in the cell: "1205" gives the group 12 and the account 05
    // within it. For use after a load; while a cell is being edited, grigliaValidaModifica reads
    // the editor instead.
    const QString c = vsGriglia->TextMatrix(riga, 1).trimmed();
    if (c.isEmpty()) {
        vsGriglia->setTextMatrix(riga, 2, QString());
        vsGriglia->setTextMatrix(riga, 3, QString());
        return;
    }
    vsGriglia->setTextMatrix(riga, 2, m_piano->GetDescrizione(Variant(c.mid(0, 2)), Variant(QString()), Variant(QString())));
    vsGriglia->setTextMatrix(riga, 3, m_piano->GetDescrizione(Variant(c.mid(0, 2)), Variant(c.mid(2, 2)), Variant(QString())));
}

void frmCausaleContabile::grigliaValidaModifica(int riga, int colonna, bool& cancel) {
    if (riga == 0 || colonna != 1) return;
    // The text in the open editor; the cell itself still holds the old code at this point.
    const QString t = vsGriglia->EditText();
    // Clearing a code is allowed and takes its descriptions away with it.
    if (t.isEmpty()) {
        vsGriglia->setTextMatrix(riga, 2, QString());
        vsGriglia->setTextMatrix(riga, 3, QString());
        return;
    }
    // A code is four digits: signs, separators and exponents name no account.
    QString messaggio;
    if (soloCifre(t)) {
        // The shape alone decides: four digits are accepted whatever the chart answers, and the
        // descriptions show what it found.
        if (t.size() == 4) {
            vsGriglia->setTextMatrix(riga, 2, m_piano->GetDescrizione(Variant(t.mid(0, 2)), Variant(QString()), Variant(QString())));
            vsGriglia->setTextMatrix(riga, 3, m_piano->GetDescrizione(Variant(t.mid(0, 2)), Variant(t.mid(2, 2)), Variant(QString())));
            return;
        }
        messaggio = QStringLiteral("Valore errato");
    } else {
        // "12" and "-120" are numbers of the wrong form and give "Valore errato"; "abc" is no
        // number at all and gets the other message.
        messaggio = vb::IsNumeric(Variant(t)) ? QStringLiteral("Valore errato")
                                              : QStringLiteral("Inserire un valore numerico valido.");
    }
    Beep();
    MsgBox(messaggio, vbExclamation, windowTitle());
    cancel = true;
    // The refused text is handed over because the cancelled edit does not store it in the cell.
    grigliaRiapriModifica(riga, t);
}

// The refused text stays in an open editor until the user corrects or clears it.
void frmCausaleContabile::grigliaRiapriModifica(int riga, const QString& testo) {
    QPointer<FlexGrid> g(vsGriglia);
    // A delay of 0 runs this from the event loop, after the grid has finished with the cancelled
    // edit; opening an editor inside its own validation would interfere with it. The timer is
    // bound to the window, and the QPointer covers the grid being destroyed in the meantime.
    QTimer::singleShot(0, this, [g, riga, testo] {
        // The user may have changed tab or closed the window before the timer fires; then there is
        // nothing to reopen.
        if (!g || !g->isVisible() || riga >= g->Rows()) return;
        g->setRow(riga);
        g->setCol(1);
        g->EditCell(riga, 1);
        // EditCell has put the cell's old text in the editor. The focus is checked to be on a line
        // edit inside the grid, so the refused text cannot land in some other field.
        if (auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget()); e && g->isAncestorOf(e)) e->setText(testo);
    });
}

// ---- Load ----

// A load that fails is told by the record window's one read path, which leaves
// nothing of it on screen.
bool frmCausaleContabile::CaricaRecord(const QString& codiceCausale) { return caricaCausale(codiceCausale); }

// Answers false for a code not yet stored. The fields are then left as they stand, but the grid is
// opened and the rules are run all the same, so that a new causal can be entered.
bool frmCausaleContabile::caricaCausale(const QString& codiceCausale) {
    db::Recordset rs;
    const bool trovato = m_causali->LocalizzaRecord(rs, Variant(codiceCausale), clientID(), hWnd());
    if (trovato) {
        // Reads a column as trimmed text, with Null as empty. It captures the recordset by
        // reference and is usable only while that is open.
        auto t = [&rs](const char* colonna) {
            return vb::AsText(mcr::GetValoreCampo(rs.Fields(QString::fromUtf8(colonna)), Variant(QString()))).trimmed();
        };
        // Reads a column as a number by the rules of numero: Null and blank give 0.
        auto n = [&rs](const char* colonna) { return numero(rs.Fields(QString::fromUtf8(colonna)).Value()); };
        txtDescrizioneCausale->setText(t("DescrizioneCausale"));
        for (int r = 1; r <= 9; ++r) {
            // The temporary byte array lives until the end of the whole statement, so the pointer
            // stays valid during the call. Naming the pointer first and using it in the next
            // statement would leave it dangling.
            vsGriglia->setTextMatrix(r, 1, t(QStringLiteral("Conto%1").arg(r).toUtf8().constData()));
            descrizioniRigaGriglia(r);
        }
        // A stored code the list does not offer leaves the list alone, so what it shows then
        // depends on what was selected before the load.
        for (const auto& [lista, colonna] : listeCodici())
            seleziona(lista, PosizioneCodice(colonna, numero(rs.Fields(colonna).Value())));
        // Set before the rules run, so that Razionalizza_Campi can keep the stored kind when the
        // register type admits it.
        optTipoCausale->setValue(t("TipoCausale"));
        for (int i = 0; i < 10; ++i) {
            txtDare[size_t(i)]->setText(t(QStringLiteral("SottocontoDare%1").arg(i + 1).toUtf8().constData()));
            txtAvere[size_t(i)]->setText(t(QStringLiteral("SottocontoAvere%1").arg(i + 1).toUtf8().constData()));
        }
        chkSpostamento->setChecked(n("Spostamento") != 0);
        chkDatiDocumento->setChecked(n("FlagDatiDocumento") != 0);
        // A stored text that is no number comes back as -1 and is shown as 0, as is Null.
        txtPosContropartita->setText(QString::number(std::max(0, n("PosContrClifor"))));
        txtSerieProposta->setText(t("SerieProposta"));
        txtRegistroIva->setText(t("RegistroIVAProposto"));
        chkInsoluto->setChecked(n("FlagInsoluto") != 0);
        txtRegistroIvaCorr->setText(t("RegistroIVAPropostoCorr"));
        // Null is treated as not ticked and is tested before the conversion is asked for.
        const Variant allegati = rs.Fields(QStringLiteral("No su allegati IVA")).Value();
        chkNoSuElenchi->setChecked(!allegati.isNull() && vb::CBool(allegati));
        txtRegistroIVACRSemp->setText(t("RegistroIVACRSemp"));
        txtSottocontoIVARSM->setText(t("SottocontoIVARSM"));
        for (int i = 0; i < 5; ++i) {
            txtLibero[size_t(i)]->setText(t(QStringLiteral("IndLibero%1").arg(i + 1).toUtf8().constData()));
            txtDesLibero[size_t(i)]->setText(t(QStringLiteral("LiberoDescrittivo%1").arg(i + 1).toUtf8().constData()));
        }
        // After the loop that fills both halves, since each description needs the DARE and the
        // AVERE code of its row.
        for (int i = 0; i < 10; ++i) aggiornaDescrizioneCoppia(i);
        // Needs both the register type and the sub-account in place: it reads the one and may
        // empty the other.
        RegolaSottocontoRSM();
        RegolaPartite();
    }
    rs.Close();
    vsGriglia->setEnabled(true);
    // Needed for a new code too: the rules bring the kinds, the register type and the register
    // numbers into line with whatever the lists show.
    Razionalizza_Campi();
    return trovato;
}

// ---- Checks and saving ----

bool frmCausaleContabile::Verifica_campi_obbligatori() {
    // One check: whether it failed, the tab to bring forward, the message and the field that gets
    // the focus.
    struct Controllo {
        bool fallito;
        int scheda;  // -1: none
        const char* messaggio;
        QWidget* focus;
    };
    // Index of the simplified accounting tab, counted from 0 in the order costruisci adds the
    // tabs.
    const int semplificata = 5;
    // All the conditions are evaluated when the table is built, but only the first that failed is
    // reported. The order is therefore the order in which the user meets the messages: code,
    // description, then the two register rules.
    const Controllo controlli[] = {
        {txtCodiceCausale->text().isEmpty(), -1, "Il codice causale e' un campo obbligatorio.", txtCodiceCausale},
        {txtDescrizioneCausale->text().isEmpty(), -1, "La descrizione causale e' un campo obbligatorio.",
         txtDescrizioneCausale},
        {cmbTipoRegistroIVACRSemp->currentIndex() > 0 && txtRegistroIVACRSemp->text().isEmpty(), semplificata,
         "Per 'Tipo registro IVA rilevazione costi/ricavi non IVA' diverso da 'Nessuno' è obbligatorio indicare il "
         "numero di registro per la rilevazione dei costi/ricavi.",
         txtRegistroIVACRSemp},
        {cmbTipoRegistroIVA->currentIndex() > 0 && cmbTipoRegistroIVACRSemp->currentIndex() > 0, semplificata,
         "Causale non impostata correttamente: non è possibile impostare 'Tipo registro IVA' nella scheda 'IVA' "
         "diverso da 'Nessuno' e contemporaneamente 'Tipo registro IVA rilevazione costi/ricavi non IVA' nella scheda "
         "'Contab.semplificata' diverso da 'Nessuno'.",
         txtRegistroIVACRSemp},
    };
    for (const Controllo& c : controlli) {
        if (!c.fallito) continue;
        Beep();
        // The tab comes forward first, because a field on a hidden page cannot receive the focus.
        if (c.scheda >= 0) tabSchede->setCurrentIndex(c.scheda);
        MsgBox(QString::fromUtf8(c.messaggio), vbExclamation, windowTitle());
        mfc::ImpostaFocus(c.focus);
        return false;
    }
    return true;
}

// Gathers the whole window into one data object and then hands the writing over as a function, so
// that it takes place only if SalvaRigheVerificate calls it. Nothing is written by the lines that
// fill the object.
bool frmCausaleContabile::Salva_Record(bool& Cancel) {
    Cancel = false;
    // A causal whose load failed is never written (the closing question's Yes).
    if (!Strumento(QStringLiteral("mnuOk"))->Enabled()) return false;
    // The key in its normal form; the row check and both writes use this same value.
    const QString cod = codice();
    DatiCausaleContabile d;
    d.codiceCausale = cod;
    d.DescrizioneCausale = testo(txtDescrizioneCausale);
    // Lets a loop reach the numbered members: grid row 1 goes to Conto1, entry 0 of the array, and
    // row 9 to Conto9.
    Variant* conti[] = {&d.Conto1, &d.Conto2, &d.Conto3, &d.Conto4, &d.Conto5, &d.Conto6, &d.Conto7, &d.Conto8, &d.Conto9};
    for (int r = 1; r <= 9; ++r) *conti[r - 1] = vsGriglia->TextMatrix(r, 1).trimmed();
    d.TipoRegistroIva = codiceLista(cmbTipoRegistroIVA);
    // Already a code as text, so it needs no translation from a position as the lists do.
    d.TipoCausale = optTipoCausale->Value();
    d.OperativitaPartite = codiceLista(cmbOperativitàPartite);
    d.OperativitaContabile = codiceLista(cmbOperativitàContabile);
    // The same device for the five free fields: index 0 stands for the members ending in 1.
    Variant* liberi[] = {&d.IndLibero1, &d.IndLibero2, &d.IndLibero3, &d.IndLibero4, &d.IndLibero5};
    Variant* descrittivi[] = {&d.LiberoDescrittivo1, &d.LiberoDescrittivo2, &d.LiberoDescrittivo3,
                              &d.LiberoDescrittivo4, &d.LiberoDescrittivo5};
    for (int i = 0; i < 5; ++i) {
        *liberi[i] = testo(txtLibero[size_t(i)]);
        *descrittivi[i] = testo(txtDesLibero[size_t(i)]);
    }
    d.OperativitaIntra = codiceLista(cmbOperativitàIntra);
    d.serieProposta = testo(txtSerieProposta);
    d.RegistroIVAProposto = testo(txtRegistroIva);
    d.FlagInsoluto = spunta(chkInsoluto);
    d.Spostamento = spunta(chkSpostamento);
    d.FlagDatiDocumento = spunta(chkDatiDocumento);
    d.OperativitaRitenute = codiceLista(cmbOperativitàRitenute);
    // No field of the window corresponds to these two or to FlagNonUtilizzata, so each save writes
    // "0" into them.
    d.TrasferitaQuirn = QStringLiteral("0");
    d.TrasferitaSabeln = QStringLiteral("0");
    // The raw value is the amount multiplied by Currency::Scale, so the integer division gives the
    // whole number back and drops any decimals: "3" ends as 3.
    d.PosContrClifor = qint32(mcr::ConvertiInCurrency(Variant(testo(txtPosContropartita))).raw() / Currency::Scale);
    d.FlagNonUtilizzata = QStringLiteral("0");
    d.IndQuadratura = codiceLista(cmbQuadratura);
    d.OperativitaCespiti = codiceLista(cmbOperativitàCespiti);
    d.RegistroIVAPropostoCorr = testo(txtRegistroIvaCorr);
    d.No_su_allegati_IVA = chkNoSuElenchi->isChecked();
    d.TipoRegistroIVACRSemp = codiceLista(cmbTipoRegistroIVACRSemp);
    d.RegistroIVACRSemp = testo(txtRegistroIVACRSemp);
    d.SottocontoIVARSM = testo(txtSottocontoIVARSM);
    // This member takes a number while codiceLista returns text; an empty code becomes 0.
    d.OperativitaIntAut = qint32(codiceLista(cmbOperativitàIntAut).toInt());
    // Position i of both arrays is row i + 1 on screen. Empty fields are passed on too, so the
    // positions of the others do not shift.
    std::array<Variant, 10> dare, avere;
    for (int i = 0; i < 10; ++i) {
        dare[size_t(i)] = testo(txtDare[size_t(i)]);
        avere[size_t(i)] = testo(txtAvere[size_t(i)]);
    }

    // The ownership question, at most once, before anything is written.
    return SalvaRigheVerificate(
        {{QStringLiteral("Causali Contabili"), QStringLiteral("[CodiceCausale] = ?"), {Variant(cod)}}},
        [&](bool& c) {
            // The sub-accounts are written only if the causal itself was, since && stops at the
            // first failure. The lambda captures local data by reference, so it must be run during
            // this call and not kept for later.
            return m_causali->SalvaRecord(d, clientID(), hWnd(), c, true) &&
                   m_causali->SalvaRecordSottocontiProposti(Variant(cod), dare, avere, clientID(), hWnd(), c, true);
        },
        Cancel);
}

// Refreshes the causals that clsPrimaNota keeps in memory, which would otherwise go on showing the
// values from before the save.
void frmCausaleContabile::RecordSalvato() { clsPrimaNota::AggiornaCacheCausali(m_causali->cn); }

// Leaves the key field alone and runs no rules: setCurrentIndex does not raise activated, so which
// fields are open stays as it was until Razionalizza_Campi is next called.
void frmCausaleContabile::Azzera_Campi() {
    txtDescrizioneCausale->clear();
    // Every list of listeCodici must appear here. One left out would carry the previous causal's
    // choice into the next, because a load does not touch a list whose stored code is unknown.
    for (QComboBox* c : {cmbOperativitàContabile, cmbQuadratura, cmbOperativitàCespiti, cmbOperativitàIntra,
                         cmbOperativitàRitenute, cmbOperativitàIntAut, cmbOperativitàPartite, cmbTipoRegistroIVA,
                         cmbTipoRegistroIVACRSemp})
        c->setCurrentIndex(0);
    for (QLineEdit* e : {txtSerieProposta, txtPosContropartita, txtRegistroIva, txtRegistroIvaCorr, txtSottocontoIVARSM,
                         txtRegistroIVACRSemp})
        e->clear();
    for (QCheckBox* c : {chkNoSuElenchi, chkSpostamento, chkDatiDocumento, chkInsoluto}) c->setChecked(false);
    optTipoCausale->Clear();
    // Starts from row 1 and column 1, so the titles and the hidden row numbers survive.
    for (int r = 1; r <= 9; ++r)
        for (int c = 1; c <= 3; ++c) vsGriglia->setTextMatrix(r, c, QString());
    for (int i = 0; i < 10; ++i) {
        txtDare[size_t(i)]->clear();
        txtAvere[size_t(i)]->clear();
        txtDesSottoconti[size_t(i)]->clear();
    }
    for (int i = 0; i < 5; ++i) {
        txtLibero[size_t(i)]->clear();
        txtDesLibero[size_t(i)]->clear();
    }
}

// Checks, saves and closes, in that order; each failed step returns with the window still open and
// premutoOk not touched.
void frmCausaleContabile::Ok() {
    if (!Verifica_campi_obbligatori()) return;
    // Nothing is stored before the code has been loaded (or found new): the
    // tool opens only then.
    if (!Strumento(QStringLiteral("mnuOk"))->Enabled()) return;
    {
        // The hourglass lasts for the write only and is gone before the window closes.
        Clessidra cl;
        // A refused or failed write keeps the window open with its data.
        if (!salva()) return;
    }
    // This and the next line are the result for whoever opened the window. They are set only after
    // a successful write, so a closed or cancelled window leaves them alone.
    premutoOk = true;
    CausaleAttiva = txtCodiceCausale->text();
    // Must precede close, or the closing would find unsaved changes and ask about data that has
    // just been stored.
    DatiModificati = false;
    close();
}

// Leaves DatiModificati as it is, so pending changes are still known when the close event is
// handled.
void frmCausaleContabile::Chiudi() { close(); }

void frmCausaleContabile::showEvent(QShowEvent* e) {
    // Centred at the first show only, so a window that is hidden and shown again stays where the
    // user has moved it.
    if (m_primaVisualizzazione) {
        m_primaVisualizzazione = false;
        mfc::CentraForm(this);
    }
    FormAnagrafica::showEvent(e);
}

void frmCausaleContabile::closeEvent(QCloseEvent* e) {
    // The base class goes first because it may refuse the closing. The message is cleared only
    // once the event is accepted; a window that stays open keeps its hint.
    FormAnagrafica::closeEvent(e);
    if (e->isAccepted()) MsgBar(QString());
}

} // namespace ravo::client
