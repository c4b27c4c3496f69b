// Balances by period and at a date, on both kinds: the worked example and the
// edge cases as one table, random journals against a balance counted here, and
// the journal indexes that the totals' statements use.
#include "DbTest.h"
#include "core/modRavoServer.h"
#include "db/Recordset.h"
#include "ledger/clsSaldiContabili.h"
#include "runtime/VbRuntime.h"
#include "setup/clsProgAzienda.h"
#include <functional>
#include <random>

namespace ravo::test {
namespace {

// Seeds a journal, compacted balances and a compaction date in the test database, asks
// clsSaldiContabili for balances and compares the answers, mostly rendered as one line of text so
// that a mismatch shows every component at once. The fixture's helpers write the rows, and its two
// ADa... helpers make the call and render it. The table of cases pairs a seeding lambda with a
// question lambda, and the cases share one database, so the tables are emptied before each.
// Further tests use the same helpers for closed connections, transactions, fixed dates and random
// journals. The last one reads the database's access plans instead of balances.
QString Imp(Currency c) { return c.toDecimalText(); }
// An invalid date renders as an empty string, so a missing bound would show up as a gap in the
// compared text.
QString Data(const QDateTime& d) { return d.date().toString(QStringLiteral("dd/MM/yyyy")); }

class SaldiContabiliDb : public DbTest {
protected:
    clsSaldiContabili saldi;
    clsProgAzienda prog;
    // Number of the last journal line written. Riga increments it before use and writes the same
    // '' and '001' beside it in each line, so this number alone tells lines apart. Emptying the
    // tables does not reset it, which does no harm because only distinctness matters.
    int numero = 0;

