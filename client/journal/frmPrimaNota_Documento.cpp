// The journal-entry window's document fields: document date (where a new
// registration starts), VAT and accounting competence dates, document number
// and series, protocol, VAT and receipts register numbers, extended number.
// Numbers proposed here are only read from their series; they move at save.
#include "common/modComuniRavo.h"
#include "fields/BarraRecord.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "core/clsRiferimentiStandard.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "DatePrimaNota.h"
#include "frmPrimaNota.h"
#include "inputs/TextBoxDate.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPrimaNota.h"
#include "runtime/VbRuntime.h"
#include "setup/clsProgrNumerazione.h"
#include "ui/UserInterface.h"
#include <QDate>
#include <QLabel>
#include <QLineEdit>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace mcr = modComuniRavo;
using primanota::ComeData;
using primanota::DataCompleta;

namespace {

// The text these methods take for a date box with nothing in it. The whole mask is compared, so a
// half-typed date such as 15/__/____ does not count as empty and goes on to the DataCompleta
// tests.
const QString kMascheraData = QStringLiteral("__/__/____");

// A complete date typed in a date box.

bool tra(const QString& tipo, const char* tipi) { return tipo.size() == 1 && QString::fromLatin1(tipi).contains(tipo); }

// The register types whose document date, VAT competence date and document number are mandatory.
bool tipoConDocumento(const QString& tipo) { return tra(tipo, "1234568"); }

} // namespace

