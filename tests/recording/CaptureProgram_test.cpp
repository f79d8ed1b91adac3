// Recording with the whole program, as the user runs it: "-R", SIGTERM and SIGKILL.

#include "platform/CaptureProbe.h"

#include <gtest/gtest.h>

#include "support/XDisplay.h"

#include "core/GlobalModule.h"
#include "platform/SoundGrabber.h"
#include "recording/RecordingModule.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <csignal>
#include <functional>

using namespace captureprobe;
using platform::SoundGrabber;

namespace {

QString recordingsFolder() { return zbtest::home() + QStringLiteral("/Documents/Zembrolt/Zembrolt Recordings"); }

QStringList entries(const QString& filter)
{
    return QDir(recordingsFolder()).entryList({filter}, QDir::Files | QDir::Hidden, QDir::Name);
}

// One whole start of the program and its quit: the start makes a capture left behind whole.
void startAndQuit()
{
    zbtest::Program again;
    ASSERT_TRUE(again.start());
    ASSERT_TRUE(again.waitFor(QStringLiteral("startup"), QStringLiteral("LaunchRecord")));
    again.signal(SIGTERM);
    EXPECT_EQ(again.wait(15000), 0);
}

// The stretch a recording of the program ran, in the clock of the program's trace (ms since
// the epoch): it began between the last look that found no capture and the look that found
// it, and it ended between the signal that stopped it and the first trace of the stop (its
// High, or the quit's step), or at the kill.
struct Held {
    qint64 notYet = 0, seen = 0, signalled = 0, stopped = 0;
    double shortest() const { return double(signalled - seen) / 1000.0; }
    double longest() const { return double(stopped - notYet) / 1000.0; }
    void signal(zbtest::Program& p, int sig)
    {
        signalled = QDateTime::currentMSecsSinceEpoch();
        p.signal(sig);
        if (sig == SIGKILL) stopped = signalled;
    }
    // Where the program said it had stopped, from its trace.
    bool stoppedBy(const QList<zbtest::TraceLine>& trace)
    {
        for (const auto& line : trace)
            if (line.ms >= signalled && ((line.kind == QStringLiteral("sound") && line.fields.value(0) == QStringLiteral("High")) ||
                                         (line.kind == QStringLiteral("quit") && line.fields.value(0) == QStringLiteral("StopRecording")))) {
                stopped = line.ms;
                return true;
            }
        return false;
    }
};

// A message as long as the stretch held, within `tolerance` seconds.
::testing::AssertionResult lastsAsHeld(double length, const Held& h, double tolerance)
{
    if (h.stopped > 0 && length >= h.shortest() - tolerance && length <= h.longest() + tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the message lasts " << length << " s, held " << h.shortest() << " to "
                                         << h.longest() << " s";
}

// Waits until the program's capture appears; `meanwhile` runs between the looks.
bool waitForCapture(Held& h, const std::function<void()>& meanwhile = {}, int ms = 20000)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const qint64 look = QDateTime::currentMSecsSinceEpoch();
        if (!entries(QStringLiteral(".*.capture")).isEmpty()) {
            h.seen = QDateTime::currentMSecsSinceEpoch();
            return true;
        }
        h.notYet = look;
        if (waited.elapsed() > ms) return false;
        if (meanwhile) meanwhile();
        spin(5);
    }
}

// Starts the program with "-R" and waits until its capture runs; returns the time it did.
bool startRecordingProgram(zbtest::Program& p, QElapsedTimer& since, Held* held = nullptr)
{
    if (!p.start()) return false;
    Held h;
    if (!waitForCapture(h)) return false;
    since.start();
    if (held) *held = h;
    return true;
}

// Records with "-R" for about `ms` from the capture's start, then stops by SIGTERM; gives
// the stretch held, and the program's trace.
void recordFor(int ms, Held* held = nullptr, QList<zbtest::TraceLine>* trace = nullptr)
{
    zbtest::Program p({QStringLiteral("-R")});
    QElapsedTimer since;
    Held h;
    ASSERT_TRUE(startRecordingProgram(p, since, &h)) << p.output().toStdString();
    spin(ms - int(since.elapsed()));
    h.signal(p, SIGTERM);
    ASSERT_EQ(p.wait(15000), 0);
    const QList<zbtest::TraceLine> traced = p.trace();
    if (held) {
        EXPECT_TRUE(h.stoppedBy(traced)) << "no stop traced";
        *held = h;
    }
    if (trace) *trace = traced;
}

