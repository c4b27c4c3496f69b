// Code transcoding on both kinds: mappings per counterpart, case-blind look-ups,
// codes with apostrophes, "|" and blanks, the kind as text, the ownership stamp,
// the deletions and the insertion of a code another connection stored meanwhile.
#include "DbTest.h"
#include "core/modRavoServer.h"
#include "db/DbError.h"
#include "db/Recordset.h"
#include "runtime/VbRuntime.h"
#include "telematics/clsTrascodifiche.h"
#include "ui/ScriptedUserInterface.h"
#include "ListaVoci.h"
#include <gtest/gtest.h>

using namespace ravo;

namespace {

// Fixture in which the class under test and the global connection share the test's database. Each
// test starts with a fresh clsTrascodifiche, and the scripted interface records messages, so a
// test can prove that nothing was asked of the user.
class Trascodifiche : public test::DbTest {
protected:
    clsTrascodifiche t;
    ScriptedUserInterface ui;

    void SetUp() override {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it is
        // checked here before cn is handed on.
        if (IsSkipped() || HasFatalFailure()) return;
        modRavoServer::cnGlobale = cn;
        t.cn = cn;
    }
    void TearDown() override {
        // The global outlives the fixture; it is released first so that no later test finds this
        // one's connection in it.
        modRavoServer::cnGlobale.reset();
        DbTest::TearDown();
    }
    // Saves with the stamp PC1/5 unless told otherwise. SalvaRecord's last argument is left at its
    // default, so a code already stored is updated; NuovoCodiceSalvatoNelFrattempo passes it
    // explicitly to get the insertion.
    bool Salva(const char* ind, const char* cod, const Variant& tipo, const QString& esterno, const char* interno,
               const char* client = "PC1", qint32 hWnd = 5, bool noPrompt = false, bool* cancelOut = nullptr) {
        bool cancel = false;
        const bool ok = t.SalvaRecord(Variant(ind), Variant(cod), tipo, Variant(esterno), Variant(interno),
                                      Variant(client), hWnd, cancel, noPrompt);
        if (cancelOut) *cancelOut = cancel;
        return ok;
    }
    QString Interno(const char* ind, const char* cod, const Variant& tipo, const QString& esterno) {
        return t.GetCodiceInterno(Variant(ind), Variant(cod), tipo, Variant(esterno));
    }
    long Righe() { return vb::CLng(cn->Scalar("SELECT count(*) FROM [Trascodifiche]")); }
};

TEST_P(Trascodifiche, MappatureELetture) {
    // The same external code for two suppliers and for a customer of the same code.
    ASSERT_TRUE(Salva("F", "000001", Variant(0), "AB1", "0501001"));
    ASSERT_TRUE(Salva("F", "000002", Variant(0), "AB1", "0501002"));
    ASSERT_TRUE(Salva("C", "000001", Variant(0), "AB1", "0401001"));
    ASSERT_TRUE(Salva("F", "000001", Variant(0), "x'y", "0501003"));
    // The trailing blank makes seven characters, the most the internal code takes; the look-up
    // below gives it back as "050104".
    ASSERT_TRUE(Salva("F", "000001", Variant(0), "a|b c", "050104 "));
    // 60 characters is the longest external code accepted; 61 is refused further down.
    ASSERT_TRUE(Salva("F", "000001", Variant(0), QString(60, QChar('L')), "0501005"));
    ASSERT_TRUE(Salva("F", "000001", Variant("abc"), "K", "0501006"));   // kind as text: 0
    ASSERT_TRUE(Salva("F", "000001", Variant(1), "K", "0501007"));
    EXPECT_EQ(Righe(), 8);

    struct Caso { const char* ind; const char* cod; Variant tipo; QString esterno; const char* atteso; };
    // An empty expected code stands for no mapping. "AB" and "a|b" are beginnings of stored codes,
    // so they show that a look-up compares the whole code and doesn't stop at the bar.
    const Caso casi[] = {
        {"F", "000001", Variant(0), "AB1", "0501001"},
        {"F", "000002", Variant(0), "AB1", "0501002"},
        {"C", "000001", Variant(0), "AB1", "0401001"},
        {"F", "000001", Variant(0), "ab1", "0501001"},       // letter case ignored
        {"f", "000001", Variant("0"), "Ab1", "0501001"},
        {"F", "000001", Variant(0), "x'y", "0501003"},
        {"F", "000001", Variant(0), "a|b c", "050104"},     // trimmed
        {"F", "000001", Variant(0), QString(60, QChar('l')), "0501005"},
        {"F", "000001", Variant(""), "K", "0501006"},
        {"F", "000001", Variant(1), "K", "0501007"},
        {"F", "000003", Variant(0), "AB1", ""},              // no mapping
        {"F", "000001", Variant(0), "AB", ""},
        {"F", "000001", Variant(0), "a|b", ""},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.esterno.toStdString() + " " + k.cod);
        EXPECT_EQ(Interno(k.ind, k.cod, k.tipo, k.esterno), k.atteso);
        // Existence is derived from the same expected value, so both look-ups have to agree on
        // letter case, blanks and kind.
        EXPECT_EQ(t.ExistsTrascodifica(Variant(k.ind), Variant(k.cod), k.tipo, Variant(k.esterno)),
                  QString(k.atteso) != "");
    }