// Meant to run once for the window: every call connects the edit signals again. The proposals hang
// on the focus events and the checks on validation, where a handler refuses to let the field go by
// setting Cancel.
void frmPrimaNota::collegaDocumento() {
    FormEvents* ev = m_eventi;
    struct Campo { QWidget* campo; const char* hint; };
    const Campo campi[] = {
        {txtDataDoc, " Data del documento."},
        {txtCompetenzaIva, " Data di competenza iva."},
        {txtDataComp, " Indicare la data di competenza contabile della registrazione."},
        {txtNumeroDoc, " Indicare il numero del documento."},
        {txtSerieDoc, " Indicare la serie del documento."},
        {txtProtocollo, " Indicare il numero di protocollo progressivo attribuito."},
        {txtRegistroIva, " Indicare il numero di registro IVA da utilizzare (obbligatorio)."},
        {txtRegistroCorr, " Indicare il Numero di registro IVA corrispettivi."},
        {txtNumeroDocEsteso, " Numero completo della fattura ricevuta ai fini della 'Trasmissione dati fatture'"},
    };
    // The handlers outlive this loop and the local table, so they capture the widget, the hint and
    // the proposal by value.
    for (const Campo& c : campi) {
        QWidget* campo = c.campo;
        const QString hint = QString::fromUtf8(c.hint);
        std::function<void()> proposta;
        if (campo == txtDataDoc) proposta = [this] { txtDataDoc_GotFocus(); };
        else if (campo == txtCompetenzaIva) proposta = [this] { txtCompetenzaIva_GotFocus(); };
        else if (campo == txtDataComp) proposta = [this] { txtDataComp_GotFocus(); };
        else if (campo == txtNumeroDoc) proposta = [this] { txtNumeroDoc_GotFocus(); };
        else if (campo == txtSerieDoc) proposta = [this] { txtSerieDoc_GotFocus(); };
        else if (campo == txtProtocollo) proposta = [this] { txtProtocollo_GotFocus(); };
        else if (campo == txtRegistroIva) proposta = [this] { txtRegistroIva_GotFocus(); };
        else if (campo == txtRegistroCorr) proposta = [this] { txtRegistroCorr_GotFocus(); };
        // The proposal runs before the highlight and the hint because its outcome decides whether
        // they are due: when txtDataDoc_GotFocus turns the causal down, it enables txtNumeroReg
        // again and the document date must not be marked as the current field.
        ev->onGotFocus(campo, [this, campo, hint, proposta] {
            if (proposta) proposta();
            // A new registration that could not start has moved the focus away.
            if (campo == txtDataDoc && txtNumeroReg->isEnabled()) return;
            mrc::EvidenziaCampo(campo);
            MsgBar(hint);
        });
        // txtRegistroCorr is left out here: its own handler further down pads the number first and
        // then calls RipristinaCampo itself.
        if (campo != txtRegistroCorr) ev->onLostFocus(campo, [campo] { mrc::RipristinaCampo(campo); });
        // Qt emits textEdited for the user's typing only, but textChanged for setText as well. So
        // in the plain fields a proposed number or the padding of "3" to "03" also sets
        // bool_DatiModificati, while in the inner line edit of a date box it takes an edit by the
        // user.
        if (auto* box = qobject_cast<TextBoxDate*>(campo))
            connect(box->txtData(), &QLineEdit::textEdited, this, [this] { bool_DatiModificati = true; });
        else if (auto* e = qobject_cast<QLineEdit*>(campo))
            connect(e, &QLineEdit::textChanged, this, [this] { bool_DatiModificati = true; });
    }
    // These four are later read as numbers through ConvertiInLong. The series and the extended
    // number may hold letters, so they get no key handler and are put in upper case at validation
    // instead.
    for (QLineEdit* e : {txtNumeroDoc, txtProtocollo, txtRegistroIva, txtRegistroCorr})
        ev->onKeyPress(e, [e](int& k) { mfc::KeyPressSoloCifre(e, k); });

    ev->onValidate(txtDataDoc, [this](bool& Cancel) { txtDataDoc_Validate(Cancel); });
    ev->onValidate(txtCompetenzaIva, [this](bool& Cancel) { txtCompetenzaIva_Validate(Cancel); });
    ev->onValidate(txtDataComp, [this](bool& Cancel) { txtDataComp_Validate(Cancel); });
    ev->onValidate(txtNumeroDoc, [this](bool& Cancel) { txtNumeroDoc_Validate(Cancel); });
    ev->onValidate(txtSerieDoc, [this](bool& Cancel) {
        Cancel = false;
        if (!txtSerieDoc->text().isEmpty()) txtSerieDoc->setText(txtSerieDoc->text().toUpper());
    });
    ev->onValidate(txtRegistroIva, [this](bool& Cancel) { txtRegistroIva_Validate(Cancel); });
    // Runs on leaving the field and not at validation, so it can pad the number but cannot hold
    // the focus. "3" becomes "03"; a text that converts to zero, the empty one included, stays as
    // it is.
    ev->onLostFocus(txtRegistroCorr, [this] {
        if (mcr::ConvertiInLong(Variant(txtRegistroCorr->text())) != 0)
            txtRegistroCorr->setText(vb::Format(Variant(txtRegistroCorr->text()), QStringLiteral("00")));
        mrc::RipristinaCampo(txtRegistroCorr);
    });
    ev->onValidate(txtNumeroDocEsteso, [this](bool& Cancel) {
        Cancel = false;
        txtNumeroDocEsteso->setText(txtNumeroDocEsteso->text().toUpper());
    });
}

// Reports a refused value and brings the user back to the field. It does not touch the validation
// result, so the caller must set Cancel itself. The gotFocus handler is called directly, before
// the focus moves, so that a field left empty can get its proposal again.
void frmPrimaNota::rifiuta(QWidget* campo, const QString& messaggio, const std::function<void()>& gotFocus) {
    Beep();
    MsgBox(mfc::MessaggioCampo(messaggio, campo), vbExclamation, windowTitle());
    if (gotFocus) gotFocus();
    mfc::ImpostaFocus(campo);
}

// ---- Document date: where a new registration starts ----

