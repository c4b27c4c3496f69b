// FatturaPA values into the system's: the VAT code of a summary (settings, then
// the VAT-code table, on both kinds), payment types, credit notes, numbers,
// dates and the split of the document number.
#include "Accesso.h"
#include "DbTest.h"
#include "core/clsRiferimentiStandard.h"
#include "core/modRavoServer.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <gtest/gtest.h>

using namespace ravo;

namespace {

class CodiciFE : public test::DbTest {
protected:
    clsImportFattureXML x;
    ScriptedUserInterface ui;

    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        modRavoServer::cnGlobale = cn;
        x.cn = cn;
        cn->Execute("DELETE FROM [Codici Iva]");
        cn->Execute("DELETE FROM [Riferimenti Standard] WHERE [Nome riferimento] LIKE 'Import documento FE%'");
        // code, rate, exempt-invoice flag, art. 8, other exemptions, nature position, split payment
        const struct { const char* c; double a; const char* esenti; int art8, altre, natura, split; } codici[] = {
            {"922", 22, "0", 0, 0, 0, 0}, {"122", 22, "0", 0, 0, 0, 1}, {"010", 10, "0", 0, 0, 0, 0},
            {"N4B", 0, "0", 0, 1, 4, 0},  {"N4A", 0, "0", 0, 1, 4, 0},  {"E15", 0, "1", 0, 0, 1, 0},
            {"E08", 0, "1", 1, 0, 10, 0}, {"000", 0, "0", 0, 0, 0, 0},
            // San Marino (N3.3) with the exempt flag, not subject (N2.2) with other exemptions:
            // the flags alone took them for N1 and N4.
            {"471", 0, "1", 0, 0, 12, 0}, {"0N2", 0, "0", 0, 1, 9, 0}, {"M36", 0, "0", 0, 0, 5, 0},
            {"N21", 0, "0", 0, 0, 2, 0},
        };
        for (const auto& c : codici)
            cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Flag Fatture Esenti], [Flag Articolo 8], "
                        "[Flag Altre Esenzioni], [Natura operazione fattura PA], [Flag Split Payment fattura PA]) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?)",
                        {Variant(c.c), Variant(c.a), Variant(c.esenti), Variant(bool(c.art8)), Variant(bool(c.altre)),
                         Variant(c.natura), Variant(bool(c.split))});
    }
    void TearDown() override {
        modRavoServer::cnGlobale.reset();
        DbTest::TearDown();
    }
    void Imposta(const QString& chiave, const QString& valore) {
        clsRiferimentiStandard r;
        r.cn = cn;
        r.SetRiferimentoStandard("Import documento FE - " + chiave, Variant(valore));
    }
};

TEST_P(CodiciFE, CodiceIvaDelRiepilogo) {
    Imposta("Codice IVA N2.1", "21A");
    Imposta("Codice IVA N2", "N2X");
    Imposta("Codice IVA N3", "N3X");
    Imposta("Codice IVA N7", "N7X");
    Imposta("Aliquota 2", "22");
    Imposta("Codice IVA 2", "A22");
    Imposta("Aliquota 3", "22,00");
    Imposta("Codice IVA 3", "B22");
    Imposta("Aliquota 4", "10");            // its code key left empty
    Imposta("Codice IVA N6.3 R.C.", "R63");
    Imposta("Codice IVA N6 R.C.", "R6");
    Imposta("Altro", "non letto");
    const CodiciStandardFE p = CodiciStandardFE::Leggi(cn);
    EXPECT_EQ(p.Valore("codice iva n2.1"), "21A");
    ImportFattureXMLAccesso a(x);

    struct Caso { double aliquota; const char* natura; const char* codice; const char* naturaDopo; };
    const Caso casi[] = {
        {0, "N2.1", "21A", "N2.1"},    // its own key
        {0, "N2.2", "N2X", "N2"},      // own key empty: the family, nature shortened
        {0, "N3.7", "N3X", "N3"},      // not a known sub-code
        {0, "N7", "N7X", "N7"},        // a family key of its own
        {22, "", "A22", ""},           // the first equal rate, not the third
        {10, "", "010", ""},           // rate 4 matches with an empty code: the table
        {0, "N4", "N4A", "N4"},        // family key empty: lowest code of that nature
        {0, "N1", "E15", "N1"},        // N1 only, not the San Marino code
        {0, "N5", "M36", "N5"},        // the nature's code, not the lowest of rate 0
        {5, "", "", ""},               // nothing anywhere
        {0, "", "000", ""},            // "Aliquota 1" unset reads 0: its empty code, then the table
        {22, "N4", "", "N4"},          // no code of that rate and nature: none
        {0, "N3.1", "N3X", "N3"},      // the family key of the settings
    };
    for (const Caso& k : casi) {
        QString natura = k.natura;
        EXPECT_EQ(a.GetCodiceIvaRiepilogo(p, k.aliquota, natura), k.codice) << k.natura << " " << k.aliquota;
        EXPECT_EQ(natura, k.naturaDopo) << k.natura;
    }
    // Without the family keys: the sub-code's own nature first, then its family's.
    Imposta("Codice IVA N2", "");
    Imposta("Codice IVA N3", "");
    const CodiciStandardFE senzaFamiglie = CodiciStandardFE::Leggi(cn);
    for (const auto& [natura, codice] : std::vector<std::pair<QString, QString>>{
             {"N2.2", "0N2"}, {"N2.1", "21A"}, {"N3.3", "471"}, {"N3.1", "E08"}, {"N3.2", ""}}) {
        QString n = natura;
        EXPECT_EQ(a.GetCodiceIvaRiepilogo(senzaFamiglie, 0, n), codice) << natura.toStdString();
    }
    cn->Execute("DELETE FROM [Codici Iva] WHERE [Codice IVA] = '0N2'");
    QString n22 = "N2.2";
    EXPECT_EQ(a.GetCodiceIvaRiepilogo(senzaFamiglie, 0, n22), "N21") << "a code of the family's own nature";
    // Split payment: the summary's code when it is one, else the first of its rate.
    EXPECT_EQ(a.GetCodiceIvaSplitPayment(22, "122"), "122");
    EXPECT_EQ(a.GetCodiceIvaSplitPayment(22, "922"), "122");
    EXPECT_EQ(a.GetCodiceIvaSplitPayment(10, "010"), "");

    QString n = "N2.2";
    EXPECT_EQ(a.GetCodiceIvaDaParametri(p, 0, n), "N2X");
    n = "N4";
    EXPECT_EQ(a.GetCodiceIvaDaParametri(p, 0, n), "") << "settings only";

    EXPECT_EQ(a.GetCodiceIvaReverseCharge(p, "N6.3"), "R63");
    EXPECT_EQ(a.GetCodiceIvaReverseCharge(p, "N6.4"), "R6");
    EXPECT_EQ(a.GetCodiceIvaReverseCharge(p, "N6"), "R6");
    Imposta("Codice IVA N6 R.C.", "");
    EXPECT_EQ(a.GetCodiceIvaReverseCharge(CodiciStandardFE::Leggi(cn), "N6.4"), "");
    EXPECT_TRUE(ui.messages.empty());
}

