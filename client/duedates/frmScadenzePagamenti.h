// frmScadenzePagamenti ("Elenco incassi/pagamenti effetto collegati alla prima
// nota"): every payment recorded against one due date, with the due date's
// amount, the paid total and the residue, all in the document's currency. A
// viewer: a row opens in the payment dialog with amount and date locked, and what
// the dialog writes back changes only the grid.
#pragma once
#include "client/duedates/FinestraPagamenti.h"
#include <array>

class QLabel;
class QLineEdit;

namespace ravo::client {

class ValutaBox;

class frmScadenzePagamenti : public FinestraPagamenti {
    Q_OBJECT
public:
    explicit frmScadenzePagamenti(QWidget* parent = nullptr);
    ~frmScadenzePagamenti() override;

    // Paid: the sum of the amounts paid; residue: the due date's amount less it.
    void Aggiorna_Totali() override;

    QLineEdit* txtProgressivoScadenza = nullptr;
    // 0 the due date's amount (set by the opener), 1 paid, 2 residue.
    std::array<ValutaBox*, 3> txtTotali{};
    std::array<QLabel*, 3> lblSaldi{};
    QWidget* Picture1 = nullptr;

protected:
    bool LeggiPagamenti(db::Recordset& T) override;
    void PreparaDialogo(frmPagamento& f) override;
};

} // namespace ravo::client
