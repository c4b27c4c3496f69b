// VAT number, fiscal code, CIN, BBAN and IBAN.
#include "CommonTestEnv.h"
#include "common/modComuniRavo.h"

using namespace ravo;
namespace mcr = ravo::client::modComuniRavo;

namespace {
class CodiciTest : public ravo::test::CommonTest {};
}

TEST_F(CodiciTest, PartitaIva)
{
    const struct { const char* pi; bool valida; } casi[] = {
        {"", true},              // empty: the caller decides whether it is mandatory
        {"   ", true},
        {"00743110157", true},   // published examples of valid numbers
        {"01114601006", true},
        {" 00743110157 ", true}, // blanks around count for nothing
        {"00743110158", false},  // wrong check digit
        {"99999999990", true},   // every double above 9, and a sum whose complement ends in 0
        {"99999999991", false},
        {"0074311015", false},   // 10 digits
        {"007431101570", false}, // 12 digits
        {"0074311015A", false},
        {"00743 10157", false},
        {"００７４３１１０１５７", false}, // full-width digits are no digits
    };
    for (const auto& c : casi)
        EXPECT_EQ(mcr::VerificaPartitaIva(QString::fromUtf8(c.pi)), c.valida) << c.pi;
}

TEST_F(CodiciTest, CodiceFiscale)
{
    const struct { const char* cf; bool valido; } casi[] = {
        {"", true},
        {"RSSMRA85T10A562S", true},   // published example
        {"rssmra85t10a562s", true},   // small letters: same result
        {" RSSMRA85T10A562S ", true},
        {"MRTMTT25D09F205Z", true},   // computed by the published rule
        {"BNZVCN32S10E573Z", true},
        {"RSSMRA85T10A56NH", true},   // letters in place of digits (homonymy codes)
        {"RSSMRA85T10ARSNO", true},
        {"RSSMRA85T10A56NS", false},  // the letter changes the check character
        {"RSSMRA85T10A562T", false},  // wrong check letter
        {"RSSMRA85T10A562", false},   // 15 characters
        {"RSSMRA85T10A562SX", false}, // 17 characters
        {"RSS1RA85T10A562S", false},  // a digit among the first six
        {"00743110157", false},       // a company's code is checked as a VAT number
    };
    for (const auto& c : casi)
        EXPECT_EQ(mcr::VerificaCodiceFiscale(QString::fromUtf8(c.cf)), c.valido) << c.cf;
    EXPECT_TRUE(ui->messages.empty());

    // A character with no place in the tables: one message with the code, then False.
    EXPECT_FALSE(mcr::VerificaCodiceFiscale(QStringLiteral("RSSMRA85T1ÀA562S")));
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Metodo VerificaCodiceFiscale"));
    EXPECT_TRUE(ui->messages[0].prompt.startsWith(
        QStringLiteral("Errore durante la verifica del codice fiscale 'RSSMRA85T1ÀA562S'")));
    EXPECT_EQ(ui->messages[0].style, int(vbInformation));
}

TEST_F(CodiciTest, CinBbanIbanOfThePublishedExample)
{
    // IT60 X 05428 11101 000000123456
    EXPECT_EQ(mcr::CalcolaCin(QStringLiteral("05428"), QStringLiteral("11101"), QStringLiteral("000000123456")),
              QStringLiteral("X"));
    EXPECT_EQ(mcr::CalcolaCin(QStringLiteral("5428"), QStringLiteral("11.101"), QStringLiteral("123-456")),
              QStringLiteral("X"));   // blanks, dots and dashes count for nothing
    const QString bban = mcr::CalcolaBban(QStringLiteral("5428"), QStringLiteral("11101"), QStringLiteral("123456"));
    EXPECT_EQ(bban, QStringLiteral("X0542811101000000123456"));
    EXPECT_EQ(mcr::CalcolaIban(bban, QStringLiteral("IT")), QStringLiteral("IT60"));
    EXPECT_EQ(mcr::CalcolaIban(QStringLiteral("x05428 11101 000000123456"), QStringLiteral(" it ")),
              QStringLiteral("IT60"));
    EXPECT_TRUE(mcr::VerificaIban(QStringLiteral("IT60X0542811101000000123456")));
    EXPECT_TRUE(mcr::VerificaIban(QStringLiteral("it60 x054 2811 1010 0000 0123 456")));
    EXPECT_FALSE(mcr::VerificaIban(QStringLiteral("IT61X0542811101000000123456")));
    EXPECT_FALSE(mcr::VerificaIban(QStringLiteral("IT60X0542811101000000123457")));
    EXPECT_FALSE(mcr::VerificaIban(QStringLiteral("IT60-X0542811101000000123456")));
    EXPECT_FALSE(mcr::VerificaIban(QString()));
    EXPECT_EQ(mcr::CalcolaIban(QStringLiteral("X0542811101-000000123456"), QStringLiteral("IT")), QString());
}

