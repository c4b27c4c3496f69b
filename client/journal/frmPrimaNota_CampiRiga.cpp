// The journal-entry window's row fields: the debit and credit accounts with
// their lists, the new-account window and the ledger view, the customer or
// supplier, the description, and the amount with its proposal.
#include "fields/ControlloCampo.h"
#include "FinestreCollegate.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/FlexGrid.h"
#include "controls/FormRegistry.h"
#include "controls/MainFrame.h"
#include "controls/StatusBar.h"
#include "core/modRavoServer.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "frmPrimaNota.h"
#include "inputs/ValutaBox.h"
#include "journal/clsPianoConti.h"
#include "registry/clsClientiFornitori.h"
#include "registry/clsValute.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace mcr = modComuniRavo;
using namespace vbkey;

namespace {

const QString kEntrambi = QStringLiteral("Impossibile introdurre entrambi i conti cli/for");
const QString kHintDare =
    QStringLiteral(" Indicare il codice o la descrizione del sottoconto dare (F4=Lista, F3=Esegui, F6=Scheda)");
const QString kHintAvere =
    QStringLiteral(" Indicare il codice o la descrizione del sottoconto avere (F4=Lista, F3=Esegui, F6=Scheda)");
const QString kHintCliFor =
    QStringLiteral(" Indicare il codice o descrizione cliente o del fornitore (F4 = Lista) (F3 = Esegue programma)");
// The length shown to the user comes from the same constant that cuts the proposed description, so
// the hint and the cut cannot drift apart.
const QString kHintDescrizione = QStringLiteral(" Indicare la descrizione supplementare di riga (di %1 caratteri)")
                                     .arg(frmPrimaNota::kLunghezzaDescrizioneRiga);
const QString kHintImporto = QStringLiteral(" Indicare l'importo del movimento");

// Only C and F mark an account that needs a customer or supplier code. An empty indicator, or any
// other value, counts as an ordinary account wherever this test is used.
bool cliFor(const QString& indicatore) { return indicatore == QLatin1String("C") || indicatore == QLatin1String("F"); }


} // namespace

