// The recorder's movie player: its Play and Stop events, the playback modes, continuous
// play and the position slide bar that follows the player.

#include "recorder/window/ZBWindow.h"

#include "core/GlobalModule.h"
#include "platform/Keyboard.h"
#include "recording/RecordingModule.h"
#include "texts/LocalizationModule.h"

namespace {

bool za2() { return GlobalModule::PreferredInterFace.compare(QLatin1String("ZA2"), Qt::CaseInsensitive) == 0; }

}  // namespace

void ZBWindow::ZBQTPlayer_Open() {}

// The player's Play event: the playing state, the playing pictures and the playback mode.
void ZBWindow::ZBQTPlayer_Play()
{
    RecordingModule::PlayingNow = true;
    Blit(IndicatorLight, 7, 3);
    if (PlayButton.CachedImage != Images(1, 3)) Blit(PlayButton, 1, 3);
    if (za2()) {
        IndicatorLight.CachedText = LocalizationModule::ksPlaying();
        IndicatorLight.ReDraw();
    }
    if (ZBQTPlayer.PlayerType == 1) {
        if (RecordingModule::ToolsPlayFast) {
            ZBQTPlayer.SetRate(1.15);
        } else if (RecordingModule::ToolsPlaySlow) {
            ZBQTPlayer.SetRate(0.85);
        } else if (RecordingModule::ToolsPlayReverse) {
            ZBQTPlayer.SetRate(-1.0);
            ZBQTPlayer.SetPosition(9999);
            ZBQTPlayer.SetPosition(ZBQTPlayer.Position() - 0.25);
        }
        ZBQTPlayer.SetLooping(RecordingModule::ToolsLoop);
    }
    // The program's tone applies to every message it plays; files never carry it.
    ZBQTPlayer.SetTreble(GlobalModule::TrebleValue);
    ZBQTPlayer.SetBass(GlobalModule::BassValue);
    mEQFailed = false;
    if (GlobalModule::DockEQ == 1) EQTimer.SetMode(platform::Timer::ModeMultiple);
    if (!SlideArea.isHidden()) SliderTimer.SetMode(platform::Timer::ModeMultiple);
}

// The player's Stop event: back to idle, a deferred volume written, continuous play.
void ZBWindow::ZBQTPlayer_Stop()
{
    RecordingModule::PlayingNow = false;
    Blit(IndicatorLight, 7, 1);
    Blit(PlayButton, 1, MouseInPB ? 2 : 1);
    if (za2()) {
        IndicatorLight.CachedText.clear();
        IndicatorLight.ReDraw();
    }
    RecordingModule::CommitPendingVolume();
    if (platform::Keyboard::ControlHeld() || platform::Canvas::IsContextualClick()) GlobalModule::KeepPlaying = true;
    if (GlobalModule::KeepPlaying) KeepPlayingTimer.SetMode(platform::Timer::ModeSingle);
    if (EQTimer.Mode() != platform::Timer::ModeOff) EQTimer.SetMode(platform::Timer::ModeOff);
    if (SliderTimer.Mode() != platform::Timer::ModeOff) SliderTimer.SetMode(platform::Timer::ModeOff);
    // The equalizer's last bars do not stay on the tray icon.
    UpdateTrayPicture();
}

void ZBWindow::KeepPlayingTimer_Action()
{
    KeepPlayingTimer.SetMode(platform::Timer::ModeOff);
    ForwardMessage();
}

void ZBWindow::ToggleSlider(const QString& state)
{
    if (state == QLatin1String("On")) {
        // The thumb is drawn from the movie's length, and painting opens no file: the movie
        // is opened before the bar shows. A damaged message is dealt with, and the bar stays
        // closed.
        bool damaged = false;
        RecordingModule::CurrentMovie(&damaged);
        if (damaged) return;
        if (!za2()) VolumeLevelTimer.SetMode(platform::Timer::ModeOff);
        SliderTimer.SetMode(RecordingModule::PlayingNow ? platform::Timer::ModeMultiple : platform::Timer::ModeSingle);
        VolumeMeter.hide();
        SlideArea.show();
        if (!MessageTitleField.isHidden()) RecordingModule::SetMessageTitle(MessageTitleField.Text());
        if (!za2()) MessageCanvas.hide();
        return;
    }
    SliderTimer.SetMode(platform::Timer::ModeOff);
    showVolumeMeter();
    SlideArea.hide();
    if (!za2()) MessageCanvas.setVisible(VolumeButton.isHidden());
}

void ZBWindow::SliderTimer_Action()
{
    if (SlideArea.isHidden()) {
        SliderTimer.SetMode(platform::Timer::ModeOff);
        return;
    }
    SlideArea.Update();
    SlideArea.ReDraw();
}
