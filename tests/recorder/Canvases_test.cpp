/*
 * Checks pixel by pixel how the recorder draws its captions, displays and knobs, and whether the
 * artwork fits the rectangles in the interface tables. The canvas tests set the global interface
 * and font values, draw a canvas on a white picture of its own size, and measure the box around
 * whatever is not white. The knob tests compare recoloured pictures with their grey template, and
 * knob positions with a table. The artwork tests open no window: they load the project pictures
 * and compare sizes, colours and overlaps with InterfaceTables. Global settings are shared between
 * tests, so each drawing test sets the ones it depends on before it draws.
 */
#include "RecorderFixture.h"

#include "platform/Graphics.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QSet>

#include <functional>

using namespace recorderfix;
using platform::Graphics;
using platform::Picture;

namespace {

Picture white(int w, int h)
{
    Picture p(w, h);
    Graphics g = p.NewGraphics();
    g.ForeColor = Qt::white;
    g.FillRect(0, 0, w, h);
    return p;
}

// What a canvas draws, on a picture of its own size.
template <typename C>
Picture drawn(C& canvas)
{
    // The ground is white because inkOf takes white as nothing drawn. A canvas whose CachedImage
    // is white therefore shows ink for its text alone.
    Picture out = white(canvas.width(), canvas.height());
    Graphics g = out.NewGraphics();
    canvas.Draw(g);
    return out;
}

// Unites a one-pixel rectangle for each accepted pixel into one bounding box, which stays null
// when no pixel is accepted. Right and bottom are inclusive as usual in QRect: ink in rows 1 to 5
// gives top 1, bottom 5 and height 5.
QRect inkOf(const Picture& p, std::function<bool(QColor)> isInk = [](QColor c) { return c != QColor(Qt::white); })
{
    QRect r;
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x)
            if (isInk(p.Pixel(x, y))) r |= QRect(x, y, 1, 1);
    return r;
}

// Compares exactly, so a blended pixel at the edge of a letter does not count. At least one pixel
// must carry the full colour.
bool contains(const Picture& p, QColor c) { return !inkOf(p, [c](QColor x) { return x == c; }).isNull(); }

class Canvases : public Recorder {
protected:
    void SetUp() override
    {
        Recorder::SetUp();
        button.resize(51, 25);
        button.CachedImage = white(51, 25);
        button.CachedText = "Send";
    }
    void TearDown() override
    {
        // The override is static and the caption test installs a lambda that refers to a local
        // table row. It must be gone before another test draws.
        platform::Canvas::OverrideMouseButtonHeld({});
        Recorder::TearDown();
    }
    cCanvas button;
};

// The row with the button held but the pointer elsewhere keeps the plain grey, so black needs
// both. The lower-case "za2" row shows that the interface name is matched without regard to case.
TEST_F(Canvases, ZA2CaptionsTakeThePointerColoursAndOtherInterfacesDrawNone)
{
    const struct {
        const char* ui;
        bool over, held;
        QColor colour;   // invalid: nothing but the picture
    } cases[] = {
        {"ZA2", false, false, QColor(30, 30, 30)},
        {"ZA2", true, false, QColor(255, 197, 33)},
        {"ZA2", true, true, QColor(0, 0, 0)},
        {"za2", false, true, QColor(30, 30, 30)},
        {"Rodaz", true, false, QColor()},
        {"Plix", false, false, QColor()},
        {"R Avazevazo", false, false, QColor()},
    };
    for (const auto& c : cases) {
        GlobalModule::PreferredInterFace = QLatin1String(c.ui);
        button.MouseEnter = c.over;
        platform::Canvas::OverrideMouseButtonHeld([&c] { return c.held; });
        const Picture p = drawn(button);
        if (!c.colour.isValid()) {
            EXPECT_TRUE(inkOf(p).isNull()) << c.ui;
            continue;
        }
        EXPECT_TRUE(contains(p, c.colour)) << c.ui << " " << c.over << c.held;
        const QRect ink = inkOf(p);
        // The baseline is at 25 - 8 = 17 and "Send" has no descender, so the last row of ink is
        // the one above it, 16.
        EXPECT_EQ(ink.bottom(), 25 - 8 - 1) << "the caption stands on the line 8 pixels above the bottom";
        EXPECT_NEAR(ink.center().x(), 25, 2);
    }
}

