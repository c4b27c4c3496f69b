// Conversions, display formats, dates, SQL literals and code formats.
#include "CommonTestEnv.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "db/Recordset.h"

using namespace ravo;
namespace mcr = ravo::client::modComuniRavo;
namespace mrc = ravo::client::modRavoClient;

namespace {

// Runs the formatting and conversion functions of modComuniRavo against tables of input and exact
// expected text. The fixture adds nothing to CommonTest. The decimal counts and the database type
// are plain globals in modRavoClient that outlive a test, so a test whose results depend on them
// assigns them before its first call.
class FormatiTest : public ravo::test::CommonTest {};

using ravo::test::V;

} // namespace

TEST_F(FormatiTest, NullSafeConverters)
{
    // Each row goes through three converters, so atteso must hold for currency, double and single
    // alike. Text follows Italian notation: the dot groups and the comma starts the decimals, so
    // "1.234,56" is 1234.56. A leading number is enough ("12abc" gives 12), but a leading sign
    // such as the euro gives 0. True counts as -1.
    const struct { Variant v; double atteso; } casi[] = {
        {Variant::null(), 0}, {Variant(), 0}, {V(""), 0}, {V("1.234,56"), 1234.56}, {V("12abc"), 12},
        {V("abc"), 0}, {Variant(0), 0}, {V("  -7,25 "), -7.25}, {Variant(true), -1}, {V("€ 5"), 0},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(mcr::ConvertiInCurrency(c.v).toDouble(), c.atteso) << c.atteso;
        EXPECT_DOUBLE_EQ(mcr::ConvertiInDouble(c.v), c.atteso);
        // The expected value is narrowed to float first, because 1234.56 has no exact binary form
        // and differs between the two widths.
        EXPECT_FLOAT_EQ(mcr::ConvertiInSingle(c.v), float(c.atteso));
    }
    // Conversion to long sends halves to the even neighbour: 2,5 goes down to 2 and 3,5 goes up to
    // 4.
    EXPECT_EQ(mcr::ConvertiInLong(V("2,5")), 2);
    EXPECT_EQ(mcr::ConvertiInLong(V("3,5")), 4);
    // Currency keeps four decimals, so 0,123456 becomes 0.1235.
    EXPECT_EQ(mcr::ConvertiInCurrency(V("0,123456")).toDouble(), 0.1235);
    // Text keeps its comma and loses only the outer blanks, while a number turned into text gets a
    // dot and no grouping.
    EXPECT_EQ(mcr::ConvertiInStringa(V("  12,5 ")), QStringLiteral("12,5"));
    EXPECT_EQ(mcr::NumeroInStringa(Variant(1234.5)), QStringLiteral("1234.5"));
    EXPECT_TRUE(mcr::CheckInBoolean(Variant(qint16(1))));
    // Only 1 means checked. A plain nonzero test would accept 2 and break this case.
    EXPECT_FALSE(mcr::CheckInBoolean(Variant(qint16(2))));
    EXPECT_FALSE(mcr::CheckInBoolean(Variant(qint16(0))));
    EXPECT_EQ(mcr::BooleanInCheck(true), 1);
    EXPECT_EQ(mcr::BooleanInCheck(false), 0);
}