TEST(CaptureProgram, DashRRecordsUntilSigtermStopsAndStoresIt)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    Held held;
    recordFor(3000, &held);

    EXPECT_TRUE(entries(QStringLiteral(".*")).filter(QStringLiteral(".capture")).isEmpty());
    const QStringList movies = entries(QStringLiteral("*.mov"));
    ASSERT_EQ(movies.size(), 1);
    EXPECT_TRUE(movies[0].startsWith(QLatin1String("001"))) << qPrintable(movies[0]);
    const QString file = recordingsFolder() + QLatin1Char('/') + movies[0];
    const Probe probed = probe(file);
    EXPECT_EQ(probed.streams, 1);
    EXPECT_EQ(probed.tag, QStringLiteral("ima4"));
    EXPECT_EQ(probed.channels, 1);
    EXPECT_EQ(probed.rate, 44100);
    EXPECT_TRUE(lastsAsHeld(probed.duration, held, 0.4));
    EXPECT_NEAR(frequency(decode(file)), 440.0, 5.0);

    // At the next start it is the current message: message 1 of channel 1.
    GlobalModule::InitializeGlobalVariables();
    GlobalModule::CheckFiles();
    RecordingModule::LoadRecordings();
    EXPECT_EQ(RecordingModule::MessagesInChannel[1], 1);
    EXPECT_EQ(RecordingModule::RecordingsArray(1, 1, 1), movies[0]);
    EXPECT_EQ(GlobalModule::Channel, 1);
    EXPECT_EQ(RecordingModule::RecordingNumber, 1);
}

TEST(CaptureProgram, AKilledRecordingIsMadeWholeAtTheNextStart)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    Held lived;
    {
        zbtest::Program p({QStringLiteral("-R")});
        QElapsedTimer since;
        ASSERT_TRUE(startRecordingProgram(p, since, &lived)) << p.output().toStdString();
        spin(4000);
        lived.signal(p, SIGKILL);
        p.wait(5000);
    }
    ASSERT_EQ(entries(QStringLiteral(".*.capture")).size(), 1);

    ASSERT_NO_FATAL_FAILURE(startAndQuit());

    EXPECT_TRUE(entries(QStringLiteral(".*.capture")).isEmpty());
    const QStringList movies = entries(QStringLiteral("*.mov"));
    ASSERT_EQ(movies.size(), 1);
    const QString file = recordingsFolder() + QLatin1Char('/') + movies[0];
    const Probe probed = probe(file);
    EXPECT_EQ(probed.tag, QStringLiteral("ima4"));
    EXPECT_GT(probed.duration, lived.shortest() - 1.0) << "more than the last second was lost";
    EXPECT_GE(probed.duration, 3.0);
    EXPECT_LT(probed.duration, lived.longest() + 0.3);
    EXPECT_NEAR(frequency(decode(file)), 440.0, 5.0);
}

// The time from Record to Stop is the message's length, whatever it is.
TEST(CaptureProgram, AMessageIsAsLongAsTheTimeHeld)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    for (const int holdMs : {500, 1500, 3500}) {
        SCOPED_TRACE(holdMs);
        for (const QString& f : entries(QStringLiteral("*.mov"))) QFile::remove(recordingsFolder() + QLatin1Char('/') + f);
        Held held;
        recordFor(holdMs, &held);
        const QStringList movies = entries(QStringLiteral("*.mov"));
        ASSERT_EQ(movies.size(), 1);
        const QString file = recordingsFolder() + QLatin1Char('/') + movies[0];
        const Probe probed = probe(file);
        ASSERT_TRUE(probed.ok) << qPrintable(probed.text);
        EXPECT_TRUE(lastsAsHeld(probed.duration, held, 0.15));
        EXPECT_NEAR(frequency(decode(file)), 440.0, 5.0);
    }
}

// Idle, the input is read only by the recorder's level meter, which runs from the start.
TEST(CaptureProgram, TheIdleProgramHoldsTheInputOnlyForItsMeter)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    {
        // Recording, the program has its record stream: the count below sees it.
        zbtest::Program p({QStringLiteral("-R")});
        QElapsedTimer since;
        ASSERT_TRUE(startRecordingProgram(p, since)) << p.output().toStdString();
        EXPECT_EQ(recordStreamsOf(p.pid()), 1);
        p.signal(SIGTERM);
        EXPECT_EQ(p.wait(15000), 0);
    }
    zbtest::Program idle;
    ASSERT_TRUE(idle.start());
    ASSERT_TRUE(idle.waitFor(QStringLiteral("startup"), QStringLiteral("LaunchRecord")));
    spin(1500);
    EXPECT_EQ(recordStreamsOf(idle.pid()), 1) << "the idle program's meter reads one stream";
    idle.signal(SIGTERM);
    EXPECT_EQ(idle.wait(15000), 0);
}

