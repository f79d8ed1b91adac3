/*
 * Checks the slider bar from its arithmetic up to its pixels. Two value-parameterised suites call
 * the static functions ThumbX and SeekPosition directly; the SliderBar tests then open a palette,
 * have the bar draw itself and read the result back from CachedImage or from a grab of the widget.
 * Those tests lean on shared state: the recording and interface globals are set first, and
 * Update() must run after a change before CachedImage is read. Exact colour comparison finds the
 * thumb, the text and the track, so the tests that look for ink switch Antialias off.
 */
#include "PaletteFixture.h"

#include "platform/Graphics.h"
#include "platform/MovieFile.h"

#include <QTest>

#include <cmath>

using namespace palettefix;

namespace {

// One row for ThumbX: the inputs and the whole pixel expected for them. With movie false the
// position plays no part and the thumb stays at the left limit.
struct ThumbCase {
    const char* name;
    double position, duration;
    int width;
    bool movie;
    int x;
};

class SliderThumb : public ::testing::TestWithParam<ThumbCase> {};

TEST_P(SliderThumb, StandsWhereThePositionSays)
{
    const ThumbCase c = GetParam();
    // The untouched formula is position / duration * (width - 6.3), cut to a whole number: 5 s of
    // 10 s in 219 gives 0.5 * 212.7 = 106.35, so 106.
    EXPECT_EQ(SliderCanvas::ThumbX(c.position, c.duration, c.width, c.movie), c.x);
}

// Both limits keep 5.15 from their end. BeyondTheEnd gives 2 * 93.7 = 187.4, which is held at 100
// - 5.15 = 94.85 and cut to 94. A zero or NaN duration has to end at the left limit too, not in an
// undefined conversion to int.
INSTANTIATE_TEST_SUITE_P(
    Cases, SliderThumb,
    ::testing::Values(ThumbCase{"NoMovie", 3, 10, 219, false, 5}, ThumbCase{"Start", 0, 10, 219, true, 5},
                      // 0.24 s of 10 s in 219: whole(5.10) = 5, below the limit
                      ThumbCase{"BelowTheLimit", 0.24, 10, 219, true, 5},
                      // 0.28 s: whole(5.95) = 5 < 5.15
                      ThumbCase{"JustBelowSix", 0.28, 10, 219, true, 5},
                      // 0.29 s: whole(6.17) = 6
                      ThumbCase{"FromSixOn", 0.29, 10, 219, true, 6},
                      ThumbCase{"Middle", 5, 10, 219, true, 106},
                      // The end in a bar 227 wide: whole(220.7), under the upper limit 221.85
                      ThumbCase{"EndOfZA2", 10, 10, 227, true, 220},
                      ThumbCase{"BeyondTheEnd", 20, 10, 100, true, 94},
                      ThumbCase{"ZeroDuration", 3, 0, 219, true, 5},
                      ThumbCase{"NaNDuration", 3, std::nan(""), 219, true, 5}),
    [](const auto& info) { return std::string(info.param.name); });

struct SeekCase {
    const char* name;
    int x, width;
    double duration, position;
};

class SliderSeek : public ::testing::TestWithParam<SeekCase> {};

TEST_P(SliderSeek, AsksForXTimesDurationOverWidth)
{
    const SeekCase c = GetParam();
    // The way back from a pixel to a time uses the full width, not the width less 6.3 that the
    // thumb uses: 110 * 8 / 220 = 4.
    EXPECT_DOUBLE_EQ(SliderCanvas::SeekPosition(c.x, c.duration, c.width), c.position);
}

// Positions outside the bar are passed on unclamped: -22 * 8 / 220 = -0.8, and 242 gives 8.8,
// beyond the duration of 8. A width of 0 must give 0 instead of a division by zero.
INSTANTIATE_TEST_SUITE_P(Cases, SliderSeek,
                         ::testing::Values(SeekCase{"Half", 110, 220, 8, 4}, SeekCase{"LeftEdge", 0, 220, 8, 0},
                                           SeekCase{"LeftOfTheBar", -22, 220, 8, -0.8},
                                           SeekCase{"RightOfTheBar", 242, 220, 8, 8.8},
                                           SeekCase{"NoWidth", 50, 0, 8, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

class SliderBar : public Palette {
protected:
    SliderCanvas& bar() { return w().SlideArea; }
    // The centre of the diamond in row 12: the middle of its outline's outermost pixels.
    int thumbCentre()
    {
        // Smoothed edges would have mixed colours and fail the exact comparison with FontColor
        // below.
        bar().Antialias = false;
        bar().Update();
        const QImage img = bar().CachedImage.Image();
        int left = -1, right = -1;
        // The first and last columns are left out, so ink on the bar's own edge cannot be taken
        // for the diamond.
        for (int x = 1; x < bar().width() - 1; ++x)
            if (img.pixelColor(x, SliderCanvas::kThumbY).rgb() == GlobalModule::FontColor.rgb()) {
                if (left < 0) left = x;
                right = x;
            }
        // -1 means that no ink was found in the row. The integer division can lose half a pixel,
        // one reason why callers allow a difference of 1.
        return left < 0 ? -1 : (left + right) / 2;
    }
};

TEST_F(SliderBar, WithoutAMessageTheThumbIsAtTheLeftLimit)
{
    open(QStringLiteral("ZA2"));
    // An empty FolderItem stands for no current message.
    RecordingModule::ActiveRecordingFile = platform::FolderItem();
    EXPECT_EQ(SliderCanvas::TimeText(false, 0), QStringLiteral("n o  m s g"));
    EXPECT_NEAR(thumbCentre(), 5, 1);
}

TEST_F(SliderBar, TheThumbFollowsThePlayerAndADragSeeks)
{
    addMessage(1, QStringLiteral("Tone"));
    open(QStringLiteral("ZA2"));
    RecordingModule::RecordingNumber = 1;
    // Loads the movie for the channel and RecordingNumber set before, so the number has to come
    // first.
    RecordingModule::ActivateRecording();
    ASSERT_TRUE(RecordingModule::ActiveRecording);
    w().ZBQTPlayer.SetMovie(RecordingModule::ActiveRecording);
    const double duration = RecordingModule::ActiveRecording->Duration();
    const int W = bar().width();
    // The same width as in the EndOfZA2 case; the numbers below depend on it.
    ASSERT_EQ(W, 227);
    for (double f : {0.25, 0.5, 0.9}) {
        w().ZBQTPlayer.SetPosition(f * duration);
        // The position is read back from the player, so any rounding it applies enters the
        // expected value as well.
        const int expected = SliderCanvas::ThumbX(w().ZBQTPlayer.Position(), duration, W, true);
        EXPECT_NEAR(thumbCentre(), expected, 1) << f;
        // Checks ThumbX against the formula written out here: for f = 0.25 it is 0.25 * 220.7 =
        // 55.2, against a whole 55.
        EXPECT_NEAR(expected, f * (W - 6.3), 1);
    }

    // The bar has to be on screen before it is sent mouse events.
    w().ToggleSlider(QStringLiteral("On"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w()));
    QTest::mousePress(&bar(), Qt::LeftButton, {}, QPoint(2, 5));
    // W / 2 is 113, so the drag asks for 113 / 227 = 0.498 of the duration. The tolerance of 0.01
    // s covers that shortfall for a movie of up to about 4.5 s.
    QTest::mouseMove(&bar(), QPoint(W / 2, 5));
    EXPECT_NEAR(w().ZBQTPlayer.Position(), duration / 2, 0.01);
    EXPECT_NEAR(thumbCentre(), SliderCanvas::ThumbX(duration / 2, duration, W, true), 1);
    // Released after the checks, which therefore hold during the drag itself.
    QTest::mouseRelease(&bar(), Qt::LeftButton, {}, QPoint(W / 2, 5));
}

TEST_F(SliderBar, TheBackgroundIsThePartOfTheInterfaceUnderTheBar)
{
    open(QStringLiteral("Rodaz"));
    bar().Update();
    const QImage cache = bar().CachedImage.Image();
    const QImage face = w().ActiveStateImage.Image();
    // The top right corner lies above the track and beside the text.
    const int x = bar().width() - 2, y = 0;
    // The cache counts from the bar's corner and the face from the window's, hence the offset by
    // the bar's position.
    EXPECT_EQ(cache.pixelColor(x, y), face.pixelColor(bar().x() + x, bar().y() + y));
}

TEST_F(SliderBar, PaintingCopiesThePicture)
{
    open(QStringLiteral("ZA2"));
    w().ToggleSlider(QStringLiteral("On"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w()));
    // A picture the bar would not draw by itself: if painting rebuilt the cache instead of copying
    // it, the red would be gone from the grab.
    platform::Picture red(bar().width(), bar().height());
    {
        platform::Graphics g = red.NewGraphics();
        g.ForeColor = Qt::red;
        g.FillRect(0, 0, red.Width(), red.Height());
    }
    bar().CachedImage = red;
    bar().ReDraw();
    const QImage shown = bar().grab().toImage();
    EXPECT_EQ(shown.pixelColor(3, 3), QColor(Qt::red));
}

namespace {

// The columns of ink, each the box of one glyph: (left, top, width, height).
QList<QRect> glyphBoxes(const QImage& img, QRgb ink)
{
    QList<QRect> boxes;
    QRect box;
    // Runs one column past the image. That column counts as empty and closes a box that touches
    // the right edge.
    for (int x = 0; x <= img.width(); ++x) {
        QRect column;
        for (int y = 0; x < img.width() && y < img.height(); ++y)
            if (img.pixel(x, y) == ink) column |= QRect(x, y, 1, 1);
        // Neighbouring inked columns join into one box and an empty column ends it, so a glyph
        // with a blank column inside would count as two.
        if (!column.isNull()) box |= column;
        else if (!box.isNull()) boxes << std::exchange(box, QRect());
    }
    return boxes;
}

}  // namespace

TEST_F(SliderBar, ThePixelFontAtItsSizeDrawsEveryStrokeAsWholePixels)
{
    const QRgb paper = qRgb(40, 20, 60), ink = qRgb(235, 227, 255);
    // The font's grid is six units, so size 6 draws one pixel per unit and size 12 two.
    for (int size : {6, 12}) {
        const int scale = size / 6;
        platform::Picture p(60 * scale, 12 * scale);
        platform::Graphics g = p.NewGraphics();
        g.ForeColor = QColor(paper);
        g.FillRect(0, 0, p.Width(), p.Height());
        g.ForeColor = QColor(ink);
        g.TextFont = QStringLiteral("04b-08");
        g.TextSize = size;
        g.DrawString(QStringLiteral("00:01:05"), 2, 8 * scale);
        const QImage img = p.Image();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                ASSERT_TRUE(img.pixel(x, y) == paper || img.pixel(x, y) == ink)
                    << "half-tone at " << x << "," << y << " size " << size;
        // Eight glyphs: the digits five pixels high, standing on the baseline; the colons three.
        const QList<QRect> boxes = glyphBoxes(img, ink);
        // Must be fatal, since the boxes are indexed up to 7 below.
        ASSERT_EQ(boxes.size(), 8) << size;
        for (int i : {0, 1, 3, 4, 6, 7}) {
            EXPECT_EQ(boxes[i].height(), 5 * scale) << i << " size " << size;
            EXPECT_EQ(boxes[i].width(), 3 * scale) << i << " size " << size;
            // bottom() is the last inked row, one above the baseline given to DrawString: row 7 at
            // size 6, row 15 at size 12.
            EXPECT_EQ(boxes[i].bottom(), 8 * scale - 1) << i << " size " << size;
        }
        for (int i : {2, 5}) EXPECT_EQ(boxes[i].height(), 3 * scale) << i << " size " << size;
        // One blank column between glyphs.
        EXPECT_EQ(boxes[1].left() - boxes[0].right(), 1 + scale);
        // Each digit advances by three columns of stroke and one blank, so two take 8 pixels at
        // size 6 and 16 at size 12.
        EXPECT_EQ(g.StringWidth(QStringLiteral("00")), 8 * scale);
    }
    // At sizes between, where strokes cannot all be whole pixels, no smoothing all the same.
    for (int size : {8, 9, 10}) {
        platform::Picture p(90, 20);
        platform::Graphics g = p.NewGraphics();
        g.ForeColor = QColor(paper);
        g.FillRect(0, 0, p.Width(), p.Height());
        g.ForeColor = QColor(ink);
        g.TextFont = QStringLiteral("04b-08");
        g.TextSize = size;
        g.DrawString(QStringLiteral("00:01:05"), 2, 15);
        const QImage img = p.Image();
        // Counts ink, because a picture with no text at all would also pass the two-colour check.
        int lit = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                ASSERT_TRUE(img.pixel(x, y) == paper || img.pixel(x, y) == ink)
                    << "half-tone at " << x << "," << y << " size " << size;
                lit += img.pixel(x, y) == ink;
            }
        EXPECT_GT(lit, 40) << size;
    }
}

TEST_F(SliderBar, TheTimeTextIsCrispAndTheTrackLiesBelowIt)
{
    open(QStringLiteral("Rodaz"));
    for (const char* ui : recorderfix::kInterfaces) {
        GlobalModule::PreferredInterFace = QLatin1String(ui);
        w().LoadPreferredInterface();
        // Without a file the bar writes "n o  m s g", the text measured below.
        RecordingModule::ActiveRecordingFile = platform::FolderItem();
        bar().Antialias = false;
        bar().Update();
        const QImage cache = bar().CachedImage.Image();
        const QImage face = w().ActiveStateImage.Image();
        const QRgb ink = GlobalModule::FontColor.rgb();
        // Above the track only the interface's own picture and whole pixels of ink.
        QRect text;
        // The track starts in row 7, so rows 0 to 6 hold the text alone.
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < bar().width(); ++x) {
                const QRgb c = cache.pixel(x, y);
                if (c == ink) text |= QRect(x, y, 1, 1);
                else
                    ASSERT_EQ(c, face.pixel(bar().x() + x, bar().y() + y)) << ui << " at " << x << "," << y;
            }
        // "n o  m s g": small letters four pixels high on the baseline in row 6.
        EXPECT_EQ(text.top(), 2) << ui;
        // center() is cut to whole pixels, which the tolerance has to absorb along with an uneven
        // split of the margins.
        EXPECT_NEAR(text.center().x(), bar().width() / 2.0, 1.5) << ui;
        // The track's top edge is the row below the text line; its bottom stays in the bar.
        EXPECT_EQ(cache.pixel(bar().width() / 2, 7), ink) << ui;
        // Eleven rows from row 7 on, so the bar has to be at least 18 high.
        EXPECT_LE(7 + 11, bar().height()) << ui;
    }
}
