// Languages: Italian as the default language, the text order of the codes.
#include "RegistryFixture.h"
#include "registry/clsLingue.h"
#include <optional>

using namespace ravo;
using namespace ravo::test;

namespace {

// Checks the languages table through three paths: description look-up with its fallback to
// Italian, the life of one record, and moving between codes. Each test fills the table itself, and
// the look-up and navigation tests run a table of cases against rows that don't change.
class Lingue : public RegistryDb {
protected:
    clsLingue l;
    void SetUp() override {
        RegistryDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        l.cn = cn;
    }
};

TEST_P(Lingue, DescriptionDefaultsToItalian) {
    cn->Execute("INSERT INTO [Lingue] ([Codice], [Descrizione]) VALUES ('00', 'Esperanto'), ('3', NULL), "
                "('4', ' Tedesco '), ('ab', 'Lettere')");
    // conCancel decides whether the Cancel flag and the control are passed at all. A warning needs
    // them: code 7 is unknown in both of its cases, but only the one with Cancel shows a message.
    // The text returned is "Italiano" either way.
    struct Caso {
        const char* codice;
        bool conCancel;
        const char* atteso;
        bool avviso;   // "Codice inesistente." shown, Cancel set, control highlighted
    };
    const Caso casi[] = {
        {"0", false, "Italiano", false},     // no row: the Italian code needs none
        {"00", true, "Italiano", false},     // a row under the Italian code does not rename it
        {"", true, "Italiano", false},       // empty: no warning even with Cancel
        {"7", true, "Italiano", true},       // unknown: warned, still Italian
        {"7", false, "Italiano", false},     // without Cancel nothing is shown
        {"3", true, "", false},              // Null description
        {"4", false, "Tedesco", false},      // trimmed
        {"ab", true, "Italiano", false},     // letters are worth 0
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.codice);
        // The message list outlives a case, so without this the warning for one code would be
        // counted again in the next.
        ui.messages.clear();
        bool cancel = false;
        ControlloFinto ctl;
        const Variant d = c.conCancel ? l.GetDescrizione(Variant(c.codice), &cancel, &ctl)
                                      : l.GetDescrizione(Variant(c.codice));
        EXPECT_EQ(T(d), c.atteso);
        EXPECT_EQ(cancel, c.avviso);
        EXPECT_EQ(ctl.evidenziato(), c.avviso);
        ASSERT_EQ(ui.messages.size(), c.avviso ? 1u : 0u);
        if (c.avviso) {
            EXPECT_EQ(ui.messages[0].prompt, "Codice inesistente.");
            EXPECT_EQ(ui.messages[0].title, "Lingue");
        }
    }
}

TEST_P(Lingue, SaveOpenExistDelete) {
    bool cancel = false;
    // The apostrophe must reach the table unchanged, and the empty Variant for the second note
    // must be stored as Null, not as empty text.
    ASSERT_TRUE(l.SalvaRecord(Variant("5"), Variant("Francese"), Variant("nota d'uno"), Variant(), Variant("PC"), 4,
                              cancel));
    EXPECT_EQ(Testo("SELECT [Note 1] FROM [Lingue] WHERE [Codice] = '5'"), "nota d'uno");
    EXPECT_TRUE(Leggi("SELECT [Note 2] FROM [Lingue] WHERE [Codice] = '5'").isNull());
    EXPECT_EQ(Testo("SELECT [clientName] || '/' || [hWnd] FROM [Lingue]"), "PC/4");

    db::Recordset t;
    // Opening a record also stamps it with the new client and window, so PC/4 becomes PC2/8.
    ASSERT_TRUE(l.LocalizzaRecord(t, Variant("5"), Variant("PC2"), 8));
    EXPECT_EQ(T(t["Descrizione"]), "Francese");
    EXPECT_EQ(Testo("SELECT [clientName] || '/' || [hWnd] FROM [Lingue]"), "PC2/8");
    t.Close();
    EXPECT_FALSE(l.LocalizzaRecord(t, Variant("6"), Variant("PC2"), 8));

    Variant descr("x");
    EXPECT_TRUE(l.ExistCodice(Variant("5"), &descr));
    EXPECT_EQ(T(descr), "Francese");
    // The failed search must clear the description found just before.
    EXPECT_FALSE(l.ExistCodice(Variant("6"), &descr));
    EXPECT_EQ(T(descr), "");

    EXPECT_TRUE(l.CancellaRecord(Variant("6"))) << "a missing code is not reported";
    EXPECT_EQ(Conta("Lingue"), 1);
    EXPECT_TRUE(l.CancellaRecord(Variant("5")));
    EXPECT_EQ(Conta("Lingue"), 0);
}

// Codes are compared as text, so the order is 1, 10, 2: next from 1 gives 10, and next from 10
// gives 2. Past either end the call returns false.
TEST_P(Lingue, NavigationFollowsTextOrder) {
    cn->Execute("INSERT INTO [Lingue] ([Codice], [Descrizione]) VALUES ('1', 'a'), ('10', 'b'), ('2', 'c')");
    struct Passo {
        const char* da;
        bool successivo;
        std::optional<const char*> atteso;   // nullopt: False, the code unchanged
    };
    const Passo passi[] = {
        {"1", true, "10"}, {"10", true, "2"}, {"2", true, std::nullopt},
        {"2", false, "10"}, {"1", false, std::nullopt},
        {" ", true, "2"},   // blank: next gives the last code
        {"", false, "1"},   // and previous the first
    };
    for (const Passo& p : passi) {
        SCOPED_TRACE(std::string(p.da) + (p.successivo ? " next" : " previous"));
        Variant codice(p.da);
        const bool ok = p.successivo ? l.RecordSuccessivo(codice) : l.RecordPrecedente(codice);
        EXPECT_EQ(ok, p.atteso.has_value());
        // When there is nowhere to go, the code must still be the one passed in.
        EXPECT_EQ(T(codice), p.atteso ? *p.atteso : p.da);
    }
}

RAVO_BOTH_KINDS(Lingue);

} // namespace
