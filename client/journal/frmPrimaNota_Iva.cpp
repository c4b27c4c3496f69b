// The journal-entry window's VAT rows: the entry fields with their checks and
// lists, tax and VAT difference, insert, change and removal of a row, the double
// click that brings a row back, the extraction dialog of receipts with VAT
// separation, and the frame's state.
#include "fields/ControlloCampo.h"
#include "FinestreCollegate.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/FlexGrid.h"
#include "core/modRavoServer.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "frmPrimaNota.h"
#include "frmScorporoIva.h"
#include "inputs/ValutaBox.h"
#include "journal/clsPianoConti.h"
#include "journal/clsPrimaNota.h"
#include "registry/clsCodiciIva.h"
#include "registry/clsValute.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QLineEdit>
#include <QPushButton>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;
using namespace vbkey;

namespace {

const QString kHintCodIva = QStringLiteral(" Indicare il codice IVA (F4 = Lista) (F3 = Esegue programma)");
const QString kHintContoIndeducibile = QStringLiteral(
    " Indicare la contropartita su cui stornare l'IVA indetraibile (F4 = Lista) (F3 = Esegue programma)");

// Row 0 is the heading and is left alone.
void deseleziona(FlexGrid* g) {
    for (int r = 1; r < g->Rows(); ++r) g->setIsSelected(r, false);
}


} // namespace

// Connects the buttons, the grid and the entry fields to their handlers. Focus handlers highlight
// a field and show its hint, while validation handlers do the checks and recompute the amounts.
void frmPrimaNota::collegaIva() {
    FormEvents* ev = m_eventi;
    connect(cmdInsIva, &QPushButton::clicked, this, [this] { cmdInsIva_Click(); });
    connect(cmdVarIva, &QPushButton::clicked, this, [this] { cmdVarIva_Click(); });
    connect(cmdCancIva, &QPushButton::clicked, this, [this] { cmdCancIva_Click(); });
    connect(vsIVA, &FlexGrid::GridDblClick, this, [this] { vsIVA_DblClick(); });
    vsIVA->setInvioComeDoppioClic(true);
    // Entering the VAT grid drops the selection in the movements grid, so rows do not stay
    // highlighted there while the user works on VAT rows.
    ev->onGotFocus(vsIVA, [this] { deseleziona(vsMovimenti); });
    ev->onGotFocus(cmdInsIva, [this] { MsgBar(QStringLiteral("Premere per inserire il rigo IVA dopo il rigo selezionato sopra")); });
    ev->onGotFocus(cmdVarIva, [this] { MsgBar(QStringLiteral("Premere per variare il rigo IVA selezionato")); });
    ev->onGotFocus(cmdCancIva, [this] { MsgBar(QStringLiteral("Premere per cancellare il rigo IVA selezionato sopra")); });

    ev->onGotFocus(txtCodIva, [this] {
        ImpostaStatoDareAvere();
        mrc::EvidenziaCampo(txtCodIva);
        MsgBar(kHintCodIva);
    });
    ev->onLostFocus(txtCodIva, [this] { mrc::RipristinaCampo(txtCodIva); });
    // F3 does nothing here, whatever the hint says.
    ev->onKeyDown(txtCodIva, [this](int& KeyCode, int Shift) {
        if (KeyCode == vbKeyF4 && Shift == 0) {
            // Zeroing the key code, as in VB, marks the key as consumed before the list opens, so
            // that it is not handled a second time.
            KeyCode = 0;
            txtCodIva_F4();
        }
    });
    ev->onValidate(txtCodIva, [this](bool& Cancel) { txtCodIva_Validate(Cancel); });

    ev->onGotFocus(txtContoIndeducibile, [this] {
        mrc::EvidenziaCampo(txtContoIndeducibile);
        MsgBar(kHintContoIndeducibile);
    });
    ev->onLostFocus(txtContoIndeducibile, [this] { mrc::RipristinaCampo(txtContoIndeducibile); });
    ev->onKeyDown(txtContoIndeducibile, [this](int& KeyCode, int Shift) {
        if (KeyCode == vbKeyF4 && Shift == 0) {
            KeyCode = 0;
            txtContoIndeducibile_F4();
        } else if (KeyCode == vbKeyF3 && Shift == 0) {
            KeyCode = 0;
            txtContoIndeducibile_F3();
        }
    });
    ev->onValidate(txtContoIndeducibile, [this](bool& Cancel) { txtContoIndeducibile_Validate(Cancel); });

    ev->onGotFocus(txtImponibile, [this] {
        // An open F4 list moves the focus by itself; without this guard the redirection below
        // would act in the middle of the search.
        if (mfc::RicercaF4InCorso) return;
        // A taxable amount has no meaning without a VAT code. The field is emptied and the focus
        // goes on to the debit field or, if that is disabled, to the credit one. With both
        // disabled the field simply keeps the focus.
        if (txtCodIva->text().isEmpty()) {
            txtImponibile->SetText(QString());
            if (txtDare->isEnabled()) {
                mfc::ImpostaFocus(txtDare);
                return;
            }
            if (txtAvere->isEnabled()) {
                mfc::ImpostaFocus(txtAvere);
                return;
            }
        }
        mrc::EvidenziaCampo(txtImponibile);
        MsgBar(QStringLiteral(" Indicare l'imponibile"));
    });
    ev->onValidate(txtImponibile, [this](bool&) {
        // The order matters: the difference is worked out from the tax field, which the first call
        // has just rewritten. Validating the taxable amount therefore replaces a tax typed by
        // hand.
        CalcolaImposta();
        CalcolaDifferenzaIva();
    });
    ev->onGotFocus(txtImposta, [this] {
        if (txtCodIva->text().isEmpty()) mfc::ImpostaFocus(txtCodIva);
        MsgBar(QStringLiteral(" Indicare l'imposta IVA"));
    });
    // Only the difference is recomputed here; calling CalcolaImposta as well would wipe out the
    // tax the user has just typed.
    ev->onValidate(txtImposta, [this](bool&) { CalcolaDifferenzaIva(); });
}

