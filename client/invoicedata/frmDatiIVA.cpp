// The periodic VAT settlement communication window.
#include "invoicedata/frmDatiIVA.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/modRavoClientFile.h"
#include "controls/modRavoClientFinestre.h"
#include "core/clsRiferimentiStandard.h"
#include "core/modRavoServer.h"
#include "db/DbError.h"
#include "fields/ConfermaSovrascritturaRecord.h"
#include "fields/FormEvents.h"
#include "fields/RigheGriglia.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "invoicedata/EsitoGenerazione.h"
#include "invoicedata/frmDatiIVADettagli.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsParametriAzienda.h"
#include "telematics/ProgressivoInvio.h"
#include "telematics/clsDatiIVA.h"
#include "ui/UserInterface.h"
#include "client/vatcomm/FrontespizioTelematico.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;
namespace rg = RigheGriglia;

namespace {
// Serves both as the title handed to the base window and as the title of the message boxes opened
// here, so one change reaches them all.
const QString kCaption = QStringLiteral("Comunicazione trimestrale dati IVA");
// Prefix of the stored setting names. CaricaRiferimenti and SalvaRiferimenti both put it before
// their own short key, so changing it would leave the values already stored unread.
const QString kP = QStringLiteral("Liquidazioni periodiche - ");
// The columns of [DatiIVA] after the key, in grid order from column 4.
const char* const kImporti[15] = {"TotaleOperazioniAttive", "TotaleOperazioniPassive", "IVAEsigibile", "IVADetratta",
                                  "IVADovuta", "IVACredito", "DebitoPrecedente", "CreditoPeriodoPrecedente",
                                  "CreditoAnnoPrecedente", "VersamentiAutoUE", "CreditiImposta", "InteressiDovuti",
                                  "Acconto", "ImportoDaVersare", "ImportoACredito"};
// Report fields for the same fifteen amounts, named as the column with "txt" in front.
// StampaModello attaches the two-decimal number format to each of these names, so a renamed field
// in the report layout has to be renamed here too.
const char* const kCampiImporto[15] = {
    "txtTotaleOperazioniAttive", "txtTotaleOperazioniPassive", "txtIVAEsigibile", "txtIVADetratta", "txtIVADovuta",
    "txtIVACredito", "txtDebitoPrecedente", "txtCreditoPeriodoPrecedente", "txtCreditoAnnoPrecedente",
    "txtVersamentiAutoUE", "txtCreditiImposta", "txtInteressiDovuti", "txtAcconto", "txtImportoDaVersare",
    "txtImportoACredito"};
// Room in twips kept free below and beside the grid when it is first placed: the 11400 by 5700 tab
// area gives a grid of 11050 by 4600. Later sizes come from resizeEvent, which uses its own
// margins.
constexpr int kTwipsSotto = 1100, kTwipsLato = 350;

// Converts twips to whole pixels, cutting off the fraction. With 15 twips to the pixel, 120 twips
// become 8 pixels and 100 become 6.
int Px(int twips) { return int(twips / FlexGrid::TwipsPerPixel()); }

// The reason a save failed, for the user.
QString MotivoErrore(const std::exception& e) {
    // The pointer form of dynamic_cast gives null for another exception type instead of throwing.
    // Such an exception falls through to the general text below, with its what() read as UTF-8.
    const auto* errore = dynamic_cast<const RuntimeError*>(&e);
    if (errore && errore->Number() == db::dberr::FileLocked)
        return QStringLiteral("Il modulo è in corso di salvataggio su un'altra postazione: nulla è stato salvato, "
                              "riprovare tra poco.");
    return QStringLiteral("Errore durante il salvataggio dei dati.") + QLatin1Char('\r') +
           (errore ? errore->Description() : QString::fromUtf8(e.what()));
}

} // namespace

// Builds the label text for the settlement mode, and its first character is data, not decoration:
// Modalita() reads it back as the mode digit for the print query, the file header and the wording
// of messages. Keep the digit at the front of each text. A monthly company gets 0 whatever
// versamento4Trim says; the flag chooses between 1 and 2 for quarterly ones.
QString frmDatiIVA::CaptionModalita(bool trimestrale, bool versamento4Trim) {
    if (!trimestrale) return QStringLiteral("0=Liquid. IVA mensile");
    if (versamento4Trim)
        return QStringLiteral("2=Liquid. IVA trimestrale ai sensi dell’art. 74, c.4 del Dpr 633/1972 "
                              "(autotrasp./distrib.carb.)");
    return QStringLiteral("1=Liquid. IVA trimestrale ai sensi dell’art. 7 del Dpr 542/1999");
}

