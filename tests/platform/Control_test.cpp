#include "platform/Control.h"
#include "platform/GroupBox.h"
#include "platform/StaticText.h"

#include <gtest/gtest.h>

namespace {

TEST(Control, PositionsInWindowCoordinatesConvertToEachParent)
{
    QWidget window;
    QWidget outer(&window);
    outer.setGeometry(11, 11, 396, 386);
    platform::GroupBox inner(&outer);
    inner.Place(40, 124, 331, 223);
    EXPECT_EQ(inner.pos(), QPoint(29, 113));
    platform::StaticText text(&inner, "x");
    text.Place(46, 141, 145, 16);
    EXPECT_EQ(text.pos(), QPoint(6, 17));
    EXPECT_EQ(text.Left(), 46);
    EXPECT_EQ(text.Top(), 141);
    text.SetTop(150);
    EXPECT_EQ(text.pos(), QPoint(6, 26));
    text.SetParent(&window);
    EXPECT_EQ(text.pos(), QPoint(46, 150));
}

}  // namespace
