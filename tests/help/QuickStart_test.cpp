// The quick-start window: where it opens from each caller, the open flag the menus read,
// the mock help tag sized to its text, and a meter mock that never creates the recorder.

#include "help/QuickStartWindow.h"

#include "HelpFixture.h"

#include "core/GlobalModule.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"
#include "platform/Windows.h"
#include "recorder/window/ZBWindow.h"
#include "texts/TextsTest.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the one quick-start window on a made-up screen and reads back its position, the global
// open flag, its texts and the pixels it paints. The tests reach the window through Instance(),
// which also makes one when none is open, and keep it in a QPointer so that TearDown can close
// what a test left behind. The screen override and the flag outlive a single test, so TearDown
// undoes the one and a test sets the other where its first value matters.
class QuickStart : public ::testing::Test {
protected:
    // The exact positions expected below rest on this screen: x = 290 leaves 700 pixels between
    // two equal margins on a width of 1280.
    void SetUp() override { platform::Windows::OverrideScreen(QRect(0, 0, 1280, 800), QRect(0, 22, 1280, 778)); }
    void TearDown() override
    {
        // The pointer turns null once the window is destroyed, so a window already gone is not
        // touched.
        if (window) window->close();
        platform::Windows::OverrideScreen({}, {});
    }
    QPointer<QuickStartWindow> window;
};

TEST_F(QuickStart, OpensCentredSetsTheFlagAndClearsItOnClose)
{
    // An earlier test may have left the flag set; starting from false makes the later check prove
    // that opening sets it.
    GlobalModule::QuickStartOpen = false;
    QuickStartWindow::ShowWindow();
    window = &QuickStartWindow::Instance();
    EXPECT_EQ(window->pos(), QPoint(290, 94));
    EXPECT_TRUE(GlobalModule::QuickStartOpen);
    // A place neither caller would choose, so that any repositioning shows.
    window->move(10, 10);
    QuickStartWindow::ShowWindow();
    EXPECT_EQ(&QuickStartWindow::Instance(), window.data()) << "no second window";
    EXPECT_EQ(window->pos(), QPoint(10, 10)) << "the menu does not move an open window";
    // Unlike the menu, the recorder does move a window that is already open.
    QuickStartWindow::ShowFromRecorder();
    EXPECT_EQ(window->pos(), QPoint(290, 80));
    window->close();
    // No events run between the close and these checks, so the flag and Exists() must change
    // within close() itself.
    EXPECT_FALSE(GlobalModule::QuickStartOpen);
    EXPECT_FALSE(QuickStartWindow::Exists());
}

TEST_F(QuickStart, MockTextsAndTheHelpTagFrame)
{
    window = &QuickStartWindow::Instance();
    EXPECT_EQ(window->HelpText[0]->Text(), QStringLiteral("Toggle playback slide bar and sound controls.\r"));
    EXPECT_EQ(window->StaticText_ModeButton.Text(), QStringLiteral("Mode"));
    EXPECT_EQ(window->StaticText_channel.Text(), QStringLiteral("Channel 1"));
    EXPECT_TRUE(window->StaticText_Menu.isHidden());
    platform::Picture probe(1, 1);
    platform::Graphics g = probe.NewGraphics();
    g.TextFont = QStringLiteral("System");
    g.TextSize = 10;
    // The measured width is cut to a whole number before the margin is added: 80.9 would give 80 +
    // 5 = 85.
    EXPECT_EQ(window->RecordingTooltipRectangle.width(), int(g.StringWidth(QStringLiteral("Record message"))) + 5);
    for (const auto& t : window->HelpText) EXPECT_TRUE(t && !t->Text().isEmpty());
}

TEST_F(QuickStart, TheMeterMockDrawsNothingAndCreatesNoRecorderWhenNoneIsOpen)
{
    helptest::dropWindows<ZBWindow>();
    GlobalModule::ZBWindowOpen = false;
    window = &QuickStartWindow::Instance();
    platform::Picture canvas(80, 38);
    const platform::Picture blank(80, 38);
    {
        platform::Graphics g = canvas.NewGraphics();
        window->Canvas1_Paint(g);
    }
    EXPECT_TRUE(canvas.SamePixels(blank));
    for (QWidget* w : platform::Windows::FrontToBack()) EXPECT_EQ(dynamic_cast<ZBWindow*>(w), nullptr);
}

TEST_F(QuickStart, TheButtonCaptionsStandInTheMiddleOfTheirButtonsInEveryLanguage)
{
    // The Channel, Mode and Send buttons of the default interface, in window coordinates.
    const struct {
        // A pointer to member lets the table be built once and applied to the new window of each
        // language.
        platform::StaticText QuickStartWindow::*caption;
        QRect button;
    } buttons[] = {{&QuickStartWindow::StaticText_ChannelButton, QRect(221 + 102, 107 + 47, 51, 25)},
                   {&QuickStartWindow::StaticText_ModeButton, QRect(221 + 153, 107 + 47, 42, 25)},
                   {&QuickStartWindow::StaticText_SendButton, QRect(221 + 196, 107 + 47, 51, 25)}};
    // The bare artwork, without captions, is what tells caption ink from the picture's own dark
    // pixels.
    const QImage picture = platform::Picture::Project(QStringLiteral("BuiltInZA2ASMacOS")).Image();
    ASSERT_FALSE(picture.isNull());
    for (const char* lang : {"en", "fr", "de"}) {
        const auto translation = qstrcmp(lang, "en") == 0 ? nullptr : textstest::ProgramLanguage(lang);
        window = &QuickStartWindow::Instance();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));
        const QImage shown = window->grab().toImage();
        for (const auto& b : buttons) {
            const platform::StaticText& caption = window.data()->*b.caption;
            SCOPED_TRACE(std::string(lang) + " " + caption.Text().toStdString());
            EXPECT_TRUE(caption.TextFits());
            // The caption's dark ink: what the window shows over the picture.
            QRect ink;
            // Looks 4 pixels beyond the button on each side, so a caption that spills over is
            // measured and not cut off at the edge.
            for (int y = b.button.top() - 4; y <= b.button.bottom() + 4; ++y)
                for (int x = b.button.left() - 4; x <= b.button.right() + 4; ++x) {
                    const QColor c = shown.pixelColor(x, y);
                    const bool dark = qMax(c.red(), qMax(c.green(), c.blue())) < 90;
                    // The picture starts at (221, 107): window pixel (323, 154) is picture pixel
                    // (102, 47). Each hit widens the ink's bounding box.
                    if (dark && c != picture.pixelColor(x - 221, y - 107)) ink |= QRect(x, y, 1, 1);
                }
            ASSERT_FALSE(ink.isNull());
            // Whole, clear of the rounded ends, and centred both ways.
            EXPECT_GE(ink.left(), b.button.left() + 5);
            EXPECT_LE(ink.right(), b.button.right() - 5);
            // For the Channel button, x runs from 323 to 373 with its centre at 348, so the ink's
            // whole-number centre may be 347 to 349.
            EXPECT_NEAR(ink.center().x(), b.button.center().x(), 1.5);
            EXPECT_NEAR(ink.center().y(), b.button.center().y(), 2);
        }
        window->close();
        QCoreApplication::processEvents();
    }
}

}  // namespace
