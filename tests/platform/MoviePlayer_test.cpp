/*
 * Plays short generated movies and checks the events, the position, the number of frames sent out
 * and the measured levels. Waiting is done with spin and waitUntil, which keep Qt's event loop
 * turning; a plain sleep would hold back whatever the player does through that loop. Events are
 * callbacks that the tests set before playing, and several tests adjust the player inside the Play
 * event, which runs before any sample goes out. Levels are read from the movie object, not from
 * the player, so load hands that object back.
 */
#include "platform/MoviePlayer.h"

#include "MovieFixtures.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cmath>

using platform::MovieFile;
using platform::MoviePlayer;

namespace {

void spin(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Returns as soon as the condition holds, or after the time limit. The condition is called
// repeatedly, so it must not have side effects.
bool waitUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more, so that a condition that came true in the last slice of events still
    // counts.
    return done();
}

// Counts events through callbacks that capture this, so the object must not be copied or moved
// once attached. A test that later assigns its own PlayEvent replaces the counter and has to count
// plays itself.
struct Events {
    int plays = 0;
    int stops = 0;
    void attach(MoviePlayer& p)
    {
        p.PlayEvent = [this] { ++plays; };
        p.StopEvent = [this] { ++stops; };
    }
};

// Uses EXPECT because ASSERT cannot be used in a function that returns a value.
std::shared_ptr<MovieFile> load(MoviePlayer& p, const QString& path)
{
    auto m = MovieFile::Open(path);
    EXPECT_TRUE(m) << path.toStdString();
    p.SetMovie(m);
    EXPECT_TRUE(p.LastError().isEmpty()) << p.LastError().toStdString();
    return m;
}

// ---- Play to the end at each rate

struct RateCase {
    const char* name;
    double rate;
};
void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

class MoviePlayerRates : public ::testing::TestWithParam<RateCase> {};

TEST_P(MoviePlayerRates, PlaysToTheEndAndRaisesStop)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    const double rate = GetParam().rate;
    MoviePlayer p;
    load(p, moviefix::tone("one.mov"));
    int plays = 0, stops = 0;
    double rateAtPlay = 0;
    p.PlayEvent = [&] {
        ++plays;
        rateAtPlay = p.Rate();
        // The rate has to be set here, since Play() resets it to 1.0 before raising the event.
        p.SetRate(rate);
        EXPECT_EQ(p.FramesDelivered(), 0) << "the Play event runs before any sample goes out";
    };
    p.StopEvent = [&] { ++stops; };
    QElapsedTimer wall;
    wall.start();
    // Set only to show that Play() discards it: the event must see 1.0.
    p.SetRate(0.5);
    p.Play();
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(rateAtPlay, 1.0) << "every play starts at rate 1.0";
    EXPECT_TRUE(p.IsPlaying());
    ASSERT_TRUE(waitUntil([&] { return stops > 0; }, 6000)) << "no Stop event at the end";
    // Playing time in seconds for a one-second movie: about 0.87 at rate 1.15 and 1.18 at 0.85.
    // Frames are counted at the output's rate, so dividing by OutputRate() gives the same time.
    const double expected = 1.0 / rate;
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(p.IsPlaying());
    // The whole movie went out, resampled by the rate...
    EXPECT_NEAR(double(p.FramesDelivered()) / p.OutputRate(), expected, 0.02);
    // ...in real time, not all at once.
    EXPECT_GT(wall.elapsed(), expected * 1000 * 0.7);
    // The wide allowance is for starting and draining the output on a busy machine.
    EXPECT_LT(wall.elapsed(), expected * 1000 + 1500);
    // The position is in movie time and ends at 1.0 whatever the rate.
    EXPECT_NEAR(p.Position(), 1.0, 0.01);
    // Leaves time for a second Stop event to show up by mistake.
    spin(200);
    EXPECT_EQ(stops, 1);
}

