/*
 * Edits one VAT code at a time and prints the list of all codes. The constructor builds the fields
 * and their handlers, and Init_Controlli then fills the lists and the captions of the free fields.
 * RegolaAliquota, RegolaMonteAcquisti and RegolaIndetraibilità keep dependent fields in step after
 * a user's action, and CaricaRecord brings them to the matching state after a read. Before a save
 * Verifica_campi_obbligatori checks the fields against each other and against the linked code,
 * then Salva_Record packs them into one DatiCodiceIva. List choices are stored as positions, so
 * the order of the text tables is part of the stored data.
 */
#include "frmCodiciIva.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "print/clsKelmo.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include "registry/Anagrafica.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <cmath>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

namespace {

// The position in this table is the value saved in the row: 3 is "Esente" in stored records.
// Entries can be added at the end, but moving or removing one would change the meaning of existing
// rows. The same holds for the two tables that follow.
const char* const kTipiAllegato[] = {"Non definito", "Imponibile", "Non imponibile", "Esente",
                                     "Imponibile IVA non esp. in fatt.", "Imponibile comprensiva imposta"};
const char* const kTipiBlackList[] = {"Non definito", "Imponibile relativo a beni", "Imponibile relativo a servizi",
                                      "Non imponibile relativo a beni", "Non imponibile relativo a servizi", "Esente",
                                      "Non soggetto relativo a beni", "Non soggetto relativo a servizi"};
const char* const kTipiSpesometro[] = {"Da includere", "Da escludere (es. fuori campo IVA)"};

// The print's own texts of the operation kinds and natures.
const char* const kStampaAllegato[] = {"Non definito", "Imponibile", "Non imponibile", "Esente",
                                       "Imponibile IVA non esp in ft", "Imponibile compren. imposta"};
// The positions must match those of kTipiSpesometro, so 0 is included and 1 is excluded.
const char* const kStampaSpesometro[] = {"Includi", "Escludi"};
// The positions follow NatureIvaFatturaPA, with 0 printed as blank text and 4 as the N4 line.
// QueryElencoCodiciIva takes the text of the registry table for positions past the end of this
// one.
const char* const kStampaNature[] = {"", "N1 - escluse ex art. 15", "N2 - non soggette", "N3 - non imponibili",
                                     "N4 - esenti", "N5 - regime del margine / IVA non esposta in fattura",
                                     "N6 - inversione contabile", "N7 - IVA assolta in altro stato UE"};

// Start of the key under which a caption is kept. The index is appended from 0, so the field first
// captioned "Libero 1" uses "Codici IVA: Libero 0". Captions already saved are found only as long
// as this text stays the same.
const QString kLibero = QStringLiteral("Codici IVA: Libero ");
const QString kHintLibero = QStringLiteral(" Campo libero (doppio click sull'etichetta del campo per modificarla).");
const QString kHintCodice = QStringLiteral(" Introdurre il codice I.V.A. da caricare, variare o Visualizzare (F4 = Lista)");
const QString kHintDescrizione = QStringLiteral(" Indicare la descrizione dell'aliquota IVA da riportare sui registri IVA");
const QString kHintEstesa =
    QStringLiteral(" Descrizione IVA estesa stampabile sui documenti di vendita (necessarie stampe parametriche attive)");

template <size_t N> void riempi(QComboBox* c, const char* const (&voci)[N]) {
    // The array size is deduced from the argument, so the list always gets the whole table, in the
    // same order. Selecting the first entry afterwards gives the list a valid position to save
    // from the start.
    for (const char* v : voci) c->addItem(QString::fromUtf8(v));
    c->setCurrentIndex(0);
}

// CASE over a stored position, null counting as 0 and unknown positions giving NULL.
template <size_t N> QString caseTesti(const QString& colonna, const char* const (&testi)[N], size_t dal = 0) {
    // For the spesometro column the result is CASE COALESCE([Tipo operazione spesometro], 0) WHEN
    // 0 THEN 'Includi' WHEN 1 THEN 'Escludi' END.
    QString s = QStringLiteral("CASE COALESCE([%1], 0)").arg(colonna);
    // The texts end up inside quoted SQL literals, so their apostrophes are doubled. A start
    // position above 0 leaves the lower positions without a text.
    for (size_t i = dal; i < N; ++i)
        s += QStringLiteral(" WHEN %1 THEN '%2'").arg(i).arg(mcr::RaddoppiaApici(Variant(QString::fromUtf8(testi[i]))));
    return s + QStringLiteral(" END");
}

using Disposizione::Casella;
using Disposizione::Lista;

GroupBox* cornice(const QString& nome, const QString& caption, QWidget* parent) {
    auto* g = new GroupBox(parent);
    g->setObjectName(nome);
    if (!caption.isEmpty()) g->SetCaption(caption);
    return g;
}

// The rate and the share are both read through this one conversion, so checks and save see the
// same number for the same text.
double numero(const QString& testo) { return mcr::ConvertiInDouble(Variant(testo.trimmed())); }

} // namespace

