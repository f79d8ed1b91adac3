// What the recorder's player is heard to do, measured on the null sink's monitor.

#include "RecorderFixture.h"

#include "menus/MacOSModule.h"
#include "platform/MovieFile.h"
#include "platform/SystemTray.h"
#include "platform/TrayIcon.h"
#include "recording/RecordingModule.h"
#include "support/TestEnv.h"

#include <QProcess>
#include <QTest>

#include <cmath>

using namespace recorderfix;

namespace {

// Must agree with the rates written out in the ffmpeg source and the parec arguments; with a
// different value here levelAt would listen at the wrong frequency.
constexpr int kRate = 44100;

// Writes a mono sine of the given pitch and length as a QuickTime file in the test's home,
// replacing one of the same name. A failure of ffmpeg is recorded but does not end the test, and
// the path is returned all the same.
QString toneFile(const QString& name, int hz, double seconds)
{
    const QString out = zbtest::home() + QLatin1Char('/') + name;
    const QString source = QStringLiteral("sine=frequency=%1:sample_rate=44100:duration=%2").arg(hz).arg(seconds);
    QString log;
    EXPECT_EQ(zbtest::run("ffmpeg",
                          {"-v", "error", "-y", "-f", "lavfi", "-i", source, "-af", "volume=-6dB", "-ac", "1", "-c:a",
                           "adpcm_ima_qt", "-f", "mov", out},
                          &log, 60000),
              0)
        << log.toStdString();
    return out;
}

// The output as it is heard: the null sink's monitor, recorded while the test runs. Other
// tests may play into the same sink at once, so levels are taken at one frequency only.
class Monitor {
public:
    Monitor()
    {
        // Raw signed 16-bit mono, so two bytes make one sample and no header precedes them.
        mRec.start("parec", {"-d", "zb_null.monitor", "--format=s16le", "--rate=44100", "--channels=1",
                             "--latency-msec=20", "--raw"});
        mRec.waitForStarted(5000);
    }
    ~Monitor()
    {
        // The process is waited for after the kill, so that QProcess is not destroyed while it
        // still runs.
        mRec.kill();
        mRec.waitForFinished(3000);
    }
    // Throws away what came so far, then listens for ms milliseconds.
    double levelAt(int hz, int ms)
    {
        // The wait runs the event loop, which moves what parec has written into QProcess's buffer;
        // the read that follows can then discard it.
        QTest::qWait(10);
        mRec.readAllStandardOutput();
        QTest::qWait(ms);
        const QByteArray pcm = mRec.readAllStandardOutput();
        const auto* s = reinterpret_cast<const qint16*>(pcm.constData());
        const int n = int(pcm.size() / 2);
        // Fewer than 2205 samples, 50 ms, are too few to measure. The -1 fails the lower bound
        // each test sets for its first level.
        if (n < kRate / 20) return -1;
        // Goertzel: the tone's amplitude, whatever else plays.
        const double k = 2 * std::cos(2 * M_PI * hz / kRate);
        double a = 0, b = 0;
        // a and b hold the last two states of the filter. It resonates at hz, so the tone builds
        // up in them while other frequencies largely cancel out.
        for (int i = 0; i < n; ++i) {
            const double c = s[i] + k * a - b;
            b = a;
            a = c;
        }
        // For a sine of amplitude A the root comes to about A * n / 2, so the factor 2 / n gives A
        // back in sample units, at most about 32768.
        return std::sqrt(a * a + b * b - k * a * b) * 2 / n;
    }

private:
    QProcess mRec;
};

class Heard : public Recorder {
protected:
    void SetUp() override
    {
        Recorder::SetUp();
        ZB_REQUIRE(zbtest::needPulseAudio());
        open("Rodaz");
    }
    void TearDown() override
    {
        // The player lets go of the movie before the shared pointer is reset. The globals outlive
        // the test and are put back by hand, and the base comes last because w() is still needed
        // here.
        w().ZBQTPlayer.Stop();
        w().ZBQTPlayer.SetMovie(nullptr);
        RecordingModule::ActiveRecording.reset();
        RecordingModule::ActiveRecordingFile = platform::FolderItem();
        RecordingModule::MessagesInChannel[1] = 0;
        GlobalModule::TrebleValue = GlobalModule::BassValue = 0;
        GlobalModule::DockEQ = 0;
        platform::SystemTray::OverrideAvailable(std::nullopt);
        Recorder::TearDown();
    }
    // Makes the file the current message of channel 1 and plays it as the Play button does.
    void play(const QString& path)
    {
        GlobalModule::Channel = 1;
        RecordingModule::MessagesInChannel[1] = 1;
        RecordingModule::ActiveRecordingFile = platform::FolderItem(path);
        RecordingModule::ActiveRecording = platform::MovieFile::Open(path);
        // A fatal assertion in a helper leaves only the helper; the calling test runs on with the
        // failure recorded.
        ASSERT_TRUE(RecordingModule::ActiveRecording);
        // PlayMessage toggles: it starts here, and the tests call it again to stop.
        RecordingModule::PlayMessage();
        ASSERT_TRUE(RecordingModule::PlayingNow) << w().ZBQTPlayer.LastError().toStdString();
    }
    // A click on a knob's right or left half.
    static void click(platform::Canvas& knob, bool right, bool (ZBWindow::*f)(int, int), ZBWindow& w)
    {
        (w.*f)(right ? knob.Backdrop.Width() - 1 : 0, 2);
    }
};

TEST_F(Heard, AVolumeStepWhilePlayingIsHeardAtOnceAndWrittenAtStop)
{
    // Four seconds outlast the waits and measurements below, about 1.3 s, so the movie is still
    // playing at the second level.
    const QString path = toneFile("vol.mov", 1234, 4.0);
    Monitor m;
    play(path);
    const double before = m.levelAt(1234, 500);
    ASSERT_GT(before, 200) << "no sound reached the sink";
    // The left half is one step down, from 256 to 192.
    click(w().VolumeButton, false, &ZBWindow::VolumeButton_MouseDown, w());
    EXPECT_TRUE(GlobalModule::VolumeChanged);
    // Opened anew from disk, so the loaded movie's own volume cannot hide what the file holds.
    auto onDisk = platform::MovieFile::Open(path);
    EXPECT_EQ(onDisk->TrackVolume(onDisk->SoundTrack(1)), 256);   // not while it plays
    // Sound already buffered at the old volume has to drain before the second measurement.
    QTest::qWait(300);
    const double after = m.levelAt(1234, 500);
    // 192 / 256 = 0.75.
    EXPECT_NEAR(after / before, 0.75, 0.1) << before << " " << after;
    RecordingModule::PlayMessage();   // stop
    EXPECT_FALSE(RecordingModule::PlayingNow);
    EXPECT_FALSE(GlobalModule::VolumeChanged);
    onDisk = platform::MovieFile::Open(path);
    EXPECT_EQ(onDisk->TrackVolume(onDisk->SoundTrack(1)), 192);
    // The loaded movie keeps the new volume for its next playback.
    EXPECT_EQ(w().ZBQTPlayer.Movie()->TrackVolume(1), 192);
}

// Member pointers let the table be built before any window exists; the test applies them to w().
struct ToneKnob {
    const char* name;
    int hz;
    bool (ZBWindow::*click)(int, int);
    platform::Canvas ZBWindow::*knob;
};
void PrintTo(const ToneKnob& c, std::ostream* os) { *os << c.name; }

class HeardTone : public Heard, public ::testing::WithParamInterface<ToneKnob> {};

TEST_P(HeardTone, TheKnobChangesItsTonesLevelWhilePlaying)
{
    const ToneKnob& c = GetParam();
    const QString path = toneFile("tone.mov", c.hz, 5.0);
    // The bytes before playback, compared at the end with those after the stop, the moment at
    // which a changed volume would be written.
    const QByteArray file = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    Monitor m;
    play(path);
    const double flat = m.levelAt(c.hz, 500);
    ASSERT_GT(flat, 50);
    for (int i = 0; i < 3; ++i) click(w().*c.knob, true, c.click, w());
    QTest::qWait(300);
    const double boosted = m.levelAt(c.hz, 500);
    // Six steps down from three up: the first three undo the boost, the others cut below flat.
    for (int i = 0; i < 6; ++i) click(w().*c.knob, false, c.click, w());
    QTest::qWait(300);
    const double cut = m.levelAt(c.hz, 500);
    // A factor of 1.3 is about 2.3 dB, asked for in both directions from the flat level.
    EXPECT_GT(boosted, flat * 1.3) << flat << " " << boosted << " " << cut;
    EXPECT_LT(cut, flat / 1.3) << flat << " " << boosted << " " << cut;
    RecordingModule::PlayMessage();
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), file);   // tone never goes into the file
}

