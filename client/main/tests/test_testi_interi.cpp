// Texts the user reads whole on a 1366x768 screen under the start-up fonts: the
// SQL window's status line while its text has the focus, the payment of a
// document's due dates, the bottom of the spesometro control print. Each window
// opens as the program opens it, a child of the main window; its picture is kept
// beside the test program ("finestre/schermo-piccolo/").
#include "FontMaschere.h"
#include "ImmaginiFinestre.h"
#include "controls/FormRegistry.h"
#include "controls/StatusBar.h"
#include "controls/modRavoClientFinestre.h"
#include "client/duedates/frmScadenze.h"
#include "main/frmMain.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

using namespace ravo;
namespace mrc = ravo::client::modRavoClient;

namespace {

class TestiInteri : public test::AziendaTest {
protected:
    void SetUp() override {
        test::AziendaTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_font = QApplication::font();
        QApplication::setFont(mrc::FontProgramma());
        m_fontMaschere = std::make_unique<test::FontMaschere>();
        test::FontMaschere::DiAvvio();
        m = std::make_unique<frmMain>();
        // The main window of a 1366x768 screen, less its title bar and the desktop's panel.
        m->resize(1366, 768 - 68);
        m->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m.get()));
        cartella = QCoreApplication::applicationDirPath() + QStringLiteral("/finestre/schermo-piccolo");
        QDir().mkpath(cartella);
    }
    void TearDown() override {
        m.reset();
        if (m_fontMaschere) {
            m_fontMaschere.reset();
            QApplication::setFont(m_font);
        }
        test::AziendaTest::TearDown();
    }
    // The window the menu command opens, its frame and what a look at it finds wrong.
    QWidget* apri(const QString& comando) {
        m->Esegui_Comando_Form(comando);
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        const QList<QMdiSubWindow*> figli = m->mdiArea()->subWindowList();
        return figli.isEmpty() ? nullptr : figli.last()->widget();
    }
    QStringList difetti(QWidget* w, const QString& nome) {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        EXPECT_TRUE((sub ? static_cast<QWidget*>(sub) : w)->grab().save(cartella + QLatin1Char('/') + nome + ".png"));
        QStringList out;
        for (const test::DifettoFinestra& d : test::DifettiFinestra(w, m->mdiArea()->viewport()->size(), false))
            out << d.controllo + QLatin1Char(' ') + d.difetto;
        return out;
    }

    // The child window of `w` lies inside the main window's area.
    void dentroLArea(QWidget* w) {
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        ASSERT_NE(sub, nullptr);
        const QRect area(QPoint(0, 0), m->mdiArea()->viewport()->size());
        EXPECT_TRUE(area.contains(sub->geometry())) << sub->x() << "," << sub->y() << " " << sub->width() << "x"
                                                    << sub->height() << " in " << area.width() << "x" << area.height();
    }

    std::unique_ptr<frmMain> m;
    QString cartella;

private:
    QFont m_font;
    std::unique_ptr<test::FontMaschere> m_fontMaschere;
};

TEST_P(TestiInteri, StatoDellaFinestraSql) {
    QWidget* w = apri(QStringLiteral("mnuSql"));
    ASSERT_NE(w, nullptr);
    auto* txt = w->findChild<QPlainTextEdit*>(QStringLiteral("txtSql"));
    txt->setFocus();
    QApplication::processEvents();
    auto* stato = w->findChild<StatusBar*>();
    ASSERT_NE(stato, nullptr);
    EXPECT_EQ(stato->Panel(1)->Text(), QStringLiteral("Introdurre una Query di comando (non restituente record)."));
    const QStringList d = difetti(w, QStringLiteral("frmSql-testo"));
    EXPECT_TRUE(d.isEmpty()) << d.join('\n').toStdString();
}

