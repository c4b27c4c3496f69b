// Sales agents: the window's two-block save, the ownership question of each block,
// the proposal of a new code (and its error), navigation and the name look-up.
#include "SoggettiFixture.h"
#include "registry/clsAgenti.h"
#include <optional>

using namespace ravo;
using namespace ravo::test;

namespace {

// Checks the agents' service against a real database, with a scripted user interface that records
// messages instead of showing them. An agent is saved in two blocks, commission data and registry
// data, which write to the same row and are each subject to the stamp of the window that last
// opened or saved it. The builders give complete sample blocks that a test then alters, and
// Colonna and Stamp read the row back past the service, so that a result doesn't rest on the code
// under test. The tests cover saving, stamps, the highest code, navigation, look-ups, deletion and
// the stored web password.
class Agenti : public SoggettiDb {
protected:
    clsAgenti a;

    void SetUp() override {
        SoggettiDb::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be tested here before cn is used.
        if (IsSkipped() || HasFatalFailure()) return;
        a.cn = cn;
    }

    // The zone is a parameter so that a second save can differ visibly from the first, as "SUD"
    // does from the default "NO".
    static AgentiDatiProvvigioni Provvigioni(const char* codice, const char* zona = "NO") {
        AgentiDatiProvvigioni p;
        p.Codice_Agente = codice;
        p.Codice_Zona = zona;
        p.Codice_Sottozona = "01";
        p.Descrizione_Zona = "Nord Ovest";
        p.Descrizione_Sottozona = "Lombardia";
        p.Budget_1 = Variant(Currency::fromDouble(150000.25));
        // Empty text for a money column: the save test expects Null in the row, not 0 and not an
        // error.
        p.Budget_2 = "";
        // Uses all four decimals that a Currency holds, so rounding to cents on the way to the
        // column would show.
        p.Imponibile_provvigioni = Variant(Currency::fromDouble(1234.5678));
        p.Provvigioni_maturate = Variant(Currency::fromDouble(61.73));
        p.Calcolo_provvigione = "C";
        p.Scaglione_0 = 2.5;
        p.Scaglione_9 = 8.75;
        p.CodiceIva = "22";
        p.Descrizione_Iva = "Aliquota 22%";
        p.aliquota = 22.0;
        p.Perc_Ritenuta = 23.0;
        p.Perc_Imponibile_Ritenuta = 50.0;
        p.Perc_Enasarco = 8.5;
        p.Note = "Note dell'agente";
        p.Obsoleto = false;
        return p;
    }
    static AgentiDatiAnagrafici Anagrafici(const char* codice, const char* nome) {
        AgentiDatiAnagrafici d;
        d.Codice_Agente = codice;
        d.Ragione_Sociale = nome;
        d.Ragione_Sociale_2 = "Rappresentanze";
        d.Località = "Bergamo";
        d.Provincia = "BG";
        d.Partita_IVA = "01234567890";
        d.Codice_Fiscale = "BNCLGU70B02A794K";
        // The flags come as the texts "1" and "0", as opposed to the real bool that the commission
        // block has for Obsoleto; the save test reads two of them back through CBool.
        d.Persona_Fisica = "1";
        d.Richiesta_trattamento_dati = "1";
        d.Autorizzazione_trattamento_dati = "0";
        d.E_mail = "luigi@esempio.it";
        d.Cognome = "Bianchi";
        d.Nome = "Luigi";
        d.Data_nascita = "02/02/1970";
        d.Sesso = "M";
        // The same text as in Provvigioni, so the check of [Note] holds whichever block wrote it
        // last.
        d.Note = "Note dell'agente";
        d.Obsoleto = "0";
        return d;
    }
    // A column name can't be a bound value, so it is put into the text, while the code is bound.
    // The checks for Null use Leggi instead, since they need the raw Variant and not its text.
    QString Colonna(const char* colonna, const char* codice) {
        return Testo(QStringLiteral("SELECT [%1] FROM [Anagrafica Agenti] WHERE [Codice Agente]=?").arg(colonna),
                     {Variant(codice)});
    }
    // Joins the pair so that one comparison covers both halves, as in "PC1/42". If either column
    // is Null the whole expression is Null, so a half-written stamp can't match.
    QString Stamp(const char* codice) {
        return Testo("SELECT [clientName] || '/' || CAST([hWnd] AS TEXT) FROM [Anagrafica Agenti] "
                     "WHERE [Codice Agente]=?",
                     {Variant(codice)});
    }
};

TEST_P(Agenti, NewAgentSavedAsTheWindowDoes) {
    // Both blocks, commission first, with the window's pair: one row, no question.
    // The second agent leaves the optional data out (Empty sex, Null birth date).
    for (bool unaTransazione : {false, true}) {
        SCOPED_TRACE(unaTransazione ? "one transaction for both" : "block by block");
        // Each pass starts from no agents; otherwise the second would update the rows of the first
        // and never test the insert.
        cn->Execute("DELETE FROM [Anagrafica Agenti]");
        bool cancel = false;
        // In this pass the saves run inside a transaction that the caller has opened and will
        // commit itself.
        if (unaTransazione) cn->BeginTrans();
        // The apostrophe in the code would end a text literal early if the code were pasted into
        // the SQL. The literals in the checks below double it for the same reason: '00''7'.
        ASSERT_TRUE(a.SalvaRecord(Provvigioni("00'7"), Variant("PC1"), 42, cancel));
        // Finds the row that the commission block has just stamped with PC1 and 42. The pair is
        // the same, so the save goes through without a question.
        ASSERT_TRUE(a.SalvaRecordDatiAnagrafici(Anagrafici("00'7", "Bianchi Luigi"), Variant("PC1"), 42, cancel));
        AgentiDatiAnagrafici vuoto = Anagrafici("000008", "Verdi Anna");
        // Empty and Null are different Variants, and both have to end as Null in the row.
        vuoto.Sesso = Variant();
        vuoto.Data_nascita = Variant::null();
        vuoto.Persona_Fisica = "0";
        ASSERT_TRUE(a.SalvaRecord(Provvigioni("000008"), Variant("PC1"), 42, cancel));
        ASSERT_TRUE(a.SalvaRecordDatiAnagrafici(vuoto, Variant("PC1"), 42, cancel));
        if (unaTransazione) cn->CommitTrans();
        EXPECT_FALSE(cancel);
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(Conta("Anagrafica Agenti"), 2);
        EXPECT_EQ(Stamp("00'7"), "PC1/42");

        // Both blocks stored, each value in its column's type.
        EXPECT_EQ(Colonna("Ragione Sociale", "00'7"), "Bianchi Luigi");
        EXPECT_EQ(Colonna("Codice zona", "00'7"), "NO");
        EXPECT_EQ(Colonna("Calcolo provvigione", "00'7"), "C");
        // Compared as Currency and not as double, so that equality is exact to the fourth decimal.
        EXPECT_EQ(vb::CCur(Leggi("SELECT [Imponibile provvigioni] FROM [Anagrafica Agenti] WHERE [Codice Agente]='00''7'")),
                  Currency::fromDouble(1234.5678));
        EXPECT_EQ(vb::CCur(Leggi("SELECT [Budget 1] FROM [Anagrafica Agenti] WHERE [Codice Agente]='00''7'")),
                  Currency::fromDouble(150000.25));
        EXPECT_TRUE(Leggi("SELECT [Budget 2] FROM [Anagrafica Agenti] WHERE [Codice Agente]='00''7'").isNull());
        EXPECT_DOUBLE_EQ(vb::CDbl(Leggi("SELECT [Scaglione 9] FROM [Anagrafica Agenti] WHERE [Codice Agente]='00''7'")),
                         8.75);
        EXPECT_DOUBLE_EQ(vb::CDbl(Leggi("SELECT [Perc Enasarco] FROM [Anagrafica Agenti] WHERE [Codice Agente]='00''7'")),
                         8.5);
        EXPECT_EQ(Colonna("Persona Fisica", "00'7"), "1");
        EXPECT_TRUE(vb::CBool(Leggi("SELECT [Richiesta trattamento dati] FROM [Anagrafica Agenti] "
                                    "WHERE [Codice Agente]='00''7'")));
        EXPECT_FALSE(vb::CBool(Leggi("SELECT [Autorizzazione trattamento dati] FROM [Anagrafica Agenti] "
                                     "WHERE [Codice Agente]='00''7'")));
        // Formatted first, so the check is about the day and not about the form in which the
        // column hands the date back.
        EXPECT_EQ(vb::Format(Leggi("SELECT [Data nascita] FROM [Anagrafica Agenti] WHERE [Codice Agente]='00''7'"),
                             "dd/mm/yyyy"),
                  "02/02/1970");
        EXPECT_EQ(Colonna("Sesso", "00'7"), "M");
        EXPECT_EQ(Colonna("Note", "00'7"), "Note dell'agente");
        EXPECT_TRUE(Leggi("SELECT [Sesso] FROM [Anagrafica Agenti] WHERE [Codice Agente]='000008'").isNull());
        EXPECT_TRUE(Leggi("SELECT [Data nascita] FROM [Anagrafica Agenti] WHERE [Codice Agente]='000008'").isNull());
        EXPECT_EQ(Colonna("Persona Fisica", "000008"), "0");
    }

    // A rolled-back transaction leaves no agent behind.
    bool cancel = false;
    // The service shares this connection, so the rollback covers both blocks. A save that
    // committed on its own would leave 000009 behind and fail the last check.
    cn->BeginTrans();
    ASSERT_TRUE(a.SalvaRecord(Provvigioni("000009"), Variant("PC1"), 42, cancel));
    ASSERT_TRUE(a.SalvaRecordDatiAnagrafici(Anagrafici("000009", "Neri"), Variant("PC1"), 42, cancel));
    cn->RollbackTrans();
    EXPECT_FALSE(a.ExistCodice(Variant("000009")));
}

TEST_P(Agenti, AnotherWindowsStampReportedByEachBlock) {
    // Window A opened the agent, then window B opened it: A's saves meet B's stamp,
    // reported changed and never asked about. Only the registry block can write
    // over it (NoPrompt); the commission block writes once A holds the row again.
    enum Blocco { Anagrafico, Provvigionale };
    struct Caso {
        const char* nome;
        Blocco blocco;
        bool noPrompt;
        bool ristampata;  // stamped again for A, as the window's routine does after the Yes
        bool salvato;
    };
    // The first two cases differ only in noPrompt and the last two only in ristampata, so each
    // pair shows what that one switch changes.
    const Caso casi[] = {
        {"registry block, NoPrompt: written", Anagrafico, true, false, true},
        {"registry block: reported", Anagrafico, false, false, false},
        {"commission block: reported", Provvigionale, false, false, false},
        {"commission block, A's stamp again: written", Provvigionale, false, true, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        cn->Execute("DELETE FROM [Anagrafica Agenti]");
        bool cancel = false;
        // Gives each case a row with known values, "NO" and "Prima", and a stamp that belongs to
        // neither window A nor window B.
        ASSERT_TRUE(a.SalvaRecord(Provvigioni("000001"), Variant("PC0"), 1, cancel));
        ASSERT_TRUE(a.SalvaRecordDatiAnagrafici(Anagrafici("000001", "Prima"), Variant("PC0"), 1, cancel));
        db::Recordset ta, tb;
        // Opening a row writes the opener's stamp, so the order counts: PC-A/11 is replaced by
        // PC-B/22, and A's later save meets a stamp that isn't its own.
        ASSERT_TRUE(a.LocalizzaRecord(ta, Variant("000001"), Variant("PC-A"), 11));
        ASSERT_TRUE(a.LocalizzaRecord(tb, Variant("000001"), Variant("PC-B"), 22));
        ta.Close();
        tb.Close();
        if (c.ristampata) {
            // Puts PC-A/11 back on the row, so the commission save finds its own pair.
            ASSERT_TRUE(a.LocalizzaRecord(ta, Variant("000001"), Variant("PC-A"), 11));
            ta.Close();
        }
        // From here on, only messages of the save under test are counted.
        ui.messages.clear();
        const bool salvato =
            c.blocco == Anagrafico
                ? a.SalvaRecordDatiAnagrafici(Anagrafici("000001", "Dopo"), Variant("PC-A"), 11, cancel, c.noPrompt)
                : a.SalvaRecord(Provvigioni("000001", "SUD"), Variant("PC-A"), 11, cancel);
        EXPECT_EQ(salvato, c.salvato);
        EXPECT_EQ(cancel, !c.salvato);
        EXPECT_TRUE(ui.messages.empty());
        // Each block is judged by a column that it writes itself; the other block's column would
        // stay the same whether or not the save went through.
        const QString colonna = c.blocco == Anagrafico ? Colonna("Ragione Sociale", "000001") : Colonna("Codice zona", "000001");
        const QString atteso = c.blocco == Anagrafico ? (c.salvato ? "Dopo" : "Prima") : (c.salvato ? "SUD" : "NO");
        EXPECT_EQ(colonna, atteso);
        // A save that goes through also takes the row over: in the first case the stamp turns from
        // PC-B/22 into PC-A/11. A refused one leaves B's stamp in place.
        EXPECT_EQ(Stamp("000001"), c.salvato ? "PC-A/11" : "PC-B/22");
    }
}

TEST_P(Agenti, GetMaxCodice) {
    struct Caso {
        const char* nome;
        std::vector<const char*> codici;
        const char* atteso;
    };
    // In the last case "41" comes after "000999" because the character 4 sorts after 0. The text
    // maximum is therefore 41, which is then padded to six digits: "000041", although 999 is the
    // larger number.
    const Caso casi[] = {
        {"empty table", {}, "000000"},
        {"six digits", {"000001", "000041"}, "000041"},
        {"an unpadded code sorts by its text", {"000999", "41"}, "000041"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        cn->Execute("DELETE FROM [Anagrafica Agenti]");
        for (const char* codice : c.codici)
            cn->Execute("INSERT INTO [Anagrafica Agenti] ([Codice Agente]) VALUES (?)", {Variant(codice)});
        const Variant massimo = a.GetMaxCodice();
        // The result has to be text, as a number would lose the leading zeros.
        EXPECT_TRUE(massimo.isString());
        EXPECT_EQ(T(massimo), c.atteso);
    }
    EXPECT_TRUE(ui.messages.empty());

    // An error is shown, gives Empty and leaves the caller's transaction usable.
    cn->BeginTrans();
    // Takes the table away so that the query inside GetMaxCodice fails while the caller's
    // transaction is open.
    cn->Execute("ALTER TABLE [Anagrafica Agenti] RENAME TO [Agenti Spostati]");
    const Variant errore = a.GetMaxCodice();
    EXPECT_TRUE(errore.isEmpty());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith(QStringLiteral("Errore non gestito: "))) << ui.messages[0].prompt.toStdString();
    EXPECT_TRUE(ui.messages[0].prompt.contains(QChar(13)));
    EXPECT_EQ(ui.messages[0].title, "RavoPlusServer");
    // The mask keeps only the icon bits of the style, so the check doesn't depend on which buttons
    // the message has.
    EXPECT_EQ(ui.messages[0].style & 0x30, int(vbExclamation));
    EXPECT_EQ(ui.beeps, 1);
    // This is itself part of the proof: the rename and the commit work only if the failed query
    // has left the transaction usable.
    cn->Execute("ALTER TABLE [Agenti Spostati] RENAME TO [Anagrafica Agenti]");
    cn->CommitTrans();
    // The rows of the last case, 000999 and 41, are still there, so the answer is the same as
    // before the error.
    EXPECT_EQ(T(a.GetMaxCodice()), "000041");
}

TEST_P(Agenti, NavigationLookUpsAndDeletion) {
    bool cancel = false;
    Variant codice("");
    // With no rows both directions fail, even from the empty code, which finds a row once there
    // are some.
    EXPECT_FALSE(a.RecordSuccessivo(codice));
    EXPECT_FALSE(a.RecordPrecedente(codice));
    // Only the registry block is saved here, so this also shows that it can create an agent
    // without the commission block.
    for (const char* c : {"000002", "000010", "00'5"})
        ASSERT_TRUE(a.SalvaRecordDatiAnagrafici(Anagrafici(c, "Agente"), Variant("PC"), 1, cancel));
    // Inserted past the service to get an agent whose name is Null, for the name look-up below.
    cn->Execute("INSERT INTO [Anagrafica Agenti] ([Codice Agente]) VALUES ('000020')");

    struct Passo {
        bool successivo;
        const char* da;
        bool trovato;
        const char* atteso;
    };
    const Passo passi[] = {
        // The text order puts the apostrophe before the digits: 00'5, 000002, 000010, 000020.
        {true, "", true, "000020"},     {true, "   ", true, "000020"},   {false, "", true, "00'5"},
        {true, "00'5", true, "000002"}, {false, "000010", true, "000002"}, {true, "000020", false, ""},
        {false, "00'5", false, ""},
    };
    for (const Passo& p : passi) {
        SCOPED_TRACE(std::string(p.successivo ? "next from '" : "previous from '") + p.da + "'");
        Variant c(p.da);
        EXPECT_EQ(p.successivo ? a.RecordSuccessivo(c) : a.RecordPrecedente(c), p.trovato);
        // A failed step leaves the code as it was: next from 000020 gives False and still 000020.
        // From an empty or blank code, next goes to the last row and previous to the first.
        EXPECT_EQ(T(c), p.trovato ? p.atteso : p.da);
    }

    EXPECT_TRUE(a.ExistCodice(Variant("00'5")));
    EXPECT_FALSE(a.ExistCodice(Variant("000005")));

    struct Nome {
        const char* codice;
        bool conCancel;
        const char* atteso;
        bool avviso;
    };
    // An agent that exists without a name counts as found, so 000020 gives "" with no warning,
    // whereas 000099 gives the same "" with one.
    const Nome nomi[] = {
        {"000002", true, "Agente", false},
        {"000020", true, "", false},  // known agent, Null name
        {"", true, "", false},        // empty code: silent
        {"000099", true, "", true},   // unknown: warned
        {"000099", false, "", false}, // unknown without Cancel: highlighted only
    };
    for (const Nome& n : nomi) {
        SCOPED_TRACE(std::string("name of '") + n.codice + "'");
        ui.messages.clear();
        bool annulla = false;
        // A new control for each case, as a highlight left from an earlier one would hide a
        // missing or extra one.
        ControlloFinto ctl;
        EXPECT_EQ(T(a.GetRagioneSocialeAgente(Variant(n.codice), n.conCancel ? &annulla : nullptr, &ctl)), n.atteso);
        EXPECT_EQ(annulla, n.avviso);
        ASSERT_EQ(ui.messages.size(), n.avviso ? 1u : 0u);
        if (n.avviso) {
            EXPECT_EQ(ui.messages[0].prompt, "Codice inesistente.");
            EXPECT_EQ(ui.messages[0].title, "Agenti");
        }
        // The highlight depends on the code alone, the message also on Cancel. The std::string is
        // needed because comparing two const char* would compare addresses.
        EXPECT_EQ(ctl.evidenziato(), std::string(n.codice) == "000099");
    }

    EXPECT_TRUE(a.CancellaRecord(Variant("00'5")));
    // The second call finds no row and gives False. Three agents saved plus one inserted, less
    // this one, leaves 3.
    EXPECT_FALSE(a.CancellaRecord(Variant("00'5")));
    EXPECT_EQ(Conta("Anagrafica Agenti"), 3);
}

TEST_P(Agenti, WebPasswordIsStoredProtected) {
    bool cancel = false;
    AgentiDatiAnagrafici d = Anagrafici("000001", "Bianchi");
    d.User_Web = "lbianchi";
    d.Password_Web = "P4ss'word";
    ASSERT_TRUE(a.SalvaRecordDatiAnagrafici(d, Variant("PC"), 1, cancel));
    const QString memorizzato = Colonna("Password Web", "000001");
    // The row holds a prefixed text instead of the password. The next check looks for "P4ss", the
    // part before the apostrophe, so it doesn't depend on how the quote is treated.
    EXPECT_TRUE(memorizzato.startsWith("RAVOA1:"));
    EXPECT_FALSE(memorizzato.contains("P4ss"));
    // Reading back takes the column name as well as the text, and relies on the key file that
    // SoggettiDb::SetUp has set.
    EXPECT_EQ(SegretiAzienda::Leggi(Variant(memorizzato), "Password Web").testo, "P4ss'word");
    EXPECT_EQ(Colonna("User Web", "000001"), "lbianchi");

    // The commission block leaves it alone; the value read back and passed again is kept.
    ASSERT_TRUE(a.SalvaRecord(Provvigioni("000001"), Variant("PC"), 1, cancel));
    // A window that loads the agent and saves it again sends the protected text back. It must be
    // stored as it is: protecting it a second time would change the text and lose the password.
    d.Password_Web = memorizzato;
    ASSERT_TRUE(a.SalvaRecordDatiAnagrafici(d, Variant("PC"), 1, cancel));
    EXPECT_EQ(Colonna("Password Web", "000001"), memorizzato);
}

// Gives the TEST_P cases their parameter; without an instantiation gtest doesn't run their bodies.
RAVO_BOTH_KINDS(Agenti);

} // namespace
