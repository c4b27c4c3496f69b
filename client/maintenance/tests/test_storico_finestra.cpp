// The history inquiry window: where it departs from the ledger inquiry (no dates
// proposed or required, three boxes, no print), a card from the history, the row
// action that opens the history editor, and the stop tool.
#include "AzioniUtente.h"
#include "DbTest.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/FormRegistry.h"
#include "controls/StatusBar.h"
#include "core/clsDB.h"
#include "core/modFWRavo.h"
#include "inputs/TextBoxDate.h"
#include "client/maintenance/frmVisualizzaStorico.h"
#include "ui/ScriptedUserInterface.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;
namespace mrc = ravo::client::modRavoClient;

namespace {

// The history editor as the inquiry reaches it: its key field and its entry routine.
class EditorStorico : public QWidget {
    Q_OBJECT
public:
    // The object names have to match the names under which the inquiry looks for the form and its
    // key field.
    EditorStorico() {
        setObjectName(QStringLiteral("frmStoricoPrimaNota"));
        txtProgressivo = new QLineEdit(this);
        txtProgressivo->setObjectName(QStringLiteral("txtProgressivo"));
    }
    // Invokable, so it can be called by name through the meta-object. It copies the key at the
    // moment of the call, so caricato holds the identifier only if the key was filled in before
    // the routine was called.
    Q_INVOKABLE void txtCodCausale_GotFocus() { caricato = txtProgressivo->text(); }
    QLineEdit* txtProgressivo;
    QString caricato;
};

// Runs the inquiry window with a small editor registered under the real editor's name. Each editor
// the window opens is recorded in editori, so a test can count the openings and see which
// identifier each one received.
class FinestraStoricoTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        mrc::objDB = std::make_shared<clsDB>();
        mrc::objDB->cn = cn;
        mrc::Decimali_importi = 2;
        modFWRavo::Decimali_importi = 2;
        // The factory captures the fixture, so the registration must not outlive it; TearDown
        // removes it.
        FormRegistry::Register(QStringLiteral("frmStoricoPrimaNota"), [this] {
            auto* e = new EditorStorico;
            editori.emplace_back(e);
            return e;
        });
    }
    void TearDown() override {
        // The inquiry closes first, then the factory is removed, and only then are the editors
        // deleted, so no new one can appear in between.
        w.reset();
        FormRegistry::Unregister(QStringLiteral("frmStoricoPrimaNota"));
        // A QPointer turns null when its widget is destroyed elsewhere, and deleting null does
        // nothing, so no editor is deleted twice.
        for (const QPointer<EditorStorico>& e : editori) delete e.data();
        mrc::objDB.reset();
        mrc::Decimali_importi = 0;
        modFWRavo::Decimali_importi = 0;
        DbTest::TearDown();
    }
    // Plants one history row. The identifier padded to five digits also serves as registration
    // number, so 8 gives "00008". With ind and cod left empty the row belongs to the sub-account's
    // own card; with both given it belongs to that customer's card.
    void storico(int id, const char* conto, const char* lato, double importo, const QDate& data,
                 const char* ind = "", const char* cod = "") {
        cn->Execute(QStringLiteral("INSERT INTO [Storico Contabile] ([IDProgressivo], [SottocontoMovimento], "
                                   "[IndClienteFornitore], [CodClienteFornitore], [DataCompetenza], [NumeroRegistrazione], "
                                   "[DareAvere], [ImportoMovimento], [CausaleContabile]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'T0')"),
                    {Variant(qint32(id)), Variant(QString::fromLatin1(conto)), Variant(QString::fromLatin1(ind)),
                     Variant(QString::fromLatin1(cod)), Variant(data), Variant(QStringLiteral("%1").arg(id, 5, 10, QLatin1Char('0'))),
                     Variant(QString::fromLatin1(lato)), Variant(importo)});
    }
    void apri() {
        w = std::make_unique<frmVisualizzaStorico>();
        w->show();
        test::AttivaFinestra(w.get());
        QApplication::processEvents();
    }
    // Goes through the toolbar, mandatory-field checks included, as a user would.
    void elabora() { test::CliccaStrumento(w.get(), w->acbControlli, QStringLiteral("mnuElabora")); }
    QString cella(int r, int c) const { return w->vsMovimenti->TextMatrix(r, c); }

    ScriptedUserInterface ui;
    std::unique_ptr<frmVisualizzaStorico> w;
    std::vector<QPointer<EditorStorico>> editori;
};

