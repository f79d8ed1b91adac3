/*
 * Checks the strip itself: its layout for each interface and language, the hit test, the press
 * logic and the drawn pixels. Initialize turns the preferred interface and the translated titles
 * into font, margins and cell offsets, and the mouse events and Draw then work from these. MouseIn
 * holds the hovered title, or -1, and MenuOpen remembers a dismissed menu, so the order of moves
 * and presses decides what a press does. Tests that change the interface must call Initialize
 * again before they use the offsets.
 */
#include "StripFixture.h"

#include "core/GlobalModule.h"
#include "menus/Menu.h"
#include "platform/Fonts.h"
#include "recording/RecordingModule.h"
#include "texts/LocalizationModule.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {

using stripfix::StripTest;
namespace L = LocalizationModule;

// Speaks one language: its tag and longer titles, so that a layout shows the language's sizes.
class Language : public QTranslator {
public:
    // The object registers itself and the destructor removes it, so a language lasts for one scope
    // and the rounds of a loop do not pile up translators.
    explicit Language(QString tag) : mTag(std::move(tag)) { QCoreApplication::installTranslator(this); }
    ~Language() override { QCoreApplication::removeTranslator(this); }
    // A translator without a loaded file would report itself empty; this one answers from code.
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* source, const char* name, int) const override
    {
        // Qt may pass a null name, which must not reach the comparison as such. The two known
        // names are answered and the rest get a null text, which Qt takes as not found; that is
        // why Edit, Tools and Help stay English.
        const QByteArray n(name ? name : "");
        if (n == "ksLanguage") return mTag;
        if (n == "kmFileFile") return QStringLiteral("Fichier-") + mTag;
        Q_UNUSED(source);
        return {};
    }

private:
    QString mTag;
};

struct Layout {
    const char* interface;
    const char* language;
    int left, top, height;
    const char* font;
    int size, margin;
    QColor color;
};

TEST_F(StripTest, InitializeLaysTheStripOutByInterfaceAndLanguage)
{
    // Where the language matters, German gets a smaller font and margin. French differs from
    // English in one place, the ZA2 margin of 4 instead of 5, and Plix has a single layout for all
    // three.
    const Layout cases[] = {
        {"ZA2", "english", 94, 14, 23, "Microsoft Sans Serif", 11, 5, QColor(225, 225, 225)},
        {"ZA2", "german", 94, 14, 23, "Microsoft Sans Serif", 9, 2, QColor(225, 225, 225)},
        {"ZA2", "french", 94, 14, 23, "Microsoft Sans Serif", 11, 4, QColor(225, 225, 225)},
        {"Rodaz", "english", 6, 2, 15, "Microsoft Sans Serif", 10, 4, QColor(60, 60, 60)},
        {"Rodaz", "german", 6, 2, 15, "Microsoft Sans Serif", 8, 2, QColor(60, 60, 60)},
        {"Rodaz", "french", 6, 2, 15, "Microsoft Sans Serif", 10, 4, QColor(60, 60, 60)},
        {"Plix", "english", 45, 2, 8, "Trebuchet MS", 8, 5, QColor(20, 20, 20)},
        {"Plix", "german", 45, 2, 8, "Trebuchet MS", 8, 5, QColor(20, 20, 20)},
        {"Plix", "french", 45, 2, 8, "Trebuchet MS", 8, 5, QColor(20, 20, 20)},
        {"R Avazevazo", "english", 8, 1, 12, "Microsoft Sans Serif", 9, 4, QColor(60, 60, 60)},
        {"R Avazevazo", "german", 8, 1, 12, "Microsoft Sans Serif", 8, 2, QColor(60, 60, 60)},
        {"R Avazevazo", "french", 8, 1, 12, "Microsoft Sans Serif", 9, 4, QColor(60, 60, 60)},
    };
    for (const Layout& c : cases) {
        SCOPED_TRACE(std::string(c.interface) + " " + c.language);
        // Has to exist before Initialize reads the titles and stay alive through the checks, which
        // fetch the translated text again.
        Language language(QString::fromLatin1(c.language));
        GlobalModule::PreferredInterFace = QString::fromLatin1(c.interface);
        Win32MenuCanvas strip;
        strip.Initialize();
        EXPECT_EQ(strip.MenuText[0], L::kmFileFile());
        EXPECT_EQ(strip.MenuText.mid(1), QStringList({"Edit", "Tools", "Help"}));
        // The width is left at 0 on both sides because it depends on the measured text; it is
        // checked from the cells below.
        EXPECT_EQ(QRect(strip.x(), strip.y(), 0, strip.height()), QRect(c.left, c.top, 0, c.height));
        EXPECT_EQ(strip.FontName, c.font);
        EXPECT_EQ(strip.FontSize, c.size);
        EXPECT_EQ(strip.MenuMargin, c.margin);
        EXPECT_EQ(strip.TextColor, c.color);
        // The cells lie side by side from the left edge and the strip ends with the last.
        EXPECT_EQ(strip.MenuX[0], 0);
        for (int i = 0; i < 4; ++i) {
            // A cell is its text plus a margin on each side. A title 30 pixels wide with a margin
            // of 5 takes 40, and the next cell starts 40 further right.
            EXPECT_EQ(strip.MenuWidth[i], platform::Fonts::TextWidth(strip.MenuText[i], c.font, c.size) + 2 * c.margin);
            if (i > 0) {
                EXPECT_EQ(strip.MenuX[i], strip.MenuX[i - 1] + strip.MenuWidth[i - 1]);
            }
        }
        EXPECT_EQ(strip.width(), strip.MenuX[3] + strip.MenuWidth[3]);
    }
}

