/*
 * Edits the rows of [Spedizioni], whose key is a record type letter plus a code, on top of
 * FormAnagrafica. The letter is the item data of cmbTipo, and loading, saving, deleting, searching
 * and listing all read it through TipoRecord(), so the combo must show the right type before any
 * of them runs. Moving to a neighbouring row can change the type, and SelezionaTipo then brings
 * the combo into line. A stored letter outside the fixed entries gets a temporary entry, which
 * Azzera_Campi removes.
 */
#include "frmSpedizioni.h"
#include "common/modComuniRavo.h"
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

namespace {

// Number of entries Init_Controlli puts in cmbTipo. Indexes 0 to 3 are the fixed types and
// anything from 4 up was appended by SelezionaTipo, so this must change together with that list.
const int kTipiFissi = 4;

} // namespace

frmSpedizioni::frmSpedizioni(QWidget* parent)
    : FormAnagrafica(QStringLiteral("frmSpedizioni"), QStringLiteral("Spedizioni"), parent),
      m_spedizioni(std::make_unique<clsSpedizioni>()) {
    m_spedizioni->cn = Connessione();
    adattaLarghezza = false;
    adattaAltezza = true;
    f4ConModificatori = false;
    domandaChiusura = QStringLiteral("I dati sono stati modificati.") + QChar(13) + QStringLiteral("Vuoi salvare?");
    titoloChiusuraSemplice = true;
    QWidget* s = superficie();

    FrameSede = new GroupBox(s);
    FrameSede->setObjectName(QStringLiteral("FrameSede"));
    Posiziona(FrameSede, 120, 60, 6615, 1875);
    Posiziona(Etichetta(QStringLiteral("Label4"), QStringLiteral("Tipo dati"), FrameSede), 240, 360);
    cmbTipo = new QComboBox(FrameSede);
    cmbTipo->setObjectName(QStringLiteral("cmbTipo"));
    Posiziona(cmbTipo, 1440, 300, 3015, 315);
    lblCod = Etichetta(QStringLiteral("lblCod"), QStringLiteral("Codice"), FrameSede);
    Posiziona(lblCod, 240, 780);
    txtCod = CampoTesto(QStringLiteral("txtCod"), FrameSede, 2);
    Posiziona(txtCod, 1440, 720, 495, 315);
    Posiziona(Etichetta(QStringLiteral("Label1"), QStringLiteral("Descrizione"), FrameSede), 2160, 780);
    txtDes = CampoTesto(QStringLiteral("txtDes"), FrameSede, 20);
    Posiziona(txtDes, 3240, 720, 3135, 315);
    Posiziona(Etichetta(QStringLiteral("lblMezzo"), QStringLiteral("Mezzo"), FrameSede), 240, 1200);
    cmbMezzo = new QComboBox(FrameSede);
    cmbMezzo->setObjectName(QStringLiteral("cmbMezzo"));
    Posiziona(cmbMezzo, 1440, 1140, 2175, 315);
    DimensioneSuperficie(6855, 2055);
    // Fills the combos before cmbTipo is handed over as the second key part, so TipoRecord()
    // already returns "A" by then.
    Init_Controlli();

    ImpostaChiave2(cmbTipo, QStringLiteral(" Tipo di dato spedizione"));
    Inizializza(txtCod, txtDes, lblCod,
                QStringLiteral(" Digitare il codice (Premere F4 per la lista dei codici) (Premere F3 per nuova finestra)"),
                QStringLiteral(" Digitare la descrizione"));
    setTabOrder(txtDes, cmbMezzo);
    // The carrying party is part of the row: choosing it alone must not be lost on leaving.
    CampoDati(cmbMezzo, QString(), false);
}

frmSpedizioni::~frmSpedizioni() = default;

// The order of both lists matters. CaricaRecord recognises the means of transport by its index 2
// in cmbTipo, and the index in cmbMezzo is itself the number stored in the row.
void frmSpedizioni::Init_Controlli() {
    cmbTipo->clear();
    for (auto [voce, lettera] : {std::pair{"Aspetto esteriore beni", "A"}, std::pair{"Causale trasporto", "C"},
                                 std::pair{"Mezzo di trasporto", "M"}, std::pair{"Porto", "P"}})
        cmbTipo->addItem(QString::fromUtf8(voce), QString::fromLatin1(lettera));
    cmbTipo->setCurrentIndex(0);
    cmbMezzo->clear();
    for (const char* voce : {"0 = Cedente", "1 = Cessionario", "2 = Vettore"}) cmbMezzo->addItem(QString::fromUtf8(voce));
    cmbMezzo->setCurrentIndex(0);
}

QString frmSpedizioni::TipoRecord() const { return cmbTipo->currentData().toString(); }

// With the four fixed types, an unknown "X" is appended at index 4 and selected. A second call
// with "X" finds that entry and adds no duplicate.
void frmSpedizioni::SelezionaTipo(const QString& lettera) {
    int i = cmbTipo->findData(lettera);
    if (i < 0) {
        // A stored type outside the four lists: shown as it is, and the row stays reachable.
        cmbTipo->addItem(lettera, lettera);
        i = cmbTipo->count() - 1;
    }
    cmbTipo->setCurrentIndex(i);
}