// An input that gives no sample: the stop by SIGTERM leaves no file, shows no box and ends.
TEST(CaptureProgram, ARecordingWithoutASampleLeavesNothingAndNeverHoldsTheQuit)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    SoundGrabber::Settings silent;
    silent.Device = "zb_still";
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME", zbtest::home() + QStringLiteral("/.config"));
    QDir().mkpath(config);
    QFile settings(config + QStringLiteral("/QTCon1.zbaf"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(platform::SoundGrabber::EncodeSettings(silent));
    settings.close();

    QList<zbtest::TraceLine> trace;
    recordFor(300, nullptr, &trace);
    EXPECT_TRUE(entries(QStringLiteral("*.mov")).isEmpty());
    EXPECT_TRUE(entries(QStringLiteral(".*.capture")).isEmpty());
    for (const auto& line : trace)
        EXPECT_NE(line.kind, QStringLiteral("msgbox")) << qPrintable(line.fields.join(u' '));
}

// A first run: no preferences, no sound-input settings, no helper, no font, no recording
// of an earlier case.
void forgetEarlierRuns()
{
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME", zbtest::home() + QStringLiteral("/.config"));
    const QString data = qEnvironmentVariable("XDG_DATA_HOME", zbtest::home() + QStringLiteral("/.local/share"));
    for (const QString& f : {config + QStringLiteral("/ZB Prefs"), config + QStringLiteral("/QTCon1.zbaf"),
                             data + QStringLiteral("/DORuz.uvu"), data + QStringLiteral("/fonts/04b-08.ttf")})
        QFile::remove(f);
    QDir(zbtest::home() + QStringLiteral("/Documents/Zembrolt")).removeRecursively();
}

void useInput(const QByteArray& device)
{
    SoundGrabber::Settings settings;
    settings.Device = device;
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME", zbtest::home() + QStringLiteral("/.config"));
    QDir().mkpath(config);
    QFile file(config + QStringLiteral("/QTCon1.zbaf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(SoundGrabber::EncodeSettings(settings));
}

bool traced(const QList<zbtest::TraceLine>& trace, const QString& kind, const QString& field)
{
    for (const auto& line : trace)
        if (line.kind == kind && line.fields.value(0) == field) return true;
    return false;
}

// Holds a launch recording four seconds from the moment its capture appears, ends it by
// SIGTERM and gives the message's length and the stretch held; `meanwhile` runs every few
// milliseconds until then.
double launchRecordingHeldFourSeconds(zbtest::Program& p, Held* held, const std::function<void()>& meanwhile = {})
{
    if (!p.start() || !waitForCapture(*held, meanwhile)) {
        ADD_FAILURE() << "no capture: " << p.output().toStdString();
        return 0;
    }
    QElapsedTimer since;
    since.start();
    spinUntil([&] {
        if (meanwhile) meanwhile();
        return since.elapsed() >= 4000;
    }, 5000);
    held->signal(p, SIGTERM);
    EXPECT_EQ(p.wait(15000), 0);
    EXPECT_TRUE(held->stoppedBy(p.trace())) << "no stop traced";
    const QStringList movies = entries(QStringLiteral("*.mov"));
    if (movies.size() != 1) {
        ADD_FAILURE() << "messages: " << movies.join(u' ').toStdString();
        return 0;
    }
    const Probe probed = probe(recordingsFolder() + QLatin1Char('/') + movies[0]);
    EXPECT_TRUE(probed.ok) << qPrintable(probed.text);
    return probed.duration;
}

// The first run of a new user: its start-up installs the font and the helper, and the
// message still holds every sample from the recording's start to its stop.
TEST(CaptureProgram, TheFirstLaunchRecordingOfANewUserKeepsItsBeginning)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    forgetEarlierRuns();
    zbtest::Program p({QStringLiteral("-R")});
    Held held;
    const double length = launchRecordingHeldFourSeconds(p, &held);
    EXPECT_TRUE(lastsAsHeld(length, held, 0.15));
    const QList<zbtest::TraceLine> trace = p.trace();
    EXPECT_TRUE(traced(trace, QStringLiteral("font"), QStringLiteral("copied"))) << "not a first run";
    EXPECT_TRUE(QFile::exists(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/DORuz.uvu"))) << "not a first run";
}

// An input that hears nothing for a while after it is opened (a device waking up): the
// launch recording starts once it hears, so the message is as long as the time held.
TEST(CaptureProgram, ALaunchRecordingWaitsForAnInputThatWakesLate)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    forgetEarlierRuns();
    const QString name = QStringLiteral("zb_late_%1").arg(QCoreApplication::applicationPid());
    QString index;
    ASSERT_EQ(zbtest::run(QStringLiteral("pactl"),
                          {QStringLiteral("load-module"), QStringLiteral("module-null-source"),
                           QStringLiteral("source_name=") + name, QStringLiteral("rate=44100"), QStringLiteral("channels=1")},
                          &index),
              0);
    index = index.trimmed();
    const auto unload = qScopeGuard([&] { zbtest::run(QStringLiteral("pactl"), {QStringLiteral("unload-module"), index}); });
    ASSERT_EQ(zbtest::run(QStringLiteral("pactl"), {QStringLiteral("suspend-source"), name, QStringLiteral("1")}), 0);
    useInput(name.toUtf8());

    zbtest::Program p({QStringLiteral("-R")});
    QElapsedTimer launched;
    bool woken = false;
    Held held;
    const double length = launchRecordingHeldFourSeconds(p, &held, [&] {
        if (!launched.isValid()) {
            if (traced(p.trace(), QStringLiteral("startup"), QStringLiteral("LaunchRecord"))) launched.start();
        } else if (!woken && launched.elapsed() >= 1200) {
            woken = true;
            zbtest::run(QStringLiteral("pactl"), {QStringLiteral("suspend-source"), name, QStringLiteral("0")});
        }
    });
    EXPECT_TRUE(woken);
    EXPECT_TRUE(lastsAsHeld(length, held, 0.15));
}

// A compression the encoder cannot write, hand-made in the preferences line: refused as it
// is read, so that "ima4" records and is kept at quit.
TEST(CaptureProgram, ACompressionTheEncoderCannotWriteIsRefusedAndRecordingWorks)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    forgetEarlierRuns();
    const QString prefs = qEnvironmentVariable("XDG_CONFIG_HOME", zbtest::home() + QStringLiteral("/.config")) +
                          QStringLiteral("/ZB Prefs");
    for (const QByteArray& code : {QByteArrayLiteral("zzzz"), QByteArrayLiteral("MAC6")}) {
        SCOPED_TRACE(code.toStdString());
        QDir(recordingsFolder()).removeRecursively();
        QList<QByteArray> fields(55);
        fields[19] = code;
        {
            QDir().mkpath(QFileInfo(prefs).absolutePath());
            QFile f(prefs);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(fields.join('\t') + '\n');
        }
        QList<zbtest::TraceLine> trace;
        recordFor(1500, nullptr, &trace);
        for (const auto& line : trace)
            EXPECT_NE(line.kind, QStringLiteral("msgbox")) << qPrintable(line.fields.join(u' '));
        const QStringList movies = entries(QStringLiteral("*.mov"));
        ASSERT_EQ(movies.size(), 1);
        const Probe probed = probe(recordingsFolder() + QLatin1Char('/') + movies[0]);
        EXPECT_EQ(probed.tag, QStringLiteral("ima4"));
        EXPECT_GT(probed.duration, 0.5) << "it recorded";
        QFile f(prefs);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll().split('\t').value(19), "ima4");
    }
}

// Paused, what was recorded is on the disk: a kill during the pause keeps all of it, and the
// next start makes it a whole message.
TEST(CaptureProgram, AKillDuringAPauseLosesNothingRecordedBeforeIt)
{
    ZB_REQUIRE(zbtest::needXvfb());
    ZB_REQUIRE(zbtest::needPulseAudio());
    forgetEarlierRuns();
    xdisplay::PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    double held = 0;
    {
        zbtest::Program p({QStringLiteral("-R")});
        xdisplay::onDisplay(p);
        QElapsedTimer since;
        ASSERT_TRUE(startRecordingProgram(p, since)) << p.output().toStdString();
        const QString pid = QString::number(p.pid());
        QString window;
        ASSERT_TRUE(xdisplay::waitUntil([&] {
            window = xdisplay::xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                        pid, QStringLiteral("--name"), QStringLiteral("Zembrolt")})
                         .section(u'\n', 0, 0);
            return !window.isEmpty();
        }));
        ASSERT_TRUE(xdisplay::waitUntil([&] {
            xdisplay::xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
            return xdisplay::xdotool({QStringLiteral("getwindowfocus")}).trimmed() == window;
        }));
        spin(2000 - int(since.elapsed()));
        held = double(since.nsecsElapsed()) / 1e9;
        xdisplay::xdotool({QStringLiteral("key"), QStringLiteral("p")});
        spin(3000);
        p.signal(SIGKILL);
        p.wait(5000);
    }
    ASSERT_EQ(entries(QStringLiteral(".*.capture")).size(), 1);

    ASSERT_NO_FATAL_FAILURE(startAndQuit());
    const QStringList movies = entries(QStringLiteral("*.mov"));
    ASSERT_EQ(movies.size(), 1);
    const Probe probed = probe(recordingsFolder() + QLatin1Char('/') + movies[0]);
    EXPECT_NEAR(probed.duration, held, 0.1) << "recorded until the pause: " << held << " s";
}

}  // namespace
