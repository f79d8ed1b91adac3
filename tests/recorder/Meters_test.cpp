/*
 * Checks what the recorder window shows and does while it records, plays or sits idle: progress
 * texts, input meter, sound knobs, slide bar, equalizer and timed start. Most tests set the module
 * globals to the state they want, call a timer's action or a mouse handler directly, and read back
 * cached texts, pictures and timer modes, so little depends on real time. The meter tests on live
 * sound need PulseAudio and take their level from a real grabber. Because window and globals
 * outlast a test, the fixture stops timers and restores state afterwards, and tests put back the
 * globals that it does not cover.
 */
#include "RecorderFixture.h"

#include "menus/MacOSModule.h"
#include "platform/Keyboard.h"
#include "platform/MovieFile.h"
#include "platform/SoundGrabber.h"
#include "platform/SystemTray.h"
#include "platform/TrayIcon.h"
#include "recording/RecordingModule.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QPainter>
#include <QProcess>
#include <QTest>

#include <cmath>

using namespace recorderfix;
using platform::Picture;

namespace {

// A mono 44.1 kHz tone file as the recorder writes it, in this test's home.
QString toneFile(const QString& name, int hz, double seconds, double gainDb = 0)
{
    const QString out = zbtest::home() + QLatin1Char('/') + name;
    const QString source = QStringLiteral("sine=frequency=%1:sample_rate=44100:duration=%2").arg(hz).arg(seconds);
    QString log;
    // The volume filter's 0 dB default leaves the samples as they are, while -6 would about halve
    // their amplitude.
    const int rc = zbtest::run("ffmpeg",
                               {"-v", "error", "-y", "-f", "lavfi", "-i", source, "-af",
                                QStringLiteral("volume=%1dB").arg(gainDb), "-ac", "1", "-c:a", "adpcm_ima_qt", "-f",
                                "mov", out},
                               &log, 60000);
    EXPECT_EQ(rc, 0) << log.toStdString();
    return out;
}

// Opens the file anew, so it sees what was committed to disk and not the value held by a movie
// already open. A file that cannot be opened gives -1, which no volume in these tests equals.
int trackVolumeOf(const QString& path)
{
    auto m = platform::MovieFile::Open(path);
    return m ? m->TrackVolume(m->SoundTrack(1)) : -1;
}

// Gives each test a recorder with the input meter switched on, and afterwards stops the timers,
// hides the knobs and the slide bar and puts back the movie and grabber that were there before.
// The helpers load an interface, make a message current or bring up the status item.
class Meters : public Recorder {
protected:
    void SetUp() override
    {
        Recorder::SetUp();
        // Copying the shared pointers keeps the earlier movie and grabber alive while a test
        // replaces them.
        saved = {RecordingModule::ActiveRecording, RecordingModule::q};
        RecordingModule::MessagesDisplayInputVolume = true;
    }
    void TearDown() override
    {
        w().ZBQTPlayer.SetMovie(nullptr);
        // Mode 0 is off. A timer left running would act on the window during a later test's waits.
        w().EQTimer.SetMode(0);
        w().SliderTimer.SetMode(0);
        w().KeepPlayingTimer.SetMode(0);
        w().RecordingTimer.SetMode(0);
        for (platform::Canvas* k : {&w().VolumeButton, &w().TrebleButton, &w().BassButton}) k->hide();
        w().SlideArea.hide();
        w().MessageTitleField.hide();
        RecordingModule::ActiveRecording = saved.first;
        RecordingModule::q = saved.second;
        RecordingModule::RecordingNow = RecordingModule::PausedNow = RecordingModule::PlayingNow = false;
        RecordingModule::MessagesInChannel[1] = 0;
        GlobalModule::VolumeChanged = false;
        GlobalModule::EQPict = GlobalModule::EQPictMask = QImage();
        MacOSModule::s.reset();
        platform::SystemTray::OverrideAvailable(std::nullopt);
        platform::Keyboard::OverrideHeldModifiers({});
        Recorder::TearDown();
    }
    // The window shown in the named interface, loaded anew when it was open already.
    void load(const QString& name)
    {
        // Asked before open(), after which the answer would no longer tell whether the window had
        // been there already.
        const bool again = w().Opened();
        open(name);
        if (again) w().LoadPreferredInterface();
        // Stopped so that the level moves only when a test calls the timer's action itself.
        w().VolumeLevelTimer.SetMode(0);
    }
    // A current message of channel 1 whose movie is open as ActiveRecording.
    QString current(const QString& path)
    {
        // Only the count and the open movie are set; no file name goes into the store. Calling it
        // again for the same path reopens the movie, which the volume test needs after changing
        // the file.
        RecordingModule::MessagesInChannel[1] = 1;
        GlobalModule::Channel = 1;
        RecordingModule::ActiveRecording = platform::MovieFile::Open(path);
        EXPECT_TRUE(RecordingModule::ActiveRecording);
        return path;
    }
    void statusItem()
    {
        // The tray is declared available first, so the status item can be made on a desktop that
        // has none.
        platform::SystemTray::OverrideAvailable(true);
        GlobalModule::AppleMenuBar = 1;
        MacOSModule::InitCocoaMenu();
        ASSERT_TRUE(MacOSModule::s && MacOSModule::s->Available());
    }
    std::pair<std::shared_ptr<platform::MovieFile>, std::shared_ptr<platform::SoundGrabber>> saved;
};

// ---------------------------------------------------------------- recording progress

TEST_F(Meters, TheProgressShowsTheElapsedTimeAndTheChannelWithoutItsNumberLabel)
{
    load("Rodaz");
    GlobalModule::ChannelNumbering = 1;
    // Without naming, the text itself says "Channel 3", so the separate counter must be emptied
    // although numbering is on.
    GlobalModule::ChannelNaming = 0;
    GlobalModule::Channel = 3;
    w().ChannelCanvas.CachedCounter = "3";
    RecordingModule::RecordingNow = true;
    RecordingModule::mPrePausedRecordingTime = 0;
    // Nothing was recorded before a pause, so the 65 seconds since the start are the whole time:
    // 00:01:05.
    RecordingModule::RecordingStartTime = QDateTime::currentDateTime().addSecs(-65);
    w().TimerToggle = 0;
    // Calling the action by hand makes one tick exactly, which moves TimerToggle from 0 to 1.
    w().RecordingTimer_Action();
    EXPECT_EQ(w().MessageCanvas.CachedText, "00:01:05");
    EXPECT_EQ(w().ChannelCanvas.CachedText, "Channel 3");
    EXPECT_EQ(w().ChannelCanvas.CachedCounter, "");
    EXPECT_EQ(w().TimerToggle, 1);
    // With a name the label follows the numbering setting.
    GlobalModule::ChannelNaming = 1;
    GlobalModule::ChannelName[3] = "Home";
    w().RecordingTimer_Action();
    EXPECT_EQ(w().ChannelCanvas.CachedText, "Home");
    EXPECT_EQ(w().ChannelCanvas.CachedCounter, "3");
    // The names are global and the fixture's TearDown does not clear them.
    GlobalModule::ChannelName[3] = "";
}

TEST_F(Meters, APausedRecordingShowsPausedAndTheLightCyclesThroughFourStates)
{
    load("Plix");
    RecordingModule::RecordingNow = true;
    RecordingModule::PausedNow = true;
    // 10 seconds were recorded before the pause, and the start lies 30 seconds back. Counting the
    // pause would show 00:00:40 instead of 00:00:10.
    RecordingModule::mPrePausedRecordingTime = 10;
    RecordingModule::RecordingStartTime = QDateTime::currentDateTime().addSecs(-30);
    w().MessageCanvas.CachedText = "00:00:10";
    w().TimerToggle = 0;
    // Starting from TimerToggle 0, four ticks show the second picture, the third, no picture and
    // then the first.
    const Picture states[] = {w().Images(7, 2), w().Images(7, 3), Picture(), w().Images(7, 1)};
    for (const Picture& expected : states) {
        w().RecordingTimer_Action();
        EXPECT_EQ(w().ChannelCanvas.CachedText, "Paused");
        EXPECT_EQ(w().IndicatorLight.CachedImage, expected) << w().TimerToggle;
    }
    // The last expected picture would also match if both were empty, so this makes sure that there
    // is one.
    EXPECT_TRUE(w().IndicatorLight.CachedImage);
    EXPECT_EQ(w().MessageCanvas.CachedText, "00:00:10");
    // The paused stretch does not count: resumed, the time goes on from 10 seconds.
    EXPECT_LE(RecordingModule::RecordingStartTime.secsTo(QDateTime::currentDateTime()), 1);
    // The paused ticks have moved the start time up to about now, so the first tick after resuming
    // adds nearly nothing to the 10 seconds.
    RecordingModule::PausedNow = false;
    w().RecordingTimer_Action();
    EXPECT_EQ(w().MessageCanvas.CachedText, "00:00:10");
    EXPECT_EQ(w().ChannelCanvas.CachedText, "Channel 1");
}

TEST_F(Meters, AHiddenOrInactiveRecorderLeavesItsDisplaysAndTheStatusTitleBlinks)
{
    load("ZA2");
    statusItem();
    RecordingModule::RecordingNow = true;
    RecordingModule::RecordingStartTime = QDateTime::currentDateTime().addSecs(-65);
    w().MessageCanvas.CachedText = "kept";
    for (int hidden = 0; hidden < 2; ++hidden) {
        // The first pass has the window closed, the second has it open but deactivated. Either
        // state alone must keep the displays untouched while the title goes on blinking.
        GlobalModule::ZBWindowOpen = hidden == 1;
        GlobalModule::Deactivated = hidden == 1;
        w().TimerToggle = 0;
        QStringList titles;
        for (int i = 0; i < 8; ++i) {
            w().RecordingTimer_Action();
            titles << MacOSModule::s->Title();
        }
        // Eight ticks make two rounds of four, and the other mark comes on the last tick of each.
        EXPECT_EQ(titles, (QStringList{"«◊»", "«◊»", "«◊»", "«+»", "«◊»", "«◊»", "«◊»", "«+»"}));
        EXPECT_EQ(w().MessageCanvas.CachedText, "kept");
    }
    // While recording the tray shows the title; when the recording has ended, the icon.
    const QImage during = MacOSModule::Tray().Icon();
    RecordingModule::RecordingNow = false;
    // The tick that finds the recording over does the clean-up itself: it restores the plain
    // title, returns the toggle to 0 and switches its own timer off.
    w().RecordingTimer_Action();
    EXPECT_EQ(MacOSModule::s->Title(), "«◊»");
    EXPECT_EQ(w().TimerToggle, 0);
    EXPECT_EQ(w().RecordingTimer.Mode(), 0);
    EXPECT_NE(MacOSModule::Tray().Icon(), during);
    // The fixture's TearDown leaves these two alone, and a later test would find its displays
    // frozen.
    GlobalModule::ZBWindowOpen = true;
    GlobalModule::Deactivated = false;
}

TEST_F(Meters, ASecondPauseWhilePausedDoesNotCountThePauseAgain)
{
    RecordingModule::RecordingNow = true;
    RecordingModule::PausedNow = true;
    RecordingModule::mPrePausedRecordingTime = 10;
    // The start is 40 seconds back with 10 already counted, so adding the stretch a second time
    // would give about 50.
    RecordingModule::RecordingStartTime = QDateTime::currentDateTime().addSecs(-40);
    RecordingModule::q = platform::SoundGrabber::New();
    ASSERT_TRUE(RecordingModule::q);
    // This grabber was never prepared, so its Pause result is set to 0 for the one call and the
    // injection is cleared right after.
    platform::SoundGrabber::InjectError("Pause", 0);
    RecordingModule::PauseRecording();
    platform::SoundGrabber::ClearInjections();
    EXPECT_EQ(RecordingModule::mPrePausedRecordingTime, 10);
    EXPECT_TRUE(RecordingModule::PausedNow);
    EXPECT_TRUE(boxes.isEmpty());
    RecordingModule::mPrePausedRecordingTime = 0;
}

// Counts the paint events a widget gets.
struct Paints : QObject {
    explicit Paints(QWidget& w) { w.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        count += e->type() == QEvent::Paint;
        // Returning false passes the event on, so counting paints does not keep the widget from
        // drawing.
        return false;
    }
    int count = 0;
};

// The progress ticks four times a second, but a display is drawn again only when its text
// changes: the time once a second, the channel not at all while it records.
TEST_F(Meters, TheProgressDrawsADisplayAgainOnlyWhenItsTextChanges)
{
    load("Rodaz");
    GlobalModule::ChannelNaming = 0;
    GlobalModule::Channel = 1;
    RecordingModule::RecordingNow = true;
    RecordingModule::mPrePausedRecordingTime = 0;
    RecordingModule::RecordingStartTime = QDateTime::currentDateTime().addSecs(-5);
    w().RecordingTimer_Action();
    // Paints still pending from loading and from the first tick are delivered before the counters
    // are installed, so they are not counted.
    QCoreApplication::processEvents();
    Paints channel(w().ChannelCanvas), message(w().MessageCanvas);
    for (int tick = 0; tick < 4; ++tick) {
        const QString shown = w().MessageCanvas.CachedText;
        const int drawn = message.count;
        w().RecordingTimer_Action();
        QCoreApplication::processEvents();
        // Painting and a changed text must go together in both directions. The ticks may cross a
        // full second, so the test compares the two facts and does not assume that the text stays
        // the same.
        EXPECT_EQ(message.count > drawn, w().MessageCanvas.CachedText != shown) << tick;
    }
    EXPECT_EQ(channel.count, 0);
    // A new second is drawn, and so is a new name.
    RecordingModule::RecordingStartTime = RecordingModule::RecordingStartTime.addSecs(-60);
    // Moving the start back by 60 seconds turns 00:00:05 into 00:01:05, a sure change of text
    // without waiting.
    const int drawn = message.count;
    w().RecordingTimer_Action();
    QCoreApplication::processEvents();
    EXPECT_GT(message.count, drawn);
    GlobalModule::ChannelNaming = 1;
    GlobalModule::ChannelName[1] = "Home";
    w().RecordingTimer_Action();
    QCoreApplication::processEvents();
    EXPECT_EQ(w().ChannelCanvas.CachedText, "Home");
    EXPECT_GT(channel.count, 0);
    GlobalModule::ChannelName[1] = "";
}

// ---------------------------------------------------------------- the input level meter

// The lit columns of the meter picture: those that differ from the unlit meter.
int litColumns(const Picture& meter, const Picture& unlit)
{
    int lit = 0;
    for (int x = 0; x < meter.Width(); ++x)
        for (int y = 0; y < meter.Height(); ++y)
            if (meter.Pixel(x, y) != unlit.Pixel(x, y)) {
                // One differing pixel is enough for a column, and leaving the inner loop keeps the
                // column from being counted again.
                ++lit;
                break;
            }
    return lit;
}

// Gives a prepared grabber on the named device, or null when none can be made, which callers check
// with an ASSERT. The tone tests pass an empty name, the silence test the name of its own source.
// The device is set before the sound is initialised and prepared.
std::shared_ptr<platform::SoundGrabber> grabberOn(const QByteArray& device)
{
    auto g = platform::SoundGrabber::New();
    if (!g) return g;
    g->InitGrabber();
    platform::SoundGrabber::Settings s;
    s.Device = device;
    g->SetAudioSettings(platform::SoundGrabber::EncodeSettings(s));
    g->InitSound();
    g->Prepare(true, false);
    return g;
}

// Drives the meter's action by hand every 50 ms until the level reaches atLeast, for 2 seconds at
// most. SoundLevel holds the level plus one, hence the subtraction. On timeout the last level is
// returned, so it is the caller's expectation that fails.
int settledLevel(ZBWindow& w, int atLeast)
{
    for (int i = 0; i < 40 && w.SoundLevel - 1 < atLeast; ++i) {
        QTest::qWait(50);
        w.VolumeLevelTimer_Action();
    }
    return w.SoundLevel - 1;
}

TEST_F(Meters, TheSineInputLightsTheMeterInProportion)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    load("Rodaz");
    w().VolumeLevelTimer.SetMode(0);
    RecordingModule::q = grabberOn({});
    ASSERT_TRUE(RecordingModule::q);
    const int level = settledLevel(w(), 51);
    EXPECT_GT(level, 50);
    const Picture lit = Picture::Project(InterfaceTables::kMeterLit);
    // Level 127 gives 128 / 256, half the width, and level 255 gives all of it. The division
    // rounds down, as the expected picture must do to match to the pixel.
    const int columns = (level + 1) * lit.Width() / 256;
    Picture expected(lit.Width(), lit.Height());
    {
        // The inner block ends the drawing before the picture is compared.
        platform::Graphics g = expected.NewGraphics();
        g.UseOldRenderer = true;
        g.DrawPicture(Picture::Project(InterfaceTables::kMeterUnlit), 0, 0);
        g.DrawPicture(lit, 0, 0, columns, lit.Height(), 0, 0, columns, lit.Height());
    }
    EXPECT_TRUE(w().VolumeMeter.CachedImage.SamePixels(expected));
    // Columns where the lit and unlit pictures look alike are not counted, so only more than half
    // of the lit width is asked for.
    EXPECT_GT(litColumns(w().VolumeMeter.CachedImage, Picture::Project(InterfaceTables::kMeterUnlit)), columns / 2);