// Reformats the code and refuses nothing. The text is set only when it differs, since setText
// would also reset the cursor and the undo history.
void frmSpedizioni::ValidaChiave(bool& Cancel) {
    Cancel = false;
    const QString codice = mcr::FormattaCodiceSpedizione(Variant(txtCod->text()));
    if (codice != txtCod->text()) txtCod->setText(codice);
}

// When no row matches, the description and carrier are left as they are and false is returned.
bool frmSpedizioni::CaricaRecord(const QString& codice) {
    db::Recordset T;
    const bool trovato = m_spedizioni->LocalizzaRecord(T, Variant(TipoRecord()), Variant(codice), clientID(), hWnd());
    if (trovato) {
        txtDes->setText(vb::AsText(mcr::GetValoreCampoFormattato(T.Fields(QStringLiteral("Descrizione")), QString())));
        // Stays 0 for a row that is not of type "M", whatever its carrier column holds.
        int mezzo = 0;
        if (vb::AsText(mcr::GetValoreCampo(T.Fields(QStringLiteral("Tipo record")), Variant(QString()))) ==
            QLatin1String("M"))
            mezzo = int(mcr::ConvertiInLong(mcr::GetValoreCampo(T.Fields(QStringLiteral("Mezzo di trasporto")), Variant(0))));
        // A number outside the list falls back to the first entry: a stored 7 shows "0 = Cedente",
        // and the next save of that row writes 0.
        cmbMezzo->setCurrentIndex(mezzo >= 0 && mezzo < cmbMezzo->count() ? mezzo : 0);
    }
    // Runs whether or not a row was found, so a new code also gets the carrier box in the state
    // its type needs. Index 2 is the "M" entry.
    if (cmbTipo->currentIndex() == 2) mfc::AbilitaControllo(cmbMezzo);
    else mfc::DisabilitaControllo(cmbMezzo);
    return trovato;
}

bool frmSpedizioni::Verifica_campi_obbligatori() {
    return VerificaObbligatori({{txtDes, QStringLiteral("La descrizione  e' un campo obbligatorio.")}});
}

bool frmSpedizioni::Salva_Record(bool& Cancel) {
    // Only a means of transport has a carrying party.
    const qint16 mezzo = TipoRecord() == QLatin1String("M") ? qint16(cmbMezzo->currentIndex()) : qint16(0);
    // The result and Cancel both come from clsSpedizioni; the key is the current type with the
    // code as shown.
    return m_spedizioni->SalvaRecord(Variant(TipoRecord()), Variant(mcr::ConvertiInStringa(Variant(txtCod->text()))),
                                     Variant(mcr::ConvertiInStringa(Variant(txtDes->text()))), Variant(mezzo),
                                     clientID(), hWnd(), Cancel);
}

// Names the saved row by the same type and the same converted code that Salva_Record passes, so
// the two must stay in step.
std::vector<FormAnagrafica::RigaRegistrata> frmSpedizioni::RigheSalvate() {
    return {RigaDi(QStringLiteral("Spedizioni"), registry::Chiave()
                                                     .Uguale(QStringLiteral("[Spedizioni].[Tipo record]"), Variant(TipoRecord()))
                                                     .Uguale(QStringLiteral("[Spedizioni].[Codice]"), Variant(mcr::ConvertiInStringa(Variant(txtCod->text())))))};
}

void frmSpedizioni::Azzera_Campi() {
    txtCod->clear();
    txtDes->clear();
    // The selection moves off an appended entry before the entries are removed, because a combo
    // box picks another item by itself when its current one goes. With five entries and index 4
    // selected, index 0 is chosen first, then entry 4 is dropped.
    cmbMezzo->setCurrentIndex(0);
    // The record type stays for the next row, unless it was a stored type outside the lists.
    if (cmbTipo->currentIndex() >= kTipiFissi) cmbTipo->setCurrentIndex(0);
    while (cmbTipo->count() > kTipiFissi) cmbTipo->removeItem(cmbTipo->count() - 1);
}

void frmSpedizioni::CancellaRecord(const QString& codice) {
    m_spedizioni->CancellaRecord(Variant(TipoRecord()), Variant(codice));
}

// The search takes type and code together and hands both back through the variants. On failure
// neither the combo nor codice changes.
bool frmSpedizioni::RecordVicino(QString& codice, bool successivo) {
    Variant tipo(TipoRecord());
    Variant c(codice);
    const bool trovato = successivo ? m_spedizioni->RecordSuccessivo(tipo, c) : m_spedizioni->RecordPrecedente(tipo, c);
    if (!trovato) return false;
    // The type is selected before the code is returned, because CaricaRecord takes the type from
    // the combo and would otherwise look for the new code under the old type.
    SelezionaTipo(vb::AsText(tipo));
    codice = vb::AsText(c);
    return true;
}

// Looks within the selected type only, so the same code may exist under another type.
bool frmSpedizioni::EsisteCodice(const QString& codice) {
    return m_spedizioni->ExistCodice(Variant(TipoRecord()), Variant(codice));
}

// Reports whether the code now in the field is stored under the selected type.
bool frmSpedizioni::RipristinaRicarica() { return EsisteCodice(txtCod->text()); }

// The list is asked for with the selected type and the typed text, so a change of cmbTipo changes
// what F4 is given.
Variant frmSpedizioni::ListaF4(const QString& testo) {
    return ListeF4().F4_Spedizioni(Variant(TipoRecord()), Variant(testo), Variant(qint16(1)));
}

} // namespace ravo::client
