// clsImportiFissi: the company's fixed amounts ([Importi Fissi], one row): stamp
// duty brackets and rates, and the minimums and percentages of the VAT settlement.
#pragma once
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"
#include <array>

namespace ravo {

// The 31 columns that SalvaRecord writes, in its order.
struct ImportiFissi {
    std::array<Variant, 10> Fino_a;    // [Fino a 1] .. [Fino a 10]
    std::array<Variant, 10> Importo;   // [Importo 1] .. [Importo 10]
    Variant Bollo_tratta_italiana, Bollo_tratta_estera, Arrotondamento_bollo_tratta, Valore_minimo_bollo_tratta,
        Bollo_fattura_esente, Importo_minimo_fattura, ImportoMinLiqIva, PercCalcoloAcconto, ImportoMinAcconto,
        PercMaggTrim, PercForfSemp;
};

class clsImportiFissi {
public:
    db::ConnectionPtr cn;

    bool LocalizzaRecord(db::Recordset& T, const Variant& clientID, qint32 hWnd);
    bool SalvaRecord(const ImportiFissi& valori, const Variant& clientID, qint32 hWnd, bool& Cancel);
    // Without a row: every output 0 and false (the settlement then warns).
    bool GetImportiFissiLiquidazioneIva(Variant& PercCalcoloAcconto, Variant& ImportoMinAcconto,
                                        Variant& ImportoMinLiqIva);
    bool GetImportiFissiLiquidazioneIva2(Variant& PercMaggTrim, Variant& PercForfSemp);
};

} // namespace ravo
