// The grid that the services fill, over the FlexGrid: rows appended in batches and
// rows inserted in between land in order, cells kept whole, colours of a range.
#include "controls/FlexGridGriglia.h"
#include <gtest/gtest.h>
#include <stdexcept>

using ravo::FlexGrid;
using ravo::FlexGridGriglia;

TEST(FlexGridGriglia, RigheInAttesaInseriteEColoriInOrdine) {
    FlexGrid g;
    g.setCols(3);
    {
        FlexGridGriglia griglia(g);
        griglia.AddItem({QStringLiteral("1"), QStringLiteral("a|b"), QStringLiteral("x\ty")}, 1);
        griglia.AddItem({QStringLiteral("2"), QString(), QString()}, 2);
        // A refresh and a colour inside the fill leave them waiting: they go in once per
        // event interval, not every few rows.
        griglia.Refresh();
        griglia.Cell(FlexGridGriglia::flexcpForeColor, 1, 1, 2, 2, 0x0000FF);
        EXPECT_EQ(g.Rows(), 1) << "appended rows wait for the events";
        griglia.Flush();
        ASSERT_EQ(g.Rows(), 3);
        EXPECT_EQ(g.CellForeColor(2, 2), FlexGrid::ColoreVB(0x0000FF)) << "a waiting row's colour goes in with it";
        griglia.AddItem({QStringLiteral("3"), QString(), QString()}, 3);
        // An insertion in between first writes the rows waiting.
        griglia.AddItem({QString(), QStringLiteral("contropartita"), QString()}, 2);
        griglia.Cell(FlexGridGriglia::flexcpBackColor, 2, 1, 2, griglia.Cols() - 1, 0xC0FFFF);
        griglia.Cell(FlexGridGriglia::flexcpForeColor, 2, 1, 2, griglia.Cols() - 1, 0xC00000);
        griglia.AddItem({QStringLiteral("4"), QString(), QString()}, 5);
    }
    ASSERT_EQ(g.Rows(), 6) << "the last rows are written when the adapter goes";
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("a|b"));
    EXPECT_EQ(g.TextMatrix(1, 2), QStringLiteral("x\ty"));
    EXPECT_EQ(g.TextMatrix(2, 1), QStringLiteral("contropartita"));
    EXPECT_EQ(g.TextMatrix(3, 0), QStringLiteral("2"));
    EXPECT_EQ(g.TextMatrix(4, 0), QStringLiteral("3"));
    EXPECT_EQ(g.TextMatrix(5, 0), QStringLiteral("4"));
    EXPECT_EQ(g.CellBackColor(2, 2), FlexGrid::ColoreVB(0xC0FFFF));
    EXPECT_EQ(g.CellForeColor(2, 1), FlexGrid::ColoreVB(0xC00000));
    EXPECT_NE(g.CellBackColor(2, 0), FlexGrid::ColoreVB(0xC0FFFF)) << "column 0 keeps its colour";
    EXPECT_NE(g.CellBackColor(3, 1), FlexGrid::ColoreVB(0xC0FFFF));
    // A range past the rows there will be is refused as the grid refuses it.
    FlexGridGriglia griglia(g);
    griglia.AddItem({QStringLiteral("5"), QString(), QString()}, 6);
    EXPECT_THROW(griglia.Cell(FlexGridGriglia::flexcpBackColor, 7, 0, 7, 0, 0xC0FFFF), std::out_of_range);
    EXPECT_EQ(g.Rows(), 7);
}
