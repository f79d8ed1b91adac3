/*
 * Sends key presses to the recorder window and checks which command each one starts, which button
 * it draws pressed and whether the click timer is armed to release that button. The keyboard layer
 * remembers keys as held until their release arrives, so the helpers send the releases as well, or
 * one case would change the next. A hook in the window notes the commands in a list, which the
 * tests compare with what they expect. Further tests cover keys typed into the title field, the
 * loss of focus and a key recognised by its place on the keyboard.
 */
#include "Controls.h"

#include "platform/Keyboard.h"
#include "recording/RecordingModule.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

using namespace recorderfix;

namespace {

// A key by its Qt code and its X11 key code, as a real keyboard reports it.
struct K {
    int key;
    // Tells apart keys that share a Qt code: both Ctrl keys are Qt::Key_Control, but the left one
    // is 37 and the right one 105.
    quint32 scan;
};
const K Space{Qt::Key_Space, 65}, Left{Qt::Key_Left, 113}, Right{Qt::Key_Right, 114}, Return{Qt::Key_Return, 36},
    Enter{Qt::Key_Enter, 104}, Up{Qt::Key_Up, 111}, Down{Qt::Key_Down, 116}, Backspace{Qt::Key_Backspace, 22},
    Delete{Qt::Key_Delete, 119}, C{Qt::Key_C, 54}, M{Qt::Key_M, 58}, B{Qt::Key_B, 56}, T{Qt::Key_T, 28},
    I{Qt::Key_I, 31}, At{Qt::Key_At, 11}, Slash{Qt::Key_Slash, 61}, CtrlL{Qt::Key_Control, 37},
    CtrlR{Qt::Key_Control, 105}, ShiftL{Qt::Key_Shift, 50}, W{Qt::Key_W, 25}, P{Qt::Key_P, 33}, Q{Qt::Key_Q, 24};

class Keys : public Controls {
protected:
    void SetUp() override
    {
        Controls::SetUp();
        open("ZA2");
        // Set after the window is open, so this hook sees nothing of the opening. It adds the
        // arrow flag as it stands at the moment of the call, which is how Up and Down differ
        // although both call channelIncrement.
        w().CallHook = [this](const QString& op) {
            calls << op + (GlobalModule::DownArrow ? " down" : "");
            return true;
        };
        RecordingModule::MessagesInChannel.Redim(22);
        GlobalModule::Channel = 1;
        // Three messages with the second current is a state in which playing, rewinding and
        // deleting are possible; 0 and 4 are then the nearest invalid numbers.
        RecordingModule::MessagesInChannel[1] = 3;
        RecordingModule::RecordingNumber = 2;
    }
    // The event carries the modifiers set through modifiersHeld(), not ones worked out from the
    // keys, so a test that presses Ctrl must declare it too. Without a target the event goes to
    // the window itself, whatever has the focus.
    void send(QEvent::Type type, const K& k, QObject* to = nullptr)
    {
        QKeyEvent e(type, k.key, modifiers, k.scan, 0, 0);
        QApplication::sendEvent(to ? to : &w(), &e);
    }
    // Holds every key but the last, then presses the last: what that press does is noted.
    void chord(std::initializer_list<K> keys)
    {
        const std::vector<K> all(keys);
        for (size_t i = 0; i + 1 < all.size(); ++i) send(QEvent::KeyPress, all[i]);
        calls.clear();
        send(QEvent::KeyPress, all.back());
        // Let go in reverse order, the last key first, so that nothing is still held when the next
        // chord starts.
        for (auto it = all.rbegin(); it != all.rend(); ++it) send(QEvent::KeyRelease, *it);
    }
    // Modifiers are given in two places, in the events and in the keyboard layer's own query. Both
    // are set together so that the code under test gets the same answer whichever it asks.
    void modifiersHeld(Qt::KeyboardModifiers m)
    {
        modifiers = m;
        platform::Keyboard::OverrideHeldModifiers([m] { return m; });
    }
    Qt::KeyboardModifiers modifiers;
};

struct Case {
    const char* name;
    // In the order they are pressed. The last one is under test; those before it are only held.
    std::vector<K> keys;
    Qt::KeyboardModifiers mods;
    std::function<void(ZBWindow&)> state;
    // The commands noted for the last key, in order; empty when the key is refused or unknown.
    QStringList calls;
    // A pointer to a member, so that the table can name a button without a window at hand; null
    // when no button takes part.
    cCanvas ZBWindow::*pressed;   // the button drawn pressed and armed for the click timer
    int component;
};

TEST_F(Keys, TheTableIsReadInOrderFromTheKeysHeld)
{
    const auto recording = [](ZBWindow&) { RecordingModule::RecordingNow = true; };
    const auto playing = [](ZBWindow&) { RecordingModule::PlayingNow = true; };
    const auto slide = [](ZBWindow& r) { r.SlideArea.show(); };
    // Two rows show the reading order. Space with Right held still plays, because Space is looked
    // at first. T while recording opens the titling, but with Space held as well the Space entry
    // matches first, is refused for recording, and T is never reached.
    const Case cases[] = {
        {"Space", {Space}, {}, {}, {"PlayMessage"}, &ZBWindow::PlayButton, 1},
        {"Space recording", {Space}, {}, recording, {}, nullptr, 0},
        {"Space with Right held", {Right, Space}, {}, {}, {"PlayMessage"}, &ZBWindow::PlayButton, 1},
        {"Space held blocks T while recording", {Space, T}, {}, recording, {}, nullptr, 0},
        {"Left", {Left}, {}, {}, {"RewindMessage"}, &ZBWindow::RewindButton, 2},
        {"Right", {Right}, {}, {}, {"ForwardMessage"}, &ZBWindow::ForwardButton, 3},
        {"Left recording", {Left}, {}, recording, {}, nullptr, 0},
        {"Return", {Return}, {}, {}, {"RecordMessage"}, &ZBWindow::RecordButton, 4},
        {"Return playing", {Return}, {}, playing, {}, nullptr, 0},
        {"keypad Enter", {Enter}, {}, {}, {}, nullptr, 0},
        {"Up", {Up}, {}, {}, {"channelIncrement"}, &ZBWindow::ChannelButton, 5},
        {"Down", {Down}, {}, {}, {"channelIncrement down"}, &ZBWindow::ChannelButton, 5},
        {"Up recording", {Up}, {}, recording, {}, nullptr, 0},
        {"Ctrl Backspace", {CtrlL, Backspace}, Qt::ControlModifier, {}, {"DeleteWindow"}, nullptr, 0},
        {"Ctrl Backspace slide bar", {CtrlL, Backspace}, Qt::ControlModifier, slide, {}, nullptr, 0},
        {"Ctrl Backspace playing", {CtrlL, Backspace}, Qt::ControlModifier, playing, {}, nullptr, 0},
        {"Backspace", {Backspace}, {}, {}, {"DeleteLastMessage"}, &ZBWindow::DeleteButton, 6},
        {"Backspace no message", {Backspace}, {}, [](ZBWindow&) { RecordingModule::RecordingNumber = 0; }, {}, nullptr, 0},
        {"Backspace beyond", {Backspace}, {}, [](ZBWindow&) { RecordingModule::RecordingNumber = 4; }, {}, nullptr, 0},
        {"Backspace slide bar", {Backspace}, {}, slide, {}, nullptr, 0},
        {"Backspace recording", {Backspace}, {}, recording, {}, nullptr, 0},
        {"forward Delete", {Delete}, {}, {}, {}, nullptr, 0},
        {"B", {B}, {}, {}, {"ToggleSlider On"}, nullptr, 0},
        {"B slide bar", {B}, {}, slide, {"ToggleSlider Off"}, nullptr, 0},
        {"B empty", {B}, {}, [](ZBWindow&) { RecordingModule::MessagesInChannel[1] = 0; }, {}, nullptr, 0},
        {"B recording", {B}, {}, recording, {}, nullptr, 0},
        {"T recording", {T}, {}, recording, {"ToggleMessageTitling"}, nullptr, 0},
        {"I", {I}, {}, {}, {"ToggleSoundControls"}, &ZBWindow::iButton, 9},
        {"I playing", {I}, {}, playing, {}, nullptr, 0},
        {"Ctrl /", {CtrlL, Slash}, Qt::ControlModifier, {}, {"QuickStartWindow"}, nullptr, 0},
        {"right Ctrl /", {CtrlR, Slash}, Qt::ControlModifier, {}, {"QuickStartWindow"}, nullptr, 0},
        {"P recording", {P}, {}, recording, {"PauseRecording"}, nullptr, 0},
        {"P paused",
         {P},
         {},
         [](ZBWindow&) { RecordingModule::RecordingNow = RecordingModule::PausedNow = true; },
         {"RecordMessage"},
         nullptr,
         0},
        {"P idle", {P}, {}, {}, {}, nullptr, 0},
        {"left Ctrl Q", {CtrlL, Q}, Qt::ControlModifier, {}, {"Quit"}, nullptr, 0},
        {"left Ctrl Q recording", {CtrlL, Q}, Qt::ControlModifier, recording, {"StopRecording", "Quit"}, nullptr, 0},
        {"right Ctrl Q", {CtrlR, Q}, Qt::ControlModifier, {}, {}, nullptr, 0},
        {"right Ctrl W", {CtrlR, W}, Qt::ControlModifier, {}, {}, nullptr, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ZBWindow& r = w();
        // One window serves all rows, so everything a row's state or key can change is put back
        // first.
        RecordingModule::RecordingNow = RecordingModule::PausedNow = RecordingModule::PlayingNow = false;
        RecordingModule::MessagesInChannel[1] = 3;
        RecordingModule::RecordingNumber = 2;
        r.SlideArea.hide();
        GlobalModule::theCanvas = nullptr;
        // Switched off so that a timer found running after the key can only have been armed by
        // that key.
        r.ClickTimer.SetMode(platform::Timer::ModeOff);
        // Drawn in look 2 so that the delete row, which expects look 1 below, has a visible change
        // to find.
        r.Blit(r.IndicatorLight, 7, 2);
        if (k.state) k.state(r);
        modifiersHeld(k.mods);
        // The keys are sent one by one; a chord's entry comes from its last key.
        const std::vector<K>& keys = k.keys;
        // The held keys may start commands of their own, as Right does before Space; the list is
        // cleared after them so that only the last press is judged.
        for (size_t i = 0; i + 1 < keys.size(); ++i) send(QEvent::KeyPress, keys[i]);
        calls.clear();
        send(QEvent::KeyPress, keys.back());
        EXPECT_EQ(calls, k.calls);
        if (k.pressed) {
            // Look 3 is the pressed picture. The canvas and component globals tell the timer which
            // button to release.
            EXPECT_TRUE(shows(r.*k.pressed, k.component, 3));
            EXPECT_EQ(GlobalModule::theCanvas, &(r.*k.pressed));
            EXPECT_EQ(GlobalModule::component, k.component);
            EXPECT_EQ(r.ClickTimer.Mode(), platform::Timer::ModeSingle);
            // The timer runs in the event loop, so the test waits for it to fire and bring the
            // button back to look 1.
            EXPECT_TRUE(QTest::qWaitFor([&] { return shows(r.*k.pressed, k.component, 1); }, 5000));
        } else {
            EXPECT_EQ(r.ClickTimer.Mode(), platform::Timer::ModeOff);
        }
        // Component 6 is the delete button, and its key also sets the indicator light back from
        // look 2 to look 1.
        if (k.component == 6) {
            EXPECT_TRUE(shows(r.IndicatorLight, 7, 1));
        }
        for (auto it = keys.rbegin(); it != keys.rend(); ++it) send(QEvent::KeyRelease, *it);
        // If the key were still held, the next row would be read together with it.
        EXPECT_FALSE(platform::Keyboard::KeyHeld(keys.back().key));
    }
}

TEST_F(Keys, TheDisplayKeysFlipTheirViews)
{
    GlobalModule::ChannelName[1] = "Home";
    // The starting value is read rather than assumed, and the expected text follows from it: from
    // 1 the first C gives 0 and "Channel 1", from 0 it gives 1 and "Home".
    const int naming = GlobalModule::ChannelNaming;
    chord({C});
    EXPECT_EQ(GlobalModule::ChannelNaming, naming == 1 ? 0 : 1);
    EXPECT_EQ(w().ChannelCanvas.CachedText, naming == 1 ? "Channel 1" : "Home");
    chord({C});
    EXPECT_EQ(GlobalModule::ChannelNaming, naming);
    chord({M});
    EXPECT_EQ(GlobalModule::MessageDateTime, 1);
    chord({M});
    EXPECT_EQ(GlobalModule::MessageDateTime, 0);
}

TEST_F(Keys, PlayingOrRecordingLeavesTheButtonToTheEngine)
{
    // The stand-in engine starts playing or recording: no release is armed.
    w().CallHook = [](const QString& op) {
        // Raising the flag inside the hook makes the window find playback already running when the
        // command returns, which is the case that must not arm the timer.
        if (op == "PlayMessage") RecordingModule::PlayingNow = true;
        if (op == "RecordMessage") RecordingModule::RecordingNow = true;
        return true;
    };
    chord({Space});
    EXPECT_EQ(w().ClickTimer.Mode(), platform::Timer::ModeOff);
    // With no release armed, the button stays in its pressed look for as long as playback lasts.
    EXPECT_TRUE(shows(w().PlayButton, 1, 3));
    // Return is refused while a message plays, so the flag has to drop before the record key can
    // be tried.
    RecordingModule::PlayingNow = false;
    chord({Return});
    EXPECT_EQ(w().ClickTimer.Mode(), platform::Timer::ModeOff);
    // Space with the title field open arms nothing either.
    RecordingModule::RecordingNow = false;
    w().CallHook = [](const QString&) { return true; };
    // This hook starts nothing, so the open title field is the only reason left for the timer to
    // stay off.
    w().MessageTitleField.show();
    chord({Space});
    EXPECT_EQ(w().ClickTimer.Mode(), platform::Timer::ModeOff);
}

TEST_F(Keys, LeftCtrlWHidesTheRecorder)
{
    modifiersHeld(Qt::ControlModifier);
    chord({CtrlL, W});
    EXPECT_FALSE(w().isVisible());
    // Hiding must also clear this flag, since other code, such as the switch between the inactive
    // and active looks, goes by it.
    EXPECT_FALSE(GlobalModule::ZBWindowOpen);
}

TEST_F(Keys, ShiftTwoOpensTheProductSiteByTheKeysPlace)
{
    // A small script named xdg-open is placed ahead of the real one on the path, so the request is
    // caught in a file and no browser starts.
    const QString bin = zbtest::home() + "/bin";
    QDir().mkpath(bin);
    const QString argsFile = zbtest::home() + "/xdg-open-args";
    QFile script(bin + "/xdg-open");
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QString("#!/bin/sh\necho \"$@\" > '%1'\n").arg(argsFile).toUtf8());
    script.close();
    // A script without the execute permission would be passed over in the path search.
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The variable belongs to the whole process, so the old value is kept and put back at the end
    // of the test.
    qputenv("PATH", bin.toUtf8() + ":" + path);
    modifiersHeld(Qt::ShiftModifier);
    // Shift makes the 2 key "@" on this layout and '"' on others: the key counts, not the character.
    chord({ShiftL, K{Qt::Key_QuoteDbl, 11}});
    EXPECT_TRUE(shows(w().iButton, 9, 3));
    EXPECT_EQ(GlobalModule::theCanvas, &w().iButton);
    QString said;
    // The script runs as a separate process, and the shell creates the file before echo writes to
    // it. The test therefore waits for text, not just for the file.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QFile args(argsFile);
            said = args.open(QIODevice::ReadOnly) ? QString::fromUtf8(args.readAll()).trimmed() : QString();
            return !said.isEmpty();
        },
        5000));
    EXPECT_EQ(said, "https://" + GlobalModule::ProductURL);
    qputenv("PATH", path);
    // The link is opened without passing through the hook, so no command is noted.
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(Keys, KeysTypedIntoTheTitleFieldNeverReachTheTable)
{
    w().MessageTitleField.show();
    w().MessageTitleField.SetFocus();
    QWidget* editor = w().MessageTitleField.findChild<QLineEdit*>();
    // This has to stop the test: with a null target, send() would deliver the keys to the window
    // and test something else.
    ASSERT_NE(editor, nullptr);
    // Each of these starts a command when the window gets it in this state or another, so an empty
    // list shows that the field kept it.
    for (const K& k : {Return, Space, T, Backspace}) {
        calls.clear();
        send(QEvent::KeyPress, k, editor);
        send(QEvent::KeyRelease, k, editor);
        EXPECT_TRUE(calls.isEmpty()) << k.key;
    }
    w().MessageTitleField.hide();
    w().setFocus();
    // With the field hidden and the focus back on the window, the same T works again.
    chord({T});
    EXPECT_EQ(calls, QStringList{"ToggleMessageTitling"});
}

TEST_F(Keys, HeldKeysAreForgottenWhenTheProgramLosesFocus)
{
    send(QEvent::KeyPress, Right);
    ASSERT_TRUE(platform::Keyboard::KeyHeld(Qt::Key_Right));
    // A release that happens while another program has the focus never arrives here, so the
    // keyboard layer must drop its held keys on this event.
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QApplication::sendEvent(qApp, &deactivate);
    EXPECT_FALSE(platform::Keyboard::KeyHeld(Qt::Key_Right));
    // An auto-repeated release does not let go of the key.
    send(QEvent::KeyPress, Left);
    // The last argument marks the release as auto-repeat. X11 sends such release and press pairs
    // while a key is down, so this one must not count as letting go.
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Left, {}, 113, 0, 0, QString(), true);
    QApplication::sendEvent(&w(), &repeat);
    EXPECT_TRUE(platform::Keyboard::KeyHeld(Qt::Key_Left));
    EXPECT_TRUE(platform::Keyboard::PlaceHeld(platform::Keyboard::Place::MainReturn) == false);
}

}  // namespace
