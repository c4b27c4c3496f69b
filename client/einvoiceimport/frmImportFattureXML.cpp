/*
 * Collects the parameters for importing purchase invoices in XML form, from a single file or a
 * folder, and keeps them between sessions. The constructor creates the services, builds the
 * controls, wires them and then loads the saved settings, filling gaps from the general
 * references. Each code field passes through Verifica, which looks the code up, normalises it and
 * writes its description; F4 and F3 open a list or a linked window for the same field. Causals and
 * sub-accounts are addressed by index, and keys, captions, fields and labels share that index.
 * Closing by either route writes the settings once, in one transaction.
 */
#include "frmImportFattureXML.h"
#include "frmImportFattureXMLOpzioni.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FormRegistry.h"
#include "controls/StatusBar.h"
#include "controls/modRavoClientFinestre.h"
#include "core/clsRiferimentiStandard.h"
#include "einvoice/modFattureXML.h"
#include "fields/BarraRecord.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "duedates/clsElaboraFatture.h"
#include "duedates/clsScadenze.h"
#include "einvoice/ServiziImportPropri.h"
#include "einvoice/clsImportFattureXML.h"
#include "einvoice/frmTrascodifiche.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPianoConti.h"
#include "journal/clsPrimaNota.h"
#include "registry/clsBanche.h"
#include "registry/clsClientiFornitori.h"
#include "registry/clsCodiciIva.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsProgrNumerazione.h"
#include "telematics/clsTrascodifiche.h"
#include "registry/clsAnagraficaListini.h"
#include "registry/clsNazioni.h"
#include "registry/clsPagamenti.h"
#include "runtime/VbRuntime.h"
#include "setup/clsTabRiferimenti.h"
#include "ui/UserInterface.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QLayout>
#include <QToolBar>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

// Opens the lookup list that belongs to the kind of field, filtered by the text already typed, and
// returns the chosen code as text. It is replaceable, and F4 takes an unset function as no choice.
std::function<QString(frmImportFattureXML::Lista, const QString&)> frmImportFattureXML::ApriLista =
    [](Lista lista, const QString& filtro) {
        // Used when the application has no shared lookup object; being static it is built once and
        // kept for later calls.
        static clsF4Ravo propria;
        clsF4Ravo& f4 = mrc::objF4 ? *mrc::objF4 : propria;
        const Variant ordine(qint16(1));
        Variant testo(filtro);
        Variant scelta;
        // Marks a search as running for as long as the list is open. It has to be cleared on both
        // ways out, normal and by exception.
        mfc::RicercaF4InCorso = true;
        try {
            switch (lista) {
            case Lista::Causale: scelta = f4.F4_CausaliContabili(testo, ordine); break;
            case Lista::Sottoconto: scelta = f4.F4_PianoDeiConti(testo, ordine); break;
            case Lista::Nazione: scelta = f4.F4_Nazioni(testo, ordine); break;
            case Lista::Pagamento: scelta = f4.F4_Pagamenti(testo, ordine); break;
            case Lista::Listino: scelta = f4.F4_AnagraficaListini(testo, ordine); break;
            }
        } catch (...) {
            // Without this a failed list would leave the flag set for the whole application; the
            // exception then goes on to the caller.
            mfc::RicercaF4InCorso = false;
            throw;
        }
        mfc::RicercaF4InCorso = false;
        // An empty or null result means nothing was chosen and becomes an empty text.
        return scelta.isEmpty() || scelta.isNull() ? QString() : vb::AsText(scelta);
    };

// The current day comes through a replaceable function, so the proposal of the series does not
// depend directly on the system clock.
std::function<QDate()> frmImportFattureXML::Oggi = [] { return QDate::currentDate(); };

// The window lives on the stack and is destroyed when the call returns.
std::function<void(const QString&, const QString&, const QStringList&)> frmImportFattureXML::FinestraTrascodifiche =
    [](const QString& codice, const QString& ragioneSociale, const QStringList& codici) {
        frmTrascodifiche f;
        f.RichiamaPerImport(codice, ragioneSociale, codici);
    };

namespace {

const QString kCaption = QStringLiteral("Importazione fatture di acquisto in formato XML");
// Goes before every key read or written here: "codice nazione" is stored as "Import fatture XML:
// codice nazione". Changing the prefix or a key would detach the values already saved.
const QString kPrefisso = QStringLiteral("Import fatture XML: ");

// The settings keys of the causals and sub-accounts, by index.
const char* const kChiaviCausali[9] = {"caucont fatture",          "caucont note credito",       "caucont annot acquisti fatt",
                                       "caucont annot vendite fatt", "caucont rilev costo fatt",  "caucont annot acquisti nc",
                                       "caucont annot vendite nc",  "caucont rilev costo nc",     "caucont fatture prof"};
// The position is the index of txtSottoconto, and numbers such as 0 for suppliers or 5 for
// customers are used directly in the code below. Entries can be added at the end but not
// reordered.
const char* const kChiaviSottoconti[11] = {"sottoconto fornitori", "iva c/acquisti",        "costi standard",
                                           "spese accessorie",     "spese bolli",           "sottoconto clienti",
                                           "transito iva",         "iva c/vendite",         "erario conto ritenute",
                                           "cassa previdenza",     "costi fatture prof"};
// Parallel to kChiaviCausali: entry i captions the field whose value is saved under key i.
const char* const kCaptionCausali[9] = {"Causale fatt.acq.",        "Causale n.acc.acq.",       "Caus. annot. fatt. acq.",
                                        "Caus. annot. fatt. vend.", "Caus. rilevaz. costo fatt.", "Caus. annot. n.c. acq.",
                                        "Caus. annot. n.c. vend.",  "Caus. rilevaz. costo n.c.", "Causale fatture prof."};
// Parallel to kChiaviSottoconti. Entries 0 and 5 have the same caption; the box around each field,
// new suppliers or new customers, tells them apart.
const char* const kCaptionSottoconti[11] = {"S/Conto RAVO",     "IVA c/acquisti",    "Costi standard",
                                            "Spese access. forn.", "Spese bolli forn.", "S/Conto RAVO",
                                            "C/Transito IVA",   "IVA c/vendite",     "Erario c/ritenute",
                                            "Cassa previdenza", "Costi fatture prof."};

// Twips of a row: caption, code, description.
constexpr int kEtichetta = 240, kCodice = 2520, kDescrizione = 3720, kRiquadro = 9000, kPasso = 360;
// The widest blocks start at 120 and are kRiquadro + 300 = 9300 wide, so they end at 9420 and
// leave 180 on the right.
constexpr int kLarghezza = 9600;


} // namespace

