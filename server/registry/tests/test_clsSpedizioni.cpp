// Shipping lists (one navigation across the four lists) and the place look-up.
#include "RegistryFixture.h"
#include "registry/clsLocalita.h"
#include "registry/clsSpedizioni.h"
#include <optional>

using namespace ravo;
using namespace ravo::test;

namespace {

// Starts each test with four rows, in sort order A 01, A 05, C 02 and M 01. List P is left empty
// for the tests to fill. The expected neighbours and row counts below depend on exactly this set.
class Spedizioni : public RegistryDb {
protected:
    clsSpedizioni s;
    void SetUp() override {
        RegistryDb::SetUp();
        // Stops before the inserts if the base SetUp skipped or failed, since cn may then be
        // unusable.
        if (IsSkipped() || HasFatalFailure()) return;
        s.cn = cn;
        bool cancel = false;
        // The first element is spelled out as std::tuple so that the braced list has an element
        // type; the others convert to it.
        for (const auto& [tipo, codice, descr, mezzo] :
             {std::tuple{"A", "01", "Cartoni", 0}, {"A", "05", "Bancali", 0}, {"C", "02", "Vendita", 0},
              {"M", "01", "Vettore", 2}})
            ASSERT_TRUE(s.SalvaRecord(Variant(tipo), Variant(codice), Variant(descr), Variant(mezzo), Variant("PC"), 1,
                                      cancel));
    }
};

TEST_P(Spedizioni, NavigationRunsAcrossTheLists) {
    struct Passo {
        const char* tipo;
        const char* codice;
        bool successivo;
        std::optional<std::pair<const char*, const char*>> atteso;   // nullopt: False, arguments unchanged
    };
    // The rows form one sequence sorted by list and then by code. B 99 is not stored but falls
    // after A 05 and before C 02, so the next row from there is C 02.
    const Passo passi[] = {
        {"A", "01", true, std::pair{"A", "05"}},
        {"A", "05", true, std::pair{"C", "02"}},   // past the end of a list: the next list
        {"C", "02", false, std::pair{"A", "05"}},
        {"M", "01", true, std::nullopt},
        {"A", "01", false, std::nullopt},
        {"B", "99", true, std::pair{"C", "02"}},   // a position between rows
        {"M", "", true, std::pair{"M", "01"}},     // empty code: the last row of all
        {"P", " ", false, std::pair{"A", "01"}},   // and the first, whatever the type
        {"", "", true, std::pair{"M", "01"}},
    };
    for (const Passo& p : passi) {
        SCOPED_TRACE(std::string(p.tipo) + "," + p.codice + (p.successivo ? " next" : " previous"));
        // Built anew for each step, because a successful move overwrites both arguments.
        Variant tipo(p.tipo), codice(p.codice);
        const bool ok = p.successivo ? s.RecordSuccessivo(tipo, codice) : s.RecordPrecedente(tipo, codice);
        EXPECT_EQ(ok, p.atteso.has_value());
        // Without an expected row the arguments are compared with the start, since a move that
        // fails must leave them alone.
        EXPECT_EQ(T(tipo), p.atteso ? p.atteso->first : p.tipo);
        EXPECT_EQ(T(codice), p.atteso ? p.atteso->second : p.codice);
    }
}

TEST_P(Spedizioni, SameCodeInTwoListsIsTwoRows) {
    bool cancel = false;
    // Two saves with the same key and the same stamp: the second updates the row of the first
    // instead of adding another. Code 01 therefore counts three rows, in A, M and P.
    ASSERT_TRUE(s.SalvaRecord(Variant("P"), Variant("01"), Variant("Franco"), Variant(0), Variant("PC"), 1, cancel));
    ASSERT_TRUE(s.SalvaRecord(Variant("P"), Variant("01"), Variant("Assegnato"), Variant(0), Variant("PC"), 1, cancel));
    EXPECT_EQ(Conta("Spedizioni", "WHERE [Codice] = '01'"), 3);
    EXPECT_EQ(T(s.GetDescrizione(Variant("A"), Variant("01"))), "Cartoni");
    EXPECT_EQ(T(s.GetDescrizione(Variant("P"), Variant("01"))), "Assegnato");

    Variant descr;
    EXPECT_TRUE(s.ExistCodice(Variant("P"), Variant("01"), &descr));
    EXPECT_EQ(T(descr), "Assegnato");
    // List C has no code 01, so the search fails and also empties the description found by the
    // call before.
    EXPECT_FALSE(s.ExistCodice(Variant("C"), Variant("01"), &descr));
    EXPECT_EQ(T(descr), "");

    db::Recordset t;
    // Stamps the row in list P for PC2. The row with the same code in list A must keep PC, which
    // proves that the stamping uses both parts of the key.
    ASSERT_TRUE(s.LocalizzaRecord(t, Variant("P"), Variant("01"), Variant("PC2"), 2));
    EXPECT_EQ(T(t["Descrizione"]), "Assegnato");
    t.Close();
    EXPECT_EQ(Testo("SELECT [clientName] FROM [Spedizioni] WHERE [Tipo record] = 'A' AND [Codice] = '01'"), "PC");

    // Unlike the deletion of a payment, a site or a currency, this one gives True even when there
    // was no row.
    EXPECT_TRUE(s.CancellaRecord(Variant("P"), Variant("01")));
    EXPECT_TRUE(s.CancellaRecord(Variant("P"), Variant("01"))) << "a missing row is not reported";
    EXPECT_TRUE(s.ExistCodice(Variant("A"), Variant("01")));
    // Four rows from the fixture plus one in P, less the one deleted.
    EXPECT_EQ(Conta("Spedizioni"), 4);
}

TEST_P(Spedizioni, DescriptionAndCarrierFlag) {
    // Adds a row whose description and carrier flag are both Null.
    cn->Execute("INSERT INTO [Spedizioni] ([Tipo record], [Codice], [Mezzo di trasporto]) VALUES ('M', '02', NULL)");
    // The stored 2 comes back as it is, while a Null flag and a missing row both read as 0, so a
    // caller cannot tell those two apart by the result.
    EXPECT_EQ(s.GetFlagMezzo(Variant("M"), Variant("01")), 2);
    EXPECT_EQ(s.GetFlagMezzo(Variant("M"), Variant("02")), 0);
    EXPECT_EQ(s.GetFlagMezzo(Variant("M"), Variant("09")), 0);
    EXPECT_EQ(s.GetFlagMezzo(Variant("A"), Variant("01")), 0);

    bool cancel = false;
    EXPECT_EQ(T(s.GetDescrizione(Variant("M"), Variant("02"), &cancel)), "") << "Null description";
    // An empty code counts as no choice, so it raises no warning even with Cancel passed.
    EXPECT_EQ(T(s.GetDescrizione(Variant("A"), Variant(""), &cancel)), "");
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(ui.messages.empty());

    ControlloFinto ctl;
    // Code 01 exists in lists A and M but not in C, so the look-up must treat it as unknown.
    EXPECT_EQ(T(s.GetDescrizione(Variant("C"), Variant("01"), &cancel, &ctl)), "");
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(ctl.evidenziato());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Codice inesistente.");
    EXPECT_EQ(ui.messages[0].title, "Spedizioni");
}

RAVO_BOTH_KINDS(Spedizioni);

// The global connection outlives a single test, so it is dropped here, which happens even when an
// assertion failed. It goes before the base TearDown, so that it is no longer held while the
// fixture closes down. If it stayed set, the check for no open company would fail on the next run.
class Localita : public RegistryDb {
protected:
    void TearDown() override {
        modRavoServer::cnGlobale.reset();
        RegistryDb::TearDown();
    }
};

TEST_P(Localita, ReadsOverTheLibraryConnection) {
    // The blanks around the name are stored deliberately; the reading below has to trim them.
    cn->Execute("INSERT INTO [Localita] ([Localita], [Provincia], [CAP]) VALUES (' Agliè ', 'TO', '10011')");
    cn->Execute("INSERT INTO [Localita] ([Localita], [Provincia], [CAP]) VALUES ('Senza Cap', 'MI', NULL)");
    // The database assigns the IDs, so they are looked up by province instead of being assumed.
    const qint32 aglie = vb::CLng(Leggi("SELECT [ID] FROM [Localita] WHERE [Provincia] = 'TO'"));
    const qint32 senzaCap = vb::CLng(Leggi("SELECT [ID] FROM [Localita] WHERE [Provincia] = 'MI'"));
    const qint32 massimo = vb::CLng(Leggi("SELECT max([ID]) FROM [Localita]"));

    clsLocalita l;   // never given cn, as the town fields use it
    Variant loc, prov, cap;
    // Must come before cnGlobale is set, since the error is due to that connection being absent.
    EXPECT_THROW(l.GetDatiLocalità(aglie, loc, prov, cap), RuntimeError) << "no company open";

    modRavoServer::cnGlobale = cn;
    struct Caso {
        qint32 id;
        const char *localita, *provincia, *cap;
    };
    // Zero, a negative ID and one above the highest match no row; they give three empty texts and
    // no error.
    const Caso casi[] = {
        {aglie, "Agliè", "TO", "10011"},
        {senzaCap, "Senza Cap", "MI", ""},
        {0, "", "", ""},
        {-aglie, "", "", ""},
        {massimo + 1, "", "", ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.id);
        // Filled with x so that an argument left untouched would be noticed.
        loc = Variant("x");
        prov = Variant("x");
        cap = Variant("x");
        // The return value is Empty for found and missing rows alike, so the result has to be read
        // from the three arguments.
        EXPECT_TRUE(l.GetDatiLocalità(c.id, loc, prov, cap).isEmpty());
        EXPECT_EQ(T(loc), c.localita);
        EXPECT_EQ(T(prov), c.provincia);
        EXPECT_EQ(T(cap), c.cap);
        // The Null CAP of Senza Cap must arrive as an empty string, not as Null.
        EXPECT_TRUE(loc.isString() && prov.isString() && cap.isString());
    }
}

RAVO_BOTH_KINDS(Localita);

} // namespace
