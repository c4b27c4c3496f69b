// The main window's menus from the keyboard: every title and command answers to
// its Alt letter, the letters the menu's own captions mark are kept, no two items
// of one menu share a letter, and Alt+C then the command's letter opens the window.
#include "controls/ActiveBar.h"
#include "main/frmMain.h"
#include "main/frmMainMenu.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;

namespace {

// The letter after the caption's "&", lower case, or none.
QChar lettera(const QString& caption) {
    const qsizetype i = caption.indexOf(QLatin1Char('&'));
    return i >= 0 && i + 1 < caption.size() ? caption.at(i + 1).toLower() : QChar();
}

TEST(MenuAcceleratori, OgniVoceHaLaSuaLettera) {
    // The marked letter kept; "A" would find its only letter taken by "Ab", which
    // moves to its next one; "Piano" takes its first free letter, moving nobody;
    // a word's initial is marked where the letter starts a word.
    const std::vector<frmMainMenu::ToolDef> prova = {
        {"a", "Ab", {}, {}, {}},         {"|", {}, {}, {}, {}},      {"b", "A&c", {}, {}, {}},
        {"c", "A", {}, {}, {}},          {"d", "Prima nota", {}, {}, {}}, {"e", "Piano", {}, {}, {}},
        {"f", "Stampa prima", {}, {}, {}}, {"g", "Sola ora", {}, {}, {}}};
    EXPECT_EQ(frmMainMenu::CaptionConAcceleratori(prova),
              (std::vector<QString>{"A&b", {}, "A&c", "&A", "&Prima nota", "P&iano", "&Stampa prima", "Sola &ora"}));

    frmMain m;
    ActiveBar* bar = m.findChild<ActiveBar*>();
    ASSERT_NE(bar, nullptr);
    int menu = 0;
    for (const frmMainMenu::BandDef& bd : frmMainMenu::Bande()) {
        if (bd.type != BandType::Popup && bd.type != BandType::MenuBar) continue;
        ++menu;
        QString usate;
        for (const frmMainMenu::ToolDef& td : bd.tools) {
            if (td.name == QLatin1String("|") || td.caption.isEmpty()) continue;
            const QString caption = bar->Tool(bd.name, td.name)->Caption();
            SCOPED_TRACE((bd.name + QLatin1Char(' ') + caption).toStdString());
            // The caption itself, with its letter marked once.
            EXPECT_EQ(QString(caption).remove(QLatin1Char('&')), QString(td.caption).remove(QLatin1Char('&')));
            EXPECT_EQ(caption.count(QLatin1Char('&')), 1);
            // The letter the menu's caption marks stays that letter.
            if (td.caption.contains(QLatin1Char('&'))) { EXPECT_EQ(caption, td.caption); }
            const QChar c = lettera(caption);
            EXPECT_FALSE(usate.contains(c)) << "shared in " << bd.name.toStdString();
            usate += c;
        }
    }
    EXPECT_EQ(menu, 17);
    EXPECT_EQ(bar->Tool("mnuMenu", "mnuContabilita")->Caption(), QStringLiteral("&Contabilità"));
    EXPECT_EQ(bar->Tool("mnuMenu", "mnuServizi")->Caption(), QStringLiteral("&Servizi"));
    EXPECT_EQ(bar->Tool("popContabilità", "mnuDatiFatture")->Caption(), QStringLiteral("Comunicazione dati &fatture"));
    // The toolbars keep their captions as they are.
    EXPECT_EQ(bar->Tool("tlbAvvioVeloce", "mnuPrimaNota")->Caption(), QStringLiteral("Prima Nota"));
}

class MenuTastiera : public test::AziendaTest {
protected:
    void TearDown() override {
        m.reset();
        AziendaTest::TearDown();
    }
    std::unique_ptr<frmMain> m;
};

// Alt+C opens "Contabilità", the letter of "Prima nota" opens the journal window;
// Alt+S opens "Servizi" and its letter of "Esecuzione istruzioni SQL" the SQL window.
TEST_P(MenuTastiera, AltLetteraEApreLaFinestra) {
    m = std::make_unique<frmMain>();
    m->resize(1280, 900);
    m->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m.get()));
    ActiveBar* bar = m->findChild<ActiveBar*>();
    struct Caso {
        Qt::Key titolo;
        const char* banda;
        const char* comando;
        const char* finestra;
    };
    for (const Caso& c : {Caso{Qt::Key_C, "popContabilità", "mnuPrimaNota", "frmPrimaNota"},
                          Caso{Qt::Key_S, "popServizi", "mnuSql", "frmSql"}}) {
        SCOPED_TRACE(c.comando);
        QTest::keyClick(m.get(), c.titolo, Qt::AltModifier);
        QApplication::processEvents();
        auto* tendina = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(tendina, nullptr) << "no menu opened";
        EXPECT_EQ(tendina, bar->Band(QString::fromUtf8(c.banda))->menu());
        const QChar l = lettera(bar->Tool(QString::fromUtf8(c.banda), QString::fromLatin1(c.comando))->Caption());
        QTest::keyClick(tendina, l.toLatin1());
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        const QList<QMdiSubWindow*> figli = m->mdiArea()->subWindowList();
        ASSERT_FALSE(figli.isEmpty());
        EXPECT_EQ(figli.last()->widget()->objectName(), QString::fromLatin1(c.finestra));
        figli.last()->close();
        QApplication::processEvents();
    }
}

RAVO_BOTH_KINDS(MenuTastiera);

} // namespace