TEST_F(FormatiTest, AmountFormatsUseTheProgramsDecimals)
{
    // The three counts differ on purpose for the checks below: the number of decimals in a result
    // shows which setting was used.
    mrc::Decimali_importi = 2;
    mrc::Decimali_prezzi_valuta_conto = 4;
    mrc::Decimali_Cambi = 5;
    EXPECT_EQ(mcr::FormattaImporto(Variant(1234.5)), QStringLiteral("1.234,50"));
    // The third argument selects the decimals: true takes the four-decimal setting, false the
    // ordinary two, and the number 7 gives none. In that last case 1234.5 becomes 1.235, since
    // halves move away from zero here.
    EXPECT_EQ(mcr::FormattaImporto(Variant(1234.5), Variant(), Variant(true)), QStringLiteral("1.234,5000"));
    EXPECT_EQ(mcr::FormattaImporto(Variant(1234.5), Variant(), Variant(false)), QStringLiteral("1.234,50"));
    EXPECT_EQ(mcr::FormattaImporto(Variant(1234.5), Variant(), Variant(7)), QStringLiteral("1.235"));
    EXPECT_EQ(mcr::FormattaImporto(Variant(-0.005)), QStringLiteral("-0,01"));
    // Text that is no number comes back as typed, whereas ConvertiInCurrency turns the same "abc"
    // into 0.
    EXPECT_EQ(mcr::FormattaImporto(V("abc")), QStringLiteral("abc"));
    EXPECT_EQ(mcr::ArrotondaImporto(Variant(2.345)).toDouble(), 2.35);
    EXPECT_EQ(mcr::FormattaCambio(Variant(1936.27)), QStringLiteral("1.936,27000"));
    // The setting is read at each call, so the change takes effect at once. With zero decimals the
    // comma disappears as well.
    mrc::Decimali_Cambi = 0;
    EXPECT_EQ(mcr::FormattaCambio(Variant(1936.27)), QStringLiteral("1.936"));
    EXPECT_EQ(mcr::FormattaNumero(Variant(1234567.891)), QStringLiteral("1.234.567,89"));
    // Display rounding gives 3 for 2.5, unlike ConvertiInLong, which gives 2 for the same half.
    EXPECT_EQ(mcr::FormattaNumeroBis(Variant(2.5), Variant(0)), QStringLiteral("3"));
    // The double nearest to 2.675 lies slightly below it, so rounding its exact binary value would
    // give 2.67. The function must round the decimal value that was written.
    EXPECT_DOUBLE_EQ(mcr::ArrotondaDecimali(2.675, 2), 2.68);
    // A zero divisor returns the amount itself instead of raising an error.
    EXPECT_EQ(mcr::DividiImporto(Currency::fromDouble(100), 0).toDouble(), 100);
    EXPECT_EQ(mcr::DividiImporto(Currency::fromDouble(100), 3).toDouble(), 33.3333);
    EXPECT_EQ(mcr::SostituisciVirgolaConPunto(V(" 12,50 ")), QStringLiteral("12.50"));
    // Outer blanks go before padding. Text longer than the width keeps its first characters, even
    // when aligned right.
    EXPECT_EQ(mcr::AllineaADestra(V(" 12 "), 4), QStringLiteral("  12"));
    EXPECT_EQ(mcr::AllineaADestra(V("123456"), 4), QStringLiteral("1234"));
    EXPECT_EQ(mcr::AllineaASinistra(V("ab"), 4), QStringLiteral("ab  "));
}

