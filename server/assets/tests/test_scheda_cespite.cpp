// The asset card and the print data built from it: the years, sales, limits and
// notes of one card as a table; a golden card checked column by column; the card
// against a reference built from the single balance members on a random fixture;
// the row writers and the numbering; the selection of the card prints and the
// admission of assets to the fixed-assets book.
#include "DbTest.h"
#include "assets/clsCespiti.h"
#include "assets/clsCespitiAmm.h"
#include "assets/clsCespitiRegistro.h"
#include "core/modFWRavo.h"
#include "db/Recordset.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include "BarraTesti.h"
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <random>

using namespace ravo;

namespace {

using Riga = std::map<QString, Variant>;   // column (lower case) -> value

// Each test gets a fresh fixture whose asset tables hold just what it inserts. A test builds its
// assets with Cespite and Mov, runs the card or print code on the same connection, then reads the
// result back with Righe and compares it through N, Dt or Sintesi. The cn, amm and ces members are
// tied together in SetUp, so nothing may use them before it has run.
class SchedaCespite : public ravo::test::DbTest {
protected:
    ScriptedUserInterface ui;
    clsCespitiAmm amm;
    clsCespiti ces;
    test::BarraTesti barra;
    // Number of the last movement written by Mov. It starts at 0 for each test and ties a header
    // to its row.
    int numero = 0;
    qint16 decimaliPrima = 0;
    void SetUp() override {
        DbTest::SetUp();
        // A skip or fatal failure inside the base SetUp returns here as usual rather than ending
        // this function, so without this test the lines below would go on to use the connection.
        if (IsSkipped() || HasFatalFailure()) return;
        amm.cn = ces.cn = cn;
        // The number of decimals is global to the process: the value found here is kept so that
        // TearDown can put it back for the tests that follow.
        decimaliPrima = modFWRavo::Decimali_importi;
        modFWRavo::Decimali_importi = 2;
        // The selection tests leave code bounds open and the book test walks the whole register,
        // so a row left in these tables would turn up in their results.
        for (const char* t : {"Cespiti", "CespitiCategorie", "CespitiMovimentiTestate", "CespitiMovimentiRighe",
                              "Causali Cespiti"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        // Reason code K<k> gets movement type k, so a test names a type directly. As the reference
        // test combines them: 1 purchase, 2 and 7 sale or disposal, 3 maintenance, 4 revaluation,
        // 5 write-down, 6 charges, 8 reinvested gain, 9 and 10 adjustments of gain and loss, 11
        // and 13 ordinary depreciation, 12 and 14 anticipated depreciation.
        for (int k = 0; k <= 14; ++k)
            cn->Execute(QStringLiteral("INSERT INTO [Causali Cespiti] ([Codice], [TipoMovimentazione]) VALUES (?, ?)"),
                        {Variant(QStringLiteral("K%1").arg(k)), Variant(k)});
        // The stored nature is one lower than the natura argument of the card print: 0 here is
        // selected by 1 and 1 by 2, because 0 in the argument means no filter.
        cn->Execute(QStringLiteral("INSERT INTO [CespitiCategorie] ([CodiceCategoria], [IndNatura]) VALUES ('MAT', 0), ('IMM', 1)"));
        clsCespitiAmm::CreaTabellaSchede(cn);
    }
    void TearDown() override {
        modFWRavo::Decimali_importi = decimaliPrima;
        DbTest::TearDown();
    }
    // A null pointer becomes a null Variant, so an absent date reaches the database as NULL. Any
    // other text must be day first with four digits for the year; the invalid QTime makes Qt use
    // midnight.
    static Variant D(const char* ddmmyyyy) {
        if (!ddmmyyyy) return Variant();
        return Variant(QDateTime(QDate::fromString(QString::fromLatin1(ddmmyyyy), QStringLiteral("dd/MM/yyyy")), QTime()));
    }
    // A null categoria stores NULL, which differs from a code that is missing from the categories;
    // the selection test needs both. A limite of 0 means that the fiscal value is not capped.
    void Cespite(const QString& codice, const char* categoria = "MAT", double limite = 0) {
        cn->Execute(QStringLiteral("INSERT INTO [Cespiti] ([CodiceCespite], [CodiceCategoria], [LimiteAmmortizzFisc]) "
                                   "VALUES (?, ?, ?)"),
                    {Variant(codice), categoria ? Variant(categoria) : Variant(), Variant(limite)});
    }
    // A header and its one row. The document date defaults to the competence date.
    void Mov(const QString& cespite, const char* causale, const char* competenza, double fisc, double civ,
             double ded = 0, double cambio = 1, const char* documento = nullptr) {
        // Raised before use, so the first movement is number 1 and the two inserts below share the
        // same number.
        ++numero;
        // The two dates play different parts: the card shows the document date as the purchase
        // date. The amounts are divided by Cambio, and 0 counts as 1: 15000 at 1.5 is 10000, 500
        // at 0 stays 500.
        cn->Execute(QStringLiteral("INSERT INTO [CespitiMovimentiTestate] ([NumeroMovimento], [CausaleCespiti], "
                                   "[DataCompetenza], [DataDocumento], [Cambio]) VALUES (?, ?, ?, ?, ?)"),
                    {Variant(numero), Variant(causale), D(competenza), D(documento ? documento : competenza),
                     Variant(cambio)});
        cn->Execute(QStringLiteral("INSERT INTO [CespitiMovimentiRighe] ([NumeroMovimento], [NumeroRiga], [CodiceCespite], "
                                   "[ImportoMovimentoFisc], [ImportoMovimentoFiscDed], [ImportoMovimentoCiv]) "
                                   "VALUES (?, 1, ?, ?, ?, ?)"),
                    {Variant(numero), Variant(cespite), Variant(fisc), Variant(ded), Variant(civ)});
    }
    // Reads the rows of one tag in the order of their numbers; rows of other tags in the same
    // table stay out.
    std::vector<Riga> Righe(const QString& tag) {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM [Elaborazione cespiti schede contabili] WHERE [ClientName] = ? "
                               "ORDER BY [numeroRiga]"),
                cn, db::LockType::ReadOnly, {Variant(tag)});
        std::vector<Riga> out;
        for (; !rs.Eof(); rs.MoveNext()) {
            Riga r;
            // The keys are lower case because map lookups are case-sensitive. Whoever reads a Riga
            // must lower the name as well, as N and Dt do; a name that is not a column makes at()
            // throw instead of passing for a zero.
            for (int i = 0; i < rs.FieldCount(); ++i) r[rs.Fields(i).Name().toLower()] = rs.Fields(i).Value();
            out.push_back(r);
        }
        return out;
    }
    // A null column yields -999999, which no expected amount equals, so a column that was never
    // written cannot pass for a real 0.
    static double N(const Riga& r, const char* c) {
        const Variant& v = r.at(QString::fromLatin1(c).toLower());
        return v.isNull() ? -999999 : vb::CDbl(v);
    }
    // A null date is shown as "-", so that a missing date can be compared as text like the others.
    static QString Dt(const Riga& r, const char* c) {
        const Variant& v = r.at(QString::fromLatin1(c).toLower());
        return v.isNull() ? QStringLiteral("-") : vb::DateValue(v).date().toString(QStringLiteral("dd/MM/yyyy"));
    }
    // The fiscal (or civil) story of a row in one line.
    static QString Sintesi(const Riga& r, const char* h = "Fisc") {
        // Column names are built from a stem and the half: "AmmOrd" with "Fisc" reads AmmOrdFisc,
        // with "Civ" AmmOrdCiv.
        auto n = [&](const char* c) {
            return QString::number(N(r, (QByteArray(c) + h).constData()), 'f', 2);
        };
        // Year and sale date, then V value, P ordinary fund of the earlier years, O ordinary
        // depreciation of the year, R residual, S sale, + gain, - loss, A purchases and D
        // disposals of the period, n the note up to its first line break. The note goes in last,
        // so a percent sign inside it could not be taken for a place marker.
        return QStringLiteral("%1 %2 V%3 P%4 O%5 R%6 S%7 +%8 -%9 A%10 D%11 n%12")
            .arg(vb::CLng(r.at(QStringLiteral("anno"))))
            .arg(Dt(r, "DataVendita"), n("ValoreCespite"), n("FondoPrecAmmOrd"), n("AmmOrd"), n("ResiduoDaAmm"),
                 n("VenditaDismissione"), n("Plusvalenza"), n("Minusvalenza"))
            .arg(n("AcquistiPeriodo"), n("DismissioniPeriodo"))
            .arg(vb::AsText(r.at(QStringLiteral("nota"))).section(QLatin1Char('\r'), 0, 0));
    }
    QStringList Sintesi(const QString& tag, const char* h = "Fisc") {
        QStringList out;
        for (const Riga& r : Righe(tag)) out << Sintesi(r, h);
        return out;
    }
};

// The movements of all the assets are written first, then a table of cases builds one card at a
// time and compares it row by row in the short form of Sintesi. Details that this form leaves out,
// such as the civil half and the full note, are checked at the end of the loop for the assets they
// concern.
TEST_P(SchedaCespite, YearsSalesLimitsAndNotesOfOneCard) {
    // A: bought 2019, nothing moved in 2022, depreciated again in 2023.
    Cespite("A");
    Mov("A", "K1", "01/03/2019", 1000, 1000);
    Mov("A", "K11", "31/12/2019", 100, 100);
    Mov("A", "K11", "31/12/2020", 200, 200);
    Mov("A", "K11", "31/12/2021", 200, 200);
    // The gap in 2022 must still give a row: the fund stands at 100 + 200 + 200 = 500 and the
    // depreciation of the year is 0. In 2023 the fund brought forward is therefore still 500 and
    // the residual falls to 300.
    Mov("A", "K11", "31/12/2023", 200, 200);
    // B: bought 2019, sold on 15/06/2022 for 500 with 400 left to depreciate.
    Cespite("B");
    Mov("B", "K1", "01/01/2019", 1000, 1000);
    for (const char* d : {"31/12/2019", "31/12/2020", "31/12/2021"}) Mov("B", "K11", d, 200, 200);
    // Three years at 200 leave 1000 - 600 = 400, so the sale at 500 gives a gain of 100.
    Mov("B", "K2", "15/06/2022", 500, 500);
    // L: a fiscal limit below the cost; the civil value is never limited.
    Cespite("L", "MAT", 18075.99);
    Mov("L", "K1", "01/03/2024", 20000, 20000);
    // The fiscal residual starts from the capped value: 18075.99 - 1807.60 = 16268.39. The
    // purchases of the period still show the full 20000.
    Mov("L", "K11", "31/12/2024", 1807.6, 2000);
    // Z: fully depreciated in its first year, then sold for exactly its residual (0).
    Cespite("Z");
    Mov("Z", "K1", "01/01/2020", 1000, 1000);
    Mov("Z", "K11", "31/12/2020", 1000, 1000);
    // Sale price and residual are both 0, so neither gain nor loss appears. The row would also
    // qualify as fully depreciated, but the note about the sale takes precedence.
    Mov("Z", "K2", "01/02/2021", 0, 0);
    // R: a revaluation and a depreciation, no purchase; a zero value gives rates 0.
    Cespite("R");
    Mov("R", "K4", "01/06/2021", 300, 300);
    Cespite("Q");
    // Depreciation without any value: the residual is 0 - 50 = -50, and a residual below zero also
    // gets the note of a fully depreciated asset.
    Mov("Q", "K11", "31/12/2021", 50, 50);
    // S: sold in 2024, a card to 2022 does not see the sale.
    Cespite("S");
    Mov("S", "K1", "01/01/2021", 100, 100);
    Mov("S", "K2", "01/01/2024", 90, 90);

    // With maxAnno 0 the card ends at the last year with movements; any other value sets the last
    // year, past the movements if need be, though a sale ends the card earlier. With azzera set,
    // the row of the sale year loses its balances but keeps the sale and its result.
    struct Caso {
        const char* cespite;
        qint16 maxAnno;
        bool azzera;
        QStringList atteso;
    };
    const QString t = QStringLiteral("n");
    // The two B cases show what azzera changes: the 2022 row goes from V1000, P600 and R400 to
    // zeros, while S500, the gain of 100 and D500 stay. The gain is thus worked out from the
    // residual before it is cleared. The maxAnno of 2025 adds no rows after the sale.
    const Caso casi[] = {
        {"A", 0, false,
         {"2019 - V1000.00 P0.00 O100.00 R900.00 S0.00 +0.00 -0.00 A1000.00 D0.00 n",
          "2020 - V1000.00 P100.00 O200.00 R700.00 S0.00 +0.00 -0.00 A0.00 D0.00 n",
          "2021 - V1000.00 P300.00 O200.00 R500.00 S0.00 +0.00 -0.00 A0.00 D0.00 n",
          "2022 - V1000.00 P500.00 O0.00 R500.00 S0.00 +0.00 -0.00 A0.00 D0.00 n",
          "2023 - V1000.00 P500.00 O200.00 R300.00 S0.00 +0.00 -0.00 A0.00 D0.00 n"}},
        {"A", 2025, false,
         {"2019 - V1000.00 P0.00 O100.00 R900.00 S0.00 +0.00 -0.00 A1000.00 D0.00 n",
          "2020 - V1000.00 P100.00 O200.00 R700.00 S0.00 +0.00 -0.00 A0.00 D0.00 n",
          "2021 - V1000.00 P300.00 O200.00 R500.00 S0.00 +0.00 -0.00 A0.00 D0.00 n",
          "2022 - V1000.00 P500.00 O0.00 R500.00 S0.00 +0.00 -0.00 A0.00 D0.00 n",
          "2023 - V1000.00 P500.00 O200.00 R300.00 S0.00 +0.00 -0.00 A0.00 D0.00 n",
          "2024 - V1000.00 P700.00 O0.00 R300.00 S0.00 +0.00 -0.00 A0.00 D0.00 n",
          "2025 - V1000.00 P700.00 O0.00 R300.00 S0.00 +0.00 -0.00 A0.00 D0.00 n"}},
        {"B", 0, false,
         {"2019 - V1000.00 P0.00 O200.00 R800.00 S0.00 +0.00 -0.00 A1000.00 D0.00 n",
          "2020 - V1000.00 P200.00 O200.00 R600.00 S0.00 +0.00 -0.00 A0.00 D0.00 n",
          "2021 - V1000.00 P400.00 O200.00 R400.00 S0.00 +0.00 -0.00 A0.00 D0.00 n",
          "2022 15/06/2022 V1000.00 P600.00 O0.00 R400.00 S500.00 +100.00 -0.00 A0.00 D500.00 nCespite venduto/dismesso"}},
        {"B", 2025, true,
         {"2019 - V1000.00 P0.00 O200.00 R800.00 S0.00 +0.00 -0.00 A1000.00 D0.00 n",
          "2020 - V1000.00 P200.00 O200.00 R600.00 S0.00 +0.00 -0.00 A0.00 D0.00 n",
          "2021 - V1000.00 P400.00 O200.00 R400.00 S0.00 +0.00 -0.00 A0.00 D0.00 n",
          "2022 15/06/2022 V0.00 P0.00 O0.00 R0.00 S500.00 +100.00 -0.00 A0.00 D500.00 nCespite venduto/dismesso"}},
        {"L", 0, false, {"2024 - V18075.99 P0.00 O1807.60 R16268.39 S0.00 +0.00 -0.00 A20000.00 D0.00 n"}},
        {"Z", 0, false,
         {"2020 - V1000.00 P0.00 O1000.00 R0.00 S0.00 +0.00 -0.00 A1000.00 D0.00 nCespite totalmente ammortizzato",
          "2021 01/02/2021 V1000.00 P1000.00 O0.00 R0.00 S0.00 +0.00 -0.00 A0.00 D0.00 nCespite venduto/dismesso"}},
        {"R", 0, false, {"2021 - V300.00 P0.00 O0.00 R300.00 S0.00 +0.00 -0.00 A0.00 D0.00 n"}},
        {"Q", 0, false, {"2021 - V0.00 P0.00 O50.00 R-50.00 S0.00 +0.00 -0.00 A0.00 D0.00 nCespite totalmente ammortizzato"}},
        {"S", 2022, false,
         {"2021 - V100.00 P0.00 O0.00 R100.00 S0.00 +0.00 -0.00 A100.00 D0.00 n",
          "2022 - V100.00 P0.00 O0.00 R100.00 S0.00 +0.00 -0.00 A0.00 D0.00 n"}},
        {"NONE", 2025, false, {}},
    };
    for (const Caso& k : casi) {
        // The card writer replaces rows by number and does not clear the tag, so the seven rows of
        // A to 2025 would leave rows 5 to 7 behind the four of B.
        cn->Execute(QStringLiteral("DELETE FROM [Elaborazione cespiti schede contabili]"));
        // The counter is passed by reference and grows by one for each row written, so from 0 it
        // ends at the number of rows.
        qint32 n = 0;
        barra.testi.clear();
        EXPECT_EQ(amm.MakeSchedaCespite(&barra, t, ces, n, QString::fromLatin1(k.cespite), k.azzera, k.maxAnno), 0);
        EXPECT_EQ(Sintesi(t), k.atteso) << k.cespite << " " << k.maxAnno;
        EXPECT_EQ(n, k.atteso.size()) << k.cespite;
        // The same two texts are expected for an asset that does not exist and gives no rows.
        EXPECT_EQ(barra.testi, (QStringList{QStringLiteral("Creazione scheda contabile cespite ") + k.cespite,
                                            QStringLiteral("Pronto")}));
        if (k.cespite == QLatin1String("B") && !k.atteso.isEmpty()) {
            // The civil half of the sold row zeroed too, the deductible and pre-limit values with it.
            const Riga r = Righe(t).back();
            // The expected amount follows from the stem: 600 for the fund, 400 for the residual,
            // 1000 for cost and values, or 0 for each of them when azzera is set.
            for (const char* c : {"CostoAcquistoCiv", "ValoreCespiteCiv", "FondoAmmOrdCiv", "ResiduoDaAmmCiv",
                                  "ValoreCespiteFiscNoLimite", "ImmobilizzazioneFisc"})
                EXPECT_EQ(N(r, c), k.azzera ? 0 : (QByteArray(c).startsWith("Fondo") ? 600 : QByteArray(c).startsWith("Residuo") ? 400 : 1000))
                    << c << " azzera " << k.azzera;
            // Gain and period gain are expected at 100 in both cases, so the zeroing must not
            // reach them.
            EXPECT_EQ(N(r, "PlusvalenzaCiv"), 100);
            EXPECT_EQ(N(r, "PlusvalenzePeriodoCiv"), 100);
            EXPECT_EQ(vb::AsText(r.at(QStringLiteral("nota"))),
                      QStringLiteral("Cespite venduto/dismesso\r\nValore cespite: 1.000,00   -   Valore ammortizzabile "
                                     "cespite: 1.000,00\r\nFondo amm.to ordin.: 600,00   -   Fondo amm.to anticipato: "
                                     "0,00   -   Residuo: 400,00"))
                << "the note from the values before the zeroing, no depreciation of the year";
            EXPECT_EQ(Dt(Righe(t).front(), "DataVendita"), "-");
        }
        if (k.cespite == QLatin1String("L")) {
            const Riga r = Righe(t).front();
            EXPECT_EQ(N(r, "ValoreCespiteFiscNoLimite"), 20000);
            EXPECT_EQ(N(r, "ValoreCespiteCiv"), 20000);
            // The fiscal rate is taken on the capped value and comes to slightly more than 10,
            // hence the tolerance. The civil one is 2000 * 100 / 20000, exactly 10.
            EXPECT_NEAR(N(r, "PercAmmOrdFisc"), 1807.6 * 100 / 18075.99, 1e-9);
            EXPECT_EQ(N(r, "PercAmmOrdCiv"), 10);
        }
        if (k.cespite == QLatin1String("R") || k.cespite == QLatin1String("Q")) {
            const Riga r = Righe(t).front();
            EXPECT_EQ(Dt(r, "DataAcquisto"), "-") << "no purchase";
            EXPECT_EQ(N(r, "AnnoAmmFisc"), 0);
            EXPECT_EQ(N(r, "AnnoAmmCiv"), 0);
            // For Q this is the case that matters: 50 of depreciation over a value of 0. R has a
            // value of 300 but no depreciation, so its rate is 0 anyway.
            EXPECT_EQ(N(r, "PercAmmOrdFisc"), 0) << "a zero value: no division";
        }
    }
}

// One asset goes through purchase, charges, both kinds of depreciation, revaluation, write-down,
// sale and an adjustment of the gain. Fiscal and civil amounts differ on purpose in most steps, so
// a column filled from the wrong half shows up.
TEST_P(SchedaCespite, GoldenCardColumnByColumn) {
    Cespite("G'1");
    // The apostrophe makes the code a test of its own: it has to reach each query as a value,
    // since pasted into the SQL text it would end the string.
    const QString g = QStringLiteral("G'1");
    Mov(g, "K1", "15/03/2020", 15000, 15000, 15000, 1.5, "10/03/2020");   // 10,000 at rate 1.5
    Mov(g, "K6", "20/03/2020", 500, 600, 0, 0);                             // rate 0 counts as 1
    // Ten per cent of the value at the end of 2020 in each half: 10500 fiscal and 10600 civil.
    Mov(g, "K11", "31/12/2020", 1050, 1060, 840);
    Mov(g, "K12", "31/12/2020", 500, 0, 500);
    Mov(g, "K4", "30/06/2021", 1000, 1000);
    // From here both halves are worth 11300: 10500 + 1000 - 200 fiscal, 10600 + 1000 - 300 civil.
    Mov(g, "K5", "30/09/2021", 200, 300);
    Mov(g, "K11", "31/12/2021", 2260, 2000, 1808);
    Mov(g, "K2", "30/06/2022", 8000, 8000);
    // Depreciation dated on the day of the sale still counts. It lowers the fiscal residual from
    // 7490 to 6925 and so raises the gain.
    Mov(g, "K11", "30/06/2022", 565, 500, 452);
    Mov(g, "K9", "30/06/2022", 50, 40);
    // Starting above 0 shows that the card carries on from the caller's counter: its three rows
    // take the numbers 11, 12 and 13.
    qint32 n = 10;
    amm.MakeSchedaCespite(&barra, QStringLiteral("gold"), ces, n, g, false);
    ASSERT_EQ(n, 13) << "2020, 2021, 2022 after 10";
    const std::vector<Riga> righe = Righe(QStringLiteral("gold"));
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(vb::CLng(righe[0].at(QStringLiteral("numeroriga"))), 11);
    const Riga& r = righe[2];
    EXPECT_EQ(vb::AsText(r.at(QStringLiteral("codicecespite"))), g);
    EXPECT_EQ(vb::CLng(r.at(QStringLiteral("anno"))), 2022);
    // The date of the document, not the competence date of 15/03/2020.
    EXPECT_EQ(Dt(r, "DataAcquisto"), "10/03/2020");
    EXPECT_EQ(Dt(r, "DataVendita"), "30/06/2022");
    // A column stem with its two expected amounts; the loop adds the suffix of each half.
    struct Colonna { const char* nome; double fisc, civ; };
    // Fiscal side traced: the fund of earlier years is 1050 + 2260 = 3310, the residual 11300 -
    // 3310 - 500 - 565 = 6925, the gain 8000 - 6925 = 1075. The adjustment of 50 stays out of
    // Plusvalenza and enters the period gain, 1125. Civil side: 11300 - 3060 - 500 = 7740, gain
    // 260, period gain 300. AnnoAmm is 3 because 2022 is the third year of use.
    const Colonna colonne[] = {
        {"CostoAcquisto", 10000, 10000}, {"AnnoAmm", 3, 3}, {"Immobilizzazione", 10000, 10000},
        {"OneriSpese", 500, 600}, {"Manutenzioni", 0, 0}, {"Rivalutazioni", 1000, 1000}, {"Svalutazioni", 200, 300},
        {"ValoreCespite", 11300, 11300}, {"FondoPrecAmmOrd", 3310, 3060}, {"FondoPrecAmmAnt", 500, 0},
        {"AmmOrd", 565, 500}, {"PercAmmOrd", 5, 500.0 * 100 / 11300}, {"AmmAnt", 0, 0}, {"PercAmmAnt", 0, 0},
        {"ResiduoDaAmm", 6925, 7740}, {"FondoAmmOrd", 3875, 3560}, {"FondoAmmAnt", 500, 0},
        {"VenditaDismissione", 8000, 8000}, {"Plusvalenza", 1075, 260}, {"Minusvalenza", 0, 0},
        {"RettificaPlusvalenza", 50, 40}, {"RettificaMinusvalenza", 0, 0}, {"PlusvalenzaReinvestita", 0, 0},
        {"AcquistiPeriodo", 0, 0}, {"DismissioniPeriodo", 8000, 8000}, {"AmmOrdPeriodo", 565, 500},
        {"AmmAntPeriodo", 0, 0}, {"FondiAmmOrdPeriodo", 3875, 3560}, {"FondiAmmAntPeriodo", 500, 0},
        {"PlusvalenzePeriodo", 1125, 300}, {"MinusvalenzePeriodo", 0, 0}, {"PlusvalenzeReinvestitePeriodo", 0, 0}};
    // Fails the build when a column is dropped from or added to the table without this number
    // being changed too.
    static_assert(sizeof(colonne) / sizeof(colonne[0]) == 32);
    for (const Colonna& c : colonne) {
        EXPECT_NEAR(N(r, (QByteArray(c.nome) + "Fisc").constData()), c.fisc, 1e-9) << c.nome << "Fisc";
        EXPECT_NEAR(N(r, (QByteArray(c.nome) + "Civ").constData()), c.civ, 1e-9) << c.nome << "Civ";
    }
    EXPECT_EQ(N(r, "ValoreCespiteFiscNoLimite"), 11300);
    EXPECT_EQ(N(r, "AmmOrdFiscDed"), 452);
    EXPECT_EQ(N(r, "AmmAntFiscDed"), 0);
    // The fund in the note includes the depreciation of the year, 3310 + 565 = 3875, and the
    // amounts are the fiscal ones. The part with the date of the depreciation appears because the
    // year has some; the sold row of B, without any, lacks it.
    EXPECT_EQ(vb::AsText(r.at(QStringLiteral("nota"))),
              QStringLiteral("Cespite venduto/dismesso\r\nValore cespite: 11.300,00   -   Valore ammortizzabile cespite: "
                             "11.300,00   -   Ammortamento al 30/06/22: 565,00\r\nFondo amm.to ordin.: 3.875,00   -   "
                             "Fondo amm.to anticipato: 500,00   -   Residuo: 6.925,00"));
    // The first year: purchases of the period, both rates, the deductible shares.
    const Riga& p = righe[0];
    // The purchases of the period include the charges: 10000 + 500 fiscal, 10000 + 600 civil.
    EXPECT_EQ(N(p, "AcquistiPeriodoFisc"), 10500);
    EXPECT_EQ(N(p, "AcquistiPeriodoCiv"), 10600);
    EXPECT_NEAR(N(p, "PercAmmAntFisc"), 500.0 * 100 / 10500, 1e-9);
    EXPECT_EQ(N(p, "AmmOrdFiscDed"), 840);
    EXPECT_EQ(N(p, "AmmAntFiscDed"), 500);
    EXPECT_EQ(N(p, "AnnoAmmFisc"), 1);
    EXPECT_EQ(N(p, "PlusvalenzaFisc"), 0) << "no sale in the row: no gain";
    // Neither sold nor used up, with 10500 - 1050 - 500 = 8950 still to depreciate, so the note
    // stays empty.
    EXPECT_EQ(vb::AsText(p.at(QStringLiteral("nota"))), QString());
}

// The card computed in one pass equals the one the single balance members give.
TEST_P(SchedaCespite, OnePassCardEqualsTheSingleMembers) {
    // The fixed seed repeats the same assets on each run of one build. Another compiler or
    // standard library may draw others, since the distribution and the order in which arguments
    // are evaluated are not fixed by the standard; the comparison does not depend on particular
    // values.
    std::mt19937 rnd(181226);
    auto tra = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rnd); };
    // Half of the draws give rate 1; the others test 0, which counts as 1, and a real conversion.
    const double cambi[] = {0, 1, 1, 1.5};
    cn->BeginTrans();
    for (int c = 0; c < 8; ++c) {
        const QString codice = QStringLiteral("R%1").arg(c);
        // Assets 0, 3 and 6 get a fiscal limit of 1500, low enough for the random amounts, up to
        // 3000 each, to go past it.
        Cespite(codice, "MAT", c % 3 == 0 ? 1500 : 0);
        for (int m = tra(1, 10); m > 0; --m) {
            // Three draws in eleven force a purchase, the others take any type from 1 to 14. An
            // asset may still end up with no purchase, several purchases or several sales, and the
            // card must match in those cases too.
            const int k = tra(0, 10) < 3 ? 1 : tra(1, 14);
            // Days stop at 28 so that each month gives a valid date.
            const QDate comp(tra(2016, 2023), tra(1, 12), tra(1, 28));
            const QByteArray d = comp.toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
            // Up to 400 days before the competence date, so the document often falls in an earlier
            // year and mixing up the two dates would show.
            const QByteArray doc = comp.addDays(-tra(0, 400)).toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
            Mov(codice, QStringLiteral("K%1").arg(k).toLatin1().constData(), d.constData(), tra(1, 300000) / 100.0,
                tra(1, 300000) / 100.0, tra(0, 300000) / 100.0, cambi[tra(0, 3)], doc.constData());
        }
    }
    cn->CommitTrans();
    const QString t = QStringLiteral("ref");
    for (int c = 0; c < 8; ++c) {
        const QString codice = QStringLiteral("R%1").arg(c);
        for (bool azzera : {false, true}) {
            cn->Execute(QStringLiteral("DELETE FROM [Elaborazione cespiti schede contabili]"));
            qint32 n = 0;
            // Together with the zeroing the card runs to 2024, one year past the last movement
            // that can be drawn; without it, to the last year with movements.
            const qint16 maxAnno = azzera ? 2024 : 0;
            amm.MakeSchedaCespite(nullptr, t, ces, n, codice, azzera, maxAnno);
            const std::vector<Riga> righe = Righe(t);
            // The reference, year by year, from the single members.
            const qint16 primo = amm.GetMinAnnoMovimentiCespite(codice);
            const qint16 ultimo = maxAnno ? maxAnno : amm.GetMaxAnnoMovimentiCespite(codice);
            const QDate acquisto = amm.GetDataAcquistoCespite(codice);
            // The loop below stops once this year has passed, so for an unsold asset the member
            // has to return a date later than the years of the card.
            const QDate vendita = amm.GetDataVenditaDismissioneCespite(codice);
            const qint16 inizio = amm.GetAnnoInizioUtilizzoCespite(codice);
            const double limite = ces.GetLimiteAmmortizzFisc(Variant(codice));
            std::size_t i = 0;
            // A first year of 0 stands for an asset without movements, for which no rows are
            // expected.
            for (qint16 y = primo; primo > 0 && y <= ultimo; ++y) {
                const bool rigaVendita = vendita.year() == y;
                // The sale year is still a row of the card; the first year after it ends the card,
                // even when later movements exist.
                if (vendita.year() < y) break;
                // Has to be fatal, because the next line indexes the vector with i.
                ASSERT_LT(i, righe.size()) << codice.toStdString() << " " << y;
                const Riga& r = righe[i++];
                ASSERT_EQ(vb::CLng(r.at(QStringLiteral("anno"))), y);
                // No year of first use gives 0, and a year before the first use would count
                // negative, so it is raised to 0.
                const qint16 anni = inizio == 0 ? 0 : std::max<qint16>(0, amm.GetAnniAmmortamentoCespiteAdAnno(codice, inizio, y));
                EXPECT_EQ(Dt(r, "DataVendita"), rigaVendita ? vendita.toString(QStringLiteral("dd/MM/yyyy")) : "-");
                // The single member reports a missing purchase with a date in 1900, while the card
                // stores null.
                EXPECT_EQ(Dt(r, "DataAcquisto"),
                          acquisto.year() == 1900 ? QStringLiteral("-") : acquisto.toString(QStringLiteral("dd/MM/yyyy")));
                // Both halves follow the same formulas; they differ in the balance members called
                // and in the limit, which touches just the fiscal value.
                for (bool fiscale : {true, false}) {
                    using Fn = double (clsCespitiAmm::*)(const QString&, qint16, qint16);
                    const Fn fino = fiscale ? &clsCespitiAmm::GetSaldoMovimentazioneFinoAnnoFisc
                                            : &clsCespitiAmm::GetSaldoMovimentazioneFinoAnnoCiv;
                    const Fn anno = fiscale ? &clsCespitiAmm::GetSaldoMovimentazioneAnnoFisc
                                            : &clsCespitiAmm::GetSaldoMovimentazioneAnnoCiv;
                    // F is the balance of a type up to and including year y, Fp up to the year
                    // before, A the movements of y alone. Hence F(11) equals Fp(11) + A(11), apart
                    // from rounding.
                    auto F = [&](int k) { return (amm.*fino)(codice, qint16(k), y); };
                    auto Fp = [&](int k) { return (amm.*fino)(codice, qint16(k), qint16(y - 1)); };
                    auto A = [&](int k) { return (amm.*anno)(codice, qint16(k), y); };
                    double V = F(1) + F(6) + F(3) + F(4) - F(5);
                    const double senzaLimite = V;
                    // The cap comes before the residual and the rates, which therefore rest on the
                    // limited value; the uncapped one is kept for its own column.
                    if (fiscale && limite != 0 && V > limite) V = limite;
                    const double P1 = Fp(13) + Fp(11), P2 = Fp(14) + Fp(12), O = A(13) + A(11), Nn = A(14) + A(12);
                    const double R = V - P1 - P2 - O - Nn, S = F(7) + F(2);
                    // The threshold keeps the rounding dust of summed doubles from counting as a
                    // gain or loss. At most one of the two is above zero, and both are 0 outside
                    // the sale year.
                    const double plus = rigaVendita && S - R > 1e-9 ? S - R : 0;
                    const double minus = rigaVendita && R - S > 1e-9 ? R - S : 0;
                    // Disposals of the sale year alone, whereas S above adds up the sales of all
                    // years so far.
                    const double dis = rigaVendita ? A(7) + A(2) : 0;
                    const bool zero = azzera && rigaVendita;
                    const char* h = fiscale ? "Fisc" : "Civ";
                    auto col = [&](const char* c) { return N(r, (QByteArray(c) + h).constData()); };
                    // The terms without zero survive the clearing of the sold row: year of use,
                    // sale, gain, loss, adjustments and the amounts of the period other than the
                    // funds. Purchases of the period count just in the year of the purchase date,
                    // even if charges arrive later. Period gain and loss need a disposal different
                    // from 0. Immobilizzazione, AmmOrdPeriodo and AmmAntPeriodo are not compared
                    // here; the golden card has them.
                    const std::pair<const char*, double> attesi[] = {
                        {"CostoAcquisto", zero ? 0 : F(1)}, {"AnnoAmm", anni}, {"OneriSpese", zero ? 0 : F(6)},
                        {"Manutenzioni", zero ? 0 : F(3)}, {"Rivalutazioni", zero ? 0 : F(4)},
                        {"Svalutazioni", zero ? 0 : F(5)}, {"ValoreCespite", zero ? 0 : V},
                        {"FondoPrecAmmOrd", zero ? 0 : P1}, {"FondoPrecAmmAnt", zero ? 0 : P2},
                        {"AmmOrd", zero ? 0 : O}, {"PercAmmOrd", zero || V == 0 ? 0 : O * 100 / V},
                        {"AmmAnt", zero ? 0 : Nn}, {"PercAmmAnt", zero || V == 0 ? 0 : Nn * 100 / V},
                        {"ResiduoDaAmm", zero ? 0 : R}, {"FondoAmmOrd", zero ? 0 : P1 + O},
                        {"FondoAmmAnt", zero ? 0 : P2 + Nn}, {"VenditaDismissione", S}, {"Plusvalenza", plus},
                        {"Minusvalenza", minus}, {"RettificaPlusvalenza", F(9)}, {"RettificaMinusvalenza", F(10)},
                        {"PlusvalenzaReinvestita", F(8)},
                        {"AcquistiPeriodo", acquisto.year() == y ? A(6) + A(1) : 0}, {"DismissioniPeriodo", dis},
                        {"FondiAmmOrdPeriodo", zero ? 0 : P1 + O}, {"FondiAmmAntPeriodo", zero ? 0 : P2 + Nn},
                        {"PlusvalenzePeriodo", dis != 0 ? plus + F(9) : 0},
                        {"MinusvalenzePeriodo", dis != 0 ? minus + F(10) : 0},
                        {"PlusvalenzeReinvestitePeriodo", A(8)}};
                    for (const auto& [c, v] : attesi)
                        EXPECT_NEAR(col(c), v, 1e-6) << codice.toStdString() << " " << y << " " << c << h;
                    // This column exists for the fiscal half alone, since the civil value has no
                    // limit.
                    if (fiscale) { EXPECT_NEAR(N(r, "ValoreCespiteFiscNoLimite"), zero ? 0 : senzaLimite, 1e-6); }
                }
            }
            // The loop proves that each expected year has its row; this proves that the card has
            // no further ones.
            EXPECT_EQ(i, righe.size()) << codice.toStdString();
            EXPECT_EQ(n, qint32(righe.size()));
        }
    }
}

