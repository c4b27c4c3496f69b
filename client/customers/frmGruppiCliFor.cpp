/*
 * Binds the common record window to one customer/supplier group: the overrides pass loading,
 * saving, deleting and stepping to m_gruppi, while the two text fields hold the record on screen.
 * The code is normalised by PreparaChiave before it serves as a key, and the same text then
 * reaches the save and the row description in RigheSalvate. The constructor has to give m_gruppi
 * its connection and pass the built fields to Inizializza before those overrides can work.
 */
#include "frmGruppiCliFor.h"
#include "common/modComuniRavo.h"
#include "fields/clsF4Ravo.h"
#include "inputs/GroupBox.h"
#include "runtime/VbRuntime.h"
#include "registry/Anagrafica.h"
#include <QLabel>
#include <QLineEdit>

namespace ravo::client {

namespace mcr = modComuniRavo;

frmGruppiCliFor::frmGruppiCliFor(QWidget* parent)
    : FormAnagrafica(QStringLiteral("frmGruppiCliFor"), QStringLiteral("Gruppi clienti/fornitori"), parent),
      m_gruppi(std::make_unique<clsGruppiCliFor>()) {
    m_gruppi->cn = Connessione();
    adattaLarghezza = true;
    adattaAltezza = true;
    f4ConModificatori = true;
    QWidget* s = superficie();

    fraChiave = new GroupBox(s);
    fraChiave->setObjectName(QStringLiteral("fraChiave"));
    Posiziona(fraChiave, 120, 60, 7095, 1155);
    lblCod = Etichetta(QStringLiteral("lblCod"), QStringLiteral("Codice categoria"), fraChiave);
    Posiziona(lblCod, 120, 300);
    txtCodice = CampoTesto(QStringLiteral("txtCodice"), fraChiave, 6);
    Posiziona(txtCodice, 1560, 240, 855, 315);
    Label1 = Etichetta(QStringLiteral("Label1"), QStringLiteral("Descrizione"), fraChiave);
    Posiziona(Label1, 120, 720);
    txtDescrizione = CampoTesto(QStringLiteral("txtDescrizione"), fraChiave, 50);
    Posiziona(txtDescrizione, 1560, 660, 5295, 315);
    DimensioneSuperficie(7335, 1335);

    Inizializza(txtCodice, txtDescrizione, lblCod, QStringLiteral(" Codice gruppo clienti/fornitori.(F4 = Lista)"),
                QStringLiteral(" Digitare la descrizione del gruppo clienti/fornitori."));
}

frmGruppiCliFor::~frmGruppiCliFor() = default;

// Cancel stays false because a malformed code is normalised, not refused; a code that ends up
// empty is stopped later by Verifica_campi_obbligatori.
void frmGruppiCliFor::ValidaChiave(bool& Cancel) {
    Cancel = false;
    PreparaChiave();
}

void frmGruppiCliFor::PreparaChiave() {
    const QString codice = mcr::FormattaCodiceAnagrafico(Variant(txtCodice->text()));
    // A typed "12" becomes "000012". The field is rewritten only when the text differs, since
    // setText also moves the cursor and drops the undo history.
    if (codice != txtCodice->text()) txtCodice->setText(codice);
}

bool frmGruppiCliFor::CaricaRecord(const QString& codice) {
    db::Recordset T;
    // On failure the description is left as it was.
    if (!m_gruppi->LocalizzaRecord(T, Variant(codice), clientID(), hWnd())) return false;
    txtDescrizione->setText(
        vb::AsText(mcr::GetValoreCampoFormattato(T.Fields(QStringLiteral("Descrizione gruppo")), QString())));
    return true;
}

bool frmGruppiCliFor::Verifica_campi_obbligatori() {
    return VerificaObbligatori({
        {txtCodice, QStringLiteral("Il codice e' un campo obbligatorio.")},
        {txtDescrizione, QStringLiteral("La descrizione e' un campo obbligatorio.")},
    });
}

bool frmGruppiCliFor::Salva_Record(bool& Cancel) {
    return m_gruppi->SalvaRecord(Variant(mcr::ConvertiInStringa(Variant(txtCodice->text()))),
                                 Variant(mcr::ConvertiInStringa(Variant(txtDescrizione->text()))), clientID(), hWnd(),
                                 Cancel);
}

// Must convert txtCodice exactly as Salva_Record does, or the key would name a different row from
// the one written.
std::vector<FormAnagrafica::RigaRegistrata> frmGruppiCliFor::RigheSalvate() {
    return {RigaDi(QStringLiteral("Gruppi cli/for"),
                   registry::Chiave().Uguale(QStringLiteral("[Gruppi cli/for].[Codice gruppo]"), Variant(mcr::ConvertiInStringa(Variant(txtCodice->text())))))};
}

void frmGruppiCliFor::Azzera_Campi() {
    txtCodice->clear();
    txtDescrizione->clear();
}

void frmGruppiCliFor::CancellaRecord(const QString& codice) { m_gruppi->CancellaRecord(Variant(codice)); }

// codice goes in as the starting code and, being a reference, can come back as the neighbour's.
bool frmGruppiCliFor::RecordVicino(QString& codice, bool successivo) {
    return RecordVicinoDi(*m_gruppi, codice, successivo);
}

bool frmGruppiCliFor::EsisteCodice(const QString& codice) { return m_gruppi->ExistCodice(Variant(codice)); }

// Looks up the code on screen again, so a group typed but not yet stored answers false.
bool frmGruppiCliFor::RipristinaRicarica() { return m_gruppi->ExistCodice(Variant(txtCodice->text())); }

Variant frmGruppiCliFor::ListaF4(const QString& testo) {
    return ListeF4().F4_GruppiCliFor(Variant(testo), Variant(qint16(1)));
}

} // namespace ravo::client