// Builds the controls first, then wires events, then loads data. The order of the last calls
// matters: Init_Controlli fills the lists, CaricaRiferimenti can then select entries in them, and
// CaricaGriglia needs the year chosen by that step.
frmDatiIVA::frmDatiIVA(QWidget* parent)
    : FinestraStampa(QStringLiteral("frmDatiIVA"), kCaption, Comando::Nessuno, true, parent),
      m_dati(std::make_unique<clsDatiIVA>()), m_riferimenti(std::make_unique<clsRiferimentiStandard>()) {
    // The settings object, the module table object and the file writer are all given the active
    // company's connection here, before the first read through any of them.
    m_dati->cn = mrc::ConnessioneAziendaAttiva();
    m_riferimenti->cn = m_dati->cn;
    m_file.cn = m_dati->cn;
    m_hWnd = mrc::HandleFinestra(this);
    ActiveBarBand* banda = acbControlli->Band(kBanda);
    banda->addTool(QStringLiteral("mnuElabora"), QStringLiteral("Genera file"), QStringLiteral("Genera file telematico"))
        ->setDescription(QStringLiteral("Genera il file telematico"));
    banda->addTool(QStringLiteral("mnuStampa"), QStringLiteral("&Stampa"), QStringLiteral("Stampa"))
        ->setDescription(QStringLiteral("Stampa"));
    banda->addTool(QStringLiteral("mnuChiudi"), QStringLiteral("&Chiudi"), QStringLiteral("Chiudi"))
        ->setDescription(QStringLiteral("Chiude il form"));
    ImpostaComando(Comando::Elabora);

    QWidget* s = superficie();
    fraPeriodo = dsp::Riquadro(QStringLiteral("fraPeriodo"), QString(), s, 120, 60, 11400, 1020);
    QWidget* testa = fraPeriodo;
    dsp::Etichetta(QStringLiteral("lblAnno"), QStringLiteral("Anno"), testa, 240, 300);
    cmbAnno = dsp::Lista(QStringLiteral("cmbAnno"), testa, 1440, 240, 1200);
    dsp::Etichetta(QStringLiteral("lblPeriodo"), QStringLiteral("Periodo rif."), testa, 3000, 300);
    cmbPeriodo = dsp::Lista(QStringLiteral("cmbPeriodo"), testa, 4200, 240, 2400);
    lblModalitaLiquidazione = dsp::Etichetta(QStringLiteral("lblModalitaLiquidazione"),
                                             QStringLiteral("0 = Liquidazione mensile"), testa, 240, 660);

    tabStandard = new QTabWidget(s);
    tabStandard->setObjectName(QStringLiteral("tabStandard"));
    dsp::Posiziona(tabStandard, 120, 1140, 11400, 5700);
    auto* tab1 = new QWidget;
    auto* tab2 = new QWidget;
    tabStandard->addTab(tab1, QStringLiteral("Dati contabili"));
    tabStandard->addTab(tab2, QStringLiteral("Frontespizio / Sogg. imp. trasm."));

    vsIVA = new FlexGrid(tab1);
    vsIVA->setObjectName(QStringLiteral("vsIVA"));
    dsp::Posiziona(vsIVA, 120, 120, 11400 - kTwipsLato, 5700 - kTwipsSotto);
    const rg::Pulsanti p = rg::CreaPulsanti(tab1);
    cmdIns = p.cmdIns;
    cmdVar = p.cmdVar;
    cmdCanc = p.cmdCanc;

    GroupBox* contr = dsp::Riquadro(QStringLiteral("fraContribuente"), QStringLiteral("Dati del contribuente"), tab2,
                                    120, 60, 10680, 1140);
    dsp::Etichetta(QStringLiteral("lblCFSoggetto"), QStringLiteral("Codice Fiscale"), contr, 240, 300);
    txtCodiceFiscaleSoggetto = dsp::Testo(QStringLiteral("txtCodiceFiscaleSoggetto"), contr, 2400, 240, 2400, 16);
    dsp::Etichetta(QStringLiteral("lblPISoggetto"), QStringLiteral("Partita IVA"), contr, 5160, 300);
    txtPartitaIVASoggetto = dsp::Testo(QStringLiteral("txtPartitaIVASoggetto"), contr, 6360, 240, 1800, 11);
    chkFirmaDichiarazione = dsp::Casella(QStringLiteral("chkFirmaDichiarazione"),
                                         QStringLiteral("Firma su modulo cartaceo dichiarazione"), contr, 240, 700, 5000);

    GroupBox* dich = dsp::Riquadro(
        QStringLiteral("fraDichiarante"),
        QStringLiteral("Dati identificativi del soggetto dichiarante (COMPILARE SE DIVERSO DAL CONTRIBUENTE)"), tab2,
        120, 1260, 10680, 1500);
    dsp::Etichetta(QStringLiteral("lblCFDichiarante"), QStringLiteral("Codice Fiscale"), dich, 240, 300);
    txtCodiceFiscaleDichiarante = dsp::Testo(QStringLiteral("txtCodiceFiscaleDichiarante"), dich, 2400, 240, 2400, 16);
    dsp::Etichetta(QStringLiteral("lblCarica"), QStringLiteral("Codice carica"), dich, 240, 660);
    cmbCodiceCarica = dsp::Lista(QStringLiteral("cmbCodiceCarica"), dich, 2400, 600, 6600);
    dsp::Etichetta(QStringLiteral("lblCFSocieta"), QStringLiteral("Codice Fiscale società dichiarante"), dich, 240, 1020);
    txtCodiceFiscaleDichiaranteSocieta =
        dsp::Testo(QStringLiteral("txtCodiceFiscaleDichiaranteSocieta"), dich, 3600, 960, 2400, 11);

    GroupBox* intr = dsp::Riquadro(QStringLiteral("fraIntermediario"),
                                   QStringLiteral("Dati soggetto che assume l'mpegno alla trasmissione telematica"),
                                   tab2, 120, 2820, 10680, 1500);
    dsp::Etichetta(QStringLiteral("lblCFIntermediario"), QStringLiteral("Codice Fiscale Intermediario"), intr, 240, 300);
    txtCodFiscIntermediario = dsp::Testo(QStringLiteral("txtCodFiscIntermediario"), intr, 3000, 240, 2400, 16);
    dsp::Etichetta(QStringLiteral("lblImpegno"), QStringLiteral("Impegno a trasmettere"), intr, 240, 660);
    cmbImpegnoTrasmettere = dsp::Lista(QStringLiteral("cmbImpegnoTrasmettere"), intr, 3000, 600, 4200);
    dsp::Etichetta(QStringLiteral("lblDataImpegno"), QStringLiteral("Data impegno"), intr, 240, 1020);
    txtDataImpegno = new TextBoxDate(intr);
    txtDataImpegno->setObjectName(QStringLiteral("txtDataImpegno"));
    dsp::Posiziona(txtDataImpegno, 3000, 960, 1500, 315);
    chkFirmaIntermediario = dsp::Casella(QStringLiteral("chkFirmaIntermediario"),
                                         QStringLiteral("Firma su modulo cartaceo dichiarazione"), intr, 5160, 1000, 5000);

    dsp::Etichetta(QStringLiteral("lblProgressivo"), QStringLiteral("Numero ultimo file inviato"), tab2, 240, 4500);
    txtProgressivoInvioGlobale = dsp::Testo(QStringLiteral("txtProgressivoInvioGlobale"), tab2, 2760, 4440, 1200, 10);
    txtProgressivoInvioGlobale->setReadOnly(true);
    cmdModifica = new QPushButton(QStringLiteral("Modifica progr. globale invio"), tab2);
    cmdModifica->setObjectName(QStringLiteral("cmdModifica"));
    dsp::Posiziona(cmdModifica, 4200, 4400, 3000, 400);
    chkFlagConferma = dsp::Casella(QStringLiteral("chkFlagConferma"),
                                   QStringLiteral("Conferma trasmissione anche se sono presenti errori"), tab2, 240,
                                   4920, 6000);

    // The popup has the window as parent, so Qt deletes it with the window. It is opened from the
    // grid's MouseDown handler further down.
    mnuOpzioniGriglia = new QMenu(QStringLiteral("Opzioni griglia"), this);
    mnuOpzioniGriglia->setObjectName(QStringLiteral("mnuOpzioniGriglia"));
    QAction* csv = mnuOpzioniGriglia->addAction(QStringLiteral("Export griglia in formato CSV"));
    csv->setObjectName(QStringLiteral("mnuExportCSV"));
    connect(csv, &QAction::triggered, this, [this] { EsportaCSV(); });

    DimensioneSuperficie(11640, 6960);

    // Elabora and Editor reach their dialogs through these two function members, so a dialog can
    // be replaced without touching the logic. A replacement for the file chooser must return an
    // empty name to mean that the user gave up; one for the editor must return after the editor
    // has finished, because its results are read straight afterwards.
    ScegliNomeFile = frontespizio::DialogoFileTelematico(this, QStringLiteral("xml"));
    MostraEditor = [](frmDatiIVADettagli& e) { e.exec(); };

    Suggerimento(cmbAnno, QStringLiteral(" Selezionare l'anno a cui si riferisce la comunicazione IVA"), false);
    Suggerimento(cmbPeriodo, QStringLiteral(" Selezionare il trimestre a cui si riferisce la comunicazione IVA"), false);
    Suggerimento(txtCodiceFiscaleSoggetto, QStringLiteral(" Digitare il Codice Fiscale del soggetto obbligato."));
    Suggerimento(txtPartitaIVASoggetto, QStringLiteral(" Digitare la partita IVA del soggetto obbligato."));
    Suggerimento(chkFirmaDichiarazione,
                 QStringLiteral(" Indicare se sul modulo cartaceo è presente la firma del soggetto obbligato"), false);
    Suggerimento(txtCodiceFiscaleDichiarante,
                 QStringLiteral(" Digitare il Codice Fiscale del soggetto dichiarante (facoltativo)"));
    Suggerimento(cmbCodiceCarica, QStringLiteral(" Indicare la carica del soggetto dichiarante."), false);
    Suggerimento(txtCodiceFiscaleDichiaranteSocieta,
                 QStringLiteral(" Digitare il Codice Fiscale del soggetto 'Società' dichiarante (facoltativo)"));
    Suggerimento(txtCodFiscIntermediario, QStringLiteral(" Digitare il Codice Fiscale dell'intermediario (facoltativo)"));
    Suggerimento(txtDataImpegno, QStringLiteral(" Data dell'impegno alla trasmissione"), false);
    Suggerimento(chkFirmaIntermediario,
                 QStringLiteral(" Indicare se sul modulo cartaceo è presente la firma dell'intermediario"), false);
    Suggerimento(chkFlagConferma,
                 QStringLiteral(" Indicare se si desidera confermare la trasmissione anche se i dati sono errati"), false);
    FormEvents* ev = eventi();
    ev->onValidate(txtDataImpegno, [this](bool& Cancel) { mfc::ValidateData(txtDataImpegno, Cancel); });
    // Leaving the year box reloads the grid and lets the focus go on. The period box has no such
    // handler, since the grid lists the modules of the whole year and the quarter matters just to
    // the file and the print.
    ev->onValidate(cmbAnno, [this](bool& Cancel) {
        Cancel = false;
        CaricaGriglia();
    });
    connect(cmdIns, &QPushButton::clicked, this, [this] { NuovoModulo(); });
    connect(cmdVar, &QPushButton::clicked, this, [this] { ModificaModulo(); });
    connect(vsIVA, &FlexGrid::GridDblClick, this, [this] { ModificaModulo(); });
    vsIVA->setInvioComeDoppioClic(true);
    connect(cmdCanc, &QPushButton::clicked, this, [this] { CancellaModulo(); });
    connect(cmdModifica, &QPushButton::clicked, this, [this] { ModificaProgressivo(); });
    // Button 2 is the right button, and shift 0 means that no modifier key is held, so a right
    // click with Ctrl or Shift does not open the menu.
    connect(vsIVA, &FlexGrid::MouseDown, this, [this](int button, int shift, int, int) {
        if (button == 2 && shift == 0) mnuOpzioniGriglia->popup(QCursor::pos());
    });

    Init_Controlli();
    CaricaRiferimenti();
    // The company record fills in the taxpayer's codes just when no tax code was stored. Testing
    // after CaricaRiferimenti keeps a value the user typed in an earlier session from being
    // overwritten.
    if (txtCodiceFiscaleSoggetto->text().trimmed().isEmpty()) CaricaDatiContribuente();
    CaricaGriglia();
    Inizializza(cmbAnno);
}

