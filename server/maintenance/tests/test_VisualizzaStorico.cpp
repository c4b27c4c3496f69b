// The history ledger view on both kinds, through a recorder of the window: the
// rows and running balances, the selection by sub-account, indicator and code,
// the cells of odd lines, the totals boxes, and the pace of refreshes, events and
// the stop request.
#include "DbTest.h"
#include "ControlloTesto.h"
#include "core/modFWRavo.h"
#include "core/modRavoServer.h"
#include "db/Recordset.h"
#include "maintenance/clsVisualizzaStorico.h"
#include "runtime/VbRuntime.h"
#include <functional>
#include <map>

using namespace ravo;

namespace {

// Notes how many rows were present at each refresh and pause, so a test can check the pace of the
// load as well as its rows.
class GrigliaRegistrata : public modRavoServer::Griglia {
public:
    QStringList righe;   // the rows under the heading, cells joined by "|"
    std::vector<int> aggiornamenti, eventi;   // rows present at each refresh and each event pause
    // Run at each pause when set; a test uses it to act as the user would while rows are loading.
    std::function<void()> suEventi;

    void AddItem(const QStringList& celle, int indice) override {
        EXPECT_EQ(celle.size(), 19);
        // Checked before the row is stored: the heading holds index 0, so the first row must come
        // with 1, and a row inserted elsewhere fails.
        EXPECT_EQ(indice, righe.size() + 1) << "appended under the heading";
        righe << celle.join(QLatin1Char('|'));
    }
    int Cols() const override { return 19; }
    void Cell(int, int, int, int, int, quint32) override { ADD_FAILURE() << "the history card has no colours"; }
    void Refresh() override { aggiornamenti.push_back(int(righe.size())); }
    void DoEvents() override {
        eventi.push_back(int(righe.size()));
        // The count is noted first, so a pause that asks for the stop is recorded too. Calling an
        // empty std::function would throw, hence the condition.
        if (suEventi) suEventi();
    }
};

class FinestraRegistrata : public FormVisualizzaMastrini {
public:
    GrigliaRegistrata griglia;
    // Boxes are created on first request, and std::map keeps its elements in place, so a reference
    // handed out stays valid as others are added.
    std::map<QString, test::ControlloTesto> caselle;
    modRavoServer::Griglia& vsMovimenti() override { return griglia; }
    modRavoServer::Controllo& Casella(const QString& nome) override {
        EXPECT_TRUE(QStringList({"txtTotaleDare", "txtTotaleAvere", "txtSaldo", "txtSaldoDA"}).contains(nome))
            << nome.toStdString();
        return caselle[nome];
    }
    QString Box() {
        return caselle[QStringLiteral("txtTotaleDare")].testo + QLatin1Char(' ') + caselle[QStringLiteral("txtTotaleAvere")].testo +
               QLatin1Char(' ') + caselle[QStringLiteral("txtSaldo")].testo + QLatin1Char(' ') +
               caselle[QStringLiteral("txtSaldoDA")].testo;
    }
};

class VisualizzaStorico : public test::DbTest {
protected:
    clsVisualizzaStorico servizio;
    qint16 decimali = 0;
    // Counts the lines stored by one test; Google Test builds a new fixture for each test, so it
    // starts again from 0.
    int id = 0;

    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        modRavoServer::cnGlobale = cn;
        servizio.cn = cn;
        decimali = modFWRavo::Decimali_importi;
        // With two decimals fixed, an amount of 100 shows as 100,00 whatever the setting was
        // before.
        modFWRavo::Decimali_importi = 2;
        cn->Execute("DELETE FROM [Storico Contabile]");
        cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale]) VALUES ('X1', 'Fattura')");
    }
    void TearDown() override {
        modFWRavo::Decimali_importi = decimali;
        modRavoServer::cnGlobale.reset();
        DbTest::TearDown();
    }
    // One history line; Null where the value is a Null Variant.
    void Storico(const char* conto, const Variant& ind, const Variant& cod, const char* competenza, const Variant& dareAvere,
                 const Variant& importo, const Variant& causale = Variant("X1"), const Variant& descrizione = Variant("riga"),
                 const Variant& valuta = Variant(), const Variant& cambio = Variant()) {
        // The values stand in a braced list, which C++ evaluates from left to right, so ++id comes
        // before the later use of id: the first line gets ID 101 and registration 00001. One date
        // serves as competence, document and registration date, and the currency amount stays
        // NULL.
        cn->Execute("INSERT INTO [Storico Contabile] ([IDProgressivo], [SottocontoMovimento], [IndClienteFornitore], "
                    "[CodClienteFornitore], [DataCompetenza], [NumeroRegistrazione], [DataDocumento], [SerieDocumento], "
                    "[NumeroDocumento], [CausaleContabile], [DescrizioneSuppleme], [DareAvere], [ImportoMovimento], "
                    "[NumeroProtocollo], [DataRegistrazione], [CodiceValuta], [Cambio], [ImportoValuta]) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, 'A', 7, ?, ?, ?, ?, 3, ?, ?, ?, NULL)",
                    {Variant(++id + 100), Variant(conto), ind, cod, Variant(vb::CDate(Variant(competenza))),
                     Variant(QStringLiteral("%1").arg(id, 5, 10, QLatin1Char('0'))),
                     Variant(vb::CDate(Variant(competenza))), causale, descrizione, dareAvere, importo,
                     Variant(vb::CDate(Variant(competenza))), valuta, cambio});
    }
    FinestraRegistrata Carica(const char* da, const char* a, const char* conto, const char* ind, const char* cod) {
        FinestraRegistrata f;
        servizio.VisualizzaMastriniStorico(f, Variant(da), Variant(a), Variant(conto), Variant(ind), Variant(cod));
        return f;
    }
};

