// The real program on an X display of its own, driven with xdotool as its user drives it:
// the input level meter keeps reading after the slide bar and a Ctrl key, the Send button
// lets go of its press when its pop-up menu closes, its first menu of a run offers the
// audio editor when there is one, Return that closed a dialog is not
// taken for a Return held in the recorder, Play with the slide bar at the end plays
// from the start and lets go of its pointer-over look when the pointer leaves, and a hidden
// recorder holds no input and wakes no more than an inactive one.

#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <csignal>

#include <unistd.h>

namespace {

using namespace xdisplay;

// Record streams the program has open on the sound server: the meter's readings keep one
// open, and it closes about a second after the last reading.
// Playback streams the program has open on the sound server: one while it plays.
int playStreamsOf(qint64 pid)
{
    QString out;
    if (zbtest::run(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")}, &out) != 0)
        return -1;
    return int(out.count(QStringLiteral("application.process.id = \"%1\"").arg(pid)));
}

int recordStreamsOf(qint64 pid)
{
    QString out;
    if (zbtest::run(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("source-outputs")}, &out) != 0)
        return -1;
    return int(out.count(QStringLiteral("application.process.id = \"%1\"").arg(pid)));
}

// The preferences line of a first start in that interface, with that voice e-mail method:
// the rest left to defaults.
void preferInterface(const QString& name, int voiceMail = 0)
{
    QDir().mkpath(zbtest::home() + QStringLiteral("/.config"));
    QFile f(zbtest::home() + QStringLiteral("/.config/ZB Prefs"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write((name + QStringLiteral("\t60\t40") + QString(6, QLatin1Char('\t')) + QString::number(voiceMail) +
             QString(46, QLatin1Char('\t')) + QLatin1Char('\n'))
                .toUtf8());
}

class RecorderOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZB_REQUIRE(zbtest::needXvfb());
        ZB_REQUIRE(zbtest::needPulseAudio());
        ASSERT_TRUE(display.ok());
        // A first start: no settings and no messages of an earlier case of this process.
        clearHome();
    }
    void TearDown() override
    {
        if (program.pid() > 0) {
            program.signal(SIGTERM);
            EXPECT_EQ(program.wait(20000), 0) << program.output().toStdString();
        }
        clearHome();   // nor for the cases after this one
    }
    // The program's settings, its messages and what it put in the Trash.
    static void clearHome()
    {
        QFile::remove(zbtest::home() + QStringLiteral("/.config/ZB Prefs"));
        for (const char* sub : {"/Documents/Zembrolt", "/.local/share/Trash"})
            QDir(zbtest::home() + QLatin1String(sub)).removeRecursively();
    }
    // Starts the program in that interface and records one message with Return.
    void startWithAMessage(const QString& ui, int voiceMail = 0)
    {
        preferInterface(ui, voiceMail);
        onDisplay(program);
        ASSERT_TRUE(program.start());
        ASSERT_TRUE(program.waitFor("startup", "LaunchRecord", 30000)) << program.output().toStdString();
        pid = QString::number(program.pid());
        ASSERT_TRUE(waitUntil([&] {
            window = xdotool({"search", "--onlyvisible", "--pid", pid, "--name", "Zembrolt"}).section('\n', 0, 0);
            return !window.isEmpty();
        }));
        ASSERT_TRUE(waitUntil([&] {
            xdotool({"windowfocus", "--sync", window});
            return xdotool({"getwindowfocus"}).trimmed() == window;
        }));
        QThread::msleep(300);
        xdotool({"key", "Return"});
        QThread::msleep(900);
        xdotool({"key", "Return"});
        ASSERT_TRUE(program.waitFor("sound", "High")) << program.output().toStdString();
        ASSERT_TRUE(waitUntil([&] { return messageFiles() == 1; })) << program.output().toStdString();
        const QString shell = xdotool({"getwindowgeometry", "--shell", window});
        for (const QString& line : shell.split('\n')) {
            if (line.startsWith("X=")) origin.setX(line.mid(2).toInt());
            if (line.startsWith("Y=")) origin.setY(line.mid(2).toInt());
        }
    }
    // The message files the program keeps, a recording's own among them.
    static int messageFiles()
    {
        int n = 0;
        QDirIterator it(zbtest::home() + QStringLiteral("/Documents/Zembrolt"), {QStringLiteral("*.mov")}, QDir::Files,
                        QDirIterator::Subdirectories);
        for (; it.hasNext(); it.next()) ++n;
        return n;
    }
    int visibleWindows() const
    {
        return int(xdotool({"search", "--onlyvisible", "--pid", pid, ""}).split('\n', Qt::SkipEmptyParts).size());
    }
    // What the screen shows at a rectangle of the recorder window.
    QImage shown(const QRect& r)
    {
        const QString file = zbtest::home() + QStringLiteral("/shown.png");
        const QString crop = QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(origin.x() + r.x()).arg(origin.y() + r.y());
        EXPECT_EQ(zbtest::run("import", {"-window", "root", "-crop", crop, file}, nullptr, 20000), 0);
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    }
    void pointerAt(const QPoint& p)
    {
        xdotool({"mousemove", "--sync", QString::number(origin.x() + p.x()), QString::number(origin.y() + p.y())});
        QThread::msleep(400);
    }

    // Keys repeat only when held this long: a press held to take a step of a test, by way of
    // a few slow xdotool runs on a busy machine, is not taken for a key held down.
    static constexpr int kRepeatDelayMs = 3000;
    PrivateDisplay display{{QStringLiteral("-ardelay"), QString::number(kRepeatDelayMs)}};
    zbtest::Program program;
    QString pid, window;
    QPoint origin;
};

TEST_F(RecorderOnX, TheMeterStillReadsTheInputAfterTheSlideBarAndAControlKey)
{
    startWithAMessage(QStringLiteral("Rodaz"));
    const qint64 p = program.pid();
    EXPECT_TRUE(waitUntil([&] { return recordStreamsOf(p) == 1; })) << "the meter reads the input";
    xdotool({"key", "b"});
    EXPECT_TRUE(waitUntil([&] { return recordStreamsOf(p) == 0; })) << "the slide bar has the meter's place";
    // Any Ctrl key runs the menus' enabling pass.
    xdotool({"key", "ctrl+c"});
    QThread::msleep(300);
    xdotool({"key", "b"});
    EXPECT_TRUE(waitUntil([&] { return recordStreamsOf(p) == 1; }, 5000)) << "the meter stopped for good";
    QThread::msleep(1500);
    EXPECT_EQ(recordStreamsOf(p), 1) << "the meter stopped for good";
}

TEST_F(RecorderOnX, TheSendButtonLetsGoOfItsPressWhenItsMenuCloses)
{
    startWithAMessage(QStringLiteral("Rodaz"));
    const QRect send(89, 94, 22, 23);   // the Send (a) button of Rodaz
    const QPoint away(140, 180), over = send.center();
    pointerAt(away);
    const QImage normal = shown(send);
    pointerAt(over);
    const QImage pointerOver = shown(send);
    ASSERT_NE(normal, pointerOver) << "the button shows the pointer over it";
    const int windows = visibleWindows();

    xdotool({"click", "1"});
    ASSERT_TRUE(waitUntil([&] { return visibleWindows() > windows; })) << "the press opens the menu";
    QThread::msleep(300);
    xdotool({"key", "Escape"});
    ASSERT_TRUE(waitUntil([&] { return visibleWindows() == windows; }));
    QThread::msleep(400);
    EXPECT_EQ(shown(send), pointerOver) << "still drawn pressed after the menu closed";
    pointerAt(away);
    EXPECT_EQ(shown(send), normal) << "the pointer's leaving is not seen";

    // The next press opens the menu again at once, not at its release.
    pointerAt(over);
    xdotool({"mousedown", "1"});
    const bool opened = waitUntil([&] { return visibleWindows() > windows; }, 3000);
    xdotool({"mouseup", "1"});
    EXPECT_TRUE(opened) << "the menu waited for the release";
    QThread::msleep(300);
    xdotool({"key", "Escape"});
    EXPECT_TRUE(waitUntil([&] { return visibleWindows() == windows; }));
}

// The first send-to menu of the run offers "Send to Editor" when the launcher finds an editor
// (here a stand-in named by its variable): the fourth item hands it the message. A stand-in
// xdg-open on PATH tells when the fourth item is "Open in QuickTime" instead.
TEST_F(RecorderOnX, TheFirstSendToMenuOffersTheEditor)
{
    const QString bin = zbtest::home() + QStringLiteral("/bin");
    QDir(bin).removeRecursively();
    QDir().mkpath(bin);
    const QString edited = zbtest::home() + QStringLiteral("/editor-got"), opened = zbtest::home() + QStringLiteral("/xdg-open-got");
    QFile::remove(edited);
    QFile::remove(opened);
    const auto script = [](const QString& path, const QString& log) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + log.toUtf8() + "'\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    script(bin + QStringLiteral("/fake-editor"), edited);
    script(bin + QStringLiteral("/xdg-open"), opened);
    program.env().insert(QStringLiteral("ZEMBROLT_AUDIO_EDITOR"), bin + QStringLiteral("/fake-editor"));
    program.env().insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + program.env().value(QStringLiteral("PATH")));
    startWithAMessage(QStringLiteral("Rodaz"));
    const int windows = visibleWindows();
    pointerAt(QRect(89, 94, 22, 23).center());   // the Send (a) button of Rodaz
    xdotool({"click", "1"});
    ASSERT_TRUE(waitUntil([&] { return visibleWindows() > windows; })) << "the press opens the menu";
    QThread::msleep(300);
    xdotool({"key", "Down", "Down", "Down", "Down", "Return"});
    const auto lines = [](const QString& log) {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts) : QStringList();
    };
    waitUntil([&] { return !lines(edited).isEmpty() || !lines(opened).isEmpty(); }, 10000);
    EXPECT_TRUE(lines(opened).isEmpty()) << "the fourth item opened the message in the default player";
    const QStringList got = lines(edited);
    ASSERT_EQ(got.size(), 1) << program.output().toStdString();
    const QString recordings = zbtest::home() + QStringLiteral("/Documents/Zembrolt/Zembrolt Recordings/");
    EXPECT_TRUE(got[0].startsWith(recordings) && got[0].endsWith(QStringLiteral(".mov"))) << got[0].toStdString();
    EXPECT_TRUE(QFile::exists(recordings + QStringLiteral("Edited/") + QFileInfo(got[0]).fileName()));
}