// ---- Tax and difference ----

void frmPrimaNota::CalcolaImposta() {
    // The amount, the rate and the currency are read from the fields, so txtAliquota must already
    // hold the rate of the current code. A taxable amount of 1000 at 22 gives 220, written in the
    // format of the document's currency.
    const Currency imposta = mcr::PercentualeImporto(mcr::ConvertiInCurrency(Variant(txtImponibile->Text())),
                                                     mcr::ConvertiInDouble(Variant(txtAliquota->text())),
                                                     Variant(txtCodValuta->text()));
    txtImposta->SetText(vb::AsText(objValute->FormatValuta(Variant(imposta), Variant(txtCodValuta->text()))));
}

// The typed tax against the one the rate gives: shown, never corrected.
void frmPrimaNota::CalcolaDifferenzaIva() {
    // The tax is read back from its field, so a typed value counts: with 1000 at 22 and a tax of
    // 221, the field keeps 221 and the mismatch of 1 appears in the difference field.
    const Currency differenza = objPrimaNota->GetDifferenzaIva(
        Variant(mcr::ConvertiInCurrency(Variant(txtImponibile->Text()))),
        Variant(mcr::ConvertiInCurrency(Variant(txtImposta->Text()))),
        Variant(mcr::ConvertiInDouble(Variant(txtAliquota->text()))));
    txtDifferenzaIva->setText(vb::AsText(objValute->FormatValuta(Variant(differenza), Variant(txtCodValuta->text()))));
}

// ---- Entry fields ----

void frmPrimaNota::txtCodIva_Validate(bool& Cancel) {
    Cancel = false;
    const auto rifiutaCodice = [&](const QString& messaggio) {
        Beep();
        MsgBox(messaggio, vbExclamation, windowTitle());
        Cancel = true;
        ImpostaStatoDareAvere();
        mrc::EvidenziaCampo(txtCodIva);
        MsgBar(kHintCodIva);
    };
    if (!txtCodIva->text().isEmpty()) {
        // Letters stay letters: such a code is simply not found.
        txtCodIva->setText(vb::Format(Variant(txtCodIva->text()), QStringLiteral("000")));
        if (!objCodiciIva->ExistCodiceIva(Variant(txtCodIva->text()))) {
            rifiutaCodice(QStringLiteral("Codice iva inesistente."));
            return;
        }
        if (mcr::ConvertiInDouble(objCodiciIva->GetPercentualeIndetraibile(Variant(txtCodIva->text()))) > 0 &&
            str_TipoRegistroIva != QLatin1String("2")) {
            rifiutaCodice(QStringLiteral("Impossibile introdurre iva indetraibile se non è una Fattura di Acquisto."));
            return;
        }
    }
    const Variant codice(txtCodIva->text());
    txtAliquota->setText(mcr::FormattaNumero(objCodiciIva->GetAliquotaIva(codice), Variant(qint32(2))));
    txtDescr->setText(vb::AsText(objCodiciIva->GetDescrizioneIva(codice)));
    txtND->setText(mcr::FormattaNumero(objCodiciIva->GetPercentualeIndetraibile(codice), Variant(qint32(2))));
    // Only a code with a non-deductible share needs the account. When the field is disabled the
    // remembered description is dropped too, or CelleRigaIva would write into the row the name of
    // an account that no longer belongs to it.
    if (mcr::ConvertiInCurrency(Variant(txtND->text())) > Currency()) {
        mfc::AbilitaControllo(txtContoIndeducibile);
    } else {
        mfc::DisabilitaControllo(txtContoIndeducibile, true);
        str_DescrizioneContoIndeducibile.clear();
    }
    // These run after the rate has been written to txtAliquota, which both read.
    CalcolaImposta();
    CalcolaDifferenzaIva();
    // An empty code or 000 converts to zero and ends by clearing the entry fields.
    if (mcr::ConvertiInCurrency(codice) != Currency()) {
        // The extraction dialog opens once per code: validating the same code again would
        // otherwise bring it up each time. The code is remembered before the dialog opens, so a
        // validation that fires meanwhile does not open a second one.
        if (str_TipoRegistroIva == QLatin1String("3") && str_CodiceIvaScorporato != txtCodIva->text()) {
            str_CodiceIvaScorporato = txtCodIva->text();
            ApriScorporoIva();
        }
    } else {
        Azzera_campi_inserimento_iva();
    }
}

