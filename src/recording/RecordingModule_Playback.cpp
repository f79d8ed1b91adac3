// Playing the current message: the play/stop toggle of the recorder's player. What follows
// from the player starting and stopping is done by its events (ZBWindow::ZBQTPlayer_Play,
// ZBWindow::ZBQTPlayer_Stop).

#include "recording/RecordingModule.h"

#include "core/GlobalModule.h"
#include "platform/MovieFile.h"
#include "platform/MoviePlayer.h"
#include "platform/RuntimeException.h"
#include "platform/Sound.h"
#include "platform/Windows.h"
#include "recorder/window/ZBWindow.h"

namespace RecordingModule {

namespace {
constexpr double ReverseStart = 9999;   // beyond every message's end: the end
constexpr double EndSlack = 0.001;  // seconds before the end that count as the end

// A play that cannot start: for want of the decoder's libraries it names them, as nothing
// will play until they are installed; else Low.
void playsNothing()
{
    if (const QString missing = platform::MoviePlayer::DecoderMissing(); !missing.isEmpty())
        GlobalModule::ZBMsg(72, missing);
    else
        platform::Sound::Project(QStringLiteral("Low")).Play();
}
}

void PlayMessage()
{
    if (RecordingNow) return;
    if (RefuseWhileLoading()) return;
    ZBWindow& w = platform::Implicit<ZBWindow>();
    platform::Guarded(
        [&] {
            const int ch = GlobalModule::Channel;
            if (ch < 1 || ch > 11 || MessagesInChannel[ch] < 1 || ActiveRecordingFile.IsNil()) {
                platform::Sound::Project(QStringLiteral("Low")).Play();
                return;
            }
            platform::MoviePlayer& player = w.ZBQTPlayer;
            // No output, or the output lost while playing: the player has stopped; say so.
            player.OutputFailedEvent = [] { platform::Sound::Project(QStringLiteral("Low")).Play(); };
            if (!PlayingNow || GlobalModule::KeepPlaying) {
                // The first need of a movie the start-up left unopened: a damaged message has
                // been reported and handed to the deletion, and this press ends there.
                bool damaged = false;
                CurrentMovie(&damaged);
                if (damaged) return;
                if (player.PlayerType != 1) player.PlayerType = 1;
                // The player may still hold an earlier message (a new recording, a step made
                // elsewhere): it always plays the current one.
                if (!player.Movie() || player.Movie()->Path() != ActiveRecordingFile.NativePath())
                    player.SetMovie(platform::MovieFile::Open(ActiveRecordingFile.NativePath()));
                if (!player.Movie()) {
                    platform::Sound::Project(QStringLiteral("Low")).Play();
                    return;
                }
                const double end = player.Duration(), at = player.Position();
                if (end <= 0) {   // nothing to play, or no decoder to learn its length
                    playsNothing();
                    return;
                }
                // The slide bar's place is kept, unless nothing is left to play from there in
                // the way it plays: then it starts over, as from a closed slide bar.
                const bool spent = ToolsPlayReverse ? at <= 0 : at >= end - EndSlack;
                if (!w.SlideArea.isVisible() || spent) player.SetPosition(ToolsPlayReverse ? ReverseStart : 0);
                bool failed = false;
                player.OutputFailedEvent = [&failed] {
                    failed = true;
                    platform::Sound::Project(QStringLiteral("Low")).Play();
                };
                player.Play();
                player.OutputFailedEvent = [] { platform::Sound::Project(QStringLiteral("Low")).Play(); };
                // A movie whose sound cannot be decoded plays nothing: say so.
                if (!failed && !player.IsPlaying() && !PlayingNow) playsNothing();
                return;
            }
            player.Stop();
            if (ControlsContinuousPlay) GlobalModule::KeepPlaying = true;
        },
        [&](const platform::RuntimeException& e) {
            GlobalModule::ZBMsg(72, e);
            w.UpdateCounters();
        });
}

}  // namespace RecordingModule