INSTANTIATE_TEST_SUITE_P(Rates, MoviePlayerRates,
                         ::testing::Values(RateCase{"Normal", 1.0}, RateCase{"Fast", 1.15}, RateCase{"Slow", 0.85}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MoviePlayer, ReverseRunsBackToTheStartAndStops)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    MoviePlayer p;
    load(p, moviefix::tone("rev.mov"));
    Events e;
    e.attach(p);
    p.PlayEvent = [&] {
        ++e.plays;
        p.SetRate(-1.0);
        p.SetPosition(9999);
        EXPECT_NEAR(p.Position(), 1.0, 0.01) << "a position beyond the end is the end";
        // Starts a quarter second before the end, at 0.75, so running backwards to 0 must send out
        // 0.75 s of sound.
        p.SetPosition(p.Position() - 0.25);
    };
    p.Play();
    ASSERT_TRUE(waitUntil([&] { return e.stops > 0; }, 4000));
    EXPECT_EQ(e.stops, 1);
    EXPECT_EQ(p.Position(), 0.0);
    EXPECT_NEAR(double(p.FramesDelivered()) / p.OutputRate(), 0.75, 0.02);
}

TEST(MoviePlayer, LoopsUntilStoppedAndStopRaisesItsEventInside)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    MoviePlayer p;
    load(p, moviefix::tone("loop.mov", 1000, 0.5));
    Events e;
    e.attach(p);
    p.PlayEvent = [&] {
        ++e.plays;
        p.SetLooping(true);
    };
    p.Play();
    // In 1.4 s the half-second movie has to start over at least twice to pass the 1.1 s checked
    // below.
    spin(1400);
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_EQ(e.stops, 0);
    EXPECT_GT(double(p.FramesDelivered()) / p.OutputRate(), 1.1) << "the half-second movie went round";
    p.Stop();
    EXPECT_EQ(e.stops, 1) << "the Stop event has run when Stop returns";
    EXPECT_FALSE(p.IsPlaying());
}

TEST(MoviePlayer, EventsFollowThePlayingState)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    MoviePlayer p;
    load(p, moviefix::tone("ev.mov", 1000, 2.0));
    Events e;
    e.attach(p);
    p.Stop();
    EXPECT_EQ(e.stops, 0) << "a player that was not playing raises no Stop";
    p.Play();
    spin(300);
    p.SetRate(1.15);
    p.SetPosition(0);
    // Starting while already playing raises Play again but no Stop, and puts the rate back to 1.0.
    // The position set just before is kept; without it about 0.3 s would have passed.
    p.Play();   // again from the position
    EXPECT_EQ(e.plays, 2);
    EXPECT_EQ(e.stops, 0);
    EXPECT_EQ(p.Rate(), 1.0);
    EXPECT_LT(p.Position(), 0.1);
    // Only the first of the two calls finds the player playing, so one event is expected.
    p.Stop();
    p.Stop();
    EXPECT_EQ(e.stops, 1);
    // Without a movie nothing plays and nothing is raised.
    p.SetMovie(nullptr);
    p.Play();
    EXPECT_EQ(e.plays, 2);
    EXPECT_FALSE(p.IsPlaying());
}

// Every start replaces the sound output. A start mostly comes from a press or a key whose
// handler still runs: no other event (the next press, a timer) may run inside it while the
// old output goes, nor may the old output's going silence the new one.
TEST(MoviePlayer, AStartRunsNoOtherEventWhileItReplacesTheOutput)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    MoviePlayer p;
    load(p, moviefix::tone("restart.mov", 1000, 2.0));
    Events e;
    e.attach(p);
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        // From the second start on, waits until the previous output has really delivered sound, so
        // that there is a running output to replace.
        ASSERT_TRUE(waitUntil([&] { return start == 1 || p.FramesDelivered() > 0; }, 3000)) << "the output never ran";
        bool ran = false;
        // A queued call runs only when the event loop turns. If Play() turned the loop while it
        // swaps outputs, the flag would already be set when it returns.
        QMetaObject::invokeMethod(qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
        p.Play();
        EXPECT_FALSE(ran) << "another event ran inside the start";
        EXPECT_TRUE(p.IsPlaying());
        // The call was only postponed: it runs once the test turns the loop itself.
        EXPECT_TRUE(waitUntil([&] { return ran; }, 1000));
    }
    EXPECT_EQ(e.plays, 3);
    // The last start plays on to the end of the movie.
    const qint64 before = p.FramesDelivered();
    // Long enough for a late effect of the old output's end to silence the new one.
    spin(300);
    EXPECT_GT(p.FramesDelivered(), before) << "the new output does not play";
    ASSERT_TRUE(waitUntil([&] { return e.stops > 0; }, 6000));
    EXPECT_EQ(e.stops, 1);
}

