// clsSaldiContabili: balances by period and at a date (see the header).
#include "ledger/clsSaldiContabili.h"
#include "core/modComuniRavo.h"
#include "db/Recordset.h"
#include "runtime/VbRuntime.h"
#include <algorithm>
#include "setup/clsProgAzienda.h"

namespace ravo {

namespace mcs = modComuniRavo;

namespace {

// Third flag of the line: "1" opening; "0", "2", a blank or none (shorter flags) ordinary.
const QString kTerzo = QStringLiteral("substr([Stringa10indicatori], 3, 1)");
// The empty string is in the list because substr past the end of a short flag string gives one:
// for the flags 10 the third place is empty, and the line counts as ordinary.
const QString kOrdinaria = kTerzo + QStringLiteral(" IN ('0', '2', ' ', '')");
// Credits count as negative, so a plain sum is debit minus credit: a debit of 100 and a credit of
// 30 give 70.
const QString kFirmato = QStringLiteral("CASE WHEN [DareAvere] = 'A' THEN -[ImportoMovimento] ELSE [ImportoMovimento] END");

// The customer or supplier conditions come first: they lead the index of the
// statements of account; the sub-account alone leads the ledger cards' index.
QString Condizioni(bool cliFor) {
    // The question marks are filled by position from Parametri, so a condition moved here must be
    // moved there as well. Both dates belong to the period.
    return cliFor ? QStringLiteral(" WHERE [IndClienteFornitore] = ? AND [CodClienteFornitore] = ? AND [ContoPrimaNota] = ?"
                                   " AND [DataCompetenza] BETWEEN ? AND ?")
                  : QStringLiteral(" WHERE [ContoPrimaNota] = ? AND [DataCompetenza] BETWEEN ? AND ?");
}

QString Testo(const Variant& v) { return mcs::ConvertiInStringaBis(v); }

std::vector<Variant> Parametri(bool cliFor, const Variant& sottoconto, const Variant& ind, const Variant& cod,
                               const QDateTime& da, const QDateTime& a) {
    // Values in the order of the conditions: indicator and code only for a customer or supplier,
    // then the sub-account and the two dates. One value too many or too few would no longer match
    // the statement. DateValue drops the time of day, so the limits are whole days.
    std::vector<Variant> p;
    if (cliFor) {
        p.emplace_back(Testo(ind));
        p.emplace_back(Testo(cod));
    }
    p.emplace_back(Testo(sottoconto));
    p.emplace_back(vb::DateValue(Variant(da)));
    p.emplace_back(vb::DateValue(Variant(a)));
    return p;
}

Currency Importo(db::Recordset& rs, const QString& colonna) {
    // Two cases give zero: no row at all, as in a look-up of a missing balance row, and a Null
    // value, which is what sum returns when no line matched.
    if (rs.Eof()) return Currency();
    return mcs::ConvertiInCurrency(mcs::GetValoreCampo(rs.Fields(colonna), Variant(0)));
}

// The opening, debit and credit totals of the period in one pass over the lines.
void TotaliPeriodo(const db::ConnectionPtr& cn, bool cliFor, const QDateTime& da,
                   const QDateTime& a, const Variant& sottoconto, const Variant& ind, const Variant& cod,
                   Currency& iniziale, Currency& dare, Currency& avere) {
    db::Recordset rs;
    rs.Open(clsSaldiContabili::SqlTotaliPeriodo(cliFor), cn, db::LockType::ReadOnly, Parametri(cliFor, sottoconto, ind, cod, da, a));
    // The names read here must equal the ones ColonneTotaliPeriodo builds, which end in CliFor for
    // a customer or supplier.
    const QString suffisso = cliFor ? QStringLiteral("CliFor") : QString();
    iniziale = Importo(rs, QStringLiteral("InizialePeriodo") + suffisso);
    dare = Importo(rs, QStringLiteral("DarePeriodo") + suffisso);
    avere = Importo(rs, QStringLiteral("AverePeriodo") + suffisso);
}

Currency SommaAData(const db::ConnectionPtr& cn, bool cliFor, const QDateTime& da, const QDateTime& a,
                    const Variant& sottoconto, const Variant& ind, const Variant& cod) {
    // Returns a single net figure, debit minus credit, where TotaliPeriodo gives three. The flags
    // are not tested, so opening and ordinary lines count alike.
    db::Recordset rs;
    rs.Open(clsSaldiContabili::SqlSaldoAData(cliFor), cn, db::LockType::ReadOnly,
            Parametri(cliFor, sottoconto, ind, cod, da, a));
    return Importo(rs, QStringLiteral("ImportoMovimento"));
}

QDateTime DataLimite(const db::ConnectionPtr& cn, const char* ordine, const QDateTime& mancante) {
    // The column itself rather than MAX/MIN: it comes back as a date on both kinds,
    // and both read it from the end of the competence-date index.
    db::Recordset rs;
    // The direction is put into the text because a keyword cannot be a parameter; the callers pass
    // the fixed words ASC and DESC. Null dates are left out so that they cannot come first in
    // either order.
    rs.Open(QStringLiteral("SELECT [DataCompetenza] FROM [Prima Nota] WHERE [DataCompetenza] IS NOT NULL "
                           "ORDER BY [DataCompetenza] %1 LIMIT 1").arg(QLatin1String(ordine)), cn);
    // An empty journal has no limit of its own, so the caller's substitute is used; the same goes
    // for a value that is not a date.
    if (rs.Eof()) return mancante;
    const Variant v = mcs::GetValoreCampo(rs.Fields(0), Variant());
    return vb::IsDate(v) ? vb::DateValue(v) : mancante;
}

// A sub-account code as the three parts of its balance row, so that the unique
// index of the row serves the look-up.
std::vector<Variant> PartiCodice(const Variant& sottoconto) {
    // The code is cut after 2 and 4 characters and the last part takes all the rest: 0102003 gives
    // 01, 02 and 003. The order is that of the conditions in kRigaSaldi.
    const QString c = Testo(sottoconto);
    return {Variant(c.mid(0, 2)), Variant(c.mid(2, 2)), Variant(c.mid(4))};
}

const QString kRigaSaldi = QStringLiteral(" FROM [Saldi Piano Dei Conti] WHERE [CodiceGruppo] = ? AND [CodiceConto] = ? "
                                          "AND [CodiceSottoconto] = ?");

// The registry of the indicator, or "" for any other indicator.
QString TabellaCliFor(const Variant& ind) {
    // The empty result is a signal: callers test it before building a statement, since RigaCliFor
    // would otherwise name no table.
    const QString i = Testo(ind);
    if (i == QLatin1String("C")) return QStringLiteral("Anagrafica Clienti");
    if (i == QLatin1String("F")) return QStringLiteral("Anagrafica Fornitori");
    return {};
}

QString RigaCliFor(const QString& tabella) {
    // The table name goes into the text because it cannot be a parameter. It comes from
    // TabellaCliFor, which returns one of two fixed names; sub-account and code are passed as
    // parameters, in this order.
    return QStringLiteral(" FROM [%1] WHERE [SottocontoApparten] = ? AND [Codice Cliente] = ?").arg(tabella);
}

bool LeggiProgressivi(const db::ConnectionPtr& cn, const QString& sql, const std::vector<Variant>& parametri,
                      const QString (&colonne)[3], Currency& iniziale, Currency& dare, Currency& avere) {
    // Opening, debit and credit are read in the order of colonne. Without a row all three become
    // zero and the result is false, which lets a caller tell a missing row from a row of zeros.
    db::Recordset rs;
    rs.Open(sql, cn, db::LockType::ReadOnly, parametri);
    iniziale = Importo(rs, colonne[0]);
    dare = Importo(rs, colonne[1]);
    avere = Importo(rs, colonne[2]);
    return !rs.Eof();
}

// Null and empty values are ruled out first, so an omitted date counts as not given and the
// callers choose a limit themselves.
bool IsData(const Variant& v) { return !v.isNull() && !v.isEmpty() && vb::IsDate(v); }

// Steps shared by both balances at a date: the compacted part chosen by the start
// of the period, then the period's totals when the period is not empty.
template <class Progressivi, class Periodo>
Currency SaldoADataConComponenti(clsSaldiContabili& s, clsProgAzienda& prog, Variant& daData, const Variant& aData,
                                 Currency& inizProgr, Currency& dareProgr, Currency& avereProgr, Currency& inizPer,
                                 Currency& darePer, Currency& averePer, Progressivi progressivi, Periodo periodo) {
    // This call may fill in daData, which is a reference to the caller's own value. It therefore
    // comes before both readings, and its result decides which of them run.
    const clsSaldiContabili::PeriodoSaldo p = s.PeriodoSaldoAData(prog, daData, aData);
    if (p.progressivi)
        progressivi(inizProgr, dareProgr, avereProgr);
    else
        inizProgr = dareProgr = avereProgr = Currency();
    if (p.vuoto)
        inizPer = darePer = averePer = Currency();
    else
        periodo(p.da, p.a, inizPer, darePer, averePer);
    // Opening amounts and debits add, credits subtract. With compacted 100 opening, 50 debit and
    // 30 credit, and a period of 0, 20 and 10, the balance is 100 + 0 + 50 + 20 - 30 - 10 = 130.
    return inizProgr + inizPer + dareProgr + darePer - avereProgr - averePer;
}

} // namespace

Variant clsSaldiContabili::UltimoScarico(clsProgAzienda& objProgAzienda) {
    // While m_dateFisse is off the date is asked for at each call. While it is on, the first
    // answer is kept and reused, which spares a query per account but does not notice a compaction
    // made in the meantime.
    if (!m_dateFisse) return objProgAzienda.GetDataUltimoScaricoPrimaNota();
    if (!m_ultimoScarico) m_ultimoScarico = objProgAzienda.GetDataUltimoScaricoPrimaNota();
    return *m_ultimoScarico;
}

clsSaldiContabili::PeriodoSaldo clsSaldiContabili::PeriodoSaldoAData(clsProgAzienda& objProgAzienda, Variant& avar_DaData,
                                                                    const Variant& avar_AData) {
    PeriodoSaldo p;
    const Variant ultimo = UltimoScarico(objProgAzienda);
    const bool compattato = IsData(ultimo);
    // The compacted balances hold the lines up to the compaction day, so a period that continues
    // them starts on the day after: for 31/12/2023 that is 01/01/2024.
    const QDateTime giornoDopo = compattato ? vb::DateAdd(QStringLiteral("d"), 1, Variant(vb::DateValue(ultimo)))
                                            : QDateTime();
    // With the compacted part, the period takes every line still in the journal: a
    // line registered after the compaction with a date on or before its day was not
    // compacted, and belongs to the balance all the same.
    if (IsData(avar_DaData)) {
        // A given start date uses the compacted part only if it is exactly the day after. With a
        // compaction on 31/12/2023, a start of 01/01/2024 includes it, while 01/02/2024 gives the
        // movements from that day alone.
        p.progressivi = compattato && giornoDopo == vb::DateValue(avar_DaData);
    } else if (compattato) {
        p.progressivi = true;
        // With no start date the compacted part is used and the day after it is written back as
        // text such as 01/01/2024, so the caller can show the start that was applied.
        avar_DaData = Variant(vb::Format(Variant(giornoDopo), QStringLiteral("dd/mm/yyyy")));
    }
    // With neither a start date nor a compaction, the period begins at the oldest competence date
    // in the journal.
    p.da = IsData(avar_DaData) ? vb::DateValue(avar_DaData) : GetDataMinimaCompetenzaPrimaNota();
    // Only the search limit moves back, not the caller's date. If a line of 20/12/2023 is still in
    // the journal after a compaction on 31/12/2023, the search starts on 20/12/2023 while
    // avar_DaData stays 01/01/2024.
    if (p.progressivi) p.da = std::min(p.da, GetDataMinimaCompetenzaPrimaNota());
    p.a = IsData(avar_AData) ? vb::DateValue(avar_AData) : GetDataMassimaCompetenzaPrimaNota();
    // An end before the start marks the period as empty, and its query is then skipped. Equal
    // dates are a valid period of one day.
    p.vuoto = p.da > p.a;
    return p;
}

// Three conditional sums take the place of three queries. Opening lines are netted by sign,
// ordinary ones are split by side: an opening debit of 100, an ordinary debit of 40 and an
// ordinary credit of 15 give 100, 40 and 15. A CASE without ELSE yields Null, which sum ignores;
// if nothing matches, the sum itself is Null and Importo turns it into zero.
QString clsSaldiContabili::ColonneTotaliPeriodo(bool cliFor) {
    const QString s = cliFor ? QStringLiteral("CliFor") : QString();
    return QStringLiteral("sum(CASE WHEN ") + kTerzo + QStringLiteral(" = '1' THEN ") + kFirmato +
           QStringLiteral(" END) AS [InizialePeriodo%1], sum(CASE WHEN [DareAvere] = 'D' AND ").arg(s) + kOrdinaria +
           QStringLiteral(" THEN [ImportoMovimento] END) AS [DarePeriodo%1], sum(CASE WHEN [DareAvere] = 'A' AND ").arg(s) +
           kOrdinaria + QStringLiteral(" THEN [ImportoMovimento] END) AS [AverePeriodo%1]").arg(s);
}

QString clsSaldiContabili::SqlTotaliPeriodo(bool cliFor) {
    return QStringLiteral("SELECT ") + ColonneTotaliPeriodo(cliFor) + QStringLiteral(" FROM [Prima Nota]") +
           Condizioni(cliFor);
}

QString clsSaldiContabili::SqlSaldoAData(bool cliFor) {
    // Opening lines need no column of their own here, because only the net figure is wanted and
    // the sign of each line already gives it.
    return QStringLiteral("SELECT sum(") + kFirmato + QStringLiteral(") AS [ImportoMovimento] FROM [Prima Nota]") +
           Condizioni(cliFor);
}

void clsSaldiContabili::GetSaldiPeriodoCliFor(QDateTime& daData, QDateTime& aData, const Variant& avar_Sottoconto,
                                              const Variant& avar_IndCliFor, const Variant& avar_CodCliFor,
                                              Currency& InizialePeriodoCliFor, Currency& DarePeriodoCliFor,
                                              Currency& AverePeriodoCliFor) {
    // The corrected dates are written back to the caller's variables, so the caller sees the
    // period that was really used. Code that must keep its own dates passes copies.
    daData = mcs::CorreggiSecolo(daData);
    aData = mcs::CorreggiSecolo(aData);
    TotaliPeriodo(cn, true, daData, aData, avar_Sottoconto, avar_IndCliFor, avar_CodCliFor,
                  InizialePeriodoCliFor, DarePeriodoCliFor, AverePeriodoCliFor);
}

bool clsSaldiContabili::GetSaldiPeriodoSottoconto(const QDateTime& daData, const QDateTime& aData,
                                                  const Variant& avar_Sottoconto, Currency& InizialePeriodo,
                                                  Currency& DarePeriodo, Currency& AverePeriodo) {
    // The two empty values stand for indicator and code. Parametri leaves them out when cliFor is
    // false, so they do not reach the statement.
    TotaliPeriodo(cn, false, daData, aData, avar_Sottoconto, Variant(), Variant(), InizialePeriodo,
                  DarePeriodo, AverePeriodo);
    return false;
}

QDateTime clsSaldiContabili::GetDataMassimaCompetenzaPrimaNota() {
    // The substitute for a journal without dates lies far ahead, as the one for the minimum lies
    // far back at 1900. An open period then stays valid, with start before end, and simply sums to
    // zero.
    if (!m_dateFisse) return DataLimite(cn, "DESC", vb::DateSerial(3000, 12, 31));
    if (!m_dataMassima) m_dataMassima = DataLimite(cn, "DESC", vb::DateSerial(3000, 12, 31));
    return *m_dataMassima;
}

QDateTime clsSaldiContabili::GetDataMinimaCompetenzaPrimaNota() {
    if (!m_dateFisse) return DataLimite(cn, "ASC", vb::DateSerial(1900, 1, 1));
    // Kept under the same flag as the maximum and the compaction date. PeriodoSaldoAData can ask
    // for it twice in one call, so with the flag on a series of balances reads it once.
    if (!m_dataMinima) m_dataMinima = DataLimite(cn, "ASC", vb::DateSerial(1900, 1, 1));
    return *m_dataMinima;
}

bool clsSaldiContabili::GetProgressiviUltimoScaricoCliFor(const Variant& avar_Sottoconto, const Variant& avar_IndCliFor,
                                                          const Variant& avar_CodCliFor, Currency& SaldoInizProgress,
                                                          Currency& SaldoDareProgress, Currency& SaldoAvereProgress) {
    const QString tabella = TabellaCliFor(avar_IndCliFor);
    // An indicator other than C or F has no registry to read, so the amounts are zeroed and false
    // is returned, the same answer as for a missing row.
    if (tabella.isEmpty()) {
        SaldoInizProgress = SaldoDareProgress = SaldoAvereProgress = Currency();
        return false;
    }
    // The names follow the order in which LeggiProgressivi fills its results: opening, debit,
    // credit. Swapping two of them would swap the amounts without any error.
    static const QString colonne[3] = {QStringLiteral("SaldoInizProgress"), QStringLiteral("SaldoDareProgress"),
                                       QStringLiteral("SaldoAvereProgress")};
    return LeggiProgressivi(cn, QStringLiteral("SELECT [SaldoInizProgress], [SaldoDareProgress], [SaldoAvereProgress]") +
                                    RigaCliFor(tabella),
                            {Variant(Testo(avar_Sottoconto)), Variant(Testo(avar_CodCliFor))}, colonne,
                            SaldoInizProgress, SaldoDareProgress, SaldoAvereProgress);
}

bool clsSaldiContabili::GetProgressiviUltimoScaricoSottoconto(const Variant& avar_Sottoconto,
                                                              Currency& SaldoInizialeProgr, Currency& DareProgressivo,
                                                              Currency& AvereProgressivo) {
    static const QString colonne[3] = {QStringLiteral("SaldoInizialeProgr"), QStringLiteral("DareProgressivo"),
                                       QStringLiteral("AvereProgressivo")};
    // Same reading as for customers and suppliers, but on the chart's balance row, which is found
    // by the three parts of the code instead of the whole code.
    return LeggiProgressivi(cn, QStringLiteral("SELECT [SaldoInizialeProgr], [DareProgressivo], [AvereProgressivo]") + kRigaSaldi,
                            PartiCodice(avar_Sottoconto), colonne, SaldoInizialeProgr, DareProgressivo,
                            AvereProgressivo);
}

// A Null component reads as 0 here as in the components' own reader, so both
// ways of asking give the same balance of the same row.
Currency clsSaldiContabili::GetSaldoUltimoScaricoSottoconto(const Variant& avar_Sottoconto) {
    db::Recordset rs;
    // Each column needs its own coalesce, because one Null would make the whole expression Null:
    // 200 opening, a Null debit and 50 credit must give 150. A missing row gives zero through
    // Importo.
    rs.Open(QStringLiteral("SELECT coalesce([SaldoInizialeProgr], 0) + coalesce([DareProgressivo], 0) - "
                           "coalesce([AvereProgressivo], 0) AS [SaldoUltimoScarico]") + kRigaSaldi,
            cn, db::LockType::ReadOnly, PartiCodice(avar_Sottoconto));
    return Importo(rs, QStringLiteral("SaldoUltimoScarico"));
}

Currency clsSaldiContabili::GetSaldoUltimoScaricoCliFor(const Variant& avar_Sottoconto, const Variant& avar_IndCliFor,
                                                        const Variant& avar_CodCliFor) {
    const QString tabella = TabellaCliFor(avar_IndCliFor);
    // Zero without a query when the indicator is neither C nor F, in line with
    // GetProgressiviUltimoScaricoCliFor.
    if (tabella.isEmpty()) return Currency();
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT coalesce([SaldoInizProgress], 0) + coalesce([SaldoDareProgress], 0) - "
                           "coalesce([SaldoAvereProgress], 0) AS [SaldoUltimoScarico]") + RigaCliFor(tabella),
            cn, db::LockType::ReadOnly, {Variant(Testo(avar_Sottoconto)), Variant(Testo(avar_CodCliFor))});
    return Importo(rs, QStringLiteral("SaldoUltimoScarico"));
}

