// The grid stand-in: rows and columns counted with the heading, joined-text rows,
// current cell, sorting numbers and dates by value, pictures in cells, type-ahead
// and the edit events.
#include "controls/FlexGrid.h"
#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <utility>
#include <array>
#include <functional>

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
    g.EditCell(1, 0);
    EXPECT_FALSE(g.isPersistentEditorOpen(g.model()->index(0, 0)));
    EXPECT_EQ(g.findChildren<QLineEdit*>().size(), 0);
    g.setCol(1);
    g.setRow(1);
    g.EditCell(1, 1);
    QWidget* ed = QApplication::focusWidget();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(ed));
    ASSERT_NE(ed, nullptr);
    QTest::keyClick(ed, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(ed, QStringLiteral("nuovo"));
    QTest::keyClick(ed, Qt::Key_Return);
    QApplication::processEvents();   // the editor commits after the key
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("NUOVO"));
    EXPECT_EQ(after, 1);
    g.EditCell(1, 1);
    ed = QApplication::focusWidget();
    QTest::keyClick(ed, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(ed, QStringLiteral("x"));
    QTest::keyClick(ed, Qt::Key_Return);
    QApplication::processEvents();   // the editor commits after the key
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("NUOVO")) << "a refused edit keeps the old text";
    EXPECT_EQ(after, 1);
    EXPECT_EQ(before, 3);
}

TEST(FlexGrid, SelezioneNessunaIntestazioneUnaOPiuRighe) {
    struct Caso {
        const char* nome;
        std::function<void(FlexGrid&)> azione;
        std::vector<int> selezionate;
        int prima;
    };
    const Caso casi[] = {
        {"nessuna", [](FlexGrid&) {}, {}, -1},
        {"intestazione", [](FlexGrid& g) { g.setRow(0); }, {}, 0},
        {"intervallo dall'intestazione", [](FlexGrid& g) { g.Select(0, 0, 0, 2); }, {}, 0},
        {"una", [](FlexGrid& g) { g.setRow(2); }, {2}, 2},
        {"una dopo l'intestazione", [](FlexGrid& g) { g.setRow(0); g.setRow(3); }, {3}, 3},
        {"piu righe", [](FlexGrid& g) { g.setIsSelected(3, true); g.setIsSelected(1, true); }, {1, 3}, 1},
        {"intervallo", [](FlexGrid& g) { g.Select(3, 1, 2, 1); }, {2, 3}, 2},
        {"tolta", [](FlexGrid& g) { g.Select(1, 0, 3, 2); g.setIsSelected(1, false); }, {2, 3}, 2},
    };
    for (const Caso& c : casi) {
        FlexGrid g;
        griglia3(g);
        g.setSelectionModeSetting(FlexGrid::flexSelectionListBox);
        c.azione(g);
        EXPECT_EQ(g.SelectedRows(), c.selezionate) << c.nome;
        EXPECT_EQ(g.FirstSelectedRow(), c.prima) << c.nome;
        for (int r = 1; r < g.Rows(); ++r)
            EXPECT_EQ(g.IsSelected(r), std::count(c.selezionate.begin(), c.selezionate.end(), r) == 1) << c.nome << r;
    }
    FlexGrid g;
    griglia3(g);
    g.Select(2, 1, 2, 1);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_THROW(g.Select(1, 0, 9, 0), std::out_of_range);
    EXPECT_THROW(g.IsSelected(0), std::out_of_range);
}

