// Customer and supplier groups.
#include "RegistryFixture.h"
#include "registry/clsGruppiCliFor.h"

using namespace ravo;
using namespace ravo::test;

namespace {

// Takes customer and supplier groups through saving, look-up, navigation and deletion on one small
// table. The three rows stay in place through the test, so each step relies on the codes saved
// before it.
class GruppiCliFor : public RegistryDb {
protected:
    clsGruppiCliFor g;
    void SetUp() override {
        RegistryDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        g.cn = cn;
    }
};

TEST_P(GruppiCliFor, SaveLookUpNavigateDelete) {
    bool cancel = false;
    ASSERT_TRUE(g.SalvaRecord(Variant("000010"), Variant("Grossisti"), Variant("PC"), 3, cancel));
    ASSERT_TRUE(g.SalvaRecord(Variant("000002"), Variant("Dettaglianti d'Italia"), Variant("PC"), 3, cancel));
    // Inserted directly to leave the description Null, which must read as empty text and raise no
    // warning.
    cn->Execute("INSERT INTO [Gruppi cli/for] ([Codice gruppo]) VALUES ('000005')");
    EXPECT_FALSE(cancel);

    EXPECT_EQ(T(g.GetDescrizioneGruppo(Variant("000002"))), "Dettaglianti d'Italia");
    EXPECT_EQ(T(g.GetDescrizioneGruppo(Variant("000005"), &cancel)), "") << "Null description";
    EXPECT_EQ(T(g.GetDescrizioneGruppo(Variant(""), &cancel)), "");
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(ui.messages.empty());

    // An unknown code is the case that warns: Cancel is set, the control highlighted and one
    // message shown.
    ControlloFinto ctl;
    EXPECT_EQ(T(g.GetDescrizioneGruppo(Variant("999999"), &cancel, &ctl)), "");
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(ctl.evidenziato());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "[Gruppi cli/for]");

    Variant descr;
    EXPECT_TRUE(g.ExistCodice(Variant("000010"), &descr));
    EXPECT_EQ(T(descr), "Grossisti");
    EXPECT_TRUE(g.ExistCodice(Variant("000005")));
    // descr still holds "Grossisti" here, so the check after it proves that a failed search
    // empties it.
    EXPECT_FALSE(g.ExistCodice(Variant("000011"), &descr));
    EXPECT_EQ(T(descr), "");

    // Navigation goes by code, 000002, 000005, 000010, not by order of insertion. At the first
    // code it returns false and leaves the code as it was.
    Variant codice("000002");
    EXPECT_TRUE(g.RecordSuccessivo(codice));
    EXPECT_EQ(T(codice), "000005");
    EXPECT_TRUE(g.RecordPrecedente(codice));
    EXPECT_EQ(T(codice), "000002");
    EXPECT_FALSE(g.RecordPrecedente(codice));
    EXPECT_EQ(T(codice), "000002");

    EXPECT_FALSE(g.CancellaRecord(Variant("000011")));
    EXPECT_TRUE(g.CancellaRecord(Variant("000010")));
    EXPECT_EQ(Conta("Gruppi cli/for"), 2);
}

RAVO_BOTH_KINDS(GruppiCliFor);

} // namespace
