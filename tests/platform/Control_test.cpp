/*
 * Checks that controls placed in window coordinates land correctly inside nested parents, and that
 * text too wide for its control shrinks only down to a given floor.
 */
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
    // The outer widget stands at 11,11 in the window, so 40 - 11 = 29 and 124 - 11 = 113.
    EXPECT_EQ(inner.pos(), QPoint(29, 113));
    platform::StaticText text(&inner, "x");
    text.Place(46, 141, 145, 16);
    // The parent's window position counts here, not its pos(): 46 - 40 = 6 and 141 - 124 = 17.
    EXPECT_EQ(text.pos(), QPoint(6, 17));
    EXPECT_EQ(text.Left(), 46);
    EXPECT_EQ(text.Top(), 141);
    text.SetTop(150);
    EXPECT_EQ(text.pos(), QPoint(6, 26));
    // A new parent keeps the window position 46,150, so pos() has to change.
    text.SetParent(&window);
    EXPECT_EQ(text.pos(), QPoint(46, 150));
}

}  // namespace

#include "platform/CheckBox.h"
#include "platform/PushButton.h"

namespace {

TEST(Control, ATextTooLongForItsControlShrinksToFitButNotBelowTheFloor)
{
    QWidget window;
    platform::CheckBox box(&window, "Display channel number with channel name, and more");
    box.SetTextSize(12);
    const int need = platform::Controls::NeededWidth(&box);
    // 30 pixels less than the text needs at size 12.
    box.Place(10, 10, need - 30, 20);
    EXPECT_FALSE(box.TextFits());
    box.ShrinkTextToFit(8);
    EXPECT_TRUE(box.TextFits());
    EXPECT_LT(box.font().pixelSize(), 12);
    platform::PushButton button(&window, "A caption far too long for its button");
    button.Place(10, 40, 60, 20);
    button.ShrinkTextToFit(10);
    EXPECT_EQ(button.font().pixelSize(), 10) << "stops at the floor";
    EXPECT_FALSE(button.TextFits());
    platform::StaticText fits(&window, "OK");
    fits.SetTextSize(12);
    fits.Place(10, 70, 100, 20);
    // Text that already fits keeps its size.
    fits.ShrinkTextToFit(8);
    EXPECT_EQ(fits.font().pixelSize(), 12);
}

}  // namespace
