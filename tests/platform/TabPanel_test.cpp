/*
 * Drives a four-page tab panel inside a plain window and checks where the controls on its pages
 * land, which of them are visible and when the change handler runs. Each test builds a Panel of
 * its own, whose constructor places everything, hooks up a counter and shows the window.
 */
#include "platform/CheckBox.h"
#include "platform/TabPanel.h"

#include <gtest/gtest.h>

#include <QTest>

using platform::TabPanel;

namespace {

struct Panel {
    QWidget window;
    TabPanel panel{&window, {"Interface", "Recording", "Voice Email", "Stickies"}};
    platform::CheckBox onFirst{panel.Page(0), "first"};
    platform::CheckBox onThird{panel.Page(2), "third"};
    int changes = 0;
    Panel()
    {
        window.resize(416, 439);
        panel.Place(11, 11, 396, 386);
        onFirst.Place(60, 117, 317, 30);
        onThird.Place(196, 303, 158, 19);
        panel.Change = [this] { ++changes; };
        window.show();
    }
};

TEST(TabPanel, ControlsStandAtTheirWindowCoordinates)
{
    Panel p;
    // The panel stands at 11,11, so a position counted from the page would map to 71,128 here.
    EXPECT_EQ(p.onFirst.mapTo(&p.window, QPoint(0, 0)), QPoint(60, 117));
    EXPECT_EQ(p.onThird.Left(), 196);
    EXPECT_EQ(p.onThird.Top(), 303);
    EXPECT_EQ(p.panel.Page(2)->size(), QSize(396, 386));
}

TEST(TabPanel, OnlyThePageShownHasVisibleControls)
{
    Panel p;
    EXPECT_EQ(p.panel.Value(), 0);
    EXPECT_TRUE(p.onFirst.isVisible());
    EXPECT_FALSE(p.onThird.isVisible());
    p.panel.SetValue(2);
    EXPECT_FALSE(p.onFirst.isVisible());
    EXPECT_TRUE(p.onThird.isVisible());
}

TEST(TabPanel, ChangeRunsWhenTheValueChangesByCodeOrClick)
{
    Panel p;
    p.panel.SetValue(1);
    // Setting the value it already has must not count, so changes stays at 1.
    p.panel.SetValue(1);
    EXPECT_EQ(p.changes, 1);
    auto* bar = p.panel.findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
    EXPECT_EQ(p.panel.Value(), 3);
    EXPECT_EQ(p.changes, 2);
}

}  // namespace
