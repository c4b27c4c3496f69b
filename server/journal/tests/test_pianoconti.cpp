// Chart of accounts: stepping, descriptions, tree loads, search, saving, and the
// balance rows of the codes.
#include "JournalFixture.h"
#include "journal/clsPianoConti.h"
#include <QRegularExpression>
#include <array>

using namespace ravo;
using namespace ravo::test;

namespace {

// Fixture of these tests: each test gets a fresh database with the sample chart and its own `p`.
// The chart has eleven rows, groups 01 and 02 with their accounts and sub-accounts, and the row
// counts and neighbours expected below depend on exactly that set.
class PianoConti : public JournalDb {
protected:
    clsPianoConti p;
    void SetUp() override {
        JournalDb::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so control
        // comes back here. Without this check the chart would be written through a connection that
        // may never have been opened.
        if (IsSkipped() || HasFatalFailure()) return;
        p.cn = cn;
        PianoDeiConti();
    }
    // Reads from the current row to the end and leaves the recordset there, so a second look at
    // the same rows needs the load run again. An empty part shows as nothing between the dots:
    // group 01 is "01..", account 01 of it "01.01.".
    QStringList Righe(db::Recordset& rs) {
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext())
            out << T(rs["Gruppo"]) + "." + T(rs["Conto"]) + "." + T(rs["Sottoconto"]);
        return out;
    }
};

using Codice = std::array<const char*, 3>;

// Same dotted form as Righe, for codes held in three variants.
QString Unito(const Variant& g, const Variant& c, const Variant& s) { return T(g) + "." + T(c) + "." + T(s); }

// The three codes are both the starting position and the result: a step that finds a row
// overwrites them, one that finds none must leave them as they came.
TEST_P(PianoConti, SteppingInCodeOrder) {
    struct Caso {
        bool avanti;
        Codice da;
        bool trovato;
        const char* atteso;
    };
    // The order is that of the whole code, an account coming just before its own sub-accounts.
    // From 01.01.002 the next row is therefore the account 01.05., not its sub-account 01.05.003.
    const Caso casi[] = {
        {true, {"", "", ""}, true, "02.01.001"},          // no position: the last row
        {false, {"", "", ""}, true, "01.."},              // ... and the first
        {false, {"", "05", "003"}, true, "01.."},         // the test is on the group alone
        {true, {"01", "", ""}, true, "01.01."},
        {true, {"01", "01", ""}, true, "01.01.001"},
        {true, {"01", "01", "002"}, true, "01.05."},
        {true, {"01", "06", "001"}, true, "02.."},        // last of group 01, then group 02
        {false, {"02", "", ""}, true, "01.06.001"},
        {true, {"1", "6", "1"}, true, "02.."},            // the position is numeric
        {true, {"02", "01", "001"}, false, "02.01.001"},  // past the ends: codes unchanged
        {false, {"01", "", ""}, false, "01.."},
    };
    for (const auto& c : casi) {
        Variant g(c.da[0]), co(c.da[1]), s(c.da[2]);
        const bool r = c.avanti ? p.RecordSuccessivo(g, co, s) : p.RecordPrecedente(g, co, s);
        const QString da = QString("%1.%2.%3").arg(c.da[0], c.da[1], c.da[2]);
        EXPECT_EQ(r, c.trovato) << da.toStdString() << (c.avanti ? " next" : " previous");
        // After a failed step the comparison is with the starting codes, so `atteso` counts only
        // in the cases that find a row.
        EXPECT_EQ(Unito(g, co, s), c.trovato ? QString(c.atteso) : da) << da.toStdString();
    }
    // A group stored as "00" comes first and comes back as an empty group code.
    cn->Execute("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) VALUES ('00', '', '', 'Zero')");
    // Stepping back from 01 now finds the "00" row, where the cases above found nothing. The codes
    // returned are the same empty ones that stand for no position.
    Variant g("01"), c(""), s("");
    EXPECT_TRUE(p.RecordPrecedente(g, c, s));
    EXPECT_EQ(Unito(g, c, s), "..");
}

