// The row editor of the fixed-asset movement causals.
#include "client/assets/frmCausaleCespiti.h"
#include "assets/TipiMovimentazione.h"
#include "assets/clsCausaliCespiti.h"
#include "common/modComuniRavo.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/GroupBox.h"
#include "runtime/VbRuntime.h"
#include "registry/Anagrafica.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

frmCausaleCespiti::frmCausaleCespiti(QWidget* parent)
    : FormRigaCespiti(QStringLiteral("frmCausaleCespiti"), QStringLiteral("Causale cespiti"), parent),
      m_causali(std::make_unique<clsCausaliCespiti>()) {
    // The data class works on the window's own connection, and has to get it before a load, a
    // check or a save runs.
    m_causali->cn = Connessione();
    QWidget* s = superficie();
    fraChiave = new GroupBox(s);
    fraChiave->setObjectName(QStringLiteral("fraChiave"));
    Posiziona(fraChiave, 120, 60, 6735, 1575);
    lblCod = Etichetta(QStringLiteral("lblCod"), QStringLiteral("Codice"), fraChiave, 120, 240);
    lblCod->setCursor(Qt::PointingHandCursor);
    txtCodice = CampoTesto(QStringLiteral("txtCodice"), fraChiave, 4, 2400, 180, 735);
    lblDes = Etichetta(QStringLiteral("lblDes"), QStringLiteral("Descrizione"), fraChiave, 120, 660);
    txtDescrizione = CampoTesto(QStringLiteral("txtDescrizione"), fraChiave, 50, 2400, 600, 4215);
    lblNatura = Etichetta(QStringLiteral("lblNatura"), QStringLiteral("Tipo di movimentazione"), fraChiave, 120, 1080);
    cmbTipoMovimentazione = new QComboBox(fraChiave);
    cmbTipoMovimentazione->setObjectName(QStringLiteral("cmbTipoMovimentazione"));
    Posiziona(cmbTipoMovimentazione, 2400, 1020, 3135, 315);
    DimensioneSuperficie(6975, 1755);
    resize(mrc::TwipInPixel(7140), mrc::TwipInPixel(2900));

    ImpostaBarra();
    // Needs the code field, the description field and the code label to exist already, hence its
    // place after the controls are built.
    Inizializza(txtCodice, txtDescrizione, lblCod,
                QStringLiteral(" Digitare il codice causale cespite da inserire o da visualizzare.(F4 = Lista)"),
                QStringLiteral(" Digitare la descrizione della causale di movimentazione per i cespiti"));
    eventi()->onFormKeyPress([this](int& k) { mfc::KeyPressFormOk(this, k); });
    CampoDati(cmbTipoMovimentazione, QStringLiteral(" Indicare la tipo di movimentazione associato alla causale"), false);
    cmbTipoMovimentazione->addItems(cespiti::NomiTipiMovimentazione());
    cmbTipoMovimentazione->setCurrentIndex(0);
    // Comes last, so that filling the list and choosing its first entry do not count as an edit by
    // the user.
    DatiModificati = false;
}

// Defined here because the header only declares clsCausaliCespiti, and unique_ptr needs the
// complete type to delete it.
frmCausaleCespiti::~frmCausaleCespiti() = default;

// The one form of the key: the existence check, the save, the grid row and the registered row all
// take it from here, so " ab " and "AB" are the same causal.
QString frmCausaleCespiti::codice() const { return txtCodice->text().trimmed().toUpper(); }

void frmCausaleCespiti::ValidaChiave(bool& Cancel) {
    Cancel = false;
    // Raises the case but leaves blanks at the ends, and never refuses. PreparaChiave is the one
    // that writes the trimmed form back.
    txtCodice->setText(txtCodice->text().toUpper());
}

void frmCausaleCespiti::PreparaChiave() { txtCodice->setText(codice()); }

Variant frmCausaleCespiti::ListaF4(const QString& t) { return ListeF4().F4_CausaliCespiti(Variant(t), Variant(qint32(1))); }

// The argument is ignored: the code looked up is the one in the field, trimmed and in capitals.
bool frmCausaleCespiti::EsisteCodice(const QString&) { return m_causali->ExistCausaleCespiti(Variant(codice())); }

bool frmCausaleCespiti::CaricaRecord(const QString& cod) {
    db::Recordset rs;
    // When nothing is found the fields stay as they are and the false tells the base class so.
    if (!m_causali->LocalizzaRecord(rs, Variant(cod.trimmed().toUpper()), clientID(), hWnd())) return false;
    txtDescrizione->setText(
        vb::AsText(mcr::GetValoreCampo(rs.Fields(QStringLiteral("Descrizione")), Variant(QString()))));
    // Read as a double so that a fraction shows up: 2.5 differs from int(2.5) and falls back to 0.
    // The range tests come first because converting a double that does not fit an int is
    // undefined.
    const double tipo = mcr::ConvertiInDouble(mcr::GetValoreCampo(rs.Fields(QStringLiteral("TipoMovimentazione")), Variant(0)));
    // A kind outside the list shows (and is saved back) as "Nessuna".
    cmbTipoMovimentazione->setCurrentIndex(tipo >= 0 && tipo < cespiti::NumeroTipiMovimentazione && tipo == int(tipo)
                                               ? int(tipo)
                                               : 0);
    return true;
}

bool frmCausaleCespiti::Verifica_campi_obbligatori() {
    // The texts are paired with the fields to which they belong, the code before the description.
    return VerificaObbligatori({{txtCodice, QStringLiteral("Il codice causale e' un campo obbligatorio.")},
                                {txtDescrizione, QStringLiteral("La descrizione causale e' un campo obbligatorio.")}});
}

bool frmCausaleCespiti::Salva_Record(bool& Cancel) {
    Cancel = false;
    const QString cod = codice();
    const QString descrizione = txtDescrizione->text().trimmed();
    // A combo box without a selection has index -1, which is stored as kind 0.
    const int tipo = qMax(0, cmbTipoMovimentazione->currentIndex());
    if (!m_causali->SalvaRecord(Variant(cod), Variant(descrizione), Variant(qint32(tipo)), clientID(), hWnd(), Cancel))
        return false;
    // The parts follow the column order of frmCausaliCespiti, so a new column there needs its part
    // here. Code AMM with description Quota and kind 0 gives "AMM|Quota|Nessuna". It is set only
    // after the save succeeded, so a refused save leaves the earlier value.
    StringaRigaGriglia = cod + QLatin1Char('|') + descrizione + QLatin1Char('|') + cespiti::NomeTipoMovimentazione(tipo);
    return true;
}

std::vector<FormAnagrafica::RigaRegistrata> frmCausaleCespiti::RigheSalvate() {
    // Names the row by the same codice() that Salva_Record stores, so the registered key and the
    // written key cannot differ.
    return {RigaDi(QStringLiteral("Causali Cespiti"),
                   registry::Chiave().Uguale(QStringLiteral("[Causali Cespiti].[Codice]"), Variant(codice())))};
}

void frmCausaleCespiti::Azzera_Campi() {
    // The code is left in its field; only what depends on it is emptied.
    txtDescrizione->clear();
    cmbTipoMovimentazione->setCurrentIndex(0);
}

} // namespace ravo::client
