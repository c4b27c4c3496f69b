// clsSaldiContabili: balances of a sub-account, or of one customer or supplier on
// its sub-account, over a period and at a date. A balance at a date is the
// compacted balance left by the last journal compaction plus the signed journal
// lines from the day after it, selected by competence date.
//
// Every total is one aggregate statement on the database; no journal line is
// fetched. Lines are classed by the third flag of Stringa10indicatori (the
// causal's operativity when the line was stored): "1" opening lines count signed
// in the opening total; "0", "2", a blank or no third flag count in the debit or
// credit total by DareAvere; anything else, or no flags, in no period total.
// A line without competence date never counts.
#pragma once
#include "db/Connection.h"
#include "runtime/Currency.h"
#include "runtime/Variant.h"
#include <QDateTime>
#include <QString>
#include <optional>

namespace ravo {

class clsProgAzienda;

class clsSaldiContabili {
public:
    db::ConnectionPtr cn;

    // Opening, debit and credit of the lines of a customer or supplier in the period.
    // Both dates first go through the century correction, written back to the caller.
    void GetSaldiPeriodoCliFor(QDateTime& daData, QDateTime& aData, const Variant& avar_Sottoconto,
                               const Variant& avar_IndCliFor, const Variant& avar_CodCliFor,
                               Currency& InizialePeriodoCliFor, Currency& DarePeriodoCliFor,
                               Currency& AverePeriodoCliFor);
    // The same for a sub-account, dates as given. Always false, as its callers expect.
    bool GetSaldiPeriodoSottoconto(const QDateTime& daData, const QDateTime& aData, const Variant& avar_Sottoconto,
                                   Currency& InizialePeriodo, Currency& DarePeriodo, Currency& AverePeriodo);
    // The latest / earliest competence date of the journal; 31/12/3000 / 01/01/1900 when none.
    QDateTime GetDataMassimaCompetenzaPrimaNota();
    QDateTime GetDataMinimaCompetenzaPrimaNota();
    // The compacted components; false (and zeros) without a row. An indicator other
    // than "C" or "F" gives zeros without reading the database.
    bool GetProgressiviUltimoScaricoCliFor(const Variant& avar_Sottoconto, const Variant& avar_IndCliFor,
                                           const Variant& avar_CodCliFor, Currency& SaldoInizProgress,
                                           Currency& SaldoDareProgress, Currency& SaldoAvereProgress);
    bool GetProgressiviUltimoScaricoSottoconto(const Variant& avar_Sottoconto, Currency& SaldoInizialeProgr,
                                               Currency& DareProgressivo, Currency& AvereProgressivo);
    // The compacted balance (opening + debit - credit), 0 without a row.
    Currency GetSaldoUltimoScaricoSottoconto(const Variant& avar_Sottoconto);
    Currency GetSaldoUltimoScaricoCliFor(const Variant& avar_Sottoconto, const Variant& avar_IndCliFor,
                                         const Variant& avar_CodCliFor);
    // Balance at a date: the compacted balance plus every line up to the date (the
    // latest competence date when avar_AData is no date), whatever its flags. The
    // customer form applies the century correction to its bounds; with an empty
    // indicator it takes the sub-account's compacted balance and the lines that
    // carry no customer or supplier.
    Currency GetSaldoSottocontoCliForAData(const Variant& avar_AData, const Variant& avar_Sottoconto,
                                           const Variant& avar_IndCliFor, const Variant& avar_CodCliFor);
    Currency GetSaldoSottocontoAData(const Variant& avar_AData, const Variant& avar_Sottoconto);
    // Balance at a date with its six components. The compacted part counts when the
    // period starts the day after the last compaction; an avar_DaData that is no date
    // starts it there (rewritten as "dd/mm/yyyy"), or at the earliest competence
    // date when the journal was never compacted.
    Currency GetSaldiADataSottoconto(clsProgAzienda& objProgAzienda, Variant& avar_DaData, const Variant& avar_AData,
                                     const Variant& avar_Sottoconto, Currency& SaldoInizialeProgr,
                                     Currency& DareProgressivo, Currency& AvereProgressivo, Currency& InizialePeriodo,
                                     Currency& DarePeriodo, Currency& AverePeriodo);
    Currency GetSaldiADataCliFor(clsProgAzienda& objProgAzienda, Variant& avar_DaData, const Variant& avar_AData,
                                 const Variant& avar_Sottoconto, const Variant& avar_IndCliFor,
                                 const Variant& avar_CodCliFor, Currency& SaldoInizialeProgr,
                                 Currency& DareProgressivo, Currency& AvereProgressivo, Currency& InizialePeriodo,
                                 Currency& DarePeriodo, Currency& AverePeriodo);

    // How a balance at a date is made, as the two above make it: whether the
    // compacted components count, and the period of the lines (none when `vuoto`).
    // avar_DaData is rewritten as they rewrite it. The ledger cards read many
    // balances at one date by blocks with it.
    struct PeriodoSaldo {
        bool progressivi = false, vuoto = true;
        QDateTime da, a;
    };
    PeriodoSaldo PeriodoSaldoAData(clsProgAzienda& objProgAzienda, Variant& avar_DaData, const Variant& avar_AData);

    // While a listing asks for the balances of many accounts at one moment, the date
    // of the last compaction and the journal's first and last competence dates are
    // read once each, not once a balance. The scope of one run: read afresh after it.
    class DateFisse {
    public:
        explicit DateFisse(clsSaldiContabili& s) : m_s(s) { m_s.m_dateFisse = true; }
        ~DateFisse() {
            m_s.m_dateFisse = false;
            m_s.m_ultimoScarico.reset();
            m_s.m_dataMinima.reset();
            m_s.m_dataMassima.reset();
        }
        DateFisse(const DateFisse&) = delete;
        DateFisse& operator=(const DateFisse&) = delete;

    private:
        clsSaldiContabili& m_s;
    };
    // The date of the last compaction, as the balances at a date take it.
    Variant UltimoScarico(clsProgAzienda& objProgAzienda);

    // The statements of the journal totals ("?" for the code(s) and the two dates),
    // for the checks of their query plans.
    static QString SqlTotaliPeriodo(bool cliFor);
    // Its select list: the opening, debit and credit totals of [Prima Nota]'s lines.
    static QString ColonneTotaliPeriodo(bool cliFor);
    static QString SqlSaldoAData(bool cliFor);

private:
    bool m_dateFisse = false;
    std::optional<Variant> m_ultimoScarico;
    std::optional<QDateTime> m_dataMinima, m_dataMassima;
};

} // namespace ravo
