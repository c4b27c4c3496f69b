/*
 * Lays out the currency form and supplies the record-window base with the steps that depend on the
 * table: normalising the key, loading, checking, saving, clearing and finding a neighbour.
 * Database work goes mainly through m_valute, which shares the window's connection. CaricaRecord
 * and a successful Salva_Record leave behind the rate twice, as a number and as displayed text.
 * The next save compares the box with that text to choose which rate to write, and Azzera_Campi
 * drops the pair so that a new record cannot inherit an earlier rate.
 */
#include "frmValute.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/CambioBox.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "runtime/VbRuntime.h"
#include "registry/Anagrafica.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

frmValute::frmValute(QWidget* parent)
    : FormAnagrafica(QStringLiteral("frmValute"), QStringLiteral("Valute"), parent),
      m_valute(std::make_unique<clsValute>()) {
    // The table object needs the window's connection before the first load, save, delete or move,
    // since those all go through it.
    m_valute->cn = Connessione();
    adattaLarghezza = true;
    adattaAltezza = false;
    QWidget* s = superficie();

    fraChiave = new GroupBox(s);
    fraChiave->setObjectName(QStringLiteral("fraChiave"));
    Posiziona(fraChiave, 120, 60, 7095, 2895);
    lblCod = Etichetta(QStringLiteral("lblCod"), QStringLiteral("Codice valuta"), fraChiave);
    Posiziona(lblCod, 120, 300);
    txtCodice = CampoTesto(QStringLiteral("txtCodice"), fraChiave, 2);
    Posiziona(txtCodice, 2760, 240, 375, 315);
    Posiziona(Etichetta(QStringLiteral("Label2"), QStringLiteral("Descrizione"), fraChiave), 120, 720);
    txtDescrizione = CampoTesto(QStringLiteral("txtDescrizione"), fraChiave, 30);
    Posiziona(txtDescrizione, 2760, 660, 4095, 315);
    Posiziona(Etichetta(QStringLiteral("Label1"), QStringLiteral("Simbolo valuta"), fraChiave), 120, 1140);
    txtSimbolo = CampoTesto(QStringLiteral("txtSimbolo"), fraChiave, 5);
    Posiziona(txtSimbolo, 2760, 1080, 735, 315);
    Posiziona(Etichetta(QStringLiteral("Label26"), QStringLiteral("Numero decimali"), fraChiave), 3720, 1140);
    txtDecimali = CampoTesto(QStringLiteral("txtDecimali"), fraChiave, 1);
    Posiziona(txtDecimali, 5160, 1080, 375, 315);
    chkValutaEmu = new QCheckBox(QStringLiteral("Valuta EMU"), fraChiave);
    chkValutaEmu->setObjectName(QStringLiteral("chkValutaEmu"));
    Posiziona(chkValutaEmu, 5760, 1080, 1275, 315);
    Posiziona(Etichetta(QStringLiteral("lblCambio"), QStringLiteral("Cambio variabile contro 1 Euro"), fraChiave), 120,
              1560);
    txtCambioDiretto = new CambioBox(fraChiave);
    txtCambioDiretto->setObjectName(QStringLiteral("txtCambioDiretto"));
    txtCambioDiretto->SetMaxLength(15);
    Posiziona(txtCambioDiretto, 2760, 1500, 2055, 315);
    Posiziona(Etichetta(QStringLiteral("Label23"), QStringLiteral("Data cambio"), fraChiave), 120, 1980);
    txtDataCambio = new TextBoxDate(fraChiave);
    txtDataCambio->setObjectName(QStringLiteral("txtDataCambio"));
    Posiziona(txtDataCambio, 2760, 1920, 1575, 315);
    // The surface is the frame's far edge plus a margin of 120: 120 + 7095 + 120 = 7335 wide, 60 +
    // 2895 + 120 = 3075 high. Moving or resizing fraChiave means redoing both sums.
    DimensioneSuperficie(7335, 3075);

    // Gives the rate box the company's rate decimals.
    Inizializza(txtCodice, txtDescrizione, lblCod, QStringLiteral(" Codice valuta.(F4 = Lista)"),
                QStringLiteral(" Digitare la descrizione della valuta."));
    CampoDati(txtSimbolo, QStringLiteral(" Digitare il simbolo della valuta"));
    CampoDati(txtDecimali, QStringLiteral(" Numero di decimali da utilizzare per gli importi"));
    CampoDati(chkValutaEmu, QString(), false);
    CampoDati(txtCambioDiretto, QStringLiteral(" Cambio diretto della valuta rispetto alle lire."), false);
    CampoDati(txtDataCambio, QStringLiteral(" Data relativa al cambio della valuta rispetto all'euro."));
    // Both boxes report edits through CampoComposto's own Change signal, which marks the record
    // here. The casts give the list a single element type; two different pointer types would not
    // compile in it.
    for (CampoComposto* c : {static_cast<CampoComposto*>(txtCambioDiretto), static_cast<CampoComposto*>(txtDataCambio)})
        connect(c, &CampoComposto::Change, this, [this] { DatiModificati = true; });
    eventi()->onKeyPress(txtDecimali, [this](int& k) { mfc::KeyPressSoloCifre(txtDecimali, k); });
    // Leaving the date is refused exactly when NormalizzaData returns false. It works on the inner
    // edit, after the field has been restored from an earlier refusal.
    eventi()->onValidate(txtDataCambio, [this](bool& Cancel) {
        mrc::RipristinaCampo(txtDataCambio);
        Cancel = !mrc::NormalizzaData(txtDataCambio->txtData());
    });
}

