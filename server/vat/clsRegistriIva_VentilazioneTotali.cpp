// The apportionment of the receipts of a register with apportionment over the VAT
// codes of the resale purchases, for the settlement: from the journal (trial) or
// from the stored pool and receipts (runs from the progressives).
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "runtime/VbRuntime.h"
#include "vat/clsProgressiviIva.h"
#include "vat/clsRegistriIva.h"
#include <vector>

namespace ravo {

using LT = schema::LogicalType;

namespace {

// One row of the apportionment: an apportionment code, its percentage rate and the purchases
// counted under it. LeggiGruppi fills it by position, so the order of the fields is part of its
// contract.
struct Gruppo {
    Variant codice;
    double aliquota = 0;
    double base = 0;
};

// A purchase counts under the code its own code names for apportionment when that
// code exists, else under its own code and rate.
const QString kCodiceVentilare =
    QStringLiteral("CASE WHEN coalesce(V.[Codice IVA], '') <> '' THEN V.[Codice IVA] ELSE I.[Codice IVA] END");
// Makes the same test as the code expression, so a code and its rate come from the same VAT code
// row. For a pool code absent from the VAT codes both sources are null, and LeggiGruppi then reads
// the rate as 0.
const QString kAliquotaVentilare =
    QStringLiteral("CASE WHEN coalesce(V.[Codice IVA], '') <> '' THEN V.[Aliquota] ELSE I.[Aliquota] END");

// Starts the run from an empty table, so codes left by an earlier run under the same prefix cannot
// mix with the new shares. Both settlement methods call it before they save a row.
void RicreaTabella(const db::ConnectionPtr& cn, const QString& tabella) {
    modRavoServer::EliminaTemporanea(cn, tabella);
    modRavoServer::CreaTemporanea(cn, tabella,
                                  {{"CodiceIva", LT::Text, 3},
                                   {"Aliquota", LT::Double, 0},
                                   {"SommadiImponibileRigo", LT::Double, 0},
                                   {"SommadiImposta", LT::Double, 0},
                                   {"ProgressivoImponibile", LT::Double, 0},
                                   {"ProgressivoImposta", LT::Double, 0},
                                   {"BaseVentilazione", LT::Double, 0}});
}

// Reads the columns by position: code, rate, base. A query passed here must select them in that
// order. No rows give an empty list, for which Ventila writes nothing.
std::vector<Gruppo> LeggiGruppi(const db::ConnectionPtr& cn, const QString& sql, const std::vector<Variant>& parametri) {
    std::vector<Gruppo> gruppi;
    db::Recordset rs;
    rs.Open(sql, cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, parametri);
    for (; !rs.Eof(); rs.MoveNext()) {
        const Variant a = rs.Fields(1).Value(), b = rs.Fields(2).Value();
        gruppi.push_back({rs.Fields(0).Value(), a.isNull() ? 0.0 : a.toDouble(), b.isNull() ? 0.0 : b.toDouble()});
    }
    return gruppi;
}

// Share = R x B / T (0 when T is 0), taxable = share / (1 + rate / 100), VAT =
// taxable x rate / 100; nothing rounded, the settlement formats what it prints.
void Ventila(clsRegistriIva& r, const db::ConnectionPtr& cn, const QString& prefisso, double corrispettivi,
             const std::vector<Gruppo>& gruppi) {
    // The whole total is needed before the first share can be worked out, hence two passes. Credit
    // notes can make a base negative: bases of 500 and -100 give a total of 400 and shares of 1.25
    // and -0.25 times the receipts.
    double totale = 0;
    for (const auto& g : gruppi) totale += g.base;
    for (const auto& g : gruppi) {
        // With receipts of 1220 and bases of 300 at 22% and 100 at 10%, the shares are 915 and
        // 305. The first splits into 750 taxable and 165 VAT, the second into about 277.27 and
        // 27.73. A total of 0 still writes the rows, with zero amounts beside their bases.
        const double quota = totale == 0 ? 0.0 : corrispettivi * g.base / totale;
        const double imponibile = quota / (g.aliquota / 100 + 1);
        const double imposta = imponibile * g.aliquota / 100;
        // The two zeros are the progressive columns, which the apportionment does not work out.
        r.SalvaRecordRegistroIvaCorrispettiviVentilazioneTotali(cn, prefisso, g.codice, g.aliquota, imponibile, imposta, 0,
                                                                0, g.base);
    }
}

} // namespace

// Adds up the documents in the register's body table, which must already have been built under the
// same prefix. The receipts therefore cover whatever period that table was made for.
Currency clsRegistriIva::GetCorrispettiviPeriodo(const db::ConnectionPtr& cnLiq, const QString& avar_PrefissoTabelleTmp) {
    return modComuniRavo::ConvertiInCurrency(
        cnLiq->Scalar(QStringLiteral("SELECT round(sum([TotaleDocumento]), 4) FROM [%1]")
                          .arg(avar_PrefissoTabelleTmp + TabellaVentilazioneCorpo)));
}

// Keeps one row per code: it updates first and inserts when the update touched no row. A second
// call for the same code replaces the amounts and does not add to them.
bool clsRegistriIva::SalvaRecordRegistroIvaCorrispettiviVentilazioneTotali(
    const db::ConnectionPtr& cnLiq, const QString& avar_PrefissoTabelleTmp, const Variant& CodiceIva, double aliquota,
    double sommadiImponibileRigo, double sommadiImposta, double progressivoImponibile, double progressivoImposta,
    double baseVentilazione) {
    const QString tabella = avar_PrefissoTabelleTmp + TabellaVentilazioneTotali;
    const Variant codice(vb::AsText(CodiceIva));
    // The code goes last because the UPDATE has it in its WHERE clause; the INSERT names its
    // columns in the same order, so one list serves both statements.
    const std::vector<Variant> valori{Variant(aliquota),         Variant(sommadiImponibileRigo),
                                      Variant(sommadiImposta),   Variant(progressivoImponibile),
                                      Variant(progressivoImposta), Variant(baseVentilazione),
                                      codice};
    if (cnLiq->Execute(QStringLiteral("UPDATE [%1] SET [Aliquota] = ?, [SommadiImponibileRigo] = ?, [SommadiImposta] = ?, "
                                      "[ProgressivoImponibile] = ?, [ProgressivoImposta] = ?, [BaseVentilazione] = ? "
                                      "WHERE [CodiceIva] = ?")
                           .arg(tabella),
                       valori) == 0)
        cnLiq->Execute(QStringLiteral("INSERT INTO [%1] ([Aliquota], [SommadiImponibileRigo], [SommadiImposta], "
                                      "[ProgressivoImponibile], [ProgressivoImposta], [BaseVentilazione], [CodiceIva]) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?)")
                           .arg(tabella),
                       valori);
    return true;
}

// Weighs the receipts of the body table by the purchases from 1 January to aData. The base is thus
// the year to date even when the receipts cover a shorter period.
bool clsRegistriIva::MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneSim(
    const db::ConnectionPtr& cnLiq, const QString& avar_PrefissoTabelleTmp, const QDate& aData,
    const Variant& avar_NumeroRegistro) {
    const QDate inizioAnno(aData.year(), 1, 1);
    RicreaTabella(cnLiq, avar_PrefissoTabelleTmp + TabellaVentilazioneTotali);
    const double corrispettivi = GetCorrispettiviPeriodo(cnLiq, avar_PrefissoTabelleTmp).toDouble();
    // The filter below admits causal types 5 and 6 alone, so here 5 adds and 6 subtracts: 1000 of
    // type 5 and 200 of type 6 leave a base of 800.
    const QString segno = QStringLiteral("CASE WHEN C.[TipoCausale] IN ('1', '3', '6', '8', '9', ';') THEN -1 ELSE 1 END");
    // The upper limit is the day after aData, excluded, so a time of day on the last date does not
    // drop a line: for 30 June the test is before 1 July. The inner joins leave out lines whose
    // VAT code or causal is missing, while the left join keeps codes that name no other.
    const auto letti = LeggiGruppi(
        cnLiq,
        QStringLiteral("SELECT %1, %2, round(sum(%3 * (coalesce(P.[Imponibile], 0) + coalesce(P.[ImportoMovimento], 0))), 4) "
                       "FROM [Prima Nota] P INNER JOIN [Codici Iva] I ON I.[Codice IVA] = P.[CodiceIva] "
                       "INNER JOIN [Causali Contabili] C ON C.[CodiceCausale] = P.[CodiceCausale] "
                       "LEFT JOIN [Codici Iva] V ON V.[Codice IVA] = I.[Codice IVA ventilare] "
                       "WHERE P.[DataCompetenza] >= ? AND P.[DataCompetenza] < ? AND P.[TipoRegistroIva] = '2' "
                       "AND C.[TipoCausale] IN ('5', '6') AND I.[Flag Monte Acquisti] <> 0 AND P.[NumRegistroIva] = ? "
                       "AND P.[TipoRigaIvaNormale] = 'I' GROUP BY 1, 2 ORDER BY 1, 2")
            .arg(kCodiceVentilare, kAliquotaVentilare, segno),
        {Variant(inizioAnno), Variant(aData.addDays(1)), Variant(vb::AsText(avar_NumeroRegistro))});
    Ventila(*this, cnLiq, avar_PrefissoTabelleTmp, corrispettivi, letti);
    return true;
}

// Takes both sides from stored figures, so neither the body table nor the journal is read. The
// code expression falls back on the pool's own code, which keeps a row whose code has no match in
// the VAT codes.
bool clsRegistriIva::MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneBol(
    const db::ConnectionPtr& cnLiq, const QString& avar_PrefissoTabelleTmp, clsProgressiviIva& objProgressiviIVA,
    const Variant& avar_NumeroRegistro, const Variant& avar_Mese) {
    RicreaTabella(cnLiq, avar_PrefissoTabelleTmp + TabellaVentilazioneTotali);
    Currency periodo, anno;
    objProgressiviIVA.GetProgressivoVentilazione(avar_NumeroRegistro, periodo, anno);
    // The month may arrive as a number or as text; null becomes 0, which selects no receipts.
    const int mese = avar_Mese.isNull() ? 0 : int(vb::Val(vb::AsText(avar_Mese)));
    // Month 6 takes the receipts of the period and 13 those of the year. With 0 or 14 the receipts
    // are 0, and the rows are still written with their bases.
    const double corrispettivi = mese >= 1 && mese <= 12 ? periodo.toDouble() : mese == 13 ? anno.toDouble() : 0.0;
    // The pool rows of one apportionment code, whatever receipts register they were
    // kept under, make one row: every one of them weighs in the total.
    const auto letti = LeggiGruppi(
        cnLiq,
        QStringLiteral("SELECT %1, %2, round(sum(M.[ImportoMonteAcquisti]), 4) FROM [Monte Acquisti Ventilazione] M "
                       "LEFT JOIN [Codici Iva] I ON I.[Codice IVA] = M.[CodiceIva] "
                       "LEFT JOIN [Codici Iva] V ON V.[Codice IVA] = I.[Codice IVA ventilare] "
                       "GROUP BY 1, 2 ORDER BY 1, 2")
            .arg(QStringLiteral("CASE WHEN coalesce(V.[Codice IVA], '') <> '' THEN V.[Codice IVA] ELSE M.[CodiceIva] END"),
                 kAliquotaVentilare),
        {});
    Ventila(*this, cnLiq, avar_PrefissoTabelleTmp, corrispettivi, letti);
    return true;
}

} // namespace ravo
