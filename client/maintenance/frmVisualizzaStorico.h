// frmVisualizzaStorico ("Visualizza mastrini storico di prima nota"): the ledger
// card over the journal history: one row per history line with its running
// balance counted from zero, the totals and the balance under it. No opening
// balance, no default dates, no print, no export. F3 or a double click on a row
// opens that history row in the history editor.
#pragma once
#include "client/maintenance/FinestraMastrini.h"
#include <memory>

namespace ravo {
class clsVisualizzaStorico;
}

namespace ravo::client {

class frmVisualizzaStorico : public FinestraMastrini {
    Q_OBJECT
public:
    explicit frmVisualizzaStorico(QWidget* parent = nullptr);
    ~frmVisualizzaStorico() override;

protected:
    bool& Break() override;
    void Carica(FormVisualizzaMastrini& vista, const QString& indicatore) override;
    std::vector<Colonna> Colonne() const override;
    void ApriRiga() override;
    void DoppioClic() override { ApriRiga(); }
    QString SuggerimentoGriglia() const override;

private:
    std::unique_ptr<clsVisualizzaStorico> objVisualizzaStorico;
};

} // namespace ravo::client
