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

class DecimaliValutaTest : public ravo::test::DbTestEmpty {
protected:
    void SetUp() override
    {
        DbTestEmpty::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        cn->Execute(QStringLiteral("CREATE TABLE Valute ([Codice Valuta] VARCHAR(3), [Numero decimali valuta] SMALLINT)"));
        cn->Execute(QStringLiteral("INSERT INTO Valute ([Codice Valuta], [Numero decimali valuta]) VALUES (?, ?)"),
                    {Variant("16"), Variant(0)});
        cn->Execute(QStringLiteral("INSERT INTO Valute ([Codice Valuta], [Numero decimali valuta]) VALUES (?, ?)"),
                    {Variant("06"), Variant(2)});
        cn->Execute(QStringLiteral("INSERT INTO Valute ([Codice Valuta], [Numero decimali valuta]) VALUES (?, NULL)"),
                    {Variant("O'K")});
        mrc::AzzeraValoriAzienda();
        mrc::Decimali_importi = 3;
        mrc::Decimali_prezzi_valuta_conto = 4;
        mrc::objDB = std::make_shared<clsDB>();
        mrc::objDB->cn = cn;
    }
    void TearDown() override
    {
        mrc::objDB.reset();
        mrc::AzzeraValoriAzienda();
        DbTestEmpty::TearDown();
    }
    ScriptedUserInterface ui;
};

} // namespace

TEST_P(DecimaliValutaTest, DecimalsOfTheCurrencyTable)
{
    EXPECT_EQ(mcr::ConvertiInLong(mrc::GetDecimaliValuta(Variant("16"))), 0);
    EXPECT_EQ(mcr::ConvertiInLong(mrc::GetDecimaliValuta(Variant("06"))), 2);
    EXPECT_EQ(mrc::GetDecimaliValuta(Variant("O'K")).toString(), QStringLiteral("2"));   // Null column: 2
    EXPECT_EQ(mcr::ConvertiInLong(mrc::GetDecimaliValuta(Variant("99"))), 3);            // unknown: amount decimals
    EXPECT_EQ(mcr::ConvertiInLong(mrc::GetDecimaliValuta(Variant("' OR '1'='1"))), 3);

    EXPECT_EQ(mcr::FormattaImporto(Variant(1234.5), Variant("16")), QStringLiteral("1.235"));
    EXPECT_EQ(mcr::FormattaImporto(Variant(1234.5), Variant("16"), Variant(true)), QStringLiteral("1.235"));
    EXPECT_EQ(mcr::FormattaImporto(Variant(1234.5), Variant("06")), QStringLiteral("1.234,50"));
    EXPECT_EQ(mcr::FormattaImporto(Variant(1234.5), Variant("  ")), QStringLiteral("1.234,500"));
    EXPECT_EQ(mcr::FormattaImporto(Variant(1234.5), Variant("  "), Variant(true)), QStringLiteral("1.234,5000"));
    EXPECT_EQ(mcr::ArrotondaImporto(Variant(2.5), Variant("16")).toDouble(), 3);

    mrc::objDB->cn.reset();
    EXPECT_THROW(mrc::GetDecimaliValuta(Variant("16")), db::DbError);
}

RAVO_BOTH_KINDS(DecimaliValutaTest);
