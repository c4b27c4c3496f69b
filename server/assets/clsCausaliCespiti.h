// clsCausaliCespiti: the fixed-asset movement causals ([Causali Cespiti]). So far
// only the description that the default-account references check a code with.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "runtime/Variant.h"

namespace ravo {

class clsCausaliCespiti {
public:
    db::ConnectionPtr cn;

    // The trimmed description, or "": for a non-empty code that is not stored,
    // warns "Codice inesistente." when Cancel is given and highlights the control
    // when one is given.
    Variant GetDescrizione(const Variant& codice, bool* Cancel = nullptr,
                           modRavoServer::Controllo* ControlloDaSelezionare = nullptr);
};

} // namespace ravo
