// The registry windows of customers' groups and addresses, agents and the common
// registry, opened by the main window's commands: each opens, and an agent and a
// common subject are created, changed and deleted there.
#include "agents/frmAgenti.h"
#include "agents/frmAnagraficheComuni.h"
#include "customers/frmGruppiCliFor.h"
#include "customers/frmSedi.h"
#include "main/frmMain.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace ravo;

namespace {

class AnagraficheDalMenu : public test::AziendaTest {
public:
    template <class W> W* apri(frmMain& m, const QString& comando) {
        m.Esegui_Comando_Form(comando);
        QApplication::processEvents();
        QMdiSubWindow* sub = m.mdiArea()->subWindowList().last();
        m.mdiArea()->setActiveSubWindow(sub);
        return qobject_cast<W*>(sub->widget());
    }
    QString nome(const QString& tabella, const QString& colonna, const QString& codice) {
        return vb::AsText(cn->Scalar(QStringLiteral("SELECT [Ragione Sociale] FROM [%1] WHERE [%2] = ?").arg(tabella, colonna),
                                     {Variant(codice)}));
    }
    // Creates, changes and deletes one subject in a registry window.
    template <class W> void ciclo(W* f, const QString& tabella, const QString& colonna) {
        f->txtCodiceAnagrafico->setFocus();
        QTest::keyClicks(f->txtCodiceAnagrafico, QStringLiteral("31"));
        QTest::keyClick(f->txtCodiceAnagrafico, Qt::Key_Tab);
        QTest::keyClicks(f->txtRagioneSociale, QStringLiteral("Prova"));
        f->txtCodiceNazione->setText(QStringLiteral("FR"));
        QTest::keyClick(f->txtRagioneSociale, Qt::Key_Return);
        EXPECT_EQ(nome(tabella, colonna, QStringLiteral("000031")), QStringLiteral("Prova"));
        f->txtCodiceAnagrafico->setFocus();
        QTest::keyClicks(f->txtCodiceAnagrafico, QStringLiteral("31"));
        QTest::keyClick(f->txtCodiceAnagrafico, Qt::Key_Tab);
        EXPECT_EQ(f->txtRagioneSociale->text(), QStringLiteral("Prova"));
        QTest::keyClick(f->txtRagioneSociale, Qt::Key_End);
        QTest::keyClicks(f->txtRagioneSociale, QStringLiteral(" bis"));
        QTest::keyClick(f->txtRagioneSociale, Qt::Key_Return);
        EXPECT_EQ(nome(tabella, colonna, QStringLiteral("000031")), QStringLiteral("Prova bis"));
        f->txtCodiceAnagrafico->setFocus();
        QTest::keyClicks(f->txtCodiceAnagrafico, QStringLiteral("31"));
        QTest::keyClick(f->txtCodiceAnagrafico, Qt::Key_Tab);
        ui.answer(vbYes);
        f->Cancella();
        EXPECT_EQ(nome(tabella, colonna, QStringLiteral("000031")), QString());
    }
};

TEST_P(AnagraficheDalMenu, FinestreDelMenu) {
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
    ciclo(c, QStringLiteral("Anagrafiche Comuni"), QStringLiteral("Codice Anagrafico"));
    m.mdiArea()->closeAllSubWindows();
}

RAVO_BOTH_KINDS(AnagraficheDalMenu);

} // namespace
