/*
 * Moves, presses and releases the mouse over the recorder window's buttons and checks the picture
 * drawn and the command called. A picture is a component number with a state: 0 inactive, 1
 * normal, 2 under the pointer, 3 pressed. Tests open an interface first, then set the shared
 * playing, recording and paused flags directly, and clear calls before the click they judge.
 * Setting a flag draws nothing, so a test that needs a matching picture calls Blit itself. Points
 * come from onMask(), which gives (-1, -1) when a canvas has no such point.
 */
#include "Controls.h"

#include "platform/Keyboard.h"
#include "recording/RecordingModule.h"

#include <QTest>

using namespace recorderfix;

namespace {

// The canvas is a pointer to a member and not to an object, so one table serves each window that
// is opened in turn.
struct Button {
    const char* name;
    cCanvas ZBWindow::*canvas;
    // The number that Blit() and shows() take together with the canvas.
    int component;
    const char* command;     // what a plain press calls
    int releasedState;       // the picture after a release with the pointer still on it
};

// The a button's release reads the flag that Delete, Forward and Rewind share, not its own.
const Button kButtons[] = {
    {"Play", &ZBWindow::PlayButton, 1, "PlayMessage", 2},
    {"Rewind", &ZBWindow::RewindButton, 2, "RewindMessage", 2},
    {"Forward", &ZBWindow::ForwardButton, 3, "ForwardMessage", 2},
    {"Channel", &ZBWindow::ChannelButton, 5, "channelIncrement", 2},
    {"Delete", &ZBWindow::DeleteButton, 6, "DeleteLastMessage", 2},
    {"i", &ZBWindow::iButton, 9, "ToggleSlider On", 2},
    {"a", &ZBWindow::aButton, 10, "OpenAtMenu", 1},
    {"Record", &ZBWindow::RecordButton, 4, "RecordMessage", 2},
};

class Buttons : public Controls {
protected:
    // Picks the canvas out of the current window. The reference ends with that window, so fetch it
    // again after another open().
    cCanvas& c(const Button& b) { return w().*b.canvas; }
};

TEST_F(Buttons, EachButtonFollowsThePointerOverItsMaskAndTheReleaseInEveryInterface)
{
    // A mask may leave no free point on its canvas, and then the off-mask steps are skipped. The
    // count proves at the end that they ran at least once.
    int offMaskCorners = 0;
    for (const char* name : kInterfaces) {
        open(name);
        standIn();
        for (const Button& b : kButtons) {
            SCOPED_TRACE(std::string(name) + " " + b.name);
            cCanvas& canvas = c(b);
            // Starts outside, so that the next move really enters the button.
            moveTo(nowhere());
            const QPoint on = onMask(canvas, true);
            ASSERT_NE(on, QPoint(-1, -1));
            moveTo(on);
            EXPECT_TRUE(shows(canvas, b.component, 2));
            const QPoint off = onMask(canvas, false);
            if (off != QPoint(-1, -1)) {
                ++offMaskCorners;
                moveTo(off);
                EXPECT_TRUE(shows(canvas, b.component, 1));
                moveTo(on);
                EXPECT_TRUE(shows(canvas, b.component, 2));
            }
            calls.clear();
            // A press on a button must not be taken as the start of dragging the window.
            const QPoint origin = w().pos();
            press(on);
            EXPECT_TRUE(shows(canvas, b.component, 3));
            // The command is called on the press, before any release.
            EXPECT_EQ(calls, QStringList{b.command});
            release(on);
            EXPECT_TRUE(shows(canvas, b.component, b.releasedState));
            EXPECT_EQ(w().pos(), origin);
            moveTo(nowhere());
            EXPECT_TRUE(shows(canvas, b.component, 1));
            // With this flag left set, the next press on the a button would clear it instead of
            // calling OpenAtMenu.
            w().AtMenuOpen = false;
        }
        // Ends this interface's window before the next one is opened; the canvas references taken
        // above are invalid from here on.
        delete &w();
    }
    EXPECT_GT(offMaskCorners, 0);
}

// Holds one flag at a time while a button is pressed that must refuse. A refused press leaves
// picture, calls and window position as they were.
TEST_F(Buttons, RefusedPressesDrawNothingCallNothingAndDragNothing)
{
    open("Rodaz");
    bool& recording = RecordingModule::RecordingNow;
    bool& playing = RecordingModule::PlayingNow;
    const struct {
        const char* name;
        cCanvas ZBWindow::*canvas;
        int component;
        // The flag that makes the button refuse. It is null where the mouse button alone is the
        // reason.
        bool* busy;
        Qt::MouseButton button;
    } cases[] = {
        {"Play while recording", &ZBWindow::PlayButton, 1, &recording, Qt::LeftButton},
        {"Record while playing", &ZBWindow::RecordButton, 4, &playing, Qt::LeftButton},
        {"Rewind while recording", &ZBWindow::RewindButton, 2, &recording, Qt::LeftButton},
        {"Forward while recording", &ZBWindow::ForwardButton, 3, &recording, Qt::LeftButton},
        {"Channel while recording", &ZBWindow::ChannelButton, 5, &recording, Qt::LeftButton},
        {"Delete while recording", &ZBWindow::DeleteButton, 6, &recording, Qt::LeftButton},
        {"Delete while playing", &ZBWindow::DeleteButton, 6, &playing, Qt::LeftButton},
        {"a while recording", &ZBWindow::aButton, 10, &recording, Qt::LeftButton},
        {"a right-clicked", &ZBWindow::aButton, 10, nullptr, Qt::RightButton},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        cCanvas& canvas = w().*k.canvas;
        const QPoint on = onMask(canvas, true);
        if (k.busy) *k.busy = true;
        // Draws the normal picture first, so that anything the press draws can be told from it.
        w().Blit(canvas, k.component, 1);
        calls.clear();
        const QPoint origin = w().pos();
        press(on, k.button);
        // A press the button does not take could reach the window and drag it. The move of 30
        // pixels each way with the button held would make that visible in the position.
        QTest::mouseMove(w().windowHandle(), on + QPoint(30, 30));
        release(on + QPoint(30, 30), k.button);
        EXPECT_TRUE(shows(canvas, k.component, 1));
        EXPECT_TRUE(calls.isEmpty()) << calls.join(",").toStdString();
        EXPECT_EQ(w().pos(), origin);
        // Cleared before the pointer leaves, so the move away is handled as idle and the next case
        // starts from a normal state.
        if (k.busy) *k.busy = false;
        moveTo(nowhere());
    }
    // Off their masks Play, Record and Delete take no press.
    for (const Button& b : kButtons) {
        // Keeps components 1, 4 and 6, the three buttons that ignore presses beside their mask.
        if (b.component != 1 && b.component != 4 && b.component != 6) continue;
        const QPoint off = onMask(w().*b.canvas, false);
        if (off == QPoint(-1, -1)) continue;
        calls.clear();
        press(off);
        release(off);
        EXPECT_TRUE(calls.isEmpty()) << b.name;
        // Rules out just the pressed picture, since the pointer's position may decide between the
        // others.
        EXPECT_FALSE(shows(w().*b.canvas, b.component, 3)) << b.name;
    }
}

// While Deactivated is set, entering and leaving must not repaint a button. The first half uses
// Play and Rewind, the second the a button, whose own flags are still cleared.
TEST_F(Buttons, InTheInactiveLookThePointerChangesNothingButTheAButtonsFlags)
{
    open("ZA2");
    const QPoint play = onMask(w().PlayButton, true);
    const QPoint a = onMask(w().aButton, true);
    moveTo(play);
    ASSERT_TRUE(w().MouseInPB);
    GlobalModule::Deactivated = true;
    // Draws the inactive picture by hand, since setting the flag does not repaint.
    w().Blit(w().PlayButton, 1, 0);
    moveTo(nowhere());
    // The leave was ignored, so the flag from before still stands.
    EXPECT_TRUE(w().MouseInPB);
    EXPECT_TRUE(shows(w().PlayButton, 1, 0));
    moveTo(onMask(w().RewindButton, true));
    // Entering is ignored as well: this flag belongs to GlobalModule, unlike the a button's own
    // MouseEnter below.
    EXPECT_FALSE(GlobalModule::MouseEnter);
    moveTo(nowhere());

    GlobalModule::Deactivated = false;
    moveTo(a);
    ASSERT_TRUE(w().aButton.MouseEnter);
    GlobalModule::Deactivated = true;
    w().AtMenuOpen = true;
    w().Blit(w().aButton, 10, 0);
    moveTo(nowhere());
    // Leaving clears both flags of the a button even now, while its picture stays at state 0.
    EXPECT_FALSE(w().aButton.MouseEnter);
    EXPECT_FALSE(w().AtMenuOpen);
    EXPECT_TRUE(shows(w().aButton, 10, 0));
}

// While busy, the pressed picture shows that playing or recording goes on, so pointer moves must
// not replace it. Leaving still clears the hover flag, and coming back does not set it again.
TEST_F(Buttons, PlayAndRecordStayPressedWhilePlayingOrRecording)
{
    open("Plix");
    const struct {
        cCanvas ZBWindow::*canvas;
        int component;
        bool* busy;
        bool ZBWindow::*flag;
    } cases[] = {{&ZBWindow::PlayButton, 1, &RecordingModule::PlayingNow, &ZBWindow::MouseInPB},
                 {&ZBWindow::RecordButton, 4, &RecordingModule::RecordingNow, &ZBWindow::MouseInRB}};
    for (const auto& k : cases) {
        cCanvas& canvas = w().*k.canvas;
        const QPoint on = onMask(canvas, true);
        moveTo(on);
        ASSERT_TRUE(w().*k.flag);
        *k.busy = true;
        // Stands for the picture a real press would have left, as the busy flag was set directly.
        w().Blit(canvas, k.component, 3);
        moveTo(nowhere());
        EXPECT_FALSE(w().*k.flag);
        EXPECT_TRUE(shows(canvas, k.component, 3));
        moveTo(on);
        EXPECT_FALSE(w().*k.flag);
        EXPECT_TRUE(shows(canvas, k.component, 3));
        *k.busy = false;
        // The busy flag is off again by now, so this leave is handled normally before the next
        // case.
        moveTo(nowhere());
    }
}

TEST_F(Buttons, PlaysReleaseCountsOnlyStrictlyInsideAndTheIButtonsOnlyOnItsMask)
{
    open("ZA2");
    cCanvas& play = w().PlayButton;
    const struct {
        // Positions within the canvas. Zero and the full width or height lie on the edge and do
        // not count, while (1, 1) is inside.
        int x, y;
        bool counts;
    } releases[] = {{0, 5, false}, {5, 0, false}, {play.width(), 5, false}, {5, play.height(), false}, {1, 1, true}};
    for (const auto& r : releases) {
        w().Blit(play, 1, 3);
        // The handler is called directly with no pointer over the button, so a release that counts
        // draws state 1 and not 2.
        w().PlayButton_MouseUp(r.x, r.y);
        EXPECT_EQ(shows(play, 1, 1), r.counts) << r.x << "," << r.y;
    }
    const QPoint off = onMask(w().iButton, false);
    w().Blit(w().iButton, 9, 3);
    if (off != QPoint(-1, -1)) {
        // onMask() gives window coordinates, but the handler expects those of the canvas.
        const QPoint local = w().iButton.mapFrom(&w(), off);
        w().iButton_MouseUp(local.x(), local.y());
        EXPECT_TRUE(shows(w().iButton, 9, 3));
    }
    // A position left of the canvas must be turned away too, leaving the pressed picture.
    w().iButton_MouseUp(-1, 3);
    EXPECT_TRUE(shows(w().iButton, 9, 3));
    w().iButton_MouseUp(w().iButton.width() / 2, w().iButton.height() / 2);
    EXPECT_TRUE(shows(w().iButton, 9, 1));
}

// ---- What each press does

TEST_F(Buttons, AltClickOnRecordPausesAndAnyPressResumesOrStops)
{
    open("ZA2");
    const QPoint rec = onMask(w().RecordButton, true);
    // Alt pauses only a recording that is running. When idle or already paused, an Alt press calls
    // RecordMessage like a plain one, so that one command serves for starting, resuming and
    // stopping.
    const struct {
        bool recording, paused;
        Qt::KeyboardModifiers mods;
        const char* call;
    } cases[] = {
        {false, false, Qt::AltModifier, "RecordMessage"}, {true, false, Qt::AltModifier, "PauseRecording"},
        {true, true, Qt::AltModifier, "RecordMessage"},   {true, true, {}, "RecordMessage"},
        {true, false, {}, "RecordMessage"},
    };
    for (const auto& k : cases) {
        RecordingModule::RecordingNow = k.recording;
        RecordingModule::PausedNow = k.paused;
        calls.clear();
        click(rec, Qt::LeftButton, k.mods);
        EXPECT_EQ(calls, QStringList{k.call}) << k.recording << k.paused << int(k.mods);
    }
}

TEST_F(Buttons, RecordsReleaseShowsTheWindowAndPutsTheLightBackWhenIdle)
{
    open("ZA2");
    w().Blit(w().IndicatorLight, 7, 2);
    w().hide();
    // Calling the handler directly allows a release while the window is hidden, which a simulated
    // click could not reach.
    w().RecordButton_MouseUp(3, 3);
    EXPECT_TRUE(w().isVisible());
    EXPECT_TRUE(shows(w().IndicatorLight, 7, 1));
    EXPECT_TRUE(shows(w().RecordButton, 4, 1));
    RecordingModule::RecordingNow = true;
    w().Blit(w().IndicatorLight, 7, 2);
    w().Blit(w().RecordButton, 4, 3);
    w().RecordButton_MouseUp(3, 3);
    // While recording, the release leaves the light and the pressed button alone, because both
    // show the running state.
    EXPECT_TRUE(shows(w().IndicatorLight, 7, 2));
    EXPECT_TRUE(shows(w().RecordButton, 4, 3));
}

TEST_F(Buttons, PlaySetsContinuousPlayFromTheCheckMarkOrTheLiveCtrlKeyAndClearsItWhenStopping)
{
    open("ZA2");
    const QPoint play = onMask(w().PlayButton, true);
    // When starting, either the check mark or Ctrl is enough to set KeepPlaying. When already
    // playing, the press stops and clears it, even with both of them on.
    const struct {
        bool playing, checked, ctrl, before, after;
    } cases[] = {
        {false, false, false, false, false}, {false, true, false, false, true}, {false, false, true, false, true},
        {false, false, false, true, true},   // not cleared on the starting path
        {true, true, true, true, false},
    };
    for (const auto& k : cases) {
        RecordingModule::PlayingNow = k.playing;
        RecordingModule::ControlsContinuousPlay = k.checked;
        GlobalModule::KeepPlaying = k.before;
        const bool ctrl = k.ctrl;
        // Copies ctrl into the function, so it stays valid when it is called after this round of
        // the loop.
        platform::Keyboard::OverrideHeldModifiers([ctrl] { return ctrl ? Qt::ControlModifier : Qt::NoModifier; });
        calls.clear();
        // The click itself carries no modifier: Play asks the keyboard.
        click(play);
        EXPECT_EQ(GlobalModule::KeepPlaying, k.after) << k.playing << k.checked << k.ctrl << k.before;
        // Starting and stopping use the same command; only KeepPlaying tells them apart here.
        EXPECT_EQ(calls, QStringList{"PlayMessage"});
    }
}

// Delete takes a right click, which the a button refuses, and treats it like Ctrl with the left
// button.
TEST_F(Buttons, DeleteAsksForTheDialogOnCtrlOrRightClick)
{
    open("ZA2");
    const QPoint del = onMask(w().DeleteButton, true);
    const struct {
        Qt::MouseButton button;
        Qt::KeyboardModifiers mods;
        const char* call;
    } cases[] = {{Qt::LeftButton, {}, "DeleteLastMessage"},
                 {Qt::LeftButton, Qt::ControlModifier, "DeleteWindow"},
                 {Qt::RightButton, {}, "DeleteWindow"}};
    for (const auto& k : cases) {
        calls.clear();
        // Brings the picture back to normal, so no case begins with what the one before left.
        w().Blit(w().DeleteButton, 6, 1);
        click(del, k.button, k.mods);
        EXPECT_EQ(calls, QStringList{k.call});
    }
}

TEST_F(Buttons, TheIButtonCyclesTitlesAndSavesATitleBeingTyped)
{
    open("ZA2");
    const QPoint i = onMask(w().iButton, true);
    ZBWindow& r = w();
    // With the slide area or the knobs visible, a plain press calls ToggleSoundControls, otherwise
    // "ToggleSlider On". Ctrl asks for titling, but only with the slide area hidden, nothing
    // playing and AtEnd false; if not, nothing is called.
    const struct {
        bool slide, knobs, ctrl, playing, atEnd;
        const char* call;   // nullptr: none
    } cases[] = {
        {false, false, false, false, false, "ToggleSlider On"},
        {true, false, false, false, false, "ToggleSoundControls"},
        {false, true, false, false, false, "ToggleSoundControls"},
        {false, false, true, false, false, "ToggleMessageTitling"},
        {false, false, true, true, false, nullptr},
        {false, false, true, false, true, nullptr},
        {true, false, true, false, false, nullptr},
    };
    for (const auto& k : cases) {
        r.SlideArea.setVisible(k.slide);
        r.VolumeButton.setVisible(k.knobs);
        RecordingModule::PlayingNow = k.playing;
        RecordingModule::AtEnd = k.atEnd;
        calls.clear();
        click(i, Qt::LeftButton, k.ctrl ? Qt::ControlModifier : Qt::NoModifier);
        EXPECT_EQ(calls, k.call ? QStringList{k.call} : QStringList{}) << k.slide << k.knobs << k.ctrl << k.playing;
        // Holds for the cases without a call too: the press was taken, so the release draws the
        // button as under the pointer.
        EXPECT_TRUE(shows(r.iButton, 9, 2));
    }
    r.SlideArea.hide();
    r.VolumeButton.hide();
    RecordingModule::PlayingNow = false;

    // A title being typed is saved, and the press is not taken: the button stays pressed.
    r.MessageTitleField.SetText("Lunch");
    // A visible title field with the message canvas hidden is how the window looks while a title
    // is typed.
    r.MessageTitleField.show();
    r.MessageCanvas.hide();
    calls.clear();
    click(i);
    EXPECT_EQ(calls, QStringList{"SetMessageTitle"});
    // Saving also swaps the two back, so the message canvas is on view again.
    EXPECT_TRUE(r.MessageTitleField.isHidden());
    EXPECT_FALSE(r.MessageCanvas.isHidden());
    EXPECT_TRUE(shows(r.iButton, 9, 3));

    // While recording the press is taken and does nothing at all.
    moveTo(nowhere());
    // Leaving and coming back replaces the pressed picture from the step above with state 2, which
    // the last check needs as its starting point.
    moveTo(i);
    ASSERT_TRUE(shows(r.iButton, 9, 2));
    RecordingModule::RecordingNow = true;
    calls.clear();
    click(i);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(shows(r.iButton, 9, 2));
}

TEST_F(Buttons, TheAButtonsMenuFlagLetsADismissedMenuBeClosedByTheNextPress)
{
    open("ZA2");
    const QPoint a = onMask(w().aButton, true);
    // The menu opens on the press; its flag, still set, keeps the release from opening it again.
    click(a);
    // One call for the whole click: the press opens the menu and sets the flag, and the release
    // finds it set and just clears it.
    EXPECT_EQ(calls, QStringList{"OpenAtMenu"});
    EXPECT_FALSE(w().AtMenuOpen);
    // A dismissed menu leaves the flag set: the next press clears it instead of opening.
    w().AtMenuOpen = true;
    calls.clear();
    press(a);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(w().AtMenuOpen);
    // The press has cleared the flag, so this release finds it clear and calls OpenAtMenu.
    release(a);
    EXPECT_EQ(calls, QStringList{"OpenAtMenu"});
    // Leaving the button clears it too; playing does not stop the press.
    moveTo(nowhere());
    EXPECT_FALSE(w().AtMenuOpen);
    RecordingModule::PlayingNow = true;
    calls.clear();
    press(a);
    EXPECT_EQ(calls, QStringList{"OpenAtMenu"});
    EXPECT_TRUE(shows(w().aButton, 10, 3));
}

// The timer finds its target through theCanvas and component, which hold one button at a time. A
// second click before it fires replaces the first, whose picture then stays pressed.
TEST_F(Buttons, TheClickTimerPutsBackOnlyTheLastCanvasItWasGiven)
{
    open("ZA2");
    w().Blit(w().ForwardButton, 3, 3);
    GlobalModule::theCanvas = &w().ForwardButton;
    GlobalModule::component = 3;
    // No events are processed between the two starts, so the timer cannot fire for Forward before
    // Rewind takes its place.
    w().ClickTimer.SetMode(platform::Timer::ModeSingle);
    w().Blit(w().RewindButton, 2, 3);
    GlobalModule::theCanvas = &w().RewindButton;
    GlobalModule::component = 2;
    w().ClickTimer.SetMode(platform::Timer::ModeSingle);
    // Waits for the picture itself, for up to five seconds, so the test does not depend on the
    // timer's exact period.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows(w().RewindButton, 2, 1); }, 5000));
    EXPECT_TRUE(shows(w().ForwardButton, 3, 3));
    // A single-shot run switches itself off after firing once.
    EXPECT_EQ(w().ClickTimer.Mode(), platform::Timer::ModeOff);
}

}  // namespace
