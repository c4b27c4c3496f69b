// Two workstations on one company: saves and deletions of the same registration
// interleaved on two connections, a save beside a new registration, and a causal
// changed on another workstation between two postings. Whatever the order, every
// balance equals the sum of the lines that remain.
#include "PrimaNotaFixture.h"
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using namespace ravo;
using namespace ravo::test;

namespace {

class Concorrenza : public PrimaNotaDb {
protected:
    db::ConnectionPtr altra;

    void SetUp() override {
        PrimaNotaDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        altra = openAgain();
        altra->SetBusyTimeout(20000);
        cn->SetBusyTimeout(20000);
    }
    void TearDown() override {
        if (altra) altra->Close();
        altra.reset();
        PrimaNotaDb::TearDown();
    }

    // What the lines of account 0101001 add up to, as the balance row reads.
    QString SommaRighe() {
        const auto somma = [&](const char* lato) {
            return Importo(Leggi("SELECT coalesce(sum([ImportoMovimento]), 0) FROM [Prima Nota] "
                                 "WHERE [ContoPrimaNota] = '0101001' AND [DareAvere] = ?",
                                 {Variant(lato)}));
        };
        return "0/" + somma("D") + "/" + somma("A");
    }
    QStringList Righe() {
        QStringList r;
        db::Recordset rs;
        rs.Open("SELECT [NumeroRegistrazione], [NumRigaAVideo], [DareAvere], [ImportoMovimento] FROM [Prima Nota] "
                "ORDER BY 1, 2, 3",
                cn);
        for (; !rs.Eof(); rs.MoveNext())
            r << T(rs.Fields(0).Value()) + " " + T(rs.Fields(1).Value()) + " " + T(rs.Fields(2).Value()) + " " +
                     Importo(rs.Fields(3).Value());
        return r;
    }
};

// One step of a workstation, on its own connection.
enum class Passo { Salva70, Salva30, Elimina };

// Runs the step: the changed registration's save (its lines removed, one line
// written) or the bulk deletion of the registration. commit false leaves the
// transaction open for the caller.
void Esegui(const db::ConnectionPtr& c, Passo p, bool commit) {
    clsPrimaNota pn;
    pn.cn = c;
    c->BeginTrans();
    if (p == Passo::Elimina) {
        pn.CancellaPrimaNota(Variant("00001"), Variant("00001"), Variant(), Variant(), Variant());
    } else {
        pn.CancellaRecord(Variant("00001"));
        bool cancel = false;
        pn.SalvaRecord(PrimaNotaDb::Riga("00001", "", "001", "D", "0101001", p == Passo::Salva70 ? "70" : "30", "01"),
                       Variant("PC"), 1, cancel);
        pn.AggiornaProgressiviPrimaNota(Variant("00001"), Variant("01/03/2024"), Variant("0"), Variant("00"), Variant(""),
                                        Variant(0), Variant("01/03/2024"), Variant(0), Variant("PC"), 1);
    }
    if (commit) c->CommitTrans();
}

// The first workstation holds its step open while the second runs its own; then
// the first commits and the second ends. Both orders of save and deletion.
TEST_P(Concorrenza, DueStazioniSullaStessaRegistrazione) {
    struct Caso {
        Passo primo, secondo;
        const char* righe;   // the lines left, "|"-joined
        const char* saldo;
    };
    const Caso casi[] = {
        {Passo::Salva70, Passo::Salva30, "00001 001 D 30", "0/30/0"},
        {Passo::Salva70, Passo::Elimina, "", "0/0/0"},
        {Passo::Elimina, Passo::Salva30, "00001 001 D 30", "0/30/0"},
        {Passo::Elimina, Passo::Elimina, "", "0/0/0"},
        {Passo::Salva30, Passo::Salva70, "00001 001 D 70", "0/70/0"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(int(&c - casi));
        Azzera();
        Salva(Riga("00001", "", "001", "D", "0101001", "100", "01"));
        ASSERT_EQ(Saldo("0101001"), "0/100/0");

        Esegui(cn, c.primo, false);
        std::atomic<bool> finito{false};
        std::string errore;
        std::thread t([&] {
            try {
                Esegui(altra, c.secondo, true);
            } catch (const std::exception& e) {
                errore = e.what();
                try { altra->RollbackTrans(); } catch (...) {}
            }
            finito = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const bool attendeva = !finito.load();
        cn->CommitTrans();
        t.join();
        EXPECT_TRUE(errore.empty()) << errore;
        EXPECT_TRUE(attendeva) << "the second workstation waits for the first";
        EXPECT_EQ(Righe().join("|"), QString::fromLatin1(c.righe));
        EXPECT_EQ(Saldo("0101001"), QString::fromLatin1(c.saldo));
        EXPECT_EQ(Saldo("0101001"), SommaRighe());
    }
}

// Two workstations posting at once to a sub-account that has no balance row yet (and
// is missing from the chart): the row is made once and holds both amounts; the
// second waits for the first; each is warned of the missing sub-account after its
// transaction, also where the look-up went with the save's other statements.
TEST_P(Concorrenza, DueStazioniSulloStessoSaldoNuovo) {
    Azzera();
    const QString avviso = QStringLiteral("Sottoconto 0909099 inesistente.");
    const auto avvisato = [&](const clsPrimaNota& p) {
        for (const auto& a : p.Avvisi.Elenco())
            if (a.testo == avviso) return true;
        return false;
    };
    clsPrimaNota a;
    a.cn = cn;
    cn->BeginTrans();
    bool cancel = false;
    ASSERT_TRUE(a.SalvaRecord(Riga("00001", "", "001", "D", "0909099", "100", "01"), Variant("PC1"), 1, cancel, true));
    cn->Sincronizza();
    std::atomic<bool> finito{false};
    std::string errore;
    clsPrimaNota b;
    b.cn = altra;
    std::thread t([&] {
        try {
            altra->BeginTrans();
            bool c = false;
            b.SalvaRecord(Riga("00002", "", "001", "D", "0909099", "30", "01"), Variant("PC2"), 1, c, true);
            altra->CommitTrans();
        } catch (const std::exception& e) {
            errore = e.what();
            try { altra->RollbackTrans(); } catch (...) {}
        }
        finito = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const bool attendeva = !finito.load();
    cn->CommitTrans();
    t.join();
    EXPECT_TRUE(errore.empty()) << errore;
    EXPECT_TRUE(attendeva) << "the second workstation waits for the first";
    EXPECT_EQ(Saldo("0909099"), "0/130/0");
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Saldi Piano Dei Conti] WHERE [CodiceGruppo] = '09'"), 1);
    EXPECT_TRUE(avvisato(a));
    EXPECT_TRUE(avvisato(b));
    // A second posting in a new transaction moves the row the first made.
    cn->BeginTrans();
    ASSERT_TRUE(a.SalvaRecord(Riga("00003", "", "001", "A", "0909099", "20", "01"), Variant("PC1"), 1, cancel, true));
    cn->CommitTrans();
    EXPECT_EQ(Saldo("0909099"), "0/130/20");
}

// A changed registration and a new one on the same account at the same time: the
// counters' row is taken first by both, so neither waits for the other's balance
// while holding what the other needs.
TEST_P(Concorrenza, ModificaENuovaSenzaStallo) {
    Salva(Riga("00001", "", "001", "D", "0101001", "100", "01"));
    clsPrimaNota a;
    a.cn = cn;
    cn->BeginTrans();
    a.CancellaRecord(Variant("00001"));
    bool cancel = false;
    a.SalvaRecord(Riga("00001", "", "001", "D", "0101001", "70", "01"), Variant("A"), 1, cancel);

    std::string errore;
    QString nuovo;
    std::thread t([&] {
        clsPrimaNota b;
        b.cn = altra;
        try {
            altra->BeginTrans();
            nuovo = vb::Format(b.GetNumeroNuovaRegistrazionePrimaNota(), QStringLiteral("00000"));
            bool c = false;
            b.SalvaRecord(PrimaNotaDb::Riga(nuovo, "", "001", "D", "0101001", "5", "01"), Variant("B"), 2, c, true);
            b.AggiornaProgressiviPrimaNota(Variant(nuovo), Variant("01/03/2024"), Variant("0"), Variant("00"),
                                           Variant(""), Variant(0), Variant("01/03/2024"), Variant(0), Variant("B"), 2);
            altra->CommitTrans();
        } catch (const std::exception& e) {
            errore = e.what();
            try { altra->RollbackTrans(); } catch (...) {}
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::string erroreA;
    try {
        a.AggiornaProgressiviPrimaNota(Variant("00001"), Variant("01/03/2024"), Variant("0"), Variant("00"), Variant(""),
                                       Variant(0), Variant("01/03/2024"), Variant(0), Variant("A"), 1);
        cn->CommitTrans();
    } catch (const std::exception& e) {
        erroreA = e.what();
        try { cn->RollbackTrans(); } catch (...) {}
    }
    t.join();
    EXPECT_TRUE(erroreA.empty()) << erroreA;
    EXPECT_TRUE(errore.empty()) << errore;
    EXPECT_EQ(nuovo, "00002");
    EXPECT_EQ(Righe().join("|"), "00001 001 D 70|00002 001 D 5");
    EXPECT_EQ(Saldo("0101001"), "0/75/0");
}

// The operativity a causal has when a posting is made, also when another
// workstation changed it after this connection last posted under it.
TEST_P(Concorrenza, CausaleVariataDaUnAltraStazione) {
    cn->BeginTrans();
    Salva(Riga("1", "", "001", "D", "0101001", "10", "AP"));
    cn->CommitTrans();
    EXPECT_EQ(Saldo("0101001"), "10/0/0");

    altra->Execute("UPDATE [Causali Contabili] SET [OperativitaContabile] = '0' WHERE [CodiceCausale] = 'AP'");
    cn->BeginTrans();
    Salva(Riga("2", "", "001", "D", "0101001", "5", "AP"));
    cn->CommitTrans();
    EXPECT_EQ(Saldo("0101001"), "10/5/0");
    EXPECT_EQ(T(Leggi("SELECT [Stringa10indicatori] FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00002'")),
              "  0       ");

    // Inside one transaction the causal is read once: the lines of one save agree.
    cn->BeginTrans();
    Salva(Riga("3", "", "001", "D", "0101001", "1", "AP"));
    std::thread t([&] {
        altra->Execute("UPDATE [Causali Contabili] SET [OperativitaContabile] = '1' WHERE [CodiceCausale] = 'AP'");
    });
    if (isPostgres()) t.join();   // the file kind's writer waits for this transaction
    Salva(Riga("3", "", "002", "D", "0101001", "1", "AP"));
    cn->CommitTrans();
    if (!isPostgres()) t.join();
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00003' "
                    "AND [Stringa10indicatori] = '  0       '"),
              2);
    // The next transaction sees the change.
    cn->BeginTrans();
    Salva(Riga("4", "", "001", "D", "0101001", "2", "AP"));
    cn->CommitTrans();
    EXPECT_EQ(Saldo("0101001"), "12/7/0");
}

RAVO_BOTH_KINDS(Concorrenza);

} // namespace
