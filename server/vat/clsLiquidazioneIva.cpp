// clsLiquidazioneIva: the settlement's inputs.
#include "clsLiquidazioneIva.h"
#include "core/modComuniRavo.h"
#include "setup/clsImportiFissi.h"
#include "setup/clsProgAzienda.h"
#include "db/Recordset.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"

namespace ravo {

namespace {

const QString kTitolo = QStringLiteral("Liquidazione IVA");

// A missing row: the member's warning, its values 0, False.
bool Esito(bool riga, const QString& messaggio, std::initializer_list<Variant*> valori) {
    // With the row found the values just loaded stay as they are; the zeros below are for the
    // missing row only.
    if (riga) return true;
    Beep();
    // The pointer goes back to normal before the box opens, since the box holds the run until it
    // is answered.
    modComuniRavo::MousePointerDefault();
    MsgBox(messaggio, vbExclamation, kTitolo);
    // Zero rather than Empty, so that a caller going on after False reads numbers and no values of
    // an earlier load remain.
    for (Variant* v : valori) *v = Variant(qint16(0));
    return false;
}

} // namespace

bool clsLiquidazioneIva::CaricaProgressiviLiquidazioneIva(clsProgAzienda& objProgressiviAzienda) {
    // The service fills the members by position, so their order here must follow its parameters.
    // The list given to Esito has to name the same nine, or a missing row would leave one of them
    // uncleared.
    const bool riga = objProgressiviAzienda.GetProgressiviLiquidazioneIva(
        DebitoIvaAnnoPrec, ImpIVACalcoloAcconto, UltimaLiquidazioneIva, CreditoIVAInizioAnno, CreditoIVAInizioAnnoUt,
        CodIvaPerPrec, PlafondIvaIniziale, PlafondIvaResiduo, ValoreTotImpComp);
    return Esito(riga, QStringLiteral("Mancano i dati nell'archivio progressivi azienda."),
                 {&DebitoIvaAnnoPrec, &ImpIVACalcoloAcconto, &UltimaLiquidazioneIva, &CreditoIVAInizioAnno,
                  &CreditoIVAInizioAnnoUt, &CodIvaPerPrec, &PlafondIvaIniziale, &PlafondIvaResiduo, &ValoreTotImpComp});
}

bool clsLiquidazioneIva::Carica_ImportiFissi(clsImportiFissi& objImportiFissi) {
    const bool riga = objImportiFissi.GetImportiFissiLiquidazioneIva(PercCalcoloAcconto, ImportoMinAcconto, ImportoMinLiqIva);
    return Esito(riga, QStringLiteral("Mancano i dati nell'archivio importi fissi."),
                 {&PercCalcoloAcconto, &ImportoMinAcconto, &ImportoMinLiqIva});
}

// A load apart from Carica_ImportiFissi: a missing row here clears these two percentages and
// leaves the other three values alone.
bool clsLiquidazioneIva::Carica_ImportiFissi2(clsImportiFissi& objImportiFissi) {
    const bool riga = objImportiFissi.GetImportiFissiLiquidazioneIva2(PercMaggTrim, PercForfSemp);
    return Esito(riga, QStringLiteral("Mancano i dati nell'archivio importi fissi."), {&PercMaggTrim, &PercForfSemp});
}

bool clsLiquidazioneIva::PeriodoLiquidazione(const Variant& avar_Mese, const Variant& avar_Anno,
                                             const Variant& avar_RegimeIva, QDate& primoGiorno, QDate& ultimoGiorno) {
    // Cleared before any check, so each False below leaves both dates null, which
    // ElencoRegistriIva answers with an empty list.
    primoGiorno = ultimoGiorno = QDate();
    // The cast cuts decimals instead of rounding: 3.5 would count as month 3.
    const int mese = int(modComuniRavo::ConvertiInCurrency(avar_Mese).toDouble());
    const QString testoAnno = avar_Anno.isNull() || avar_Anno.isEmpty() ? QString() : vb::AsText(avar_Anno).trimmed();
    bool annoValido = testoAnno.size() == 4;
    // Length alone is not enough: "-202" has four characters and is refused here for its sign. A
    // Null year became empty text above and fails on length.
    for (const QChar c : testoAnno) annoValido = annoValido && c.isDigit();
    if (!annoValido) return false;
    const int anno = testoAnno.toInt();
    const QString regime = avar_RegimeIva.isNull() || avar_RegimeIva.isEmpty() ? QString() : vb::AsText(avar_RegimeIva).trimmed();
    // Tested before the regime, so the whole year is accepted whatever the regime holds: 13 with
    // 2024 gives 2024-01-01 to 2024-12-31.
    if (mese == 13) {
        primoGiorno = QDate(anno, 1, 1);
        ultimoGiorno = QDate(anno, 12, 31);
        return true;
    }
    if (mese < 1 || mese > 12 || (regime != QLatin1String("M") && regime != QLatin1String("T"))) return false;
    const QDate primoDelMese(anno, mese, 1);
    // A quarter is named by its last month: "T" with month 6 of 2024 starts on 2024-04-01, "M" on
    // 2024-06-01.
    primoGiorno = regime == QLatin1String("T") ? primoDelMese.addMonths(-2) : primoDelMese;
    // One day back from the first of the next month gives the right length for any month: February
    // 2024 ends on the 29th, and December passes through 2025-01-01 back to 2024-12-31.
    ultimoGiorno = primoDelMese.addMonths(1).addDays(-1);
    return true;
}

std::vector<clsLiquidazioneIva::Registro> clsLiquidazioneIva::ElencoRegistriIva(const QDate& primoGiorno,
                                                                                 const QDate& ultimoGiorno) {
    std::vector<Registro> elenco;
    if (!primoGiorno.isValid() || !ultimoGiorno.isValid()) return elenco;
    // The file kind: two ranges, each on its own indexed date column, each grouped on
    // its own, so the union merges a few rows instead of every line of the period. The
    // server kind reads both ranges in one scan (with its parallel workers over a
    // year) instead of two.
    const QString righe = QStringLiteral("([TipoRigaIvaNormale] = 'I' OR [TipoRegistroIva] = '4') "
                                         "GROUP BY [TipoRegistroIva], [NumRegistroIva]");
    // Null sorts differently between database engines; coalesce puts it with the empty text, so
    // the registers come in one order on both kinds. As text, "10" comes before "2".
    const QString ordine = QStringLiteral(" ORDER BY coalesce([TipoRegistroIva], ''), coalesce([NumRegistroIva], '')");
    // Both statements must keep four placeholders in the order from, to, from, to, because one
    // parameter list serves them. A register found by both dates still comes out once, through the
    // grouping or the union.
    const QString sql =
        cn->kind() == db::Kind::PostgreSQL
            ? QStringLiteral("SELECT [TipoRegistroIva], [NumRegistroIva] FROM [Prima Nota] WHERE (([DataCompetenza] >= ? "
                             "AND [DataCompetenza] < ?) OR ([DataCompetenzaIVA] >= ? AND [DataCompetenzaIVA] < ?)) AND ") +
                  righe + ordine
            : QStringLiteral("SELECT [TipoRegistroIva], [NumRegistroIva] FROM (SELECT [TipoRegistroIva], [NumRegistroIva] "
                             "FROM [Prima Nota] WHERE [DataCompetenza] >= ? AND [DataCompetenza] < ? AND ") +
                  righe +
                  QStringLiteral(" UNION SELECT [TipoRegistroIva], [NumRegistroIva] FROM [Prima Nota] WHERE "
                                 "[DataCompetenzaIVA] >= ? AND [DataCompetenzaIVA] < ? AND ") +
                  righe + QStringLiteral(") r GROUP BY [TipoRegistroIva], [NumRegistroIva]") + ordine;
    // The upper bound is the day after the last and is compared with "<", so a line of 2024-03-31
    // that carries a time of day still counts in March.
    const Variant da(primoGiorno), a(ultimoGiorno.addDays(1));
    db::Recordset rs;
    rs.Open(sql, cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {da, a, da, a});
    for (; !rs.Eof(); rs.MoveNext()) {
        const auto testo = [&](int i) {
            const Variant& v = rs.Fields(i).Value();
            return v.isNull() ? QString() : vb::AsText(v).trimmed();
        };
        elenco.push_back({testo(0), testo(1)});
    }
    return elenco;
}

} // namespace ravo
