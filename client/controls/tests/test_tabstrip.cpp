// The tab strip: tabs by index and key, the selection, and the before-change
// notification that can call a change off, by click and by code alike.
#include "controls/TabStrip.h"
#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace ravo;

namespace {

TEST(TabStrip, TabsByIndexAndKey) {
    TabStrip t;
    EXPECT_EQ(t.SelectedIndex(), 0);
    EXPECT_EQ(t.AddTab(QStringLiteral("uno"), QStringLiteral("Primo")), 1);
    EXPECT_EQ(t.AddTab(QStringLiteral("due"), QStringLiteral("Secondo")), 2);
    EXPECT_EQ(t.Count(), 2);
    EXPECT_EQ(t.SelectedTab().Key, QStringLiteral("uno"));
    EXPECT_EQ(t.TabAt(2).Caption, QStringLiteral("Secondo"));
    EXPECT_EQ(t.TabByKey(QStringLiteral("DUE")).Index, 2);
    EXPECT_EQ(t.TabAt(0).Index, 0);
    EXPECT_EQ(t.TabAt(3).Index, 0);
    EXPECT_EQ(t.TabByKey(QStringLiteral("tre")).Index, 0);
    EXPECT_FALSE(t.setSelectedIndex(3));
    EXPECT_EQ(t.SelectedIndex(), 1);
}

// The handler sees the tab being left; Cancel keeps it (and the bar shows it),
// otherwise the tab changes and Click follows. A click on the bar goes the same way.
TEST(TabStrip, BeforeClickCanCallTheChangeOff) {
    TabStrip t;
    for (const char* k : {"a", "b", "c"}) t.AddTab(QLatin1String(k), QLatin1String(k).toString().toUpper());
    t.resize(400, 200);
    t.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t));
    bool annulla = true;
    std::vector<int> visti;
    int click = 0;
    QObject::connect(&t, &TabStrip::BeforeClick, [&](bool& Cancel) {
        visti.push_back(t.SelectedIndex());
        Cancel = annulla;
    });
    QObject::connect(&t, &TabStrip::Click, [&] { ++click; });

    EXPECT_FALSE(t.setSelectedIndex(2));
    EXPECT_EQ(t.SelectedIndex(), 1);
    EXPECT_EQ(t.barra()->currentIndex(), 0);
    EXPECT_EQ(click, 0);

    QTest::mouseClick(t.barra(), Qt::LeftButton, {}, t.barra()->tabRect(2).center());
    EXPECT_EQ(t.SelectedIndex(), 1);
    EXPECT_EQ(t.barra()->currentIndex(), 0);

    annulla = false;
    QTest::mouseClick(t.barra(), Qt::LeftButton, {}, t.barra()->tabRect(2).center());
    EXPECT_EQ(t.SelectedIndex(), 3);
    EXPECT_EQ(t.barra()->currentIndex(), 2);
    EXPECT_TRUE(t.setSelectedKey(QStringLiteral("b")));
    EXPECT_EQ(t.SelectedTab().Key, QStringLiteral("b"));
    EXPECT_EQ(visti, (std::vector<int>{1, 1, 1, 3}));
    EXPECT_EQ(click, 2);
    // The same tab again: nothing asked.
    EXPECT_TRUE(t.setSelectedIndex(2));
    EXPECT_EQ(visti.size(), 4u);
    EXPECT_GT(t.ClientArea().top(), 0);
}

} // namespace
