// A batch job in one transaction: committed on success, rolled back on a refusal
// or an error, and no message shown while the transaction is open.
#include "DbTest.h"
#include "common/modRavoClient.h"
#include "controls/StatusBar.h"
#include "core/clsDB.h"
#include "fields/FinestraElaborazione.h"
#include "client/maintenance/ElaborazioneInTransazione.h"
#include "db/DbError.h"
#include "ui/ScriptedUserInterface.h"
#include "InterfacciaConTransazione.h"
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;
namespace mrc = ravo::client::modRavoClient;

namespace {

// Records, with each message, whether a transaction was open when it showed.
class ElaborazioneTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        mrc::objDB = std::make_shared<clsDB>();
        mrc::objDB->cn = cn;
        // The recording interface needs the same connection the job uses, since it notes in
        // livelli the transaction level found at each message.
        ui.cn = cn;
    }
    void TearDown() override {
        mrc::objDB.reset();
        DbTest::TearDown();
    }
    // Writes a recognisable 77 that survives in the table only if the transaction is committed.
    void scrivi() { cn->Execute(QStringLiteral("UPDATE [Progressivi Azienda Ravo] SET [ProgressivoXMovimenti] = 77")); }
    qint32 scritto() { return cn->Scalar(QStringLiteral("SELECT [ProgressivoXMovimenti] FROM [Progressivi Azienda Ravo]")).toInteger(); }

    test::InterfacciaConTransazione ui;
    // Its title is expected on the messages, and panel 1 of its status bar shows the progress
    // text.
    FinestraElaborazione f{QStringLiteral("frmProva"), QStringLiteral("Prova elaborazione")};
};

// The job writes in each case, so a 0 found afterwards proves a rollback and not a skipped write.
TEST_P(ElaborazioneTest, OutcomesToldAfterTheTransactionEnds) {
    // esito is what the job returns, rifiuto whether it leaves a notice of its own, atteso the
    // value that must remain in the table.
    struct Caso {
        const char* nome;
        bool esito;
        bool rifiuto;
        qint32 atteso;
        std::vector<QString> messaggi;
    };
    const Caso casi[] = {
        {"completata", true, false, 77, {QStringLiteral("Elaborazione completata con successo.")}},
        {"rifiutata", false, true, 0,
         {QStringLiteral("Data non valida."), QStringLiteral("Elaborazione annullata.")}},
        {"vuota", false, false, 0, {QStringLiteral("Elaborazione annullata.")}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Reset outside the job's transaction, as the completed case leaves 77 behind.
        cn->Execute(QStringLiteral("UPDATE [Progressivi Azienda Ravo] SET [ProgressivoXMovimenti] = 0"));
        ui.messages.clear();
        ui.livelli.clear();
        // Taken inside the job, because the panel is back to "Pronto" by the time the call
        // returns.
        QString statoDurante;
        const bool r = ElaboraInTransazione(&f, QStringLiteral("Lavoro in corso"), [&](AvvisiDifferiti& avvisi) {
            statoDurante = f.stbStato->Panel(1)->Text();
            scrivi();
            // The notice is put aside, not shown: it must come out after the rollback and before
            // "Elaborazione annullata.".
            if (c.rifiuto) avvisi.Aggiungi(QStringLiteral("Data non valida."), f.windowTitle());
            return c.esito;
        });
        EXPECT_EQ(r, c.esito);
        EXPECT_EQ(statoDurante, QStringLiteral("Lavoro in corso"));
        EXPECT_EQ(f.stbStato->Panel(1)->Text(), QStringLiteral("Pronto"));
        EXPECT_EQ(scritto(), c.atteso);
        EXPECT_EQ(cn->TransactionLevel(), 0);
        ASSERT_EQ(ui.messages.size(), c.messaggi.size());
        for (size_t i = 0; i < c.messaggi.size(); ++i) {
            EXPECT_EQ(ui.messages[i].prompt, c.messaggi[i]);
            EXPECT_EQ(ui.messages[i].title, QStringLiteral("Prova elaborazione"));
            EXPECT_EQ(ui.livelli[i], 0) << "a message shown inside the transaction";
        }
        // 0x70 keeps the icon bits of a message box style and drops the buttons, so this holds
        // whichever buttons go with the critical icon.
        if (!c.esito) { EXPECT_EQ(ui.lastMessage().style & 0x70, vbCritical); }
        EXPECT_FALSE(ui.hourglass);
    }
}

// An exception must undo the write, restore the status bar and pointer, and still reach the
// caller, which is left to report it: no message is shown here.
TEST_P(ElaborazioneTest, AnErrorRollsBackAndGoesOn) {
    EXPECT_THROW(ElaboraInTransazione(&f, QStringLiteral("Lavoro"),
                                      [&](AvvisiDifferiti&) -> bool {
                                          scrivi();
                                          // Fails after scrivi, so there is a pending write to
                                          // roll back.
                                          cn->Execute(QStringLiteral("SELECT * FROM [Tabella Che Non Esiste]"));
                                          return true;
                                      }),
                 db::DbError);
    EXPECT_EQ(cn->TransactionLevel(), 0);
    // This test never sets the column itself: it relies on the 0 of the freshly prepared database.
    EXPECT_EQ(scritto(), 0);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(ui.hourglass);
    EXPECT_EQ(f.stbStato->Panel(1)->Text(), QStringLiteral("Pronto"));
}

RAVO_BOTH_KINDS(ElaborazioneTest);

} // namespace
