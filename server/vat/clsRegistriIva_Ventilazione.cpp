// The apportionment of the receipts of a register with apportionment over the VAT
// codes, in proportion to the purchases of goods for resale of each code: from the
// journal of the year to date (simulation) or from the stored purchase pool and
// receipts (trial and final settlement). One work table row per code; each share,
// its taxable amount and its VAT rounded once to the amount decimals, so the rows
// printed add up to the totals settled.
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "runtime/VbRuntime.h"
#include "vat/clsProgressiviIva.h"
#include "vat/clsRegistriIva.h"
#include <cmath>
#include <vector>

namespace ravo {

using LT = schema::LogicalType;

const QString clsRegistriIva::TabellaVentilazioneTotali = QStringLiteral("Registro iva corrispettivi ventilazione totali");

namespace {

struct GruppoAcquisti {
    Variant codice;
    double aliquota;
    Currency base;
};

// The code a purchase counts under: the one its code names for the apportionment
// when that exists, else its own. I is the purchase's code, V the named one.
const QString kCodiceVentilato = QStringLiteral(
    "CASE WHEN V.[Codice IVA] IS NOT NULL AND rtrim(coalesce(I.[Codice IVA ventilare], '')) <> '' "
    "THEN V.[Codice IVA] ELSE %1 END");
const QString kAliquotaVentilata = QStringLiteral(
    "CASE WHEN V.[Codice IVA] IS NOT NULL AND rtrim(coalesce(I.[Codice IVA ventilare], '')) <> '' "
    "THEN V.[Aliquota] ELSE I.[Aliquota] END");

std::vector<GruppoAcquisti> LeggiGruppi(const db::ConnectionPtr& cn, const QString& sql, const std::vector<Variant>& valori) {
    std::vector<GruppoAcquisti> gruppi;
    db::Recordset rs;
    rs.Open(sql, cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, valori);
    for (; !rs.Eof(); rs.MoveNext())
        gruppi.push_back({rs.Fields(0).Value(), modComuniRavo::ConvertiInDouble(rs.Fields(1).Value()),
                          modComuniRavo::ConvertiInCurrency(rs.Fields(2).Value())});
    return gruppi;
}

void RicreaTabella(const db::ConnectionPtr& cn, const QString& tabella) {
    modRavoServer::EliminaTemporanea(cn, tabella);
    modRavoServer::CreaTemporanea(cn, tabella,
                                  {{"CodiceIVA", LT::Text, 3},
                                   {"Aliquota", LT::Double, 0},
                                   {"SommadiImponibileRigo", LT::Double, 0},
                                   {"SommadiImposta", LT::Double, 0},
                                   {"ProgressivoImponibile", LT::Double, 0},
                                   {"ProgressivoImposta", LT::Double, 0},
                                   {"BaseVentilazione", LT::Double, 0}});
}

// Share = R × B ÷ T (0 when T is 0), taken as a gross amount at the code's rate:
// taxable = share ÷ (1 + rate ÷ 100), VAT = share − taxable. The group of the
// largest base takes what the others leave of R, so the shares add up to the receipts.
void Ventila(clsRegistriIva& r, const db::ConnectionPtr& cn, const QString& prefisso, const Currency& corrispettivi,
             const std::vector<GruppoAcquisti>& gruppi) {
    const int decimali = modComuniRavo::DecimaliImporto(Variant(), cn);
    Currency totale;
    size_t maggiore = 0;
    for (size_t i = 0; i < gruppi.size(); ++i) {
        totale += gruppi[i].base;
        if (gruppi[i].base > gruppi[maggiore].base) maggiore = i;
    }
    std::vector<Currency> quote(gruppi.size());
    if (!totale.isZero()) {
        Currency ripartito;
        for (size_t i = 0; i < gruppi.size(); ++i) {
            if (i == maggiore) continue;
            quote[i] = ExactAmount(corrispettivi).timesRatio(gruppi[i].base.raw(), totale.raw()).round(decimali);
            ripartito += quote[i];
        }
        quote[maggiore] = corrispettivi - ripartito;
    }
    for (size_t i = 0; i < gruppi.size(); ++i) {
        const auto& g = gruppi[i];
        const Currency imponibile = ExactAmount(quote[i]).withoutVat(Currency::fromDouble(g.aliquota)).round(decimali);
        const Currency imposta = quote[i] - imponibile;
        r.SalvaRecordRegistroIvaCorrispettiviVentilazioneTotali(cn, prefisso, g.codice, g.aliquota, imponibile.toDouble(),
                                                                imposta.toDouble(), 0, 0, g.base.toDouble());
    }
}

} // namespace

Currency clsRegistriIva::GetCorrispettiviPeriodo(const db::ConnectionPtr& cnLiq, const QString& avar_PrefissoTabelleTmp) {
    const Variant somma = cnLiq->Scalar(QStringLiteral("SELECT sum([TotaleDocumento]) FROM [%1]")
                                            .arg(avar_PrefissoTabelleTmp + TabellaVentilazioneCorpo));
    return Currency::fromDouble(modComuniRavo::ConvertiInDouble(somma));
}

bool clsRegistriIva::MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneSim(
    const db::ConnectionPtr& cnLiq, const QString& avar_PrefissoTabelleTmp, const QDate& aData,
    const QString& avar_NumeroRegistro) {
    const QDate inizioAnno(aData.year(), 1, 1);
    RicreaTabella(cnLiq, avar_PrefissoTabelleTmp + TabellaVentilazioneTotali);
    const Currency corrispettivi = GetCorrispettiviPeriodo(cnLiq, avar_PrefissoTabelleTmp);
    // The year's purchase invoices and credit notes of goods for resale recorded on
    // the purchases register of the receipts register's number.
    const QString segno = QStringLiteral("CASE WHEN C.[TipoCausale] IN ('1', '3', '6', '8', '9', ';') THEN -1 ELSE 1 END");
    const auto gruppi = LeggiGruppi(
        cnLiq,
        QStringLiteral("SELECT q.[Codice], q.[Aliquota], round(sum(q.[Importo]), 4) FROM (SELECT %1 AS [Codice], "
                       "%2 AS [Aliquota], %3 * (coalesce(P.[Imponibile], 0) + coalesce(P.[ImportoMovimento], 0)) AS [Importo] "
                       "FROM [Prima Nota] P INNER JOIN [Codici Iva] I ON I.[Codice IVA] = P.[CodiceIva] "
                       "INNER JOIN [Causali Contabili] C ON C.[CodiceCausale] = P.[CodiceCausale] "
                       "LEFT JOIN [Codici Iva] V ON V.[Codice IVA] = I.[Codice IVA ventilare] "
                       "WHERE P.[DataCompetenza] >= ? AND P.[DataCompetenza] < ? AND P.[TipoRegistroIva] = '2' "
                       "AND C.[TipoCausale] IN ('5', '6') AND I.[Flag Monte Acquisti] <> 0 AND P.[NumRegistroIva] = ? "
                       "AND P.[TipoRigaIvaNormale] = 'I') q GROUP BY q.[Codice], q.[Aliquota] ORDER BY q.[Codice]")
            .arg(kCodiceVentilato.arg(QStringLiteral("P.[CodiceIva]")), kAliquotaVentilata, segno),
        {Variant(inizioAnno), Variant(aData.addDays(1)), Variant(avar_NumeroRegistro.trimmed())});
    Ventila(*this, cnLiq, avar_PrefissoTabelleTmp, corrispettivi, gruppi);
    return true;
}

bool clsRegistriIva::SalvaRecordRegistroIvaCorrispettiviVentilazioneTotali(
    const db::ConnectionPtr& cnLiq, const QString& avar_PrefissoTabelleTmp, const Variant& CodiceIva, double aliquota,
    double sommadiImponibileRigo, double sommadiImposta, double progressivoImponibile, double progressivoImposta,
    double baseVentilazione) {
    const QString tabella = avar_PrefissoTabelleTmp + TabellaVentilazioneTotali;
    const std::vector<Variant> importi = {Variant(aliquota),           Variant(sommadiImponibileRigo),
                                          Variant(sommadiImposta),     Variant(progressivoImponibile),
                                          Variant(progressivoImposta), Variant(baseVentilazione)};
    std::vector<Variant> valori = importi;
    valori.push_back(CodiceIva);
    const long mosse = cnLiq->Execute(QStringLiteral("UPDATE [%1] SET [Aliquota] = ?, [SommadiImponibileRigo] = ?, "
                                                     "[SommadiImposta] = ?, [ProgressivoImponibile] = ?, "
                                                     "[ProgressivoImposta] = ?, [BaseVentilazione] = ? WHERE [CodiceIVA] = ?")
                                          .arg(tabella),
                                      valori);
    if (mosse == 0) {
        valori = {CodiceIva};
        valori.insert(valori.end(), importi.begin(), importi.end());
        cnLiq->Execute(QStringLiteral("INSERT INTO [%1] ([CodiceIVA], [Aliquota], [SommadiImponibileRigo], [SommadiImposta], "
                                      "[ProgressivoImponibile], [ProgressivoImposta], [BaseVentilazione]) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?)")
                           .arg(tabella),
                       valori);
    }
    return true;
}

bool clsRegistriIva::MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneBol(
    const db::ConnectionPtr& cnLiq, const QString& avar_PrefissoTabelleTmp, clsProgressiviIva& objProgressiviIVA,
    const QString& avar_NumeroRegistro, const Variant& avar_Mese) {
    RicreaTabella(cnLiq, avar_PrefissoTabelleTmp + TabellaVentilazioneTotali);
    Currency periodo, anno;
    objProgressiviIVA.GetProgressivoVentilazione(Variant(avar_NumeroRegistro), periodo, anno);
    const double mese = modComuniRavo::ConvertiInDouble(avar_Mese);
    Currency corrispettivi;
    if (mese == std::floor(mese) && mese >= 1 && mese <= 12)
        corrispettivi = periodo;
    else if (mese == 13)
        corrispettivi = anno;
    // The whole pool, whatever its register: rows of one apportionment code add up
    // into one group, so the shares still add up to the receipts. A pool code no
    // longer in the VAT codes counts at rate 0.
    const auto gruppi = LeggiGruppi(
        cnLiq,
        QStringLiteral("SELECT q.[Codice], q.[Aliquota], round(sum(q.[Importo]), 4) FROM (SELECT %1 AS [Codice], "
                       "%2 AS [Aliquota], coalesce(M.[ImportoMonteAcquisti], 0) AS [Importo] "
                       "FROM [Monte Acquisti Ventilazione] M LEFT JOIN [Codici Iva] I ON I.[Codice IVA] = M.[CodiceIva] "
                       "LEFT JOIN [Codici Iva] V ON V.[Codice IVA] = I.[Codice IVA ventilare]) q "
                       "GROUP BY q.[Codice], q.[Aliquota] ORDER BY q.[Codice]")
            .arg(kCodiceVentilato.arg(QStringLiteral("M.[CodiceIva]")), kAliquotaVentilata),
        {});
    Ventila(*this, cnLiq, avar_PrefissoTabelleTmp, corrispettivi, gruppi);
    return true;
}

} // namespace ravo