    // A new level draws only the columns between the two, and the picture is what a whole
    // drawing of it gives; a picture replaced meanwhile is drawn whole.
    const auto wholeDrawing = [&](int lit_columns) {
        Picture p(lit.Width(), lit.Height());
        platform::Graphics g = p.NewGraphics();
        g.UseOldRenderer = true;
        g.DrawPicture(Picture::Project(InterfaceTables::kMeterUnlit), 0, 0);
        g.DrawPicture(lit, 0, 0, lit_columns, lit.Height(), 0, 0, lit_columns, lit.Height());
        return p;
    };
    // These are SoundLevel values, already one above the level. They shrink the bar, let it grow
    // back, nearly fill it and nearly empty it, so the partial drawing is tried in both
    // directions.
    for (int next : {(level + 1) / 3, level + 1, 255, 1}) {
        const int was = w().SoundLevel * lit.Width() / 256;
        w().SoundLevel = next;
        const int now = next * lit.Width() / 256;
        // If the lit width goes from 10 to 30, the drawn strip starts at column 10 and is 20 wide.
        // Two levels that round to the same column must give an empty rectangle.
        EXPECT_EQ(w().DrawMeter(), now == was ? QRect() : QRect(std::min(was, now), 0, std::abs(now - was), lit.Height()))
            << next;
        EXPECT_TRUE(w().VolumeMeter.CachedImage.SamePixels(wholeDrawing(now))) << next;
    }
    // A blank picture put in from outside no longer matches the last level drawn, so a strip alone
    // would leave the rest blank.
    w().VolumeMeter.CachedImage = Picture(lit.Width(), lit.Height());
    EXPECT_EQ(w().DrawMeter(), QRect(0, 0, w().VolumeMeter.width(), w().VolumeMeter.height()));
    EXPECT_TRUE(w().VolumeMeter.CachedImage.SamePixels(wholeDrawing(1 * lit.Width() / 256)));
    // Back to the measured level, so that the picture saved next is a true drawing of it.
    w().SoundLevel = level + 1;
    w().DrawMeter();

