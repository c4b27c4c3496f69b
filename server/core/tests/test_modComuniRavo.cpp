// Conversions, formats, SQL literals and exchange mappers of modComuniRavo.
#include "AltroProgramma.h"
#include "QtPrinters.h"
#include "db/Connection.h"
#include "core/modComuniRavo.h"
#include "core/modFWRavo.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

using namespace ravo;
using namespace ravo::modComuniRavo;

namespace {

// Amounts are built from decimal text, so an expected value such as -3.1416 never passes through a
// binary double and carries no rounding of its own.
Currency cur(const char* text) { return Currency::fromDecimalText(QString::fromLatin1(text)); }
// Midnight in UTC: the expected dates don't depend on the time zone or summer time of the machine
// that runs the tests.
QDateTime date(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC); }

// Pins the two global decimal counts that the formatters read, so the expected texts hold whatever
// ran before. ScambioMappers and SmallFormatters below are plain TESTs and run without these
// values set.
class ComuniRavo : public ::testing::Test {
protected:
    void SetUp() override {
        // The old values must be read before the lines below overwrite them, or TearDown would
        // restore the test's own numbers.
        m_importi = modFWRavo::Decimali_importi;
        m_prezzi = modFWRavo::Decimali_prezzi_valuta_conto;
        // The two counts differ on purpose here: 2 gives "1.234,50" for an amount and 3 gives
        // "2,001" for a price, so a formatter reading the wrong global shows up in the text.
        modFWRavo::Decimali_importi = 2;
        modFWRavo::Decimali_prezzi_valuta_conto = 3;
    }
    // The globals outlive the fixture. GoogleTest also runs this after a failed ASSERT, so a test
    // may change Decimali_importi and leave the restoring to this method.
    void TearDown() override {
        modFWRavo::Decimali_importi = m_importi;
        modFWRavo::Decimali_prezzi_valuta_conto = m_prezzi;
    }
    qint16 m_importi = 0, m_prezzi = 0;
};

// One expected Currency serves the three converters, which must agree on what counts as a number
// and give 0 when there is none.
TEST_F(ComuniRavo, ConvertersNeverRaiseOnNullEmptyOrText) {
    struct Case { Variant in; Currency expected; };
    // Text that is a number as a whole is read the Italian way: "1.234,56" is 1234.56, the point
    // grouping and the comma starting the decimals. Text with a tail keeps its leading number, so
    // "12abc" gives 12, and text with no leading number gives 0. True is -1, as in Visual Basic.
    const Case cases[] = {
        {Variant::null(), Currency()},
        {Variant(""), Currency()},
        {Variant(), Currency()},
        {Variant("abc"), Currency()},
        {Variant("12abc"), Currency(12)},
        {Variant("1.234,56"), cur("1234.56")},
        {Variant("  7.5xyz"), cur("7.5")},         // fall-back reads "." as the decimal point
        {Variant(cur("-3.1416")), cur("-3.1416")},
        {Variant(2.5), cur("2.5")},
        {Variant(true), Currency(-1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vb::AsText(c.in).toStdString());
        EXPECT_EQ(ConvertiInCurrency(c.in), c.expected);
        EXPECT_DOUBLE_EQ(ConvertiInDouble(c.in), c.expected.toDouble());
        // The expected value is narrowed to float first, because a Single can't hold -3.1416 as
        // closely as a double does.
        EXPECT_FLOAT_EQ(ConvertiInSingle(c.in), float(c.expected.toDouble()));
    }
}

// A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. "2.5x" takes the same path after
// its leading number is read, so it is 2 as well. Null and empty still give 0, but a value too big
// for a Long raises instead of being cut or zeroed.
TEST_F(ComuniRavo, ConvertiInLongRoundsHalvesToEvenAndRaisesOnOverflow) {
    EXPECT_EQ(ConvertiInLong(Variant(2.5)), 2);
    EXPECT_EQ(ConvertiInLong(Variant(3.5)), 4);
    EXPECT_EQ(ConvertiInLong(Variant("12abc")), 12);
    EXPECT_EQ(ConvertiInLong(Variant("2.5x")), 2);
    EXPECT_EQ(ConvertiInLong(Variant::null()), 0);
    EXPECT_EQ(ConvertiInLong(Variant("")), 0);
    try {
        ConvertiInLong(Variant(5e10));
        // FAIL() records the failure and returns from the test; it is not the exception caught
        // below, so a missing overflow can't pass unnoticed.
        FAIL() << "no overflow";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Number(), err::Overflow);
    }
    try {
        // The same limit reached from text: digits that read well but don't fit a Long must raise
        // too, not fall back to 0 as unreadable text does.
        ConvertiInLong(Variant("99999999999"));
        FAIL() << "no overflow";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Number(), err::Overflow);
    }
}

// ConvertiInStringa writes a decimal point and ConvertiInStringaBis the Italian comma. Neither
// groups the thousands, and the zeros a Currency carries at the end are dropped: 12.3400 becomes
// "12.34".
TEST_F(ComuniRavo, StringConversionsUsePointOrItalianSettings) {
    EXPECT_EQ(ConvertiInStringa(Variant(1234.5)), "1234.5");
    EXPECT_EQ(ConvertiInStringa(Variant(-0.25)), "-0.25");
    EXPECT_EQ(ConvertiInStringa(Variant(cur("12.3400"))), "12.34");
    EXPECT_EQ(ConvertiInStringa(Variant(7)), "7");
    EXPECT_EQ(ConvertiInStringaBis(Variant(1234.5)), "1234,5");
    EXPECT_EQ(ConvertiInStringaBis(Variant("  ab  ")), "ab");
    EXPECT_EQ(ConvertiInStringaBis(Variant("")), "");
}