TEST(FlexGrid, RigaDaCelleInseritaDopoLaSelezionataConTestiInteri) {
    FlexGrid g;
    griglia3(g);
    g.setRow(1);
    // Stored texts may hold "|" and tabs: each cell stays whole.
    const int nuova = g.InsertRow({QStringLiteral("004"), QStringLiteral("Rossi | Bianchi\tS.n.c."), QStringLiteral("7")},
                                  g.FirstSelectedRow() + 1);
    EXPECT_EQ(nuova, 2);
    EXPECT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("003"));
    EXPECT_EQ(g.TextMatrix(2, 0), QStringLiteral("004"));
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("Rossi | Bianchi\tS.n.c."));
    EXPECT_EQ(g.TextMatrix(3, 0), QStringLiteral("001"));
    EXPECT_EQ(g.InsertRow({QStringLiteral("a|b")}), 5) << "no index: at the end";
    EXPECT_EQ(g.TextMatrix(5, 0), QStringLiteral("a|b"));
    EXPECT_EQ(g.TextMatrix(5, 2), QString());
    // Many rows appended at once keep their order and their cells whole.
    std::vector<QStringList> righe;
    for (int i = 0; i < 500; ++i) righe.push_back({QString::number(i), QStringLiteral("x|y"), QString::number(i) + ",5"});
    g.AppendRows(righe);
    EXPECT_EQ(g.Rows(), 506);
    EXPECT_EQ(g.TextMatrix(6, 0), QStringLiteral("0"));
    EXPECT_EQ(g.TextMatrix(505, 1), QStringLiteral("x|y"));
    EXPECT_EQ(g.TextMatrix(505, 2), QStringLiteral("499,5"));
}

// Rows appended a few at a time, as a fill flushes them, leave the earlier rows where
// they are but for a bounded number of growths: the cells moved stay within twice
// the cells appended (a column grown to its exact new size moves them all each time).
TEST(FlexGrid, RigheAccodateNonRicopianoLePrecedenti) {
    constexpr int kColonne = 4, kVolte = 2000;
    for (const int perVolta : {1, 3}) {
        for (const bool perColonne : {false, true}) {
            SCOPED_TRACE(testing::Message() << perVolta << (perColonne ? " by columns" : " by rows"));
            FlexGrid g;
            g.setCols(kColonne);
            for (int v = 0; v < kVolte; ++v) {
                if (perColonne) {
                    std::vector<std::vector<QString>> colonne(kColonne, std::vector<QString>(size_t(perVolta), QString::number(v)));
                    g.AppendColumns(std::move(colonne));
                } else {
                    g.AppendRows(std::vector<QStringList>(size_t(perVolta), QStringList(kColonne, QString::number(v))));
                }
            }
            const qint64 celle = qint64(kColonne) * kVolte * perVolta;
            ASSERT_EQ(g.Rows(), 1 + kVolte * perVolta);
            EXPECT_EQ(g.TextMatrix(g.Rows() - 1, kColonne - 1), QString::number(kVolte - 1));
            EXPECT_LE(g.RelocatedCells(), 2 * celle);
        }
    }
}

// Rows appended in one call go in by blocks of rows: across the blocks every cell
// lands in its row and column, given or moved, a short row padded with empty cells
// and the formatted column formatted, and no earlier cell is moved but by a growth.
TEST(FlexGrid, RigheAccodateABlocchiAlPostoGiusto) {
    constexpr int kColonne = 5, kRighe = 1000;
    // Row i has i % 6 cells, from none to one more than the grid's columns; the
    // formatted column holds the row's number.
    const auto cella = [](int i, int c) { return c == 3 ? QString::number(i) : QStringLiteral("%1.%2").arg(i).arg(c); };
    const auto attesa = [&](int i, int c) {
        if (c >= i % 6) return QString();
        if (c != 3) return cella(i, c);
        return i < 1000 ? QStringLiteral("%1,00").arg(i)
                        : QStringLiteral("%1.%2,00").arg(i / 1000).arg(i % 1000, 3, 10, QLatin1Char('0'));
    };
    for (const bool sposta : {false, true}) {
        SCOPED_TRACE(sposta ? "moved" : "copied");
        FlexGrid g;
        g.setCols(kColonne);
        g.setColFormat(3, QStringLiteral("###,###,##0.00"));
        for (const int base : {0, kRighe}) {
            std::vector<QStringList> nuove;
            for (int i = base; i < base + kRighe; ++i) {
                QStringList celle;
                for (int c = 0; c < i % 6; ++c) celle << cella(i, c);
                nuove.push_back(celle);
            }
            if (sposta) g.AppendRows(std::move(nuove));
            else g.AppendRows(std::as_const(nuove));
        }
        ASSERT_EQ(g.Rows(), 1 + 2 * kRighe);
        int sbagliate = 0;
        for (int r = 1; r < g.Rows(); ++r)
            for (int c = 0; c < kColonne; ++c)
                if (g.TextMatrix(r, c) != attesa(r - 1, c) && ++sbagliate <= 3)
                    ADD_FAILURE() << r << "," << c << ": " << g.TextMatrix(r, c).toStdString();
        EXPECT_EQ(sbagliate, 0);
        // The second call grows each column once, moving the first call's cells.
        EXPECT_EQ(g.RelocatedCells(), qint64(kColonne) * kRighe);
    }
}

