/*
 * Edits one country at a time. The constructor builds the fields and registers them with the
 * record-window base, whose steps for loading, checking, saving, deleting and moving are filled in
 * below, mostly through clsNazioni. The area is stored as the position of the selected entry and
 * the privileged-tax flag as a Boolean, so loading and saving have to mirror each other for both.
 */
#include "frmNazioni.h"
#include "common/modComuniRavo.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/GroupBox.h"
#include "runtime/VbRuntime.h"
#include "registry/Anagrafica.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;

namespace {

// Shared by the surface and the frame, so that the frame blends into the window.
constexpr quint32 kSfondo = 0xFBE7DB;

} // namespace

// Registration with Inizializza and CampoDati needs existing controls, so it follows the layout.
// The area list is filled at the end, before any record can be loaded into it.
frmNazioni::frmNazioni(QWidget* parent)
    : FormAnagrafica(QStringLiteral("frmNazioni"), QStringLiteral("Nazioni"), parent),
      m_nazioni(std::make_unique<clsNazioni>()) {
    m_nazioni->cn = Connessione();
    QWidget* s = superficie();
    mfc::ImpostaBackColor(s, kSfondo);

    Frame1 = new GroupBox(s);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->SetBackColor(kSfondo);
    Posiziona(Frame1, 120, 60, 6675, 795);
    lblCod = Etichetta(QStringLiteral("lblCod"), QStringLiteral("Codice nazione"), Frame1);
    Posiziona(lblCod, 120, 300);
    // Three characters, the same limit as the ISO and UIC codes.
    txtCodiceNazione = CampoTesto(QStringLiteral("txtCodiceNazione"), Frame1, 3);
    Posiziona(txtCodiceNazione, 1800, 240, 495, 315);
    txtDescrizioneNazione = CampoTesto(QStringLiteral("txtDescrizioneNazione"), Frame1, 20);
    Posiziona(txtDescrizioneNazione, 2340, 240, 2535, 315);

    Posiziona(Etichetta(QStringLiteral("lblCodiceISO"), QStringLiteral("Codice ISO"), s), 240, 1020);
    txtCodiceISO = CampoTesto(QStringLiteral("txtCodiceISO"), s, 3);
    Posiziona(txtCodiceISO, 1920, 960, 495, 315);
    Posiziona(Etichetta(QStringLiteral("lblArea"), QStringLiteral("Area nazione"), s), 2640, 1020);
    cmbArea = new QComboBox(s);
    cmbArea->setObjectName(QStringLiteral("cmbArea"));
    Posiziona(cmbArea, 3780, 960, 2235, 315);
    Posiziona(Etichetta(QStringLiteral("lblCodiceUIC"), QStringLiteral("Codice UIC"), s), 2640, 1440);
    txtCodiceUIC = CampoTesto(QStringLiteral("txtCodiceUIC"), s, 3);
    Posiziona(txtCodiceUIC, 3780, 1380, 495, 315);
    chkBlackList = new QCheckBox(QStringLiteral("Nazione a fiscalità privilegiata"), s);
    chkBlackList->setObjectName(QStringLiteral("chkBlackList"));
    Posiziona(chkBlackList, 3780, 1740, 3315, 315);
    DimensioneSuperficie(7215, 2175);

    Inizializza(txtCodiceNazione, txtDescrizioneNazione, lblCod, QStringLiteral(" Codice nazione.(F4 = Lista)"),
                QStringLiteral(" Digitare la descrizione della nazione codificata."));
    CampoDati(txtCodiceISO, QStringLiteral(" Indicare il Codice ISO"));
    CampoDati(cmbArea, QStringLiteral("Indicare l'area di appartenenza della nazione"), false);
    CampoDati(txtCodiceUIC, QStringLiteral(" Codice ministeriale UIC"));
    CampoDati(chkBlackList, QStringLiteral("Indicare se la nazione appartiene all'elenco dei paesi 'Black List'"), false);
    eventi()->onKeyPress(txtCodiceUIC, [this](int& k) { mfc::KeyPressSoloCifre(txtCodiceUIC, k); });
    // Rewrites the code in its standard form when the field is left. It sets Cancel to false and
    // so does not hold the focus.
    eventi()->onValidate(txtCodiceUIC, [this](bool& Cancel) {
        Cancel = false;
        txtCodiceUIC->setText(mcr::FormattaCodiceIva(Variant(txtCodiceUIC->text())));
    });

    // The order is part of the stored data: Salva_Record writes the position, so 0 is "Italiana",
    // 1 "Comunitaria" and 2 "Extra-comunitaria". Moving an entry or inserting one before the end
    // would change the meaning of existing rows.
    cmbArea->addItems({QStringLiteral("Italiana"), QStringLiteral("Comunitaria"), QStringLiteral("Extra-comunitaria")});
    cmbArea->setCurrentIndex(0);
}

frmNazioni::~frmNazioni() = default;

