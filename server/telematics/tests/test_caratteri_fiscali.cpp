// The character rule of the XML tax files: which characters each alphabet takes,
// and how a refused one is shown.
#include "telematics/CaratteriFiscali.h"
#include <gtest/gtest.h>

using namespace ravo::caratteri_fiscali;

namespace {

TEST(CaratteriFiscali, AlfabetiEDescrizioni) {
    const struct {
        const char16_t* testo;
        Alfabeto alfabeto;
        const char* atteso;   // "" when taken
    } casi[] = {
        {u"Rossi & Figli S.r.l.", Alfabeto::Ascii, ""},
        {u"Société", Alfabeto::Latin1, ""},
        {u"Société", Alfabeto::Ascii, "il carattere «é» (U+00E9)"},
        {u"10 \u20ac", Alfabeto::Windows1252, ""},
        {u"10 \u20ac", Alfabeto::Latin1, "il carattere «€» (U+20AC)"},
        {u"a\tb", Alfabeto::Windows1252, "il carattere TAB (U+0009)"},
        {u"a\rb", Alfabeto::Latin1, "il carattere CR (U+000D)"},
        {u"a\nb", Alfabeto::Ascii, "il carattere LF (U+000A)"},
        {u"a\u0001", Alfabeto::Windows1252, "il carattere di controllo U+0001"},
        {u"a\u0081", Alfabeto::Windows1252, "il carattere di controllo U+0081"},
        {u"\u0141\u00f3d\u017a", Alfabeto::Windows1252, "il carattere «Ł» (U+0141)"},
        {u"a\u2028b", Alfabeto::Windows1252, "il carattere «\u2028» (U+2028)"},
        {u"a\u00a0b", Alfabeto::Latin1, ""},
        {u"a\u00a0b", Alfabeto::Ascii, "il carattere «\u00a0» (U+00A0)"},
        {u"ok \U0001F600", Alfabeto::Windows1252, "il carattere «😀» (U+1F600)"},
    };
    for (const auto& c : casi) {
        const QString t = QString::fromUtf16(c.testo);
        EXPECT_EQ(Rifiutato(t, c.alfabeto), QString::fromUtf8(c.atteso)) << t.toStdString();
    }
    EXPECT_EQ(Leggibile(QStringLiteral("Alfa\r\nBeta")), "Alfa[U+000D][U+000A]Beta");
    EXPECT_EQ(Leggibile(QString::fromUtf8("Łódź\u2028Nord")), QString::fromUtf8("Łódź[U+2028]Nord"));
    EXPECT_EQ(Leggibile(QStringLiteral("Rossi")), "Rossi");
}

} // namespace
