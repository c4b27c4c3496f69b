// Places: the look-up of the town fields.
#include "registry/clsLocalita.h"
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "db/Recordset.h"

namespace ravo {

// Looks one place up by its ID, bound as a parameter, and hands the result back through the three
// reference arguments, so callers read those and not the returned Variant.
Variant clsLocalita::GetDatiLocalità(qint32 ID, Variant& Localita, Variant& Provincia, Variant& Cap) {
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [Localita].* FROM [Localita] WHERE [Localita].[ID] = ?"), modRavoServer::cnGlobale,
            db::LockType::ReadOnly, {Variant(ID)});
    const Variant vuoto{QString()};
    // Must be known before a field is read; without a row the arguments are overwritten too, so
    // nothing of an earlier look-up survives.
    const bool trovata = !rs.Eof();
    Localita = trovata ? modComuniRavo::GetValoreCampo(rs.Fields(QStringLiteral("Localita")), vuoto) : vuoto;
    Provincia = trovata ? modComuniRavo::GetValoreCampo(rs.Fields(QStringLiteral("Provincia")), vuoto) : vuoto;
    Cap = trovata ? modComuniRavo::GetValoreCampo(rs.Fields(QStringLiteral("Cap")), vuoto) : vuoto;
    return Variant();
}

} // namespace ravo