TEST_P(FinestraStoricoTest, DeparturesFromTheLedgerWindow) {
    apri();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Visualizza mastrini storico di prima nota"));
    // The bare mask is what an empty date box reads.
    EXPECT_EQ(w->txtDaData->Text(), QStringLiteral("__/__/____"));
    EXPECT_EQ(w->txtAData->Text(), QStringLiteral("__/__/____"));
    // Strumento gives null for a tool the window does not have, which is how the missing print is
    // checked.
    EXPECT_EQ(w->Strumento(QStringLiteral("mnuStampa")), nullptr);
    EXPECT_NE(w->Strumento(QStringLiteral("mnuInterrompi")), nullptr);
    for (const char* assente : {"txtSaldoAttuale", "txtSaldoSelezione", "txtDataUltimoScarico"})
        EXPECT_EQ(w->findChild<QLineEdit*>(QLatin1String(assente)), nullptr) << assente;
    for (const char* box : {"txtTotaleDare", "txtTotaleAvere", "txtSaldo", "txtSaldoDA"})
        EXPECT_NE(w->findChild<QLineEdit*>(QLatin1String(box)), nullptr) << box;
    FlexGrid* g = w->vsMovimenti;
    // Fatal on purpose: the headings below are read by column number, up to 18.
    ASSERT_EQ(g->Cols(), 19);
    EXPECT_EQ(g->Rows(), 1);
    EXPECT_EQ(cella(0, 13), QStringLiteral("Progress."));
    EXPECT_EQ(cella(0, 14), QStringLiteral("Protoc."));
    EXPECT_EQ(cella(0, 18), QStringLiteral("ID Progress."));
    for (int c = 0; c < 19; ++c) EXPECT_FALSE(g->ColHidden(c)) << c;

    // The sub-account, then the customer code, are mandatory; the dates never.
    elabora();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Campo obbligatorio.\nSottoconto"));
    EXPECT_TRUE(w->txtSottoconto->hasFocus());
    // Setting a customer sub-account is enough to open the customer box, without leaving the
    // field.
    w->txtSottoconto->setText(QStringLiteral("0601001"));
    EXPECT_TRUE(w->txtCliFor->isEnabled());
    elabora();
    // The count goes from 1 to 2: the sub-account is now accepted and the missing customer code is
    // what stops the run.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(w->txtCliFor->hasFocus());
    // A supplier-like code with no row: the card is simply empty (the load asks nothing).
    w->txtCliFor->setText(QStringLiteral("000123"));
    w->Elabora();
    EXPECT_EQ(ui.messages.size(), 2u);
    // An empty range: the heading alone and zero boxes.
    EXPECT_EQ(g->Rows(), 1);
    EXPECT_EQ(w->txtSaldo->text(), QStringLiteral("0,00"));
    // A zero balance is shown on the credit side, "A".
    EXPECT_EQ(w->txtSaldoDA->text(), QStringLiteral("A"));
}

