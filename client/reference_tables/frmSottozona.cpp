/*
 * Builds a small dialog for one row of its parent's vsSottozone grid. ValidaCodice checks the code
 * field against both the zone's stored sub-zones and the grid's other rows, and SalvaDati writes
 * the six texts into the grid row given by Rigo(). Both reach the grid through Form_Padre, so
 * setForm_Padre has to run before the dialog is used; with no parent the duplicate check and the
 * write are skipped.
 */
#include "frmSottozona.h"
#include "common/modRavoClient.h"
#include "controls/FlexGrid.h"
#include "fields/FormEvents.h"
#include "fields/RigheGriglia.h"
#include "frmZone.h"
#include "inputs/GroupBox.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QLabel>
#include <QLineEdit>

namespace ravo::client {

namespace mrc = modRavoClient;

frmSottozona::frmSottozona(QWidget* parent)
    : DialogoRiga(QStringLiteral("frmSottozona"), QStringLiteral("Sottozona"), QStringLiteral("mnuChiudi"), parent),
      m_zone(std::make_unique<clsZone>()) {
    // ValidaCodice queries through this object, so it gets the active company connection before
    // the field is wired.
    m_zone->cn = mrc::ConnessioneAziendaAttiva();
    Frame1 = new GroupBox(superficie());
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Posiziona(Frame1, 120, 60, 6375, 2640);
    Label12 = Etichetta(QStringLiteral("Label12"), QStringLiteral("Rigo"), Frame1, 120, 240);
    // setParent moves a widget to the top left corner of its new parent, so the positioning has to
    // follow it.
    txtRigo->setParent(Frame1);
    Posiziona(txtRigo, 1860, 180, 795, 315);
    Etichetta(QStringLiteral("Label3(1)"), QStringLiteral("Codice sottozona"), Frame1, 120, 600);
    txtCodiceSottozona = CampoTesto(QStringLiteral("txtCodiceSottozona"), Frame1, 3, 1860, 540, 435);
    Etichetta(QStringLiteral("Label1"), QStringLiteral("Descrizione"), Frame1, 120, 960);
    txtDescrizioneSottozona = CampoTesto(QStringLiteral("txtDescrizioneSottozona"), Frame1, 20, 1860, 900, 2655);
    // Each pass is 420 units lower, with the label 60 below the top of its field: for i = 1 the
    // label is at 1800 and the field at 1740.
    for (int i = 0; i < 2; ++i) {
        const QString indice = QStringLiteral("(%1)").arg(i);
        Etichetta(QStringLiteral("lblNote") + indice, QStringLiteral("Note %1").arg(i + 1), Frame1, 120, 1380 + 420 * i);
        txtNote[i] = CampoTesto(QStringLiteral("txtNote") + indice, Frame1, 40, 1860, 1320 + 420 * i, 4275);
    }
    Etichetta(QStringLiteral("Label3(0)"), QStringLiteral("Libero 1"), Frame1, 120, 2220);
    txtLibero[0] = CampoTesto(QStringLiteral("txtLibero(0)"), Frame1, 1, 1860, 2160, 255);
    Etichetta(QStringLiteral("Label3(2)"), QStringLiteral("Libero 2"), Frame1, 4560, 2220);
    txtLibero[1] = CampoTesto(QStringLiteral("txtLibero(1)"), Frame1, 1, 5880, 2160, 255);
    DimensioneSuperficie(6615, 2760);
    QWidget* ordine[] = {txtCodiceSottozona, txtDescrizioneSottozona, txtNote[0], txtNote[1], txtLibero[0], txtLibero[1]};
    for (size_t i = 1; i < std::size(ordine); ++i) setTabOrder(ordine[i - 1], ordine[i]);

    Inizializza();
    Campo(txtCodiceSottozona, QStringLiteral(" Digitare il codice sottozona"));
    Campo(txtDescrizioneSottozona, QStringLiteral(" Digitare la descrizione sottozona"));
    for (int i = 0; i < 2; ++i) {
        Campo(txtNote[i], QStringLiteral("Note libere"));
        Campo(txtLibero[i], QStringLiteral("Campi liberi"));
    }
    eventi()->onValidate(txtCodiceSottozona, [this](bool& Cancel) { ValidaCodice(Cancel); });
}

frmSottozona::~frmSottozona() = default;

void frmSottozona::ValidaCodice(bool& Cancel) {
    Cancel = false;
    const QString codice = txtCodiceSottozona->text().trimmed().toUpper();
    if (codice != txtCodiceSottozona->text()) txtCodiceSottozona->setText(codice);
    // An empty code passes here, so the field can be left blank while typing;
    // Verifica_campi_obbligatori lists it among the required ones.
    if (codice.isEmpty() || !Form_Padre) return;
    // A stored sub-zone of the zone, or one already in the grid, is refused alike.
    const bool usato = m_zone->ExistCodice(Variant(Form_Padre->txtCodiceZona->text()), Variant(codice)) ||
                       RigheGriglia::ChiaveInAltraRiga(Form_Padre->vsSottozone, {0}, {codice}, Rigo());
    if (!usato) return;
    Beep();
    MsgBox(QStringLiteral("Codice già utilizzato."), vbExclamation, windowTitle());
    mrc::EvidenziaCampo(txtCodiceSottozona);
    // Cancel is the refusal itself; the message and the highlighting alone would let the duplicate
    // through.
    Cancel = true;
}

bool frmSottozona::Verifica_campi_obbligatori() {
    return CampiObbligatori({txtCodiceSottozona, txtDescrizioneSottozona});
}

// Writes to the grid and not through m_zone. The code must stay first in the list, because
// ValidaCodice looks for duplicates in column 0.
void frmSottozona::SalvaDati() {
    if (!Form_Padre) return;
    RigheGriglia::ScriviRiga(Form_Padre->vsSottozone, Rigo(),
                             {txtCodiceSottozona->text(), txtDescrizioneSottozona->text(), txtNote[0]->text(),
                              txtNote[1]->text(), txtLibero[0]->text(), txtLibero[1]->text()});
}

} // namespace ravo::client