    // An unchanged level draws nothing.
    const Picture before = w().VolumeMeter.CachedImage;
    w().SoundLevel = level + 1;
    // The tiny picture is a marker: with no grabber to give a new level, any drawing would show as
    // a change of its width.
    w().VolumeMeter.CachedImage = Picture(1, 1);
    RecordingModule::q.reset();
    w().VolumeLevelTimer_Action();
    EXPECT_EQ(w().VolumeMeter.CachedImage.Width(), 1);
    // Without a picture the timer stops itself.
    w().VolumeMeter.CachedImage = Picture();
    w().VolumeLevelTimer.SetMode(2);
    w().VolumeLevelTimer_Action();
    EXPECT_EQ(w().VolumeLevelTimer.Mode(), 0);
    w().VolumeMeter.CachedImage = before;
}

// The widths w for which the meter shows its lit picture left of w and its unlit one from w
// on, read from the pixels alone (columns where both pictures agree fit either).
std::vector<int> litWidthsShown(const QImage& meter, const QImage& lit, const QImage& unlit)
{
    const int W = meter.width(), H = meter.height();
    const auto sameColumn = [&](const QImage& a, int x) {
        for (int y = 0; y < H; ++y)
            if (meter.pixel(x, y) != a.pixel(x, y)) return false;
        return true;
    };
    std::vector<int> widths;
    // Every split from 0 to the full width is tried. Two lit columns followed by two unlit ones
    // give only 2; if the third looks the same in both pictures, 2 and 3 both fit. An empty result
    // means lit and unlit columns are mixed.
    for (int w = 0; w <= W; ++w) {
        bool fits = true;
        for (int x = 0; x < W && fits; ++x) fits = sameColumn(x < w ? lit : unlit, x);
        if (fits) widths.push_back(w);
    }
    return widths;
}