frmCodiciIva::frmCodiciIva(QWidget* parent)
    : FormAnagrafica(QStringLiteral("frmCodiciIva"), QStringLiteral("Codici IVA"), parent),
      m_codiciIva(std::make_unique<clsCodiciIva>()),
      m_riferimenti(std::make_unique<clsRiferimentiStandard>()) {
    // Both objects need the connection before Init_Controlli runs at the end of the constructor,
    // because it reads the captions through m_riferimenti.
    m_codiciIva->cn = Connessione();
    m_riferimenti->cn = Connessione();
    adattaLarghezza = true;
    adattaAltezza = true;
    QWidget* s = superficie();

    fraChiave = cornice(QStringLiteral("fraChiave"), QString(), s);
    Posiziona(fraChiave, 120, 60, 9615, 795);
    lblCod = Etichetta(QStringLiteral("lblCod"), QStringLiteral("Codice I.V.A."), fraChiave);
    Posiziona(lblCod, 120, 300);
    txtCodiceIVA = CampoTesto(QStringLiteral("txtCodiceIVA"), fraChiave, 3);
    Posiziona(txtCodiceIVA, 1320, 240, 495, 315);
    Posiziona(Etichetta(QStringLiteral("lblDes"), QStringLiteral("Descrizione"), fraChiave), 2040, 300);
    txtDescrizioneIVA = CampoTesto(QStringLiteral("txtDescrizioneIVA"), fraChiave, 50);
    Posiziona(txtDescrizioneIVA, 3000, 240, 3015, 315);

    auto* Frame1 = cornice(QStringLiteral("Frame1"), QStringLiteral("Aliquota"), s);
    Posiziona(Frame1, 120, 900, 1935, 675);
    txtAliquota = CampoTesto(QStringLiteral("txtAliquota"), Frame1, 6);
    txtAliquota->setAlignment(Qt::AlignRight);
    Posiziona(txtAliquota, 240, 270, 1035, 315);
    Posiziona(Etichetta(QStringLiteral("Label4"), QStringLiteral("%"), Frame1), 1380, 330);

    auto* FrameBox1 = cornice(QStringLiteral("FrameBox1"), QStringLiteral("Indetraibilità"), s);
    Posiziona(FrameBox1, 2160, 900, 7575, 675);
    // The index of each option has a fixed meaning: 0 is no share, 1 is 50, 2 is 100 and 3 takes
    // the typed figure. percentualeIndetraibilità, RegolaIndetraibilità and CaricaRecord all use
    // these numbers.
    const char* const opzioni[] = {"No", "50 %", "100 %", "Altro"};
    for (int i = 0; i < 4; ++i) {
        optIndetraibilità[i] = new QRadioButton(QString::fromUtf8(opzioni[i]), FrameBox1);
        optIndetraibilità[i]->setObjectName(QStringLiteral("optIndetraibilità(%1)").arg(i));
        // The options stand 1320 apart, at 240, 1560, 2880 and 4200. The typed share is placed at
        // 5520, the next step, right after "Altro".
        Posiziona(optIndetraibilità[i], 240 + i * 1320, 300, 1215, 255);
    }
    txtPercIndetraibilità = CampoTesto(QStringLiteral("txtPercIndetraibilità"), FrameBox1, 3);
    txtPercIndetraibilità->setAlignment(Qt::AlignRight);
    Posiziona(txtPercIndetraibilità, 5520, 270, 615, 315);

    auto* Frame3 = cornice(QStringLiteral("Frame3"), QString(), s);
    Posiziona(Frame3, 120, 1620, 9615, 1755);
    chkFlagArt8 = Casella(QStringLiteral("chkFlagArt8"), QStringLiteral("Art. 8, 8 bis, 9"), Frame3);
    Posiziona(chkFlagArt8, 240, 240, 3015, 255);
    chkFlagFattureEsenti =
        Casella(QStringLiteral("chkFlagFattureEsenti"), QStringLiteral("Calcola bolli fatture esenti"), Frame3);
    Posiziona(chkFlagFattureEsenti, 240, 540, 3015, 255);
    chkFlagAltreEsenzioni = Casella(QStringLiteral("chkFlagAltreEsenzioni"), QStringLiteral("Altre esenzioni"), Frame3);
    Posiziona(chkFlagAltreEsenzioni, 240, 840, 3015, 255);
    chkAcquistiIntracomunitari =
        Casella(QStringLiteral("chkAcquistiIntracomunitari"), QStringLiteral("Acquisti intracomunitari"), Frame3);
    Posiziona(chkAcquistiIntracomunitari, 240, 1140, 3015, 255);
    chkMonteAcquisti = Casella(QStringLiteral("chkMonteAcquisti"), QStringLiteral("Monte acquisti"), Frame3);
    Posiziona(chkMonteAcquisti, 3480, 240, 2415, 255);
    chkReverseCharge = Casella(QStringLiteral("chkReverseCharge"), QStringLiteral("Reverse Charge"), Frame3);
    Posiziona(chkReverseCharge, 240, 1440, 3015, 255);
    lblCodIvaDetraibile =
        Etichetta(QStringLiteral("lblCodIvaDetraibile"), QStringLiteral("Cod. IVA parte detraibile"), Frame3);
    Posiziona(lblCodIvaDetraibile, 3480, 660);
    txtCodIvaDetraibile = CampoTesto(QStringLiteral("txtCodIvaDetraibile"), Frame3, 3);
    Posiziona(txtCodIvaDetraibile, 6240, 600, 495, 315);
    lblCodIvaVentilazione =
        Etichetta(QStringLiteral("lblCodIvaVentilazione"), QStringLiteral("Cod. IVA per ventilazione"), Frame3);
    Posiziona(lblCodIvaVentilazione, 3480, 1020);
    txtCodIvaVentilazione = CampoTesto(QStringLiteral("txtCodIvaVentilazione"), Frame3, 3);
    Posiziona(txtCodIvaVentilazione, 6240, 960, 495, 315);
    Posiziona(Etichetta(QStringLiteral("Label2"), QStringLiteral("Codice per fatture elettron. EDI"), Frame3), 3480,
              1380);
    txtCodiceEDI = CampoTesto(QStringLiteral("txtCodiceEDI"), Frame3, 5);
    Posiziona(txtCodiceEDI, 6240, 1320, 735, 315);

    auto* GroupBox2 = cornice(QStringLiteral("GroupBox2"), QStringLiteral("Spesometro (fino al 2016) / Black list"), s);
    Posiziona(GroupBox2, 120, 3420, 9615, 1320);
    Posiziona(Etichetta(QStringLiteral("Label5"), QStringLiteral("Includi operaz. comun. spesometro"), GroupBox2), 240,
              300);
    cmbTipoOperazioneSpesometro = Lista(QStringLiteral("cmbTipoOperazioneSpesometro"), GroupBox2);
    Posiziona(cmbTipoOperazioneSpesometro, 3480, 240, 5895, 315);
    Posiziona(Etichetta(QStringLiteral("Label1"), QStringLiteral("Tipo operaz. comun. spesometro"), GroupBox2), 240,
              660);
    cmbTipoAllegatoCliFor = Lista(QStringLiteral("cmbTipoAllegatoCliFor"), GroupBox2);
    Posiziona(cmbTipoAllegatoCliFor, 3480, 600, 5895, 315);
    Posiziona(Etichetta(QStringLiteral("Label3"), QStringLiteral("Tipo operaz. comun. black list"), GroupBox2), 240,
              1020);
    cmbTipoOperazioneBlackList = Lista(QStringLiteral("cmbTipoOperazioneBlackList"), GroupBox2);
    Posiziona(cmbTipoOperazioneBlackList, 3480, 960, 5895, 315);

    auto* GroupBox3 = cornice(
        QStringLiteral("GroupBox3"),
        QStringLiteral("Fatture elettroniche P.A. / privati e 'Comunicazione dati fatture'"), s);
    Posiziona(GroupBox3, 120, 4740, 9615, 915);
    chkSplitPayment = Casella(QStringLiteral("chkSplitPayment"),
                              QStringLiteral("Split Payment (IVA versata dall'Ente Pubblico)"), GroupBox3);
    Posiziona(chkSplitPayment, 240, 270, 5895, 255);
    Posiziona(Etichetta(QStringLiteral("Label6"), QStringLiteral("Natura"), GroupBox3), 240, 570);
    cmbNaturaFatturePA = Lista(QStringLiteral("cmbNaturaFatturePA"), GroupBox3);
    Posiziona(cmbNaturaFatturePA, 1320, 510, 8055, 315);

    auto* Frame4 = cornice(QStringLiteral("Frame4"), QStringLiteral("Descrizione IVA estesa"), s);
    Posiziona(Frame4, 120, 5700, 9615, 675);
    txtDescrizioneIvaEstesa = CampoTesto(QStringLiteral("txtDescrizioneIvaEstesa"), Frame4, 100);
    txtDescrizioneIvaEstesa->setFont(QFont(QStringLiteral("Courier New")));
    Posiziona(txtDescrizioneIvaEstesa, 240, 270, 9135, 315);

    auto* GroupBox1 = cornice(QStringLiteral("GroupBox1"), QStringLiteral("Note IVA su documenti di vendita"), s);
    Posiziona(GroupBox1, 120, 6420, 9615, 1275);
    txtNoteIVA = new QPlainTextEdit(GroupBox1);
    txtNoteIVA->setObjectName(QStringLiteral("txtNoteIVA"));
    txtNoteIVA->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Posiziona(txtNoteIVA, 240, 270, 9135, 915);

    auto* Frame2 = cornice(QStringLiteral("Frame2"), QStringLiteral("Campi liberi"), s);
    Posiziona(Frame2, 120, 7740, 9615, 1395);
    // Each row is 360 lower than the one before, with the labels at 300, 660 and 1020 and the text
    // fields 60 higher, so that caption and text line up.
    for (int i = 0; i < 3; ++i) {
        lblLibero[i] = Etichetta(QStringLiteral("lblLibero(%1)").arg(i), QStringLiteral("Libero %1").arg(i + 1), Frame2);
        Posiziona(lblLibero[i], 240, 300 + i * 360, 2175, 255);
        txtLibero[i] = CampoTesto(QStringLiteral("txtLibero(%1)").arg(i), Frame2, 50);
        Posiziona(txtLibero[i], 2520, 240 + i * 360, 6855, 315);
    }
    DimensioneSuperficie(9855, 9255);

    // The list print, and no help tool.
    Strumento(QStringLiteral("mnuGuidaInLinea"))->setVisible(false);
    // StrumentoFinestra recognises the print by this tool name, so the two must stay equal.
    Strumento(QStringLiteral("mnuRitorno"))->band()->addTool(QStringLiteral("mnuStampa"), QStringLiteral("&Stampa"),
                                                                QStringLiteral("Stampa elenco codici IVA"));

    Inizializza(txtCodiceIVA, txtDescrizioneIVA, lblCod, kHintCodice, kHintDescrizione);

    // The rate: the two-decimal percentage editor.
    connect(txtAliquota, &QLineEdit::textEdited, this, [this] { DatiModificati = true; });
    eventi()->onKeyDown(txtAliquota, [this](int& k, int) { mfc::KeyDownDecimale(txtAliquota, k); });
    eventi()->onKeyPress(txtAliquota, [this](int& k) { mfc::KeyPressDecimale(txtAliquota, k); });
    eventi()->onGotFocus(txtAliquota, [this] {
        mfc::EvidenziaCampo(txtAliquota);
        MsgBar(QStringLiteral(" Indicare l'aliquota Iva (0 per esenti, esclusi, non impon. e fuori Iva"));
    });
    eventi()->onLostFocus(txtAliquota, [this] { mfc::LostFocusPercentuale(txtAliquota); });
    // An accepted rate decides which flags can be ticked, so the boxes are adjusted at once. A
    // refused rate leaves them as they were.
    eventi()->onValidate(txtAliquota, [this](bool& Cancel) {
        mfc::ValidatePercentuale(txtAliquota, Cancel);
        if (!Cancel) RegolaAliquota();
    });

    for (int i = 0; i < 4; ++i) {
        CampoDati(optIndetraibilità[i], QStringLiteral("Percentuale di Indetraibilità per il codice IVA"), false);
        // The signal is clicked, which Qt raises for the user's action and not for setChecked.
        // Selecting an option from code therefore neither marks the record as modified nor changes
        // the dependent fields. The index is captured by value because the loop variable is gone
        // when the handler runs.
        connect(optIndetraibilità[i], &QRadioButton::clicked, this, [this, i] {
            DatiModificati = true;
            RegolaIndetraibilità(i);
        });
    }
    CampoDati(txtPercIndetraibilità, QStringLiteral("Indicare la percentuale di indetraibilità per il codice IVA"));
    eventi()->onKeyPress(txtPercIndetraibilità, [this](int& k) { mfc::KeyPressSoloCifre(txtPercIndetraibilità, k); });
    // A share above 100 % would make every register and settlement wrong.
    eventi()->onValidate(txtPercIndetraibilità, [this](bool& Cancel) {
        // The check follows the selected option. With "Altro" a typed 100 is accepted and 101 is
        // refused, while under the other options the typed text is not looked at.
        Cancel = !percentualeAmmessa();
        if (!Cancel) return;
        Beep();
        MsgBox(QStringLiteral("Valore errato."), vbExclamation, windowTitle());
    });

    // From here to the end of the constructor this local type hides the Casella function that
    // created the boxes above. A new box has to be created before this point.
    struct Casella { QCheckBox* c; const char* hint; };
    for (const Casella& c : {
             Casella{chkFlagArt8, "Flag acquisto o vendita di merce non imponibile di cui art. 8, 8bis, 9."},
             Casella{chkFlagFattureEsenti, "Flag fattura in esenzione di imposta (utilizzato per calcolo bollo)"},
             Casella{chkFlagAltreEsenzioni, "Flag altre esenzioni"},
             Casella{chkAcquistiIntracomunitari, "Indicare il codice IVA è utilizzato per acquisti intracomunitari"},
             Casella{chkMonteAcquisti, "Per regime IVA in ventilazione, se selezionato concorre a formare il 'Monte "
                                       "Acquisti per la ventilazione'"},
             Casella{chkReverseCharge, "Indicare se il codice IVA è riferito al reverse charge"},
             Casella{chkSplitPayment, "IVA versata dall'Ente Pubblico ai sensi dell'art. 17-ter DPR-633/72"},
         })
        CampoDati(c.c, QString::fromUtf8(c.hint), false);
    // Article 8 and the other exemptions exclude each other, and ticking one unticks the other.
    // Because the handlers listen to clicked, the change made from code does not call the opposite
    // handler in turn.
    connect(chkFlagArt8, &QCheckBox::clicked, this, [this](bool on) {
        if (on) chkFlagAltreEsenzioni->setChecked(false);
    });
    connect(chkFlagAltreEsenzioni, &QCheckBox::clicked, this, [this](bool on) {
        if (on) chkFlagArt8->setChecked(false);
    });
    connect(chkMonteAcquisti, &QCheckBox::clicked, this, [this] { RegolaMonteAcquisti(); });

    CampoCodiceIva(txtCodIvaVentilazione,
                   QStringLiteral("Per regime IVA in ventilazione, codice IVA su cui calcolare la ventilazione"));
    CampoCodiceIva(txtCodIvaDetraibile,
                   QStringLiteral("Indetrabilità IVA: codice IVA su cui calcolare la parte detraibile"));
    CampoDati(txtCodiceEDI, QStringLiteral("Introdurre il codice IVA da indicare sulle fatture elettroniche (EDI)"));
    CampoDati(cmbTipoAllegatoCliFor,
              QStringLiteral("Indicatore del tipo di operazione su elenchi clienti/fornitori collegato al codice IVA."),
              false);
    // What the black-list quadro does with it: without a kind, no amount is sent.
    const QString hintBlackList = QStringLiteral(
        "Colonna del quadro BL per gli importi: con 'Non definito' le operazioni black list del codice vanno "
        "senza importi");
    // The same text serves as tool tip and as status hint, so the effect of "Non definito" can be
    // read in both places.
    cmbTipoOperazioneBlackList->setToolTip(hintBlackList);
    CampoDati(cmbTipoOperazioneBlackList, hintBlackList, false);
    CampoDati(cmbTipoOperazioneSpesometro,
              QStringLiteral("Indicatore del tipo di operazione su comunicazione spesometro"), false);
    CampoDati(cmbNaturaFatturePA,
              QStringLiteral("Indicatore la natura IVA da riportare nelle fatture elettroniche verso la Pubblica "
                             "Amministrazione"),
              false);
    CampoDati(txtDescrizioneIvaEstesa, kHintEstesa);
    CampoDati(txtNoteIVA, kHintEstesa);
    // This signal is also raised when the text is set from code. The focus test keeps the filling
    // or clearing of the note from counting as a change by the user.
    connect(txtNoteIVA, &QPlainTextEdit::textChanged, this, [this] {
        if (txtNoteIVA->hasFocus()) DatiModificati = true;
    });
    // Enter and Esc act inside the note: no preview while it has the focus.
    eventi()->onFormKeyPress([this](int& k) {
        if (txtNoteIVA->hasFocus()) return;
        mfc::KeyPressFormNuovo(this, txtCodiceIVA, k, false);
    });
    for (int i = 0; i < 3; ++i) {
        CampoDati(txtLibero[i], kHintLibero);
        // The label pointer is copied so that the handler can capture it by value and still name
        // the right label after the loop has ended.
        QLabel* l = lblLibero[i];
        eventi()->onClick(l, [this, l] { mcr::RinominaCampoLibero(this, l); });
    }

    // Comes last because it fills lists and labels that must already exist.
    Init_Controlli();
}

