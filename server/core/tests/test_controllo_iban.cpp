// The IBAN check every bank file and window uses: the check digits by MOD 97-10 for any
// country, the length and CIN of an Italian one, and the Italian account taken only from
// a right Italian IBAN (San Marino's has the same shape and is no Italian account).
#include "core/ControlloIban.h"
#include <gtest/gtest.h>

using namespace ravo;

namespace {

TEST(ControlloIban, CifreDiControlloECin) {
    const struct {
        const char* iban;
        const char* errore;   // "" when right
        const char *abi, *cab, *conto;   // the Italian account it holds, "" for none
    } casi[] = {
        {"IT60X0542811101000000123456", "", "05428", "11101", "000000123456"},
        {"it60 x054 2811 1010 0000 0123 456", "", "05428", "11101", "000000123456"},
        {"IT60\u00A0X0542811101000000123456", "", "05428", "11101", "000000123456"},
        {"IT68D0300203280000400162854", "", "03002", "03280", "000400162854"},
        {"IT61X0542811101000000123456", "le cifre di controllo dell'IBAN sono errate", "", "", ""},
        {"IT60X0542811101000000123457", "le cifre di controllo dell'IBAN sono errate", "", "", ""},
        {"IT60X0542811101000000654321", "le cifre di controllo dell'IBAN sono errate", "", "", ""},
        // Check digits made right over a wrong CIN.
        {"IT64Y0542811101000000123456", "il CIN dell'IBAN è errato", "", "", ""},
        {"IT60-X0542811101000000123456", "le cifre di controllo dell'IBAN sono errate", "", "", ""},
        {"IT60X054281110100000012345", "le cifre di controllo dell'IBAN sono errate", "", "", ""},
        // Another country's: its check digits only; never an Italian account.
        {"SM86U0322509800000000270100", "", "", "", ""},
        {"SM87U0322509800000000270100", "le cifre di controllo dell'IBAN sono errate", "", "", ""},
        {"DE89370400440532013000", "", "", "", ""},
        {"GB82WEST12345698765432", "", "", "", ""},
        {"", "", "", "", ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.iban);
        const QString iban = QString::fromUtf8(c.iban);
        EXPECT_EQ(iban::Errore(iban), QString::fromUtf8(c.errore));
        const iban::ContoItaliano conto = iban::Italiano(iban);
        EXPECT_EQ(conto.abi, QLatin1String(c.abi));
        EXPECT_EQ(conto.cab, QLatin1String(c.cab));
        EXPECT_EQ(conto.conto, QLatin1String(c.conto));
    }
    EXPECT_EQ(iban::Cin(QStringLiteral("0542811101000000123456")), QChar(u'X'));
    EXPECT_EQ(iban::Cin(QStringLiteral("0300203280000400162854")), QChar(u'D'));
}

} // namespace
