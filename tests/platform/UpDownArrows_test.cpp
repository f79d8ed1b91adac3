/*
 * Checks that a click on either half of the arrow control runs the matching handler. The clicks go
 * to the child widget found at each half; one sent to the control itself must run neither.
 */
#include "platform/UpDownArrows.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

TEST(UpDownArrows, EachHalfRaisesItsEvent)
{
    QWidget window;
    platform::UpDownArrows arrows(&window);
    arrows.Place(10, 10, 13, 23);
    window.show();
    QStringList seen;
    arrows.Up = [&] { seen << "up"; };
    arrows.Down = [&] { seen << "down"; };
    QTest::mouseClick(&arrows, Qt::LeftButton, {}, QPoint(6, 3));
    QWidget* lower = arrows.childAt(6, 20);
    ASSERT_NE(lower, nullptr);
    QTest::mouseClick(lower, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(seen, (QStringList{"down"})) << "a click on the control itself is no arrow";
    QWidget* upper = arrows.childAt(6, 3);
    QTest::mouseClick(upper, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(seen, (QStringList{"down", "up"}));
}

}  // namespace