// Debit and credit share one set of handlers that take the field as X. Typed input and list
// choices both end in conto_Validate or txtCliFor_Validate; those keep str_IndClientefornitore
// current, and the focus handlers below read it to decide where the row goes next.
void frmPrimaNota::collegaCampiRiga() {
    FormEvents* ev = m_eventi;
    for (QLineEdit* X : {txtDare, txtAvere}) {
        // X is captured by value because the loop variable is gone by the time the handler runs.
        ev->onGotFocus(X, [this, X] { conto_GotFocus(X); });
        ev->onLostFocus(X, [X] { mrc::RipristinaCampo(X); });
        ev->onKeyDown(X, [this, X](int& KeyCode, int Shift) {
            if (KeyCode == vbKeyF4 && Shift == 0) {
                KeyCode = 0;
                conto_F4(X);
            } else if (KeyCode == vbKeyF3 && Shift == 0) {
                KeyCode = 0;
                conto_F3(X);
            } else if (KeyCode == vbKeyF5 + 1) {
                // vbKeyF5 + 1 is F6, as function key codes are consecutive. Unlike F4 and F3 this
                // key is taken with or without Shift.
                KeyCode = 0;
                conto_F6(X);
            }
        });
        ev->onValidate(X, [this, X](bool& Cancel) { conto_Validate(X, Cancel, false); });
    }

    ev->onGotFocus(txtCliFor, [this] {
        // ClickFocus takes the description out of the Tab chain while the code is being entered;
        // on a customer or supplier row its own GotFocus would send a forward move straight back
        // here. txtCliFor_Validate restores StrongFocus once it accepts the field.
        txtDesSottoconti->setFocusPolicy(Qt::ClickFocus);
        mrc::EvidenziaCampo(txtCliFor);
        MsgBar(kHintCliFor);
    });
    ev->onLostFocus(txtCliFor, [this] { mrc::RipristinaCampo(txtCliFor); });
    ev->onKeyDown(txtCliFor, [this](int& KeyCode, int Shift) {
        QLineEdit* conto = nullptr;
        // Each key pressed here first rechecks both accounts, which also refreshes
        // str_IndClientefornitore for the list and for F3. While both are customer or supplier
        // accounts the key is dropped after the message.
        if (!contoCliFor(conto)) {
            KeyCode = 0;
            return;
        }
        if (KeyCode == vbKeyF4 && Shift == 0) {
            KeyCode = 0;
            txtCliFor_F4();
        } else if (KeyCode == vbKeyF3 && Shift == 0) {
            KeyCode = 0;
            txtCliFor_F3();
        }
    });
    ev->onValidate(txtCliFor, [this](bool& Cancel) { txtCliFor_Validate(Cancel, false); });

    // The accounts' description passes the focus on, back to the credit account when
    // reached by Shift+Tab from the fields after it.
    ev->onGotFocus(txtDesSottoconti, [this] {
        // Focus changes that happen while an F4 list is open are not the user moving through the
        // row, so they must not be passed on.
        if (mfc::RicercaF4InCorso) return;
        mfc::ImpostaBackColor(txtDesSottoconti, mfc::ColoreSolaLettura);
        if (m_eventi->MotivoFuoco() == Qt::BacktabFocusReason) {
            mfc::ImpostaFocus(txtAvere);
        } else if (cliFor(str_IndClientefornitore)) {
            // Enabling has to come before the focus move: conto_Validate disables this field on
            // ordinary rows, and a disabled widget cannot take the focus.
            mfc::AbilitaControllo(txtCliFor);
            mfc::ImpostaFocus(txtCliFor);
        } else {
            mfc::ImpostaFocus(txtCausale);
        }
    });
    ev->onLostFocus(txtDesSottoconti, [this] { mfc::ImpostaBackColor(txtDesSottoconti, mfc::ColoreSolaLettura); });

    ev->onGotFocus(txtDescrizione, [this] {
        // On true the focus has already gone back to txtCliFor, so nothing may be proposed or
        // highlighted in this field.
        if (mancaCodiceCliFor()) return;
        // A longer proposal (a customer's name) is shown as the line will store it.
        if (txtDescrizione->text().trimmed().isEmpty())
            txtDescrizione->setText(ProponiDescrizioneContabile().left(kLunghezzaDescrizioneRiga));
        mrc::EvidenziaCampo(txtDescrizione);
        MsgBar(kHintDescrizione);
    });
    ev->onLostFocus(txtDescrizione, [this] { mrc::RipristinaCampo(txtDescrizione); });

    ev->onGotFocus(txtImporto, [this] {
        if (mancaCodiceCliFor()) return;
        // A proposal needs at least one account and an amount of zero or blank, so returning to
        // the field never overwrites an amount already typed.
        if ((!txtDare->text().isEmpty() || !txtAvere->text().isEmpty()) &&
            mcr::ConvertiInCurrency(Variant(txtImporto->Text())) == Currency())
            ProponiImporto();
        MsgBar(kHintImporto);
    });
    // The label works as F4 for the causal, and does nothing while the causal field is disabled in
    // data entry.
    ev->onClick(lblCod2, [this] {
        if (txtCodCausale->isEnabled()) txtCodCausale_F4();
    });
}

// Called on entry to the description and the amount, the fields that follow the code. It only
// checks that some text is present; whether the code exists and belongs to the account is settled
// by txtCliFor_Validate.
bool frmPrimaNota::mancaCodiceCliFor() {
    if (!cliFor(str_IndClientefornitore) || !txtCliFor->text().isEmpty()) return false;
    Beep();
    MsgBox(str_IndClientefornitore == QLatin1String("C") ? QStringLiteral("Codice cliente obbligatorio.")
                                                         : QStringLiteral("Codice fornitore obbligatorio."),
           vbExclamation, windowTitle());
    mfc::AbilitaControllo(txtCliFor);
    mfc::ImpostaFocus(txtCliFor);
    return true;
}

// ---- Account fields ----

void frmPrimaNota::conto_GotFocus(QLineEdit* X) {
    // A row brought back from the grid is not proposed over.
    if (stbStato->Panel(4)->Text() != QLatin1String("Variazione") && X->text().isEmpty())
        X->setText(ProponiDareAvere(X == txtDare ? QStringLiteral("D") : QStringLiteral("A")));
    mrc::EvidenziaCampo(X);
    MsgBar(X == txtDare ? kHintDare : kHintAvere);
}