// The arguments are the value, its ADO field type, the default for Null and an optional override
// that takes the place of the value.
TEST_F(ComuniRavo, FieldReadsHonourOverrideNullAndType) {
    // Text is trimmed, other values keep their type.
    EXPECT_EQ(GetValoreCampo(Variant("  AB  "), db::adVarWChar, Variant("d")), Variant("AB"));
    EXPECT_EQ(GetValoreCampoGrezzo(Variant("  AB  "), db::adVarWChar, Variant("d")), Variant("  AB  "))
        << "the raw read keeps blanks";
    const Variant n = GetValoreCampo(Variant(42), db::adInteger, Variant(0));
    // The type is checked because a number turned into text on the way could still look right when
    // printed.
    EXPECT_EQ(n.type(), Variant::Type::Long);
    // Null gives the default exactly as given, whatever its type.
    const Variant d = GetValoreCampo(Variant::null(), db::adVarWChar, Variant(7));
    EXPECT_EQ(d.type(), Variant::Type::Long);
    EXPECT_EQ(d, Variant(7));
    // A Null default comes back as Null: a caller can ask to keep Null apart from 0 even on a
    // numeric field.
    EXPECT_TRUE(GetValoreCampo(Variant::null(), db::adInteger, Variant::null()).isNull());
    // An override made of blanks is ignored; a real one wins as given.
    EXPECT_EQ(GetValoreCampo(Variant("x"), db::adVarWChar, Variant(""), Variant("   ")), Variant("x"));
    // The override keeps its outer blanks, unlike field text, which this method trims.
    EXPECT_EQ(GetValoreCampo(Variant("x"), db::adVarWChar, Variant(""), Variant(" o ")), Variant(" o "));
    EXPECT_EQ(GetValoreCampo(Variant("x"), db::adVarWChar, Variant(""), Variant::null()), Variant("x"));
}

