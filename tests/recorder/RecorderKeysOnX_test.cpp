// The recorder's keys as hands press them, on an X display of its own with its key repeat
// on: a key held down gives its command once (Return, Space, Backspace, the menus'
// shortcuts, T), the arrows go on stepping; under the delete confirmation no other window's
// shortcut acts, and Return presses the button the focus was moved to.

#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <sys/mount.h>

namespace {

using namespace xdisplay;

// The playback streams the program has open on the sound server, by their index: a new
// playback opens a new one.
QStringList playStreamsOf(qint64 pid)
{
    QString out;
    if (zbtest::run(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sink-inputs")}, &out) != 0)
        return {QStringLiteral("pactl failed")};
    QStringList streams;
    static const QRegularExpression head(QStringLiteral("^Sink Input #(\\d+)"), QRegularExpression::MultilineOption);
    const QString mine = QStringLiteral("application.process.id = \"%1\"").arg(pid);
    auto blocks = head.globalMatch(out);
    QList<QPair<qsizetype, QString>> starts;
    while (blocks.hasNext()) {
        const auto m = blocks.next();
        starts.append({m.capturedStart(), m.captured(1)});
    }
    for (int i = 0; i < starts.size(); ++i) {
        const qsizetype end = i + 1 < starts.size() ? starts[i + 1].first : out.size();
        if (out.mid(starts[i].first, end - starts[i].first).contains(mine)) streams << starts[i].second;
    }
    return streams;
}

class RecorderKeysOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZB_REQUIRE(zbtest::needXvfb());
        ZB_REQUIRE(zbtest::needPulseAudio());
        ASSERT_TRUE(display.ok());
        clearHome();
        QDir().mkpath(recordings());
    }
    void TearDown() override
    {
        if (program.pid() > 0) {
            program.signal(SIGTERM);
            EXPECT_EQ(program.wait(20000), 0) << program.output().toStdString();
        }
        clearHome();
    }
    static void clearHome()
    {
        QFile::remove(zbtest::home() + QStringLiteral("/.config/ZB Prefs"));
        for (const char* sub : {"/Documents/Zembrolt", "/.local/share/Trash"})
            QDir(zbtest::home() + QLatin1String(sub)).removeRecursively();
    }
    static QString recordings() { return zbtest::home() + QStringLiteral("/Documents/Zembrolt/Zembrolt Recordings"); }
    static QString trash() { return zbtest::home() + QStringLiteral("/.local/share/Trash/files"); }
    // A message of channel 1 in the recordings folder: a tone of that many seconds.
    static void put(const QString& title, int minute, double seconds = 1)
    {
        const QString name = QStringLiteral("00120260101%1%2_%3.mov").arg(12, 2, 10, QLatin1Char('0')).arg(minute, 4, 10, QLatin1Char('0')).arg(title);
        QString out;
        ASSERT_EQ(zbtest::run(QStringLiteral("ffmpeg"),
                              {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                               QStringLiteral("sine=frequency=440:duration=%1:sample_rate=22050").arg(seconds), "-ac",
                               "1", "-c:a", "adpcm_ima_qt", "-f", "mov", recordings() + QLatin1Char('/') + name},
                              &out),
                  0)
            << out.toStdString();
    }
    // A first start's settings in Rodaz, with the deletion confirmation on or off.
    static void settings(bool confirmDeletion)
    {
        QStringList fields(55);
        fields[0] = QStringLiteral("Rodaz");
        fields[1] = QStringLiteral("60");
        fields[2] = QStringLiteral("40");
        fields[22] = confirmDeletion ? QStringLiteral("1") : QStringLiteral("0");
        fields[23] = QStringLiteral("50");   // the alert volume; without it the confirmation is taken as on
        QDir().mkpath(zbtest::home() + QStringLiteral("/.config"));
        QFile f(zbtest::home() + QStringLiteral("/.config/ZB Prefs"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((fields.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8());
    }
    // The program with its recorder on screen and taking the keys.
    void start(bool confirmDeletion = true, bool answerDialogs = true)
    {
        settings(confirmDeletion);
        if (!answerDialogs) program.env().remove(QStringLiteral("ZB_DIALOGS"));
        onDisplay(program);
        ASSERT_TRUE(program.start());
        ASSERT_TRUE(program.waitFor("startup", "LaunchRecord", 30000)) << program.output().toStdString();
        pid = QString::number(program.pid());
        ASSERT_TRUE(waitUntil([&] { return !(recorder = visible(QStringLiteral("Zembrolt"))).isEmpty(); }));
        ASSERT_TRUE(focusRecorder());
    }
    // Gives the recorder the keys, as a click on it does (no window manager hands the focus
    // back when a dialog closes).
    bool focusRecorder()
    {
        const bool focused = waitUntil([&] {
            xdotool({"windowfocus", "--sync", recorder});
            return xdotool({"getwindowfocus"}) == recorder;
        });
        QThread::msleep(300);
        return focused;
    }
    QStringList windows() const
    {
        return xdotool({"search", "--onlyvisible", "--pid", pid}).split('\n', Qt::SkipEmptyParts);
    }
    QString visible(const QString& name) const
    {
        for (const QString& w : windows())
            if (xdotool({"getwindowname", w}) == name) return w;
        return {};
    }
    // Holds the key down for that long, as a hand does: the display repeats it meanwhile.
    // Returns how long it was held.
    static qint64 hold(const QString& key, int ms)
    {
        QElapsedTimer held;
        held.start();
        xdotool({"keydown", key});
        QThread::msleep(ms);
        xdotool({"keyup", key});
        return held.elapsed();
    }
    QStringList traced(const QString& kind, int field = 0) const
    {
        QStringList fields;
        for (const auto& line : program.trace())
            if (line.kind == kind) fields << line.fields.value(field);
        return fields;
    }
    static QStringList files(const QString& folder)
    {
        return QDir(folder).entryList({QStringLiteral("*.mov")}, QDir::Files, QDir::Name);
    }
    // Waits until the confirmation, the one window beside the recorder, has the keys.
    QString confirmation()
    {
        QString box;
        waitUntil([&] {
            const QStringList shown = windows();
            box = shown.size() == 2 && shown.contains(recorder) ? shown[shown[0] == recorder ? 1 : 0] : QString();
            return !box.isEmpty() && xdotool({"getwindowfocus"}) == box;
        });
        QThread::msleep(300);
        return box;
    }

    PrivateDisplay display;
    zbtest::Program program;
    QString pid, recorder;
};

// Held 1.5 s, Return starts one recording, which the next press stores: one message, and
// no error box (the repeats once made a message each and failed on the file).
TEST_F(RecorderKeysOnX, AHeldReturnRecordsOneMessage)
{
    start();
    ASSERT_GE(hold(QStringLiteral("Return"), 1500), 1400);
    QThread::msleep(500);
    EXPECT_EQ(traced("sound").join(", "), "") << "a recording was stored while the key was held";
    xdotool({"key", "Return"});
    ASSERT_TRUE(program.waitFor("sound", "High")) << program.output().toStdString();
    QThread::msleep(1000);
    EXPECT_EQ(files(recordings()).size(), 1) << files(recordings()).join(", ").toStdString();
    EXPECT_EQ(traced("msgbox").join(", "), "");
    EXPECT_EQ(traced("sound").join(", "), "High");
}

// Held 1.5 s, Space starts the message once: the playback that began at the press is the
// one still playing after the release.
TEST_F(RecorderKeysOnX, AHeldSpacePlaysTheMessageOnce)
{
    put(QStringLiteral("Long"), 1, 8);
    start();
    const qint64 p = program.pid();
    QElapsedTimer held;
    held.start();
    xdotool({"keydown", "space"});
    QStringList first;
    waitUntil([&] { return !(first = playStreamsOf(p)).isEmpty(); }, 3000);
    // Past the display's repeat delay and into its repeats.
    while (held.elapsed() < 1500) QThread::msleep(50);
    xdotool({"keyup", "space"});
    ASSERT_EQ(first.size(), 1) << "Space started no playback";
    QThread::msleep(300);
    EXPECT_EQ(playStreamsOf(p).join(", "), first.join(", ")) << "the held key stopped or started the playback again";
}

// With the confirmation off, Backspace held for a second sends one message to the Trash,
// not every message of the channel.
TEST_F(RecorderKeysOnX, AHeldBackspaceDeletesOneMessage)
{
    for (int i = 0; i < 4; ++i) put(QStringLiteral("M%1").arg(i), 10 * i);
    start(false);
    ASSERT_GE(hold(QStringLiteral("BackSpace"), 1200), 1100);
    QThread::msleep(800);
    EXPECT_EQ(files(trash()).size(), 1) << files(trash()).join(", ").toStdString();
    EXPECT_EQ(files(recordings()).size(), 3);
}

// A Trash whose entries cannot be written: Backspace's delete fails at once and says why,
// the message stays, and the recorder goes on answering its keys.
TEST_F(RecorderKeysOnX, BackspaceOnATrashThatCannotTakeAnEntryFailsAtOnceAndSaysWhy)
{
    if (!zbtest::inMountChild())
        return zbtest::runInMountNamespace("RecorderKeysOnX.BackspaceOnATrashThatCannotTakeAnEntryFailsAtOnceAndSaysWhy");
    for (int i = 0; i < 2; ++i) put(QStringLiteral("M%1").arg(i), 10 * i);
    const QString info = zbtest::home() + QStringLiteral("/.local/share/Trash/info");
    ASSERT_TRUE(QDir().mkpath(info) && QDir().mkpath(trash()));
    ASSERT_EQ(zbtest::run(QStringLiteral("mount"), {"--bind", info, info}), 0);
    ASSERT_EQ(zbtest::run(QStringLiteral("mount"), {"-o", "remount,bind,ro", info}), 0);
    start(false);
    const auto failures = [&] {
        QStringList boxes;
        for (const auto& line : program.trace())
            if (line.kind == QLatin1String("msgbox")) boxes << line.fields.join(QLatin1Char('|'));
        return boxes;
    };
    QElapsedTimer since;
    since.start();
    xdotool({"key", "BackSpace"});
    ASSERT_TRUE(waitUntil([&] { return !failures().isEmpty(); })) << program.output().toStdString();
    EXPECT_LT(since.elapsed(), 5000);
    EXPECT_EQ(failures(), QStringList{QStringLiteral("Error|Message not deleted. Unable to access the Trash folder.\r\r\r"
                                                     "00120260101120000_M0.mov\rRead-only file system")});
    EXPECT_EQ(files(recordings()).size(), 2);
    EXPECT_TRUE(files(trash()).isEmpty());
    // Still answering: a second Backspace fails the same way.
    ASSERT_TRUE(focusRecorder());
    xdotool({"key", "BackSpace"});
    EXPECT_TRUE(waitUntil([&] { return failures().size() == 2; })) << failures().join("\n").toStdString();
    ::umount(QFile::encodeName(info).constData());
}

// The arrows are stepping keys: held, Right goes on to the channel's last message.
TEST_F(RecorderKeysOnX, AHeldRightArrowStepsOnToTheLastMessage)
{
    const QStringList titles{"Ann", "Bob", "Cid", "Dee", "Eve"};
    for (int i = 0; i < titles.size(); ++i) put(titles[i], i);
    start();
    ASSERT_GE(hold(QStringLiteral("Right"), 1500), 1400);
    QThread::msleep(300);
    const QStringList shown = traced("displays", 1);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), "Eve") << shown.join(", ").toStdString();
    for (const QString& t : titles) EXPECT_TRUE(shown.contains(t)) << t.toStdString();
}

// Held, T opens the title field once, and its repeats type nothing into it: the title is
// what is typed after it.
TEST_F(RecorderKeysOnX, AHeldTOpensTheTitleAndTypesNothingIntoIt)
{
    put(QStringLiteral("Alpha"), 1);
    start();
    ASSERT_GE(hold(QStringLiteral("t"), 1200), 1100);
    QThread::msleep(200);
    xdotool({"type", "--delay", "60", "Bee"});
    xdotool({"key", "Return"});
    EXPECT_TRUE(waitUntil([&] { return files(recordings()) == QStringList{"00120260101120001_Bee.mov"}; }, 3000))
        << files(recordings()).join(", ").toStdString();
}

// A menu shortcut held for a second runs its command once: one sticky, one opening of the
// manager, one reminder dialog.
struct HeldShortcut {
    const char* name;
    const char* keys;
    const char* command;
};

void PrintTo(const HeldShortcut& c, std::ostream* os) { *os << c.name; }

class HeldMenuShortcut : public RecorderKeysOnX, public ::testing::WithParamInterface<HeldShortcut> {};

TEST_P(HeldMenuShortcut, RunsItsCommandOnce)
{
    put(QStringLiteral("Alpha"), 1);
    start();
    const HeldShortcut& c = GetParam();
    ASSERT_GE(hold(QString::fromLatin1(c.keys), 1200), 1100);
    QThread::msleep(800);
    EXPECT_EQ(traced("menu").join(", "), QString::fromLatin1(c.command));
}

INSTANTIATE_TEST_SUITE_P(Shortcuts, HeldMenuShortcut,
                         ::testing::Values(HeldShortcut{"NewSticky", "ctrl+l", "StickiesNewSticky"},
                                           HeldShortcut{"Manager", "ctrl+m", "ToolsManagerMenu"},
                                           HeldShortcut{"Reminder", "ctrl+n", "ToolsVoiceReminder"}),
                         [](const ::testing::TestParamInfo<HeldShortcut>& info) { return std::string(info.param.name); });

// Under the delete confirmation Ctrl+M (the manager) and Ctrl+L (a sticky) act not; Return
// then deletes the message, which no manager goes on listing.
TEST_F(RecorderKeysOnX, UnderTheDeleteConfirmationNoOtherShortcutActs)
{
    put(QStringLiteral("Alpha"), 1);
    start(true, false);
    xdotool({"key", "BackSpace"});
    const QString box = confirmation();
    ASSERT_FALSE(box.isEmpty()) << "no confirmation";
    for (const char* keys : {"ctrl+m", "ctrl+l"}) {
        xdotool({"key", keys});
        QThread::msleep(300);
    }
    QThread::msleep(700);
    EXPECT_EQ(traced("menu").join(", "), "");
    EXPECT_EQ(windows().size(), 2) << "the recorder and the confirmation alone";
    xdotool({"key", "Return"});
    EXPECT_TRUE(waitUntil([&] { return files(trash()).size() == 1; })) << program.output().toStdString();
    EXPECT_TRUE(files(recordings()).isEmpty());
    EXPECT_TRUE(waitUntil([&] { return windows() == QStringList{recorder}; }));
}

// Tabbed to "Do not confirm each message deletion" and held two seconds, Space ticks the box
// once: its repeats turned it over each (the setting went off while the box could end
// unticked).
TEST_F(RecorderKeysOnX, AHeldSpaceTicksTheConfirmationsCheckBoxOnce)
{
    put(QStringLiteral("Alpha"), 1);
    start(true, false);
    xdotool({"key", "BackSpace"});
    ASSERT_FALSE(confirmation().isEmpty()) << "no confirmation";
    xdotool({"key", "Tab"});
    QThread::msleep(300);
    ASSERT_GE(hold(QStringLiteral("space"), 2000), 1900);
    QThread::msleep(800);
    EXPECT_EQ(traced("checkbox", 0).join(", "), "Do not confirm each message deletion");
    EXPECT_EQ(traced("checkbox", 1).join(", "), "1");
}

// Return held on the delete dialog deletes the channel's messages at its press; the box that
// says so stays up through the key's repeats and after its release, and a fresh Return
// answers it.
TEST_F(RecorderKeysOnX, AHeldReturnLeavesTheBoxItsCommandShowedToAFreshPress)
{
    put(QStringLiteral("Alpha"), 1);
    put(QStringLiteral("Beta"), 2);
    start(true, false);
    // Ctrl is read as it is when the key is handled: it stays down until a window shows.
    ASSERT_TRUE(chord({"ctrl"}, "BackSpace", [&] { return windows().size() > 1; })) << "no dialog";
    ASSERT_TRUE(program.waitFor("window-shown", "DeleteWindow")) << "not the delete dialog";
    ASSERT_FALSE(confirmation().isEmpty()) << "no delete dialog";
    ASSERT_GE(hold(QStringLiteral("Return"), 2000), 1900);
    ASSERT_TRUE(program.waitFor("msgbox", "Deleted")) << program.output().toStdString();
    EXPECT_TRUE(files(recordings()).isEmpty());
    QThread::msleep(800);
    // The dialog stays under its box until the box is answered.
    EXPECT_EQ(windows().size(), 3) << "the held key answered the box";
    const QString focus = xdotool({"getwindowfocus"});
    EXPECT_TRUE(windows().contains(focus) && focus != recorder) << "the box does not have the keys";
    xdotool({"key", "Return"});
    EXPECT_TRUE(waitUntil([&] { return windows() == QStringList{recorder}; })) << "a fresh Return did not answer it";
}

// Return presses the default button, OK, while the focus is where the confirmation put it;
// once Shift+Tab has moved the focus to Cancel, Return presses Cancel.
TEST_F(RecorderKeysOnX, ReturnPressesTheButtonTheFocusWasMovedTo)
{
    put(QStringLiteral("Alpha"), 1);
    put(QStringLiteral("Beta"), 2);
    start(true, false);
    xdotool({"key", "BackSpace"});
    ASSERT_FALSE(confirmation().isEmpty()) << "no confirmation";
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitUntil([&] { return files(trash()).size() == 1; })) << "Return did not press OK";
    ASSERT_TRUE(waitUntil([&] { return windows() == QStringList{recorder}; }));
    QThread::msleep(300);

    // To the message left, and its confirmation.
    ASSERT_TRUE(focusRecorder());
    xdotool({"key", "Right"});
    QThread::msleep(300);
    xdotool({"key", "BackSpace"});
    ASSERT_FALSE(confirmation().isEmpty()) << "no second confirmation";
    xdotool({"key", "shift+Tab"});
    QThread::msleep(200);
    xdotool({"key", "Return"});
    EXPECT_TRUE(waitUntil([&] { return windows() == QStringList{recorder}; })) << "Return pressed nothing";
    QThread::msleep(500);
    EXPECT_EQ(files(trash()).size(), 1) << "Return on Cancel deleted";
    EXPECT_EQ(files(recordings()).size(), 1);
}

}  // namespace
