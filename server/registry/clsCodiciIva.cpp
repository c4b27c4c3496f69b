// VAT codes: reduction of a code, exemption flag and rate.
#include "registry/clsCodiciIva.h"
#include "core/modComuniRavo.h"
#include "db/Recordset.h"
#include "runtime/VbRuntime.h"

namespace ravo {

QString clsCodiciIva::GetCodiceIVAPuro(const Variant& CodiceIva) {
    if (CodiceIva.isNull() || CodiceIva.isEmpty()) return QString();
    const QString codice = vb::AsText(CodiceIva);
    if (codice.size() == 3) {
        const QChar c = codice.at(0);
        if (c == QLatin1Char('0') || c == QLatin1Char('8') || c == QLatin1Char('9'))
            return vb::Format(Variant(codice.mid(1)), QStringLiteral("000"));
        return codice;
    }
    return vb::Format(CodiceIva, QStringLiteral("000"));
}

bool clsCodiciIva::IsCodiceIVAEsente(const QString& CodiceIva) {
    const QString puro = GetCodiceIVAPuro(Variant(CodiceIva));
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [Flag Fatture Esenti] FROM [Codici Iva] WHERE [Codice IVA] = ?"), cn,
            db::LockType::ReadOnly, {Variant(puro)});
    bool esente = false;
    if (!rs.Eof())
        esente = vb::AsText(modComuniRavo::GetValoreCampo(rs.Fields(0), Variant(QStringLiteral("0")))) ==
                 QLatin1String("1");
    rs.Close();
    return esente;
}

Variant clsCodiciIva::GetAliquotaIva(const Variant& CodiceIva) {
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [Aliquota] FROM [Codici Iva] WHERE [Codice IVA] = ?"), cn, db::LockType::ReadOnly,
            {Variant(vb::AsText(CodiceIva))});
    Variant r(0);
    if (!rs.Eof()) r = Variant(modComuniRavo::ConvertiInCurrency(rs.Fields(0).Value()));
    rs.Close();
    return r;
}

} // namespace ravo