// Covers a window destroyed without an accepted close, where closeEvent has not stored the
// settings. The child controls still exist at this point, because Qt deletes them later in the
// base destructor, so their text can be read. An exception leaving a destructor would end the
// program, hence the catch that swallows everything.
frmDatiIVA::~frmDatiIVA() {
    if (!m_salvati) {
        try {
            SalvaRiferimenti();
        } catch (...) {
        }
    }
}

// The base class decides first whether the window may close. The settings are written after an
// accepted close, and m_salvati is set after the write has succeeded, so the destructor does not
// write them a second time but does try again if this write threw.
void frmDatiIVA::closeEvent(QCloseEvent* e) {
    FinestraStampa::closeEvent(e);
    if (e->isAccepted() && !m_salvati) {
        SalvaRiferimenti();
        m_salvati = true;
    }
}

void frmDatiIVA::resizeEvent(QResizeEvent* e) {
    FinestraStampa::resizeEvent(e);
    // A resize can arrive while the constructor has not yet created the tab control. A minimised
    // window is skipped as well, so that the controls are not squeezed to their minimum sizes.
    if (!tabStandard || isMinimized()) return;
    // The tab control takes the room below the period frame, the grid the tab's.
    QWidget* s = superficie();
    // The controls are laid out from the outside in: the tab control must have its new size before
    // its page is measured for the grid, and the buttons are placed from the grid's new bottom
    // edge. The std::max floors keep the sizes from falling to zero or below in a very small
    // window.
    const int x = tabStandard->x(), y = tabStandard->y();
    fraPeriodo->resize(std::max(Px(6000), s->width() - fraPeriodo->x() - Px(120)), fraPeriodo->height());
    tabStandard->resize(std::max(Px(6000), s->width() - x - Px(120)), std::max(Px(3000), s->height() - y - Px(60)));
    QWidget* pagina = tabStandard->widget(0);
    // The 660 twips left free on the page hold the grid's top offset and the row of buttons
    // beneath it.
    vsIVA->resize(std::max(Px(3000), pagina->width() - Px(240)), std::max(Px(1200), pagina->height() - Px(660)));
    const int bottoni = vsIVA->y() + vsIVA->height() + Px(90);
    cmdIns->move(vsIVA->x(), bottoni);
    cmdVar->move(cmdIns->x() + cmdIns->width() + Px(60), bottoni);
    cmdCanc->move(cmdVar->x() + cmdVar->width() + Px(60), bottoni);
}

// Fills the lists once; a second call would add the entries again. Year and period start with no
// selection, which Verifica_campi_obbligatori refuses, so the user has to choose them unless a
// stored year is restored.
void frmDatiIVA::Init_Controlli() {
    tabStandard->setCurrentIndex(0);
    // A stored year that is not in this list cannot be selected again by CaricaRiferimenti and
    // leaves the box empty. The list has to be extended for a further year to be handled.
    for (const char* a : {"2017", "2018", "2019"}) cmbAnno->addItem(QString::fromLatin1(a));
    cmbAnno->setCurrentIndex(-1);
    for (const char* t : {"Primo trimestre", "Secondo trimestre", "Terzo trimestre", "Quarto trimestre"})
        cmbPeriodo->addItem(QString::fromLatin1(t));
    cmbPeriodo->setCurrentIndex(-1);
    // The position in this list is the value: indexes 0, 1 and 2 are what is stored in the
    // settings, passed to the file header and printed. Entries must not be reordered.
    for (const char* t : {"(non specificato)", "Comunicaz. predisposta dal contribuente",
                          "Comunicaz. predisposta dall'intermediario"})
        cmbImpegnoTrasmettere->addItem(QString::fromLatin1(t));
    cmbImpegnoTrasmettere->setCurrentIndex(0);
    // The limit 15 goes with the range check in CaricaRiferimenti, which accepts stored indexes
    // from 0 to 15.
    frontespizio::CaricheDichiarante(cmbCodiceCarica, 15);
    cmbCodiceCarica->setCurrentIndex(0);
    LeggiProgressivo();
    clsParametriAzienda par;
    par.cn = m_dati->cn;
    const bool trimestrale = par.GetLiquidazioneTrimestale();
    // The second parameter is read just for a quarterly company, because && stops at the first
    // false operand.
    lblModalitaLiquidazione->setText(CaptionModalita(trimestrale, trimestrale && par.GetVersamentoIVA4Trim()));
    lblModalitaLiquidazione->adjustSize();
    Init_Griglie();
}