TEST_P(FinestraStoricoTest, CardFromTheHistoryAndItsRowAction) {
    storico(7, "1501001", "D", 100, QDate(2022, 3, 1));
    storico(8, "1501001", "A", 30, QDate(2022, 4, 1));
    storico(9, "1501001", "A", 70, QDate(2022, 5, 1));
    // Dated 2021, so the from date of 01/01/2022 leaves it out of the first card; it comes back
    // when that date is cleared.
    storico(0, "1501001", "D", 5, QDate(2021, 1, 1));
    storico(10, "1501001", "D", 40, QDate(2022, 5, 1), "C", "000012");   // another card
    apri();
    w->txtSottoconto->setText(QStringLiteral("1501001"));
    w->txtDaData->SetText(QStringLiteral("01/01/2022"));
    elabora();
    FlexGrid* g = w->vsMovimenti;
    // The heading and the rows 7, 8 and 9; row 10 has the same sub-account but belongs to a
    // customer's card.
    ASSERT_EQ(g->Rows(), 4);
    // The balance runs from line to line: 100 in debit, 100 - 30 = 70 still in debit, 70 - 70 = 0,
    // which reads "A".
    EXPECT_EQ(cella(1, 13), QStringLiteral("100,00 D"));
    EXPECT_EQ(cella(2, 13), QStringLiteral("70,00 D"));
    EXPECT_EQ(cella(3, 13), QStringLiteral("0,00 A"));
    EXPECT_EQ(cella(2, 18), QStringLiteral("8"));
    // No row is coloured.
    EXPECT_EQ(g->CellBackColor(1, 1), g->CellBackColor(2, 5));
    EXPECT_NE(g->CellBackColor(1, 1), FlexGrid::ColoreVB(0x80FFFF));
    EXPECT_EQ(w->txtTotaleDare->text(), QStringLiteral("100,00"));
    // 30 + 70; the total equals the debit side, hence the zero balance.
    EXPECT_EQ(w->txtTotaleAvere->text(), QStringLiteral("100,00"));
    EXPECT_EQ(w->txtSaldo->text(), QStringLiteral("0,00"));
    EXPECT_EQ(w->txtSaldoDA->text(), QStringLiteral("A"));

    // F3 opens the editor on the row's identifier.
    g->setFocus();
    // Grid row 0 is the heading, so row 2 is the second movement, identifier 8.
    g->setRow(2);
    QTest::keyClick(g, Qt::Key_F3);
    EXPECT_EQ(w->stbStato->Panel(QStringLiteral("pnlMessaggi"))->Text(),
              QStringLiteral("Premere F3 per aprire scrittura da storico prima nota"));
    ASSERT_EQ(editori.size(), 1u);
    // The pointer is tested before use, since the editor could already have been destroyed.
    ASSERT_TRUE(editori[0]);
    EXPECT_EQ(editori[0]->caricato, QStringLiteral("8"));
    EXPECT_TRUE(editori[0]->isVisible());
    // So does a double click.
    test::AttivaFinestra(w.get());
    g->setRow(3);
    // The model does not count the heading: its row 2 is grid row 3, the movement with identifier
    // 9.
    const QRect rc = g->visualRect(g->model()->index(2, 1));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, rc.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, rc.center());
    // The second opening made an editor of its own and did not reuse the first.
    ASSERT_EQ(editori.size(), 2u);
    EXPECT_EQ(editori[1]->caricato, QStringLiteral("9"));

    // With the whole history, the row whose identifier reads 0 opens nothing.
    w->txtDaData->SetText(QStringLiteral("__/__/____"));
    elabora();
    // The heading and four movements: the one from 2021 now comes first, and the customer's row is
    // still left out.
    ASSERT_EQ(g->Rows(), 5);
    EXPECT_EQ(cella(1, 18), QStringLiteral("0"));
    test::AttivaFinestra(w.get());
    g->setFocus();
    g->setRow(1);
    QTest::keyClick(g, Qt::Key_F3);
    // Still two editors, so the key on identifier 0 opened none.
    EXPECT_EQ(editori.size(), 2u);
}

TEST_P(FinestraStoricoTest, StopToolThenEnter) {
    // One transaction around the hundred inserts, so they are committed together rather than one
    // by one.
    cn->BeginTrans();
    for (int i = 1; i <= 100; ++i) storico(i, "1501001", "D", 1, QDate(2022, 2, 1));
    cn->CommitTrans();
    apri();
    w->txtSottoconto->setText(QStringLiteral("1501001"));
    // Queued before the load because Elabora does not return until it ends. The click is delivered
    // when the load lets events through, which puts it in the middle of the run.
    QTimer::singleShot(0, w.get(), [this] { w->Strumento(QStringLiteral("mnuInterrompi"))->action()->trigger(); });
    w->Elabora();
    EXPECT_EQ(w->vsMovimenti->Rows(), 30);   // heading and 29 lines
    // The totals cover the lines actually loaded: 29 movements of 1 each.
    EXPECT_EQ(w->txtTotaleDare->text(), QStringLiteral("29,00"));
    test::AttivaFinestra(w.get());
    w->txtSottoconto->setFocus();
    QTest::keyClick(w->txtSottoconto, Qt::Key_Return);
    // The earlier stop does not carry over: Enter starts a full run, with the heading and all 100
    // movements.
    EXPECT_EQ(w->vsMovimenti->Rows(), 101);
    EXPECT_EQ(w->txtTotaleDare->text(), QStringLiteral("100,00"));
}

// TEST_P cases run only once they are instantiated with parameters, so this line is needed for the
// ones above to run.
RAVO_BOTH_KINDS(FinestraStoricoTest);

} // namespace

#include "test_storico_finestra.moc"