// Rows given column by column: the same cells as rows would give, a short or
// missing column padded with empty cells, the column's format applied.
TEST(FlexGrid, RigheAccodatePerColonne) {
    for (const bool vuota : {true, false}) {
        SCOPED_TRACE(vuota);
        FlexGrid g;
        g.setCols(4);
        g.setFixedRows(1);
        g.setRows(1);
        if (!vuota) g.AppendRows({QStringList{QStringLiteral("prima"), QStringLiteral("a"), QStringLiteral("1")}});
        g.setColFormat(2, QStringLiteral("###,###,##0.00"));
        const int prima = g.Rows();
        std::vector<std::vector<QString>> colonne = {
            {QStringLiteral("x1"), QStringLiteral("x2"), QStringLiteral("x3")},
            {QStringLiteral("y1")},
            {QStringLiteral("1234,5"), QStringLiteral("testo"), QString()}};
        g.AppendColumns(std::move(colonne));
        ASSERT_EQ(g.Rows(), prima + 3);
        EXPECT_EQ(g.TextMatrix(prima, 0), QStringLiteral("x1"));
        EXPECT_EQ(g.TextMatrix(prima + 2, 0), QStringLiteral("x3"));
        EXPECT_EQ(g.TextMatrix(prima, 1), QStringLiteral("y1"));
        EXPECT_EQ(g.TextMatrix(prima + 1, 1), QString());
        EXPECT_EQ(g.TextMatrix(prima, 2), QStringLiteral("1.234,50"));
        EXPECT_EQ(g.TextMatrix(prima + 1, 2), QStringLiteral("testo"));
        EXPECT_EQ(g.TextMatrix(prima + 2, 3), QString());
        if (!vuota) {
            EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("prima"));
        }
        // The rows behave as any: sorted, coloured, removed.
        g.setCellBackColor(prima, 0, prima + 2, 0, FlexGrid::ColoreVB(0xFF));
        g.RemoveItem(prima + 1);
        EXPECT_EQ(g.TextMatrix(prima + 1, 0), QStringLiteral("x3"));
        EXPECT_EQ(g.CellBackColor(prima + 1, 0), FlexGrid::ColoreVB(0xFF));
    }
}

