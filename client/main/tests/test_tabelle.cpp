// The reference-table windows opened by the main window's commands, as the user
// works with them: a country added, changed, browsed and deleted, and a second
// window on the same row that brings the overwrite question.
#include "main/frmMain.h"
#include "reference_tables/frmLingue.h"
#include "reference_tables/frmNazioni.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace ravo;

namespace {

class TabelleDalMenu : public test::AziendaTest {
public:
    // The window that the command opened last, active.
    template <class W> W* apri(frmMain& m, const QString& comando) {
        m.Esegui_Comando_Form(comando);
        QApplication::processEvents();
        QMdiSubWindow* sub = m.mdiArea()->subWindowList().last();
        m.mdiArea()->setActiveSubWindow(sub);
        return qobject_cast<W*>(sub->widget());
    }
    static void carica(client::frmNazioni* f, const QString& codice) {
        f->txtCodiceNazione->setFocus();
        QTest::keyClicks(f->txtCodiceNazione, codice);
        QTest::keyClick(f->txtCodiceNazione, Qt::Key_Tab);
    }
    QString descrizione(const QString& codice) {
        return vb::AsText(cn->Scalar(QStringLiteral("SELECT [Descrizione Nazione] FROM [Nazioni] WHERE [Codice Nazione] = ?"),
                                     {Variant(codice)}));
    }
};

TEST_P(TabelleDalMenu, NazioniDalMenu) {
    frmMain m;
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    auto* a = apri<client::frmNazioni>(m, QStringLiteral("mnuNazioni"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->windowTitle(), QStringLiteral("Nazioni"));

    // Added.
    carica(a, QStringLiteral("xq"));
    QTest::keyClicks(a->txtDescrizioneNazione, QStringLiteral("Prova"));
    a->txtCodiceISO->setFocus();
    QTest::keyClicks(a->txtCodiceISO, QStringLiteral("XQ"));
    QTest::keyClick(a->txtCodiceISO, Qt::Key_Return);
    EXPECT_EQ(descrizione(QStringLiteral("XQ")), QStringLiteral("Prova"));
    // Changed.
    carica(a, QStringLiteral("XQ"));
    QTest::keyClick(a->txtDescrizioneNazione, Qt::Key_End);
    QTest::keyClicks(a->txtDescrizioneNazione, QStringLiteral(" bis"));
    QTest::keyClick(a->txtDescrizioneNazione, Qt::Key_Return);
    EXPECT_EQ(descrizione(QStringLiteral("XQ")), QStringLiteral("Prova bis"));
    // Browsed: Control+P from an empty key shows the first code of the table.
    QTest::keyClick(a->txtCodiceNazione, Qt::Key_P, Qt::ControlModifier);
    const QString primo = vb::AsText(cn->Scalar(QStringLiteral("SELECT min([Codice Nazione]) FROM [Nazioni]")));
    EXPECT_EQ(a->txtCodiceNazione->text(), primo);
    // Deleted.
    QTest::keyClick(a->txtDescrizioneNazione, Qt::Key_Return);
    carica(a, QStringLiteral("XQ"));
    ui.answer(vbYes);
    a->Cancella();
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Nazioni] WHERE [Codice Nazione] = 'XQ'")).toLong(), 0);

    // A second window on the same row: the first one's save asks.
    carica(a, QStringLiteral("IT"));
    QTest::keyClick(a->txtDescrizioneNazione, Qt::Key_End);
    QTest::keyClicks(a->txtDescrizioneNazione, QStringLiteral("!"));
    auto* b = apri<client::frmNazioni>(m, QStringLiteral("mnuNazioni"));
    ASSERT_NE(b, a);
    carica(b, QStringLiteral("IT"));
    m.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(a->parentWidget()));
    const QString prima = descrizione(QStringLiteral("IT"));
    ui.answer(vbNo);
    QTest::keyClick(a->txtDescrizioneNazione, Qt::Key_Return);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_TRUE(ui.lastMessage().prompt.startsWith(QStringLiteral("Il record è stato variato")));
    EXPECT_EQ(descrizione(QStringLiteral("IT")), prima);
    EXPECT_EQ(a->txtDescrizioneNazione->text(), prima + QStringLiteral("!"));

    auto* l = apri<client::frmLingue>(m, QStringLiteral("mnuLingue"));
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->windowTitle(), QStringLiteral("Lingue"));
}

RAVO_BOTH_KINDS(TabelleDalMenu);

} // namespace