TEST_P(TestiInteri, PagamentoDelleScadenze) {
    auto* w = qobject_cast<client::frmScadenze*>(apri(QStringLiteral("mnuScadenzario")));
    ASSERT_NE(w, nullptr);
    w->ImpostaModoDati8();
    w->txtCodicePagamento->setText(QStringLiteral("009"));
    w->txtCodicePagamento->setFocus();
    QApplication::processEvents();
    w->txtDescrizione->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->txtDesPagamento->text(), QStringLiteral("BONIFICO 30/60 GG D.F.F.M."));
    // The description shows from its first letter.
    EXPECT_EQ(w->txtDesPagamento->cursorPosition(), 0);
    const QStringList d = difetti(w, QStringLiteral("frmScadenze-pagamento"));
    EXPECT_TRUE(d.isEmpty()) << d.join('\n').toStdString();
}

TEST_P(TestiInteri, FondoDellaStampaDiControlloSpesometro) {
    QWidget* w = apri(QStringLiteral("mnuSpesometroGeneraFile"));
    ASSERT_NE(w, nullptr);
    auto* schede = w->findChild<QTabWidget*>(QStringLiteral("tabStandard"));
    ASSERT_NE(schede, nullptr);
    // Every page whole, and the sending type with them: nothing to scroll to.
    for (int i = 0; i < schede->count(); ++i) {
        schede->setCurrentIndex(i);
        const QStringList d = difetti(w, QStringLiteral("frmSpesometroGeneraFile-%1").arg(i + 1));
        EXPECT_TRUE(d.isEmpty()) << d.join('\n').toStdString();
        for (QScrollArea* a : w->findChildren<QScrollArea*>())
            EXPECT_FALSE(a->verticalScrollBar()->isVisible()) << "page " << i + 1;
    }
    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("txtProtoDocumento"))->isVisible());
}

// The company record window whole at 1366x768: nothing to scroll sideways to, no
// caption cut.
TEST_P(TestiInteri, AnagraficaAziendaSenzaScorrimentoOrizzontale) {
    QWidget* w = apri(QStringLiteral("mnuAnagraficaAzienda"));
    ASSERT_NE(w, nullptr);
    const QStringList d = difetti(w, QStringLiteral("frmAnagraficaAzienda"));
    EXPECT_TRUE(d.isEmpty()) << d.join('\n').toStdString();
    for (QScrollArea* a : w->findChildren<QScrollArea*>())
        EXPECT_FALSE(a->horizontalScrollBar()->isVisible()) << a->objectName().toStdString();
}

// The invoice-data file window opens inside the main window's area, also where
// the area puts it beside windows already open.
TEST_P(TestiInteri, GenerazioneFileDatiFattureDentroLoSchermo) {
    for (const char* altra : {"mnuNazioni", "mnuLingue", "mnuAgenti"}) ASSERT_NE(apri(QString::fromLatin1(altra)), nullptr);
    QWidget* w = apri(QStringLiteral("mnuGeneraFileDatiFatture"));
    ASSERT_NE(w, nullptr);
    dentroLArea(w);
    const QStringList d = difetti(w, QStringLiteral("frmDatiFattureGeneraFile"));
    EXPECT_TRUE(d.isEmpty()) << d.join('\n').toStdString();
}

