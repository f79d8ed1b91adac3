// The spinning indicator turns only while it is shown.

#include "platform/ProgressWheel.h"

#include <gtest/gtest.h>

#include <QTest>

TEST(ProgressWheel, TurnsWhileVisibleAndStopsWhenHidden)
{
    QWidget window;
    window.resize(60, 60);
    platform::ProgressWheel wheel(&window);
    wheel.setGeometry(10, 10, 16, 16);
    wheel.hide();
    window.show();
    EXPECT_FALSE(wheel.Spinning());
    wheel.show();
    EXPECT_TRUE(wheel.Spinning());
    const int first = wheel.Step();
    EXPECT_TRUE(QTest::qWaitFor([&] { return wheel.Step() != first; }, 2000));
    wheel.hide();
    EXPECT_FALSE(wheel.Spinning());
    const int stopped = wheel.Step();
    QTest::qWait(250);
    EXPECT_EQ(wheel.Step(), stopped);
    // A hidden window stops it too.
    wheel.show();
    window.hide();
    EXPECT_FALSE(wheel.Spinning());
}