// Fixes the column positions on which the rest of the window relies: 0 month, 1 quarter, 2
// subcontracting flag, 3 exceptional events, 4 to 18 the amounts in the order of kImporti. Moving
// a column here means changing CaricaGriglia, Salva_Record and Editor with it.
void frmDatiIVA::Init_Griglie() {
    const int c = FlexGrid::flexAlignCenterCenter, d = FlexGrid::flexAlignRightCenter;
    rg::ImpostaGriglia(vsIVA,
                       {{QStringLiteral("Mese"), 800, c},
                        {QStringLiteral("Trimestre"), 800, c},
                        {QStringLiteral("Subforn."), 800, c},
                        {QStringLiteral("Ev.Ecc."), 800, c},
                        {QStringLiteral("Tot. Operaz. Attive"), 1500, d},
                        {QStringLiteral("Tot. Operaz. Passive"), 1500, d},
                        {QStringLiteral("IVA esigibile"), 1500, d},
                        {QStringLiteral("IVA detratta"), 1500, d},
                        {QStringLiteral("IVA dovuta"), 1500, d},
                        {QStringLiteral("IVA credito"), 1500, d},
                        {QStringLiteral("Debito precedente"), 1500, d},
                        {QStringLiteral("Cred. periodo prec."), 1500, d},
                        {QStringLiteral("Credito anno prec."), 1500, d},
                        {QStringLiteral("Versamento auto UE"), 1500, d},
                        {QStringLiteral("Crediti imposta"), 1500, d},
                        {QStringLiteral("Interessi dovuti"), 1500, d},
                        {QStringLiteral("Acconto"), 1500, d},
                        {QStringLiteral("Importo da versare"), 1500, d},
                        {QStringLiteral("Importo a credito"), 1500, d}},
                       QFont(QStringLiteral("Arial Narrow"), 9));
    // m_mesi runs parallel to the grid rows and holds the month under which each row is stored,
    // with 0 for a row not stored yet. Entry 0 stands for the heading row, so that a grid row
    // number can be used as the index directly. Every step that adds, removes or reorders rows has
    // to do the same here.
    m_mesi.assign(1, 0);
}

// Takes the mode from the first character of the label, '0' to '2' as written by CaptionModalita.
// An empty label counts as monthly.
QChar frmDatiIVA::Modalita() const {
    const QString t = lblModalitaLiquidazione->text();
    return t.isEmpty() ? QLatin1Char('0') : t.at(0);
}

// Shows the stored number of the last file sent, or 0 when there is none. The box is read-only, so
// it changes through this method, and GetProgressivoInvio works from its text.
void frmDatiIVA::LeggiProgressivo() {
    txtProgressivoInvioGlobale->setText(
        vb::AsText(m_riferimenti->GetRiferimentoStandard(Variant(FileDatiIVA::kChiaveProgressivo), Variant("0"))));
}

// Restores the fields from the stored settings, giving each a default for a key not found. Stored
// values are checked before they select a list entry, because they are plain text and may not
// match the lists. The period and the confirmation box are neither stored nor restored, so they
// start afresh in each window.
void frmDatiIVA::CaricaRiferimenti() {
    const auto leggi = [this](const char* chiave, const char* predefinito) {
        return vb::AsText(m_riferimenti->GetRiferimentoStandard(Variant(kP + QString::fromLatin1(chiave)),
                                                                 Variant(predefinito)));
    };
    // With no exact match findText returns -1, which clears the selection.
    const int a = cmbAnno->findText(leggi("anno corrente", ""), Qt::MatchExactly);
    cmbAnno->setCurrentIndex(a);
    txtCodiceFiscaleDichiarante->setText(leggi("codice fiscale dichiarante", ""));
    const QString carica = leggi("codice carica", "0").trimmed();
    // Text that is not a number, or an index outside 0 to 15, selects entry 0: "7" selects index
    // 7, while "16" and "abc" both give 0.
    bool numero = false;
    const int c = carica.toInt(&numero);
    cmbCodiceCarica->setCurrentIndex(numero && c >= 0 && c <= 15 ? c : 0);
    txtCodiceFiscaleDichiaranteSocieta->setText(leggi("codice fiscale dichiarante societa", ""));
    txtCodiceFiscaleSoggetto->setText(leggi("codice fiscale soggetto", ""));
    txtPartitaIVASoggetto->setText(leggi("partita IVA soggetto", ""));
    chkFirmaDichiarazione->setChecked(leggi("firma dichiarazione", "") == QLatin1String("1"));
    txtCodFiscIntermediario->setText(leggi("codice fiscale intermediario", ""));
    const QString impegno = leggi("impegno a trasmettere", "0");
    cmbImpegnoTrasmettere->setCurrentIndex(impegno == QLatin1String("1") ? 1 : impegno == QLatin1String("2") ? 2 : 0);
    const QString data = leggi("data impegno", "");
    // A blank or unreadable date becomes the empty mask. A readable one is rewritten as day, month
    // and four-digit year, to fit that mask.
    txtDataImpegno->SetText(!data.trimmed().isEmpty() && vb::IsDate(Variant(data))
                                ? vb::CDate(Variant(data)).date().toString(QStringLiteral("dd/MM/yyyy"))
                                : QStringLiteral("__/__/____"));
    chkFirmaIntermediario->setChecked(leggi("firma intermediario", "") == QLatin1String("1"));
}

// GetDatiAzienda hands back the whole company record through its arguments. Two of them are used
// here, and the others are there because the call requires them.
void frmDatiIVA::CaricaDatiContribuente() {
    clsAnagraficaAzienda a;
    a.cn = m_dati->cn;
    QString rs, pi, ind, citta, prov, cap, nazione, trib, cciaa, cf, tel, fax, email, web;
    double capitale = 0;
    a.GetDatiAzienda(rs, pi, ind, citta, prov, cap, nazione, trib, cciaa, cf, tel, fax, capitale, email, web);
    // As stored (blanks around trimmed): a TAB reaches the writer, which names it.
    txtCodiceFiscaleSoggetto->setText(cf);
    txtPartitaIVASoggetto->setText(pi);
}