void frmPrimaNota::ApriScorporoIva() {
    frmScorporoIva dialogo(this);
    // The parent form is set before InizializzaCampi, so that the dialog has it when it prepares
    // its fields. The exec call is modal: txtCodIva_Validate resumes only once the dialog is
    // closed.
    dialogo.Form_Padre = this;
    dialogo.InizializzaCampi();
    dialogo.exec();
}

// A complete, all-digit code is checked directly; anything else opens the account list. That list
// calls back with dopoF4 set, which skips the completeness test: without it, leaving the list with
// an empty code could open it again without end.
void frmPrimaNota::txtContoIndeducibile_Validate(bool& Cancel, bool dopoF4) {
    Cancel = false;
    if (mfc::RicercaF4InCorso) return;
    const QString testo = txtContoIndeducibile->text();
    if (dopoF4 || (!mfc::ContieneNonCifre(testo) && !mcr::CodiceSottocontoIncompleto(Variant(testo)))) {
        // A non-empty answer means a customer or supplier account, which cannot take the
        // non-deductible VAT. The field is enabled and highlighted again so the user can correct
        // it.
        if (!GetIndClienteFornitoreFast(testo).isEmpty()) {
            Beep();
            MsgBox(QStringLiteral("Impossibile inserire un Sottoconto Clienti/Fornitori nella Contropartita IVA "
                                  "Indetraibile"),
                   vbExclamation, windowTitle());
            mfc::AbilitaControllo(txtContoIndeducibile);
            mfc::EvidenziaControllo(txtContoIndeducibile);
            Cancel = true;
            return;
        }
        ControlloCampo controllo(txtContoIndeducibile);
        // The lookup receives Cancel and the field, so it can refuse the account itself; the
        // description goes to a member because no field of the row holds it.
        str_DescrizioneContoIndeducibile = objPianoConti->GetDescrizioneSottoconto(Variant(testo), &Cancel, &controllo);
        return;
    }
    txtContoIndeducibile_F4();
}

void frmPrimaNota::txtCodIva_F4() {
    mrc::RipristinaCampo(txtCodIva);
    const Variant testo(txtCodIva->text());
    const Variant scelta = listaF4([&] { return ListeF4PrimaNota().F4_CodiciIva(testo, Variant(qint32(1))); });
    // No choice leaves an empty code, which the validation below takes as a request to clear the
    // entry fields.
    txtCodIva->setText(scelta.isEmpty() || scelta.isNull() ? QString() : vb::AsText(scelta));
    bool Cancel = false;
    txtCodIva_Validate(Cancel);
    // The outcome in Cancel is not used: the focus returns to the code in either case, so a
    // refused code is ready to be retyped.
    mrc::EvidenziaCampo(txtCodIva);
    mfc::ImpostaFocus(txtCodIva);
}

void frmPrimaNota::txtContoIndeducibile_F4() {
    mrc::RipristinaCampo(txtContoIndeducibile);
    Variant testo(txtContoIndeducibile->text());
    const Variant scelta = listaF4([&] { return ListeF4PrimaNota().F4_PianoDeiConti(testo, Variant(qint32(1))); });
    // The list gives the account with dots, while the field and the checks work on the bare
    // digits.
    txtContoIndeducibile->setText(mcr::RimuoviPunti(scelta.isEmpty() || scelta.isNull() ? QString() : vb::AsText(scelta)));
    bool Cancel = false;
    txtContoIndeducibile_Validate(Cancel, true);
    mrc::EvidenziaCampo(txtContoIndeducibile);
    mfc::ImpostaFocus(txtContoIndeducibile);
}