// value() gives an empty text past the end, so a short row fails its comparison instead of
// breaking the run. The cells must not hold a "|" themselves.
QString Cella(const QString& riga, int i) { return riga.split(QLatin1Char('|')).value(i); }

TEST_P(VisualizzaStorico, RunningBalanceSelectionAndBoxes) {
    const Variant C("C"), vuoto{QString()}, nullo = Variant::null();
    Storico("0101001", vuoto, vuoto, "10/01/2020", Variant("D"), Variant(Currency(100)));
    // Null here and empty on the lines around it, because the selection must treat the two as one.
    Storico("0101001", nullo, nullo, "11/01/2020", Variant("A"), Variant(Currency(30)));
    Storico("0101001", vuoto, vuoto, "12/01/2020", Variant("A"), Variant(Currency(70)));
    Storico("0101001", C, Variant("000001"), "12/01/2020", Variant("D"), Variant(Currency(5)));   // not the account's own
    Storico("0101001", vuoto, vuoto, "01/01/2021", Variant("D"), Variant(Currency(1)));
    // Two suppliers on the same sub-account, indicator and day, so that the selection has to rest
    // on the code.
    Storico("9703001", Variant("F"), Variant("000123"), "05/05/2020", Variant("A"), Variant(Currency(40)));
    Storico("9703001", Variant("F"), Variant("000124"), "05/05/2020", Variant("A"), Variant(Currency(41)));

    struct Caso {
        const char *nome, *da, *a, *conto, *ind, *cod;
        QStringList progressivi;
        const char* box;
    };
    // The balance runs 100 D, 100 - 30 = 70 D, 70 - 70 = 0. A zero balance carries the letter A in
    // the rows and in the boxes, also when no row is found. Without dates the line of 2021 adds 1,
    // which gives 1,00 D and totals of 101 against 100. A date mask not filled in counts as no
    // date.
    const std::vector<Caso> casi = {
        {"100 D, 30 A, 70 A; a Null indicator reads as empty; another customer's line not shown", "01/01/2020",
         "31/12/2020", "0101001", "", "", {"100,00 D", "70,00 D", "0,00 A"}, "100,00 100,00 0,00 A"},
        {"both dates empty: the whole history", "__/__/____", "", "0101001", "", "", {"100,00 D", "70,00 D", "0,00 A", "1,00 D"},
         "101,00 100,00 1,00 D"},
        {"supplier 000123 only", "", "", "9703001", "F", "000123", {"40,00 A"}, "0,00 40,00 40,00 A"},
        {"an empty range", "01/01/2022", "31/12/2022", "0101001", "", "", {}, "0,00 0,00 0,00 A"},
        {"to before from", "31/12/2020", "01/01/2020", "0101001", "", "", {}, "0,00 0,00 0,00 A"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        FinestraRegistrata f = Carica(c.da, c.a, c.conto, c.ind, c.cod);
        QStringList progressivi;
        for (const QString& r : f.griglia.righe) progressivi << Cella(r, 13);
        EXPECT_EQ(progressivi, c.progressivi);
        EXPECT_EQ(f.Box(), QString::fromLatin1(c.box));
    }
    FinestraRegistrata f = Carica("", "", "0101001", "", "");
    ASSERT_EQ(f.griglia.righe.size(), 4);
    // Cell 5 joins the causal's description and the line's own with a TAB. Cells 10 to 13 are the
    // amount with its letter, the debit, the credit and the running balance; the last four are
    // currency symbol, currency amount, exchange rate and ID.
    EXPECT_EQ(f.griglia.righe[0], QStringLiteral("1|00001|10/01/20|10/01/20|X1|Fattura\triga||7|A|10/01/2020|100,00 D|100,00|0,00|"
                                                 "100,00 D|3||0,00|0,00000|101"));
    EXPECT_EQ(Cella(f.griglia.righe[1], 0), QStringLiteral("2"));
    EXPECT_EQ(Cella(f.griglia.righe[1], 12), QStringLiteral("30,00"));
}

// A code alone stored as Null reads as empty too; a card with none Null is read
// through its index in date order, not sorted whole (on the file kind, whose plan
// this shows).
TEST_P(VisualizzaStorico, NullCodeReadsAsEmptyAndPlainCardsFollowTheirIndex) {
    const Variant vuoto{QString()};
    Storico("0101001", vuoto, vuoto, "10/01/2020", Variant("D"), Variant(Currency(100)));
    Storico("0101001", vuoto, Variant::null(), "11/01/2020", Variant("A"), Variant(Currency(30)));
    // A Null code again, but with an indicator: kept out of the plain card, and found when C is
    // asked for with an empty code.
    Storico("0101001", Variant("C"), Variant::null(), "12/01/2020", Variant("A"), Variant(Currency(5)));
    FinestraRegistrata f = Carica("", "", "0101001", "", "");
    ASSERT_EQ(f.griglia.righe.size(), 2);
    EXPECT_EQ(Cella(f.griglia.righe[1], 13), QStringLiteral("70,00 D"));
    FinestraRegistrata c = Carica("", "", "0101001", "C", "");
    ASSERT_EQ(c.griglia.righe.size(), 1);
    EXPECT_EQ(Cella(c.griglia.righe[0], 13), QStringLiteral("5,00 A"));
    // EXPLAIN QUERY PLAN belongs to SQLite, so the rest applies to the file kind only.
    if (isPostgres()) return;
    db::Recordset piano;
    piano.Open(QStringLiteral("EXPLAIN QUERY PLAN ") + clsVisualizzaStorico::SqlRighe(), cn, db::CursorType::Static,
               db::LockType::ReadOnly,
               {Variant("0101001"), vuoto, vuoto, Variant(vb::CDate(Variant("01/01/2020"))),
                Variant(vb::CDate(Variant("31/12/2020")))});
    QStringList passi;
    // Column 3, counted from 0, holds the text of the plan step.
    for (; !piano.Eof(); piano.MoveNext()) passi << piano.Fields(3).Value().toString();
    // The date bound must be part of the index search, and is sought anywhere in the joined steps.
    // The check after it compares whole steps, so a step that sorts only the last part of the
    // order, which SQLite words differently, is let through.
    EXPECT_TRUE(passi.join(QLatin1Char('\n')).contains(QStringLiteral("DataCompetenza>?"))) << passi.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(passi.contains(QStringLiteral("USE TEMP B-TREE FOR ORDER BY"))) << passi.join(QLatin1Char('\n')).toStdString();
}

TEST_P(VisualizzaStorico, CellsOfOddLines) {
    const Variant vuoto{QString()};
    cn->Execute("INSERT INTO [Valute] ([Codice Valuta], [Simbolo valuta]) VALUES ('99', 'XYZ')");
    // The server kind stores no character of code 0; the file kind may hold one.
    const QString nul = isPostgres() ? QString() : QString(QChar(0));
    Storico("0101001", vuoto, vuoto, "10/01/2020", vuoto, Variant(Currency(12)), Variant("ZZ"),
            Variant(QStringLiteral("a") + nul + QStringLiteral("b")));
    // A Null amount in currency 99 at a rate of 1.5: the symbol is found through the code and the
    // rate shows five decimals.
    Storico("0101001", vuoto, vuoto, "11/01/2020", Variant("D"), Variant::null(), Variant("X1"), Variant("x"), Variant("99"),
            Variant(1.5));
    FinestraRegistrata f = Carica("", "", "0101001", "", "");
    ASSERT_EQ(f.griglia.righe.size(), 2);
    const QString credito = f.griglia.righe[0], nullo = f.griglia.righe[1];
    EXPECT_EQ(Cella(credito, 5), QStringLiteral("\tab")) << "unknown causal: the TAB first; code 0 removed";
    EXPECT_EQ(Cella(credito, 10), QStringLiteral("12,00 ")) << "empty DareAvere: a credit, ending in a blank";
    EXPECT_EQ(Cella(credito, 12), QStringLiteral("12,00"));
    EXPECT_EQ(Cella(nullo, 10), QStringLiteral(" D")) << "a Null amount shows no amount";
    EXPECT_EQ(Cella(nullo, 11), QStringLiteral("0,00"));
    EXPECT_EQ(Cella(nullo, 15), QStringLiteral("XYZ"));
    EXPECT_EQ(Cella(nullo, 17), QStringLiteral("1,50000"));
    // The line with no letter counts as credit and the Null amount adds nothing: 0 debit, 12
    // credit, balance 12 A.
    EXPECT_EQ(f.Box(), QStringLiteral("0,00 12,00 12,00 A"));
}

TEST_P(VisualizzaStorico, RefreshEventsAndStop) {
    const Variant vuoto{QString()};
    // One transaction around the hundred inserts, so they are not committed one by one.
    cn->BeginTrans();
    for (int i = 0; i < 100; ++i) Storico("0101001", vuoto, vuoto, "10/01/2020", Variant("D"), Variant(Currency(1)));
    cn->CommitTrans();
    FinestraRegistrata f = Carica("", "", "0101001", "", "");
    EXPECT_EQ(f.griglia.righe.size(), 100);
    EXPECT_EQ(f.griglia.aggiornamenti, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    // The first pause falls when 29 rows and the heading make 30 lines, the others 30 rows apart;
    // the refreshes count 10 rows without the heading.
    EXPECT_EQ(f.griglia.eventi, (std::vector<int>{29, 59, 89}));

    FinestraRegistrata g;
    // Carica makes its own window, so this load calls the service directly, with the hook already
    // in place.
    g.griglia.suEventi = [this] { servizio.Break = true; };
    servizio.Break = false;
    servizio.VisualizzaMastriniStorico(g, Variant(""), Variant(""), Variant("0101001"), vuoto, vuoto);
    // The stop asked for at the first pause takes effect before row 30, and the boxes still total
    // the rows loaded: 29 debits of 1.
    EXPECT_EQ(g.griglia.righe.size(), 29);
    EXPECT_EQ(g.Box(), QStringLiteral("29,00 0,00 29,00 D"));
}

RAVO_BOTH_KINDS(VisualizzaStorico);

} // namespace