// Runs the fixture once for each interface name given to the suite below.
class MeterScale : public Meters, public ::testing::WithParamInterface<const char*> {};

// The test input's tone peaks at half of full scale (16380 of 32768, as its samples read with
// parec show): the level is half of 255 and the meter is lit over half its width, whatever the
// interface.
TEST_P(MeterScale, TheTestTonesHalfScaleLightsHalfTheMeter)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    const QString name = QString::fromLatin1(GetParam());
    load(name);
    RecordingModule::q = grabberOn({});
    ASSERT_TRUE(RecordingModule::q);
    // The wait ends at the first reading of 126, the lowest whole level accepted around 127.5; the
    // highest is 129.
    const int level = settledLevel(w(), 126);
    EXPECT_NEAR(level, 0.5 * 255, 1.5);

    const bool za2 = name == QLatin1String("ZA2");
    const QImage meter = w().VolumeMeter.CachedImage.Image().convertToFormat(QImage::Format_ARGB32);
    const QRect box = w().VolumeMeter.geometry();
    const auto part = [&](const Picture& p) {
        // ZA2 has no separate meter pictures, so its parts are cut from the window's own pictures
        // at the meter's place. All images are brought to one pixel format so that the values can
        // be compared.
        return (za2 ? p.Image().copy(box) : p.Image()).convertToFormat(QImage::Format_ARGB32);
    };
    const QImage lamps = part(za2 ? w().ClickedStateImage : Picture::Project(InterfaceTables::kMeterLit));
    const QImage unlit = part(za2                              ? w().ActiveStateImage
                              : name == QLatin1String("R Avazevazo") ? Picture::Project(InterfaceTables::kMeterUnlitAvazevazo)
                                                                     : Picture::Project(InterfaceTables::kMeterUnlit));
    ASSERT_EQ(lamps.size(), meter.size());
    ASSERT_EQ(unlit.size(), meter.size());
    // The lit lamps are see-through in part: they show over the unlit meter.
    QImage lit = unlit;
    QPainter(&lit).drawImage(0, 0, lamps);
    const std::vector<int> shown = litWidthsShown(meter, lit, unlit);
    ASSERT_FALSE(shown.empty()) << "the meter is neither lit nor unlit in places";
    const int half = meter.width() / 2;
    // Several widths can fit where the pictures agree, so one of them within a column of the
    // middle is enough.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](int w) { return std::abs(w - half) <= 1; }))
        << "lit from " << shown.front() << " to " << shown.back() << " of " << meter.width() << " columns";
    // A wide range of fitting widths would mean that the pictures barely differ and the check
    // above proves little.
    EXPECT_LE(shown.back() - shown.front(), 4) << "the lit and unlit pictures hardly differ";
}

INSTANTIATE_TEST_SUITE_P(Interfaces, MeterScale, ::testing::Values("Rodaz", "ZA2", "Plix", "R Avazevazo"),
                         [](const auto& info) {
                             std::string n = info.param;
                             // Test names may not contain spaces, so "R Avazevazo" becomes
                             // RAvazevazo.
                             std::erase(n, ' ');
                             return n;
                         });

TEST_F(Meters, ASilentInputLightsNothing)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    // The process id keeps the source names of test processes running side by side apart.
    const QString name = QStringLiteral("zb_silent_%1").arg(QCoreApplication::applicationPid());
    QString out;
    ASSERT_EQ(zbtest::run("pactl", {"load-module", "module-null-source", "source_name=" + name}, &out, 5000), 0);
    // pactl prints the index of the loaded module, which is needed to unload it at the end.
    const QString module = out.trimmed();
    load("ZA2");
    w().VolumeLevelTimer.SetMode(0);
    // Starting from a high level shows that the fall to 0 comes from the silent readings and was
    // not there from the start.
    w().SoundLevel = 200;
    RecordingModule::q = grabberOn(name.toUtf8());
    ASSERT_TRUE(RecordingModule::q);
    for (int i = 0; i < 10; ++i) {
        QTest::qWait(50);
        w().VolumeLevelTimer_Action();
    }
    EXPECT_EQ(w().SoundLevel - 1, 0);
    // ZA2's unlit meter is the window's normal picture at the meter's place.
    const QRect r = w().VolumeMeter.geometry();
    const QImage meter = w().VolumeMeter.CachedImage.Image();
    EXPECT_EQ(meter, w().ActiveStateImage.Image().copy(r).convertToFormat(meter.format()));
    // The grabber lets go of the source before its module is unloaded.
    RecordingModule::q->Close();
    RecordingModule::q.reset();
    zbtest::run("pactl", {"unload-module", module}, nullptr, 5000);
}

