/*
 * Checks how the equalizer is prepared and read: InitializeEQ returns 0 for a movie with sound and
 * -1 without, and GetEQLevels gives one byte per band. Most tests work on files made by ffmpeg and
 * need no sound output. The playing test needs PulseAudio and reads a running MoviePlayer.
 */
#include "EngineFixture.h"

#include "platform/MoviePlayer.h"

using namespace enginefix;

namespace {

struct InitCase {
    const char* name;
    const char* file;
    QStringList args;
    QString source;
    int expected;
};
void PrintTo(const InitCase& c, std::ostream* os) { *os << c.name; }

class EqualizerInit : public Engine, public ::testing::WithParamInterface<InitCase> {};

TEST_P(EqualizerInit, PreparesEverySoundTrack)
{
    const InitCase& c = GetParam();
    const QString path = addMessage(1, c.file, c.args, c.source);
    auto m = platform::MovieFile::Open(path);
    ASSERT_TRUE(m);
    EXPECT_EQ(RecordingModule::InitializeEQ(m), c.expected);
}

const QString Tone = QStringLiteral("sine=frequency=1000:sample_rate=44100:duration=1");

// The picture source makes a movie with no sound, and its "-f" keeps addMessage from adding a
// sound codec. The two-track case maps both inputs, so the file holds two separate sound tracks.
INSTANTIATE_TEST_SUITE_P(
    Movies, EqualizerInit,
    ::testing::Values(
        InitCase{"Sound", "a.mov", {}, Tone, 0},
        InitCase{"Wave", "a.wav", {}, Tone, 0},
        InitCase{"NoSoundTrack", "v.mov", {"-c:v", "mjpeg", "-f", "mov"}, "color=c=red:s=16x16:d=1", -1},
        InitCase{"TwoSoundTracks", "two.mov",
                 {"-f", "lavfi", "-i", "sine=frequency=300:duration=1", "-map", "0:a", "-map", "1:a",
                  "-c:a", "adpcm_ima_qt", "-f", "mov"},
                 Tone, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Engine, EqualizerOfNoMovie)
{
    EXPECT_EQ(RecordingModule::InitializeEQ(nullptr), -1);
    // A null movie throws here, while InitializeEQ answers it with -1.
    EXPECT_THROW(RecordingModule::GetEQLevels(nullptr, 8), platform::NilObjectException);
}

TEST_F(Engine, NoSoundTrackGivesNoLevelsAndZeroMeters)
{
    const QString path = addMessage(1, "v.mov", {"-c:v", "mjpeg", "-f", "mov"}, "color=c=red:s=16x16:d=1");
    // The meters start at 7, so the zeros below must have been written by the call.
    GlobalModule::EQmeterCount = GlobalModule::EQMeterLeft = GlobalModule::EQmeterRight = 7;
    EXPECT_TRUE(RecordingModule::GetEQLevels(platform::MovieFile::Open(path), 8).isEmpty());
    EXPECT_EQ(GlobalModule::EQmeterCount, 0);
    EXPECT_EQ(GlobalModule::EQMeterLeft, 0);
    EXPECT_EQ(GlobalModule::EQmeterRight, 0);
}

TEST_F(Engine, LevelsOfAPlayingMovieNeverPrepared)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    const QString path = addMessage(1, "tone.mov", {}, "sine=frequency=1000:sample_rate=44100:duration=3");
    platform::MoviePlayer player;
    player.SetMovie(platform::MovieFile::Open(path));
    player.Play();
    // Gives playback time to begin. The readings end about 0.8 seconds in, well inside the
    // 3-second tone.
    spin(500);
    QByteArray best(8, '\0');
    for (int i = 0; i < 3; ++i) {
        spin(100);
        const QByteArray now = RecordingModule::GetEQLevels(player.Movie(), 8);
        ASSERT_EQ(now.size(), 8);
        // Keeps the highest of three readings for each band. The bytes are compared unsigned,
        // because a level of 200 would be -56 in a signed char.
        for (int b = 0; b < 8; ++b) best[b] = char(std::max(uchar(best[b]), uchar(now[b])));
    }
    player.Stop();
    EXPECT_EQ(GlobalModule::EQmeterCount, 1);
    const auto* b = reinterpret_cast<const uchar*>(best.constData());
    // The 1000 Hz tone must be strongest in band 4 counted from 0, the fifth of eight.
    EXPECT_EQ(std::max_element(b, b + 8) - b, 4) << best.toHex(' ').toStdString();
    // Before and after playing, the levels are those of silence.
    EXPECT_EQ(RecordingModule::GetEQLevels(player.Movie(), 8), QByteArray(8, '\0'));
}

}  // namespace