TEST(MoviePlayer, PositionReadsBackWithinTheMovie)
{
    MoviePlayer p;
    auto movie = load(p, moviefix::tone("pos.mov"));
    const double end = movie->Duration();
    ASSERT_NEAR(end, 1.0, 0.01);
    const struct {
        // Values outside the movie are pulled to its nearer end, and a value that is not a number
        // becomes the start.
        double set, expect;
    } cases[] = {{0.5, 0.5}, {9999, end}, {-3, 0.0}, {end, end}, {0.0, 0.0}, {std::nan(""), 0.0}};
    for (const auto& c : cases) {
        p.SetPosition(c.set);
        EXPECT_NEAR(p.Position(), c.expect, 1e-3) << "set " << c.set;
    }
}

// ---- Levels from the samples being played

struct BandCase {
    const char* name;
    const char* source;   // lavfi source
    int peakBand;         // -1: silence
};
void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }

class MoviePlayerLevels : public ::testing::TestWithParam<BandCase> {};

// Plays a pure tone and expects the highest of eight bands where its frequency lies: band 1 for
// 100 Hz, 4 for 1000 Hz, 6 for 5000 Hz and 7 for 10000 Hz, counted from 0. Silence must read as
// zero throughout.
TEST_P(MoviePlayerLevels, BandsPeakWhereTheToneLies)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    const BandCase& c = GetParam();
    // The sources name no duration and would go on without end, so -t 2 limits the file.
    const QString path = moviefix::make("lv.mov", c.source, {"-ac", "1", "-ar", "44100", "-t", "2", "-c:a", "adpcm_ima_qt", "-f", "mov"});
    MoviePlayer p;
    auto movie = load(p, path);
    p.Play();
    spin(300);
    // The loudest of a few readings, so that a busy machine's late output does not count.
    QByteArray bands(8, '\0');
    int channels = -1, left = 0, right = -1;
    for (int i = 0; i < 4; ++i) {
        spin(100);
        const QByteArray now = movie->SoundGetEqualizerBandLevels(1, 8);
        ASSERT_EQ(now.size(), 8);
        // Compared as unsigned because plain char may be signed, where a level of 200 would be -56
        // and lose to 0.
        for (int b = 0; b < 8; ++b) bands[b] = char(std::max(uchar(bands[b]), uchar(now[b])));
        int l = 0;
        ASSERT_TRUE(movie->SoundLevelMeterInfo(1, channels, l, right));
        left = std::max(left, l);
    }
    p.Stop();
    ASSERT_EQ(bands.size(), 8);
    EXPECT_EQ(channels, 1);
    if (c.peakBand < 0) {
        EXPECT_EQ(bands, QByteArray(8, '\0'));
        EXPECT_EQ(left, 0);
        return;
    }
    const auto* b = reinterpret_cast<const uchar*>(bands.constData());
    const int peak = int(std::max_element(b, b + 8) - b);
    EXPECT_EQ(peak, c.peakBand) << QByteArray(bands).toHex(' ').toStdString();
    EXPECT_GT(b[peak], 150);
    // ffmpeg's sine source plays at 1/8 of full scale: about 255 / 8 on the meter.
    EXPECT_NEAR(left, 32, 8);
}