// The field type picks the format, and the last argument overrides the decimals.
TEST_F(ComuniRavo, FormattedFieldReadsByType) {
    struct Case { Variant value; int type; QString def; Variant decimals; QString expected; };
    // With the fixture's counts, the double 1.5 shows three decimals, "1,500", while currency and
    // single show two. Asked for 0 decimals, 1234.5 becomes "1.235", the half going up. On Null
    // the types differ: integer, currency and single with an empty default give a formatted zero,
    // a double gives the empty default itself. A numeric default is formatted too: "12,5" comes
    // out as "12,50".
    const Case cases[] = {
        {Variant(date(2024, 3, 5)), db::adDate, "", Variant(), "05/03/2024"},
        {Variant::null(), db::adDate, "nessuna", Variant(), "nessuna"},
        {Variant("  ab "), db::adVarWChar, "", Variant(), "ab"},
        {Variant(1234567), db::adInteger, "", Variant(), "1.234.567"},
        {Variant::null(), db::adInteger, "", Variant(), "0"},
        {Variant(cur("1234.5")), db::adCurrency, "", Variant(), "1.234,50"},
        {Variant(cur("1234.5")), db::adCurrency, "", Variant(0), "1.235"},
        {Variant(cur("1234.5")), db::adCurrency, "", Variant(3), "1.234,500"},
        {Variant::null(), db::adCurrency, "", Variant(), "0,00"},
        {Variant::null(), db::adCurrency, "12,5", Variant(), "12,50"},
        {Variant(float(2.5)), db::adSingle, "", Variant(), "2,50"},
        {Variant::null(), db::adSingle, "", Variant(), "0,00"},
        {Variant(1.5), db::adDouble, "", Variant(), "1,500"},
        {Variant::null(), db::adDouble, "", Variant(), ""},
        {Variant::null(), db::adSmallInt, "x", Variant(), "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(vb::AsText(GetValoreCampoFormattato(c.value, c.type, c.def, Variant(), c.decimals)), c.expected);
    }
    // Small integers keep their type.
    EXPECT_EQ(GetValoreCampoFormattato(Variant(qint16(3)), db::adSmallInt, "").type(), Variant::Type::Integer);
}

// Currency amounts are written without the mask: the text must be the mask's own for
// every number of decimals, sign, rounding edge and size.
TEST_F(ComuniRavo, CurrencyAmountsWriteAsTheirMask) {
    // Raw values count ten-thousandths, so 50 is 0.005, a half at two decimals, and 99995 is
    // 9.9995, which carries into a new digit at three. The lowest 64-bit integer is there because
    // it has no positive counterpart: code that drops the sign by negating it would overflow.
    std::vector<std::int64_t> grezzi{0, 1, -1, 4, 5, 49, 50, -50, 51, 499, 500, -500, 4999, 5000, 9999, 10000, -10000,
                                     12345678, -12345678, 99995, -99995, 9999999995, 1000000000000,
                                     std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min() + 1, std::numeric_limits<std::int64_t>::min()};
    // The seed must not be 0, since the shifts and XORs below would then give 0 for ever. Being
    // fixed, it makes a failing number come back on the next run.
    std::uint64_t x = 88172645463325252ull;   // a fixed pseudo-random sweep besides the edges
    for (int i = 0; i < 2000; ++i) {
        // The arithmetic stays unsigned, so bits pushed out by the left shifts are simply lost
        // instead of overflowing a signed number.
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        // The shift varies the size: by 0 it leaves a full 64-bit number, by 49 only 15 bits, sign
        // included, that is a value from -16384 to 16383. Without it nearly all the sweep would be
        // huge amounts.
        grezzi.push_back(std::int64_t(x) >> (i % 50));
    }
    // Counts 5 and 6 go past the four decimals a Currency holds, where the text has to be filled
    // with zeros.
    for (const int decimali : {0, 1, 2, 3, 4, 5, 6}) {
        // FormattaImporto takes its decimals from this global, so it has to be set before the
        // comparisons. TearDown puts the old count back.
        modFWRavo::Decimali_importi = decimali;
        // With 2 decimals the mask ends in "0.00". With none the point must go as well, because a
        // mask ending in a point would leave a separator after the last digit.
        const QString maschera = decimali > 0 ? QStringLiteral("###,###,###,###,##0.") + QString(decimali, u'0')
                                              : QStringLiteral("###,###,###,###,##0");
        for (const std::int64_t g : grezzi) {
            const Variant v(Currency::fromRaw(g));
            // vb::Format works as the reference for the direct writer. ASSERT stops at the first
            // difference, as one error could otherwise be reported thousands of times.
            ASSERT_EQ(FormattaImporto(v), vb::Format(v, maschera)) << g << " with " << decimali << " decimals";
        }
    }
}

// The check digit of an Italian VAT number: the odd places added, the even ones
// doubled (9 off a two-digit double), the last digit what brings the sum to a ten.
TEST_F(ComuniRavo, VatNumberCheckDigit) {
    // For 01234567897 the odd places give 0+2+4+6+8 = 20. The even ones 1, 3, 5, 7, 9 double to 2,
    // 6, 10, 14, 18 and count 2+6+1+5+9 = 23. The sum is 43, and 7 brings it to 50. For
    // 02012345670 the sum is 30, so the digit must be 0 and not 10. The number must be exactly
    // eleven digits: a country prefix or a letter makes it wrong.
    const struct {
        const char* numero;
        bool valido;
    } casi[] = {
        {"01234567897", true},  {"12345678903", true},  {"07654321095", true},
        // A check digit of 0: the sum is already a ten.
        {"02012345670", true},  {"99999999990", true},  {"00000000000", true},
        {"01234567890", false}, {"12345678900", false}, {"02012345671", false}, {"99999999999", false},
        {"0123456789", false},  {"012345678970", false}, {"0123456789A", false}, {"IT01234567897", false},
        {"", true},  // empty: whether it is mandatory is the caller's
    };
    for (const auto& c : casi) EXPECT_EQ(VerificaPartitaIva(QString::fromLatin1(c.numero)), c.valido) << c.numero;
}

// The text is trimmed first, then cut or padded to the width, so blanks around it never use up
// room.
TEST_F(ComuniRavo, AlignmentTrimsCutsAndPads) {
    EXPECT_EQ(AllineaADestra(QStringLiteral("abc"), 5), "  abc");
    EXPECT_EQ(AllineaASinistra(QStringLiteral("abcdef"), 3), "abc");
    // Aligning to the right changes only the side of the padding; text that is too long still
    // keeps its first characters.
    EXPECT_EQ(AllineaADestra(QStringLiteral("abcdef"), 3), "abc");
    // Three blanks to share out: the odd one goes to the right.
    EXPECT_EQ(CentraTesto(QStringLiteral("ab"), 5), " ab  ");
    EXPECT_EQ(AllineaASinistra(QStringLiteral("  ab "), 4), "ab  ");
    EXPECT_EQ(AllineaADestra(QStringLiteral(""), 0), "");
    // A named variable is needed here to see the change made through the reference.
    QString var = QStringLiteral("  xy ");
    EXPECT_EQ(AllineaADestra(var, 3), " xy");
    EXPECT_EQ(var, "xy") << "the trimmed text goes back into the caller's variable";
}

// Halves go away from zero, so an amount and its negative round to the same figures: 2.345 gives
// 2.35 and -2.345 gives -2.35.
TEST_F(ComuniRavo, AmountsRoundAwayFromZeroToTheirDecimals) {
    EXPECT_EQ(FormattaImporto(Variant(1234.565)), "1.234,57");
    EXPECT_EQ(FormattaImporto(Variant(-1234.565)), "-1.234,57");
    EXPECT_EQ(FormattaImporto(Variant(2.0005), Variant(), Variant(true)), "2,001") << "price decimals";
    EXPECT_EQ(FormattaImporto(Variant(2.5), Variant(), Variant(false)), "2,50");
    EXPECT_EQ(FormattaImporto(Variant(2.5), Variant(), Variant("x")), "3") << "any other flag: no decimals";
    EXPECT_EQ(FormattaImporto(Variant(12345678901.0)), "12.345.678.901,00");
    EXPECT_EQ(ArrotondaImporto(Variant(cur("2.345"))), cur("2.35"));
    EXPECT_EQ(ArrotondaImporto(Variant(cur("-2.345"))), cur("-2.35"));
    // As a double 2.675 lies slightly below its decimal text, so rounding the stored value
    // strictly would give 2.67. The result must follow the decimal figure.
    EXPECT_DOUBLE_EQ(ArrotondaDecimali(2.675, 2), 2.68);
    // Unlike ConvertiInLong, which takes 2.5 to the even 2.
    EXPECT_DOUBLE_EQ(ArrotondaDecimali(2.5, 0), 3);
    EXPECT_EQ(FormattaNumero(Variant(1234.5)), "1.234,50");
    EXPECT_EQ(FormattaNumero(Variant(1234.5), Variant(0)), "1.235");
    double cambio = 0;
    EXPECT_EQ(DividiImporto(Currency(100), cambio), Currency(100));
    EXPECT_EQ(cambio, 1.0) << "a rate of 0 becomes 1 in the caller's variable";
    // 1936270 divided by 1936.27 is exactly 1000, so the result must show no trace of the binary
    // rate.
    double lire = 1936.27;
    EXPECT_EQ(DividiImporto(cur("1936270"), lire), Currency(1000));
}

// A comma inside a statement would split one number into two values, so Italian text like
// "1.234,5" is read first and written back with a point and no grouping. A million is written in
// full, without an exponent. Null and unreadable text become 0 here, whereas CondizioneSQLNumerica
// raises on such text.
TEST_F(ComuniRavo, NumbersForStatementsAlwaysUseAPoint) {
    struct Case { Variant in; QString expected; };
    const Case cases[] = {
        {Variant(1234.5), "1234.5"}, {Variant("1.234,5"), "1234.5"}, {Variant(cur("-0.0001")), "-0.0001"},
        {Variant::null(), "0"},      {Variant("abc"), "0"},          {Variant(1e6), "1000000"},
    };
    for (const Case& c : cases) EXPECT_EQ(ImportoSQL(c.in), c.expected);
    EXPECT_EQ(SostituisciVirgolaConPunto(Variant(" 1,5 ")), "1.5");
    EXPECT_EQ(SostituisciVirgolaConPunto(Variant(2.25)), "2.25");
}

// RaddoppiaApici only doubles the apostrophes; TestoSQL also adds the outer ones. In the DROP
// TABLE row the inner apostrophe is doubled, so it doesn't close the literal and all the rest
// stays text.
TEST_F(ComuniRavo, TextLiteralsDoubleEveryApostrophe) {
    EXPECT_EQ(RaddoppiaApici(Variant("l'anno")), "l''anno");
    EXPECT_EQ(RaddoppiaApici(Variant("''")), "''''");
    EXPECT_EQ(RaddoppiaApici(Variant::null()), "");
    EXPECT_EQ(TestoSQL(Variant("a'; DROP TABLE x; --")), "'a''; DROP TABLE x; --'");
    EXPECT_EQ(TestoSQL(Variant("perché")), "'perché'");
}

// The year-month-day form reads the same whatever the regional settings.
TEST_F(ComuniRavo, DateLiteralsArePortable) {
    EXPECT_EQ(DataSQL(Variant(date(2024, 12, 31))), "'2024-12-31'");
    EXPECT_EQ(DataSQL(Variant(QDateTime(QDate(2024, 3, 5), QTime(13, 45), Qt::UTC))), "'2024-03-05'")
        << "date part only";
    EXPECT_EQ(DataSQL(Variant("05/03/2024")), "'2024-03-05'") << "text read day first";
    EXPECT_EQ(DataSQL(Variant("")), "NULL");
    EXPECT_EQ(DataSQL(Variant::null()), "NULL");
    // February has no day 31: the date must not roll over into March. NULL is written without
    // apostrophes, as the keyword and not as text.
    EXPECT_EQ(DataSQL(Variant("31/02/2024")), "NULL");
    EXPECT_EQ(DataSQL(Variant("'; DELETE")), "NULL");
}

// What is no date gives the empty mask "__/__/____" from DataAAAAMMGGInMaschera, but Null from
// FormattaData. Month 13 counts as no date.
TEST_F(ComuniRavo, DatesAndCodes) {
    EXPECT_EQ(DataAAAAMMGGInMaschera(Variant("20240131")), "31/01/2024");
    EXPECT_EQ(DataAAAAMMGGInMaschera(Variant(20240131)), "31/01/2024");
    EXPECT_EQ(DataAAAAMMGGInMaschera(Variant("20241301")), "__/__/____");
    EXPECT_EQ(DataAAAAMMGGInMaschera(Variant(0)), "__/__/____");
    EXPECT_EQ(DataAAAAMMGGInMaschera(Variant::null()), "__/__/____");
    EXPECT_EQ(FormattaData(Variant(date(2024, 3, 5))), Variant("05/03/2024"));
    EXPECT_TRUE(FormattaData(Variant("abc")).isNull());
    EXPECT_TRUE(FormattaData(Variant::null()).isNull());
    EXPECT_EQ(FormattaCodice3(Variant(7)), "007");
    // Zero means no code, so it gives an empty text and not "000".
    EXPECT_EQ(FormattaCodice3(Variant(0)), "");
    EXPECT_EQ(FormattaCodice3(Variant::null()), "");
    EXPECT_EQ(FormattaCodice3Bis(Variant("12")), "012");
    EXPECT_EQ(FormattaCodice5(Variant(42)), "00042");
}

TEST_F(ComuniRavo, SqlConditions) {
    struct Case { QString got; QString expected; };
    // An empty search value must find both the ways a field can be empty: '' or Null for text, 0
    // or Null for a number. An empty date has only Null. A decimal typed as "1,5" reaches the
    // statement as 1.5, and text has its apostrophes doubled.
    const Case cases[] = {
        {CondizioneSQLTesto(Variant(""), "[Serie]"), " (([Serie])='' Or ([Serie]) Is Null)"},
        {CondizioneSQLTesto(Variant("A'B"), "[Serie]"), " (([Serie])='A''B')"},
        {CondizioneSQLTesto(Variant::null(), "[Serie]"), " (([Serie])='' Or ([Serie]) Is Null)"},
        {CondizioneSQLNumerica(Variant(""), "[N]"), " (([N])=0 Or ([N]) Is Null)"},
        {CondizioneSQLNumerica(Variant(12), "[N]"), " (([N])=12)"},
        {CondizioneSQLNumerica(Variant("12"), "[N]"), " (([N])=12)"},
        {CondizioneSQLDecimale(Variant(1.5), "[I]"), " (([I])=1.5)"},
        {CondizioneSQLDecimale(Variant("1,5"), "[I]"), " (([I])=1.5)"},
        {CondizioneSQLDecimale(Variant(""), "[I]"), " (([I])=0 Or ([I]) Is Null)"},
        {CondizioneSQLData(Variant::null(), "[D]"), " (([D]) Is Null)"},
        {CondizioneSQLData(Variant(date(2024, 1, 2)), "[D]"), " (([D])='2024-01-02')"},
        {CondizioneSQLTestoNonVuoto(Variant("x'y"), "C"), " (C='x''y' AND C <> '' AND (C) Is Not Null)"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
    // Typed text never reaches a statement in place of a number, and a number
    // beyond the double range is an overflow, not a condition on 0.
    const struct { QString text; long error; } bad[] = {
        {"1 OR 1=1", err::TypeMismatch}, {"1; DROP TABLE x", err::TypeMismatch}, {"abc", err::TypeMismatch},
        {"5" + QString(399, '0'), err::Overflow}, {"1E400", err::Overflow}};
    // The long digit text is 5 followed by 399 zeros, and 1E400 is just as far out: a double ends
    // near 1.8E308. Those two must raise Overflow, and the texts that are not numbers
    // TypeMismatch.
    for (const auto& b : bad) {
        try {
            CondizioneSQLNumerica(Variant(b.text), "[N]");
            // Reached only if nothing was raised. ADD_FAILURE doesn't leave the test, so the
            // remaining inputs are still tried.
            ADD_FAILURE() << b.text.left(12).toStdString();
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Number(), b.error) << b.text.left(12).toStdString();
        }
    }
}

// The open company file asked for: its connection keeps the file's lock, and what
// it writes reaches the file that other programs read.
TEST_F(ComuniRavo, EsisteFileOfTheOpenCompanyKeepsItsLock) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString f = dir.filePath(QStringLiteral("DEMARCHI.MDB"));
    const db::ConnectionPtr cn = db::Connection::CreateFile(f);
    // EsisteFile runs in the middle of the check, with the connection open. On POSIX systems
    // closing any descriptor of a file drops the record locks the process holds on it, so a test
    // for existence that opened and closed the file could release them. The empty text means no
    // difference was found.
    EXPECT_EQ(test::ScrittureVisteDaAltri(cn, f, [&] { EXPECT_TRUE(EsisteFile(f)); }), "");
    EXPECT_TRUE(test::LockDelProcesso(f));
    // Closed before the temporary folder is removed at the end of the test.
    cn->Close();
}

TEST_F(ComuniRavo, EsisteFileAndFolders) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString f = dir.path() + "/a.txt";
    EXPECT_FALSE(EsisteFile(f));
    QFile file(f);
    // Opening for writing creates the file. Nothing is written, so an empty file must count as
    // existing.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(EsisteFile(f));
    EXPECT_FALSE(EsisteFile(dir.path())) << "a folder is no file";
    EXPECT_FALSE(EsisteFile(QString()));

    // CreaCartella takes the path by reference and cleans it in place, hence the blanks and the
    // final separator given here.
    QString path = "  " + dir.path() + "/Uno/due/Tre/  ";
    // None of the three levels exists yet, so the call has to make each parent before its child.
    CreaCartella(path);
    EXPECT_EQ(path, dir.path() + "/Uno/due/Tre") << "trimmed, no final separator, case kept";
    EXPECT_TRUE(QDir(dir.path() + "/Uno/due/Tre").exists());
    // The parent is the plain file made above, so no folder can be created there, and the caller
    // must get an error instead of a silent return.
    QString under = f + "/sub";
    try {
        CreaCartella(under);
        ADD_FAILURE() << "a folder under a file cannot be made";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Number(), 75);
    }
}

