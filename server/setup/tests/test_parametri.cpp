// General and accounting parameters: run-time parameters, account groups,
// getters' defaults and the saves of the two single-row tables.
#include "SetupFixture.h"
#include "setup/clsParametriAzienda.h"
#include "core/clsDB.h"
#include "core/modFWRavo.h"
#include "runtime/RuntimeError.h"
#include <chrono>
#include <thread>

using namespace ravo;
using ravo::test::SetupDb;

namespace {

// Runs clsParametriAzienda against a database and checks what it reads from and saves to [Tabella
// Azienda] and [Parametri Ravo]. A test first shapes the row with Imposta, Svuota or plain SQL,
// then calls the class and compares the outputs, the stored columns and the messages gathered in
// ui. Saves depend on a stamp in the row, the clientName and hWnd left there by LocalizzaRecord: a
// save by a window that no longer holds the stamp returns false and sets cancel. Where the file
// kind and the server kind behave differently, isPostgres() picks the expectation.
struct Globali {
    // The starting values "x" and -1 match no expected result below, so an output the reader
    // forgets to set fails its comparison instead of passing by chance.
    QString valuta = "x", simbolo = "x", descrizione = "x", lire = "x", euro = "x";
    qint16 decImporti = -1, decCambi = -1, decQuantita = -1, decPrezzi = -1;
    double cambio = -1;
    bool esito = false;
    // The last three outputs share one type, so a swapped pair would still compile. Keep the order
    // of the arguments equal to the reader's parameters.
    void leggi(clsParametriAzienda& p) {
        esito = p.GetParametriGlobali(valuta, simbolo, descrizione, decImporti, lire, euro, cambio, decCambi,
                                      decQuantita, decPrezzi);
    }
};

class Parametri : public SetupDb {
protected:
    clsParametriAzienda p;
    void SetUp() override {
        SetupDb::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone. Without
        // this test the derived one would go on with a connection that may never have been opened.
        if (IsSkipped() || HasFatalFailure()) return;
        p.cn = cn;
    }
};

TEST_P(Parametri, GlobalsFromThePrototypeRow) {
    Globali g;
    g.leggi(p);
    EXPECT_TRUE(g.esito);
    // "E" can only come from the stored row: with the table empty the same output is "1", as the
    // next test shows. The currency code therefore tells a real read from a fallback.
    EXPECT_EQ(g.valuta, "E");
    EXPECT_EQ(g.simbolo, "EUR");
    EXPECT_EQ(g.descrizione, "EURO");
    EXPECT_EQ(g.decImporti, 2);
    EXPECT_EQ(g.lire, "16");
    EXPECT_EQ(g.euro, "06");
    EXPECT_DOUBLE_EQ(g.cambio, 1936.27);
    EXPECT_EQ(g.decCambi, 5);
    EXPECT_EQ(g.decQuantita, 3);
    EXPECT_EQ(g.decPrezzi, 5);
    EXPECT_TRUE(ui.messages.empty());
}

// Four states of the same table follow one another in one test, and the order matters because the
// last one drops the table. The return value is true just for the row of Nulls; a missing row, an
// unreadable value and a missing table all give false.
TEST_P(Parametri, GlobalsWithoutRowNullColumnsOrTable) {
    // No row: the euro defaults and false, silently.
    Svuota("Tabella Azienda");
    Globali g;
    g.leggi(p);
    EXPECT_FALSE(g.esito);
    EXPECT_EQ(QStringList({g.valuta, g.simbolo, g.descrizione, g.lire, g.euro}),
              QStringList({"1", "EUR", "EURO", "16", "06"}));
    EXPECT_EQ(std::vector<int>({g.decImporti, g.decCambi, g.decQuantita, g.decPrezzi}), std::vector<int>({2, 5, 3, 5}));
    EXPECT_DOUBLE_EQ(g.cambio, 1936.27);
    EXPECT_TRUE(ui.messages.empty());

    // A row of Nulls: the Null defaults and true; a symbol with blanks comes back trimmed.
    cn->Execute("INSERT INTO [Tabella Azienda] ([Simbolo valuta conto]) VALUES ('  € ')");
    // g is not reset here and still holds the defaults of the missing row. "16" turning into ""
    // and 5 into 0 shows that a row of Nulls rewrites the outputs and has defaults of its own.
    g.leggi(p);
    EXPECT_TRUE(g.esito);
    EXPECT_EQ(QStringList({g.valuta, g.simbolo, g.descrizione, g.lire, g.euro}),
              QStringList({"0", "€", "EURO", "", ""}));
    // Null does not mean the same for the four counts of decimals: the one for amounts falls back
    // to 2, the other three to 0. Code that divides by the exchange rate must also expect 0 after
    // such a row.
    EXPECT_EQ(std::vector<int>({g.decImporti, g.decCambi, g.decQuantita, g.decPrezzi}), std::vector<int>({2, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(g.cambio, 0);

    // Text in a number column (only the file kind can hold it): reported, euro defaults.
    if (!isPostgres()) {
        // The symbol is valid text in the same row as the bad number. Getting "EUR" and not "CHF"
        // below proves that one unreadable column discards the whole row, including the columns
        // that could be read.
        Imposta("Tabella Azienda", "[Decimali importi]='due', [Simbolo valuta conto]='CHF'");
        g = Globali();
        g.leggi(p);
        EXPECT_FALSE(g.esito);
        EXPECT_EQ(g.simbolo, "EUR");
        EXPECT_EQ(g.decImporti, 2);
        ASSERT_EQ(ui.messages.size(), 1u);
        // Messages and beeps add up over the test. Clearing them here lets the counts after the
        // DROP be exactly 1 on both kinds of database.
        ui.messages.clear();
        ui.beeps = 0;
    }

    // An unreadable table: the error is reported and the outputs are the euro defaults,
    // never a mix of the caller's old values and the row's.
    cn->Execute("DROP TABLE [Tabella Azienda]");
    g = Globali();
    g.leggi(p);
    EXPECT_FALSE(g.esito);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Errore non previsto in fase di lettura parametri globali.");
    EXPECT_EQ(ui.messages[0].title, "Caricamento parametri globali.");
    // The style is a set of bits, so it is masked before the comparison: button or default flags
    // added to the message would not break this check, the loss of the critical icon would.
    EXPECT_EQ(ui.messages[0].style & vbCritical, vbCritical);
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_EQ(g.valuta, "1");
    EXPECT_EQ(g.decImporti, 2);
    EXPECT_EQ(g.decPrezzi, 5);
}

// Another workstation holding the company table exclusively (the server kind's
// lock; the file kind's readers are never held by a writer): a short hold is
// waited for, a long one is an error the caller sees, never silent defaults.
TEST_P(Parametri, GlobalsWhileAnotherHoldsTheTable) {
    // 3 differs from the fallback of 2 and from the 4 that the other connection writes without
    // committing. The value read back therefore says which of the three sources was used.
    Imposta("Tabella Azienda", "[Decimali importi]=3");
    db::ConnectionPtr altra = openAgain();
    altra->BeginTrans();
    // In PostgreSQL a plain SELECT is blocked by ACCESS EXCLUSIVE alone; an uncommitted UPDATE
    // would let it read the old row. The file kind needs no such lock here, since its reader is
    // expected to get the committed row at once.
    if (isPostgres()) altra->Execute("LOCK TABLE [Tabella Azienda] IN ACCESS EXCLUSIVE MODE");
    else altra->Execute("UPDATE [Tabella Azienda] SET [Decimali importi] = 4");
    // Set on the reading connection, this bounds the wait for the lock. The first read must give
    // up while altra still holds the table, because nothing releases it until the thread below.
    cn->SetBusyTimeout(300);
    Globali g;
    g.leggi(p);
    EXPECT_EQ(g.esito, !isPostgres());
    // A false result alone could also mean an empty table, which is no error. This flag is what
    // lets the caller tell a failed read from missing parameters, so it has to follow the failure
    // and not the return value.
    EXPECT_EQ(p.ErroreParametriGlobali, isPostgres());
    EXPECT_EQ(ui.messages.size(), isPostgres() ? 1u : 0u);
    if (!isPostgres()) { EXPECT_EQ(g.decImporti, 3) << "the committed row"; }
    ui.messages.clear();

    // Let go within the waits: read, no message.
    std::thread t([&] {
        // The table is released after 450 ms, later than a single wait of 300. On the server kind
        // the read below can succeed only if it waits more than once, so shortening this pause to
        // under 300 would stop testing the repeated wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(450));
        altra->RollbackTrans();
    });
    g = Globali();
    g.leggi(p);
    // The join comes before the checks for two reasons: destroying a thread that is still joinable
    // ends the process, and altra must not be closed while the thread may still be rolling back on
    // it.
    t.join();
    EXPECT_TRUE(g.esito);
    // The flag was true after the first read on the server kind. A successful read has to lower it
    // again, or one busy moment would mark the parameters as failed for the rest of the object's
    // life.
    EXPECT_FALSE(p.ErroreParametriGlobali);
    EXPECT_EQ(g.decImporti, 3);
    EXPECT_TRUE(ui.messages.empty());
    altra->Close();
}

// The core reaches the reader through a function object held by modFWRavo, without naming the
// class. The test fetches and calls it the same way, and registers nothing itself, so it fails if
// the registration is lost.
TEST_P(Parametri, ConnectionLoaderIsRegistered) {
    Imposta("Tabella Azienda", "[Decimali importi]=0, [Decimali prezzi valuta conto]=4, [Simbolo valuta conto]='CHF'");
    const auto& carica = modFWRavo::CaricaParametriGlobali();
    ASSERT_TRUE(bool(carica));
    QString valuta, simbolo, descrizione, lire, euro;
    // Starts at 9 while the row holds 0. A stored zero is a real setting and must come through as
    // 0, neither left at 9 nor replaced by the 2 used for Null.
    qint16 decImporti = 9;
    double cambio = 0;
    // The registered function hands these three back as Variants, while the class method fills
    // qint16 variables, so the values have to be converted on the way. 4 and 5 differ here, which
    // would expose prices and exchange decimals being swapped.
    Variant decCambi, decQuantita, decPrezzi;
    const Variant esito = carica(cn, valuta, simbolo, descrizione, decImporti, lire, euro, cambio, decCambi,
                                 decQuantita, decPrezzi);
    EXPECT_TRUE(esito.toBool());
    EXPECT_EQ(simbolo, "CHF");
    EXPECT_EQ(decImporti, 0);
    EXPECT_EQ(decPrezzi.toInteger(), 4);
    EXPECT_EQ(decCambi.toInteger(), 5);
}

TEST_P(Parametri, ConnectionLoadsTheServersRunTimeParameters) {
    Imposta("Tabella Azienda", "[Decimali importi]=3, [Decimali quantità]=1, [Simbolo valuta conto]='CHF'");
    // The run-time parameters are shared by the whole process. Their values are kept here and put
    // back at the end; the checks in between use EXPECT, which continues after a failure, so that
    // the restoring lines are still reached.
    const qint16 importi = modFWRavo::Decimali_importi, quantita = modFWRavo::Decimali_quantita;
    const QString simbolo = modFWRavo::Simbolo_valuta_conto;
    clsDB db;
    db.cn = cn;
    db.ImpostaVariabiliGlobaliServer();
    EXPECT_EQ(modFWRavo::Decimali_importi, 3);
    EXPECT_EQ(modFWRavo::Decimali_quantita, 1);
    EXPECT_EQ(modFWRavo::Decimali_prezzi_valuta_conto, 5);
    EXPECT_EQ(modFWRavo::Simbolo_valuta_conto, "CHF");
    EXPECT_EQ(modFWRavo::TipoDatabase, isPostgres() ? "1" : "0");
    modFWRavo::Decimali_importi = importi;
    modFWRavo::Decimali_quantita = quantita;
    modFWRavo::Simbolo_valuta_conto = simbolo;
}

TEST_P(Parametri, CustomerOrSupplierFromTheAccountGroups) {
    // The rows mix the hard cases: "0401" belongs to both customers and suppliers, one group has
    // blanks around it, one is shorter than the others and one is Null.
    Imposta("Parametri Ravo", "[GruppoConto2Clienti]='0401', [GruppoConto1Fornitori]=' 0401 ', "
                              "[GruppoConto5Fornitori]='0402', [GruppoConto3Clienti]='04', [GruppoConto4Clienti]=NULL");
    const std::pair<Variant, const char*> casi[] = {
        {Variant("0401001"), "C"}, // customers first, even when the group is also a supplier's
        {Variant("0402003"), "F"}, {Variant("0403001"), ""}, {Variant("04"), "C"}, {Variant("040"), ""},
        {Variant(""), ""},         {Variant::null(), ""},    {Variant(), ""},
    };
    // A group has to match as a whole and not as a mere prefix. With "04" among the customers'
    // groups, the account "04" gives C, yet "0403001" and "040" give nothing, while "0401001"
    // gives C through "0401". An empty account must not match the empty or Null groups either.
    for (const auto& [sottoconto, atteso] : casi)
        EXPECT_EQ(vb::AsText(p.GetIndClienteFornitore(sottoconto)), QString::fromLatin1(atteso))
            << vb::AsText(sottoconto).toStdString();

    std::array<Variant, 5> clienti, fornitori;
    EXPECT_TRUE(p.GetGruppiContiCliFor(clienti, fornitori));
    // The arrays count from 0 and the columns from 1: [GruppoConto2Clienti] lands in clienti[1],
    // and the Null in [GruppoConto4Clienti] reads as "" in clienti[3].
    EXPECT_EQ(vb::AsText(clienti[1]), "0401");
    EXPECT_EQ(vb::AsText(clienti[3]), "");
    EXPECT_EQ(vb::AsText(fornitori[0]), "0401");
    EXPECT_EQ(vb::AsText(fornitori[4]), "0402");

    Svuota("Parametri Ravo");
    EXPECT_EQ(vb::AsText(p.GetIndClienteFornitore(Variant("0401001"))), "");
    clienti[0] = "x";
    EXPECT_FALSE(p.GetGruppiContiCliFor(clienti, fornitori));
    // The arrays still hold the groups of the earlier call, "0401" among them. With no row they
    // must be blanked as well as false returned, or a caller that ignores the result would go on
    // using old groups.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(vb::AsText(clienti[k]) + vb::AsText(fornitori[k]), "");
}

TEST_P(Parametri, GettersWithoutRowAndWithNullColumns) {
    Svuota("Parametri Ravo");
    Svuota("Tabella Azienda");
    ParametriIva iva;
    ParametriPrimaNota pn;
    EXPECT_FALSE(p.GetParametriIva(iva));
    EXPECT_EQ(vb::AsText(iva.NumRegLiquidazione), "01");
    EXPECT_EQ(vb::AsText(iva.NumRegIVAVendite), "0");
    // The type is checked as well as the value, because a Variant keeps it: the default is an
    // integer, while a stored percentage such as 37.5 is later read as a double.
    EXPECT_EQ(iva.PercentualeProrata.type(), Variant::Type::Integer);
    EXPECT_FALSE(p.GetParametriPrimaNota(pn));
    EXPECT_EQ(vb::AsText(pn.MeseChiusuraFiscale), "12");
    EXPECT_EQ(vb::AsText(pn.GruppiContiClienti[0]), "");
    EXPECT_EQ(vb::AsText(pn.PeriodicitaLiquidazione), "0");
    double a = -1, b = -1, c = -1;
    EXPECT_FALSE(p.GetParametriAmmortamenti(a, b, c));
    // The three start at -1, so a single one left untouched makes the sum -1 and not 0.
    EXPECT_EQ(a + b + c, 0);
    // This month comes from [Tabella Azienda] and reads 0 without a row. The one in
    // ParametriPrimaNota belongs to [Parametri Ravo] and falls back to "12", so the two getters
    // are not interchangeable.
    EXPECT_EQ(p.GetMeseChiusuraFiscale().toInteger(), 0);
    EXPECT_EQ(p.AutorizzazioneBolliVirtuali(), 0);
    EXPECT_FALSE(p.GetLiquidazioneTrimestale());
    EXPECT_FALSE(p.GetGestioneStoricoContabile());
    Variant effetti("x"), codice("x"), r1, r2, r3, r4;
    EXPECT_FALSE(p.GetParametriElaborazioneFatture(effetti));
    EXPECT_EQ(effetti.toInteger(), 0);
    EXPECT_FALSE(p.GetParametriAgenti(codice, r1, r2, r3, r4));
    EXPECT_EQ(vb::AsText(codice), "");
    EXPECT_EQ(r4.toInteger(), 0);

    // A row of Nulls: NumRegLiquidazione is "0" now, the closing month still "12".
    cn->Execute("INSERT INTO [Parametri Ravo] ([CodIVA74Ter]) VALUES (NULL)");
    EXPECT_TRUE(p.GetParametriIva(iva));
    EXPECT_EQ(vb::AsText(iva.NumRegLiquidazione), "0");
    EXPECT_EQ(iva.regimeContabile, 0);
    EXPECT_EQ(iva.IndIVAAutotrasportatori, "0");
    EXPECT_TRUE(p.GetParametriPrimaNota(pn));
    EXPECT_EQ(vb::AsText(pn.MeseChiusuraFiscale), "12");
    EXPECT_FALSE(p.GetVersamentoIVA4Trim());
}

TEST_P(Parametri, QuarterlySettlementOnlyForOne) {
    const std::pair<Variant, bool> casi[] = {{Variant("1"), true},  {Variant("0"), false}, {Variant("2"), false},
                                             {Variant::null(), false}, {Variant("x"), false}, {Variant(" "), false}};
    for (const auto& [valore, atteso] : casi) {
        // The value is bound to the placeholder, so Null and a single blank reach the column as
        // they are. Only "1" may turn the quarterly settlement on: "2" is a number but not a yes,
        // and "x" must not raise an error.
        Imposta("Parametri Ravo", "[PeriodicitaLiquidazione]=?", {valore});
        EXPECT_EQ(p.GetLiquidazioneTrimestale(), atteso) << vb::AsText(valore).toStdString();
    }
    // Flags that hold no number read as not set, rather than failing the caller.
    Imposta("Parametri Ravo", "[GestioneStoricoContabile]='s', [VersamentoIVA4Trim]='1'");
    EXPECT_FALSE(p.GetGestioneStoricoContabile());
    EXPECT_TRUE(p.GetVersamentoIVA4Trim());
}

// One date is given as text and the other as Null, the two forms a save must turn into a date
// column. Callers change single fields of the returned copy.
ParametriGenerali Generali() {
    ParametriGenerali g;
    g.Valuta_di_conto = "E";
    g.Simbolo_valuta_conto = "EUR";
    g.Descrizione_valuta_conto = "Euro";
    g.Cambio_fisso_LIRE_EURO = 1936.27;
    g.Data_reale_passaggio_EURO = "01/01/2002";
    g.Data_logica_passaggio_EURO = Variant::null();
    g.CodiceValuta_EURO = "06";
    g.CodiceValuta_LIRE = "16";
    g.Decimali_importi = qint16(2);
    g.Decimali_Cambi = qint16(6);
    g.Mese_chiusura_fiscale = qint16(6);
    g.IAutorizBolliVirt = qint16(1);
    g.ModalitaContabilizzEffetti = qint16(0);
    return g;
}

TEST_P(Parametri, SaveWritesOnlyItsColumnsAndReportsAnotherHoldersRow) {
    // Neither column is part of ParametriGenerali. They are filled first so that a save rewriting
    // the whole row would be seen to blank them.
    Imposta("Tabella Azienda", "[Ragione Sociale]='Rossi Srl', [SottocontoBanca]='1801001'");
    // The parameters screen opens the row first, so its save finds its own stamp.
    db::Recordset schermo;
    ASSERT_TRUE(p.LocalizzaRecord(schermo, Variant("PC1"), 100));
    schermo.Close();
    bool cancel = false;
    ASSERT_TRUE(p.SalvaRecord(Generali(), Variant("PC1"), 100, cancel));
    EXPECT_FALSE(cancel);
    EXPECT_EQ(Conta("Tabella Azienda"), 1);
    EXPECT_EQ(Testo("SELECT [Ragione Sociale] FROM [Tabella Azienda]"), "Rossi Srl");
    EXPECT_EQ(Testo("SELECT [SottocontoBanca] FROM [Tabella Azienda]"), "1801001");
    EXPECT_EQ(p.GetMeseChiusuraFiscale().toInteger(), 6);
    EXPECT_EQ(p.AutorizzazioneBolliVirtuali(), 1);
    EXPECT_EQ(vb::Format(Leggi("SELECT [Data reale passaggio EURO] FROM [Tabella Azienda]"), "dd/mm/yyyy"),
              "01/01/2002");
    EXPECT_TRUE(Leggi("SELECT [Data logica passaggio EURO] FROM [Tabella Azienda]").isNull());
    EXPECT_EQ(Testo("SELECT [clientName] FROM [Tabella Azienda]"), "PC1");

    // Another window opens the row; this one's save reports it changed, asks
    // nothing, writes nothing.
    db::Recordset altra;
    // Opening is never refused, even while PC1 holds the row: the last window to open it takes the
    // stamp. The conflict comes to light later, when PC1 saves.
    ASSERT_TRUE(p.LocalizzaRecord(altra, Variant("PC2"), 200));
    altra.Close();
    auto g = Generali();
    g.Mese_chiusura_fiscale = qint16(12);
    EXPECT_FALSE(p.SalvaRecord(g, Variant("PC1"), 100, cancel));
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(p.GetMeseChiusuraFiscale().toInteger(), 6);
    // The refused save must leave the stamp with PC2. If it wrote its own, the same save repeated
    // without asking the user would pass and overwrite the other window's work.
    EXPECT_EQ(Testo("SELECT [clientName] FROM [Tabella Azienda]"), "PC2");
    // Stamped again for this window (the routine's step after the Yes): overwritten,
    // the stamp the saver's.
    cancel = false;
    ASSERT_TRUE(p.LocalizzaRecord(altra, Variant("PC1"), 100));
    altra.Close();
    EXPECT_TRUE(p.SalvaRecord(g, Variant("PC1"), 100, cancel));
    EXPECT_EQ(p.GetMeseChiusuraFiscale().toInteger(), 12);
    EXPECT_EQ(Testo("SELECT [clientName] FROM [Tabella Azienda]"), "PC1");
}

TEST_P(Parametri, SaveOnEmptyTablesAddsTheRowsWithoutAsking) {
    Svuota("Tabella Azienda");
    Svuota("Parametri Ravo");
    db::Recordset t;
    // With no row there is nothing to stamp, hence false. The saves below must nevertheless
    // succeed, because an absent row has no other holder: they add it, stamped for PC1.
    EXPECT_FALSE(p.LocalizzaRecordParametriRavo(t, Variant("PC1"), 1));
    t.Close();
    bool cancel = false;
    EXPECT_TRUE(p.SalvaRecord(Generali(), Variant("PC1"), 1, cancel));
    ParametriRavo r;
    r.NumRegIVAVendite = "2";
    r.GruppoConto1Clienti = "0401";
    r.PeriodicitaLiquidazione = "1";
    r.PercentualeProrata = 37.5;
    r.NumRegLiquidazione = "03";
    EXPECT_TRUE(p.SalvaRecordParametriRavo(r, Variant("PC1"), 1, cancel));
    // The second save of the same window finds its own stamp and asks nothing.
    EXPECT_TRUE(p.SalvaRecordParametriRavo2(Variant(516.46), Variant(50), Variant(5), Variant(1), Variant("1"),
                                            Variant("PC1"), 1, cancel));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(cancel);
    // Two different saves wrote to this table, each with its own set of columns. The second must
    // update the row added by the first and keep its values, such as the "03" read back below.
    EXPECT_EQ(Conta("Parametri Ravo"), 1);
    EXPECT_EQ(vb::AsText(p.GetIndClienteFornitore(Variant("0401010"))), "C");
    EXPECT_TRUE(p.GetLiquidazioneTrimestale());
    ParametriIva iva;
    EXPECT_TRUE(p.GetParametriIva(iva));
    EXPECT_EQ(vb::AsText(iva.NumRegLiquidazione), "03");
    EXPECT_DOUBLE_EQ(iva.PercentualeProrata.toDouble(), 37.5);
    EXPECT_EQ(iva.regimeContabile, 1);
    double soglia = 0, abbattimento = 0, manutenzioni = 0;
    EXPECT_TRUE(p.GetParametriAmmortamenti(soglia, abbattimento, manutenzioni));
    EXPECT_DOUBLE_EQ(soglia, 516.46);
    EXPECT_DOUBLE_EQ(abbattimento, 50);
    // The closing month of the accounting parameters is not written by these saves.
    EXPECT_TRUE(Leggi("SELECT [MeseChiusuraFiscale] FROM [Parametri Ravo]").isNull());
}

TEST_P(Parametri, ValueTheColumnCannotHoldFailsWithNothingWritten) {
    // Held by the saver, as the window's routine leaves it: the conversion is what fails.
    Imposta("Tabella Azienda", "[clientName]='PC1', [hWnd]=1");
    auto g = Generali();
    g.Decimali_importi = "due";
    bool cancel = false;
    // A value that cannot be converted is thrown as an error, whereas a row held by someone else
    // is reported by false and cancel. The description must name the column, so that the user
    // knows which entry to correct.
    try {
        p.SalvaRecord(g, Variant("PC1"), 1, cancel);
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Number(), err::TypeMismatch);
        EXPECT_TRUE(e.Description().contains("Decimali importi"));
    }
    EXPECT_EQ(Leggi("SELECT [Decimali importi] FROM [Tabella Azienda]").toInteger(), 2);
    EXPECT_EQ(Testo("SELECT [Valuta di conto] FROM [Tabella Azienda]"), "E");
    EXPECT_EQ(Testo("SELECT [clientName] FROM [Tabella Azienda]"), "PC1");
}

RAVO_BOTH_KINDS(Parametri);

} // namespace
