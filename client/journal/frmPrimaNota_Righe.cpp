// The journal-entry window's accounting rows: the row as vsMovimenti holds it,
// the row checks, insert, change and removal, the double click that brings a row
// back into the fields, and the customer/supplier kind of an account.
#include "common/modComuniRavo.h"
#include "controls/FlexGrid.h"
#include "controls/StatusBar.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "frmPrimaNota.h"
#include "inputs/ValutaBox.h"
#include "journal/clsPianoConti.h"
#include "registry/clsValute.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QLineEdit>
#include <QPushButton>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;

namespace {

const QString kVariazione = QStringLiteral("Variazione");

// Deselects every data row of a grid.
void deseleziona(FlexGrid* g) {
    for (int r = 1; r < g->Rows(); ++r) g->setIsSelected(r, false);
}

} // namespace

// Decides the kind of an account from its first four characters, its group: "0201005" is looked up
// as "0201". Slots 1 to 5 of each array are tried, customers first, so a group present in both
// comes out as "C". The empty account is turned away beforehand, since its empty group would equal
// an array slot that is itself empty. An empty result means the account is neither kind.
QString frmPrimaNota::GetIndClienteFornitoreFast(const QString& sottoconto) const {
    if (sottoconto.isEmpty()) return QString();
    // The ten groups are in memory: the totals call this for every row.
    const QString gruppo = sottoconto.left(4);
    for (int i = 1; i <= 5; ++i)
        if (gruppo == arr_GruppiContiClienti[i]) return QStringLiteral("C");
    for (int i = 1; i <= 5; ++i)
        if (gruppo == arr_GruppiContiFornitori[i]) return QStringLiteral("F");
    return QString();
}

// Gives the save the party of the whole entry: rows are read from the top and the first one with a
// code in column 3 ends the search. Parties on later rows do not reach the caller.
void frmPrimaNota::GetCliForRegistrazione(QString& IndClienteFornitore, QString& CodiceCliFor) const {
    IndClienteFornitore.clear();
    CodiceCliFor.clear();
    for (int r = 1; r < vsMovimenti->Rows(); ++r) {
        CodiceCliFor = vsMovimenti->TextMatrix(r, 3);
        IndClienteFornitore = vsMovimenti->TextMatrix(r, 7);
        if (!CodiceCliFor.isEmpty()) break;
    }
}

QString frmPrimaNota::GetDescrizioneDareAvere(const QString& sottocontoDare, const QString& sottocontoAvere) {
    QString testo = objPianoConti->GetDescrizioneSottoconto(Variant(sottocontoDare));
    // The separator goes in only when both accounts are given, so a row with one account shows
    // that description alone.
    if (!sottocontoDare.isEmpty() && !sottocontoAvere.isEmpty()) testo += QStringLiteral(" - ");
    return testo + objPianoConti->GetDescrizioneSottoconto(Variant(sottocontoAvere));
}

void frmPrimaNota::collegaRighe() {
    FormEvents* ev = m_eventi;
    connect(cmdIns, &QPushButton::clicked, this, [this] { cmdIns_Click(); });
    connect(cmdVar, &QPushButton::clicked, this, [this] { cmdVar_Click(); });
    connect(cmdCanc, &QPushButton::clicked, this, [this] { cmdCanc_Click(); });
    connect(vsMovimenti, &FlexGrid::GridDblClick, this, [this] { vsMovimenti_DblClick(); });
    vsMovimenti->setInvioComeDoppioClic(true);
    // Entering the accounting rows drops the selection in the VAT grid, so that a row left
    // selected there is not mistaken for the one the commands below act on.
    ev->onGotFocus(vsMovimenti, [this] { deseleziona(vsIVA); });
    ev->onGotFocus(cmdIns, [this] { MsgBar(QStringLiteral("Premere per inserire il rigo contabile dopo il rigo selezionato sopra")); });
    ev->onGotFocus(cmdVar, [this] { MsgBar(QStringLiteral("Premere per variare il rigo contabile selezionato")); });
    ev->onGotFocus(cmdCanc, [this] { MsgBar(QStringLiteral("Premere per cancellare il rigo contabile selezionato sopra")); });
    collegaCampiRiga();
}

