// Helpers shared by the company set-up services (see SetupUtil.h).
#include "SetupUtil.h"
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"

namespace ravo::setup {

// Gives the set-up services their common steps on recordsets and Variants: reading a field as
// display text, opening a whole table, building a key condition, and reading flags or small
// integers with a fallback.
QString TestoFormattato(db::Recordset& rs, const QString& colonna, const QString& predefinito) {
    QString def = predefinito;
    return vb::AsText(modComuniRavo::GetValoreCampoFormattato(rs.Fields(colonna), def));
}

void ApriTabella(db::Recordset& rs, const db::ConnectionPtr& cn, const QString& tabella, bool aggiornabile) {
    rs.Open(QStringLiteral("SELECT [%1].* FROM [%1]").arg(tabella), cn,
            aggiornabile ? db::LockType::Optimistic : db::LockType::ReadOnly);
}

void CondizioneTesto(QString& where, std::vector<Variant>& params, const QString& colonna, const Variant& valore) {
    // The caller passes the same where and params for each key part. After an empty part and then
    // "A", the clause holds two tests but params one value, matching its single question mark.
    if (!where.isEmpty()) where += QStringLiteral(" AND");
    const QString testo = vb::AsText(valore);
    if (testo.isEmpty()) {
        where += QStringLiteral(" ((%1)='' OR (%1) IS NULL)").arg(colonna);
    } else {
        where += QStringLiteral(" ((%1)=?)").arg(colonna);
        params.emplace_back(testo);
    }
}

bool LeggiFlag(const Variant& v, bool fallback) {
    if (v.isNull() || v.isEmpty()) return fallback;
    if (v.isString()) {
        if (!vb::IsNumeric(v)) return fallback;
        // Val stops at a comma, so "0,5" would read as 0 and clear the flag; with a point it gives
        // 0.5, hence true.
        return vb::Val(QString(*v.get<QString>()).replace(u',', u'.')) != 0;
    }
    if (v.isNumber()) return v.toDouble() != 0;
    return fallback;
}

qint16 LeggiIntero16(const Variant& v, qint16 fallback) {
    if (v.isNull() || v.isEmpty()) return fallback;
    // A RuntimeError raised by the conversion ends in the fallback, not in the caller.
    try {
        if (v.isString() && !vb::IsNumeric(v)) return fallback;
        return v.toInteger();
    } catch (const RuntimeError&) {
        return fallback;
    }
}

} // namespace ravo::setup
