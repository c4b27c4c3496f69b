// Small steps the fixed-asset services share.
#include "assets/CespitiComune.h"
#include "core/modComuniRavo.h"
#include "db/Recordset.h"
#include "runtime/VbRuntime.h"

namespace ravo::cespiti {

// Reads the statement once, forward, and makes one list entry from the first two columns of each
// row, taken by position; the list is not cleared first.
bool CaricaCodiciInLista(const db::ConnectionPtr& cn, const QString& sql, modRavoServer::Lista& lista) {
    db::Recordset rs;
    rs.Open(sql, cn, db::CursorType::ForwardOnly);
    const Variant vuoto{QString()};
    bool aggiunte = false;
    for (; !rs.Eof(); rs.MoveNext()) {
        // The separating blank is always added, so a Null description still leaves it after the
        // code.
        lista.AddItem(vb::AsText(modComuniRavo::GetValoreCampo(rs.Fields(0), vuoto)) + QLatin1Char(' ') +
                      vb::AsText(modComuniRavo::GetValoreCampo(rs.Fields(1), vuoto)));
        aggiunte = true;
    }
    return aggiunte;
}

} // namespace ravo::cespiti
