// The whole program, run as the user runs it.

#include "platform/NamedMutex.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"
#include "support/XDisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <map>

namespace {

QStringList kinds(const QList<zbtest::TraceLine>& trace, const QString& kind)
{
    QStringList out;
    for (const auto& l : trace)
        if (l.kind == kind) out << l.fields.value(0);
    return out;
}

QString prefsPath() { return zbtest::home() + "/.config/ZB Prefs"; }

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A preferences file with settings of the user's own: written by one whole run, then edited.
QByteArray writeUsersPrefs(const std::map<int, QByteArray>& fields)
{
    {
        zbtest::Program first;
        EXPECT_TRUE(first.start());
        EXPECT_TRUE(first.waitFor("startup", "LaunchRecord", 30000));
        first.signal(SIGTERM);
        EXPECT_EQ(first.wait(), 0);
    }
    QList<QByteArray> line = readAll(prefsPath()).split('\t');
    EXPECT_EQ(line.size(), 55);
    if (line.size() != 55) return {};
    for (const auto& [n, v] : fields) line[n - 1] = v;
    const QByteArray bytes = line.join('\t');
    QFile f(prefsPath());
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return bytes;
}

// The user's own values in the fields a start-up quit used to reset.
const std::map<int, QByteArray> kUsersMail = {{35, "pop.example.org"}, {36, "ann"}, {38, "ann@example.org"},
                                              {39, "smtp.example.org"}, {43, "587"}, {50, "300"}, {51, "420"}};

// Whether the trace holds a line of this kind whose second field begins so.
bool traced(const zbtest::Program& p, const QString& kind, const QString& secondFieldStart)
{
    return p.traced(kind, secondFieldStart, 1);
}

bool waitTraced(zbtest::Program& p, const QString& kind, const QString& secondFieldStart)
{
    for (int i = 0; i < 300; ++i) {
        if (traced(p, kind, secondFieldStart)) return true;
        p.wait(50);
    }
    return false;
}

TEST(AppProcessQuit, SigtermWhileTheSecretStoreHangsKeepsTheUsersSettings)
{
    const QByteArray users = writeUsersPrefs(kUsersMail);
    QLocalServer silent;  // takes the connection and never answers
    const QString socket = zbtest::home() + "/silent-bus";
    ASSERT_TRUE(silent.listen(socket));

    zbtest::Program p;
    p.env().insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + socket);
    ASSERT_TRUE(p.start());
    // The store's answer is not waited for before the recorder shows; the quit waits for it
    // (at most its time bound) and writes the user's settings, not the defaults.
    ASSERT_TRUE(p.waitFor("recorder-shown", ""));
    const qint64 took = p.terminate();
    EXPECT_GE(took, 0);
    EXPECT_LT(took, 5000);
    EXPECT_EQ(QString::fromUtf8(readAll(prefsPath())), QString::fromUtf8(users));
    EXPECT_EQ(kinds(p.trace(), "quit").last(), "PutPrefs");
}

TEST(AppProcessQuit, SigtermWithABoxOpenDuringStartUpEndsAtOnceAndKeepsTheLaterSettings)
{
    std::map<int, QByteArray> fields = kUsersMail;
    fields[31] = "6";  // no such sticky colour: message 35 opens while the file is read
    writeUsersPrefs(fields);

    zbtest::Program p;
    p.env().remove("ZB_DIALOGS");  // real boxes, waiting for a user
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(waitTraced(p, "msgbox", "An error occurred while loading the preferences."));
    p.wait(300);
    const qint64 took = p.terminate();
    EXPECT_GE(took, 0);
    EXPECT_LT(took, 5000);

    const QList<QByteArray> kept = readAll(prefsPath()).split('\t');
    ASSERT_EQ(kept.size(), 55);
    for (const auto& [n, v] : kUsersMail) EXPECT_EQ(QString(kept[n - 1]), QString(v)) << "field " << n;
    EXPECT_EQ(QString(kept[30]), "0");
    const QStringList started = kinds(p.trace(), "startup");
    EXPECT_EQ(started.last(), "GetPrefs") << started.join(' ').toStdString();
    EXPECT_FALSE(started.contains("InitializeSoundChannels"));
}

