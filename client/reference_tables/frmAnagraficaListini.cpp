/*
 * Binds the fields of one price list to its table row and keeps the currency code and its
 * description in step. The constructor builds the fields, registers the key and description with
 * the base through Inizializza and hooks the currency events. The base then drives the overrides:
 * the key is padded, CaricaRecord fills the fields, Verifica_campi_obbligatori checks them and
 * Salva_Record writes them. The currency is looked up in ValidaValuta, which is reached from the
 * field's own validation, from the list and from a load. DatiModificati also follows changes of
 * the currency text made by code, so loading or clearing can set it.
 */
#include "frmAnagraficaListini.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/GroupBox.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include "registry/Anagrafica.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

frmAnagraficaListini::frmAnagraficaListini(QWidget* parent)
    : FormAnagrafica(QStringLiteral("frmAnagraficaListini"), QStringLiteral("Anagrafica listini"), parent),
      m_listini(std::make_unique<clsAnagraficaListini>()), m_valute(std::make_unique<clsValute>()) {
    // Both registry objects work on the window's connection. It is set first, because the handlers
    // hooked below call them.
    m_listini->cn = Connessione();
    m_valute->cn = Connessione();
    adattaLarghezza = true;
    adattaAltezza = true;
    QWidget* s = superficie();

    Frame1 = new GroupBox(s);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Posiziona(Frame1, 120, 60, 7575, 2295);
    lblCod = Etichetta(QStringLiteral("lblCod"), QStringLiteral("Numero listino"), Frame1);
    Posiziona(lblCod, 120, 300);
    txtCodice = CampoTesto(QStringLiteral("txtCodice"), Frame1, 2);
    Posiziona(txtCodice, 1560, 240, 375, 315);
    txtDescrizione = CampoTesto(QStringLiteral("txtDescrizione"), Frame1, 20);
    Posiziona(txtDescrizione, 1980, 240, 3015, 315);
    lblValuta = Etichetta(QStringLiteral("lblValuta"), QStringLiteral("Valuta"), Frame1);
    Posiziona(lblValuta, 120, 720);
    txtCodiceValuta = CampoTesto(QStringLiteral("txtCodiceValuta"), Frame1, 2);
    Posiziona(txtCodiceValuta, 1560, 660, 375, 315);
    txtDescrizioneValuta = CampoTesto(QStringLiteral("txtDescrizioneValuta"), Frame1, 30);
    Posiziona(txtDescrizioneValuta, 1980, 660, 4215, 315);
    // This text comes from the code through ValidaValuta and Salva_Record does not write it, so
    // the user cannot edit it.
    txtDescrizioneValuta->setEnabled(false);
    mfc::ImpostaBackColor(txtDescrizioneValuta, mrc::ColoreSolaLettura);
    chkPrezzoIvaCompresa = new QCheckBox(QStringLiteral("Prezzi IVA inclusa"), Frame1);
    chkPrezzoIvaCompresa->setObjectName(QStringLiteral("chkPrezzoIvaCompresa"));
    Posiziona(chkPrezzoIvaCompresa, 1560, 1080, 2055, 315);
    chkObsoleto = new QCheckBox(QStringLiteral("Obsoleto"), Frame1);
    chkObsoleto->setObjectName(QStringLiteral("chkObsoleto"));
    Posiziona(chkObsoleto, 3840, 1080, 1215, 315);
    Label2 = Etichetta(QStringLiteral("Label2"), QStringLiteral("Note"), Frame1);
    Posiziona(Label2, 120, 1560);
    txtNote1 = CampoTesto(QStringLiteral("txtNote1"), Frame1, 50);
    Posiziona(txtNote1, 1560, 1500, 5895, 315);
    txtNote2 = CampoTesto(QStringLiteral("txtNote2"), Frame1, 50);
    Posiziona(txtNote2, 1560, 1860, 5895, 315);
    DimensioneSuperficie(7815, 2475);

    // The key, description and label pointers are handed over here, so the three widgets must
    // already exist.
    Inizializza(txtCodice, txtDescrizione, lblCod, QStringLiteral(" Codice Listino.(F4 = Lista)"),
                QStringLiteral(" Digitare la descrizione del listino."));
    CampoDati(txtCodiceValuta, QStringLiteral(" Codice valuta (F4 = Lista) (F3 = Esegue programma)"));
    CampoDati(chkPrezzoIvaCompresa, QStringLiteral("Indicare se i prezzi sono iva compresa"), false);
    CampoDati(chkObsoleto, QString(), false);
    // The notes write no hint: the status bar keeps its text.
    CampoDati(txtNote1, QString());
    CampoDati(txtNote2, QString());
    // Any change of the currency counts, the code handed back by the currencies window included.
    connect(txtCodiceValuta, &QLineEdit::textChanged, this, [this] { DatiModificati = true; });

    eventi()->onKeyPress(txtCodice, [this](int& k) { mfc::KeyPressSoloCifre(txtCodice, k); });
    eventi()->onValidate(txtCodiceValuta, [this](bool& Cancel) { ValidaValuta(Cancel); });
    // Only the plain keys act; a combination with a modifier passes through untouched. KeyCode is
    // set to 0 before the window opens, so the key counts as used up.
    eventi()->onKeyDown(txtCodiceValuta, [this](int& KeyCode, int Shift) {
        if (Shift != 0) return;
        if (KeyCode == vbkey::vbKeyF4) {
            KeyCode = 0;
            ListaValute();
        } else if (KeyCode == vbkey::vbKeyF3) {
            KeyCode = 0;
            ApriValute();
        }
    });
    // The label is a second way into the list. It has to test the code field itself, or a click
    // could change the currency while that field is disabled.
    eventi()->onClick(lblValuta, [this] {
        if (txtCodiceValuta->isEnabled()) ListaValute();
    });
}

