// The reminder hand-off: the dialog, the queue entries and starting the reminder helper.

#include "StoreFixtures.h"

#include "core/GlobalModule.h"
#include "platform/NamedMutex.h"
#include "platform/SpecialFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <csignal>

using namespace RecordingModule;

namespace {

// A stand-in helper: notes its PID in a file and stays up for a while.
QString writeHelper(const QString& dir, const QString& marker)
{
    QDir().mkpath(dir);
    const QString p = dir + "/DORuz.uvu";
    QFile f(p);
    f.open(QIODevice::WriteOnly);
    // The shell notes its own PID, and exec then puts sleep in its place under that same PID, so a
    // signal to the noted PID ends the sleep too. The line is appended, so a second launch would
    // show as a second PID.
    f.write("#!/bin/sh\necho $$ >> '" + QFile::encodeName(marker) + "'\nexec sleep 60\n");
    f.close();
    // The script has to be executable, or a launch would fail whatever the program decided.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return p;
}

// The PIDs the stand-in helper noted, waiting up to waitMs for the first.
QList<qint64> helperPids(const QString& marker, int waitMs)
{
    QElapsedTimer t;
    t.start();
    QList<qint64> pids;
    // Reads at least once, so a wait of 0 means a single look. A marker that does not exist yet
    // counts as no launch.
    do {
        QFile f(marker);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (!line.trimmed().isEmpty()) pids << line.trimmed().toLongLong();
        if (!pids.isEmpty() || waitMs <= 0) return pids;
        QThread::msleep(20);
    } while (t.elapsed() < waitMs);
    return pids;
}

// A launch leaves its mark within this long (it shows in a few tens of milliseconds).
constexpr int kLaunchShowsMs = 5000, kNoLaunchWaitMs = 1500;

void stopHelpers(const QList<qint64>& pids)
{
    for (qint64 pid : pids) ::kill(pid_t(pid), SIGTERM);
}

class ReminderTest : public storefix::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        marker = zbtest::home() + "/helper-started";
        installed = platform::SpecialFolder::ApplicationSupport().NativePath() + "/DORuz.uvu";
    }
    void TearDown() override
    {
        stopHelpers(helperPids(marker, 0));
        StoreTest::TearDown();
    }
    QString marker, installed;
};

// A held lock prevents a launch even with both copies at hand. Otherwise the installed copy is
// started; if only the packaged one exists it is first copied to the installed place, and with
// neither a box names that place.
TEST_F(ReminderTest, TheHelperIsStartedOnlyWhenItsLockIsFreeAndFromItsInstalledCopy)
{
    const struct {
        const char* what;
        bool running, isInstalled, packaged;
        bool launched, copied;
        QString box;
    } cases[] = {
        {"running", true, true, true, false, false, ""},
        {"installed", false, true, true, true, false, ""},
        {"only packaged", false, false, true, true, true, ""},
        {"nowhere", false, false, false, false, false, "Service Not Found|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        // Each row starts from nothing. The helpers are stopped before the marker is removed,
        // because the marker is where their PIDs are read from; a marker left behind would pass
        // for a launch in the next row.
        stopHelpers(helperPids(marker, 0));
        QFile::remove(marker);
        QFile::remove(installed);
        const QString lib = zbtest::home() + "/lib-" + c.what;
        // Each row has its own folder, which is created only if the row has a packaged helper, so
        // a helper left by an earlier row cannot be found.
        qputenv("ZB_LIB_DIR", QFile::encodeName(lib));
        if (c.packaged) writeHelper(lib, marker);
        if (c.isInstalled) {
            writeHelper(platform::SpecialFolder::ApplicationSupport().NativePath(), marker);
            // Marked, so that a copy over it would show.
            QFile f(installed);
            f.open(QIODevice::Append);
            f.write("# installed\n");
        }
        // Held by the test itself, the lock plays the part of a running helper. It is declared
        // inside the loop so that it goes with its row.
        platform::NamedMutex helperLock("razer");
        if (c.running) {
            ASSERT_TRUE(helperLock.TryEnter());
        }

        CheckRAZerRunning();

        EXPECT_FALSE(appMutex) << "the lock is only looked at";
        if (c.box.isEmpty()) {
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
        } else {
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_TRUE(boxes[0].startsWith(c.box));
            EXPECT_TRUE(boxes[0].endsWith("\r\r\r" + installed)) << boxes[0].toStdString();
        }
        // Not launched: waited for as long as a launch takes to leave its mark.
        EXPECT_EQ(!helperPids(marker, c.launched ? kLaunchShowsMs : kNoLaunchWaitMs).isEmpty(), c.launched);
        QFile f(installed);
        // Both helpers are written with the same text, so only the added last line tells them
        // apart: still there, the installed copy was left alone; gone, it came from the package.
        if (c.isInstalled || c.copied) {
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll().endsWith("# installed\n"), !c.copied);
        } else {
            EXPECT_FALSE(f.exists());
        }
        if (c.running) {
            EXPECT_TRUE(helperLock.Held()) << "a running helper keeps its lock";
        }
    }
}