TEST_F(CodiciTest, IbanCheckDigitsOfOtherPublishedExamples)
{
    const struct { const char* iban; } casi[] = {
        {"GB82WEST12345698765432"}, {"DE89370400440532013000"}, {"FR1420041010050500013M02606"},
        {"NL91ABNA0417164300"}, {"BE68539007547034"},
    };
    for (const auto& c : casi) {
        const QString iban = QString::fromLatin1(c.iban);
        EXPECT_TRUE(mcr::VerificaIban(iban)) << c.iban;
        EXPECT_EQ(mcr::CalcolaIban(iban.mid(4), iban.left(2)), iban.left(4)) << c.iban;
    }
    // Check digits below 10 keep their leading zero.
    const QString bban = mcr::CalcolaBban(QStringLiteral("03015"), QStringLiteral("03200"), QStringLiteral("3517231"));
    EXPECT_EQ(bban, QStringLiteral("Y0301503200000003517231"));
    EXPECT_EQ(mcr::CalcolaIban(bban, QStringLiteral("IT")), QStringLiteral("IT08"));
    EXPECT_TRUE(mcr::VerificaIban(QStringLiteral("IT08") + bban));
    // An account of four digits gets eight zeros in front; 23 characters always.
    EXPECT_EQ(mcr::CalcolaBban(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1234")).size(), 23);
    EXPECT_TRUE(mcr::CalcolaBban(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1234"))
                    .endsWith(QStringLiteral("000000001234")));
}

// The CIN values letters with the same two tables as the fiscal code: the expected
// letters are worked out by hand from them (the first row is the published example).
TEST_F(CodiciTest, CinAndBbanOfAccountsWithLetters)
{
    const struct { const char* abi; const char* cab; const char* conto; const char* cin; const char* bban; } casi[] = {
        {"05428", "11101", "123456", "X", "X0542811101000000123456"},
        {"05428", "11101", "CC0012345678", "B", "B0542811101CC0012345678"},
        {"3069", "09606", "ABC123", "H", "H0306909606000000ABC123"},
        {"07601", "03200", "AB1234567890", "J", "J0760103200AB1234567890"},
    };
    for (const auto& c : casi) {
        const QString abi = QString::fromLatin1(c.abi), cab = QString::fromLatin1(c.cab), conto = QString::fromLatin1(c.conto);
        EXPECT_EQ(mcr::CalcolaCin(abi, cab, conto), QString::fromLatin1(c.cin)) << c.conto;
        EXPECT_EQ(mcr::CalcolaBban(abi, cab, conto), QString::fromLatin1(c.bban)) << c.conto;
        // Small letters: the CIN drops them, the BBAN puts them in capitals first.
        EXPECT_EQ(mcr::CalcolaBban(abi, cab, conto.toLower()), QString::fromLatin1(c.bban)) << c.conto;
        const QString bban = QString::fromLatin1(c.bban);
        EXPECT_TRUE(mcr::VerificaIban(mcr::CalcolaIban(bban, QStringLiteral("IT")) + bban)) << c.conto;
    }
    EXPECT_EQ(mcr::CalcolaCin(QStringLiteral("05428"), QStringLiteral("11101"), QStringLiteral("cc123456")),
              QStringLiteral("X"));
}

// Coordinates that do not fit are refused, not cut to the coordinates of another account.
TEST_F(CodiciTest, BbanRefusesCoordinatesThatDoNotFit)
{
    const struct { const char* abi; const char* cab; const char* conto; const char* bban; } casi[] = {
        {"105428", "11101", "123456", ""}, {"05428", "211101", "123456", ""}, {"05428", "11101", "1000000123456", ""},
        {"05428", "11101", "AB12345678901", ""}, {"1.05428", "11101", "123456", ""},
        // zeros in front change nothing
        {"005428", "011101", "0000000000123456", "X0542811101000000123456"},
        {"05428", "11101", "CC-0012-345678", "B0542811101CC0012345678"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(mcr::CalcolaBban(QString::fromLatin1(c.abi), QString::fromLatin1(c.cab), QString::fromLatin1(c.conto)),
                  QString::fromLatin1(c.bban)) << c.abi << " " << c.cab << " " << c.conto;
}