void frmPrimaNota::conto_F4(QLineEdit* X) {
    mrc::RipristinaCampo(X);
    Variant testo(X->text());
    const Variant scelta = listaF4([&] { return ListeF4PrimaNota().F4_PianoDeiConti(testo, Variant(qint32(1))); });
    // A list closed without a choice returns Empty or Null, and the field is then cleared rather
    // than left with the search text.
    X->setText(mcr::RimuoviPunti(scelta.isEmpty() || scelta.isNull() ? QString() : vb::AsText(scelta)));
    bool Cancel = false;
    // The true argument stops conto_Validate from opening the list again on the chosen code.
    // listaF4 must have released RicercaF4InCorso by now, or the validation would return before
    // filling the descriptions and balance. Its Cancel is not used, since the focus goes back to X
    // either way.
    conto_Validate(X, Cancel, true);
    mrc::EvidenziaCampo(X);
    mfc::ImpostaFocus(X);
}

void frmPrimaNota::conto_F3(QLineEdit* X) {
    bool disponibile = false;
    const QString codice = InserisciNuovoConto(*objPianoConti, X->text(), disponibile);
    // The flag, not the returned code, tells whether the new-account window could be used; without
    // it the typed text stays as it was. The code is not checked here but when the field is
    // validated.
    if (!disponibile) {
        Beep();
        return;
    }
    X->setText(codice);
}

void frmPrimaNota::conto_F6(QLineEdit* X) {
    if (X->text().isEmpty()) {
        Beep();
        return;
    }
    const QString ind = GetIndClienteFornitoreFast(X->text());
    // The ledger of a customer or supplier account is shown for one party, so its code is required
    // first. Ordinary accounts have an empty indicator and go straight on.
    if (!ind.isEmpty() && txtCliFor->text().isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("Indicare il codice del ") +
                   (ind == QLatin1String("F") ? QStringLiteral("fornitore") : QStringLiteral("cliente")) +
                   QStringLiteral(" per il quale visualizzare il mastrino."),
               vbInformation, windowTitle());
        mfc::ImpostaFocus(txtCliFor);
        return;
    }
    if (!FormRegistry::Exists(QStringLiteral("frmVisualizzaMastrini"))) {
        Beep();
        return;
    }
    ui().SetHourglass(true);
    // The QPointer turns null when the ledger window is destroyed, so a later F6 creates a new
    // one; otherwise the existing window is reused. Without a main frame it is simply shown on its
    // own.
    if (!frm_VisualizzaMastrini) {
        frm_VisualizzaMastrini = FormRegistry::Create(QStringLiteral("frmVisualizzaMastrini"));
        if (MainFrame* frame = mainFrame(); frame && frame->mdiArea()) mrc::AggiungiFiglio(frame->mdiArea(), frm_VisualizzaMastrini);
    }
    QWidget* vista = frm_VisualizzaMastrini;
    vista->setWindowTitle(windowTitle() + QStringLiteral("->Visualizza mastrini"));
    // VisualizzaMastrino returns at once while this property is true, so a reused window must have
    // it cleared before the call below.
    vista->setProperty("FlagIsUnload", false);
    ui().SetHourglass(false);
    // Inside the MDI area the view is a child of its subwindow, and showing the child alone would
    // leave it invisible if the subwindow had been hidden.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(vista->parentWidget())) sub->show();
    vista->show();
    vista->raise();
    VisualizzaMastrino(X->text(), ind, ind.isEmpty() ? QString() : txtCliFor->text());
}

