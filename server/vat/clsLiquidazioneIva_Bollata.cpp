// clsLiquidazioneIva: the settlement of the printed registers. The run, the blocks,
// the summary and the box are the trial's; what differs is where the registers come
// from (every register with progressives, and those with receipts to apportion). A
// register the program printed final is settled from its lines of the period, as the
// trial is: its period progressives hold whatever months it was printed final for
// since the last settlement. Only one with no final print of the program (its
// progressives typed by the user) is settled from the "PI" rows of [Progressivi
// Registri Iva] of the period ("D") or of the year ("R"), and the receipts to
// apportion of [Corrispettivi Ventilazione].
#include "clsLiquidazioneIva.h"
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "db/Recordset.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "vat/clsProgressiviIva.h"

namespace ravo {

namespace mcs = modComuniRavo;

std::vector<clsLiquidazioneIva::Registro> clsLiquidazioneIva::ElencoRegistriIvaBollata(bool annuale) {
    // No period condition: a register with any progressive row is listed; its
    // section reads only the rows of the run's kind.
    const QString sql =
        QStringLiteral("SELECT [TipoRegistroIva], [NumRegistroIva] FROM (SELECT [TipoRegistroIva], [NumRegistroIva] "
                       "FROM [Progressivi Registri Iva] WHERE [TipoRegistroIva] <> '4' "
                       "UNION ALL SELECT '4' AS [TipoRegistroIva], [NumRegistriCorrisp] AS [NumRegistroIva] "
                       "FROM [Corrispettivi Ventilazione] WHERE %1 <> 0) r "
                       "GROUP BY [TipoRegistroIva], [NumRegistroIva] "
                       "ORDER BY coalesce([TipoRegistroIva], ''), coalesce([NumRegistroIva], '')")
            .arg(annuale ? QStringLiteral("coalesce([CorrispettiviAnno], 0)") : QStringLiteral("coalesce([CorrispettiviPeriodo], 0)"));
    std::vector<Registro> elenco;
    db::Recordset rs;
    rs.Open(sql, cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        const auto testo = [&](int i) {
            const Variant& v = rs.Fields(i).Value();
            return v.isNull() ? QString() : vb::AsText(v).trimmed();
        };
        elenco.push_back({testo(0), testo(1)});
    }
    return elenco;
}

bool clsLiquidazioneIva::StampatoSuBollato(const Registro& r) {
    const Variant data =
        cn->Scalar(QStringLiteral("SELECT [DataUltimaStampaBollato] FROM [Progressivi Registri Iva] WHERE "
                                  "[IndicatoreFisso] = 'P2' AND [IndTipoRecord] = 'R' AND [TipoRegistroIva] = ? AND "
                                  "[NumRegistroIva] = ? AND [CodiceIva] = '00'"),
                   {Variant(r.tipo), Variant(r.numero)});
    return !data.isNull() && !data.isEmpty() && data.isDate() && data.toDate().date().isValid();
}

// A register's totals per VAT code from its progressives of the run's kind (code
// "00", the register-level row, left out), in the columns the blocks read.
void clsLiquidazioneIva::TotaliDaiProgressivi(const QString& tabella, int tipo, const QString& numero, bool acquisti) {
    modRavoServer::EliminaTabella(cn, m_prefisso + tabella);
    const QString importi =
        acquisti ? QStringLiteral("round(sum(p.[Imponibile]), 4) AS [TotaleImponibile], round(sum(p.[IVA]), 4) AS "
                                  "[TotaleImposta], 0 AS [Indeducibile]")
                 : QStringLiteral("round(sum(p.[Imponibile]), 4) AS [SommadiImponibileRigo], round(sum(p.[IVA]), 4) AS "
                                  "[SommadiImposta]");
    // The values are literals: a table made from a query takes no bound parameters on the server kind.
    cn->Execute(QStringLiteral("CREATE TEMP TABLE [%1%2] AS SELECT p.[CodiceIva] AS [CodiceIva], c.[Aliquota] AS [Aliquota], "
                               "'' AS [TipoCausale], %3 FROM [Progressivi Registri Iva] p LEFT JOIN [Codici Iva] c "
                               "ON p.[CodiceIva] = c.[Codice Iva] WHERE p.[IndicatoreFisso] = 'PI' AND p.[IndTipoRecord] = %4 "
                               "AND p.[TipoRegistroIva] = %5 AND p.[NumRegistroIva] = %6 AND p.[CodiceIva] <> '00' "
                               "GROUP BY p.[CodiceIva], c.[Aliquota]")
                    .arg(m_prefisso, tabella, importi, mcs::TestoSQL(Variant(m_indTipoRecord)),
                         mcs::TestoSQL(Variant(QString::number(tipo))), mcs::TestoSQL(Variant(numero))));
}

void clsLiquidazioneIva::SezioneRegistroFattureBollata(int tipo, const QString& numero,
                                                      ParametriLiquidazioneSimulazione& p) {
    RegistriIvaLiquidazione& R = *p.objRegistriIva;
    QString tabella;
    switch (tipo) {
    case 1:
        TotaleIvaDifferitaVendite += R.GetTotaliIvaDifferitaVenditeBol(cn, m_indTipoRecord, numero);
        tabella = QStringLiteral("Registro iva vendite totali");
        break;
    case 6: tabella = QStringLiteral("Registro iva differita vendite totali"); break;
    case 2:
        TotaleIvaDifferitaAcquisti += R.GetTotaliIvaDifferitaAcquistiBol(cn, m_indTipoRecord, numero);
        tabella = QStringLiteral("Registro iva acquisti totali");
        break;
    case 8: tabella = QStringLiteral("Registro iva differita acquisti totali"); break;
    default: return;
    }
    TotaliDaiProgressivi(tabella, tipo, numero, tipo == 2 || tipo == 8);
    BloccoRegistroFatture(tipo, numero, tabella, R);
}

void clsLiquidazioneIva::SezioneCorrispettiviBollata(int tipo, const QString& numero,
                                                    ParametriLiquidazioneSimulazione& p) {
    RegistriIvaLiquidazione& R = *p.objRegistriIva;
    if (tipo == 3) {
        TotaliDaiProgressivi(QStringLiteral("Registro iva corrispettivi scorporo totali"), 3, numero, false);
        BloccoScorporo(numero, R);
        return;
    }
    if (tipo != 4) return;
    if (!p.objProgressiviIVA) throw RuntimeError(91, QStringLiteral("Variabile oggetto non impostata"));
    R.MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneBol(cn, m_prefisso, *p.objProgressiviIVA, numero,
                                                                        p.avar_Mese);
    Currency periodo, anno;
    p.objProgressiviIVA->GetProgressivoVentilazione(Variant(numero), periodo, anno);
    BloccoVentilazione(numero, m_indTipoRecord == QLatin1String("R") ? anno : periodo, R);
}

} // namespace ravo
