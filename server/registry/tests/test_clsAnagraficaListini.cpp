// Price lists: the save from a list of columns and the VAT-included flag.
#include "RegistryFixture.h"
#include "db/DbError.h"
#include "registry/clsAnagraficaListini.h"

using namespace ravo;
using namespace ravo::test;

namespace {

// Checks the price-list service by saving through its two entry points, one with fixed arguments
// and one with parallel lists of column names and values, and reading the row back with plain SQL.
// Riga turns a whole row, its stamp included, into one line of text, so a single comparison shows
// both what was written and what was left alone. The rest covers look-ups, navigation, deletion,
// the VAT flag and the refusal of bad column lists.
class Listini : public RegistryDb {
protected:
    clsAnagraficaListini l;
    void SetUp() override {
        RegistryDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        l.cn = cn;
        // The tests' own lists in place of the standard one.
        cn->Execute("DELETE FROM [Anagrafica Listini]");
    }
    // The coalesce calls are needed because || gives Null as soon as one part is Null. A Null
    // shows as '-' in a text column and as -1 in a number, which keeps it apart from a stored 0.
    QString Riga(const char* numero) {
        return Testo("SELECT coalesce([Descrizione Listino], '-') || '|' || coalesce([Codice valuta], '-') || '|' || "
                     "coalesce([Flag Prezzo Iva Inclusa], -1) || '|' || coalesce([Obsoleto], -1) || '|' || "
                     "coalesce([Note 1], '-') || '|' || coalesce([Note 2], '-') || '|' || "
                     "coalesce([clientName], '-') || '/' || coalesce([hWnd], -1) "
                     "FROM [Anagrafica listini] WHERE [Numero Listino] = ?",
                     {Variant(numero)});
    }
};

TEST_P(Listini, SaveLookUpsNavigateDelete) {
    bool cancel = false;
    ASSERT_TRUE(l.SalvaRecord(Variant("01"), Variant("Ingrosso"), Variant("USD"), Variant(1), Variant(true),
                              Variant("n1"), Variant("n2"), Variant("PC"), 5, cancel));
    ASSERT_TRUE(l.SalvaRecord(Variant("02"), Variant("Dettaglio"), Variant(""), Variant(0), Variant(false), Variant(),
                              Variant(), Variant("PC"), 5, cancel));
    EXPECT_EQ(Riga("01"), "Ingrosso|USD|1|1|n1|n2|PC/5");

    db::Recordset t;
    // Opening the list passes its stamp from PC to PC9, which the query below confirms.
    ASSERT_TRUE(l.LocalizzaRecord(t, "02", Variant("PC9"), 9));
    EXPECT_EQ(T(t["Descrizione Listino"]), "Dettaglio");
    t.Close();
    EXPECT_EQ(Testo("SELECT [clientName] FROM [Anagrafica listini] WHERE [Numero Listino] = '02'"), "PC9");

    EXPECT_EQ(T(l.GetDescrizioneListino(Variant("02"))), "Dettaglio");
    ControlloFinto ctl;
    // The empty code must leave cancel False and show nothing, so the one message counted below
    // belongs to "99".
    EXPECT_EQ(T(l.GetDescrizioneListino(Variant(""), &cancel, &ctl)), "");
    EXPECT_FALSE(cancel);
    EXPECT_EQ(T(l.GetDescrizioneListino(Variant("99"), &cancel, &ctl)), "");
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(ctl.evidenziato());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Listini");

    // From an empty code, next goes to the last list, "02"; previous then steps from there to
    // "01".
    Variant numero("");
    EXPECT_TRUE(l.RecordSuccessivo(numero));
    EXPECT_EQ(T(numero), "02");
    EXPECT_TRUE(l.RecordPrecedente(numero));
    EXPECT_EQ(T(numero), "01");

    EXPECT_FALSE(l.CancellaRecord(Variant("99")));
    EXPECT_TRUE(l.CancellaRecord(Variant("01")));
    EXPECT_EQ(Conta("Anagrafica listini"), 1);
}

TEST_P(Listini, VatIncludedOnlyForFlagOne) {
    // X is left out on purpose, as the list with no row. D, with flag 2, shows that the flag is
    // compared with 1 and not just tested for being other than 0.
    cn->Execute("INSERT INTO [Anagrafica listini] ([Numero Listino], [Flag Prezzo Iva Inclusa]) VALUES "
                "('N', NULL), ('Z', 0), ('U', 1), ('D', 2)");
    const std::pair<const char*, bool> casi[] = {{"X", false}, {"N", false}, {"Z", false}, {"U", true}, {"D", false}};
    for (const auto& [numero, atteso] : casi) EXPECT_EQ(l.IsListinoIvaInclusa(Variant(numero)), atteso) << numero;
}

TEST_P(Listini, SaveFromArrays) {
    // "obsoleto" is in lower case while the other tests write Obsoleto: the case of a column name
    // makes no difference.
    const std::vector<Variant> campi{Variant("Numero Listino"), Variant("Descrizione Listino"),
                                     Variant("Codice valuta"), Variant("Flag Prezzo Iva Inclusa"),
                                     Variant("obsoleto")};
    bool cancel = false;
    ASSERT_TRUE(l.SalvaRecordArray("03", campi,
                                   {Variant("03"), Variant("Promozioni"), Variant("CHF"), Variant(1), Variant(true)},
                                   Variant("PC"), 6, cancel));
    EXPECT_EQ(Riga("03"), "Promozioni|CHF|1|1|-|-|PC/6") << "notes left at their defaults";

    // The same window again: no question; only the named columns change.
    cn->Execute("UPDATE [Anagrafica listini] SET [Note 1] = 'tenuta'");
    // Same stamp, PC and 6, so the save goes through. Only the description is named, hence CHF,
    // the flags and the note "tenuta" have to survive.
    ASSERT_TRUE(l.SalvaRecordArray("03", {Variant("Descrizione Listino")}, {Variant("Saldi")}, Variant("PC"), 6, cancel));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Riga("03"), "Saldi|CHF|1|1|tenuta|-|PC/6");

