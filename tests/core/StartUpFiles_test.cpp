// The whole program meeting files that are not what they claim to be at start-up: a FIFO
// where a settings file belongs, recordings whose names are not UTF-8; and the current
// message, whose file the start leaves unopened: damaged, it goes to the Trash through the
// real confirmation dialog at the first use of its movie.

#include <gtest/gtest.h>

#include "support/TestEnv.h"
#include "support/XDisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString recordings() { return zbtest::home() + "/Documents/Zembrolt/Zembrolt Recordings"; }
QString trashFiles() { return zbtest::home() + "/.local/share/Trash/files"; }

void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

struct FifoCase {
    const char* name;
    const char* path;       // under the home folder
    const char* message;    // the explanation of the box start-up shows, empty for none
    const char* atQuit;     // the same for the quit sequence
};
void PrintTo(const FifoCase& c, std::ostream* os) { *os << c.name; }

// Every case starts from an empty recordings folder and Trash, and leaves no FIFO behind.
class StartUpFifo : public ::testing::TestWithParam<FifoCase> {
protected:
    void SetUp() override
    {
        QDir(recordings()).removeRecursively();
        QDir(trashFiles()).removeRecursively();
    }
    void TearDown() override { QFile::remove(zbtest::home() + "/" + GetParam().path); }
};

// A FIFO never gets a writer: opening it to read would wait for good.
TEST_P(StartUpFifo, IsTakenAsUnreadableAndNeverHoldsTheStartUpOrTheQuit)
{
    const FifoCase& c = GetParam();
    const QString path = zbtest::home() + "/" + c.path;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);

    zbtest::Program p;
    ASSERT_TRUE(p.start());
    EXPECT_TRUE(p.waitFor("startup", "LaunchRecord", 30000)) << p.output().toStdString();
    if (*c.message) {
        EXPECT_TRUE(p.traced("msgbox", QString::fromLatin1(c.message), 1));
    }
    const qint64 took = p.terminate();
    EXPECT_GE(took, 0);
    EXPECT_LT(took, 5000);
    if (*c.atQuit) {
        EXPECT_TRUE(p.traced("msgbox", QString::fromLatin1(c.atQuit), 1));
    }
    // Not ours to replace.
    struct stat st;
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

const FifoCase kFifos[] = {
    {"Preferences", ".config/ZB Prefs", "An error occurred while loading the preferences.",
     "An error occurred while saving preferences."},
    {"SoundSettings", ".config/QTCon1.zbaf", "", ""},
};
INSTANTIATE_TEST_SUITE_P(Table, StartUpFifo, ::testing::ValuesIn(kFifos),
                         [](const auto& info) { return std::string(info.param.name); });

// The most memory the process has held, in bytes (-1 when it cannot be read).
qint64 peakMemory(qint64 pid)
{
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

struct BigFileCase {
    const char* name;
    const char* path;        // under the home folder
    const char* recording;   // in the recordings folder, made first; empty for none
    bool rewritten;          // the program may write its own in its place (at quit)
};
void PrintTo(const BigFileCase& c, std::ostream* os) { *os << c.name; }

class StartUpBigFile : public ::testing::TestWithParam<BigFileCase> {
protected:
    void SetUp() override
    {
        QDir(recordings()).removeRecursively();
        QDir(trashFiles()).removeRecursively();
    }
    void TearDown() override { QFile::remove(zbtest::home() + "/" + GetParam().path); }
};

// A sparse file of 1.5 GB costs no room on the disk; read whole it would cost that much memory.
TEST_P(StartUpBigFile, IsTakenAsUnreadableAndNeverReadWhole)
{
    const BigFileCase& c = GetParam();
    if (*c.recording) {
        ASSERT_TRUE(QDir().mkpath(recordings()));
        ASSERT_EQ(zbtest::run("ffmpeg", {"-loglevel", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=1",
                                         "-c:a", "pcm_s16le", recordings() + "/" + c.recording}),
                  0);
    }
    const QString path = zbtest::home() + "/" + c.path;
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QFile big(path);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(big.resize(qint64(1536) << 20));
    }

    zbtest::Program p;
    ASSERT_TRUE(p.start());
    EXPECT_TRUE(p.waitFor("startup", "LaunchRecord", 30000)) << p.output().toStdString();
    const qint64 peak = peakMemory(p.pid());
    ASSERT_GT(peak, 0);
    EXPECT_LT(peak, qint64(400) << 20) << "the file was read whole";
    const qint64 took = p.terminate();
    EXPECT_GE(took, 0);
    EXPECT_LT(took, 5000);
    if (!c.rewritten) {
        EXPECT_EQ(QFileInfo(path).size(), qint64(1536) << 20) << "not ours to change";
    }
}

