// The extraction window of the annual lists; see frmAllegatiCliForEstraiDati.h.
#include "client/vatcomm/frmAllegatiCliForEstraiDati.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/clsAvviso.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/ListaCombo.h"
#include "inputs/NoteFisse.h"
#include "runtime/VbRuntime.h"
#include "core/clsRiferimentiStandard.h"
#include "telematics/BloccoAllegati.h"
#include "telematics/clsAllagatiCliFor.h"
#include "ui/UserInterface.h"
#include "client/vatcomm/AllegatiComune.h"
#include "client/vatcomm/EstrazioneDati.h"
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

namespace {
// One text for the window's title and its message boxes.
const QString kCaption = QStringLiteral("Estrazione dati elenchi cli/for dalla contabilità");
} // namespace

// The empty strings are blank lines that separate the introduction, the cases that need no new run
// and those that do. Static, so the text can be read without a window.
QStringList frmAllegatiCliForEstraiDati::Note() {
    return {
        QStringLiteral("La procedura esegue un'estrazione dei dati relativi agli elenchi clienti/fornitori dalla "
                       "PRIMA NOTA per l'esercizio richiesto."),
        QString(),
        QStringLiteral("Questa elaborazione non è da rieseguire nei seguenti casi:"),
        QStringLiteral("- Aggiornamento dei CODICI FISCALI o delle PARTITE IVA nelle anagrafiche clienti/fornitori."),
        QString(),
        QStringLiteral("Questa elaborazione va rieseguita nei seguenti casi:"),
        QStringLiteral("- A seguito di variazioni contabili significative ai fini degli elenchi clienti/fornitori."),
        QStringLiteral("- A seguito di variazioni sui Codici IVA (indicatore 'Tipo operaz. su elenchi cli/for')."),
        QStringLiteral("- A seguito di variazioni sulle Causali Contabili (indicatore 'No su elenchi cli/for')."),
        QStringLiteral("- A seguito di variazioni sulle Anagrafiche Clienti/Fornitori (indicatore 'No su elenchi "
                       "cli/for')."),
    };
}

// The connection is set before Init_Controlli, which asks the service for the years. The fields
// exist before their hints are attached.
frmAllegatiCliForEstraiDati::frmAllegatiCliForEstraiDati(QWidget* parent)
    : FinestraElaborazione(QStringLiteral("frmAllegatiCliForEstraiDati"), kCaption, Comando::Elabora, parent, false,
                           true),
      m_allegati(std::make_unique<clsAllagatiCliFor>()) {
    m_allegati->cn = mrc::ConnessioneAziendaAttiva();
    QWidget* s = superficie();
    GroupBox* fra = dsp::Riquadro(QStringLiteral("Frame1"), QString(), s, 120, 60, 10800, 4860);
    dsp::Etichetta(QStringLiteral("lblAnno"), QStringLiteral("Anno"), fra, 240, 300);
    cmbAnno = dsp::Lista(QStringLiteral("cmbAnno"), fra, 1200, 300, 1200);
    chkIVAnettoindetrabile = dsp::Casella(QStringLiteral("chkIVAnettoindetrabile"),
                                          QStringLiteral("IVA acquisti al netto parte indetraibile"), fra, 2880, 300,
                                          4800);
    dsp::Etichetta(QStringLiteral("lblNote"), QStringLiteral("Note di utilizzo"), fra, 240, 780);
    txtNote = NoteFisse::Crea(fra, 240, 1080, 10320, 3600, QPlainTextEdit::NoWrap);
    // The frame plus 120 twips around it: 120 + 10800 + 120 = 11040 wide and 60 + 4860 + 120 =
    // 5040 high.
    DimensioneSuperficie(11040, 5040);

    Strumento(QStringLiteral("mnuElabora"))->setCaption(QStringLiteral("Ela&bora"));
    Strumento(QStringLiteral("mnuChiudi"))->setCaption(QStringLiteral("&Chiudi"));
    Strumento(QStringLiteral("mnuChiudi"))->setDescription(QStringLiteral("Chiude il form"));

    Suggerimento(cmbAnno, QStringLiteral("Anno di riferimento per l'estrazione."), false);
    Suggerimento(chkIVAnettoindetrabile, QStringLiteral("IVA acquisti al netto parte non detraibile."), false);

    // Held in a member, so the notice can be exchanged without touching Elabora. The window's size
    // is taken when the notice opens, not now, and goes from pixels to twips.
    mostraAvviso = [this](clsAvviso& avviso, const QString& titolo) {
        avviso.MostraAvviso(titolo, false, true, mrc::PixelInTwip(width()),
                            mrc::PixelInTwip(height()));
    };

    Init_Controlli();
    Inizializza(cmbAnno);
}

// Defined where clsAllagatiCliFor is complete, as the unique_ptr to it requires; the header only
// declares the class.
frmAllegatiCliForEstraiDati::~frmAllegatiCliForEstraiDati() = default;