// ---- exchange mappers ----

TEST(ScambioMappers, ExportTable) {
    // Both values are held as Variants, so mappers returning text, numbers or a mix fit one table;
    // the first member names the row when it fails.
    struct Case { const char* what; Variant got; Variant expected; };
    // An account's level comes from its trimmed length: 2, 4 or 7 characters give 1, 2 or 3, and
    // any other length 0. Shorter codes are filled with zeros on the right, "0102" becoming
    // "0102000". Amounts have at least two decimals and at most four: 1234.5 is "1234.50",
    // 0.123456 is "0.1235". The R, G and S marks count only in the first, second and fourth place,
    // so "RG" has no S. The obsolete flag is inverted: False gives "1".
    const Case cases[] = {
        {"LivelloConto 2", LivelloConto(Variant(" 01 ")), Variant(1)},
        {"LivelloConto 4", LivelloConto(Variant("0102")), Variant(2)},
        {"LivelloConto 7", LivelloConto(Variant("0102003")), Variant(3)},
        {"LivelloConto 5", LivelloConto(Variant("01020")), Variant(0)},
        {"LivelloConto Null", LivelloConto(Variant::null()), Variant(0)},
        {"CodiceConto group", CodiceContoExport(Variant("01")), Variant("0100000")},
        {"CodiceConto account", CodiceContoExport(Variant("0102")), Variant("0102000")},
        {"CodiceConto sub", CodiceContoExport(Variant("0102003")), Variant("0102003")},
        {"Importo", Variant(ImportoExport(Variant(1234.5))), Variant("1234.50")},
        {"Importo aligned", Variant(ImportoExport(Variant(1234.5), Variant(true))), Variant("           1234.50")},
        {"Importo 4 dec", Variant(ImportoExport(Variant(0.123456))), Variant("0.1235")},
        {"Importo neg", Variant(ImportoExport(Variant(-1234.5))), Variant("-1234.50")},
        {"Importo 3 dec", Variant(ImportoExport(Variant(cur("1.125")))), Variant("1.125")},
        {"Importo big", Variant(ImportoExport(Variant(cur("1234567.8")))), Variant("1234567.80")},
        {"Importo Null", Variant(ImportoExport(Variant::null())), Variant("")},
        {"Bilancio 0", SottocontoInBilancioExport(Variant("0")), Variant(1)},
        {"Bilancio 1", SottocontoInBilancioExport(Variant("1")), Variant(3)},
        {"Bilancio 2", SottocontoInBilancioExport(Variant("2")), Variant(5)},
        {"Bilancio x", SottocontoInBilancioExport(Variant::null()), Variant(0)},
        {"Percentuale", Variant(PercentualeExport(Variant(22))), Variant("22.0000")},
        {"Cambio", Variant(CambioExport(Variant(1936.27))), Variant("1936.270000")},
        {"Data", Variant(DataExport(Variant(date(2024, 2, 29)))), Variant("20240229")},
        {"Data none", Variant(DataExport(Variant::null())), Variant("")},
        {"DareAvere D", Variant(DareAvereExport(Variant("D"))), Variant("0")},
        {"DareAvere A", Variant(DareAvereExport(Variant("A"))), Variant("1")},
        {"DareAvere d", Variant(DareAvereExport(Variant("d"))), Variant(" ")},
        {"CliFor C", Variant(IndClienteFornitoreExport(Variant("C"))), Variant("1")},
        {"CliFor F", Variant(IndClienteFornitoreExport(Variant("F"))), Variant("2")},
        {"CliFor Null", Variant(IndClienteFornitoreExport(Variant::null())), Variant("0")},
        {"Causale empty", Variant(TipoCausaleExport(Variant(""))), Variant("0")},
        {"Causale 9", Variant(TipoCausaleExport(Variant(" 9 "))), Variant("A")},
        {"Causale :", Variant(TipoCausaleExport(Variant(":"))), Variant(" ")},
        {"Causale ;", Variant(TipoCausaleExport(Variant(";"))), Variant(" ")},
        {"R", Variant(IndicatoreRExport(Variant("R 0 "))), Variant("1")},
        {"G", Variant(IndicatoreGExport(Variant(" G0"))), Variant("1")},
        {"S", Variant(IndicatoreSExport(Variant("  0S"))), Variant("1")},
        {"S short", Variant(IndicatoreSExport(Variant("RG"))), Variant("0")},
        {"S Null", Variant(IndicatoreSExport(Variant::null())), Variant("0")},
        {"RigaIva", Variant(TipoRigaIvaExport(Variant("I"))), Variant("1")},
        {"RigaIva x", Variant(TipoRigaIvaExport(Variant(""))), Variant("0")},
        {"Numero", NumeroExport(Variant("000123")), Variant(123)},
        {"Numero 0", NumeroExport(Variant(0)), Variant("")},
        {"Numero Null", NumeroExportBis(Variant::null()), Variant("")},
        {"Sesso F", Variant(SessoExport(Variant("F"))), Variant("0")},
        {"Sesso M", Variant(SessoExport(Variant("M"))), Variant("1")},
        {"Obsoleto False", Variant(ObsoletoExport(Variant(false))), Variant("1")},
        {"Obsoleto True", Variant(ObsoletoExport(Variant(true))), Variant("0")},
        {"Obsoleto 0", Variant(ObsoletoExport(Variant(0))), Variant("1")},
    };
    for (const Case& c : cases) {
        // Comparing the texts alone would let the number 1 pass for the text "1", and an empty
        // text for another empty value.
        EXPECT_EQ(c.got.type(), c.expected.type()) << c.what;
        EXPECT_EQ(vb::AsText(c.got), vb::AsText(c.expected)) << c.what;
    }
}

