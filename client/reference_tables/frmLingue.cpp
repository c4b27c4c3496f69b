/*
 * Edits one language at a time: a one-digit code, a description and two lines of notes. The
 * constructor builds the fields and registers them with the record-window base, and the overrides
 * below supply the steps specific to this table. Those steps pass the field texts to clsLingue,
 * which holds the connection and does the reading, writing and deleting.
 */
#include "frmLingue.h"
#include "common/modComuniRavo.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/GroupBox.h"
#include "runtime/VbRuntime.h"
#include "registry/Anagrafica.h"
#include <QLabel>
#include <QLineEdit>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;

// The database object gets its connection first, and the fields exist before Inizializza and
// CampoDati receive them.
frmLingue::frmLingue(QWidget* parent)
    : FormAnagrafica(QStringLiteral("frmLingue"), QStringLiteral("Lingue"), parent),
      m_lingue(std::make_unique<clsLingue>()) {
    m_lingue->cn = Connessione();
    adattaLarghezza = true;
    adattaAltezza = true;
    QWidget* s = superficie();

    Frame1 = new GroupBox(s);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Posiziona(Frame1, 120, 60, 7095, 1635);
    lblCod = Etichetta(QStringLiteral("lblCod"), QStringLiteral("Codice lingua"), Frame1);
    Posiziona(lblCod, 120, 300);
    // One character, which together with the digit filter on typing limits a typed code to 0 to 9.
    txtCodice = CampoTesto(QStringLiteral("txtCodice"), Frame1, 1);
    Posiziona(txtCodice, 1560, 240, 300, 315);
    txtDescrizione = CampoTesto(QStringLiteral("txtDescrizione"), Frame1, 30);
    Posiziona(txtDescrizione, 1920, 240, 4935, 315);
    Label2 = Etichetta(QStringLiteral("Label2"), QStringLiteral("Note"), Frame1);
    Posiziona(Label2, 120, 720);
    txtNote1 = CampoTesto(QStringLiteral("txtNote1"), Frame1, 50);
    Posiziona(txtNote1, 1560, 660, 5295, 315);
    txtNote2 = CampoTesto(QStringLiteral("txtNote2"), Frame1, 50);
    Posiziona(txtNote2, 1560, 1080, 5295, 315);
    // The frame plus a margin of 120: 120 + 7095 + 120 = 7335 wide and 60 + 1635 + 120 = 1815
    // high.
    DimensioneSuperficie(7335, 1815);

    Inizializza(txtCodice, txtDescrizione, lblCod, QStringLiteral(" Codice (F4 = Lista)"),
                QStringLiteral(" Digitare la descrizione della lingua."));
    // The notes write no hint: the status bar keeps the description's.
    CampoDati(txtNote1, QString());
    CampoDati(txtNote2, QString());
    eventi()->onKeyPress(txtCodice, [this](int& k) { mfc::KeyPressSoloCifre(txtCodice, k); });
}

frmLingue::~frmLingue() = default;

// Val gives 0 for a text without a leading number, so one comparison covers both cases; "3" gives
// 3 and is a key.
bool frmLingue::ChiaveVuota() const { return vb::Val(Variant(txtCodice->text())) == 0; }

// Returns before changing any field when the row is not found. The code field itself is not
// rewritten.
bool frmLingue::CaricaRecord(const QString& codice) {
    db::Recordset T;
    if (!m_lingue->LocalizzaRecord(T, Variant(codice), clientID(), hWnd())) return false;
    // Each field is paired with its column, so a further text column needs one more pair here and
    // its own argument in Salva_Record.
    for (auto [campo, colonna] : {std::pair{txtDescrizione, "Descrizione"}, std::pair{txtNote1, "Note 1"},
                                  std::pair{txtNote2, "Note 2"}})
        campo->setText(vb::AsText(mcr::GetValoreCampo(T.Fields(QString::fromUtf8(colonna)), Variant(QString()))));
    return true;
}

// The notes are not in the list and may stay empty.
bool frmLingue::Verifica_campi_obbligatori() {
    return VerificaObbligatori({
        {txtCodice, QStringLiteral("Il Codice e' un campo obbligatorio.")},
        {txtDescrizione, QStringLiteral("La descrizione e' un campo obbligatorio.")},
    });
}

// The arguments go by position: code, description, first note, second note. All are Variants, so
// the compiler would not notice two of them swapped.
bool frmLingue::Salva_Record(bool& Cancel) {
    return m_lingue->SalvaRecord(Variant(mcr::ConvertiInStringa(Variant(txtCodice->text()))),
                                 Variant(mcr::ConvertiInStringa(Variant(txtDescrizione->text()))),
                                 Variant(mcr::ConvertiInStringa(Variant(txtNote1->text()))),
                                 Variant(mcr::ConvertiInStringa(Variant(txtNote2->text()))), clientID(), hWnd(), Cancel);
}

std::vector<FormAnagrafica::RigaRegistrata> frmLingue::RigheSalvate() {
    // The key uses the same text conversion as Salva_Record, so it names the row that was just
    // written.
    return {RigaDi(QStringLiteral("Lingue"), registry::Chiave().Uguale(QStringLiteral("[Lingue].[Codice]"), Variant(mcr::ConvertiInStringa(Variant(txtCodice->text())))))};
}

// Clears the code as well, leaving the window ready for a new key.
void frmLingue::Azzera_Campi() {
    for (QLineEdit* e : {txtCodice, txtDescrizione, txtNote1, txtNote2}) e->clear();
}

void frmLingue::CancellaRecord(const QString& codice) { m_lingue->CancellaRecord(Variant(codice)); }

// The code is handed on by reference, since it is both the starting point and the place for the
// neighbour's code.
bool frmLingue::RecordVicino(QString& codice, bool successivo) {
    return RecordVicinoDi(*m_lingue, codice, successivo);
}

bool frmLingue::EsisteCodice(const QString& codice) { return m_lingue->ExistCodice(Variant(codice)); }

// The text typed so far is passed to the list.
Variant frmLingue::ListaF4(const QString& testo) { return ListeF4().F4_Lingue(Variant(testo), Variant(qint16(1))); }

} // namespace ravo::client
