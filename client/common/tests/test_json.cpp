// The lenient JSON reader (its departures from the grammar, what it keeps of bad
// input, the loops that must end), its exact decimals, and the string builder.
#include "common/JSON.h"
#include "common/cStringBuilder.h"
#include "runtime/RuntimeError.h"
#include <QElapsedTimer>
#include <functional>
#include <limits>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;
using JSON::Valore;

namespace {

// A compact picture of a tree: {key=value,...}, [value,...], s:'text', n:digits.
QString mostra(const Valore& v) {
    // Recursion handles the containers, so a nested tree prints in one line: {"a":[1,null]}
    // becomes {a=[n:1,null]}. Texts and keys go in as they are, without escaping. A comma or
    // bracket inside a key therefore looks like a separator, and "nul,b=n:2" below is a single
    // member whose key is "nul,b".
    switch (v.tipo()) {
    case Valore::Tipo::Niente: return QStringLiteral("nothing");
    case Valore::Tipo::Vuoto: return QStringLiteral("empty");
    case Valore::Tipo::Null: return QStringLiteral("null");
    case Valore::Tipo::Booleano: return v.Booleano() ? QStringLiteral("true") : QStringLiteral("false");
    case Valore::Tipo::Numero: return QStringLiteral("n:") + v.Numero().TestoInvariante();
    case Valore::Tipo::Testo: return QStringLiteral("s:'") + v.Testo() + QLatin1Char('\'');
    case Valore::Tipo::Oggetto: {
        QStringList membri;
        // Item counts from 1 while the key list counts from 0, hence i - 1: for {"a":1,"b":2} the
        // first turn joins Chiavi()[0], "a", with Item(1). Mixing the two bases would shift each
        // key onto its neighbour's value.
        for (qsizetype i = 1; i <= v.Count(); ++i) membri << v.Chiavi()[i - 1] + QLatin1Char('=') + mostra(v.Item(i));
        return QLatin1Char('{') + membri.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    case Valore::Tipo::Lista: {
        QStringList voci;
        for (qsizetype i = 1; i <= v.Count(); ++i) voci << mostra(v.Item(i));
        return QLatin1Char('[') + voci.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    }
    // Reached only by a type outside the cases above. A null string matches none of the expected
    // pictures, since even an absent root prints a word.
    return {};
}

QString leggi(const QString& testo) { return mostra(JSON::LeggiJSON(testo)); }

// Each row compares the whole tree, so it checks what is lost after bad input as well as what is
// kept.
TEST(Json, ReadsWhatTheTextHoldsAndKeepsWhatBadInputLeaves) {
    struct Caso {
        const char* nome;
        // UTF-16 literals let a row hold characters such as à without depending on a narrow
        // encoding.
        const char16_t* testo;
        const char16_t* atteso;
    };
    const Caso casi[] = {
        {"empty text", u"", u"nothing"},
        {"blanks only", u"  \r\n\t ", u"nothing"},
        {"root is a string", u"\"abc\"", u"nothing"},
        {"root is a number", u"123", u"nothing"},
        {"empty list", u"[]", u"[]"},
        {"empty object", u"{}", u"{}"},
        {"nested values", u"{\"a\":{\"b\":[1,{\"c\":null}]},\"d\":false,\"e\":true}",
         u"{a={b=[n:1,{c=null}]},d=false,e=true}"},
        {"apostrophe quotes, zeros kept", u"{'cap':'00185',\"b\":'x'}", u"{cap=s:'00185',b=s:'x'}"},
        {"unquoted key and number", u"{cap: 20100}", u"{cap=n:20100}"},
        {"blank inside a key dropped", u"{\"nome resp\":\"x\"}", u"{nomeresp=s:'x'}"},
        {"colon inside a quoted key", u"{\"k:x\":1}", u"{k:x=n:1}"},
        {"no colon after a quoted key", u"{\"a\" 1}", u"{a=n:1}"},
        {"no comma between members", u"{\"a\":1 \"b\":2}", u"{a=n:1,b=n:2}"},
        {"no comma between values", u"[\"a\" \"b\"]", u"[s:'a',s:'b']"},
        {"repeated key ends the object", u"{\"a\":1,\"a\":2,\"b\":3}", u"{a=n:1}"},
        {"repeated key ends only the inner object", u"{\"o\":{\"a\":1,\"a\":2},\"b\":3}", u"{o={a=n:1}}"},
        {"comma before the closing brace", u"{\"a\":1,}", u"{a=n:1,}=empty}"},
        {"comma before the closing bracket", u"[1,]", u"[n:1]"},
        {"escapes", u"{\"s\":\"a\\\"b\\\\c\\/d\\'e\\tf\\ng\"}", u"{s=s:'a\"b\\c/d'e\tf\ng'}"},
        {"\\u escape gives the character", u"{\"s\":\"Localit\\u00E0 \\u0041\"}", u"{s=s:'Località A'}"},
        {"\\u takes four characters whatever they are", u"{\"s\":\"\\u41\"}", u"{s=s:'A'}"},
        {"other escape drops the backslash", u"{\"s\":\"a\\qb\"}", u"{s=s:'aqb'}"},
        {"the other quote belongs to the string", u"{\"s\":\"Sant'Angelo\",'t':'a \"b\"'}",
         u"{s=s:'Sant'Angelo',t=s:'a \"b\"'}"},
        {"control characters kept", u"{\"s\":\"a\r\nb\"}", u"{s=s:'a\r\nb'}"},
        {"fraction with a point", u"{\"n\":1.5,\"m\":-2.50E2,\"z\":0.000}", u"{n=n:1.5,m=n:-250,z=n:0}"},
        {"two points end the object", u"{\"a\":1,\"n\":1.2.3,\"b\":2}", u"{a=n:1}"},
        {"exponent without digits", u"{\"a\":1,\"n\":1e,\"b\":2}", u"{a=n:1}"},
        {"TRUE goes to the number reader", u"{\"a\":1,\"b\":TRUE,\"c\":2}", u"{a=n:1}"},
        {"null with a letter missing", u"{\"a\":nul,\"b\":2}", u"{a=empty,nul,b=n:2}"},
        {"true with a letter missing", u"{\"a\":tru}", u"{a=false,tru}=empty}"},
        {"line comment before the root", u"// answer\r\n{\"a\":1}", u"{a=n:1}"},
        {"block comment before the root", u"/* answer */{\"a\":1}", u"{a=n:1}"},
        {"comment between tokens", u"{\"a\": // one\n 1 /* two */ ,\"b\":2}", u"{a=n:1,b=n:2}"},
        {"block closed by two stars stays open", u"/* x **/{\"a\":1}", u"nothing"},
        {"parentheses around the root", u"({\"a\":1})", u"{a=n:1}"},
        {"text after the root ignored", u"{\"a\":1} {\"b\":2}", u"{a=n:1}"},
        {"unterminated object, number at the end", u"{\"a\":1,\"b\":12", u"{a=n:1,b=empty}"},
        {"unterminated string", u"{\"s\":\"abc", u"{s=s:'abc'}"},
        {"unterminated list", u"[1,2", u"[n:1,empty]"},
        {"failure inside ends only the inner list", u"{\"l\":[1,x],\"b\":2}", u"{l=[n:1],x],b=n:2}"},
    };
    for (const Caso& c : casi) {
        // Adds the row's name to a failure message; EXPECT lets the remaining rows run after a
        // mismatch.
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(leggi(QString::fromUtf16(c.testo)), QString::fromUtf16(c.atteso));
    }
}

// A list keeps reading at a word it cannot read; it must end there rather than
// take the same character again and again.
TEST(Json, UnreadableWordsEndTheListInsteadOfLooping) {
    // In a list the unreadable word adds no value, whereas the same word as an object's member
    // leaves false or empty. In the fifth row the list ends at "nul" without consuming it, so the
    // outer object goes on from there and reads "nul],b" as its next key, with the value 2.
    const struct {
        const char16_t* testo;
        const char16_t* atteso;
    } casi[] = {
        {u"[tru]", u"[]"},
        {u"[nul]", u"[]"},
        {u"[1,fals,2]", u"[n:1]"},
        {u"[1,TRUE,2]", u"[n:1]"},
        {u"{\"l\":[nul],\"b\":2}", u"{l=[],nul],b=n:2}"},
        {u"[1,}", u"[n:1]"},
    };
    for (const auto& c : casi) {
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(leggi(QString::fromUtf16(c.testo)), QString::fromUtf16(c.atteso)) << QString::fromUtf16(c.testo).toStdString();
        // The time is looked at once the reader has returned, so this limit catches a slow end; a
        // loop without end would show as a test that does not finish.
        EXPECT_LT(t.elapsed(), 1000);
    }
}

// Counts the containers met by following the first item of each one: [[1]] gives 2, [] gives 1 and
// a plain value 0. Siblings after the first are not looked at, so the texts measured here nest
// through their first member. It is a loop rather than a recursion, so the depth of the tree costs
// no stack.
int profondita(const Valore& v) {
    int n = 0;
    const Valore* p = &v;
    while (p->IsLista() || p->IsOggetto()) {
        ++n;
        // An empty container counts itself but has no first item to step into.
        if (p->Count() == 0) break;
        p = &p->Item(qsizetype(1));
    }
    return n;
}

// Ten thousand nested brackets read without exhausting the stack: the containers
// beyond the limit are passed over, the ones above keep what came before them.
TEST(Json, NestingStopsAtTheDepthLimit) {
    // Far more levels than the reader keeps, so both shapes below must be cut at kMaxProfondita
    // and still come back with a usable root.
    const int n = 10000;
    QElapsedTimer t;
    t.start();
    const Valore liste = JSON::LeggiJSON(QString(n, u'[') + QString(n, u']'));
    ASSERT_TRUE(liste.IsLista());
    EXPECT_EQ(profondita(liste), JSON::kMaxProfondita);

    // Repeats {"a": ten thousand times, puts 1 in the middle and closes each brace, so that
    // objects are held to the same limit as lists.
    QString oggetti;
    for (int i = 0; i < n; ++i) oggetti += QStringLiteral("{\"a\":");
    const Valore o = JSON::LeggiJSON(oggetti + QStringLiteral("1") + QString(n, u'}'));
    ASSERT_TRUE(o.IsOggetto());
    EXPECT_EQ(profondita(o), JSON::kMaxProfondita);
    // One timer covers both readings: passing over the levels beyond the limit must not take a
    // time that explodes with their number.
    EXPECT_LT(t.elapsed(), 5000);

    // Just inside the limit everything is read; one level more loses the innermost
    // value, and the members after it in its container, but not the outer ones.
    auto annidata = [](int livelli) {
        // The object is itself the first level, hence livelli - 1 brackets: annidata(3) gives
        // {"x":[[7]],"y":2}, three containers deep.
        return QStringLiteral("{\"x\":") + QString(livelli - 1, u'[') + QStringLiteral("7") +
               QString(livelli - 1, u']') + QStringLiteral(",\"y\":2}");
    };
    // At exactly the limit nothing may be lost: the 7 in the innermost list, each closing bracket
    // and the member y after the nested value are all checked.
    const Valore dentro = JSON::LeggiJSON(annidata(JSON::kMaxProfondita));
    EXPECT_TRUE(mostra(dentro).endsWith(QStringLiteral("[n:7") + QString(JSON::kMaxProfondita - 1, u']') +
                                        QStringLiteral(",y=n:2}")));
    EXPECT_EQ(profondita(dentro), JSON::kMaxProfondita);
    // kMaxProfondita lists inside one object make one level too many. The innermost list holds two
    // values, so the checks show that neither the first nor the one after the comma turns up in a
    // container further out.
    const Valore oltre = JSON::LeggiJSON(QStringLiteral("{\"x\":") + QString(JSON::kMaxProfondita, u'[') +
                                         QStringLiteral("7,8") + QString(JSON::kMaxProfondita, u']') +
                                         QStringLiteral("}"));
    EXPECT_FALSE(mostra(oltre).contains(QStringLiteral("n:7")));
    EXPECT_FALSE(mostra(oltre).contains(QStringLiteral("n:8")));
}

TEST(Json, KeysCompareExactlyAndMissingOnesAreEmpty) {
    // "Cap" and "cap" must count as two keys; taken as a repetition, the second would end the
    // object and "n" would be lost too.
    const Valore o = JSON::LeggiJSON(QStringLiteral("{\"Cap\":\"1\",\"cap\":\"2\",\"n\":null}"));
    EXPECT_EQ(o[QStringLiteral("Cap")].Testo(), QStringLiteral("1"));
    EXPECT_EQ(o[QStringLiteral("cap")].Testo(), QStringLiteral("2"));
    EXPECT_TRUE(o[QStringLiteral("CAP")].IsEmpty());
    EXPECT_TRUE(o[QStringLiteral("n")].IsNull());
    EXPECT_FALSE(o.Exists(QStringLiteral("CAP")));
    // Positions run from 1 to 3 here. Those just outside, 0 and 4, give an empty value instead of
    // an error, as a missing key does.
    EXPECT_TRUE(o.Item(qsizetype(0)).IsEmpty());
    EXPECT_TRUE(o.Item(qsizetype(4)).IsEmpty());
    // Text forms as the language writes them.
    const Valore l = JSON::LeggiJSON(QStringLiteral("[1.5,true,false,-0.25,\"x\",null]"));
    // Testo() writes a decimal comma and capitalised booleans, unlike TestoInvariante(), which
    // keeps the point; null becomes an empty text.
    QStringList testi;
    for (qsizetype i = 1; i <= l.Count(); ++i) testi << l.Item(i).Testo();
    EXPECT_EQ(testi, QStringList({"1,5", "True", "False", "-0,25", "x", ""}));
}

// A long string value reads whole and fast (built in the string builder).
TEST(Json, LongStringReadsWhole) {
    // A million characters make any repeated copying of the text read so far visible in the time.
    // The escape at the end and the member "b" after it show that the reader is still at the right
    // place after the long run.
    const QString lungo(1000000, u'a');
    QElapsedTimer t;
    t.start();
    const Valore o = JSON::LeggiJSON(QStringLiteral("{\"s\":\"") + lungo + QStringLiteral("\\u00e8\",\"b\":1}"));
    EXPECT_EQ(o[QStringLiteral("s")].Testo(), lungo + QStringLiteral("è"));
    EXPECT_EQ(o[QStringLiteral("b")].Testo(), QStringLiteral("1"));
    EXPECT_LT(t.elapsed(), 3000);
}

TEST(Json, DecimalsKeepTheirDigits) {
    struct Caso {
        const char* testo;
        const char* invariante;   // nullptr: does not convert
    };
    // Signs, zeros and exponents are normalised without going through a double: the long row has
    // 38 significant digits and keeps them all, and -0 loses its sign. A point may lack digits on
    // one side but not on both. Exponents are accepted up to 1000, and 1001 is refused in either
    // direction.
    const Caso casi[] = {
        {"0", "0"},
        {"-0", "0"},
        {"+7", "7"},
        {"1.50", "1.5"},
        {".5", "0.5"},
        {"5.", "5"},
        {"1e3", "1000"},
        {"-12.5E-3", "-0.0125"},
        {"0.1", "0.1"},
        {"00012.34000", "12.34"},
        {"79228162514264337593543950335.123456789", "79228162514264337593543950335.123456789"},
        {"1e1000", nullptr},   // placeholder, checked by length below
        {"", nullptr},
        {".", nullptr},
        {"1.2.3", nullptr},
        {"e5", nullptr},
        {"1e", nullptr},
        {"1e+", nullptr},
        {"+-1", nullptr},
        {"1-", nullptr},
        {"1e1001", nullptr},
        {"1e-1001", nullptr},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        const auto d = JSON::Decimale::DaTesto(QString::fromLatin1(c.testo));
        // This row's nullptr does not mean a refusal, so it must be handled before the general
        // test for nullptr. The expected text is a 1 followed by 1000 zeros.
        if (QByteArray(c.testo) == "1e1000") {
            ASSERT_TRUE(d);
            EXPECT_EQ(d->TestoInvariante(), QStringLiteral("1") + QString(1000, u'0'));
            continue;
        }
        if (!c.invariante) {
            EXPECT_FALSE(d.has_value());
            continue;
        }
        // ASSERT rather than EXPECT, because the next line dereferences the optional.
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->TestoInvariante(), QString::fromLatin1(c.invariante));
    }
    // Dereferences without a check, so it may be given only texts that convert.
    const auto d = [](const char* t) { return *JSON::Decimale::DaTesto(QString::fromLatin1(t)); };
    EXPECT_EQ(d("-1234.5").Testo(), QStringLiteral("-1234,5"));
    EXPECT_DOUBLE_EQ(d("0.1").ToDouble(), 0.1);
    // Four decimals are kept. 12.34565 lies halfway between 12.3456 and 12.3457 and goes to the
    // even 6, raw 123456; 12.34575 goes up to the even 8, raw 123458.
    EXPECT_EQ(d("12.34565").ToCurrency(), Currency::fromRaw(123456));    // halves to even
    EXPECT_EQ(d("12.34575").ToCurrency(), Currency::fromRaw(123458));
    // A value too large for Currency throws, whereas ToInteger reports its failures with an empty
    // optional.
    EXPECT_THROW(d("1e30").ToCurrency(), RuntimeError);
    EXPECT_EQ(d("1.5e3").ToInteger(), 1500);
    // The lowest 64-bit value converts although its positive counterpart, one above the highest,
    // does not. A conversion that read the digits first and applied the sign afterwards would fail
    // here.
    EXPECT_EQ(d("-9223372036854775808").ToInteger(), std::numeric_limits<qint64>::min());
    EXPECT_FALSE(d("9223372036854775808").ToInteger().has_value());
    EXPECT_FALSE(d("1.5").ToInteger().has_value());
    // Equality is by value, not by spelling: both are 1.5.
    EXPECT_EQ(d("1.50"), d("15e-1"));
}

// ---- The string builder ----

TEST(StringBuilder, GrowsAndShrinksByWholeChunks) {
    cStringBuilder sb;
    EXPECT_EQ(sb.Capacity(), 0);
    EXPECT_EQ(sb.ChunkSize(), 8192);
    EXPECT_EQ(sb.toString(), QString());
    // One character more than a chunk needs a second chunk: 8193 characters take 2 x 8192 = 16384.
    sb.Append(QString(8193, u'x'));
    EXPECT_EQ(sb.Length(), 8193);
    EXPECT_EQ(sb.Capacity(), 16384);
    sb.Remove(0, 8192);
    EXPECT_EQ(sb.toString(), QStringLiteral("x"));
    // The one character left fits in a single chunk, so the second chunk is given back.
    sb.HeapMinimize();
    EXPECT_EQ(sb.Capacity(), 8192);
    sb.HeapMinimize();
    EXPECT_EQ(sb.Capacity(), 8192) << "one chunk of spare room stays";

    cStringBuilder piccolo;
    // Small chunks make the steps easy to follow: 10 characters need 3 x 4 = 12, and "k" with its
    // line end makes 13, so 16.
    piccolo.SetChunkSize(4);
    piccolo.Append(u"abcdefghij");
    EXPECT_EQ(piccolo.Capacity(), 12);
    piccolo.AppendNL(u"k");
    EXPECT_EQ(piccolo.toString(), QStringLiteral("abcdefghijk\r\n"));
    EXPECT_EQ(piccolo.Capacity(), 16);
    // A shorter text reuses the room already there, 17 characters grow it to 20, and an empty text
    // releases it all, as Clear does.
    piccolo.SetTheString(QStringLiteral("ab"));
    EXPECT_EQ(piccolo.toString(), QStringLiteral("ab"));
    EXPECT_EQ(piccolo.Capacity(), 16);
    piccolo.SetTheString(QString(17, u'z'));
    EXPECT_EQ(piccolo.Capacity(), 20);
    piccolo.SetTheString(QString());
    EXPECT_EQ(piccolo.Capacity(), 0);
    EXPECT_EQ(piccolo.Length(), 0);
    piccolo.Append(u"abc");
    piccolo.Clear();
    EXPECT_EQ(piccolo.Capacity(), 0);
    EXPECT_EQ(piccolo.toString(), QString());
    // Capacity is counted in whole chunks, so a size of zero or less is refused with error 5.
    for (int sbagliato : {0, -1}) {
        try {
            piccolo.SetChunkSize(sbagliato);
            ADD_FAILURE() << sbagliato;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Number(), 5);
        }
    }
}

TEST(StringBuilder, InsertRemoveAndFindWithinTheUsedPart) {
    cStringBuilder sb;
    sb.Append(u"Roma Milano");
    // Insert and Remove count from 0: position 5 is the M of "Roma Milano". Position 0 and
    // position Length() are both valid, so text can go before the first character and after the
    // last.
    sb.Insert(5, QStringLiteral("e "));
    EXPECT_EQ(sb.toString(), QStringLiteral("Roma e Milano"));
    sb.Insert(0, QStringLiteral(">"));
    sb.Insert(sb.Length(), QStringLiteral("<"));
    EXPECT_EQ(sb.toString(), QStringLiteral(">Roma e Milano<"));
    sb.Remove(1, 5);
    EXPECT_EQ(sb.toString(), QStringLiteral(">e Milano<"));
    sb.Remove(sb.Length() - 1, 1);
    EXPECT_EQ(sb.toString(), QStringLiteral(">e Milano"));

    struct Fuori {
        const char* nome;
        std::function<void()> f;
    };
    // Each call lies just outside what is allowed; the last one starts on the final character and
    // asks for two. The lambdas take sb by reference, so Length() is read when the call runs, not
    // when the table is built.
    const Fuori fuori[] = {
        {"insert before 0", [&] { sb.Insert(-1, QStringLiteral("x")); }},
        {"insert past the end", [&] { sb.Insert(sb.Length() + 1, QStringLiteral("x")); }},
        {"remove negative index", [&] { sb.Remove(-1, 1); }},
        {"remove negative count", [&] { sb.Remove(0, -1); }},
        {"remove beyond the used part", [&] { sb.Remove(sb.Length() - 1, 2); }},
    };
    for (const Fuori& c : fuori) {
        try {
            c.f();
            ADD_FAILURE() << c.nome;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Number(), 9) << c.nome;
        }
    }
    // The refused calls must leave the text untouched, so the limits have to be checked before
    // anything is moved.
    EXPECT_EQ(sb.toString(), QStringLiteral(">e Milano"));

    // The spare room holds blanks: an occurrence reaching into it is none.
    EXPECT_EQ(sb.Find(QStringLiteral("o ")), 0);
    EXPECT_EQ(sb.Find(QStringLiteral("milano")), 0);
    // Find counts from 1 and returns 0 for no match, unlike Insert and Remove. In ">e Milano" the
    // M is character 4.
    EXPECT_EQ(sb.Find(QStringLiteral("milano"), 0, cStringBuilder::Confronto::Testo), 4);
    // A negative start searches from the beginning, and the start itself is included: "i" is
    // character 5, found from 5 but not from 6. A start past the end and an empty search text both
    // give 0.
    EXPECT_EQ(sb.Find(QStringLiteral("a"), -3), 7);
    EXPECT_EQ(sb.Find(QStringLiteral("i"), 5), 5);
    EXPECT_EQ(sb.Find(QStringLiteral("i"), 6), 0);
    EXPECT_EQ(sb.Find(QStringLiteral("o"), 99), 0);
    EXPECT_EQ(sb.Find(QString()), 0);
}

} // namespace