TEST(ScambioMappers, ImportTable) {
    struct Case { const char* what; Variant got; Variant expected; };
    // Dates that don't exist, zeros and letters all give Null. The causale code goes back one
    // step, "A" to "9" and "0" to empty, and matches capitals only, so "a" gives a blank. Options
    // are numbered from 1 in the file and from 0 here: "3" becomes 2, and an unknown "9" falls
    // back to 0. Numbers are padded with zeros on the left, but 0 itself gives an empty text.
    const Case cases[] = {
        {"Data leap", DataImport(Variant("20240229")), Variant("29/02/2024")},
        {"Data zeros", DataImport(Variant("00000000")), Variant::null()},
        {"Data empty", DataImport(Variant("")), Variant::null()},
        {"Data 30 Feb", DataImport(Variant("20230230")), Variant::null()},
        {"Data text", DataImport(Variant("2024ab01")), Variant::null()},
        {"Codice5", Variant(FormattaCodice5Import(Variant(42))), Variant("00042")},
        {"Codice5 text", Variant(FormattaCodice5Import(Variant("AB"))), Variant("AB")},
        {"DareAvere 0", Variant(DareAvereImport(Variant("0"))), Variant("D")},
        {"DareAvere 1", Variant(DareAvereImport(Variant("1"))), Variant("A")},
        {"DareAvere x", Variant(DareAvereImport(Variant("2"))), Variant(" ")},
        {"CliFor 1", Variant(IndClienteFornitoreImport(Variant("1"))), Variant("C")},
        {"CliFor x", Variant(IndClienteFornitoreImport(Variant("0"))), Variant("")},
        {"Causale 0", Variant(TipoCausaleImport(Variant("0"))), Variant("")},
        {"Causale A", Variant(TipoCausaleImport(Variant("A"))), Variant("9")},
        {"Causale blank", Variant(TipoCausaleImport(Variant(" "))), Variant(" ")},
        {"Causale a", Variant(TipoCausaleImport(Variant("a"))), Variant(" ")},
        {"R", Variant(IndicatoreRImport(Variant("1"))), Variant("R")},
        {"G", Variant(IndicatoreGImport(Variant("0"))), Variant(" ")},
        {"S", Variant(IndicatoreSImport(Variant("1"))), Variant("S")},
        {"RigaIva", Variant(TipoRigaIvaImport(Variant("1"))), Variant("I")},
        {"Num3", Variant(NumeroImport3Cifre(Variant(7))), Variant("007")},
        {"Num6", Variant(NumeroImport6Cifre(Variant(123))), Variant("000123")},
        {"Num2", Variant(NumeroImport2Cifre(Variant("5"))), Variant("05")},
        {"Num6 0", Variant(NumeroImport6Cifre(Variant(0))), Variant("")},
        {"Num6 Null", Variant(NumeroImport6Cifre(Variant::null())), Variant("")},
        {"Cod5", Variant(CodiceImport5Cifre(Variant("123"))), Variant("00123")},
        {"Cod2 0", Variant(CodiceImport2Cifre(Variant(""))), Variant("")},
        {"Sesso 0", Variant(SessoImport(Variant("0"))), Variant("F")},
        {"Sesso x", Variant(SessoImport(Variant("1"))), Variant("M")},
        {"Obsoleto 1", Variant(ObsoletoImport(Variant("1"))), Variant("0")},
        {"Obsoleto 0", Variant(ObsoletoImport(Variant("0"))), Variant("1")},
        {"Opzione 3", Variant(IndiceOpzioneImport(Variant("3"))), Variant(2)},
        {"Opzione x", Variant(IndiceOpzioneImport(Variant("9"))), Variant(0)},
    };
    for (const Case& c : cases) {
        // Null is compared on its own, because as text it might not be told from an empty value.
        // The types are not compared here, unlike in the export table.
        EXPECT_EQ(c.got.isNull(), c.expected.isNull()) << c.what;
        if (!c.expected.isNull()) {
            EXPECT_EQ(vb::AsText(c.got), vb::AsText(c.expected)) << c.what;
        }
    }
}

