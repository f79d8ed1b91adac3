// Message and channel stepping: the one place where the recorder changes its current message
// by stepping, for its buttons and keys, the menus, the tray menu and continuous play.

#include "recorder/window/ZBWindow.h"

#include "core/GlobalModule.h"
#include "platform/Canvas.h"
#include "platform/Keyboard.h"
#include "platform/MovieFile.h"
#include "platform/Sound.h"
#include "recording/RecordingModule.h"

namespace {

void sound(const char* name) { platform::Sound::Project(QLatin1String(name)).Play(); }

// Control as the user holds it now: for a mouse or key event it is the state that came
// with the event, for menu, tray and timer calls the state of the keyboard.
bool controlHeld() { return platform::Keyboard::ControlHeld(); }
// True only inside the handler of a contextual click.
bool contextualClick() { return platform::Canvas::IsContextualClick(); }

}  // namespace

void ZBWindow::closeOverlays()
{
    if (!SlideArea.isHidden()) ToggleSlider(QStringLiteral("Off"));
    else if (!VolumeButton.isHidden()) ToggleSoundControls();
    else if (!MessageTitleField.isHidden()) dropTitling();
    if (MessageCanvas.isHidden()) MessageCanvas.show();
}

// The current message's movie into the player, which stays as it was when there is none.
void ZBWindow::loadCurrentIntoPlayer()
{
    using RecordingModule::ActiveRecordingFile;
    if (ActiveRecordingFile.IsNil()) return;
    ZBQTPlayer.SetMovie(platform::MovieFile::Open(ActiveRecordingFile.NativePath()));
}

void ZBWindow::makeSteppedCurrent(int emptySlotMessage)
{
    namespace rm = RecordingModule;
    const QString name = rm::RecordingsArray(GlobalModule::Channel, rm::RecordingNumber, 1);
    if (name.isEmpty()) {
        platform::Sound::Beep();
        GlobalModule::ZBMsg(emptySlotMessage, name);
        rm::ResetRecordingNumber();
        return;
    }
    rm::CommitPendingVolume();
    rm::ActivateRecording();
    // Handing the player the next movie raises no Stop event, so a message that plays
    // is still known to play here and the next one starts at once.
    loadCurrentIntoPlayer();
    UpdateCounters();
    if (rm::PlayingNow) GlobalModule::KeepPlaying = true;
    if (GlobalModule::KeepPlaying) {
        rm::PlayMessage();
        if (!rm::ControlsContinuousPlay) GlobalModule::KeepPlaying = false;
        // The new message could not be played: the player is idle, and says so.
        if (rm::PlayingNow && !ZBQTPlayer.IsPlaying()) ZBQTPlayer_Stop();
    } else {
        sound("High");
    }
}

void ZBWindow::ForwardMessage()
{
    namespace rm = RecordingModule;
    if (rm::RecordingNow) return;
    try {
        closeOverlays();
        const int count = rm::MessagesInChannel[GlobalModule::Channel];
        if (!GlobalModule::KeepPlaying) {
            if (controlHeld() && count >= 1) rm::RecordingNumber = count - 1;
            else if (contextualClick() && rm::RecordingNumber < count - 1) rm::RecordingNumber = count - 1;
        }
        if (rm::RecordingNumber < count) {
            ++rm::RecordingNumber;
            makeSteppedCurrent(138);
        } else {
            sound("Low");
        }
    } catch (const platform::RuntimeException& e) {
        GlobalModule::ZBMsg(139, e);
        rm::ReLoadRecordings();
        UpdateCounters();
    }
}

void ZBWindow::RewindMessage()
{
    namespace rm = RecordingModule;
    if (rm::RecordingNow) return;
    try {
        closeOverlays();
        const int count = rm::MessagesInChannel[GlobalModule::Channel];
        if (controlHeld() && count >= 1) rm::RecordingNumber = 2;
        else if (contextualClick() && rm::RecordingNumber > 2) rm::RecordingNumber = 2;
        if (rm::RecordingNumber < 2) {
            sound("Low");
        } else {
            --rm::RecordingNumber;
            makeSteppedCurrent(140);
        }
    } catch (const platform::RuntimeException& e) {
        GlobalModule::ZBMsg(141, e);
        rm::ReLoadRecordings();
        UpdateCounters();
    }
}

void ZBWindow::channelIncrement() { stepChannel(controlHeld() || contextualClick() || GlobalModule::DownArrow); }

void ZBWindow::channelDecrement() { stepChannel(true); }

void ZBWindow::stepChannel(bool down)
{
    namespace rm = RecordingModule;
    if (rm::RecordingNow) return;
    try {
        sound("High");
        if (rm::PlayingNow) {
            ZBQTPlayer.Stop();
            // A channel step never starts playback: the Stop event arms no continuation.
            KeepPlayingTimer.SetMode(platform::Timer::ModeOff);
            GlobalModule::KeepPlaying = false;
            ZBQTPlayer.SetMovie(nullptr);
        }
        const int top = GlobalModule::MaxChannel;
        int& ch = GlobalModule::Channel;
        if (down) ch = ch > 1 ? ch - 1 : top;
        else ch = ch < top ? ch + 1 : 1;

        rm::CommitPendingVolume();
        if (rm::MessagesInChannel[ch] >= 1) {
            rm::RecordingNumber = 1;
            rm::ActivateRecording();
            loadCurrentIntoPlayer();
        } else {
            rm::RecordingNumber = 0;
            rm::ActiveRecordingFile = platform::FolderItem();
            rm::ReleaseCurrentMovie();
            ZBQTPlayer.SetMovie(nullptr);
        }
        if (!SlideArea.isHidden()) ToggleSlider(QStringLiteral("Off"));
        if (!VolumeButton.isHidden()) ToggleSoundControls();
        UpdateCounters();
        if (!MessageTitleField.isHidden()) dropTitling();
        if (MessageCanvas.isHidden()) MessageCanvas.show();
    } catch (const platform::RuntimeException& e) {
        GlobalModule::ZBMsg(155, e);
    }
}
