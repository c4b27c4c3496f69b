// The invoice-data extraction window.
#include "invoicedata/frmDatiFattureEstrai.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "core/clsRiferimentiStandard.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/NoteFisse.h"
#include "inputs/ListaCombo.h"
#include "runtime/VbRuntime.h"
#include "telematics/clsDatiFatture.h"
#include "ui/UserInterface.h"
#include "client/vatcomm/EstrazioneDati.h"
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

namespace {
// Lets the user pick a year, a communication type and a period, then has clsDatiFatture rebuild
// that period's rows from the journal. The constructor shares one connection between m_dati and
// m_riferimenti, builds the controls and fills the lists through Init_Controlli. Elabora
// validates, asks before overwriting, runs the extraction and stores the chosen year and period as
// standard references. Those two references are what the file generation window reads to preselect
// its own lists.
const QString kCaption = QStringLiteral("Estrazione dati - Comunicazione dati fatture");

// Each array element is one displayed row. Adjacent literals without a comma between them join
// into a single row, so a dropped comma silently merges two rows, while an empty literal gives a
// blank line.
const char* const kNote[] = {
    "La procedura esegue l'estrazione dei dati relativi alla 'Comunicazione dati fatture' dalla PRIMA NOTA per il "
    "periodo ",
    "richiesto (richiesta dall'Agenzia delle Entrate a partire dall'anno 2017).",
    "",
    "Prima di eseguire questa procedura occorre verificare che il campo 'Operatività INTRA' nell'archivio 'Causali ",
    "Contabili' per le causali relative agli 'Acquisti Intracomunitari' sia impostato con il valore 'Acquisti'.",
    "",
    "Questa procedura va rieseguita per annullare tutti i dati relativi alla 'Comunicazione dati fatture' per ",
    "il periodo selezionato e rigenerarli a partire dalla prima nota.",
    "",
    "Non occorre invece rieseguirla nei casi seguenti, perché questi dati sono letti direttamente dagli archivi al "
    "momento della generazione del file:",
    "- Variazione della 'Natura Operazione' nell'archivio 'Codici IVA'",
    "- Variazione dei dati anagrafici dei clienti/fornitori (ad esempio correzione di un indirizzo di un codice "
    "fiscale, di una ",
    "partita IVA o del codice nazione)",
    "- Variazione dei codici ISO contenuti nella tabella nazioni",
};

} // namespace

// The base class receives Comando::Elabora as the window's command; the work itself is in the
// Elabora override.
frmDatiFattureEstrai::frmDatiFattureEstrai(QWidget* parent)
    : FinestraElaborazione(QStringLiteral("frmDatiFattureEstrai"), kCaption, Comando::Elabora, parent, false, true),
      m_dati(std::make_unique<clsDatiFatture>()), m_riferimenti(std::make_unique<clsRiferimentiStandard>()) {
    m_dati->cn = mrc::ConnessioneAziendaAttiva();
    m_riferimenti->cn = m_dati->cn;
    QWidget* s = superficie();
    GroupBox* fra = dsp::Riquadro(QStringLiteral("fraSelezione"), QString(), s, 120, 60, 9600, 1380);
    dsp::Etichetta(QStringLiteral("lblAnno"), QStringLiteral("Anno"), fra, 240, 300);
    cmbAnno = dsp::Lista(QStringLiteral("cmbAnno"), fra, 2520, 240, 1200);
    dsp::Etichetta(QStringLiteral("lblTipo"), QStringLiteral("Tipo di comunicazione"), fra, 240, 660);
    cmbTipo = dsp::Lista(QStringLiteral("cmbTipo"), fra, 2520, 600, 3600);
    dsp::Etichetta(QStringLiteral("lblPeriodo"), QStringLiteral("Periodo"), fra, 240, 1020);
    cmbPeriodo = dsp::Lista(QStringLiteral("cmbPeriodo"), fra, 2520, 960, 2400);
    // Positions are left, top, width, height. The selection box ends at 60 + 1380 = 1440, so this
    // one starts 120 below, at 1560, and ends at 6600; the surface height of 6720 leaves the same
    // margin. Changing one height means moving what follows.
    GroupBox* note = dsp::Riquadro(QStringLiteral("fraNote"), QStringLiteral("Note di utilizzo"), s, 120, 1560, 9600, 5040);
    txtNote = NoteFisse::Crea(note, 120, 300, 9360, 4620, QPlainTextEdit::WidgetWidth);
    DimensioneSuperficie(9840, 6720);

    Strumento(QStringLiteral("mnuElabora"))->setCaption(QStringLiteral("Ela&bora"));
    Strumento(QStringLiteral("mnuElabora"))->setDescription(QStringLiteral("Salva i dati"));
    // Needs the three lists and txtNote to exist and m_dati to have its connection, so it comes
    // after both.
    Init_Controlli();
    Suggerimento(cmbAnno, QStringLiteral("Anno di riferimento per l'estrazione dei dati."), false);
    Inizializza(cmbAnno);
}

