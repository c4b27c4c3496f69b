// frmVisualizzaMastrini ("Visualizza mastrini"): the ledger card over the live
// journal: the balance brought forward at the day before the "from" date, one row
// per journal line with its running balance (red on a cash account gone below
// zero), the balances of the account in the panel. F3 opens a row's registration
// in the journal window; a double click unfolds the registration's other lines
// under the row, or folds them again. The journal window drives it too (its F6).
#pragma once
#include "client/maintenance/FinestraMastrini.h"
#include <memory>

namespace ravo {
class clsProgAzienda;
class clsSaldiContabili;
class clsVisualizzaMastrini;
}

namespace ravo::client {

class frmVisualizzaMastrini : public FinestraMastrini {
    Q_OBJECT
public:
    explicit frmVisualizzaMastrini(QWidget* parent = nullptr);
    ~frmVisualizzaMastrini() override;

    // Light yellow: the balance brought forward.
    static constexpr quint32 ColoreSaldoPrecedente = 0x80FFFF;

protected:
    bool& Break() override;
    void Carica(FormVisualizzaMastrini& vista, const QString& indicatore) override;
    void DopoCarica() override;
    std::vector<Colonna> Colonne() const override;
    void ApriRiga() override;
    void DoppioClic() override;
    QString SuggerimentoGriglia() const override;

private:
    std::unique_ptr<clsVisualizzaMastrini> objVisualizzaMastrini;
    std::unique_ptr<clsSaldiContabili> objSaldiContabili;
    std::unique_ptr<clsProgAzienda> objProgAzienda;
};

} // namespace ravo::client