TEST(AppProcessQuit, SigtermDoesNotWaitForABoxOfTheQuitSequence)
{
    zbtest::Program p;
    p.env().remove("ZB_DIALOGS");
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.waitFor("startup", "LaunchRecord", 30000));
    // The file cannot be replaced: saving it at quit shows message 36.
    QFile::remove(prefsPath());
    ASSERT_TRUE(QDir().mkpath(prefsPath() + "/in-the-way"));
    const qint64 took = p.terminate();
    EXPECT_GE(took, 0);
    EXPECT_LT(took, 5000);
    EXPECT_TRUE(traced(p, "msgbox", "An error occurred while saving preferences."));
}

TEST(AppProcess, OnAWaylandSessionItRunsThroughX11UnlessAPlatformWasChosen)
{
    ZB_REQUIRE(zbtest::needXvfb());
    const struct {
        const char* qpa;
        const char* chosen;
    } cases[] = {{"", "xcb"}, {"offscreen", "offscreen"}};
    for (const auto& c : cases) {
        zbtest::Program p;
        p.env().insert("WAYLAND_DISPLAY", "wayland-zembrolt-test");
        p.env().insert("XDG_SESSION_TYPE", "wayland");
        p.env().insert("DISPLAY", qEnvironmentVariable("ZB_TEST_DISPLAY"));
        if (*c.qpa) p.env().insert("QT_QPA_PLATFORM", c.qpa);
        else p.env().remove("QT_QPA_PLATFORM");
        ASSERT_TRUE(p.start());
        ASSERT_TRUE(p.waitFor("platform")) << p.output().toStdString();
        p.signal(SIGTERM);
        EXPECT_EQ(p.wait(), 0);
        EXPECT_EQ(kinds(p.trace(), "platform"), QStringList({QString::fromLatin1(c.chosen)})) << c.qpa;
    }
}

// An X server of this test's own, so that no other test moves the focus meanwhile.
class PrivateDisplay {
public:
    const QString name() const { return mDisplay.name(); }
    // Runs an X client on this display to its end; its output, trimmed.
    QString x(const QString& program, const QStringList& args) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", name());
        p.setProcessEnvironment(env);
        p.start(program, args);
        p.waitForFinished(10000);
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }

private:
    xdisplay::PrivateDisplay mDisplay;
};

template <typename F>
bool eventually(F condition, int timeoutMs = 10000)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        if (condition()) return true;
        QThread::msleep(50);
    }
    return condition();
}

TEST(AppProcess, TheBackgroundWarningLeavesTheFocusWithTheOtherProgram)
{
    PrivateDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb did not start";
    QProcess other;  // the program the user switches to
    QProcessEnvironment otherEnv = QProcessEnvironment::systemEnvironment();
    otherEnv.insert("DISPLAY", display.name());
    other.setProcessEnvironment(otherEnv);
    other.setProcessChannelMode(QProcess::MergedChannels);
    // On a busy machine a display just started may still turn the first client away: one
    // that ended is started again.
    QString otherWindow;
    QByteArray otherSaid;
    ASSERT_TRUE(eventually(
        [&] {
            if (other.state() == QProcess::NotRunning) {
                otherSaid += other.readAll();
                other.start("xmessage", {"-geometry", "+0+0", "another program"});
            }
            return !(otherWindow = display.x("xdotool", {"search", "--classname", "xmessage"})).isEmpty();
        },
        30000))
        << otherSaid.toStdString();
    otherWindow = otherWindow.section('\n', 0, 0);

    zbtest::Program p({"-R"});
    p.env().insert("DISPLAY", display.name());
    p.env().insert("QT_QPA_PLATFORM", "xcb");
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.waitFor("startup", "LaunchRecord", 30000)) << p.output().toStdString();
    // The launch recording runs once the input hears and the beeps have sounded, however
    // long that takes on a busy machine: a switch before it would warn of nothing.
    const QDir recordings(zbtest::home() + "/Documents/Zembrolt/Zembrolt Recordings");
    ASSERT_TRUE(eventually([&] { return !recordings.entryList({".*.capture"}, QDir::Files | QDir::Hidden).isEmpty(); }))
        << "no recording: " << p.output().toStdString();
    const auto windows = [&] {
        return display.x("xdotool", {"search", "--onlyvisible", "--pid", QString::number(p.pid())}).split('\n', Qt::SkipEmptyParts);
    };
    const auto focus = [&] { return display.x("xdotool", {"getwindowfocus"}); };
    ASSERT_TRUE(eventually([&] { return windows().contains(focus()); })) << "the recorder never had the focus";
    const int before = int(windows().size());

    // The user switches to the other program while recording.
    display.x("xdotool", {"windowfocus", otherWindow});
    EXPECT_TRUE(eventually([&] { return windows().size() > before; })) << "no warning";
    // Drawn, the warning has made every request of its showing; a focus it took would be
    // seen by now, and some time after.
    EXPECT_TRUE(p.waitFor("window-shown", "BackgroundRecordingWarningWindow"));
    p.wait(1500);
    EXPECT_EQ(focus(), otherWindow);

    p.signal(SIGTERM);
    EXPECT_EQ(p.wait(), 0);
    other.kill();
    other.waitForFinished(3000);
}