// Ctrl+Backspace opens the delete dialog; Return, its default button, closes it at the press,
// and the key is let go only after B has been pressed in the recorder. The channel's
// messages are gone, B finds none to slide through, and nothing records.
TEST_F(RecorderOnX, ReturnThatClosedADialogStartsNoRecordingInTheRecorder)
{
    startWithAMessage(QStringLiteral("Rodaz"));
    const int windows = visibleWindows();
    // Ctrl is read as it is when the key is handled: it stays down until the dialog shows.
    ASSERT_TRUE(chord({"ctrl"}, "BackSpace", [&] { return visibleWindows() > windows; })) << "no dialog";
    ASSERT_TRUE(program.waitFor("window-shown", "DeleteWindow")) << "not the delete dialog";
    QThread::msleep(300);
    // All within the display's auto-repeat delay: a Return held longer types Return again.
    QElapsedTimer held;
    held.start();
    xdotool({"keydown", "Return"});
    // Half the delay for the dialog to go, whatever the machine's load: the rest is left for B.
    const bool closed = waitUntil([&] { return visibleWindows() == windows; }, kRepeatDelayMs / 2);
    xdotool({"windowfocus", "--sync", window});   // where the window system puts it varies
    const QString focus = xdotool({"getwindowfocus"}).trimmed();
    xdotool({"key", "b"});
    xdotool({"keyup", "Return"});
    ASSERT_TRUE(closed) << "Return did not close the dialog";
    ASSERT_EQ(focus, window) << "the recorder did not get the focus back";
    ASSERT_LT(held.elapsed(), kRepeatDelayMs) << "held too long to tell";
    QThread::msleep(1500);
    EXPECT_TRUE(program.waitFor("msgbox", "Deleted"));
    EXPECT_EQ(messageFiles(), 0) << "a recording started";
}

