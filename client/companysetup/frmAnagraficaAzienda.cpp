/*
 * Builds the window that edits one company's registry data, which is spread over two database rows
 * read and written through m_azienda. The constructor creates the controls, fills the lists,
 * connects the handlers and only then asks for the record to be loaded. The two Localizza_Record_
 * methods copy columns into controls, and the two Salva_Record methods copy the same controls
 * back. Lists go through m_liste, which remembers a stored value that no entry can show, so that
 * showing the first entry in its place is not taken for a choice. Five address blocks share arrays
 * whose index decides which row and columns they belong to.
 */
#include "frmAnagraficaAzienda.h"
#include "inputs/Disposizione.h"
#include "common/modComuniRavo.h"
#include "common/modMouseWheelBlocker.h"
#include "common/modRavoClient.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/CommandBrowse.h"
#include "inputs/GroupBox.h"
#include "inputs/LabelBox.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <cmath>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;
namespace mwb = modMouseWheelBlocker;

namespace {

// Given as the default when a date column is read, so a date box without a stored date receives
// its blank pattern instead of an empty text.
const QString kDataVuota = QStringLiteral("__/__/____");
const QString kTitoloFE = QStringLiteral("Verifica dati per fatture elettroniche");

// Loading and saving use the first two characters of each entry, never its position. The codes
// have gaps: position equals code up to 43, but "50" sits at position 44 and "90" at position 51.
// An entry can therefore be inserted anywhere, as long as its text starts with a unique
// two-character code.
const char* const kNatureGiuridiche[] = {
    "00 - Non definito",
    "01 - Società in accomandita per azioni",
    "02 - Società a responsabilità limitata",
    "03 - Società per azioni",
    "04 - Società cooperative e loro consorzi iscritti nei registri prefettizi e nello schedario generale della "
    "cooperazione",
    "05 - Altre società cooperative",
    "06 - Mutue assicuratrici",
    "07 - Consorzi con personalità giuridica",
    "08 - Associazioni riconosciute",
    "09 - Fondazioni",
    "10 - Altri enti ed istituti con personalità giuridica",
    "11 - Consorzi senza personalità giuridica",
    "12 - Associazioni non riconosciute e comitati",
    "13 - Altre organizzazioni di persone o di beni senza personalità giuridica",
    "14 - Enti pubblici economici",
    "15 - Enti pubblici non economici",
    "16 - Casse mutue e fondi di previdenza, assistenza, pensioni o simili con o senza personalità",
    "17 - Opere pie e società di mutuo soccorso",
    "18 - Enti ospedalieri",
    "19 - Enti ed istituti di previdenza e di assistenza sociale",
    "20 - Aziende autonome di cura, soggiorno e turismo",
    "21 - Aziende regionali, provinciali, comunali e loro consorzi",
    "22 - Società, organizzazioni ed enti costituiti all'estero non altrimenti classificabili con sede",
    "23 - Società semplici, irregolari e di fatto",
    "24 - Società in nome collettivo",
    "25 - Società in accomandita semplice",
    "26 - Società di armamento",
    "27 - Associazioni tra artisti e professionisti",
    "28 - Aziende coniugali gestite in forma di società",
    "29 - GEIE - Gruppi europei di interesse economico",
    "30 - Soggetti non residenti - Società semplici, irregolari e di fatto",
    "31 - Soggetti non residenti - Società in nome collettivo",
    "32 - Soggetti non residenti - Società in accomandita semplice",
    "33 - Soggetti non residenti - Società di armamento",
    "34 - Soggetti non residenti - Associazione tra professionisti",
    "35 - Soggetti non residenti - Società in accomandita per azioni",
    "36 - Soggetti non residenti - Società a responsabilità limitata",
    "37 - Soggetti non residenti - Società per azioni",
    "38 - Soggetti non residenti - Consorzi",
    "39 - Soggetti non residenti - Altri enti ed istituti",
    "40 - Soggetti non residenti - Associazioni riconosciute e non riconoscite e di fatto",
    "41 - Soggetti non residenti - Fondazioni",
    "42 - Soggetti non residenti - Opere pie e società di mutuo soccorso",
    "43 - Soggetti non residenti - Altre organizzazioni di persone o di beni",
    "50 - Società per azioni, aziende speciali e consorzi di cui agli artt. 23, 25, 60 della L. 142/90",
    "51 - Condomini",
    "52 - Imprese individuali artigiane",
    "53 - Imprese individuali commerciali",
    "54 - Enti ecclesiastici",
    "55 - Lavoratori autonomi - Professionisti",
    "56 - Altri lavoratori autonomi",
    "90 - Organi ed amministrazioni dello stato, comuni, province, regioni, consorzi tra enti locali,gestori di "
    "demani collettivi, comunità montane",
};

// The first character is the code that gets stored. A code of two digits would not work here,
// because both the search on loading and the cut on saving use a width of one.
const char* const kSituazioni[] = {
    "0 - Non definito",
    "1 - Periodo d’imposta in cui ha avuto inizio la liquidazione per cessazione di attività per fallimento o per "
    "liquidazione coatta amministrativa",
    "2 - Periodo d’imposta successivo a quello di dichiarazione di fallimento o di messa in liquidazione",
    "3 - Periodo d’imposta in cui ha avuto termine la liquidazione per cessazione di attività, per fallimento o per "
    "liquidazione coatta amministrativa",
    "4 - Non definito",
    "5 - Periodo d’imposta in cui è avvenuta la trasformazione da società soggetta ad IRES in società non soggetta ad "
    "IRES o viceversa",
    "6 - Periodo normale d’imposta",
};

// The first four characters, such as "RF01", are the stored code. The text after them is only
// shown, so it can be reworded without touching existing rows, while a change to the prefix would
// stop stored codes from matching.
const char* const kRegimiFiscali[] = {
    "RF00 - Non definito",
    "RF01 - Ordinario",
    "RF02 - Contribuenti minimi (art.1, c.96-117, L. 244/07)",
    "RF03 - Nuove iniziative produttive (art.13, L. 388/00)",
    "RF04 - Agricoltura e attività connesse e pesca (artt.34 e 34-bis, DPR 633/72)",
    "RF05 - Vendita sali e tabacchi (art.74, c.1, DPR. 633/72)",
    "RF06 - Commercio fiammiferi (art.74, c.1, DPR 633/72)",
    "RF07 - Editoria (art.74, c.1, DPR 633/72)",
    "RF08 - Gestione servizi telefonia pubblica (art.74, c.1, DPR 633/72)",
    "RF09 - Rivendita documenti di trasporto pubblico e di sosta (art.74, c.1, DPR 633/72)",
    "RF10 - Intrattenimenti, giochi e altre attività di cui alla tariffa allegata al DPR 640/72 (art.74, c.6, DPR "
    "633/72)",
    "RF11 - Agenzie viaggi e turismo (art.74-ter, DPR 633/72)",
    "RF12 - Agriturismo (art.5, c.2, L. 413/91)",
    "RF13 - Vendite a domicilio (art.25-bis, c.6, DPR 600/73)",
    "RF14 - Rivendita beni usati, oggetti d’arte, d’antiquariato o da collezione (art.36, DL 41/95)",
    "RF15 - Agenzie di vendite all’asta di oggetti d’arte, antiquariato o da collezione (art.40-bis, DL 41/95)",
    "RF16 - IVA per cassa P.A. (art.6, c.5, DPR 633/72)",
    "RF17 - IVA per cassa soggetti con vol. d’affari inferiore ad euro 200.000 (art.7, DL 185/2008)",
    "RF18 - Altro",
    "RF19 - Regime forfettario (art.1, c.54-89, L. 190/2014)",
};

// Reads one column as display text. A null or empty value becomes an empty string, so the caller
// can pass the result straight to setText.
QString Testo(db::Recordset& T, const char* colonna) {
    // The column name is decoded as UTF-8 because some names carry accents, such as "Attività
    // Esercitata". Decoding it as Latin-1 would turn the accented letter into two characters and
    // the column would not be found.
    const Variant v = mcr::GetValoreCampo(T.Fields(QString::fromUtf8(colonna)), Variant(QString()));
    return v.isNull() || v.isEmpty() ? QString() : vb::AsText(v);
}
// Counterpart of Testo for saving: the text of a line edit goes through the shared string
// conversion before it enters the data structures.
Variant Stringa(const QLineEdit* e) { return Variant(mcr::ConvertiInStringa(Variant(e->text()))); }

} // namespace

