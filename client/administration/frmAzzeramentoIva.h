// frmAzzeramentoIva ("Azzeramento progressivi IVA"): the fixed chain of VAT resets
// run at the end of a VAT year, before the VAT prints of the next one. The whole
// chain is one transaction: a failing step leaves every table as it was.
#pragma once
#include "client/administration/AzzeramentoArchivi.h"
#include "fields/FinestraElaborazione.h"
#include <array>
#include <memory>

class QLabel;

namespace ravo {
class clsNumerazioneFogli;
class clsProgAzienda;
class clsProgressiviIva;
class clsProgrNumerazione;
class clsRiferimentiStandard;
}

namespace ravo::client {

class frmAzzeramentoIva : public FinestraElaborazione {
    Q_OBJECT
public:
    explicit frmAzzeramentoIva(QWidget* parent = nullptr);
    ~frmAzzeramentoIva() override;

    void Init_Controlli() {}
    void Elabora() override;

    // The chain's steps in the order they run.
    virtual std::vector<PassoAzzeramento> Catena();

    std::array<QLabel*, 8> lblElaborazione{};

    std::unique_ptr<clsProgAzienda> objProgAzienda;
    std::unique_ptr<clsProgrNumerazione> objProgrNumerazione;
    std::unique_ptr<clsNumerazioneFogli> objNumerazioneFogli;
    std::unique_ptr<clsProgressiviIva> objProgressiviIva;
    std::unique_ptr<clsRiferimentiStandard> objRiferimentiStandard;

private:
    void creaControlli();
};

} // namespace ravo::client