TEST_F(StripTest, AnUnknownInterfaceChangesOnlyTheFont)
{
    GlobalModule::PreferredInterFace = QStringLiteral("Elsewhere");
    Win32MenuCanvas fresh;
    // A position of its own shows that Initialize leaves the geometry alone for a name it does not
    // know, apart from the width, which is not checked here.
    fresh.setGeometry(3, 4, 50, 9);
    fresh.Initialize();
    EXPECT_EQ(fresh.FontName, "Microsoft Sans Serif");
    EXPECT_EQ(QPoint(fresh.x(), fresh.y()), QPoint(3, 4));
    EXPECT_EQ(fresh.height(), 9);
    EXPECT_EQ(fresh.MenuMargin, 0);
    EXPECT_EQ(fresh.TextColor, QColor(Qt::black));

    // On a strip laid out before, the Plix size, margin and place survive while the font name
    // alone changes from Trebuchet MS.
    GlobalModule::PreferredInterFace = QStringLiteral("Plix");
    Win32MenuCanvas strip;
    strip.Initialize();
    GlobalModule::PreferredInterFace = QStringLiteral("Elsewhere");
    strip.Initialize();
    EXPECT_EQ(strip.FontName, "Microsoft Sans Serif");
    EXPECT_EQ(strip.FontSize, 8);
    EXPECT_EQ(strip.MenuMargin, 5);
    EXPECT_EQ(QRect(strip.x(), strip.y(), 0, strip.height()), QRect(45, 2, 0, 8));
}