// The two optional pointers choose how a wrong code is reported: with `cancel` a message is shown
// and the flag set, with a control the field is highlighted. Either works without the other, and
// with neither the only sign is the empty description.
TEST_P(PianoConti, DescriptionOfASubAccountCode) {
    struct Caso {
        const char* codice;
        bool conCancel, conControllo;
        const char* descrizione;
        const char* titolo;   // nullptr: no message
        bool evidenziato;
    };
    // An empty code is no error. "0101" stops at the account and gets a title of its own, while a
    // full-length code without a row gets the general one. "010100299" is longer than seven
    // characters and still gives the description of 0101002.
    const Caso casi[] = {
        {"", true, true, "", nullptr, false},
        {"0101", true, true, "", "Inserire un sottoconto", true},
        {"0101", false, false, "", nullptr, false},
        {"0101009", true, false, "", "Ravo7Server", false},
        {"0101009", false, true, "", nullptr, true},
        {"0101000", true, false, "", "Ravo7Server", false},   // an account written out in full
        {"010100299", true, true, "Fabbricati", nullptr, false},
        {"0105003", true, true, "Clienti Italia 100%", nullptr, false},
    };
    for (const auto& c : casi) {
        ui.messages.clear();
        bool cancel = false;
        // The spaces around the text are there to be removed: when the field is highlighted it
        // must hold "0101" with four characters selected, not the original six.
        ControlloFinto ctl(" 0101 ");
        const QString d = p.GetDescrizioneSottoconto(Variant(c.codice), c.conCancel ? &cancel : nullptr,
                                                     c.conControllo ? &ctl : nullptr);
        EXPECT_EQ(d, c.descrizione) << c.codice;
        if (c.titolo) {
            ASSERT_EQ(ui.messages.size(), 1u) << c.codice;
            EXPECT_EQ(ui.messages[0].prompt, "Codice inesistente.");
            EXPECT_EQ(ui.messages[0].title, c.titolo) << c.codice;
            EXPECT_TRUE(cancel) << c.codice;
        } else {
            EXPECT_TRUE(ui.messages.empty()) << c.codice;
            EXPECT_FALSE(cancel) << c.codice;
        }
        // A control that was not passed, or whose code raised no error, keeps colour 0.
        EXPECT_EQ(ctl.colore, c.evidenziato ? modRavoServer::ColoreGiallo : 0u) << c.codice;
        if (c.evidenziato) {
            EXPECT_TRUE(ctl.enabled);
            EXPECT_EQ(ctl.testo, "0101");
            EXPECT_EQ(ctl.selezione, 4);
        }
    }
}

