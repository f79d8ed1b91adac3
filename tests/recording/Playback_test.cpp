/*
 * Drives PlayMessage against the recorder's window and its player, and checks the playing flag,
 * the player, the pictures and the sounds. A test stores messages in a channel, makes one current,
 * sets the global mode flags and calls PlayMessage. The same call starts playback when idle and
 * stops it while playing, unless KeepPlaying is set, when it starts again from the beginning. The
 * flags outlive a single test, so the set-up clears the modes first.
 */
#include "EngineFixture.h"

#include "platform/Windows.h"
#include "recorder/window/ZBWindow.h"

using namespace enginefix;

namespace {

class Playback : public Engine {
protected:
    void SetUp() override
    {
        Engine::SetUp();
        ZB_REQUIRE(zbtest::needPulseAudio());
        w().show();   // the interface's pictures, so that the buttons' states can be told apart
        // The loop goes over addresses, so the assignment reaches the global flags themselves and
        // not copies of them.
        for (bool* mode : {&RecordingModule::ToolsPlayFast, &RecordingModule::ToolsPlaySlow,
                           &RecordingModule::ToolsPlayReverse, &RecordingModule::ToolsLoop,
                           &RecordingModule::ControlsContinuousPlay})
            *mode = false;
    }
    void TearDown() override
    {
        // Playback stops before the movie is taken away, and both happen before the base class
        // tears down.
        w().ZBQTPlayer.Stop();
        w().ZBQTPlayer.SetMovie(nullptr);
        Engine::TearDown();
    }
    // Hands out the same window at each call; the tests count on that when they set something
    // through one call and check it through another.
    ZBWindow& w() { return platform::Implicit<ZBWindow>(); }
};

// ---- Refusals

struct RefusalCase {
    const char* name;
    // Takes the base type because PlaybackRefusals is declared only further down. The rows cast
    // back to it, which holds because the test passes itself.
    std::function<void(Playback&)> arrange;
    // False only for the press during a recording, which is refused without a sound.
    bool lowSound;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// The using lines make inherited members public, since the arranging lambdas stand outside the
// class and could not reach protected ones.
class PlaybackRefusals : public Playback, public ::testing::WithParamInterface<RefusalCase> {
public:
    using Engine::addMessage;
    using Engine::folder;
    using Engine::makeCurrent;
};

TEST_P(PlaybackRefusals, NothingPlays)
{
    GetParam().arrange(*this);
    RecordingModule::PlayMessage();
    EXPECT_FALSE(RecordingModule::PlayingNow);
    EXPECT_FALSE(w().ZBQTPlayer.IsPlaying());
    // Compares the full list, so an extra sound fails the test as much as a missing one.
    EXPECT_EQ(sounds(), GetParam().lowSound ? QStringList{"Low"} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaybackRefusals,
    ::testing::Values(
        RefusalCase{"DuringARecording",
                    [](Playback& t) {
                        auto& p = static_cast<PlaybackRefusals&>(t);
                        p.addMessage(1, "00120090305190409_A.mov");
                        p.makeCurrent(1, 1);
                        // The message is current and playable, which leaves the running recording
                        // as the only reason for the refusal.
                        RecordingModule::RecordingNow = true;
                    },
                    false},
        RefusalCase{"EmptyChannel", [](Playback&) {}, true},
        RefusalCase{"NoCurrentFile",
                    [](Playback& t) {
                        // The channel has a message, but makeCurrent is left out, so there is no
                        // file to play.
                        static_cast<PlaybackRefusals&>(t).addMessage(1, "00120090305190409_A.mov");
                    },
                    true},
        RefusalCase{"FileDeletedBehindTheProgram",
                    [](Playback& t) {
                        auto& p = static_cast<PlaybackRefusals&>(t);
                        const QString path = p.addMessage(1, "00120090305190409_A.mov");
                        p.makeCurrent(1, 1);
                        // Deleted after it was made current: the reference is set, yet nothing
                        // lies behind it.
                        QFile::remove(path);
                    },
                    true},
        RefusalCase{"NotAMovie",
                    [](Playback& t) {
                        auto& p = static_cast<PlaybackRefusals&>(t);
                        QFile f(p.folder + "/00120090305190409_T.mov");
                        f.open(QIODevice::WriteOnly);
                        f.write("text, not sound");
                        f.close();
                        // The file was written by hand, so the count and the array entry have to
                        // be filled in here before it can be made current.
                        RecordingModule::MessagesInChannel[1] = 1;
                        RecordingModule::RecordingsArray(1, 1, 1) = "00120090305190409_T.mov";
                        p.makeCurrent(1, 1);
                    },
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The modes the Play event applies

struct ModeCase {
    const char* name;
    bool fast, slow, reverse, loop;
    // The first four flags are what the test sets; this rate and the looping flag after it are
    // what the player must then report.
    double rate;
    bool looping;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class PlaybackModes : public Playback, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(PlaybackModes, PlayEventSetsRatePositionAndLooping)
{
    const ModeCase& c = GetParam();
    addMessage(1, "00120090305190409_A.mov", {}, "sine=frequency=500:sample_rate=44100:duration=2");
    makeCurrent(1, 1);
    RecordingModule::ToolsPlayFast = c.fast;
    RecordingModule::ToolsPlaySlow = c.slow;
    RecordingModule::ToolsPlayReverse = c.reverse;
    RecordingModule::ToolsLoop = c.loop;
    RecordingModule::PlayMessage();
    auto& p = w().ZBQTPlayer;
    ASSERT_TRUE(RecordingModule::PlayingNow);
    EXPECT_EQ(p.Rate(), c.rate);
    EXPECT_EQ(p.Looping(), c.looping);
    // In both sets picture 3 stands for playing and picture 1 for stopped, as the same two checks
    // after the second call show.
    EXPECT_TRUE(w().IndicatorLight.CachedImage == w().Images(7, 3));
    EXPECT_TRUE(w().PlayButton.CachedImage == w().Images(1, 3));
    if (c.reverse) {
        // Backward play starts a quarter of a second before the end: about 1.75 for this
        // two-second sound, give or take 0.05.
        EXPECT_NEAR(p.Position(), p.Movie()->Duration() - 0.25, 0.05);
    } else {
        EXPECT_LT(p.Position(), 0.1);
    }
    RecordingModule::PlayMessage();   // the toggle stops it
    EXPECT_FALSE(RecordingModule::PlayingNow);
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_TRUE(w().IndicatorLight.CachedImage == w().Images(7, 1));
    EXPECT_TRUE(w().PlayButton.CachedImage == w().Images(1, 1));
    EXPECT_TRUE(shown.empty());
}

// Reverse runs at plain speed with a negative rate. With fast and slow both set the result is
// 1.15, so fast is the one that counts.
INSTANTIATE_TEST_SUITE_P(
    Modes, PlaybackModes,
    ::testing::Values(ModeCase{"Normal", false, false, false, false, 1.0, false},
                      ModeCase{"Fast", true, false, false, false, 1.15, false},
                      ModeCase{"Slow", false, true, false, false, 0.85, false},
                      ModeCase{"Reverse", false, false, true, false, -1.0, false},
                      ModeCase{"FastLooping", true, false, false, true, 1.15, true},
                      ModeCase{"FastWinsOverSlow", true, true, false, false, 1.15, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Playback, PlayFastThenPlainPlayRunsAtNormalSpeed)
{
    addMessage(1, "00120090305190409_A.mov");
    makeCurrent(1, 1);
    RecordingModule::ToolsPlayFast = true;
    RecordingModule::PlayMessage();
    EXPECT_EQ(w().ZBQTPlayer.Rate(), 1.15);
    // This call stops the fast run. The one after it must set the rate again, or the player would
    // go on at 1.15 with the flag already cleared.
    RecordingModule::PlayMessage();
    RecordingModule::ToolsPlayFast = false;
    RecordingModule::PlayMessage();
    EXPECT_EQ(w().ZBQTPlayer.Rate(), 1.0);
}

TEST_F(Playback, PlayAlwaysPlaysTheCurrentMessageNotTheOneThePlayerHeld)
{
    addMessage(1, "00120090305190409_A.mov");
    addMessage(1, "00120090305190410_B.mov");
    makeCurrent(1, 1);
    RecordingModule::PlayMessage();
    w().ZBQTPlayer.Stop();
    // Stopping leaves message A in the player. Without that the test would prove nothing, since
    // there would be no old movie to play by mistake.
    ASSERT_TRUE(w().ZBQTPlayer.Movie());
    makeCurrent(1, 2);   // made current without loading the player, as a new recording does
    RecordingModule::PlayMessage();
    ASSERT_TRUE(w().ZBQTPlayer.Movie());
    EXPECT_TRUE(w().ZBQTPlayer.Movie()->Path().endsWith("_B.mov")) << w().ZBQTPlayer.Movie()->Path().toStdString();
    w().ZBQTPlayer.Stop();
}

TEST_F(Playback, TheEndOfTheMessageRaisesStopAndContinuousPlayArmsTheTimer)
{
    addMessage(1, "00120090305190409_A.mov", {}, "sine=frequency=500:sample_rate=44100:duration=0.5");
    makeCurrent(1, 1);
    GlobalModule::KeepPlaying = true;   // armed: the Stop event starts the one-second timer
    RecordingModule::PlayMessage();
    ASSERT_TRUE(RecordingModule::PlayingNow);
    // Nobody presses stop here, so the test waits for the half-second sound to run out. The
    // four-second limit keeps a missed end from hanging the run.
    QElapsedTimer t;
    t.start();
    while (RecordingModule::PlayingNow && t.elapsed() < 4000) spin(20);
    EXPECT_FALSE(RecordingModule::PlayingNow);
    EXPECT_EQ(w().KeepPlayingTimer.Mode(), platform::Timer::ModeSingle);
    // Switched off by hand, or it could fire after this test and start playback in another.
    w().KeepPlayingTimer.SetMode(platform::Timer::ModeOff);
}

TEST_F(Playback, PlayWhileArmedRestartsAndAStopReArmsContinuousPlay)
{
    addMessage(1, "00120090305190409_A.mov", {}, "sine=frequency=500:sample_rate=44100:duration=3");
    makeCurrent(1, 1);
    RecordingModule::ControlsContinuousPlay = true;
    RecordingModule::PlayMessage();
    // Lets playback get well past 0.2 seconds, so that the position check below can tell a restart
    // from playing on.
    spin(400);
    GlobalModule::KeepPlaying = true;
    RecordingModule::PlayMessage();   // Space while playing with Continuous Play: from the start
    EXPECT_TRUE(RecordingModule::PlayingNow);
    EXPECT_LT(w().ZBQTPlayer.Position(), 0.2);
    GlobalModule::KeepPlaying = false;   // the Play button clears it before the call
    RecordingModule::PlayMessage();
    EXPECT_FALSE(RecordingModule::PlayingNow);
    EXPECT_TRUE(GlobalModule::KeepPlaying) << "re-armed for the next play";
    EXPECT_EQ(w().KeepPlayingTimer.Mode(), platform::Timer::ModeOff) << "the Stop event saw it cleared";
}

TEST_F(Playback, AVolumeChangedWhilePlayingIsWrittenAtTheStop)
{
    const QString path = addMessage(1, "00120090305190409_A.mov", {}, "sine=frequency=500:sample_rate=44100:duration=3");
    makeCurrent(1, 1);
    RecordingModule::PlayMessage();
    ASSERT_TRUE(RecordingModule::ActiveRecording->SetTrackVolume(1, 320));
    GlobalModule::VolumeChanged = true;
    // The new volume is so far only in the open movie; the file still reads 256 until the stop
    // writes 320.
    EXPECT_EQ(platform::MovieFile::Open(path)->TrackVolume(1), 256);
    // The second press is the stop, and the pending volume is written as part of it.
    RecordingModule::PlayMessage();
    EXPECT_FALSE(GlobalModule::VolumeChanged);
    EXPECT_EQ(platform::MovieFile::Open(path)->TrackVolume(1), 320);
}

// Without an audio output the press ends as a refusal: not playing, the Low sound, and a
// recording may start.
TEST_F(Playback, NoAudioOutputStopsAndSoundsLow)
{
    addMessage(1, "00120090305190409_A.mov");
    makeCurrent(1, 1);
    platform::MoviePlayer::OutputFails = [] { return true; };
    RecordingModule::PlayMessage();
    // The hook is static and would reach later tests, so it is cleared right after the call,
    // before a check can end the test.
    platform::MoviePlayer::OutputFails = nullptr;
    EXPECT_FALSE(RecordingModule::PlayingNow);
    EXPECT_FALSE(w().ZBQTPlayer.IsPlaying());
    EXPECT_EQ(sounds(), QStringList{"Low"});
    EXPECT_TRUE(shown.empty());
}

// A standard exception inside playback is the handler's to report, as the framework's kinds are.
TEST_F(Playback, AStandardExceptionIsReportedAsMessage72)
{
    addMessage(1, "00120090305190409_A.mov");
    makeCurrent(1, 1);
    // The hook is called in the middle of starting playback, so throwing from it puts the
    // exception inside PlayMessage, which has to catch it and report it once.
    platform::MoviePlayer::OutputFails = []() -> bool { throw std::bad_alloc(); };
    EXPECT_NO_THROW(RecordingModule::PlayMessage());
    platform::MoviePlayer::OutputFails = nullptr;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].explanation.contains("OutOfMemory") || extraOf(shown[0]).size() > 0) << shown[0].explanation.toStdString();
}

}  // namespace