void frmPrimaNota::txtDataDoc_GotFocus() {
    // Recorded before the early return, for registrations already under way too:
    // txtDataDoc_Validate compares with it to tell whether the document date was changed during
    // this visit to the field.
    m_dataDocEntrata = txtDataDoc->Text();
    // An enabled txtNumeroReg means the registration has not started yet. Once it is disabled,
    // coming back to the document date must not take a new number or set up the causal a second
    // time.
    if (!txtNumeroReg->isEnabled()) return;
    lblNuovaReg->setVisible(true);
    // Only a proposal: the number stored is taken again by the save.
    txtNumeroReg->setText(vb::Format(objPrimaNota->GetNumeroNuovaRegistrazionePrimaNota(), QStringLiteral("00000")));
    mfc::ImpostaModoDati2(QStringLiteral("txtNumeroReg"), QStringLiteral("txtCodCausale"), QStringLiteral("txtDataReg"),
                          this);
    // The two flags below choose the message and nothing more. Whatever made the call return
    // false, and even when neither message applies, the fields are cleared and the entry goes back
    // to the registration number.
    if (!ImpostaOperativitàCausale(txtCodCausale->text())) {
        if (str_FlagNonUtilizzata == QLatin1String("1")) {
            Beep();
            MsgBox(QStringLiteral("Causale non utilizzabile per l'azienda. Codice causale"), vbExclamation,
                   windowTitle());
        }
        if (txtDareAvereIva->text() == QLatin1String("#")) {
            Beep();
            MsgBox(QStringLiteral("Causale errata, incoerenza tra TipoRegistroIva e TipoCausale."), vbExclamation,
                   windowTitle());
        }
        {
            // The inner block ends the life of c as soon as the fields are cleared, before the
            // focus moves.
            Clessidra c;
            Azzera_Campi();
        }
        txtNumeroReg->clear();
        mfc::AbilitaControllo(txtNumeroReg);
        mfc::ImpostaFocus(txtNumeroReg);
        // Key entry also when the focus event does not come (the window not active).
        txtNumeroReg_GotFocus();
        return;
    }
    mfc::ImpostaBackColor(txtDesSottoconti, mfc::ColoreSolaLettura);
    // The last argument passes on the state the import command has at this moment, where the other
    // four are fixed.
    attivaStrumenti(false, true, true, true, Strumento(QStringLiteral("mnuImportFattureXML"))->Enabled());
    // Taken again because the causal and the entry mode have been set up since the first reading.
    // The comparison at validation must start from what the box holds now.
    m_dataDocEntrata = txtDataDoc->Text();
    // A causal that closes open items: the settlement window writes the rows.
    ApriSaldaconto();
}

// Returns true with the date to propose, or false with proposta untouched, in which case the
// callers leave the field alone. Types 1, 3, 4 and 5 follow the document date, types 2, 6 and 8
// the registration date. For a document of the 15th registered on the 20th, type 3 gives the 15th
// and type 2 the 20th.
bool frmPrimaNota::PropostaCompetenzaIva(QString& proposta) const {
    const QString& t = str_TipoRegistroIva;
    const QString documento = txtDataDoc->Text().trimmed();
    const bool senzaDocumento = documento == kMascheraData || documento.isEmpty();
    // Must come before the general case of type 1: with causal type "4" or ":" the registration
    // date is proposed, even when there is no document date.
    if (t == QLatin1String("1") && (str_TipoCausale == QLatin1String("4") || str_TipoCausale == QLatin1String(":"))) {
        proposta = txtDataReg->Text();
        return true;
    }
    if (t == QLatin1String("1") || t == QLatin1String("3")) {
        if (senzaDocumento) return false;
        // The one proposal that is calculated and not copied from a box, so it has to be turned
        // into the day/month/year text the date box uses.
        if (str_IndIVAAutotrasportatori == QLatin1String("1"))
            proposta = clsPrimaNota::GetDataCompetenzaIVAPropostaAutotrasportatori(documento, str_PeriodicitaLiquidazione)
                           .toString(QStringLiteral("dd/MM/yyyy"));
        else proposta = documento;
        return true;
    }
    if (t == QLatin1String("4") || t == QLatin1String("5")) {
        if (senzaDocumento) return false;
        proposta = documento;
        return true;
    }
    if (t == QLatin1String("2") || t == QLatin1String("6") || t == QLatin1String("8")) {
        proposta = txtDataReg->Text();
        return true;
    }
    // Other types, such as 7 and 9, and an empty type get no proposal.
    return false;
}