void frmPrimaNota::VisualizzaMastrino(const QString& sottoconto, const QString& indicatore, const QString& codice) {
    QWidget* vista = frm_VisualizzaMastrini;
    if (!vista || vista->property("FlagIsUnload").toBool()) return;
    // Fields are found by object name, and a name the view does not have is skipped without an
    // error.
    const auto imposta = [vista](const char* nome, const QString& testo) {
        if (auto* e = vista->findChild<QLineEdit*>(QString::fromLatin1(nome))) e->setText(testo);
    };
    imposta("txtSottoconto", sottoconto);
    imposta("txtDesSottoconto", objPianoConti->GetDescrizioneSottoconto(Variant(sottoconto)));
    imposta("txtCliFor", codice);
    // An ordinary account has no customer or supplier to name.
    imposta("txtRagSociale", cliFor(indicatore) ? vb::AsText(objClientiFornitori->GetRagioneSocialeCliFor(
                                                      Variant(indicatore), Variant(codice)))
                                                : QString());
    // The direct connection runs Elabora before the call returns. The fields must therefore be
    // filled beforehand, and the grid can be scrolled to its last row right after.
    QMetaObject::invokeMethod(vista, "Elabora", Qt::DirectConnection);
    if (auto* griglia = vista->findChild<FlexGrid*>(QStringLiteral("vsMovimenti")))
        griglia->setTopRow(griglia->Rows() - 1);
}

void frmPrimaNota::mostraSaldo(const Variant& saldo, const Variant& lato) {
    txtSaldo->setText(vb::AsText(objValute->FormatValuta(saldo, Variant(txtCodValuta->text()))) + QLatin1Char(' ') +
                      vb::AsText(lato));
}

// Runs when an account field is left and again after a list choice. It refuses a second customer
// or supplier account, sends incomplete text to the list, fills the descriptions and the balance,
// then enables or disables txtCliFor to suit the two accounts.
void frmPrimaNota::conto_Validate(QLineEdit* X, bool& Cancel, bool dopoF4) {
    Cancel = false;
    QLineEdit* Y = X == txtDare ? txtAvere : txtDare;
    const QString indX = GetIndClienteFornitoreFast(X->text());
    if (cliFor(indX)) {
        // A row has a single txtCliFor, so only one of its accounts may call for a code. This test
        // comes before the open-list check and so holds even while a list is showing.
        if (cliFor(GetIndClienteFornitoreFast(Y->text()))) {
            Beep();
            MsgBox(kEntrambi, vbExclamation, windowTitle());
            Cancel = true;
            return;
        }
        str_IndClientefornitore = indX;
    }
    if (mfc::RicercaF4InCorso) return;
    // Letters or a short code search the list; after a choice from it the code is
    // checked as it is, so a row the list shows can always be chosen.
    if (!dopoF4 && (mfc::ContieneNonCifre(X->text()) || mcr::CodiceSottocontoIncompleto(Variant(X->text())))) {
        // conto_F4 calls this method again with dopoF4 true, and that inner call does the
        // remaining work. Cancel stays false here even if the inner call refuses, because conto_F4
        // itself returns the focus to X.
        conto_F4(X);
        return;
    }
    txtDesSottoconti->setText(GetDescrizioneDareAvere(txtDare->text(), txtAvere->text()));
    ControlloCampo controllo(X);
    // The lookup receives the address of Cancel and can refuse the account through it. The steps
    // below run in either case, so the balance and the state of txtCliFor still follow the text in
    // the fields.
    txtDescr->setText(objPianoConti->GetDescrizioneSottoconto(Variant(X->text()), &Cancel, &controllo));
    txtDescr2->clear();
    if (!X->text().isEmpty()) {
        Variant latoIniziale, saldoIniziale, latoAttuale, saldoAttuale;
        objPianoConti->GetDareAvereSaldoSottoconto(Variant(X->text()), latoIniziale, saldoIniziale, latoAttuale,
                                                   saldoAttuale);
        // Of the two pairs returned, only the current balance and side are shown; the opening pair
        // is ignored.
        mostraSaldo(saldoAttuale, latoAttuale);
    } else {
        txtSaldo->clear();
    }
    const QString indDare = GetIndClienteFornitoreFast(txtDare->text());
    const QString indAvere = GetIndClienteFornitoreFast(txtAvere->text());
    // Both accounts are read again, and here any non-empty indicator counts, a wider test than the
    // C or F one at the top.
    if (!indDare.isEmpty() && !indAvere.isEmpty()) {
        Beep();
        MsgBox(kEntrambi, vbExclamation, windowTitle());
        mfc::AbilitaControllo(X);
        mfc::EvidenziaControllo(X);
        Cancel = true;
    } else if (!indDare.isEmpty() || !indAvere.isEmpty()) {
        // With an ordinary debit account and a credit account marked F, indDare is empty, so the
        // row takes F and txtCliFor is opened for a supplier code.
        str_IndClientefornitore = indDare.isEmpty() ? indAvere : indDare;
        mfc::AbilitaControllo(txtCliFor);
    } else {
        // The indicator must be cleared along with disabling the field, or mancaCodiceCliFor would
        // keep asking for a code that cannot be typed.
        str_IndClientefornitore.clear();
        mfc::DisabilitaControllo(txtCliFor, true);
    }
}