// The order of the steps matters. The controls must exist before Init_Controlli, because it
// enables and disables them; m_liste must be attached before the record is read, because loading
// notes the stored values there; the load itself comes last, when the lists already have the
// entries it searches.
frmAnagraficaAzienda::frmAnagraficaAzienda(QWidget* parent)
    : FormAnagrafica(QStringLiteral("frmAnagraficaAzienda"), QStringLiteral("Anagrafica azienda"), parent),
      m_azienda(std::make_unique<clsAnagraficaAzienda>()), m_nazioni(std::make_unique<clsNazioni>()) {
    // Both data objects get their connection before anything else, since loading the record at the
    // end of the constructor already uses them: m_azienda for the two rows and m_nazioni for the
    // country's description.
    m_azienda->cn = Connessione();
    m_nazioni->cn = Connessione();
    adattaLarghezza = true;
    adattaAltezza = true;
    decimaliValutaBox = 2;
    QWidget* s = superficie();

    namespace dsp = Disposizione;
    auto riquadro = [s](const char* nome, const char* caption, int left, int top, int width, int height) {
        return dsp::Riquadro(QString::fromLatin1(nome), QString::fromUtf8(caption), s, left, top, width, height);
    };
    auto etichetta = [](const QString& nome, const char* caption, QWidget* padre, int left, int top) {
        return dsp::Etichetta(nome, QString::fromUtf8(caption), padre, left, top);
    };
    // A plain function pointer rather than a wrapper. Default arguments cannot be used through a
    // pointer, so each call below gives all six values.
    auto testo = &dsp::Testo;
    auto lista = [](const char* nome, QWidget* padre, int left, int top, int width) {
        return dsp::Lista(QString::fromLatin1(nome), padre, left, top, width);
    };
    auto data = [](const char* nome, QWidget* padre, int left, int top) {
        auto* d = new TextBoxDate(padre);
        d->setObjectName(QString::fromLatin1(nome));
        dsp::Posiziona(d, left, top, 1575, 315);
        return d;
    };
    auto banda = [](const char* nome, const char* caption, QWidget* padre, int left, int top, int width) {
        auto* b = new LabelBox(padre);
        b->setObjectName(QString::fromLatin1(nome));
        b->SetCaption(QString::fromUtf8(caption));
        dsp::Posiziona(b, left, top, width, 255);
        return b;
    };
    auto pulsante = [](const char* nome, QWidget* padre, int left, int top) {
        auto* b = new QToolButton(padre);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(QStringLiteral("..."));
        dsp::Posiziona(b, left, top, 375, 315);
        return b;
    };
    // One address block: Indirizzo, Località, C.A.P., Provincia, Telefono (and Fax).
    auto blocco = [&](int i, QWidget* padre, int left, int top, bool fax, int larghezza) {
        // The index i ties the block to its place in the arrays and to its data: 0 legal seat, 1
        // administrative seat, 2 tax domicile, 3 business premises, 4 residence. Loading, saving
        // and the hint table rely on the same numbering. Object names carry it too, for example
        // "txtCap(2)".
        const QString n = QString::number(i);
        lblIndirizzo[size_t(i)] = etichetta(QStringLiteral("lblIndirizzo(%1)").arg(n), "Indirizzo", padre, left, top);
        // The width passed by the caller applies to the address and the town only. The rows are
        // 360 apart, and the post code and the province share the third one.
        txtIndirizzo[size_t(i)] = testo(QStringLiteral("txtIndirizzo(%1)").arg(n), padre, left + 1080, top, larghezza, 25);
        lblLocalità[size_t(i)] = etichetta(QStringLiteral("lblLocalità(%1)").arg(n), "Località", padre, left, top + 360);
        txtLocalità[size_t(i)] = testo(QStringLiteral("txtLocalità(%1)").arg(n), padre, left + 1080, top + 360, larghezza, 25);
        lblCap[size_t(i)] = etichetta(QStringLiteral("lblCap(%1)").arg(n), "C.A.P.", padre, left, top + 720);
        txtCap[size_t(i)] = testo(QStringLiteral("txtCap(%1)").arg(n), padre, left + 1080, top + 720, 735, 5);
        lblProvincia[size_t(i)] = etichetta(QStringLiteral("lblProvincia(%1)").arg(n), "Provincia", padre, left + 2040, top + 720);
        txtProvincia[size_t(i)] = testo(QStringLiteral("txtProvincia(%1)").arg(n), padre, left + 2880, top + 720, 435, 2);
        lblTelefono[size_t(i)] = etichetta(QStringLiteral("lblTelefono(%1)").arg(n), "Telefono", padre, left, top + 1080);
        txtTelefono[size_t(i)] = testo(QStringLiteral("txtTelefono(%1)").arg(n), padre, left + 1080, top + 1080, 2415, 30);
        // Only blocks 2 and 3 ask for a fax number, and only their columns exist in the load and
        // save code. The handler loop therefore tests the txtFax pointer before using it.
        if (fax) {
            etichetta(QStringLiteral("lblFax(%1)").arg(n), "Fax", padre, left, top + 1440);
            txtFax[size_t(i)] = testo(QStringLiteral("txtFax(%1)").arg(n), padre, left + 1080, top + 1440, 2415, 30);
        }
    };

    // Two columns, so that the window fits a screen: the company's registry, its
    // addresses and e-invoicing data on the left; the company's or the person's
    // data, the other company data and the tax regime on the right.
    const int sinistra = 9615, colonna = 4740, destra = 120 + sinistra + 120, larghezzaDestra = 2 * colonna + 120;
    Frame1 = riquadro("Frame1", "", 120, 60, sinistra, 2655);
    etichetta(QStringLiteral("Label1"), "Ragione sociale", Frame1, 120, 240);
    txtRagioneSociale = testo(QStringLiteral("txtRagioneSociale"), Frame1, 1800, 240, 4815, 40);
    lblNazione = etichetta(QStringLiteral("lblNazione"), "Nazione", Frame1, 6720, 240);
    txtCodiceNazione = testo(QStringLiteral("txtCodiceNazione"), Frame1, 7560, 240, 495, 3);
    txtDescrizioneNazione = testo(QStringLiteral("txtDescrizioneNazione"), Frame1, 8100, 240, 1395, 20);
    etichetta(QStringLiteral("lblPI"), "Partita IVA", Frame1, 120, 600);
    txtPI = testo(QStringLiteral("txtPI"), Frame1, 1800, 600, 1695, 11);
    txtPI->setToolTip(QStringLiteral("Inserire la partita IVA dell'azienda"));
    etichetta(QStringLiteral("lblCF"), "Codice fiscale", Frame1, 3720, 600);
    txtCF = testo(QStringLiteral("txtCF"), Frame1, 5040, 600, 2055, 16);
    txtCF->setToolTip(QStringLiteral("Inserire il codice fiscale dell'azienda"));
    etichetta(QStringLiteral("Label2"), "Attività esercitata", Frame1, 120, 960);
    txtAttivitàEsercitata = testo(QStringLiteral("txtAttivitàEsercitata"), Frame1, 1800, 960, 4815, 40);
    etichetta(QStringLiteral("Label3"), "Codice attività", Frame1, 6720, 960);
    txtCodiceAttività = testo(QStringLiteral("txtCodiceAttività"), Frame1, 8520, 960, 975, 6);
    etichetta(QStringLiteral("Label4"), "Tipo di azienda", Frame1, 120, 1320);
    cmbTipoAzienda = lista("cmbTipoAzienda", Frame1, 1800, 1320, 1935);
    etichetta(QStringLiteral("Label5"), "Rappresent. azienda", Frame1, 3960, 1320);
    txtRappresentanteAzienda = testo(QStringLiteral("txtRappresentanteAzienda"), Frame1, 5640, 1320, 3855, 40);
    etichetta(QStringLiteral("Label6"), "Note", Frame1, 120, 1680);
    txtNote = testo(QStringLiteral("txtNote"), Frame1, 1800, 1680, 7695, 40);
    etichetta(QStringLiteral("Label7"), "E-mail", Frame1, 120, 2040);
    txtEmail = testo(QStringLiteral("txtEmail"), Frame1, 1800, 2040, 3255, 255);
    cmdEmail = pulsante("cmdEmail", Frame1, 5100, 2040);
    etichetta(QStringLiteral("Label8"), "Sito WEB", Frame1, 5640, 2040);
    txtWeb = testo(QStringLiteral("txtWeb"), Frame1, 6480, 2040, 2535, 255);
    cmdWeb = pulsante("cmdWeb", Frame1, 9060, 2040);

    GroupBox2 = riquadro("GroupBox2", "Dati per fatture elettroniche (utilizzati nelle integrazioni/autofatture)", 120,
                         2775, sinistra, 1035);
    etichetta(QStringLiteral("Label9"), "Tipologia sogg. F.E.", GroupBox2, 120, 300);
    cmbTipoSoggettoFE = lista("cmbTipoSoggettoFE", GroupBox2, 1800, 300, 2535);
    lblCodiceUnivocoFE = etichetta(QStringLiteral("lblCodiceUnivocoFE"), "Codice SDI", GroupBox2, 4560, 300);
    txtCodiceUnivocoFE = testo(QStringLiteral("txtCodiceUnivocoFE"), GroupBox2, 5520, 300, 1095, 7);
    etichetta(QStringLiteral("Label10"), "PEC", GroupBox2, 6840, 300);
    txtPEC = testo(QStringLiteral("txtPEC"), GroupBox2, 7320, 300, 2175, 255);

    // The two frames split the left column between them: 120 + 4755 ends at 4875, the second
    // starts at 4980 and ends at 9735, the same right edge as the frames above. These positions
    // are written out, so they must be adjusted by hand if sinistra changes.
    Frame10 = riquadro("Frame10", "Domicilio fiscale", 120, 3870, 4755, 2175);
    blocco(2, Frame10, 120, 240, true, 3435);
    Frame11 = riquadro("Frame11", "Ubicazione esercizio", 4980, 3870, 4755, 2175);
    blocco(3, Frame11, 120, 240, true, 3435);

    Frame2 = riquadro("Frame2", "Dati società", destra, 60, colonna, 4215);
    etichetta(QStringLiteral("Label11"), "Sigla società", Frame2, 120, 240);
    txtSiglaSocietà = testo(QStringLiteral("txtSiglaSocietà"), Frame2, 1200, 240, 3015, 24);
    LabelBox1 = banda("LabelBox1", "SEDE LEGALE", Frame2, 120, 660, colonna - 240);
    blocco(0, Frame2, 120, 960, false, 3420);
    LabelBox4 = banda("LabelBox4", "SEDE AMMINISTRATIVA", Frame2, 120, 2460, colonna - 240);
    blocco(1, Frame2, 120, 2760, false, 3420);

    // Holds the controls that apply to a natural person. ClickTipoAzienda switches them on and off
    // one by one rather than through the frame, so a new control placed here must also be added to
    // its lists.
    FrameBox1 = riquadro("FrameBox1", "Dati persona fisica", destra + colonna + 120, 60, colonna, 4935);
    lblCognome = etichetta(QStringLiteral("lblCognome"), "Cognome", FrameBox1, 120, 240);
    txtCognome = testo(QStringLiteral("txtCognome"), FrameBox1, 1200, 240, 3420, 26);
    lblNome = etichetta(QStringLiteral("lblNome"), "Nome", FrameBox1, 120, 600);
    txtNome = testo(QStringLiteral("txtNome"), FrameBox1, 1200, 600, 3420, 25);
    LabelBox2 = banda("LabelBox2", "RESIDENZA", FrameBox1, 120, 1020, colonna - 240);
    blocco(4, FrameBox1, 120, 1320, false, 3420);
    LabelBox3 = banda("LabelBox3", "DATI DI NASCITA", FrameBox1, 120, 2820, colonna - 240);
    lblLocalitàNascita = etichetta(QStringLiteral("lblLocalitàNascita"), "Località", FrameBox1, 120, 3120);
    txtLocalitàNascita = testo(QStringLiteral("txtLocalitàNascita"), FrameBox1, 1200, 3120, 3420, 25);
    lblDataNascita = etichetta(QStringLiteral("lblDataNascita"), "Data", FrameBox1, 120, 3480);
    txtDataNascita = data("txtDataNascita", FrameBox1, 1200, 3480);
    lblProvinciaNascita = etichetta(QStringLiteral("lblProvinciaNascita"), "Provincia", FrameBox1, 3000, 3480);
    txtProvinciaNascita = testo(QStringLiteral("txtProvinciaNascita"), FrameBox1, 3960, 3480, 435, 2);
    lblSesso = etichetta(QStringLiteral("lblSesso"), "Sesso", FrameBox1, 120, 3840);
    // The two buttons share a parent, so Qt makes them mutually exclusive. Since one of them is
    // checked from the start, saving needs to look at optF alone.
    optM = new QRadioButton(QStringLiteral("M"), FrameBox1);
    optM->setObjectName(QStringLiteral("optM"));
    Posiziona(optM, 1200, 3840, 615, 315);
    optF = new QRadioButton(QStringLiteral("F"), FrameBox1);
    optF->setObjectName(QStringLiteral("optF"));
    Posiziona(optF, 1920, 3840, 615, 315);
    optM->setChecked(true);

    // The top, 5055, follows from the taller of the two frames above: 60 + 4935 = 4995, plus a gap
    // of 60. If FrameBox1 grows, this frame and the one below it must move down.
    Frame3 = riquadro("Frame3", "Altri dati societari", destra, 5055, larghezzaDestra, 2535);
    etichetta(QStringLiteral("Label12"), "Data di costituzione", Frame3, 120, 240);
    txtDataCostituzione = data("txtDataCostituzione", Frame3, 2520, 240);
    etichetta(QStringLiteral("Label13"), "Data approvazione bilancio", Frame3, 120, 600);
    txtApprovazioneBilancio = data("txtApprovazioneBilancio", Frame3, 2520, 600);
    etichetta(QStringLiteral("Label14"), "Termine approvazione bilancio", Frame3, 120, 960);
    txtTermineBilancio = data("txtTermineBilancio", Frame3, 2520, 960);
    chkObbligoIscrizioneREA = new QCheckBox(QStringLiteral("Obbligo iscrizione registro imprese (R.E.A.)"), Frame3);
    chkObbligoIscrizioneREA->setObjectName(QStringLiteral("chkObbligoIscrizioneREA"));
    Posiziona(chkObbligoIscrizioneREA, 4320, 240, 5160, 315);
    etichetta(QStringLiteral("Label15"), "Provincia  R.E.A.", Frame3, 4320, 600);
    txtProvinciaREA = testo(QStringLiteral("txtProvinciaREA"), Frame3, 5880, 600, 435, 2);
    etichetta(QStringLiteral("Label16"), "Numero iscrizione R.E.A.", Frame3, 6420, 600);
    txtNumeroIscrizioneREA = testo(QStringLiteral("txtNumeroIscrizioneREA"), Frame3, 8400, 600, 1080, 20);
    etichetta(QStringLiteral("Label17"), "Capitale sociale", Frame3, 4320, 960);
    txtCapitaleSociale = new ValutaBox(Frame3);
    txtCapitaleSociale->setObjectName(QStringLiteral("txtCapitaleSociale"));
    txtCapitaleSociale->SetMaxLength(18);
    Posiziona(txtCapitaleSociale, 5880, 960, 2055, 315);
    chkSocioUnico = new QCheckBox(QStringLiteral("Azienda a responsab. limitata con socio unico"), Frame3);
    chkSocioUnico->setObjectName(QStringLiteral("chkSocioUnico"));
    Posiziona(chkSocioUnico, 4320, 1320, 5160, 315);
    etichetta(QStringLiteral("Label18"), "Stato (mod.770 - tab. SA)", Frame3, 120, 1320);
    cmbStato = lista("cmbStato", Frame3, 2520, 1320, 1695);
    etichetta(QStringLiteral("Label19"), "Nat. giuridica (mod. 770 - tab. SB)", Frame3, 120, 1680);
    cmbNaturaGiuridica = lista("cmbNaturaGiuridica", Frame3, 2760, 1680, 6720);
    etichetta(QStringLiteral("Label20"), "Situazione (mod. 770 - tab. SC)", Frame3, 120, 2040);
    cmbSituazione = lista("cmbSituazione", Frame3, 2520, 2040, 6960);

    GroupBox1 = riquadro("GroupBox1", "Parametri per fatture elettroniche", destra, 7650, larghezzaDestra, 735);
    lblRegimeFiscale = etichetta(QStringLiteral("lblRegimeFiscale"), "Regime fiscale", GroupBox1, 120, 300);
    cmbRegimeFiscale = lista("cmbRegimeFiscale", GroupBox1, 1800, 300, 7680);
    // The surface is sized to the bottom right frame plus a margin of 120: 9855 + 9600 + 120 =
    // 19575 wide and 7650 + 735 + 120 = 8505 high.
    DimensioneSuperficie(destra + larghezzaDestra + 120, 7650 + 735 + 120);

    // The description is never typed: ValidaNazione derives it from the code, and it is not among
    // the values that are saved.
    mfc::DisabilitaControllo(txtDescrizioneNazione);
    dsp::Collegamento(lblNazione);
    // Each list whose stored value is tracked has to be here. Lista() searches these entries and
    // falls back on the first one, so a list left out would read and overwrite the state of
    // cmbTipoAzienda.
    const std::array<QComboBox*, 6> liste = {cmbTipoAzienda, cmbTipoSoggettoFE, cmbStato,
                                             cmbNaturaGiuridica, cmbSituazione, cmbRegimeFiscale};
    for (size_t i = 0; i < liste.size(); ++i) m_liste[i].lista = liste[i];

    InizializzaSenzaChiave(txtRagioneSociale);
    // Runs once the controls and m_liste are in place and before the record is loaded. Loading
    // compares stored values with the number and the text of the entries, so with empty lists no
    // stored value would be recognised.
    Init_Controlli();

    // ---- Handlers ----
    auto dati = [this](QWidget* c, const char* hint) { CampoDati(c, QString::fromUtf8(hint)); };
    dati(txtRagioneSociale, "Indicare la ragione sociale dell'azienda oppure il cognome e il nome per persone fisiche");
    dati(txtCodiceNazione, " Codice nazione (F4 = Lista) (F3 = Esegue programma)");
    eventi()->onValidate(txtCodiceNazione, [this](bool& Cancel) { ValidaNazione(Cancel); });
    // Handles F4 and F3 only without Shift, Ctrl or Alt, so combinations with those keys are left
    // alone. KeyCode is set to 0 before the list or the window opens, following the VB convention
    // for a key that has already been dealt with.
    eventi()->onKeyDown(txtCodiceNazione, [this](int& KeyCode, int Shift) {
        if (Shift != 0) return;
        if (KeyCode == vbkey::vbKeyF4) {
            KeyCode = 0;
            ListaNazioni();
        } else if (KeyCode == vbkey::vbKeyF3) {
            KeyCode = 0;
            // The code is normalised and written back first, so the linked window is opened with
            // the same text that the field shows.
            txtCodiceNazione->setText(mcr::FormattaCodiceNazione(Variant(txtCodiceNazione->text())));
            mrc::ApriFinestraCollegata(QStringLiteral("frmNazioni"), this, txtCodiceNazione, txtCodiceNazione->text());
        }
    });
    // The label acts as a link to the same list as F4. The test on the field keeps the link from
    // changing a code that is currently locked.
    eventi()->onClick(lblNazione, [this] {
        if (txtCodiceNazione->isEnabled()) ListaNazioni();
    });
    dati(txtPI, " Indicare la Partita IVA dell'azienda");
    dati(txtCF, " Digitare il Codice Fiscale dell'azienda");
    dati(txtAttivitàEsercitata, "Indicare l'attività esercitata dall'azienda");
    dati(txtCodiceAttività, "Indicare il codice di attività");
    CampoDati(cmbTipoAzienda, QStringLiteral("Indicare il tipo di azienda: società o persona fisica"), false);
    // Qt emits activated only when the user picks an entry, not on setCurrentIndex. Code that
    // positions this list itself therefore has to call ClickTipoAzienda afterwards, as
    // Init_Controlli and Localizza_Record_Ravo do.
    connect(cmbTipoAzienda, &QComboBox::activated, this, [this] { ClickTipoAzienda(); });
    dati(txtRappresentanteAzienda, " Digitare il nome del Rappresentante dell'azienda");
    dati(txtNote, "");
    dati(txtEmail, "");
    dati(txtWeb, " Indirizzo del sito Internet");
    eventi()->onGotFocus(cmdEmail, [this] {
        MsgBar(QStringLiteral("Premere per inviare un messaggio di posta elettronica all'indirizzo email specificato."));
    });
    eventi()->onGotFocus(cmdWeb, [this] { MsgBar(QStringLiteral("Premere per aprire il browser all'indirizzo specificato.")); });
    // Only a mail address or a web address leaves the program: never a local file or program.
    connect(cmdEmail, &QToolButton::clicked, this, [this] { mcr::ApriEmail(this, txtEmail->text()); });
    connect(cmdWeb, &QToolButton::clicked, this, [this] {
        // Text from which no valid web address can be made is ignored without a message, and
        // nothing is opened.
        const QUrl u = CommandBrowse::IndirizzoWeb(txtWeb->text());
        if (u.isValid()) mcr::ApriIndirizzo(this, u);
    });

    connect(cmbTipoSoggettoFE, &QComboBox::activated, this, [this] {
        DatiModificati = true;
        ClickTipoSoggettoFE();
    });
    // The mouse wheel is released while the list has the focus and blocked again when it loses it.
    // Scrolling with the pointer over the list would otherwise change the type of subject
    // unnoticed, and with it the rules that Verifica_campi_obbligatori applies.
    eventi()->onGotFocus(cmbTipoSoggettoFE, [this] {
        mwb::SbloccaRotellina(cmbTipoSoggettoFE);
        MsgBar(QStringLiteral("Tipo di soggetto destinatario della fattura elettronica (Ente Pubblico / Soggetto privato / "
                              "Soggetto esonerato)"));
    });
    eventi()->onLostFocus(cmbTipoSoggettoFE, [this] { mwb::BloccaRotellina(cmbTipoSoggettoFE); });
    // The list starts without the focus, so the block has to be set once here; the two focus
    // handlers then keep it in step.
    mwb::BloccaRotellina(cmbTipoSoggettoFE);
    dati(txtCodiceUnivocoFE, " Indicare il codice univoco attribuito dal Sistema di Interscambio.");
    dati(txtPEC, " Digitare l'indirizzo di Posta Elettronica Certificata (PEC) dell'azienda");

    // Rows follow the block index, 0 legal seat to 4 residence, and columns follow the order
    // address, town, post code, province, telephone. The loop below picks the hints by position,
    // so reordering either one would put them on the wrong fields.
    const char* luoghi[][5] = {
        {"Indirizzo della sede legale", "Località sede legale", "Cap sede legale", "Provincia sede legale",
         "Telefono della sede legale"},
        {"Indirizzo sede amministrativa", "Località sede amministrativa", "Cap sede amministrativa",
         "Provincia sede amministrativa", "Telefono sede amministrativa"},
        {"Indirizzo domicilio fiscale", "Località domicilio fiscale", "Cap domicilio fiscale",
         "Provincia domicilio fiscale", "Telefono del domicilio fiscale"},
        {"Indirizzo ubicazione esercizio", "Località ubicazione esercizio", "Cap ubicazione esercizio",
         "Provincia ubicazione esercizio", "Telefono ubicazione esercizio"},
        {"Indirizzo residenza", "Località residenza", "Cap residenza", "Provincia residenza", "Telefono residenza"}};
    // One tooltip per block index. The null entry means that block 1 gets none, and the loop
    // checks for it before converting the text.
    const char* tooltip[] = {"Indirizzo della sede legale", nullptr, "Indirizzo del domicilio fiscale",
                             "Indirizzo dell'esercizio", "Indirizzo della residenza"};
    for (int i = 0; i < 5; ++i) {
        const size_t k = size_t(i);
        dati(txtIndirizzo[k], luoghi[i][0]);
        if (tooltip[i]) txtIndirizzo[k]->setToolTip(QString::fromUtf8(tooltip[i]));
        dati(txtLocalità[k], luoghi[i][1]);
        dati(txtCap[k], luoghi[i][2]);
        // The handler captures a copy of the pointer, because the loop's own variables are gone by
        // the time a key is pressed. Inside the handler, k is the key and hides the block index of
        // the same name.
        QLineEdit* cap = txtCap[k];
        eventi()->onKeyPress(cap, [cap](int& k) { mfc::KeyPressSoloCifre(cap, k); });
        dati(txtProvincia[k], luoghi[i][3]);
        dati(txtTelefono[k], luoghi[i][4]);
        if (txtFax[k]) dati(txtFax[k], i == 2 ? "Fax del domicilio fiscale" : "Fax ubicazione esercizio");
    }
    for (QLineEdit* p : {txtProvincia[0], txtProvincia[1], txtProvincia[2], txtProvincia[3], txtProvincia[4], txtProvinciaREA})
        eventi()->onValidate(p, [p](bool& Cancel) {
            Cancel = false;
            // The text is written back only if it changes. QLineEdit::setText moves the cursor and
            // clears the undo history even for identical text, so an unconditional call would
            // disturb a field that was already in capitals.
            if (p->text() != p->text().toUpper()) p->setText(p->text().toUpper());
        });
    eventi()->onValidate(txtCodiceUnivocoFE, [this](bool& Cancel) {
        Cancel = false;
        // Blanks are removed here because the later check compares the exact length. For example "
        // abc123" has 7 characters and becomes "ABC123" with 6, the length required for a public
        // body.
        const QString t = txtCodiceUnivocoFE->text().trimmed().toUpper();
        if (t != txtCodiceUnivocoFE->text()) txtCodiceUnivocoFE->setText(t);
    });
    dati(txtSiglaSocietà, "Sigla della società");
    dati(txtCognome, " Digitare il cognome del contribuente");
    dati(txtNome, " Digitare il nome del contribuente");
    dati(txtLocalitàNascita, " Digitare la Località di nascita dell'anagrafico");
    dati(txtDataNascita, " Digitare la data di nascita");
    dati(txtProvinciaNascita, " Digitare la sigla della Provincia di nascita");
    for (QRadioButton* o : {optM, optF}) connect(o, &QRadioButton::clicked, this, [this] { DatiModificati = true; });
    dati(txtDataCostituzione, " Digitare la data di costituzione della società");
    dati(txtApprovazioneBilancio, " Digitare la data di approvazione del bilancio");
    dati(txtTermineBilancio, " Digitare la data di termine approvazione bilancio");
    // The date boxes are composite fields with their own Change signal, so the modified flag is
    // connected here explicitly, as it is for the currency box further down. Leaving a box runs
    // the shared date check, which can refuse it through Cancel.
    for (TextBoxDate* d : {txtDataNascita, txtDataCostituzione, txtApprovazioneBilancio, txtTermineBilancio}) {
        connect(d, &CampoComposto::Change, this, [this] { DatiModificati = true; });
        eventi()->onValidate(d, [d](bool& Cancel) { mfc::ValidateData(d, Cancel); });
    }
    CampoDati(chkObbligoIscrizioneREA,
              QStringLiteral("Indicare se l'azienda ha l'obbligo di iscrizione al registro delle imprese."), false);
    dati(txtProvinciaREA, " Provincia dell'ufficio del registro delle imprese a cui è registrata l'azienda");
    dati(txtNumeroIscrizioneREA, " Numero di iscrizione al registro delle imprese.");
    CampoDati(txtCapitaleSociale, QStringLiteral(" Indicare il capitale sociale."), false);
    connect(txtCapitaleSociale, &CampoComposto::Change, this, [this] { DatiModificati = true; });
    CampoDati(chkSocioUnico, QStringLiteral("Indicare se si tratta di una società a resp. limitata con socio unico"),
              false);
    CampoDati(cmbStato, QStringLiteral("Indicare lo stato dell'azienda (modello 770 - tabella SA)"), false);
    CampoDati(cmbNaturaGiuridica, QStringLiteral("Indicare la natura giuridica dell'azienda (modello 770 - tabella SB)"),
              false);
    CampoDati(cmbSituazione, QStringLiteral("Indicare lo situazione dell'azienda (modello 770 - tabella SC)"), false);
    CampoDati(cmbRegimeFiscale,
              QStringLiteral("Indicare il regime fiscale dell'azienda (utilizzato nella generazione delle fatture "
                             "elettroniche per la P.A.)"),
              false);
    // A choice in a list replaces a stored value that none of its entries showed.
    for (ValoreLista& l : m_liste) connect(l.lista, &QComboBox::activated, this, [&l] { l.fuoriLista = false; });

    // A row that cannot be read is told; nothing can be saved from it.
    Localizza_Record();
}

