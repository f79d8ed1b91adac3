// The recorder window's own keys. Most imitate a click: the button is drawn pressed, its
// command runs, and the click timer draws it back. The table is read from the keys held
// now, not from the key that came: the first entry whose keys are all held decides, even
// when its condition then refuses. A key held down repeats only the stepping entries (the
// arrows); its repeats start, stop, delete, toggle or open nothing.

#include "recorder/window/ZBWindow.h"

#include "core/GlobalModule.h"
#include "help/QuickStartWindow.h"
#include "menus/MenuCalls.h"
#include "platform/Application.h"
#include "platform/Keyboard.h"
#include "platform/Shell.h"
#include "platform/Sound.h"
#include "recording/RecordingModule.h"

namespace {

using platform::Keyboard::KeyHeld;
using platform::Keyboard::Place;
using platform::Keyboard::PlaceHeld;
using RecordingModule::PlayingNow;
using RecordingModule::RecordingNow;

void low() { platform::Sound::Project(QStringLiteral("Low")).Play(); }

// True when at least one of the given modifiers is down; others held beside it do not matter.
bool modifierHeld(Qt::KeyboardModifier m) { return platform::Keyboard::HeldModifiers() & m; }

void press(ZBWindow& w, cCanvas& c, int component) { w.Blit(c, component, 3); }

// Leaves the canvas and component for the click timer, which runs once. GlobalModule holds a
// single such pair, so the last call decides which button the timer is told about.
void armRelease(ZBWindow& w, cCanvas& c, int component)
{
    GlobalModule::theCanvas = &c;
    GlobalModule::component = component;
    w.ClickTimer.SetMode(platform::Timer::ModeSingle);
}

// Runs the operation unless a test stands in for it.
template <class F>
void call(ZBWindow& w, const QString& name, F&& operation)
{
    if (!w.StoodIn(name)) operation();
}

// One step for both Up and Down. The direction is not an argument: the Down branch sets
// GlobalModule::DownArrow around this call. The release is armed before the step runs, where the
// other keys arm it after their command.
void channelStep(ZBWindow& w)
{
    GlobalModule::theCanvas = &w.ChannelButton;
    GlobalModule::component = 5;
    press(w, w.ChannelButton, 5);
    w.ClickTimer.SetMode(platform::Timer::ModeSingle);
    call(w, "channelIncrement", [&] { w.channelIncrement(); });
}

}  // namespace