void frmPrimaNota::txtDataDoc_Validate(bool& Cancel) {
    mfc::ValidateData(txtDataDoc, Cancel);
    if (Cancel) return;
    const QString documento = txtDataDoc->Text();
    const QString registrazione = txtDataReg->Text();
    QString messaggio;
    if (DataCompleta(registrazione)) {
        // The dates are compared as dates, since as text "02/04" would sort before "15/03". A
        // document dated the same day as the registration passes.
        if (documento != kMascheraData && ComeData(documento) > ComeData(registrazione))
            messaggio = QStringLiteral("Data maggiore della data di registrazione.");
        else if (documento == kMascheraData && tipoConDocumento(str_TipoRegistroIva))
            messaggio = QStringLiteral("Campo obbligatorio.");
    } else if (tipoConDocumento(str_TipoRegistroIva)) {
        messaggio = QStringLiteral("Campo obbligatorio.");
    }
    if (!messaggio.isEmpty()) {
        Beep();
        MsgBox(mfc::MessaggioCampo(messaggio, txtDataDoc), vbExclamation, windowTitle());
        mfc::AbilitaControllo(txtDataDoc);
        mfc::EvidenziaControllo(txtDataDoc);
        mfc::ImpostaFocus(txtDataDoc);
        Cancel = true;
        return;
    }
    // A VAT competence date typed by the user is replaced only when the document
    // date itself was changed: it decides the VAT period.
    if (documento == m_dataDocEntrata) return;
    // The accepted date becomes the new term of comparison. If the 15th was accepted and the user
    // then sets the VAT competence to the 10th, validating the unchanged 15th again leaves the
    // 10th in place.
    m_dataDocEntrata = documento;
    QString proposta;
    if (PropostaCompetenzaIva(proposta)) txtCompetenzaIva->SetText(proposta);
}

// ---- VAT competence date ----

void frmPrimaNota::txtCompetenzaIva_GotFocus() {
    // Fills the box only while it still shows the bare mask, so a date that is typed or stored is
    // not overwritten. The refusal paths of the validation also call this method and rely on that.
    if (!NuovaRegistrazione() || txtCompetenzaIva->Text().trimmed() != kMascheraData) return;
    QString proposta;
    if (PropostaCompetenzaIva(proposta)) txtCompetenzaIva->SetText(proposta);
}

