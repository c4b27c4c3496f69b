// Company banks and virtual stamp duty: look-ups, navigation, the stamp counters
// and the screen's save of a bank with its counters.
#include "SetupFixture.h"
#include "core/modRavoServer.h"
#include "runtime/RuntimeError.h"
#include "core/tests/ControlloFinto.h"
#include "setup/clsBancheAzienda.h"

using namespace ravo;
using ravo::test::ControlloFinto;
using ravo::test::SetupDb;

namespace {

// Four banks are stored through SalvaRecord before each test, all with the same accounts, ABI
// code, IBAN, date and plafond, so they differ only in bank code, agency code and description. The
// tests then call the same clsBancheAzienda object and check its answers against direct SQL reads
// and against the messages collected in ui. Look-ups and navigation work on the seeded banks
// alone, while the counter tests build their own rows in Bolli Utilizzati. The calls within a test
// depend on each other, because each one starts from the rows and the cancel flag left by those
// before it.
DatiBancaAzienda Banca(const char* banca, const char* agenzia, const char* descrizione) {
    DatiBancaAzienda d;
    d.Codice_Banca = banca;
    d.Codice_Agenzia = agenzia;
    d.Descrizione = descrizione;
    d.Sottoconto_Banca_cc = "1801001";
    d.Sottoconto_Banca_sbf = "1801101";
    d.codice_ABI = "03069";
    d.IBAN = "IT60X0542811101000000123456";
    d.Data_autorizzazione = "15/02/2020";
    d.Plafond = "1.500,25";
    return d;
}

class Banche : public SetupDb {
protected:
    clsBancheAzienda b;
    // The base SetUp must run first because it provides cn. A fatal failure or a skip there only
    // returns from the base function, so it has to be tested here before cn is used.
    void SetUp() override {
        SetupDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        b.cn = cn;
        bool cancel = false;
        // The list is in key order, digits before the letter O, and the navigation test walks it
        // in that order. The last bank has an apostrophe in both codes and in its description, so
        // even the seeding fails if a value breaks the SQL.
        for (const auto& d : {Banca("03069", "00001", "Banca Uno"), Banca("03069", "00002", "Banca Uno bis"),
                              Banca("05428", "00010", "Banca Due"), Banca("O'B01", "0'1", "Banca dell'Isola")})
            ASSERT_TRUE(b.SalvaRecord(d, Variant("PC1"), 1, cancel));
    }
};

// Covers both outcomes of each kind of look-up: a found bank gives its stored value, and an
// unknown one gives empty text or False without an error.
TEST_P(Banche, LookUpsAndApostrophes) {
    EXPECT_EQ(vb::AsText(b.GetDescrizioneBanca(Variant("O'B01"), Variant("0'1"))), "Banca dell'Isola");
    EXPECT_EQ(vb::AsText(b.GetSottocontoBanca(Variant("03069"), Variant("00001"))), "1801001");
    EXPECT_EQ(vb::AsText(b.GetSottocontoBancaSBF(Variant("03069"), Variant("00001"))), "1801101");
    EXPECT_EQ(vb::AsText(b.GetSottocontoBanca(Variant("99999"), Variant("00001"))), "");
    // Starts with a value no bank has. After the hit it holds "Banca Due", so the empty text
    // expected after the miss shows that ExistCodice clears its output instead of leaving the
    // previous description.
    Variant descrizione("x");
    EXPECT_TRUE(b.ExistCodice(Variant("05428"), Variant("00010"), &descrizione));
    EXPECT_EQ(vb::AsText(descrizione), "Banca Due");
    EXPECT_FALSE(b.ExistCodice(Variant("05428"), Variant("00011"), &descrizione));
    EXPECT_EQ(vb::AsText(descrizione), "");
    // Banca passes the plafond as the text "1.500,25". Reading it back as 1500.25 shows that the
    // dot was taken as thousands separator and the comma as decimal separator.
    EXPECT_EQ(vb::CCur(Leggi("SELECT [Plafond] FROM [Banche Azienda] WHERE [Codice Agenzia]='00001'")),
              Currency::fromDecimalText("1500.25"));
    EXPECT_EQ(vb::Format(Leggi("SELECT [Data autorizzazione] FROM [Banche Azienda] WHERE [Codice Agenzia]='00001'"),
                         "dd/mm/yyyy"),
              "15/02/2020");

    Variant o[9];
    // Filling every output with "x" makes an output that the call skips visible. On a hit o[0]
    // must turn empty, since the seeded bank has nothing for it, and on a miss all nine must.
    for (auto& v : o) v = "x";
    EXPECT_TRUE(b.GetDatiBancaAziendaGenerazioneFlussi(Variant("03069"), Variant("00001"), o[0], o[1], o[2], o[3],
                                                       o[4], o[5], o[6], o[7], o[8]));
    EXPECT_EQ(vb::AsText(o[1]), "03069");
    EXPECT_EQ(vb::AsText(o[5]), "IT60X0542811101000000123456");
    EXPECT_EQ(vb::AsText(o[0]), "");
    for (auto& v : o) v = "x";
    EXPECT_FALSE(b.GetDatiBancaAziendaGenerazioneFlussi(Variant("1"), Variant("2"), o[0], o[1], o[2], o[3], o[4],
                                                        o[5], o[6], o[7], o[8]));
    for (const auto& v : o) EXPECT_EQ(vb::AsText(v), "");
}

// Cancel and the control are independent options of the look-up: passing Cancel brings the message
// and sets the flag, passing the control brings the highlight. Each is tried here without the
// other.
TEST_P(Banche, UnknownBankWarnsOnlyWhenAskedAndHighlights) {
    // Empty bank code: nothing at all.
    bool cancel = false;
    // The blanks around the text matter: the failed look-up below must leave "03069", trimmed, in
    // the control. The text differs from the code looked up, 99999, so it can only come from the
    // control itself.
    ControlloFinto c(" 03069 ");
    EXPECT_EQ(vb::AsText(b.GetDescrizioneBanca(Variant(""), Variant("00001"), &cancel, &c)), "");
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(c.colore, 0u);
    // Unknown code without Cancel: no warning, yet the control is highlighted.
    EXPECT_EQ(vb::AsText(b.GetDescrizioneBanca(Variant("99999"), Variant("00001"), nullptr, &c)), "");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(c.colore, modRavoServer::ColoreGiallo);
    EXPECT_TRUE(c.enabled);
    EXPECT_EQ(c.testo, "03069");
    // With Cancel: the warning titled with the table's label.
    EXPECT_EQ(vb::AsText(b.GetDescrizioneBanca(Variant("99999"), Variant("00001"), &cancel)), "");
    EXPECT_TRUE(cancel);
    // Exactly one message, because the two earlier calls in this test were checked to add none.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Codice inesistente.");
    EXPECT_EQ(ui.messages[0].title, "Banca Azienda");
}

// banca and agenzia are both input and output: each call reads the current key from them and
// overwrites them with the neighbour's. The steps therefore form one walk, and removing a call
// shifts the expectations after it.
TEST_P(Banche, NavigationInKeyOrder) {
    Variant banca(""), agenzia("");
    EXPECT_TRUE(b.RecordSuccessivo(banca, agenzia)); // no current bank: the last one
    EXPECT_EQ(vb::AsText(banca) + vb::AsText(agenzia), "O'B010'1");
    // At either end the call returns False and leaves the key where it was, so a screen can keep
    // showing the current bank.
    EXPECT_FALSE(b.RecordSuccessivo(banca, agenzia));
    EXPECT_EQ(vb::AsText(banca) + vb::AsText(agenzia), "O'B010'1");
    EXPECT_TRUE(b.RecordPrecedente(banca, agenzia));
    EXPECT_EQ(vb::AsText(banca) + "/" + vb::AsText(agenzia), "05428/00010");
    EXPECT_TRUE(b.RecordPrecedente(banca, agenzia));
    EXPECT_EQ(vb::AsText(banca) + "/" + vb::AsText(agenzia), "03069/00002");
    EXPECT_TRUE(b.RecordPrecedente(banca, agenzia));
    EXPECT_FALSE(b.RecordPrecedente(banca, agenzia));
    EXPECT_EQ(vb::AsText(banca) + "/" + vb::AsText(agenzia), "03069/00001");
    banca = " ";
    agenzia = "";
    EXPECT_TRUE(b.RecordPrecedente(banca, agenzia)); // blanks count as no bank: the first one
    EXPECT_EQ(vb::AsText(banca) + "/" + vb::AsText(agenzia), "03069/00001");
    EXPECT_TRUE(b.RecordSuccessivo(banca, agenzia));
    EXPECT_EQ(vb::AsText(banca) + "/" + vb::AsText(agenzia), "03069/00002");

    // Deleting a bank reports whether there was a row, so the second call gives False. Deleting
    // stamp counters gives True even here, where the bank has none.
    EXPECT_TRUE(b.CancellaRecord(Variant("03069"), Variant("00002")));
    EXPECT_FALSE(b.CancellaRecord(Variant("03069"), Variant("00002")));
    EXPECT_TRUE(b.CancellaRecordBolliUtilizzati(Variant("03069"), Variant("00002")));
}

// A counter is identified by bank, agency and stamp value, and saving adds to its quantity. The
// text "1,81" and the currency 1.81 must reach the same row: 10 + 5 = 15.
TEST_P(Banche, StampCountersAddUpAndSkipZeroValues) {
    bool cancel = false;
    const Variant banca("03069"), agenzia("00001");
    EXPECT_TRUE(b.SalvaRecordBolliUtilizzati(banca, agenzia, Variant("1,81"), Variant(10), Variant("PC1"), 1, cancel));
    EXPECT_TRUE(b.SalvaRecordBolliUtilizzati(banca, agenzia, Variant(Currency::fromDecimalText("1.81")), Variant(5),
                                             Variant("PC1"), 1, cancel));
    EXPECT_TRUE(b.SalvaRecordBolliUtilizzati(banca, agenzia, Variant(2), Variant(3), Variant("PC1"), 1, cancel));
    // An empty value and quantity are accepted and stored as a third row. The look-up below leaves
    // that row out and returns only the 1.81 and 2 counters.
    EXPECT_TRUE(b.SalvaRecordBolliUtilizzati(banca, agenzia, Variant(""), Variant(""), Variant("PC1"), 1, cancel));
    EXPECT_EQ(Conta("Bolli Utilizzati"), 3);
    db::Recordset t;
    ASSERT_TRUE(b.LocalizzaRecordBolliUtilizzati(t, banca, agenzia, Variant("PC1"), 1));
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(vb::CCur(t.Fields("Valore bollo").Value()), Currency::fromDecimalText("1.81"));
    EXPECT_EQ(t.Fields("Qta bollo").Value().toLong(), 15);
    t.Close();
    // A quantity that is no number fails on an existing row too, and the counter stays.
    EXPECT_THROW(b.SalvaRecordBolliUtilizzati(banca, agenzia, Variant("1,81"), Variant("tre"), Variant("PC1"), 1,
                                              cancel),
                 RuntimeError);
    // The query can return two rows, and the order by value puts the 1.81 counter first, which is
    // the one the failed save addressed.
    EXPECT_EQ(Testo("SELECT [Qta bollo] FROM [Bolli Utilizzati] WHERE [Valore bollo]<>0 ORDER BY [Valore bollo]"),
              "15");
    // The exception must not leave a transaction open, or the later saves would run inside it.
    EXPECT_EQ(cn->TransactionLevel(), 0);
    // A counter another window stamped is reported changed, not asked about, and stays.
    Imposta("Bolli Utilizzati", "[clientName] = 'ALTRO', [hWnd] = 7");
    ui.messages.clear();
    // Cancel is reset so that the True expected below can only come from this call.
    cancel = false;
    // Had the holder been ignored, the quantity would have become 16.
    EXPECT_FALSE(b.SalvaRecordBolliUtilizzati(banca, agenzia, Variant("1,81"), Variant(1), Variant("PC1"), 1, cancel));
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Testo("SELECT [Qta bollo] FROM [Bolli Utilizzati] WHERE [Valore bollo]<>0 ORDER BY [Valore bollo]"),
              "15");
    cancel = false;
    // A bank whose only rows have value 0 has none to show.
    EXPECT_TRUE(b.SalvaRecordBolliUtilizzati(Variant("05428"), Variant("00010"), Variant(0), Variant(1),
                                             Variant("PC1"), 1, cancel));
    EXPECT_FALSE(b.LocalizzaRecordBolliUtilizzati(t, Variant("05428"), Variant("00010"), Variant("PC1"), 1));
    t.Close();