TEST_P(PianoConti, TreeLoadsAndLevelQuestions) {
    db::Recordset rs;
    // A branch load goes one level down: the group with its accounts, but not their sub-accounts.
    // The next one gives an account with its sub-accounts.
    ASSERT_TRUE(p.LocalizzaRamoGruppo(rs, Variant("01")));
    EXPECT_EQ(Righe(rs), (QStringList{"01..", "01.01.", "01.05.", "01.06."}));
    ASSERT_TRUE(p.LocalizzaRamoConto(rs, Variant("01"), Variant("01")));
    EXPECT_EQ(Righe(rs), (QStringList{"01.01.", "01.01.001", "01.01.002"}));
    ASSERT_TRUE(p.LocalizzaTuttiGruppi(rs));
    EXPECT_EQ(Righe(rs), (QStringList{"01..", "02.."}));
    // A load that finds no row returns false, which is how the callers here learn that a branch
    // does not exist.
    EXPECT_FALSE(p.LocalizzaRamoConto(rs, Variant("03"), Variant("01")));

    ASSERT_TRUE(p.LocalizzaTuttiRecord(rs));
    QStringList sezioni;
    for (; !rs.Eof(); rs.MoveNext()) sezioni << T(rs["SezBilancio"]);
    EXPECT_EQ(sezioni.size(), 11);
    EXPECT_EQ(sezioni.first(), "Patrimoniale");
    EXPECT_EQ(sezioni.filter("Economico").size(), 1);
    EXPECT_EQ(sezioni.filter(QRegularExpression(".+")).size(), 2) << "accounts and sub-accounts have no label";

    // The same code twice (one part '' and one Null) is one row of the whole load.
    cn->Execute("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) VALUES "
                "('01', '01', '', 'Immobilizzazioni bis'), ('01', '01', '001', 'Terreni bis')");
    // The table now holds thirteen rows, but the two added ones repeat the codes 01.01. and
    // 01.01.001, so the load still gives eleven.
    ASSERT_TRUE(p.LocalizzaTutti(rs));
    const QStringList tutti = Righe(rs);
    EXPECT_EQ(tutti.size(), 11);
    EXPECT_EQ(tutti.mid(0, 3), (QStringList{"01..", "01.01.", "01.01.001"}));
    // Righe left the recordset at its end, so it is loaded again. The second row must carry the
    // first description stored, not the "bis" one of the duplicate.
    ASSERT_TRUE(p.LocalizzaTutti(rs));
    rs.MoveNext();
    EXPECT_EQ(T(rs["Descrizione"]), "Immobilizzazioni");

    EXPECT_TRUE(p.GruppoConConti(Variant("01")));
    EXPECT_FALSE(p.GruppoConConti(Variant("03")));
    EXPECT_TRUE(p.ContoConSottoconti(Variant("01"), Variant("05")));
    EXPECT_FALSE(p.ContoConSottoconti(Variant("02"), Variant("02")));
    // The section belongs to the group, so a sub-account's code is enough to find it: 0201001
    // leads to group 02, whose section is "1".
    EXPECT_EQ(T(p.GetSezioneBilancio(Variant("0201001"))), "1");
    EXPECT_EQ(p.GetSezioneBilancio(Variant("0301001")), Variant(0));
    // The type is pinned as well as the value: a group that does not exist gives a numeric zero,
    // not an empty text or a Null.
    EXPECT_EQ(p.GetSezioneBilancio(Variant("0301001")).type(), Variant::Type::Long);
    EXPECT_TRUE(p.ExistRecord(Variant("01"), Variant(""), Variant("")));
    // An empty sub-account code is accepted and finds account 01.05, while "000" is taken as a
    // code like others and finds nothing.
    EXPECT_TRUE(p.ExistSottoconto(Variant("01"), Variant("05"), Variant("")));
    EXPECT_FALSE(p.ExistSottoconto(Variant("01"), Variant("05"), Variant("000")));
    EXPECT_EQ(p.GetDescrizione(Variant("02"), Variant("01"), Variant("")), "Acquisti dell'anno");
    EXPECT_EQ(p.GetDescrizione(Variant("02"), Variant("09"), Variant("")), "");

    // Deleting a group leaves its accounts: only the group row goes.
    EXPECT_TRUE(p.CancellaRecord(Variant("01"), Variant(""), Variant("")));
    EXPECT_FALSE(p.ExistRecord(Variant("01"), Variant(""), Variant("")));
    // Eight chart rows of group 01 plus the two duplicates make ten; less the group's own row,
    // nine remain.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Piano Dei Conti] WHERE [Gruppo] = '01'"), 9);
    // Every code named; the group gone, so its section is the number 0.
    EXPECT_EQ(p.GetSezioneBilancio(Variant("01")), Variant(0));
    EXPECT_TRUE(p.AzzeraPianoConti());
    EXPECT_FALSE(p.LocalizzaTutti(rs));
}

// The search goes on from the codes given and writes the row found back into them, so repeated
// calls walk through the matches until one returns false.
TEST_P(PianoConti, SearchComparesWholeCodes) {
    struct Caso {
        const char* testo;
        Codice da;
        bool trovato;
        const char* atteso;
    };
    // Codes must be compared as a whole, not part by part. From 01.05.003 the match 01.06.001
    // comes later although its last part, 001, is smaller than 003; a test on each part alone
    // would miss it. The match ignores case, as "CONTO" shows.
    const Caso casi[] = {
        {"conto", {"", "", ""}, true, "01.06.001"},
        {"CONTO", {"01", "05", "003"}, true, "01.06.001"},   // a later account of the same group
        {"conto", {"01", "06", "001"}, true, "02.01.001"},
        {"conto", {"02", "01", "001"}, false, "02.01.001"},
        {"conto", {"02", "", ""}, true, "02.01.001"},
        {"conto", {"01", "06", ""}, true, "01.06.001"},      // from an account: its sub-accounts too
        {"dell'", {"", "", ""}, true, "02.01."},             // from the root every level counts
        {"dell'", {"01", "", ""}, false, "01.."},             // ... from a group only sub-accounts
        {"0%", {"", "", ""}, true, "01.05.003"},             // "%" matches itself
        {"i_", {"", "", ""}, false, ".."},                   // and so does "_"
    };
    for (const auto& c : casi) {
        Variant g(c.da[0]), co(c.da[1]), s(c.da[2]);
        EXPECT_EQ(p.Ricerca(Variant(c.testo), g, co, s), c.trovato) << c.testo << " " << c.da[0] << c.da[1] << c.da[2];
        // Here `atteso` is compared in both outcomes, so the cases without a match repeat their
        // starting codes.
        EXPECT_EQ(Unito(g, co, s), c.atteso) << c.testo << " " << c.da[0] << c.da[1] << c.da[2];
    }
}