frmCodiciIva::~frmCodiciIva() = default;

void frmCodiciIva::Init_Controlli() {
    riempi(cmbTipoAllegatoCliFor, kTipiAllegato);
    riempi(cmbTipoOperazioneBlackList, kTipiBlackList);
    riempi(cmbTipoOperazioneSpesometro, kTipiSpesometro);
    // The list takes the registry's table in its own order, so a stored position i means
    // NatureIvaFatturaPA[i]. The print query relies on the same numbering.
    for (const NaturaIva& n : NatureIvaFatturaPA) cmbNaturaFatturePA->addItem(QString::fromUtf8(n.testo));
    cmbNaturaFatturePA->setCurrentIndex(0);
    // The caption already on the label, such as "Libero 1", is passed along as the text to fall
    // back on when none has been saved.
    for (int i = 0; i < 3; ++i)
        lblLibero[i]->setText(vb::AsText(
            m_riferimenti->GetRiferimentoStandard(Variant(kLibero + QString::number(i)), Variant(lblLibero[i]->text()))));
    // Together with the exclusive group this makes sure that an option is selected before the
    // first record is shown.
    optIndetraibilità[0]->setChecked(true);
}

// Uses the same keys as Init_Controlli and writes the three captions whether or not they were
// changed.
void frmCodiciIva::SaveControlli() {
    for (int i = 0; i < 3; ++i)
        m_riferimenti->SetRiferimentoStandard(Variant(kLibero + QString::number(i)), Variant(lblLibero[i]->text()));
}

