// The payment terms window in the program: opened by its command, and by F3 in
// another window's payment-code field, to which Ritorno hands the saved code.
#include "fields/FormEvents.h"
#include "main/frmMain.h"
#include "reference_tables/frmPagamenti.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;

namespace {

// Saves a payment term from the menu window, then looks it up by F3 from a parent window built in
// the test. The first half supplies the row that the second half reads, so their order matters.
// The parent is a plain widget with one field and a key handler, which is enough to exercise the
// link out and the return of the code.
class PagamentiNelProgramma : public test::AziendaTest {};

TEST_P(PagamentiNelProgramma, DalMenuEDaF3) {
    // With the table empty, code 012 is new and the row found later can only come from the typing
    // below.
    cn->Execute(QStringLiteral("DELETE FROM [Pagamenti]"));
    frmMain m;
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    m.Esegui_Comando_Form(QStringLiteral("mnuPagamenti"));
    QApplication::processEvents();
    QMdiSubWindow* sub = m.mdiArea()->subWindowList().last();
    auto* f = qobject_cast<frmPagamenti*>(sub->widget());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Pagamenti"));
    m.mdiArea()->setActiveSubWindow(sub);
    f->txtCodicePagamento->setFocus();
    // The code is padded to three digits: "12" is stored as '012', the key used by the query
    // below.
    QTest::keyClicks(f->txtCodicePagamento, QStringLiteral("12"));
    QTest::keyClick(f->txtCodicePagamento, Qt::Key_Tab);
    QTest::keyClicks(f->txtDescrizionePagamento, QStringLiteral("RI.BA. 30 GG"));
    f->txtNumeroRate->setFocus();
    QTest::keyClicks(f->txtNumeroRate, QStringLiteral("1"));
    // Return in the instalments field completes the entry; the row is expected in the table
    // straight after, with no save command.
    QTest::keyClick(f->txtNumeroRate, Qt::Key_Return);
    EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT [Descrizione Pagamento] FROM [Pagamenti] WHERE "
                                                   "[Codice Pagamento] = '012'"))),
              QStringLiteral("RI.BA. 30 GG"));
    // The answer is set before the close, so that a question asked while closing already has its
    // reply.
    ui.answer(vbNo);
    sub->close();
    QApplication::processEvents();

    // A customer's payment field: F3 opens the window on its code, linked.
    auto* padre = new QWidget;
    padre->setObjectName(QStringLiteral("frmClientiFornitori"));
    padre->setWindowTitle(QStringLiteral("Clienti"));
    auto* campo = new QLineEdit(padre);
    campo->setObjectName(QStringLiteral("txtCodicePagamento"));
    // Only a plain F3 opens the link; with Shift, Ctrl or Alt held the key passes through. Setting
    // KeyCode to 0 marks the key as used before the window opens.
    FormEvents::install(padre)->onKeyDown(campo, [padre, campo](int& KeyCode, int Shift) {
        if (KeyCode != vbkey::vbKeyF3 || Shift != 0) return;
        KeyCode = 0;
        mrc::ApriFinestraCollegata(QStringLiteral("frmPagamenti"), padre, campo, campo->text());
    });
    // The subwindow takes ownership of the parent widget, so the test does not delete it.
    QMdiSubWindow* subPadre = m.mdiArea()->addSubWindow(padre);
    subPadre->show();
    m.mdiArea()->setActiveSubWindow(subPadre);
    campo->setFocus();
    QTest::keyClicks(campo, QStringLiteral("12"));
    QTest::keyClick(campo, Qt::Key_F3);
    QApplication::processEvents();
    auto* collegata = qobject_cast<frmPagamenti*>(m.mdiArea()->subWindowList().last()->widget());
    ASSERT_NE(collegata, nullptr);
    EXPECT_FALSE(padre->isEnabled());
    EXPECT_EQ(collegata->windowTitle(), QStringLiteral("Clienti->Pagamenti"));
    EXPECT_EQ(collegata->txtCodicePagamento->text(), QStringLiteral("012"));
    EXPECT_EQ(collegata->txtDescrizionePagamento->text(), QStringLiteral("RI.BA. 30 GG"));
    collegata->Ritorno();
    // Deferred deletions are delivered here explicitly, so collegata must not be touched from this
    // point on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(campo->text(), QStringLiteral("012"));
    EXPECT_TRUE(padre->isEnabled());
    // This flag lives outside the window and would carry over into the next test run in the same
    // process.
    client::ValoreLinkRestituito = false;
}

RAVO_BOTH_KINDS(PagamentiNelProgramma);

} // namespace
