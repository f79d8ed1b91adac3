// The button-and-key help: its opening (centred, flag set, poll on, the title in every
// language), the texts its Open handlers build, the Control-key swap at the poll's ticks (once
// each way, frozen on the stickies page, a contextual click counting as Control), the grid's
// repaints on the tab changes, and the copies of the recorder's buttons.

#include "help/ZembroltHelpWindow.h"

#include "core/GlobalModule.h"
#include "menus/MenuCalls.h"
#include "platform/Canvas.h"
#include "platform/Keyboard.h"
#include "platform/Windows.h"
#include "recorder/window/ZBWindow.h"
#include "texts/LocalizationModule.h"
#include "texts/TextsTest.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QTest>

namespace {

const QString CR = QStringLiteral("\r");

class ZembroltHelp : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Windows::OverrideScreen(QRect(0, 0, 1280, 800), QRect(0, 22, 1280, 778));
        platform::Keyboard::OverrideHeldModifiers([this] { return held; });
        platform::Canvas::OverrideContextualClickHeld([this] { return contextual; });
        Menus::ResetCalls();
    }
    void TearDown() override
    {
        if (window) window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::Keyboard::OverrideHeldModifiers({});
        platform::Canvas::OverrideContextualClickHeld({});
        platform::Windows::OverrideScreen({}, {});
    }
    ZembroltHelpWindow& open()
    {
        Menus::Calls().ShowZembroltHelpWindow();
        window = &ZembroltHelpWindow::Instance();
        return *window;
    }
    // The poll's tick, as the timer fires it.
    void tick() { window->ControlHelpTimer.Action(); }
    // Paints of the grid from now on.
    int* countGridPaints()
    {
        auto paint = window->HelpCanvas.Paint;
        auto count = std::make_shared<int>(0);
        window->HelpCanvas.Paint = [paint, count](platform::Graphics& g) {
            ++*count;
            paint(g);
        };
        mCounts.push_back(count);
        return count.get();
    }
    static int settle(const int* paints)
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return *paints;
    }
    bool controlState() const
    {
        ZembroltHelpWindow& w = *window;
        const bool control = !w.RSMText1.Visible();
        // Every control of the swap agrees with RSMText1.
        const std::vector<std::pair<const QWidget*, bool>> shownInControl = {
            {&w.RSMText2, false}, {&w.RSMText3, false}, {&w.RSMCtrlRecordingText, true}, {&w.sliderRectangle, false},
            {&w.SlidebarUpArrowText, false}, {&w.PMText1, false}, {&w.PMText5, false}, {&w.PMCtrlText1, true},
            {&w.PMCtrlText4, true}, {&w.MMText1, false}, {&w.MMText4, false}, {&w.MMCtrlText1, true},
            {&w.MMCtrlText2, true}};
        for (const auto& [c, inControl] : shownInControl)
            EXPECT_EQ(!c->isHidden(), inControl == control) << c->metaObject()->className();
        EXPECT_EQ(w.FunctionSlidebarText.Text(),
                  control ? LocalizationModule::ksZHWTitleing() : LocalizationModule::ksZHWSlidebar());
        return control;
    }

    Qt::KeyboardModifiers held;
    bool contextual = false;
    QPointer<ZembroltHelpWindow> window;

private:
    std::vector<std::shared_ptr<int>> mCounts;
};

TEST_F(ZembroltHelp, OpensCentredWithTheFlagAndThePollAndEndsBothOnClose)
{
    GlobalModule::MoreHelpOpen = false;
    ZembroltHelpWindow& w = open();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.size(), QSize(642, 455));
    EXPECT_EQ(w.pos(), QPoint(319, 173));
    EXPECT_TRUE(GlobalModule::MoreHelpOpen);
    EXPECT_EQ(w.ControlHelpTimer.Mode(), platform::Timer::ModeMultiple);
    EXPECT_EQ(w.ControlHelpTimer.Period(), 250);
    EXPECT_EQ(w.TabPanel1.Value(), 0);
    EXPECT_FALSE(controlState());

    // The menu again brings it to the front where the user put it.
    w.move(20, 30);
    Menus::Calls().ShowZembroltHelpWindow();
    EXPECT_EQ(&ZembroltHelpWindow::Instance(), &w);
    EXPECT_EQ(w.pos(), QPoint(20, 30));

    w.close();
    EXPECT_FALSE(GlobalModule::MoreHelpOpen);
    EXPECT_FALSE(ZembroltHelpWindow::Exists());
}

