// Effect lists and warehouse causals of the sibling product.
#include "duedates/clsDistinteEffetti.h"
#include "db/Recordset.h"
#include "runtime/VbRuntime.h"

namespace ravo {

namespace {
QString testo(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::AsText(v).trimmed(); }
} // namespace

// The number goes through text first: " 12 " becomes 12, while Null, blank or non-numeric text
// fails the conversion and returns False without a query.
bool clsDistinteEffetti::GetSottocontoBanca(const Variant& Numero_progressivo, QString& SottocontoBanca) {
    const QString t = testo(Numero_progressivo);
    bool numero = false;
    const double n = t.toDouble(&numero);
    // Cleared ahead of both early returns, so a False never leaves an account from an earlier call
    // in the caller's string.
    SottocontoBanca.clear();
    if (!numero) return false;
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT d.[SottocontoBanca] FROM [Distinte] d INNER JOIN [Distinte Righe] r "
                           "ON r.[Numero Distinta] = d.[Numero Distinta] WHERE r.[Numero Progressivo] = ? LIMIT 1"),
            cn, db::LockType::ReadOnly, {Variant(n)});
    if (rs.Eof()) return false;
    SottocontoBanca = testo(rs.Fields(0).Value());
    return true;
}

bool clsDistinteEffetti::AzzeraArchivio() {
    cn->BeginTrans();
    try {
        cn->Execute(QStringLiteral("DELETE FROM [Distinte]"));
        cn->Execute(QStringLiteral("DELETE FROM [Distinte Righe]"));
        cn->CommitTrans();
    } catch (...) {
        cn->RollbackTrans();
        // The error goes on to the caller after the rollback, so False is never returned; True
        // also comes back when both tables were already empty.
        throw;
    }
    return true;
}

QString clsCausaliMagazzino::GetControparteCausale(const Variant& codice_causale) {
    db::Recordset rs;
    // The code is trimmed before it is bound, and a Null one is searched as "", not as SQL NULL.
    rs.Open(QStringLiteral("SELECT [Controparte] FROM [Causali di Magazzino] WHERE [Codice Causale] = ?"), cn,
            db::LockType::ReadOnly, {Variant(testo(codice_causale))});
    if (rs.Eof()) return QStringLiteral("N");
    return testo(rs.Fields(0).Value());
}

} // namespace ravo
