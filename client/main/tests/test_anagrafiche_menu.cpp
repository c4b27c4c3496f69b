// The registry windows of customers' groups and addresses, agents and the common
// registry, opened by the main window's commands: each opens, and an agent and a
// common subject are created, changed and deleted there.
#include "AlBoxDelProgramma.h"
#include "agents/frmAgenti.h"
#include "agents/frmAnagraficheComuni.h"
#include "customers/frmGruppiCliFor.h"
#include "customers/frmClientiFornitori.h"
#include "customers/frmSedi.h"
#include "inputs/SchedeCampi.h"
#include "main/QtUserInterface.h"
#include "main/frmMain.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabWidget>
#include <QTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace ravo;

namespace {

// Drives registry windows inside the main window as a user would, with keys and focus, and reads
// the database back to see what was really stored. apri runs a command and hands over the typed
// child window, ciclo takes it through create, change and delete, and nome supplies the stored
// name for each check. The second test follows a refused save instead, from the message box to the
// field that takes the focus. Both rely on the main window being active, since focus and key
// handling depend on it.
class AnagraficheDalMenu : public test::AziendaTest {
public:
    // The list is in creation order, so the last entry is the window just opened. The cast gives
    // null when that window is not a W, which is why callers assert on the result before using it.
    template <class W> W* apri(frmMain& m, const QString& comando) {
        m.Esegui_Comando_Form(comando);
        QApplication::processEvents();
        QMdiSubWindow* sub = m.mdiArea()->subWindowList().last();
        m.mdiArea()->setActiveSubWindow(sub);
        return qobject_cast<W*>(sub->widget());
    }
    // Table and column names cannot be bound as parameters, so they go into the text with arg,
    // while the code is bound. Callers take an empty string to mean that no such row exists.
    QString nome(const QString& tabella, const QString& colonna, const QString& codice) {
        return vb::AsText(cn->Scalar(QStringLiteral("SELECT [Ragione Sociale] FROM [%1] WHERE [%2] = ?").arg(tabella, colonna),
                                     {Variant(codice)}));
    }
    // Creates, changes and deletes one subject in a registry window.
    template <class W> void ciclo(W* f, const QString& tabella, const QString& colonna) {
        // Typing 31 and leaving the field with Tab yields the stored code 000031, the form used in
        // every query below.
        f->txtCodiceAnagrafico->setFocus();
        QTest::keyClicks(f->txtCodiceAnagrafico, QStringLiteral("31"));
        QTest::keyClick(f->txtCodiceAnagrafico, Qt::Key_Tab);
        QTest::keyClicks(f->txtRagioneSociale, QStringLiteral("Prova"));
        f->txtCodiceNazione->setText(QStringLiteral("FR"));
        // Return in the name field is what saves the record, so the row is looked up right after
        // it.
        QTest::keyClick(f->txtRagioneSociale, Qt::Key_Return);
        EXPECT_EQ(nome(tabella, colonna, QStringLiteral("000031")), QStringLiteral("Prova"));
        // The same code typed again must bring back the saved record; the name is checked before
        // the edit, so that the change is known to start from it.
        f->txtCodiceAnagrafico->setFocus();
        QTest::keyClicks(f->txtCodiceAnagrafico, QStringLiteral("31"));
        QTest::keyClick(f->txtCodiceAnagrafico, Qt::Key_Tab);
        EXPECT_EQ(f->txtRagioneSociale->text(), QStringLiteral("Prova"));
        // End drops any selection and puts the cursor after the text, so the typing appends:
        // "Prova" becomes "Prova bis" instead of being replaced.
        QTest::keyClick(f->txtRagioneSociale, Qt::Key_End);
        QTest::keyClicks(f->txtRagioneSociale, QStringLiteral(" bis"));
        QTest::keyClick(f->txtRagioneSociale, Qt::Key_Return);
        EXPECT_EQ(nome(tabella, colonna, QStringLiteral("000031")), QStringLiteral("Prova bis"));
        f->txtCodiceAnagrafico->setFocus();
        QTest::keyClicks(f->txtCodiceAnagrafico, QStringLiteral("31"));
        QTest::keyClick(f->txtCodiceAnagrafico, Qt::Key_Tab);
        // The Yes is queued first, so that a confirmation asked by Cancella finds its answer
        // ready.
        ui.answer(vbYes);
        f->Cancella();
        EXPECT_EQ(nome(tabella, colonna, QStringLiteral("000031")), QString());
    }
};

TEST_P(AnagraficheDalMenu, FinestreDelMenu) {
    // The table is emptied so that FR can be inserted without meeting an existing row; ciclo uses
    // that country code for both registries.
    cn->Execute(QStringLiteral("DELETE FROM [Nazioni]"));
    cn->Execute(QStringLiteral("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Area Nazione]) "
                               "VALUES ('FR', 'Francia', 1)"));
    frmMain m;
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    auto* g = apri<client::frmGruppiCliFor>(m, QStringLiteral("mnuGruppiCliFor"));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->windowTitle(), QStringLiteral("Gruppi clienti/fornitori"));
    auto* s = apri<client::frmSedi>(m, QStringLiteral("mnuDestinazioni"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Sedi diverse"));

    auto* a = apri<client::frmAgenti>(m, QStringLiteral("mnuAgenti"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->windowTitle(), QStringLiteral("Anagrafica agenti"));
    ciclo(a, QStringLiteral("Anagrafica Agenti"), QStringLiteral("Codice Agente"));

    auto* c = apri<client::frmAnagraficheComuni>(m, QStringLiteral("mnuAnagraficheComuni"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->windowTitle(), QStringLiteral("Anagrafiche comuni"));
    // The code 31 can be used again here because this registry has its own table.
    ciclo(c, QStringLiteral("Anagrafiche Comuni"), QStringLiteral("Codice Anagrafico"));
    m.mdiArea()->closeAllSubWindows();
}

// A customer saved by Ctrl+N from the accounting page with no e-invoicing type:
// the program's own box tells it, and once Enter closes the box the focus is in
// the field it names, on its page, not in the first field of the window.
TEST_P(AnagraficheDalMenu, FocusSulCampoDelMessaggio) {
    // Deleting first leaves exactly one row with this name, whatever the test database held, and
    // the setting is in place before the window opens.
    cn->Execute(QStringLiteral("DELETE FROM [Riferimenti Standard] WHERE [Nome riferimento] = 'Parametri: controlli fe clienti'"));
    cn->Execute(QStringLiteral("INSERT INTO [Riferimenti Standard] ([Nome riferimento], [Valore riferimento]) "
                          "VALUES ('Parametri: controlli fe clienti', '1')"));
    frmMain m;
    m.resize(1366, 700);
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    auto* f = apri<client::frmClientiFornitori>(m, QStringLiteral("mnuClienti"));
    ASSERT_NE(f, nullptr);
    f->txtCodiceCliente->setFocus();
    QTest::keyClicks(f->txtCodiceCliente, QStringLiteral("77"));
    QTest::keyClick(f->txtCodiceCliente, Qt::Key_Tab);
    QTest::keyClicks(f->txtRagioneSociale, QStringLiteral("Ditta"));
    // These fields are filled so that the missing subject type is what the save complains about,
    // as the expected message requires.
    f->txtCodiceNazione->setText(QStringLiteral("IT"));
    f->txtPI->setText(QStringLiteral("12345678903"));
    f->txtIndirizzo->setText(QStringLiteral("Via Roma 1"));
    f->txtLocalità->setText(QStringLiteral("Milano"));
    f->txtCap->setText(QStringLiteral("20100"));
    f->txtProvincia->setText(QStringLiteral("MI"));
    f->txtSottoconto[0]->setText(QStringLiteral("0601001"));
    f->cmbTipoSoggettoFE->setCurrentIndex(0);
    auto* schede = f->findChild<client::SchedeCampi*>(QStringLiteral("tabSchede"));
    ASSERT_NE(schede, nullptr);
    f->txtCodicePagamento->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(f->txtCodicePagamento, QStringLiteral("001"));
    // The type field must start on a page other than the current one, otherwise the page check at
    // the end would pass without any page change.
    ASSERT_NE(schede->currentIndex(), schede->PaginaDi(f->cmbTipoSoggettoFE));

    // The fixture's ui gives way to the real interface, since only a real box takes and returns
    // the focus. No ASSERT may stand between the two setUserInterface calls: an early return would
    // leave the program pointing at a destroyed qui.
    QtUserInterface qui;
    setUserInterface(&qui);
    QString detto;
    // Set up before Ctrl+N, because the box blocks that key press until Return closes it. The text
    // is copied while the box still exists.
    const test::AlBoxDelProgramma al(Qt::Key_Return, Qt::NoModifier, [&](QMessageBox* box) { detto = box->text(); });
    QTest::keyClick(f->txtCodicePagamento, Qt::Key_N, Qt::ControlModifier);
    // Lets queued events, such as a delayed focus change, run before the interface is switched
    // back.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    setUserInterface(&ui);
    // The main window active again, as the desktop gives it back after the box.
    m.activateWindow();
    // Without an active window focusWidget can be null, so activation is awaited before looking at
    // the focus.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&m));
    EXPECT_EQ(detto, QStringLiteral("Indicare la tipologia di soggetto per la fatturazione elettronica"));
    // An empty name for 000077 shows that the refused customer was not written.
    EXPECT_EQ(nome(QStringLiteral("Anagrafica Clienti"), QStringLiteral("Codice Cliente"), QStringLiteral("000077")), QString());
    QWidget* fuoco = QApplication::focusWidget();
    ASSERT_NE(fuoco, nullptr);
    // The focus may rest on a child of the combo box, such as its line edit, so descendants count
    // too.
    EXPECT_TRUE(fuoco == f->cmbTipoSoggettoFE || f->cmbTipoSoggettoFE->isAncestorOf(fuoco)) << fuoco->objectName().toStdString();
    EXPECT_TRUE(f->cmbTipoSoggettoFE->isVisible());
    EXPECT_EQ(schede->currentIndex(), schede->PaginaDi(f->cmbTipoSoggettoFE));
    // The customer is still unsaved here, so the flag is cleared before m is destroyed together
    // with the window.
    f->DatiModificati = false;
}

RAVO_BOTH_KINDS(AnagraficheDalMenu);

} // namespace
