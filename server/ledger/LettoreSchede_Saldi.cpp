// LettoreSchede: the balances brought forward of a block of cards (see the header).
// The same values, compared as the one-card statements compare them, as those bind:
// the compacted row of each card, then the totals of its lines over the period the
// balances at a date choose.
#include "core/modComuniRavo.h"
#include "ledger/LettoreSchede.h"
#include "runtime/VbRuntime.h"

namespace ravo::mastrini {

namespace {

// The conversion SchedaCliFor applies to an indicator, used here for every card value bound, so
// the text that picks a card's kind is also the text the queries compare.
QString Testo(const QString& v) {
    return modComuniRavo::ConvertiInStringaBis(Variant(v));
}

Currency Importo(db::Recordset& rs, int colonna) {
    return modComuniRavo::ConvertiInCurrency(modComuniRavo::GetValoreCampo(rs.Fields(colonna), Variant(0)));
}

// Reads rows (n, three amounts) into the cards' components: the first row of a card
// counts, as the one-card look-up takes its first row.
template <class Poni>
void LeggiTerne(const db::ConnectionPtr& cn, const QString& sql, const std::vector<Variant>& valori, size_t schede,
                Poni poni) {
    db::Recordset rs;
    rs.Open(sql, cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, valori);
    // N is taken as the card's position in its block, counted from 0, and it indexes this vector,
    // so a value outside the block is skipped before any access. In a block of three cards with
    // rows 0, 2, 2, poni runs for 0 and for the first 2; card 1 keeps what its components already
    // held.
    std::vector<bool> visto(schede, false);
    for (; !rs.Eof(); rs.MoveNext()) {
        const int k = vb::CInt(rs.Fields(0).Value());
        if (k < 0 || size_t(k) >= schede || visto[size_t(k)]) continue;
        visto[size_t(k)] = true;
        poni(size_t(k), Importo(rs, 1), Importo(rs, 2), Importo(rs, 3));
    }
}

} // namespace

Currency LettoreSchede::Saldo(clsSaldiContabili& saldi, clsProgAzienda& prog, const QDateTime& alGiorno,
                              Componenti& c) {
    // The first card that asks fills m_componenti for the whole block and the following ones only
    // index it; a different day reads the block again.
    if (!m_saldiLetti || m_giornoSaldi != alGiorno) LeggiSaldi(saldi, prog, alGiorno);
    // m_corrente must lie within the block read, from m_inizio up to but not including m_fine: the
    // difference is the index of the card's components.
    c = m_componenti[m_corrente - m_inizio];
    // The openings carry their own sign, so they are simply added: openings 100 and -20, debits 50
    // and 30, credits 10 and 40 give 110.
    return c.inizialeProgr + c.inizialePeriodo + c.dareProgr + c.darePeriodo - c.avereProgr - c.averePeriodo;
}

void LettoreSchede::LeggiSaldi(clsSaldiContabili& saldi, clsProgAzienda& prog, const QDateTime& alGiorno) {
    const size_t n = m_fine - m_inizio;
    // Zeros for the whole block first: both queries are inner joins, so a card with no compacted
    // row or no lines returns nothing and must still read as zero.
    m_componenti.assign(n, Componenti());
    m_saldiLetti = true;
    m_giornoSaldi = alGiorno;
    // The block holds cards of one kind, so its first card decides the tables, the keys and the
    // number of parameters for all of them.
    const bool cliFor = SchedaCliFor(Variant(m_schede[m_inizio].indicatore));
    const bool pg = m_cn->kind() == db::Kind::PostgreSQL;
    // A card's balance brought forward starts from no given day: the last compaction's.
    Variant daData{QString()};
    // The period depends on the day and the company, not on the card, so it is worked out once. It
    // tells whether the compacted balances count (progressivi), whether there are no lines to add
    // (vuoto) and the bounds of the lines.
    const clsSaldiContabili::PeriodoSaldo periodo = saldi.PeriodoSaldoAData(prog, daData, Variant(alGiorno));

    std::vector<Variant> valori;
    if (periodo.progressivi) {
        QString sql;
        if (cliFor) {
            // The values follow the columns of K in this query: indicator, sub-account, code. The
            // totals query further down declares the sub-account first, so the two loops are not
            // interchangeable.
            for (size_t i = m_inizio; i < m_fine; ++i) {
                valori.emplace_back(Testo(m_schede[i].indicatore));
                valori.emplace_back(Testo(m_schede[i].sottoconto));
                valori.emplace_back(Testo(m_schede[i].codice));
            }
            // The fixed indicator in the join keeps a customer's card off the suppliers' table and
            // the reverse, even when both have the same sub-account and code, so UNION ALL cannot
            // give a card rows from both.
            const auto registro = [](const char* tabella, const char* ind) {
                return QStringLiteral(
                           "SELECT K.N, R.[SaldoInizProgress], R.[SaldoDareProgress], R.[SaldoAvereProgress] "
                           "FROM K JOIN [%1] R ON K.Ind = '%2' AND R.[SottocontoApparten] = K.Conto AND "
                           "R.[Codice Cliente] = K.Cod")
                    .arg(QLatin1String(tabella), QLatin1String(ind));
            };
            sql = QStringLiteral("WITH K(N, Ind, Conto, Cod) AS (VALUES ") + Valori(int(n), 3, pg) +
                  QStringLiteral(") ") + registro("Anagrafica Clienti", "C") + QStringLiteral(" UNION ALL ") +
                  registro("Anagrafica Fornitori", "F");
        } else {
            for (size_t i = m_inizio; i < m_fine; ++i) {
                // The compacted table keys a sub-account in three columns, so the code is cut
                // after its second and fourth characters: "1001001" binds "10", "01" and "001".
                const QString codice = Testo(m_schede[i].sottoconto);
                valori.emplace_back(codice.mid(0, 2));
                valori.emplace_back(codice.mid(2, 2));
                valori.emplace_back(codice.mid(4));
            }
            sql =
                QStringLiteral("WITH K(N, G, C, S) AS (VALUES ") + Valori(int(n), 3, pg) +
                QStringLiteral(") SELECT K.N, S.[SaldoInizialeProgr], S.[DareProgressivo], S.[AvereProgressivo] FROM K "
                               "JOIN [Saldi Piano Dei Conti] S ON S.[CodiceGruppo] = K.G AND S.[CodiceConto] = K.C AND "
                               "S.[CodiceSottoconto] = K.S");
        }
        LeggiTerne(m_cn, sql + QStringLiteral(" ORDER BY 1"), valori, n,
                   [&](size_t k, const Currency& i, const Currency& d, const Currency& a) {
                       m_componenti[k].inizialeProgr = i;
                       m_componenti[k].dareProgr = d;
                       m_componenti[k].avereProgr = a;
                   });
    }
    // The compacted components, if read, are already in place; those of the period stay at zero.
    if (periodo.vuoto) return;

    // The customer's and supplier's totals take their bounds through the century correction.
    const QDateTime da = cliFor ? modComuniRavo::CorreggiSecolo(periodo.da) : periodo.da;
    const QDateTime a = cliFor ? modComuniRavo::CorreggiSecolo(periodo.a) : periodo.a;
    // The vector still holds the first query's parameters; left there, they would shift every
    // placeholder of the second.
    valori.clear();
    for (size_t i = m_inizio; i < m_fine; ++i) {
        valori.emplace_back(Testo(m_schede[i].sottoconto));
        if (cliFor) {
            valori.emplace_back(Testo(m_schede[i].indicatore));
            valori.emplace_back(Testo(m_schede[i].codice));
        }
    }
    // The two bounds come after all the cards' values because the BETWEEN placeholders follow the
    // VALUES list: three customer cards bind 3 x 3 + 2 = 11 values, three sub-account cards 3 + 2
    // = 5.
    valori.emplace_back(vb::DateValue(Variant(da)));
    valori.emplace_back(vb::DateValue(Variant(a)));
    const QString chiave = cliFor ? QStringLiteral("K(N, Conto, Ind, Cod)") : QStringLiteral("K(N, Conto)");
    const QString unione =
        cliFor ? QStringLiteral(" AND P.[IndClienteFornitore] = K.Ind AND P.[CodClienteFornitore] = K.Cod") : QString();
    // Grouping by K.N gives one row per card that has lines in the period, both bounds included.
    // The width passed to Valori must match the columns of chiave after N and the values bound per
    // card above.
    LeggiTerne(m_cn,
               QStringLiteral("WITH ") + chiave + QStringLiteral(" AS (VALUES ") + Valori(int(n), cliFor ? 3 : 1, pg) +
                   QStringLiteral(") SELECT K.N, ") + clsSaldiContabili::ColonneTotaliPeriodo(cliFor) +
                   QStringLiteral(" FROM K JOIN [Prima Nota] P ON P.[ContoPrimaNota] = K.Conto") + unione +
                   QStringLiteral(" WHERE P.[DataCompetenza] BETWEEN ? AND ? GROUP BY K.N ORDER BY K.N"),
               valori, n, [&](size_t k, const Currency& i, const Currency& d, const Currency& av) {
                   m_componenti[k].inizialePeriodo = i;
                   m_componenti[k].darePeriodo = d;
                   m_componenti[k].averePeriodo = av;
               });
}

} // namespace ravo::mastrini
