// clsCausaliCespiti: fixed-asset movement causals.
#include "clsCausaliCespiti.h"
#include "runtime/VbRuntime.h"

namespace ravo {

Variant clsCausaliCespiti::GetDescrizione(const Variant& codice, bool* Cancel,
                                         modRavoServer::Controllo* ControlloDaSelezionare) {
    const QString c = codice.isNull() || codice.isEmpty() ? QString() : vb::AsText(codice);
    if (c.isEmpty()) return Variant(QString());
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [Descrizione] FROM [Causali Cespiti] WHERE [Codice] = ?"), cn,
            db::LockType::ReadOnly, {Variant(c)});
    if (!rs.Eof()) {
        const Variant d = rs.Fields(QStringLiteral("Descrizione")).Value();
        return Variant(d.isNull() || d.isEmpty() ? QString() : vb::AsText(d).trimmed());
    }
    if (Cancel) modRavoServer::MsgCodiceInesistente(*Cancel, QStringLiteral("Causale Cespite"));
    if (ControlloDaSelezionare) modRavoServer::EvidenziaControllo(*ControlloDaSelezionare);
    return Variant(QString());
}

} // namespace ravo