const BigFileCase kBigFiles[] = {
    {"SoundSettings", ".config/QTCon1.zbaf", "", false},
    // Not our font: ours is put back in its place.
    {"Font", ".local/share/fonts/04b-08.ttf", "", true},
    // The sticky's note, which it saves again as it closes.
    {"StickyCompanion", "Documents/Zembrolt/Zembrolt Recordings/00S20090307140509_Note.dat",
     "00S20090307140509_Note.caf", true},
};
INSTANTIATE_TEST_SUITE_P(Table, StartUpBigFile, ::testing::ValuesIn(kBigFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// A regular file where the recordings folder belongs: said once, and the program runs on.
TEST(StartUpFolders, AFileInPlaceOfTheRecordingsFolderIsReportedOnce)
{
    QDir(recordings()).removeRecursively();
    put(recordings(), "not a folder");
    const auto restore = qScopeGuard([] { QFile::remove(recordings()); });

    zbtest::Program p;
    ASSERT_TRUE(p.start());
    EXPECT_TRUE(p.waitFor("startup", "LaunchRecord", 30000)) << p.output().toStdString();
    QThread::msleep(3000);   // what follows the start-up too
    const qint64 took = p.terminate();
    EXPECT_GE(took, 0);
    QStringList boxes;
    for (const auto& l : p.trace())
        if (l.kind == "msgbox" || l.kind.startsWith("alert")) boxes << l.fields.join(" | ");
    EXPECT_EQ(boxes.size(), 1) << boxes.join("\n").toStdString();
    EXPECT_TRUE(QFileInfo(recordings()).isFile()) << "not ours to replace";
}

TEST(StartUpNames, RecordingsWhoseNamesAreNotUtf8AreNamedInOneMessage)
{
    QDir(recordings()).removeRecursively();
    QDir().mkpath(recordings());
    // Latin-1 bytes, as an older system or a copy from another machine leaves them.
    const QByteArray folder = QFile::encodeName(recordings());
    const char* const names[] = {"/001201612261200\xe9t\xe9.mov", "/002201612261201_caf\xe9.mov", "/notes-\xff.txt"};
    for (const char* name : names) {
        const int fd = ::open((folder + name).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    // Qt cannot name them either: the test's home goes only once they have.
    struct Remove {
        const QByteArray& folder;
        const char* const* names;
        ~Remove() { for (int i = 0; i < 3; ++i) ::unlink((folder + names[i]).constData()); }
    } remove{folder, names};

    zbtest::Program p;
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.waitFor("startup", "LaunchRecord", 30000));
    int shown = 0;
    QString text;
    for (const auto& l : p.trace())
        if (l.kind == "alert-simple" && l.fields.value(0).contains("not valid UTF-8")) ++shown, text = l.fields.value(0);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(text.contains(QString::fromUtf8("001201612261200\uFFFDt\uFFFD.mov"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("002201612261201_caf\uFFFD.mov"))) << text.toStdString();
    EXPECT_FALSE(text.contains("notes")) << text.toStdString();   // not a message
    EXPECT_GE(p.terminate(), 0);
}

// The recorder makes message 1 of channel 1 current at start-up without opening it: the
// start opens no message file, and a damaged current message is found at the first use of
// its movie (Play, here pressed with the real key). It is reported then (message 54,
// answered at once here) and deleted after the confirmation, which the real dialog asks on
// the display; a damaged message after it goes the same way, one after the other, and the
// good one left plays.
class CurrentMessage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZB_REQUIRE(zbtest::needXvfb());
        ASSERT_TRUE(display.ok());
        QDir(recordings()).removeRecursively();
        QDir(trashFiles()).removeRecursively();
        QDir().mkpath(recordings());
        xdisplay::onDisplay(p);
    }
    void TearDown() override { QDir(recordings()).removeRecursively(); }

    // A real message of a 440 Hz tone, as the recorder writes it.
    static void tone(const QString& name, double seconds)
    {
        QString log;
        ASSERT_EQ(zbtest::run("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                         QStringLiteral("sine=frequency=440:duration=%1").arg(seconds), "-c:a",
                                         "adpcm_ima_qt", "-f", "mov", recordings() + "/" + name},
                              &log, 60000),
                  0)
            << log.toStdString();
    }

    // Two damaged messages, then a good one, in channel 1.
    void damagedFirst()
    {
        put(recordings() + "/00120161226120000_one.mov", "not a movie");
        put(recordings() + "/00120161226120100_two.mov", "not a movie either");
        tone("00120161226120200_three.mov", 3);
    }

    bool startAndFindTheRecorder()
    {
        // The confirmation waits for the test's clicks; the message boxes are answered.
        p.env().insert(QStringLiteral("ZB_DIALOGS"), QStringLiteral("boxes"));
        if (!p.start() || !p.waitFor("startup", "LaunchRecord", 60000)) return false;
        return xdisplay::waitUntil([&] {
            recorder = xdisplay::xdotool({"search", "--onlyvisible", "--pid", QString::number(p.pid()), "--name", "Zembrolt"})
                           .section('\n', 0, 0);
            return !recorder.isEmpty();
        }, 20000);
    }

    // A key as the user presses it in the recorder (there is no window manager to give it
    // the focus).
    void press(const QString& key)
    {
        xdisplay::waitUntil([&] {
            xdisplay::xdotool({"windowfocus", "--sync", recorder});
            return xdisplay::xdotool({"getwindowfocus"}).trimmed() == recorder;
        });
        xdisplay::xdotool({"key", key});
    }

    // The confirmation's window, once it shows (the sanitizer build on a busy machine takes
    // its time to get there).
    QString confirmation()
    {
        QString found;
        xdisplay::waitUntil([&] {
            const QStringList ids = xdisplay::xdotool({"search", "--onlyvisible", "--pid", QString::number(p.pid()), ""})
                                        .split('\n', Qt::SkipEmptyParts);
            for (const QString& id : ids)
                if (xdisplay::sizeOf(id) == QSize(428, 156)) found = id;
            return !found.isEmpty();
        }, 40000);
        return found;
    }

    void pressOK(const QString& window)
    {
        xdisplay::xdotool({"mousemove", "--window", window, "362", "132"});
        xdisplay::xdotool({"click", "1"});
    }

    // The damaged messages reported (message 54), by the end of the box's text.
    QStringList reported() const
    {
        QStringList out;
        for (const auto& l : p.trace())
            if (l.kind == "msgbox" && l.fields.value(1).contains("Moving to Trash"))
                out << l.fields.value(1).section(QLatin1Char('\r'), -1);
        return out;
    }
    // What the recorder's displays showed last: channel and message.
    QStringList displays() const
    {
        QStringList last;
        for (const auto& l : p.trace())
            if (l.kind == "displays") last = l.fields;
        return last;
    }
    // The program's playback streams on the sound server (its sounds' streams among them).
    int streams() const
    {
        QString out;
        if (zbtest::run("pactl", {"list", "sink-inputs"}, &out) != 0) return -1;
        return int(out.count(QStringLiteral("application.process.id = \"%1\"").arg(p.pid())));
    }
    int lowSounds() const
    {
        int n = 0;
        for (const auto& l : p.trace()) n += l.kind == "sound" && l.fields.value(0) == "Low";
        return n;
    }

    QStringList trashed() const { return QDir(trashFiles()).entryList(QDir::Files); }

    xdisplay::PrivateDisplay display;
    zbtest::Program p;
    QString recorder;
};

// The loader reads names only: the whole start opens none of the store's files, and then
// waits without work.
TEST_F(CurrentMessage, AStartOpensNoMessageFile)
{
    for (const char* name : {"00120161226120000_m0.mov", "00120161226120100_m1.mov", "00120161226120200_m2.mov",
                             "00220161226120000_.mov"})
        tone(QString::fromLatin1(name), 0.3);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(recordings()).constData(), IN_OPEN), 0);
    ASSERT_TRUE(startAndFindTheRecorder()) << p.output().toStdString();
    EXPECT_EQ(displays(), QStringList({"Channel 1", "m0"})) << "the first message is current";

    QThread::msleep(500);
    const qint64 before = zbtest::cpuTicks(p.pid());
    QThread::msleep(2000);
    const qint64 used = zbtest::cpuTicks(p.pid()) - before;
    ASSERT_GE(before, 0);
    EXPECT_LT(used, sysconf(_SC_CLK_TCK) / 5) << used << " ticks while waiting";

    QStringList opened;
    alignas(inotify_event) char buf[1 << 14];
    for (ssize_t n; (n = ::read(watch, buf, sizeof buf)) > 0;)
        for (char* e = buf; e < buf + n; e += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(e)->len) {
            const auto* ev = reinterpret_cast<inotify_event*>(e);
            if (ev->len > 0 && !(ev->mask & IN_ISDIR)) opened << QString::fromLocal8Bit(ev->name);
        }
    ::close(watch);
    EXPECT_EQ(opened, QStringList()) << "opened during the start";
    EXPECT_GE(p.terminate(), 0);
}