// Builds a sub-account of 02.01 with the two flags set to different values, "1" and "0", so that a
// swap of the columns would show when they are read back.
RecordPianoConti Sottoconto(const char* s, const char* descrizione) {
    RecordPianoConti r;
    r.Gruppo = Variant("02");
    r.Conto = Variant("01");
    r.sottoconto = Variant(s);
    r.Descrizione = Variant(descrizione);
    r.IndDiBilancio = Variant("");
    r.MovimCentriCosto = Variant("1");
    r.QuadSabeln = Variant("0");
    return r;
}

TEST_P(PianoConti, SaveReportsAnotherStampChangedUnlessNoPrompt) {
    bool cancel = false;
    EXPECT_TRUE(p.SalvaRecord(Sottoconto("002", "Servizi"), Variant("PC1"), 7, cancel));
    EXPECT_EQ(p.GetDescrizioneSottoconto(Variant("0201002")), "Servizi");
    // The three columns are read back joined: "1" and "0" are the flags of Sottoconto(), "PC1" is
    // the workstation that saved.
    EXPECT_EQ(T(Leggi("SELECT [MovimCentriCosto] || [QuadSabeln] || [clientName] FROM [Piano Dei Conti] WHERE [Sottoconto] = '002' AND [Gruppo] = '02'")), "10PC1");
    EXPECT_TRUE(ui.messages.empty());

    // Another workstation opens the row: this save reports it changed and keeps it.
    db::Recordset altro;
    // Locating the record also stamps it with the name and number passed. The stamp outlives the
    // Close below, and it is what the next save finds different from its own.
    ASSERT_TRUE(p.LocalizzaRecord(altro, Variant("02"), Variant("01"), Variant("002"), Variant("PC2"), 9));
    altro.Close();
    // The refusal comes back as false with `cancel` set and no message, which leaves the question
    // to the caller.
    EXPECT_FALSE(p.SalvaRecord(Sottoconto("002", "Servizi vari"), Variant("PC1"), 7, cancel));
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(p.GetDescrizione(Variant("02"), Variant("01"), Variant("002")), "Servizi");
    // NoPrompt (the text import) overwrites without asking and stamps.
    cancel = false;
    EXPECT_TRUE(p.SalvaRecord(Sottoconto("002", "Servizi vari"), Variant("PC1"), 7, cancel, true));
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(p.GetDescrizione(Variant("02"), Variant("01"), Variant("002")), "Servizi vari");
    EXPECT_EQ(T(Leggi("SELECT [clientName] FROM [Piano Dei Conti] WHERE [Gruppo] = '02' AND [Sottoconto] = '002'")), "PC1");
    // The second save updated the row in place and did not add another with the same code.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Piano Dei Conti] WHERE [Gruppo] = '02' AND [Sottoconto] = '002'"), 1);
}