// The checks go from presence to completeness, then to the document date, which the user may
// override, and last to the registration date, which cannot be overridden. ValidateData has the
// final word through Cancel.
void frmPrimaNota::txtCompetenzaIva_Validate(bool& Cancel) {
    Cancel = false;
    const auto rifiutaCampo = [&](const QString& messaggio) {
        rifiuta(txtCompetenzaIva, messaggio, [this] { txtCompetenzaIva_GotFocus(); });
        Cancel = true;
    };
    const QString& t = str_TipoRegistroIva;
    const QString documento = txtDataDoc->Text();
    QString competenza = txtCompetenzaIva->Text();
    // Without a complete document date there is nothing to compare with, so the types that need a
    // document are refused here even if a competence date was typed. The others get the plain date
    // check.
    if (!DataCompleta(documento) || competenza == kMascheraData) {
        if (tipoConDocumento(t)) rifiutaCampo(QStringLiteral("Campo obbligatorio."));
        else mfc::ValidateData(txtCompetenzaIva, Cancel);
        return;
    }
    // Works on the local copy, which the later comparisons use; the box is written only if the
    // completion changed something.
    mcr::CompletaData(competenza);
    if (competenza != txtCompetenzaIva->Text()) txtCompetenzaIva->SetText(competenza);
    if (!DataCompleta(competenza)) {
        mfc::ValidateData(txtCompetenzaIva, Cancel);
        return;
    }
    const bool autotrasportatori = str_IndIVAAutotrasportatori == QLatin1String("1");
    // The same cases in which PropostaCompetenzaIva follows the document date. Type 1 with causal
    // type "4" or ":" is left out because its proposal is the registration date, which may well be
    // later than the document.
    const bool controllaDocumento =
        (t == QLatin1String("1") && str_TipoCausale != QLatin1String("4") && str_TipoCausale != QLatin1String(":")) ||
        tra(t, "345");
    // A question, not a refusal: any answer but yes goes on to the registration date check. With a
    // document of the 15th and a registration of the 20th, the 18th can be confirmed here and
    // passes, while the 22nd is still refused below.
    if (controllaDocumento && !autotrasportatori && ComeData(competenza) > ComeData(documento)) {
        Beep();
        if (MsgBox(QStringLiteral("Data competenza IVA maggiore data documento.") + QChar(13) +
                       QStringLiteral("Vuoi correggere ?"),
                   vbYesNo + vbQuestion, windowTitle()) == vbYes) {
            // Does not replace the date just typed, as the box is no longer empty; the user finds
            // it there to correct.
            txtCompetenzaIva_GotFocus();
            Cancel = true;
            return;
        }
    }
    const QString registrazione = txtDataReg->Text();
    if (!autotrasportatori && DataCompleta(registrazione) && ComeData(competenza) > ComeData(registrazione)) {
        rifiutaCampo(QStringLiteral("Data maggiore della data di registrazione."));
        return;
    }
    mfc::ValidateData(txtCompetenzaIva, Cancel);
}

// ---- Accounting competence date ----

void frmPrimaNota::txtDataComp_GotFocus() {
    if (!NuovaRegistrazione() || txtDataComp->Text().trimmed() != kMascheraData) return;
    // The proposal equals the latest date that txtDataComp_Validate accepts, so it can be
    // confirmed as it stands. In the VB format "mm" is the month, unlike in Qt's own date formats.
    txtDataComp->SetText(!str_DataLogicaChiusuraBilancio.isEmpty()
                             ? vb::Format(Variant(str_DataLogicaChiusuraBilancio), QStringLiteral("dd/mm/yyyy"))
                             : txtDataReg->Text());
}

void frmPrimaNota::txtDataComp_Validate(bool& Cancel) {
    Cancel = false;
    const auto rifiutaCampo = [&](const QString& messaggio) {
        rifiuta(txtDataComp, messaggio, [this] { txtDataComp_GotFocus(); });
        Cancel = true;
    };
    QString competenza = txtDataComp->Text();
    // Required whatever the register type, unlike the VAT competence date.
    if (competenza.trimmed() == kMascheraData) {
        rifiutaCampo(QStringLiteral("Campo obbligatorio."));
        return;
    }
    mcr::CompletaData(competenza);
    if (competenza != txtDataComp->Text()) txtDataComp->SetText(competenza);
    if (!DataCompleta(competenza)) {
        mfc::ValidateData(txtDataComp, Cancel);
        return;
    }
    // A complete closing date replaces the registration date as the limit and is not added to it.
    // With closing on the 31st and registration on the 20th, the 25th passes; without a closing
    // date it is refused. The limit itself is accepted.
    if (DataCompleta(str_DataLogicaChiusuraBilancio)) {
        if (ComeData(competenza) > ComeData(str_DataLogicaChiusuraBilancio)) {
            rifiutaCampo(QStringLiteral("La data di competenza non deve essere superiore alla data di fine esercizio."));
            return;
        }
    } else if (DataCompleta(txtDataReg->Text()) && ComeData(competenza) > ComeData(txtDataReg->Text())) {
        rifiutaCampo(QStringLiteral("Data maggiore della data di registrazione."));
        return;
    }
    mfc::ValidateData(txtDataComp, Cancel);
}