TEST_F(CurrentMessage, DamagedOnesGoAtTheFirstPlayOneAfterAnotherAndTheGoodOnePlays)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    damagedFirst();
    ASSERT_TRUE(startAndFindTheRecorder()) << p.output().toStdString();
    // Nothing is said at start-up: the damaged message is current, untouched.
    EXPECT_EQ(reported(), QStringList());
    EXPECT_EQ(trashed(), QStringList());
    EXPECT_EQ(displays(), QStringList({"Channel 1", "one"}));

    press("space");
    const QString first = confirmation();
    ASSERT_FALSE(first.isEmpty()) << p.output().toStdString();
    EXPECT_EQ(reported(), QStringList{"00120161226120000_one.mov has no movie - Moving to Trash."});
    pressOK(first);
    ASSERT_TRUE(xdisplay::waitUntil([&] { return trashed().size() == 1; }));
    const QString second = confirmation();
    ASSERT_FALSE(second.isEmpty()) << "no confirmation for the second message";
    pressOK(second);
    EXPECT_TRUE(xdisplay::waitUntil([&] { return trashed().size() == 2; })) << trashed().join(',').toStdString();
    EXPECT_EQ(reported().size(), 2);
    EXPECT_EQ(QDir(recordings()).entryList(QDir::Files), QStringList{"00120161226120200_three.mov"});
    EXPECT_TRUE(xdisplay::waitUntil([&] { return displays() == QStringList({"Channel 1", "three"}); }))
        << displays().join(',').toStdString();

    // The message current now plays.
    ASSERT_TRUE(xdisplay::waitUntil([&] { return streams() == 0; })) << "a sound's stream stays";
    const int lows = lowSounds();
    press("space");
    EXPECT_TRUE(xdisplay::waitUntil([&] { return streams() > 0; })) << "Space played nothing";
    EXPECT_EQ(lowSounds(), lows);
    EXPECT_GE(p.terminate(), 0);
}