frmAnagraficaListini::~frmAnagraficaListini() = default;

// Val takes the leading number and Format pads it, so "5" becomes "05" and "05" stays as it is.
// Text without a leading number counts as 0 and becomes "00". An empty key is kept empty, which
// lets the mandatory-field check report it. The step only puts the key in shape: Cancel is never
// set to true.
void frmAnagraficaListini::ValidaChiave(bool& Cancel) {
    Cancel = false;
    const QString t = txtCodice->text().trimmed();
    const QString numero = t.isEmpty() ? QString() : vb::Format(Variant(vb::Val(Variant(t))), QStringLiteral("00"));
    if (numero != txtCodice->text()) txtCodice->setText(numero);
}

// The typed text is turned into a number and back to get the padded code, then the look-up
// receives the address of Cancel and so decides whether the code is refused. ListaValute and
// CaricaRecord also call this method, but only to refresh the description: both ignore the
// verdict.
void frmAnagraficaListini::ValidaValuta(bool& Cancel) {
    Cancel = false;
    // A code of value 0 (letters too) stays as typed, for the check below to refuse.
    const QString codice =
        mcr::FormattaCodiceValuta(Variant(mcr::ConvertiInCurrency(Variant(txtCodiceValuta->text()))));
    // A rewritten code raises textChanged and therefore marks the record as modified.
    if (!codice.isEmpty() && codice != txtCodiceValuta->text()) txtCodiceValuta->setText(codice);
    const Variant descrizione = m_valute->GetDescrizioneValuta(Variant(txtCodiceValuta->text().trimmed()), &Cancel);
    // Null and empty both blank the field, so the description of an earlier code cannot stay
    // beside a new one.
    txtDescrizioneValuta->setText(descrizione.isNull() || descrizione.isEmpty() ? QString() : vb::AsText(descrizione));
    if (Cancel) mrc::EvidenziaCampo(txtCodiceValuta);
}

// A null or empty choice leaves the currency blank, which is a valid state because the currency is
// optional. Setting the text from code raises only textChanged, so ValidaValuta is called by hand
// to pad the code and show its description.
void frmAnagraficaListini::ListaValute() {
    mrc::RipristinaCampo(txtCodiceValuta);
    const Variant scelta = ListeF4().F4_Valute(Variant(txtCodiceValuta->text()), Variant(qint16(1)));
    txtCodiceValuta->setText(scelta.isEmpty() || scelta.isNull() ? QString() : vb::AsText(scelta));
    bool Cancel = false;
    ValidaValuta(Cancel);
    mrc::EvidenziaCampo(txtCodiceValuta);
    mfc::ImpostaFocus(txtCodiceValuta);
}

void frmAnagraficaListini::ApriValute() {
    // The code is formatted first because the text of the field is also passed on as the code for
    // the currencies window to start from.
    txtCodiceValuta->setText(mcr::FormattaCodiceValuta(Variant(txtCodiceValuta->text())));
    mrc::ApriFinestraCollegata(QStringLiteral("frmValute"), this, txtCodiceValuta, txtCodiceValuta->text());
}

