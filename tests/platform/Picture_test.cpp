/*
 * Draws into small pictures in memory and reads single pixels back to pin down masks,
 * transparency, sharing of copies and text placement. filled() makes the one-colour canvases, and
 * ink() reduces drawn text to the box of its dark pixels, so that text is judged by its edges and
 * not by exact glyph shapes. Where the font decides a size, the expected value comes from
 * QFontMetrics of the same Graphics font.
 */
#include "platform/Graphics.h"
#include "platform/Picture.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

using platform::Graphics;
using platform::Picture;

namespace {

Picture filled(int w, int h, QColor c)
{
    Picture p(w, h);
    Graphics g = p.NewGraphics();
    g.ForeColor = c;
    g.FillRect(0, 0, w, h);
    return p;
}

TEST(Picture, AMaskIsOpaqueExactlyWhereItIsBlackAndOnlyWithinItsOwnSize)
{
    Picture mask = filled(3, 2, Qt::white);
    mask.SetPixel(0, 0, QColor(0, 0, 0));
    mask.SetPixel(1, 0, QColor(1, 0, 0));      // nearly black is not black
    mask.SetPixel(2, 1, QColor(0, 0, 0));
    Picture p = filled(4, 3, Qt::red);
    p.DrawIntoMask(mask);
    const struct {
        int x, y;
        bool opaque;
    } cases[] = {{0, 0, true}, {1, 0, false}, {2, 0, false}, {2, 1, true}, {0, 1, false},
                 {3, 0, true}, {3, 2, true}, {0, 2, true}};   // beyond the mask: as it was
    for (const auto& c : cases) EXPECT_EQ(p.MaskOpaqueAt(c.x, c.y), c.opaque) << c.x << "," << c.y;
    EXPECT_EQ(p.Pixel(1, 0), QColor(Qt::red)) << "the colour stays under a transparent mask";

    Picture big = filled(9, 9, Qt::black);
    Picture small = filled(2, 2, Qt::green);
    small.DrawIntoMask(big);
    EXPECT_TRUE(small.MaskOpaqueAt(1, 1));
    EXPECT_EQ(small.Width(), 2) << "a larger mask is cut off";
}

TEST(Picture, WhiteIsTransparentWhenDrawnInModeOne)
{
    Picture src = filled(3, 1, Qt::white);
    src.SetPixel(1, 0, QColor(0, 0, 255));
    src.SetPixel(2, 0, QColor(254, 255, 255));
    for (int mode : {0, 1}) {
        src.SetTransparent(mode);
        // A fresh red target for each mode: at (0,0) mode 0 paints the white over it and mode 1
        // leaves the red, while (254,255,255) is drawn in both, so nearly white does not count as
        // transparent.
        Picture dst = filled(3, 1, Qt::red);
        dst.NewGraphics().DrawPicture(src, 0, 0);
        EXPECT_EQ(dst.Pixel(0, 0), mode ? QColor(Qt::red) : QColor(Qt::white)) << mode;
        EXPECT_EQ(dst.Pixel(1, 0), QColor(0, 0, 255)) << mode;
        EXPECT_EQ(dst.Pixel(2, 0), QColor(254, 255, 255)) << mode;
    }
}

TEST(Picture, CopiesShareOnePictureAndProjectPicturesLoadOnce)
{
    Picture a(2, 2);
    Picture b = a;
    b.SetPixel(0, 0, Qt::blue);
    EXPECT_EQ(a.Pixel(0, 0), QColor(Qt::blue));
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == Picture(2, 2));
    EXPECT_TRUE(Picture() == Picture()) << "two empty pictures are the same nil picture";
    const Picture first = Picture::Project("vusmallon");
    // Two empty pictures compare equal, so without this check the comparison below would also pass
    // if neither load had worked.
    ASSERT_FALSE(first.IsNull());
    EXPECT_TRUE(first == Picture::Project("vusmallon"));
    EXPECT_TRUE(Picture::Project("no such picture").IsNull());
}

// The dark pixels' bounding box.
QRect ink(const Picture& p)
{
    // A null QRect united with a rectangle gives that rectangle, so the first dark pixel starts
    // the box; with none dark the result stays null.
    QRect r;
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x)
            if (qGray(p.Pixel(x, y).rgb()) < 128) r |= QRect(x, y, 1, 1);
    return r;
}

TEST(Graphics, TextStandsOnItsBaselineFromItsLeftEdge)
{
    Picture p = filled(120, 60, Qt::white);
    Graphics g = p.NewGraphics();
    g.TextFont = "Arial";
    g.TextSize = 20;
    g.DrawString("HH", 10, 40);
    const QRect r = ink(p);
    EXPECT_NEAR(r.left(), 10, 2);
    // QRect::bottom() is inclusive: with the baseline at 40 the lowest dark row is 39.
    EXPECT_EQ(r.bottom(), 39) << "the glyphs end on the row above the baseline";
    EXPECT_NEAR(r.height(), QFontMetrics(g.CurrentFont()).capHeight(), 2);
}

TEST(Graphics, HeightCountsWrappedLinesAndOneLineIsShortenedWithAnEllipsis)
{
    Picture p = filled(200, 40, Qt::white);
    Graphics g = p.NewGraphics();
    g.TextFont = "Arial";
    g.TextSize = 12;
    const QString longText = "a rather long title that cannot fit";
    const int line = QFontMetrics(g.CurrentFont()).height();
    EXPECT_EQ(g.StringHeight(longText, 999), line);
    // A width of 0 means no wrapping, so the answer is one line, as with the ample 999.
    EXPECT_EQ(g.StringHeight(longText, 0), line);
    EXPECT_GE(g.StringHeight(longText, 60), 3 * line);
    EXPECT_GT(g.StringWidth(longText), 60);
    g.DrawString(longText, 0, 20, 60, true);
    const QRect r = ink(p);
    EXPECT_LE(r.right(), 60);
    EXPECT_GT(r.right(), 40) << "the line is shortened, not dropped";
    EXPECT_LT(r.top(), 20);
    EXPECT_GT(r.top(), 20 - line) << "one line only";
}

}  // namespace
