// The movements that carry one asset's opening balances: purchase, charges,
// maintenance, revaluations, write-downs, the two depreciation funds spread year by
// year back to the purchase year, the sale (which marks the asset sold) and the
// reinvested gain; each balance that is not zero is one movement of one row.
#pragma once
#include "runtime/Variant.h"
#include <QString>
#include <array>

namespace ravo {
class clsCespiti;
class clsCespitiMovimenti;
}

namespace ravo::client {

// The entries of the opening-balance window, as it holds them.
struct DatiSaldiIniziali {
    QString anno;                    // the year before the first managed one
    QString codiceCespite;
    std::array<QString, 11> causali; // ordinary and accelerated depreciation, purchase, revaluation, write-down,
                                     // sale, maintenance, charges, the two fund variations, reinvested gain
    QString fornitore, serieAcquisto, numeroAcquisto, dataAcquisto;
    QString cliente, serieVendita, numeroVendita, dataVendita;
    std::array<double, 12> fisc{}, civ{};   // rows 0 to 11 of the two columns
    double vendita = 0;
};

// Writes the movements in one transaction (a savepoint inside the caller's), each
// numbered there; an error rolls all of them and the state back and reaches the
// caller. righe receives one line per movement (two for the sale), each ended by
// CR LF. Gives the movements written.
qint32 GeneraMovimentiSaldiIniziali(const DatiSaldiIniziali& d, clsCespitiMovimenti& movimenti, clsCespiti& cespiti,
                                    qint16 decimali, const Variant& clientID, qint32 hWnd, QString& righe);

} // namespace ravo::client
