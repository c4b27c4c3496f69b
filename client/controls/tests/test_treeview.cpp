// The tree stand-in: nodes by key under a parent key, refusals that leave the tree
// as it was, removal of whole branches, positions, pictures and events.
#include "controls/TreeView.h"
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

using ravo::TreeView;

namespace {

// Fills the whole 8 by 8 pixmap with one colour, so sampling a single pixel is enough to tell
// which picture a node shows.
QIcon colore(Qt::GlobalColor c) {
    QPixmap p(8, 8);
    p.fill(c);
    return QIcon(p);
}

// The keys of the tree in position order, and each node's parent key.
QStringList forma(const TreeView& t) {
    QStringList out;
    // Positions start at 1. The root has a null parent(), and its entry is expected to end at the
    // mark, as in "KPIANOCONTI<".
    for (int i = 1; i <= t.Count(); ++i) {
        QTreeWidgetItem* n = t.Node(i);
        out << TreeView::Key(n) + QLatin1Char('<') + TreeView::Key(n->parent());
    }
    return out;
}

// All steps work on one growing tree: the table builds it and tries refusals, then removal by key
// and by position shrinks it to nothing.
TEST(TreeView, AddFindRemoveAndRefusals) {
    TreeView t;
    struct Caso {
        const char* padre;
        const char* chiave;
        bool aggiunto;
    };
    // The order of the rows matters: a parent comes before its children, and the refused rows rely
    // on keys added above them.
    const Caso casi[] = {
        {"", "KPIANOCONTI", true},
        {"KPIANOCONTI", "K01", true},
        {"KPIANOCONTI", "K02", true},
        {"K01", "K0101", true},
        {"K0101", "K0101001", true},
        {"K01", "K0102", true},
        {"KPIANOCONTI", "K01", false},      // duplicate key
        {"K03", "K0301", false},            // orphan: parent not in the tree
        {"", "", false},                    // no key
        {"K02", "K0101", false},            // duplicate under another parent
    };
    for (const Caso& c : casi) {
        // Taken before each Add, so a refusal can be compared with the exact keys, parents and
        // positions it found.
        const QStringList prima = forma(t);
        QTreeWidgetItem* n = t.Add(QLatin1String(c.padre), QLatin1String(c.chiave), QStringLiteral("testo"), 1, 2);
        EXPECT_EQ(n != nullptr, c.aggiunto) << c.chiave;
        if (c.aggiunto) {
            EXPECT_EQ(t.Find(QLatin1String(c.chiave)), n);
            EXPECT_TRUE(t.UltimoErrore().isEmpty());
        } else {
            EXPECT_EQ(forma(t), prima) << "a refused node leaves the tree unchanged: " << c.chiave;
            EXPECT_FALSE(t.UltimoErrore().isEmpty()) << "the refusal says why: " << c.chiave;
        }
    }
    // Positions follow the order of adding, not the drawn tree: K02 stays at 3, ahead of K0101,
    // although K0101 hangs under K01.
    EXPECT_EQ(forma(t), (QStringList{"KPIANOCONTI<", "K01<KPIANOCONTI", "K02<KPIANOCONTI", "K0101<K01",
                                     "K0101001<K0101", "K0102<K01"}));
    EXPECT_EQ(t.topLevelItemCount(), 1);

    // Removing a node takes its whole branch; the positions close up.
    EXPECT_TRUE(t.Remove(QStringLiteral("K0101")));
    EXPECT_EQ(t.Find(QStringLiteral("K0101001")), nullptr);
    EXPECT_EQ(forma(t), (QStringList{"KPIANOCONTI<", "K01<KPIANOCONTI", "K02<KPIANOCONTI", "K0102<K01"}));
    EXPECT_FALSE(t.Remove(QStringLiteral("K0101")));
    EXPECT_TRUE(t.Remove(2));   // K01 with K0102
    EXPECT_EQ(forma(t), (QStringList{"KPIANOCONTI<", "K02<KPIANOCONTI"}));
    // Two nodes are left, so 3 is past the end; position 0 on the next line lies before the first.
    EXPECT_FALSE(t.Remove(3));
    EXPECT_EQ(t.Node(0), nullptr);
    // A removed key can be added again.
    ASSERT_NE(t.Add(QStringLiteral("KPIANOCONTI"), QStringLiteral("K01"), QStringLiteral("01 ATTIVO")), nullptr);
    // Removing from the last position to the first empties it, as Clear does.
    for (int i = t.Count(); i >= 1; --i) t.Remove(i);
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(t.topLevelItemCount(), 0);
    t.Add({}, QStringLiteral("R"), QStringLiteral("root"));
    t.Clear();
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(t.Find(QStringLiteral("R")), nullptr);
}

TEST(TreeView, PicturesSelectionVisibilityAndEvents) {
    TreeView t;
    // Picture numbers count from 1: 1 is red, 2 green and 3 blue.
    t.setImageList({colore(Qt::red), colore(Qt::green), colore(Qt::blue)});
    QTreeWidgetItem* root = t.Add({}, QStringLiteral("KCAUSALICONTABILI"), QStringLiteral("CAUSALI CONTABILI"), 1);
    QTreeWidgetItem* a = t.Add(QStringLiteral("KCAUSALICONTABILI"), QStringLiteral("K01"), QStringLiteral("01 Fattura"), 2, 3);
    // Picture 9 for the selected state lies beyond the three in the list, for the empty icon check
    // below.
    QTreeWidgetItem* b = t.Add(QStringLiteral("KCAUSALICONTABILI"), QStringLiteral("K02"), QStringLiteral("02 Nota"), 2, 9);
    ASSERT_TRUE(root && a && b);
    t.show();
    // The mouse and keyboard steps further down need a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t));
    const auto pixel = [](QTreeWidgetItem* n) { return n->icon(0).pixmap(8, 8).toImage().pixel(4, 4); };

    EXPECT_EQ(TreeView::Picture(a), 2);
    EXPECT_EQ(pixel(a), QColor(Qt::green).rgb());
    EXPECT_EQ(t.SelectedItem(), nullptr);
    t.setSelectedItem(a);
    EXPECT_TRUE(t.Selected(a));
    EXPECT_EQ(t.SelectedItem(), a);
    EXPECT_EQ(pixel(a), QColor(Qt::blue).rgb()) << "the selected picture while selected";
    t.setSelectedItem(b);
    EXPECT_EQ(pixel(a), QColor(Qt::green).rgb());
    EXPECT_TRUE(b->icon(0).isNull()) << "a picture index beyond the list shows none";
    t.setSelectedItem(nullptr);
    EXPECT_EQ(t.SelectedItem(), nullptr);

    std::vector<QTreeWidgetItem*> espandi, chiudi, click;
    int doppio = 0;
    QObject::connect(&t, &TreeView::Expand, [&](QTreeWidgetItem* n) { espandi.push_back(n); });
    QObject::connect(&t, &TreeView::Collapse, [&](QTreeWidgetItem* n) { chiudi.push_back(n); });
    QObject::connect(&t, &TreeView::NodeClick, [&](QTreeWidgetItem* n) { click.push_back(n); });
    QObject::connect(&t, &TreeView::DblClick, [&] { ++doppio; });
    // Collapses the root to reach a known state, then empties both lists so only the later events
    // are counted.
    TreeView::setExpanded(root, false);
    espandi.clear();
    chiudi.clear();
    EXPECT_FALSE(TreeView::Expanded(root));
    t.EnsureVisible(a);   // expands the ancestors
    EXPECT_TRUE(TreeView::Expanded(root));
    ASSERT_EQ(espandi.size(), 1);
    EXPECT_EQ(espandi[0], root);
    TreeView::setExpanded(root, false);
    EXPECT_EQ(chiudi.size(), 1);
    // Opened again because the click below needs the row of b laid out.
    TreeView::setExpanded(root, true);
    t.setPicture(root, 3);
    EXPECT_EQ(pixel(root), QColor(Qt::blue).rgb());

    // visualItemRect answers in viewport coordinates, which is why the mouse events go to
    // viewport() and not to the tree.
    const QRect r = t.visualItemRect(b);
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, r.center());
    // The earlier setSelectedItem calls came before the connection, so the mouse click is the
    // first one recorded.
    ASSERT_EQ(click.size(), 1);
    EXPECT_EQ(click[0], b);
    EXPECT_EQ(t.SelectedItem(), b);
    QTest::mouseDClick(t.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(doppio, 1);
    t.setFocus();
    QTest::keyClick(&t, Qt::Key_Up);
    // K01 sits just above K02, so one Up from b must land on a.
    ASSERT_EQ(t.SelectedItem(), a);
    EXPECT_EQ(click.back(), a) << "the keyboard moving to a node is a node click";
    t.setText(a, QStringLiteral("01 Fattura emessa"));
    EXPECT_EQ(TreeView::Text(t.Find(QStringLiteral("K01"))), QStringLiteral("01 Fattura emessa"));
}

} // namespace