void frmPrimaNota::txtContoIndeducibile_F3() {
    bool disponibile = false;
    // The flag comes back false when the program for new accounts is not available; the field is
    // then left as it was. The code returned is only written to the field, and its description is
    // looked up at validation.
    const QString codice = InserisciNuovoConto(*objPianoConti, txtContoIndeducibile->text(), disponibile);
    if (!disponibile) {
        Beep();
        return;
    }
    txtContoIndeducibile->setText(codice);
}

// ---- Row commands ----

bool frmPrimaNota::ControlliRigaIva() {
    if (txtCodIva->text().isEmpty()) {
        Beep();
        txtCodIva->setFocus();
        return false;
    }
    if (mcr::ConvertiInDouble(Variant(txtND->text())) != 0 && txtContoIndeducibile->text().isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("Codice Contropartita obbligatorio."), vbExclamation, windowTitle());
        mfc::ImpostaFocus(txtContoIndeducibile);
        return false;
    }
    return true;
}

// The 16 cells of the row in the fields; cell by cell, so that a "|" in a
// description cannot shift the hidden flags.
QStringList frmPrimaNota::CelleRigaIva(bool variazione) const {
    // Cells 0 to 7 are code, rate, taxable amount, tax, non-deductible share, difference, account
    // and its description; 8 to 15 are the hidden values. vsIVA_DblClick reads them back by the
    // same positions, so the two must change together. A new row gets blanks in the hidden cells
    // to keep the count at 16.
    QStringList celle;
    celle << txtCodIva->text() << txtAliquota->text() << txtImponibile->Text() << txtImposta->Text() << txtND->text()
          << txtDifferenzaIva->text() << txtContoIndeducibile->text() << str_DescrizioneContoIndeducibile;
    if (variazione)
        celle << str_Stringa10indicatoriIva << str_RigaLGIva << str_TrasfQuirnIva << str_TrasfRavoIva
              << str_TrasfSabelnIva << str_TrasfDortelIva << str_KeyDortelIva << str_KeyScadenze_Iva;
    else
        for (int c = 8; c <= 15; ++c) celle << QString();
    return celle;
}

void frmPrimaNota::cmdInsIva_Click() {
    if (!ControlliRigaIva()) return;
    // Values left over from a row brought back earlier are dropped here, so that they cannot reach
    // another row through a later change.
    for (QString* s : {&str_Stringa10indicatoriIva, &str_RigaLGIva, &str_TrasfQuirnIva, &str_TrasfRavoIva,
                       &str_TrasfSabelnIva, &str_TrasfDortelIva, &str_KeyDortelIva, &str_KeyScadenze_Iva})
        s->clear();
    const QStringList celle = CelleRigaIva(false);
    // Right after the selected row; at the end with the last row or none selected.
    const int r = vsIVA->FirstSelectedRow();
    // Rows() counts the heading. With 5 rows the data are in 1 to 4: with row 2 selected the new
    // one goes to 3, while row 4 fails the second test and the row is appended, as it is when
    // nothing is selected.
    const int nuova = r >= 1 && r < vsIVA->Rows() - 1 ? vsIVA->InsertRow(celle, r + 1) : vsIVA->InsertRow(celle);
    deseleziona(vsIVA);
    vsIVA->setIsSelected(nuova, true);
    vsIVA->setRow(nuova);
    vsIVA->setTopRow(nuova);
    Azzera_campi_inserimento_iva();
    // Totals are recomputed from the grid, so this must follow the insertion.
    Aggiorna_Totali();
    bool_DatiModificati = true;
    mfc::ImpostaFocus(txtCodIva);
}

void frmPrimaNota::cmdVarIva_Click() {
    if (!ControlliRigaIva()) return;
    const std::vector<int> selezionate = vsIVA->SelectedRows();
    if (selezionate.empty()) {
        Beep();
        mfc::ImpostaFocus(txtCodIva);
        return;
    }
    // The row keeps its place and the hidden values it was brought back with.
    const int r = selezionate.front();
    const QStringList celle = CelleRigaIva(true);
    vsIVA->RemoveItem(r);
    vsIVA->InsertRow(celle, r);
    Azzera_campi_inserimento_iva();
    Aggiorna_Totali();
    vsIVA->setIsSelected(r, true);
    vsIVA->setRow(r);
    bool_DatiModificati = true;
}