TEST(ConversioniFE, Tabelle) {
    clsImportFattureXML x;
    ImportFattureXMLAccesso a(x);
    const std::pair<const char*, const char*> modalita[] = {
        {"MP01", "CO"}, {"MP02", "AS"}, {"MP03", "AC"}, {"MP05", "BO"}, {"MP08", "CP"}, {"MP12", "RB"},
        {"MP15", "RD"}, {"MP18", "CT"}, {"MP21", "RI"}, {"MP22", "TT"}, {"MP23", "PA"}, {"MP24", ""},
        {"mp05", ""},   {" MP05", ""},  {"", ""},
    };
    for (const auto& [in, out] : modalita) EXPECT_EQ(a.ConvertiModalitaPagamento(in), out) << in;
    EXPECT_TRUE(a.IsNotaCredito("TD04"));
    for (const char* t : {"TD01", "TD02", "TD05", "TD06", "td04", " TD04"}) EXPECT_FALSE(a.IsNotaCredito(t)) << t;

    const std::pair<const char*, double> numeri[] = {
        {"", 0}, {"1220.00", 1220}, {"0.01", 0.01}, {" 12.5 ", 12.5}, {"-3.10", -3.1}, {"abc", 0},
        {"1.2.3", 1}, {"12.34567890", 12.3456789},
    };
    for (const auto& [in, out] : numeri) EXPECT_DOUBLE_EQ(a.ConvertiNumeroXML(in), out) << in;

    const std::pair<const char*, const char*> date[] = {
        {"2019-03-27", "27/03/2019"}, {"", ""}, {"2019-3-27", "7/3-/2019"},
    };
    for (const auto& [in, out] : date) EXPECT_EQ(a.ConvertiDataXML(in), out) << in;

    const struct { const char* in; const char* numero; const char* serie; } numeriDoc[] = {
        {"FT123", "123", "FT"},         {"123/2019", "123", "2019"},   {"FT/000045", "45", "FT"},
        {"2019-A-7", "2019", "A-7"},    {"2019/FT-12", "12", "2019/F"}, {"ABC", "999999", "ABC"},
        {"1234567890", "234567890", ""}, {"FATT1234567", "234567", "FATT"}, {"12AB34", "12", "AB34"},
        {"   ", "", ""},                {"A 12 B", "12", "A"},          {"12345678901234", "678901234", ""},
        {"1e20/X", "999999", "1e20"},       {"000123", "123", ""},          {"X_", "999999", "X"},
    };
    for (const auto& k : numeriDoc) {
        QString n = "x", s = "y";
        a.DividiNumeroDocumento(k.in, n, s);
        EXPECT_EQ(n, k.numero) << k.in;
        EXPECT_EQ(s, k.serie) << k.in;
    }
}

} // namespace

RAVO_BOTH_KINDS(CodiciFE);
