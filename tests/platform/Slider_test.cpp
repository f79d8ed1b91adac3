/*
 * Checks when a slider reports a change: with live scrolling off a drag reports once, on release,
 * while keys and SetValue report at once and SetValueQuietly does not.
 */
#include "platform/Slider.h"

#include <gtest/gtest.h>

#include <QTest>

using platform::Slider;

namespace {

TEST(Slider, WithoutLiveScrollingADragChangesTheValueOnRelease)
{
    QWidget window;
    Slider s(&window, 0, 100, 50);
    s.SetLiveScroll(false);
    QList<int> seen;
    s.ValueChanged = [&] { seen << s.Value(); };
    // Stands in for the mouse press, so the two positions that follow belong to one drag and 60 is
    // never reported.
    s.setSliderDown(true);
    s.setSliderPosition(60);
    s.setSliderPosition(70);
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(s.Value(), 50);
    s.setSliderDown(false);
    EXPECT_EQ(seen, (QList<int>{70}));
}

TEST(Slider, ArrowKeysStepAtOnceAndQuietSettingRaisesNothing)
{
    QWidget window;
    Slider s(&window, 0, 100, 50);
    s.SetLiveScroll(false);
    s.SetLineStep(1);
    s.SetPageStep(20);
    int changes = 0;
    s.ValueChanged = [&] { ++changes; };
    QTest::keyClick(&s, Qt::Key_Right);
    EXPECT_EQ(s.Value(), 51);
    QTest::keyClick(&s, Qt::Key_PageUp);
    EXPECT_EQ(s.Value(), 71);
    EXPECT_EQ(changes, 2);
    s.SetValueQuietly(10);
    EXPECT_EQ(changes, 2);
    s.SetValue(11);
    EXPECT_EQ(changes, 3);
}

}  // namespace
