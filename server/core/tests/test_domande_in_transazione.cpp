// The check every test program runs: a question asked while the company connection
// has a transaction open fails the test; a message is recorded with the level.
#include "DbTest.h"
#include "SecondaPostazione.h"
#include "core/modRavoServer.h"
#include "ui/ScriptedUserInterface.h"
#include <gtest/gtest-spi.h>

using namespace ravo;

namespace {

class DomandeInTransazione : public test::DbTest {
protected:
    void TearDown() override {
        modRavoServer::cnGlobale.reset();
        DbTest::TearDown();
    }
    ScriptedUserInterface ui;
};

RAVO_SECONDA_POSTAZIONE(ChiedeInTransazione) {
    cn->BeginTrans();
    MsgBox(QStringLiteral("Sovrascrivere?"), vbYesNo + vbQuestion);
    cn->RollbackTrans();
    MsgBox(QStringLiteral("Annullato."), vbOKOnly);
    return QStringLiteral("fatto");
}

RAVO_SECONDA_POSTAZIONE(ChiedeSenzaTransazione) {
    MsgBox(QStringLiteral("Procedere?"), vbYesNo + vbQuestion);
    return QStringLiteral("fatto");
}

} // namespace

// The program's connection and the test's own: a question or a prompt inside a
// transaction fails, a message there is recorded with its level, and after the
// rollback both are fine.
TEST_P(DomandeInTransazione, UnaDomandaConLaTransazioneApertaFallisce) {
    for (const bool programma : {true, false}) {
        SCOPED_TRACE(programma ? "cnGlobale" : "cn del test");
        const db::ConnectionPtr c = programma ? openAgain() : cn;
        if (programma) modRavoServer::cnGlobale = c;
        ui.messages.clear();
        ui.questionsInTransaction.clear();
        c->BeginTrans();
        c->BeginTrans();
        EXPECT_NONFATAL_FAILURE(MsgBox(QStringLiteral("Sovrascrivere il record?"), vbYesNo + vbQuestion),
                                "2 transaction(s) open");
        c->CommitTrans();
        EXPECT_NONFATAL_FAILURE(ui.InputBox(QStringLiteral("Numero?"), QString(), QString()), "Numero?");
        MsgBox(QStringLiteral("Salvato."), vbInformation);
        c->RollbackTrans();
        MsgBox(QStringLiteral("Annullato."), vbExclamation);
        EXPECT_EQ(MsgBox(QStringLiteral("Continuare?"), vbYesNo), vbYes);
        ASSERT_EQ(ui.messages.size(), 4u);
        const int livelli[] = {2, 1, 0, 0};
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(ui.messages[i].transactionLevel, livelli[i]) << i;
        EXPECT_EQ(ui.questionsInTransaction, (QStringList{"Sovrascrivere il record?", "Numero?"}));
        if (programma) {
            modRavoServer::cnGlobale.reset();
            c->Close();
        }
    }
}

// A second workstation is checked on its own connection: its question inside its
// transaction fails the test; its question while the first holds one does not.
TEST_P(DomandeInTransazione, LaSecondaPostazioneSuLaSuaConnessione) {
    const auto chiede = [&] {
        test::SecondaPostazione b(*this, "ChiedeInTransazione", {}, &ui);
        EXPECT_EQ(b.Esito(), "fatto");
    };
    EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(chiede(), "Sovrascrivere?");
    cn->BeginTrans();
    test::SecondaPostazione b(*this, "ChiedeSenzaTransazione", {}, &ui);
    EXPECT_EQ(b.Esito(), "fatto");
    EXPECT_EQ(b.Messaggi(), QStringList{"Procedere?"});
    cn->RollbackTrans();
}

RAVO_BOTH_KINDS(DomandeInTransazione);