// "Send to Mail" with "OS X Mail" chosen, on a machine whose xdg-email finds no mail client
// (status 3) or that has no xdg-email at all: the program waits for it without work, and
// message 145 says why.
class RecorderMailClient : public RecorderOnX, public ::testing::WithParamInterface<bool> {};

TEST_P(RecorderMailClient, SendToMailWithoutAMailClientSaysWhy)
{
    const bool present = GetParam();
    const QString bin = zbtest::home() + QStringLiteral("/bin");
    QDir(bin).removeRecursively();
    QDir().mkpath(bin);
    const QString started = zbtest::home() + QStringLiteral("/xdg-email-started");
    QFile::remove(started);
    if (present) {
        QFile f(bin + QStringLiteral("/xdg-email"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n: > '" + started.toUtf8() + "'\nsleep 1.5\nexit 3\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The program's own PATH: the stand-in first, or nothing but the empty folder.
    const QString path = program.env().value(QStringLiteral("PATH"));
    program.env().insert(QStringLiteral("PATH"), present ? bin + QLatin1Char(':') + path : bin);
    startWithAMessage(QStringLiteral("Rodaz"), 1);
    const int windows = visibleWindows();
    pointerAt(QRect(89, 94, 22, 23).center());   // the Send (a) button of Rodaz
    xdotool({"click", "1"});
    ASSERT_TRUE(waitUntil([&] { return visibleWindows() > windows; })) << "the press opens the menu";
    QThread::msleep(300);
    xdotool({"key", "Down"});
    xdotool({"key", "Return"});
    if (present) {
        ASSERT_TRUE(waitUntil([&] { return QFile::exists(started); })) << program.output().toStdString();
        // While the client runs, the program waits for its end without work.
        const qint64 before = zbtest::cpuTicks(program.pid());
        QThread::msleep(1000);
        const qint64 used = zbtest::cpuTicks(program.pid()) - before;
        ASSERT_GE(before, 0);
        EXPECT_LT(used, sysconf(_SC_CLK_TCK) / 5) << used << " ticks";
        EXPECT_EQ(count(program, "msgbox", "Error"), 0) << "the client has not ended yet";
    }
    ASSERT_TRUE(program.waitFor("msgbox", "Error")) << program.output().toStdString();
    QStringList boxes;
    for (const zbtest::TraceLine& line : program.trace())
        if (line.kind == QLatin1String("msgbox")) boxes << line.fields.join(QLatin1Char('|'));
    const QString why = present ? QStringLiteral("No mail client is set up.")
                                : QStringLiteral("The program \"xdg-email\" could not be started: it is not installed.");
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Error|An error occurred while preparing Zembrolt email.  Sorry.\r\r\r") + why});
}

INSTANTIATE_TEST_SUITE_P(Clients, RecorderMailClient, ::testing::Values(true, false),
                         [](const auto& i) { return std::string(i.param ? "NoneSetUp" : "NoXdgEmail"); });

// The message played to its end and the slide bar shown with its thumb there: each click on
// Play plays the message again from its start, and once it has played the button shows the
// pointer over it, and its normal look as soon as the pointer leaves. (From the second
// click on, the press lets the player's old output go, which runs the event loop and lets
// the release in before the press has been handled.)
TEST_F(RecorderOnX, PlayAtTheEndOfTheSlideBarPlaysFromTheStartAndTheButtonFollowsThePointer)
{
    startWithAMessage(QStringLiteral("Rodaz"));
    const qint64 p = program.pid();
    const QRect play(63, 121, 29, 29);   // the Play button of Rodaz
    const QPoint away(20, 60), over = play.center();
    xdotool({"key", "space"});
    ASSERT_TRUE(waitUntil([&] { return playStreamsOf(p) == 1; }, 3000)) << "Space plays";
    ASSERT_TRUE(waitUntil([&] { return playStreamsOf(p) == 0; }, 5000)) << "played to its end";
    xdotool({"key", "b"});
    QThread::msleep(500);
    pointerAt(away);
    const QImage normal = shown(play);
    pointerAt(over + QPoint(1, 0));
    pointerAt(over);
    const QImage pointerOver = shown(play);
    ASSERT_NE(normal, pointerOver) << "the button shows the pointer over it";

    for (int click = 1; click <= 3; ++click) {
        xdotool({"click", "1"});
        EXPECT_TRUE(waitUntil([&] { return playStreamsOf(p) == 1; }, 3000)) << "click " << click << " played nothing";
        EXPECT_TRUE(waitUntil([&] { return playStreamsOf(p) == 0; }, 5000)) << "click " << click;
        QThread::msleep(300);
        EXPECT_EQ(shown(play), pointerOver) << "click " << click;
        pointerAt(away);
        EXPECT_EQ(shown(play), normal) << "click " << click << ": the pointer's leaving is not seen";
        pointerAt(over + QPoint(1, 0));
        pointerAt(over);
        EXPECT_EQ(shown(play), pointerOver) << "click " << click << ": the pointer's coming back is not seen";
    }
}

// The ways of hiding the recorder, and how each shows it again: Ctrl+W (File > Hide
// Interface) and its close box, undone by a second launch; the message palette, which stands
// in for it until its own close box.
class RecorderHiding : public RecorderOnX, public ::testing::WithParamInterface<const char*> {
protected:
    bool recorderShown() const
    {
        return xdotool({"search", "--onlyvisible", "--pid", pid, "--name", "Zembrolt"}).contains(window);
    }
    void hideBy(const QString& way)
    {
        if (way == "CtrlW") {
            xdotool({"key", "ctrl+w"});
        } else if (way == "CloseBox") {
            ASSERT_TRUE(closeAsWindowManager(window));
        } else {
            xdotool({"key", "ctrl+d"});
            // The search may list the recorder's window too, while it still shows.
            ASSERT_TRUE(waitUntil([&] {
                const QStringList found =
                    xdotool({"search", "--onlyvisible", "--pid", pid, "--name", "Message Palette"}).split('\n', Qt::SkipEmptyParts);
                palette.clear();
                for (const QString& id : found)
                    if (id != window) palette = id;
                return !palette.isEmpty();
            })) << "no palette";
        }
        ASSERT_TRUE(waitUntil([&] { return !recorderShown(); })) << "the recorder still shows";
    }
    void showAgain(const QString& way)
    {
        if (way == "Palette") {
            // A close that came before the palette took such requests is asked for again.
            ASSERT_TRUE(waitUntil(
                [&] {
                    if (xdotool({"search", "--onlyvisible", "--pid", pid, "--name", "Message Palette"}).contains(palette))
                        closeAsWindowManager(palette);
                    return waitUntil([&] { return recorderShown(); }, 2000);
                },
                30000))
                << "the recorder does not show again; shown: "
                << xdotool({"search", "--onlyvisible", "--pid", pid, "--name", ""}).toStdString() << " recorder " << window.toStdString()
                << " palette " << palette.toStdString() << "\n"
                << program.output().toStdString();
        } else {
            zbtest::Program second;
            onDisplay(second);
            ASSERT_TRUE(second.start());
            EXPECT_EQ(second.wait(30000), 0) << second.output().toStdString();
        }
        ASSERT_TRUE(waitUntil([&] { return recorderShown(); })) << "the recorder does not show again";
    }
    QString palette;
};

TEST_P(RecorderHiding, AHiddenRecorderHoldsNoInputAndTakesItAgainWhenShown)
{
    const QString way = QString::fromLatin1(GetParam());
    startWithAMessage(QStringLiteral("Rodaz"));
    const qint64 p = program.pid();
    ASSERT_TRUE(waitUntil([&] { return recordStreamsOf(p) == 1; })) << "the meter reads the input";
    hideBy(way);
    QThread::msleep(2000);
    EXPECT_EQ(recordStreamsOf(p), 0) << "the input stays open behind a hidden recorder";
    showAgain(way);
    EXPECT_TRUE(waitUntil([&] { return recordStreamsOf(p) == 1; }, 5000)) << "the meter reads nothing once shown";
}

INSTANTIATE_TEST_SUITE_P(Ways, RecorderHiding, ::testing::Values("CtrlW", "CloseBox", "Palette"),
                         [](const auto& i) { return std::string(i.param); });

// Hidden and idle, the program wakes and works no more than when it shows behind another
// program: neither reads the input.
TEST_F(RecorderOnX, AHiddenRecorderWakesNoMoreThanAnInactiveOne)
{
    QProcess other;   // the program the user switches to
    QProcessEnvironment otherEnv = QProcessEnvironment::systemEnvironment();
    otherEnv.insert("DISPLAY", display.name());
    other.setProcessEnvironment(otherEnv);
    QString otherWindow;
    ASSERT_TRUE(waitUntil(
        [&] {
            // A display just started may turn the first client away: one that ended starts again.
            if (other.state() == QProcess::NotRunning) other.start("xmessage", {"-geometry", "+300+300", "another program"});
            otherWindow = xdotool({"search", "--classname", "xmessage"}).section('\n', 0, 0);
            return !otherWindow.isEmpty();
        },
        30000));
    startWithAMessage(QStringLiteral("Rodaz"));
    const qint64 p = program.pid();
    // Wakeups and CPU ticks a second, over a few seconds of waiting.
    struct Rate {
        double wakeups, ticks;
    };
    const auto measure = [p] {
        QElapsedTimer t;
        const qint64 w0 = zbtest::wakeups(p), c0 = zbtest::cpuTicks(p);
        t.start();
        QThread::msleep(4000);
        const qint64 w1 = zbtest::wakeups(p), c1 = zbtest::cpuTicks(p);
        const double s = double(t.elapsed()) / 1000.0;
        EXPECT_TRUE(w0 >= 0 && c0 >= 0 && w1 >= 0 && c1 >= 0);
        return Rate{double(w1 - w0) / s, double(c1 - c0) / s};
    };

    ASSERT_TRUE(waitUntil([&] { return recordStreamsOf(p) == 1; })) << "the meter reads the input";
    xdotool({"windowfocus", "--sync", otherWindow});
    ASSERT_TRUE(waitUntil([&] { return recordStreamsOf(p) == 0; })) << "the inactive recorder reads the input";
    const Rate inactive = measure();

    xdotool({"windowfocus", "--sync", window});
    ASSERT_TRUE(waitUntil([&] { return recordStreamsOf(p) == 1; })) << "the meter reads nothing once active";
    xdotool({"key", "ctrl+w"});
    ASSERT_TRUE(waitUntil([&] { return xdotool({"search", "--onlyvisible", "--pid", pid, "--name", "Zembrolt"}).isEmpty(); }));
    waitUntil([&] { return recordStreamsOf(p) == 0; }, 3000);
    const Rate hidden = measure();

    // Room for the odd event either way, not for a thread that polls.
    EXPECT_LE(hidden.wakeups, inactive.wakeups * 1.25 + 5) << "hidden " << hidden.wakeups << "/s, inactive "
                                                           << inactive.wakeups << "/s";
    EXPECT_LE(hidden.ticks, inactive.ticks * 1.5 + 1) << "hidden " << hidden.ticks << " ticks/s, inactive "
                                                      << inactive.ticks << " ticks/s";
    other.kill();
    other.waitForFinished(3000);
}

}  // namespace