TEST_F(ZembroltHelp, TheOpenHandlersBuildTheColumnsAndHideTheUnusedCallouts)
{
    ZembroltHelpWindow& w = open();
    EXPECT_EQ(w.MMButtonText.Text(), QStringLiteral("Channel") + CR + CR + CR + QStringLiteral("Channel Counter") + CR +
                                         CR + QStringLiteral("Message Counter") + CR + CR + QStringLiteral("X"));
    EXPECT_EQ(w.MMFunctionText.Text(), QStringLiteral("Channel") + CR + CR + CR + QStringLiteral("Display") + CR + CR +
                                           CR + QStringLiteral("Display") + CR + CR + CR + QStringLiteral("Delete"));
    EXPECT_EQ(w.StaticTexts(7).Text(), QStringLiteral(">\r\r\r<<\r\r\r>>\r\r\r\rMode\r\r\rMode"));
    EXPECT_FALSE(w.StaticTexts(18).Visible());
    EXPECT_FALSE(w.StickyLines(4).Visible());
    EXPECT_FALSE(w.StickyLines(5).Visible());
    for (int i : {1, 2, 3, 6, 7, 8}) EXPECT_TRUE(w.StickyLines(i).Visible()) << i;
    EXPECT_TRUE(w.StaticTexts(25).Visible());
    // A line's ends are window coordinates, also on a page.
    const platform::Line& l = w.StickyLines(3);
    EXPECT_EQ(QPoint(l.X1(), l.Y1()), QPoint(262, 164));
    EXPECT_LE(l.Left(), 262);
    EXPECT_GE(l.Left() + l.Width(), 288);
    EXPECT_EQ(platform::Controls::WindowPosition(&w.StickyCanvas), QPoint(212, 147));
    EXPECT_EQ(w.HelpCanvas.geometry(), QRect(7, 93, 604, 321));
}

TEST_F(ZembroltHelp, ControlSwapsThePagesOnceEachWayAndTheGridRepaintsWithIt)
{
    open();
    const int* paints = countGridPaints();
    settle(paints);
    const int before = *paints;

    held = Qt::ControlModifier;
    tick();
    EXPECT_TRUE(controlState());
    const int afterSwap = settle(paints);
    EXPECT_GT(afterSwap, before) << "the blue heading needs a repaint";
    // Held on, the ticks change nothing and repaint nothing.
    for (int i = 0; i < 3; ++i) tick();
    EXPECT_TRUE(controlState());
    EXPECT_EQ(settle(paints), afterSwap);

    held = {};
    tick();
    EXPECT_FALSE(controlState());
    const int afterBack = settle(paints);
    EXPECT_GT(afterBack, afterSwap) << "the blue heading and key legend leave at once";
    tick();
    EXPECT_EQ(settle(paints), afterBack);

    // Option alone is not Control; a contextual click is.
    held = Qt::AltModifier;
    tick();
    EXPECT_FALSE(controlState());
    held = {};
    contextual = true;
    tick();
    EXPECT_TRUE(controlState());
}

TEST_F(ZembroltHelp, TheStickiesPageFreezesTheStateAndClearsTheGrid)
{
    ZembroltHelpWindow& w = open();
    const int* paints = countGridPaints();
    w.TabPanel1.SetValue(1);
    w.TabPanel1.SetValue(2);
    EXPECT_FALSE(w.HelpCanvasCleared);

    w.TabPanel1.SetValue(3);
    EXPECT_TRUE(w.HelpCanvasCleared);
    const int n = settle(paints);
    held = Qt::ControlModifier;
    tick();
    EXPECT_FALSE(controlState()) << "Control changes nothing on the stickies page";
    EXPECT_EQ(settle(paints), n);

    // Back on a page with the grid, the next tick follows the key.
    w.TabPanel1.SetValue(0);
    EXPECT_FALSE(w.HelpCanvasCleared);
    tick();
    EXPECT_TRUE(controlState());
}

TEST_F(ZembroltHelp, AWindowClosedInTheControlStateOpensPlain)
{
    open();
    held = Qt::ControlModifier;
    tick();
    ASSERT_TRUE(controlState());
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    held = {};
    open();
    EXPECT_FALSE(controlState());
}

// Pixels of the window as a user sees it.
QImage shot(ZembroltHelpWindow& w)
{
    QCoreApplication::processEvents();
    return w.grab().toImage();
}

bool hasColour(const QImage& img, const QRect& area, QColor c)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (QColor(img.pixel(x, y)) == c) return true;
    return false;
}

TEST_F(ZembroltHelp, TheGridAndTheBlueLegendAsDrawn)
{
    ZembroltHelpWindow& w = open();
    const QColor grey(0xB4, 0xB4, 0xB4);
    // The rule under the headings, across the window at height 93 + 36.
    EXPECT_TRUE(hasColour(shot(w), QRect(300, 129, 1, 1), grey));
    EXPECT_FALSE(hasColour(shot(w), QRect(7 + 276, 93 + 20, 300, 16), Qt::blue));
    const QRect bt(platform::Controls::WindowPosition(&w.BTKeyCanvas), QSize(32, 34));
    w.TabPanel1.SetValue(1);
    EXPECT_FALSE(hasColour(shot(w), bt, Qt::blue));

    held = Qt::ControlModifier;
    tick();
    const QImage control = shot(w);
    EXPECT_TRUE(hasColour(control, QRect(7 + 276, 93 + 20, 300, 16), Qt::blue)) << "the Control heading";
    EXPECT_TRUE(hasColour(control, bt, Qt::blue)) << "the blue T";

    // The stickies page: no grid, and the strip over the picture is black.
    w.TabPanel1.SetValue(3);
    const QImage stickies = shot(w);
    EXPECT_FALSE(hasColour(stickies, QRect(7, 129, 604, 1), grey));
    for (const QPoint& p : {QPoint(212 + 8, 147 + 188), QPoint(212 + 225, 147 + 201)})
        EXPECT_EQ(QColor(stickies.pixel(p)), QColor(Qt::black)) << p.x() << "," << p.y();
}