// ---- Row checks shared by insert and change ----

bool frmPrimaNota::ControlliRiga() {
    // The checks run from the cheapest to those that ask the user, and the first refusal ends
    // them. Nothing is written to the grid here, but str_IndClientefornitore is set on the way,
    // and CelleRiga later stores it in column 7; both commands therefore call this before they
    // collect the cells.
    const QString dare = txtDare->text();
    const QString avere = txtAvere->text();
    if (dare.isEmpty() && avere.isEmpty()) {
        Beep();
        return false;
    }
    // An account is seven characters, looked up in parts of two, two and three: "0201005" becomes
    // "02", "01" and "005". The length test comes first, so a partly typed code is refused without
    // a look-up.
    const auto esiste = [this](const QString& c) {
        return c.size() == 7 && objPianoConti->ExistRecord(Variant(c.left(2)), Variant(c.mid(2, 2)), Variant(c.mid(4, 3)));
    };
    // An empty side is skipped, since a row may carry just one account; the test above has already
    // refused a row with neither.
    for (QLineEdit* conto : {txtDare, txtAvere}) {
        if (conto->text().isEmpty() || esiste(conto->text())) continue;
        Beep();
        MsgBox(QStringLiteral("Codice inesistente."), vbExclamation,
               windowTitle() + (conto == txtDare ? QStringLiteral(" - Dare") : QStringLiteral(" - Avere")));
        mfc::ImpostaFocus(conto);
        return false;
    }
    // The VAT rows post the causal's VAT account on its side: the same account keyed
    // on that side as an accounting row would count the tax twice.
    const QString contoIva = txtCIva->text().left(7).trimmed();
    // Any text other than "Dare" or "Avere" leaves the pointer null, and the VAT account check is
    // then skipped.
    QLineEdit* latoIva = txtDareAvereIva->text() == QLatin1String("Dare")    ? txtDare
                         : txtDareAvereIva->text() == QLatin1String("Avere") ? txtAvere
                                                                              : nullptr;
    if (latoIva && contoIva.size() == 7 && latoIva->text() == contoIva) {
        Beep();
        MsgBox(QStringLiteral("Il sottoconto ") + contoIva +
                   QStringLiteral(" è il conto IVA della causale: l'IVA si indica nelle righe IVA, che lo movimentano "
                                  "in ") +
                   txtDareAvereIva->text().toLower() + QStringLiteral("."),
               vbExclamation, windowTitle());
        mfc::ImpostaFocus(latoIva);
        return false;
    }
    const QString indDare = GetIndClienteFornitoreFast(dare);
    const QString indAvere = GetIndClienteFornitoreFast(avere);
    // A row has one cell for the code (3) and one for the kind (7), so it cannot describe two
    // parties.
    if (!indDare.isEmpty() && !indAvere.isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("Impossibile introdurre entrambi i conti cli/for"), vbExclamation, windowTitle());
        return false;
    }
    // Has to come before the receipts check below, which reads the member and not the two local
    // values.
    if (!indDare.isEmpty()) str_IndClientefornitore = indDare;
    else if (!indAvere.isEmpty()) str_IndClientefornitore = indAvere;
    if (mancaCodiceCliFor()) return false;
    if (txtCausale->text().isEmpty()) {
        Beep();
        MsgBox(mfc::CampoObbligatorio(txtCausale), vbExclamation, windowTitle());
        mfc::ImpostaFocus(txtCausale);
        return false;
    }
    // Receipts registers take customers and suppliers only on invoices and credit notes.
    const bool corrispettivi = str_TipoRegistroIva == QLatin1String("3") || str_TipoRegistroIva == QLatin1String("4");
    // The length test matters because contains() looks for a substring: an empty type would be
    // found in "0178", and so would "01". With it, only "0", "1", "7" and "8" pass.
    const bool fattura = str_TipoCausale.size() == 1 && QStringLiteral("0178").contains(str_TipoCausale);
    if (corrispettivi && !fattura &&
        (str_IndClientefornitore == QLatin1String("C") || str_IndClientefornitore == QLatin1String("F"))) {
        Beep();
        MsgBox(QStringLiteral("Impossibile introdurre Clienti/Fornitori in registrazioni di Costo o Corrispettivo."),
               vbExclamation, windowTitle());
        mfc::ImpostaFocus(txtCausale);
        return false;
    }
    // A warning the user may override: Yes goes back to the account, No moves on to the next side.
    // With both accounts out of line the question comes twice, and two No answers let the row
    // through.
    for (QLineEdit* conto : {txtDare, txtAvere}) {
        if (conto->text().isEmpty() || !IncoerenzaContiAmmessi(conto->text())) continue;
        Beep();
        const QString lato = conto == txtDare ? QStringLiteral("Conto Dare") : QStringLiteral("Conto Avere");
        if (MsgBox(lato + QStringLiteral(" incoerente con la causale.") + QChar(13) + QStringLiteral("Vuoi correggere?"),
                   vbYesNo + vbQuestion, windowTitle()) == vbYes) {
            mfc::ImpostaFocus(conto);
            return false;
        }
    }
    return true;
}

