// The balance rebuild window: No changes nothing; a run rebuilds in one
// transaction and tells the outcome after it.
#include "AzioniUtente.h"
#include "DbTest.h"
#include "common/modRavoClient.h"
#include "controls/StatusBar.h"
#include "core/clsDB.h"
#include "journal/clsPrimaNota.h"
#include "client/maintenance/frmRicostruzioneContabile.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include "InterfacciaConTransazione.h"
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;
namespace mrc = ravo::client::modRavoClient;

namespace {

// Drives the rebuild window end to end against a test database: the stored balances are set wrong
// with plain SQL, the window is run by tool click or by Enter, and the balance is read back. The
// scripted interface shares the fixture's connection, so the transaction level at each message can
// be checked along with its text. Answers have to be queued before the action that raises the
// question.
class FinestraRicostruzioneTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skipped or failed base set-up may leave no usable connection, so the rest must not
        // run.
        if (IsSkipped() || HasFatalFailure()) return;
        mrc::objDB = std::make_shared<clsDB>();
        mrc::objDB->cn = cn;
        ui.cn = cn;
    }
    void TearDown() override {
        // The window goes first, while the shared database object it works with still exists.
        w.reset();
        mrc::objDB.reset();
        DbTest::TearDown();
    }
    void apri() {
        w = std::make_unique<frmRicostruzioneContabile>();
        w->show();
        test::AttivaFinestra(w.get());
    }
    // Saves one debit of 321,50 through clsPrimaNota, which gives the rebuild a single journal row
    // to add up.
    void registra() {
        cn->Execute(QStringLiteral("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], "
                                   "[OperativitaContabile]) VALUES ('T0', 'PROVA', '0')"));
        clsPrimaNota pn;
        pn.cn = cn;
        RigaPrimaNota r;
        r.NumeroRegistrazione = Variant(QStringLiteral("00001"));
        r.DataRegistrazione = r.DataCompetenza = Variant(QDate(2024, 5, 5));
        r.TipoRigaIvaNormale = Variant(QString());
        r.NumRigaAVideo = Variant(QStringLiteral("001"));
        r.DareAvere = Variant(QStringLiteral("D"));
        r.ContoPrimaNota = Variant(QStringLiteral("1501001"));
        r.CodiceCausale = Variant(QStringLiteral("T0"));
        r.ImportoMovimento = Variant(Currency::fromDouble(321.5));
        bool Cancel = false;
        ASSERT_TRUE(pn.SalvaRecord(r, Variant(QStringLiteral("NODO1")), 1, Cancel));
    }
    // Filters on the group alone; it is enough because the tests post to one account of group 15.
    Currency dare() {
        return cn->Scalar(QStringLiteral("SELECT [SaldoDarePeriodo] FROM [Saldi Piano Dei Conti] WHERE [CodiceGruppo] = '15'"))
            .toCurrency();
    }
    test::InterfacciaConTransazione ui;
    std::unique_ptr<frmRicostruzioneContabile> w;
};

const QString kDomanda = QStringLiteral("Stai procedendo alla ricostruzione saldi contabili. Desideri proseguire?");

TEST_P(FinestraRicostruzioneTest, NoChangesNothingAndARunRestoresTheBalances) {
    registra();
    // 5 matches no posting, so reading 5 later means untouched and 321,50 means rebuilt.
    cn->Execute(QStringLiteral("UPDATE [Saldi Piano Dei Conti] SET [SaldoDarePeriodo] = 5"));
    apri();
    ui.answer(vbNo);
    test::CliccaStrumento(w.get(), w->acbControlli, QStringLiteral("mnuElabora"));
    EXPECT_EQ(ui.testi(), QStringList{kDomanda});
    EXPECT_EQ(dare(), Currency(5));

    ui.answer(vbYes);
    QTest::keyClick(w.get(), Qt::Key_Return);
    // The list runs on from the refused run, hence the question twice and one outcome.
    EXPECT_EQ(ui.testi(), (QStringList{kDomanda, kDomanda, QStringLiteral("Elaborazione completata con successo")}));
    // Level 0 means no transaction is open while a message waits for the user.
    for (int l : ui.livelli) EXPECT_EQ(l, 0);
    EXPECT_EQ(dare(), Currency::fromDouble(321.5));
    EXPECT_EQ(w->stbStato->Panel(1)->Text(), QStringLiteral("Pronto"));
    EXPECT_FALSE(ui.hourglass);
}

TEST_P(FinestraRicostruzioneTest, EmptyJournalCommitsTheZerosAndSaysSo) {
    // A balance of 9 with no journal row behind it.
    cn->Execute(QStringLiteral("INSERT INTO [Saldi Piano Dei Conti] ([CodiceGruppo], [CodiceConto], [CodiceSottoconto], "
                               "[SaldoDarePeriodo]) VALUES ('15', '01', '001', 9)"));
    apri();
    ui.answer(vbYes);
    test::CliccaStrumento(w.get(), w->acbControlli, QStringLiteral("mnuElabora"));
    EXPECT_EQ(ui.testi(), (QStringList{kDomanda, QStringLiteral("Archivio Prima Nota vuoto"),
                                       QStringLiteral("Riscontrati errori in fase di ricostruzione saldi contabili.")}));
    for (int l : ui.livelli) EXPECT_EQ(l, 0);
    // The 9 is gone although the last message speaks of errors: an empty journal does not roll the
    // zeroing back.
    EXPECT_EQ(dare(), Currency());
}

RAVO_BOTH_KINDS(FinestraRicostruzioneTest);

} // namespace