TEST(FlexGrid, FormatoColoriRigaInAltoEAspettoDisabilitato) {
    FlexGrid g;
    griglia3(g);
    g.setColFormat(2, QStringLiteral("###,###,##0.00"));
    EXPECT_EQ(g.ColFormat(2), QStringLiteral("###,###,##0.00"));
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("1.200,50")) << "cells already there are formatted";
    EXPECT_EQ(g.TextMatrix(2, 2), QStringLiteral("99,00"));
    EXPECT_EQ(g.TextMatrix(3, 2), QStringLiteral("-5,00"));
    g.setTextMatrix(3, 2, QStringLiteral("1234567,891"));
    EXPECT_EQ(g.TextMatrix(3, 2), QStringLiteral("1.234.567,89"));
    g.AddItem(QStringLiteral("011|x|abc"));
    EXPECT_EQ(g.TextMatrix(4, 2), QStringLiteral("abc")) << "a text that is no number stays as it is";
    EXPECT_EQ(g.TextMatrix(0, 2), QStringLiteral("Importo"));
    g.setColFormat(2, QString());
    g.setTextMatrix(3, 2, QStringLiteral("5"));
    EXPECT_EQ(g.TextMatrix(3, 2), QStringLiteral("5"));

    // Colours of the counter-entry rows: text &HC00000, background &HC0FFFF.
    const QColor testo = FlexGrid::ColoreVB(0xC00000), sfondo = FlexGrid::ColoreVB(0xC0FFFF);
    EXPECT_EQ(testo, QColor(0, 0, 0xC0));
    EXPECT_EQ(sfondo, QColor(0xFF, 0xFF, 0xC0));
    g.setCellForeColor(2, 1, 3, g.Cols() - 1, testo);
    g.setCellBackColor(2, 1, 3, g.Cols() - 1, sfondo);
    for (int r = 1; r < g.Rows(); ++r)
        for (int c = 0; c < g.Cols(); ++c) {
            const bool dentro = r >= 2 && r <= 3 && c >= 1;
            EXPECT_EQ(g.CellForeColor(r, c) == testo, dentro) << r << "," << c;
            EXPECT_EQ(g.CellBackColor(r, c) == sfondo, dentro) << r << "," << c;
        }
    g.setCellBackColor(2, 1, 2, 1, QColor());
    EXPECT_NE(g.CellBackColor(2, 1), sfondo) << "an invalid colour gives the cell back the grid's";
    EXPECT_THROW(g.setCellForeColor(1, 0, 9, 0, testo), std::out_of_range);

    // The first row on view follows the scroll.
    std::vector<QStringList> righe;
    for (int i = 0; i < 200; ++i) righe.push_back({QString::number(i)});
    g.AppendRows(righe);
    g.resize(300, 200);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    EXPECT_EQ(g.TopRow(), 1);
    g.setTopRow(50);
    EXPECT_EQ(g.TopRow(), 50);
    EXPECT_EQ(g.rowAt(0) + 1, 50);
    // Set at once after a load, before the view has laid the new rows out (a window
    // shows the end of what it loaded): the row holds, not the old rows' last.
    g.AppendRows(righe);
    g.setTopRow(300);
    EXPECT_EQ(g.TopRow(), 300);
    QApplication::processEvents();
    EXPECT_EQ(g.TopRow(), 300);
    EXPECT_EQ(g.rowAt(0) + 1, 300);

    // Disabled, the grid's empty area and cells without a colour of their own are grey.
    const QColor bianco = g.viewport()->palette().color(QPalette::Active, QPalette::Base);
    g.setEnabled(false);
    const QImage img = g.viewport()->grab().toImage();
    const QColor fondo = img.pixelColor(img.width() - 2, img.height() - 2);
    EXPECT_NE(fondo, bianco);
    EXPECT_EQ(fondo, g.palette().color(QPalette::Active, QPalette::Window));
    g.setEnabled(true);
    const QImage acceso = g.viewport()->grab().toImage();
    EXPECT_NE(acceso.pixelColor(acceso.width() - 2, acceso.height() - 2), fondo);
}

} // namespace

