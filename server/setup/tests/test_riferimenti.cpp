// Default-account references: the VAT account of a causal, the bundles' defaults,
// the named-column reader and the VAT code of the stamp-duty line.
#include "SetupFixture.h"
#include "registry/clsCodiciIva.h"
#include "runtime/RuntimeError.h"
#include "setup/clsTabRiferimenti.h"
#include <functional>

using namespace ravo;
using ravo::test::SetupDb;

namespace {

// Exercises clsTabRiferimenti, which supplies the default accounts and codes used when entries are
// generated, and runs on the rows seeded in SetUp. The references live in [Riferimenti Contabili],
// with some further defaults in [Tabella Azienda]; readers that combine the two must cope with
// either being empty. Saving is split into four blocks: 1, 2 and 4 write the first table and 3 the
// second. Each table has a stamp of its own, so a block is refused or accepted according to the
// row it writes. The last test checks the choice of a VAT code from a document's table.
class Riferimenti : public SetupDb {
protected:
    clsTabRiferimenti r;
    void SetUp() override {
        SetupDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        r.cn = cn;
        // The six accounts all differ, so a result shows which column was chosen. The blank after
        // 2601002 is deliberate: the reader has to trim it.
        Imposta("Riferimenti Contabili",
                "[SottIVACVendite]='2601001', [SottIVACAcquisti]='1601001', [SottIVACScorporo]='2601002 ', "
                "[SottIVACSospensione]='2601003', [SottEsigDiffVend]='2601004', [SottEsigDiffAcq]='1601004'");
    }
};

TEST_P(Riferimenti, VatAccountOfACausal) {
    struct Caso {
        // registro and tipo are Variants so that a case can pass Null, which gives a different
        // result from an empty string.
        Variant registro, tipo;
        const char* conto;
        const char* lato;
    };
    // The register chooses the account and the kind the side. Kinds 7 and 8 move registers 1, 2
    // and 3 to the deferred accounts, so 1/0 gives 2601001 but 1/7 gives 2601004; registers 5, 6
    // and 8 keep their account. "#" marks an accepted kind that has no side. An empty kind is
    // accepted with "#", whereas Null, "X" and " 1" empty both outputs. The characters ":" and
    // ";", which follow "9" in ASCII, count as kinds too.
    const Caso casi[] = {
        {"1", "0", "2601001", "Avere"}, {"1", "1", "2601001", "Dare"},  {"1", "", "2601001", "#"},
        {"1", "2", "2601001", "#"},     {"1", "7", "2601004", "Avere"}, {"1", ";", "2601001", "Dare"},
        {"2", "0", "1601001", "Dare"},  {"2", "7", "1601004", "Dare"},  {"2", "8", "1601004", "Avere"},
        {"2", "6", "1601001", "Avere"}, {"3", "2", "2601002", "Avere"}, {"3", ":", "2601002", "#"},
        {"3", "8", "2601004", "Dare"},  {"5", "0", "2601003", "Avere"}, {"5", "4", "2601003", "#"},
        {"5", "", "2601003", "#"},      {"6", "7", "2601001", "Avere"}, {"6", "3", "2601001", "#"},
        {"8", "7", "1601001", "Dare"},  {"8", ":", "1601001", "Dare"},
        // Registers that move no VAT account, and kinds outside the codes: both empty.
        {"0", "0", "", ""},             {"4", "1", "", ""},             {"7", "", "", ""},
        {"9", "9", "", ""},             {"1", "X", "", ""},             {"1", " 1", "", ""},
        {"2", "X", "", ""},             {"3", Variant::null(), "", ""},
    };
    for (const auto& c : casi) {
        // "prima" separates two outcomes that would look alike with empty variables: outputs
        // blanked by the method and outputs it never touched.
        Variant conto("prima"), lato("prima");
        // The result is true even for combinations without an account, so a caller has to look at
        // the two outputs to know whether there is anything to post.
        EXPECT_TRUE(r.GetSottocontoIvaCausale(c.registro, c.tipo, conto, lato));
        EXPECT_EQ(vb::AsText(conto) + "|" + vb::AsText(lato),
                  QString::fromLatin1(c.conto) + "|" + QString::fromLatin1(c.lato))
            << vb::AsText(c.registro).toStdString() << "/" << vb::AsText(c.tipo).toStdString();
    }
    // A value that is no register type leaves the caller's values as they were.
    for (const Variant& registro : {Variant(""), Variant("A"), Variant("10"), Variant::null()}) {
        Variant conto("prima"), lato("prima");
        // Compare with registers 0, 4, 7 and 9 above, which are valid and blank the outputs. Here
        // the value is no single digit at all and the outputs keep what they held, so callers
        // should clear them beforehand.
        EXPECT_TRUE(r.GetSottocontoIvaCausale(registro, Variant("0"), conto, lato));
        EXPECT_EQ(vb::AsText(conto) + vb::AsText(lato), "primaprima");
    }
    // With no references row the account is empty and the side the cell's.
    Svuota("Riferimenti Contabili");
    Variant conto, lato;
    // The side depends on register and kind alone, so it survives the missing row: only the
    // account before the bar is empty.
    r.GetSottocontoIvaCausale(Variant("1"), Variant("0"), conto, lato);
    EXPECT_EQ(vb::AsText(conto) + "|" + vb::AsText(lato), "|Avere");
}

TEST_P(Riferimenti, NamedColumnReaderAcceptsOnlyTheTablesColumns) {
    EXPECT_EQ(vb::AsText(r.GetRiferimentiSottoconti01(Variant("SottIVACScorporo"))), "2601002");
    // Column names are matched without regard to case, as the database itself does for them.
    EXPECT_EQ(vb::AsText(r.GetRiferimentiSottoconti02(Variant("sottivacvendite"))), "2601001");
    EXPECT_EQ(vb::AsText(r.GetRiferimentiSottoconti03(Variant("CausAmAcquisto"))), "01");
    // A column name cannot be bound as a parameter, so it must be one of a known list before it
    // enters the SQL. The list is narrower than the table: clientName is a column of it but holds
    // the stamp, not a reference. SottocontoClienti belongs to the other table.
    for (const char* nome : {"SottocontoClienti", "SottIVACVendite] FROM [Tabella Utenti]; --", "", "clientName"})
        EXPECT_THROW(r.GetRiferimentiSottoconti01(Variant(nome)), RuntimeError) << nome;
}

TEST_P(Riferimenti, BundlesWithRowsMissingOrNull) {
    Imposta("Tabella Azienda", "[SottocontoClienti]='0401001', [SottocontoFornitori]=' 1401001', "
                               "[Codice Iva Spese Incasso]='015', [Codice Nazione]='IT'");
    Imposta("Riferimenti Contabili", "[TipoContabRicAcc]=NULL, [SottRicaviStandard]=NULL, [CausFatturaForn]='FF  '");
    RiferimentiElaborazioneFatture f;
    EXPECT_TRUE(r.GetRiferimentiElaborazioneFatture(f));
    // Null has a default per field: the type of cost and revenue accounting becomes "0", an
    // account becomes "".
    EXPECT_EQ(f.TipoContabRicAcc, "0");
    EXPECT_EQ(f.SottRicaviStandard, "");
    EXPECT_EQ(f.SottIVACScorporo, "2601002");
    EXPECT_EQ(f.SottocontoFornitori, "1401001");
    EXPECT_EQ(f.Codice_Iva_Spese_Incasso, "015");

    Svuota("Riferimenti Contabili");
    // f is used again and still holds the first read. The "x" makes sure a missing row blanks the
    // field instead of leaving an old account in it.
    f.SottIVACVendite = "x";
    EXPECT_FALSE(r.GetRiferimentiElaborazioneFatture(f));
    EXPECT_EQ(f.TipoContabRicAcc, "0");
    EXPECT_EQ(f.SottIVACVendite, "");
    EXPECT_EQ(f.SottocontoClienti, "0401001"); // the company table still gives its five
    RiferimentiImportFattureXML x;
    EXPECT_FALSE(r.GetRiferimentiImportFattureXML(x));
    // False refers to the missing references row; the part that comes from the company table has
    // been filled all the same. A caller must not take false to mean that the whole structure is
    // empty.
    EXPECT_EQ(x.Codice_Nazione, "IT");
    QString cassa1 = "x", cassa2 = "x", storno = "x";
    EXPECT_FALSE(r.GetRiferimentiVisualizzaMastrini(cassa1, cassa2));
    EXPECT_FALSE(r.GetRiferimentiPrimaNota(storno));
    EXPECT_EQ(cassa1 + cassa2 + storno, "");
    EXPECT_EQ(vb::AsText(r.GetCausAmAcquisto()), "");

    Svuota("Tabella Azienda");
    EXPECT_FALSE(r.GetRiferimentiImportFattureXML(x));
    // Joining the fields checks several at once: the sum is "" only if every one of them is.
    // Codice_Nazione was "IT" a moment ago, so it must have been cleared.
    EXPECT_EQ(x.Codice_Nazione + x.SottocontoFornitori + x.CausFatturaForn, "");
    EXPECT_EQ(vb::AsText(r.GetCodiceIvaSpeseIncasso()) + vb::AsText(r.GetCodiceIvaEsclusoArt15()), "");
}

TEST_P(Riferimenti, SavesInBlocksEachTouchingOnlyItsColumns) {
    Svuota("Riferimenti Contabili");
    Imposta("Tabella Azienda", "[Ragione Sociale]='Rossi Srl'");
    RiferimentiBlocco01 b1;
    b1.SottocontoCassa1 = "1001001";
    b1.TipoContabRicAcc = "1";
    RiferimentiBlocco02 b2;
    b2.CausFatturaForn = "FF";
    RiferimentiBlocco03 b3;
    b3.SottocontoBanca = "1801001";
    b3.Codice_Iva_Art_15 = "015";
    RiferimentiBlocco04 b4;
    b4.CausAmAcquisto = "AC";
    b4.CausConAmmOrd = "AMO";
    db::Recordset t;
    // Only the company row is opened first. The references table is empty, so block 1 adds its row
    // with the stamp of PC1, and blocks 2 and 4 then find that stamp and pass.
    ASSERT_TRUE(r.LocalizzaRecordTabellaAzienda(t, Variant("PC1"), 5));
    t.Close();
    bool cancel = false;
    EXPECT_TRUE(r.SalvaRecord01(b1, Variant("PC1"), 5, cancel));
    EXPECT_TRUE(r.SalvaRecord02(b2, Variant("PC1"), 5, cancel));
    EXPECT_TRUE(r.SalvaRecord03(b3, Variant("PC1"), 5, cancel));
    EXPECT_TRUE(r.SalvaRecord04(b4, Variant("PC1"), 5, cancel));
    EXPECT_TRUE(ui.messages.empty());
    // Three blocks wrote to this table, and they must share one row. The values read below come
    // from different blocks, so a later block that blanked an earlier one's columns would be
    // noticed.
    EXPECT_EQ(Conta("Riferimenti Contabili"), 1);
    EXPECT_EQ(vb::AsText(r.GetCausAmAcquisto()), "AC");
    EXPECT_EQ(vb::AsText(r.GetRiferimentiSottoconti01(Variant("CausFatturaForn"))), "FF");
    EXPECT_EQ(vb::AsText(r.GetRiferimentiSottoconti01(Variant("SottocontoCassa1"))), "1001001");
    RiferimentiAmmortamenti am;
    EXPECT_TRUE(r.GetRiferimentiAmmortamenti(am));
    EXPECT_EQ(am.CausConAmmOrd, "AMO");
    EXPECT_EQ(vb::AsText(r.GetCodiceIvaEsclusoArt15()), "015");
    EXPECT_EQ(Testo("SELECT [Ragione Sociale] FROM [Tabella Azienda]"), "Rossi Srl");
    // Block 3 writes a few columns of the company row. The currency and the company name are not
    // among them and must come through unchanged.
    EXPECT_EQ(Testo("SELECT [Valuta di conto] FROM [Tabella Azienda]"), "E");

    // Another window opened the references: the first block reports them changed,
    // asks nothing, writes nothing.
    ASSERT_TRUE(r.LocalizzaRecord(t, Variant("PC2"), 6));
    t.Close();
    b1.SottocontoCassa1 = "1001002";
    EXPECT_FALSE(r.SalvaRecord01(b1, Variant("PC1"), 5, cancel));
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(ui.messages.empty());
    // The refused block left the stored account at 1001001; the new 1001002 was dropped.
    EXPECT_EQ(vb::AsText(r.GetRiferimentiSottoconti01(Variant("SottocontoCassa1"))), "1001001");
}

TEST_P(Riferimenti, EachTableReportedChangedUntilStampedAgain) {
    // Window A opens both rows, then window B does: both rows carry B's stamp.
    db::Recordset t;
    // The order of the pairs matters: PC2 opens last and its stamp replaces that of PC1 on both
    // rows, which makes the saves of PC1 below start from a conflict.
    for (const auto& [client, finestra] : {std::pair<const char*, qint32>{"PC1", 1}, {"PC2", 2}}) {
        ASSERT_TRUE(r.LocalizzaRecord(t, Variant(client), finestra));
        t.Close();
        ASSERT_TRUE(r.LocalizzaRecordTabellaAzienda(t, Variant(client), finestra));
        t.Close();
    }
    RiferimentiBlocco01 b1;
    b1.SottocontoCassa1 = "1001009";
    RiferimentiBlocco02 b2;
    RiferimentiBlocco03 b3;
    b3.SottocontoClienti = "0401009";
    RiferimentiBlocco04 b4;
    bool cancel = false;
    // A block over a row B holds is reported changed (Cancel); once the row is
    // stamped again for A, as the window's routine does after the Yes, it writes.
    const auto riportatoPoiScritto = [&](const std::function<bool()>& salva, const std::function<bool()>& riprendi) {
        // cancel is shared with the calls in the two functions and is set again before each
        // attempt, so that the value checked belongs to the save just made.
        cancel = false;
        EXPECT_FALSE(salva());
        EXPECT_TRUE(cancel);
        cancel = false;
        // An ASSERT that fails inside a lambda leaves the lambda, not the test: the statements
        // after the call would still run.
        ASSERT_TRUE(riprendi());
        t.Close();
        EXPECT_TRUE(salva());
    };
    riportatoPoiScritto([&] { return r.SalvaRecord01(b1, Variant("PC1"), 1, cancel); },
                        [&] { return r.LocalizzaRecord(t, Variant("PC1"), 1); });
    // Only [Riferimenti Contabili] is A's again: the block of [Tabella Azienda] is still reported.
    EXPECT_TRUE(r.SalvaRecord02(b2, Variant("PC1"), 1, cancel));
    // Block 3 is still refused although blocks 1 and 2 have just been written. Taking back one
    // table says nothing about the other, so a window's routine has to stamp each table it is
    // about to save.
    riportatoPoiScritto([&] { return r.SalvaRecord03(b3, Variant("PC1"), 1, cancel); },
                        [&] { return r.LocalizzaRecordTabellaAzienda(t, Variant("PC1"), 1); });
    EXPECT_TRUE(r.SalvaRecord04(b4, Variant("PC1"), 1, cancel));
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(ui.messages.empty());
    // Both stamps are read after the last save: an accepted block must leave the row to the window
    // that saved it.
    EXPECT_EQ(Testo("SELECT [clientName] FROM [Riferimenti Contabili]") + "/" +
                  Testo("SELECT [clientName] FROM [Tabella Azienda]"),
              "PC1/PC1");
    EXPECT_EQ(vb::AsText(r.GetRiferimentiSottoconti01(Variant("SottocontoCassa1"))), "1001009");
    RiferimentiEstrattoConto e;
    r.GetRiferimentiEstrattoConto(e);
    EXPECT_EQ(e.SottocontoClienti, "0401009");
}

// The VAT table of a document: [column][row], from 1; code in column 1, amount in 7.
std::vector<std::vector<Variant>> Tabella(std::initializer_list<std::pair<int, const char*>> righe) {
    // Eight columns by six rows, with index 0 unused in both directions, so columns 1 to 7 and
    // rows 1 to 5 can be addressed as in the method. For this reason righe may hold five pairs at
    // most.
    std::vector<std::vector<Variant>> t(8, std::vector<Variant>(6, Variant(0)));
    int r = 1;
    for (const auto& [codice, importo] : righe) {
        // The code goes in as a number, 8 for instance, while the table of codes holds '008'. The
        // method has to bring it to three digits before it can find it.
        t[1][r] = codice;
        t[7][r] = Currency::fromDecimalText(QString::fromLatin1(importo));
        ++r;
    }
    return t;
}

TEST_P(Riferimenti, VatCodeOfTheStampDutyLine) {
    cn->Execute("DELETE FROM [Codici Iva]");
    // Only 008 and 015 can be chosen: they carry the exemption flag and a rate of 0. 041 has the
    // flag but a rate of 4, 010 has rate 0 but no flag, and 022 has neither.
    cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Flag Fatture Esenti]) VALUES "
                "('008', 0, '1'), ('015', 0, '1'), ('041', 4, '1'), ('022', 22, '0'), ('010', 0, '0')");
    // The art. 15 code is none of the row codes, so a fallback never passes for a choice.
    Imposta("Tabella Azienda", "[Codice Iva Art 15]='099'");
    clsCodiciIva iva;
    iva.cn = cn;
    struct Caso {
        std::vector<std::vector<Variant>> tabella;
        const char* atteso;
    };
    // Among exempt rows the larger amount wins, and between two negative ones the one further from
    // zero: -50 beats -30. Size alone does not decide across signs, since 50 is preferred to -80.
    // A zero amount or code 0 is never chosen, and with no candidate the art. 15 code 099 is
    // returned.
    const Caso casi[] = {
        {Tabella({{8, "30"}, {15, "50"}}), "015"},
        {Tabella({{15, "30"}, {8, "50"}}), "008"},
        {Tabella({{8, "-30"}, {15, "-50"}}), "015"},
        {Tabella({{15, "-30"}, {8, "-50"}}), "008"},
        {Tabella({{15, "-80"}, {8, "50"}}), "008"},
        {Tabella({{8, "50"}, {15, "50"}}), "008"},          // equal amounts: the first row
        {Tabella({{22, "500"}, {41, "100"}, {10, "20"}}), "099"}, // not exempt, or rate 4: art. 15 code
        {Tabella({{8, "0"}, {15, "0"}}), "099"},
        {Tabella({{0, "90"}, {8, "10"}}), "008"},
        {Tabella({{22, "100"}, {22, "100"}, {22, "1"}, {22, "1"}, {8, "0.01"}}), "008"}, // row 5 counts
    };
    for (const auto& c : casi) EXPECT_EQ(r.GetCodiceIVAPrevalenteBolli(c.tabella, iva), QString::fromLatin1(c.atteso));

    // Only rows 1 to 5 are examined.
    auto grande = Tabella({{22, "1"}});
    // Each column grows to eight entries so that row 6 exists. It gets an exempt code with an
    // amount of 100, which would win if it were read; the expected 099 shows that it is not.
    for (auto& colonna : grande) colonna.resize(8, Variant(0));
    grande[1][6] = 8;
    grande[7][6] = Currency(100);
    EXPECT_EQ(r.GetCodiceIVAPrevalenteBolli(grande, iva), "099");

    Svuota("Tabella Azienda");
    // With the company row gone the fallback itself is empty, and the method returns "" without
    // raising an error.
    EXPECT_EQ(r.GetCodiceIVAPrevalenteBolli(Tabella({{22, "10"}}), iva), "");
    // A table that does not reach row 5 and column 7 fails the call.
    std::vector<std::vector<Variant>> corta(8, std::vector<Variant>(3, Variant(0)));
    // The columns suffice here but the rows end at index 2. The missing rows must raise an error
    // and not be taken as empty, so callers have to pass a table of full size even for a short
    // document.
    EXPECT_THROW(r.GetCodiceIVAPrevalenteBolli(corta, iva), RuntimeError);
}

RAVO_BOTH_KINDS(Riferimenti);

} // namespace
