// Currencies, and through them the shared steps of every registry service: the
// ownership question, navigation, apostrophes, deletion and emptying.
#include "RegistryFixture.h"
#include "core/modFWRavo.h"
#include "registry/Anagrafica.h"
#include "registry/clsValute.h"

using namespace ravo;
using namespace ravo::test;

namespace {

// Currencies have a short key and few columns, which makes them a handy subject for behaviour that
// the other services share.
class Valute : public RegistryDb {
protected:
    clsValute v;
    void SetUp() override {
        RegistryDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        v.cn = cn;
    }
    // Symbol, rate, decimals and EMU flag are fixed, so the tests vary just code, description and
    // holder. The date is taken by value because SalvaRecord rewrites that argument; here the
    // change stays in the helper's copy. Its default is the date mask with nothing filled in.
    bool Salva(const char* codice, const char* descrizione, const Variant& clientID, qint32 hWnd, bool& cancel,
               bool noPrompt = false, Variant data = Variant("__/__/____")) {
        return v.SalvaRecord(Variant(codice), Variant(descrizione), Variant("$"), Variant(1.1), Variant(2),
                             Variant(false), data, clientID, hWnd, cancel, noPrompt);
    }
    // Gives the holder as name/number, for example PC-A/11. The number is cast so that it can be
    // joined to the text.
    QString Stamp(const char* codice) {
        return Testo("SELECT [clientName] || '/' || CAST([hWnd] AS TEXT) FROM [Valute] WHERE [Codice Valuta]=?",
                     {Variant(codice)});
    }
};

// Another holder's stamp is reported changed (False, Cancel), never asked about:
// the window's save routine asks.
TEST_P(Valute, AnotherHoldersStampReportedChanged) {
    // What happens to the row between its first save and the save by A that is being tested.
    enum Passo { Niente, AApre, BApre, BSalva };
    struct Caso {
        const char* nome;
        std::vector<Passo> prima;          // before A saves
        bool noPrompt;
        bool salvato;
    };
    // In the first case the stamp goes from PC0/9 to PC-A/11 and then to PC-B/22, so A's save no
    // longer matches and is refused. In the third, A is still the last to have opened the row and
    // may write.
    const Caso casi[] = {
        {"A then B opened: reported", {AApre, BApre}, false, false},
        {"B saved meanwhile: reported", {AApre, BSalva}, false, false},
        {"same window twice: written", {AApre}, false, true},
        {"NoPrompt: written over", {AApre, BApre}, true, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case starts from a single row, which also lets the queries below do without a
        // WHERE.
        cn->Execute("DELETE FROM [Valute]");
        ui.messages.clear();
        bool cancel = false;
        // Saved by a third holder, so neither A nor B owns the row until one of them opens or
        // saves it.
        ASSERT_TRUE(Salva("USD", "Dollaro", Variant("PC0"), 9, cancel));
        // Two recordsets, so that A's is still open when B opens the same row, as with two
        // windows.
        db::Recordset ta, tb;
        for (Passo p : c.prima) {
            if (p == AApre) { ASSERT_TRUE(v.LocalizzaRecord(ta, Variant("USD"), Variant("PC-A"), 11)); }
            if (p == BApre) { ASSERT_TRUE(v.LocalizzaRecord(tb, Variant("USD"), Variant("PC-B"), 22)); }
            // B's own routine confirmed over A's stamp.
            if (p == BSalva) { ASSERT_TRUE(Salva("USD", "Dollaro di B", Variant("PC-B"), 22, cancel, true)); }
        }
        // Taken after the steps, because the text that a refusal must preserve is Dollaro in the
        // first case and Dollaro di B in the second.
        const QString prima = Testo("SELECT [Descrizione valuta] FROM [Valute]");
        cancel = false;
        EXPECT_EQ(Salva("USD", "Dollaro di A", Variant("PC-A"), 11, cancel, c.noPrompt), c.salvato);
        // Cancel is the exact opposite of the result: a refusal sets it and a successful save
        // leaves it False.
        EXPECT_EQ(cancel, !c.salvato);
        EXPECT_TRUE(ui.messages.empty());
        if (c.salvato) {
            EXPECT_EQ(Testo("SELECT [Descrizione valuta] FROM [Valute]"), "Dollaro di A");
            EXPECT_EQ(Stamp("USD"), "PC-A/11");
        } else {
            EXPECT_EQ(Testo("SELECT [Descrizione valuta] FROM [Valute]"), prima);
            // In both refused cases B was the last to touch the row, and the refused save must not
            // change that.
            EXPECT_EQ(Stamp("USD"), "PC-B/22");
        }
        // Once saved by A, A saves again as the row's holder.
        if (c.salvato) {
            // Without NoPrompt this time: after an overwrite the stamp is A's own, so a normal
            // save passes.
            EXPECT_TRUE(Salva("USD", "Dollaro", Variant("PC-A"), 11, cancel));
            EXPECT_TRUE(ui.messages.empty());
        }
    }
    // A new code: inserted with the saver's pair, no question.
    ui.messages.clear();
    bool cancel = false;
    EXPECT_TRUE(Salva("N'Z", "Nuova", Variant("PC-C"), 33, cancel));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Stamp("N'Z"), "PC-C/33");
}

TEST_P(Valute, OpeningStampsAtOnce) {
    bool cancel = false;
    ASSERT_TRUE(Salva("CHF", "Franco", Variant("PC0"), 1, cancel));
    db::Recordset t;
    // A missing code gives False, yet the recordset is left open and at its end, so the caller can
    // test Eof.
    EXPECT_FALSE(v.LocalizzaRecord(t, Variant("XXX"), Variant("PC1"), 5));
    EXPECT_TRUE(t.IsOpen());
    EXPECT_TRUE(t.Eof());
    EXPECT_TRUE(v.LocalizzaRecord(t, Variant("CHF"), Variant("PC1"), 5));
    // The recordset still stands on the row after the stamp was written.
    EXPECT_EQ(T(t.Fields("Descrizione valuta").Value()), "Franco");
    EXPECT_EQ(Stamp("CHF"), "PC1/5") << "stored at once, before any save";
}

TEST_P(Valute, SaveNormalisesTheDateAndNullsReadAsDefaults) {
    bool cancel = false;
    Variant data("__/__/____");
    // Creates the row with an Empty date. The saves that follow come from the same holder, so they
    // update it without being refused.
    ASSERT_TRUE(Salva("GBP", "Sterlina", Variant("PC"), 1, cancel, false, Variant()));
    ASSERT_TRUE(v.SalvaRecord(Variant("GBP"), Variant("Sterlina"), Variant("£"), Variant(0.85), Variant(2), Variant(true),
                              data, Variant("PC"), 1, cancel));
    EXPECT_TRUE(data.isNull()) << "the caller's argument becomes Null";
    EXPECT_TRUE(Leggi("SELECT [Data cambio] FROM [Valute]").isNull());
    // Day 31 cannot be taken for a month, so a mix-up of day and month would not go unnoticed.
    data = Variant("31/12/2025");
    ASSERT_TRUE(v.SalvaRecord(Variant("GBP"), Variant("Sterlina"), Variant("£"), Variant(0.85), Variant(2), Variant(true),
                              data, Variant("PC"), 1, cancel));
    EXPECT_EQ(T(data), "31/12/2025");
    // Formatted before comparing, so the test does not depend on the form in which the column
    // returns a date.
    EXPECT_EQ(vb::Format(Leggi("SELECT [Data cambio] FROM [Valute]"), "dd/mm/yyyy"), "31/12/2025");
    EXPECT_TRUE(vb::CBool(Leggi("SELECT [Flag valuta EMU] FROM [Valute]")));

    // A row stored without rate, decimals, symbol and description.
    cn->Execute("INSERT INTO [Valute] ([Codice Valuta]) VALUES ('JPY')");
    // Description and symbol start as x to show that Null columns overwrite them with an empty
    // text.
    Variant d("x"), s("x"), cambio, dec;
    EXPECT_TRUE(v.GetParametriValuta(Variant("JPY"), Variant(), d, s, cambio, dec));
    EXPECT_EQ(T(d), "");
    EXPECT_EQ(T(s), "");
    EXPECT_EQ(vb::CDbl(cambio), 1.0) << "no default 0 on the rate: Null reads as 1";
    EXPECT_EQ(T(dec), "2");
    EXPECT_EQ(vb::CLng(v.GetDecimaliValuta(Variant("JPY"))), 2);
    // The two look-ups treat a Null symbol differently: GetParametriValuta gives an empty text for
    // this row, GetSimboloValuta gives EUR. For an unknown code GetSimboloValuta gives an empty
    // text.
    EXPECT_EQ(T(v.GetSimboloValuta(Variant("JPY"))), "EUR");
    EXPECT_EQ(T(v.GetSimboloValuta(Variant("ZZZ"))), "");
    EXPECT_EQ(T(v.GetDescrizioneValuta(Variant("JPY"))), "");

    EXPECT_TRUE(v.GetParametriValuta(Variant("GBP"), Variant(), d, s, cambio, dec));
    EXPECT_EQ(T(d) + "|" + T(s) + "|" + T(dec), "Sterlina|£|2");
    EXPECT_DOUBLE_EQ(vb::CDbl(cambio), 0.85);

    // All four start as x, because an unknown code must still set each of them: empty description
    // and symbol, rate 1 and decimals 2.
    d = s = cambio = dec = Variant("x");
    EXPECT_FALSE(v.GetParametriValuta(Variant("ZZZ"), Variant("01/01/2020"), d, s, cambio, dec));
    EXPECT_EQ(T(d) + "|" + T(s) + "|" + T(cambio) + "|" + T(dec), "||1|2");
    // For a missing row the decimals come back as the text 2, not as a number, so callers should
    // convert before calculating.
    EXPECT_TRUE(dec.isString());
}

TEST_P(Valute, FormatValuta) {
    // These settings are global, so the old values are kept and put back at the end; otherwise the
    // ones chosen here would reach other tests.
    const qint16 importi = modFWRavo::Decimali_importi, prezzi = modFWRavo::Decimali_prezzi_valuta_conto;
    // 2 and 4 differ so that the number of decimals in a result shows which setting was used:
    // 1.23456 becomes 1,23 with the first and 1,2346 with the second.
    modFWRavo::Decimali_importi = 2;
    modFWRavo::Decimali_prezzi_valuta_conto = 4;
    // Currencies with no decimals, with three, and with a Null count.
    cn->Execute("INSERT INTO [Valute] ([Codice Valuta], [Numero decimali valuta]) VALUES ('JPY', 0), ('KWD', 3)");
    cn->Execute("INSERT INTO [Valute] ([Codice Valuta], [Numero decimali valuta]) VALUES ('XNL', NULL)");
    struct Caso { Variant testo, valuta, prezzo; const char* atteso; };
    // An Empty Variant stands for an optional argument that was not given.
    const Variant omesso;
    // A named currency decides by its own decimals: 1234.56 in JPY gives 1.235 even when a price
    // is requested. Without a currency, True selects the price decimals, and False or nothing the
    // amount decimals. Any other value, such as 7 or x, gives no decimals, so 1.6 becomes 2. Text
    // that is not a number comes back unchanged.
    const Caso casi[] = {
        {Variant(1234.5), omesso, omesso, "1.234,50"},
        {Variant(1234.56), Variant("JPY"), omesso, "1.235"},
        {Variant(1234.56), Variant("JPY"), Variant(true), "1.235"},
        {Variant(0), omesso, omesso, "0,00"},
        {Variant(0.4), Variant("JPY"), omesso, "0"},
        {Variant(-1234567.8915), Variant("KWD"), omesso, "-1.234.567,892"},
        {Variant(12.5), Variant("XNL"), omesso, "12,50"},
        {Variant("1234,5"), omesso, omesso, "1.234,50"},
        {Variant(9876543210123.0), omesso, omesso, "9.876.543.210.123,00"},
        // Valuta blank: the account currency, as CampoTipoPrezzo says.
        {Variant(1.23456), Variant(""), omesso, "1,23"},
        {Variant(1.23456), Variant("   "), Variant(true), "1,2346"},
        {Variant(1.23456), Variant(""), Variant(false), "1,23"},
        {Variant(1.6), Variant(""), Variant(7), "2"},
        // Valuta omitted.
        {Variant(1.23456), omesso, Variant(true), "1,2346"},
        {Variant(1.23456), omesso, Variant(false), "1,23"},
        {Variant(1.6), omesso, Variant("x"), "2"},
        {Variant("abc"), omesso, omesso, "abc"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(T(v.FormatValuta(c.testo, c.valuta, c.prezzo)), c.atteso)
            << T(c.testo).toStdString() << " / " << T(c.valuta).toStdString() << " / " << T(c.prezzo).toStdString();
    EXPECT_EQ(vb::CLng(v.GetDecimaliValuta(Variant("ZZZ"))), 2) << "no row: the amount decimals";
    // The checks above are EXPECTs, which do not leave the test on failure, so these lines are
    // reached even after a mismatch.
    modFWRavo::Decimali_importi = importi;
    modFWRavo::Decimali_prezzi_valuta_conto = prezzi;
}

TEST_P(Valute, NavigationDeletionAndApostrophes) {
    bool cancel = false;
    // Saved unsorted; the navigation order is CHF, EUR, O'K, USD.
    for (const char* c : {"EUR", "CHF", "O'K", "USD"}) ASSERT_TRUE(Salva(c, c, Variant("PC"), 1, cancel));
    struct Passo { const char* da; bool successivo; bool trovato; const char* atteso; };
    // The start need not exist: D falls between CHF and EUR, so next gives EUR. Lower-case eur
    // counts as EUR, so next gives O'K and not EUR itself. At either end the result is False and
    // the code stays as it was.
    const Passo passi[] = {
        {"", true, true, "USD"},    {"   ", true, true, "USD"}, {"", false, true, "CHF"},
        {"CHF", true, true, "EUR"}, {"EUR", true, true, "O'K"}, {"O'K", true, true, "USD"},
        {"USD", true, false, "USD"}, {"O'K", false, true, "EUR"}, {"CHF", false, false, "CHF"},
        {"D", true, true, "EUR"},   {"eur", true, true, "O'K"},
    };
    for (const Passo& p : passi) {
        Variant codice(p.da);
        EXPECT_EQ(p.successivo ? v.RecordSuccessivo(codice) : v.RecordPrecedente(codice), p.trovato) << p.da;
        EXPECT_EQ(T(codice), p.atteso) << p.da << (p.successivo ? " next" : " previous");
    }
    Variant nullo = Variant::null();
    EXPECT_TRUE(v.RecordPrecedente(nullo)) << "a Null code is the empty code";
    EXPECT_EQ(T(nullo), "CHF");
    db::Recordset t;
    // Navigation takes Null as no current code and still finds a row; opening a Null code finds
    // none.
    EXPECT_FALSE(v.LocalizzaRecord(t, Variant::null(), Variant("PC"), 1));
    EXPECT_TRUE(v.LocalizzaRecord(t, Variant("O'K"), Variant("PC"), 1));
    t.Close();
    EXPECT_EQ(T(v.GetDescrizioneValuta(Variant("O'K"))), "O'K");
    EXPECT_TRUE(v.CancellaRecord(Variant("O'K")));
    EXPECT_FALSE(v.CancellaRecord(Variant("O'K")));
    // The quote belongs to the code being searched for. No currency has that code, so nothing is
    // deleted, and the count below confirms that the other three rows remain.
    EXPECT_FALSE(v.CancellaRecord(Variant("' OR 1=1 --")));
    EXPECT_EQ(Conta("Valute"), 3);
}

TEST_P(Valute, UnknownCodeWarnsOnlyWithCancel) {
    bool cancel = false;
    ASSERT_TRUE(Salva("EUR", "Euro", Variant("PC"), 1, cancel));
    // The same control serves all the calls, so the check that it is not highlighted must come
    // before the first unknown code.
    ControlloFinto c;
    // Empty or Null code: nothing, even with Cancel and a control.
    EXPECT_EQ(T(v.GetDescrizioneValuta(Variant(""), &cancel, &c)), "");
    EXPECT_EQ(T(v.GetDescrizioneValuta(Variant::null(), &cancel, &c)), "");
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(c.evidenziato());
    // Unknown code, control only: highlighted, no message.
    EXPECT_EQ(T(v.GetDescrizioneValuta(Variant("ZZZ"), nullptr, &c)), "");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(c.evidenziato());
    EXPECT_EQ(c.testo, "X1");
    // The selection covers both characters of X1: the text is kept and marked in full, ready to be
    // typed over.
    EXPECT_EQ(c.selezione, 2);
    // Unknown code with Cancel: the message under the class's title.
    EXPECT_EQ(T(v.GetDescrizioneValuta(Variant("ZZZ"), &cancel)), "");
    EXPECT_TRUE(cancel);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Codice inesistente.");
    EXPECT_EQ(ui.messages[0].title, "Valute");
    // One beep in total, so neither the empty codes nor the look-up without Cancel made a sound.
    EXPECT_EQ(ui.beeps, 1);
    // A known code never sets Cancel back to False.
    EXPECT_EQ(T(v.GetDescrizioneValuta(Variant("EUR"), &cancel)), "Euro");
    // The flag is only ever raised by the look-up, so a caller that reuses it has to clear it
    // first.
    EXPECT_TRUE(cancel);
}

TEST_P(Valute, EmptyingInsideACallersTransaction) {
    bool cancel = false;
    ASSERT_TRUE(Salva("EUR", "Euro", Variant("PC"), 1, cancel));
    // The emptying has to join this transaction and must not commit by itself, or the rollback at
    // the end could not bring the row back.
    cn->BeginTrans();
    EXPECT_TRUE(v.AzzeraValute());
    EXPECT_EQ(Conta("Valute"), 0);
    // A failing emptying gives False and leaves the caller's transaction usable.
    EXPECT_FALSE(registry::Azzera(cn, "Tabella che non esiste"));
    // A further query on the connection shows that it still answers after the failed statement,
    // and that the earlier emptying still holds.
    EXPECT_EQ(Conta("Valute"), 0);
    cn->RollbackTrans();
    // The rollback undoes the emptying, so the euro row is back.
    EXPECT_EQ(Conta("Valute"), 1);
}

TEST_P(Valute, ValueTheColumnCannotHoldWritesNothing) {
    bool cancel = false;
    ASSERT_TRUE(Salva("EUR", "Euro", Variant("PC"), 1, cancel));
    // A named variable is needed because SalvaRecord takes the date by reference and may change
    // it.
    Variant data;
    // The rate is a word, which a numeric column cannot hold. The error must reach the caller as a
    // RuntimeError, and the new description sent along with it must not be stored.
    EXPECT_THROW(v.SalvaRecord(Variant("EUR"), Variant("Altro"), Variant("€"), Variant("uno"), Variant(2),
                               Variant(false), data, Variant("PC"), 1, cancel),
                 RuntimeError);
    EXPECT_EQ(Testo("SELECT [Descrizione valuta] FROM [Valute]"), "Euro");
}

RAVO_BOTH_KINDS(Valute);

} // namespace
