// Page numbering of the fiscal books: proposals for a book without a row, the
// stored heading and page, the store after a final print and the resets.
#include "SetupFixture.h"
#include "setup/clsNumerazioneFogli.h"

using namespace ravo;
using ravo::test::SetupDb;

namespace {

// Each test starts from a company with known fiscal data, asks for the heading and first page of a
// book, stores pages and asks again. With no row in Numerazione Fogli the proposal is built from
// the two company tables and starts at page 1; once a row exists, its own heading and number are
// returned. SalvaUltimoNumero stands for the final print and SalvaRecord for the screen, and both
// write to the same rows. The tests rely on the order of these calls, as a stored row changes
// later proposals.
class Fogli : public SetupDb {
protected:
    clsNumerazioneFogli f;
    void SetUp() override {
        SetupDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        f.cn = cn;
        // These columns hold the data used for a natural person: the fiscal code and the address
        // of this table. The VAT number serves the other kinds.
        Imposta("Tabella Azienda", "[Ragione Sociale]='Rossi Srl', [Partita Iva]='01234567890', "
                                   "[Codice Fiscale]='RSSMRA70C05F205X', [Indirizzo]='Via Roma 1', [Cap]='20100', "
                                   "[Citta]='Milano', [Provincia]='MI'");
        // Kind 0 selects the registered office, whose address is in this second table. The blanks
        // around the street are deliberate: the proposed address must come out trimmed.
        Imposta("Tabella Azienda Ravo", "[IndPersonaFisica]=0, [IndirizzoSedeLegale]=' Corso Italia 5 ', "
                                        "[CapSedeLegale]='20122', [LocalitaSedeLegale]='Milano', "
                                        "[ProvinciaSedeLegale]='MI'");
    }
    struct Dati {
        Variant azienda, partitaIva, descrizione, indirizzo, sede, daNumero;
    };
    // Gives the one year for both year arguments and asks as PC1, window 1. Each call fills a
    // fresh Dati, so a value from an earlier proposal cannot pass for a new one.
    Dati Automatica(const char* tipo, const char* registro, const char* numero, const char* anno) {
        Dati d;
        f.GetDatiNumerazioneAutomatica(Variant(tipo), Variant(registro), Variant(numero), Variant(anno), Variant(anno),
                                       d.azienda, d.partitaIva, d.descrizione, d.indirizzo, d.sede, d.daNumero,
                                       Variant("PC1"), 1);
        return d;
    }
};

// The register kind matters only for print type R. Type L gives the same title with or without it,
// and the types without a title give an Empty value.
TEST_P(Fogli, ProposedTitles) {
    const std::tuple<const char*, const char*, const char*> casi[] = {
        {"R", "V", "REGISTRO IVA VENDITE"},
        {"R", "A", "REGISTRO IVA ACQUISTI"},
        {"R", "E", "REGISTRO IVA CORRISPETTIVI IN VENTILAZIONE"},
        {"R", "C", "REGISTRO IVA CORRISPETTIVI IN SCORPORO"},
        {"R", "S", "REGISTRO IVA IN SOSPENSIONE"},
        {"R", "X", ""},
        {"L", "", "REGISTRO RIEPILOGATIVO LIQUIDAZIONE IVA"},
        {"L", "V", "REGISTRO RIEPILOGATIVO LIQUIDAZIONE IVA"},
        {"G", "", "LIBRO GIORNALE"},
        {"B", "", ""},
        {"Z", "", ""},
    };
    for (const auto& [tipo, registro, titolo] : casi) {
        const Variant v = f.GetDescrizioneRegistroProposta(Variant(tipo), Variant(registro));
        EXPECT_EQ(vb::AsText(v), QString::fromLatin1(titolo)) << tipo << registro;
        // Runs for the cases whose expected title is empty. AsText alone cannot tell an Empty
        // Variant from an empty string, so the type is checked as well.
        if (!*titolo) {
            EXPECT_TRUE(v.isEmpty());
        }
    }
}

// Follows one register through its life: a proposal with no row, the row created by a final print,
// the next proposal read from that row, and a second print that updates it.
TEST_P(Fogli, NoRowThenFinalPrintThenNextPrint) {
    const auto prima = Automatica("R", "V", "01", "2024");
    EXPECT_EQ(vb::AsText(prima.daNumero), "1");
    EXPECT_EQ(vb::AsText(prima.descrizione), "REGISTRO IVA VENDITE");
    EXPECT_EQ(vb::AsText(prima.azienda), "Rossi Srl");
    EXPECT_EQ(vb::AsText(prima.partitaIva), "01234567890");
    EXPECT_EQ(vb::AsText(prima.sede), "0");
    EXPECT_EQ(vb::AsText(prima.indirizzo), "Corso Italia 5 20122 Milano MI");
    // Asking for a proposal must not create the row; only the store after the print does.
    EXPECT_EQ(Conta("Numerazione Fogli"), 0);

    EXPECT_TRUE(f.SalvaUltimoNumero(Variant("R"), Variant("V"), Variant("01"), Variant("2024"), Variant("2024"),
                                    Variant(13), Variant("PC1"), 1));
    EXPECT_EQ(Testo("SELECT [IndZero] FROM [Numerazione Fogli]"), "0");
    // The stored heading wins over the company data of later.
    Imposta("Tabella Azienda", "[Ragione Sociale]='Rossi Spa'");
    const auto dopo = Automatica("R", "V", "01", "2024");
    // The number handed to SalvaUltimoNumero comes back unchanged: 13 is proposed as 13, not 14. A
    // caller must therefore store the number the next print is to start from.
    EXPECT_EQ(dopo.daNumero.toLong(), 13);
    EXPECT_EQ(vb::AsText(dopo.azienda), "Rossi Srl");
    // Another year, another register: page 1 again.
    EXPECT_EQ(vb::AsText(Automatica("R", "V", "01", "2025").daNumero), "1");
    // Year and register number are both part of the key, so neither request finds the row stored
    // for register 01 of 2024.
    EXPECT_EQ(vb::AsText(Automatica("R", "V", "02", "2024").daNumero), "1");

    // The row was written by PC1, window 1, and another workstation may still store its page. This
    // store does not refuse a row for its holder, as SalvaRecord does further down.
    EXPECT_TRUE(f.SalvaUltimoNumero(Variant("R"), Variant("V"), Variant("01"), Variant("2024"), Variant("2024"),
                                    Variant(20), Variant("PC2"), 2));
    EXPECT_EQ(Automatica("R", "V", "01", "2024").daNumero.toLong(), 20);
    EXPECT_EQ(Conta("Numerazione Fogli"), 1);
    EXPECT_TRUE(ui.messages.empty());
}

// IndPersonaFisica decides the source of the fiscal data: 1 takes the fiscal code and the company
// address, 0 the VAT number and the registered office, and any other value the VAT number with no
// address.
TEST_P(Fogli, NaturalPersonAndMissingCompanyRows) {
    Imposta("Tabella Azienda Ravo", "[IndPersonaFisica]=1");
    Variant azienda, piva, sede, indirizzo;
    EXPECT_TRUE(f.GetDatiFiscaliProposti(azienda, piva, sede, indirizzo).toBool());
    EXPECT_EQ(vb::AsText(piva), "RSSMRA70C05F205X");
    EXPECT_EQ(vb::AsText(sede), "1");
    EXPECT_EQ(vb::AsText(indirizzo), "Via Roma 1 20100 Milano MI");

    // Any other kind leaves the caller's address and kind as they were.
    Imposta("Tabella Azienda Ravo", "[IndPersonaFisica]=2");
    // Preset because the call does not assign these two outputs for kind 2. A caller that reuses
    // variables would keep the address of an earlier call.
    sede = "prima";
    indirizzo = "prima";
    f.GetDatiFiscaliProposti(azienda, piva, sede, indirizzo);
    EXPECT_EQ(vb::AsText(piva), "01234567890");
    EXPECT_EQ(vb::AsText(sede) + vb::AsText(indirizzo), "primaprima");
    // A book first stored then has no kind or address.
    EXPECT_TRUE(f.SalvaUltimoNumero(Variant("B"), Variant(""), Variant(""), Variant("2024"), Variant("2024"),
                                    Variant(4), Variant("PC1"), 1));
    EXPECT_TRUE(Leggi("SELECT [IndSede] FROM [Numerazione Fogli]").isNull());
    // Type B has no proposed title, and the missing title is stored as Null, not as empty text.
    EXPECT_TRUE(Leggi("SELECT [Descrizione] FROM [Numerazione Fogli]").isNull());

    // A missing row counts as kind 0. The address is four parts joined by single blanks, so four
    // empty parts leave exactly three blanks.
    Svuota("Tabella Azienda Ravo");
    f.GetDatiFiscaliProposti(azienda, piva, sede, indirizzo);
    EXPECT_EQ(vb::AsText(sede), "0");
    EXPECT_EQ(vb::AsText(indirizzo), "   ");
    Svuota("Tabella Azienda");
    f.GetDatiFiscaliProposti(azienda, piva, sede, indirizzo);
    EXPECT_EQ(vb::AsText(azienda) + vb::AsText(piva), "");
}

// One record is reused with its key fields changed between saves, so each of the first four saves
// adds a row of its own: G, R with A and 0'1, L with 01, and B with 01.
TEST_P(Fogli, ScreenSaveApostrophesAndResets) {
    DatiNumerazioneFogli d{"G", "", "", "2024", "2024", 101, "L'Aquila Srl", "01234567890", "LIBRO GIORNALE", "0",
                           "0", "Via dell'Arco 1", "0"};
    bool cancel = false;
    EXPECT_TRUE(f.SalvaRecord(d, Variant("PC1"), 1, cancel));
    d.TipoStampa = "R";
    d.TipoRegistro = "A";
    d.NumeroRegistro = "0'1";
    EXPECT_TRUE(f.SalvaRecord(d, Variant("PC1"), 1, cancel));
    d.TipoStampa = "L";
    d.TipoRegistro = "";
    d.NumeroRegistro = "01";
    EXPECT_TRUE(f.SalvaRecord(d, Variant("PC1"), 1, cancel));
    d.TipoStampa = "B";
    EXPECT_TRUE(f.SalvaRecord(d, Variant("PC1"), 1, cancel));
    EXPECT_EQ(Conta("Numerazione Fogli"), 4);
    EXPECT_EQ(Automatica("R", "A", "0'1", "2024").daNumero.toLong(), 101);
    EXPECT_EQ(vb::AsText(Automatica("R", "A", "0'1", "2024").azienda), "L'Aquila Srl");

    // The print stamped the row; the save of the screen that opened it earlier is
    // reported changed, never asked about.
    db::Recordset t;
    // Opening the row stamps it with PC3, window 3. Without this step the later refusal could not
    // be put down to the print, which stamps the row again as PC1, window 1.
    ASSERT_TRUE(f.LocalizzaRecord(t, Variant("G"), Variant(""), Variant(""), Variant("2024"), Variant("2024"),
                                  Variant("PC3"), 3));
    t.Close();
    EXPECT_TRUE(f.SalvaUltimoNumero(Variant("G"), Variant(""), Variant(""), Variant("2024"), Variant("2024"),
                                    Variant(150), Variant("PC1"), 1));
    d.TipoStampa = "G";
    d.NumeroRegistro = "";
    // A page number unlike the stored 150 makes an unwanted write visible in the last check of
    // this step.
    d.Numero = 1;
    const size_t domande = ui.messages.size();
    EXPECT_FALSE(f.SalvaRecord(d, Variant("PC3"), 3, cancel));
    EXPECT_TRUE(cancel);
    EXPECT_EQ(ui.messages.size(), domande);
    EXPECT_EQ(Automatica("G", "", "", "2024").daNumero.toLong(), 150);

    // With an empty or unset print type the store returns True and writes nothing, so the count
    // stays at four.
    EXPECT_TRUE(f.SalvaUltimoNumero(Variant(""), Variant("V"), Variant("01"), Variant("2024"), Variant("2024"),
                                    Variant(9), Variant("PC1"), 1));
    EXPECT_TRUE(f.SalvaUltimoNumero(Variant(), Variant("V"), Variant("01"), Variant("2024"), Variant("2024"),
                                    Variant(9), Variant("PC1"), 1));
    EXPECT_EQ(Conta("Numerazione Fogli"), 4);
    // Deleting a book that has no row also counts as success.
    EXPECT_TRUE(f.CancellaRecord(Variant("R"), Variant("V"), Variant("09"), Variant("2024"), Variant("2024")));

    // The VAT reset removes two of the four books. The other two resets must take the remaining
    // ones, so that none is left at the end.
    EXPECT_TRUE(f.AzzeraNumerazioneFogliIVA().toBool());
    EXPECT_EQ(Conta("Numerazione Fogli"), 2);
    EXPECT_TRUE(f.AzzeraNumerazioneFogliRegistroCespiti().toBool());
    EXPECT_TRUE(f.AzzeraNumerazioneFogliLibroGiornale().toBool());
    EXPECT_EQ(Conta("Numerazione Fogli"), 0);
}

RAVO_BOTH_KINDS(Fogli);

} // namespace