void frmPrimaNota::cmdCancIva_Click() {
    // A selected row is deleted; with none selected, reported as -1, the last data row goes
    // instead. The test on Rows() protects the heading when the grid holds no data.
    const int r = vsIVA->FirstSelectedRow();
    if (r > 0) {
        vsIVA->RemoveItem(r);
        const int r2 = vsIVA->FirstSelectedRow();
        // If other rows were selected too, the first of those left becomes the current selection
        // across all columns, ready for the next deletion.
        if (r2 > 0) vsIVA->Select(r2, 0, r2, vsIVA->Cols() - 1);
    } else if (r == -1 && vsIVA->Rows() > 1) {
        vsIVA->RemoveItem(vsIVA->Rows() - 1);
    }
    Aggiorna_Totali();
    bool_DatiModificati = true;
}

void frmPrimaNota::vsIVA_DblClick() {
    if (vsIVA->SelectedRows().empty()) {
        Beep();
        mfc::ImpostaFocus(txtDare);
        return;
    }
    // Fields are filled from the current row without going through txtCodIva_Validate, so the
    // stored tax and difference appear as saved and are not recomputed from the rate.
    const int r = vsIVA->Row();
    const auto cella = [&](int c) { return vsIVA->TextMatrix(r, c); };
    const Variant valuta(txtCodValuta->text());
    // Forgetting the last extracted code lets the extraction dialog open again when this row's
    // code is validated in a receipts register.
    str_CodiceIvaScorporato.clear();
    txtCodIva->setText(cella(0));
    txtAliquota->setText(mcr::FormattaNumero(Variant(cella(1)), Variant(qint32(2))));
    txtImponibile->SetText(vb::AsText(objValute->FormatValuta(Variant(cella(2)), valuta)));
    txtImposta->SetText(vb::AsText(objValute->FormatValuta(Variant(cella(3)), valuta)));
    txtND->setText(mcr::FormattaNumero(Variant(cella(4)), Variant(qint32(2))));
    txtDifferenzaIva->setText(vb::AsText(objValute->FormatValuta(Variant(cella(5)), valuta)));
    txtContoIndeducibile->setText(cella(6));
    str_DescrizioneContoIndeducibile = cella(7);
    // The hidden cells wait in these members until cmdVarIva_Click writes them back through
    // CelleRigaIva(true); an insertion clears them instead.
    str_Stringa10indicatoriIva = cella(8);
    str_RigaLGIva = cella(9);
    str_TrasfQuirnIva = cella(10);
    str_TrasfRavoIva = cella(11);
    str_TrasfSabelnIva = cella(12);
    str_TrasfDortelIva = cella(13);
    str_KeyDortelIva = cella(14);
    str_KeyScadenze_Iva = cella(15);
    if (mcr::ConvertiInCurrency(Variant(txtND->text())) > Currency()) mfc::AbilitaControllo(txtContoIndeducibile);
}

// ---- Frame state ----

void frmPrimaNota::DisabilitaCampiIva() {
    // Includes the non-deductible account, which AbilitaCampiIva does not turn back on: it becomes
    // available again when a code with a non-deductible share is validated or such a row is
    // brought back.
    for (QWidget* c : std::initializer_list<QWidget*>{txtCodIva, txtImponibile, txtImposta, txtContoIndeducibile,
                                                      cmdInsIva, cmdVarIva, cmdCancIva})
        mfc::DisabilitaControllo(c, false);
    // The text is greyed through the palette as well, so the rows visibly belong to a disabled
    // frame; AbilitaCampiIva has to undo this colour explicitly.
    QPalette p = vsIVA->palette();
    p.setColor(QPalette::Text, FlexGrid::ColoreVB(0x808080));
    vsIVA->setPalette(p);
    vsIVA->setEnabled(false);
}

void frmPrimaNota::AbilitaCampiIva() {
    // The non-deductible account keeps its own state.
    for (QWidget* c : std::initializer_list<QWidget*>{txtCodIva, txtImponibile, txtImposta, cmdInsIva, cmdVarIva,
                                                      cmdCancIva})
        mfc::AbilitaControllo(c);
    QPalette p = vsIVA->palette();
    // Takes the colour from the window's own palette and not from a fixed value, so the grid
    // matches the rest of the form again.
    p.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    vsIVA->setPalette(p);
    vsIVA->setEnabled(true);
}

} // namespace ravo::client