namespace {

// What the view paints comes from the model: texts, colours only where given, the
// alignment of the column (numbers to the right in a general column).
// Texts already in a column's form are kept without formatting them again; every
// other text must come out as formatting its number with the mask gives.
TEST(FlexGrid, FormatoColonnaSuTestiGiaFormattati) {
    struct Caso {
        const char* maschera;
        const char* testo;
        const char* atteso;
    };
    const Caso casi[] = {
        {"###,###,##0.00", "1.234,50", "1.234,50"},
        {"###,###,##0.00", "1234,5", "1.234,50"},
        {"###,###,##0.00", "1.234", "1.234,00"},      // a service writing no decimals
        {"###,###,##0.00", "1.234,567", "1.234,57"},
        {"###,###,##0.00", "0,00", "0,00"},
        {"###,###,##0.00", "-0,00", "0,00"},
        {"###,###,##0.00", "00,50", "0,50"},
        {"###,###,##0.00", "-1.234.567,89", "-1.234.567,89"},
        {"###,###,##0.00", "1.23,00", "1.23,00"},      // no number: kept
        {"###,###,##0.00", "1.234,50 D", "1.234,50 D"},
        {"###,###,##0.00", " 5,00", "5,00"},
        {"###,###,##0.00", "abc", "abc"},
        {"###,###,##0.00", "", ""},
        {"###,###,##0.00", "-", "-"},
        // Past 15 digits the number read is rounded: formatted as before.
        {"###,###,##0.00", "123.456.789.012.345,67", "123.456.789.012.346,00"},
        {"###,###,##0.00000", "1,50000", "1,50000"},
        {"###,###,##0.00000", "1,5", "1,50000"},
        {"###,##0.00", "1.000.000,00", "1.000.000,00"},
        {"##0.00", "1.234,50", "1234,50"},
        {"##0.00", "1234,50", "1234,50"},
        {"0", "1.234", "1234"},
        {"0", "12", "12"},
        {"#,##0", "1234", "1.234"},
        {"#,##0", "1.234", "1.234"},
        {"0.00", "0,5", "0,50"},
        {"00.00", "5,00", "05,00"},
        {"#,##0,.00", "1.234.567,00", "1.234,57"},   // scaled by a thousand
        {"0.00%", "0,5", "50,00%"},
    };
    for (const Caso& k : casi) {
        FlexGrid g;
        g.setCols(1);
        g.setColFormat(0, QString::fromLatin1(k.maschera));
        const QString testo = QString::fromUtf8(k.testo);
        g.AppendRows({QStringList{testo}});
        g.AddItem(testo);
        EXPECT_EQ(g.TextMatrix(1, 0), QString::fromUtf8(k.atteso)) << k.maschera << " [" << k.testo << "] appended";
        EXPECT_EQ(g.TextMatrix(2, 0), QString::fromUtf8(k.atteso)) << k.maschera << " [" << k.testo << "] added";
    }
}

TEST(FlexGrid, OrdinamentoPortaConSeColoriERigaCorrente) {
    FlexGrid g;
    griglia3(g);
    const QColor rosso(Qt::red);
    g.setCellBackColor(1, 1, 1, 1, rosso);   // "Gamma"
    g.setRow(1);
    g.SortByColumn(1, true);   // Alfa, beta, Gamma
    EXPECT_EQ(g.TextMatrix(3, 1), QStringLiteral("Gamma"));
    EXPECT_EQ(g.CellBackColor(3, 1), rosso) << "the colour goes with its row";
    EXPECT_NE(g.CellBackColor(1, 1), rosso);
    EXPECT_EQ(g.Row(), 3) << "the current row follows its row";
    const QAbstractItemModel* m = g.model();
    EXPECT_EQ(m->data(m->index(2, 1), Qt::BackgroundRole).value<QBrush>().color(), rosso);
    EXPECT_FALSE(m->data(m->index(0, 1), Qt::BackgroundRole).isValid()) << "no colour stored for the others";
    EXPECT_EQ(m->data(m->index(0, 2), Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
    EXPECT_EQ(m->data(m->index(0, 1), Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, int(Qt::AlignLeft));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Descrizione"));

    // Without a heading row, row 0 is data; back with one, the first row is the heading.
    g.setFixedRows(0);
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(0, 0), QStringLiteral("Codice"));
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("001"));
    g.setFixedRows(1);
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("Descrizione"));
    EXPECT_EQ(g.CellBackColor(3, 1), rosso);

    // Fewer columns drop their colours; more come empty.
    g.setCols(1);
    g.setCols(3);
    EXPECT_EQ(g.TextMatrix(3, 1), QString());
    EXPECT_NE(g.CellBackColor(3, 1), rosso);
    g.RemoveItem(1);
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("010"));
}

} // namespace

