// The faults a COMMIT whose outcome its mark tells may meet on its way (a write outside a
// transaction, a transaction in one flight): its answer held and the wait cancelled or the
// connection cut (saved), its text held on its way and the same (not saved), its backend
// ended before it arrives (not saved). One table for the data layer's tests and for the
// services that save in one flight.
#pragma once
#include "Staffetta.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include <vector>

namespace ravo::test {

enum class GuastoCommit { Annulla, Taglia, Termina };

struct CasoGuastoCommit {
    const char* nome;
    Staffetta::Azione azione;
    GuastoCommit guasto;
    db::EsitoSalvataggio atteso;
    db::CausaErrore causa; // when not saved
};

inline std::vector<CasoGuastoCommit> CasiGuastoCommit() {
    using A = Staffetta::Azione;
    using E = db::EsitoSalvataggio;
    return {
        {"risposta trattenuta, annullata", A::TrattieniRisposta, GuastoCommit::Annulla, E::Salvato, {}},
        {"risposta trattenuta, connessione tagliata", A::TrattieniRisposta, GuastoCommit::Taglia, E::Salvato, {}},
        {"invio trattenuto, annullato", A::Trattieni, GuastoCommit::Annulla, E::NonSalvato,
         db::CausaErrore::AttesaAnnullata},
        {"invio trattenuto, connessione tagliata", A::Trattieni, GuastoCommit::Taglia, E::NonSalvato,
         db::CausaErrore::ConnessionePersa},
        {"processo terminato prima dell'arrivo", A::Chiama, GuastoCommit::Termina, E::NonSalvato,
         db::CausaErrore::ConnessionePersa},
    };
}

} // namespace ravo::test