// The order matters: connection and services first, then frame and toolbar, event hub, controls,
// handlers, and the initial values last, since loading them runs lookups and fills fields.
frmImportFattureXML::frmImportFattureXML(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmImportFattureXML"));
    setWindowTitle(kCaption);
    setModal(true);
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    objTabRiferimenti = std::make_unique<clsTabRiferimenti>();
    objRiferimentiStandard = std::make_unique<clsRiferimentiStandard>();
    objPianoConti = std::make_unique<clsPianoConti>();
    objNazioni = std::make_unique<clsNazioni>();
    objCodiciIva = std::make_unique<clsCodiciIva>();
    // One connection for all five objects, so that their reads and the transaction of
    // SalvaImpostazioni happen on the same session.
    objTabRiferimenti->cn = objRiferimentiStandard->cn = objPianoConti->cn = objNazioni->cn = objCodiciIva->cn = cn;
    objPrimaNota = std::make_unique<clsPrimaNota>();
    m_servizi = std::make_unique<ServiziImportPropriFE>();
    // objPrimaNota must already exist here, because it is handed over by dereferencing the
    // pointer.
    m_servizi->Collega(cn, *objPrimaNota);
    // This pointer and the three set below refer to members of m_servizi. They are not owned, must
    // not be deleted and are valid as long as m_servizi is.
    objImport = &m_servizi->importFE;
    objImport->titoloFinestra = kCaption;
    objCausaliContabili = &m_servizi->causali;
    objPagamenti = &m_servizi->pagamenti;
    objAnagraficaListini = &m_servizi->listini;

    const Cornice cornice = CreaCornice(this, 0);
    vsSfondo = cornice.vsSfondo;
    m_superficie = cornice.superficie;
    stbStato = cornice.stbStato;
    // MsgBar finds the panel by this name.
    stbStato->AddPanel(QStringLiteral("pnlMessaggi"));

    acbControlli = new ActiveBar(this);
    ActiveBarBand* b = acbControlli->addBand(QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar);
    b->addTool(QStringLiteral("mnuOk"), QStringLiteral("&Importa"), QStringLiteral("Importa"))
        ->setDescription(QStringLiteral("Salva i dati"));
    b->addTool(QStringLiteral("mnuEsci"), QStringLiteral("&Esci"), QStringLiteral("Esci"))
        ->setDescription(QStringLiteral("Chiude il form"));
    b->addTool(QStringLiteral("mnuAnteprima"), QStringLiteral("Mostra solo &anteprima"),
               QStringLiteral("Mostra solo anteprima"));
    b->addTool(QStringLiteral("mnuOpzioni"), QStringLiteral("Opzioni"), QStringLiteral("Opzioni"));
    acbControlli->attach(static_cast<QWidget*>(this));

    // Must precede CollegaCampi, which registers its handlers through m_eventi.
    m_eventi = FormEvents::install(this);
    CreaControlli();
    CollegaCampi();

    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) {
        const QString& nome = t->Name();
        if (nome == QLatin1String("mnuEsci")) {
            mfc::ScaricaForm(this);
        } else if (nome == QLatin1String("mnuOk")) {
            // The field in use is validated before the run, so a code just typed is checked even
            // if the user never left the field; a refusal stops the import. The preview follows
            // the same rule.
            if (m_eventi->ValidateActiveControl()) Elabora();
        } else if (nome == QLatin1String("mnuAnteprima")) {
            if (m_eventi->ValidateActiveControl()) MostraAnteprima();
        } else if (nome == QLatin1String("mnuOpzioni")) {
            frmImportFattureXMLOpzioni::ApriOpzioni(this);
        }
    });
    m_eventi->onFormKeyPress([this](int& k) {
        // Enter starts the import from wherever the focus is. The key is cleared first so that no
        // control reacts to it as well; other keys go to the common form handler.
        if (k == 13) {
            k = 0;
            if (m_eventi->ValidateActiveControl()) Elabora();
        } else {
            mfc::KeyPressFormElabora(this, k);
        }
    });

    mrc::PosizionaAreaClient(this, vsSfondo, acbControlli);
    mrc::ImpostaScorciatoieTastiera(acbControlli);
    // The window's own tools, outside the standard table, keep a key: without it the
    // options and the preview are out of the keyboard's reach.
    mrc::ImpostaTastoProprio(acbControlli, QStringLiteral("mnuAnteprima"), QStringLiteral("Mostra solo &anteprima"),
                             {QKeySequence(QStringLiteral("Alt+A"))});
    mrc::ImpostaTastoProprio(acbControlli, QStringLiteral("mnuOpzioni"), QStringLiteral("&Opzioni"),
                             {QKeySequence(QStringLiteral("Alt+O"))});
    mfc::ImpostaControlliForm(this, 315);
    // The checks of the opening may warn and open lists; the window is not shown yet.
    const bool sospeso = mfc::SospendiImpostaFocus;
    // Codes are verified while loading, and a lookup that moved the focus would act on a window
    // still hidden. The earlier value is put back afterwards instead of a plain false, since the
    // caller may have suspended the focus itself.
    mfc::SospendiImpostaFocus = true;
    try {
        ImpostaValoriIniziali();
    } catch (const std::exception&) {
        // A failed load does not prevent the opening: the fields keep what was filled up to then,
        // and the wait cursor is cleared in case it was left on.
        ui().SetHourglass(false);
    }
    mfc::SospendiImpostaFocus = sospeso;
    tabStandard->setCurrentIndex(0);
    tabStandard2->setCurrentIndex(0);
    // Called by hand because choosing page 0 when it is already current emits no signal, and the
    // preview tool would not be set for the page.
    CambioSorgente();
    MsgBar(QString());
}

frmImportFattureXML::~frmImportFattureXML() = default;