frmValute::~frmValute() = default;

// The key is rewritten, never refused: "7" is converted to the number 7 and formatted back as
// "07". The box is set only when the text differs, so a key already in form causes no text change.
void frmValute::ValidaChiave(bool& Cancel) {
    Cancel = false;
    const QString codice = mcr::FormattaCodiceValuta(Variant(mcr::ConvertiInCurrency(Variant(txtCodice->text()))));
    if (codice != txtCodice->text()) txtCodice->setText(codice);
}

// The kept rate is dropped before the look-up, so a code that is not found leaves none behind and
// a save then converts what the box holds.
bool frmValute::CaricaRecord(const QString& codice) {
    m_cambioRegistrato.reset();
    db::Recordset T;
    if (!m_valute->LocalizzaRecord(T, Variant(codice), clientID(), hWnd())) return false;
    for (auto [campo, colonna] : {std::pair{txtDescrizione, "Descrizione valuta"}, std::pair{txtSimbolo, "Simbolo valuta"},
                                  std::pair{txtDecimali, "Numero decimali valuta"}})
        campo->setText(vb::AsText(mcr::GetValoreCampoFormattato(T.Fields(QString::fromUtf8(colonna)), QString())));
    chkValutaEmu->setChecked(vb::CBool(mcr::GetValoreCampo(T.Fields(QStringLiteral("Flag valuta EMU")), Variant(0))));
    // The order matters: the full stored value is kept first, the box is filled from it, and the
    // shown text is then read back from the box. Salva_Record thus compares two results of Text(),
    // whatever the box does to the text it is given.
    m_cambioRegistrato = mcr::ConvertiInDouble(mcr::GetValoreCampo(T.Fields(QStringLiteral("Cambio")), Variant(0)));
    txtCambioDiretto->SetText(mcr::FormattaCambio(Variant(*m_cambioRegistrato)));
    m_cambioMostrato = txtCambioDiretto->Text();
    txtDataCambio->SetText(mcr::DataPerMaschera(mcr::GetValoreCampo(T.Fields(QStringLiteral("Data cambio")), Variant())));
    return true;
}

// The symbol, the decimals, the rate and its date are not demanded here, so they may stay blank as
// far as this check goes.
bool frmValute::Verifica_campi_obbligatori() {
    return VerificaObbligatori({
        {txtCodice, QStringLiteral("Il codice valuta e' un campo obbligatorio.")},
        {txtDescrizione, QStringLiteral("La descrizione valuta e' un campo obbligatorio.")},
    });
}

bool frmValute::Salva_Record(bool& Cancel) {
    // With no kept rate the box is the only source. Otherwise equal text means untouched: a stored
    // 1.23456 shown as 1.235 goes back as 1.23456, while a box changed to 1.24 is converted.
    // Retyping the same 1.235 also counts as untouched.
    const bool cambioToccato = !m_cambioRegistrato || txtCambioDiretto->Text() != m_cambioMostrato;
    const double cambio =
        cambioToccato ? mcr::ConvertiInDouble(Variant(txtCambioDiretto->Text())) : *m_cambioRegistrato;
    Variant data(txtDataCambio->Text());
    const bool scritto = m_valute->SalvaRecord(
        Variant(mcr::ConvertiInStringa(Variant(txtCodice->text()))),
        Variant(mcr::ConvertiInStringa(Variant(txtDescrizione->text()))),
        Variant(mcr::ConvertiInStringa(Variant(txtSimbolo->text()))), Variant(cambio),
        Variant(mcr::ConvertiInDouble(Variant(txtDecimali->text()))), Variant(chkValutaEmu->isChecked()), data,
        clientID(), hWnd(), Cancel, false);
    // Only a written row moves the baseline. After a refused save the pair still describes the
    // last row read or written, so a retry makes the same comparison.
    if (scritto) {
        m_cambioRegistrato = cambio;
        m_cambioMostrato = txtCambioDiretto->Text();
    }
    return scritto;
}

// The row is identified by the code now in the box, so this has to run while the saved code is
// still there, before Azzera_Campi.
std::vector<FormAnagrafica::RigaRegistrata> frmValute::RigheSalvate() {
    return {RigaDi(QStringLiteral("Valute"), registry::Chiave().Uguale(QStringLiteral("[Valute].[Codice Valuta]"),
                                                                    Variant(mcr::ConvertiInStringa(Variant(txtCodice->text())))))};
}

void frmValute::Azzera_Campi() {
    for (QLineEdit* e : {txtCodice, txtDescrizione, txtSimbolo, txtDecimali}) e->clear();
    txtCambioDiretto->SetText(QString());
    // The empty date is the mask with its placeholders, not an empty text as for the rate.
    txtDataCambio->SetText(QStringLiteral("__/__/____"));
    chkValutaEmu->setChecked(false);
    m_cambioRegistrato.reset();
    m_cambioMostrato.clear();
}

void frmValute::CancellaRecord(const QString& codice) { m_valute->CancellaRecord(Variant(codice)); }

// The code goes in as the starting point and, being a reference, can come back as the neighbour's.
bool frmValute::RecordVicino(QString& codice, bool successivo) {
    return RecordVicinoDi(*m_valute, codice, successivo);
}

bool frmValute::EsisteCodice(const QString& codice) {
    return EsisteInTabella(QStringLiteral("Valute"), QStringLiteral("Codice Valuta"), codice);
}

Variant frmValute::ListaF4(const QString& testo) { return ListeF4().F4_Valute(Variant(testo), Variant(qint16(1))); }

} // namespace ravo::client