// The base handles the event first because it can refuse to close. In that case the window stays
// open and the captions are not written.
void frmCodiciIva::closeEvent(QCloseEvent* e) {
    FormAnagrafica::closeEvent(e);
    if (!e->isAccepted()) return;
    try {
        SaveControlli();
    } catch (const std::exception&) {
        // The captions are a convenience: closing goes on.
    }
}

// Common set-up for the two fields that point to another VAT code. Both get the digit filter, the
// check that the code exists and the F4 list. The check is a single lambda shared by validation
// and list, so a picked code goes through the same test as a typed one.
void frmCodiciIva::CampoCodiceIva(QLineEdit* campo, const QString& hint) {
    CampoDati(campo, hint);
    eventi()->onKeyPress(campo, [campo](int& k) { mfc::KeyPressSoloCifre(campo, k); });
    // The field and the hint are captured by value, because the lambda is copied into handlers
    // that outlive this call.
    auto valida = [this, campo, hint](bool& Cancel) {
        Cancel = false;
        // A blank field is accepted, since the link to another code is optional.
        if (campo->text().trimmed().isEmpty()) return;
        // The code is formatted before the look-up, so both the table search and the user see the
        // formatted code.
        campo->setText(mcr::FormattaCodiceIva(Variant(campo->text())));
        if (m_codiciIva->ExistCodiceIva(Variant(campo->text()))) return;
        Cancel = true;
        Beep();
        MsgBox(QStringLiteral("Codice iva inesistente."), vbExclamation, windowTitle());
        MsgBar(hint);
    };
    eventi()->onValidate(campo, valida);
    eventi()->onKeyDown(campo, [this, campo, valida](int& KeyCode, int Shift) {
        if (KeyCode != vbkey::vbKeyF4 || Shift != 0) return;
        KeyCode = 0;
        mrc::RipristinaCampo(campo);
        // The flag is shared by the whole program and must go back to false on both ways out. An
        // exception that skipped the reset would leave the search marked as still running, so the
        // handler resets it and passes the exception on.
        mfc::RicercaF4InCorso = true;
        Variant scelta;
        try {
            scelta = ListeF4().F4_CodiciIva(Variant(campo->text()), Variant(qint16(1)));
        } catch (...) {
            mfc::RicercaF4InCorso = false;
            throw;
        }
        mfc::RicercaF4InCorso = false;
        const QString codice = vb::AsText(scelta);
        // An empty result keeps the code that was already in the field. After a real choice the
        // modified flag is set by hand, as the text was not typed by the user.
        if (!codice.isEmpty()) {
            campo->setText(codice);
            DatiModificati = true;
        }
        // The verdict is not needed: the focus goes back to the field in either case. The call is
        // there to format the code and to warn about an unknown one.
        bool Cancel = false;
        valida(Cancel);
        mrc::EvidenziaCampo(campo);
        campo->setFocus();
    });
}