TEST_F(CurrentMessage, AStartWithAGoodMessagePlaysIt)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    tone("00120161226120000_one.mov", 3);
    tone("00120161226120100_two.mov", 3);
    ASSERT_TRUE(startAndFindTheRecorder()) << p.output().toStdString();
    ASSERT_TRUE(xdisplay::waitUntil([&] { return streams() == 0; })) << "a sound's stream stays";
    press("space");
    EXPECT_TRUE(xdisplay::waitUntil([&] { return streams() > 0; })) << "Space played nothing";
    EXPECT_EQ(lowSounds(), 0);
    EXPECT_EQ(reported(), QStringList());
    EXPECT_EQ(displays(), QStringList({"Channel 1", "one"}));
    EXPECT_GE(p.terminate(), 0);
}

// "Do not confirm" is kept from the moment it is ticked: a kill, then a new start, asks no more.
TEST_F(CurrentMessage, TheTickNotToConfirmAgainOutlivesAKill)
{
    damagedFirst();
    ASSERT_TRUE(startAndFindTheRecorder()) << p.output().toStdString();
    press("space");
    const QString first = confirmation();
    ASSERT_FALSE(first.isEmpty()) << p.output().toStdString();
    xdisplay::xdotool({"mousemove", "--window", first, "150", "92"});
    xdisplay::xdotool({"click", "1"});
    pressOK(first);
    // The second damaged message goes without a question.
    ASSERT_TRUE(xdisplay::waitUntil([&] { return trashed().size() == 2; }, 20000)) << trashed().join(',').toStdString();
    p.signal(SIGKILL);
    p.wait();
    QFile prefs(zbtest::home() + "/.config/ZB Prefs");
    ASSERT_TRUE(prefs.open(QIODevice::ReadOnly));
    EXPECT_EQ(prefs.readAll().split('\t').value(22), "0");

    put(recordings() + "/00120161226115900_zero.mov", "not a movie");
    zbtest::Program again;
    xdisplay::onDisplay(again);
    again.env().insert(QStringLiteral("ZB_DIALOGS"), QStringLiteral("boxes"));
    ASSERT_TRUE(again.start());
    ASSERT_TRUE(again.waitFor("startup", "LaunchRecord", 60000)) << again.output().toStdString();
    ASSERT_TRUE(xdisplay::waitUntil([&] {
        recorder = xdisplay::xdotool({"search", "--onlyvisible", "--pid", QString::number(again.pid()), "--name", "Zembrolt"})
                       .section('\n', 0, 0);
        return !recorder.isEmpty();
    }, 20000));
    press("space");
    EXPECT_TRUE(xdisplay::waitUntil([&] { return trashed().size() == 3; }, 20000)) << "a question waits";
    for (const QString& id : xdisplay::xdotool({"search", "--onlyvisible", "--pid", QString::number(again.pid()), ""})
                                 .split('\n', Qt::SkipEmptyParts))
        EXPECT_NE(xdisplay::sizeOf(id), QSize(428, 156)) << "the confirmation shows again";
    EXPECT_GE(again.terminate(), 0);
}