    // The list of one supplier and kind, ordered by external code, no stamp.
    db::Recordset rs;
    ASSERT_TRUE(t.LocalizzaTuttiRecord(rs, Variant("F"), Variant("000001"), Variant(0)));
    QStringList codici;
    for (; !rs.Eof(); rs.MoveNext()) codici << vb::AsText(rs[QStringLiteral("CodiceEsterno")]);
    rs.Close();
    // The order ignores letter case: "a|b c" comes before "K", where a plain byte order would put
    // it after the capitals. The "K" saved with kind "abc" is listed under kind 0, while the one
    // of kind 1 is left out.
    EXPECT_EQ(codici, QStringList({"AB1", "a|b c", "K", QString(60, QChar('L')), "x'y"}));
    EXPECT_FALSE(t.LocalizzaTuttiRecord(rs, Variant("F"), Variant("000009"), Variant(0)));
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Trascodifiche] WHERE [clientName] <> 'PC1'")), 0);

    // Saving "ab1" again replaces the internal code of the stored "AB1".
    ASSERT_TRUE(Salva("F", "000001", Variant(0), "ab1", "0501099"));
    EXPECT_EQ(Righe(), 8);
    // Searched by the new internal code, the row still has the external code as first typed: the
    // update leaves its letter case alone.
    EXPECT_EQ(vb::AsText(cn->Scalar("SELECT [CodiceEsterno] FROM [Trascodifiche] WHERE [CodiceInterno] = '0501099'")),
              "AB1");

    // Too long for its columns: refused by the layer.
    EXPECT_THROW(Salva("F", "000001", Variant(0), QString(61, QChar('L')), "0501001"), RuntimeError);
    EXPECT_THROW(Salva("F", "000001", Variant(0), "Z", "05010011"), RuntimeError);
    EXPECT_EQ(Righe(), 8);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_P(Trascodifiche, CancellazioniELista) {
    for (const char* e : {"A", "B", "C'"}) ASSERT_TRUE(Salva("F", "000001", Variant(0), e, "0501001"));
    ASSERT_TRUE(Salva("F", "000002", Variant(0), "A", "0501001"));
    EXPECT_TRUE(t.CancellaRecord(Variant("F"), Variant("000001"), Variant(0), Variant("c'")));
    // Deleting a code that isn't there also returns true, so the result doesn't tell whether a row
    // went. Of the four rows only "C'" is gone, found by its lower-case form.
    EXPECT_TRUE(t.CancellaRecord(Variant("F"), Variant("000001"), Variant(0), Variant("none")));
    EXPECT_EQ(Righe(), 3);
    EXPECT_TRUE(t.CancellaTuttiRecord(Variant("F"), Variant("000001"), Variant(0)));
    EXPECT_TRUE(t.CancellaTuttiRecord(Variant("F"), Variant("000001"), Variant(0)));
    EXPECT_EQ(Righe(), 1) << "the other supplier's mapping stays";

    test::ListaVoci lista;
    EXPECT_FALSE(t.LoadTipoTrascodificheInCombo(lista));
    // The second call adds to the list without clearing it, hence the entry twice. The result is
    // false even though the entry was added.
    EXPECT_FALSE(t.LoadTipoTrascodificheInCombo(lista));
    EXPECT_EQ(lista.voci, QStringList({"Piano dei conti", "Piano dei conti"}));

    EXPECT_TRUE(t.AzzeraTrascodifiche());
    EXPECT_EQ(Righe(), 0);
    cn->Execute("DROP TABLE [Trascodifiche]");
    // With the table gone the failure comes back as false, with neither an exception nor a message
    // to the user.
    EXPECT_FALSE(t.AzzeraTrascodifiche());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_P(Trascodifiche, TimbroEDomanda) {
    ASSERT_TRUE(Salva("F", "000001", Variant(0), "A", "0501001"));
    db::Recordset rs;
    // Finding a row also stamps it with the caller's client name and window, here PC2/9 over the
    // PC1/5 of the save. The failed search for "B" changes no stamp.
    ASSERT_TRUE(t.LocalizzaRecord(rs, Variant("F"), Variant("000001"), Variant(0), Variant("a"), Variant("PC2"), 9));
    rs.Close();
    EXPECT_FALSE(t.LocalizzaRecord(rs, Variant("F"), Variant("000001"), Variant(0), Variant("B"), Variant("PC2"), 9));
    EXPECT_EQ(vb::AsText(cn->Scalar("SELECT [clientName] || '/' || [hWnd] FROM [Trascodifiche]")), "PC2/9");

    // Another window's stamp: reported changed, nothing asked, the row left, Cancel set.
    bool cancel = false;
    // The caller is PC1/5 but the row now carries PC2/9, so the save is turned down and the
    // internal code stays 0501001.
    EXPECT_FALSE(Salva("F", "000001", Variant(0), "A", "0501002", "PC1", 5, false, &cancel));
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Interno("F", "000001", Variant(0), "A"), "0501001");
    // NoPrompt writes over it.
    EXPECT_TRUE(Salva("F", "000001", Variant(0), "A", "0501002", "PC1", 5, true, &cancel));
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Interno("F", "000001", Variant(0), "A"), "0501002");
    // The forced save also takes the stamp back, from PC2/9 to PC1/5.
    EXPECT_EQ(vb::AsText(cn->Scalar("SELECT [clientName] || '/' || [hWnd] FROM [Trascodifiche]")), "PC1/5");
}