// The combo box is a child widget and is destroyed later, by the base class. In this body the
// pointer is still valid, which makes it the right moment to end the wheel block.
frmAnagraficaAzienda::~frmAnagraficaAzienda() { mwb::SbloccaRotellina(cmbTipoSoggettoFE); }

// Fills the six lists and puts each on its first entry. The two Click methods are called by hand
// because setCurrentIndex does not emit activated; without them the dependent fields would not
// match the entry shown until the user made a choice.
void frmAnagraficaAzienda::Init_Controlli() {
    auto riempi = [](QComboBox* c, std::initializer_list<const char*> voci) {
        c->clear();
        for (const char* v : voci) c->addItem(QString::fromUtf8(v));
        c->setCurrentIndex(0);
    };
    // Position is meaning here: the index is what gets stored, and ClickTipoSoggettoFE and the
    // switch in Verifica_campi_obbligatori test the same numbers. New entries can only go at the
    // end, otherwise existing rows would show another type.
    riempi(cmbTipoSoggettoFE,
           {"Non definito", "Ente Pubblico", "Sogg. con cod.SDI", "Sogg. con PEC", "Sogg. esonerato obbligo FE"});
    ClickTipoSoggettoFE();
    // The index is stored as IndPersonaFisica, 0 for a company and 1 for a natural person, so
    // these two entries must keep their order.
    riempi(cmbTipoAzienda, {"Società", "Persona fisica"});
    ClickTipoAzienda();
    cmbNaturaGiuridica->clear();
    for (const char* v : kNatureGiuridiche) cmbNaturaGiuridica->addItem(QString::fromUtf8(v));
    cmbRegimeFiscale->clear();
    for (const char* v : kRegimiFiscali) cmbRegimeFiscale->addItem(QString::fromUtf8(v));
    // As with the other coded lists, the leading digit is the stored code, and saving keeps just
    // that one character.
    riempi(cmbStato, {"0 - Non definito", "1 - Soggetto in normale attività",
                      "2 - Soggetto in liquidazione per cessazione di attività",
                      "3 - Soggetto in fallimento o in liquidazione coatta amministrativa", "4 - Soggetto estinto"});
    cmbSituazione->clear();
    for (const char* v : kSituazioni) cmbSituazione->addItem(QString::fromUtf8(v));
    for (QComboBox* c : {cmbNaturaGiuridica, cmbRegimeFiscale, cmbSituazione}) c->setCurrentIndex(0);
}