TEST_F(ZembroltHelp, TheRecorderButtonsAreCopied)
{
    ZBWindow& recorder = platform::Implicit<ZBWindow>();
    recorder.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(GlobalModule::ZBWindowOpen);
    ASSERT_FALSE(recorder.RecordButton.CachedImage.IsNull());
    ZembroltHelpWindow& w = open();
    EXPECT_EQ(w.RecordButtonCanvas.size(), recorder.RecordButton.size());
    EXPECT_TRUE(w.RecordButtonCanvas.Backdrop.SamePixels(recorder.RecordButton.CachedImage));
    // The copy keeps the look it took: drawing into the recorder's picture leaves it alone.
    const platform::Picture taken = w.RecordButtonCanvas.Backdrop;
    recorder.RecordButton.CachedImage.SetPixel(1, 1, QColor(1, 2, 3));
    EXPECT_NE(w.RecordButtonCanvas.Backdrop.Pixel(1, 1), QColor(1, 2, 3));
    EXPECT_EQ(w.RecordButtonCanvas.Backdrop, taken);

    // The send copy follows the recorder's caption at its next paint.
    recorder.aButton.CachedText = QStringLiteral("WWWW");
    const QImage wide = shot(w);
    recorder.aButton.CachedText.clear();
    w.SendButtonCanvas.update();
    const QImage none = shot(w);
    const QRect send(36, 213, 46, 34);
    EXPECT_NE(wide.copy(send), none.copy(send));
}

TEST_F(ZembroltHelp, APaintWithTheRecorderClosedOpensItAfterwards)
{
    ZBWindow& recorder = platform::Implicit<ZBWindow>();
    recorder.show();
    ZembroltHelpWindow& w = open();
    // The user closes the recorder (Ctrl+W): the next paint of the send copy asks for it.
    recorder.hide();
    GlobalModule::ZBWindowOpen = false;
    w.SendButtonCanvas.update();
    EXPECT_TRUE(QTest::qWaitFor([] { return GlobalModule::ZBWindowOpen; }, 5000));
    EXPECT_TRUE(recorder.isVisible());
}

TEST_F(ZembroltHelp, AKeyLegendTooLongForItsCapInATranslationIsSetSmallerToFit)
{
    const auto french = textstest::ProgramLanguage("fr");
    ASSERT_TRUE(french);
    ASSERT_EQ(LocalizationModule::ksZHWDelete2(), QStringLiteral("Supprimer"));
    ZembroltHelpWindow& w = open();
    w.TabPanel1.SetValue(2);
    QCoreApplication::processEvents();
    const QImage cap = w.deleteKeyCanvas.grab().toImage();
    // The legend's ink (near black; the cap's own border is a lighter grey) stops short of
    // the cap's right edge.
    for (int x = cap.width() - 3; x < cap.width(); ++x)
        for (int y = 0; y < cap.height(); ++y) {
            const QColor c(cap.pixel(x, y));
            EXPECT_FALSE(c.red() < 50 && c.green() < 50 && c.blue() < 50) << x << "," << y;
        }
}

// Pictures for a person to look at, in the environment's language: written only when
// ZB_SCREENSHOT_DIR names a folder.
TEST(ZembroltHelpScreenshots, EveryPageInEnglishFrenchAndGerman)
{
    const QString dir = qEnvironmentVariable("ZB_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "ZB_SCREENSHOT_DIR not set";
    platform::Implicit<ZBWindow>().show();
    for (const char* lang : {"en", "fr", "de"}) {
        const auto translation = qstrcmp(lang, "en") == 0 ? nullptr : textstest::ProgramLanguage(lang);
        ZembroltHelpWindow& w = ZembroltHelpWindow::Instance();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Zembrolt Help")) << lang;
        for (int page = 0; page < 4; ++page) {
            w.TabPanel1.SetValue(page);
            QCoreApplication::processEvents();
            EXPECT_TRUE(w.grab().save(QDir(dir).filePath(QStringLiteral("help-%1-%2.png").arg(lang).arg(page))));
        }
        platform::Keyboard::OverrideHeldModifiers([] { return Qt::ControlModifier; });
        for (int page = 0; page < 3; ++page) {
            w.TabPanel1.SetValue(page);
            w.ControlHelpTimer.Action();
            QCoreApplication::processEvents();
            EXPECT_TRUE(w.grab().save(QDir(dir).filePath(QStringLiteral("help-%1-control-%2.png").arg(lang).arg(page))));
        }
        platform::Keyboard::OverrideHeldModifiers({});
        w.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