TEST_P(PianoConti, BalanceSidesAndResets) {
    // The amounts are chosen so that period and progressive columns must be added together. The
    // row of Nulls and the group row with one part '' and one Null are there for the lookups, the
    // delete and the reset below.
    cn->Execute("INSERT INTO [Saldi Piano Dei Conti] ([CodiceGruppo], [CodiceConto], [CodiceSottoconto], "
                "[SaldoInizialePeriodo], [SaldoDarePeriodo], [SaldoAverePeriodo], [SaldoInizialeProgr], "
                "[DareProgressivo], [AvereProgressivo], [SaldoContoSottocon]) VALUES "
                "('01', '01', '001', 100, 0, 0, -150, 0, 0, 5), ('01', '01', '002', 0, 80, 80, 0, 0, 0, 0), "
                "('01', '05', '003', NULL, NULL, NULL, NULL, NULL, NULL, NULL), ('01', '06', '001', 10, 5.25, 0, 0, 0.5, 20, 0), "
                "('01', '', NULL, 1, 1, 1, 1, 1, 1, 1)");
    struct Caso {
        const char* codice;
        const char* latoIniziale;
        double iniziale;
        const char* latoAttuale;
        double attuale;
    };
    // Opening is the two initial balances added; the current balance adds debits and takes off
    // credits. For 0106001: 10 + 0 gives D 10, then 10 + 5.25 + 0.5 - 20 = -4.25, told as A 4.25.
    // For 0101001, 100 - 150 gives A 50. A zero has no side.
    const Caso casi[] = {
        {"0101001", "A", 50, "A", 50},
        {"0101002", "", 0, "", 0},
        {"0105003", "", 0, "", 0},       // Null columns are zeros
        {"0106001", "D", 10, "A", 4.25},
        {"0201009", "", 0, "", 0},       // no row
        {"01", "D", 2, "D", 2},          // a group's own row: parts '' and Null
    };
    for (const auto& c : casi) {
        Variant li, i, la, a;
        // The returned text is empty in all these cases, also for a code without a row; the
        // results come through the four variants.
        EXPECT_EQ(p.GetDareAvereSaldoSottoconto(Variant(c.codice), li, i, la, a), "");
        EXPECT_EQ(T(li), c.latoIniziale) << c.codice;
        EXPECT_EQ(i.toCurrency(), Currency::fromDouble(c.iniziale)) << c.codice;
        EXPECT_EQ(T(la), c.latoAttuale) << c.codice;
        EXPECT_EQ(a.toCurrency(), Currency::fromDouble(c.attuale)) << c.codice;
    }

    // Deleting the group's row leaves its sub-accounts' rows.
    EXPECT_TRUE(p.CancellaRecordSaldi(Variant("01"), Variant(""), Variant("")));
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Saldi Piano Dei Conti]"), 4);

    // The reset keeps the rows and puts zeros in six columns. Nulls must become zeros too, since a
    // Null would fail the "= 0" tests of the count below.
    EXPECT_TRUE(p.AzzeraSaldi());
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Saldi Piano Dei Conti]"), 4);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Saldi Piano Dei Conti] WHERE [SaldoInizialePeriodo] = 0 AND "
                    "[SaldoDarePeriodo] = 0 AND [SaldoAverePeriodo] = 0 AND [SaldoInizialeProgr] = 0 AND "
                    "[DareProgressivo] = 0 AND [AvereProgressivo] = 0"),
              4);
    // SaldoContoSottocon is not among the columns reset, so the 5 inserted above is still there.
    EXPECT_EQ(Leggi("SELECT [SaldoContoSottocon] FROM [Saldi Piano Dei Conti] WHERE [CodiceSottoconto] = '001' "
                    "AND [CodiceConto] = '01'").toCurrency(),
              Currency(5));
}