// Makes the personal data usable only for a natural person. It is called on the user's choice and
// also while the window is filled and loaded, so the modified flag is raised in those cases too.
void frmAnagraficaAzienda::ClickTipoAzienda() {
    DatiModificati = true;
    const int p = cmbTipoAzienda->currentIndex();
    // An index of -1 means that the list has no current entry. The controls then keep the state
    // they had.
    if (p < 0) return;
    const bool personaFisica = p == 1;
    // Input fields go through AbilitaCampo and DisabilitaCampo, while labels and radio buttons go
    // through the Controllo versions in the second loop. A new field of this group needs its input
    // in the first list and its label in the second.
    for (QWidget* c : std::initializer_list<QWidget*>{txtCognome, txtNome, txtLocalitàNascita, txtProvinciaNascita,
                                                      txtDataNascita, txtIndirizzo[4], txtLocalità[4], txtCap[4],
                                                      txtProvincia[4], txtTelefono[4]}) {
        if (personaFisica) mfc::AbilitaCampo(c);
        else mfc::DisabilitaCampo(c);
    }
    for (QWidget* c : std::initializer_list<QWidget*>{lblCognome, lblNome, lblLocalitàNascita, lblProvinciaNascita,
                                                      lblDataNascita, lblIndirizzo[4], lblLocalità[4], lblCap[4],
                                                      lblProvincia[4], lblTelefono[4], lblSesso, optM, optF}) {
        if (personaFisica) mfc::AbilitaControllo(c);
        else mfc::DisabilitaControllo(c);
    }
}