TEST_F(Meters, ZA2LightsTheMeterFromThePressedPictureAndFreezesWhileInactive)
{
    load("ZA2");
    const QRect r = w().VolumeMeter.geometry();
    const QImage normal = w().ActiveStateImage.Image().copy(r);
    const QImage pressed = w().ClickedStateImage.Image().copy(r);
    // Level 255 lights 256 / 256 of the width and 127 lights 128 / 256. Level 0 leaves 1 / 256,
    // which rounds down to no column on a meter this narrow.
    for (const auto& [level, columns] : {std::pair{255, r.width()}, {127, 128 * r.width() / 256}, {0, 0}}) {
        w().SoundLevel = level + 1;
        w().DrawMeter();
        const QImage meter = w().VolumeMeter.CachedImage.Image();
        int fromPressed = 0, fromNormal = 0;
        for (int x = 0; x < r.width(); ++x) {
            bool pressedColumn = true, normalColumn = true;
            for (int y = 0; y < r.height(); ++y) {
                // The mask drops the alpha byte, so only colours count and images with and without
                // transparency can be compared.
                pressedColumn = pressedColumn && (meter.pixel(x, y) & 0xffffff) == (pressed.pixel(x, y) & 0xffffff);
                normalColumn = normalColumn && (meter.pixel(x, y) & 0xffffff) == (normal.pixel(x, y) & 0xffffff);
            }
            // A column counts only on the side where it belongs, so both totals come out right
            // only if the border lies exactly at columns.
            if (x < columns) fromPressed += pressedColumn;
            else fromNormal += normalColumn;
        }
        EXPECT_EQ(fromPressed, columns) << level;
        EXPECT_EQ(fromNormal, r.width() - columns) << level;
    }
    // If the two pictures were the same at this place, the counts above would hold for any border.
    EXPECT_NE(normal, pressed);
    // Inactive, the grabber is not read and the meter keeps its picture.
    GlobalModule::Deactivated = true;
    const QImage kept = w().VolumeMeter.CachedImage.Image();
    // An arbitrary level that the action would overwrite if it went on to read or draw.
    w().SoundLevel = 5;
    w().VolumeLevelTimer_Action();
    EXPECT_EQ(w().SoundLevel, 5);
    EXPECT_EQ(w().VolumeMeter.CachedImage.Image(), kept);
    GlobalModule::Deactivated = false;
}

// ---------------------------------------------------------------- the sound knobs

struct VolumeCase {
    int start;
    bool left;
    int expected;   // -1: unchanged, the file untouched
};

TEST_F(Meters, TheVolumeKnobStepsWithinItsRangeAndWritesTheFileWhenStopped)
{
    load("Rodaz");
    const QString path = current(toneFile("v.mov", 1000, 0.3));
    // A click moves by 64 within 0 to 448. A volume between steps is first rounded down: 300
    // counts as 256, so left gives 192 and right 320. At either end the click changes nothing.
    const VolumeCase cases[] = {{256, false, 320}, {384, false, 448}, {448, false, -1}, {256, true, 192},
                                {64, true, 0},     {0, true, -1},     {300, true, 192}, {300, false, 320}};
    // The first column of the right half.
    const int half = (w().VolumeButton.Backdrop.Width() + 1) / 2;
    for (const VolumeCase& c : cases) {
        auto setup = platform::MovieFile::Open(path);
        // The starting volume is committed to the file and the movie then reopened, so the knob
        // works from what is stored and not from the previous case.
        setup->SetTrackVolume(setup->SoundTrack(1), c.start);
        ASSERT_TRUE(setup->CommitChanges());
        current(path);
        w().VolumeButton_MouseDown(c.left ? half - 1 : half, 3);
        const int want = c.expected < 0 ? c.start : c.expected;
        EXPECT_EQ(trackVolumeOf(path), want) << c.start << (c.left ? " left" : " right");
        if (c.expected >= 0) {
            // The eight pictures follow the steps, so 320 shows number 5.
            EXPECT_EQ(w().VolumeButton.Backdrop, w().VolumeControl[c.expected / 64]);
        }
    }
    EXPECT_FALSE(GlobalModule::VolumeChanged);
    // No current message: nothing.
    RecordingModule::ActiveRecording.reset();
    EXPECT_FALSE(w().VolumeButton_MouseDown(0, 0));
}

// One click on a tone knob: the value before, the half clicked and the value after, the same for
// treble and bass.
struct ToneCase {
    int start;
    bool left;
    int expected;
};

TEST_F(Meters, TheToneKnobsStepByEightyFiveAndNeverTouchTheFile)
{
    load("Plix");
    const QString path = current(toneFile("t.mov", 1000, 0.3));
    // The file's bytes are kept for comparison at the end, after all the clicks.
    const QByteArray before = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Seven positions from -255 to 255 lie 85 apart. A click outwards at either end stays there,
    // and one from 0 can go either way.
    const ToneCase cases[] = {{255, false, 255}, {255, true, 170}, {-255, true, -255}, {-255, false, -170},
                              {0, false, 85},    {0, true, -85}};
    const int half = (w().TrebleButton.Backdrop.Width() + 1) / 2;
    for (const ToneCase& c : cases) {
        GlobalModule::TrebleValue = c.start;
        // The player gets the same start as the global, because both are checked after the click.
        w().ZBQTPlayer.SetTreble(c.start);
        w().TrebleButton_MouseDown(c.left ? 0 : half, 0);
        EXPECT_EQ(GlobalModule::TrebleValue, c.expected) << c.start;
        EXPECT_EQ(w().ZBQTPlayer.Treble(), c.expected);
        GlobalModule::BassValue = c.start;
        w().BassButton_MouseDown(c.left ? 0 : half, 0);
        EXPECT_EQ(GlobalModule::BassValue, c.expected) << c.start;
        // Saved as they change, when they change: a crash keeps them.
        QFile prefs(qEnvironmentVariable("XDG_CONFIG_HOME") + "/ZB Prefs");
        // The preferences are one run of values separated by tabs, and the two tone values are at
        // 26 and 27, counting from 0. Both knobs got the same click, so both fields must hold the
        // same number.
        const QList<QByteArray> fields = prefs.open(QIODevice::ReadOnly) ? prefs.readAll().split('\t') : QList<QByteArray>();
        // At the ends nothing changes and nothing need be saved, so the file may still hold the
        // previous case's values.
        if (c.start != c.expected) {
            EXPECT_EQ(fields.value(26), QByteArray::number(c.expected)) << c.start;
            EXPECT_EQ(fields.value(27), QByteArray::number(c.expected)) << c.start;
        }
    }
    // The tone pictures count from 1 for -255, so the last case's -85, two steps up, shows number
    // 3.
    EXPECT_EQ(w().TrebleButton.Backdrop, w().TrebleControl[3]);
    EXPECT_EQ(w().BassButton.Backdrop, w().BassControl[3]);
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.readAll(), before);
    GlobalModule::TrebleValue = GlobalModule::BassValue = 0;
}