TEST_F(Canvases, TheIndicatorCaptionIsBlackAndCentredBothWays)
{
    GlobalModule::PreferredInterFace = "ZA2";
    cCanvas light;
    light.setObjectName("IndicatorLight");
    light.resize(72, 69);
    light.CachedImage = white(72, 69);
    light.CachedText = "IDLE";   // no descender below the baseline
    // With the pointer over it another ZA2 caption would turn to (255, 197, 33), as the table
    // above has it. The light must stay black all the same.
    light.MouseEnter = true;
    const Picture p = drawn(light);
    EXPECT_TRUE(contains(p, Qt::black));
    EXPECT_FALSE(contains(p, QColor(255, 197, 33)));
    // Integer division gives 69 / 2 = 34, the baseline is 3 lower at 37, and the last inked row is
    // 36.
    EXPECT_EQ(inkOf(p).bottom(), 69 / 2 + 3 - 1);
    EXPECT_NEAR(inkOf(p).center().x(), 36, 2);
}

TEST_F(Canvases, NothingIsDrawnWithoutAPicture)
{
    GlobalModule::PreferredInterFace = "ZA2";
    // The caption from SetUp is still set, so it is the missing picture alone that keeps the
    // canvas blank.
    button.CachedImage = {};
    EXPECT_TRUE(inkOf(drawn(button)).isNull());
    ccCanvas display;
    display.resize(100, 20);
    display.CachedText = "Channel 1";
    display.CachedCounter = "1";
    EXPECT_TRUE(inkOf(drawn(display)).isNull());
}

TEST_F(Canvases, ADisplayCentresWhatFitsAndShortensWhatDoesNot)
{
    GlobalModule::FontName = "Arial";
    GlobalModule::FontSize = 13;
    GlobalModule::FontColor = QColor(40, 0, 90);
    GlobalModule::FontBold = 0;
    ccCanvas display;
    display.resize(113, 18);
    display.CachedImage = white(113, 18);
    const QFont font = Graphics::ResolveFont("Arial", 13, false);
    const QFontMetrics fm(font);
    // The baseline lies one font height below the top, but never closer than 3 pixels to the
    // bottom: at a height of 18 it is 15 at the lowest.
    const int baseline = qMin(fm.height(), 18 - 3);

    display.CachedText = "Channel 4";
    QRect ink = inkOf(drawn(display));
    EXPECT_NEAR(ink.center().x(), 113 / 2, 2);
    EXPECT_LE(ink.bottom(), baseline - 1);
    EXPECT_GE(ink.bottom(), baseline - 2);

    display.CachedText = "A title much too long for this little display";
    ink = inkOf(drawn(display));
    EXPECT_LE(ink.left(), 1) << "from the left edge";
    EXPECT_LE(ink.right(), 113 - 10) << "shortened to the width less 10";
    // The lower bound catches a text cut far shorter than needed. Its ink must end between columns
    // 84 and 103.
    EXPECT_GT(ink.right(), 113 - 30);

    // The label ends 3 pixels before the text and stands 10 pixels above its baseline.
    display.CachedText = "Hi";
    display.CachedCounter = "12";
    const Picture p = drawn(display);
    // Halves are kept until the end and then cut off: a text 13 wide starts at 56.5 - 6.5 = 50,
    // one 12 wide at 50.5, which also becomes 50.
    const int textLeft = int(113 / 2.0 - fm.horizontalAdvance("Hi") / 2.0);
    // Only columns up to textLeft - 2 are searched, so that the ink of the text itself is not
    // taken for the label.
    const QRect label = inkOf(p, [](QColor) { return false; }) | [&] {
        QRect r;
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < textLeft - 1; ++x)
                if (p.Pixel(x, y) != QColor(Qt::white)) r |= QRect(x, y, 1, 1);
        return r;
    }();
    // Without this a missing label would pass the upper limits below, because a null rectangle has
    // its right and bottom at -1.
    ASSERT_FALSE(label.isNull());
    EXPECT_LE(label.right(), textLeft - 3);
    EXPECT_LE(label.bottom(), baseline - 10);
    EXPECT_GE(label.bottom(), baseline - 10 - 2);
}