// Builds the surface from top to bottom in twips. The variable y is the row cursor shared by the
// helper lambdas: each row moves it down by kPasso, and it is set back to 300 for each new box
// because positions are relative to the box.
void frmImportFattureXML::CreaControlli() {
    QWidget* s = m_superficie;
    int y = 0;
    // Creates one row of linked caption, code and description, stores the two fields through the
    // reference parameters and returns the label, which CollegaCampi later makes clickable.
    auto riga = [&](QWidget* padre, const QString& nomeEtichetta, const QString& caption, const QString& nomeCodice,
                    const QString& nomeDescrizione, int larghezza, int lunghezza, QLineEdit*& codice,
                    QLineEdit*& descrizione) {
        QLabel* l = dsp::Etichetta(nomeEtichetta, caption, padre, kEtichetta, y);
        dsp::Posiziona(l, kEtichetta, y + 30, kCodice - kEtichetta - 60, 255);
        dsp::Collegamento(l);
        codice = dsp::Testo(nomeCodice, padre, kCodice, y, larghezza, lunghezza);
        descrizione = dsp::Testo(nomeDescrizione, padre, kDescrizione, y, kRiquadro - kDescrizione - 240, 0);
        // The description is output alone: Verifica fills it from the code, and the user cannot
        // type in it.
        mfc::DisabilitaControllo(descrizione);
        y += kPasso;
        return l;
    };
    // A causal code has up to three characters. The size_t casts are there because the fields are
    // held in containers indexed without sign.
    auto causale = [&](QWidget* padre, int i) {
        lblCodCausale[size_t(i)] = riga(padre, QStringLiteral("lblCodCausale(%1)").arg(i), QString::fromUtf8(kCaptionCausali[i]),
                                        QStringLiteral("txtCodCausale(%1)").arg(i),
                                        QStringLiteral("txtDesCausale(%1)").arg(i), 600, 3, txtCodCausale[size_t(i)],
                                        txtDesCausale[size_t(i)]);
    };
    // Same pattern as the causals, but with up to seven characters, hence the wider code field.
    auto sottoconto = [&](QWidget* padre, int i) {
        lblSottoconto[size_t(i)] = riga(padre, QStringLiteral("lblSottoconto(%1)").arg(i),
                                        QString::fromUtf8(kCaptionSottoconti[i]), QStringLiteral("txtSottoconto(%1)").arg(i),
                                        QStringLiteral("txtDesSottoconto(%1)").arg(i), 1100, 7, txtSottoconto[size_t(i)],
                                        txtDesSottoconto[size_t(i)]);
    };
    // The new page becomes a child of its tab widget, which then owns it.
    auto pagina = [](QTabWidget* tab, const QString& caption) {
        auto* p = new QWidget(tab);
        tab->addTab(p, caption);
        return p;
    };

    // The parameters.
    tabStandard2 = new QTabWidget(s);
    tabStandard2->setObjectName(QStringLiteral("tabStandard2"));
    QWidget* standard = pagina(tabStandard2, QStringLiteral("Parametri fatture standard"));
    QWidget* reverse = pagina(tabStandard2, QStringLiteral("Parametri fatture Reverse Charge"));
    QWidget* professionisti = pagina(tabStandard2, QStringLiteral("Parametri fatture professionisti"));

    // The height counts seven rows: two causals, four sub-accounts and the check box, so 300 + 7 *
    // 360 + 60 = 2880. Adding a row means raising the 7 here and in topFornitori.
    GroupBox* fraStandard = dsp::Riquadro(QStringLiteral("fraStandard"),
                                          QStringLiteral("Dati standard per i movimenti di prima nota generati"), standard,
                                          120, 60, kRiquadro, 300 + 7 * kPasso + 60);
    y = 300;
    causale(fraStandard, 0);
    causale(fraStandard, 1);
    for (int i = 1; i <= 4; ++i) sottoconto(fraStandard, i);
    chkContropartiteFornitore = dsp::Casella(
        QStringLiteral("chkContropartiteFornitore"),
        QStringLiteral("Trascodifica le contropartite indicate dal fornitore (standard AssoSoftware)"), fraStandard,
        kEtichetta, y, kRiquadro - 480);
    // Top margin 60, the box above with its 2880, and a gap of 120 give 3060.
    const int topFornitori = 60 + 300 + 7 * kPasso + 60 + 120;
    GroupBox* fraFornitori = dsp::Riquadro(QStringLiteral("fraFornitori"), QStringLiteral("Dati per i nuovi fornitori creati"),
                                           standard, 120, topFornitori, kRiquadro, 300 + 4 * kPasso + 60);
    // Back to the first row: this box has its own coordinates.
    y = 300;
    sottoconto(fraFornitori, 0);
    lblNazione = riga(fraFornitori, QStringLiteral("lblNazione"), QStringLiteral("Codice nazione"),
                      QStringLiteral("txtCodiceNazione"), QStringLiteral("txtDesNazione"), 600, 3, txtCodiceNazione,
                      txtDesNazione);
    lblNumListino = riga(fraFornitori, QStringLiteral("lblNumListino"), QStringLiteral("Num. listino"),
                         QStringLiteral("txtNumeroListino"), QStringLiteral("txtDesListino"), 600, 3, txtNumeroListino,
                         txtDesListino);
    lblCodicePagamento = riga(fraFornitori, QStringLiteral("lblCodicePagamento"), QStringLiteral("Cod. pagamento"),
                              QStringLiteral("txtCodicePagamento"), QStringLiteral("txtDesPagamento"), 600, 3,
                              txtCodicePagamento, txtDesPagamento);
    // The first page sets the height for all: 3060 + 300 + 4 * 360 + 60 + 60 = 4920. The reverse
    // charge page ends at 900 + 3600 = 4500 and fits within it.
    const int altezzaPagine = topFornitori + 300 + 4 * kPasso + 60 + 60;

    GroupBox* fraClienti = dsp::Riquadro(QStringLiteral("fraClienti"), QStringLiteral("Dati per i nuovi clienti creati"),
                                         reverse, 120, 60, kRiquadro, 300 + kPasso + 60);
    y = 300;
    sottoconto(fraClienti, 5);
    // Nine rows: six causals, two sub-accounts and the series. The top, 60 + 300 + 360 + 60 + 120
    // = 900, follows from the one-row box above it.
    GroupBox* fraReverse = dsp::Riquadro(
        QStringLiteral("fraReverseCharge"), QStringLiteral("Dati per i movimenti di prima nota generati con Reverse Charge"),
        reverse, 120, 60 + 300 + kPasso + 60 + 120, kRiquadro, 300 + 9 * kPasso + 60);
    y = 300;
    for (int i = 2; i <= 7; ++i) causale(fraReverse, i);
    sottoconto(fraReverse, 6);
    sottoconto(fraReverse, 7);
    // Built without the riga helper because the series has no description field beside it.
    QLabel* lblSerie = dsp::Etichetta(QStringLiteral("lblSerieDocVendite"), QStringLiteral("Serie num. su vend."), fraReverse,
                                      kEtichetta, y);
    dsp::Posiziona(lblSerie, kEtichetta, y + 30, kCodice - kEtichetta - 60, 255);
    txtSerieDocVendite = dsp::Testo(QStringLiteral("txtSerieDocVendite"), fraReverse, kCodice, y, 1100, 10);

    GroupBox* fraProfessionisti = dsp::Riquadro(
        QStringLiteral("fraProfessionisti"),
        QStringLiteral("Dati standard per i movimenti di prima nota generati per fatture da professionisti"), professionisti,
        120, 60, kRiquadro, 300 + 4 * kPasso + 60);
    y = 300;
    causale(fraProfessionisti, 8);
    for (int i = 8; i <= 10; ++i) sottoconto(fraProfessionisti, i);

    const int altezzaParametri = altezzaPagine + 420;
    dsp::Posiziona(tabStandard2, 120, 60, kRiquadro + 300, altezzaParametri);

    // The source.
    const int topSorgente = 60 + altezzaParametri + 120;
    tabStandard = new QTabWidget(s);
    tabStandard->setObjectName(QStringLiteral("tabStandard"));
    QWidget* singolo = pagina(tabStandard, QStringLiteral("Singolo file"));
    QWidget* cartella = pagina(tabStandard, QStringLiteral("Cartella"));
    // A path on its page: its label, its text and the browse button at its end.
    auto percorso = [this](QWidget* p, const QString& etichetta, const QString& caption, const QString& testo,
                           const QString& pulsante, QLineEdit*& campo, QPushButton*& sfoglia) {
        QLabel* l = dsp::Etichetta(etichetta, caption, p, kEtichetta, 120);
        dsp::Posiziona(l, kEtichetta, 150, kCodice - kEtichetta - 60, 255);
        // The field is 9000 - 2520 - 600 = 5880 wide and ends at 8400; the button begins at 8460,
        // leaving 60 between them.
        campo = dsp::Testo(testo, p, kCodice, 120, kRiquadro - kCodice - 600, 0);
        sfoglia = new QPushButton(p);
        sfoglia->setObjectName(pulsante);
        sfoglia->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        sfoglia->setToolTip(QStringLiteral("Sfoglia"));
        dsp::Posiziona(sfoglia, kRiquadro - 540, 120, 375, 315);
    };
    percorso(singolo, QStringLiteral("lblNomeFile"), QStringLiteral("Nome file XML/P7M"), QStringLiteral("txtNomeFile"),
             QStringLiteral("cmdSfoglia"), txtNomeFile, cmdSfoglia);
    chkShowAllegati = dsp::Casella(QStringLiteral("chkShowAllegati"), QStringLiteral("Mostra allegati"), singolo, kCodice,
                                   120 + kPasso + 60, 2400);
    lblReverseCharge = new QLabel(QStringLiteral("Fattura con Reverse Charge"), singolo);
    lblReverseCharge->setObjectName(QStringLiteral("lblReverseCharge"));
    lblReverseCharge->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold"));
    dsp::Posiziona(lblReverseCharge, kCodice + 2640, 120 + kPasso + 90, 3600, 255);
    // Starts hidden, as no file has been named yet.
    lblReverseCharge->setVisible(false);
    percorso(cartella, QStringLiteral("lblCartella"), QStringLiteral("Cartella"), QStringLiteral("txtCartella"),
             QStringLiteral("cmdSfogliaCartella"), txtCartella, cmdSfogliaCartella);
    const int altezzaSorgente = 120 + 2 * kPasso + 240 + 420;
    dsp::Posiziona(tabStandard, 120, topSorgente, kRiquadro + 300, altezzaSorgente);

    // The posting date.
    const int topData = topSorgente + altezzaSorgente + 120;
    GroupBox* fraData = dsp::Riquadro(QStringLiteral("fraDataContabilizzazione"), QStringLiteral("Data contabilizzazione"),
                                      s, 120, topData, kRiquadro + 300, 300 + kPasso + 120);
    // The position of each option is also the value saved under "data contabilizzazione" (0, 1 or
    // 2), so the order is part of the stored data.
    const char* const opzioni[3] = {"Data fattura", "Data arrivo fattura", "Alla data"};
    const int sinistra[3] = {kEtichetta, 2280, 4800};
    const int larghezze[3] = {1900, 2400, 1300};
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QString::fromUtf8(opzioni[i]), fraData);
        o->setObjectName(QStringLiteral("optDataContabilizzazione(%1)").arg(i));
        dsp::Posiziona(o, sinistra[i], 330, larghezze[i], 255);
        optDataContabilizzazione[size_t(i)] = o;
    }
    txtDataContabilizzazione = new TextBoxDate(fraData);
    txtDataContabilizzazione->setObjectName(QStringLiteral("txtDataContabilizzazione"));
    dsp::Posiziona(txtDataContabilizzazione, 6180, 300, 1500);

    // With the date box at 5520 + 1500 + 120 = 7140 the surface is 7140 + 300 + 360 + 120 + 120 =
    // 8040 high.
    const int altezza = topData + 300 + kPasso + 120 + 120;
    m_superficie->resize(mrc::TwipInPixel(kLarghezza), mrc::TwipInPixel(altezza));
    // The minimum keeps the surface at its full size when showEvent gives the window less room
    // than that on a small screen.
    m_superficie->setMinimumSize(m_superficie->size());
}

