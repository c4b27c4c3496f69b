// Currency decimals and amounts of a currency, on both database kinds.
#include "CommonTestEnv.h"
#include "DbTest.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "core/clsDB.h"
#include "db/DbError.h"

using namespace ravo;
namespace mcr = ravo::client::modComuniRavo;
namespace mrc = ravo::client::modRavoClient;

namespace {

// Fixture with a small currency table: code "16" has 0 decimals, "06" has 2 and "O'K" has Null.
// The program-wide decimals are set to 3 and 4, numbers that no row holds, so a result shows
// whether it came from the table or from a fallback.
class DecimaliValutaTest : public ravo::test::DbTestEmpty {
protected:
    void SetUp() override
    {
        DbTestEmpty::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function only. Without
        // this check the code below would go on and use a connection that may not have been
        // opened.
        if (IsSkipped() || HasFatalFailure())
            return;
        cn->Execute(QStringLiteral("CREATE TABLE Valute ([Codice Valuta] VARCHAR(3), [Numero decimali valuta] SMALLINT)"));
        cn->Execute(QStringLiteral("INSERT INTO Valute ([Codice Valuta], [Numero decimali valuta]) VALUES (?, ?)"),
                    {Variant("16"), Variant(0)});
        cn->Execute(QStringLiteral("INSERT INTO Valute ([Codice Valuta], [Numero decimali valuta]) VALUES (?, ?)"),
                    {Variant("06"), Variant(2)});
        // The apostrophe in the code would end a quoted SQL literal early; as a parameter it is
        // plain data. The Null tests a currency that exists but has no decimals entered.
        cn->Execute(QStringLiteral("INSERT INTO Valute ([Codice Valuta], [Numero decimali valuta]) VALUES (?, NULL)"),
                    {Variant("O'K")});
        mrc::AzzeraValoriAzienda();
        mrc::Decimali_importi = 3;
        mrc::Decimali_prezzi_valuta_conto = 4;
        // The routines under test reach the database through this global, so it has to share the
        // fixture's connection to see the table created above.
        mrc::objDB = std::make_shared<clsDB>();
        mrc::objDB->cn = cn;
    }
    void TearDown() override
    {
        // The global outlives the test and holds a share of the connection, so it is let go before
        // the base class takes its own side down.
        mrc::objDB.reset();
        mrc::AzzeraValoriAzienda();
        DbTestEmpty::TearDown();
    }
    // As a member it exists before SetUp runs and is destroyed after TearDown.
    ScriptedUserInterface ui;
};

} // namespace

TEST_P(DecimaliValutaTest, DecimalsOfTheCurrencyTable)
{
    EXPECT_EQ(mcr::ConvertiInLong(mrc::GetDecimaliValuta(Variant("16"))), 0);
    EXPECT_EQ(mcr::ConvertiInLong(mrc::GetDecimaliValuta(Variant("06"))), 2);
    EXPECT_EQ(mrc::GetDecimaliValuta(Variant("O'K")).toString(), QStringLiteral("2"));   // Null column: 2
    EXPECT_EQ(mcr::ConvertiInLong(mrc::GetDecimaliValuta(Variant("99"))), 3);            // unknown: amount decimals
    // Pasted into a quoted condition, this text would match all rows and give a currency's
    // decimals. The fallback of 3 shows that it was compared as a code and found nowhere.
    EXPECT_EQ(mcr::ConvertiInLong(mrc::GetDecimaliValuta(Variant("' OR '1'='1"))), 3);

    // With 0 decimals a half goes up: 1234.5 becomes 1.235, where rounding to the even neighbour
    // would give 1.234. The True passed on the next line changes nothing, since the currency has
    // its own decimals.
    EXPECT_EQ(mcr::FormattaImporto(Variant(1234.5), Variant("16")), QStringLiteral("1.235"));
    EXPECT_EQ(mcr::FormattaImporto(Variant(1234.5), Variant("16"), Variant(true)), QStringLiteral("1.235"));
    EXPECT_EQ(mcr::FormattaImporto(Variant(1234.5), Variant("06")), QStringLiteral("1.234,50"));
    // A blank code names no currency, so the program-wide settings decide: 3 decimals by default,
    // and the 4 of Decimali_prezzi_valuta_conto when the third argument is True.
    EXPECT_EQ(mcr::FormattaImporto(Variant(1234.5), Variant("  ")), QStringLiteral("1.234,500"));
    EXPECT_EQ(mcr::FormattaImporto(Variant(1234.5), Variant("  "), Variant(true)), QStringLiteral("1.234,5000"));
    // Same rule as in the formatted text: 2.5 gives 3, not the even 2.
    EXPECT_EQ(mcr::ArrotondaImporto(Variant(2.5), Variant("16")).toDouble(), 3);

    // A lost connection must reach the caller as an error and not pass for an unknown currency,
    // which would quietly return 3.
    mrc::objDB->cn.reset();
    EXPECT_THROW(mrc::GetDecimaliValuta(Variant("16")), db::DbError);
}