// The 16 cells of the row in the fields (the description as the line will store
// it, whoever wrote it into the field). A new row carries no stored flags,
// journal line, transfer marks or due date (the settlement window's key aside).
QStringList frmPrimaNota::CelleRiga(bool variazione) const {
    // The order of the cells is the column order of vsMovimenti, 0 to 15. vsMovimenti_DblClick
    // reads them back by number, and the totals, the save and the due dates use the same numbers,
    // so a cell added in the middle would shift them all.
    QStringList celle;
    celle << txtDare->text() << txtAvere->text() << txtDesSottoconti->text() << txtCliFor->text() << txtCausale->text()
          << txtImporto->Text() << txtDescrizione->text().left(kLunghezzaDescrizioneRiga) << str_IndClientefornitore;
    if (variazione)
        celle << str_Stringa10indicatori << str_RigaLG << str_TrasfQuirn << str_TrasfRavo << str_TrasfSabeln
              << str_TrasfDortel << str_KeyDortel << str_KeyScadenze;
    else
        celle << QString() << QString() << QString() << QString() << QString() << QString() << QString()
              << (autoFillingSaldaconto ? str_KeyScadenze : QString());
    return celle;
}

// ---- Row commands ----

void frmPrimaNota::cmdIns_Click() {
    if (!ControlliRiga()) return;
    // The member may still hold the key of a row brought back by a double click; only the
    // settlement window's filling may pass one on to a new row.
    if (!autoFillingSaldaconto) str_KeyScadenze.clear();
    const QStringList celle = CelleRiga(false);
    // Right after the selected row; at the end with the last row or none selected.
    const int r = vsMovimenti->FirstSelectedRow();
    // Row 0 is the header. With four data rows Rows() is 5: row 2 selected puts the new one at 3,
    // while row 4 selected, or none, appends it.
    const int nuova = r >= 1 && r < vsMovimenti->Rows() - 1 ? vsMovimenti->InsertRow(celle, r + 1)
                                                             : vsMovimenti->InsertRow(celle);
    // The new row becomes the only selected one, so the next insert lands after it and rows typed
    // in sequence stay in that order.
    deseleziona(vsMovimenti);
    vsMovimenti->setTopRow(nuova);
    vsMovimenti->setRow(nuova);
    vsMovimenti->setIsSelected(nuova, true);
    Aggiorna_Totali();
    // The fields are emptied only now that their content is in the grid; CelleRiga reads straight
    // from them.
    Azzera_campi_inserimento_contabili();
    ImpostaStatoDareAvere();
    bool_DatiModificati = true;
    // A window filled while hidden by the settlement window keeps its focus.
    if (!isVisible()) return;
    if (txtDare->isEnabled()) mfc::ImpostaFocus(txtDare);
    else if (txtAvere->isEnabled()) mfc::ImpostaFocus(txtAvere);
}

