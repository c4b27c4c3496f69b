// frmRicostruzioneContabile ("Ricostruzione contabile"): rebuilds the period
// balances of the chart of accounts, customers and suppliers from the journal,
// after removing chart codes stored twice. Zeroing and replay go in one
// transaction; the outcome is told after it.
#pragma once
#include "fields/FinestraElaborazione.h"
#include <memory>

namespace ravo {
class clsPrimaNota;
class clsRicosContabile;
}

namespace ravo::client {

class frmRicostruzioneContabile : public FinestraElaborazione {
    Q_OBJECT
public:
    explicit frmRicostruzioneContabile(QWidget* parent = nullptr);
    ~frmRicostruzioneContabile() override;

    void Elabora() override;
    void Init_Controlli() {}

private:
    std::unique_ptr<clsPrimaNota> objPrimaNota;
    std::unique_ptr<clsRicosContabile> objRicosContabile;
};

} // namespace ravo::client
