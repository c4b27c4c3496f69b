// The field formatters of the communication's file, the non-positional appender
// and the amount test, as tables of values and the texts they give.
#include "AccessoCampiSpesometro.h"
#include "QtPrinters.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "telematics/clsAllagatiCliFor.h"
#include "ui/ScriptedUserInterface.h"
#include "vatcomm/clsSpesometro2013.h"
#include <QDate>
#include <functional>
#include <gtest/gtest.h>


using namespace ravo;

namespace {

// A field of the module text: the code in 8, the value in 16.
QString CampoModulo(const char* codice, const QString& valore) {
    return QString::fromUtf8(codice).leftJustified(8, QLatin1Char(' ')) + valore.leftJustified(16, QLatin1Char(' '));
}
QString CampoADestra(const QString& valore) { return valore.rightJustified(16, QLatin1Char(' ')); }

TEST(SpesometroCampi, FormattatoriPosizionali) {
    clsSpesometro2013 s;
    struct Caso {
        const char* nome;
        std::function<Variant()> f;
        QString atteso;
    };
    const Caso casi[] = {
        {"AN maiuscolo e tagliato", [&] { return s.FormatAN("  via Roma 1 ", 6); }, "VIA RO"},
        {"AN riempito", [&] { return s.FormatAN("ab", 4); }, "AB  "},
        {"CF", [&] { return s.FormatCF("rssmra70a01h501z"); }, "RSSMRA70A01H501Z"},
        {"PI dieci cifre", [&] { return s.FormatPI("1234567890"); }, "01234567890     "},
        {"PI numero", [&] { return s.FormatPI(1234567890.0); }, "01234567890     "},
        {"PI estera", [&] { return s.FormatPI("de123456789"); }, "DE123456789     "},
        {"DT data", [&] { return s.FormatDT(QDate(2013, 3, 5)); }, "05032013"},
        {"DT testo", [&] { return s.FormatDT("05/03/2013"); }, "05032013"},
        {"DT vuoto e vuota se null", [&] { return s.FormatDT("", true); }, "        "},
        {"DT vuoto", [&] { return s.FormatDT(""); }, "00000000"},
        {"DT Null", [&] { return s.FormatDT(Variant::null(), true); }, "00000000"},
        {"DA", [&] { return s.FormatDA("05/03/2013"); }, "2013"},
        {"DA non data", [&] { return s.FormatDA("abc"); }, "0000"},
        {"NUProtocolli 17 cifre", [&] { return s.FormatNUProtocolli("12345678901234567", 17); }, "12345678901234567"},
        {"NUProtocolli 123", [&] { return s.FormatNUProtocolli(123, 6); }, "000123"},
        {"NUProtocolli piu lungo", [&] { return s.FormatNUProtocolli("1234567", 3); }, "1234567"},
        {"NUProtocolli non numero", [&] { return s.FormatNUProtocolli("abc", 4); }, "0000"},
        {"NU 12,5", [&] { return s.FormatNU(12.5, 5); }, "00013"},
        {"NU -3", [&] { return s.FormatNU(-3, 4); }, "-0003"},
        {"NU testo", [&] { return s.FormatNU("abc", 4); }, "0000"},
        {"NU Null", [&] { return s.FormatNU(Variant::null(), 4); }, "0000"},
        {"PN estero", [&] { return s.FormatPN("mi", 5, true); }, "EE"},
        {"PN", [&] { return s.FormatPN("mi", 5, false); }, "MI   "},
        {"PR", [&] { return s.FormatPR("to", 2); }, "TO"},
        {"CB", [&] { return s.FormatCB("1"); }, "1"},
        {"CB testo", [&] { return s.FormatCB("x"); }, "0"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(vb::AsText(c.f()), c.atteso);
    }
    EXPECT_THROW(s.FormatCB(40000), RuntimeError);
    for (const auto& f : std::vector<std::function<Variant()>>{
             [&] { return s.FormatAN(Variant::null(), 5); }, [&] { return s.FormatCF(Variant::null()); },
             [&] { return s.FormatPI(Variant::null()); }, [&] { return s.FormatPN(Variant::null(), 2, true); },
             [&] { return s.FormatNonPosAN(Variant::null()); }, [&] { return s.FormatNonPosPN(Variant::null(), true); },
             [&] { return s.FormatNonPosCB12(Variant::null()); }}) {
        try {
            f();
            ADD_FAILURE() << "Null accepted";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Number(), err::InvalidUseOfNull);
        }
    }
}

// The rules the annual lists' formatters follow are the very same.
TEST(SpesometroCampi, StesseRegoleDegliElenchiAnnuali) {
    clsSpesometro2013 s;
    clsAllagatiCliFor a;
    for (const Variant& v : {Variant("  Via Verdi 3 "), Variant(12.5), Variant(-1234.5), Variant("rssmra"), Variant("")}) {
        EXPECT_EQ(vb::AsText(s.FormatAN(v, 7)), vb::AsText(a.FormatAN(v, 7)));
        EXPECT_EQ(vb::AsText(s.FormatCF(v)), vb::AsText(a.FormatCF(v)));
        EXPECT_EQ(vb::AsText(s.FormatPR(v, 2)), vb::AsText(a.FormatPR(v, 2)));
        EXPECT_EQ(vb::AsText(s.FormatNU(v, 6)), vb::AsText(a.FormatNU(v, 6)));
    }
}

TEST(SpesometroCampi, FormattatoriNonPosizionali) {
    clsSpesometro2013 s;
    struct Caso {
        const char* nome;
        std::function<Variant()> f;
        QString atteso;
    };
    const QString vuoto(16, QLatin1Char(' '));
    const Caso casi[] = {
        {"AN", [&] { return s.FormatNonPosAN("società a r.l. di prova lunga"); }, "SOCIETÀ A R.L. D"},
        {"CF", [&] { return s.FormatNonPosCF("rss"); }, "RSS             "},
        {"CN", [&] { return s.FormatNonPosCN("01234567890"); }, "01234567890     "},
        {"PI", [&] { return s.FormatNonPosPI("1234567890"); }, "01234567890     "},
        {"PN estero", [&] { return s.FormatNonPosPN("mi", true); }, "EE"},
        {"PN", [&] { return s.FormatNonPosPN("mi", false); }, "MI              "},
        {"PR", [&] { return s.FormatNonPosPR("mi"); }, "MI              "},
        {"PE", [&] { return s.FormatNonPosPE("ch"); }, "CH              "},
        {"CB", [&] { return s.FormatNonPosCB(1); }, CampoADestra("1")},
        {"CB testo", [&] { return s.FormatNonPosCB("x"); }, CampoADestra("0")},
        {"CB12", [&] { return s.FormatNonPosCB12("101"); }, CampoADestra("000000000101")},
        {"DA data", [&] { return s.FormatNonPosDA(QDate(2013, 3, 5)); }, CampoADestra("2013")},
        {"DA numero", [&] { return s.FormatNonPosDA(13); }, CampoADestra("0013")},
        {"DA altro", [&] { return s.FormatNonPosDA("abc"); }, ""},
        {"DT", [&] { return s.FormatNonPosDT("05/03/2013"); }, CampoADestra("05032013")},
        {"DT altro", [&] { return s.FormatNonPosDT(Variant::null()); }, vuoto},
        {"DN vuota se null", [&] { return s.FormatNonPosDN("05/03/2013", true); }, CampoADestra("05032013")},
        {"DN", [&] { return s.FormatNonPosDN("05/03/2013"); }, CampoADestra("05032013")},
        {"DN vuoto", [&] { return s.FormatNonPosDN("", true); }, vuoto},
        {"DN non data", [&] { return s.FormatNonPosDN("x"); }, CampoADestra("00000000")},
        {"D4", [&] { return s.FormatNonPosD4("05/03/2013"); }, CampoADestra("0503")},
        {"D4 non data", [&] { return s.FormatNonPosD4(""); }, CampoADestra("0000")},
        {"D6", [&] { return s.FormatNonPosD6("05/03/2013"); }, CampoADestra("032013")},
        {"NP", [&] { return s.FormatNonPosNP(-1234.5); }, CampoADestra("1235")},
        {"NP testo", [&] { return s.FormatNonPosNP("abc"); }, ""},
        {"NU", [&] { return s.FormatNonPosNU(-1234.5); }, CampoADestra("-1235")},
        {"NU testo", [&] { return s.FormatNonPosNU("abc"); }, vuoto},
        {"Nx", [&] { return s.FormatNonPosNx(7.5); }, CampoADestra("8")},
        {"UIC", [&] { return s.FormatNonPosUIC(37); }, CampoADestra("037")},
        {"UIC vuoto", [&] { return s.FormatNonPosUIC(""); }, vuoto},
        {"PC", [&] { return s.FormatNonPosPC(12.3456); }, CampoADestra("12,346")},
        {"QU", [&] { return s.FormatNonPosQU(0.123456); }, CampoADestra("0,12346")},
        {"QU altro", [&] { return s.FormatNonPosQU("x"); }, vuoto},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(vb::AsText(c.f()), c.atteso);
    }
}

// Every character other than 0 and 1 is named, in one warning per call.
TEST(SpesometroCampi, CB12UnAvvisoPerChiamata) {
    ScriptedUserInterface interfaccia;
    setUserInterface(&interfaccia);
    clsSpesometro2013 s;
    EXPECT_EQ(vb::AsText(s.FormatNonPosCB12("0102")), CampoADestra("000000000102"));
    EXPECT_EQ(vb::AsText(s.FormatNonPosCB12("abc")), CampoADestra("000000000000"));
    EXPECT_EQ(vb::AsText(s.FormatNonPosCB12("0101")), CampoADestra("000000000101"));
    setUserInterface(nullptr);
    ASSERT_EQ(interfaccia.messages.size(), 2u);
    EXPECT_EQ(interfaccia.messages[0].prompt,
              QString::fromUtf8("Trovato valore diverso da 0 o 1 in un campo di tipo CB12: \"2\""));
    EXPECT_EQ(interfaccia.messages[1].prompt,
              QString::fromUtf8("Trovato valore diverso da 0 o 1 in un campo di tipo CB12: \"a\", \"b\", \"c\""));
    EXPECT_EQ(interfaccia.messages[0].title, "Metodo FormatNonPosCB12");
    EXPECT_EQ(interfaccia.messages[0].style, vbOKOnly + vbExclamation);
    EXPECT_EQ(interfaccia.beeps, 2);
}

TEST(SpesometroCampi, AccodaCampoNonPosizionale) {
    clsSpesometro2013 s;
    using A = AccessoCampiSpesometro;
    ScriptedUserInterface interfaccia;
    setUserInterface(&interfaccia);
    struct Caso {
        const char* nome;
        Variant valore;
        const char* tipo;
        qint16 cifre;
        QString atteso;
    };
    const QString s16 = QStringLiteral("ABCDEFGHIJKLMNOP"), s40 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd");
    const Caso casi[] = {
        {"AN 16", s16, "AN", 0, CampoModulo("FE001001", s16)},
        {"AN 17", s16 + "Q", "AN", 0, CampoModulo("FE001001", s16) + CampoModulo("FE001001", "+Q")},
        {"AN 40", s40, "AN", 0,
         CampoModulo("FE001001", s40.left(16)) + CampoModulo("FE001001", "+QRSTUVWXYZ01234") +
             CampoModulo("FE001001", "+56789ABCD")},
        {"AN blank all'inizio di un pezzo", "via Roma 1234567 snc", "AN", 0,
         CampoModulo("FE001001", "VIA ROMA 1234567") + CampoModulo("FE001001", "+ SNC")},
        {"AN solo blank", "     ", "AN", 0, ""},
        {"AN Null", Variant::null(), "AN", 0, ""},
        {"CB vero", true, "CB", 0, CampoModulo("FE001001", CampoADestra("1"))},
        {"CB 1", 1, "CB", 0, CampoModulo("FE001001", CampoADestra("1"))},
        {"CB -1 testo", "-1", "CB", 0, CampoModulo("FE001001", CampoADestra("1"))},
        {"CB 0", 0, "CB", 0, ""},
        {"CB falso", false, "CB", 0, ""},
        {"CB 0 testo", "0", "CB", 0, ""},
        {"CB Null", Variant::null(), "CB", 0, ""},
        {"CB12", "000000000011", "CB12", 0, CampoModulo("FE001001", CampoADestra("000000000011"))},
        {"CF", " rssmra70a01h501z ", "CF", 0, CampoModulo("FE001001", "RSSMRA70A01H501Z")},
        {"CF vuoto", "  ", "CF", 0, ""},
        {"CN", "01234567890", "CN", 0, CampoModulo("FE001001", "01234567890")},
        {"PI", "1234567890", "PI", 0, CampoModulo("FE001001", "01234567890")},
        {"PR", "mi", "PR", 0, CampoModulo("FE001001", "MI")},
        {"PN mai estero", "mi", "PN", 0, CampoModulo("FE001001", "MI")},
        {"DA data", QDate(2013, 1, 2), "DA", 0, CampoModulo("FE001001", CampoADestra("2013"))},
        {"DA numero", 2013, "DA", 0, CampoModulo("FE001001", CampoADestra("2013"))},
        {"DA testo", "abc", "DA", 0, ""},
        {"DT", "05/03/2013", "DT", 0, CampoModulo("FE001001", CampoADestra("05032013"))},
        {"DN", QDate(2013, 3, 5), "DN", 0, CampoModulo("FE001001", CampoADestra("05032013"))},
        {"D4", QDate(2013, 3, 5), "D4", 0, CampoModulo("FE001001", CampoADestra("0503"))},
        {"D6", QDate(2013, 3, 5), "D6", 0, CampoModulo("FE001001", CampoADestra("032013"))},
        {"DT non data", "31/02/2013", "DT", 0, ""},
        {"NP", -1234.5, "NP", 0, CampoModulo("FE001001", CampoADestra("1235"))},
        {"NU", -1234.5, "NU", 0, CampoModulo("FE001001", CampoADestra("-1235"))},
        {"NP 0", 0, "NP", 0, ""},
        {"NP 0,4", 0.4, "NP", 0, CampoModulo("FE001001", CampoADestra("0"))},
        {"NU 0,4", 0.4, "NU", 0, CampoModulo("FE001001", CampoADestra("0"))},
        {"NP 17 cifre", "12345678901234567", "NP", 0, CampoModulo("FE001001", "1234567890123456")},
        {"NP testo", "abc", "NP", 0, ""},
        {"UIC", 37, "UIC", 0, CampoModulo("FE001001", CampoADestra("037"))},
        {"PC", 1.5, "PC", 0, CampoModulo("FE001001", CampoADestra("1,5"))},
        {"QU", 2.25, "QU", 0, CampoModulo("FE001001", CampoADestra("2,25"))},
        {"Nx", 42, "Nx", 5, CampoModulo("FE001001", CampoADestra("00042"))},
        {"NX", 42, "NX", 3, CampoModulo("FE001001", CampoADestra("042"))},
        {"Nx senza cifre", 42, "Nx", 0, ""},
        {"tipo ignoto", "x", "XY", 0, ""},
        {"tipo minuscolo", "x", "an", 0, ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(A::Accoda(s, QStringLiteral("FE001001"), c.valore, QString::fromUtf8(c.tipo), c.cifre), c.atteso);
    }
    // A long code is cut to 8; the module text grows at its end.
    QString modulo = QStringLiteral("PRIMA");
    A::AccodaA(s, modulo, QStringLiteral("FA001007EXTRA"), 10, QStringLiteral("NP"));
    EXPECT_EQ(modulo, "PRIMA" + CampoModulo("FA001007", CampoADestra("10")));
    setUserInterface(nullptr);
    EXPECT_TRUE(interfaccia.messages.empty());
}

TEST(SpesometroCampi, ImportoOltre999999) {
    clsSpesometro2013 s;
    const std::pair<Variant, bool> casi[] = {
        {Variant(999999.49), false}, {Variant(-999999.4), false}, {Variant(999999.5), true},
        {Variant(-1000000), true},   {Variant::null(), false},    {Variant(""), false},
        {Variant("1000000"), true},  {Variant(Currency::fromDouble(999999.5)), true},
    };
    for (const auto& [v, atteso] : casi) {
        SCOPED_TRACE(vb::AsText(v).toStdString());
        EXPECT_EQ(AccessoCampiSpesometro::Oltre(s, v), atteso);
    }
}

} // namespace