TEST_F(Canvases, PlixsDisplaysAndTheCounterLabelsAreWholePixelsOfThePixelFont)
{
    GlobalModule::FontName = "04b-08";
    GlobalModule::FontSize = 6;
    GlobalModule::FontColor = QColor(235, 227, 255);
    GlobalModule::FontBold = 0;
    const struct {
        const char* text;
        const char* counter;
        int height;   // of the ink: capitals five pixels, a descender two more
    } cases[] = {{"Channel 1", "", 5}, {"No Messages", "", 7}, {"Message 1", "", 7}};
    for (const auto& c : cases) {
        ccCanvas display;
        display.resize(93, 12);
        display.CachedImage = white(93, 12);
        display.CachedText = c.text;
        const Picture p = drawn(display);
        // Each pixel must be either ground or the full font colour, which smoothed letters would
        // fail. The assertion stops at the first half-tone instead of reporting hundreds.
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x)
                ASSERT_TRUE(p.Pixel(x, y) == QColor(Qt::white) || p.Pixel(x, y) == GlobalModule::FontColor)
                    << c.text << " half-tone at " << x << "," << y;
        const QRect ink = inkOf(p);
        // With the top in row 1, five rows end in row 5, just above the baseline. The "g" in the
        // other two texts carries the ink on to row 7.
        EXPECT_EQ(ink.height(), c.height) << c.text;
        EXPECT_EQ(ink.top(), 1) << c.text << ": capitals stand on the baseline in row 6";
        EXPECT_NEAR(ink.center().x(), 93 / 2.0, 1.5) << c.text;
    }
    // The label beside an ordinary display text: digits five pixels high, whole pixels.
    GlobalModule::FontName = "Arial";
    // The text is now large Arial, yet the label must keep its five-pixel digits: its size does
    // not follow the display's font.
    GlobalModule::FontSize = 20;
    ccCanvas display;
    display.resize(192, 28);
    display.CachedImage = white(192, 28);
    display.CachedText = "Channel 1";
    display.CachedCounter = "10";
    const Picture p = drawn(display);
    const int textLeft = int(192 / 2.0 - QFontMetricsF(Graphics::ResolveFont("Arial", 20, false)).horizontalAdvance("Channel 1") / 2.0);
    QRect labelInk;
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < textLeft - 1; ++x) {
            const QColor c = p.Pixel(x, y);
            if (c == QColor(Qt::white)) continue;
            ASSERT_EQ(c, GlobalModule::FontColor) << "half-tone at " << x << "," << y;
            labelInk |= QRect(x, y, 1, 1);
        }
    EXPECT_EQ(labelInk.height(), 5);
    EXPECT_EQ(labelInk.width(), 7);   // "1", a blank column, "0"
}

// A pixel takes the display colour when its blue level is at most 189 + step, otherwise the edit
// colour. At step 6 the limit is 195, so 196 is still in the edit colour; at step 7 the limit is
// 196 and it changes, while 197 does not. White and pure blue are exceptions and come back as an
// invalid colour.
TEST(KnobPictures, StepsFillTheGreyLevelsInTheDisplayColour)
{
    const QColor display(229, 153, 255), edit(102, 26, 128);
    const struct {
        QColor in;
        int step;
        QColor out;   // invalid: left unchanged
    } cases[] = {
        {QColor(189, 189, 189), 0, display},
        {QColor(190, 190, 190), 0, edit},
        {QColor(190, 190, 190), 1, display},
        {QColor(196, 196, 196), 6, edit},
        {QColor(196, 196, 196), 7, display},
        {QColor(197, 197, 197), 7, edit},
        {QColor(254, 254, 254), 3, edit},
        {QColor(0, 0, 0), 0, display},
        {QColor(255, 255, 255), 7, QColor()},
        {QColor(0, 0, 255), 7, QColor()},   // pure blue stays, and stays visible
        {QColor(10, 0, 0), 0, display},     // dark tones by their blue level
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZBWindow::KnobColour(c.in, c.step, display, edit), c.out) << c.in.name().toStdString() << " " << c.step;
}

TEST_F(Recorder, TheKnobPicturesCarryTheInterfacesColoursAndWhiteStaysTransparent)
{
    open("Rodaz");
    const Picture tmpl = Picture::Project("volumeimage");
    // Step 0 leaves all the greys from 190 to 196 in the edit colour, step 3 turns 190 to 192 to
    // the display colour, and step 7 turns all of them.
    for (int step : {0, 3, 7}) {
        const Picture& knob = w().VolumeControl[step];
        // The scan below reads the knob at the template's coordinates, so a different width ends
        // the test here.
        ASSERT_EQ(knob.Width(), tmpl.Width());
        EXPECT_EQ(knob.Transparent(), 1);
        for (int y = 0; y < tmpl.Height(); ++y)
            for (int x = 0; x < tmpl.Width(); ++x) {
                const QColor t = tmpl.Pixel(x, y);
                const QColor expected = t == QColor(Qt::white) ? t
                                        : t.blue() <= 189 + step ? GlobalModule::FontColor
                                                                  : w().EditFontColor;
                ASSERT_EQ(knob.Pixel(x, y), expected) << step << " at " << x << "," << y;
            }
    }
    // The scan compares with FontColor itself and would pass with whatever value it held. This
    // line fixes the colour that Rodaz must have set.
    EXPECT_EQ(GlobalModule::FontColor, QColor(229, 153, 255));
}