TEST_F(Meters, TheKnobsOpenPerInterfaceAndRefuseAnEmptyChannel)
{
    for (const char* name : {"Rodaz", "ZA2"}) {
        load(name);
        const bool za2 = QLatin1String(name) == QLatin1String("ZA2");
        // An empty channel: refused, an open slide bar closes.
        RecordingModule::MessagesInChannel[1] = 0;
        GlobalModule::Channel = 1;
        // The slide bar is opened first so that its closing can be seen even though the knobs are
        // refused.
        w().ToggleSlider("On");
        w().ToggleSoundControls();
        EXPECT_TRUE(w().VolumeButton.isHidden()) << name;
        EXPECT_TRUE(w().SlideArea.isHidden()) << name;
        // A message but no movie: only the slide bar closes.
        RecordingModule::MessagesInChannel[1] = 1;
        RecordingModule::ActiveRecording.reset();
        w().ToggleSlider("On");
        w().ToggleSoundControls();
        EXPECT_TRUE(w().VolumeButton.isHidden());
        EXPECT_TRUE(w().SlideArea.isHidden());
        current(toneFile("k.mov", 1000, 0.2));
        GlobalModule::BassValue = -255;
        GlobalModule::TrebleValue = 170;
        w().ToggleSlider("On");
        w().ToggleSoundControls();
        EXPECT_FALSE(w().VolumeButton.isHidden());
        EXPECT_FALSE(w().TrebleButton.isHidden());
        EXPECT_FALSE(w().BassButton.isHidden());
        EXPECT_TRUE(w().SlideArea.isHidden());
        // Only ZA2 keeps both displays visible beside the knobs; in Rodaz the knobs replace them
        // until they close.
        EXPECT_EQ(w().ChannelCanvas.isHidden(), !za2) << name;
        EXPECT_EQ(w().MessageCanvas.isHidden(), !za2) << name;
        // A fresh file has volume 256, which is picture 4 at 64 a step. The tone pictures count
        // from 1, so -255 gives 1 and 170, five steps higher, gives 6.
        EXPECT_EQ(w().VolumeButton.Backdrop, w().VolumeControl[4]);
        EXPECT_EQ(w().BassButton.Backdrop, w().BassControl[1]);
        EXPECT_EQ(w().TrebleButton.Backdrop, w().TrebleControl[6]);
        // Closing: displays and meter back, the meter's timer as Display Input Volume says.
        RecordingModule::MessagesDisplayInputVolume = false;
        // Stopped beforehand, so that a running timer after closing could only have been started
        // by the closing.
        w().VolumeLevelTimer.SetMode(0);
        w().ToggleSoundControls();
        EXPECT_TRUE(w().VolumeButton.isHidden());
        EXPECT_FALSE(w().ChannelCanvas.isHidden());
        EXPECT_FALSE(w().MessageCanvas.isHidden());
        EXPECT_FALSE(w().VolumeMeter.isHidden());
        EXPECT_EQ(w().VolumeLevelTimer.Mode(), 0);
        RecordingModule::MessagesDisplayInputVolume = true;
        // Opened and closed once more, now with the setting on, so the same closing must start the
        // timer.
        w().ToggleSoundControls();
        w().ToggleSoundControls();
        EXPECT_EQ(w().VolumeLevelTimer.Mode(), 2);
        GlobalModule::BassValue = GlobalModule::TrebleValue = 0;
        w().hide();
    }
}

// The lit lamps lie over the interface's own unlit meter: R Avazevazo's pale glass shows
// between them at any level, never a dark block.
TEST_F(Meters, TheLitMeterLiesOverItsOwnUnlitPicture)
{
    for (const char* name : {"R Avazevazo", "Rodaz"}) {
        load(name);
        const QImage unlit = Picture::Project(QLatin1String(QLatin1String(name) == QLatin1String("Rodaz")
                                                                ? InterfaceTables::kMeterUnlit
                                                                : InterfaceTables::kMeterUnlitAvazevazo))
                                 .Image()
                                 .convertToFormat(QImage::Format_RGB32);
        const QImage lit = Picture::Project(InterfaceTables::kMeterLit).Image();
        // The level plus one, so 256 lights the full width.
        w().SoundLevel = 256;
        w().DrawMeter();
        const QImage meter = w().VolumeMeter.CachedImage.Image().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(meter.size(), unlit.size());
        int lamps = 0;
        for (int y = 0; y < meter.height(); ++y)
            for (int x = 0; x < meter.width(); ++x) {
                if (qAlpha(lit.pixel(x, y)) == 0) {
                    // Where the lamp picture is fully transparent the meter must equal the unlit
                    // picture exactly, so a wrong or black background fails at the first such
                    // pixel.
                    ASSERT_EQ(meter.pixel(x, y), unlit.pixel(x, y)) << name << " at " << x << "," << y;
                } else {
                    ++lamps;
                    if (QLatin1String(name) != QLatin1String("Rodaz")) {
                        // Lamps blended over the pale glass stay above this grey; the check leaves
                        // out Rodaz, whose unlit meter is another picture.
                        ASSERT_GT(qGray(meter.pixel(x, y)), 90) << name << " at " << x << "," << y;
                    }
                }
            }
        // The two bounds make sure that the lamp picture has both lamps and gaps; otherwise one of
        // the checks above would run on nothing.
        EXPECT_GT(lamps, 300) << name;
        EXPECT_LT(lamps, meter.width() * meter.height() / 2) << name;
    }
    w().hide();
}

// What the knobs would lie under steps aside while they show, and every way they go gives
// the meter back, running when Display Input Volume is on.
TEST_F(Meters, TheKnobsAreNeverCoveredAndTheMeterComesBackHoweverTheyClose)
{
    // Tells whether a widget's rectangle meets that of a knob. Geometry is relative to the parent,
    // so it holds for direct children of the window only.
    const auto overlapsAKnob = [this](const QWidget& c) {
        for (const QWidget* k : {&w().VolumeButton, &w().TrebleButton, &w().BassButton})
            if (c.geometry().intersects(k->geometry())) return true;
        return false;
    };
    const std::function<void()> closings[] = {
        [this] { w().ToggleSoundControls(); },
        [this] { w().ToggleControls("Off"); },         // the inactive look
        [this] { w().LoadPreferredInterface(); },      // another interface chosen
    };
    current(toneFile("k.mov", 1000, 0.2));
    for (const char* name : recorderfix::kInterfaces) {
        for (const auto& close : closings) {
            load(name);
            // The meter runs before the knobs open, so mode 0 afterwards shows that they stopped
            // it, and mode 2 after closing that it was started again.
            w().VolumeLevelTimer.SetMode(2);
            w().ToggleSoundControls();
            ASSERT_FALSE(w().VolumeButton.isHidden()) << name;
            // Nothing shown lies over a knob or under one.
            for (QWidget* c : w().findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (c->isHidden() || c == &w().VolumeButton || c == &w().TrebleButton || c == &w().BassButton)
                    continue;
                EXPECT_FALSE(overlapsAKnob(*c)) << name << " " << c->objectName().toStdString();
            }
            // Hidden widgets keep their geometry, so the overlap can still be measured when the
            // meter has stepped aside.
            const bool stepsAside = overlapsAKnob(w().VolumeMeter);
            EXPECT_EQ(stepsAside, QLatin1String(name) == QLatin1String("R Avazevazo")) << name;
            if (stepsAside) {
                EXPECT_EQ(w().VolumeLevelTimer.Mode(), 0) << name;
            }
            close();
            EXPECT_TRUE(w().VolumeButton.isHidden()) << name;
            EXPECT_FALSE(w().VolumeMeter.isHidden()) << name;
            EXPECT_EQ(w().VolumeLevelTimer.Mode(), 2) << name;
            // Undoes the inactive look that one of the closings leaves, so the next round starts
            // from an active window.
            GlobalModule::Deactivated = false;
            w().ToggleControls("On");
        }
    }
    // Switched off by the user, the meter comes back still.
    load("R Avazevazo");
    RecordingModule::MessagesDisplayInputVolume = false;
    w().ToggleSoundControls();
    w().ToggleSoundControls();
    EXPECT_FALSE(w().VolumeMeter.isHidden());
    EXPECT_EQ(w().VolumeLevelTimer.Mode(), 0);
    w().hide();
}