// Gives a control its help text on entry. Highlighting, and its removal on leaving, applies to
// line edits; check boxes and radio buttons just show the text.
void frmImportFattureXML::Suggerimento(QWidget* campo, const QString& testo) {
    m_eventi->onGotFocus(campo, [this, campo, testo] {
        if (qobject_cast<QLineEdit*>(campo)) mrc::EvidenziaCampo(campo);
        MsgBar(testo);
    });
    if (qobject_cast<QLineEdit*>(campo)) m_eventi->onLostFocus(campo, [campo] { mrc::RipristinaCampo(campo); });
}

// Connects the controls built by CreaControlli. All code fields get the same handlers, and the
// kind of each is worked out later by ListaDi from the field itself.
void frmImportFattureXML::CollegaCampi() {
    std::vector<std::pair<QLineEdit*, QLabel*>> codici;
    for (size_t i = 0; i < txtCodCausale.size(); ++i) codici.emplace_back(txtCodCausale[i], lblCodCausale[i]);
    for (size_t i = 0; i < txtSottoconto.size(); ++i) codici.emplace_back(txtSottoconto[i], lblSottoconto[i]);
    codici.emplace_back(txtCodiceNazione, lblNazione);
    codici.emplace_back(txtCodicePagamento, lblCodicePagamento);
    codici.emplace_back(txtNumeroListino, lblNumListino);
    for (auto [campo, etichetta] : codici) {
        // A plain copy, because a lambda cannot capture a name of a structured binding before
        // C++20.
        QLineEdit* c = campo;
        m_eventi->onKeyDown(c, [this, c](int& KeyCode, int Shift) {
            // With a modifier held the key is left alone, so that Alt+F4 still closes the window
            // instead of opening a list.
            if (Shift != 0) return;
            if (KeyCode == vbkey::vbKeyF4) {
                // Cleared before the list opens, so the same key press is not handled again
                // elsewhere.
                KeyCode = 0;
                F4(c);
            } else if (KeyCode == vbkey::vbKeyF3 && (c == txtCodiceNazione || c == txtCodicePagamento ||
                                                     c == txtNumeroListino)) {
                KeyCode = 0;
                F3(c);
            }
        });
        // A click on the caption does the same as F4 in its field.
        m_eventi->onClick(etichetta, [this, c] { F4(c); });
        // Cancel set to true by the lookup refuses the value, and the focus stays in the field.
        m_eventi->onValidate(c, [this, c](bool& Cancel) { Verifica(c, Cancel); });
    }
    // Causals and sub-accounts use their own caption as help text; the fields below have longer
    // ones that also name the F3 key.
    for (size_t i = 0; i < txtCodCausale.size(); ++i) Suggerimento(txtCodCausale[i], lblCodCausale[i]->text());
    for (size_t i = 0; i < txtSottoconto.size(); ++i) Suggerimento(txtSottoconto[i], lblSottoconto[i]->text());
    Suggerimento(txtCodiceNazione, QStringLiteral(" Codice nazione (F4 per lista) (F3 per nuovo codice)"));
    Suggerimento(txtCodicePagamento, QStringLiteral(" Codice pagamento abituale (F4 per lista) (F3 per nuovo codice)"));
    Suggerimento(txtNumeroListino,
                 QStringLiteral(" Numero del listino associato al cliente/fornitore (F4 per lista) (F3 per nuovo codice)"));
    Suggerimento(txtSerieDocVendite,
                 QStringLiteral(" Indicare la serie del documento attribuita nell'annotazione sul registro vendite."));
    // Entering the empty series proposes it again from the current causal.
    m_eventi->onGotFocus(txtSerieDocVendite, [this] {
        // The handler does the highlight and the hint itself, along with the proposal.
        mrc::EvidenziaCampo(txtSerieDocVendite);
        MsgBar(QStringLiteral(" Indicare la serie del documento attribuita nell'annotazione sul registro vendite."));
        // The test keeps a series the user has typed: just an empty field receives the proposal.
        if (txtSerieDocVendite->text().isEmpty()) PropostaSerie();
    });
    m_eventi->onValidate(txtSerieDocVendite, [this](bool&) {
        if (!txtSerieDocVendite->text().isEmpty()) txtSerieDocVendite->setText(txtSerieDocVendite->text().toUpper());
    });
    Suggerimento(txtNomeFile, QStringLiteral("Indicare il nome del file fattura in formato XML da importare"));
    // Leaving the field is the moment at which the path is complete, so the reverse charge mark is
    // brought up to date here and not at each character.
    m_eventi->onLostFocus(txtNomeFile, [this] {
        mrc::RipristinaCampo(txtNomeFile);
        AggiornaIndicatoreReverseCharge();
    });
    Suggerimento(txtCartella, QStringLiteral("Indicare il nome della cartella con i file XML da importare"));
    Suggerimento(chkShowAllegati, QStringLiteral("Indicare se si devono anche estrarre gli eventuali allegati presenti "
                                                 "nella fattura elettronica."));
    Suggerimento(chkContropartiteFornitore,
                 QStringLiteral("Indicare se si devono utilizzare i sottoconti indicati dal fornitore (standard "
                                "arricchimento AssoSoftware)."));
    connect(cmdSfoglia, &QPushButton::clicked, this, [this] { SfogliaFattura(); });
    connect(cmdSfogliaCartella, &QPushButton::clicked, this, [this] { SfogliaCartella(); });
    for (QRadioButton* o : optDataContabilizzazione) {
        Suggerimento(o, QStringLiteral("Indicare la data desiderata per la contabilizzazione delle fatture di acquisto"));
        // The signal is sent both by the button going off and by the one going on; testing the
        // state makes the date field change once per choice.
        connect(o, &QRadioButton::toggled, this, [this](bool acceso) {
            if (acceso) ClickDataContabilizzazione();
        });
    }
    // The date is checked on leaving the field; Cancel passes the result of the check back to the
    // event hub.
    m_eventi->onValidate(txtDataContabilizzazione,
                         [this](bool& Cancel) { mfc::ValidateData(txtDataContabilizzazione, Cancel); });
    connect(tabStandard, &QTabWidget::currentChanged, this, [this] { CambioSorgente(); });
}