Currency clsSaldiContabili::GetSaldoSottocontoCliForAData(const Variant& avar_AData, const Variant& avar_Sottoconto,
                                                          const Variant& avar_IndCliFor, const Variant& avar_CodCliFor) {
    // The compacted part comes from the chart's balance row when no indicator is given, and from
    // the customer's or supplier's registry row otherwise.
    const Currency base = Testo(avar_IndCliFor).isEmpty()
                              ? GetSaldoUltimoScaricoSottoconto(avar_Sottoconto)
                              : GetSaldoUltimoScaricoCliFor(avar_Sottoconto, avar_IndCliFor, avar_CodCliFor);
    // The sum starts at the oldest line left in the journal, not on the day after the compaction,
    // so a line registered late with an earlier date is counted too.
    const QDateTime da = mcs::CorreggiSecolo(GetDataMinimaCompetenzaPrimaNota());
    const QDateTime a = mcs::CorreggiSecolo(IsData(avar_AData) ? vb::DateValue(avar_AData)
                                                               : GetDataMassimaCompetenzaPrimaNota());
    return SommaAData(cn, true, da, a, avar_Sottoconto, avar_IndCliFor, avar_CodCliFor) + base;
}

Currency clsSaldiContabili::GetSaldoSottocontoAData(const Variant& avar_AData, const Variant& avar_Sottoconto) {
    const Currency base = GetSaldoUltimoScaricoSottoconto(avar_Sottoconto);
    const QDateTime da = GetDataMinimaCompetenzaPrimaNota();
    const QDateTime a = IsData(avar_AData) ? vb::DateValue(avar_AData) : GetDataMassimaCompetenzaPrimaNota();
    // Compacted balance plus the net of the journal lines up to the end date: a base of 500 with a
    // debit of 80 and a credit of 30 gives 550. Unlike GetSaldiADataSottoconto, it takes no start
    // date and returns no components.
    return SommaAData(cn, false, da, a, avar_Sottoconto, Variant(), Variant()) + base;
}

