// The grid stand-in: rows and columns counted with the heading, joined-text rows,
// current cell, sorting numbers as numbers, type-ahead and the edit events.
#include "controls/FlexGrid.h"
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using ravo::FlexGrid;

namespace {

FlexGrid* griglia3(FlexGrid& g) {
    g.setCols(3);
    g.setTextMatrix(0, 0, QStringLiteral("Codice"));
    g.setTextMatrix(0, 1, QStringLiteral("Descrizione"));
    g.setTextMatrix(0, 2, QStringLiteral("Importo"));
    g.AddItem(QStringLiteral("003|Gamma|1.200,50"));
    g.AddItem(QStringLiteral("001\tAlfa\t99,00"));
    g.AddItem(QStringLiteral("010|beta|-5"));
    return &g;
}

TEST(FlexGrid, RigheColonneETesti) {
    FlexGrid g;
    griglia3(g);
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.Cols(), 3);
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("Descrizione"));
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("Alfa")) << "tab-joined row";
    EXPECT_EQ(g.TextMatrix(3, 2), QStringLiteral("-5"));
    g.AddItem(QStringLiteral("002|Delta"), 1);
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("002"));
    EXPECT_EQ(g.TextMatrix(1, 2), QString());
    g.RemoveItem(1);
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("003"));
    EXPECT_THROW(g.RemoveItem(0), std::out_of_range) << "the heading is not a data row";
    EXPECT_THROW(g.TextMatrix(9, 0), std::out_of_range);
    g.setRows(2);
    EXPECT_EQ(g.Rows(), 2);
    g.setFixedRows(0);
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(0, 0), QStringLiteral("Codice")) << "the heading became row 0";
}

TEST(FlexGrid, RigaCorrenteEOrdinamento) {
    FlexGrid g;
    griglia3(g);
    EXPECT_EQ(g.Row(), 0) << "no data row current";
    g.setRow(2);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Text(), QStringLiteral("001"));
    g.setRow(0);
    EXPECT_EQ(g.Row(), 0);

    g.SortByColumn(2, true);   // numbers as numbers: -5, 99, 1200,50
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("010"));
    EXPECT_EQ(g.TextMatrix(2, 0), QStringLiteral("001"));
    EXPECT_EQ(g.TextMatrix(3, 0), QStringLiteral("003"));
    g.SortByColumn(1, true);   // text without regard to case
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("Alfa"));
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("beta"));
    // A click on the heading sorts; a second click reverses.
    Q_EMIT g.horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("001"));
    Q_EMIT g.horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("010"));
}

TEST(FlexGrid, LarghezzeInTwipEColonneNascoste) {
    FlexGrid g;
    griglia3(g);
    g.setColWidth(1, 1500);
    EXPECT_NEAR(g.ColWidth(1), 1500, FlexGrid::TwipsPerPixel());
    g.setColHidden(2, true);
    EXPECT_TRUE(g.ColHidden(2));
    g.AutoSize(0, 2);
    EXPECT_GT(g.ColWidth(1), 0);
}

TEST(FlexGrid, RicercaDigitandoNellaColonnaCorrente) {
    FlexGrid g;
    griglia3(g);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    g.setFocus();
    g.setCol(1);
    g.setRow(1);
    QTest::keyClicks(&g, QStringLiteral("be"));
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.Col(), 1);
    g.setTypeAheadInterval(0);
    QTest::qWait(5);
    QTest::keyClicks(&g, QStringLiteral("a"));
    EXPECT_EQ(g.Row(), 2) << "the prefix was forgotten";
}

TEST(FlexGrid, EventiDiModifica) {
    FlexGrid g;
    griglia3(g);
    g.setEditable(true);
    int before = 0, after = 0;
    QObject::connect(&g, &FlexGrid::BeforeEdit, [&](int row, int col, bool& cancel) {
        ++before;
        cancel = col == 0;   // the code column is read-only
        (void)row;
    });
    QObject::connect(&g, &FlexGrid::ValidateEdit, [&](int, int, bool& cancel) {
        cancel = g.EditText() == QLatin1String("x");
        if (!cancel) g.setEditText(g.EditText().toUpper());
    });
    QObject::connect(&g, &FlexGrid::AfterEdit, [&](int, int) { ++after; });
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    g.setCol(0);
    g.setRow(1);
    g.editItem(g.item(0, 0));
    EXPECT_FALSE(g.isPersistentEditorOpen(g.item(0, 0)));
    EXPECT_EQ(g.findChildren<QLineEdit*>().size(), 0);
    g.setCol(1);
    g.setRow(1);
    g.editItem(g.item(0, 1));
    QWidget* ed = QApplication::focusWidget();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(ed));
    ASSERT_NE(ed, nullptr);
    QTest::keyClick(ed, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(ed, QStringLiteral("nuovo"));
    QTest::keyClick(ed, Qt::Key_Return);
    QApplication::processEvents();   // the editor commits after the key
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("NUOVO"));
    EXPECT_EQ(after, 1);
    g.editItem(g.item(0, 1));
    ed = QApplication::focusWidget();
    QTest::keyClick(ed, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(ed, QStringLiteral("x"));
    QTest::keyClick(ed, Qt::Key_Return);
    QApplication::processEvents();   // the editor commits after the key
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("NUOVO")) << "a refused edit keeps the old text";
    EXPECT_EQ(after, 1);
    EXPECT_EQ(before, 3);
}

} // namespace
