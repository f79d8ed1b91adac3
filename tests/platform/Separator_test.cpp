/*
 * Checks that a separator takes its line direction from the size it is placed at and still paints
 * when one pixel high, and that a maximum of zero leaves a progress bar an empty range.
 */
#include "platform/ProgressBar.h"
#include "platform/Separator.h"

#include <gtest/gtest.h>

namespace {

TEST(Separator, RunsAlongItsLongerSide)
{
    QWidget window;
    platform::Separator s(&window);
    s.Place(141, 58, 220, 4);
    window.show();
    EXPECT_EQ(s.frameShape(), QFrame::HLine);
    s.Place(10, 10, 2, 200);
    EXPECT_EQ(s.frameShape(), QFrame::VLine);
}

TEST(Separator, AOnePixelLineIsStillDrawn)
{
    QWidget window;
    window.resize(300, 100);
    platform::Separator s(&window);
    s.Place(10, 10, 210, 1);
    window.show();
    const QImage shot = window.grab().toImage();
    // Row 50 lies 40 pixels below the line, so this samples the bare window.
    const QColor background = shot.pixelColor(100, 50);
    // Darker than the window, as an etched line's dark half is.
    EXPECT_LT(shot.pixelColor(100, 10).lightness(), background.lightness() - 40);
}

TEST(ProgressBar, MaximumZeroIsIndeterminate)
{
    QWidget window;
    platform::ProgressBar p(&window, 10);
    p.SetValue(4);
    EXPECT_EQ(p.Value(), 4);
    p.SetMaximum(0);
    EXPECT_EQ(p.maximum(), 0);
    EXPECT_EQ(p.minimum(), 0);
}

}  // namespace
