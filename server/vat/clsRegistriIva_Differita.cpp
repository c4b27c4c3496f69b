// The deferred-VAT totals the settlement reads: from the journal for a period (the
// simulation) or from the progressives the final register prints stored.
#include "core/modComuniRavo.h"
#include "runtime/VbRuntime.h"
#include "vat/clsRegistriIva.h"

namespace ravo {

namespace {

// Deferred invoices (7) and their credit notes (8) of one register over the
// competence dates; credit notes and reversals negative; for purchases only the
// deductible part (a line whose code is gone counts in full).
Currency TotaleDifferita(const db::ConnectionPtr& cn, const char* tipoRegistro, bool deducibile, const QString& numero,
                         const QDate& da, const QDate& a) {
    const bool pg = cn->kind() == db::Kind::PostgreSQL;
    QString importo = QStringLiteral("CASE WHEN C.[TipoCausale] IN ('1', '8', '9', ';') THEN -P.[ImportoMovimento] "
                                     "ELSE P.[ImportoMovimento] END");
    if (deducibile)
        importo = QStringLiteral("(%1) * (1 - %2 / 100)")
                      .arg(importo, pg ? QStringLiteral("CAST(coalesce(I.[Percentuale indetraibilità], 0) AS numeric)")
                                       : QStringLiteral("coalesce(I.[Percentuale indetraibilità], 0)"));
    const Variant somma = cn->Scalar(
        QStringLiteral("SELECT round(sum(%1), 4) FROM [Prima Nota] P LEFT JOIN [Codici Iva] I ON I.[Codice IVA] = P.[CodiceIva] "
                       "LEFT JOIN [Causali Contabili] C ON C.[CodiceCausale] = P.[CodiceCausale] "
                       "WHERE P.[DataCompetenza] >= ? AND P.[DataCompetenza] < ? AND P.[TipoRigaIvaNormale] = 'I' "
                       "AND P.[TipoRegistroIva] = '%2' AND P.[NumRegistroIva] = ? AND C.[TipoCausale] IN ('7', '8')")
            .arg(importo, QLatin1String(tipoRegistro)),
        {Variant(da), Variant(a.addDays(1)), Variant(numero.trimmed())});
    return modComuniRavo::ConvertiInCurrency(somma);
}

Currency TotaleProgressivi(const db::ConnectionPtr& cn, const char* tipoRegistro, const Variant& indTipoRecord,
                           const Variant& numero) {
    return modComuniRavo::ConvertiInCurrency(cn->Scalar(
        QStringLiteral("SELECT round(sum([IVA]), 4) FROM [Progressivi Registri Iva] WHERE [IndicatoreFisso] = 'PI' "
                       "AND [IndTipoRecord] = ? AND [TipoRegistroIva] = '%1' AND [NumRegistroIva] = ? AND [CodiceIva] <> '00'")
            .arg(QLatin1String(tipoRegistro)),
        {Variant(vb::Trim(indTipoRecord)), Variant(vb::Trim(numero))}));
}

} // namespace

Currency clsRegistriIva::GetTotaliIvaDifferitaVenditeSim(const db::ConnectionPtr& cnLiq, const QString& avar_NumeroRegistro,
                                                         const QDate& daData, const QDate& aData, const QString&) {
    return TotaleDifferita(cnLiq, "1", false, avar_NumeroRegistro, daData, aData);
}

Currency clsRegistriIva::GetTotaliIvaDifferitaAcquistiSim(const db::ConnectionPtr& cnLiq, const QString& avar_NumeroRegistro,
                                                          const QDate& daData, const QDate& aData, const QString&) {
    return TotaleDifferita(cnLiq, "2", true, avar_NumeroRegistro, daData, aData);
}

Currency clsRegistriIva::GetTotaliIvaDifferitaVenditeBol(const db::ConnectionPtr& cnLiq, const Variant& avar_IndTipoRecord,
                                                         const Variant& avar_NumRegistroIva) {
    return TotaleProgressivi(cnLiq, "7", avar_IndTipoRecord, avar_NumRegistroIva);
}

Currency clsRegistriIva::GetTotaliIvaDifferitaAcquistiBol(const db::ConnectionPtr& cnLiq, const Variant& avar_IndTipoRecord,
                                                          const Variant& avar_NumRegistroIva) {
    return TotaleProgressivi(cnLiq, "9", avar_IndTipoRecord, avar_NumRegistroIva);
}

} // namespace ravo