void frmPrimaNota::cmdVar_Click() {
    if (!ControlliRiga()) return;
    // The selection is tested after the row checks, so a faulty row is reported first. With
    // several rows selected only the first one is replaced.
    const std::vector<int> selezionate = vsMovimenti->SelectedRows();
    if (selezionate.empty()) {
        Beep();
        mfc::ImpostaFocus(txtDare);
        return;
    }
    // The row keeps its place and the hidden values it was brought back with.
    const int r = selezionate.front();
    // Collected before the fields are cleared below. The hidden cells come from the members that
    // vsMovimenti_DblClick filled.
    const QStringList celle = CelleRiga(true);
    // Removing and inserting at the same index keeps the order: with r = 3, old row 4 moves up to
    // 3 and the insert pushes it back to 4.
    vsMovimenti->RemoveItem(r);
    vsMovimenti->InsertRow(celle, r);
    Aggiorna_Totali();
    Azzera_campi_inserimento_contabili();
    // The selected row was removed, so its replacement is made current and selected again.
    vsMovimenti->setRow(r);
    vsMovimenti->setIsSelected(r, true);
    bool_DatiModificati = true;
}

void frmPrimaNota::cmdCanc_Click() {
    // Removes one row for each press. With several selected the first goes and the next still
    // selected is highlighted in full, ready for another press; with none selected (-1) the last
    // data row goes, and the header is never reached because Rows() must exceed 1.
    const int r = vsMovimenti->FirstSelectedRow();
    if (r > 0) {
        vsMovimenti->RemoveItem(r);
        const int r2 = vsMovimenti->FirstSelectedRow();
        if (r2 > 0) vsMovimenti->Select(r2, 0, r2, vsMovimenti->Cols() - 1);
    } else if (r == -1 && vsMovimenti->Rows() > 1) {
        vsMovimenti->RemoveItem(vsMovimenti->Rows() - 1);
    }
    Aggiorna_Totali();
    bool_DatiModificati = true;
}

// Copies the row into the fields and its hidden cells into members; the grid itself stays
// unchanged until cmdVar_Click replaces the row.
void frmPrimaNota::vsMovimenti_DblClick() {
    if (vsMovimenti->SelectedRows().empty()) {
        Beep();
        mfc::ImpostaFocus(txtDare);
        return;
    }
    const int r = vsMovimenti->Row();
    const auto cella = [&](int c) { return vsMovimenti->TextMatrix(r, c); };
    txtDare->setText(cella(0).trimmed());
    txtAvere->setText(cella(1).trimmed());
    txtDesSottoconti->setText(cella(2));
    txtCliFor->setText(cella(3).trimmed());
    txtCausale->setText(cella(4));
    // The amount is formatted again in the currency now on screen, which need not be how the cell
    // shows it.
    txtImporto->SetText(vb::AsText(objValute->FormatValuta(Variant(cella(5)), Variant(txtCodValuta->text()))));
    txtDescrizione->setText(cella(6));
    // From here to column 15 the values have no field of their own. They wait in the members until
    // CelleRiga(true) writes them back, so a column left out here would lose its stored value on a
    // change.
    str_IndClientefornitore = cella(7);
    str_Stringa10indicatori = cella(8);
    str_RigaLG = cella(9);
    str_TrasfQuirn = cella(10);
    str_TrasfRavo = cella(11);
    str_TrasfSabeln = cella(12);
    str_TrasfDortel = cella(13);
    str_KeyDortel = cella(14);
    str_KeyScadenze = cella(15);
    // Only the fields the row fills are enabled here; this comes before the focus is moved to one
    // of the accounts.
    for (QLineEdit* c : {txtDare, txtAvere, txtCliFor})
        if (!c->text().isEmpty()) mfc::AbilitaControllo(c);
    stbStato->Panel(4)->setText(kVariazione);
    stbStato->Panel(4)->setPicture(StatusBar::Risorsa(QStringLiteral("FLAG")));
    if (!txtDare->text().isEmpty()) mfc::ImpostaFocus(txtDare);
    else if (!txtAvere->text().isEmpty()) mfc::ImpostaFocus(txtAvere);
}

} // namespace ravo::client
