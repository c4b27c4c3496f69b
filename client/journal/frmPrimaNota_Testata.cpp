// The journal-entry window's header: registration number, date with the list of
// the day's registrations, causal, currency and rate, notes, and the row causal.
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "FinestreCollegate.h"
#include "frmPrimaNota.h"
#include "inputs/CambioBox.h"
#include "inputs/TextBoxDate.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPrimaNota.h"
#include "registry/clsValute.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QDate>
#include <QLabel>
#include <QLineEdit>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace mcr = modComuniRavo;
using namespace vbkey;

namespace {

// What the date box contains when nothing is typed. The methods below compare the trimmed text
// with it to recognise a missing date, as the box is not empty then.
const QString kMascheraData = QStringLiteral("__/__/____");

const QString kHintNumero = QStringLiteral(" Numero della registrazione da aprire (campo vuoto per nuova registrazione).");
// The date has two hints because it has two roles: a search key while the number box is enabled, a
// plain field of the entry afterwards.
const QString kHintDataChiave = QStringLiteral(" Data della registrazione da inserire o ricercare (F4 = Lista)");
const QString kHintDataDati = QStringLiteral(" Data della registrazione");
const QString kHintCausale = QStringLiteral(" Causale contabile per la registrazione (F4 = Lista) (F3 = Esegue programma)");
const QString kHintValuta = QStringLiteral(
    " Indicare la valuta di inserimento della registrazione (F4 = Lista) (F3 = Esegue programma).");
const QString kHintCambio = QStringLiteral(" Indicare il cambio della valuta della registrazione.");
const QString kHintNote = QStringLiteral(" Note aggiuntive relative alla registrazione.");
const QString kHintCausaleRiga =
    QStringLiteral(" Indicare la causale contabile descrittiva della riga (F4 = Lista) (F3 = Esegue programma)");

} // namespace

// Runs a selection list with RicercaF4InCorso raised. While it is up, the currency validation and
// the row causal's focus handler return at once, so the focus changes caused by the list do not
// start them again.
Variant frmPrimaNota::listaF4(const std::function<Variant()>& apri) {
    Variant scelta;
    mfc::RicercaF4InCorso = true;
    try {
        scelta = apri();
    } catch (...) {
        // The flag must come down on an exception too, or the currency would no longer be
        // validated. The exception then goes on to the caller.
        mfc::RicercaF4InCorso = false;
        throw;
    }
    mfc::RicercaF4InCorso = false;
    return scelta;
}