// Puts the key in shape and refuses nothing. The rule on the first character is left to
// ChiaveAccettata.
void frmCodiciIva::ValidaChiave(bool& Cancel) {
    Cancel = false;
    const QString codice = mcr::FormattaCodiceIva(Variant(txtCodiceIVA->text()));
    if (codice != txtCodiceIVA->text()) txtCodiceIVA->setText(codice);
}

// Accepts a key such as 022 and refuses 122 with a message. An empty key has no first character
// and is refused too. The text is trimmed first, so a leading space does not hide the zero.
bool frmCodiciIva::ChiaveAccettata() {
    if (txtCodiceIVA->text().trimmed().startsWith(QLatin1Char('0'))) return true;
    Beep();
    MsgBox(QStringLiteral("I codici IVA devono avere come primo carattere lo zero e devono essere di tre caratteri."),
           vbExclamation, windowTitle());
    return false;
}

// Without a selected option the answer is 0, the same as "No", so the callers need no case of
// their own for it.
int frmCodiciIva::opzioneIndetraibilità() const {
    for (int i = 0; i < 4; ++i)
        if (optIndetraibilità[i]->isChecked()) return i;
    return 0;
}

// Both limits are allowed. The fixed options give 0, 50 or 100 and always pass, so only a figure
// typed under "Altro" can fail.
bool frmCodiciIva::percentualeAmmessa() const {
    const double p = percentualeIndetraibilità();
    return p >= 0 && p <= 100;
}

double frmCodiciIva::aliquota() const { return numero(txtAliquota->text()); }

// The typed text counts only for option 3. Digits left in the field under another option have no
// influence on the value checked and saved.
double frmCodiciIva::percentualeIndetraibilità() const {
    switch (opzioneIndetraibilità()) {
    case 1: return 50;
    case 2: return 100;
    case 3: return numero(txtPercIndetraibilità->text());
    default: return 0;
    }
}

// A rate of zero opens the three exemption flags and closes reverse charge; any other rate does
// the opposite. With 22 the exemptions are unticked and disabled, and reverse charge becomes
// available. Boxes are unticked as well as disabled because Salva_Record reads their ticks without
// asking whether they are enabled.
void frmCodiciIva::RegolaAliquota() {
    const bool zero = aliquota() == 0;
    for (QCheckBox* c : {chkFlagArt8, chkFlagFattureEsenti, chkFlagAltreEsenzioni}) {
        if (zero) {
            mfc::AbilitaControllo(c);
        } else {
            c->setChecked(false);
            mfc::DisabilitaControllo(c);
        }
    }
    if (zero) {
        chkReverseCharge->setChecked(false);
        mfc::DisabilitaControllo(chkReverseCharge);
    } else {
        mfc::AbilitaControllo(chkReverseCharge);
    }
}

// The ventilation code is used only for codes that take part in the purchase total, so its label
// and field follow the box. It runs on a click and at the end of both paths of CaricaRecord.
void frmCodiciIva::RegolaMonteAcquisti() {
    if (chkMonteAcquisti->isChecked()) {
        mfc::AbilitaControllo(lblCodIvaVentilazione);
        mfc::AbilitaControllo(txtCodIvaVentilazione);
    } else {
        mfc::DisabilitaControllo(txtCodIvaVentilazione, true);
        mfc::DisabilitaControllo(lblCodIvaVentilazione);
    }
}

// Any share other than "No" opens the code for the deductible part, and the typed share opens only
// with "Altro". The option is an argument and is not read from the buttons, which lets
// CaricaRecord ask for the "No" state directly.
void frmCodiciIva::RegolaIndetraibilità(int opzione) {
    if (opzione == 0) {
        mfc::DisabilitaControllo(lblCodIvaDetraibile);
        mfc::DisabilitaControllo(txtCodIvaDetraibile);
        mfc::DisabilitaControllo(txtPercIndetraibilità, true);
        return;
    }
    mfc::AbilitaControllo(lblCodIvaDetraibile);
    mfc::AbilitaControllo(txtCodIvaDetraibile);
    // For example, option 1 opens the deductible code while its share of 50 comes from the option
    // itself, so no figure has to be typed.
    if (opzione == 3) mfc::AbilitaControllo(txtPercIndetraibilità);
}