INSTANTIATE_TEST_SUITE_P(
    Tones, MoviePlayerLevels,
    ::testing::Values(BandCase{"Silence", "anullsrc=r=44100:cl=mono", -1},
                      BandCase{"Hz100", "sine=frequency=100:sample_rate=44100", 1},
                      BandCase{"Hz1000", "sine=frequency=1000:sample_rate=44100", 4},
                      BandCase{"Hz5000", "sine=frequency=5000:sample_rate=44100", 6},
                      BandCase{"Hz10000", "sine=frequency=10000:sample_rate=44100", 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MoviePlayer, LevelsOfAMovieNotPlayingAreSilent)
{
    MoviePlayer p;
    auto movie = load(p, moviefix::tone("idle.mov"));
    // A movie with sound gives one zero per requested band when idle, not an empty array.
    EXPECT_EQ(movie->SoundGetEqualizerBandLevels(1, 8), QByteArray(8, '\0'));
    EXPECT_EQ(movie->SoundSetDefaultEqualizerBands(1), 0);
}

// ---- Tone, volume and balance change what is heard, while playing

struct ToneCase {
    const char* name;
    int hz;
    std::function<void(MoviePlayer&, int)> knob;   // sets the knob to a value
    // False where the tone lies outside the knob's range, in which case the level must stay put.
    bool shouldChange;
};
void PrintTo(const ToneCase& c, std::ostream* os) { *os << c.name; }

class MoviePlayerTone : public ::testing::TestWithParam<ToneCase> {};

TEST_P(MoviePlayerTone, KnobsMoveTheMeasuredLevelTheRightWay)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    const ToneCase& c = GetParam();
    MoviePlayer p;
    auto movie = load(p, moviefix::tone("tone.mov", c.hz, 4.0));
    p.Play();
    // Turns the knob during playback, then waits so that sound queued with the old setting has
    // gone out before the left level is read. Three readings take about a second of the
    // four-second movie.
    auto measure = [&](int value) {
        c.knob(p, value);
        spin(350);
        int ch, l, r;
        movie->SoundLevelMeterInfo(1, ch, l, r);
        return l;
    };
    const int cut = measure(-255);
    const int flat = measure(0);
    const int boost = measure(255);
    p.Stop();
    if (c.shouldChange) {
        // With a flat level of 32, boost must pass 48 and cut must fall below about 21. For a knob
        // that should not matter, the allowed difference is 32 * 0.15 + 1, or 5.8.
        EXPECT_GT(boost, flat * 1.5) << cut << " " << flat << " " << boost;
        EXPECT_LT(cut, flat / 1.5) << cut << " " << flat << " " << boost;
    } else {
        EXPECT_NEAR(boost, flat, flat * 0.15 + 1) << cut << " " << flat << " " << boost;
        EXPECT_NEAR(cut, flat, flat * 0.15 + 1) << cut << " " << flat << " " << boost;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Knobs, MoviePlayerTone,
    ::testing::Values(ToneCase{"BassOnALowTone", 60, [](MoviePlayer& p, int v) { p.SetBass(v); }, true},
                      ToneCase{"BassOnAHighTone", 9000, [](MoviePlayer& p, int v) { p.SetBass(v); }, false},
                      ToneCase{"TrebleOnAHighTone", 9000, [](MoviePlayer& p, int v) { p.SetTreble(v); }, true},
                      ToneCase{"TrebleOnALowTone", 60, [](MoviePlayer& p, int v) { p.SetTreble(v); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MoviePlayer, VolumeTrackVolumeAndBalanceScaleTheOutput)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    const QString path = moviefix::tone("vol.mov", 1000, 4.0);
    {
        auto m = MovieFile::Open(path);
        ASSERT_TRUE(m->SetTrackVolume(1, 512));   // above the knob's top: clipped to 448
        ASSERT_TRUE(m->CommitChanges());
    }
    MoviePlayer p;
    auto movie = load(p, path);
    p.Play();
    // The tone reads about 32 at volume 256. The track volume, clipped to 448, multiplies that by
    // 448 / 256 = 1.75, which gives 56, and half the player volume gives 28. Balance 127 silences
    // the left side and -128 the right.
    const struct {
        int volume, balance;
        int left, right;   // expected meter levels (the tone is at 1/8 of full scale)
    } cases[] = {{256, 0, 56, 56}, {128, 0, 28, 28}, {0, 0, 0, 0}, {256, 127, 0, 56}, {256, -128, 56, 0}};
    for (const auto& c : cases) {
        p.SetVolume(c.volume);
        p.SetBalance(c.balance);
        spin(300);
        int ch, l, r;
        movie->SoundLevelMeterInfo(1, ch, l, r);
        EXPECT_NEAR(l, c.left, 6) << "volume " << c.volume << " balance " << c.balance;
        EXPECT_NEAR(r, c.right, 6) << "volume " << c.volume << " balance " << c.balance;
    }
    p.Stop();
}

// A volume saved to the file by another object is heard from the next start on.
TEST(MoviePlayer, PlaysWithTheVolumeTheFileHoldsWhenItStarts)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    const QString path = moviefix::tone("saved.mov", 1000, 4.0);
    MoviePlayer p;
    auto movie = load(p, path);
    {
        // Saved after the player has loaded its movie, so the player's object still holds the
        // earlier volume until Play() takes up the file's value. 64 / 256 of the level 32 is 8.
        auto other = MovieFile::Open(path);
        ASSERT_TRUE(other->SetTrackVolume(1, 64));
        ASSERT_TRUE(other->CommitChanges());
    }
    p.Play();
    spin(400);
    int ch, l, r;
    movie->SoundLevelMeterInfo(1, ch, l, r);
    p.Stop();
    EXPECT_NEAR(l, 8, 3) << "a quarter of the level at 256 (32)";
}

// No audio output: the player does not stay "playing"; it stops with both events.
TEST(MoviePlayer, AnOutputThatCannotStartStopsThePlayer)
{
    MoviePlayer p;
    Events e;
    e.attach(p);
    int failed = 0;
    p.OutputFailedEvent = [&] { ++failed; };
    load(p, moviefix::tone("nooutput.mov", 1000, 1.0));
    // This hook is static and so shared by all players. It is cleared right after Play(), before
    // any check, so that it cannot make later tests fail.
    MoviePlayer::OutputFails = [] { return true; };
    p.Play();
    MoviePlayer::OutputFails = nullptr;
    EXPECT_FALSE(p.IsPlaying());
    // Play is raised although no sound can follow, so listeners still get a matching pair of
    // events, both before Play() returns.
    EXPECT_EQ(e.plays, 1);
    EXPECT_EQ(e.stops, 1);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(p.LastError().isEmpty());
}

// The sound server drops the player's stream while it plays: the player stops and says so.
TEST(MoviePlayer, AnOutputLostWhilePlayingStopsThePlayer)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    MoviePlayer p;
    Events e;
    e.attach(p);
    int failed = 0;
    p.OutputFailedEvent = [&] { ++failed; };
    // Longer than the waits of 3 and 8 seconds together, so a stop seen below comes from the lost
    // stream and not from the movie's end.
    load(p, moviefix::tone("lost.mov", 1000, 12.0));
    p.Play();
    ASSERT_TRUE(waitUntil([&] { return p.FramesDelivered() > 0; }, 3000));
    // Our stream, found by this process's id among the server's streams.
    QString list;
    ASSERT_EQ(zbtest::run("pactl", {"list", "sink-inputs"}, &list), 0);
    QString index;
    // Each block after the first split begins with the stream's number, which is taken from its
    // first line. The process id is matched with its quotes, so 12 does not match 123.
    for (const QString& block : list.split("Sink Input #"))
        if (block.contains(QString("application.process.id = \"%1\"").arg(QCoreApplication::applicationPid())))
            index = block.section('\n', 0, 0).trimmed();
    ASSERT_FALSE(index.isEmpty()) << list.toStdString();
    // pacmd finds the server by its runtime folder, which the test's fresh home moved.
    const QString server = QString::fromLocal8Bit(qgetenv("PULSE_SERVER"));
    ASSERT_TRUE(server.startsWith("unix:") && server.endsWith("/native")) << server.toStdString();
    // Strips "unix:" (5 characters) and "/native" (7) to get the folder: "unix:/run/x/native" has
    // 18 characters, which leaves the 6 of "/run/x".
    qputenv("PULSE_RUNTIME_PATH", QFile::encodeName(server.mid(5, server.size() - 5 - 7)));
    QString said;
    const int killed = zbtest::run("pacmd", {"kill-sink-input", index}, &said);
    // Removed before the result is checked, so a failed command does not leave the variable set
    // for later tests.
    qunsetenv("PULSE_RUNTIME_PATH");
    ASSERT_EQ(killed, 0) << index.toStdString() << ": " << said.toStdString();
    EXPECT_TRUE(waitUntil([&] { return !p.IsPlaying(); }, 8000));
    EXPECT_EQ(e.stops, 1);
    EXPECT_EQ(failed, 1);
}

}  // namespace

// Replacing the movie ends playback without a Stop event, while taking the movie away raises one.
// Code that updates its state only in StopEvent therefore hears nothing when one movie follows
// another.
TEST(MoviePlayer, AnotherMovieSilencesTheOldOneWithoutAStopEventAndEmptyingRaisesIt)
{
    MoviePlayer p;
    Events e;
    e.attach(p);
    load(p, moviefix::tone("first.mov"));
    p.Play();
    ASSERT_TRUE(p.IsPlaying());
    load(p, moviefix::tone("second.mov"));
    // The new movie does not start by itself; it needs its own Play().
    EXPECT_FALSE(p.IsPlaying());
    EXPECT_EQ(e.stops, 0);
    EXPECT_TRUE(p.Movie()->Path().endsWith(QLatin1String("second.mov")));
    p.Play();
    ASSERT_TRUE(p.IsPlaying());
    p.SetMovie(nullptr);
    EXPECT_EQ(e.stops, 1);
    EXPECT_FALSE(p.IsPlaying());
}