void frmAllegatiCliForEstraiDati::Init_Controlli() {
    ListaCombo anni(cmbAnno);
    m_allegati->InitAnni(anni);
    // No year is proposed here: the user must choose the one to rebuild, and
    // Verifica_campi_obbligatori refuses an empty choice.
    cmbAnno->setCurrentIndex(-1);
    txtNote->setPlainText(Note().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// The year is the one mandatory field. A list without a choice has an empty text, so index -1 is
// refused too.
bool frmAllegatiCliForEstraiDati::Verifica_campi_obbligatori() {
    if (!cmbAnno->currentText().trimmed().isEmpty()) return true;
    Beep();
    MsgBox(QStringLiteral("Campo obbligatorio."), vbExclamation, kCaption);
    // The focus moves after the message box has closed, as the modal box holds it until then.
    eventi()->FocusDaCodice(cmbAnno);
    return false;
}

// The deletion must come before the two extractions: left out, the earlier rows would remain
// beside the new ones; placed after, it would remove the new ones. The result is the sum of both
// lists, so 120 customer rows and 45 supplier rows give 165. C++ does not fix which operand of the
// sum runs first, so neither extraction may depend on the other. An exception leaves the lambda
// uncaught and reaches the transaction.
qint32 frmAllegatiCliForEstraiDati::EstraiInTransazione(clsAllagatiCliFor& a, const QString& anno,
                                                       bool nettoIndetraibile) {
    return InTransazioneAnnoAllegati(a.cn, Variant(anno), [&] {
        a.ForzaTipoAllegatoZeroSeNull();
        a.AzzeraDatiAllegatiAnno(Variant(anno));
        return a.EstraiDatiAllegatiClienti(Variant(anno)) +
               a.EstraiDatiAllegatiFornitori(Variant(anno), nettoIndetraibile);
    });
}

// Runs in stages: check, question, extraction in one transaction, then follow-ups that come after
// the commit. A failure in a follow-up does not undo the extracted rows.
void frmAllegatiCliForEstraiDati::Elabora() {
    if (!Verifica_campi_obbligatori()) return;
    const QString anno = cmbAnno->currentText().trimmed();
    // The question is asked only when the year already has rows. A refusal returns before anything
    // is written.
    if (m_allegati->ExistDatiAnno(Variant(anno)) &&
        !estrazione::ConfermaSovrascrittura(
            QStringLiteral("Attenzione: per l'anno selezionato risultano già presenti dei dati relativi agli "
                           "allegati clienti/fornitori. Proseguendo con l'estrazione questi dati saranno "
                           "sovrascritti.")))
        return;
    MsgBar(QStringLiteral("Estrazione dati in corso ..."), 0);
    // The forcing of the VAT codes, the deletion and both extractions commit
    // together: a failure leaves the year's rows and the VAT codes as they were.
    qint32 estratti = 0;
    // Only the extraction is inside this try. On failure the method returns, so neither the
    // outcome nor the notice of VAT codes appears.
    try {
        estratti = EstraiInTransazione(*m_allegati, anno, chkIVAnettoindetrabile->isChecked());
    } catch (const std::exception& e) {
        // The status text is cleared first, so it does not claim work in progress behind the error
        // message.
        MsgBar(QString(), 0);
        SegnalaErroreAllegati(e, kCaption);
        return;
    }
    MsgBar(QString(), 0);
    // The data grid opens on the year just extracted.
    try {
        // In a try of its own because the rows are already committed: a failed setting must not be
        // told as a failed extraction.
        clsRiferimentiStandard riferimenti;
        riferimenti.cn = m_allegati->cn;
        riferimenti.SetRiferimentoStandard(Variant(kChiaveAnnoAllegati), Variant(anno));
    } catch (const std::exception&) {
        // An unwritable setting leaves the grid's year as it was.
    }
    Beep();
    // Zero is a completed run, not an error: the year's earlier rows have been deleted and no new
    // ones found.
    if (estratti == 0)
        MsgBox(QStringLiteral("Non è stato individuato nessun record relativo agli elenchi clienti/fornitori."),
               vbExclamation, kCaption);
    else
        MsgBox(QStringLiteral("Estratti n. ") + QString::number(estratti) +
                   QStringLiteral(" record relativi agli elenchi clienti/fornitori."),
               vbExclamation, kCaption);

    QString temp = mrc::PathApplicazione() + QStringLiteral("/Temp");
    const QString avvisi = temp + QStringLiteral("/ReportAvvisi.Txt");
    try {
        mcr::CreaCartella(temp);
        // Removes the report of an earlier run, so its codes cannot appear in this notice.
        mcr::CancellaFileSeEsiste(avvisi);
        // One call gives both results: the count is returned and the list of codes goes to the
        // file. With no such code the method ends here without a notice.
        const qint32 senzaTipo = m_allegati->GetNumeroCodiciIvaNonImpostati(Variant(anno), avvisi);
        if (senzaTipo <= 0) return;
        // A local object: mostraAvviso must have finished with it when it returns.
        clsAvviso avviso;
        avviso.CaricaFileAvviso(avvisi);
        mostraAvviso(avviso, QStringLiteral("Attenzione, n. ") + QString::number(senzaTipo) +
                                 QStringLiteral(" codici IVA hanno il flag 'TIPO ELENCHI CLI/FOR' non definito"));
    } catch (const std::exception& e) {
        // The extraction has already been announced as done; this message concerns the report
        // alone.
        SegnalaErroreAllegati(e, kCaption);
    }
}

} // namespace ravo::client
