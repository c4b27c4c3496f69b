/*
 * Edits one branch row of the parent window's grid. The constructor builds the fields and hooks
 * their checks. Leaving the code field normalizes the code and looks for duplicates, and SalvaDati
 * then copies the fields into the grid row, not to the database. The two free-field captions take
 * a separate path: they are read when the dialog is built and written back when it closes. The
 * duplicate check and the row write both need setForm_Padre first; without a parent they do
 * nothing.
 */
#include "frmAgenzia.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/FlexGrid.h"
#include "fields/FormEvents.h"
#include "fields/RigheGriglia.h"
#include "fields/modFormattazioneCampi.h"
#include "frmBanche.h"
#include "inputs/GroupBox.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QLabel>
#include <QLineEdit>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;


frmAgenzia::frmAgenzia(QWidget* parent)
    : DialogoRiga(QStringLiteral("frmAgenzia"), QStringLiteral("Agenzia"), QStringLiteral("mnuAnnulla"), parent),
      m_banche(std::make_unique<clsBanche>()), m_riferimenti(std::make_unique<clsRiferimentiStandard>()) {
    m_banche->cn = mrc::ConnessioneAziendaAttiva();
    // Both helper objects work on the one connection to the active company, which must be set
    // before LoadControlli reads the captions.
    m_riferimenti->cn = m_banche->cn;
    QWidget* s = superficie();

    Frame1 = new GroupBox(s);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Posiziona(Frame1, 120, 60, 5655, 2010);
    Label12 = Etichetta(QStringLiteral("Label12"), QStringLiteral("Rigo"), Frame1, 120, 300);
    // The row number field already exists at this point, so it is moved into the frame rather than
    // created, and then placed in the frame's coordinates.
    txtRigo->setParent(Frame1);
    Posiziona(txtRigo, 1620, 240, 795, 315);
    Label3 = Etichetta(QStringLiteral("Label3"), QStringLiteral("Codice agenzia"), Frame1, 120, 660);
    txtCodiceAgenzia = CampoTesto(QStringLiteral("txtCodiceAgenzia"), Frame1, 5, 1620, 600, 795);
    Label1 = Etichetta(QStringLiteral("Label1"), QStringLiteral("Descrizione"), Frame1, 120, 1020);
    txtDescrizioneAgenzia = CampoTesto(QStringLiteral("txtDescrizioneAgenzia"), Frame1, 15, 1620, 960, 2655);
    txtDescrizioneAgenzia->setToolTip(QStringLiteral("Inserire la descrizione della banca (concisa)"));
    Label6 = Etichetta(QStringLiteral("Label6"), QStringLiteral("CAB"), Frame1, 120, 1380);
    txtCab = CampoTesto(QStringLiteral("txtCab"), Frame1, 5, 1620, 1320, 795);
    Label2 = Etichetta(QStringLiteral("Label2"), QStringLiteral("Codice BIC"), Frame1, 2640, 1380);
    txtCodiceBIC = CampoTesto(QStringLiteral("txtCodiceBIC"), Frame1, 15, 3660, 1320, 1815);

    Frame9 = new GroupBox(s);
    Frame9->setObjectName(QStringLiteral("Frame9"));
    Frame9->SetCaption(QStringLiteral("Campi liberi"));
    Posiziona(Frame9, 120, 2130, 5655, 1140);
    for (int i = 0; i < 2; ++i) {
        const QString indice = QStringLiteral("(%1)").arg(i);
        // Object names count from 0 and visible captions from 1: i = 1 gives lblLibero(1),
        // captioned "Libero 2", at top 360 + 420 = 780.
        lblLibero[i] = Etichetta(QStringLiteral("lblLibero") + indice, QStringLiteral("Libero %1").arg(i + 1), Frame9, 120,
                                 360 + 420 * i);
        txtLibero[i] = CampoTesto(QStringLiteral("txtLibero") + indice, Frame9, 50, 1620, 300 + 420 * i, 3855);
    }
    DimensioneSuperficie(5895, 3330);
    // Each call puts its second field right after its first, so the pairs must stay in chain
    // order.
    setTabOrder(txtCodiceAgenzia, txtDescrizioneAgenzia);
    setTabOrder(txtDescrizioneAgenzia, txtCab);
    setTabOrder(txtCab, txtCodiceBIC);
    setTabOrder(txtCodiceBIC, txtLibero[0]);
    setTabOrder(txtLibero[0], txtLibero[1]);

    Inizializza();
    Campo(txtCodiceAgenzia, QStringLiteral(" Digitare il codice agenzia"));
    Campo(txtDescrizioneAgenzia, QStringLiteral(" Digitare la descrizione agenzia"));
    Campo(txtCab, QStringLiteral("Inserire il codice CAB"));
    Campo(txtCodiceBIC, QStringLiteral("Inserire il codice BIC"));
    for (int i = 0; i < 2; ++i) {
        Campo(txtLibero[i], QStringLiteral(" Campo libero (doppio click sull'etichetta del campo per modificarla)."));
        QLabel* l = lblLibero[i];
        eventi()->onClick(l, [this, l] { mcr::RinominaCampoLibero(this, l); });
    }
    eventi()->onValidate(txtCodiceAgenzia, [this](bool& Cancel) { ValidaCodice(Cancel); });
    // The CAB is only reformatted and never refused. The text is set only when it differs, so an
    // already formatted value causes no change event.
    eventi()->onValidate(txtCab, [this](bool& Cancel) {
        Cancel = false;
        const QString cab = mcr::FormattaCodiceAbiCab(Variant(txtCab->text()));
        if (cab != txtCab->text()) txtCab->setText(cab);
    });
    // Comes last because it passes the labels' present captions along with the keys, so the labels
    // must already exist with their initial text.
    LoadControlli();
}