// What a knob draws lies over the display it takes the place of, never past the display's
// right edge (where the display's frame is), in every interface.
TEST_F(Meters, EachKnobsDrawingStaysOverItsDisplay)
{
    current(toneFile("k.mov", 1000, 0.2));
    GlobalModule::BassValue = GlobalModule::TrebleValue = 255;   // every bar filled
    for (const char* name : recorderfix::kInterfaces) {
        load(name);
        w().ToggleSoundControls();
        ASSERT_FALSE(w().VolumeButton.isHidden()) << name;
        for (platform::Canvas* knob : {&w().VolumeButton, &w().BassButton, &w().TrebleButton}) {
            // The knob's picture as it is drawn: white is not.
            const QImage img = knob->Backdrop.DrawnImage().convertToFormat(QImage::Format_ARGB32);
            // The limits start crossed over, so the first drawn pixel sets both. If nothing is
            // drawn, right stays -1 and the assertion below catches it.
            int left = img.width(), right = -1;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (qAlpha(img.pixel(x, y)) > 0) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            ASSERT_GE(right, 0) << name << ": the knob draws nothing";
            const QWidget* display = nullptr;
            int most = 0;
            for (const QWidget* d : {static_cast<QWidget*>(&w().ChannelCanvas), static_cast<QWidget*>(&w().MessageCanvas),
                                     static_cast<QWidget*>(&w().SlideArea)}) {
                const QRect common = d->geometry() & knob->geometry();
                // The display a knob stands for is taken to be the one sharing the largest area
                // with it, so a slight overlap with a neighbour does not count.
                if (common.width() * common.height() > most) {
                    most = common.width() * common.height();
                    display = d;
                }
            }
            ASSERT_NE(display, nullptr) << name;
            // The picture's columns become window positions here. Like QRect::right(), inkRight is
            // the last column covered, so equality still lies inside the display.
            const int inkRight = knob->x() + right, inkLeft = knob->x() + left;
            EXPECT_LE(inkRight, display->geometry().right())
                << name << ": a knob at " << knob->x() << " draws to " << inkRight << ", its display ends at "
                << display->geometry().right();
            // On the left a knob may reach up to 3 pixels beyond its display.
            EXPECT_GE(inkLeft, display->x() - 3) << name;
        }
        w().ToggleSoundControls();
    }
    GlobalModule::BassValue = GlobalModule::TrebleValue = 0;
    w().hide();
}

// A slide bar open when another interface loads gives the meter back.
TEST_F(Meters, ANewInterfaceGivesBackTheMeterThatTheSlideBarHid)
{
    load("Rodaz");
    w().ToggleSlider("On");
    ASSERT_TRUE(w().VolumeMeter.isHidden());
    ASSERT_EQ(w().VolumeLevelTimer.Mode(), 0);
    // Set directly and not through load(), which would stop the meter's timer and hide whether the
    // change of interface started it again.
    GlobalModule::PreferredInterFace = QStringLiteral("Plix");
    w().LoadPreferredInterface();
    EXPECT_TRUE(w().SlideArea.isHidden());
    EXPECT_FALSE(w().VolumeMeter.isHidden());
    EXPECT_EQ(w().VolumeLevelTimer.Mode(), 2);
    w().hide();
}

// ---------------------------------------------------------------- the equalizer

TEST_F(Meters, TheEqualizerBarsStandOnTheBottomEdgeInBlues)
{
    Picture pict(64, 24), mask(64, 24);
    QByteArray levels(8, 0);
    // QByteArray holds signed chars, so 255 is stored as a negative value and must be read back as
    // unsigned to give a full bar.
    levels[0] = char(255);
    levels[3] = char(128);
    levels[7] = char(10);
    ZBWindow::DrawEqualizer(levels, pict, mask);
    // A bar's height is the number of black mask pixels in a column, whatever colour the bar has
    // in the picture.
    const auto column = [&](int x) {
        int h = 0;
        for (int y = 0; y < 24; ++y) h += mask.Pixel(x, y) == QColor(Qt::black);
        return h;
    };
    // A level is scaled to the height and rounded down: 255 * 24 / 256 gives 23, so even the
    // highest level leaves one row free.
    EXPECT_EQ(column(0), 23);
    EXPECT_EQ(column(4), 23);
    EXPECT_EQ(column(5), 0);   // 3 pixels between bars
    EXPECT_EQ(column(7), 0);
    EXPECT_EQ(column(8), 0);   // level 0: no bar
    // Eight bars share 64 pixels, so bar 3 begins at column 24. Level 128 gives 12 rows, which are
    // rows 12 to 23, and row 11 above them stays white.
    EXPECT_EQ(column(24), 12);
    EXPECT_EQ(column(56), 0);  // 10 * 24 / 256 = 0
    EXPECT_EQ(pict.Pixel(0, 23), QColor(0, 0, 128));
    // The blue brightens along the bars: bar 0 has 128 and bar 3 has 182.
    EXPECT_EQ(pict.Pixel(24, 23), QColor(0, 0, 182));
    EXPECT_EQ(pict.Pixel(24, 11), QColor(Qt::white));
    EXPECT_EQ(mask.Pixel(24, 11), QColor(Qt::white));
    EXPECT_EQ(pict.Pixel(5, 23), QColor(Qt::white));
}

// ---------------------------------------------------------------- the player's events