// ---- Customer or supplier ----

bool frmPrimaNota::contoCliFor(QLineEdit*& conto) {
    // True with a null conto means neither account is a customer or supplier one.
    // str_IndClientefornitore then keeps its previous value, as it is assigned only when such an
    // account is found.
    conto = nullptr;
    const QString indDare = GetIndClienteFornitoreFast(txtDare->text());
    const QString indAvere = GetIndClienteFornitoreFast(txtAvere->text());
    if (!indDare.isEmpty() && !indAvere.isEmpty()) {
        Beep();
        MsgBox(kEntrambi, vbExclamation, windowTitle());
        return false;
    }
    if (!indDare.isEmpty()) {
        conto = txtDare;
        str_IndClientefornitore = indDare;
    } else if (!indAvere.isEmpty()) {
        conto = txtAvere;
        str_IndClientefornitore = indAvere;
    }
    return true;
}

void frmPrimaNota::txtCliFor_F4() {
    QLineEdit* conto = nullptr;
    contoCliFor(conto);
    mrc::RipristinaCampo(txtCliFor);
    const Variant scelta = listaF4([&] {
        return ListeF4PrimaNota().F4_ClientiFornitori(Variant(str_IndClientefornitore), Variant(txtCliFor->text()),
                                                      Variant(conto ? conto->text() : QString()), Variant(qint32(1)));
    });
    // No choice leaves an empty code, which the validation below accepts, clearing the balance.
    txtCliFor->setText(scelta.isEmpty() || scelta.isNull() ? QString() : vb::AsText(scelta));
    bool Cancel = false;
    txtCliFor_Validate(Cancel, true);
    mrc::EvidenziaCampo(txtCliFor);
    mfc::ImpostaFocus(txtCliFor);
}

void frmPrimaNota::txtCliFor_F3() {
    // The code is normalised first, so the linked window receives the same form that
    // txtCliFor_Validate would check.
    txtCliFor->setText(mcr::FormattaCodiceAnagrafico(Variant(txtCliFor->text())));
    if (!cliFor(str_IndClientefornitore)) return;
    if (!mrc::ApriFinestraCollegata(QStringLiteral("frmClientiFornitori"), this, txtCliFor, txtCliFor->text(),
                                    str_IndClientefornitore))
        Beep();
}

