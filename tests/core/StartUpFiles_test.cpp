// The whole program meeting files that are not what they claim to be at start-up: a FIFO
// where a settings file belongs, recordings whose names are not UTF-8, damaged messages
// that go to the Trash through the real confirmation dialog.

#include <gtest/gtest.h>

#include "support/TestEnv.h"
#include "support/XDisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString recordings() { return zbtest::home() + "/Documents/Zembrolt/Zembrolt Recordings"; }
QString trashFiles() { return zbtest::home() + "/.local/share/Trash/files"; }

bool traced(const zbtest::Program& p, const QString& kind, const QString& start, int field)
{
    for (const auto& l : p.trace())
        if (l.kind == kind && l.fields.value(field).startsWith(start)) return true;
    return false;
}

// Sends SIGTERM and returns how long the program took to end (-1 when it did not end well).
qint64 terminate(zbtest::Program& p)
{
    QElapsedTimer t;
    t.start();
    p.signal(SIGTERM);
    return p.wait(10000) == 0 ? t.elapsed() : -1;
}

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
        EXPECT_TRUE(traced(p, "msgbox", QString::fromLatin1(c.message), 1));
    }
    const qint64 took = terminate(p);
    EXPECT_GE(took, 0);
    EXPECT_LT(took, 5000);
    if (*c.atQuit) {
        EXPECT_TRUE(traced(p, "msgbox", QString::fromLatin1(c.atQuit), 1));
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
    EXPECT_GE(terminate(p), 0);
}

// The recorder makes message 1 of channel 1 current at start-up: a file there that is no
// movie is reported (message 54, answered at once here) and deleted after the confirmation,
// which the real dialog asks on the display.
class DamagedAtStartUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZB_REQUIRE(zbtest::needXvfb());
        ASSERT_TRUE(display.ok());
        QDir(recordings()).removeRecursively();
        QDir(trashFiles()).removeRecursively();
        put(recordings() + "/001201612261200_one.mov", "not a movie");
        put(recordings() + "/001201612261201_two.mov", "not a movie either");
        xdisplay::onDisplay(p);
        ASSERT_TRUE(p.start());
    }
    void TearDown() override { QDir(recordings()).removeRecursively(); }

    // The confirmation's window, once it shows (the sanitizer build on a busy machine takes
    // its time to get there).
    QString confirmation()
    {
        QString found;
        if (!p.waitFor("startup", "LoadRecordings", 60000)) return found;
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

    QStringList trashed() const { return QDir(trashFiles()).entryList(QDir::Files); }

    xdisplay::PrivateDisplay display;
    zbtest::Program p;
};

TEST_F(DamagedAtStartUp, TwoInARowBothGoToTheTrashThroughTheDialog)
{
    const QString first = confirmation();
    ASSERT_FALSE(first.isEmpty()) << p.output().toStdString();
    pressOK(first);
    ASSERT_TRUE(xdisplay::waitUntil([&] { return trashed().size() == 1; }));
    const QString second = confirmation();
    ASSERT_FALSE(second.isEmpty()) << "no confirmation for the second message";
    pressOK(second);
    EXPECT_TRUE(xdisplay::waitUntil([&] { return trashed().size() == 2; })) << trashed().join(',').toStdString();
    EXPECT_TRUE(p.waitFor("startup", "LaunchRecord", 30000));
    int reported = 0;
    for (const auto& l : p.trace()) reported += l.kind == "msgbox" && l.fields.value(1).contains("Moving to Trash") ? 1 : 0;
    EXPECT_EQ(reported, 2);
    EXPECT_EQ(QDir(recordings()).entryList(QDir::Files), QStringList());
    EXPECT_GE(terminate(p), 0);
}

TEST_F(DamagedAtStartUp, SigtermWhileTheConfirmationIsOpenEndsSoonAndDeletesNothing)
{
    ASSERT_FALSE(confirmation().isEmpty()) << p.output().toStdString();
    const qint64 took = terminate(p);
    EXPECT_GE(took, 0);
    EXPECT_LT(took, 5000);
    EXPECT_EQ(trashed(), QStringList());
    EXPECT_EQ(QDir(recordings()).entryList(QDir::Files).size(), 2);
}

}  // namespace