TEST_F(Recorder, TheKnobsArePlacedPerInterface)
{
    const struct {
        const char* name;
        QPoint volume, bass, treble;
    } cases[] = {
        {"Rodaz", {49, 27}, {22, 49}, {78, 49}},           // centred on the displays
        {"R Avazevazo", {49, 29}, {22, 51}, {78, 51}},
        {"Plix", {41, 14}, {92, 14}, {181, 14}},          // the light between the displays clear
        {"ZA2", {31, 168}, {98, 168}, {172, 168}},         // in the slide bar's row
    };
    open("ZA2");
    // The same window is switched from one interface to the next, so each row also shows that the
    // positions of the interface before it are replaced.
    for (const auto& c : cases) {
        GlobalModule::PreferredInterFace = QLatin1String(c.name);
        w().LoadPreferredInterface();
        EXPECT_EQ(w().VolumeButton.pos(), c.volume) << c.name;
        EXPECT_EQ(w().BassButton.pos(), c.bass) << c.name;
        EXPECT_EQ(w().TrebleButton.pos(), c.treble) << c.name;
    }
}

// ---- The artwork meets the model

QImage picture(const char* name)
{
    const Picture p = Picture::Project(QLatin1String(name));
    // GoogleTest allows the ASSERT macros only in functions that return void. A missing picture is
    // therefore recorded by name and the caller carries on.
    EXPECT_FALSE(p.IsNull()) << name;
    return p.Image();
}

TEST(Artwork, StatePicturesHoldEveryRectangleAndMasksArePureAndNoLargerThanTheirKeys)
{
    for (const auto& b : InterfaceTables::kBuiltIns) {
        SCOPED_TRACE(b.name);
        const QImage normal = picture(b.normal);
        for (const char* other : {b.normalCopiedFrom, b.rollover, b.clicked, b.inactive}) {
            // An empty name stands for a picture the interface does not have. Absent rectangles
            // and masks are null pointers instead and are tested as such below.
            if (*other) {
                EXPECT_EQ(picture(other).size(), normal.size()) << other;
            }
        }
        for (int n = 1; n <= 15; ++n) {
            if (b.rects[n]) {
                EXPECT_TRUE(normal.rect().contains(RectOf(QLatin1String(b.rects[n])))) << n;
            }
        }
        // Only the first and last columns are examined, over the full height.
        for (int y = 0; y < normal.height(); ++y)
            for (int x : {0, normal.width() - 1}) ASSERT_EQ(qAlpha(normal.pixel(x, y)), 255) << "an opaque window";
        for (int n = 1; n <= 15; ++n) {
            if (!b.masks[n]) continue;
            const QImage m = picture(b.masks[n]);
            // The mask is measured against the rectangle with the same number, so a table entry
            // that has a mask needs a rectangle too.
            const QRect r = RectOf(QLatin1String(b.rects[n]));
            EXPECT_LE(m.width(), r.width()) << b.masks[n];
            EXPECT_LE(m.height(), r.height()) << b.masks[n];
            int black = 0, other = 0;
            for (int y = 0; y < m.height(); ++y)
                for (int x = 0; x < m.width(); ++x) {
                    // Alpha is forced to full before comparing, so that only the colour decides
                    // whether a pixel is black, white or something else.
                    const QRgb p = m.pixel(x, y) | 0xff000000;
                    black += p == 0xff000000;
                    other += p != 0xff000000 && p != 0xffffffff;
                }
            EXPECT_EQ(other, 0) << b.masks[n] << " is pure black and white";
            // More than a fifth must be black: a mask of 50 by 20 has 1000 pixels and needs at
            // least 201.
            EXPECT_GT(black, m.width() * m.height() / 5) << b.masks[n];
        }
    }
    EXPECT_GE(picture("BuiltInPlixAS").width(), 373);
    EXPECT_GE(picture("BuiltInPlixAS").height(), 136);
}