void frmPrimaNota::txtCliFor_Validate(bool& Cancel, bool dopoF4) {
    Cancel = false;
    if (mfc::RicercaF4InCorso) return;
    // Only text with non-digits starts a search. A short numeric code is normalised further down
    // instead, unlike an incomplete account, which opens the list.
    if (!dopoF4 && mfc::ContieneNonCifre(txtCliFor->text())) {
        txtCliFor_F4();
        return;
    }
    QLineEdit* conto = nullptr;
    if (!contoCliFor(conto)) {
        mfc::AbilitaControllo(txtCliFor);
        mfc::EvidenziaControllo(txtCliFor);
        Cancel = true;
        return;
    }
    const QString codice = mcr::FormattaCodiceAnagrafico(Variant(txtCliFor->text()));
    // Writing only a changed code spares the field a needless setText, which would reset its
    // cursor, selection and undo history.
    if (codice != txtCliFor->text()) txtCliFor->setText(codice);
    // An empty code passes, so the user can still leave the field; the description and the amount
    // ask for it later. A code that is present must match both the indicator and the row's
    // account.
    if (!codice.isEmpty() &&
        !objClientiFornitori->ExistClienteFornitore(Variant(str_IndClientefornitore), Variant(codice),
                                                    Variant(conto ? conto->text() : QString()))) {
        Beep();
        MsgBox(QStringLiteral("Codice cliente/fornitore ") +
                   (str_IndClientefornitore == QLatin1String("F") ? QStringLiteral("fornitore")
                                                                  : QStringLiteral("cliente")) +
                   QStringLiteral(" inesistente o non appartenente al sottoconto specificato."),
               vbExclamation, windowTitle());
        mfc::AbilitaControllo(txtCliFor);
        mfc::EvidenziaControllo(txtCliFor);
        Cancel = true;
        return;
    }
    txtDesSottoconti->setFocusPolicy(Qt::StrongFocus);
    mrc::RipristinaCampo(txtCliFor);
    if (!cliFor(str_IndClientefornitore)) {
        // No customer or supplier account on the row: nothing to look up.
        txtDescr->clear();
        txtDescr2->clear();
        txtSaldo->clear();
        return;
    }
    txtDescr->setText(vb::AsText(objClientiFornitori->GetRagioneSocialeCliFor(Variant(str_IndClientefornitore), Variant(codice))));
    txtDescr2->setText(vb::AsText(objClientiFornitori->GetLocalitàCliFor(Variant(str_IndClientefornitore), Variant(codice))));
    if (codice.isEmpty()) {
        txtSaldo->clear();
        return;
    }
    Variant latoIniziale, saldoIniziale, latoAttuale, saldoAttuale;
    objClientiFornitori->GetDareAvereSaldoClienteFornitore(Variant(str_IndClientefornitore), Variant(codice),
                                                           latoIniziale, saldoIniziale, latoAttuale, saldoAttuale);
    mostraSaldo(saldoAttuale, latoAttuale);
}

// ---- Amount ----

void frmPrimaNota::ProponiImporto() {
    // The proposal is either the absolute value of txtTotali[1] or the amount that offsets
    // txtTotali[0]. The choice depends on the VAT side, the register type, the causal type and
    // which row fields are filled.
    const QString S = txtDareAvereIva->text();
    const QString& R = str_TipoRegistroIva;
    const QString& T = str_TipoCausale;
    const bool D = !txtDare->text().isEmpty(), A = !txtAvere->text().isEmpty(), C = !txtCliFor->text().isEmpty();
    // The length test matters because contains is true for an empty string, and a longer value
    // such as 56 would match as a substring.
    const bool documento = R.size() == 1 && QStringLiteral("156789").contains(R);
    const bool costo = T == QLatin1String("2") || T == QLatin1String("3");
    bool iva = false;
    if (S == QLatin1String("Dare") || S == QLatin1String("Avere")) {
        // The document side of the row: credit under VAT in debit, debit under VAT in credit.
        const bool lato = S == QLatin1String("Dare") ? A : D;
        // Registers 1 and 5 to 9 need the document side and a customer or supplier code; register
        // 2 drops the code for causal types 2 and 3; register 3 needs only the side. With VAT in
        // Dare, register 2 and only a credit account filled, type 2 takes txtTotali[1] while type
        // 1 falls back to txtTotali[0].
        if (documento) iva = C && lato;
        else if (R == QLatin1String("2")) iva = costo ? lato : C && lato;
        else if (R == QLatin1String("3")) iva = lato;
    }
    Variant importo;
    if (iva) {
        importo = Variant(std::abs(mcr::ConvertiInDouble(Variant(txtTotali[1]->text()))));
    } else {
        const Currency B = mcr::ConvertiInCurrency(Variant(txtTotali[0]->text()));
        const Currency assoluto = B < Currency() ? -B : B;
        // The amount in the field is the starting value and survives only when neither account is
        // filled.
        Currency valore = mcr::ConvertiInCurrency(Variant(txtImporto->Text()));
        // A negative balance is offset in debit, any other in credit. At -120 a debit row is
        // offered 120 and a credit row 0; at +120 it is the reverse. With both accounts filled the
        // debit test runs last and decides: 120 for -120, 0 for +120.
        if (B < Currency()) {
            if (A) valore = Currency();
            if (D) valore = assoluto;
        } else {
            if (A) valore = assoluto;
            if (D) valore = Currency();
        }
        importo = Variant(valore);
    }
    txtImporto->SetText(vb::AsText(objValute->FormatValuta(importo, Variant(txtCodValuta->text()))));
}

} // namespace ravo::client