    void SetUp() override {
        DbTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function only, so control
        // comes back here. Without this check the lines below would go on to use a connection that
        // may not exist.
        if (IsSkipped() || HasFatalFailure()) return;
        // The global is shared by the whole process, so TearDown clears it again, before the base
        // class tears down, and no later test finds this test's connection there.
        modRavoServer::cnGlobale = cn;
        saldi.cn = cn;
        prog.cn = cn;
        Svuota();
    }
    // No lines, no compacted balances, no counters, no customers or suppliers.
    void Svuota() {
        // A table name cannot be a bound parameter, so it is put into the text; the names come
        // from this fixed list only.
        for (const char* t : {"Prima Nota", "Saldi Piano Dei Conti", "Progressivi Azienda Ravo", "Anagrafica Clienti",
                              "Anagrafica Fornitori"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
    }
    void TearDown() override {
        modRavoServer::cnGlobale.reset();
        DbTest::TearDown();
    }

    void Scarico(const Variant& data) {
        // The old row goes first, so the table holds exactly one row after the call. A Null date
        // gives a row without a compaction day, which is a different case from having no row at
        // all; both are in the table of cases.
        cn->Execute("DELETE FROM [Progressivi Azienda Ravo]");
        cn->Execute("INSERT INTO [Progressivi Azienda Ravo] ([UltimoScaricoPN]) VALUES (?)", {data});
    }
    void SaldoSottoconto(const QString& conto, const Variant& iniz, const Variant& dare, const Variant& avere) {
        // The account code is stored in three pieces of two, two and the remaining characters:
        // "0101001" becomes "01", "01" and "001". The amounts are Variants so that a case can
        // store Null in one of them.
        cn->Execute("INSERT INTO [Saldi Piano Dei Conti] ([CodiceGruppo], [CodiceConto], [CodiceSottoconto], "
                    "[SaldoInizialeProgr], [DareProgressivo], [AvereProgressivo]) VALUES (?, ?, ?, ?, ?, ?)",
                    {Variant(conto.mid(0, 2)), Variant(conto.mid(2, 2)), Variant(conto.mid(4)), iniz, dare, avere});
    }
    void CliFor(const char* tabella, const QString& codice, const QString& conto, const Variant& iniz,
                const Variant& dare, const Variant& avere) {
        // Both registries take the same column names, suppliers included, so one statement serves
        // either table and a customer and a supplier can share a code.
        cn->Execute(QStringLiteral("INSERT INTO [%1] ([Codice Cliente], [Ragione Sociale], [SottocontoApparten], "
                                   "[SaldoInizProgress], [SaldoDareProgress], [SaldoAvereProgress]) VALUES (?, 'Ditta', ?, ?, ?, ?)")
                        .arg(QLatin1String(tabella)),
                    {Variant(codice), Variant(conto), iniz, dare, avere});
    }
    // One journal line; a Null date or flags are stored as Null.
    void Riga(const char* dareAvere, const QString& conto, const Variant& data, const char* importo,
              const Variant& flags = Variant("  0       "), const char* ind = "", const char* cod = "") {
        // A Null date is tested before vb::CDate, so it reaches the table as Null and not as a
        // converted value. The amount goes from text to Currency without passing through a
        // floating-point number, which keeps its decimals exact.
        cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                    "[ContoPrimaNota], [IndClienteFornitore], [CodClienteFornitore], [DataCompetenza], [ImportoMovimento], "
                    "[Stringa10indicatori]) VALUES (?, '', '001', ?, ?, ?, ?, ?, ?, ?)",
                    {Variant(QStringLiteral("%1").arg(++numero, 5, 10, QLatin1Char('0'))), Variant(dareAvere),
                     Variant(conto), Variant(ind), Variant(cod),
                     data.isNull() ? Variant::null() : Variant(vb::CDate(data)),
                     Variant(Currency::fromDecimalText(QString::fromLatin1(importo))), flags});
    }

    // The worked example: compacted on 31/12/2023, 1000/500/200 on the row, and an
    // opening debit of 50, a debit of 100 and a credit of 40 in 2024.
    void Esempio() {
        // The compacted row is worth 1000 + 500 - 200 = 1300. Up to 29/02/2024 the journal adds 50
        // and 100, giving 1450; up to 31/03/2024 the credit of 40 brings it to 1410. Most expected
        // texts below build on these three figures, so changing an amount here changes them too.
        Scarico(Variant(QDate(2023, 12, 31)));
        SaldoSottoconto("0101001", Variant(Currency(1000)), Variant(Currency(500)), Variant(Currency(200)));
        // The third character of the flags marks the line as an opening one. Its 50 therefore
        // appears in the period's initial amount, not among the debits, as in "50/100/0".
        Riga("D", "0101001", Variant("01/01/2024"), "50", Variant("  1       "));
        Riga("D", "0101001", Variant("10/02/2024"), "100");
        Riga("A", "0101001", Variant("15/03/2024"), "40");
    }

    // "balance | compacted i/d/a | period i/d/a | avar_DaData after the call"
    QString ADataSottoconto(Variant da, const Variant& a, const char* conto = "0101001") {
        Currency c[6];
        // The call stays in a statement of its own because it fills c and may rewrite da. The
        // operands of + have no guaranteed order of evaluation, so within one expression they
        // could be read before being filled. Since da is a by-value copy, the caller's Variant is
        // untouched and the rewritten start is visible only in the returned text.
        const Currency r = saldi.GetSaldiADataSottoconto(prog, da, a, Variant(conto), c[0], c[1], c[2], c[3], c[4], c[5]);
        return Imp(r) + " | " + Imp(c[0]) + "/" + Imp(c[1]) + "/" + Imp(c[2]) + " | " + Imp(c[3]) + "/" + Imp(c[4]) +
               "/" + Imp(c[5]) + " | " + vb::AsText(da);
    }
    QString ADataCliFor(Variant da, const Variant& a, const char* ind, const char* cod) {
        Currency c[6];
        // The account is fixed to 0105003, the one on which the customer cases seed their data.
        const Currency r = saldi.GetSaldiADataCliFor(prog, da, a, Variant("0105003"), Variant(ind), Variant(cod), c[0],
                                                     c[1], c[2], c[3], c[4], c[5]);
        return Imp(r) + " | " + Imp(c[0]) + "/" + Imp(c[1]) + "/" + Imp(c[2]) + " | " + Imp(c[3]) + "/" + Imp(c[4]) +
               "/" + Imp(c[5]) + " | " + vb::AsText(da);
    }
};

// One row of the table: dati seeds the emptied tables, domanda asks and renders, and atteso is the
// exact text expected. The functions take the base fixture because the derived class that builds
// the list is declared further down.
struct Caso {
    const char* nome;
    std::function<void(SaldiContabiliDb&)> dati;
    std::function<QString(SaldiContabiliDb&)> domanda;
    const char* atteso;
};

} // namespace

// Accessors for the table's lambdas.
class SaldiContabiliCasi : public SaldiContabiliDb {
public:
    // Static, so the list holds no fixture; each lambda receives the running one as its argument.
    static std::vector<Caso> Casi();
    using SaldiContabiliDb::ADataCliFor;
    using SaldiContabiliDb::ADataSottoconto;
    using SaldiContabiliDb::CliFor;
    using SaldiContabiliDb::Esempio;
    using SaldiContabiliDb::Riga;
    using SaldiContabiliDb::saldi;
    using SaldiContabiliDb::SaldoSottoconto;
    using SaldiContabiliDb::Scarico;
    using SaldiContabiliDb::cn;
};

std::vector<Caso> SaldiContabiliCasi::Casi() {
    using T = SaldiContabiliCasi;
    // The cast is valid only because the table test passes a fixture derived from
    // SaldiContabiliCasi; with a plain SaldiContabiliDb it would be undefined behaviour. The
    // helpers here are captured by value, since the lambdas in the returned list outlive this
    // function and references to its locals would dangle.
    auto t = [](SaldiContabiliDb& b) -> T& { return static_cast<T&>(b); };
    auto esempio = [t](SaldiContabiliDb& b) { t(b).Esempio(); };
    auto nulla = [](SaldiContabiliDb&) {};
    auto periodo = [t](SaldiContabiliDb& b, const char* da, const char* a, const char* conto) {
        Currency i, d, av;
        // The dates are passed as temporaries, so a change to them could not be seen here. The
        // customer period case uses named variables for that reason.
        t(b).saldi.GetSaldiPeriodoSottoconto(vb::CDate(Variant(da)), vb::CDate(Variant(a)), Variant(conto), i, d, av);
        return Imp(i) + "/" + Imp(d) + "/" + Imp(av);
    };
    // A customer on 0105003 compacted at 300/70/20, with lines in 2024 and one in 1999.
    auto cliente = [t](SaldiContabiliDb& b) {
        // The customer's compacted part is worth 300 + 70 - 20 = 350 and its lines add 1000 - 400
        // + 5 = 605. The supplier with the same code and 9/9/9 shows which registry was read. The
        // lines of 77 for another customer and 11 for none must stay out of this customer's
        // balance but count in the sub-account's.
        T& x = t(b);
        x.Scarico(Variant(QDate(2023, 12, 31)));
        x.SaldoSottoconto("0105003", Variant(Currency(5000)), Variant(Currency(0)), Variant(Currency(0)));
        x.CliFor("Anagrafica Clienti", "000123", "0105003", Variant(Currency(300)), Variant(Currency(70)), Variant(Currency(20)));
        x.CliFor("Anagrafica Fornitori", "000123", "0105003", Variant(Currency(9)), Variant(Currency(9)), Variant(Currency(9)));
        x.Riga("D", "0105003", Variant("05/01/2024"), "1000", Variant("  0       "), "C", "000123");
        x.Riga("A", "0105003", Variant("06/02/2024"), "400", Variant("  0       "), "C", "000123");
        x.Riga("D", "0105003", Variant("07/07/1999"), "5", Variant("  0       "), "C", "000123");
        x.Riga("D", "0105003", Variant("05/01/2024"), "77", Variant("  0       "), "C", "000999");
        x.Riga("D", "0105003", Variant("05/01/2024"), "11");
    };
    // With an empty start, the day after the compaction is written back as the start, hence
    // 01/01/2024 in the first expected texts. A start on that very day still includes the
    // compacted 1300. One day later the compacted part drops out, and so does the opening line of
    // 01/01, leaving 100 - 40 = 60.
    return {
        {"worked example, balance brought forward", esempio,
         [t](SaldiContabiliDb& b) { return t(b).ADataSottoconto(Variant(""), Variant("29/02/2024")); },
         "1450 | 1000/500/200 | 50/100/0 | 01/01/2024"},
        {"worked example, up to the compaction day: compacted balance alone", esempio,
         [t](SaldiContabiliDb& b) { return t(b).ADataSottoconto(Variant(""), Variant("31/12/2023")); },
         "1300 | 1000/500/200 | 0/0/0 | 01/01/2024"},
        {"a period of the one day after the compaction (from equal to to)", esempio,
         [t](SaldiContabiliDb& b) { return t(b).ADataSottoconto(Variant(""), Variant("01/01/2024")); },
         "1350 | 1000/500/200 | 50/0/0 | 01/01/2024"},
        {"start the day after the compaction: compacted part included", esempio,
         [t](SaldiContabiliDb& b) { return t(b).ADataSottoconto(Variant("01/01/2024"), Variant("31/03/2024")); },
         "1410 | 1000/500/200 | 50/100/40 | 01/01/2024"},
        {"a line registered after the compaction, dated on its day or before, still counts",
         [t](SaldiContabiliDb& b) {
             t(b).Esempio();
             // The two late lines show up in the period's part, not in the compacted one: 1300 + 7
             // - 2 = 1305 at the compaction day, and 1300 + 50 + 107 - 2 = 1455 at the end of
             // February. Filtering the journal from the day after the compaction would lose both
             // and give 1300 and 1450.
             t(b).Riga("D", "0101001", Variant("31/12/2023"), "7");
             t(b).Riga("A", "0101001", Variant("15/06/2023"), "2");
         },
         [t](SaldiContabiliDb& b) {
             return t(b).ADataSottoconto(Variant(""), Variant("31/12/2023")) + " / " +
                    t(b).ADataSottoconto(Variant("01/01/2024"), Variant("29/02/2024"));
         },
         "1305 | 1000/500/200 | 0/7/2 | 01/01/2024 / 1455 | 1000/500/200 | 50/107/2 | 01/01/2024"},
        {"start two days after: only the period's movement", esempio,
         [t](SaldiContabiliDb& b) { return t(b).ADataSottoconto(Variant(QDate(2024, 1, 2)), Variant("31/03/2024")); },
         "60 | 0/0/0 | 0/100/40 | 02/01/2024"},
        {"from later than to", esempio,
         [t](SaldiContabiliDb& b) { return t(b).ADataSottoconto(Variant("01/03/2024"), Variant("01/02/2024")); },
         "0 | 0/0/0 | 0/0/0 | 01/03/2024"},
        {"no end date: up to the latest competence date", esempio,
         [t](SaldiContabiliDb& b) { return t(b).ADataSottoconto(Variant(), Variant("")); },
         "1410 | 1000/500/200 | 50/100/40 | 01/01/2024"},
        {"never compacted: no compacted part, the start stays empty",
         [t](SaldiContabiliDb& b) {
             t(b).Esempio();
             // The balance row with 1000/500/200 stays in its table, yet without a compaction date
             // it is left out and only 50 + 100 = 150 remains. With no day to derive a start from,
             // the empty start comes back empty.
             t(b).cn->Execute("UPDATE [Progressivi Azienda Ravo] SET [UltimoScaricoPN] = NULL");
         },
         [t](SaldiContabiliDb& b) { return t(b).ADataSottoconto(Variant(""), Variant("29/02/2024")); },
         "150 | 0/0/0 | 50/100/0 | "},
        {"no counters row at all",
         [t](SaldiContabiliDb& b) {
             t(b).Esempio();
             t(b).cn->Execute("DELETE FROM [Progressivi Azienda Ravo]");
         },
         [t](SaldiContabiliDb& b) { return t(b).ADataSottoconto(Variant("01/01/2024"), Variant("29/02/2024")); },
         "150 | 0/0/0 | 50/100/0 | 01/01/2024"},
        {"empty journal: date bounds and zero sums", nulla,
         [t](SaldiContabiliDb& b) {
             T& x = t(b);
             return Data(x.saldi.GetDataMassimaCompetenzaPrimaNota()) + " " + Data(x.saldi.GetDataMinimaCompetenzaPrimaNota()) +
                    " " + Imp(x.saldi.GetSaldoSottocontoAData(Variant(""), Variant("0101001"))) + " " +
                    x.ADataSottoconto(Variant(""), Variant(""));
         },
         "31/12/3000 01/01/1900 0 0 | 0/0/0 | 0/0/0 | "},
        {"date bounds ignore lines without competence date",
         [t](SaldiContabiliDb& b) {
             t(b).Esempio();
             // The 999 would be easy to spot in either result: the last date stays 15/03/2024 and
             // the balance stays 1300 + 50 + 100 - 40 = 1410.
             t(b).Riga("D", "0101001", Variant::null(), "999");
         },
         [t](SaldiContabiliDb& b) {
             T& x = t(b);
             return Data(x.saldi.GetDataMassimaCompetenzaPrimaNota()) + " " + Data(x.saldi.GetDataMinimaCompetenzaPrimaNota()) +
                    " " + Imp(x.saldi.GetSaldoSottocontoAData(Variant(""), Variant("0101001")));
         },
         "15/03/2024 01/01/2024 1410"},
        {"period totals by the third flag and DareAvere",
         [t](SaldiContabiliDb& b) {
             // The amounts differ in size so that a line counted in the wrong place can be
             // recognised in the totals. The initial amount is -7 + 3 = -4, the debits are 10 + 20
             // = 30 and the credits 30 + 1 = 31. The 500, the 4000 and the 60000 enter none of the
             // three.
             T& x = t(b);
             x.Riga("A", "0202001", Variant("01/06/2024"), "7", Variant("  1"));        // opening credit
             x.Riga("X", "0202001", Variant("01/06/2024"), "3", Variant("  1"));        // opening, neither D nor A: added
             x.Riga("D", "0202001", Variant("01/06/2024"), "10", Variant("  2"));       // adjustment: ordinary
             x.Riga("D", "0202001", Variant("01/06/2024"), "20", Variant("   "));       // blank flag
             x.Riga("A", "0202001", Variant("01/06/2024"), "30", Variant("  "));        // flags shorter than 3
             x.Riga("A", "0202001", Variant("01/06/2024"), "1", Variant(""));           // no flags at all, as text
             x.Riga("X", "0202001", Variant("01/06/2024"), "500", Variant("  0"));      // ordinary, neither D nor A
             x.Riga("D", "0202001", Variant("01/06/2024"), "4000", Variant("  9"));     // unknown operativity
             x.Riga("D", "0202001", Variant("01/06/2024"), "60000", Variant::null());   // Null flags
             x.Riga("D", "0202001", Variant::null(), "700000");                         // no competence date
         },
         [periodo, t](SaldiContabiliDb& b) {
             // The balance at a date ignores the flags and subtracts only the "A" lines, adding
             // the others: -7 + 3 + 10 + 20 - 30 - 1 + 500 + 4000 + 60000 = 64495. Only the line
             // without a date is missing, so the two methods differ on purpose-made lines like
             // these but agree on ordinary ones.
             return periodo(b, "01/01/2024", "31/12/2024", "0202001") + " " +
                    Imp(t(b).saldi.GetSaldoSottocontoAData(Variant("31/12/2024"), Variant("0202001")));
         },
         "-4/30/31 64495"},
        {"period bounds are inclusive; sub-account period leaves its dates alone", esempio,
         [periodo](SaldiContabiliDb& b) {
             // The first range starts on the debit's day and ends on the credit's, and the second
             // is one day shorter at each end, so it loses both lines.
             return periodo(b, "10/02/2024", "15/03/2024", "0101001") + " " + periodo(b, "11/02/2024", "14/03/2024", "0101001") +
                    " " + periodo(b, "01/01/2024", "31/12/3000", "0101001");
         },
         "0/100/40 0/0/0 50/100/40"},
        {"customer period: the century correction is written back", cliente,
         [t](SaldiContabiliDb& b) {
             // Named variables, because the call changes them: the end of 3000 comes back as 2900
             // while the start of 1990 is kept. The totals would be the same either way, 1000 + 5
             // = 1005 and 400, so the dates have to be printed to show the correction.
             QDateTime da = vb::CDate(Variant("01/01/1990")), a = vb::CDate(Variant("31/12/3000"));
             Currency i, d, av;
             t(b).saldi.GetSaldiPeriodoCliFor(da, a, Variant("0105003"), Variant("C"), Variant("000123"), i, d, av);
             return Data(da) + " " + Data(a) + " " + Imp(i) + "/" + Imp(d) + "/" + Imp(av);
         },
         "01/01/1990 31/12/2900 0/1005/400"},
        {"customer balance at a date: 2099 becomes 1999, the sub-account's does not", cliente,
         [t](SaldiContabiliDb& b) {
             T& x = t(b);
             // Read as 1999, the date admits only the line of 5: 350 + 5 = 355. The sub-account
             // keeps 2099 and takes all five lines: 5000 + 1000 - 400 + 5 + 77 + 11 = 5693. At the
             // end of 2024 the customer stands at 350 + 605 = 955.
             return Imp(x.saldi.GetSaldoSottocontoCliForAData(Variant("31/12/2099"), Variant("0105003"), Variant("C"), Variant("000123"))) +
                    " " + Imp(x.saldi.GetSaldoSottocontoAData(Variant("31/12/2099"), Variant("0105003"))) + " " +
                    Imp(x.saldi.GetSaldoSottocontoCliForAData(Variant("31/12/2024"), Variant("0105003"), Variant("C"), Variant("000123")));
         },
         "355 5693 955"},
        {"empty indicator: the sub-account's compacted balance and the lines without customer", cliente,
         [t](SaldiContabiliDb& b) {
             // The result is 5000 + 11: lines carrying a customer code are left out here, although
             // they are on the same account.
             return Imp(t(b).saldi.GetSaldoSottocontoCliForAData(Variant("31/12/2024"), Variant("0105003"), Variant(""), Variant("")));
         },
         "5011"},
        {"customer with its compacted part and period", cliente,
         [t](SaldiContabiliDb& b) { return t(b).ADataCliFor(Variant(""), Variant("31/12/2024"), "C", "000123"); },
         "955 | 300/70/20 | 0/1005/400 | 01/01/2024"},
        {"supplier registry is read for F", cliente,
         [t](SaldiContabiliDb& b) { return t(b).ADataCliFor(Variant(""), Variant("31/12/2024"), "F", "000123"); },
         "9 | 9/9/9 | 0/0/0 | 01/01/2024"},
        {"customer without registry row: its lines alone", cliente,
         [t](SaldiContabiliDb& b) {
             T& x = t(b);
             // Starting from 1 shows that the call itself sets the three amounts to zero when it
             // finds no row; with zeros at the start, untouched outputs would look the same.
             Currency i(1), d(1), a(1);
             const bool trovato = x.saldi.GetProgressiviUltimoScaricoCliFor(Variant("0105003"), Variant("C"), Variant("000999"), i, d, a);
             return QString(trovato ? "found " : "missing ") + Imp(i) + "/" + Imp(d) + "/" + Imp(a) + " " +
                    x.ADataCliFor(Variant(""), Variant("31/12/2024"), "C", "000999");
         },
         "missing 0/0/0 77 | 0/0/0 | 0/77/0 | 01/01/2024"},
        {"missing balance row and Null components read as zero",
         [t](SaldiContabiliDb& b) {
             t(b).SaldoSottoconto("0101002", Variant::null(), Variant(Currency(500)), Variant(Currency(200)));
         },
         [t](SaldiContabiliDb& b) {
             T& x = t(b);
             Currency i(1), d(1), a(1);
             // The variable holds the method's answer, true when a row was found, so true prints
             // "found" here as well.
             const bool manca = x.saldi.GetProgressiviUltimoScaricoSottoconto(Variant("0101009"), i, d, a);
             Currency i2, d2, a2;
             const bool trovato = x.saldi.GetProgressiviUltimoScaricoSottoconto(Variant("0101002"), i2, d2, a2);
             return QString(manca ? "found " : "missing ") + Imp(i) + "/" + Imp(d) + "/" + Imp(a) + " " +
                    (trovato ? "found " : "missing ") + Imp(i2) + "/" + Imp(d2) + "/" + Imp(a2) + " " +
                    Imp(x.saldi.GetSaldoUltimoScaricoSottoconto(Variant("0101002"))) + " " +
                    Imp(x.saldi.GetSaldoUltimoScaricoSottoconto(Variant("0101009")));
         },
         "missing 0/0/0 found 0/500/200 300 0"},
    };
}

TEST_P(SaldiContabiliCasi, Tabella) {
    for (const Caso& c : Casi()) {
        SCOPED_TRACE(c.nome);
        // What one case leaves behind would change the next one's balances, so the tables are
        // emptied before seeding.
        Svuota();
        c.dati(*this);
        // EXPECT and not ASSERT, so one wrong case does not hide those after it; the trace above
        // names the failing one.
        EXPECT_EQ(c.domanda(*this).toStdString(), std::string(c.atteso));
    }
}

// An indicator other than C or F answers zeros without reading: a closed
// connection would raise on any statement.
TEST_P(SaldiContabiliCasi, IndicatoreSconosciutoSenzaQuery) {
    // A second connection is closed here, so the fixture's own stays open for the teardown.
    clsSaldiContabili chiusa;
    chiusa.cn = openAgain();
    chiusa.cn->Close();
    // The list includes a lower-case "c " with a blank, which must not pass for "C".
    for (const char* ind : {"", "X", "c "}) {
        SCOPED_TRACE(ind);
        Currency i(1), d(1), a(1);
        EXPECT_FALSE(chiusa.GetProgressiviUltimoScaricoCliFor(Variant("0105003"), Variant(ind), Variant("000123"), i, d, a));
        EXPECT_EQ(Imp(i) + Imp(d) + Imp(a), "000");
        EXPECT_EQ(Imp(chiusa.GetSaldoUltimoScaricoCliFor(Variant("0105003"), Variant(ind), Variant("000123"))), "0");
    }
    // And a real statement on it does raise, so the check above means something.
    Currency i, d, a;
    // The same closed connection raises as soon as a statement is really sent, which gives the
    // zeros above their meaning.
    EXPECT_ANY_THROW(chiusa.GetProgressiviUltimoScaricoSottoconto(Variant("0105003"), i, d, a));
}

// Inside the caller's transaction the reads see its own uncommitted lines.
TEST_P(SaldiContabiliCasi, LetturaNellaTransazioneDelChiamante) {
    Esempio();
    cn->BeginTrans();
    // Dated within the period asked, this debit takes the debits from 100 to 125 and the balance
    // from 1450 to 1475; after the rollback both return.
    Riga("D", "0101001", Variant("20/02/2024"), "25");
    EXPECT_EQ(ADataSottoconto(Variant(""), Variant("29/02/2024")).toStdString(), "1475 | 1000/500/200 | 50/125/0 | 01/01/2024");
    cn->RollbackTrans();
    EXPECT_EQ(ADataSottoconto(Variant(""), Variant("29/02/2024")).toStdString(), "1450 | 1000/500/200 | 50/100/0 | 01/01/2024");
}

// Within a run's fixed dates the compaction date and the journal's last date are
// those of its first balance; after the run they are read afresh.
TEST_P(SaldiContabiliCasi, DateFisseDiUnaElaborazione) {
    Esempio();
    {
        // The fixed dates last as long as this object, hence the braces. It is bound to the same
        // saldi that ADataSottoconto uses; on another instance it would have no bearing on these
        // calls.
        const clsSaldiContabili::DateFisse fisse(saldi);
        EXPECT_EQ(ADataSottoconto(Variant(""), Variant()).toStdString(), "1410 | 1000/500/200 | 50/100/40 | 01/01/2024");
        // Both changes come after the first balance has fixed the dates. The new line of 20/04
        // lies beyond the fixed last date of 15/03, so its 25 is not counted, and the start stays
        // 01/01 in spite of the new compaction day. Outside the scope the result is 1300 + 50 +
        // 125 - 40 = 1435 and the start becomes 01/02.
        Scarico(Variant(QDate(2024, 1, 31)));
        Riga("D", "0101001", Variant("20/04/2024"), "25");
        EXPECT_EQ(ADataSottoconto(Variant(""), Variant()).toStdString(), "1410 | 1000/500/200 | 50/100/40 | 01/01/2024");
    }
    // After the scope the new compaction day is read; the opening line of 01/01 is
    // still in the journal (not compacted), so it still counts.
    EXPECT_EQ(ADataSottoconto(Variant(""), Variant()).toStdString(), "1435 | 1000/500/200 | 50/125/40 | 01/02/2024");
}

// Random journals with ordinary and opening flags only: the balance at a date is
// the compacted balance plus the signed lines after the compaction up to the date.
TEST_P(SaldiContabiliCasi, ProprietaSaldoADataSuGiornaliCasuali) {
    // The seed is fixed and the draws use % on the raw output, which the standard defines exactly
    // for this generator, so a failing round can be repeated anywhere. Adding or moving a draw
    // changes all the data that follows.
    std::mt19937 rng(20240229);
    const QString conti[] = {"0101001", "0101002", "0202001"};
    // The third character is 0, 1, 2, blank or absent. A flag such as "  9" must not be added: the
    // period totals leave such lines out, while the balance counted here takes in every line.
    const char* flags[] = {"  0       ", "  1       ", "  2       ", "   ", "  "};
    for (int giro = 0; giro < 8; ++giro) {
        SCOPED_TRACE(giro);
        for (const char* t : {"Prima Nota", "Saldi Piano Dei Conti"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
        const QDate scarico = QDate(2023, 1, 1).addDays(int(rng() % 365));
        // About one round in four has no compaction date. Balance rows are written all the same,
        // and since the expected value then starts from zero, those rounds also check that the
        // rows are ignored.
        const bool compattato = rng() % 4 != 0;
        Scarico(compattato ? Variant(scarico) : Variant::null());
        std::map<QString, Currency> compattati;
        for (const QString& c : conti) {
            if (rng() % 5 == 0) continue;   // some sub-accounts without a balance row
            // The cast to a signed type comes before the subtraction; the generator's output is
            // unsigned and would wrap round instead of giving the negative initial balances wanted
            // here.
            const Currency iz = Currency::fromRaw(qint64(rng() % 2000000) - 1000000), d = Currency::fromRaw(rng() % 3000000),
                           a = Currency::fromRaw(rng() % 3000000);
            SaldoSottoconto(c, Variant(iz), Variant(d), Variant(a));
            compattati[c] = iz + d - a;
        }
        struct R { QString conto; QDate data; bool dare; Currency importo; };
        std::vector<R> righe;
        cn->BeginTrans();
        // Compacted rounds draw days from 19 before the compaction day to 480 after it, the others
        // from 199 before to 300 after. The braces of R evaluate the draws from left to right,
        // which keeps the sequence repeatable.
        for (int n = 0; n < 60; ++n) {
            // After a compaction some lines are registered late, dated on or before its day.
            R r{conti[rng() % 3], scarico.addDays(int(rng() % 500) - (compattato ? 20 : 200) + 1), rng() % 2 == 0,
                Currency::fromRaw(qint64(1 + rng() % 99999999))};
            righe.push_back(r);
            Riga(r.dare ? "D" : "A", r.conto, Variant(r.data), qPrintable(r.importo.toDecimalText()),
                 Variant(flags[rng() % 5]));
        }
        cn->CommitTrans();
        for (int k = 0; k < 4; ++k) {
            // The date asked may fall up to ten days before the compaction day. The compacted
            // balance then still counts in full, together with the late lines dated up to that
            // day.
            const QDate a = scarico.addDays(int(rng() % 520) - 10);
            for (const QString& c : conti) {
                // For an account without a balance row, the [] on the map adds a zero entry, which
                // is the expected compacted part.
                Currency atteso = compattato ? compattati[c] : Currency();
                for (const R& r : righe)
                    if (r.conto == c && r.data <= a)
                        atteso += r.dare ? r.importo : -r.importo;
                Currency x[6];
                // A new empty start for each call, because the call writes the derived start back
                // into it and a reused one would no longer ask for the balance brought forward.
                Variant da("");
                EXPECT_EQ(Imp(saldi.GetSaldiADataSottoconto(prog, da, Variant(a), Variant(c), x[0], x[1], x[2], x[3], x[4], x[5])),
                          Imp(atteso)) << qPrintable(c) << " at " << qPrintable(a.toString(Qt::ISODate));
            }
        }
    }
}

// The totals' statements reach the lines through the journal's ledger indexes on
// both kinds. The server plans by its statistics: it gets a journal of 200
// sub-accounts over a year to plan on, the file kind plans by the conditions.
TEST_P(SaldiContabiliCasi, PianiDiAccessoUsanoGliIndici) {
    // The values follow the order of the placeholders in each statement, account and dates here,
    // indicator, code, account and dates for the customer. They need not match any line, since the
    // plan is requested and the query itself is not run.
    const std::vector<Variant> sottoconto{Variant("0101001"), Variant(QDate(2024, 1, 1)), Variant(QDate(2024, 12, 31))};
    const std::vector<Variant> cliFor{Variant("C"), Variant("000123"), Variant("0105003"), Variant(QDate(2024, 1, 1)),
                                      Variant(QDate(2024, 12, 31))};
    struct Piano { QString sql; std::vector<Variant> parametri; const char* indice; };
    const Piano piani[] = {{clsSaldiContabili::SqlTotaliPeriodo(false), sottoconto, "SchedaSottoconto"},
                           {clsSaldiContabili::SqlSaldoAData(false), sottoconto, "SchedaSottoconto"},
                           {clsSaldiContabili::SqlTotaliPeriodo(true), cliFor, "SchedaCliFor"},
                           {clsSaldiContabili::SqlSaldoAData(true), cliFor, "SchedaCliFor"}};
    if (isPostgres()) {
        // The pair i / 4 and i % 4 differs for each i, so the generated lines do not collide: i =
        // 9 gives "00002" and "001". Each of the 200 sub-accounts gets 100 of the 20000 lines, few
        // enough for an index to be worth using.
        cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                    "[ContoPrimaNota], [IndClienteFornitore], [CodClienteFornitore], [DataCompetenza], [ImportoMovimento]) "
                    "SELECT lpad((i / 4)::text, 5, '0'), '', lpad((i % 4)::text, 3, '0'), 'D', '0101' || lpad((i % 200)::text, 3, '0'), "
                    "CASE WHEN i % 2 = 0 THEN 'C' ELSE '' END, CASE WHEN i % 2 = 0 THEN lpad((i % 500)::text, 6, '0') ELSE '' END, "
                    "timestamp '2024-01-01' + (i % 366) * interval '1 day', 1 FROM generate_series(1, 20000) AS i");
        // Without fresh statistics the planner would still be estimating from the table as it was
        // before the bulk insert.
        cn->Execute("ANALYZE [Prima Nota]");
    }
    for (const Piano& p : piani) {
        db::Recordset rs;
        rs.Open((isPostgres() ? "EXPLAIN " : "EXPLAIN QUERY PLAN ") + p.sql, cn, db::LockType::ReadOnly, p.parametri);
        QString piano;
        // The plan text is in the last column on both kinds: PostgreSQL returns a single column,
        // SQLite puts the detail after its numeric ones. The rows are joined because the index may
        // be named on any of them, and the search ignores case because PostgreSQL folds unquoted
        // names to lower case.
        for (; !rs.Eof(); rs.MoveNext()) piano += vb::AsText(rs.Fields(rs.FieldCount() - 1).Value()) + "\n";
        EXPECT_TRUE(piano.contains(QLatin1String(p.indice), Qt::CaseInsensitive)) << qPrintable(p.sql) << "\n" << qPrintable(piano);
    }
}

// TEST_P bodies run only once their class is instantiated. The derived class is the one named
// because all the tests are declared on it and none on SaldiContabiliDb.
RAVO_BOTH_KINDS(SaldiContabiliCasi);

} // namespace ravo::test