TEST_P(PianoConti, BalancesTabSaveReportsAnotherStampChanged) {
    // The values are given by position, so their order must follow the struct's fields. The 20 is
    // the period's debit, the figure a refused save must leave in place.
    SaldiSottoconto s{Variant("01"), Variant("01"), Variant("001"), Variant(Currency(100)), Variant(Currency(20)),
                      Variant(Currency(5)), Variant(0), Variant(0), Variant(0), Variant(0)};
    bool cancel = false;
    EXPECT_TRUE(p.SalvaRecordSaldi(s, Variant("PC1"), 3, cancel));
    // A group's row: missing parts stored as '' (the unique index holds), found again.
    SaldiSottoconto g{Variant("01"), Variant::null(), Variant(), Variant(Currency(1)), Variant(0), Variant(0),
                      Variant(0), Variant(0), Variant(0), Variant(0)};
    EXPECT_TRUE(p.SalvaRecordSaldi(g, Variant("PC1"), 3, cancel));
    // Had either part been stored as Null, the joined text would be Null and not "|".
    EXPECT_EQ(T(Leggi("SELECT [CodiceConto] || '|' || [CodiceSottoconto] FROM [Saldi Piano Dei Conti] WHERE [CodiceGruppo] = '01' AND [CodiceConto] = ''")), "|");

    db::Recordset altro;
    ASSERT_TRUE(p.LocalizzaRecordSaldi(altro, Variant("01"), Variant("01"), Variant("001"), Variant("PC2"), 4));
    altro.Close();
    // Reported changed, nothing asked; once the window's routine stamped the row
    // again for this window (after the Yes) the save writes.
    struct Caso {
        bool ristampata;
        bool salvato;
        int dare;
    };
    // The order matters: the refused case expects the 20 stored at first, which the second case
    // replaces with 30.
    for (const Caso c : {Caso{false, false, 20}, Caso{true, true, 30}}) {
        ui.messages.clear();
        if (c.ristampata) {
            // Locating the row under this window's own name and number puts its stamp back, and
            // the save that follows is then accepted.
            ASSERT_TRUE(p.LocalizzaRecordSaldi(altro, Variant("01"), Variant("01"), Variant("001"), Variant("PC1"), 3));
            altro.Close();
        }
        // Both cases try to write 30, so a 20 read back proves that nothing was written.
        s.SaldoDarePeriodo = Variant(Currency(30));
        cancel = false;
        EXPECT_EQ(p.SalvaRecordSaldi(s, Variant("PC1"), 3, cancel), c.salvato);
        EXPECT_EQ(cancel, !c.salvato);
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(Leggi("SELECT [SaldoDarePeriodo] FROM [Saldi Piano Dei Conti] WHERE [CodiceSottoconto] = '001'").toCurrency(),
                  Currency(c.dare));
        // A refused save must also leave the other workstation's stamp, or the next attempt would
        // go through unnoticed.
        EXPECT_EQ(T(Leggi("SELECT [clientName] FROM [Saldi Piano Dei Conti] WHERE [CodiceSottoconto] = '001'")),
                  c.salvato ? "PC1" : "PC2");
        // Stamp it for the other holder again for the next case.
        ASSERT_TRUE(p.LocalizzaRecordSaldi(altro, Variant("01"), Variant("01"), Variant("001"), Variant("PC2"), 4));
        altro.Close();
    }
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Saldi Piano Dei Conti]"), 2);
}

TEST_P(PianoConti, StoredQueriesOfTheChart) {
    db::Recordset rs;
    // Of the eleven chart rows this query gives the five sub-accounts, with the three parts joined
    // into the seven-character code.
    rs.Open("SELECT * FROM [Descrizione sottoconti] ORDER BY [Sottoconto]", cn);
    QStringList righe;
    for (; !rs.Eof(); rs.MoveNext()) righe << T(rs["Sottoconto"]) + "=" + T(rs["Descrizione"]) + "/" + T(rs["Gruppo"]);
    EXPECT_EQ(righe, (QStringList{"0101001=Terreni/01", "0101002=Fabbricati/01", "0105003=Clienti Italia 100%/01",
                                  "0106001=Banca Uno conto/01", "0201001=Merci conto acquisti/02"}));
    // Joined to a line's account as the listings do (text against the 7-character code).
    EXPECT_EQ(T(Leggi("SELECT d.[Descrizione] FROM [Piano Dei Conti] p JOIN [Descrizione sottoconti] d "
                      "ON d.[Sottoconto] = ? WHERE p.[Gruppo] = '02' AND p.[Conto] = '' LIMIT 1",
                      {Variant("0106001")})),
              "Banca Uno conto");

    rs.Open("SELECT * FROM [Query sezione bilancio gruppi] ORDER BY [Gruppo]", cn);
    righe.clear();
    for (; !rs.Eof(); rs.MoveNext()) righe << T(rs["Gruppo"]) + "=" + T(rs["IndDiBilancio"]);
    // The same values the tree load shows as labels: 0 for group 01, the balance-sheet one, and 1
    // for group 02, the profit-and-loss one.
    EXPECT_EQ(righe, (QStringList{"01=0", "02=1"}));
}

RAVO_BOTH_KINDS(PianoConti);

} // namespace