Currency clsSaldiContabili::GetSaldiADataSottoconto(clsProgAzienda& objProgAzienda, Variant& avar_DaData,
                                                    const Variant& avar_AData, const Variant& avar_Sottoconto,
                                                    Currency& SaldoInizialeProgr, Currency& DareProgressivo,
                                                    Currency& AvereProgressivo, Currency& InizialePeriodo,
                                                    Currency& DarePeriodo, Currency& AverePeriodo) {
    // The shared steps decide whether each of the two functions below is called; they only bind
    // the sub-account to the reader that fits. After the call avar_DaData may hold a start date
    // that the caller had left empty.
    return SaldoADataConComponenti(
        *this, objProgAzienda, avar_DaData, avar_AData, SaldoInizialeProgr, DareProgressivo, AvereProgressivo,
        InizialePeriodo, DarePeriodo, AverePeriodo,
        [&](Currency& i, Currency& d, Currency& a) { GetProgressiviUltimoScaricoSottoconto(avar_Sottoconto, i, d, a); },
        [&](const QDateTime& da, const QDateTime& a, Currency& i, Currency& d, Currency& av) {
            GetSaldiPeriodoSottoconto(da, a, avar_Sottoconto, i, d, av);
        });
}

Currency clsSaldiContabili::GetSaldiADataCliFor(clsProgAzienda& objProgAzienda, Variant& avar_DaData,
                                                const Variant& avar_AData, const Variant& avar_Sottoconto,
                                                const Variant& avar_IndCliFor, const Variant& avar_CodCliFor,
                                                Currency& SaldoInizialeProgr, Currency& DareProgressivo,
                                                Currency& AvereProgressivo, Currency& InizialePeriodo,
                                                Currency& DarePeriodo, Currency& AverePeriodo) {
    // Same steps as for a sub-account, with indicator and code bound as well, so both kinds of
    // balance follow one rule on compaction and period.
    return SaldoADataConComponenti(
        *this, objProgAzienda, avar_DaData, avar_AData, SaldoInizialeProgr, DareProgressivo, AvereProgressivo,
        InizialePeriodo, DarePeriodo, AverePeriodo,
        [&](Currency& i, Currency& d, Currency& a) {
            GetProgressiviUltimoScaricoCliFor(avar_Sottoconto, avar_IndCliFor, avar_CodCliFor, i, d, a);
        },
        [&](QDateTime da, QDateTime a, Currency& i, Currency& d, Currency& av) {
            GetSaldiPeriodoCliFor(da, a, avar_Sottoconto, avar_IndCliFor, avar_CodCliFor, i, d, av);
        });
}

} // namespace ravo