namespace {

TEST(FlexGrid, ColonnaBooleanaEPressioneDelMouse) {
    FlexGrid g;
    griglia3(g);
    g.setTextMatrix(1, 0, QStringLiteral("1"));
    g.setTextMatrix(2, 0, QStringLiteral("0"));
    g.setTextMatrix(3, 0, QStringLiteral("True"));
    g.setColDataType(0, FlexGrid::flexDTBoolean);
    EXPECT_EQ(g.ColDataType(0), FlexGrid::flexDTBoolean);
    EXPECT_EQ(g.ColDataType(1), FlexGrid::flexDTString);
    // The cells keep their text and show a check box instead of it.
    const struct {
        int riga;
        Qt::CheckState stato;
    } casi[] = {{1, Qt::Checked}, {2, Qt::Unchecked}, {3, Qt::Checked}};
    for (const auto& c : casi) {
        const QModelIndex i = g.model()->index(c.riga - 1, 0);
        EXPECT_EQ(i.data(Qt::CheckStateRole).toInt(), int(c.stato)) << c.riga;
        EXPECT_EQ(i.data(Qt::DisplayRole).toString(), QString()) << c.riga;
    }
    EXPECT_EQ(g.TextMatrix(3, 0), QStringLiteral("True"));
    EXPECT_FALSE(g.model()->index(0, 1).data(Qt::CheckStateRole).isValid()) << "other columns show text";
    for (const char* t : {"", "0", "False", "x", " 0 "}) EXPECT_FALSE(FlexGrid::TestoVero(QString::fromLatin1(t))) << t;
    for (const char* t : {"1", "-1", "true", "2"}) EXPECT_TRUE(FlexGrid::TestoVero(QString::fromLatin1(t))) << t;

    // A press reports its button, the Shift state and the cell: the heading is row 0,
    // outside the cells -1.
    g.resize(400, 300);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    std::vector<std::array<int, 4>> premute;
    QObject::connect(&g, &FlexGrid::MouseDown,
                     [&](int tasto, int shift, int riga, int col) { premute.push_back({tasto, shift, riga, col}); });
    QTest::mouseClick(g.viewport(), Qt::RightButton, Qt::ShiftModifier, g.visualRect(g.model()->index(1, 2)).center());
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(2, 1)).center());
    QTest::mouseClick(g.horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(g.horizontalHeader()->sectionViewportPosition(1) + 3, 3));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, QPoint(g.viewport()->width() - 2, g.viewport()->height() - 2));
    const std::vector<std::array<int, 4>> attese{{2, 1, 2, 2}, {1, 0, 3, 1}, {1, 0, 0, 1}, {1, 0, -1, -1}};
    EXPECT_EQ(premute, attese);
    EXPECT_EQ(g.MouseRow(), -1);
}

} // namespace