// When the row is not found the method returns before any field is touched. Null columns are
// replaced by a default, which is empty text, 0 or false.
bool frmAnagraficaListini::CaricaRecord(const QString& codice) {
    db::Recordset T;
    if (!m_listini->LocalizzaRecord(T, codice, clientID(), hWnd())) return false;
    const auto testo = [&T](const char* colonna) {
        return vb::AsText(mcr::GetValoreCampo(T.Fields(QString::fromUtf8(colonna)), Variant(QString())));
    };
    txtDescrizione->setText(testo("Descrizione Listino"));
    const QString valuta = testo("Codice valuta");
    // A stored "00" stands for no currency and is shown as a blank field, while a code such as
    // "03" is shown as it is.
    txtCodiceValuta->setText(valuta == QLatin1String("00") ? QString() : valuta);
    chkPrezzoIvaCompresa->setChecked(
        mcr::ConvertiInLong(mcr::GetValoreCampo(T.Fields(QStringLiteral("Flag Prezzo Iva Inclusa")), Variant(0))) == 1);
    // This flag is handled as a boolean, both here and in Salva_Record, whereas the VAT flag above
    // is a number that ticks the box only when it equals 1.
    const bool obsoleto = vb::CBool(mcr::GetValoreCampo(T.Fields(QStringLiteral("Obsoleto")), Variant(false)));
    chkObsoleto->setChecked(mcr::BooleanInCheck(obsoleto) == 1);
    txtNote1->setText(testo("Note 1"));
    txtNote2->setText(testo("Note 2"));
    bool Cancel = false;
    // Fills the description, which is not read from this row. The row counts as loaded even when
    // its currency is refused, hence the unused Cancel.
    ValidaValuta(Cancel);
    return true;
}

// A missing number or description stops the save. A currency equal to the euro code only raises a
// question, and a blank currency passes without one.
bool frmAnagraficaListini::Verifica_campi_obbligatori() {
    if (!VerificaObbligatori({
            {txtCodice, QStringLiteral("Il Codice Listino e' un campo obbligatorio.")},
            {txtDescrizione, QStringLiteral("La descrizione e' un campo obbligatorio.")},
        }))
        return false;
    const QString valuta = txtCodiceValuta->text().trimmed();
    // Both sides are trimmed, so that padding in the constant cannot hide a match.
    if (valuta.isEmpty() || valuta != mrc::CodiceValuta_EURO.trimmed()) return true;
    Beep();
    const QString domanda =
        QStringLiteral("Il codice valuta indicato è uguale al codice della 'Valuta di conto', in questo caso si "
                       "consiglia di lasciare il campo codice valuta vuoto.\r\nSi desidera proseguire ugualmente?");
    // Only an explicit yes lets the save go on. Any other answer puts the focus on the currency
    // and returns false.
    if (MsgBox(domanda, vbYesNo + vbQuestion, windowTitle()) == vbYes) return true;
    Beep();
    mfc::ImpostaFocus(txtCodiceValuta);
    return false;
}

bool frmAnagraficaListini::Salva_Record(bool& Cancel) {
    const auto testo = [](QLineEdit* e) { return Variant(mcr::ConvertiInStringa(Variant(e->text()))); };
    return m_listini->SalvaRecord(testo(txtCodice), testo(txtDescrizione), testo(txtCodiceValuta),
                                  Variant(qint16(chkPrezzoIvaCompresa->isChecked() ? 1 : 0)),
                                  Variant(mcr::CheckInBoolean(Variant(qint16(chkObsoleto->isChecked() ? 1 : 0)))),
                                  testo(txtNote1), testo(txtNote2), clientID(), hWnd(), Cancel);
}

// Names the saved row by table and key. The number is read from the field, so this has to run
// while the field still holds it, before Azzera_Campi.
std::vector<FormAnagrafica::RigaRegistrata> frmAnagraficaListini::RigheSalvate() {
    return {RigaDi(QStringLiteral("Anagrafica listini"),
                   registry::Chiave().Uguale(QStringLiteral("[Anagrafica listini].[Numero Listino]"), Variant(mcr::ConvertiInStringa(Variant(txtCodice->text())))))};
}

// Clearing a filled currency raises textChanged and sets DatiModificati. A caller that wants an
// unmodified window has to reset the flag after this call, not before it.
void frmAnagraficaListini::Azzera_Campi() {
    for (QLineEdit* e : {txtCodice, txtDescrizione, txtCodiceValuta, txtDescrizioneValuta, txtNote1, txtNote2})
        e->clear();
    chkPrezzoIvaCompresa->setChecked(false);
    chkObsoleto->setChecked(false);
}

void frmAnagraficaListini::CancellaRecord(const QString& codice) { m_listini->CancellaRecord(Variant(codice)); }

bool frmAnagraficaListini::RecordVicino(QString& codice, bool successivo) {
    return RecordVicinoDi(*m_listini, codice, successivo);
}

bool frmAnagraficaListini::EsisteCodice(const QString& codice) {
    return EsisteInTabella(QStringLiteral("Anagrafica listini"), QStringLiteral("Numero Listino"), codice);
}

Variant frmAnagraficaListini::ListaF4(const QString& testo) {
    return ListeF4().F4_AnagraficaListini(Variant(testo), Variant(qint16(1)));
}

} // namespace ravo::client