// Without the decoder's libraries a message still is one: played, it is not taken for damaged
// (nor moved to the Trash), and what stops it playing is named.
TEST(AppProcess, WithoutTheDecoderPlayingNamesTheLibraryAndKeepsTheMessage)
{
    ZB_REQUIRE(zbtest::needXvfb());
    const QString stubs = zbtest::home() + "/stub-libs";
    ASSERT_TRUE(QDir().mkpath(stubs));
    ASSERT_EQ(zbtest::run("cc", {"-shared", "-o", stubs + "/libavcodec.so.59", "-x", "c", "/dev/null"}), 0);
    const QString folder = zbtest::home() + "/Documents/Zembrolt/Zembrolt Recordings";
    QDir(folder).removeRecursively();
    QDir(zbtest::home() + "/.local/share/Trash").removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString message = folder + "/00120090305190409_Caf.caf";
    ASSERT_EQ(zbtest::run("ffmpeg", {"-loglevel", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-c:a",
                                     "pcm_s16le", message}),
              0);

    PrivateDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb did not start";
    zbtest::Program p;
    p.env().insert("DISPLAY", display.name());
    p.env().insert("QT_QPA_PLATFORM", "xcb");
    p.env().insert("LD_LIBRARY_PATH", stubs);
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.waitFor("startup", "LaunchRecord", 30000)) << p.output().toStdString();
    QString window;
    ASSERT_TRUE(eventually([&] {
        window = display.x("xdotool", {"search", "--onlyvisible", "--pid", QString::number(p.pid()), "--name", "Zembrolt"})
                     .section('\n', 0, 0);
        return !window.isEmpty();
    }));
    ASSERT_TRUE(eventually([&] {
        display.x("xdotool", {"windowfocus", "--sync", window});
        return display.x("xdotool", {"getwindowfocus"}) == window;
    }));
    display.x("xdotool", {"key", "space"});
    const auto playBox = [&p] {
        for (const auto& l : p.trace())
            if (l.kind == "msgbox" && l.fields.value(1).startsWith("An error occurred while playing the message") &&
                l.fields.value(1).contains("libavcodec.so.59"))
                return true;
        return false;
    };
    EXPECT_TRUE(eventually(playBox)) << p.output().toStdString();
    EXPECT_FALSE(p.traced("msgbox", "Moving to Trash", 1));
    p.signal(SIGTERM);
    EXPECT_EQ(p.wait(), 0);
    EXPECT_TRUE(QFileInfo::exists(message)) << "a message the program cannot decode is still the user's";
    EXPECT_FALSE(QDir(zbtest::home() + "/.local/share/Trash/files").exists() &&
                 !QDir(zbtest::home() + "/.local/share/Trash/files").isEmpty());
}