frmAgenzia::~frmAgenzia() = default;

// The number in the key counts from 0 while the initial caption counts from 1, so the field first
// shown as "Libero 1" is stored under "Libero 0 Agenzia". Changing this text would cut off
// captions already saved.
QString frmAgenzia::ChiaveLibero(int indice) {
    return QStringLiteral("Libero ") + mcr::NumeroInStringa(Variant(qint32(indice))) + QStringLiteral(" Agenzia");
}

void frmAgenzia::LoadControlli() {
    for (int i = 0; i < 2; ++i)
        lblLibero[i]->setText(vb::AsText(
            m_riferimenti->GetRiferimentoStandard(Variant(ChiaveLibero(i)), Variant(lblLibero[i]->text()))));
}

void frmAgenzia::SaveControlli() {
    for (int i = 0; i < 2; ++i)
        m_riferimenti->SetRiferimentoStandard(Variant(ChiaveLibero(i)), Variant(lblLibero[i]->text()));
}

// The result r is not examined, so renamed captions are saved even when the dialog is cancelled.
void frmAgenzia::done(int r) {
    try {
        SaveControlli();
    } catch (const std::exception&) {
        // The captions are a convenience: the dialog closes all the same.
    }
    DialogoRiga::done(r);
}

void frmAgenzia::ValidaCodice(bool& Cancel) {
    Cancel = false;
    const QString codice = mcr::FormattaCodiceAbiCab(Variant(txtCodiceAgenzia->text()));
    if (codice != txtCodiceAgenzia->text()) txtCodiceAgenzia->setText(codice);
    // An empty code passes here, since Verifica_campi_obbligatori deals with it. Form_Padre is a
    // QPointer and turns null if the bank window is destroyed.
    if (!codice.isEmpty() && Form_Padre) {
        const QString banca = Form_Padre->txtCodiceBanca->text();
        // A stored branch of the bank, or one already in the grid, is refused alike.
        const bool usato = m_banche->ExistCodice(Variant(banca), Variant(codice)) ||
                           RigheGriglia::ChiaveInAltraRiga(Form_Padre->vsAgenzie, {0}, {codice}, Rigo());
        if (usato) {
            Beep();
            MsgBox(QStringLiteral("Codice già utilizzato."), vbExclamation, windowTitle());
            mrc::EvidenziaCampo(txtCodiceAgenzia);
            Cancel = true;
        }
    }
    // An empty CAB takes over the branch code, while one already typed is kept.
    if (txtCab->text().trimmed().isEmpty()) txtCab->setText(codice);
}

bool frmAgenzia::Verifica_campi_obbligatori() {
    return CampiObbligatori({txtCodiceAgenzia, txtDescrizioneAgenzia, txtCab});
}

// The order of the values is the order of the grid columns. The code must stay first, because
// ValidaCodice searches column 0 for duplicates.
void frmAgenzia::SalvaDati() {
    if (!Form_Padre) return;
    RigheGriglia::ScriviRiga(Form_Padre->vsAgenzie, Rigo(),
                             {txtCodiceAgenzia->text(), txtDescrizioneAgenzia->text(), txtCab->text(),
                              txtCodiceBIC->text(), txtLibero[0]->text(), txtLibero[1]->text()});
}

} // namespace ravo::client