// ---- Settings ----

void frmImportFattureXML::ImpostaValoriIniziali() {
    // The user's saved choices come first. The general references read next fill the gaps alone,
    // so they never replace a saved value.
    CaricaImpostazioni();
    RiferimentiImportFattureXML r;
    objTabRiferimenti->GetRiferimentiImportFattureXML(r);
    // These eight fields have a general reference to fall back on; the others stay empty when
    // nothing is saved.
    const std::pair<QLineEdit*, QString> riferimenti[] = {
        {txtCodCausale[0], r.CausFatturaForn},         {txtCodCausale[1], r.CausNotaCreditoForn},
        {txtSottoconto[1], r.SottIVACAcquisti},        {txtSottoconto[2], r.SottCostiStandard},
        {txtSottoconto[3], r.SottCostiSpeseAccessori}, {txtSottoconto[4], r.SottCostiSpeseBolli},
        {txtCodiceNazione, r.Codice_Nazione},          {txtSottoconto[0], r.SottocontoFornitori}};
    for (const auto& [campo, valore] : riferimenti) {
        // A saved code is kept even if its lookup warned about it. A filled gap has to be verified
        // here, because the check in CaricaImpostazioni ran while the field was still empty.
        if (!campo->text().isEmpty()) continue;
        campo->setText(valore);
        VerificaSenzaFocus(campo);
    }
}