// Enables the SDI code and its label for types 1 and 2, the same two for which
// Verifica_campi_obbligatori demands a code. The PEC field is not touched here: it stays available
// for the other types and is required only for type 3.
void frmAnagraficaAzienda::ClickTipoSoggettoFE() {
    DatiModificati = true;
    const int p = cmbTipoSoggettoFE->currentIndex();
    if (p < 0) return;
    for (QWidget* c : std::initializer_list<QWidget*>{lblCodiceUnivocoFE, txtCodiceUnivocoFE}) {
        if (p == 1 || p == 2) mfc::AbilitaControllo(c);
        else mfc::DisabilitaControllo(c);
    }
}

// Brings the code to capitals, looks up its description and shows it. The lookup reports a refused
// code through Cancel, in which case the field is highlighted. When no description comes back, the
// old one is replaced with an empty text, so code and description cannot disagree.
void frmAnagraficaAzienda::ValidaNazione(bool& Cancel) {
    Cancel = false;
    const QString codice = txtCodiceNazione->text().toUpper();
    if (codice != txtCodiceNazione->text()) txtCodiceNazione->setText(codice);
    const Variant d = m_nazioni->GetDescrizioneNazione(Variant(codice), &Cancel);
    txtDescrizioneNazione->setText(d.isNull() || d.isEmpty() ? QString() : vb::AsText(d));
    if (Cancel) mrc::EvidenziaCampo(txtCodiceNazione);
}

