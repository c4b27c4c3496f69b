// The one save path of a row another holder may have changed: the check under the
// lock, the question with no transaction open (once, and only when changed), a No
// writing nothing, a Yes writing, a failure keeping nothing.
#include "DbTest.h"
#include "SecondaPostazione.h"
#include "core/modRavoServer.h"
#include "db/Recordset.h"
#include "fields/ConfermaSovrascritturaRecord.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <stdexcept>

using namespace ravo;
using namespace ravo::test;
using ravo::client::ConfermaSovrascritturaRecord;
using ravo::client::EsitoSovrascrittura;

namespace {

const QString kDomanda = QStringLiteral("Il record è stato variato da un altro utente/istanza.\r"
                                        "Si desidera proseguire sovrascrivendo le variazioni?");

// Another workstation renames the row and stamps it as its own.
RAVO_SECONDA_POSTAZIONE(RinominaNazione) {
    cn->SetBusyTimeout(30000);
    cn->Execute(QStringLiteral("UPDATE Nazioni SET [Descrizione Nazione] = ?, [clientName] = 'B', [hWnd] = 2 "
                               "WHERE [Codice Nazione] = '086'"),
                {Variant(argomenti.value(0))});
    return QStringLiteral("fatto");
}

class ConfermaSovrascrittura : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        modRavoServer::cnGlobale = cn;
        cn->SetBusyTimeout(30000);
        riga();
    }
    void TearDown() override {
        modRavoServer::cnGlobale.reset();
        DbTest::TearDown();
    }
    // The row as this window loaded it: stamped 'A', 1.
    void riga() {
        cn->Execute(QStringLiteral("DELETE FROM Nazioni"));
        cn->Execute(QStringLiteral("INSERT INTO Nazioni ([Codice Nazione], [Descrizione Nazione], [Codice ISO], "
                                   "[Area Nazione], [clientName], [hWnd]) VALUES ('086', 'Italia', 'IT', 0, 'A', 1)"));
    }
    QString descrizione() {
        return vb::AsText(cn->Scalar(QStringLiteral("SELECT [Descrizione Nazione] FROM Nazioni WHERE [Codice Nazione] = '086'")));
    }
    // The check of the row loaded stamped 'A', 1: under the row's lock, 1 when another stamped it.
    int verifica() {
        ++verifiche;
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT [clientName], [hWnd] FROM Nazioni WHERE [Codice Nazione] = '086'") +
                    (cn->kind() == db::Kind::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString()),
                cn, db::LockType::ReadOnly);
        livelli.push_back(cn->TransactionLevel());
        return !rs.Eof() && modRavoServer::RecordVariato(rs, Variant(QStringLiteral("A")), 1) ? 1 : 0;
    }
    bool scrivi(const char* testo) {
        cn->Execute(QStringLiteral("UPDATE Nazioni SET [Descrizione Nazione] = ?, [clientName] = 'A', [hWnd] = 1 "
                                   "WHERE [Codice Nazione] = '086'"),
                    {Variant(QString::fromLatin1(testo))});
        return true;
    }
    ScriptedUserInterface ui;
    int verifiche = 0;
    std::vector<int> livelli;
};

// Unchanged, changed and refused, changed and confirmed: the question only for a
// change, once, with no transaction open; what is stored after each answer.
TEST_P(ConfermaSovrascrittura, DomandaSoloPerUnaVariazione) {
    struct Caso {
        const char* nome;
        bool altroCambia;
        MsgBoxResult risposta;
        EsitoSovrascrittura esito;
        const char* memorizzata;
        int domande;
        int verifiche;
    };
    const Caso casi[] = {
        {"invariata", false, vbNo, EsitoSovrascrittura::Salvato, "Nuova", 0, 1},
        {"variata, no", true, vbNo, EsitoSovrascrittura::Rifiutato, "Altrui", 1, 1},
        {"variata, si", true, vbYes, EsitoSovrascrittura::Salvato, "Nuova", 1, 2},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        riga();
        ui.messages.clear();
        verifiche = 0;
        livelli.clear();
        if (c.altroCambia) {
            SecondaPostazione b(*this, "RinominaNazione", {QStringLiteral("Altrui")}, &ui);
            ASSERT_EQ(b.Esito(), "fatto");
        }
        if (c.domande) ui.answer(c.risposta);
        EXPECT_EQ(ConfermaSovrascritturaRecord(*cn, [&] { return verifica(); }, [&] { return scrivi("Nuova"); }), c.esito);
        EXPECT_EQ(descrizione(), QString::fromLatin1(c.memorizzata));
        ASSERT_EQ(int(ui.messages.size()), c.domande);
        if (c.domande) {
            EXPECT_EQ(ui.messages[0].prompt, kDomanda);
            EXPECT_EQ(ui.messages[0].transactionLevel, 0);
        }
        EXPECT_EQ(verifiche, c.verifiche);
        for (int l : livelli) EXPECT_GT(l, 0) << "the check runs inside the transaction";
        EXPECT_EQ(cn->TransactionLevel(), 0);
    }
}

// A write that fails, by False or by an error, leaves the stored row as it was.
TEST_P(ConfermaSovrascrittura, UnFallimentoNonScriveNulla) {
    EXPECT_EQ(ConfermaSovrascritturaRecord(
                  *cn, [&] { return verifica(); }, [&] { return scrivi("Persa"), false; }),
              EsitoSovrascrittura::NonSalvato);
    EXPECT_EQ(descrizione(), "Italia");
    EXPECT_THROW(ConfermaSovrascritturaRecord(
                     *cn, [&] { return verifica(); },
                     [&]() -> bool {
                         scrivi("Persa");
                         throw std::runtime_error("guasto");
                     }),
                 std::runtime_error);
    EXPECT_EQ(descrizione(), "Italia");
    // A check that refuses (a code taken meanwhile) writes nothing and asks nothing.
    bool scritto = false;
    EXPECT_EQ(ConfermaSovrascritturaRecord(*cn, [] { return -1; }, [&] { return scritto = true; }),
              EsitoSovrascrittura::NonSalvato);
    EXPECT_FALSE(scritto);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(cn->TransactionLevel(), 0);
}

// The check and the write hold the lock: a second workstation's change made
// meanwhile waits for the commit, and is never overwritten unasked.
TEST_P(ConfermaSovrascrittura, LaSecondaPostazioneAttende) {
    std::unique_ptr<SecondaPostazione> b;
    const EsitoSovrascrittura esito = ConfermaSovrascritturaRecord(
        *cn,
        [&] {
            const int variati = verifica();
            b = std::make_unique<SecondaPostazione>(*this, "RinominaNazione", QStringList{QStringLiteral("Altrui")}, &ui);
            EXPECT_FALSE(b->Finita(400)) << "the second workstation waits for the lock";
            return variati;
        },
        [&] { return scrivi("Nuova"); });
    EXPECT_EQ(esito, EsitoSovrascrittura::Salvato);
    EXPECT_EQ(b->Esito(), "fatto");
    EXPECT_EQ(descrizione(), "Altrui") << "the second change came after the save, not under it";
    EXPECT_TRUE(ui.messages.empty());
}

RAVO_BOTH_KINDS(ConfermaSovrascrittura);

} // namespace