// The ledger inquiry of a supplier: the "Fornitore" caption whole and the
// supplier's name read from its first letter.
TEST_P(TestiInteri, MastrinoDiUnFornitore) {
    cn->Execute(QStringLiteral("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], "
                               "[SottocontoApparten]) VALUES ('000031', 'Schmidt Bueromoebel GmbH', '1401001')"));
    QWidget* w = apri(QStringLiteral("mnuVisualizzaMastrini"));
    ASSERT_NE(w, nullptr);
    auto* sottoconto = w->findChild<QLineEdit*>(QStringLiteral("txtSottoconto"));
    auto* cliFor = w->findChild<QLineEdit*>(QStringLiteral("txtCliFor"));
    auto* ragione = w->findChild<QLineEdit*>(QStringLiteral("txtRagSociale"));
    auto* etichetta = w->findChild<QLabel*>(QStringLiteral("lblCliFor"));
    ASSERT_TRUE(sottoconto && cliFor && ragione && etichetta);
    test::DigitaTesto(sottoconto, QStringLiteral("1401001"));
    QTest::keyClick(sottoconto, Qt::Key_Tab);
    test::DigitaTesto(cliFor, QStringLiteral("31"));
    QTest::keyClick(cliFor, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(etichetta->text(), QStringLiteral("Fornitore"));
    EXPECT_GE(etichetta->width(), etichetta->sizeHint().width());
    EXPECT_TRUE(ragione->text().startsWith(QStringLiteral("Schmidt")));
    EXPECT_EQ(ragione->cursorPosition(), 0);
    const QStringList d = difetti(w, QStringLiteral("frmVisualizzaMastrini-fornitore"));
    EXPECT_TRUE(d.isEmpty()) << d.join('\n').toStdString();
}

// The journal window, used all day, at 1366x768: whole in the main window, its
// surface with no scroll bar, nothing cut; its grids keep rows to show.
TEST_P(TestiInteri, PrimaNotaSenzaScorrimento) {
    QWidget* w = apri(QStringLiteral("mnuPrimaNota"));
    ASSERT_NE(w, nullptr);
    dentroLArea(w);
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    const QSize area = m->mdiArea()->viewport()->size();
    const QStringList d = difetti(w, QStringLiteral("frmPrimaNota"));
    EXPECT_TRUE(d.isEmpty()) << d.join('\n').toStdString();
    for (QScrollArea* a : w->findChildren<QScrollArea*>()) {
        if (!a->isVisibleTo(w)) continue;
        EXPECT_FALSE(a->verticalScrollBar()->isVisible())
            << a->objectName().toStdString() << " " << a->widget()->height() << " in " << a->viewport()->height();
        EXPECT_FALSE(a->horizontalScrollBar()->isVisible())
            << a->objectName().toStdString() << " " << a->widget()->width() << " in " << a->viewport()->width();
    }
    // Three accounting rows and two VAT rows show under their headings at least.
    for (const char* nome : {"vsMovimenti", "vsIVA"}) {
        auto* g = w->findChild<QTableView*>(QString::fromLatin1(nome));
        ASSERT_NE(g, nullptr) << nome;
        const int righe = g->viewport()->height() / std::max(1, g->verticalHeader()->defaultSectionSize());
        EXPECT_GE(righe, std::string(nome) == "vsIVA" ? 2 : 3) << nome << " " << g->viewport()->height();
    }
    // On the large screen's main window the grids take their whole height again.
    m->resize(1920, 1080 - 68);
    sub->resize(sub->width(), area.height() + 400);
    QApplication::processEvents();
    auto* movimenti = w->findChild<QTableView*>(QStringLiteral("vsMovimenti"));
    EXPECT_EQ(movimenti->height(), mrc::TwipInPixel(2400));
}

// The accounting references at 1366x768: their two columns side by side with
// nothing to scroll to sideways, nothing cut (the pages' height still scrolls).
TEST_P(TestiInteri, RiferimentiSenzaScorrimentoOrizzontale) {
    QWidget* w = apri(QStringLiteral("mnuTabellaRiferimenti"));
    ASSERT_NE(w, nullptr);
    dentroLArea(w);
    const QStringList d = difetti(w, QStringLiteral("frmTabellaRiferimenti"));
    EXPECT_TRUE(d.isEmpty()) << d.join('\n').toStdString();
    for (QScrollArea* a : w->findChildren<QScrollArea*>())
        EXPECT_FALSE(a->horizontalScrollBar()->isVisible())
            << a->objectName().toStdString() << " " << a->widget()->width() << " in " << a->viewport()->width();
}

RAVO_BOTH_KINDS(TestiInteri);

} // namespace