TEST_F(StripTest, TheHitTestIsStrictAndZA2HasATopBand)
{
    Win32MenuCanvas strip;
    strip.Initialize();   // ZA2
    const int x2 = strip.MenuX[2];
    // A title begins one pixel after its offset: x2 itself still belongs to title 1, and x2 + 1 is
    // the first pixel of title 2. Position 0 nevertheless hits title 0. In ZA2 a y of 7 is in the
    // top band and hits nothing, while 8 is the first row that counts.
    const struct {
        int x, y, title;
    } cases[] = {{0, 10, 0}, {x2, 10, 1}, {x2 + 1, 10, 2}, {strip.MenuX[3] + 1, 10, 3}, {x2 + 1, 7, -1}, {x2 + 1, 8, 2},
                 {strip.MenuX[1], 8, 0}};
    for (const auto& c : cases) {
        // Cleared so that the result comes from this move and not from the row before.
        strip.MouseIn = -1;
        strip.Event_MouseMove(c.x, c.y);
        EXPECT_EQ(strip.MouseIn, c.title) << c.x << "," << c.y;
    }

    // Moving within one title draws nothing; every move in the top band redraws.
    strip.Event_MouseMove(1, 10);
    const int before = strip.RedrawCount;
    strip.Event_MouseMove(2, 12);
    EXPECT_EQ(strip.RedrawCount, before);
    strip.Event_MouseMove(2, 3);
    strip.Event_MouseMove(3, 3);
    // Two moves in the band give two redraws, although the second finds the title already cleared.
    EXPECT_EQ(strip.RedrawCount, before + 2);

    // Other interfaces have no band.
    GlobalModule::PreferredInterFace = QStringLiteral("Rodaz");
    strip.Initialize();
    // x2 was measured in the ZA2 layout and may fall on another title here, so the check asks for
    // any title at all. Row 0 would have been in the band.
    strip.Event_MouseMove(x2 + 1, 0);
    EXPECT_NE(strip.MouseIn, -1);
}

TEST_F(StripTest, ARecordingFreezesTheStripButLeavingStillClearsIt)
{
    Win32MenuCanvas strip;
    strip.Initialize();
    strip.Event_MouseMove(1, 10);
    // Set by hand to show that neither the move nor the press touches it while recording, and that
    // the exit does.
    strip.MenuOpen = true;
    RecordingModule::RecordingNow = true;
    strip.Event_MouseMove(strip.MenuX[3] + 2, 10);
    EXPECT_EQ(strip.MouseIn, 0);
    EXPECT_FALSE(strip.Event_MouseDown(1, 10));
    EXPECT_EQ(popUps, 0);
    EXPECT_TRUE(strip.MenuOpen);
    strip.Event_MouseExit();
    EXPECT_EQ(strip.MouseIn, -1);
    EXPECT_FALSE(strip.MenuOpen);
    RecordingModule::RecordingNow = false;
}

TEST_F(StripTest, AfterADismissalThePressOnlyClearsAndTheNextOneOpens)
{
    Win32MenuCanvas strip;
    strip.Initialize();
    strip.Event_MouseMove(strip.MenuX[1] + 1, 10);
    // The fixture's empty `choice` makes the pop-up report a dismissal. The first text shown,
    // "Preferences", proves that title 1 opened although the press was at 0, 0.
    EXPECT_FALSE(strip.Event_MouseDown(0, 0));   // the hovered title decides, not the press
    EXPECT_EQ(popUps, 1);
    EXPECT_EQ(shown.value(0), "Preferences");
    EXPECT_TRUE(strip.MenuOpen);
    EXPECT_EQ(strip.MouseIn, 1);   // the title keeps its look

    // This press only takes back the open state and returns true, without a pop-up. The next one
    // finds MenuOpen false and opens the menu again, so presses alternate as long as the user
    // keeps dismissing.
    EXPECT_TRUE(strip.Event_MouseDown(0, 0));
    EXPECT_EQ(popUps, 1);
    EXPECT_FALSE(strip.MenuOpen);
    EXPECT_FALSE(strip.Event_MouseDown(0, 0));
    EXPECT_EQ(popUps, 2);

    // Nothing hovered: only a redraw.
    strip.MenuOpen = false;
    strip.MouseIn = -1;
    const int before = strip.RedrawCount;
    EXPECT_FALSE(strip.Event_MouseDown(0, 0));
    EXPECT_EQ(popUps, 2);
    EXPECT_EQ(strip.RedrawCount, before + 1);
}