RAVO_BOTH_KINDS(DecimaliValutaTest);

namespace {

// The field readers on the columns of a real table: the type each engine reports
// decides trimming and the display mask.
class FieldReadersTest : public ravo::test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        mrc::AzzeraValoriAzienda();
        mrc::Decimali_importi = 2;
        // Clears the table so that the rows "A" and "B" below are its whole content.
        cn->Execute(QStringLiteral("DELETE FROM [Codici Iva]"));
        cn->Execute(QStringLiteral("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva], "
                                   "[Percentuale indetraibilità]) VALUES (?, ?, ?, ?)"),
                    {Variant("A"), Variant(Currency::fromDouble(1234567.5)), Variant("  Aliquota ordinaria  "),
                     Variant(2.5)});
        cn->Execute(QStringLiteral("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva], "
                                   "[Percentuale indetraibilità]) VALUES (?, NULL, NULL, NULL)"),
                    {Variant("B")});
    }
    void TearDown() override
    {
        mrc::AzzeraValoriAzienda();
        DbTest::TearDown();
    }
    // Opens the row of one code. The tests address the columns by their place in this SELECT: 0 is
    // the rate, 1 the description, 2 the percentage. A change of the order here changes what they
    // check.
    db::Recordset apri(const char* codice)
    {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT [Aliquota], [Descrizione Iva], [Percentuale indetraibilità] FROM [Codici Iva] "
                               "WHERE [Codice IVA]=?"),
                cn, db::LockType::ReadOnly, {Variant(QString::fromLatin1(codice))});
        return rs;
    }
    ScriptedUserInterface ui;
};

} // namespace

TEST_P(FieldReadersTest, TrimDefaultOverrideAndDisplayText)
{
    db::Recordset rs = apri("A");
    ASSERT_FALSE(rs.Eof());
    const db::Field& descr = rs.Fields(1);
    EXPECT_EQ(mcr::GetValoreCampo(descr, Variant(QString())).toString(), QStringLiteral("Aliquota ordinaria"));
    EXPECT_EQ(mcr::GetValoreCampoGrezzo(descr, Variant(QString())).toString(), QStringLiteral("  Aliquota ordinaria  "));
    // A non-blank override comes back as passed; one of blanks only is ignored.
    EXPECT_EQ(mcr::GetValoreCampo(descr, Variant(QString()), Variant(" x ")).toString(), QStringLiteral(" x "));
    EXPECT_EQ(mcr::GetValoreCampoGrezzo(descr, Variant(QString()), Variant("   ")).toString(),
              QStringLiteral("  Aliquota ordinaria  "));
    EXPECT_EQ(mcr::GetValoreCampoFormattato(descr, QString()).toString(), QStringLiteral("Aliquota ordinaria"));
    EXPECT_EQ(mcr::GetValoreCampoFormattato(rs.Fields(0), QString()).toString(), QStringLiteral("1.234.567,50"));
    // The fourth argument replaces the decimals of the setting: with 0, the half in 1234567.5 is
    // rounded up to 1.234.568.
    EXPECT_EQ(mcr::GetValoreCampoFormattato(rs.Fields(0), QString(), Variant(), Variant(0)).toString(),
              QStringLiteral("1.234.568"));
    // A double field is shown with three decimals although Decimali_importi is 2; the currency
    // field above follows the setting.
    EXPECT_EQ(mcr::GetValoreCampoFormattato(rs.Fields(2), QString()).toString(), QStringLiteral("2,500"));
    rs.Close();

    db::Recordset vuoto = apri("B");
    ASSERT_FALSE(vuoto.Eof());
    // A Null gives back the default with the type it was passed in, text here and a number on the
    // next line.
    EXPECT_EQ(mcr::GetValoreCampo(vuoto.Fields(1), Variant("nessuna")).toString(), QStringLiteral("nessuna"));
    EXPECT_EQ(mcr::GetValoreCampoGrezzo(vuoto.Fields(1), Variant(0)).toString(), QStringLiteral("0"));
    // Null: a currency field shows its empty default as 0,00; a double field keeps it empty.
    EXPECT_EQ(mcr::GetValoreCampoFormattato(vuoto.Fields(0), QString()).toString(), QStringLiteral("0,00"));
    EXPECT_EQ(mcr::GetValoreCampoFormattato(vuoto.Fields(2), QString()).toString(), QString());
}

RAVO_BOTH_KINDS(FieldReadersTest);