namespace {

// A date column sorts its dates by value, with a time or without, the cells that are
// no date after them as text; a column of another type keeps sorting them as text.
TEST(FlexGrid, ColonnaDateOrdinataPerValore) {
    const QStringList date = {"05/11/2024", "20/02/2023 09:30", "", "01/12/2024", "31/02/2024", "20/02/2023 08:15:10",
                              "1/3/2024", "Nota"};
    const auto carica = [&](FlexGrid& g) {
        g.setCols(2);
        for (int i = 0; i < date.size(); ++i) g.InsertRow({date[i], QString::number(i)});
    };
    const auto colonna = [](const FlexGrid& g) {
        QStringList c;
        for (int r = 1; r < g.Rows(); ++r) c << g.TextMatrix(r, 0);
        return c;
    };
    FlexGrid g;
    carica(g);
    g.setColDataType(0, FlexGrid::flexDTDate);
    EXPECT_EQ(g.ColDataType(0), FlexGrid::flexDTDate);
    EXPECT_EQ(g.model()->index(0, 0).data(Qt::DisplayRole).toString(), QStringLiteral("05/11/2024")) << "shown as text";
    g.SortByColumn(0, true);
    const QStringList crescente = {"20/02/2023 08:15:10", "20/02/2023 09:30", "1/3/2024", "05/11/2024", "01/12/2024",
                                   "", "31/02/2024", "Nota"};
    EXPECT_EQ(colonna(g), crescente);
    g.SortByColumn(0, false);
    QStringList decrescente = crescente;
    std::reverse(decrescente.begin(), decrescente.end());
    EXPECT_EQ(colonna(g), decrescente);

    FlexGrid testo;
    carica(testo);
    testo.SortByColumn(0, true);
    EXPECT_EQ(colonna(testo).mid(0, 3), (QStringList{"", "01/12/2024", "05/11/2024"})) << "a text column as before";
}

// A picture in a cell: shown as the cell's decoration before its text, carried with
// its row by a sort, taken away by a null icon; the heading holds none.
TEST(FlexGrid, ImmagineNellaCella) {
    FlexGrid g;
    griglia3(g);   // 003 Gamma, 001 Alfa, 010 beta
    QPixmap rossa(16, 16);
    rossa.fill(Qt::red);
    const QIcon icona(rossa);
    g.setCellPicture(1, 0, icona);
    EXPECT_EQ(g.CellPicture(1, 0).cacheKey(), icona.cacheKey());
    EXPECT_TRUE(g.CellPicture(2, 0).isNull());
    EXPECT_TRUE(g.CellPicture(1, 1).isNull());
    const QAbstractItemModel* m = g.model();
    EXPECT_EQ(m->data(m->index(0, 0), Qt::DecorationRole).value<QIcon>().cacheKey(), icona.cacheKey());
    EXPECT_EQ(m->data(m->index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("003")) << "the text stays";
    g.setCellBackColor(1, 0, 1, 0, Qt::yellow);
    g.setCellBackColor(1, 0, 1, 0, QColor());
    EXPECT_EQ(g.CellPicture(1, 0).cacheKey(), icona.cacheKey()) << "a colour taken away leaves the picture";

    g.SortByColumn(0, true);   // 001, 003, 010
    EXPECT_TRUE(g.CellPicture(1, 0).isNull());
    EXPECT_EQ(g.CellPicture(2, 0).cacheKey(), icona.cacheKey());
    g.setCellPicture(2, 0, QIcon());
    EXPECT_TRUE(g.CellPicture(2, 0).isNull());
    EXPECT_FALSE(m->data(m->index(1, 0), Qt::DecorationRole).isValid());
    EXPECT_THROW(g.setCellPicture(0, 0, icona), std::out_of_range);
    EXPECT_THROW(g.setCellPicture(4, 0, icona), std::out_of_range);

    // Drawn at the cell's left, centred vertically.
    g.setCellPicture(3, 0, icona);
    g.setRow(0);   // no row drawn selected
    g.setRowHeight(2, 40);
    g.resize(300, 200);
    const QRect cella = g.visualRect(m->index(2, 0));
    QImage img(g.viewport()->size(), QImage::Format_ARGB32);
    img.fill(Qt::white);
    g.viewport()->render(&img);
    const int y = cella.center().y();
    int sinistra = -1;
    for (int x = cella.left(); x < cella.right() && sinistra < 0; ++x)
        if (img.pixelColor(x, y) == QColor(Qt::red)) sinistra = x;
    ASSERT_GE(sinistra, 0);
    EXPECT_LT(sinistra - cella.left(), 8);
    int alto = y, basso = y;
    while (alto > cella.top() && img.pixelColor(sinistra, alto - 1) == QColor(Qt::red)) --alto;
    while (basso < cella.bottom() && img.pixelColor(sinistra, basso + 1) == QColor(Qt::red)) ++basso;
    EXPECT_NEAR((alto + basso) / 2.0, cella.center().y(), 1.5);
}

// Sized to the contents: a repeated text measured as the same text alone, a cell with
// a picture wider, a Boolean column by its check box, each sizing measured afresh.
TEST(FlexGrid, AutoSizeSuTestiRipetutiEImmagini) {
    const auto sola = [](const QString& testo, bool booleana, const QFont& f) {
        FlexGrid g;
        g.setFont(f);
        g.setCols(1);
        g.setTextMatrix(0, 0, QString());
        if (booleana) g.setColDataType(0, FlexGrid::flexDTBoolean);
        g.AddItem(testo);
        g.AutoSize(0);
        return g.columnWidth(0);
    };
    FlexGrid g;
    g.setCols(6);
    for (int c = 0; c < 6; ++c) g.setTextMatrix(0, c, QString());
    g.setColDataType(5, FlexGrid::flexDTBoolean);
    std::vector<QStringList> righe(200, QStringList{"12,50", "12,50", "12,50", "12,50", "1", "1"});
    righe.push_back({"12,50", "12,50", "12,50 e una nota lunga", "12,50", "1", "1"});
    g.AppendRows(righe);
    QPixmap rossa(16, 16);
    rossa.fill(Qt::red);
    g.setCellPicture(150, 1, QIcon(rossa));
    g.AutoSize(0, 5);
    const QFont f = g.font();
    EXPECT_EQ(g.columnWidth(0), sola(QStringLiteral("12,50"), false, f));
    EXPECT_EQ(g.columnWidth(3), g.columnWidth(0));
    EXPECT_GE(g.columnWidth(1), g.columnWidth(0) + 16) << "the picture's room";
    EXPECT_GT(g.columnWidth(2), g.columnWidth(0) + 40) << "the long text";
    EXPECT_EQ(g.columnWidth(4), sola(QStringLiteral("1"), false, f));
    EXPECT_EQ(g.columnWidth(5), sola(QStringLiteral("1"), true, f));
    EXPECT_NE(g.columnWidth(5), g.columnWidth(4));
    // A larger font: the same texts measured again.
    QFont grande = f;
    grande.setPointSizeF(f.pointSizeF() * 2);
    g.setFont(grande);
    g.AutoSize(0);
    EXPECT_EQ(g.columnWidth(0), sola(QStringLiteral("12,50"), false, grande));
    EXPECT_GT(g.columnWidth(0), g.columnWidth(3));
}

} // namespace

namespace test_flexgrid_invio {

// Enter on a row of a grid whose double click opens its row does what the double
// click does; on the heading, or in a grid that did not ask for it, nothing.
TEST(FlexGrid, InvioSullaRigaComeDoppioClic) {
    struct Caso {
        bool attivo;
        int riga;
        int attesi;
    };
    for (const Caso& c : {Caso{true, 2, 1}, Caso{true, 0, 0}, Caso{false, 2, 0}}) {
        SCOPED_TRACE(c.attivo ? c.riga : -1);
        FlexGrid g;
        griglia3(g);
        g.setInvioComeDoppioClic(c.attivo);
        int doppi = 0;
        QObject::connect(&g, &FlexGrid::GridDblClick, [&] { ++doppi; });
        g.show();
        g.setFocus();
        g.setRow(c.riga);
        QTest::keyClick(&g, Qt::Key_Return);
        QTest::keyClick(&g, Qt::Key_Enter);
        EXPECT_EQ(doppi, 2 * c.attesi);
    }
}

} // namespace test_flexgrid_invio