TEST(Artwork, KnobTemplatesUseTheSevenGreyLevelsAndNoBlends)
{
    for (const char* name : InterfaceTables::kKnobTemplates) {
        const QImage k = picture(name);
        EXPECT_EQ(k.size(), QSize(51, 16)) << name;
        EXPECT_EQ(k.pixel(50, 0) | 0xff000000, 0xffffffffu) << "white ground";
        QSet<int> levels;
        for (int y = 0; y < k.height(); ++y)
            for (int x = 0; x < k.width(); ++x) {
                const QColor c = QColor::fromRgb(k.pixel(x, y));
                const bool grey = c.red() == c.green() && c.green() == c.blue();
                // Once red, green and blue are known to be equal, the blue level stands for the
                // whole pixel. KnobColour decides by blue as well.
                ASSERT_TRUE(grey) << name << " " << x << "," << y;
                levels << c.blue();
            }
        // Each step raises the limit by one level, so each level has to occur. Without 193, for
        // instance, the pictures for steps 3 and 4 would look alike.
        for (int level = 190; level <= 196; ++level) EXPECT_TRUE(levels.contains(level)) << name << " " << level;
        // Level 0 has the display colour at every step, and levels 197 to 254 have the edit colour
        // at every step. Levels between 1 and 189 would be blends.
        for (int level : levels)
            EXPECT_TRUE(level == 0 || level == 255 || (level >= 190 && level <= 196) || level >= 197) << level;
        for (int level = 1; level < 190; ++level) EXPECT_FALSE(levels.contains(level)) << name << " " << level;
    }
}

// Rodaz's dark display glass reaches under the whole slide bar and both rows of knobs (as
// the interface load places them); the meter lies over its lower edge.
TEST(Artwork, RodazsSlideBarAndKnobsLieOnTheDisplayGlass)
{
    const InterfaceTables::BuiltIn* rodaz = nullptr;
    for (const auto& b : InterfaceTables::kBuiltIns)
        if (QLatin1String(b.name) == QLatin1String("Rodaz")) rodaz = &b;
    // An assertion that ends the test, because the pointer is dereferenced on the next line.
    ASSERT_TRUE(rodaz);
    const QImage normal = picture(rodaz->normal);
    // The table's rectangle gives only the corner. The area covered is the size of the lit
    // picture.
    const QRect meter(RectOf(QLatin1String(rodaz->rects[13])).topLeft(), picture(InterfaceTables::kMeterLit).size());
    // The knob rectangles repeat the Rodaz row of TheKnobsArePlacedPerInterface with the 51 by 16
    // size of the templates. Moving a knob means changing both places.
    const QRect onGlass[] = {RectOf(QLatin1String(rodaz->rects[14])),   // the slide bar
                             {49, 27, 51, 16}, {22, 49, 51, 16}, {78, 49, 51, 16}};   // the knobs
    for (const QRect& r : onGlass)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (!meter.contains(x, y)) {
                    ASSERT_LT(qGray(normal.pixel(x, y)), 110) << "the alloy at " << x << "," << y;
                }
}

TEST(Artwork, TheMeterCoversNoButtonOrLightAndStaysClearOfTheDisplays)
{
    const QImage lit = picture(InterfaceTables::kMeterLit);
    EXPECT_EQ(picture(InterfaceTables::kMeterUnlit).size(), lit.size());
    EXPECT_LE(picture(InterfaceTables::kMeterUnlitAvazevazo).width(), lit.width());
    for (const auto& b : InterfaceTables::kBuiltIns) {
        if (QLatin1String(b.name) == QLatin1String("ZA2")) continue;   // ZA2 draws its own meter
        const QRect meter(RectOf(QLatin1String(b.rects[13])).topLeft(), lit.size());
        // These entries go to RectOf without a null check, so every interface that gets this far
        // must have them. Rectangles that touch without sharing a pixel do not intersect.
        for (int n : {1, 2, 3, 4, 5, 6, 7, 9, 10})
            EXPECT_FALSE(meter.intersects(RectOf(QLatin1String(b.rects[n])))) << b.name << " " << n;
        if (QLatin1String(b.name) == QLatin1String("R Avazevazo")) continue;   // its displays lie over the meter
        for (int n : {11, 12})
            EXPECT_FALSE(meter.intersects(RectOf(QLatin1String(b.rects[n])))) << b.name << " " << n;
    }
}

}  // namespace