TEST_F(CurrentMessage, SigtermWhileTheConfirmationIsOpenEndsSoonAndDeletesNothing)
{
    damagedFirst();
    ASSERT_TRUE(startAndFindTheRecorder()) << p.output().toStdString();
    press("space");
    ASSERT_FALSE(confirmation().isEmpty()) << p.output().toStdString();
    const qint64 took = p.terminate();
    EXPECT_GE(took, 0);
    EXPECT_LT(took, 5000);
    EXPECT_EQ(trashed(), QStringList());
    EXPECT_EQ(QDir(recordings()).entryList(QDir::Files).size(), 3);
}

}  // namespace

namespace {

QString fontsDir() { return zbtest::home() + "/.local/share/fonts"; }
QString shippedFont() { return zbtest::buildDir() + "/share/zembrolt/fonts/04b-08.ttf"; }

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct FontCase {
    const char* name;
    const char* file;   // the name in the user's Fonts folder
    enum Kind { Fifo, Empty, Half, LinkToOther, LinkToFifo } kind;
    bool boxBefore = false;   // a box shows earlier in the start (an empty settings file)
};
void PrintTo(const FontCase& c, std::ostream* os) { *os << c.name; }

class StartUpFont : public ::testing::TestWithParam<FontCase> {
protected:
    void SetUp() override { QDir(fontsDir()).removeRecursively(); }
    void TearDown() override
    {
        QDir(fontsDir()).removeRecursively();
        QFile::remove(other());
        QFile::remove(zbtest::home() + "/.config/ZB Prefs");
    }
    static QString other() { return zbtest::home() + "/not-a-font"; }
};

}  // namespace