TEST_F(Meters, AStopWithControlHeldOrInsideAContextualClickArmsContinuousPlay)
{
    load("Rodaz");
    GlobalModule::KeepPlaying = false;
    platform::Keyboard::OverrideHeldModifiers([] { return Qt::KeyboardModifiers(Qt::ControlModifier); });
    w().ZBQTPlayer_Stop();
    EXPECT_TRUE(GlobalModule::KeepPlaying);
    EXPECT_EQ(w().KeepPlayingTimer.Mode(), 1);
    // The action switches its own timer off, so one stop leads to one continuation.
    w().KeepPlayingTimer_Action();
    EXPECT_EQ(w().KeepPlayingTimer.Mode(), 0);
    platform::Keyboard::OverrideHeldModifiers([] { return Qt::KeyboardModifiers(); });
    // Neither a held key nor an earlier request is left, so this stop must not arm the timer.
    GlobalModule::KeepPlaying = false;
    w().ZBQTPlayer_Stop();
    EXPECT_EQ(w().KeepPlayingTimer.Mode(), 0);
    // Continuous play already asked for.
    GlobalModule::KeepPlaying = true;
    w().ZBQTPlayer_Stop();
    EXPECT_EQ(w().KeepPlayingTimer.Mode(), 1);
    w().KeepPlayingTimer.SetMode(0);
    // A stop that happens inside a contextual click.
    GlobalModule::KeepPlaying = false;
    platform::Canvas clicked(&w());
    clicked.setGeometry(0, 0, 20, 20);
    clicked.show();
    platform::Canvas::MouseHandlers h;
    // No modifier is held and KeepPlaying is false here, so only being inside the right click can
    // make this stop arm continuous play.
    h.MouseDown = [this](int, int) {
        w().ZBQTPlayer_Stop();
        return true;
    };
    clicked.SetMouseHandlers(std::move(h));
    QTest::mouseClick(&clicked, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(GlobalModule::KeepPlaying);
    EXPECT_EQ(w().KeepPlayingTimer.Mode(), 1);
}

TEST_F(Meters, TheSlideBarTakesTheMetersPlacePerInterface)
{
    for (const char* name : {"Plix", "ZA2"}) {
        load(name);
        const bool za2 = QLatin1String(name) == QLatin1String("ZA2");
        // Running beforehand, so a mode of 0 means that the slide bar stopped it. ZA2 hides the
        // meter as well but lets its timer run.
        w().VolumeLevelTimer.SetMode(2);
        RecordingModule::PlayingNow = false;
        w().ToggleSlider("On");
        EXPECT_EQ(w().SliderTimer.Mode(), 1);
        EXPECT_EQ(w().VolumeLevelTimer.Mode(), za2 ? 2 : 0) << name;
        EXPECT_TRUE(w().VolumeMeter.isHidden());
        EXPECT_FALSE(w().SlideArea.isHidden());
        EXPECT_EQ(w().MessageCanvas.isHidden(), !za2);
        RecordingModule::PlayingNow = true;
        w().ToggleSlider("On");
        // The slider's timer is in mode 2 during playback, where the position keeps moving, and in
        // mode 1 when stopped.
        EXPECT_EQ(w().SliderTimer.Mode(), 2);
        RecordingModule::PlayingNow = false;
        RecordingModule::MessagesDisplayInputVolume = false;
        // An empty argument closes the bar just as "Off" does below. With the setting off the
        // meter's timer is not started again, so 2 remains only in ZA2, where it was never
        // stopped.
        w().ToggleSlider("");
        EXPECT_EQ(w().SliderTimer.Mode(), 0);
        EXPECT_EQ(w().VolumeLevelTimer.Mode(), za2 ? 2 : 0);
        EXPECT_FALSE(w().VolumeMeter.isHidden());
        EXPECT_TRUE(w().SlideArea.isHidden());
        EXPECT_FALSE(w().MessageCanvas.isHidden());
        RecordingModule::MessagesDisplayInputVolume = true;
        w().ToggleSlider("Off");
        EXPECT_EQ(w().VolumeLevelTimer.Mode(), 2);
        // Fired while hidden, the refresh switches itself off.
        w().SliderTimer.SetMode(2);
        w().SliderTimer_Action();
        EXPECT_EQ(w().SliderTimer.Mode(), 0);
        w().hide();
    }
}

// ---------------------------------------------------------------- timed start and boxes in timers

TEST_F(Meters, ATimedStartArmedAsTheDialogDoesRecordsToItsLimitAndStoresWithoutABox)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    load("Rodaz");
    RecordingModule::RecordingsFolder.CreateAsFolder();
    RecordingModule::InitializeSoundChannels();
    RecordingModule::GetSoundPreferences(false);
    ASSERT_TRUE(RecordingModule::q);
    GlobalModule::Channel = 1;
    RecordingModule::MessagesInChannel[1] = 0;
    RecordingModule::TimedRecordingDuration = 1;
    w().TimedRecordingTimer.SetPeriod(100);
    // Armed with mode 1 and a short period, so the start comes from the event loop and not from a
    // direct call.
    w().TimedRecordingTimer.SetMode(1);
    bool started = false;
    // Waits up to 5 seconds until a recording has been seen and is over. The flag is kept because
    // RecordingNow is false both before the start and after the end.
    for (int i = 0; i < 100 && !(started && !RecordingModule::RecordingNow); ++i) {
        QTest::qWait(50);
        started = started || RecordingModule::RecordingNow;
    }
    EXPECT_TRUE(started);
    EXPECT_FALSE(RecordingModule::RecordingNow);
    EXPECT_EQ(w().TimedRecordingTimer.Mode(), 0);
    EXPECT_FALSE(RecordingModule::TimedRecording);
    EXPECT_EQ(RecordingModule::MessagesInChannel[1], 1);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
    RecordingModule::CloseSoundChannel();
}

TEST_F(Meters, ATimedStartThatFindsAPlaybackLeavesNoLimitBehind)
{
    load("Rodaz");
    RecordingModule::PlayingNow = true;
    // Playback blocks the start, and TimedRecording must then stay off, or a later recording begun
    // by hand could inherit the limit.
    w().TimedRecordingTimer_Action();
    EXPECT_FALSE(RecordingModule::RecordingNow);
    EXPECT_FALSE(RecordingModule::TimedRecording);
}

TEST_F(Meters, ABoxInsideARepeatingTimersActionOpensOnce)
{
    int entered = 0, shown = 0;
    platform::MessageDialog::SetPresenter([&](const platform::AlertSpec&) {
        ++shown;
        // Waiting runs the event loop, so a timer still firing during its own action would enter
        // it again and open more boxes.
        QTest::qWait(300);   // the box stays open while the timer's period passes six times
        w().IdleTimer.SetMode(0);
    });
    w().IdleTimer.SetPeriod(50);
    w().IdleTimer.Action = [&] {
        ++entered;
        GlobalModule::ZBMsg(110, QStringLiteral("Error -50"));
    };
    w().IdleTimer.SetMode(2);
    // The box's presenter switches the timer off, which ends this wait; otherwise it gives up
    // after 2 seconds.
    for (int i = 0; i < 40 && w().IdleTimer.Mode() != 0; ++i) QTest::qWait(50);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(shown, 1);
}

}  // namespace
