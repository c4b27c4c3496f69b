// The control prints of the annual lists; see StampeControlloAllegati.h.
#include "client/vatcomm/StampeControlloAllegati.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "core/clsRiferimentiStandard.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/ListaCombo.h"
#include "inputs/TextBoxDate.h"
#include "registry/clsCodiciIva.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "telematics/clsAllagatiCliFor.h"
#include "ui/UserInterface.h"
#include "client/vatcomm/AllegatiComune.h"
#include <QComboBox>
#include <QLineEdit>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

// Builds the shared part only. A derived constructor adds its own fields to riquadro() and then
// calls Completa, which fills the lists and closes the layout.
FinestraControlloAllegati::FinestraControlloAllegati(const QString& nome, const QString& caption, int top,
                                                     QWidget* parent)
    : FinestraStampa(nome, caption, false, parent), m_allegati(std::make_unique<clsAllagatiCliFor>()),
      m_azienda(std::make_unique<clsAnagraficaAzienda>()), m_riferimenti(std::make_unique<clsRiferimentiStandard>()) {
    // The three services work on one connection, so what one of them writes is seen by the others
    // within the same transaction.
    m_allegati->cn = mrc::ConnessioneAziendaAttiva();
    m_azienda->cn = m_allegati->cn;
    m_riferimenti->cn = m_allegati->cn;
    // The height follows top: the rows field starts at top + 420 and is one line high, which
    // leaves a margin inside top + 900. With top 1140 the frame is 2040 twips high.
    GroupBox* fra = dsp::Riquadro(QStringLiteral("Frame1"), QString(), superficie(), 120, 60, 4920, top + 900);
    m_riquadro = fra;
    dsp::Etichetta(QStringLiteral("lblAnno"), QStringLiteral("Anno di rif."), fra, 240, 300);
    cmbAnno = dsp::Lista(QStringLiteral("cmbAnno"), fra, 2160, 300, 1200);
    cmbAnno->setToolTip(QStringLiteral("Anno di riferimento"));
    dsp::Etichetta(QStringLiteral("lblDataStampa"), QStringLiteral("Data di stampa"), fra, 240, top);
    txtDataStampa = new TextBoxDate(fra);
    txtDataStampa->setObjectName(QStringLiteral("txtDataStampa"));
    dsp::Posiziona(txtDataStampa, 2160, top, 1500, 315);
    dsp::Etichetta(QStringLiteral("lblRighePagina"), QStringLiteral("Righe per pagina"), fra, 240, top + 420);
    txtRighePagina = dsp::Testo(QStringLiteral("txtRighePagina"), fra, 2160, top + 420, 600, 3);
    // A provisional value: Completa replaces it with RighePaginaPredefinite().
    txtRighePagina->setText(QStringLiteral("110"));

    Strumento(QStringLiteral("mnuStampa"))->setCaption(QStringLiteral("&Stampa"));
    Strumento(QStringLiteral("mnuEsci"))->setCaption(QStringLiteral("&Esci"));
    Strumento(QStringLiteral("mnuEsci"))->setDescription(QStringLiteral("Chiude il form"));
    ImpostaCampoData(txtDataStampa, QStringLiteral("Inserire la data di stampa"), RuoloData::DataStampa);
    ImpostaSoloCifre(txtRighePagina, QStringLiteral("Indicare il numero di righe di pagina del bollato."));
}

// Defined here because the header only forward-declares the three services, and unique_ptr needs
// their full types to delete them.
FinestraControlloAllegati::~FinestraControlloAllegati() = default;

// The years must be in the list before one can be proposed, so Init_Controlli comes first. The
// width 5160 is the frame's 4920 with 120 twips at each side.
void FinestraControlloAllegati::Completa(int altezzaTwips) {
    Init_Controlli();
    ProponiAnnoAllegati(cmbAnno, *m_riferimenti);
    txtRighePagina->setText(RighePaginaPredefinite());
    FinestraStampa::Completa(5160, altezzaTwips, cmbAnno);
}

void FinestraControlloAllegati::Init_Controlli() {
    ListaCombo anni(cmbAnno);
    m_allegati->InitAnni(anni);
    // Qt selects the first item added to an empty combo box. Clearing the choice keeps that year
    // from passing for a proposal when ProponiAnnoAllegati selects none.
    cmbAnno->setCurrentIndex(-1);
}

