// Installing the reminder helper: stop ours, drop our autostart entry, move old copies
// aside, copy the packaged one in. Nothing else is touched.

#include "core/App.h"
#include "platform/Date.h"
#include "platform/MessageDialog.h"
#include "platform/NamedMutex.h"
#include "platform/SpecialFolder.h"
#include "reminders/ReminderQueue.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <sys/mount.h>

namespace {

QString support() { return qEnvironmentVariable("XDG_DATA_HOME"); }
QString installed() { return support() + "/DORuz.uvu"; }
QString packaged() { return zbtest::buildDir() + "/lib/zembrolt/DORuz.uvu"; }
QString trashed(const QString& name) { return support() + "/Trash/files/" + name; }
QString autostart() { return qEnvironmentVariable("XDG_CONFIG_HOME") + "/autostart"; }

QByteArray bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void put(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// A running helper stays only while it has reminders to look after: one due in an hour.
void queueLaterReminder()
{
    const QString folder = platform::SpecialFolder::Documents().NativePath() + "/Zembrolt/Zembrolt Recordings";
    put(folder + "/" + ReminderQueue::FileName("20090314150926", platform::Date::Now().TotalSeconds() + 3600, 0, "Later", "mov"),
        "a queued reminder");
}

bool waitForLockOf(const QProcess& p)
{
    for (int i = 0; i < 300; ++i) {
        if (platform::NamedMutex::IsHeldElsewhere("razer") &&
            platform::NamedMutex::Owner("razer") == QString::number(p.processId()))
            return true;
        QThread::msleep(10);
    }
    return false;
}

bool firstRun()
{
    App app;
    return app.FirstRun;
}

TEST(InstallRAZer, AFreshHomeGetsThePackagedHelperAndItIsNoLongerAFirstRun)
{
    ASSERT_TRUE(QFile::exists(packaged()));
    EXPECT_TRUE(firstRun());
    App().InstallRAZer();
    EXPECT_EQ(bytes(installed()), bytes(packaged()));
    EXPECT_TRUE(QFileInfo(installed()).isExecutable());
    EXPECT_FALSE(firstRun());
    // Known the same, it is known again by its size and time, which are the packaged copy's.
    EXPECT_EQ(QFileInfo(installed()).lastModified(), QFileInfo(packaged()).lastModified());
    EXPECT_FALSE(firstRun());
    // A copy of another build is a first run again, even of the very same size; so is a
    // copy that is not whole.
    put(installed(), "an older helper");
    EXPECT_TRUE(firstRun());
    put(installed(), QByteArray());
    EXPECT_TRUE(firstRun());
    put(installed(), bytes(packaged()).left(QFileInfo(packaged()).size() / 2));
    EXPECT_TRUE(firstRun());
    QByteArray sameSize = bytes(packaged());
    sameSize[sameSize.size() / 2] = char(sameSize[sameSize.size() / 2] ^ 1);
    put(installed(), sameSize);
    EXPECT_TRUE(firstRun());
}

struct RunningCase {
    const char* name;
    bool stopped;   // SIGSTOP first, so that SIGTERM cannot end it
    friend void PrintTo(const RunningCase& c, std::ostream* os) { *os << c.name; }
};

class RunningHelper : public ::testing::TestWithParam<RunningCase> {};

TEST_P(RunningHelper, IsStoppedBeforeItsCopyIsReplaced)
{
    ASSERT_TRUE(QFile::copy(packaged(), installed()));
    put(installed() + ".marker", "");   // an unrelated neighbour
    QProcess helper;
    queueLaterReminder();
    helper.start(installed(), {});
    ASSERT_TRUE(waitForLockOf(helper));
    if (GetParam().stopped) ::kill(pid_t(helper.processId()), SIGSTOP);
    // Make the installed copy look old, so that the new one is visibly put in place.
    QFile::remove(installed());
    put(installed(), "old helper");

    App().InstallRAZer();

    ASSERT_TRUE(helper.waitForFinished(5000));
    if (GetParam().stopped) {
        EXPECT_EQ(helper.exitStatus(), QProcess::CrashExit);
    } else {
        EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(helper.exitCode(), 0);
    }
    EXPECT_EQ(bytes(trashed("DORuz.uvu")), "old helper");
    EXPECT_EQ(bytes(installed()), bytes(packaged()));
    EXPECT_TRUE(QFile::exists(installed() + ".marker"));
}

INSTANTIATE_TEST_SUITE_P(InstallRAZer, RunningHelper,
                         ::testing::Values(RunningCase{"EndsOnRequest", false}, RunningCase{"IsKilledAfterASecond", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Processes that only look like ours.
struct DecoyCase {
    const char* name;
    std::function<void(QProcess&)> start;
    friend void PrintTo(const DecoyCase& c, std::ostream* os) { *os << c.name; }
};

class Decoys : public ::testing::TestWithParam<DecoyCase> {};

TEST_P(Decoys, AreNeverTouched)
{
    ASSERT_TRUE(QFile::copy(packaged(), installed()));
    QProcess decoy;
    GetParam().start(decoy);
    ASSERT_TRUE(decoy.waitForStarted());
    QThread::msleep(100);
    ASSERT_EQ(decoy.state(), QProcess::Running);

    App().InstallRAZer();

    EXPECT_FALSE(decoy.waitForFinished(1500));
    EXPECT_EQ(decoy.state(), QProcess::Running);
    decoy.kill();
    decoy.waitForFinished();
}

const DecoyCase kDecoys[] = {
    {"ANameWithRAZer", [](QProcess& p) {
         const QString copy = zbtest::home() + "/RAZer-helper";
         QFile::copy("/bin/sleep", copy);
         p.start(copy, {"30"});
     }},
    {"OurHelperFromAnotherPlace", [](QProcess& p) {
         const QString copy = zbtest::home() + "/elsewhere/DORuz.uvu";
         QDir().mkpath(zbtest::home() + "/elsewhere");
         QFile::copy(packaged(), copy);
         queueLaterReminder();
         p.start(copy, {});
         waitForLockOf(p);
     }},
    {"AStaleLockNamingAnotherProcess", [](QProcess& p) {
         p.start("/bin/sleep", {"30"});
         p.waitForStarted();
         put(platform::NamedMutex::LockPath("razer"), QByteArray::number(p.processId()));
     }},
    {"AnotherProgramHoldingTheLock", [](QProcess& p) {
         // flock(1) holds the lock and runs sleep; the PID written is flock's own.
         p.start("flock", {platform::NamedMutex::LockPath("razer"), "sleep", "30"});
         p.waitForStarted();
         QThread::msleep(100);
         put(platform::NamedMutex::LockPath("razer") + ".pid", "");
         QFile f(platform::NamedMutex::LockPath("razer"));
         if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(QByteArray::number(p.processId()));
     }},
};

INSTANTIATE_TEST_SUITE_P(InstallRAZer, Decoys, ::testing::ValuesIn(kDecoys),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InstallRAZer, OnlyOurOwnAutostartEntryIsRemoved)
{
    for (const char* name : {"DORuz.uvu.desktop", "RAZer.desktop", "RAZer-DORuz.uvu.desktop", "doruz.uvu.desktop"})
        put(autostart() + "/" + name, "[Desktop Entry]\n");
    App().InstallRAZer();
    QStringList left = QDir(autostart()).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, QStringList({"RAZer-DORuz.uvu.desktop", "RAZer.desktop", "doruz.uvu.desktop"}));
}

struct OldCopiesCase {
    const char* name;
    QStringList before;          // files in the support folder
    bool trashUnusable;
    QStringList trashAfter;      // names in the Trash
    QStringList supportAfter;    // files left in the support folder
    friend void PrintTo(const OldCopiesCase& c, std::ostream* os) { *os << c.name; }
};

class OldCopies : public ::testing::TestWithParam<OldCopiesCase> {};

TEST_P(OldCopies, GoToTheTrashOrAreRenamed)
{
    const OldCopiesCase& c = GetParam();
    for (const QString& n : c.before) put(support() + "/" + n, "old " + n.toUtf8());
    if (c.trashUnusable) put(support() + "/Trash", "not a folder");

    App().InstallRAZer();

    QStringList inTrash = QDir(support() + "/Trash/files").entryList(QDir::Files);
    inTrash.sort();
    EXPECT_EQ(inTrash, c.trashAfter);
    QStringList left = QDir(support()).entryList(QDir::Files);
    left.removeAll("Trash");
    left.sort();
    EXPECT_EQ(left, c.supportAfter);
    // Nothing strays into the working directory.
    EXPECT_FALSE(QFileInfo::exists("files") || QFileInfo::exists("info"));
    EXPECT_EQ(bytes(installed()), bytes(packaged()));
}

INSTANTIATE_TEST_SUITE_P(
    InstallRAZer, OldCopies,
    ::testing::Values(
        OldCopiesCase{"NothingOld", {}, false, {}, {"DORuz.uvu"}},
        OldCopiesCase{"ObsoleteCopiesInAnyCase", {"RAZer_Obsolete.app", "razer_OBSOLETE.APP"}, false,
                      {"RAZer_Obsolete.app", "razer_OBSOLETE.APP"}, {"DORuz.uvu"}},
        OldCopiesCase{"AnOldHelper", {"DORuz.uvu"}, false, {"DORuz.uvu"}, {"DORuz.uvu"}},
        OldCopiesCase{"AnOldHelperInOtherCase", {"doruz.UVU"}, false, {"doruz.UVU"}, {"DORuz.uvu"}},
        OldCopiesCase{"UnrelatedFiles", {"RAZer notes.txt", "DORuz.uvu.bak"}, false, {},
                      {"DORuz.uvu", "DORuz.uvu.bak", "RAZer notes.txt"}},
        OldCopiesCase{"NoTrash", {"DORuz.uvu"}, true, {}, {"DORuz.uvu", "RAZer_obsolete.app"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InstallRAZer, WithoutAPackagedHelperItStillStopsOursButMovesNothing)
{
    ASSERT_TRUE(QFile::copy(packaged(), installed()));
    put(autostart() + "/DORuz.uvu.desktop", "[Desktop Entry]\n");
    QProcess helper;
    queueLaterReminder();
    helper.start(installed(), {});
    ASSERT_TRUE(waitForLockOf(helper));
    const QString empty = zbtest::home() + "/empty-lib";
    QDir().mkpath(empty);
    qputenv("ZB_LIB_DIR", empty.toUtf8());

    App().InstallRAZer();

    EXPECT_TRUE(helper.waitForFinished(5000));
    EXPECT_FALSE(QFile::exists(autostart() + "/DORuz.uvu.desktop"));
    EXPECT_TRUE(QFile::exists(installed()));
    EXPECT_FALSE(QFile::exists(trashed("DORuz.uvu")));
    EXPECT_FALSE(firstRun());   // nothing packaged: nothing to install
}

// The helper's disk full: the new copy cannot be made beside the old one, so the old one
// stays whole in its place and still runs, and one box says why.
TEST(InstallRAZer, OnAFullDiskTheOldHelperStaysAndRunsAndTheUserIsToldWhy)
{
    if (!zbtest::inMountChild())
        return zbtest::runInMountNamespace("InstallRAZer.OnAFullDiskTheOldHelperStaysAndRunsAndTheUserIsToldWhy");
    const qint64 size = QFileInfo(packaged()).size();
    ZB_REQUIRE(zbtest::mountSmallDisk(support(), QStringLiteral("size=%1k").arg(size / 1024 + size / 2048 + 64).toLatin1().constData()));
    // An older build's helper: the packaged one with a byte more, which runs all the same.
    const QByteArray old = bytes(packaged()) + '\n';
    put(installed(), old);
    QFile(installed()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ZB_REQUIRE(zbtest::fillDisk(support()));
    QStringList boxes;
    platform::MessageDialog::SetPresenter([&](const platform::AlertSpec& a) { boxes << a.message + "|" + a.explanation; });

    App().InstallRAZer();

    platform::MessageDialog::SetPresenter({});
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n").toStdString();
    EXPECT_TRUE(boxes[0].endsWith("\r\rThe disk is full")) << boxes[0].toStdString();
    EXPECT_TRUE(bytes(installed()) == old);
    EXPECT_EQ(zbtest::entriesBesideFiller(support()), QStringList{"DORuz.uvu"});
    queueLaterReminder();
    QProcess helper;
    helper.start(installed(), {});
    EXPECT_TRUE(waitForLockOf(helper)) << "the old helper does not run";
    helper.kill();
    helper.waitForFinished();
    ::umount(QFile::encodeName(support()).constData());
}

// A Trash whose entries cannot be written takes no old copy: the old helper is renamed aside
// at once and the new one put in place, without a word.
TEST(InstallRAZer, ATrashThatCannotTakeTheOldHelperHasItRenamedAtOnce)
{
    if (!zbtest::inMountChild())
        return zbtest::runInMountNamespace("InstallRAZer.ATrashThatCannotTakeTheOldHelperHasItRenamedAtOnce");
    put(installed(), "old helper");
    put(support() + "/RAZer_Obsolete.app", "older helper");
    const QString info = support() + "/Trash/info";
    ASSERT_TRUE(QDir().mkpath(info) && QDir().mkpath(support() + "/Trash/files"));
    ASSERT_EQ(zbtest::run("mount", {"--bind", info, info}), 0);
    ASSERT_EQ(zbtest::run("mount", {"-o", "remount,bind,ro", info}), 0);
    QStringList boxes;
    platform::MessageDialog::SetPresenter([&](const platform::AlertSpec& a) { boxes << a.message + "|" + a.explanation; });
    QElapsedTimer t;
    t.start();

    App().InstallRAZer();

    EXPECT_LT(t.elapsed(), 5000);
    platform::MessageDialog::SetPresenter({});
    EXPECT_EQ(boxes, QStringList());
    EXPECT_EQ(bytes(installed()), bytes(packaged()));
    EXPECT_EQ(bytes(support() + "/RAZer_obsolete.app"), "old helper");
    EXPECT_EQ(QDir(support() + "/Trash/files").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    ::umount(QFile::encodeName(info).constData());
}

}  // namespace