// What the user's Fonts folder holds under our font's name is put back whole before the
// font library looks: a FIFO there would hold its scan, and so the start, for good.
TEST_P(StartUpFont, WhatIsNotOurWholeFontIsReplacedBeforeTheFontLibraryLooks)
{
    const FontCase& c = GetParam();
    const QByteArray shipped = contentOf(shippedFont());
    ASSERT_FALSE(shipped.isEmpty());
    ASSERT_TRUE(QDir().mkpath(fontsDir()));
    const QString path = fontsDir() + "/" + c.file;
    const QByteArray p8 = QFile::encodeName(path);
    switch (c.kind) {
    case FontCase::Fifo:
        ASSERT_EQ(::mkfifo(p8.constData(), 0644), 0);
        break;
    case FontCase::Empty:
        put(path, {});
        break;
    case FontCase::Half:
        put(path, shipped.left(shipped.size() / 2));
        break;
    case FontCase::LinkToOther:
        put(other(), "the user's own file");
        ASSERT_TRUE(QFile::link(other(), path));
        break;
    case FontCase::LinkToFifo:
        ASSERT_EQ(::mkfifo(QFile::encodeName(other()).constData(), 0644), 0);
        ASSERT_TRUE(QFile::link(other(), path));
        break;
    }

    if (c.boxBefore) put(zbtest::home() + "/.config/ZB Prefs", {});

    zbtest::Program p;
    ASSERT_TRUE(p.start());
    // Held, it would never get there; SIGTERM could not end it either (the kill at the end does).
    ASSERT_TRUE(p.waitFor("recorder-shown", {}, 30000)) << "the start is held";
    EXPECT_TRUE(p.waitFor("startup", "LaunchRecord", 30000)) << p.output().toStdString();
    EXPECT_TRUE(p.traced("font", "replaced"));
    // Waiting, the program sleeps.
    QThread::msleep(500);
    const qint64 before = zbtest::cpuTicks(p.pid());
    QThread::msleep(1000);
    ASSERT_GE(before, 0);
    EXPECT_LT(zbtest::cpuTicks(p.pid()) - before, sysconf(_SC_CLK_TCK) / 5);
    const qint64 took = p.terminate();
    EXPECT_GE(took, 0);

    const QString ours = fontsDir() + "/04b-08.ttf";
    struct stat st;
    ASSERT_EQ(::lstat(QFile::encodeName(ours).constData(), &st), 0);
    ASSERT_TRUE(S_ISREG(st.st_mode));   // read only then: this test would wait on a FIFO too
    EXPECT_EQ(contentOf(ours), shipped);
    EXPECT_EQ(QDir(fontsDir()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"04b-08.ttf"});
    if (c.kind == FontCase::LinkToOther) {
        EXPECT_EQ(contentOf(other()), QByteArray("the user's own file")) << "a link is never written through";
    }
    if (c.kind == FontCase::LinkToFifo) {
        ASSERT_EQ(::lstat(QFile::encodeName(other()).constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
    }
}

const FontCase kFonts[] = {
    {"Fifo", "04b-08.ttf", FontCase::Fifo},
    {"FifoNamedInCapitals", "04B-08.TTF", FontCase::Fifo},
    {"Empty", "04b-08.ttf", FontCase::Empty},
    {"Half", "04b-08.ttf", FontCase::Half},
    {"LinkToAnotherFile", "04b-08.ttf", FontCase::LinkToOther},
    {"LinkToAFifo", "04b-08.ttf", FontCase::LinkToFifo},
    {"FifoAndABoxBefore", "04b-08.ttf", FontCase::Fifo, true},
};
INSTANTIATE_TEST_SUITE_P(Table, StartUpFont, ::testing::ValuesIn(kFonts),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

QString prefsFile() { return zbtest::home() + "/.config/ZB Prefs"; }

// Milliseconds from the first step of the start to the recorder on screen; -1 when it never showed.
qint64 startToShown(const zbtest::Program& p)
{
    qint64 first = -1;
    for (const auto& l : p.trace()) {
        if (first < 0 && l.kind == "startup") first = l.ms;
        if (l.kind == "recorder-shown") return first < 0 ? -1 : l.ms - first;
    }
    return -1;
}

struct LongFieldCase {
    const char* name;
    QByteArray field1;
    const char* box;   // the explanation's start of the one box of the start
};
void PrintTo(const LongFieldCase& c, std::ostream* os) { *os << c.name; }

class StartUpLongField : public ::testing::TestWithParam<LongFieldCase> {
protected:
    void SetUp() override { QFile::remove(prefsFile()); }
    void TearDown() override { QFile::remove(prefsFile()); }
};

}  // namespace

// A settings field far longer than any setting is no setting: the start reports the file and
// is as quick as a plain one, and no box runs off the screen with the value.
TEST_P(StartUpLongField, IsUnreadableAndTheRecorderShowsAsSoonAsWithAPlainFile)
{
    const LongFieldCase& c = GetParam();
    qint64 plain = -1;
    QList<QByteArray> line;
    {
        zbtest::Program p;
        ASSERT_TRUE(p.start());
        ASSERT_TRUE(p.waitFor("startup", "LaunchRecord", 30000)) << p.output().toStdString();
        plain = startToShown(p);
        EXPECT_GE(p.terminate(), 0);
        line = contentOf(prefsFile()).split('\t');
        ASSERT_EQ(line.size(), 55);
    }
    line[0] = c.field1;
    put(prefsFile(), line.join('\t'));

    zbtest::Program p;
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.waitFor("startup", "LaunchRecord", 60000)) << p.output().toStdString();
    const qint64 damaged = startToShown(p);
    ASSERT_GE(plain, 0);
    ASSERT_GE(damaged, 0);
    EXPECT_LT(damaged, plain + 1000) << "a plain start took " << plain << " ms";
    QStringList boxes;
    for (const auto& l : p.trace())
        if (l.kind == "msgbox" || l.kind.startsWith("alert")) {
            boxes << l.fields.value(1).left(60);
            for (const QString& shown : l.fields.value(1).split('\r')) EXPECT_LE(shown.size(), 201);
        }
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n").toStdString();
    EXPECT_TRUE(boxes[0].startsWith(QString::fromLatin1(c.box))) << boxes[0].toStdString();
    if (c.field1.startsWith('B')) {
        bool named = false;
        for (const auto& l : p.trace())
            if (l.kind == "msgbox") named = l.fields.value(1).contains(QString(60, 'B') + QChar(0x2026) + " error ");
        EXPECT_TRUE(named) << "the name in one short line";
    }
    EXPECT_GE(p.terminate(), 0);
    // The next write puts the settings back whole.
    EXPECT_TRUE(contentOf(prefsFile()).startsWith("ZA2\t"));
}

const LongFieldCase kLongFields[] = {
    {"OfLetters", QByteArray(1000000, 'A'), "An error occurred while loading the preferences."},
    {"OfNulBytes", QByteArray(1000000, '\0'), "An error occurred while loading the preferences."},
    // Long, but a name a setting may hold: no such interface, and the box names it in a short line.
    {"AnInterfaceNameOfAThousandLetters", QByteArray(1000, 'B'), "There was an error while loading the interface."},
};
INSTANTIATE_TEST_SUITE_P(Table, StartUpLongField, ::testing::ValuesIn(kLongFields),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// A Trash whose entries cannot be written holds up no start: a leftover work file is
// deleted in place, an older helper is renamed aside and the new one installed, and the
// recorder comes up and quits as always.
TEST(StartUpTrash, ATrashThatCannotTakeAnEntryHoldsUpNoStart)
{
    if (!zbtest::inMountChild()) return zbtest::runInMountNamespace("StartUpTrash.ATrashThatCannotTakeAnEntryHoldsUpNoStart");
    const QString support = qEnvironmentVariable("XDG_DATA_HOME");
    put(recordings() + "/00120090305190409_Work#res.mov", "a work file");
    put(support + "/DORuz.uvu", "an older helper");
    const QString info = support + "/Trash/info";
    ASSERT_TRUE(QDir().mkpath(info) && QDir().mkpath(trashFiles()));
    ASSERT_EQ(zbtest::run("mount", {"--bind", info, info}), 0);
    ASSERT_EQ(zbtest::run("mount", {"-o", "remount,bind,ro", info}), 0);

    zbtest::Program p;
    ASSERT_TRUE(p.start());
    EXPECT_TRUE(p.waitFor("startup", "LaunchRecord", 30000)) << p.output().toStdString();
    const qint64 took = p.terminate();
    EXPECT_GE(took, 0);
    EXPECT_LT(took, 5000);
    EXPECT_FALSE(p.traced("msgbox", "")) << p.output().toStdString();
    EXPECT_FALSE(QFile::exists(recordings() + "/00120090305190409_Work#res.mov"));
    QFile installed(support + "/DORuz.uvu"), packaged(zbtest::buildDir() + "/lib/zembrolt/DORuz.uvu");
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly) && packaged.open(QIODevice::ReadOnly));
    EXPECT_TRUE(installed.readAll() == packaged.readAll());
    QFile renamed(support + "/RAZer_obsolete.app");
    ASSERT_TRUE(renamed.open(QIODevice::ReadOnly));
    EXPECT_EQ(renamed.readAll(), "an older helper");
    EXPECT_EQ(QDir(trashFiles()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    ::umount(QFile::encodeName(info).constData());
}

}  // namespace