// Connects the header fields to their handlers. m_eventi is used without a test, so it must exist
// before this is called.
void frmPrimaNota::collegaTestata() {
    FormEvents* ev = m_eventi;

    // Registration number.
    ev->onGotFocus(txtNumeroReg, [this] { txtNumeroReg_GotFocus(); });
    ev->onLostFocus(txtNumeroReg, [this] { mrc::RipristinaCampo(txtNumeroReg); });
    ev->onKeyPress(txtNumeroReg, [this](int& k) { mfc::KeyPressSoloCifre(txtNumeroReg, k); });
    ev->onValidate(txtNumeroReg, [this](bool& Cancel) {
        Cancel = false;
        // The number is only put in its standard form and is never refused here; whether it is
        // stored is checked when the date takes the focus.
        txtNumeroReg->setText(mcr::FormattaNumeroRegistrazione(Variant(txtNumeroReg->text())));
    });

    // Registration date.
    ev->onGotFocus(txtDataReg, [this] { txtDataReg_GotFocus(); });
    ev->onLostFocus(txtDataReg, [this] { mrc::RipristinaCampo(txtDataReg); });
    ev->onKeyDown(txtDataReg, [this](int& KeyCode, int Shift) {
        if (KeyCode != vbKeyF4 || Shift != 0) return;
        txtDataReg_F4();
    });
    ev->onValidate(txtDataReg, [this](bool& Cancel) { txtDataReg_Validate(Cancel); });
    // textEdited fires for typing only and not for text set by the program, so a date proposed by
    // the code does not count as a change by the user.
    connect(txtDataReg->txtData(), &QLineEdit::textEdited, this, [this] { bool_DatiModificati = true; });
    // The label works as a button for the day's list. It asks for a valid date first, and
    // txtDataReg_F4 then ignores the call outside key entry.
    ev->onClick(lblCod, [this] {
        if (!txtDataReg->isEnabled()) return;
        if (vb::IsDate(Variant(txtDataReg->Text()))) {
            txtDataReg_F4();
            return;
        }
        Beep();
        MsgBox(QStringLiteral("Indicare la data per la lista delle registrazioni."), vbExclamation, windowTitle());
        mfc::ImpostaFocus(txtDataReg);
    });

    // Causal.
    ev->onGotFocus(txtCodCausale, [this] { txtCodCausale_GotFocus(); });
    ev->onLostFocus(txtCodCausale, [this] { mrc::RipristinaCampo(txtCodCausale); });
    // textChanged also fires when the program sets the text, so a causal that is loaded or
    // proposed passes through the same handler as a typed one.
    connect(txtCodCausale, &QLineEdit::textChanged, this, [this] { txtCodCausale_Change(); });
    ev->onKeyDown(txtCodCausale, [this](int& KeyCode, int Shift) {
        if (Shift != 0) return;
        if (KeyCode == vbKeyF4) {
            // Zeroing the code is the Visual Basic convention for a key that has been dealt with.
            KeyCode = 0;
            txtCodCausale_F4();
        } else if (KeyCode == vbKeyF3) {
            KeyCode = 0;
            txtCodCausale_F3();
        }
    });
    ev->onValidate(txtCodCausale, [this](bool& Cancel) { txtCodCausale_Validate(Cancel); });
    ev->onClick(lblCod2, [this] {
        if (txtCodCausale->isEnabled()) txtCodCausale_F4();
    });

    // Currency and rate.
    ev->onGotFocus(txtCodValuta, [this] {
        // Remembers the code on entry. ValoreInvariato compares against it during validation, to
        // tell a retyped code from a new one.
        mfc::GotFocusMemorizzaValore(txtCodValuta);
        MsgBar(kHintValuta);
    });
    ev->onLostFocus(txtCodValuta, [this] { mrc::RipristinaCampo(txtCodValuta); });
    ev->onKeyDown(txtCodValuta, [this](int& KeyCode, int Shift) {
        if (KeyCode != vbKeyF4 || Shift != 0) return;
        KeyCode = 0;
        txtCodValuta_F4();
    });
    ev->onValidate(txtCodValuta, [this](bool& Cancel) { txtCodValuta_Validate(Cancel); });
    // Program changes count here too, so code that fills or clears the header must reset the flag
    // afterwards if the entry is to look untouched.
    connect(txtCodValuta, &QLineEdit::textChanged, this, [this] { bool_DatiModificati = true; });
    ev->onClick(lblValuta, [this] {
        if (txtCodValuta->isEnabled()) txtCodValuta_F4();
    });
    ev->onGotFocus(txtCambio, [this] {
        mrc::EvidenziaCampo(txtCambio);
        MsgBar(kHintCambio);
    });
    ev->onLostFocus(txtCambio, [this] { mrc::RipristinaCampo(txtCambio); });
    connect(txtCambio, &CampoComposto::Change, this, [this] { bool_DatiModificati = true; });

    // Notes.
    ev->onGotFocus(txtNoteReg, [this] {
        mrc::EvidenziaCampo(txtNoteReg);
        MsgBar(kHintNote);
    });
    ev->onLostFocus(txtNoteReg, [this] { mrc::RipristinaCampo(txtNoteReg); });
    connect(txtNoteReg, &QLineEdit::textChanged, this, [this] { bool_DatiModificati = true; });

    // Row causal.
    ev->onGotFocus(txtCausale, [this] { txtCausale_GotFocus(); });
    ev->onLostFocus(txtCausale, [this] { mrc::RipristinaCampo(txtCausale); });
    ev->onKeyDown(txtCausale, [this](int& KeyCode, int Shift) {
        if (KeyCode != vbKeyF4 || Shift != 0) return;
        KeyCode = 0;
        txtCausale_F4();
    });
    ev->onValidate(txtCausale, [this](bool& Cancel) { txtCausale_Validate(Cancel); });
}

// ---- Registration number ----

void frmPrimaNota::txtNumeroReg_GotFocus() {
    mfc::ImpostaModoChiave2(QStringLiteral("txtNumeroReg"), QStringLiteral("txtCodCausale"),
                            QStringLiteral("txtDataReg"), this);
    attivaStrumenti(false, false, false, false, true);
    // F4 in the date lists the day's registrations, not the calendar.
    txtDataReg->SetKeyboardOpenCalendar(false);
    mrc::EvidenziaCampo(txtNumeroReg);
    MsgBar(kHintNumero);
    // Cleared at the end, so that field changes made while switching mode do not count as edits.
    bool_DatiModificati = false;
}