TEST_F(FormatiTest, FieldDisplayTextByType)
{
    mrc::Decimali_importi = 2;
    // What null shows depends on the field type: "0,00" for currency, nothing for a double, "0"
    // for an integer, and def for the text row that supplies one. An explicit dec replaces the
    // usual count, so 1234567.5 with 0 decimals shows 1.234.568.
    const struct { Variant v; int tipo; const char* def; Variant dec; const char* atteso; } casi[] = {
        {Variant::null(), db::adCurrency, "", Variant(), "0,00"},
        {Variant::null(), db::adDouble, "", Variant(), ""},
        {Variant::null(), db::adInteger, "", Variant(), "0"},
        {Variant(Currency::fromDouble(1234567.5)), db::adCurrency, "", Variant(0), "1.234.568"},
        {Variant(Currency::fromDouble(1234567.5)), db::adCurrency, "", Variant(), "1.234.567,50"},
        {Variant(2.5), db::adDouble, "", Variant(), "2,500"},
        {V("  ABC "), db::adVarWChar, "", Variant(), "ABC"},
        {Variant(QDate(2024, 3, 5)), db::adDate, "", Variant(), "05/03/2024"},
        {Variant::null(), db::adVarWChar, "nessuno", Variant(), "nessuno"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(mcr::GetValoreCampoFormattato(c.v, c.tipo, QString::fromUtf8(c.def), Variant(), c.dec).toString(),
                  QString::fromUtf8(c.atteso))
            << c.atteso;
    // A non-blank override comes back unchanged; a blank one is ignored.
    EXPECT_EQ(mcr::GetValoreCampoFormattato(Variant(2.5), db::adDouble, QString(), V("x"), Variant()).toString(),
              QStringLiteral("x"));
    EXPECT_EQ(mcr::GetValoreCampoFormattato(Variant(2.5), db::adDouble, QString(), V("  "), Variant()).toString(),
              QStringLiteral("2,500"));
}

TEST_F(FormatiTest, DatesOfTheMaskedBoxes)
{
    const QString vuota = QStringLiteral("__/__/____");
    EXPECT_EQ(mcr::DataPerMaschera(Variant::null()), vuota);
    EXPECT_EQ(mcr::DataPerMaschera(V("")), vuota);
    // Zero counts as no date and yields the empty mask, as null and blank text do.
    EXPECT_EQ(mcr::DataPerMaschera(Variant(0)), vuota);
    EXPECT_EQ(mcr::DataPerMaschera(Variant(QDate(2024, 2, 29))), QStringLiteral("29/02/2024"));
    EXPECT_EQ(mcr::DataPerMaschera(V("pippo")), vuota);
    // Text is read day first and padded. DataOVuoto answers an impossible day such as 31/02 with
    // an empty string, not with the mask.
    EXPECT_EQ(mcr::DataOVuoto(V("5/3/2024")), QStringLiteral("05/03/2024"));
    EXPECT_EQ(mcr::DataOVuoto(V("31/02/2024")), QString());
    EXPECT_EQ(mcr::DataODefault(V("x"), V("def")).toString(), QStringLiteral("def"));
    EXPECT_TRUE(mcr::FormattaData(V("x")).isNull());
    EXPECT_EQ(mcr::DataAAAAMMGGInMaschera(V("20240229")), QStringLiteral("29/02/2024"));
    // 2023 is not a leap year, so its 29 February is refused and the empty mask returned.
    EXPECT_EQ(mcr::DataAAAAMMGGInMaschera(V("20230229")), vuota);
    EXPECT_EQ(mcr::DataAAAAMMGGInMaschera(Variant(0)), vuota);
    EXPECT_EQ(mcr::NomeMese(Variant(3)), QStringLiteral("Marzo"));
    EXPECT_EQ(mcr::NomeMese(Variant(13)), QString());

    // A missing year is filled with the current one, so the expected text has to be computed at
    // run time.
    const QString anno = QString::number(QDate::currentDate().year());
    const struct { const char* prima; QString dopo; } casi[] = {
        {"05/03/24__", QStringLiteral("05/03/2024")},
        {"05/03/____", QStringLiteral("05/03/") + anno},
        {"31/02/____", QStringLiteral("31/02/____")},
        {"05/03/2024", QStringLiteral("05/03/2024")},
        {"__/__/____", QStringLiteral("__/__/____")},
    };
    for (const auto& c : casi) {
        // CompletaData changes its argument in place, so each row works on a fresh string. It
        // returns false for completed and untouched text alike; only the text tells them apart.
        // "05/03/24__" becomes 05/03/2024, while "31/02/____" stays because no year makes it a
        // date.
        QString t = QString::fromLatin1(c.prima);
        EXPECT_FALSE(mcr::CompletaData(t));
        EXPECT_EQ(t, c.dopo) << c.prima;
    }
}

TEST_F(FormatiTest, SqlLiteralsAndConditions)
{
    // The date literal must be the same for each of these database types.
    for (const char* tipo : {"0", "1", ""}) {
        mrc::TipoDatabase = QString::fromLatin1(tipo);
        EXPECT_EQ(mcr::DataSQL(Variant(QDate(2023, 12, 31))), QStringLiteral("'2023-12-31'"));
        // The time of day is dropped: 18:30 on 5 March still gives the bare date.
        EXPECT_EQ(mcr::DataSQL(Variant(QDateTime(QDate(2024, 3, 5), QTime(18, 30), Qt::UTC))),
                  QStringLiteral("'2024-03-05'"));
        EXPECT_EQ(mcr::DataSQL(V("31/12/2023")), QStringLiteral("'2023-12-31'"));
        // Text that is no date becomes an unquoted NULL, and none of its characters enter the
        // statement.
        EXPECT_EQ(mcr::DataSQL(V("x')--")), QStringLiteral("NULL"));
    }
    EXPECT_EQ(mcr::RaddoppiaApici(V("L'Aquila")), QStringLiteral("L''Aquila"));
    // Doubling is not idempotent: two quotes become four. It must be applied once, to the raw
    // text.
    EXPECT_EQ(mcr::RaddoppiaApici(V("a''b")), QStringLiteral("a''''b"));
    // An empty text has to match rows holding either an empty string or Null. The leading blank is
    // part of the result.
    EXPECT_EQ(mcr::CondizioneSQLTesto(V(""), QStringLiteral("[Scadenziario].Serie")),
              QStringLiteral(" (([Scadenziario].Serie)='' Or ([Scadenziario].Serie) Is Null)"));
    EXPECT_EQ(mcr::CondizioneSQLTesto(V("D'Amico"), QStringLiteral("[Nome]")),
              QStringLiteral(" (([Nome])='D''Amico')"));
    EXPECT_EQ(mcr::CondizioneSQLData(Variant::null(), QStringLiteral("[Scadenziario].[Data Documento]")),
              QStringLiteral(" (([Scadenziario].[Data Documento]) Is Null)"));
    EXPECT_EQ(mcr::CondizioneSQLData(Variant(QDate(2024, 1, 2)), QStringLiteral("[D]")),
              QStringLiteral(" (([D])='2024-01-02')"));
    // An empty input matches both 0 and Null, while an explicit 0, checked next, matches only 0.
    for (const Variant& vuoto : {V(""), Variant(), Variant::null()})
        EXPECT_EQ(mcr::CondizioneSQLNumerica(vuoto, QStringLiteral("[N]")),
                  QStringLiteral(" (([N])=0 Or ([N]) Is Null)"));
    EXPECT_EQ(mcr::CondizioneSQLNumerica(Variant(0), QStringLiteral("[N]")), QStringLiteral(" (([N])=0)"));
    // The literal needs a dot and no grouping, since a comma would separate two items in SQL.
    EXPECT_EQ(mcr::CondizioneSQLNumerica(V("1.234,5"), QStringLiteral("[N]")), QStringLiteral(" (([N])=1234.5)"));
    // Typed text that is no number never reaches the statement.
    EXPECT_EQ(mcr::CondizioneSQLNumerica(V("1 OR 1=1"), QStringLiteral("[N]")), QStringLiteral(" (([N])=1)"));
    // A number beyond any amount is an overflow, not a condition on 0.
    for (const QString& big : {QStringLiteral("5") + QString(399, u'0'), QStringLiteral("1E400")}) {
        try {
            mcr::CondizioneSQLNumerica(Variant(big), QStringLiteral("[N]"));
            // Reached only when the call returns normally, which is the failure here.
            ADD_FAILURE() << big.left(12).toStdString();
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Number(), ravo::err::Overflow) << big.left(12).toStdString();
        }
    }
    EXPECT_EQ(mcr::ImportoSQL(V("-12,5")), QStringLiteral("-12.5"));
    EXPECT_EQ(mcr::ImportoSQL(Variant(0)), QStringLiteral("0"));
    EXPECT_EQ(mcr::ImportoSQL(Variant::null()), QStringLiteral("0"));
    EXPECT_EQ(mcr::ImportoSQL(V("1234,50")), QStringLiteral("1234.5"));
}

// Codes are padded to a width of their own, and the width is a minimum for numeric ones:
// FormattaCodiceIva turns 22 into 022 but leaves 1234 whole.
TEST_F(FormatiTest, CodeFormats)
{
    // One function pointer type serves all rows, so each formatter must take a const Variant& and
    // return a QString. For FormattaCodiceAnagrafico zero and "abc" give nothing, "12abc" passes
    // unchanged, and -5 keeps its sign before six digits. FormattaCodiceSottoconto splits into
    // groups of 2, 2 and 3 and drops the rest, so "01020034" gives 01.02.003.
    // FormattaContoCorrente removes the blank, pads to 12 and keeps the first 12 characters of
    // longer text.
    const struct { QString (*f)(const Variant&); Variant v; const char* atteso; } casi[] = {
        {mcr::FormattaCodiceAnagrafico, Variant(7), "000007"},
        {mcr::FormattaCodiceAnagrafico, V("7"), "000007"},
        {mcr::FormattaCodiceAnagrafico, V("000007"), "000007"},
        {mcr::FormattaCodiceAnagrafico, Variant(0), ""},
        {mcr::FormattaCodiceAnagrafico, V(""), ""},
        {mcr::FormattaCodiceAnagrafico, Variant::null(), ""},
        {mcr::FormattaCodiceAnagrafico, V("abc"), ""},
        {mcr::FormattaCodiceAnagrafico, V("12abc"), "12abc"},
        {mcr::FormattaCodiceAnagrafico, Variant(-5), "-000005"},
        {mcr::FormattaCodiceIva, Variant(1234), "1234"},
        {mcr::FormattaCodiceIva, Variant(22), "022"},
        {mcr::FormattaCodiceAbiCab, V("3069"), "03069"},
        {mcr::FormattaNumeroRegistrazione, Variant(12), "00012"},
        {mcr::FormattaCodicePagamento, Variant(1), "001"},
        {mcr::FormattaCodiceSpedizione, Variant(3), "03"},
        {mcr::FormattaNumeroListino, Variant(1), "01"},
        {mcr::FormattaCodiceValuta, Variant(6), "06"},
        {mcr::FormattaTreCifre, Variant(0), "000"},
        {mcr::FormattaCodiceCategoria, V("ab"), "AB"},
        {mcr::FormattaCodiceNazione, V("it"), "IT"},
        {mcr::FormattaCodiceCespite, V(" ce1 "), "CE1"},
        {mcr::FormattaCodiceCausaleCespite, V(" x "), "X"},
        {mcr::FormattaCodiceSottoconto, V("0102"), "01.02"},
        {mcr::FormattaCodiceSottoconto, V("0102003"), "01.02.003"},
        {mcr::FormattaCodiceSottoconto, V("01020034"), "01.02.003"},
        {mcr::FormattaCodiceSottoconto, V("1"), "1"},
        {mcr::FormattaCodiceSottoconto, V(""), ""},
        {mcr::FormattaSerie, V("A"), "/A"},
        {mcr::FormattaSerie, V(""), ""},
        {mcr::FormattaSerie, V("  "), "  "},
        {mcr::FormattaContoCorrente, V("12 345"), "000000012345"},
        {mcr::FormattaContoCorrente, V("12345678901234"), "123456789012"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(c.f(c.v), QString::fromUtf8(c.atteso)) << c.atteso;
    EXPECT_EQ(mcr::RimuoviPunti(QStringLiteral("01.02.003")), QStringLiteral("0102003"));
    // Six digits leave the last group short, seven fill it. An empty code does not count as
    // incomplete.
    EXPECT_TRUE(mcr::CodiceSottocontoIncompleto(V("010200")));
    EXPECT_FALSE(mcr::CodiceSottocontoIncompleto(V("0102003")));
    EXPECT_FALSE(mcr::CodiceSottocontoIncompleto(V("")));
}