void ZBWindow::KBShortcuts()
{
    ZBWindow& w = *this;
    // Read before any command runs, so Backspace and B judge by the channel as it was when the key
    // came.
    const int count = RecordingModule::MessagesInChannel[GlobalModule::Channel];
    const bool repeat = EventIsAutoRepeat();

    if (KeyHeld(Qt::Key_Space)) {
        if (RecordingNow || repeat) return;
        press(w, PlayButton, 1);
        call(w, "PlayMessage", RecordingModule::PlayMessage);
        // While a message plays the button stays pressed, and ZBQTPlayer_Stop draws it back. The
        // timer is armed only when playback is not on after the command and no title field is
        // showing.
        if (!PlayingNow && MessageTitleField.isHidden()) armRelease(w, PlayButton, 1);
    } else if (KeyHeld(Qt::Key_Left)) {
        // There is no test of repeat here, so holding the arrow keeps stepping.
        if (RecordingNow) return;
        press(w, RewindButton, 2);
        call(w, "RewindMessage", [&] { RewindMessage(); });
        armRelease(w, RewindButton, 2);
    } else if (KeyHeld(Qt::Key_Right)) {
        if (RecordingNow) return;
        press(w, ForwardButton, 3);
        call(w, "ForwardMessage", [&] { ForwardMessage(); });
        armRelease(w, ForwardButton, 3);
    } else if (PlaceHeld(Place::MainReturn)) {
        // Refused while playing but not while recording: the same key reaches RecordMessage again
        // during a recording.
        if (PlayingNow || repeat) return;
        press(w, RecordButton, 4);
        call(w, "RecordMessage", RecordingModule::RecordMessage);
        // If a recording is running after the command, the button is left pressed.
        if (!RecordingNow) armRelease(w, RecordButton, 4);
    } else if (KeyHeld(Qt::Key_Up)) {
        if (RecordingNow) return;
        channelStep(w);
    } else if (KeyHeld(Qt::Key_Down)) {
        if (RecordingNow) return;
        // Raised only for this one step. Up goes through the same channelStep without touching the
        // flag, so it must be false again before the next key.
        GlobalModule::DownArrow = true;
        channelStep(w);
        GlobalModule::DownArrow = false;
    } else if (modifierHeld(Qt::ControlModifier) && KeyHeld(Qt::Key_Backspace)) {
        // This entry has to stand before plain Backspace, which ignores modifiers; the other way
        // round Control+Backspace would run DeleteLastMessage. A refusal returns, so it does not
        // fall through to that either.
        if (PlayingNow || RecordingNow || repeat) return;
        if (!SlideArea.isHidden()) low();
        else call(w, "DeleteWindow", [] { Menus::Calls().ShowDeleteWindow(); });
    } else if (KeyHeld(Qt::Key_Backspace)) {
        if (PlayingNow || RecordingNow || repeat) return;
        const int n = RecordingModule::RecordingNumber;
        // Message numbers start at 1. With 3 messages, 0 and 4 are refused with the sound; in an
        // empty channel every number is, since n is either below 1 or above 0.
        if (!SlideArea.isHidden() || n < 1 || n > count) {
            low();
            return;
        }
        press(w, DeleteButton, 6);
        call(w, "DeleteLastMessage", [&] { DeleteLastMessage(); });
        armRelease(w, DeleteButton, 6);
        // Puts the light back to picture 1, the one ZBQTPlayer_Stop uses for idle.
        Blit(IndicatorLight, 7, 1);
    } else if (KeyHeld(Qt::Key_C)) {
        if (repeat) return;
        // Any value but 1 turns into 1: 0 and 2 both become 1, and 1 becomes 0.
        GlobalModule::ChannelNaming = GlobalModule::ChannelNaming == 1 ? 0 : 1;
        UpdateCounters();
    } else if (KeyHeld(Qt::Key_M)) {
        if (repeat) return;
        GlobalModule::MessageDateTime = GlobalModule::MessageDateTime == 1 ? 0 : 1;
        UpdateCounters();
    } else if (KeyHeld(Qt::Key_B)) {
        if (RecordingNow || count == 0 || repeat) return;
        // ToggleSlider does not flip by itself: "On" opens the bar and any other text closes it,
        // so the wanted state is worked out here. It is also part of the name a test stands in
        // for, such as "ToggleSlider On".
        const QString state = SlideArea.isHidden() ? QStringLiteral("On") : QStringLiteral("Off");
        call(w, QStringLiteral("ToggleSlider ") + state, [&] { ToggleSlider(state); });
    } else if (KeyHeld(Qt::Key_T)) {
        if (repeat) return;
        // Taken before the call, because the call changes it. The flag below becomes true only if
        // the field was hidden and is now showing; closing it, or an opening that did not happen,
        // leaves false.
        const bool opening = MessageTitleField.isHidden();
        call(w, "ToggleMessageTitling", [&] { ToggleMessageTitling(); });
        mTitleOpenedByKey = opening && !MessageTitleField.isHidden();
    } else if (KeyHeld(Qt::Key_I)) {
        if (RecordingNow || PlayingNow || repeat) return;
        press(w, iButton, 9);
        call(w, "ToggleSoundControls", [&] { ToggleSoundControls(); });
        armRelease(w, iButton, 9);
    } else if (modifierHeld(Qt::ShiftModifier) && PlaceHeld(Place::Digit2)) {
        if (RecordingNow || PlayingNow || repeat) return;
        press(w, iButton, 9);
        platform::Shell::OpenInDefaultApplication(QStringLiteral("https://") + GlobalModule::ProductURL);
        armRelease(w, iButton, 9);
    } else if (modifierHeld(Qt::ControlModifier) && PlaceHeld(Place::Slash)) {
        if (repeat) return;
        call(w, "QuickStartWindow", [] { QuickStartWindow::ShowFromRecorder(); });
    } else if (PlaceHeld(Place::LeftControl) && KeyHeld(Qt::Key_W)) {
        if (repeat) return;
        hide();
        // Nothing in this entry stops a recording. With the flag false, RecordingTimer_Action
        // shows progress in the status title instead of the window's displays.
        GlobalModule::ZBWindowOpen = false;
    } else if (KeyHeld(Qt::Key_P)) {
        if (!RecordingNow || repeat) return;
        // A paused recording still counts as RecordingNow, so P resumes it through RecordMessage,
        // the command that Return uses.
        if (!RecordingModule::PausedNow) call(w, "PauseRecording", RecordingModule::PauseRecording);
        else call(w, "RecordMessage", RecordingModule::RecordMessage);
    } else if (PlaceHeld(Place::LeftControl) && KeyHeld(Qt::Key_Q)) {
        if (repeat) return;
        // The recording is stopped before the program is asked to quit.
        if (RecordingNow) call(w, "StopRecording", RecordingModule::StopRecording);
        call(w, "Quit", [] {
            if (auto* app = platform::Application::Instance()) app->Quit(0);
        });
    }
}