// The first part calls the two row writers directly, one for the fiscal half and one for the civil
// half of the same row. The second follows the counter through several cards, and the last checks
// a print long enough to be written in more than one lot.
TEST_P(SchedaCespite, RowWritersOverwriteByNumberAndCallsNumberInOneSequence) {
    // The same structure carries either half; which columns it fills depends on the writer it is
    // handed to.
    MetaSchedaCespite f, c;
    f.CostoAcquisto = 1;
    f.AnnoAmm = 2;
    f.PlusvalenzeReinvestitePeriodo = 3;
    c.CostoAcquisto = 4;
    c.PlusvalenzeReinvestitePeriodo = 5;
    const QString t = QStringLiteral("PC'1");
    EXPECT_TRUE(amm.SalvaRecordSchedaCespiti01(t, 7, QStringLiteral("X"), 2021, QDate(2020, 1, 2), QDate(), f));
    EXPECT_TRUE(amm.SalvaRecordSchedaCespiti02(t, 7, c, QStringLiteral("nota"), 8, 9, 10));
    f.CostoAcquisto = 11;
    // The same number with another asset, year and dates: the fiscal half and the common columns
    // are replaced, and the invalid purchase date must clear the one stored before.
    EXPECT_TRUE(amm.SalvaRecordSchedaCespiti01(t, 7, QStringLiteral("Y"), 2022, QDate(), QDate(2022, 5, 6), f));
    std::vector<Riga> r = Righe(t);
    ASSERT_EQ(r.size(), 1u) << "the same number is overwritten, not duplicated";
    EXPECT_EQ(vb::AsText(r[0].at(QStringLiteral("codicecespite"))), "Y");
    EXPECT_EQ(N(r[0], "CostoAcquistoFisc"), 11);
    EXPECT_EQ(N(r[0], "AnnoAmmFisc"), 2);
    EXPECT_EQ(N(r[0], "PlusvalenzeReinvestitePeriodoFisc"), 3);
    EXPECT_EQ(N(r[0], "CostoAcquistoCiv"), 4) << "the civil half stays";
    EXPECT_EQ(N(r[0], "PlusvalenzeReinvestitePeriodoCiv"), 5);
    // The last argument of the second writer. Like the civil half, it must outlive the second call
    // of the first writer.
    EXPECT_EQ(N(r[0], "AmmAntFiscDed"), 10);
    EXPECT_EQ(Dt(r[0], "DataAcquisto"), "-");
    EXPECT_EQ(Dt(r[0], "DataVendita"), "06/05/2022");

    // Two cards with one counter: one sequence; a counter whose next number exists
    // overwrites that row.
    Cespite("A");
    Mov("A", "K1", "01/01/2020", 100, 100);
    Mov("A", "K11", "31/12/2021", 10, 10);
    Cespite("B");
    Mov("B", "K1", "01/01/2021", 200, 200);
    // A takes two rows, 2020 and 2021, and B one. Passing the same variable on is what keeps the
    // second card from starting again at 1 and overwriting the first.
    qint32 n = 0;
    amm.MakeSchedaCespite(nullptr, t, ces, n, QStringLiteral("A"), false);
    amm.MakeSchedaCespite(nullptr, t, ces, n, QStringLiteral("B"), false);
    EXPECT_EQ(n, 3);
    r = Righe(t);
    ASSERT_EQ(r.size(), 4u) << "rows 1-3 and the old row 7";
    QStringList chi;
    for (const Riga& x : r)
        chi << QStringLiteral("%1:%2/%3").arg(vb::CLng(x.at(QStringLiteral("numeroriga"))))
                   .arg(vb::AsText(x.at(QStringLiteral("codicecespite"))))
                   .arg(vb::CLng(x.at(QStringLiteral("anno"))));
    EXPECT_EQ(chi.mid(0, 3).join(' '), "1:A/2020 2:A/2021 3:B/2021");
    // The next number is 7, which is still held by the row written by hand above.
    n = 6;
    amm.MakeSchedaCespite(nullptr, t, ces, n, QStringLiteral("A"), false);
    r = Righe(t);
    ASSERT_EQ(r.size(), 5u) << "rows 1-3, 7 and 8";
    EXPECT_EQ(vb::CLng(r[3].at(QStringLiteral("numeroriga"))), 7);
    EXPECT_EQ(vb::AsText(r[3].at(QStringLiteral("codicecespite"))), "A") << "row 7 overwritten by A's first year";
    EXPECT_EQ(vb::CLng(r[3].at(QStringLiteral("anno"))), 2020);
    // The old civil cost was 4: a card replaces both halves of the row, not just the fiscal one.
    EXPECT_EQ(N(r[3], "CostoAcquistoCiv"), 100);
    EXPECT_EQ(N(r[4], "AmmOrdFisc"), 10);
    EXPECT_EQ(n, 8);

    // Rows go out several at a time: 61 rows (past one lot, with a remainder) keep
    // their numbers, order and values.
    cn->BeginTrans();
    for (int i = 0; i < 30; ++i) {
        // Two digits with a leading zero, so that the order of the codes as text is also their
        // order as numbers.
        const QString c = QStringLiteral("M%1").arg(i, 2, 10, QLatin1Char('0'));
        Cespite(c);
        Mov(c, "K1", "01/01/2022", 100 + i, 100 + i);
        Mov(c, "K11", "31/12/2023", i, i);
    }
    cn->CommitTrans();
    // The lower bound B leaves A out, and the numbering restarts from 1 because the print keeps
    // its own counter.
    amm.MakeDatiStampaSchedeCespiti(nullptr, t, ces, QString(), QStringLiteral("B"), QString(), 0);
    r = Righe(t);
    ASSERT_EQ(r.size(), 61u) << "B's 2021, then two years of each M";
    for (int i = 0; i < 61; ++i) {
        const Riga& x = r[std::size_t(i)];
        EXPECT_EQ(vb::CLng(x.at(QStringLiteral("numeroriga"))), i + 1);
        if (i == 0) continue;
        // After B's row come pairs: i = 1 and 2 belong to M00, 3 and 4 to M01, 59 and 60 to M29.
        // The first of a pair is 2022, the second 2023 with the depreciation.
        const int m = (i - 1) / 2;
        EXPECT_EQ(vb::AsText(x.at(QStringLiteral("codicecespite"))), QStringLiteral("M%1").arg(m, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(vb::CLng(x.at(QStringLiteral("anno"))), 2022 + (i - 1) % 2);
        EXPECT_EQ(N(x, "CostoAcquistoCiv"), 100 + m);
        EXPECT_EQ(N(x, "AmmOrdFisc"), (i - 1) % 2 ? m : 0);
    }
}

// Each case runs on the same tag without clearing it, so the shorter results after longer ones
// also prove that the print empties its own tag first.
TEST_P(SchedaCespite, SelectionOfTheCardPrints) {
    // Codes with their category: IMM intangible, "" none, "GONE" missing from the categories.
    const std::pair<const char*, const char*> cespiti[] = {
        {"C050", "MAT"}, {"C100", "MAT"}, {"C150", "IMM"}, {"C200", nullptr}, {"C250", "GONE"}, {"C300", "MAT"}};
    for (const auto& [codice, categoria] : cespiti) {
        Cespite(QString::fromLatin1(codice), categoria);
        // C300 falls within several of the selections below yet must give no row, as a card
        // without movements is empty.
        if (QByteArray(codice) != "C300") Mov(QString::fromLatin1(codice), "K1", "01/01/2023", 10, 10);   // C300: no movements
    }
    struct Caso { const char* categoria; const char* da; const char* a; qint16 natura; const char* atteso; };
    // Both bounds are included, and an empty one is open. C200 and C250 have no category to take a
    // nature from: they appear with natura 0 but under neither 1 nor 2. The last case asks for an
    // intangible category with the tangible nature, so nothing can match.
    const Caso casi[] = {
        {"", "", "", 0, "C050 C100 C150 C200 C250"},
        {"", "", "C100", 0, "C050 C100"},
        {"", "C100", "", 0, "C100 C150 C200 C250"},
        {"", "C100", "C200", 0, "C100 C150 C200"},
        {"MAT", "", "", 0, "C050 C100"},
        {"", "", "", 1, "C050 C100"},
        {"", "", "", 2, "C150"},
        {"IMM", "", "", 1, ""},
    };
    const QString t = QStringLiteral("sel");
    for (const Caso& k : casi) {
        ui.messages.clear();
        ui.beeps = 0;
        barra.testi.clear();
        // The result is 0 even when nothing is selected; the user learns of it through the
        // message.
        EXPECT_EQ(amm.MakeDatiStampaSchedeCespiti(&barra, t, ces, QString::fromLatin1(k.categoria),
                                                  QString::fromLatin1(k.da), QString::fromLatin1(k.a), k.natura),
                  0);
        QStringList codici;
        qint32 atteso = 0;
        for (const Riga& r : Righe(t)) {
            codici << vb::AsText(r.at(QStringLiteral("codicecespite")));
            // One sequence from 1 without gaps across the cards, and a selected asset without rows
            // uses up no number.
            EXPECT_EQ(vb::CLng(r.at(QStringLiteral("numeroriga"))), ++atteso);
        }
        EXPECT_EQ(codici.join(' '), QString::fromLatin1(k.atteso)) << k.categoria << "|" << k.da << "|" << k.a << "|" << k.natura;
        const bool vuota = QByteArray(k.atteso).isEmpty();
        EXPECT_EQ(ui.messages.size(), vuota ? 1u : 0u);
        if (vuota) {
            EXPECT_EQ(ui.messages[0].prompt, "Non è stato trovato nessun cespite per i parametri di selezione indicati");
            EXPECT_EQ(ui.beeps, 1);
        } else {
            EXPECT_EQ(barra.testi.first(), "Creazione scheda cespite: " + codici.first());
            EXPECT_EQ(barra.testi.last(), "Pronto");
        }
    }
    // An apostrophe in a bound is a value, and another tag's rows stay.
    qint32 n = 0;
    amm.MakeSchedaCespite(nullptr, QStringLiteral("altro"), ces, n, QStringLiteral("C050"), false);
    // The apostrophe sorts before the digits, so no code starting with C0 to C3 lies below this
    // bound and the selection is empty.
    amm.MakeDatiStampaSchedeCespiti(nullptr, t, ces, QString(), QString(), QStringLiteral("C'"), 0);
    EXPECT_TRUE(Righe(t).empty());
    EXPECT_EQ(Righe(QStringLiteral("altro")).size(), 1u);
}

// The book of a year takes the assets purchased by then and prints their whole history up to that
// year. Four assets cover the admission: one bought later, one still held, one sold, and one that
// has movements but no purchase.
TEST_P(SchedaCespite, AssetsOfTheBookOfAYear) {
    Cespite("NUOVO");
    Mov("NUOVO", "K1", "01/02/2022", 500, 500);
    Cespite("TENUTO");
    Mov("TENUTO", "K1", "01/03/2019", 1000, 1000);
    Mov("TENUTO", "K11", "31/12/2019", 100, 100);
    // Later than the book of 2021, so it must not stretch TENUTO's rows beyond that year.
    Mov("TENUTO", "K11", "31/12/2023", 100, 100);
    Cespite("VENDUTO");
    Mov("VENDUTO", "K1", "01/03/2019", 1000, 1000);
    Mov("VENDUTO", "K11", "31/12/2019", 100, 100);
    Mov("VENDUTO", "K2", "01/10/2020", 950, 950);
    Cespite("SENZA");
    Mov("SENZA", "K4", "01/01/2019", 100, 100);
    clsCespitiRegistro reg;
    reg.cn = cn;
    const QString t = QStringLiteral("libro");
    // Runs the book of one year and gives its rows as asset, year, cost and sale. Messages are
    // cleared first, so what ui holds afterwards belongs to the last call.
    auto libro = [&](qint16 anno) {
        ui.messages.clear();
        ui.beeps = 0;
        EXPECT_EQ(reg.MakeDatiStampaGiornaleCespiti(&barra, t, anno, ces, amm), 0);
        QStringList out;
        for (const Riga& r : Righe(t))
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(vb::AsText(r.at(QStringLiteral("codicecespite"))))
                       .arg(vb::CLng(r.at(QStringLiteral("anno"))))
                       .arg(N(r, "CostoAcquistoFisc"))
                       .arg(N(r, "VenditaDismissioneFisc"));
        return out;
    };
    // VENDUTO stays in the book although it was sold the year before. Its sale row shows cost 0
    // and sale 950, so the book clears the balances of a sold row as azzera does. NUOVO is bought
    // in 2022 and SENZA never, so both are absent.
    EXPECT_EQ(libro(2021), (QStringList{"TENUTO 2019 1000 0", "TENUTO 2020 1000 0", "TENUTO 2021 1000 0",
                                        "VENDUTO 2019 1000 0", "VENDUTO 2020 0 950"}));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(libro(2022).filter(QStringLiteral("NUOVO")), (QStringList{"NUOVO 2022 500 0"}));
    EXPECT_EQ(libro(2018), QStringList()) << "before any purchase: no rows";
    EXPECT_TRUE(ui.messages.empty()) << "and no message: the register is not empty";
    // The movements stay; with no asset records left the register itself is empty, and that is
    // when the message is due.
    cn->Execute(QStringLiteral("DELETE FROM [Cespiti]"));
    EXPECT_EQ(libro(2021), QStringList());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Non è stato trovato nessun cespite per i parametri di selezione indicati");
}

RAVO_BOTH_KINDS(SchedaCespite);

} // namespace
