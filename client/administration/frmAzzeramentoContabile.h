// frmAzzeramentoContabile ("Azzera contabilità"): empties or zeroes the parts of
// the open company's accounting archives the user ticks. Every ticked option runs
// in one transaction: a reset is done whole or not at all.
#pragma once
#include "client/administration/AzzeramentoArchivi.h"
#include "fields/FinestraElaborazione.h"
#include <array>
#include <memory>

class QCheckBox;

namespace ravo {
class clsAllegati;
class clsBancheAzienda;
class clsClientiFornitori;
class clsDistinteEffetti;
class clsPianoConti;
class clsPrimaNota;
class clsProgAzienda;
class clsProgressiviIva;
class clsProgrNumerazione;
class clsScadenze;
class clsStoricoPrimaNota;
}

namespace ravo::client {

class frmAzzeramentoContabile : public FinestraElaborazione {
    Q_OBJECT
public:
    explicit frmAzzeramentoContabile(QWidget* parent = nullptr);
    ~frmAzzeramentoContabile() override;

    void Init_Controlli() {}
    void Elabora() override;

    // The steps of option `indice` (0 to 9), in the order they run.
    virtual std::vector<PassoAzzeramento> Passi(int indice);

    static const char* const kCaption[10];

    std::array<QCheckBox*, 10> chkElaborazione{};

    std::unique_ptr<clsPianoConti> objPianoConti;
    std::unique_ptr<clsPrimaNota> objPrimaNota;
    std::unique_ptr<clsClientiFornitori> objClientiFornitori;
    std::unique_ptr<clsProgAzienda> objProgAzienda;
    std::unique_ptr<clsProgrNumerazione> objProgrNumerazione;
    std::unique_ptr<clsBancheAzienda> objBancheAzienda;
    std::unique_ptr<clsScadenze> objScadenze;
    std::unique_ptr<clsDistinteEffetti> objDistinteEffetti;
    std::unique_ptr<clsProgressiviIva> objProgressiviIva;
    std::unique_ptr<clsAllegati> objAllegati;
    std::unique_ptr<clsStoricoPrimaNota> objStoricoPrimaNota;

private:
    void creaControlli();
};

} // namespace ravo::client