// ---- Document number and series ----

// Proposals are for a new registration only: a stored one keeps what it holds, and a
// required field the user emptied stays empty until the user types it.
void frmPrimaNota::txtNumeroDoc_GotFocus() {
    // A text that converts to zero counts as empty, so "0" is replaced by the proposal too.
    if (!NuovaRegistrazione() || mcr::ConvertiInLong(Variant(txtNumeroDoc->text())) != 0) return;
    const QString& t = str_TipoRegistroIva;
    // Types 1, 3 and 5 take the number from the numbering of their type, register and series.
    // Otherwise str_TipoRegistroIVACRSemp decides, and where that does not apply either, as for a
    // plain type 2, the user types the number.
    if (tra(t, "135")) {
        Clessidra c;
        txtNumeroDoc->setText(vb::AsText(objProgrNumerazione->GetNumeroNuovoDocumento(
            Variant(t), Variant(RegistroIvaDellaNumerazione()), Variant(txtSerieDoc->text()))));
    } else if (tra(str_TipoRegistroIVACRSemp, "1235")) {
        Clessidra c;
        const QString registrazione = txtDataReg->Text();
        // The numbering is kept by year: that of the registration date, or the current one while
        // that date is incomplete.
        const int anno = DataCompleta(registrazione) ? ComeData(registrazione).year() : QDate::currentDate().year();
        // Every part of the key selects a separate count, so its wording and order must not
        // change. Type 2, register 01, year 2024 and series A give "Ultimo NumDoc C/R registro
        // 2/01/2024/A"; without a series the key ends with the slash. A stored 41 proposes 42.
        const QString chiave = QStringLiteral("Ultimo NumDoc C/R registro ") + str_TipoRegistroIVACRSemp +
                               QLatin1Char('/') + str_RegistroIVACRSemp + QLatin1Char('/') + QString::number(anno) +
                               QLatin1Char('/') + txtSerieDoc->text().trimmed();
        const qint32 ultimo = mcr::ConvertiInLong(
            objRiferimentiStandard->GetRiferimentoStandard(Variant(chiave), Variant(QStringLiteral("0"))));
        txtNumeroDoc->setText(QString::number(ultimo + 1));
    }
}

void frmPrimaNota::txtNumeroDoc_Validate(bool& Cancel) {
    Cancel = false;
    if (mcr::ConvertiInLong(Variant(txtNumeroDoc->text())) == 0 && tra(str_TipoRegistroIva, "123568")) {
        // For a new registration the handler passed here puts the proposed number back, where the
        // type has one.
        rifiuta(txtNumeroDoc, QStringLiteral("Campo obbligatorio."), [this] { txtNumeroDoc_GotFocus(); });
        Cancel = true;
        return;
    }
    CalcolaDifferenzaIva();
    ProponiNumeroDocEsteso();
}

// Joins number and series for types 2 and 8: "125" with series "a" gives "125/A", without a series
// "125". It writes only into an empty field, so a number copied from the invoice is kept, and a
// later change of number or series does not rebuild the text.
void frmPrimaNota::ProponiNumeroDocEsteso() {
    if (str_TipoRegistroIva != QLatin1String("2") && str_TipoRegistroIva != QLatin1String("8")) return;
    if (!txtNumeroDocEsteso->text().trimmed().isEmpty() || txtNumeroDoc->text().trimmed().isEmpty()) return;
    const QString serie = txtSerieDoc->text().trimmed();
    txtNumeroDocEsteso->setText((txtNumeroDoc->text() + (serie.isEmpty() ? QString() : QLatin1Char('/') + serie)).toUpper());
}