TEST(AppProcess, ASecondCopyBeepsAndLeavesTheFirstAlone)
{
    zbtest::Program first;
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(first.waitFor("startup", "LaunchRecord", 30000)) << first.output().toStdString();
    EXPECT_TRUE(platform::NamedMutex::IsHeldElsewhere(QStringLiteral("Zembrolt")));

    const QString prefs = zbtest::home() + "/.config/ZB Prefs";
    const QByteArray prefsBefore = [&] { QFile f(prefs); return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(); }();
    const QDateTime prefsTime = QFileInfo(prefs).lastModified();

    zbtest::Program second;
    ASSERT_TRUE(second.start());
    EXPECT_EQ(second.wait(30000), 0) << second.output().toStdString();
    const auto trace = second.trace();
    EXPECT_EQ(kinds(trace, "alert").size(), 1);
    EXPECT_EQ(kinds(trace, "startup"), QStringList({"ZembroltAlreadyRunning"}));
    EXPECT_TRUE(kinds(trace, "quit").isEmpty());

    // The first copy runs on, its files untouched.
    EXPECT_TRUE(platform::NamedMutex::IsHeldElsewhere(QStringLiteral("Zembrolt")));
    EXPECT_EQ(QFileInfo(prefs).lastModified(), prefsTime);
    QFile f(prefs);
    EXPECT_EQ(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), prefsBefore);

    first.signal(SIGTERM);
    EXPECT_EQ(first.wait(), 0);
}

TEST(AppProcess, SigtermEndsThroughTheQuitSequence)
{
    zbtest::Program p;
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.waitFor("startup", "LaunchRecord"));
    p.signal(SIGTERM);
    EXPECT_EQ(p.wait(), 0);
    EXPECT_EQ(kinds(p.trace(), "quit"),
              QStringList({"StopRecording", "CloseStickies", "RemoveTrayItem", "CloseStatusItem", "CloseSoundChannel", "PutPrefs"}));
    // The lock went with the process.
    EXPECT_FALSE(platform::NamedMutex::IsHeldElsewhere(QStringLiteral("Zembrolt")));
}

// FFmpeg and the libraries it brings are not loaded until the recorder is on screen.
TEST(AppProcess, FFmpegIsLoadedOnlyAfterTheRecorderShows)
{
    zbtest::Program p;
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.waitFor("startup", "LaunchRecord"));
    const auto trace = p.trace();
    qsizetype shown = -1, loaded = -1;
    for (qsizetype i = 0; i < trace.size(); ++i) {
        if (trace[i].kind == "recorder-shown" && shown < 0) shown = i;
        if (trace[i].kind == "ffmpeg" && loaded < 0) loaded = i;
    }
    ASSERT_GE(shown, 0);
    EXPECT_TRUE(loaded < 0 || loaded > shown) << "loaded at trace line " << loaded << ", shown at " << shown;
    p.signal(SIGTERM);
    EXPECT_EQ(p.wait(), 0);
}

// An FFmpeg library of another version (a stub with none of its functions) first on the
// library path: the program names it and its package, runs on, and a recording says so too.
TEST(AppProcess, AnFFmpegLibraryThatCannotBeLoadedIsNamedAndTheProgramRunsOn)
{
    const QString stubs = zbtest::home() + "/stub-libs";
    ASSERT_TRUE(QDir().mkpath(stubs));
    ASSERT_EQ(zbtest::run("cc", {"-shared", "-o", stubs + "/libavcodec.so.59", "-x", "c", "/dev/null"}), 0);
    zbtest::Program p({"-R"});
    p.env().insert("LD_LIBRARY_PATH", stubs);
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.waitFor("startup", "LaunchRecord", 30000)) << p.output().toStdString();
    const auto naming = [&p] {
        QStringList out;
        for (const auto& l : p.trace())
            if (l.kind == "msgbox" && l.fields.value(1).contains("libavcodec.so.59") &&
                l.fields.value(1).contains("Debian package libavcodec59"))
                out << l.fields.value(1).section('\r', 0, 0);
        return out;
    };
    for (int i = 0; i < 100 && naming().size() < 2; ++i) p.wait(50);
    const QStringList boxes = naming();
    ASSERT_EQ(boxes.size(), 2) << p.output().toStdString();
    EXPECT_TRUE(boxes[0].startsWith("Unable to allocate the sound channel")) << boxes[0].toStdString();   // at start-up
    EXPECT_TRUE(boxes[1].startsWith("Unable to allocate the sound channel")) << boxes[1].toStdString();   // the recording
    EXPECT_FALSE(p.traced("ffmpeg", "loaded"));
    EXPECT_TRUE(QDir(zbtest::home() + "/Documents/Zembrolt/Zembrolt Recordings").entryList({"*.mov"}, QDir::Files).isEmpty());
    p.signal(SIGTERM);
    EXPECT_EQ(p.wait(), 0) << "it ran on and ended through its quit sequence";
}