// Lets the user pick a country, starting from the code already typed. The field's highlight is
// reset first, the text returned by the list replaces the code, and ValidaNazione then refreshes
// the description.
void frmAnagraficaAzienda::ListaNazioni() {
    mrc::RipristinaCampo(txtCodiceNazione);
    txtCodiceNazione->setText(ApriListaF4(
        [this](clsF4Ravo& f4) { return f4.F4_Nazioni(Variant(txtCodiceNazione->text()), Variant(qint16(1))); }));
    // The outcome is deliberately local: there is no focus change to cancel here. The field is
    // highlighted and gets the focus in either case, so the user ends up on it whether or not the
    // code was accepted.
    bool Cancel = false;
    ValidaNazione(Cancel);
    mrc::EvidenziaCampo(txtCodiceNazione);
    mfc::ImpostaFocus(txtCodiceNazione);
}

// ---- Lists ----

frmAnagraficaAzienda::ValoreLista& frmAnagraficaAzienda::Lista(QComboBox* c) {
    for (ValoreLista& l : m_liste)
        if (l.lista == c) return l;
    return m_liste[0];
}

// For lists that store the position itself. The stored value is kept as it was read, and the list
// shows its entry if there is one. With five entries, 2 selects position 2, while 7 is marked as
// outside the list and position 0 is shown in its place.
void frmAnagraficaAzienda::PosizioneRegistrata(QComboBox* c, const Variant& valore) {
    ValoreLista& l = Lista(c);
    const double v = mcr::ConvertiInDouble(valore);
    const long p = std::lround(v);
    l.registrato = valore;
    // The last comparison rejects values that are not whole: 1.5 rounds to 2, which is a valid
    // position, but 2.0 differs from 1.5, so the value counts as outside the list instead of being
    // silently rounded.
    l.fuoriLista = !(p >= 0 && p < c->count() && double(p) == v);
    c->setCurrentIndex(l.fuoriLista ? 0 : int(p));
}

// For lists that store a code: looks for the entry whose first characters equal the stored text,
// ignoring case. In the legal form list, "50" selects position 44. A code found nowhere, such as
// "99", leaves the first entry showing with fuoriLista set. The comparison is on text, so "5" does
// not match "05".
void frmAnagraficaAzienda::CodiceRegistrato(QComboBox* c, const Variant& valore, int caratteri) {
    ValoreLista& l = Lista(c);
    const QString codice = valore.isNull() || valore.isEmpty() ? QString() : vb::AsText(valore).toUpper();
    c->setCurrentIndex(0);
    l.registrato = valore;
    // Nothing stored: the first entry, as chosen.
    l.fuoriLista = !codice.isEmpty();
    for (int i = 0; i < c->count(); ++i)
        if (c->itemText(i).left(caratteri).toUpper() == codice) {
            c->setCurrentIndex(i);
            l.fuoriLista = false;
            break;
        }
}

// Cuts the code from the entry shown, for example "RF01" from "RF01 - Ordinario" with a width of
// 4. It is handed to valore() rather than returned directly, because the entry shown may only
// stand in for a stored value that the list does not contain.
Variant frmAnagraficaAzienda::CodiceScelto(QComboBox* c, int caratteri) {
    return Lista(c).valore(Variant(c->currentText().left(caratteri)));
}

// ---- Loading ----

bool frmAnagraficaAzienda::CaricaRecord(const QString&) {
    // Both reads are stored in variables before they are combined. Writing them directly around
    // the || would skip the second row whenever the first one was found. The result is true if at
    // least one row could be read.
    const bool azienda = Localizza_Record_Azienda();
    const bool ravo = Localizza_Record_Ravo();
    return azienda || ravo;
}

