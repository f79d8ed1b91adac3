/*
 * Drives canvases and their borderless window with mouse events, and the window alone with shows
 * and closes, then checks which handlers ran and in what order. The canvas handlers and the
 * window's event overrides write to one log, so a test can compare the whole sequence across both.
 * Most presses enter through the native window handle, which picks the target under the point; one
 * test sends events straight to a canvas to control the buttons held.
 */
#include "platform/BorderlessWindow.h"
#include "platform/Canvas.h"
#include "platform/RuntimeException.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

namespace {

class Window : public platform::BorderlessWindow {
public:
    QStringList log;
    bool takeDrag = false;
    // Runs after the open has been counted and logged, so hiding, showing or throwing in it does
    // not lose that record.
    std::function<void()> onOpen;
    int opens = 0;
    int closes = 0;

protected:
    bool Event_MouseDown(int x, int y) override
    {
        log << QStringLiteral("window down %1,%2").arg(x).arg(y);
        return takeDrag;
    }
    void Event_MouseDrag(int x, int y) override { log << QStringLiteral("window drag %1,%2").arg(x).arg(y); }
    void Event_ContextualClick(const QPoint&) override { log << QStringLiteral("window contextual"); }
    void Event_Open() override
    {
        ++opens;
        log << QStringLiteral("open visible=%1").arg(isVisible());
        if (onOpen) onOpen();
    }
    void Event_Close() override { ++closes; }
};

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setGeometry(100, 100, 200, 100);
        // Covers x 10 to 69 and y 10 to 49 of the window, and handlers get canvas coordinates: a
        // press at window 20,20 is logged as 10,10.
        lower.setGeometry(10, 10, 60, 40);
        upper.setGeometry(40, 20, 60, 40);   // overlaps the lower one from x 40 to 69
        lower.SetMouseHandlers({[this](int x, int y) {
                                    contextual << platform::Canvas::IsContextualClick();
                                    log() << QStringLiteral("down %1,%2").arg(x).arg(y);
                                    // Read at the time of the press, so a test can change the
                                    // answer between presses.
                                    return take;
                                },
                                [this](int x, int y) { log() << QStringLiteral("drag %1,%2").arg(x).arg(y); },
                                [this](int x, int y) { log() << QStringLiteral("up %1,%2").arg(x).arg(y); },
                                {}, {}, {}, {}});
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Showing the window has already logged its open; clearing leaves only what the test
        // itself causes.
        window.log.clear();
    }
    QStringList& log() { return window.log; }
    // Through the window system, so that the press goes to the control under the point.
    void press(QPoint at, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {})
    {
        QTest::mousePress(window.windowHandle(), b, m, at);
    }
    void release(QPoint at, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {})
    {
        QTest::mouseRelease(window.windowHandle(), b, m, at);
    }

    Window window;
    // Both canvases are declared after the window, so they are destroyed before it. In the other
    // order the parent would try to delete children that are members of this fixture.
    platform::Canvas lower{&window};
    platform::Canvas upper{&window};   // no handlers: the mouse goes through it
    bool take = false;
    QList<bool> contextual;
};

TEST_F(CanvasTest, APressNotTakenGoesNowhereAndATakenOneIsFollowedToItsRelease)
{
    press({20, 20});
    QTest::mouseMove(window.windowHandle(), {25, 22});
    release({25, 22});
    EXPECT_EQ(log(), QStringList{"down 10,10"}) << "neither drag nor up, and the window never saw the press";

    log().clear();
    take = true;
    press({20, 20});
    QTest::mouseMove(window.windowHandle(), {25, 22});
    release({25, 22});
    // The pointer at window 25,22 less the canvas origin 10,10 gives 15,12.
    EXPECT_EQ(log(), (QStringList{"down 10,10", "drag 15,12", "up 15,12"}));
}

TEST_F(CanvasTest, APressWhoseReleaseAPopUpTookStartsAfreshButASecondButtonIsIgnored)
{
    take = true;
    // Sent directly to the canvas so that the button pressed and the set of buttons held can be
    // chosen separately, which is how the two cases below differ.
    const auto pressWith = [this](Qt::MouseButton b, Qt::MouseButtons held, Qt::KeyboardModifiers m = {}) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), lower.mapToGlobal(QPointF(5, 5)), b, held, m);
        QApplication::sendEvent(&lower, &e);
    };
    pressWith(Qt::LeftButton, Qt::LeftButton);
    // A modal menu took the release; the next press comes with only its own button held.
    pressWith(Qt::LeftButton, Qt::LeftButton, Qt::AltModifier);
    EXPECT_EQ(log(), (QStringList{"down 5,5", "down 5,5"}));
    // The left button is still in the held set, so this counts as a second button during the same
    // press and adds nothing to the log.
    pressWith(Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(log().size(), 2);
    // The second press carried Alt, so a modifier left over from it would show here.
    EXPECT_EQ(platform::Canvas::EventModifiers(), Qt::NoModifier) << "only while the press is handled";
}