TEST(AppProcess, DashRPlaysHighThreeTimesAtFullVolume)
{
    writeUsersPrefs({{24, "40"}});  // the user's beep volume
    zbtest::Program p({"-R"});
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.waitFor("startup", "LaunchRecord"));
    const auto highs = [&p] {
        QList<zbtest::TraceLine> out;
        for (const auto& l : p.trace())
            if (l.kind == "sound" && l.fields.value(0) == "High") out << l;
        return out;
    };
    // How late this process wakes from its own short waits meanwhile: a busy machine makes
    // the program's sleeps between the beeps as late.
    qint64 late = 0;
    for (int i = 0; i < 100 && highs().size() < 3; ++i) {
        QElapsedTimer waited;
        waited.start();
        p.wait(50);
        late = std::max(late, waited.elapsed() - 50);
    }
    ASSERT_EQ(highs().size(), 3);
    // A recording of a few hundred milliseconds holds no sound yet and would be dropped as
    // damaged when it is stored: let this one hold some.
    p.wait(1200);
    p.signal(SIGTERM);
    EXPECT_EQ(p.wait(), 0);

    // The three launch beeps at full volume, 150 ms apart (and no earlier, however late the
    // machine woke the program); the recording's stop at quit plays High again, back at the
    // user's volume.
    const auto all = highs();
    ASSERT_EQ(all.size(), 4);
    const QStringList volumes = {all[0].fields.value(1), all[1].fields.value(1), all[2].fields.value(1),
                                 all[3].fields.value(1)};
    EXPECT_EQ(volumes, QStringList({"100", "100", "100", "40"}));
    for (int i = 1; i <= 2; ++i) {
        EXPECT_GE(all[i].ms - all[i - 1].ms, 150 - 60) << "beep " << i;
        EXPECT_LE(all[i].ms - all[i - 1].ms, 150 + 60 + late) << "beep " << i << ", woken up to " << late << " ms late";
    }
}

TEST(AppProcess, RunsInTheUsersLanguage)
{
    const struct {
        const char* lang;
        const char* languageList;  // LANGUAGE, empty: unset
        const char* language;
        int entries;
    } cases[] = {{"fr_FR.UTF-8", "", "french", 164}, {"de_DE.UTF-8", "", "german", 164},
                 {"en_US.UTF-8", "", "english", 162}, {"pt_BR.UTF-8", "", "english", 162},
                 {"en_CA.UTF-8", "en_CA:en:fr", "english", 162}, {"en_US.UTF-8", "en_US:fr_FR", "english", 162},
                 {"pt_BR.UTF-8", "pt_BR:de_DE:fr", "german", 164}};
    for (const auto& c : cases) {
        zbtest::Program p;
        for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) p.env().remove(QString::fromLatin1(v));
        p.env().insert("LANG", QString::fromLatin1(c.lang));
        if (*c.languageList) p.env().insert("LANGUAGE", QString::fromLatin1(c.languageList));
        ASSERT_TRUE(p.start());
        ASSERT_TRUE(p.waitFor("language")) << c.lang;
        p.signal(SIGTERM);
        EXPECT_EQ(p.wait(), 0);
        for (const auto& l : p.trace())
            if (l.kind == "language") {
                EXPECT_EQ(l.fields.value(0), QString::fromLatin1(c.language)) << c.lang;
                EXPECT_EQ(l.fields.value(1).toInt(), c.entries) << c.lang;
            }
    }
}

TEST(AppProcess, TheLettersInsideTheProgramsPathDoNothing)
{
    const QString dir = zbtest::home() + "/My-Recordings";
    QDir().mkpath(dir);
    ASSERT_TRUE(QFile::link(zbtest::programPath(), dir + "/zembrolt"));
    zbtest::Program p({}, dir + "/zembrolt");
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.waitFor("startup", "LaunchRecord"));
    p.wait(500);
    for (const auto& l : p.trace()) EXPECT_FALSE(l.kind == "sound" && l.fields.value(0) == "High");
    p.signal(SIGTERM);
    EXPECT_EQ(p.wait(), 0);
}

}  // namespace
