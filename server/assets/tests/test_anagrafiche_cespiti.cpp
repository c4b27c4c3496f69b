// Categories, movement causals and the asset register: navigation in text order,
// the save with its ownership question, the getters on missing codes and Null
// columns, the lists, the refused deletion of a causal in use, the movements of
// one asset, and the consistency of the standard rows.
#include "DbTest.h"
#include "assets/TipiMovimentazione.h"
#include "assets/clsCausaliCespiti.h"
#include "assets/clsCespiti.h"
#include "assets/clsCespitiCategorie.h"
#include "core/modComuniRavo.h"
#include "db/Recordset.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include "ListaVoci.h"
#include <gtest/gtest.h>
#include <functional>

using namespace ravo;

namespace {

// Fixture for the register tests. Its three register objects work on the one connection DbTest
// supplies, and the tests also read and write the tables with plain SQL on it, so a result is not
// checked only through the class that produced it.
class AnagraficheCespiti : public ravo::test::DbTest {
protected:
    // Messages pile up here during a test, so a step that counts them clears the list first.
    ScriptedUserInterface ui;
    clsCespitiCategorie cat;
    clsCausaliCespiti cau;
    clsCespiti ces;
    void SetUp() override {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp does not leave this override by itself;
        // without the return the objects would be given a connection that may never have been
        // opened.
        if (IsSkipped() || HasFatalFailure()) return;
        cat.cn = cau.cn = ces.cn = cn;
    }
    QString Leggi(const QString& sql, const std::vector<Variant>& p = {}) {
        db::Recordset rs;
        rs.Open(sql, cn, db::LockType::ReadOnly, p);
        return rs.Eof() ? QStringLiteral("<none>") : vb::AsText(rs.Fields(0).Value());
    }
    // Also removes the standard rows, so a test that calls it must insert what it needs. Tables
    // outside the list keep their rows: the customers, for instance, are cleared by the movements
    // test itself.
    void Svuota() {
        for (const char* t : {"CespitiCategorie", "Causali Cespiti", "Cespiti", "CespitiMovimentiTestate",
                              "CespitiMovimentiRighe"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
    }
};

// One table of steps is run against all three registers, so categories, causals and assets must
// agree on order, on the result at either end and on what an empty key means.
TEST_P(AnagraficheCespiti, NavigationFollowsTextOrderInEveryRegister) {
    Svuota();
    // The codes are chosen so that text and numeric order differ: as text they run 1, 10, 2, as
    // numbers 1, 2, 10.
    for (const char* c : {"1", "10", "2"}) {
        cn->Execute(QStringLiteral("INSERT INTO [CespitiCategorie] ([CodiceCategoria]) VALUES (?)"), {Variant(c)});
        cn->Execute(QStringLiteral("INSERT INTO [Causali Cespiti] ([Codice]) VALUES (?)"), {Variant(c)});
        // Assets are stored as A1, A10 and A2; the register's prefisso puts the letter back when
        // keys are built and compared.
        cn->Execute(QStringLiteral("INSERT INTO [Cespiti] ([CodiceCespite]) VALUES (?)"),
                    {Variant(QStringLiteral("A") + QString::fromLatin1(c))});
    }
    using Passo = std::function<bool(Variant&)>;
    struct Registro { const char* nome; Passo avanti, indietro; QString prefisso; };
    const Registro registri[] = {
        {"categorie", [&](Variant& v) { return cat.RecordSuccessivo(v); }, [&](Variant& v) { return cat.RecordPrecedente(v); }, ""},
        {"causali", [&](Variant& v) { return cau.RecordSuccessivo(v); }, [&](Variant& v) { return cau.RecordPrecedente(v); }, ""},
        {"cespiti", [&](Variant& v) { return ces.RecordSuccessivo(v); }, [&](Variant& v) { return ces.RecordPrecedente(v); }, "A"},
    };
    // Keys are written without prefix: da is where the step starts, a is the key expected
    // afterwards, trovato the expected return value.
    struct Caso { bool avanti; const char* da; bool trovato; const char* a; };
    const Caso casi[] = {
        {true, "", true, "2"},   // nothing yet: forward lands on the last code
        {false, "", true, "1"},  // and back on the first
        {true, "1", true, "10"}, {true, "10", true, "2"},
        {true, "2", false, "2"}, // at the end: False, the key stays
        {false, "2", true, "10"}, {false, "1", false, "1"},
    };
    for (const Registro& r : registri) {
        for (const Caso& k : casi) {
            // An empty start must stay empty. Prefixed, it would become the key "A" and the assets
            // would no longer be tested for a missing key.
            const QString da = QString::fromLatin1(k.da).isEmpty() ? QString() : r.prefisso + QString::fromLatin1(k.da);
            // The step writes the key it reaches into its argument, so each case begins with a
            // fresh one.
            Variant v{da};
            EXPECT_EQ((k.avanti ? r.avanti : r.indietro)(v), k.trovato) << r.nome << " " << k.da;
            // The key is checked as well as the result: forward from A1 must leave A10, while the
            // failed step forward from A2 must leave A2.
            EXPECT_EQ(vb::AsText(v), da.isEmpty() && !k.trovato ? QString() : r.prefisso + QString::fromLatin1(k.a))
                << r.nome << " " << k.avanti << " " << k.da;
        }
    }
    // Empty table: nothing found either way.
    Svuota();
    Variant v{QString()};
    EXPECT_FALSE(cat.RecordSuccessivo(v));
    EXPECT_FALSE(cau.RecordPrecedente(v));
}

// Plays two windows on one row: PC1/10 saves it twice, PC2/20 opens it, then PC1/10 saves again,
// first without and then with NoPrompt. Categories and causals go through the same sequence.
TEST_P(AnagraficheCespiti, SaveReportsOnlyAnotherWindowsStamp) {
    bool cancel = false;
    // Resets cancel so that a True seen afterwards comes from this save. The apostrophe in A'1
    // would break SQL that pasted the code between quotes, and the two empty values become the
    // Null rate and Null sub-account read back after the loop.
    auto salvaCategoria = [&](const char* descr, const char* client, qint32 h, bool noPrompt = false) {
        cancel = false;
        return cat.SalvaRecord(Variant("A'1"), Variant(descr), Variant(10.0), Variant(0.0), Variant(12.5), Variant(),
                               Variant(1), Variant("3402001"), Variant("0302001"), Variant(""), Variant(),
                               Variant(client), h, cancel, noPrompt);
    };
    auto salvaCausale = [&](const char* descr, const char* client, qint32 h, bool noPrompt = false) {
        cancel = false;
        return cau.SalvaRecord(Variant("X'1"), Variant(descr), Variant(12), Variant(client), h, cancel, noPrompt);
    };
    using Salva = std::function<bool(const char*, const char*, qint32, bool)>;
    // Pairs each save with its table and column names, so the stored description can be read by
    // SQL without using the class under test.
    struct Caso { const char* nome; Salva salva; QString tabella, chiave, colDescr, codice; };
    const Caso casi[] = {
        {"categorie", salvaCategoria, "CespitiCategorie", "CodiceCategoria", "DescrizioneCategoria", "A'1"},
        {"causali", salvaCausale, "Causali Cespiti", "Codice", "Descrizione", "X'1"},
    };
    for (const Caso& k : casi) {
        // Queries again at every call, so each comparison sees the row as it stands at that
        // moment.
        auto descr = [&] {
            return Leggi(QStringLiteral("SELECT [%1] FROM [%2] WHERE [%3] = ?").arg(k.colDescr, k.tabella, k.chiave),
                         {Variant(k.codice)});
        };
        ui.messages.clear();
        ASSERT_TRUE(k.salva("Nuova", "PC1", 10, false)) << k.nome;
        // The row now exists and carries the PC1/10 stamp of the first save, so this one takes the
        // update path without a question.
        ASSERT_TRUE(k.salva("Propria", "PC1", 10, false)) << k.nome;
        EXPECT_TRUE(ui.messages.empty()) << k.nome << ": a new row and the own stamp ask nothing";
        EXPECT_EQ(descr(), "Propria");

        db::Recordset t;
        // Opening the row is what puts the PC2/20 stamp on it; nothing is saved from that window.
        if (k.tabella == "CespitiCategorie") ASSERT_TRUE(cat.LocalizzaRecord(t, Variant(k.codice), Variant("PC2"), 20));
        else ASSERT_TRUE(cau.LocalizzaRecord(t, Variant(k.codice), Variant("PC2"), 20));
        // Closing the recordset does not give the stamp back: the next PC1 save is still expected
        // to be refused.
        t.Close();
        // Another window opened it: reported changed, nothing asked, left as it was.
        EXPECT_FALSE(k.salva("Altra", "PC1", 10, false)) << k.nome;
        EXPECT_TRUE(cancel);
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(descr(), "Propria") << k.nome;
        // NoPrompt overwrites silently.
        ui.messages.clear();
        EXPECT_TRUE(k.salva("Importata", "PC1", 10, true)) << k.nome;
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(descr(), "Importata") << k.nome;
    }
    Variant d, n, o, a, oc, ac, s1, s2, s3, s4;
    // Reads the category row the loop left behind, so these checks depend on the saves above
    // having succeeded.
    ASSERT_TRUE(cat.GetParametriCategoria(Variant("A'1"), d, n, o, a, oc, ac, s1, s2, s3, s4));
    EXPECT_EQ(vb::CDbl(oc), 12.5);
    EXPECT_EQ(vb::CDbl(ac), 0.0) << "a Null rate reads 0";
    EXPECT_EQ(vb::AsText(s4), QString()) << "a Null sub-account reads \"\"";
    EXPECT_EQ(vb::CLng(n), 1);
    EXPECT_EQ(cat.GetIndNatura(Variant("A'1")), 1);
    EXPECT_EQ(cau.GetTipoMovimentazione(Variant("X'1")), 12);

    // A code longer than its column is the layer's length error, nothing stored.
    cancel = false;
    EXPECT_THROW(cau.SalvaRecord(Variant("ABCDE"), Variant("x"), Variant(1), Variant("PC1"), 10, cancel),
                 RuntimeError);
    EXPECT_FALSE(cau.ExistCausaleCespiti(Variant("ABCDE")));
}

TEST_P(AnagraficheCespiti, AssetSaveNewIsInsertOnlyAndGettersReadStoredValues) {
    Svuota();
    // Filled once and used for both saves; only the description changes between them, which shows
    // whose data was kept.
    DatiCespite d;
    d.codiceCespite = Variant("C'01");
    d.DescrizioneCespite = Variant("Tornio");
    d.codiceCategoria = Variant("M03");
    d.percAmmOrdFisc = Variant(15.0);
    d.limiteAmmortizzFisc = Variant(18075.99);
    d.percDeducFisc = Variant();
    d.IndStato = Variant(1);
    d.FlagManutenzioneContr = Variant(1);
    d.FlagAmmIntegraleFisc = Variant(0);
    bool cancel = false;
    // The final true asks for insert only, so an existing row with this code is an error and not
    // something to update.
    ASSERT_TRUE(ces.SalvaRecord(d, Variant("PC1"), 10, cancel, false, true));
    // Compared exactly, so the limit must come back at full double precision; held in single
    // precision it would read about 18075.9902.
    EXPECT_EQ(ces.GetLimiteAmmortizzFisc(Variant("C'01")), 18075.99);
    // The getter itself returns 0 for an empty percentage. Treating that as 100 is left to the
    // callers, who cannot tell it from a stored 0.
    EXPECT_EQ(ces.GetPercDeducFisc(Variant("C'01")), 0.0) << "empty: its users read 100";
    EXPECT_EQ(ces.GetPercAmmOrdFisc(Variant("C'01")), 15.0);
    EXPECT_TRUE(ces.GetFlagManutenzioneContr(Variant("C'01")));
    EXPECT_FALSE(ces.GetFlagAmmIntegraleFisc(Variant("C'01")));
    EXPECT_EQ(ces.GetCategoriaCespite(Variant("C'01")), "M03");
    Variant descr;
    EXPECT_TRUE(ces.ExistCodice(Variant("C'01"), &descr));
    EXPECT_EQ(vb::AsText(descr), "Tornio");

    // Stored meanwhile by someone else: a new asset under the same code is refused.
    d.DescrizioneCespite = Variant("Altro");
    // Caught by hand because the error number matters too: 3022 is the duplicate key, and another
    // RuntimeError would not do.
    try {
        ces.SalvaRecord(d, Variant("PC2"), 20, cancel, false, true);
        ADD_FAILURE() << "a second new asset under one code must fail";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Number(), 3022);
    }
    // Still the first description, so the refused insert did not overwrite the row.
    EXPECT_EQ(vb::AsText(ces.GetDescrizioneCespite(Variant("C'01"))), "Tornio");

    // State alone, apostrophe in the code.
    EXPECT_EQ(ces.UpdateStato(QStringLiteral("C'01"), 4), 0);
    // Needs no filter, as this asset is the only row since Svuota.
    EXPECT_EQ(Leggi(QStringLiteral("SELECT [IndStato] FROM [Cespiti]")), "4");

    // Missing codes: zeros, False, "" and the look-up warning titled "Cespiti".
    EXPECT_EQ(ces.GetLimiteAmmortizzFisc(Variant("NO")), 0.0);
    EXPECT_FALSE(ces.GetFlagManutenzioneContr(Variant("NO")));
    EXPECT_EQ(ces.GetCategoriaCespite(Variant("NO")), QString());
    // descr still holds "Tornio" from the earlier look-up, so the empty text below proves that a
    // miss clears the output.
    EXPECT_FALSE(ces.ExistCodice(Variant("NO"), &descr));
    EXPECT_EQ(vb::AsText(descr), QString());
    bool c2 = false;
    ui.messages.clear();
    EXPECT_EQ(vb::AsText(ces.GetDescrizioneCespite(Variant("NO"), &c2)), QString());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Cespiti");
    // Deleting a missing asset gives False, unlike the causals, where deleting a missing code
    // gives True.
    EXPECT_FALSE(ces.CancellaRecord(Variant("NO")));
    EXPECT_TRUE(ces.CancellaRecord(Variant("C'01")));

    Variant dd, n, o, a, oc, ac, s1, s2, s3, s4;
    EXPECT_FALSE(cat.GetParametriCategoria(Variant("NO"), dd, n, o, a, oc, ac, s1, s2, s3, s4));
    // Joined, the three texts are empty only if each of them is, so one check covers them all.
    EXPECT_EQ(vb::AsText(dd) + vb::AsText(s1) + vb::AsText(s4), QString());
    EXPECT_EQ(vb::CDbl(o) + vb::CDbl(n), 0.0);
    EXPECT_EQ(cau.GetTipoMovimentazione(Variant("NO")), 0);
    Variant dc, tk;
    EXPECT_FALSE(cau.GetParametriCausale(Variant("NO"), dc, tk));
    EXPECT_EQ(vb::CLng(tk), 0);
    c2 = false;
    ui.messages.clear();
    EXPECT_EQ(vb::AsText(cat.GetDescrizioneCategoria(Variant("NO"), &c2)), QString());
    EXPECT_TRUE(c2);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Codice inesistente.");
    EXPECT_EQ(ui.messages[0].title, "Categoria cespiti");
    // Back to False after the previous warning set it; otherwise the check on the empty code would
    // see the old True.
    c2 = false;
    EXPECT_EQ(vb::AsText(cat.GetDescrizioneCategoria(Variant(""), &c2)), QString());
    EXPECT_FALSE(c2) << "an empty code warns nothing";
}

TEST_P(AnagraficheCespiti, ListsNameKindsAndFillTheCombo) {
    Svuota();
    // B goes in before A to show that the list is sorted by code. The kinds cover a named one
    // (12), one without a name (15) and Null; the spaces around B's description test the trimming.
    cn->Execute(QStringLiteral("INSERT INTO [Causali Cespiti] ([Codice], [Descrizione], [TipoMovimentazione]) VALUES "
                               "('B', ' Ammortamento ', 12), ('A', 'Strana', 15), ('C', NULL, NULL)"));
    db::Recordset t;
    ASSERT_TRUE(cau.LocalizzaTuttiRecord(t));
    QStringList righe;
    for (; !t.Eof(); t.MoveNext())
        righe << vb::AsText(t.Fields(QStringLiteral("Codice")).Value()) + "=" +
                     vb::AsText(t.Fields(QStringLiteral("DesTipoMovimentazione")).Value());
    // A kind without a name and a Null kind both give an empty name, and neither row is dropped
    // from the list.
    EXPECT_EQ(righe, (QStringList{"A=", "B=AmmortamAnticipato", "C="}));

    test::ListaVoci lista;
    lista.voci << "gia'";
    EXPECT_TRUE(cau.LoadCausaliInCombo(lista));
    // Sorted here because the order of the combo entries is not part of what is checked.
    lista.voci.sort();
    // An entry is the code, a space and the trimmed description, so C with its Null description
    // keeps the trailing space.
    EXPECT_EQ(lista.voci, (QStringList{"A Strana", "B Ammortamento", "C ", "gia'"})) << "not cleared, trimmed";

    test::ListaVoci vuota;
    EXPECT_FALSE(cat.LoadCategorieInCombo(vuota));
    cn->Execute(QStringLiteral("INSERT INTO [CespitiCategorie] ([CodiceCategoria], [DescrizioneCategoria]) VALUES ('M01', 'Fabbricati')"));
    EXPECT_TRUE(cat.LoadCategorieInCombo(vuota));
    EXPECT_EQ(vuota.voci, QStringList{"M01 Fabbricati"});

    // Fifteen names with none for 15 fits kinds counted from 0 to 14.
    EXPECT_EQ(cespiti::NomiTipiMovimentazione().size(), 15);
    EXPECT_EQ(cespiti::NomeTipoMovimentazione(13), "VariazioneFondoOrdinario");
    EXPECT_EQ(cespiti::NomeTipoMovimentazione(15), QString());
}

// USA is held by movement 1 and LIB by none, so the two deletions differ only in that use.
TEST_P(AnagraficheCespiti, CausalInUseIsKeptAndResetsReportRefusal) {
    Svuota();
    cn->Execute(QStringLiteral("INSERT INTO [Causali Cespiti] ([Codice], [TipoMovimentazione]) VALUES ('USA', 1), ('LIB', 1)"));
    cn->Execute(QStringLiteral("INSERT INTO [CespitiMovimentiTestate] ([NumeroMovimento], [CausaleCespiti]) VALUES (1, 'USA')"));
    EXPECT_FALSE(cau.CancellaRecord(Variant("USA")));
    EXPECT_TRUE(cau.ExistCausaleCespiti(Variant("USA")));
    EXPECT_TRUE(cau.CancellaRecord(Variant("LIB")));
    EXPECT_FALSE(cau.ExistCausaleCespiti(Variant("LIB")));
    EXPECT_TRUE(cau.CancellaRecord(Variant("NONE"))) << "no row is no refusal";

    // The full reset does not apply the in-use rule: USA goes too, although movement 1 still names
    // it.
    EXPECT_TRUE(cau.AzzeraCausaliCespiti());
    EXPECT_EQ(Leggi(QStringLiteral("SELECT count(*) FROM [Causali Cespiti]")), "0");
    // Dropping the table makes the delete inside the reset fail, which must come back as False and
    // not as an exception. It stands last because nothing can use the categories afterwards.
    cn->Execute(QStringLiteral("DROP TABLE [CespitiCategorie]"));
    EXPECT_FALSE(cat.AzzeraCespitiCategorie()) << "the refusal is trapped";
}

TEST_P(AnagraficheCespiti, MovementsOfAnAsset) {
    Svuota();
    cn->Execute(QStringLiteral("INSERT INTO [Causali Cespiti] ([Codice], [Descrizione], [TipoMovimentazione]) VALUES ('01', 'ACQUISTO', 1)"));
    cn->Execute(QStringLiteral("DELETE FROM [Anagrafica Clienti]"));
    cn->Execute(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale]) VALUES ('000001', 'Cliente Spa')"));
    // Each header tries one case of the look-ups: 5 has both causal and customer, 3 names a causal
    // that does not exist, 9 has no customer. 9 also has the highest number but the earliest
    // competence date.
    cn->Execute(QStringLiteral(
        "INSERT INTO [CespitiMovimentiTestate] ([NumeroMovimento], [DataCompetenza], [CausaleCespiti], "
        "[IndClienteFornitore], [CodClienteFornitore]) VALUES "
        "(5, '2023-06-01', '01', 'C', '000001'), (3, '2023-06-01', 'GONE', '', NULL), (9, '2022-01-01', '01', NULL, NULL)"));
    // Rows 5/2 and 5/1 are inserted in reverse to test the sorting. Movement 77 has no header, and
    // row 5/3 belongs to another asset. The doubled apostrophe is SQL quoting for X'1.
    cn->Execute(QStringLiteral(
        "INSERT INTO [CespitiMovimentiRighe] ([NumeroMovimento], [NumeroRiga], [CodiceCespite], "
        "[ImportoMovimentoFisc], [ImportoMovimentoCiv]) VALUES "
        "(5, 2, 'X''1', 20, 21), (5, 1, 'X''1', 10, 11), (3, 1, 'X''1', 30, 31), (9, 1, 'X''1', 40, 41), "
        "(77, 1, 'X''1', 50, 51), (5, 3, 'OTHER', 60, 61)"));
    // The asset itself was never stored (or was deleted): its rows are still listed.
    db::Recordset t;
    ASSERT_TRUE(ces.LocalizzaMovimentiCespite(t, QStringLiteral("X'1")));
    QStringList righe;
    for (; !t.Eof(); t.MoveNext())
        righe << QStringLiteral("%1/%2 %3 %4 %5")
                     .arg(vb::AsText(t.Fields(QStringLiteral("NumeroMovimento")).Value()),
                          vb::AsText(t.Fields(QStringLiteral("NumeroRiga")).Value()),
                          vb::AsText(modComuniRavo::GetValoreCampo(t.Fields(QStringLiteral("DesCausale")), Variant(QString()))),
                          vb::AsText(modComuniRavo::GetValoreCampo(t.Fields(QStringLiteral("RagioneSociale")), Variant(QString()))),
                          vb::AsText(t.Fields(QStringLiteral("ValoreFiscale")).Value()));
    // Order is competence date, then movement, then row: 9 is first with 2022, and 3 precedes 5 on
    // the same day. An unknown causal or customer leaves a blank, but a row without a header (77)
    // is left out. The amounts are the fiscal ones, 10 and not 11.
    EXPECT_EQ(righe, (QStringList{"9/1 ACQUISTO  40", "3/1   30", "5/1 ACQUISTO Cliente Spa 10",
                                  "5/2 ACQUISTO Cliente Spa 20"}));
    EXPECT_FALSE(ces.LocalizzaMovimentiCespite(t, QStringLiteral("NONE")));
}

// Does not call Svuota, because the rows under test are the standard ones already in the database.
TEST_P(AnagraficheCespiti, StandardRowsAreConsistent) {
    // Each fixed-asset reference names a standard causal of its kind.
    const std::pair<const char*, int> riferimenti[] = {
        {"CausAmAmmOrd", 11}, {"CausAmAmmAnt", 12}, {"CausAmAcquisto", 1}, {"CausAmRivalutazione", 4},
        {"CausAmSvalutazione", 5}, {"CausAmDismissione", 2}, {"CausAmManutenzione", 3}, {"CausAmOneriSpese", 6},
        {"CausAmVarFondoAmmOrd", 13}, {"CausAmVarFondoAmmAnt", 14}, {"CausAmPlusvalReinvestita", 8},
    };
    for (const auto& [col, tipo] : riferimenti) {
        const QString codice = Leggi(QStringLiteral("SELECT [%1] FROM [Riferimenti Contabili]").arg(QString::fromLatin1(col)));
        // Stops the test at the first missing causal, since its kind could not be compared
        // meaningfully.
        ASSERT_TRUE(cau.ExistCausaleCespiti(Variant(codice))) << col << " " << codice.toStdString();
        EXPECT_EQ(cau.GetTipoMovimentazione(Variant(codice)), tipo) << col;
    }
    // Every category sub-account exists in the standard chart.
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [CodiceCategoria], [SottCostoAmmOrd], [SottFondoAmmOrd], [SottCostoAmmAnt], "
                           "[SottFondoAmmAnt] FROM [CespitiCategorie]"),
            cn);
    int categorie = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++categorie) {
        // Fields 1 to 4 are the four sub-accounts in the order of the SELECT; field 0, the
        // category code, serves the failure message.
        for (int i = 1; i <= 4; ++i) {
            const QString s = vb::AsText(rs.Fields(i).Value());
            // The account code is cut by position into two characters, two characters and the
            // rest: 3402001 becomes group 34, account 02, sub-account 001. A count of 1 rules out
            // both a missing and a repeated account.
            EXPECT_EQ(Leggi(QStringLiteral("SELECT count(*) FROM [Piano Dei Conti] WHERE [Gruppo] = ? AND [Conto] = ? "
                                           "AND [Sottoconto] = ?"),
                            {Variant(s.left(2)), Variant(s.mid(2, 2)), Variant(s.mid(4))}),
                      "1")
                << vb::AsText(rs.Fields(0).Value()).toStdString() << " " << s.toStdString();
        }
    }
    // Without this, an empty category table would pass, as the loop would check nothing.
    EXPECT_GT(categorie, 0);
    EXPECT_EQ(Leggi(QStringLiteral("SELECT count(*) FROM [Causali Cespiti]")), "14");
}

// TEST_P bodies run only for the parameter values a suite is instantiated with, so the tests above
// depend on this line to run.
RAVO_BOTH_KINDS(AnagraficheCespiti);

} // namespace
