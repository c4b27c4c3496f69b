// Banks with their branches and zones with their sub-zones: the two-level tables,
// their readings of an empty detail code, and the windows' replace-all saves.
#include "RegistryFixture.h"
#include "registry/clsBanche.h"
#include "registry/clsZone.h"
#include <functional>

using namespace ravo;
using namespace ravo::test;

namespace {

// A description look-up of a two-level table that finds no row: the empty text
// always; the warning (one, titled), Cancel and the highlight only where expected.
struct CasoMancante {
    // Names the case in the trace of a failed check, as all cases run through the same assertions.
    const char* nome;
    bool dettaglio; // the detail's look-up, else the parent row's
    const char *padre, *codice;
    bool avviso;
};
using Ricerca = std::function<Variant(bool dettaglio, const Variant& padre, const Variant& codice, bool* Cancel,
                                      ControlloFinto* c)>;

// Runs each case with an empty message list, a fresh Cancel and a fresh control, so nothing
// carries over from the case before. The caller's function picks the look-up from the dettaglio
// flag, which lets banks and zones share these checks.
void VerificaMancanti(ScriptedUserInterface& ui, const QString& titolo, const std::vector<CasoMancante>& casi,
                      const Ricerca& ricerca) {
    for (const CasoMancante& k : casi) {
        SCOPED_TRACE(k.nome);
        ui.messages.clear();
        bool cancel = false;
        ControlloFinto ctl;
        EXPECT_EQ(T(ricerca(k.dettaglio, Variant(k.padre), Variant(k.codice), &cancel, &ctl)), "");
        EXPECT_EQ(cancel, k.avviso);
        EXPECT_EQ(ctl.evidenziato(), k.avviso);
        // This assertion protects the access to messages[0] below. When it fails it leaves this
        // helper alone: the remaining cases are not run, but the calling test goes on.
        ASSERT_EQ(ui.messages.size(), k.avviso ? 1u : 0u);
        if (k.avviso) { EXPECT_EQ(ui.messages[0].title, titolo); }
    }
}

// Banks and branches share one table, in which the bank's own row has an empty branch code. SetUp
// stores seven rows: three for the banks, three branches of "B'1" and one of "B2". "C3" stays
// without branches, for the empty list.
class Banche : public RegistryDb {
protected:
    clsBanche b;
    void SetUp() override {
        RegistryDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        b.cn = cn;
        // The bank window's save: the bank row, then each branch.
        for (const auto& r : std::vector<std::array<const char*, 4>>{
                 {"B'1", "", "Banca Uno", ""}, {"B'1", "001", "Filiale Centro", "CAB01"},
                 {"B'1", "002", "Filiale Nord", "CAB02"}, {"B'1", "003", "Filiale Sud", "CAB03"},
                 {"B2", "", "Banca Due", ""}, {"B2", "010", "Agenzia Due", "CAB10"},
                 {"C3", "", "Banca Tre", ""}})
            ASSERT_TRUE(Salva(r[0], r[1], r[2], r[3]));
    }
    // The ABI code is the same in every row, and the stamp is PC/1. A row with a CAB also gets a
    // BIC with blanks around it, so that a look-up can show the trimming. The result is false when
    // the save is refused.
    bool Salva(const char* banca, const char* agenzia, const char* descrizione, const char* cab) {
        bool cancel = false;
        return b.SalvaRecord(Variant(banca), Variant(agenzia), Variant(descrizione), Variant("03069"), Variant(cab),
                             Variant(*cab ? " BICX " : ""), Variant(), Variant(), Variant("PC"), 1, cancel);
    }
    // Gives the branch codes in the order the reader returns them. A refused opening and a bank
    // without branches both end as an empty list, so this helper cannot tell the two apart.
    QStringList Agenzie(const char* banca) {
        db::Recordset t;
        QStringList out;
        if (!b.LocalizzaRecordAgenzie(t, Variant(banca))) return out;
        for (; !t.Eof(); t.MoveNext()) out << T(t.Fields("Codice Agenzia").Value());
        return out;
    }
};

TEST_P(Banche, BankRowBranchesAndTheirLookUps) {
    db::Recordset t;
    // An empty branch code opens the bank's own row, not its first branch.
    EXPECT_TRUE(b.LocalizzaRecord(t, Variant("B'1"), Variant(""), Variant("PC2"), 2));
    EXPECT_EQ(T(t.Fields("Descrizione").Value()), "Banca Uno");
    EXPECT_EQ(Agenzie("B'1"), QStringList({"001", "002", "003"}));
    EXPECT_EQ(Agenzie("C3"), QStringList());

    EXPECT_EQ(T(b.GetAbiBanca(Variant("B'1"))), "03069");
    EXPECT_EQ(T(b.GetAbiBanca(Variant("ZZ"))), "");
    EXPECT_EQ(T(b.GetCabBanca(Variant("B'1"), Variant("002"))), "CAB02");
    EXPECT_EQ(T(b.GetBICBanca(Variant("B'1"), Variant("002"))), "BICX") << "trimmed";
    // With an empty branch code the answer is empty, in keeping with the bank rows, which SetUp
    // saves without a CAB.
    EXPECT_EQ(T(b.GetCabBanca(Variant("B'1"), Variant(""))), "");

    Variant d("x");
    EXPECT_TRUE(b.ExistBanca(Variant("B2"), &d));
    // The look-up must blank the description when it finds nothing. The variable has already been
    // through a successful call, so leftover text would show here.
    EXPECT_FALSE(b.ExistBanca(Variant("B9"), &d));
    EXPECT_EQ(T(d), "");
    EXPECT_TRUE(b.ExistCodice(Variant("B2"), Variant("010"), &d));
    EXPECT_EQ(T(d), "Agenzia Due");
    // ExistCodice with an empty branch code tests the bank's own row and gives the bank's name,
    // while "010" gives the branch's name.
    EXPECT_TRUE(b.ExistCodice(Variant("B2"), Variant(""), &d));
    EXPECT_EQ(T(d), "Banca Due");
    EXPECT_FALSE(b.ExistCodice(Variant("B2"), Variant("011")));

    EXPECT_EQ(T(b.GetDescrizioneBanca(Variant("B2"), Variant(""))), "Banca Due");
    EXPECT_EQ(T(b.GetDescrizioneBanca(Variant("B2"), Variant("010"))), "Agenzia Due");
    EXPECT_EQ(T(b.GetDescrizioneAgenzia(Variant("B2"), Variant("010"))), "Agenzia Due");
}

TEST_P(Banche, UnknownCodesWarnAsEachLookUpSays) {
    // The two look-ups stay silent in different cases. The bank's look-up is silent when both
    // codes are empty, but an empty bank with branch "099" warns. The branch's look-up is silent
    // for an empty branch code even with a known bank.
    VerificaMancanti(ui, "Banche/Agenzie",
                     {
                         {"both codes empty", false, "", "", false},
                         {"unknown bank", false, "B9", "", true},
                         {"known bank, unknown branch", false, "B2", "099", true},
                         {"empty bank, a branch code", false, "", "099", true},
                         {"branch look-up, empty branch code", true, "B2", "", false},
                         {"branch look-up, unknown branch", true, "B2", "099", true},
                         {"branch look-up, empty bank code", true, "", "099", true},
                     },
                     [&](bool agenzia, const Variant& banca, const Variant& codice, bool* cancel, ControlloFinto* c) {
                         return agenzia ? b.GetDescrizioneAgenzia(banca, codice, cancel, c)
                                        : b.GetDescrizioneBanca(banca, codice, cancel, c);
                     });
}

TEST_P(Banche, NavigationStepsOverBankRowsOnly) {
    struct Passo { const char* da; bool successivo; bool trovato; const char* atteso; };
    // The steps go over the order B'1, B2, C3 and pass by the branches, so the one after "B'1" is
    // "B2" and not a branch of its own. From a blank code, forward gives the last bank and back
    // the first.
    const Passo passi[] = {
        {"", true, true, "C3"},     {" ", false, true, "B'1"}, {"B'1", true, true, "B2"},
        {"B2", true, true, "C3"},   {"C3", true, false, "C3"}, {"C3", false, true, "B2"},
        {"B'1", false, false, "B'1"},
    };
    for (const Passo& p : passi) {
        // The code is both input and output. At either end the call returns false and the code
        // keeps its value, as for "C3" forward and "B'1" back.
        Variant codice(p.da);
        EXPECT_EQ(p.successivo ? b.RecordSuccessivo(codice) : b.RecordPrecedente(codice), p.trovato) << p.da;
        EXPECT_EQ(T(codice), p.atteso) << p.da;
    }
}

TEST_P(Banche, DeletingABankOrItsBranches) {
    // Worked from the seven rows of SetUp: deleting the one branch of "B2" leaves 6, and deleting
    // "B'1" takes its bank row and three branches, which leaves 2, that is tutte - 5.
    const long tutte = Conta("Banche Clienti");
    EXPECT_TRUE(b.CancellaRecordAgenzie(Variant("B2")));
    EXPECT_EQ(Conta("Banche Clienti"), tutte - 1);
    EXPECT_TRUE(b.ExistCodice(Variant("B2"), Variant(""))) << "the bank row stays";
    EXPECT_TRUE(b.CancellaRecord(Variant("B'1")));
    EXPECT_EQ(Conta("Banche Clienti"), tutte - 5) << "the bank row and its three branches";
    EXPECT_TRUE(b.CancellaRecord(Variant("B'1"))) << "True whatever was deleted";
    // A branch saved after the branches were deleted is an insertion: no question.
    db::Recordset t;
    // The stamp belongs to a row, not to the whole bank. PC9 holds the bank row of "B2", yet PC/1
    // can add a branch without being refused.
    ASSERT_TRUE(b.LocalizzaRecord(t, Variant("B2"), Variant(""), Variant("PC9"), 9));
    ASSERT_TRUE(Salva("B2", "011", "Nuova", "CAB11"));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_P(Banche, TheWindowsReplaceAllSaveRollsBackWhole) {
    // A statement that fails half way through: a second branch with a taken name.
    cn->Execute("CREATE UNIQUE INDEX [Banche Clienti prova] ON [Banche Clienti] ([Descrizione])");
    cn->BeginTrans();
    ASSERT_TRUE(Salva("B'1", "", "Banca Uno rinominata", ""));
    // The old branches must go before the new ones are written. Otherwise "002" and "003" would
    // outlive a save that no longer lists them.
    ASSERT_TRUE(b.CancellaRecordAgenzie(Variant("B'1")));
    ASSERT_TRUE(Salva("B'1", "001", "Filiale Unica", "CAB01"));
    EXPECT_ANY_THROW(Salva("B'1", "002", "Filiale Unica", "CAB02"));
    // The transaction is still usable (on the server kind too) and sees its work.
    EXPECT_EQ(Agenzie("B'1"), QStringList({"001"}));
    // The rollback must bring back all three kinds of change at once: the renamed bank row, the
    // deleted branches and the one branch already inserted.
    cn->RollbackTrans();
    EXPECT_EQ(Agenzie("B'1"), QStringList({"001", "002", "003"}));
    EXPECT_EQ(T(b.GetDescrizioneBanca(Variant("B'1"), Variant(""))), "Banca Uno");
}

RAVO_BOTH_KINDS(Banche);

// The same two-level layout as the banks, but the zone's own row is stored with three blanks as
// its sub-zone code. Much of what follows checks that "   " and "" reach that row where they
// should, and stay silent or warn where they should not.
class Zone : public RegistryDb {
protected:
    clsZone z;
    void SetUp() override {
        RegistryDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        z.cn = cn;
        // As the zones window stores them: the zone row with "   ", then the sub-zones.
        for (const auto& r : std::vector<std::array<const char*, 3>>{
                 {"N'", "   ", "Nord"}, {"N'", "01", "Milano"}, {"N'", "02", "Torino"},
                 {"S", "   ", "Sud"}, {"S", "01", "Napoli"}, {"C", "   ", "Centro"}})
            ASSERT_TRUE(Salva(r[0], r[1], r[2]));
    }
    // The window handle can be chosen so that a save can match the stamp left by an earlier
    // opening. The computer name is always PC.
    bool Salva(const char* zona, const char* sottozona, const char* descrizione, qint32 hWnd = 1) {
        bool cancel = false;
        return z.SalvaRecord(Variant(zona), Variant(sottozona), Variant(descrizione), Variant("n1"), Variant(),
                             Variant(), Variant(), Variant("PC"), hWnd, cancel);
    }
    // Lists the sub-zones alone: the zone's own row must not appear, whether its code is stored as
    // blanks or as the empty text.
    QStringList Sottozone(const char* zona) {
        db::Recordset t;
        QStringList out;
        if (!z.LocalizzaRecordSottozone(t, Variant(zona))) return out;
        for (; !t.Eof(); t.MoveNext()) out << T(t.Fields("Codice Sottozona").Value());
        return out;
    }
};

TEST_P(Zone, ZoneRowStoredWithBlanksIsFoundByTheEmptyCode) {
    db::Recordset t;
    // Besides finding the row, this opening stamps it PC/2. The save with handle 2 further down
    // depends on that stamp.
    ASSERT_TRUE(z.LocalizzaRecord(t, Variant("N'"), Variant(""), Variant("PC"), 2));
    EXPECT_EQ(T(t.Fields("Descrizione").Value()), "Nord");
    t.Close();
    EXPECT_EQ(T(z.GetDescrizioneZona(Variant("N'"), Variant("   "))), "Nord");
    EXPECT_EQ(T(z.GetDescrizioneZona(Variant("N'"), Variant(""))), "Nord");
    EXPECT_EQ(T(z.GetDescrizioneSottozona(Variant("N'"), Variant("02"))), "Torino");
    EXPECT_EQ(T(z.GetDescrizioneSottozona(Variant("N'"), Variant("   "))), "") << "never the zone row";
    EXPECT_TRUE(z.ExistCodice(Variant("S"), Variant("")));
    // Trailing blanks in the given code do not count: "01 " finds the row stored as "01".
    EXPECT_TRUE(z.ExistCodice(Variant("S"), Variant("01 ")));
    EXPECT_FALSE(z.ExistCodice(Variant("S"), Variant("02")));

    // Saving the opened zone row with "" (as it was opened) updates it, no new row.
    ASSERT_TRUE(Salva("N'", "", "Nord Italia", 2));
    // Still three rows for this zone: its own and two sub-zones. Had the save taken "" as a
    // different code from "   ", there would be four.
    EXPECT_EQ(Conta("Zone Sottozone", "WHERE [Codice Zona]=?", {Variant("N'")}), 3);
    EXPECT_EQ(T(z.GetDescrizioneZona(Variant("N'"), Variant("   "))), "Nord Italia");
    EXPECT_TRUE(ui.messages.empty());

    // A zone row that an import stored with '' is the same row for the window.
    cn->Execute("INSERT INTO [Zone Sottozone] ([Codice Zona], [Codice Sottozona], [Descrizione]) VALUES ('E', '', 'Est')");
    EXPECT_EQ(T(z.GetDescrizioneZona(Variant("E"), Variant("   "))), "Est");
    EXPECT_EQ(Sottozone("E"), QStringList());
}

TEST_P(Zone, MessagesOnlyWhereTheLookUpsSaySo) {
    // Blanks and the empty code part ways when nothing is found. For the unknown zone "X", "   "
    // warns and "" is silent. With an empty zone even the blanks are silent. The sub-zone's
    // look-up warns for blanks in a known zone, since it does not fall back on the zone's row.
    VerificaMancanti(ui, "Zone/Sottozone",
                     {
                         {"unknown zone, sub-zone code of blanks", false, "X", "   ", true},
                         {"unknown zone, empty sub-zone code", false, "X", "", false},
                         {"empty zone, sub-zone code of blanks", false, "", "   ", false},
                         {"unknown sub-zone", false, "N'", "09", true},
                         {"sub-zone look-up of blanks, known zone", true, "N'", "   ", true},
                         {"sub-zone look-up of blanks, empty zone", true, "", "   ", false},
                         {"sub-zone look-up, empty code", true, "N'", "", false},
                         {"sub-zone look-up, unknown code", true, "S", "02", true},
                     },
                     [&](bool sottozona, const Variant& zona, const Variant& codice, bool* cancel, ControlloFinto* c) {
                         return sottozona ? z.GetDescrizioneSottozona(zona, codice, cancel, c)
                                          : z.GetDescrizioneZona(zona, codice, cancel, c);
                     });
}

TEST_P(Zone, SubZonesNavigationAndDeletion) {
    EXPECT_EQ(Sottozone("N'"), QStringList({"01", "02"}));
    EXPECT_EQ(Sottozone("C"), QStringList());
    struct Passo { const char* da; bool successivo; bool trovato; const char* atteso; };
    // The zones sort as C, N', S. An empty start goes forward to the last, "S", and back to the
    // first, "C". The step after "C" is "N'", since sub-zone rows are passed over.
    const Passo passi[] = {
        {"", true, true, "S"}, {"", false, true, "C"},   {"C", true, true, "N'"},
        {"N'", true, true, "S"}, {"S", true, false, "S"}, {"S", false, true, "N'"},
    };
    for (const Passo& p : passi) {
        Variant codice(p.da);
        EXPECT_EQ(p.successivo ? z.RecordSuccessivo(codice) : z.RecordPrecedente(codice), p.trovato) << p.da;
        EXPECT_EQ(T(codice), p.atteso) << p.da;
    }
    // Worked from the six rows of SetUp: the two sub-zones of "N'" go first, leaving 4, then "S"
    // with its one sub-zone, leaving 2. Deleting "S" once more still returns true, so the result
    // does not tell whether a row was there.
    const long tutte = Conta("Zone Sottozone");
    EXPECT_TRUE(z.CancellaRecordSottozone(Variant("N'")));
    EXPECT_EQ(Conta("Zone Sottozone"), tutte - 2);
    EXPECT_EQ(T(z.GetDescrizioneZona(Variant("N'"), Variant("   "))), "Nord") << "the zone row stays";
    EXPECT_TRUE(z.CancellaRecord(Variant("S")));
    EXPECT_EQ(Conta("Zone Sottozone"), tutte - 4) << "the zone row and its sub-zone";
    EXPECT_TRUE(z.CancellaRecord(Variant("S")));
}

RAVO_BOTH_KINDS(Zone);

} // namespace