// Loads the main company row: general data, the tax domicile in block 2, the business premises in
// block 3 and the electronic invoicing data. If the row cannot be located it returns before
// touching a control.
bool frmAnagraficaAzienda::Localizza_Record_Azienda() {
    db::Recordset T;
    if (!m_azienda->LocalizzaRecord(T, clientID(), hWnd())) return false;
    // The braces form an initializer list, so all pairs must have the same type, here a line edit
    // with a column name. Fields of another kind cannot join this list, which is why the currency
    // box and the combo box are handled separately below.
    for (auto [campo, colonna] :
         {std::pair{txtRagioneSociale, "Ragione Sociale"}, std::pair{txtIndirizzo[2], "Indirizzo"},
          std::pair{txtCap[2], "Cap"}, std::pair{txtTelefono[2], "Telefono"}, std::pair{txtFax[2], "Fax"},
          std::pair{txtLocalità[2], "Citta"}, std::pair{txtProvincia[2], "Provincia"},
          std::pair{txtIndirizzo[3], "Indirizzo esercizio"}, std::pair{txtCap[3], "CAP esercizio"},
          std::pair{txtLocalità[3], "Citta esercizio"}, std::pair{txtProvincia[3], "Provincia esercizio"},
          std::pair{txtFax[3], "Fax esercizio"}, std::pair{txtTelefono[3], "Telefono esercizio"},
          std::pair{txtRappresentanteAzienda, "Rappresentante Azienda"}, std::pair{txtNote, "Note"},
          std::pair{txtEmail, "E-mail"}, std::pair{txtWeb, "Sito Web"}, std::pair{txtCodiceNazione, "Codice Nazione"},
          std::pair{txtPI, "Partita Iva"}, std::pair{txtCF, "Codice Fiscale"},
          std::pair{txtAttivitàEsercitata, "Attività Esercitata"}, std::pair{txtCodiceAttività, "Codice Attività"}})
        campo->setText(Testo(T, colonna));
    txtCapitaleSociale->SetText(
        vb::AsText(mcr::GetValoreCampoFormattato(T.Fields(QStringLiteral("Capitale Sociale")), QString())));
    // A column without a value falls back on 0, the "Non definito" entry.
    PosizioneRegistrata(cmbTipoSoggettoFE, mcr::GetValoreCampo(T.Fields(QStringLiteral("IndTipoSoggettoFE")), Variant(0)));
    txtCodiceUnivocoFE->setText(Testo(T, "CodiceUnivocoFE"));
    txtPEC->setText(Testo(T, "PEC"));
    T.Close();
    // Positioning the list from code does not emit activated, so the SDI code field is enabled or
    // disabled to match the loaded type here.
    ClickTipoSoggettoFE();
    ui().SetHourglass(false);
    // Used here only to fill in the description, which is not part of the row. The result is
    // ignored on purpose, so a country code that is no longer accepted is highlighted but does not
    // make the load fail.
    bool Cancel = false;
    ValidaNazione(Cancel);
    return true;
}

// Loads the second row: legal seat in block 0, administrative seat in block 1, residence in block
// 4, personal data and the remaining company data. It returns false before changing a control if
// that row cannot be located.
bool frmAnagraficaAzienda::Localizza_Record_Ravo() {
    db::Recordset T;
    if (!m_azienda->LocalizzaRecordRavo(T, clientID(), hWnd())) return false;
    const Variant tipo = mcr::GetValoreCampo(T.Fields(QStringLiteral("IndPersonaFisica")), Variant(QString()));
    // A null or empty indicator is read as 0, a company. It is turned into a real 0 first, so that
    // the value kept for the list is a valid position rather than an empty text.
    PosizioneRegistrata(cmbTipoAzienda, tipo.isNull() || vb::AsText(tipo).isEmpty() ? Variant(0) : tipo);
    for (auto [campo, colonna] :
         {std::pair{txtIndirizzo[0], "IndirizzoSedeLegale"}, std::pair{txtCap[0], "CapSedeLegale"},
          std::pair{txtLocalità[0], "LocalitaSedeLegale"}, std::pair{txtProvincia[0], "ProvinciaSedeLegale"},
          std::pair{txtTelefono[0], "TelefonoSedeLegale"}, std::pair{txtIndirizzo[1], "IndirizzoSedeAmmin"},
          std::pair{txtCap[1], "CapSedeAmmin"}, std::pair{txtLocalità[1], "LocalitaSedeAmmin"},
          std::pair{txtProvincia[1], "ProvinciaSedeAmmin"}, std::pair{txtTelefono[1], "TelefonoSedeAmmin"},
          std::pair{txtSiglaSocietà, "SiglaSocieta"}, std::pair{txtIndirizzo[4], "IndirizzoResidenza"},
          std::pair{txtCap[4], "CapResidenza"}, std::pair{txtLocalità[4], "LocalitaResidenza"},
          std::pair{txtProvincia[4], "ProvinciaResidenza"}, std::pair{txtTelefono[4], "TelefonoResidenza"},
          std::pair{txtNome, "Nome"}, std::pair{txtCognome, "Cognome"},
          std::pair{txtLocalitàNascita, "LuogoDiNascita"}, std::pair{txtProvinciaNascita, "ProvinciaDiNascita"},
          std::pair{txtProvinciaREA, "ProvinciaREA"}, std::pair{txtNumeroIscrizioneREA, "NumeroIscrizioneREA"}})
        campo->setText(Testo(T, colonna));
    // Dates have their own loop because the boxes are of another type and need the formatted
    // value. The column names here are plain ASCII, so Latin-1 is enough to decode them.
    for (auto [box, colonna] : {std::pair{txtDataCostituzione, "DataCostituzione"},
                                std::pair{txtApprovazioneBilancio, "DataApprovazBilancio"},
                                std::pair{txtTermineBilancio, "TermineApprovBilancio"},
                                std::pair{txtDataNascita, "DataDiNascita"}})
        box->SetText(vb::AsText(mcr::GetValoreCampoFormattato(T.Fields(QString::fromLatin1(colonna)), kDataVuota)));
    // Only "0" selects F. A column without a value takes the default "1", and that or other text
    // selects M.
    const bool femmina = vb::AsText(mcr::GetValoreCampo(T.Fields(QStringLiteral("Sesso")), Variant(QStringLiteral("1")))) ==
                         QLatin1String("0");
    (femmina ? optF : optM)->setChecked(true);
    // Called after the list has been positioned, since it reads the current index to decide
    // whether the personal fields are available.
    ClickTipoAzienda();
    // The width must equal the one used when saving: 2 here, 1 for the state and the situation, 4
    // for the tax regime. If the two differed, a saved code would not be recognised at the next
    // load.
    CodiceRegistrato(cmbNaturaGiuridica, mcr::GetValoreCampo(T.Fields(QStringLiteral("NaturaGiuridica")), Variant(QString())), 2);
    chkObbligoIscrizioneREA->setChecked(
        vb::CBool(mcr::GetValoreCampo(T.Fields(QStringLiteral("ObbligoIscrizioneREA")), Variant(0))));
    chkSocioUnico->setChecked(vb::CBool(mcr::GetValoreCampo(T.Fields(QStringLiteral("SocioUnico")), Variant(0))));
    // Each entry begins with its one-character code, which is its position.
    for (auto [lista, colonna] : {std::pair{cmbStato, "StatoSocieta"}, std::pair{cmbSituazione, "SituazioneSocieta"}})
        CodiceRegistrato(lista, mcr::GetValoreCampo(T.Fields(QString::fromLatin1(colonna)), Variant(QStringLiteral("0"))),
                         1);
    CodiceRegistrato(cmbRegimeFiscale, mcr::GetValoreCampo(T.Fields(QStringLiteral("RegimeFiscaleFattPA")), Variant(QString())), 4);
    return true;
}

// ---- Checks ----

bool frmAnagraficaAzienda::Errore(QWidget* campo, const QString& messaggio, const QString& titolo) {
    Beep();
    MsgBox(messaggio, vbOKOnly + vbExclamation, titolo);
    mfc::ImpostaFocus(campo);
    return false;
}