    // Another window's stamp, reported changed: nothing written, the stamp included,
    // nothing asked.
    EXPECT_FALSE(l.SalvaRecordArray("03", {Variant("Descrizione Listino")}, {Variant("Altro")}, Variant("PC2"), 7,
                                    cancel));
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Riga("03"), "Saldi|CHF|1|1|tenuta|-|PC/6");
}

TEST_P(Listini, SaveFromArraysRefusesBadNamesAndLengths) {
    bool cancel = false;
    ASSERT_TRUE(l.SalvaRecordArray("04", {Variant("Numero Listino"), Variant("Descrizione Listino")},
                                   {Variant("04"), Variant("Base")}, Variant("PC"), 6, cancel));
    // Holds the stamp PC/6 as well, so the comparison after each case would also catch a save that
    // changed nothing but the owner.
    const QString prima = Riga("04");
    struct Caso {
        const char* nome;
        std::vector<Variant> campi, valori;
        long errore;
    };
    // In the cases with a bad name a valid column comes first: a save that wrote column by column
    // would already have stored "X". Names must match a column as they are, so even brackets
    // around a real one are refused. Bad names give 3265, lists of unequal length 3001.
    const Caso casi[] = {
        {"unknown column", {Variant("Descrizione Listino"), Variant("Prezzo")}, {Variant("X"), Variant(1)}, 3265},
        {"bracketed name", {Variant("Descrizione Listino"), Variant("[Obsoleto]")}, {Variant("X"), Variant(1)}, 3265},
        {"quoted name",
         {Variant("Descrizione Listino"), Variant("Obsoleto] = 1; DELETE FROM [Anagrafica listini]; --")},
         {Variant("X"), Variant(1)},
         3265},
        {"Null name", {Variant("Descrizione Listino"), Variant::null()}, {Variant("X"), Variant(1)}, 3265},
        {"more values", {Variant("Descrizione Listino")}, {Variant("X"), Variant(1)}, 3001},
        {"fewer values", {Variant("Descrizione Listino"), Variant("Obsoleto")}, {Variant("X")}, 3001},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        try {
            // PC3 and 8 are not the row's owner. If the stamp were checked first, the call would
            // return False instead of throwing, and the next line would report it.
            l.SalvaRecordArray("04", c.campi, c.valori, Variant("PC3"), 8, cancel);
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Number(), c.errore);
        }
        EXPECT_EQ(Riga("04"), prima) << "nothing written, not even the stamp";
        EXPECT_EQ(Conta("Anagrafica listini"), 1);
    }
    EXPECT_TRUE(ui.messages.empty()) << "refused before the ownership question";
}

// Runs each of the tests above on both kinds of database.
RAVO_BOTH_KINDS(Listini);

} // namespace