// Brings the key to upper case and accepts it, so "fr" and "FR" lead to the same record.
void frmNazioni::ValidaChiave(bool& Cancel) {
    Cancel = false;
    const QString maiuscolo = txtCodiceNazione->text().toUpper();
    // Written back only when different, because setText would also move the cursor to the end.
    if (maiuscolo != txtCodiceNazione->text()) txtCodiceNazione->setText(maiuscolo);
}

// Fills everything but the code, and leaves all fields as they are when the row is not found.
bool frmNazioni::CaricaRecord(const QString& codice) {
    db::Recordset T;
    if (!m_nazioni->LocalizzaRecord(T, Variant(codice), clientID(), hWnd())) return false;
    txtDescrizioneNazione->setText(vb::AsText(mcr::GetValoreCampoFormattato(T.Fields(QStringLiteral("Descrizione Nazione")), QString())));
    txtCodiceISO->setText(vb::AsText(mcr::GetValoreCampoFormattato(T.Fields(QStringLiteral("Codice ISO")), QString())));
    txtCodiceUIC->setText(vb::AsText(mcr::GetValoreCampo(T.Fields(QStringLiteral("Codice UIC")), Variant(QString()))));
    const int area = mcr::ConvertiInLong(mcr::GetValoreCampo(T.Fields(QStringLiteral("Area Nazione")), Variant(0)));
    // A stored position outside the list falls back to the first entry: 2 selects
    // "Extra-comunitaria", while 3 or -1 selects "Italiana". The lower bound matters because Qt
    // takes -1 as "no selection".
    cmbArea->setCurrentIndex(area >= 0 && area < cmbArea->count() ? area : 0);
    // CBool takes any number other than 0 as true, so a flag stored as 1 and one stored as -1 both
    // tick the box.
    const bool blackList = vb::CBool(mcr::GetValoreCampo(T.Fields(QStringLiteral("Nazione Black List")), Variant(0)));
    chkBlackList->setChecked(mcr::BooleanInCheck(blackList) == 1);
    return true;
}

// Area and flag always have a value and the UIC code may be empty, so these three are the ones to
// check.
bool frmNazioni::Verifica_campi_obbligatori() {
    return VerificaObbligatori({
        {txtCodiceNazione, QStringLiteral("Il codice nazione e' un campo obbligatorio.")},
        {txtDescrizioneNazione, QStringLiteral("La descrizione nazione e' un campo obbligatorio.")},
        {txtCodiceISO, QStringLiteral("Il codice ISO è un campo obbligatorio.")},
    });
}

// The arguments are positional Variants; their order is code, description, ISO code, area, UIC
// code, flag.
bool frmNazioni::Salva_Record(bool& Cancel) {
    return m_nazioni->SalvaRecord(Variant(mcr::ConvertiInStringa(Variant(txtCodiceNazione->text()))),
                                  Variant(mcr::ConvertiInStringa(Variant(txtDescrizioneNazione->text()))),
                                  Variant(mcr::ConvertiInStringa(Variant(txtCodiceISO->text()))),
                                  Variant(qint16(cmbArea->currentIndex())),
                                  Variant(mcr::ConvertiInStringa(Variant(txtCodiceUIC->text()))),
                                  Variant(mcr::CheckInBoolean(Variant(qint16(chkBlackList->isChecked() ? 1 : 0)))),
                                  clientID(), hWnd(), Cancel);
}

std::vector<FormAnagrafica::RigaRegistrata> frmNazioni::RigheSalvate() {
    // Converts the code exactly as Salva_Record does, so that the key matches the saved row.
    return {RigaDi(QStringLiteral("Nazioni"), registry::Chiave().Uguale(QStringLiteral("[Nazioni].[Codice Nazione]"),
                                                                     Variant(mcr::ConvertiInStringa(Variant(txtCodiceNazione->text())))))};
}

// The area has no empty state here and goes back to its first entry.
void frmNazioni::Azzera_Campi() {
    txtCodiceNazione->clear();
    txtDescrizioneNazione->clear();
    txtCodiceISO->clear();
    txtCodiceUIC->clear();
    cmbArea->setCurrentIndex(0);
    chkBlackList->setChecked(false);
}

void frmNazioni::CancellaRecord(const QString& codice) { m_nazioni->CancellaRecord(Variant(codice)); }

// The shared template walks the table through m_nazioni; the code goes in and comes back by the
// same reference.
bool frmNazioni::RecordVicino(QString& codice, bool successivo) {
    return RecordVicinoDi(*m_nazioni, codice, successivo);
}

// Asks by table and column name instead of going through clsNazioni, so a renamed key column has
// to be changed here too.
bool frmNazioni::EsisteCodice(const QString& codice) {
    return EsisteInTabella(QStringLiteral("Nazioni"), QStringLiteral("Codice Nazione"), codice);
}

// The typed text goes along to the list of countries.
Variant frmNazioni::ListaF4(const QString& testo) {
    return ListeF4().F4_Nazioni(Variant(testo), Variant(qint16(1)));
}

} // namespace ravo::client