// Checks the fields in order and stops at the first one that fails, so the user sees one message
// at a time. The country is always required; what else is required depends on the type of
// electronic invoicing subject.
bool frmAnagraficaAzienda::Verifica_campi_obbligatori() {
    if (txtCodiceNazione->text().isEmpty())
        return Errore(txtCodiceNazione, QStringLiteral("La nazione e' un campo obbligatorio."), windowTitle());
    const QString sdi = txtCodiceUnivocoFE->text();
    const QString obbligatorio = QStringLiteral("Il codice SDI è un campo obbligatorio");
    switch (cmbTipoSoggettoFE->currentIndex()) {
    // Type 0 is not accepted for saving. A stored type outside the list is stopped here as well,
    // because PosizioneRegistrata shows position 0 for it: the user has to pick a real type first.
    case 0:
        return Errore(cmbTipoSoggettoFE, QStringLiteral("Indicare la tipologia di soggetto per la fatturazione elettronica"),
                      kTitoloFE);
    case 1:
        if (sdi.isEmpty()) return Errore(txtCodiceUnivocoFE, obbligatorio, kTitoloFE);
        // A public body's code has 6 characters, while type 2 below requires 7. "ABC123" therefore
        // passes here and would be refused there.
        if (sdi.size() != 6)
            return Errore(txtCodiceUnivocoFE,
                          QStringLiteral("Il codice SDI per gli Enti Pubblici deve essere di 6 caratteri di lunghezza"),
                          kTitoloFE);
        break;
    case 2:
        if (sdi.isEmpty()) return Errore(txtCodiceUnivocoFE, obbligatorio, kTitoloFE);
        if (sdi.size() != 7)
            return Errore(txtCodiceUnivocoFE,
                          QStringLiteral("Il codice SDI per i soggetti privati deve essere di 7 caratteri di lunghezza"),
                          kTitoloFE);
        // Seven X's have the right length and would pass the test above. The code is the
        // conventional one for recipients outside Italy, so it is refused for the company itself;
        // toUpper catches lower case too.
        if (sdi.toUpper() == QLatin1String("XXXXXXX"))
            return Errore(txtCodiceUnivocoFE,
                          QStringLiteral("Per i soggetti italiani non si deve utilizzare il codice univoco 'XXXXXXX'"),
                          kTitoloFE);
        break;
    // With type 3 the certified mail address takes the place of the SDI code, which is not checked
    // in this case.
    case 3:
        if (txtPEC->text().isEmpty()) return Errore(txtPEC, QStringLiteral("La PEC è un campo obbligatorio"), kTitoloFE);
        break;
    // Type 4, the subject exempt from electronic invoicing, needs neither a code nor a certified
    // address and passes.
    default: break;
    }
    return true;
}

// ---- Saving ----

bool frmAnagraficaAzienda::SalvaRecordFinestra(bool& Cancel) {
    return SalvaRigheVerificate({{QStringLiteral("Tabella Azienda"), QString(), {}},
                                 {QStringLiteral("Tabella Azienda Ravo"), QString(), {}}},
                                [this](bool& c) { return Salva_Record(c) && Salva_Record_Ravo(c); }, Cancel);
}

// Collects the values of the main row, mirroring Localizza_Record_Azienda. A field added to one of
// the two must be added to the other, with the same block index: 2 for the tax domicile, 3 for the
// business premises.
bool frmAnagraficaAzienda::Salva_Record(bool& Cancel) {
    DatiAnagraficaAzienda v;
    v.Ragione_Sociale = Stringa(txtRagioneSociale);
    v.Rappresentante_Azienda = Stringa(txtRappresentanteAzienda);
    v.Partita_IVA = Stringa(txtPI);
    v.Codice_Fiscale = Stringa(txtCF);
    v.Codice_Nazione = Stringa(txtCodiceNazione);
    v.Codice_attivita = Stringa(txtCodiceAttività);
    v.Attivita_Esercitata = Stringa(txtAttivitàEsercitata);
    v.Note = Stringa(txtNote);
    v.Indirizzo = Stringa(txtIndirizzo[2]);
    v.Citta = Stringa(txtLocalità[2]);
    v.Provincia = Stringa(txtProvincia[2]);
    v.Cap = Stringa(txtCap[2]);
    v.Telefono = Stringa(txtTelefono[2]);
    v.Fax = Stringa(txtFax[2]);
    v.Indirizzo_esercizio = Stringa(txtIndirizzo[3]);
    v.Citta_esercizio = Stringa(txtLocalità[3]);
    v.Provincia_esercizio = Stringa(txtProvincia[3]);
    v.Cap_esercizio = Stringa(txtCap[3]);
    v.Telefono_esercizio = Stringa(txtTelefono[3]);
    v.Fax_esercizio = Stringa(txtFax[3]);
    // The box holds formatted text, so the amount is converted to a currency value before it is
    // saved.
    v.Capitale_Sociale = Variant(mcr::ConvertiInCurrency(Variant(txtCapitaleSociale->Text())));
    v.E_mail = Stringa(txtEmail);
    v.Sito_Web = Stringa(txtWeb);
    // Proposes the current position, but valore() decides what is saved, because position 0 may
    // only be standing in for a stored number outside the list.
    v.IndTipoSoggettoFE = Lista(cmbTipoSoggettoFE).valore(Variant(qint16(cmbTipoSoggettoFE->currentIndex())));
    v.CodiceUnivocoFE = Stringa(txtCodiceUnivocoFE);
    v.PEC = Stringa(txtPEC);
    return m_azienda->SalvaRecord(v, clientID(), hWnd(), Cancel);
}

// Collects the values of the second row, mirroring Localizza_Record_Ravo, with blocks 0, 1 and 4.
// The personal fields are passed on whatever the type of company is, so switching the type does
// not leave them out of the save.
bool frmAnagraficaAzienda::Salva_Record_Ravo(bool& Cancel) {
    auto data = [](TextBoxDate* d) { return mcr::FormattaData(Variant(d->Text())); };
    DatiAziendaRavo v;
    v.IndPersonaFisica = Lista(cmbTipoAzienda).valore(Variant(qint16(cmbTipoAzienda->currentIndex())));
    v.IndirizzoSedeLegale = Stringa(txtIndirizzo[0]);
    v.CapSedeLegale = Stringa(txtCap[0]);
    v.LocalitaSedeLegale = Stringa(txtLocalità[0]);
    v.ProvinciaSedeLegale = Stringa(txtProvincia[0]);
    v.TelefonoSedeLegale = Stringa(txtTelefono[0]);
    v.IndirizzoSedeAmmin = Stringa(txtIndirizzo[1]);
    v.CapSedeAmmin = Stringa(txtCap[1]);
    v.LocalitaSedeAmmin = Stringa(txtLocalità[1]);
    v.ProvinciaSedeAmmin = Stringa(txtProvincia[1]);
    v.TelefonoSedeAmmin = Stringa(txtTelefono[1]);
    v.SiglaSocieta = Stringa(txtSiglaSocietà);
    v.DataCostituzione = data(txtDataCostituzione);
    // The widths passed to CodiceScelto here and below are the lengths of the codes at the start
    // of the entries, and they match those given to CodiceRegistrato when the row is loaded.
    v.StatoSocieta = CodiceScelto(cmbStato, 1);
    v.NaturaGiuridica = CodiceScelto(cmbNaturaGiuridica, 2);
    v.SituazioneSocieta = CodiceScelto(cmbSituazione, 1);
    v.DataApprovazBilancio = data(txtApprovazioneBilancio);
    v.TermineApprovBilancio = data(txtTermineBilancio);
    v.IndirizzoResidenza = Stringa(txtIndirizzo[4]);
    v.CapResidenza = Stringa(txtCap[4]);
    v.LocalitaResidenza = Stringa(txtLocalità[4]);
    v.ProvinciaResidenza = Stringa(txtProvincia[4]);
    v.TelefonoResidenza = Stringa(txtTelefono[4]);
    v.Nome = Stringa(txtNome);
    v.Cognome = Stringa(txtCognome);
    v.DataDiNascita = data(txtDataNascita);
    // Stored as text, with "0" for F and "1" for M, the same convention that the load tests.
    // Looking at one button is enough, because the two exclude each other.
    v.Sesso = Variant(optF->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));
    v.LuogoDiNascita = Stringa(txtLocalitàNascita);
    v.ProvinciaDiNascita = Stringa(txtProvinciaNascita);
    v.ObbligoIscrizioneREA = Variant(chkObbligoIscrizioneREA->isChecked());
    v.ProvinciaREA = Stringa(txtProvinciaREA);
    v.NumeroIscrizioneREA = Stringa(txtNumeroIscrizioneREA);
    v.SocioUnico = Variant(chkSocioUnico->isChecked());
    v.RegimeFiscaleFattPA = CodiceScelto(cmbRegimeFiscale, 4);
    return m_azienda->SalvaRecordRavo(v, clientID(), hWnd(), Cancel);
}

} // namespace ravo::client