// Each pair must be changed together: a new code on one side alone breaks the round trip.
TEST(ScambioMappers, ImportUndoesExportOnKnownValues) {
    for (const char* x : {"D", "A"}) EXPECT_EQ(DareAvereImport(Variant(DareAvereExport(Variant(x)))), x);
    for (const char* x : {"C", "F"})
        EXPECT_EQ(IndClienteFornitoreImport(Variant(IndClienteFornitoreExport(Variant(x)))), x);
    // Empty and "0" are different codes and must stay so. Export therefore gives "0" to the empty
    // one, which pushes "9" up to "A".
    for (const char* x : {"", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"})
        EXPECT_EQ(TipoCausaleImport(Variant(TipoCausaleExport(Variant(x)))), x);
    EXPECT_EQ(IndicatoreRImport(Variant(IndicatoreRExport(Variant("R")))), "R");
    // The blank before the letter matters: G is looked for in the second place and S, below, in
    // the fourth.
    EXPECT_EQ(IndicatoreGImport(Variant(IndicatoreGExport(Variant(" G")))), "G");
    EXPECT_EQ(IndicatoreSImport(Variant(IndicatoreSExport(Variant("   S")))), "S");
    EXPECT_EQ(TipoRigaIvaImport(Variant(TipoRigaIvaExport(Variant("I")))), "I");
    EXPECT_EQ(SessoImport(Variant(SessoExport(Variant("F")))), "F");
    EXPECT_EQ(SessoImport(Variant(SessoExport(Variant("M")))), "M");
    // Both directions invert the flag, so the meaning comes back, but as the text "0" or "1" and
    // not as a Boolean.
    EXPECT_EQ(ObsoletoImport(Variant(ObsoletoExport(Variant(false)))), "0");
    EXPECT_EQ(ObsoletoImport(Variant(ObsoletoExport(Variant(true)))), "1");
}

// CorreggiSecolo takes a hundred years off a date too far ahead, and only once: 2400 becomes 2300,
// not 2000. The year 2300 is not a leap year, so 29 February falls back to the 28th.
TEST(SmallFormatters, DatesMonthsAndMultiples) {
    EXPECT_EQ(CorreggiSecolo(date(2095, 3, 15)), date(1995, 3, 15));
    EXPECT_EQ(CorreggiSecolo(date(2400, 2, 29)), date(2300, 2, 28)) << "a day the target month lacks";
    EXPECT_EQ(CorreggiSecolo(QDateTime(QDate(2184, 2, 29), QTime(10, 0), Qt::UTC)), date(2084, 2, 29))
        << "time dropped";
    // The last day of 2080 is still accepted as it stands.
    EXPECT_EQ(CorreggiSecolo(date(2080, 12, 31)), date(2080, 12, 31));
    EXPECT_EQ(FormattaDataBreve(Variant(date(2024, 3, 5))), Variant("05/03/24"));
    EXPECT_EQ(FormattaDataBreve(Variant("x")), Variant("x"));
    EXPECT_EQ(NomeMese(Variant(1)), "Gennaio");
    EXPECT_EQ(NomeMese(Variant(12)), "Dicembre");
    EXPECT_EQ(NomeMese(Variant(13)), "");
    EXPECT_EQ(NomeMese(Variant::null()), "");
    EXPECT_TRUE(AnnoBisestile(Variant(2024)));
    EXPECT_FALSE(AnnoBisestile(Variant(2023)));
    // A century year is a leap year only when 400 divides it: 2100 is not one, 2000 is.
    EXPECT_FALSE(AnnoBisestile(Variant(2100)));
    EXPECT_TRUE(AnnoBisestile(Variant(2000)));

    // Mode 0 goes down, 1 up and 2 to the nearest multiple. Down means towards the lower number,
    // so -7 with step 5 gives -10 and not -5. In mode 2 a half goes away from zero: 7.5 gives 10
    // and -7.5 gives -10. A step of 0, which can't divide, and an unknown mode such as 9 return
    // the value unchanged.
    struct Case { double v, step; int mode; double expected; };
    const Case cases[] = {{7, 5, 0, 5},   {7, 5, 1, 10},  {7, 5, 2, 5},    {7.5, 5, 2, 10}, {10, 5, 0, 10},
                          {10, 5, 1, 10}, {10, 5, 2, 10}, {7, 0, 1, 7},    {-7, 5, 0, -10}, {-7.5, 5, 2, -10},
                          {7, 5, 9, 7}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ArrotondaAMultiplo(Variant(c.v), Variant(c.step), c.mode).toDouble(), c.expected)
            << c.v << " " << c.step << " " << c.mode;
    // A value that is not a number comes back as it was, not as 0.
    EXPECT_EQ(ArrotondaAMultiplo(Variant("abc"), Variant(5), 0), Variant("abc"));
}

TEST(SmallFormatters, TextHelpers) {
    EXPECT_EQ(FormattaSerieDocumento(Variant("A")), "/A");
    // A series made of blanks gets no slash and is not trimmed.
    EXPECT_EQ(FormattaSerieDocumento(Variant("  ")), "  ");
    EXPECT_EQ(FormattaSerieDocumento(Variant::null()), "");
    // The null character is joined in as a QChar, since inside a plain literal it would end the
    // text after "a".
    EXPECT_EQ(EliminaCaratteriNulli(QString("a") + QChar(0) + "b"), "ab");
    EXPECT_EQ(EliminaUnderscore("a_b__c"), "abc");
    EXPECT_EQ(SostituisciCarattere("a.b.c", ".", "--"), "a--b--c");
    EXPECT_EQ(TogliBarraFinale("C:\\dati\\"), "C:\\dati");
    EXPECT_EQ(TogliBarraFinale("/tmp/x/"), "/tmp/x");
    EXPECT_EQ(TogliBarraFinale(""), "");
    // The result is nine characters wide at every level, "01.02.003" being the full form, so codes
    // of different levels line up in a column.
    EXPECT_EQ(FormattaCodiceConto(""), "         ");
    EXPECT_EQ(FormattaCodiceConto("01"), "01       ");
    EXPECT_EQ(FormattaCodiceConto("0102"), "01.02    ");
    EXPECT_EQ(FormattaCodiceConto("0102003"), "01.02.003");
    // Nine digits come in but only the first seven are shown: the final "99" is dropped.
    EXPECT_EQ(FormattaCodiceContoBilancio("010200399"), "01.02.003");
}

} // namespace