// The common run of both dialogs: the rows per page are checked before anything starts, then the
// derived class supplies the status text, the file name and, through Scrivi, the content.
void FinestraControlloAllegati::Elabora() {
    if (!RighePaginaAccettabili(txtRighePagina, windowTitle())) return;
    const Variant righe(txtRighePagina->text());
    MsgBar(TestoAvvio(), 0);
    try {
        // StampaTesto chooses the full path and hands it to the lambda. An exception from Scrivi
        // passes through it to the catch below.
        StampaTesto(NomeFile(), [this](const QString& file) { Scrivi(file); }, righe);
    } catch (const std::exception& e) {
        SegnalaErroreAllegati(e, windowTitle());
    }
    // Reached after a success and after a reported failure alike, so the pointer does not stay
    // busy.
    mcr::MousePointerDefault();
}

// ---- Progressives ----

frmAllegatiCliForProgressivi::frmAllegatiCliForProgressivi(QWidget* parent)
    : FinestraControlloAllegati(QStringLiteral("frmAllegatiCliForProgressivi"),
                                QStringLiteral("Dettaglio documenti elenchi cli/for"), 1140, parent) {
    // At 720 this row fits between the year at 300 and the print date, which this window moves
    // down to 1140.
    dsp::Etichetta(QStringLiteral("lblControparte"), QStringLiteral("Controparte"), riquadro(), 240, 720);
    cmbControparte = dsp::Lista(QStringLiteral("cmbControparte"), riquadro(), 2160, 720, 1800);
    // The order matters: Indicatore reads the position, not the text.
    cmbControparte->addItems({QStringLiteral("Clienti"), QStringLiteral("Fornitori")});
    cmbControparte->setCurrentIndex(0);
    Suggerimento(cmbAnno, QStringLiteral("Selezionare l'anno per la stampa di controllo."), false);
    Suggerimento(cmbControparte,
                 QStringLiteral("Indicare il tipo di controparte desiderata: clienti/fornitori."), false);
    // 2220 is the frame's top 60, its height 2040 and 120 twips below.
    Completa(2220);
}

// Index 1 gives "F"; index 0 and a list without a choice both give "C".
QString frmAllegatiCliForProgressivi::Indicatore() const {
    return cmbControparte->currentIndex() == 1 ? QStringLiteral("F") : QStringLiteral("C");
}

// The window passes itself as the status bar the service writes on. The fields are read here, when
// the file is written, not when the run starts.
void frmAllegatiCliForProgressivi::Scrivi(const QString& file) {
    DatiFiscaliDi<clsAnagraficaAzienda> fonte(*m_azienda);
    m_allegati->MakeStampaControlloProgressivi(*this, fonte, Variant(mrc::ElaboratoPressoRagioneSociale()),
                                               Variant(mrc::ElaboratoPressoPartitaIva()), file,
                                               Variant(txtDataStampa->Text()), Variant(cmbAnno->currentText()),
                                               Variant(Indicatore()), Variant(txtRighePagina->text()));
}

// ---- Duplicates ----

frmAllegatiCercaDoppi::frmAllegatiCercaDoppi(QWidget* parent)
    : FinestraControlloAllegati(QStringLiteral("frmAllegatiCercaDoppi"),
                                QStringLiteral("Controllo Partite IVA/Codici Fiscali doppi"), 720, parent) {
    // No fields of its own, so the date sits at 720 right under the year, and the height is 60 +
    // 1620 + 120 = 1800.
    Completa(1800);
}

void frmAllegatiCercaDoppi::Scrivi(const QString& file) {
    // Read once, so the totals rebuilt and the rows printed belong to the same year.
    const Variant anno(cmbAnno->currentText());
    // The print runs as the callback of the rebuild, so it reads the totals just computed. The
    // lambda captures locals by reference and is valid only during this call.
    RicostruisciTotaliAllegati(*m_allegati, anno, mrc::HandleFinestra(this), [&] {
        DatiFiscaliDi<clsAnagraficaAzienda> fonte(*m_azienda);
        m_allegati->MakeStampaControlloDoppi(*this, fonte, Variant(mrc::ElaboratoPressoRagioneSociale()),
                                             Variant(mrc::ElaboratoPressoPartitaIva()), file,
                                             Variant(txtDataStampa->Text()), anno, Variant(txtRighePagina->text()));
    });
}

} // namespace ravo::client