TEST_F(ReminderTest, TheReminderDialogNeedsACurrentMessage)
{
    // Nothing is current yet, so the request ends with the Low sound and no dialog.
    SendToReminder();
    EXPECT_EQ(reminderDialogs, 0);
    EXPECT_EQ(storefix::soundsPlayed("Low", 1), 1);
    // A current message is enough, even while a recording runs or when its file has gone.
    ActiveRecordingFile = RecordingsFolder.Child("00120100101000000_.mov");
    RecordingNow = true;
    SendToReminder();
    EXPECT_EQ(reminderDialogs, 1);
    RecordingNow = false;
}

// A bar in the title occurs twice, in the file name and in the title field.
// "3345678900|1|..._a|b.mov|a|b" would fall into six parts if it were split at each bar, yet
// reading must give the same four fields back, even for a title that is just a bar.
TEST(ReminderEntries, FourFieldsSeparatedByBars)
{
    const struct {
        QStringList fields;
        QString entry;
    } cases[] = {
        {{"3345678900", "0", "00R2010010100000033456789000_Call.mov", "Call"}, "3345678900|0|00R2010010100000033456789000_Call.mov|Call"},
        {{"3345678900", "4", "00R2010010100000033456789004_.wav", ""}, "3345678900|4|00R2010010100000033456789004_.wav|"},
        {{"3345678900", "1", "00R2010010100000033456789001_a|b.mov", "a|b"}, "3345678900|1|00R2010010100000033456789001_a|b.mov|a|b"},
        {{"3345678900", "1", "00R2010010100000033456789001_|.caf", "|"}, "3345678900|1|00R2010010100000033456789001_|.caf||"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReminderEntry(c.fields[0], c.fields[1], c.fields[2], c.fields[3]), c.entry);
        EXPECT_EQ(ReminderFields(c.entry), c.fields);
    }
    // Text without bars still gives four fields, so callers may index all four without checking
    // the count.
    EXPECT_EQ(ReminderFields("x").size(), 4);
}

TEST(ReminderHelperProcess, AfterAStartThatLaunchedTheHelperTheNextStartRuns)
{
    const QString marker = zbtest::home() + "/helper-started";
    const QString lib = zbtest::home() + "/lib";
    writeHelper(lib, marker);
    const QString folder = zbtest::home() + "/Documents/Zembrolt/Zembrolt Recordings";
    QDir().mkpath(folder);
    // The message is stored before the program starts, as the helper is expected to be launched
    // during that start.
    QFile r(folder + "/00R2010010100000033456789000_Call.mov");
    ASSERT_TRUE(r.open(QIODevice::WriteOnly));
    r.write(storefix::sample(storefix::Sample::Mov));
    r.close();

    zbtest::Program first;
    // Set for the started program only, so the test's own environment stays as it was.
    first.env().insert("ZB_LIB_DIR", lib);
    ASSERT_TRUE(first.start());
    const QList<qint64> pids = helperPids(marker, kLaunchShowsMs);
    ASSERT_EQ(pids.size(), 1) << first.output().toStdString();
    ASSERT_TRUE(first.waitFor("startup", "LaunchRecord"));
    first.signal(SIGTERM);
    EXPECT_EQ(first.wait(), 0);

    // The helper runs on and holds nothing of the program's.
    ASSERT_EQ(::kill(pid_t(pids[0]), 0), 0) << "the helper ended with the program";
    const QString programLock = platform::NamedMutex::LockPath("Zembrolt");
    // Each entry here links to a file the helper has open. If it had inherited the program's lock,
    // the lock would outlive the program and the next start would be taken for a second copy. The
    // System filter is needed to list links to pipes and the like.
    for (const QFileInfo& fd : QDir(QString("/proc/%1/fd").arg(pids[0])).entryInfoList(QDir::System | QDir::Files))
        EXPECT_NE(fd.symLinkTarget(), programLock);
    EXPECT_FALSE(platform::NamedMutex::IsHeldElsewhere("Zembrolt"));

    zbtest::Program second;
    second.env().insert("ZB_LIB_DIR", lib);
    ASSERT_TRUE(second.start());
    EXPECT_TRUE(second.waitFor("startup", "LaunchRecord")) << "the second start was taken for another copy";
    second.signal(SIGTERM);
    EXPECT_EQ(second.wait(), 0);
    // This test has no fixture to clean up after it, so it ends the noted helpers itself.
    stopHelpers(helperPids(marker, 0));
}

}  // namespace