// Fills the window from the stored row and returns whether the row exists. Plain values are read
// first, and the rules that depend on several of them run at the end.
bool frmCodiciIva::CaricaRecord(const QString& codice) {
    db::Recordset T;
    if (!m_codiciIva->LocalizzaRecord(T, Variant(codice), clientID(), hWnd())) {
        // For a code that does not exist only the dependent fields are set. The ventilation code
        // follows the box as it stands, and the share fields are closed as for "No".
        RegolaMonteAcquisti();
        RegolaIndetraibilità(0);
        return false;
    }
    // The lambdas hold the recordset by reference and are meant for use only inside this method.
    // Each null column is replaced by the default passed with it.
    auto valore = [&T](const char* colonna, const Variant& def) {
        return mcr::GetValoreCampo(T.Fields(QString::fromUtf8(colonna)), def);
    };
    auto testo = [&](const char* colonna) { return vb::AsText(valore(colonna, Variant(QString()))); };
    auto flag = [&](QCheckBox* c, const char* colonna) {
        c->setChecked(clsCodiciIva::FlagImpostato(valore(colonna, Variant(0))));
    };
    // A position outside the list falls back to the first entry. The black-list combo has eight
    // entries, so a stored 7 is kept, while 8 or -1 selects position 0.
    auto posizione = [&](QComboBox* c, const char* colonna) {
        const int p = mcr::ConvertiInLong(valore(colonna, Variant(0)));
        c->setCurrentIndex(p >= 0 && p < c->count() ? p : 0);
    };

    txtDescrizioneIVA->setText(testo("Descrizione Iva"));
    // The rate is shown with two decimals and a comma: 22 appears as 22,00 and 5.5 as 5,50.
    // QString::number writes a point whatever the locale, so replacing that one character is
    // enough.
    txtAliquota->setText(
        QString::number(mcr::ConvertiInDouble(valore("Aliquota", Variant(0))), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
    flag(chkFlagArt8, "Flag Articolo 8");
    flag(chkFlagFattureEsenti, "Flag Fatture Esenti");
    flag(chkFlagAltreEsenzioni, "Flag Altre Esenzioni");
    // The stored share chooses the option: 0, 50 and 100 have their own, and any other value, such
    // as 40, selects "Altro" and is shown in the field. The exact comparisons are sound, since
    // these three values have an exact form as doubles.
    const double perc = mcr::ConvertiInDouble(valore("Percentuale indetraibilità", Variant(0)));
    const int opzione = perc == 0 ? 0 : perc == 50 ? 1 : perc == 100 ? 2 : 3;
    optIndetraibilità[opzione]->setChecked(true);
    // setChecked does not raise clicked, so the handler that calls RegolaIndetraibilità does not
    // run and the fields are opened or closed here.
    if (opzione == 3) {
        mfc::AbilitaControllo(txtPercIndetraibilità);
        txtPercIndetraibilità->setText(mcr::ConvertiInStringa(Variant(perc)));
    } else {
        mfc::DisabilitaControllo(txtPercIndetraibilità, true);
    }
    if (opzione == 0) {
        mfc::DisabilitaControllo(lblCodIvaDetraibile);
        mfc::DisabilitaControllo(txtCodIvaDetraibile);
    } else {
        mfc::AbilitaControllo(lblCodIvaDetraibile);
        mfc::AbilitaControllo(txtCodIvaDetraibile);
    }
    flag(chkAcquistiIntracomunitari, "Acquisto Intracomunitario");
    flag(chkMonteAcquisti, "Flag Monte Acquisti");
    txtCodIvaVentilazione->setText(testo("Codice IVA ventilare"));
    txtCodIvaDetraibile->setText(testo("Codice IVA detraibile"));
    posizione(cmbTipoAllegatoCliFor, "Tipo allegato clifor");
    posizione(cmbTipoOperazioneBlackList, "Tipo operazione black list");
    posizione(cmbTipoOperazioneSpesometro, "Tipo operazione spesometro");
    txtCodiceEDI->setText(testo("Codice EDI"));
    txtDescrizioneIvaEstesa->setText(testo("Descrizione Iva Estesa"));
    txtLibero[0]->setText(testo("Libero 1"));
    txtLibero[1]->setText(testo("Libero 2"));
    txtLibero[2]->setText(testo("Libero 3"));
    txtNoteIVA->setPlainText(testo("Nota su documenti"));
    posizione(cmbNaturaFatturePA, "Natura operazione fattura PA");
    flag(chkSplitPayment, "Flag Split Payment fattura PA");
    flag(chkReverseCharge, "Flag Reverse Charge");
    // Has to come after the rate and all the flags it governs, reverse charge included. Run
    // earlier, it would work on the rate of the previous record, and later reads could tick boxes
    // it had closed. A row with rate 22 and the article 8 flag is shown with that box unticked.
    RegolaAliquota();
    // Needs the purchase box already set from the row, because the state of the ventilation field
    // depends on it.
    RegolaMonteAcquisti();
    return true;
}

// The checks run from the simplest to the linked ones, and the first that fails ends the save with
// the focus on the field concerned. Errors go through ferma and cannot be passed, while the two
// questions let the user go on with a yes.
bool frmCodiciIva::Verifica_campi_obbligatori() {
    if (!VerificaObbligatori({
            {txtCodiceIVA, QStringLiteral("Il codice I.V.A. e' un campo obbligatorio.")},
            {txtDescrizioneIVA, QStringLiteral("La descrizione I.V.A. e' un campo obbligatorio.")},
        }))
        return false;
    const QString titolo = windowTitle();
    // Always returns false, so a check can show its message, move the focus and leave the method
    // in one statement.
    auto ferma = [&](const QString& messaggio, QWidget* focus) {
        Beep();
        MsgBox(messaggio, vbExclamation, titolo);
        mfc::ImpostaFocus(focus);
        return false;
    };
    const int opzione = opzioneIndetraibilità();
    // Whatever path the save took, no share outside 0..100 reaches the table.
    if (!percentualeAmmessa())
        return ferma(QStringLiteral("Valore errato."), txtPercIndetraibilità);
    // Options 50 and 100 count as a share at once, while for "Altro" the typed figure decides.
    // "Altro" with 0 therefore raises no question, and with 40 it does.
    if (chkMonteAcquisti->isChecked() &&
        (opzione == 1 || opzione == 2 || numero(txtPercIndetraibilità->text()) != 0)) {
        Beep();
        if (MsgBox(QStringLiteral("Attenzione, i codici IVA che devono aggiornare il monte acquisti per la "
                                  "ventilazione dei corrispettivi devono avere indetraibilità uguale a zero altrimenti "
                                  "vengono esclusi dal calcolo, si desidera proseguire ugualmente con il salvataggio?"),
                   vbYesNo + vbQuestion, titolo) != vbYes) {
            eventi()->FocusDaCodice(chkMonteAcquisti);
            return false;
        }
    }
    // A blank code skips the whole block. Otherwise the linked code must have the same rate and
    // the same five flags as this one, and no share of its own.
    if (!txtCodIvaDetraibile->text().trimmed().isEmpty()) {
        Variant aliq, perc, art8, esenti, altre, monte, intra;
        // The values of the linked code come back through the arguments. They are compared with
        // the fields as they are now in the window, which may not have been saved yet.
        m_codiciIva->GetDatiIVA(Variant(txtCodIvaDetraibile->text().trimmed()), aliq, perc, art8, esenti, altre, monte,
                                intra);
        // The rates are compared in whole hundredths, so tiny differences between doubles do not
        // matter: 22 and 21.999999 both round to 2200, while 22 and 21.99 give 2200 and 2199 and
        // are refused.
        if (std::round(mcr::ConvertiInDouble(aliq) * 100) != std::round(aliquota() * 100))
            return ferma(QStringLiteral("Attenzione, il codice da utilizzare per la parte IVA detraibile ha "
                                        "un'aliquota diversa, impossibile proseguire."),
                         txtCodIvaDetraibile);
        // The linked code takes the deductible part, so it must be fully deductible itself: a code
        // with a share of 50 is refused here.
        if (mcr::ConvertiInDouble(perc) != 0)
            return ferma(QStringLiteral("Attenzione, il codice da utilizzare per la parte IVA detraibile deve avere "
                                        "una percentuale indetraibile uguale a zero"),
                         txtCodIvaDetraibile);
        // Each stored flag is paired with its box and the first difference stops the save. Reverse
        // charge and split payment are not part of the comparison.
        const std::pair<const Variant*, QCheckBox*> coppie[] = {{&art8, chkFlagArt8},
                                                                {&esenti, chkFlagFattureEsenti},
                                                                {&altre, chkFlagAltreEsenzioni},
                                                                {&monte, chkMonteAcquisti},
                                                                {&intra, chkAcquistiIntracomunitari}};
        for (const auto& [v, c] : coppie)
            if (clsCodiciIva::FlagImpostato(*v) != c->isChecked())
                return ferma(QStringLiteral("Attenzione, gli indicatori sul codice IVA detraibile (art.8/fatt.esenti/"
                                            "altre esenzioni/monte acquisti/acquisti intra) sono diversi da quelli "
                                            "inseriti sulla maschera"),
                             txtCodIvaDetraibile);
    }
    // A rate other than zero belongs with position 0 of the nature list. A rate of 22 with
    // position 4 raises the question, while a zero rate is not questioned, whatever the nature.
    if (aliquota() != 0 && cmbNaturaFatturePA->currentIndex() != 0) {
        Beep();
        if (MsgBox(QStringLiteral("Attenzione, quando l'aliquota IVA è diversa da zero la natura IVA deve essere "
                                  "impostata come 'Imponibile', si desidera proseguire ugualmente con il salvataggio?"),
                   vbYesNo + vbQuestion, titolo) != vbYes) {
            eventi()->FocusDaCodice(cmbNaturaFatturePA);
            return false;
        }
    }
    return true;
}

// Copies the window into one structure and leaves the writing to the registry object, which also
// receives Cancel. A field added to the window needs a line here, its counterpart in CaricaRecord
// and a reset in Azzera_Campi.
bool frmCodiciIva::Salva_Record(bool& Cancel) {
    auto stringa = [](QLineEdit* e) { return Variant(mcr::ConvertiInStringa(Variant(e->text()))); };
    auto spunta = [](QCheckBox* c) { return Variant(qint16(c->isChecked() ? 1 : 0)); };
    DatiCodiceIva d;
    d.CodiceIva = stringa(txtCodiceIVA);
    d.Descrizione_Iva = stringa(txtDescrizioneIVA);
    // The rate and the share come from the same functions the checks use, so the figures written
    // are the figures verified. Under "No" the share written is 0, whatever text is in the field.
    d.aliquota = Variant(aliquota());
    d.Percentuale_indetraibilità = Variant(percentualeIndetraibilità());
    d.Flag_Articolo_8 = spunta(chkFlagArt8);
    d.Flag_Fatture_Esenti = spunta(chkFlagFattureEsenti);
    d.Flag_Altre_Esenzioni = spunta(chkFlagAltreEsenzioni);
    d.Acquisto_Intracomunitario = spunta(chkAcquistiIntracomunitari);
    d.Flag_Monte_Acquisti = spunta(chkMonteAcquisti);
    d.CodiceIva_ventilare = stringa(txtCodIvaVentilazione);
    d.Codice_IVA_detraibile = stringa(txtCodIvaDetraibile);
    // The position is stored and not the text. The list is never without a selection here, because
    // filling, loading and clearing all select a valid entry.
    d.Tipo_allegato_clifor = Variant(qint16(cmbTipoAllegatoCliFor->currentIndex()));
    d.Tipo_operazione_black_list = Variant(qint16(cmbTipoOperazioneBlackList->currentIndex()));
    d.Tipo_operazione_spesometro = Variant(qint16(cmbTipoOperazioneSpesometro->currentIndex()));
    d.Codice_EDI = Variant(txtCodiceEDI->text());
    d.Descrizione_Iva_Estesa = Variant(txtDescrizioneIvaEstesa->text());
    d.Libero_1 = Variant(txtLibero[0]->text());
    d.Libero_2 = Variant(txtLibero[1]->text());
    d.Libero_3 = Variant(txtLibero[2]->text());
    d.Nota_su_documenti = Variant(txtNoteIVA->toPlainText());
    d.Natura_operazione_fattura_PA = Variant(qint16(cmbNaturaFatturePA->currentIndex()));
    d.Flag_Split_Payment_fattura_PA = spunta(chkSplitPayment);
    d.Flag_Reverse_Charge = spunta(chkReverseCharge);
    return m_codiciIva->SalvaRecord(d, clientID(), hWnd(), Cancel, false);
}

// The key is taken from the field, so this must run before the window is cleared or moves to
// another code.
std::vector<FormAnagrafica::RigaRegistrata> frmCodiciIva::RigheSalvate() {
    return {RigaDi(QStringLiteral("Codici Iva"), registry::Chiave().Uguale(QStringLiteral("[Codici Iva].[Codice IVA]"),
                                                                        Variant(mcr::ConvertiInStringa(Variant(txtCodiceIVA->text())))))};
}

// Resets values only. Which dependent fields are open is settled by the next CaricaRecord, which
// does so even for a code it does not find. The captions of the free fields stay, since they
// belong to the window and not to a record.
void frmCodiciIva::Azzera_Campi() {
    for (QLineEdit* e : {txtCodiceIVA, txtDescrizioneIVA, txtAliquota, txtPercIndetraibilità, txtCodIvaVentilazione,
                         txtCodIvaDetraibile, txtCodiceEDI, txtDescrizioneIvaEstesa, txtLibero[0], txtLibero[1],
                         txtLibero[2]})
        e->clear();
    txtNoteIVA->clear();
    for (QCheckBox* c : {chkFlagArt8, chkFlagFattureEsenti, chkFlagAltreEsenzioni, chkAcquistiIntracomunitari,
                         chkMonteAcquisti, chkReverseCharge, chkSplitPayment})
        c->setChecked(false);
    // The buttons form an exclusive group, so selecting the first one releases the others.
    // Unticking them one by one would not work in such a group.
    optIndetraibilità[0]->setChecked(true);
    for (QComboBox* c : {cmbTipoAllegatoCliFor, cmbTipoOperazioneBlackList, cmbTipoOperazioneSpesometro,
                         cmbNaturaFatturePA})
        c->setCurrentIndex(0);
}

// Asks about the code now in the key field, so the field must still hold the key when this is
// called.
bool frmCodiciIva::RipristinaRicarica() { return m_codiciIva->ExistCodiceIva(Variant(txtCodiceIVA->text())); }

void frmCodiciIva::CancellaRecord(const QString& codice) { m_codiciIva->CancellaRecord(Variant(codice)); }

bool frmCodiciIva::RecordVicino(QString& codice, bool successivo) {
    return RecordVicinoDi(*m_codiciIva, codice, successivo);
}

bool frmCodiciIva::EsisteCodice(const QString& codice) { return m_codiciIva->ExistCodiceIva(Variant(codice)); }

Variant frmCodiciIva::ListaF4(const QString& testo) {
    return ListeF4().F4_CodiciIva(Variant(testo), Variant(qint16(1)));
}

void frmCodiciIva::StrumentoFinestra(const QString& nome) {
    if (nome == QLatin1String("mnuStampa")) Stampa();
}

// ---- The list print ----

QString frmCodiciIva::QueryElencoCodiciIva() {
    // Built here and not with caseTesti because two tables are involved. The positions run over
    // the whole registry table, and the shorter print text is used where there is one:
    // kStampaNature covers 0 to 7, so a position 8 would print the registry's own text.
    QString nature = QStringLiteral("CASE COALESCE([Natura operazione fattura PA], 0)");
    for (size_t i = 0; i < NatureIvaFatturaPA.size(); ++i) {
        const QString testo = i < std::size(kStampaNature) ? QString::fromUtf8(kStampaNature[i])
                                                           : QString::fromUtf8(NatureIvaFatturaPA[i].testo);
        nature += QStringLiteral(" WHEN %1 THEN '%2'").arg(i).arg(mcr::RaddoppiaApici(Variant(testo)));
    }
    nature += QStringLiteral(" END");
    // The four markers are filled by a single arg call. With chained calls, a percent sign and
    // digit inside an inserted text could be taken for the next marker. Raw positions are selected
    // beside their texts, and the last column is 'S' when split payment is set and 'I' when it is
    // zero or null.
    return QStringLiteral(
               "SELECT [Codice Iva], [Descrizione Iva], [Aliquota], [Percentuale indetraibilità], [Flag Articolo 8], "
               "[Flag Fatture Esenti], [Flag Altre Esenzioni], [Flag Monte Acquisti], [Acquisto Intracomunitario], "
               "[Codice IVA ventilare], [Tipo allegato clifor], %1 AS [DesTipoAllegato], "
               "[Tipo operazione black list], %2 AS [DesTipoOpBlackList], "
               "[Tipo operazione spesometro], %3 AS [DesTipoOpSpesometro], "
               "[Codice EDI], [Descrizione Iva Estesa], [Libero 1], [Libero 2], [Libero 3], "
               "[Natura operazione fattura PA], [Flag Split Payment fattura PA], %4 AS [DesNatura], "
               "CASE WHEN COALESCE([Flag Split Payment fattura PA], 0) <> 0 THEN 'S' ELSE 'I' END AS [EsigibilitaIVA] "
               "FROM [Codici Iva] ORDER BY [Codice Iva]")
        .arg(caseTesti(QStringLiteral("Tipo allegato clifor"), kStampaAllegato),
             caseTesti(QStringLiteral("Tipo operazione black list"), kTipiBlackList),
             caseTesti(QStringLiteral("Tipo operazione spesometro"), kStampaSpesometro), nature);
}

void frmCodiciIva::Stampa() { StampaElencoCodiciIva(QString(), QString(), QString(), QString()); }

// The four limits are handed to the report as parameters. The query has no filter, so the rows are
// all the codes in order of code.
void frmCodiciIva::StampaElencoCodiciIva(const QString& daCodice, const QString& aCodice, const QString& daDescrizione,
                                         const QString& aDescrizione) {
    QString sql = QueryElencoCodiciIva();
    clsKelmo k;
    k.setMostraReport(true);
    k.settitoloReport(QStringLiteral("STAMPA CODICI IVA"));
    k.setnomeReport(mrc::PathApplicazione() + QStringLiteral("/Stampa codici IVA.xml"));
    // The destination is asked for first. A result of 0 ends the print before the database is
    // queried for the report.
    if (k.SelectPrintDestination() == 0) return;
    // The parameters and formats below are set only once the report is connected, and all of them
    // before ShowReport. A failed connection ends the print here.
    if (!k.ConnectReportToDB(mrc::ArchivioAzienda, sql, QString())) return;
    k.SetTestoParametro(QStringLiteral("@dacodice"), daCodice);
    k.SetTestoParametro(QStringLiteral("@acodice"), aCodice);
    k.SetTestoParametro(QStringLiteral("@dadescrizione"), daDescrizione);
    k.SetTestoParametro(QStringLiteral("@adescrizione"), aDescrizione);
    // The rate and the share are both printed with the number format for two decimals.
    k.SetOutputFormatCampo(QStringLiteral("txtAliquota"), mrc::GetFormatoNumero(2));
    k.SetOutputFormatCampo(QStringLiteral("txtPercInd"), mrc::GetFormatoNumero(2));
    k.SetTestoParametro(QStringLiteral("@elaboratopresso"), mrc::TestoElaboratoPresso());
    k.ShowReport(window());
}

} // namespace ravo::client