void frmPrimaNota::txtSerieDoc_GotFocus() {
    if (!txtSerieDoc->text().isEmpty()) return;
    // Depends on the document date as it stands when the field is entered; a series already
    // present is not worked out again if that date changes.
    txtSerieDoc->setText(objCausaliContabili->GetSeriePropostaDecodificata(str_SerieProposta, txtDataDoc->Text()));
}

// ---- Protocol and registers ----

void frmPrimaNota::txtProtocollo_GotFocus() {
    if (!NuovaRegistrazione() || str_TipoRegistroIva != QLatin1String("2") ||
        mcr::ConvertiInLong(Variant(txtProtocollo->text())) != 0)
        return;
    Clessidra c;
    txtProtocollo->setText(
        vb::AsText(objProgrNumerazione->GetNumeroNuovoProtocollo(Variant(RegistroIvaDellaNumerazione()))));
}

// The register field comes after the numbers in the Tab order and takes the causal's
// register only when entered: until then the numbers are those of the causal's register.
QString frmPrimaNota::RegistroIvaDellaNumerazione() const {
    const QString registro = txtRegistroIva->text().trimmed().isEmpty() ? str_RegistroIVAProposto : txtRegistroIva->text();
    // Padding makes "1" and "01" ask for the same numbering, whether the register was typed or
    // comes from the causal. A value that converts to zero is returned unformatted.
    if (mcr::ConvertiInLong(Variant(registro)) == 0) return registro;
    return vb::Format(Variant(registro), QStringLiteral("00"));
}

void frmPrimaNota::txtRegistroIva_GotFocus() {
    if (NuovaRegistrazione() && txtRegistroIva->text().isEmpty()) txtRegistroIva->setText(str_RegistroIVAProposto);
}

void frmPrimaNota::txtRegistroIva_Validate(bool& Cancel) {
    Cancel = false;
    const QString& t = str_TipoRegistroIva;
    // Points to the highest register number for the type: 1, 6 and 7 share one limit, 2, 8 and 9
    // another, and 3, 4 and 5 have their own. It stays null for any other type, and then the
    // register is neither required nor capped.
    const Variant* limite = nullptr;
    if (tra(t, "167")) limite = &str_NumRegIVAVendite;
    else if (tra(t, "289")) limite = &str_NumRegIvaAcquisti;
    else if (t == QLatin1String("3")) limite = &str_NumRegIVACorrispScorp;
    else if (t == QLatin1String("4")) limite = &str_NumRegIVACorrispVentil;
    else if (t == QLatin1String("5")) limite = &str_NumRegIVASospensione;
    const qint32 numero = mcr::ConvertiInLong(Variant(txtRegistroIva->text()));
    // With a limit of 3, an empty field or 0 is refused as missing and 4 as wrong, while 3 passes
    // and is shown as "03".
    if (limite) {
        QString messaggio;
        if (numero == 0) messaggio = QStringLiteral("Campo obbligatorio.");
        else if (numero > mcr::ConvertiInLong(*limite)) messaggio = QStringLiteral("Valore errato.");
        if (!messaggio.isEmpty()) {
            rifiuta(txtRegistroIva, messaggio, [this] { txtRegistroIva_GotFocus(); });
            Cancel = true;
            return;
        }
    }
    // Also reached by types without a limit, where an empty register must stay empty and not turn
    // into "00".
    if (numero != 0) txtRegistroIva->setText(vb::Format(Variant(txtRegistroIva->text()), QStringLiteral("00")));
}

// Starts from the same proposed register as txtRegistroIva, but the two fields are filled
// separately, each when it is entered.
void frmPrimaNota::txtRegistroCorr_GotFocus() {
    if (NuovaRegistrazione() && txtRegistroCorr->text().isEmpty()) txtRegistroCorr->setText(str_RegistroIVAProposto);
}

} // namespace ravo::client