// Reads the values written by SalvaImpostazioni under the same keys, then verifies the codes. The
// texts are all set before the first check, so a lookup that warns finds the form already filled.
void frmImportFattureXML::CaricaImpostazioni() {
    // The prefix is added here, so callers give the short key. The default, when not given, is an
    // empty text.
    auto leggi = [this](const QString& chiave, const QString& predefinito = QString()) {
        return vb::AsText(objRiferimentiStandard->GetRiferimentoStandard(Variant(kPrefisso + chiave), Variant(predefinito)));
    };
    auto causale = [&](int i) { txtCodCausale[size_t(i)]->setText(leggi(QString::fromLatin1(kChiaviCausali[i]))); };
    auto sottoconto = [&](int i) { txtSottoconto[size_t(i)]->setText(leggi(QString::fromLatin1(kChiaviSottoconti[i]))); };
    causale(0);
    causale(1);
    for (int i = 1; i <= 4; ++i) sottoconto(i);
    for (int i = 2; i <= 7; ++i) causale(i);
    for (int i = 5; i <= 7; ++i) sottoconto(i);
    causale(8);
    for (int i = 8; i <= 10; ++i) sottoconto(i);
    txtCodiceNazione->setText(leggi(QStringLiteral("codice nazione")));
    sottoconto(0);
    txtNumeroListino->setText(leggi(QStringLiteral("numero listino")));
    txtCodicePagamento->setText(leggi(QStringLiteral("pagamento")));

    // Just "1" switches the box on; "0", a missing setting or any other text leaves it off.
    chkShowAllegati->setChecked(leggi(QStringLiteral("mostra allegati")) == QLatin1String("1"));
    chkContropartiteFornitore->setChecked(leggi(QStringLiteral("contropartite fornitore")) == QLatin1String("1"));

    const QString opzione = leggi(QStringLiteral("data contabilizzazione"));
    // Maps the saved text to an index that is surely valid: "2" gives 2, "1" gives 1, and an empty
    // or unknown text such as "7" gives 0, the invoice date.
    const int scelta = opzione == QLatin1String("2") ? 2 : opzione == QLatin1String("1") ? 1 : 0;
    optDataContabilizzazione[size_t(scelta)]->setChecked(true);
    // A radio button that is already on sends no signal when checked again, so the state of the
    // date field is set here in any case.
    ClickDataContabilizzazione();

    // The start folder: a kind of the received-invoice folders (1-5); any other keeps the field.
    const float indice = mcr::ConvertiInSingle(objRiferimentiStandard->GetRiferimentoStandard(
        Variant(QStringLiteral("Archivio SDI: Indice directory iniziale file import prima nota")),
        Variant(QStringLiteral("1"))));
    // The limits are those of a qint16: a setting such as 40000 would not survive the conversion
    // below and is ignored.
    if (indice >= -32768 && indice <= 32767) {
        const QString cartella = modFattureXML::GetPathFattureRicevute(*objRiferimentiStandard, mrc::CodiceAziendaAttiva,
                                                                       mrc::PathArchiviAzienda, qint16(indice));
        // An empty path means no folder was found for the index, and the field is left as it was.
        if (!cartella.isEmpty()) txtCartella->setText(cartella);
    }

    // The sequence in which the checks run, and so in which their warnings appear. Together with
    // the loops below it covers every code field of the window; a new field must be added to it or
    // its description stays empty at opening.
    std::vector<QLineEdit*> ordine = {txtCodCausale[0], txtCodCausale[1], txtSottoconto[1], txtSottoconto[2],
                                      txtSottoconto[3], txtSottoconto[4], txtCodiceNazione, txtSottoconto[0],
                                      txtNumeroListino, txtCodicePagamento};
    for (int i = 2; i <= 7; ++i) ordine.push_back(txtCodCausale[size_t(i)]);
    for (int i = 5; i <= 7; ++i) ordine.push_back(txtSottoconto[size_t(i)]);
    ordine.push_back(txtCodCausale[8]);
    for (int i = 8; i <= 10; ++i) ordine.push_back(txtSottoconto[size_t(i)]);
    for (QLineEdit* c : ordine) VerificaSenzaFocus(c);
    // Needs txtCodCausale[3], loaded and verified above.
    PropostaSerie();
}