// Counterpart of CaricaRiferimenti: the key texts must agree letter for letter, or a value is
// written and not found again. The office held and the commitment are stored as list indexes, the
// check boxes as "1" or "0".
void frmDatiIVA::SalvaRiferimenti() {
    const auto scrivi = [this](const char* chiave, const QString& valore) {
        m_riferimenti->SetRiferimentoStandard(Variant(kP + QString::fromLatin1(chiave)), Variant(valore));
    };
    scrivi("anno corrente", cmbAnno->currentText());
    scrivi("codice fiscale dichiarante", txtCodiceFiscaleDichiarante->text());
    scrivi("codice carica", QString::number(cmbCodiceCarica->currentIndex()));
    scrivi("codice fiscale dichiarante societa", txtCodiceFiscaleDichiaranteSocieta->text());
    scrivi("codice fiscale soggetto", txtCodiceFiscaleSoggetto->text());
    scrivi("partita IVA soggetto", txtPartitaIVASoggetto->text());
    scrivi("firma dichiarazione", chkFirmaDichiarazione->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    scrivi("codice fiscale intermediario", txtCodFiscIntermediario->text());
    scrivi("impegno a trasmettere", QString::number(cmbImpegnoTrasmettere->currentIndex()));
    scrivi("data impegno", TestoDataCampo(txtDataImpegno));
    scrivi("firma intermediario", chkFirmaIntermediario->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

// Checks the required fields in order and stops at the first empty one, so the user sees one
// message at a time. Both Elabora and Stampa start with it, and rely on it for a selected year and
// a period index of at least 0.
bool frmDatiIVA::Verifica_campi_obbligatori() {
    // Shows the message, moves the focus to the field and returns false, so that a check can
    // report and leave in one statement. Combo boxes get the focus directly; the other fields go
    // through the shared helper.
    const auto rifiuta = [this](const QString& testo, QWidget* campo) {
        Beep();
        MsgBox(testo, vbExclamation, kCaption);
        if (qobject_cast<QComboBox*>(campo)) campo->setFocus(Qt::OtherFocusReason);
        else mfc::ImpostaFocus(campo);
        return false;
    };
    if (cmbAnno->currentText().isEmpty())
        return rifiuta(QStringLiteral("L'anno di riferimento è un campo obbligatorio."), cmbAnno);
    if (cmbPeriodo->currentIndex() < 0)
        return rifiuta(QStringLiteral("Il periodo della dichiarazione è un campo obbligatorio."), cmbPeriodo);
    if (txtCodiceFiscaleSoggetto->text().isEmpty()) {
        // The field is on the second page. A control on a hidden page cannot take the focus, so
        // the page is brought forward before the message.
        tabStandard->setCurrentIndex(1);
        return rifiuta(QStringLiteral("Campo obbligatorio."), txtCodiceFiscaleSoggetto);
    }
    if (txtPartitaIVASoggetto->text().isEmpty()) {
        tabStandard->setCurrentIndex(1);
        return rifiuta(QStringLiteral("Campo obbligatorio."), txtPartitaIVASoggetto);
    }
    return true;
}

// ---- The module grid ----

void frmDatiIVA::CaricaGriglia() {
    // Rebuilds the grid and m_mesi together from the records of the chosen year. Rows are gathered
    // in a list first and handed to the grid in one call after the loop.
    mcr::MousePointerClessidra();
    vsIVA->Clear();
    m_mesi.assign(1, 0);
    db::Recordset T;
    const Variant anno(qint32(mcr::ConvertiInLong(Variant(cmbAnno->currentText()))));
    std::vector<QStringList> righe;
    if (m_dati->LocalizzaRecordPerAnno(T, anno, mrc::clientID, m_hWnd)) {
        for (; !T.Eof(); T.MoveNext()) {
            const auto campo = [&](const char* nome) { return T.Fields(QString::fromLatin1(nome)).Value(); };
            // A null month or quarter is shown as "0", so that later conversions of the cell find
            // a number.
            const auto intero = [&](const char* nome) {
                const Variant v = campo(nome);
                return v.isNull() ? QStringLiteral("0") : vb::AsText(v).trimmed();
            };
            // Any non-zero Subfornitura counts as set, so a true value stored as -1 or as 1 gives
            // the same "1" in the cell.
            QStringList r{intero("Mese"), intero("Trimestre"),
                          mcr::ConvertiInDouble(campo("Subfornitura")) != 0 ? QStringLiteral("1") : QStringLiteral("0"),
                          campo("EventiEccezionali").isNull() ? QStringLiteral("0")
                                                              : vb::AsText(campo("EventiEccezionali")).trimmed()};
            // Adds the amounts in kImporti order, which puts the first in column 4 and the last in
            // column 18. A null amount is shown as a formatted zero.
            for (const char* c : kImporti) {
                const Variant v = campo(c);
                r << mcr::FormattaImporto(v.isNull() ? Variant(Currency()) : v);
            }
            // Remembered apart from the cell, because the editor can change the month shown while
            // the record still has the old one. Pushed once for each row, in step with righe.
            m_mesi.push_back(int(mcr::ConvertiInLong(campo("Mese"))));
            righe.push_back(std::move(r));
        }
    }
    vsIVA->AppendRows(righe);
    mcr::MousePointerDefault();
}

// Stores one grid row and returns true when it was written. The cells already hold the new values,
// whereas m_mesi still holds the month of the stored record; comparing the two tells a change in
// place from a new or moved module. On false the caller must put the grid back, and
// m_motivoMostrato tells it whether the user has already seen a reason.
bool frmDatiIVA::Salva_Record(bool& Cancel, int indiceRiga) {
    // Row 0 is the heading, and a row past the end has no entry in m_mesi.
    if (indiceRiga < 1 || indiceRiga >= vsIVA->Rows()) return false;
    const qint32 anno = mcr::ConvertiInLong(Variant(cmbAnno->currentText()));
    const int mese = int(mcr::ConvertiInLong(Variant(vsIVA->TextMatrix(indiceRiga, 0))));
    const int salvato = m_mesi[size_t(indiceRiga)];
    DatiIVAPeriodo v;
    v.trimestre = Variant(qint32(mcr::ConvertiInLong(Variant(vsIVA->TextMatrix(indiceRiga, 1)))));
    v.Subfornitura = Variant(mcr::ConvertiInLong(Variant(vsIVA->TextMatrix(indiceRiga, 2))) == 1);
    v.EventiEccezionali = Variant(vsIVA->TextMatrix(indiceRiga, 3));
    // Pointers to the members of v in the order of kImporti and of the grid columns, so that one
    // loop can fill them. Two entries swapped here would store amounts in each other's column
    // without any error.
    Variant* importi[15] = {&v.TotaleOperazioniAttive, &v.TotaleOperazioniPassive, &v.IVAEsigibile, &v.IVADetratta,
                            &v.IVADovuta, &v.IVACredito, &v.DebitoPrecedente, &v.CreditoPeriodoPrecedente,
                            &v.CreditoAnnoPrecedente, &v.VersamentiAutoUE, &v.CreditiImposta, &v.InteressiDovuti,
                            &v.Acconto, &v.ImportoDaVersare, &v.ImportoACredito};
    // The amounts start at column 4: c = 0 reads column 4 and c = 14 reads column 18. They are
    // converted to Currency, not to a floating-point number.
    for (int c = 0; c < 15; ++c)
        *importi[c] = Variant(mcr::ConvertiInCurrency(Variant(vsIVA->TextMatrix(indiceRiga, 4 + c))));
    db::Connection& cn = *m_dati->cn;
    const Variant vAnno{anno}, vMese{qint32(mese)};
    db::Recordset stampo;
    // Declared outside the lambda because the message after the call depends on it: it tells a
    // taken month from the other reasons for not saving.
    bool occupato = false;
    // The key taken or the stored stamp checked under lock, then the values; the
    // ownership question comes with no transaction open, and after Yes the row is
    // written as it then stands.
    const auto verifica = [&] {
        // Take a module moved from March to April: salvato is 3 and mese is 4, so a row for month
        // 4 is inserted and the one for month 3 deleted. If month 4 exists, the insert affects 0
        // rows, occupato is set and -1 returned before the delete is reached, and March stays as
        // it was. A new module has salvato 0, so there is nothing to delete.
        if (salvato != mese) {
            // A new month takes a free key only: a row made first for the values to
            // fill; a moved module leaves its old month.
            if (cn.Execute(QStringLiteral("INSERT INTO [DatiIVA] ([Anno], [Mese], [clientName], [hWnd]) "
                                          "VALUES (?, ?, ?, ?) ON CONFLICT DO NOTHING"),
                           {vAnno, vMese, mrc::clientID, Variant(m_hWnd)}) == 0)
                return occupato = true, -1;
            if (salvato != 0)
                cn.Execute(QStringLiteral("DELETE FROM [DatiIVA] WHERE [Anno] = ? AND [Mese] = ?"),
                           {vAnno, Variant(qint32(salvato))});
            return 0;
        }
        // Reached when the month is unchanged. The stamp is compared just if the record could be
        // locked; a result of 1 means that it differs from this workstation and window, 0 that
        // there is nothing to ask about.
        return m_dati->BloccaRecord(stampo, vAnno, vMese) && modRavoServer::RecordVariato(stampo, mrc::clientID, m_hWnd)
                   ? 1
                   : 0;
    };
    EsitoSovrascrittura esito = EsitoSovrascrittura::NonSalvato;
    try {
        esito = ConfermaSovrascritturaRecord(cn, verifica, [&] {
            bool nessuno = false;
            m_dati->SalvaRecord(vAnno, vMese, v, mrc::clientID, m_hWnd, nessuno, true);
            return true;
        });
    } catch (const std::exception& e) {
        // Reports the failure here and sets m_motivoMostrato, so that the caller restores the grid
        // without adding its general message.
        Beep();
        MsgBox(MotivoErrore(e), vbInformation, kCaption);
        m_motivoMostrato = true;
        return false;
    }
    if (esito == EsitoSovrascrittura::Salvato) {
        // The stored month moves on after a successful save and not before. Were it set earlier, a
        // failed move would leave m_mesi naming a month that the database does not hold for this
        // row.
        m_mesi[size_t(indiceRiga)] = mese;
        return true;
    }
    if (occupato) {
        // Held by a row of this grid, or stored meanwhile by another workstation.
        const bool inGriglia = std::find(m_mesi.begin(), m_mesi.end(), mese) != m_mesi.end();
        QString testo = Modalita() == QLatin1Char('0') ? QStringLiteral("Il mese indicato è già presente nella tabella")
                                                       : QStringLiteral("Il trimestre indicato è già presente nella tabella");
        if (!inGriglia)
            testo += QStringLiteral(": un'altra postazione lo ha memorizzato per prima. Scegliere di nuovo l'anno "
                                    "per vedere i moduli memorizzati.");
        Beep();
        MsgBox(testo, vbExclamation, kCaption);
        m_motivoMostrato = true;
        return false;
    }
    Cancel = esito == EsitoSovrascrittura::Rifiutato;
    return false;
}

// Opens the detail window for row r, or for a new module when r is 0. Returns the number of the
// grid row that holds the result, or 0 when the user did not confirm. The callers read the new
// values from the grid afterwards, not from the editor.
int frmDatiIVA::Editor(int r) {
    mcr::MousePointerClessidra();
    frmDatiIVADettagli e(this);
    e.objFormPadre = this;
    e.txtAnno->setText(cmbAnno->currentText());
    e.lblModalitaLiquidazione->setText(lblModalitaLiquidazione->text());
    if (r > 0) {
        e.setRigo(r);
        const float m = mcr::ConvertiInSingle(Variant(vsIVA->TextMatrix(r, 0)));
        // Months are shown with two digits, so 3 becomes "03". A value outside 1 to 12, such as
        // the 0 shown for a null month, leaves both the number and the name empty.
        e.txtMese->setText(m >= 1 && m <= 12 ? QStringLiteral("%1").arg(int(m), 2, 10, QLatin1Char('0')) : QString());
        e.txtDesMese->setText(e.txtMese->text().isEmpty() ? QString() : mcr::NomeMese(Variant(int(m))));
        // Quarters count from 1 and list entries from 0: quarter 4 selects index 3, and 0 gives
        // -1, which is no selection.
        e.cmbTrimestre->setCurrentIndex(int(mcr::ConvertiInSingle(Variant(vsIVA->TextMatrix(r, 1)))) - 1);
        e.chkSubfornitura->setChecked(mcr::ConvertiInLong(Variant(vsIVA->TextMatrix(r, 2))) != 0);
        const QString ev = vsIVA->TextMatrix(r, 3);
        // Maps the stored codes to list positions: "1" is entry 1, "9" is entry 2 and anything
        // else entry 0.
        e.cmbEventiEccezionali->setCurrentIndex(ev == QLatin1String("1") ? 1 : ev == QLatin1String("9") ? 2 : 0);
        for (int c = 0; c < 15; ++c)
            e.txtImporto[size_t(c)]->SetText(mcr::FormattaImporto(Variant(vsIVA->TextMatrix(r, 4 + c))));
    }
    // Called after the fields are filled, for new and existing modules alike. The totals are
    // refreshed just for an existing row, which has amounts to add up.
    e.SetStatoControlli();
    if (r > 0) e.AggiornaTotali();
    mcr::MousePointerDefault();
    MostraEditor(e);
    return e.premutoOk ? e.indiceRigaModificata : 0;
}

// Adds a module in two steps: the editor supplies a new grid row, then Salva_Record stores it. If
// storing fails, the row is taken out again from both the grid and m_mesi.
void frmDatiIVA::NuovoModulo() {
    if (cmbAnno->currentText().isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("Selezionare l'anno"), vbInformation, kCaption);
        return;
    }
    const int r = Editor(0);
    if (r <= 0) return;
    // The matching entry for the new row, which must therefore be the last one in the grid. The 0
    // makes Salva_Record treat it as not stored yet. It has to be pushed before that call, which
    // reads m_mesi at this row.
    m_mesi.push_back(0);
    bool Cancel = false;
    // Cleared before each save, since a value left from an earlier failure would suppress the
    // general message below.
    m_motivoMostrato = false;
    if (Salva_Record(Cancel, r)) return;
    // The grid shows what is stored: the new row goes.
    vsIVA->RemoveItem(r);
    m_mesi.erase(m_mesi.begin() + r);
    if (m_motivoMostrato) return;
    Beep();
    MsgBox(QStringLiteral("Errore durante il salvataggio dei dati."), vbInformation, kCaption);
}

// Edits the selected row in place and stores it. m_mesi needs no repair after a failure, because
// Salva_Record changes it on success alone.
void frmDatiIVA::ModificaModulo() {
    if (vsIVA->SelectedRows().empty() || vsIVA->Rows() < 2) {
        Beep();
        MsgBox(QStringLiteral("Attenzione selezionare la riga da modificare."), vbExclamation, kCaption);
        return;
    }
    // The current row is preferred; if it is the heading or none, the first selected row is used.
    const int corrente = vsIVA->Row() > 0 ? vsIVA->Row() : vsIVA->SelectedRows().front();
    // The cells are copied before the editor opens, because after it they hold the new values and
    // the old ones could not be put back when the save fails.
    QStringList prima;
    for (int c = 0; c < vsIVA->Cols(); ++c) prima << vsIVA->TextMatrix(corrente, c);
    const int r = Editor(corrente);
    if (r <= 0) return;
    bool Cancel = false;
    m_motivoMostrato = false;
    if (Salva_Record(Cancel, r)) return;
    // The grid shows what is stored: the row as it was.
    for (int c = 0; c < vsIVA->Cols(); ++c) vsIVA->setTextMatrix(r, c, prima.value(c));
    if (m_motivoMostrato) return;
    Beep();
    MsgBox(QStringLiteral("Errore durante il salvataggio dei dati."), vbInformation, kCaption);
}

// Deletes the record first and touches the grid after that. When no record was deleted, the row
// and its m_mesi entry both stay.
void frmDatiIVA::CancellaModulo() {
    const int r = vsIVA->FirstSelectedRow();
    if (r <= 0) return;
    const double cancellati = m_dati->CancellaRecord(Variant(qint32(mcr::ConvertiInLong(Variant(cmbAnno->currentText())))),
                                                     Variant(qint32(mcr::ConvertiInLong(Variant(vsIVA->TextMatrix(r, 0))))));
    if (cancellati < 1) return;
    vsIVA->RemoveItem(r);
    m_mesi.erase(m_mesi.begin() + r);
    // Selects the row that moved up into the gap, or the new last row if the last one was deleted.
    // With rows 1 to 3, deleting row 3 leaves Rows() at 3, and min(3, 2) selects row 2. With the
    // heading alone left the result is 0 and nothing is selected.
    const int dopo = std::min(r, vsIVA->Rows() - 1);
    if (dopo > 0) vsIVA->Select(dopo, 0, dopo, vsIVA->Cols() - 1);
}

// Sorts by reading the rows out, ordering them and filling the grid again. Sorting the grid alone
// would break its link with m_mesi, and a later save could then act on another module's month.
void frmDatiIVA::OrdinaGriglia(int colonna) {
    std::vector<RigaModuloIVA> righe;
    for (int r = 1; r < vsIVA->Rows(); ++r) {
        RigaModuloIVA celle;
        for (int c = 0; c < vsIVA->Cols(); ++c) celle << vsIVA->TextMatrix(r, c);
        // The stored month rides along in a last cell.
        celle << QString::number(m_mesi[size_t(r)]);
        righe.push_back(celle);
    }
    FileDatiIVA::OrdinaRighe(righe, colonna);
    vsIVA->setVisible(false);
    vsIVA->Clear();
    m_mesi.assign(1, 0);
    // Takes the extra cell off each row again and rebuilds m_mesi in the sorted order. This must
    // come before AppendRows, so that the grid receives its own columns and nothing more.
    for (RigaModuloIVA& r : righe) m_mesi.push_back(r.takeLast().toInt());
    vsIVA->AppendRows(righe);
    vsIVA->setVisible(true);
}

// The number is read again from the settings when the dialog reports a change, so the box shows
// what is stored and not what was typed.
void frmDatiIVA::ModificaProgressivo() {
    if (ChiediProgressivo(*m_riferimenti, FileDatiIVA::kChiaveProgressivo, kCaption)) LeggiProgressivo();
}

void frmDatiIVA::EsportaCSV() { mrc::EsportaGrigliaCSV(vsIVA, this); }

// ---- The file ----

qint32 frmDatiIVA::GetProgressivoInvio() { return mcr::ConvertiInLong(Variant(txtProgressivoInvioGlobale->text())) + 1; }

QString frmDatiIVA::NomeProposto() { return NomeFileProposto(m_dati->cn, QStringLiteral("_LI_"), GetProgressivoInvio()); }

// Copies the header fields into a plain structure, so that the file writer does not depend on the
// controls.
FrontespizioDatiIVA frmDatiIVA::Frontespizio() const {
    FrontespizioDatiIVA f;
    f.codiceFiscaleDichiarante = txtCodiceFiscaleDichiarante->text();
    // The code is taken from the first two characters of the list text, trimmed, so the entries
    // have to begin with it.
    f.codiceCarica = cmbCodiceCarica->currentText().left(2).trimmed();
    f.codiceFiscaleSoggetto = txtCodiceFiscaleSoggetto->text();
    f.anno = cmbAnno->currentText();
    f.trimestre = qint16(cmbPeriodo->currentIndex());
    // digitValue() is -1 for a character that is not a digit; the mode then falls back to 0,
    // monthly.
    f.modalita = Modalita().digitValue() < 0 ? 0 : Modalita().digitValue();
    f.partitaIVA = txtPartitaIVASoggetto->text();
    f.codiceFiscaleSocieta = txtCodiceFiscaleDichiaranteSocieta->text();
    f.firmaDichiarazione = chkFirmaDichiarazione->isChecked();
    f.codFiscIntermediario = txtCodFiscIntermediario->text();
    // An index of -1, which means no selection, is passed on as 0, the "not specified" entry.
    f.impegno = qint16(std::max(0, cmbImpegnoTrasmettere->currentIndex()));
    f.dataImpegno = txtDataImpegno->Text();
    f.firmaIntermediario = chkFirmaIntermediario->isChecked();
    f.flagConferma = chkFlagConferma->isChecked();
    return f;
}

// Copies the rows as displayed, from row 1 because row 0 is the heading. Unlike the rows built in
// OrdinaGriglia, these do not carry the stored month.
std::vector<RigaModuloIVA> frmDatiIVA::Righe() const {
    std::vector<RigaModuloIVA> righe;
    for (int r = 1; r < vsIVA->Rows(); ++r) {
        RigaModuloIVA celle;
        for (int c = 0; c < vsIVA->Cols(); ++c) celle << vsIVA->TextMatrix(r, c);
        righe.push_back(celle);
    }
    return righe;
}

// Generates the telematic file: checks the fields, asks for a name, sorts the rows, writes and
// reports the outcome. Giving up in the file dialog ends it before the grid is reordered or the
// writer called.
void frmDatiIVA::Elabora() {
    if (!Verifica_campi_obbligatori()) return;
    QString stampe = mrc::PathApplicazione() + QStringLiteral("/Stampe");
    QString temp = mrc::PathApplicazione() + QStringLiteral("/Temp");
    mcr::CreaCartella(stampe);
    const QString nome = ScegliNomeFile(stampe, NomeProposto());
    if (nome.isEmpty()) return;
    mcr::CreaCartella(temp);
    const QString report = temp + QStringLiteral("/SegnalazioniGenerazioneFileTelematico.txt");
    MsgBar(QStringLiteral("Generazione file telematico."), 0);
    // Sorts on the month column before Righe() copies the grid, because the modules reach the
    // writer in grid order.
    OrdinaGriglia(0);
    qint16 anomalie = 0;
    QString errore;
    const bool ok = m_file.MakeFornitura(nome, Frontespizio(), Righe(), GetProgressivoInvio(), anomalie, report, errore);
    // Read again whether or not the writer succeeded, so that the box agrees with the stored
    // number and the next name proposed follows from it.
    LeggiProgressivo();
    MsgBar(QString(), 0);
    AvvisaEsitoGenerazione(ok, errore, anomalie, QStringLiteral("comunicazione periodica IVA"), kCaption, report);
}

// ---- The print ----

QString frmDatiIVA::QueryStampa(QChar modalita, const QString& anno, qint16 trimestre) {
    // The mode is known here: each kind gets plain SQL in place of Jet's iif.
    const QString mese = modalita == QLatin1Char('0') ? QStringLiteral("CAST([DatiIVA].[Mese] AS VARCHAR(2))")
                                                      : QStringLiteral("''");
    // The printed quarter depends on the mode. For quarter 4, mode 2 prints 4, mode 1 prints 5,
    // and mode 0 prints nothing here because the month is printed instead.
    const QString trim = modalita == QLatin1Char('2')   ? QStringLiteral("CAST([DatiIVA].[Trimestre] AS VARCHAR(2))")
                         : modalita == QLatin1Char('1') ? QStringLiteral("CASE WHEN [DatiIVA].[Trimestre] = 4 THEN '5' "
                                                                         "ELSE CAST([DatiIVA].[Trimestre] AS VARCHAR(2)) END")
                                                        : QStringLiteral("''");
    // The three texts go into a single arg() call, which replaces all the markers in one pass. The
    // column names strMese and strTrimestre are the same in every mode, so one report layout
    // serves them all.
    QString sql = QStringLiteral("SELECT '%1' AS ModalitaLiquidazione, %2 AS strMese, %3 AS strTrimestre, "
                                 "[DatiIVA].[Anno], [DatiIVA].[Mese], [DatiIVA].[Trimestre], [DatiIVA].[Subfornitura], "
                                 "[DatiIVA].[EventiEccezionali]")
                      .arg(modalita.isDigit() ? QString(modalita) : QStringLiteral("0"), mese, trim);
    for (const char* c : kImporti) sql += QStringLiteral(", [DatiIVA].[%1]").arg(QLatin1String(c));
    // Year and quarter are turned into numbers before they enter the SQL text. The filter uses the
    // stored quarter, so the 5 printed in mode 1 does not affect which records are found, and a
    // monthly company gets the months of that quarter in order.
    sql += QStringLiteral(" FROM [DatiIVA] WHERE (([DatiIVA].[Anno] = %1) AND ([DatiIVA].[Trimestre] = %2)) "
                          "ORDER BY [DatiIVA].[Anno], [DatiIVA].[Mese]")
               .arg(mcr::ImportoSQL(Variant(qint32(mcr::ConvertiInLong(Variant(anno))))),
                    mcr::ImportoSQL(Variant(qint32(trimestre))));
    return sql;
}

void frmDatiIVA::Stampa() {
    if (!Verifica_campi_obbligatori()) return;
    // The list index starts at 0 while the stored quarters start at 1: "Terzo trimestre" has index
    // 2 and is queried as 3.
    StampaModello(cmbAnno->currentText(), qint16(cmbPeriodo->currentIndex() + 1));
}

// Passes the report its header values as parameters and its modules through the query. The header
// comes from the controls as they stand, including changes not yet stored in the settings.
void frmDatiIVA::StampaModello(const QString& anno, qint16 trimestre) {
    const QString data = TestoDataCampo(txtDataImpegno);
    const int impegno = cmbImpegnoTrasmettere->currentIndex();
    // Empty text leaves a box blank on the form: it is sent for an unticked signature, for a
    // commitment at entry 0 and for a missing date, which must not reach FormatDataFornitura.
    std::vector<Parametro> parametri = {
        {QStringLiteral("@CFSoggetto"), txtCodiceFiscaleSoggetto->text()},
        {QStringLiteral("@PIContribuente"), txtPartitaIVASoggetto->text()},
        {QStringLiteral("@Anno"), cmbAnno->currentText()},
        {QStringLiteral("@CFDichiarante"), txtCodiceFiscaleDichiarante->text()},
        {QStringLiteral("@CFDichiaranteSocieta"), txtCodiceFiscaleDichiaranteSocieta->text()},
        {QStringLiteral("@Carica"), cmbCodiceCarica->currentText().left(2).trimmed()},
        {QStringLiteral("@Firma"), chkFirmaDichiarazione->isChecked() ? QStringLiteral("x") : QString()},
        {QStringLiteral("@CFIncaricato"), txtCodFiscIntermediario->text()},
        {QStringLiteral("@ImpegnoPresentazione"), impegno > 0 ? QString::number(impegno) : QString()},
        {QStringLiteral("@FirmaIncaricato"), chkFirmaIntermediario->isChecked() ? QStringLiteral("x") : QString()},
        {QStringLiteral("@DataImpegno"), data.isEmpty() ? QString() : FileDatiIVA::FormatDataFornitura(Variant(data))}};
    std::vector<Formato> formati;
    for (const char* c : kCampiImporto) formati.push_back({QString::fromLatin1(c), mrc::GetFormatoNumero(2)});
    StampaReport(QStringLiteral("STAMPA MODELLO IVA 2017"), QStringLiteral("/Stampa modello IVA 2017.xml"),
                 QueryStampa(Modalita(), anno, trimestre), parametri, formati);
}

} // namespace ravo::client