// The strip drawn with the pointer on title k, the button held or not.
QImage drawn(Win32MenuCanvas& strip, int k, bool held)
{
    // The held state is replaced for the drawing, as no real button is pressed, and handed back
    // before returning so that later drawings are not affected.
    platform::Canvas::OverrideMouseButtonHeld([held] { return held; });
    strip.MouseIn = k;
    platform::Picture p(strip.width(), strip.height());
    platform::Graphics g = p.NewGraphics();
    strip.Draw(g);
    platform::Canvas::OverrideMouseButtonHeld({});
    // A copy of the pixels, since the picture they come from ends with this function.
    return p.Image().copy();
}

TEST_F(StripTest, PressedAndHoverLooks)
{
    // The plain blue and green pictures make the source of a pixel readable from its colour: blue
    // is the interface beneath, green the rollover picture.
    Win32MenuCanvas::Reach().ActiveStateImage = [] {
        platform::Picture p(400, 300);
        platform::Graphics g = p.NewGraphics();
        g.ForeColor = QColor(0, 0, 255);
        g.FillRect(0, 0, 400, 300);
        return p;
    };
    Win32MenuCanvas::Reach().RolloverStateImage = [] {
        platform::Picture p(400, 300);
        platform::Graphics g = p.NewGraphics();
        g.ForeColor = QColor(0, 255, 0);
        g.FillRect(0, 0, 400, 300);
        return p;
    };
    // A held button gives the same mid grey in both interfaces tested. A mere hover shows the
    // rollover picture in ZA2 and a light grey in the other two.
    const struct {
        const char* interface;
        bool held;
        QColor atCellBottom;   // the colour at the bottom-left of title 1's cell
    } cases[] = {
        {"ZA2", true, QColor(128, 128, 128)}, {"ZA2", false, QColor(0, 255, 0)},
        {"Rodaz", true, QColor(128, 128, 128)}, {"Rodaz", false, QColor(192, 192, 192)},
        {"Plix", false, QColor(192, 192, 192)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interface);
        GlobalModule::PreferredInterFace = QString::fromLatin1(c.interface);
        Win32MenuCanvas strip;
        strip.Initialize();
        const QImage img = drawn(strip, 1, c.held);
        EXPECT_EQ(QColor(img.pixel(strip.MenuX[1], strip.height() - 1)), c.atCellBottom);
        // Title 0's cell shows the interface picture beneath.
        EXPECT_EQ(QColor(img.pixel(0, strip.height() - 1)), QColor(0, 0, 255));
        // With no title hovered the same pixel must be blue, whether or not the button is held, so
        // the look belongs to the hover and not to the cell.
        const QImage none = drawn(strip, -1, c.held);
        EXPECT_EQ(QColor(none.pixel(strip.MenuX[1], strip.height() - 1)), QColor(0, 0, 255));
    }
}

TEST_F(StripTest, ZA2sLightStandsCentredOverTheTitle)
{
    const platform::Picture light = platform::Picture::Project(QStringLiteral("win32MenuLight"));
    ASSERT_TRUE(light);
    // Both pictures are black, so a pixel of another colour in the top row can come only from the
    // light.
    Win32MenuCanvas::Reach().RolloverStateImage = Win32MenuCanvas::Reach().ActiveStateImage = [] {
        platform::Picture p(400, 300);
        platform::Graphics g = p.NewGraphics();
        g.ForeColor = Qt::black;
        g.FillRect(0, 0, 400, 300);
        return p;
    };
    Win32MenuCanvas strip;
    strip.Initialize();
    const QImage img = drawn(strip, 2, false);
    const int w = platform::Fonts::TextWidth(strip.MenuText[2], strip.FontName, strip.FontSize);
    // The middle of the text, not of the window: the cell's offset, the margin and half the text
    // width. With a margin of 5 and a text 30 wide that is 20 pixels into the cell.
    const int centre = strip.MenuX[2] + strip.MenuMargin + w / 2;
    EXPECT_NE(QColor(img.pixel(centre, 0)), QColor(Qt::black));
    // A neighbouring title must stay dark, which shows that the light is drawn for the hovered
    // title alone.
    EXPECT_EQ(QColor(img.pixel(strip.MenuX[1] + 1, 0)), QColor(Qt::black));
}

}  // namespace
