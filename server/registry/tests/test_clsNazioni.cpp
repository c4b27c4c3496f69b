// Countries: the look-ups the address windows and the tax files rely on.
#include "RegistryFixture.h"
#include "registry/clsNazioni.h"

using namespace ravo;
using namespace ravo::test;

namespace {

// Saves countries, then reads them back by ISO code, UIC code, area and description, and ends with
// navigation and deletion. One code contains an apostrophe, so every path it takes, from saving to
// deleting, must quote it properly for SQL.
class Nazioni : public RegistryDb {
protected:
    clsNazioni n;
    void SetUp() override {
        RegistryDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        n.cn = cn;
    }
};

TEST_P(Nazioni, SaveAndLookUps) {
    bool cancel = false;
    ASSERT_TRUE(n.SalvaRecord(Variant("086"), Variant("Italia"), Variant("IT"), Variant(0), Variant(" 86"),
                              Variant(false), Variant("PC"), 7, cancel));
    ASSERT_TRUE(n.SalvaRecord(Variant("C'I"), Variant("Costa d'Avorio"), Variant("CI"), Variant(2), Variant("146"),
                              Variant(true), Variant("PC"), 7, cancel));
    // All the other columns are left Null, to tell a Null value from a missing row; both give an
    // empty text or area 0.
    cn->Execute("INSERT INTO [Nazioni] ([Codice Nazione], [Area Nazione]) VALUES ('999', NULL)");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Testo("SELECT [clientName] FROM [Nazioni] WHERE [Codice Nazione]='C''I'"), "PC");
    EXPECT_TRUE(vb::CBool(Leggi("SELECT [Nazione Black List] FROM [Nazioni] WHERE [Codice Nazione]='C''I'")));

    EXPECT_EQ(n.GetCodiceIsoNazione("086"), "IT");
    EXPECT_EQ(n.GetCodiceUICNazione("086"), "86") << "trimmed";
    EXPECT_EQ(n.GetCodiceIsoNazione("999"), "") << "Null";
    EXPECT_EQ(n.GetCodiceIsoNazione("000"), "") << "no row";
    EXPECT_EQ(n.GetAreaNazione(Variant("C'I")), 2);
    for (const char* c : {"999", "000", ""}) EXPECT_EQ(n.GetAreaNazione(Variant(c)), 0) << c;
    EXPECT_EQ(T(n.GetDescrizioneNazione(Variant("C'I"))), "Costa d'Avorio");

    ControlloFinto ctl;
    EXPECT_EQ(T(n.GetDescrizioneNazione(Variant("000"), &cancel, &ctl)), "");
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(ctl.evidenziato());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Nazioni");

    // From a blank code, next jumps to the last one. Digits sort before letters, so the order is
    // 086, 999, C'I and the previous of C'I is 999.
    Variant codice("");
    EXPECT_TRUE(n.RecordSuccessivo(codice));
    EXPECT_EQ(T(codice), "C'I");
    EXPECT_TRUE(n.RecordPrecedente(codice));
    EXPECT_EQ(T(codice), "999");
    EXPECT_TRUE(n.CancellaRecord(Variant("C'I")));
    // The row is already gone, and deleting a missing country returns false.
    EXPECT_FALSE(n.CancellaRecord(Variant("C'I")));
}

RAVO_BOTH_KINDS(Nazioni);

} // namespace