// Defined here because the header only forward-declares the two classes held by unique_ptr;
// deleting them needs their full definitions, which are included above.
frmDatiFattureEstrai::~frmDatiFattureEstrai() = default;

void frmDatiFattureEstrai::Init_Controlli() {
    ListaCombo anni(cmbAnno), periodi(cmbPeriodo);
    m_dati->InitAnni(anni);
    m_dati->InitPeriodi(periodi);
    // Year and period start unselected, so the user has to choose both; Verifica_campi_obbligatori
    // relies on this -1 to detect a period not chosen.
    cmbAnno->setCurrentIndex(-1);
    cmbPeriodo->setCurrentIndex(-1);
    cmbTipo->addItem(QStringLiteral("Trasmissione dati fatture"));
    cmbTipo->setCurrentIndex(0);
    NoteFisse::MostraRighe(txtNote, kNote);
}

// Stops at the first failing field, focuses it and returns false. The year is judged by its text
// and the period by its list position, the same forms in which Elabora passes them on.
bool frmDatiFattureEstrai::Verifica_campi_obbligatori() {
    if (cmbAnno->currentText().trimmed().isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("Campo obbligatorio."), vbExclamation, kCaption);
        cmbAnno->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (cmbTipo->currentIndex() == 0 && cmbPeriodo->currentIndex() == -1) {
        Beep();
        MsgBox(QStringLiteral("Per il periodo è stato indicato un valore non valido."), vbExclamation, kCaption);
        cmbPeriodo->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void frmDatiFattureEstrai::Elabora() {
    if (!Verifica_campi_obbligatori()) return;
    const QString anno = cmbAnno->currentText().trimmed();
    // The period travels as its zero-based position in the list, not as its text: choosing the
    // second entry passes 1. The order in which InitPeriodi adds entries is therefore part of the
    // data's meaning.
    const int periodo = cmbPeriodo->currentIndex();
    const int tipo = cmbTipo->currentIndex();
    MsgBar(QStringLiteral("Estrazione dati in corso ..."), 1);
    qint32 estratti = 0;
    if (tipo == 0) {
        // The question is put only when the period already holds data. Declining leaves through
        // the return below, before the extraction and before the references are touched.
        if (m_dati->ExistsDatiAnnoPeriodo(Variant(tipo), Variant(anno), Variant(periodo)) &&
            !estrazione::ConfermaSovrascrittura(
                QStringLiteral("Attenzione: per l'anno/periodo selezionato risultano già presenti dei dati. "
                               "Proseguendo con l'estrazione questi dati saranno sovrascritti."))) {
            MsgBar(QString(), 0);
            return;
        }
        // The run is one transaction; the window takes no command meanwhile.
        mcr::MousePointerClessidra();
        // inCorso lives inside the try block, so it is destroyed before the handler or the
        // following code runs. The handler restores pointer and message bar, then rethrows, which
        // skips both the result notice and the storing of the references.
        try {
            const SenzaComandi inCorso(this);
            estratti = m_dati->EstraiDatiFattureDaPrimaNota(Variant(tipo), Variant(anno), Variant(periodo), *this);
        } catch (...) {
            mcr::MousePointerDefault();
            MsgBar(QString(), 0);
            throw;
        }
        mcr::MousePointerDefault();
    }
    MsgBar(QString(), 0);
    estrazione::AvvisaEstratti(estratti, kCaption);
    if (!anno.isEmpty()) {
        // Both key texts must match kAnno and kPeriodo in the file generation window letter for
        // letter. The period is stored as its list position, for example "1" for the second entry.
        m_riferimenti->SetRiferimentoStandard(Variant(QStringLiteral("Dati fatture anno corrente")), Variant(anno));
        m_riferimenti->SetRiferimentoStandard(Variant(QStringLiteral("Dati fatture periodo corrente")),
                                              Variant(QString::number(periodo)));
    }
}

} // namespace ravo::client