// ---- Registration date ----

void frmPrimaNota::txtDataReg_GotFocus() {
    // Only key entry starts clean: in data entry the date is one more field of what
    // the user typed, and a click into it must not lose the closing question.
    const bool chiave = txtNumeroReg->isEnabled();
    if (chiave) {
        // A stored number opens its registration.
        const QString numero = txtNumeroReg->text();
        if (mfc::CampoValorizzato(Variant(numero)) && objPrimaNota->ExistRegistrazione(Variant(numero))) {
            mfc::ImpostaModoDati2(QStringLiteral("txtNumeroReg"), QStringLiteral("txtCodCausale"),
                                  QStringLiteral("txtDataReg"), this);
            Carica_Registrazione_PN();
            mfc::ImpostaBackColor(txtDesSottoconti, mfc::ColoreSolaLettura);
        }
    } else {
        // Only an untouched mask is filled, so a date already present is kept. The last date used
        // comes first, and today's date when there is none yet.
        if (txtDataReg->Text().trimmed() == kMascheraData)
            txtDataReg->SetText(!avar_UltimaDataRegistrazione.isEmpty()
                                    ? avar_UltimaDataRegistrazione
                                    : QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    }
    mrc::EvidenziaCampo(txtDataReg);
    MsgBar(txtNumeroReg->isEnabled() ? kHintDataChiave : kHintDataDati);
    // In key entry the load just done has filled the fields and may have set the flag, although
    // the user has changed nothing.
    if (chiave) bool_DatiModificati = false;
}

// Lists the day's registrations and opens the one chosen. It works in key entry only, since in
// data entry the choice would replace the entry being edited.
void frmPrimaNota::txtDataReg_F4() {
    if (!txtNumeroReg->isEnabled()) return;
    QString data = txtDataReg->Text();
    if (data.trimmed() == kMascheraData) {
        Beep();
        MsgBox(QStringLiteral("Indicare la data per cui visualizzare le registrazioni di prima nota."), vbExclamation,
               windowTitle());
    } else {
        // Completes a partly typed date in place. If an underscore is still there afterwards, or
        // the result is no date, it is refused.
        mcr::CompletaData(data);
        txtDataReg->SetText(data);
        if (data.contains(QLatin1Char('_')) || !vb::IsDate(Variant(data))) {
            Beep();
            MsgBox(QStringLiteral("Data errata."), vbExclamation, QStringLiteral("Ravo 7"));
        } else {
            Variant giorno(data);
            Variant scelta;
            // An error in the list is shown here and then treated as no choice, because scelta
            // stays empty.
            try {
                scelta = listaF4([&] { return ListeF4PrimaNota().F4_PrimaNota(giorno, Variant(qint32(1))); });
            } catch (const std::exception& ex) {
                MsgBox(QString::fromUtf8(ex.what()), vbExclamation, windowTitle());
            }
            const QString numero = scelta.isEmpty() || scelta.isNull() ? QString() : vb::AsText(scelta);
            txtNumeroReg->setText(numero);
            // Without a choice the number box has been emptied and the window remains in key
            // entry.
            if (numero.isEmpty()) return;
            // The number arrived without the user passing through its box, so the focus steps are
            // run by hand: first the number's exit, then the date's entry, which finds the stored
            // number and loads it.
            m_eventi->RunLostFocus(txtNumeroReg);
            txtDataReg_GotFocus();
        }
    }
    mfc::ImpostaFocus(txtDataReg);
}

// A missing date is accepted in key entry, where the number alone can identify the entry, and
// refused in data entry. A badly formed one is stopped by ValidateData in both.
void frmPrimaNota::txtDataReg_Validate(bool& Cancel) {
    mfc::ValidateData(txtDataReg, Cancel);
    if (Cancel || txtNumeroReg->isEnabled()) return;
    if (txtDataReg->Text().trimmed() != kMascheraData) return;
    Beep();
    MsgBox(mfc::CampoObbligatorio(txtDataReg), vbExclamation, windowTitle());
    mfc::ImpostaFocus(txtDataReg);
    // The date is still the bare mask here, so this call fills in the proposed date. Cancel then
    // holds the user on the field to confirm or change it.
    txtDataReg_GotFocus();
    Cancel = true;
}

// ---- Causal ----

void frmPrimaNota::txtCodCausale_GotFocus() {
    // The causal cannot come before the date: the focus goes back, and no causal is proposed yet.
    if (txtDataReg->Text().trimmed() == kMascheraData) {
        Beep();
        mfc::ImpostaFocus(txtDataReg);
        return;
    }
    // The proposal goes only into an empty field. Setting it fires the change handler, which marks
    // the data as modified and enables the document date.
    if (txtCodCausale->text().isEmpty() && !avar_UltimaCausale.isEmpty()) txtCodCausale->setText(avar_UltimaCausale);
    mrc::EvidenziaCampo(txtCodCausale);
    MsgBar(kHintCausale);
}

void frmPrimaNota::txtCodCausale_Change() {
    bool_DatiModificati = true;
    // A causal opens the way to the document date, where a new registration starts.
    if (!txtCodCausale->text().isEmpty()) mfc::AbilitaControllo(txtDataDoc);
    else mfc::DisabilitaControllo(txtDataDoc, false);
}

// The current text is handed to the list as its starting value. Leaving the list without a choice
// empties the field.
void frmPrimaNota::txtCodCausale_F4() {
    mrc::RipristinaCampo(txtCodCausale);
    const Variant scelta = listaF4([&] {
        return ListeF4PrimaNota().F4_CausaliContabili(Variant(txtCodCausale->text()), Variant(qint32(1)));
    });
    txtCodCausale->setText(scelta.isEmpty() || scelta.isNull() ? QString() : vb::AsText(scelta));
    bool Cancel = false;
    // The picked code did not pass through the normal exit from the field, so it is validated
    // here. Cancel is not looked at, because the focus returns to the field in either case.
    txtCodCausale_Validate(Cancel);
    mrc::EvidenziaCampo(txtCodCausale);
    mfc::ImpostaFocus(txtCodCausale);
}

// When the linked program is not available the field keeps its text; otherwise it takes the code
// that comes back.
void frmPrimaNota::txtCodCausale_F3() {
    bool disponibile = false;
    const QString codice = InserisciNuovaCausale(txtCodCausale->text().toUpper(), disponibile);
    if (!disponibile) {
        Beep();
        return;
    }
    txtCodCausale->setText(codice);
}

// An empty causal is accepted. A known one is rewritten in upper case only if it differs, so "ab"
// becomes "AB" once it has been found.
void frmPrimaNota::txtCodCausale_Validate(bool& Cancel) {
    Cancel = false;
    const QString codice = txtCodCausale->text();
    if (codice.isEmpty()) return;
    // Unknown: the focus stays without a message (F4 or F3 resolve it).
    if (!objCausaliContabili->ExistCausaleContabile(Variant(codice))) {
        Cancel = true;
        return;
    }
    if (codice != codice.toUpper()) txtCodCausale->setText(codice.toUpper());
}

// ---- Currency ----

void frmPrimaNota::txtCodValuta_F4() {
    mrc::RipristinaCampo(txtCodValuta);
    const Variant scelta = listaF4([&] {
        return ListeF4PrimaNota().F4_Valute(Variant(txtCodValuta->text()), Variant(qint32(1)));
    });
    txtCodValuta->setText(scelta.isEmpty() || scelta.isNull() ? QString() : vb::AsText(scelta));
    bool Cancel = false;
    // Must come after listaF4 has lowered RicercaF4InCorso: with the flag still up the validation
    // would return at once, leaving description, rate and decimals unset for the chosen code.
    txtCodValuta_Validate(Cancel);
    mrc::EvidenziaCampo(txtCodValuta);
    mfc::ImpostaFocus(txtCodValuta);
}

// The amount and price boxes and the grids back to the account currency's decimals.
void frmPrimaNota::decimaliValutaConto() {
    mfc::ImpostaDecimaliValutaBox(this, mrc::Decimali_importi);
    mfc::ImpostaDecimaliPrezzoBox(this, mrc::Decimali_prezzi_valuta_conto);
    Formatta_Colonne_Valuta_Griglie(mrc::Decimali_importi);
}

// Takes one of three ways: text that is not all digits opens the list, a numeric code is looked
// up, and an empty field means the account currency. Amount boxes, price boxes and grids are kept
// on the same number of decimals.
void frmPrimaNota::txtCodValuta_Validate(bool& Cancel) {
    Cancel = false;
    if (mfc::RicercaF4InCorso) return;
    if (mfc::ContieneNonCifre(txtCodValuta->text())) {
        // Letters search the currencies by description.
        txtCodValuta_F4();
        return;
    }
    const QString codice = txtCodValuta->text().trimmed();
    if (!codice.isEmpty()) {
        // Codes have at least two digits, so 2 is shown and looked up as 02.
        const QString formattato = vb::Format(Variant(codice), QStringLiteral("00"));
        if (formattato != txtCodValuta->text()) txtCodValuta->setText(formattato);
        Variant descrizione, simbolo, cambio, decimali;
        const bool trovata = objValute->GetParametriValuta(Variant(formattato), Variant(txtDataReg->Text()),
                                                          descrizione, simbolo, cambio, decimali);
        const bool invariata = mfc::ValoreInvariato(txtCodValuta);
        if (trovata) {
            // The same code as on entry keeps a rate typed by the user.
            if (invariata) return;
            txtDesValuta->setText(vb::AsText(descrizione));
            txtSimValuta->setText(vb::AsText(simbolo));
            txtCambio->SetText(mcr::FormattaCambio(cambio));
            const int n = mcr::ConvertiInLong(decimali);
            mfc::ImpostaDecimaliValutaBox(this, n);
            mfc::ImpostaDecimaliPrezzoBox(this, n);
            Formatta_Colonne_Valuta_Griglie(n);
            // The rate can be typed only with a currency code present, and the focus goes straight
            // to it so that the proposed value can be confirmed or corrected.
            mfc::AbilitaControllo(txtCambio);
            mfc::ImpostaFocus(txtCambio);
            return;
        }
        Beep();
        MsgBox(QStringLiteral("Codice valuta non in archivio."), vbExclamation,
               windowTitle() + QStringLiteral(" - Codice valuta"));
        mfc::AbilitaControllo(txtCodValuta);
        mfc::EvidenziaControllo(txtCodValuta);
        // Keeps the user on the unknown code, while the decimals go back to those of the account
        // currency.
        Cancel = true;
        decimaliValutaConto();
        return;
    }
    mfc::ValoreInvariato(txtCodValuta);
    txtDesValuta->clear();
    txtSimValuta->clear();
    // Without a currency code the rate is fixed at 1 and closed to typing, so a rate left by an
    // earlier currency cannot stay behind.
    mfc::DisabilitaControllo(txtCambio, false);
    txtCambio->SetText(mcr::FormattaCambio(Variant(1.0)));
    decimaliValutaConto();
}

// ---- Row causal ----

void frmPrimaNota::txtCausale_GotFocus() {
    if (mfc::RicercaF4InCorso) return;
    if (mancaCodiceCliFor()) return;
    // While the row causal has the focus, Tab skips the account description and only a click
    // reaches it. The validation below restores normal focus.
    txtDesSottoconti->setFocusPolicy(Qt::ClickFocus);
    // The header's causal is proposed only once the row has a debit or a credit account and no
    // causal of its own.
    if ((!txtDare->text().isEmpty() || !txtAvere->text().isEmpty()) && txtCausale->text().isEmpty())
        txtCausale->setText(txtCodCausale->text());
    mrc::EvidenziaCampo(txtCausale);
    MsgBar(kHintCausaleRiga);
}

void frmPrimaNota::txtCausale_F4() {
    mrc::RipristinaCampo(txtCausale);
    const Variant scelta = listaF4([&] {
        return ListeF4PrimaNota().F4_CausaliContabili(Variant(txtCausale->text()), Variant(qint32(1)));
    });
    txtCausale->setText(scelta.isEmpty() || scelta.isNull() ? QString() : vb::AsText(scelta));
    bool Cancel = false;
    txtCausale_Validate(Cancel);
    mrc::EvidenziaCampo(txtCausale);
    mfc::ImpostaFocus(txtCausale);
}

void frmPrimaNota::txtCausale_Validate(bool& Cancel) {
    Cancel = false;
    txtCausale->setText(txtCausale->text().toUpper());
    // Restored before the check below, so the description can be reached by Tab again even when
    // the causal is refused.
    txtDesSottoconti->setFocusPolicy(Qt::StrongFocus);
    // The transfer of non-deductible VAT is written by the save alone: a row under
    // its causal would be hidden on reload and dropped at the next save.
    if (!str_CausStornoIvaInded.isEmpty() &&
        txtCausale->text().trimmed().compare(str_CausStornoIvaInded.trimmed(), Qt::CaseInsensitive) == 0) {
        Beep();
        MsgBox(QStringLiteral("Causale Storno IVA indetraibile non utilizzabile manualmente."), vbExclamation,
               windowTitle());
        Cancel = true;
    }
}

} // namespace ravo::client