// Collects key and value of each setting first and writes them afterwards, so the transaction
// stays open just for the writing. Posting date, series, file name and folder are not among the
// values and are not remembered here.
void frmImportFattureXML::SalvaImpostazioni() {
    std::vector<std::pair<QString, QString>> valori;
    auto causale = [&](int i) { valori.emplace_back(QString::fromLatin1(kChiaviCausali[i]), txtCodCausale[size_t(i)]->text()); };
    auto sottoconto = [&](int i) {
        valori.emplace_back(QString::fromLatin1(kChiaviSottoconti[i]), txtSottoconto[size_t(i)]->text());
    };
    causale(0);
    causale(1);
    for (int i = 1; i <= 4; ++i) sottoconto(i);
    for (int i = 2; i <= 7; ++i) causale(i);
    for (int i = 5; i <= 7; ++i) sottoconto(i);
    valori.emplace_back(QStringLiteral("codice nazione"), txtCodiceNazione->text());
    sottoconto(0);
    valori.emplace_back(QStringLiteral("numero listino"), txtNumeroListino->text());
    valori.emplace_back(QStringLiteral("pagamento"), txtCodicePagamento->text());
    // Written as "1" or "0", the form in which CaricaImpostazioni tests them.
    valori.emplace_back(QStringLiteral("mostra allegati"), chkShowAllegati->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    valori.emplace_back(QStringLiteral("contropartite fornitore"),
                        chkContropartiteFornitore->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    causale(8);
    for (int i = 8; i <= 10; ++i) sottoconto(i);
    // Tested from the last option down; with neither of the two on, the saved value is "0", the
    // invoice date.
    valori.emplace_back(QStringLiteral("data contabilizzazione"),
                        optDataContabilizzazione[2]->isChecked()   ? QStringLiteral("2")
                        : optDataContabilizzazione[1]->isChecked() ? QStringLiteral("1")
                                                                   : QStringLiteral("0"));
    // All the choices or none.
    const db::ConnectionPtr cn = objRiferimentiStandard->cn;
    // If any write fails the earlier ones are rolled back, so the next opening never finds a
    // mixture of new and old parameters.
    cn->BeginTrans();
    try {
        for (const auto& [chiave, valore] : valori)
            objRiferimentiStandard->SetRiferimentoStandard(Variant(kPrefisso + chiave), Variant(valore));
        cn->CommitTrans();
    } catch (...) {
        // A failure of the rollback is swallowed on purpose of the rethrow below: the caller gets
        // the error that stopped the writing, not the one that followed it.
        try {
            cn->RollbackTrans();
        } catch (...) {
        }
        throw;
    }
}

void frmImportFattureXML::PropostaSerie() {
    // The series comes from the causal at index 3, the one for noting purchase invoices in the
    // sales register. The code found is then decoded for today's date, passed as "dd/MM/yyyy".
    txtSerieDocVendite->setText(objCausaliContabili->GetSeriePropostaDecodificata(
        objCausaliContabili->GetSerieProposta(Variant(txtCodCausale[3]->text())),
        Oggi().toString(QStringLiteral("dd/MM/yyyy"))));
}

// ---- Fields ----

void frmImportFattureXML::ClickDataContabilizzazione() {
    // The date can be typed with the third option alone, "Alla data"; the other two take the date
    // from the invoice.
    if (optDataContabilizzazione[2]->isChecked()) mfc::AbilitaControllo(txtDataContabilizzazione);
    else mfc::DisabilitaControllo(txtDataContabilizzazione);
}

void frmImportFattureXML::CambioSorgente() {
    // The page is recognised by its caption, so the text here must stay equal to the one given in
    // CreaControlli.
    const bool singolo = tabStandard->tabText(tabStandard->currentIndex()) == QLatin1String("Singolo file");
    ActiveBarTool* anteprima = acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuAnteprima"));
    // The preview is offered for a single file and hidden while the folder page is current.
    anteprima->setVisible(singolo);
    // The toolbar laid out again at once, without the tool's place.
    if (QToolBar* t = anteprima->band()->toolBar())
        if (t->layout()) t->layout()->activate();
}

// The kind follows from which field it is. Causale is the remaining case, so a new kind of field
// needs its own test here or it would be treated as a causal.
frmImportFattureXML::Lista frmImportFattureXML::ListaDi(QLineEdit* campo) const {
    if (campo == txtCodiceNazione) return Lista::Nazione;
    if (campo == txtCodicePagamento) return Lista::Pagamento;
    if (campo == txtNumeroListino) return Lista::Listino;
    if (std::find(txtSottoconto.begin(), txtSottoconto.end(), campo) != txtSottoconto.end()) return Lista::Sottoconto;
    return Lista::Causale;
}

// Opens the list for a field, puts the choice in it and verifies it at once, so the description
// matches without waiting for the field to be left.
void frmImportFattureXML::F4(QLineEdit* campo) {
    // The highlight is taken off while the list is in front and put back when the focus returns.
    mrc::RipristinaCampo(campo);
    const Lista lista = ListaDi(campo);
    QString codice = ApriLista ? ApriLista(lista, campo->text()) : QString();
    // Sub-accounts come back from the list with dots; without them a code like 12.34.567 becomes
    // 1234567, which fits the seven characters of the field.
    if (lista == Lista::Sottoconto) codice = mcr::RimuoviPunti(codice);
    campo->setText(codice);
    // The outcome is not needed here, because the focus goes back to the field in either case.
    bool Cancel = false;
    Verifica(campo, Cancel);
    mrc::EvidenziaCampo(campo);
    mfc::ImpostaFocus(campo);
}

// Looks a code up, writes its description and brings the code to its standard form. It expects one
// of the fields wired in CollegaCampi, since the position found in the arrays is used as an index
// without a further test.
void frmImportFattureXML::Verifica(QLineEdit* campo, bool& Cancel) {
    const Lista lista = ListaDi(campo);
    // Letters in a field of digits: the list filtered by them instead of the check.
    if ((lista == Lista::Sottoconto || lista == Lista::Pagamento || lista == Lista::Listino) &&
        mfc::ContieneNonCifre(campo->text())) {
        // F4 calls Verifica again with the chosen code, so the check has been done when it returns
        // and nothing is left to do here.
        F4(campo);
        return;
    }
    QLineEdit* descrizione = nullptr;
    Variant d;
    switch (lista) {
    case Lista::Causale: {
        // The distance from the start of the array is the index shared with the description field.
        const size_t i = size_t(std::find(txtCodCausale.begin(), txtCodCausale.end(), campo) - txtCodCausale.begin());
        descrizione = txtDesCausale[i];
        // The lookup reports a refused code by setting Cancel through the pointer; the returned
        // text is the description.
        d = objCausaliContabili->GetDescrizioneCausale(Variant(campo->text()), &Cancel);
        break;
    }
    case Lista::Sottoconto: {
        const size_t i = size_t(std::find(txtSottoconto.begin(), txtSottoconto.end(), campo) - txtSottoconto.begin());
        descrizione = txtDesSottoconto[i];
        d = Variant(objPianoConti->GetDescrizioneSottoconto(Variant(campo->text()), &Cancel));
        break;
    }
    case Lista::Nazione:
        // Upper case before the lookup, so "it" is searched as "IT".
        campo->setText(campo->text().toUpper());
        descrizione = txtDesNazione;
        d = objNazioni->GetDescrizioneNazione(Variant(campo->text()), &Cancel);
        break;
    case Lista::Pagamento:
        // A number is padded to three digits before the lookup: "7" becomes "007". An empty field
        // or a zero is left as typed.
        if (!mcr::ConvertiInCurrency(Variant(campo->text())).isZero())
            campo->setText(vb::Format(Variant(campo->text()), QStringLiteral("000")));
        descrizione = txtDesPagamento;
        d = objPagamenti->GetDescrizionePagamento(Variant(campo->text()), &Cancel);
        break;
    case Lista::Listino:
        // Padded to two digits, "5" to "05". Here the test is on the text, so "0" becomes "00" and
        // just the empty field is left alone.
        if (!campo->text().isEmpty()) campo->setText(vb::Format(Variant(campo->text()), QStringLiteral("00")));
        descrizione = txtDesListino;
        d = objAnagraficaListini->GetDescrizioneListino(Variant(campo->text()), &Cancel);
        break;
    }
    descrizione->setText(vb::AsText(d));
    // The causal is put in upper case after its lookup, unlike the nation, which is changed
    // before.
    if (lista == Lista::Causale) campo->setText(campo->text().toUpper());
    // On a refusal the focus stays in the field, so the highlight is put back.
    if (Cancel) mrc::EvidenziaCampo(campo);
}

// At opening a code that no longer exists warns and leaves its description empty;
// the window opens all the same.
void frmImportFattureXML::VerificaSenzaFocus(QLineEdit* campo) {
    // The refusal is dropped: there is no focus to hold back while the window is being prepared.
    bool Cancel = false;
    Verifica(campo, Cancel);
}

// Opens the window that maintains the codes of the field, linked back to it so that a code can be
// handed over. Callers pass just the nation, payment and price list fields; the last branch takes
// whatever is not one of the first two.
void frmImportFattureXML::F3(QLineEdit* campo) {
    QString finestra, codice;
    if (campo == txtCodiceNazione) {
        finestra = QStringLiteral("frmNazioni");
        // The typed text is brought to the standard form of the code before it is passed to the
        // linked window.
        codice = mcr::FormattaCodiceNazione(Variant(campo->text()));
    } else if (campo == txtCodicePagamento) {
        finestra = QStringLiteral("frmPagamenti");
        codice = mcr::FormattaCodicePagamento(Variant(campo->text()));
    } else {
        finestra = QStringLiteral("frmAnagraficaListini");
        codice = mcr::FormattaNumeroListino(Variant(campo->text()));
    }
    // With no window registered under that name the key does nothing.
    if (!FormRegistry::Exists(finestra)) return;
    ui().SetHourglass(true);
    QWidget* w = FormRegistry::Create(finestra);
    // The registry returns a plain widget, and linking needs the FormLink interface. A window
    // without it cannot be linked and is deleted here, as it was never shown and would not delete
    // itself.
    auto* link = dynamic_cast<FormLink*>(w);
    if (!link) {
        ui().SetHourglass(false);
        delete w;
        return;
    }
    // Over this modal window the linked one is modal too; this one stays disabled
    // until it returns.
    mrc::ImpostaLink(link, this, campo, link->linkCampoDescrizione(), link->linkCampoCodice(), codice, nullptr, QString());
    // The wait cursor covers the creation alone; it must be off before the modal call, which lasts
    // as long as the user works there.
    ui().SetHourglass(false);
    // The window frees itself on closing, so w must not be used after MostraModale returns.
    w->setAttribute(Qt::WA_DeleteOnClose);
    mrc::MostraModale(w);
    setEnabled(true);
}

void frmImportFattureXML::MsgBar(const QString& testo, int pausa) {
    mfc::ScorriAControlloAttivo();
    // The text goes through TestoMsgBar together with the pause, which lets callers use one call
    // for both kinds of message.
    stbStato->Panel(QStringLiteral("pnlMessaggi"))->setText(mrc::TestoMsgBar(testo, pausa));
    // Painted at once, since during a long run control does not return to the event loop and the
    // message would appear too late.
    stbStato->repaint();
}

// ---- Window ----

void frmImportFattureXML::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Size, position and first focus are set once, so a later show keeps what the user has
    // changed.
    if (!m_primaVisualizzazione) return;
    m_primaVisualizzazione = false;
    const QSize sup = m_superficie->size();
    // Surface plus the frame on both sides; the height also takes in the status bar and each
    // toolbar.
    int w = sup.width() + vsSfondo->frameWidth() * 2;
    int h = sup.height() + vsSfondo->frameWidth() * 2 + stbStato->sizeHint().height();
    for (QToolBar* t : findChildren<QToolBar*>()) h += t->sizeHint().height();
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect g = s->availableGeometry();
        // Limits the window to the free area less a margin: with 1280 by 720 available it is at
        // most 1240 by 640.
        w = std::min(w, g.width() - 40);
        h = std::min(h, g.height() - 80);
    }
    resize(w, h);
    mfc::CentraForm(this);
    // The focus is given here because during construction it was suspended and the window was not
    // visible.
    m_eventi->FocusDaCodice(txtCodCausale[0]);
}