    // This reset works on two tables: it deletes all the counters and sets the plafond of all
    // banks to zero. The four seeded banks added up to 6001.00 before it.
    EXPECT_TRUE(b.AzzeraProgressiviBolliVirtuali());
    EXPECT_EQ(Conta("Bolli Utilizzati"), 0);
    EXPECT_EQ(vb::CCur(Leggi("SELECT SUM([Plafond]) FROM [Banche Azienda]")), Currency());
}

// SalvaBolliUtilizzati replaces a bank's whole set of counters, unlike the single save above,
// which adds to them. The replacement must succeed or fail as one unit.
TEST_P(Banche, ScreenSaveOfCountersIsAllOrNothing) {
    bool cancel = false;
    const Variant banca("O'B01"), agenzia("0'1");
    ASSERT_TRUE(b.SalvaBolliUtilizzati(banca, agenzia, {{Variant(2), Variant(4)}, {Variant("1,81"), Variant(6)}},
                                       Variant("PC1"), 1, cancel));
    // Reads the table again at each call and gives "rows/total quantity". The first save has two
    // values with 4 + 6 stamps, hence "2/10".
    const auto stato = [&] {
        return Testo("SELECT COUNT(*) FROM [Bolli Utilizzati]") + "/" +
               Testo("SELECT SUM([Qta bollo]) FROM [Bolli Utilizzati]");
    };
    ASSERT_EQ(stato(), "2/10");
    // A line that cannot be stored fails the save: the old counters stay.
    EXPECT_THROW(b.SalvaBolliUtilizzati(banca, agenzia, {{Variant(2), Variant(1)}, {Variant(5), Variant("tre")}},
                                        Variant("PC1"), 1, cancel),
                 RuntimeError);
    // The first line of the failed list was valid and would have changed the total, so "2/10"
    // proves that it was undone along with the removal of the old counters.
    EXPECT_EQ(stato(), "2/10");
    EXPECT_EQ(cn->TransactionLevel(), 0);
    // The bank and its counters together: a failing bank row leaves both unchanged.
    auto d = Banca("O'B01", "0'1", "Banca dell'Isola rinnovata");
    // 31 February is no date, so the bank row cannot be stored although the counter list is valid.
    d.Data_autorizzazione = "31/02/2020";
    EXPECT_THROW(b.SalvaRecordConBolli(d, {{Variant(2), Variant(1)}}, Variant("PC1"), 1, cancel), RuntimeError);
    EXPECT_EQ(stato(), "2/10");
    EXPECT_EQ(vb::AsText(b.GetDescrizioneBanca(banca, agenzia)), "Banca dell'Isola");
    d.Data_autorizzazione = Variant::null();
    // Two lines with the same value merge into one row, 1 + 2 = 3, and the old 1.81 counter is
    // gone, hence "1/3". The null date shows that an authorisation date is optional.
    EXPECT_TRUE(b.SalvaRecordConBolli(d, {{Variant(2), Variant(1)}, {Variant(2), Variant(2)}}, Variant("PC1"), 1,
                                      cancel));
    EXPECT_EQ(stato(), "1/3");
    EXPECT_EQ(vb::AsText(b.GetDescrizioneBanca(banca, agenzia)), "Banca dell'Isola rinnovata");
    EXPECT_TRUE(ui.messages.empty());
}

RAVO_BOTH_KINDS(Banche);

} // namespace