// A handler that runs the event loop (Qt's sound output does, as it lets go of a stream) may
// let the press's release in before it returns: the release still ends the press, after the
// press, and the pointer's moves and leaving reach the canvas again.
TEST_F(CanvasTest, APressLetGoWhileItsHandlerRunsIsReleasedAndThePointerFollowedAgain)
{
    platform::Canvas button{&window};
    button.setGeometry(120, 10, 40, 40);
    button.SetMouseHandlers({[&](int, int) {
                                 log() << QStringLiteral("down");
                                 // The release arrives inside the press handler. It must be
                                 // reported only after the handler returns, so "handled" comes
                                 // before "up"; 135,25 less the origin 120,10 gives 15,15.
                                 release({135, 25});
                                 log() << QStringLiteral("handled");
                                 return true;
                             },
                             [&](int, int) { log() << QStringLiteral("drag"); },
                             [&](int x, int y) { log() << QStringLiteral("up %1,%2").arg(x).arg(y); },
                             [&](int, int) { log() << QStringLiteral("move"); },
                             {},
                             [&] { log() << QStringLiteral("exit"); },
                             {}});
    // A child added to a window that is already visible stays hidden until it is shown.
    button.show();
    QTest::mouseMove(window.windowHandle(), {125, 15});
    QTest::mouseMove(window.windowHandle(), {130, 20});
    log().clear();
    press({130, 20});
    EXPECT_EQ(log(), (QStringList{"down", "handled", "up 15,15"}));
    log().clear();
    // 180,80 is outside the button, which ends at 159,49, and gives the exit; 140,30 is inside it
    // again and gives the move.
    QTest::mouseMove(window.windowHandle(), {180, 80});
    QTest::mouseMove(window.windowHandle(), {140, 30});
    EXPECT_EQ(log(), (QStringList{"exit", "move"}));
}

TEST_F(CanvasTest, ACanvasWithoutHandlersLetsTheMouseThrough)
{
    EXPECT_FALSE(upper.TakesMouse());
    EXPECT_TRUE(lower.TakesMouse());
    press({50, 30});   // inside both; the upper one lies above
    release({50, 30});
    EXPECT_EQ(log().value(0), "down 40,20");
}

TEST_F(CanvasTest, RightAndControlClicksAreContextualAndAnUnclaimedOneReachesTheWindow)
{
    press({20, 20}, Qt::RightButton);
    release({20, 20}, Qt::RightButton);
    press({20, 20}, Qt::LeftButton, Qt::ControlModifier);
    release({20, 20}, Qt::LeftButton, Qt::ControlModifier);
    press({20, 20});
    release({20, 20});
    EXPECT_EQ(contextual, (QList<bool>{true, true, false}));
    // The handler returns false here, so both contextual presses pass on to the window, while the
    // plain one does not.
    EXPECT_EQ(log().count("window contextual"), 2) << log().join(" | ").toStdString();
    EXPECT_FALSE(platform::Canvas::IsContextualClick()) << "only while the press is handled";
}

TEST_F(CanvasTest, TheWindowDragsFromAPressItTakes)
{
    // 150,50 lies clear of both canvases, so the window itself gets the press.
    window.takeDrag = true;
    press({150, 50});
    QTest::mouseMove(window.windowHandle(), {160, 60});
    release({160, 60});
    window.takeDrag = false;
    press({150, 50}, Qt::RightButton);
    release({150, 50}, Qt::RightButton);
    // The right press is offered to Event_MouseDown first, and becomes a contextual click once
    // that returns false.
    EXPECT_EQ(log(), (QStringList{"window down 150,50", "window drag 160,60", "window down 150,50", "window contextual"}));
}

TEST(BorderlessWindow, OpensOnceBeforeItIsMappedAndItsOwnShowsDoNotReopen)
{
    Window w;
    // The nested show runs while the first open is still in progress and must not start another.
    w.onOpen = [&w] {
        w.hide();
        w.show();
        w.hide();
    };
    w.show();
    w.hide();
    w.show();
    EXPECT_EQ(w.opens, 1);
    EXPECT_EQ(w.log.value(0), "open visible=0");
    EXPECT_TRUE(w.isVisible());
}

TEST(BorderlessWindow, AFailureInOpenReachesTheCallerOfShow)
{
    Window w;
    w.onOpen = [] { throw platform::QuitSignal(); };
    EXPECT_THROW(w.show(), platform::QuitSignal);
    // The exception leaves show() before the window appears, so a failed open leaves nothing on
    // screen.
    EXPECT_FALSE(w.isVisible());
}

TEST(BorderlessWindow, TheWindowManagersCloseHidesAndTheProgramsCloseCloses)
{
    Window w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.windowHandle()->close();   // as the window manager asks
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.closes, 0);
    w.close();
    EXPECT_EQ(w.closes, 0) << "an ordinary close is a request too";
    w.show();
    w.Close();
    EXPECT_EQ(w.closes, 1);
    w.Close();
    EXPECT_EQ(w.closes, 1) << "a closed window closes once";
    w.show();
    // The first show opened it and Close ended that opening, so this show counts as the second.
    // The show in between followed a mere hide and did not count.
    EXPECT_EQ(w.opens, 2) << "shown again, it opens again";
}

}  // namespace