// The choices are saved however the window closes.
void frmImportFattureXML::closeEvent(QCloseEvent* e) {
    if (!m_salvate) {
        // Set before saving, not after. QDialog::closeEvent calls reject, which would otherwise
        // save again and, after a failure, show the same warning twice.
        m_salvate = true;
        try {
            SalvaImpostazioni();
        } catch (const std::exception&) {
            // A failed save is reported but does not keep the window open.
            MsgBox(QStringLiteral("Errore durante la scrittura dei parametri."), vbExclamation, kCaption);
        }
    }
    // Hands on to QDialog, which closes a visible dialog through reject; by then m_salvate is set
    // and the saving there is skipped.
    QDialog::closeEvent(e);
}

void frmImportFattureXML::reject() {
    // Esc and the run's end close through here: the choices are saved as on any close.
    if (!m_salvate) {
        // The same flag as in closeEvent, so whichever of the two runs first does the saving.
        m_salvate = true;
        try {
            SalvaImpostazioni();
        } catch (const std::exception&) {
            MsgBox(QStringLiteral("Errore durante la scrittura dei parametri."), vbExclamation, kCaption);
        }
    }
    // Called last, since it ends the modal loop and the caller may destroy the window afterwards.
    QDialog::reject();
}

} // namespace ravo::client