TEST_P(Trascodifiche, NuovoCodiceSalvatoNelFrattempo) {
    clsTrascodifiche altro;
    // A connection of its own to the same database, so the row arrives from outside the one t
    // uses.
    altro.cn = openAgain();
    bool cancel = false;
    ASSERT_TRUE(altro.SalvaRecord(Variant("F"), Variant("000001"), Variant(0), Variant("ab1"), Variant("0501001"),
                                  Variant("PC9"), 3, cancel, true, true));
    try {
        // The codes differ only in letter case, so the unique key ignores case as the look-ups do.
        // With the last argument true the clash surfaces as a DuplicateKey error, where a plain
        // save would have updated the row.
        t.SalvaRecord(Variant("F"), Variant("000001"), Variant(0), Variant("AB1"), Variant("0501002"), Variant("PC1"),
                      5, cancel, true, true);
        ADD_FAILURE() << "the second insertion must fail";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.Number(), db::dberr::DuplicateKey);
    }
    EXPECT_EQ(Righe(), 1);
    // The first connection's code survives; the failed insertion neither replaced it nor added a
    // second row.
    EXPECT_EQ(Interno("F", "000001", Variant(0), "AB1"), "0501001");
}

} // namespace

// The TEST_P bodies run only through an instantiation such as this one, so a new test in the
// fixture is picked up without further registration.
RAVO_BOTH_KINDS(Trascodifiche);
