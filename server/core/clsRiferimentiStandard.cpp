// The settings store over [Riferimenti Standard].
#include "core/clsRiferimentiStandard.h"
#include "core/modComuniRavo.h"
#include "db/Recordset.h"
#include "runtime/VbRuntime.h"

namespace ravo {

namespace {
// These column names are concatenated into the SQL, since an identifier cannot be a bound
// parameter. Pass only such constants as colonna; setting names and values are always bound.
const QString kBreve = QStringLiteral("[Valore riferimento]");
const QString kMemo = QStringLiteral("[Valore riferimento memo]");

// Null is tested before the text conversion so that it reaches the column as NULL, which leggi
// later answers with the caller's default.
Variant testoDaSalvare(const Variant& v) {
    if (v.isNull()) return Variant::null();
    return Variant(vb::AsText(v));
}
} // namespace

// An empty def means the caller gave no default, and it becomes the empty string.
Variant clsRiferimentiStandard::leggi(const QString& colonna, const Variant& nome, const Variant& def) {
    const Variant predefinito = def.isEmpty() ? Variant(QString()) : def;
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT ") + colonna + QStringLiteral(" FROM [Riferimenti Standard] WHERE [Nome riferimento] = ?"),
            cn, db::LockType::ReadOnly, {Variant(vb::AsText(nome))});
    // Starting from the default covers a missing row; the same default passed to GetValoreCampo
    // covers a row whose value is Null.
    Variant r = predefinito;
    if (!rs.Eof()) r = modComuniRavo::GetValoreCampo(rs.Fields(0), predefinito);
    rs.Close();
    return r;
}

// Insert and conflict branch both name just the one column in colonna, so storing a short value
// leaves the memo value of the same name as it was, and the reverse. The conflict clause relies on
// a unique key on [Nome riferimento].
bool clsRiferimentiStandard::scrivi(const QString& colonna, const Variant& nome, const Variant& valore) {
    // One statement: two workstations storing a name for the first time at once
    // both succeed, the later value staying, instead of the second one's insert
    // failing on the key.
    cn->Execute(QStringLiteral("INSERT INTO [Riferimenti Standard] ([Nome riferimento], ") + colonna +
                    QStringLiteral(") VALUES (?, ?) ON CONFLICT ([Nome riferimento]) DO UPDATE SET ") + colonna +
                    QStringLiteral(" = excluded.") + colonna,
                {Variant(vb::AsText(nome)), testoDaSalvare(valore)});
    return true;
}

// Tries the insert first and, when the name already exists, raises the value under a condition.
// With "41" stored and Numero 42, the insert adds nothing, 41 < 42 holds, "42" is written and the
// result is True; a second call with 42 changes no row and returns False.
bool clsRiferimentiStandard::AlzaRiferimentoNumerico(const Variant& NomeRiferimento, qint64 Numero) {
    const Variant chiave(vb::AsText(NomeRiferimento));
    const Variant testo(QString::number(Numero));
    if (cn->Execute(QStringLiteral("INSERT INTO [Riferimenti Standard] ([Nome riferimento], [Valore riferimento]) "
                                   "VALUES (?, ?) ON CONFLICT DO NOTHING"),
                    {chiave, testo}) > 0)
        return true;
    // PostgreSQL raises an error when it casts text that is not a number, so the pattern lets
    // through only 1 to 18 digits, which always fit a bigint.
    const QString numero = cn->kind() == db::Kind::PostgreSQL
        ? QStringLiteral("CASE WHEN TRIM([Valore riferimento]) ~ '^[0-9]{1,18}$' "
                         "THEN CAST(TRIM([Valore riferimento]) AS bigint) ELSE 0 END")
        : QStringLiteral("CAST(TRIM([Valore riferimento]) AS INTEGER)");
    // Numero is bound twice: as text for the column and as a number for the comparison, because as
    // text "9" would rank above "10". NULL < ? is never true, so a Null value needs its own test
    // to be replaced.
    return cn->Execute(QStringLiteral("UPDATE [Riferimenti Standard] SET [Valore riferimento] = ? "
                                      "WHERE [Nome riferimento] = ? AND (") + numero +
                           QStringLiteral(" < ? OR [Valore riferimento] IS NULL)"),
                       {testo, chiave, Variant(Numero)}) > 0;
}

Variant clsRiferimentiStandard::GetRiferimentoStandard(const Variant& NomeRiferimento, const Variant& Default) {
    return leggi(kBreve, NomeRiferimento, Default);
}

Variant clsRiferimentiStandard::GetRiferimentoStandardMemo(const Variant& NomeRiferimento, const Variant& Default) {
    return leggi(kMemo, NomeRiferimento, Default);
}

bool clsRiferimentiStandard::SetRiferimentoStandard(const Variant& NomeRiferimento, const Variant& ValoreRiferimento) {
    return scrivi(kBreve, NomeRiferimento, ValoreRiferimento);
}

bool clsRiferimentiStandard::SetRiferimentoStandardMemo(const Variant& NomeRiferimento,
                                                        const Variant& ValoreRiferimento) {
    return scrivi(kMemo, NomeRiferimento, ValoreRiferimento);
}

} // namespace ravo
