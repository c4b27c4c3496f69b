// The journal-entry window's totals: debit against credit, the VAT check of the
// document side against the VAT rows, and the sums of the VAT rows.
#include "common/modComuniRavo.h"
#include "controls/FlexGrid.h"
#include "frmPrimaNota.h"
#include "registry/clsValute.h"
#include "runtime/VbRuntime.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ravo::client {

namespace mcr = modComuniRavo;

// Rebuilds the four sums from the two grids at each call, so it has to run after rows, VAT side,
// register type or causal type change. Example with VAT side Avere and register 1: a customer
// debit of 122 and a VAT row of 100 plus 22 give 122 on both sides of the VAT check.
void frmPrimaNota::Aggiorna_Totali() {
    cur_TotaleDare = cur_TotaleAvere = cur_QuadraturaIvaDare = cur_QuadraturaIvaAvere = Currency();
    const QString S = txtDareAvereIva->text();
    const QString& TR = str_TipoRegistroIva;
    const QString& TC = str_TipoCausale;
    // The length test is needed because contains is also true for an empty string and for a run
    // such as "56".
    const bool documento = TR.size() == 1 && QStringLiteral("156789").contains(TR);
    const bool costo = TC == QLatin1String("2") || TC == QLatin1String("3");
    const bool perCassa = TC == QLatin1String(":") || TC == QLatin1String(";");
    const bool chiusura = TR == QLatin1String("6") || TR == QLatin1String("8");
    // A customer or supplier row: its code and an account of a customer or supplier group.
    const auto rigaCliFor = [&](int r, int colonnaConto) {
        return !vsMovimenti->TextMatrix(r, 3).isEmpty() &&
               !GetIndClienteFornitoreFast(vsMovimenti->TextMatrix(r, colonnaConto)).isEmpty();
    };
    // The VAT check of a row on one side: the side opposite to the VAT side is the document.
    const auto quadratura = [&](int r, int colonna, const QString& latoIva, const QString& latoOpposto,
                                Currency& totaleDocumento, Currency& totaleRiga, Currency A) {
        if (S == latoOpposto) {
            // Register 3 counts each row on the document side, and register 2 does so for cost
            // causals; in the remaining cases only customer or supplier rows count.
            if (TR == QLatin1String("3") || (TR == QLatin1String("2") && (costo || rigaCliFor(r, colonna))) ||
                (documento && rigaCliFor(r, colonna)))
                totaleDocumento += A;
        } else if (S == latoIva && chiusura && !perCassa && rigaCliFor(r, colonna)) {
            totaleRiga += A;
        }
    };
    const QString dare = QStringLiteral("Dare"), avere = QStringLiteral("Avere");
    for (int r = 1; r < vsMovimenti->Rows(); ++r) {
        const Currency A = mcr::ConvertiInCurrency(Variant(vsMovimenti->TextMatrix(r, 5)));
        // Columns 0 and 1 hold the debit and credit accounts. A row with both filled adds its
        // amount to both totals.
        if (!vsMovimenti->TextMatrix(r, 0).isEmpty()) {
            cur_TotaleDare += A;
            quadratura(r, 0, dare, avere, cur_QuadraturaIvaDare, cur_QuadraturaIvaAvere, A);
        }
        if (!vsMovimenti->TextMatrix(r, 1).isEmpty()) {
            cur_TotaleAvere += A;
            quadratura(r, 1, avere, dare, cur_QuadraturaIvaAvere, cur_QuadraturaIvaDare, A);
        }
    }
    for (int r = 1; r < vsIVA->Rows(); ++r) {
        const Currency I = mcr::ConvertiInCurrency(Variant(vsIVA->TextMatrix(r, 2)));
        const Currency V = mcr::ConvertiInCurrency(Variant(vsIVA->TextMatrix(r, 3)));
        // For these registers and causals the VAT rows stay out of the check, but their tax still
        // enters the debit or credit total.
        const bool controllo = !(chiusura && perCassa);
        if (S == dare) {
            // Only the tax is added here, while the check takes taxable amount plus tax. With
            // neither side set, the VAT rows count nowhere.
            cur_TotaleDare += V;
            if (controllo) cur_QuadraturaIvaDare += I + V;
        } else if (S == avere) {
            cur_TotaleAvere += V;
            if (controllo) cur_QuadraturaIvaAvere += I + V;
        }
    }
    const Variant valuta(txtCodValuta->text());
    txtTotali[0]->setText(vb::AsText(objValute->FormatValuta(Variant(cur_TotaleDare - cur_TotaleAvere), valuta)));
    txtTotali[1]->setText(
        vb::AsText(objValute->FormatValuta(Variant(cur_QuadraturaIvaDare - cur_QuadraturaIvaAvere), valuta)));
    // Debit different from credit shows the warning in every case. Once they agree,
    // bool_ContabilitaRSM hides it whatever the VAT check says.
    if (cur_TotaleDare != cur_TotaleAvere) lblQuadratura->setVisible(true);
    else if (bool_ContabilitaRSM) lblQuadratura->setVisible(false);
    else lblQuadratura->setVisible(cur_QuadraturaIvaDare != cur_QuadraturaIvaAvere);
    Aggiorna_Stato_cmdGenFatIntAut();
}

// The heading counts as a row, so more than one means at least one VAT row.
void frmPrimaNota::Aggiorna_Stato_cmdGenFatIntAut() { cmdGenFatIntAut->setEnabled(vsIVA->Rows() > 1); }

// Taxable amount plus tax of the VAT rows, whichever side they are on; zero when there are none.
Variant frmPrimaNota::GetTotaleDocumento() const {
    Currency totale;
    for (int r = 1; r < vsIVA->Rows(); ++r)
        totale += mcr::ConvertiInCurrency(Variant(vsIVA->TextMatrix(r, 2))) +
                  mcr::ConvertiInCurrency(Variant(vsIVA->TextMatrix(r, 3)));
    return Variant(totale);
}

double frmPrimaNota::GetTotaleImponibile() const {
    double totale = 0;
    for (int r = 1; r < vsIVA->Rows(); ++r) totale += mcr::ConvertiInDouble(Variant(vsIVA->TextMatrix(r, 2)));
    return totale;
}

double frmPrimaNota::GetTotaleIvaIndeducibile() const {
    // Each row's share rounded once, as its transfer row is posted: the sum is what the
    // journal carries to cost.
    const QString valuta = txtCodValuta->text().trimmed();
    Currency totale;
    for (int r = 1; r < vsIVA->Rows(); ++r) {
        // Only rows with something in column 6 count. The share comes from the tax in column 3 and
        // the percentage in column 4: 22.00 at 40 gives 8.80.
        if (mcr::ConvertiInStringa(Variant(vsIVA->TextMatrix(r, 6))).isEmpty()) continue;
        totale += mcr::PercentualeImporto(mcr::ConvertiInCurrency(Variant(vsIVA->TextMatrix(r, 3))),
                                          mcr::ConvertiInDouble(Variant(vsIVA->TextMatrix(r, 4))),
                                          valuta.isEmpty() ? Variant() : Variant(valuta));
    }
    // The rows are added as Currency and converted only here, so no binary rounding builds up in
    // the sum.
    return totale.toDouble();
}

} // namespace ravo::client