// Each knob is measured at a pitch in its own range, low for the bass and high for the treble.
INSTANTIATE_TEST_SUITE_P(Knobs, HeardTone,
                         ::testing::Values(ToneKnob{"Bass", 80, &ZBWindow::BassButton_MouseDown, &ZBWindow::BassButton},
                                           ToneKnob{"Treble", 9000, &ZBWindow::TrebleButton_MouseDown,
                                                    &ZBWindow::TrebleButton}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Heard, TheTrayShowsTheEqualizerWhilePlayingAndItsIconAfterwards)
{
    // Makes the tray count as available, whatever the desktop running the test offers.
    platform::SystemTray::OverrideAvailable(true);
    GlobalModule::DockEQ = 1;
    // Taken before playback, as the picture that must return after the stop.
    const QImage icon = MacOSModule::Tray().Icon();
    ASSERT_FALSE(icon.isNull());
    play(toneFile("eq.mov", 1000, 3.0));
    EXPECT_EQ(w().EQTimer.Mode(), 2);
    // Waits up to 2 s for the first picture. With the 400 ms after it this stays inside the 3 s
    // tone.
    for (int i = 0; i < 40 && GlobalModule::EQPict.isNull(); ++i) QTest::qWait(50);
    QTest::qWait(400);
    ASSERT_FALSE(GlobalModule::EQPict.isNull());
    EXPECT_EQ(GlobalModule::EQPict.size(), QSize(64, 24));
    EXPECT_NE(MacOSModule::Tray().Icon(), icon);
    EXPECT_EQ(MacOSModule::Tray().Icon().size(), QSize(64, 24));
    EXPECT_TRUE(w().EQ.Backdrop);
    RecordingModule::PlayMessage();
    EXPECT_EQ(w().EQTimer.Mode(), 0);
    EXPECT_EQ(MacOSModule::Tray().Icon(), icon);
    // A tick without a movie draws nothing and shows no box.
    w().ZBQTPlayer.SetMovie(nullptr);
    const QImage eq = GlobalModule::EQPict;
    // Set by hand so that the tick finds a playing state without a movie, which PlayMessage would
    // not leave behind.
    RecordingModule::PlayingNow = true;
    w().EQTimer_Action();
    RecordingModule::PlayingNow = false;
    EXPECT_EQ(GlobalModule::EQPict, eq);
    // The fixture collects message boxes in this list; an error raised by the tick would show up
    // here.
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
}

}  // namespace
