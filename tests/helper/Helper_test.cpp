// The reminder helper DORuz.uvu as a process: its lock, a second copy, its end, and the
// reminders it plays, deletes and moves on.

#include "helper/ReminderHelper.h"
#include "platform/Date.h"
#include "platform/NamedMutex.h"
#include "platform/SpecialFolder.h"
#include "reminders/ReminderQueue.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"
#include "support/XDisplay.h"

#include "platform/MovieFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <functional>
#include <unistd.h>

namespace {

QString helperPath() { return zbtest::buildDir() + "/lib/zembrolt/DORuz.uvu"; }

// Waits for `done`, a look every 10 ms; `late` gets how late this process woke from those
// sleeps at most: a busy machine makes the helper's own waits as late.
bool waitFor(const std::function<bool()>& done, int ms = 10000, qint64* late = nullptr)
{
    for (int i = 0; i < ms / 10; ++i) {
        if (done()) return true;
        QElapsedTimer slept;
        slept.start();
        QThread::msleep(10);
        if (late) *late = std::max(*late, slept.elapsed() - 10);
    }
    return done();
}

bool waitForLock(const QString& pid)
{
    return waitFor([&] { return platform::NamedMutex::IsHeldElsewhere("razer") && platform::NamedMutex::Owner("razer") == pid; }, 2000);
}

qint64 nowSeconds() { return platform::Date::Now().TotalSeconds(); }

qint64 dueMs(qint64 due) { return platform::Date::FromTotalSeconds(due).ToDateTime().toMSecsSinceEpoch(); }

// The CPU time a process has used so far, user and system, in seconds.
double cpuSeconds(qint64 pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray line = stat.readAll();
    // After the command's closing parenthesis: state is field 3, utime 14 and stime 15.
    const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (f.size() < 13) return -1;
    return double(f[11].toLongLong() + f[12].toLongLong()) / double(::sysconf(_SC_CLK_TCK));
}

// The fields of /proc/PID/stat after the command, from its state on (field 3); empty once the
// process is gone.
QList<QByteArray> statOf(qint64 pid)
{
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return {};
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2).split(' ');
}

// How long ago that process started, in ms (-1 when it cannot be read).
qint64 ageMs(qint64 pid)
{
    const QList<QByteArray> f = statOf(pid);
    QFile uptime("/proc/uptime");
    if (f.size() < 20 || !uptime.open(QIODevice::ReadOnly)) return -1;
    const double up = uptime.readAll().split(' ').value(0).toDouble();
    return qint64((up - f[19].toDouble() / double(::sysconf(_SC_CLK_TCK))) * 1000);
}

// The processes whose parent that one is.
QList<qint64> childrenOf(qint64 pid)
{
    QList<qint64> out;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 p = entry.toLongLong(&number);
        if (number && statOf(p).value(1).toLongLong() == pid) out << p;
    }
    return out;
}

class HelperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zbtest::clearHome();   // recordings, reminders and traces of an earlier case go
        folder = QDir(platform::SpecialFolder::Documents().NativePath()).filePath("Zembrolt/Zembrolt Recordings");
        ASSERT_TRUE(QDir().mkpath(folder));
        trace = zbtest::home() + "/helper.trace";
    }
    void TearDown() override
    {
        if (helper.state() != QProcess::NotRunning) {
            helper.kill();
            helper.waitForFinished(2000);
        }
    }

    // A tone of that many seconds in a QuickTime movie, made once per test.
    QString movie(double seconds = 1)
    {
        const QString path = zbtest::home() + QString("/tone%1.mov").arg(seconds);
        if (!QFileInfo::exists(path)) {
            EXPECT_EQ(zbtest::run("ffmpeg", {"-loglevel", "error", "-f", "lavfi", "-i",
                                             QString("sine=frequency=440:duration=%1").arg(seconds), "-c:a", "adpcm_ima_qt", path}),
                      0);
        }
        return path;
    }
    QString queue(qint64 due, int repeat, const QString& title, const QString& stamp = "20090314150926", double seconds = 1)
    {
        const QString name = ReminderQueue::FileName(stamp, due, repeat, title, "mov");
        EXPECT_TRUE(QFile::copy(movie(seconds), QDir(folder).filePath(name)));
        return name;
    }
    bool exists(const QString& name) const { return QFileInfo::exists(QDir(folder).filePath(name)); }
    void start(const QStringList& extraEnv = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZB_TRACE", trace);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        for (const QString& kv : extraEnv) env.insert(kv.section('=', 0, 0), kv.section('=', 1));
        helper.setProcessEnvironment(env);
        helper.start(helperPath(), {});
        ASSERT_TRUE(helper.waitForStarted());
    }
    QList<zbtest::TraceLine> reminderLines(const QString& what) const
    {
        QList<zbtest::TraceLine> out;
        for (const auto& l : zbtest::readTrace(trace))
            if (l.kind == "reminder" && !l.fields.isEmpty() && l.fields[0] == what) out.append(l);
        return out;
    }
    bool traced(const QString& what, const QString& name) const
    {
        for (const auto& l : reminderLines(what))
            if (l.fields.value(1) == name) return true;
        return false;
    }

    QString folder, trace;
    QProcess helper;
};

struct SignalCase {
    const char* name;
    int signal;
    friend void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }
};

class HelperSignal : public HelperTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(HelperSignal, HoldsTheLockWithItsPidTurnsAwayASecondCopyAndEndsOnASignal)
{
    queue(nowSeconds() + 3600, 0, "Later");
    start();
    ASSERT_TRUE(waitForLock(QString::number(helper.processId())));

    QProcess second;
    second.start(helperPath(), {});
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(platform::NamedMutex::Owner("razer"), QString::number(helper.processId()));

    ::kill(pid_t(helper.processId()), GetParam().signal);
    ASSERT_TRUE(helper.waitForFinished(5000));
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(helper.exitCode(), 0);
    EXPECT_FALSE(platform::NamedMutex::IsHeldElsewhere("razer"));
}

INSTANTIATE_TEST_SUITE_P(Helper, HelperSignal, ::testing::Values(SignalCase{"Term", SIGTERM}, SignalCase{"Int", SIGINT}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelperTest, PlaysAReminderAtItsDueSecondThenDeletesIt)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    const qint64 due = nowSeconds() + 2;
    const QString name = queue(due, 0, "Soon");
    start();
    qint64 late = 0;
    ASSERT_TRUE(waitFor([&] { return !reminderLines("play").isEmpty(); }, 15000, &late)) << "not played";
    // Once its notice has had its time.
    ASSERT_TRUE(helper.waitForFinished(30000)) << "the helper should end with nothing left";
    EXPECT_EQ(helper.exitCode(), 0);
    const auto plays = reminderLines("play");
    ASSERT_EQ(plays.size(), 1);
    EXPECT_EQ(plays[0].fields.value(1), name);
    EXPECT_GE(plays[0].ms, dueMs(due));
    EXPECT_LT(plays[0].ms, dueMs(due) + 1000 + late) << "played within a second of its due time (woken up to " << late
                                                      << " ms late)";
    const auto notices = reminderLines("notice");
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0].fields.value(1), "Soon");
    EXPECT_FALSE(exists(name));
    EXPECT_FALSE(platform::NamedMutex::IsHeldElsewhere("razer"));
}

TEST_F(HelperTest, WaitingForAReminderAnHourAheadCostsNoCpu)
{
    const QString later = queue(nowSeconds() + 3600, 0, "Later");
    start();
    ASSERT_TRUE(waitForLock(QString::number(helper.processId())));
    QThread::msleep(500);   // past its start-up
    const double before = cpuSeconds(helper.processId());
    ASSERT_GE(before, 0);
    QThread::msleep(10000);
    const double used = cpuSeconds(helper.processId()) - before;
    EXPECT_LT(used, 0.1) << "under 1 % of a core over 10 s";
    EXPECT_EQ(helper.state(), QProcess::Running);
    EXPECT_TRUE(exists(later));
    EXPECT_TRUE(reminderLines("due").isEmpty());
}

TEST_F(HelperTest, AReminderQueuedWhileItWaitsIsPlayedOnTime)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    queue(nowSeconds() + 3600, 0, "Later");
    start();
    ASSERT_TRUE(waitForLock(QString::number(helper.processId())));
    QThread::msleep(1500);   // asleep until the next look, a minute away
    // Put in place whole, as the program queues it.
    const qint64 due = nowSeconds() + 3;
    const QString part = queue(due, 0, "Added", "20090314150927");
    const QString name = part;
    ASSERT_TRUE(QFile::rename(QDir(folder).filePath(part), QDir(folder).filePath("." + part + ".part")));
    ASSERT_TRUE(QFile::rename(QDir(folder).filePath("." + part + ".part"), QDir(folder).filePath(name)));
    qint64 late = 0;
    ASSERT_TRUE(waitFor([&] { return traced("play", name); }, 8000, &late)) << "the new reminder was not seen";
    const auto plays = reminderLines("play");
    ASSERT_EQ(plays.size(), 1);
    EXPECT_GE(plays[0].ms, dueMs(due));
    EXPECT_LT(plays[0].ms, dueMs(due) + 1000 + late) << "played within a second of its due time (woken up to " << late
                                                      << " ms late)";
}

TEST_F(HelperTest, TheLastReminderRemovedWhileItWaitsEndsIt)
{
    const QString later = queue(nowSeconds() + 3600, 0, "Later");
    start();
    ASSERT_TRUE(waitForLock(QString::number(helper.processId())));
    QThread::msleep(1000);
    ASSERT_TRUE(QFile::remove(QDir(folder).filePath(later)));
    ASSERT_TRUE(helper.waitForFinished(5000)) << "it should see the folder empty long before its next look";
    EXPECT_EQ(helper.exitCode(), 0);
    EXPECT_FALSE(platform::NamedMutex::IsHeldElsewhere("razer"));
}

TEST_F(HelperTest, RepeatingRemindersMoveOnToTheirNextOccurrence)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    const qint64 due = nowSeconds() - 1;
    QStringList names, expected;
    for (int code = 1; code <= 4; ++code) {
        names << queue(due, code, QString("Repeat%1").arg(code), QString("2009031415092%1").arg(code));
        expected << ReminderQueue::WithDue(*ReminderQueue::Parse(names.last()),
                                           ReminderQueue::NextDue(due, code, due + 60));
    }
    start();
    ASSERT_TRUE(waitFor([&] { return reminderLines("moved").size() == 4; }, 20000));
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(exists(names[i])) << names[i].toStdString();
        EXPECT_TRUE(exists(expected[i])) << expected[i].toStdString();
    }
    EXPECT_EQ(helper.state(), QProcess::Running) << "future reminders keep it running";
    // Played one after another in due order: the stamps order equal due times as queued.
    const auto plays = reminderLines("play");
    ASSERT_EQ(plays.size(), 4);
}

TEST_F(HelperTest, ANameItCannotReadStaysAndDoesNotKeepItRunning)
{
    const QString odd = "00R2009031415092633198888009_Nine.mov";
    ASSERT_TRUE(QFile::copy(movie(), QDir(folder).filePath(odd)));
    start();
    ASSERT_TRUE(helper.waitForFinished(5000));
    EXPECT_EQ(helper.exitCode(), 0);
    EXPECT_TRUE(exists(odd));
    EXPECT_TRUE(reminderLines("play").isEmpty());
}

// Without the sound library a due reminder is not the reminder's fault: it stays queued,
// its notice says why it is silent, the helper sleeps while it waits and plays it once the
// library loads. A damaged reminder is still deleted.
TEST_F(HelperTest, WithoutTheSoundLibraryADueReminderWaitsSaysWhyAndPlaysOnceTheLibraryLoads)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    const QString stubs = zbtest::home() + "/stub-libs";
    ASSERT_TRUE(QDir().mkpath(stubs));
    ASSERT_EQ(zbtest::run("cc", {"-shared", "-o", stubs + "/libavcodec.so.59", "-x", "c", "/dev/null"}), 0);
    const QString name = queue(nowSeconds() - 1, 0, "Silent");
    const QString damaged = ReminderQueue::FileName("20090314150927", nowSeconds() - 1, 0, "Damaged", "mov");
    {
        QFile f(QDir(folder).filePath(damaged));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a movie at all");
    }
    start({"LD_LIBRARY_PATH=" + stubs});
    ASSERT_TRUE(waitFor([&] { return traced("silent", name); })) << "no word of the silent reminder";
    const auto notice = [&] {
        for (const auto& l : reminderLines("notice"))
            if (l.fields.value(1) == "Silent") return l.fields.value(2);
        return QString();
    };
    EXPECT_TRUE(notice().contains("libavcodec.so.59")) << notice().toStdString();
    EXPECT_TRUE(notice().contains("Debian package libavcodec59")) << notice().toStdString();
    ASSERT_TRUE(waitFor([&] { return traced("deleted", damaged); })) << "a damaged reminder is deleted as before";
    EXPECT_FALSE(exists(damaged));
    EXPECT_TRUE(exists(name));
    EXPECT_FALSE(traced("deleted", name));

    // Waiting for the library costs nothing.
    QThread::msleep(500);
    const qint64 before = zbtest::cpuTicks(helper.processId());
    ASSERT_GE(before, 0);
    QThread::msleep(10000);
    EXPECT_LE(zbtest::cpuTicks(helper.processId()) - before, 10) << "no more than a few clock ticks over 10 s";
    EXPECT_EQ(helper.state(), QProcess::Running);
    EXPECT_EQ(platform::NamedMutex::Owner("razer"), QString::number(helper.processId()));
    EXPECT_TRUE(reminderLines("play").isEmpty());
    EXPECT_EQ(reminderLines("notice").size(), 2) << "told once, not at every look";

    // The library can be loaded again: the reminder is played, then deleted.
    ASSERT_TRUE(QFile::remove(stubs + "/libavcodec.so.59"));
    ASSERT_TRUE(waitFor([&] { return traced("play", name); }, 60000)) << "the reminder was not played once the library loads";
    ASSERT_TRUE(helper.waitForFinished(30000));
    EXPECT_EQ(helper.exitCode(), 0);
    EXPECT_FALSE(exists(name));
    EXPECT_FALSE(platform::NamedMutex::IsHeldElsewhere("razer"));
}


// ---- Reminders that cannot be heard, and the helper's last notice

// The sound server's stream that process plays (-1: none).
int pulseStreamOf(qint64 pid)
{
    QString out;
    if (zbtest::run("pactl", {"list", "sink-inputs"}, &out) != 0) return -1;
    int stream = -1;
    for (const QString& line : out.split('\n')) {
        const auto m = QRegularExpression("^Sink Input #(\\d+)").match(line);
        if (m.hasMatch()) stream = m.captured(1).toInt();
        if (line.contains(QString("application.process.id = \"%1\"").arg(pid))) return stream;
    }
    return -1;
}

// Takes that process's sound output away as a device that stops taking sound does: its stream
// is moved to a sink of its own (`module`), which is then suspended. The server and its other
// sinks stay for everyone else.
QString stallOutputOf(qint64 pid, QString& module)
{
    QString out;
    const QString sink = QString("zb_stalled_%1").arg(pid);
    if (zbtest::run("pactl", {"load-module", "module-null-sink", "sink_name=" + sink}, &out) != 0) return "no sink: " + out;
    module = out.trimmed();
    int stream = -1;
    for (int i = 0; i < 100 && (stream = pulseStreamOf(pid)) < 0; ++i) QThread::msleep(20);
    if (stream < 0) return "the helper's stream was not found";
    if (zbtest::run("pactl", {"move-sink-input", QString::number(stream), sink}, &out) != 0) return "not moved: " + out;
    if (zbtest::run("pactl", {"suspend-sink", sink, "1"}, &out) != 0) return "not suspended: " + out;
    return {};
}

// How long the helper lets a check of the sound run.
constexpr qint64 kProbeLimitMs = 10000;

struct PlaybackFailure {
    const char* name;
    // "library", "output": missing until a check has failed; "hang": the library missing, then
    // a check that hangs; "lost": while it plays
    const char* fault;
    const char* why;     // what its notice says
    friend void PrintTo(const PlaybackFailure& c, std::ostream* os) { *os << c.name; }
};

class HelperPlaybackFailure : public HelperTest, public ::testing::WithParamInterface<PlaybackFailure> {
protected:
    void TearDown() override
    {
        HelperTest::TearDown();
        if (!stallModule.isEmpty()) zbtest::run("pactl", {"unload-module", stallModule});
        // A check the helper did not end is not left behind.
        if (hungCheck > 0) {
            QFile command(QString("/proc/%1/cmdline").arg(hungCheck));
            if (command.open(QIODevice::ReadOnly) && command.readAll().contains("--can-play")) ::kill(pid_t(hungCheck), SIGKILL);
        }
    }
    QString stallModule;   // the sink a case took the helper's output to
    qint64 hungCheck = 0;  // the check a case made hang
};

// A reminder that cannot be heard for the machine's sake is kept as it is (a one-off is not
// deleted, a daily one not moved on), its notice says it is silent and why, and once sound
// can be played again a fresh start of the helper plays it once, then deletes or moves it.
TEST_P(HelperPlaybackFailure, TheReminderIsKeptSaysWhyAndPlaysOnceWhenSoundIsBack)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    const PlaybackFailure& c = GetParam();
    const QString fault = c.fault;
    QStringList env;
    std::function<void()> mend;   // takes the fault's stand-in away
    const QString stubs = zbtest::home() + "/stub-libs";
    if (fault == "library" || fault == "hang") {
        ASSERT_TRUE(QDir().mkpath(stubs));
        ASSERT_EQ(zbtest::run("cc", {"-shared", "-o", stubs + "/libavcodec.so.59", "-x", "c", "/dev/null"}), 0);
        env << "LD_LIBRARY_PATH=" + stubs;
        mend = [stubs] { ASSERT_TRUE(QFile::remove(stubs + "/libavcodec.so.59")); };
    } else if (fault == "output") {
        // The sound server's socket, reached through a link that is not there yet.
        const QString server = qEnvironmentVariable("PULSE_SERVER");
        ASSERT_TRUE(server.startsWith("unix:"));
        const QString link = zbtest::home() + "/pulse-native";
        env << "PULSE_SERVER=unix:" + link;
        mend = [server, link] { ASSERT_TRUE(QFile::link(server.mid(5), link)); };
    }
    const qint64 due = nowSeconds() - 1;
    const QString once = queue(due, 0, "Once", "20090314150926", fault == "lost" ? 8 : 1);
    const QString daily = queue(due, 1, "Daily", "20090314150927");
    const QStringList unheard = fault == "lost" ? QStringList{once} : QStringList{once, daily};
    start(env);
    if (fault == "lost") {
        ASSERT_TRUE(waitFor([&] { return traced("play", once); })) << "not played";
        QThread::msleep(500);
        const QString stalled = stallOutputOf(helper.processId(), stallModule);
        ASSERT_TRUE(stalled.isEmpty()) << stalled.toStdString();
    }
    for (const QString& name : unheard) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(waitFor([&] { return traced("silent", name); }, 15000)) << "no word of the silent reminder";
        const QString title = ReminderQueue::Parse(name)->title;
        QString notice;
        for (const auto& l : reminderLines("notice"))
            if (l.fields.value(1) == title && l.fields.value(2).contains("silent")) notice = l.fields.value(2);
        EXPECT_TRUE(notice.contains("This reminder is silent.")) << notice.toStdString();
        EXPECT_TRUE(notice.contains(QString::fromUtf8(c.why))) << notice.toStdString();
        EXPECT_TRUE(exists(name)) << "kept as it was";
    }
    EXPECT_FALSE(traced("deleted", once));
    if (fault == "hang") {
        // Before the first check, a library stands in whose loading never ends.
        const QString mark = zbtest::home() + "/hung-check";
        ASSERT_EQ(zbtest::run("cc", {"-shared", "-fPIC", "-o", stubs + "/hanging.so", "-DZB_HANG_MARK=\"" + mark + "\"",
                                     zbtest::sourceDir() + "/tests/support/HangingLibrary.c"}),
                  0);
        ASSERT_TRUE(QFile::remove(stubs + "/libavcodec.so.59"));
        ASSERT_TRUE(QFile::rename(stubs + "/hanging.so", stubs + "/libavcodec.so.59"));
        const auto markedPid = [&] {
            QFile f(mark);
            if (!f.open(QIODevice::ReadOnly)) return qint64(0);
            const QByteArray text = f.readAll();
            return text.endsWith('\n') ? text.trimmed().toLongLong() : qint64(0);
        };
        qint64 late = 0;
        ASSERT_TRUE(waitFor([&] { return markedPid() > 0; }, 45000, &late)) << "no check of the sound";
        const qint64 check = hungCheck = markedPid();
        const qint64 age = ageMs(check);
        ASSERT_GE(age, 0) << "the check ended at once";
        const qint64 startedAt = QDateTime::currentMSecsSinceEpoch() - age;
        EXPECT_EQ(statOf(check).value(1).toLongLong(), helper.processId()) << "the helper's own check";
        EXPECT_TRUE(reminderLines("check").isEmpty()) << "the check that hangs counted before its time";

        // The helper waits for it asleep: no CPU to speak of, and no wakeups of a loop that polls.
        QThread::msleep(200);
        const qint64 ticks0 = zbtest::cpuTicks(helper.processId()), wakeups0 = zbtest::wakeups(helper.processId());
        QElapsedTimer waited;
        waited.start();
        while (QDateTime::currentMSecsSinceEpoch() < startedAt + kProbeLimitMs - 1500 && waited.elapsed() < 6000)
            QThread::msleep(50);
        const qint64 ticks1 = zbtest::cpuTicks(helper.processId()), wakeups1 = zbtest::wakeups(helper.processId());
        const double seconds = double(waited.elapsed()) / 1000.0;
        ASSERT_TRUE(ticks0 >= 0 && wakeups0 >= 0 && ticks1 >= 0 && wakeups1 >= 0);
        ASSERT_GE(seconds, 1.0) << "the check was seen too late to watch the helper wait";
        EXPECT_LE(double(ticks1 - ticks0) / double(::sysconf(_SC_CLK_TCK)), 0.01 * seconds + 0.02)
            << ticks1 - ticks0 << " clock ticks over " << seconds << " s";
        EXPECT_LE(double(wakeups1 - wakeups0), 5 * seconds + 5) << wakeups1 - wakeups0 << " wakeups over " << seconds << " s";
        EXPECT_EQ(markedPid(), check) << "a second check beside the one that hangs";

        // At its time limit the check is killed and counts as failed; nothing of it is left.
        ASSERT_TRUE(waitFor([&] { return statOf(check).isEmpty(); }, kProbeLimitMs + 20000, &late)) << "the hung check was never ended";
        const qint64 endedAfter = QDateTime::currentMSecsSinceEpoch() - startedAt;
        // A timer of Qt's may fire up to a twentieth of its interval early or late.
        const qint64 leeway = kProbeLimitMs / 20;
        EXPECT_GE(endedAfter, kProbeLimitMs - leeway) << "ended before its time";
        EXPECT_LE(endedAfter, kProbeLimitMs + leeway + 1000 + 2 * late)
            << "outlived its limit (this process woke up to " << late << " ms late)";
        ASSERT_TRUE(waitFor([&] { return !reminderLines("check").isEmpty(); }, 5000));
        EXPECT_TRUE(childrenOf(helper.processId()).isEmpty()) << "a process of the check is left";
        EXPECT_TRUE(reminderLines("play").isEmpty());
        EXPECT_FALSE(traced("moved", daily)) << "moved on unheard";
    }
    if (mend) {
        // The fault stays until a check has found it: a helper that never checks again
        // would not play the reminder.
        ASSERT_TRUE(waitFor([&] { return !reminderLines("check").isEmpty(); }, 45000)) << "no check of the sound";
        EXPECT_EQ(reminderLines("check").first().fields.value(1), "failed");
        for (const QString& name : unheard) EXPECT_TRUE(exists(name));
        mend();
    }
    for (const QString& name : unheard) {
        SCOPED_TRACE(name.toStdString());
        qint64 silentAt = 0;
        for (const auto& l : reminderLines("silent"))
            if (l.fields.value(1) == name) silentAt = l.ms;
        const auto playsAfter = [&] {
            int n = 0;
            for (const auto& l : reminderLines("play")) n += l.fields.value(1) == name && l.ms > silentAt;
            return n;
        };
        ASSERT_TRUE(waitFor([&] { return playsAfter() > 0; }, 45000)) << "not played once sound was back";
        ASSERT_TRUE(waitFor([&] { return traced(name == once ? "deleted" : "moved", name); }, 15000)) << "not done with";
        EXPECT_EQ(playsAfter(), 1) << "played once";
    }
    QThread::msleep(1000);   // nothing more comes of them
    EXPECT_FALSE(exists(once));
    EXPECT_FALSE(exists(daily));
    EXPECT_EQ(helper.state(), QProcess::Running) << "the daily reminder's next time keeps it running";
    for (const QString& name : {once, daily}) {
        int done = 0;
        for (const char* what : {"deleted", "moved"})
            for (const auto& l : reminderLines(what)) done += l.fields.value(1) == name;
        EXPECT_EQ(done, 1) << name.toStdString() << " deleted or moved once, after it was heard";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Helper, HelperPlaybackFailure,
    ::testing::Values(PlaybackFailure{"NoLibrary", "library", "libavcodec.so.59"},
                      PlaybackFailure{"NoOutput", "output", "There is no audio output."},
                      PlaybackFailure{"CheckThatHangs", "hang", "libavcodec.so.59"},
                      PlaybackFailure{"OutputLostWhilePlaying", "lost", "The audio output was lost."}),
    [](const auto& info) { return std::string(info.param.name); });

// A check that passes while another reminder plays starts the helper afresh only once that one
// has been heard whole and its file is gone: cut off, it would be played again from its start.
TEST_F(HelperPlaybackFailure, ACheckThatPassesWhileAReminderPlaysRestartsTheHelperOnlyAfterIt)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    const QString lost = queue(nowSeconds() - 1, 0, "Lost", "20090314150926", 8);
    start();
    ASSERT_TRUE(waitFor([&] { return traced("play", lost); })) << "not played";
    QThread::msleep(500);
    const QString stalled = stallOutputOf(helper.processId(), stallModule);
    ASSERT_TRUE(stalled.isEmpty()) << stalled.toStdString();
    ASSERT_TRUE(waitFor([&] { return traced("silent", lost); }, 15000)) << "no word of the silent reminder";
    const qint64 silentAt = reminderLines("silent").first().ms;
    // The next check comes half a minute after: a long reminder plays across it.
    const double length = 8;
    const qint64 due = nowSeconds() + (silentAt + 27000 - QDateTime::currentMSecsSinceEpoch()) / 1000;
    const QString playing = queue(due, 0, "Playing", "20090314150927", length);
    const auto times = [&](const QString& what, const QString& name = {}) {
        QList<qint64> out;
        for (const auto& l : reminderLines(what))
            if (name.isEmpty() || l.fields.value(1) == name) out << l.ms;
        return out;
    };
    ASSERT_TRUE(waitFor([&] { return traced("deleted", lost); }, 60000)) << "the silent reminder was not played again";
    QThread::msleep(1000);   // nothing more comes of them
    ASSERT_EQ(times("play", playing).size(), 1) << "played again after the restart";
    ASSERT_EQ(times("deleted", playing).size(), 1);
    const qint64 playedAt = times("play", playing).first(), deletedAt = times("deleted", playing).first();
    ASSERT_EQ(reminderLines("check").size(), 1);
    EXPECT_EQ(reminderLines("check").first().fields.value(1), "passed");
    const qint64 passedAt = times("check").first();
    EXPECT_GT(passedAt, playedAt) << "the check did not pass while the other reminder played";
    EXPECT_LT(passedAt, deletedAt) << "the check did not pass while the other reminder played";
    EXPECT_GE(deletedAt - playedAt, qint64(length * 1000 * 9 / 10)) << "cut off";
    ASSERT_EQ(times("restart").size(), 1);
    EXPECT_GE(times("restart").first(), deletedAt) << "started afresh before the reminder playing was done with";
    int playsAfter = 0;
    for (const qint64 at : times("play", lost)) playsAfter += at > silentAt;
    EXPECT_EQ(playsAfter, 1);
    EXPECT_FALSE(exists(lost));
    EXPECT_FALSE(exists(playing));
}

// Each of two reminders due in the same second is heard whole before its file goes.
TEST_F(HelperTest, TwoRemindersDueInTheSameSecondEachPlayWholeBeforeTheirFileGoes)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    const qint64 due = nowSeconds() + 1;
    const QString first = queue(due, 0, "First", "20090314150926");
    const QString second = queue(due, 0, "Second", "20090314150927");
    const auto tone = platform::MovieFile::Open(movie());
    ASSERT_TRUE(tone);
    const qint64 lengthMs = qint64(tone->Duration() * 1000);
    ASSERT_GT(lengthMs, 500);
    start();
    ASSERT_TRUE(waitFor([&] { return traced("deleted", first) && traced("deleted", second); }, 20000));
    qint64 previousEnd = 0;
    for (const QString& name : {first, second}) {
        SCOPED_TRACE(name.toStdString());
        QList<qint64> plays, deletes;
        for (const auto& l : reminderLines("play"))
            if (l.fields.value(1) == name) plays << l.ms;
        for (const auto& l : reminderLines("deleted"))
            if (l.fields.value(1) == name) deletes << l.ms;
        ASSERT_EQ(plays.size(), 1);
        ASSERT_EQ(deletes.size(), 1);
        EXPECT_GE(plays[0], previousEnd) << "one after the other";
        EXPECT_GE(deletes[0] - plays[0], lengthMs * 9 / 10) << "its file went before it was heard";
        previousEnd = deletes[0];
    }
}

// A reminder whose sound has just ended is still the helper's until its file is gone: a look
// at the folder in that moment does not take it up again. The helper is held up (stopped, as
// a busy machine holds it up) from just after the output took the whole of a short sound
// until past the next reminder's due second, so that the end of the one and the due moment
// of the other reach it at once.
TEST_F(HelperTest, AReminderJustHeardIsNotTakenUpAgainByALookAtTheFolderBeforeItsFileGoes)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    // Short enough for the output to take it whole at its first request, after which its end
    // is waited for.
    const double length = 0.05;
    const QString later = queue(nowSeconds() + 3600, 0, "Later", "20090314150920");   // running between rounds
    start();
    const pid_t pid = pid_t(helper.processId());
    ASSERT_TRUE(waitForLock(QString::number(pid)));
    const auto sleepUntil = [](qint64 ms) {
        while (QDateTime::currentMSecsSinceEpoch() < ms) QThread::msleep(1);
    };
    const auto times = [&](const QString& what, const QString& name) {
        QList<qint64> out;
        for (const auto& l : reminderLines(what))
            if (l.fields.value(1) == name) out << l.ms;
        return out;
    };
    // When the helper is held up after the sound has gone whole to the output: its first request
    // comes some ten milliseconds after the play, its end some thirty after the sound's length.
    qint64 holdAfterMs = 45;
    int reached = 0;
    QStringList rounds;   // how each round went, for a failure
    for (int round = 0; round < 8 && reached < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + ", held up " + std::to_string(holdAfterMs) + " ms after the play");
        const qint64 due = nowSeconds() + 2;
        const QString heard = queue(due, 0, QString("Heard%1").arg(round), QString("2009031415093%1").arg(round), length);
        const QString next = queue(due + 1, 0, QString("Next%1").arg(round), QString("2009031415094%1").arg(round), length);
        ASSERT_TRUE(waitFor([&] { return !times("play", heard).isEmpty(); }, 10000)) << "not played";
        sleepUntil(times("play", heard).first() + holdAfterMs);
        ASSERT_EQ(::kill(pid, SIGSTOP), 0);
        const qint64 heldAt = QDateTime::currentMSecsSinceEpoch();
        sleepUntil(dueMs(due + 1) + 200);
        const qint64 resumedAt = QDateTime::currentMSecsSinceEpoch();
        ASSERT_EQ(::kill(pid, SIGCONT), 0);
        ASSERT_TRUE(waitFor([&] { return traced("deleted", heard) && traced("deleted", next); }, 10000));
        QThread::msleep(300);   // nothing more comes of them
        EXPECT_EQ(times("play", heard).size(), 1) << "played again before its file went";
        EXPECT_EQ(times("due", heard).size(), 1) << "taken up again before its file went";
        EXPECT_EQ(times("play", next).size(), 1);
        EXPECT_EQ(times("deleted", heard).size(), 1);
        EXPECT_EQ(times("deleted", next).size(), 1);
        EXPECT_FALSE(exists(heard));
        EXPECT_FALSE(exists(next));
        const qint64 deletedAt = times("deleted", heard).first();
        // Ended before it was held up; held up before the output had the sound (its end then
        // comes a sound's length after the helper goes on); or held up in between, when its
        // end comes at once.
        rounds << QString("held up %1 ms after the play, deleted %2 ms after it went on").arg(holdAfterMs).arg(deletedAt - resumedAt);
        if (deletedAt < heldAt) holdAfterMs -= 15;
        else if (deletedAt - resumedAt > qint64(length * 1000 + 30) / 2) holdAfterMs += 15;
        else ++reached;
    }
    EXPECT_GE(reached, 2) << "the helper was not held up between the output taking the sound and its end: "
                          << rounds.join("; ").toStdString();
    EXPECT_TRUE(exists(later));
    EXPECT_EQ(helper.state(), QProcess::Running);
}

// The notice of a short reminder stays its time after the sound has ended, on the screen,
// and the helper ends after it, asleep meanwhile.
TEST_F(HelperTest, TheNoticeOfAShortReminderStaysItsTimeAndTheHelperEndsAfterIt)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    ZB_REQUIRE(zbtest::needXvfb());
    xdisplay::PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    const QString name = queue(nowSeconds() + 1, 0, "Short", "20090314150926", 2);
    start({"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.name()});
    ASSERT_TRUE(waitFor([&] { return !reminderLines("notice").isEmpty(); })) << "no notice";
    const qint64 shown = reminderLines("notice").first().ms;
    ASSERT_TRUE(waitFor([&] { return traced("deleted", name); })) << "the reminder did not end";
    const auto sleepUntil = [](qint64 ms) {
        while (QDateTime::currentMSecsSinceEpoch() < ms) QThread::msleep(20);
    };
    sleepUntil(shown + 3000);
    const qint64 ticks = zbtest::cpuTicks(helper.processId());
    ASSERT_GE(ticks, 0);
    sleepUntil(shown + 8000);
    const qint64 lookedAt = QDateTime::currentMSecsSinceEpoch();
    const QString window = xdisplay::xdotool({"search", "--onlyvisible", "--pid", QString::number(helper.processId())});
    EXPECT_FALSE(window.trimmed().isEmpty()) << "no notice on the screen " << lookedAt - shown << " ms after it showed";
    EXPECT_EQ(helper.state(), QProcess::Running);
    EXPECT_LE(zbtest::cpuTicks(helper.processId()) - ticks, 5) << "clock ticks used while the notice shows";
    ASSERT_TRUE(helper.waitForFinished(20000));
    const qint64 ended = QDateTime::currentMSecsSinceEpoch();
    EXPECT_EQ(helper.exitCode(), 0);
    EXPECT_GE(ended - shown, 15000) << "ended before its notice had its time";
    EXPECT_LT(ended - shown, 15000 + 3000) << "stayed on long after its notice";
}

// A due time no calendar date has (a copied or hand-made name) is a name it cannot read:
// left alone, never waited for, and never a wait of nothing.
constexpr const char* kPastTheCalendar = "00R20260101120000999999999999999990_Far.mov";

TEST_F(HelperTest, ADueTimePastTheCalendarAloneNeitherSpinsNorKeepsItRunning)
{
    ASSERT_TRUE(QFile::copy(movie(), QDir(folder).filePath(kPastTheCalendar)));
    start();
    QThread::msleep(3000);
    // The ticks it used while it lived (those of its end, once it ended).
    const qint64 ticks = zbtest::cpuTicks(helper.processId());
    EXPECT_LE(ticks, 100) << "it spun a core";
    ASSERT_TRUE(helper.waitForFinished(5000));
    EXPECT_EQ(helper.exitCode(), 0);
    EXPECT_TRUE(exists(kPastTheCalendar));
    EXPECT_TRUE(reminderLines("due").isEmpty());
}

TEST_F(HelperTest, WaitingBesideADueTimePastTheCalendarCostsNoCpu)
{
    ASSERT_TRUE(QFile::copy(movie(), QDir(folder).filePath(kPastTheCalendar)));
    const QString later = queue(nowSeconds() + 3600, 0, "Later");
    start();
    ASSERT_TRUE(waitForLock(QString::number(helper.processId())));
    QThread::msleep(500);   // past its start-up
    const qint64 before = zbtest::cpuTicks(helper.processId());
    ASSERT_GE(before, 0);
    QThread::msleep(5000);
    EXPECT_LE(zbtest::cpuTicks(helper.processId()) - before, 5) << "no more than a few clock ticks over 5 s";
    EXPECT_EQ(helper.state(), QProcess::Running);
    EXPECT_TRUE(exists(kPastTheCalendar));
    EXPECT_TRUE(exists(later));
    EXPECT_TRUE(reminderLines("due").isEmpty());
}

TEST_F(HelperTest, AReminderDeletedBeforeItsTurnIsPassedOver)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    const qint64 due = nowSeconds() - 5;
    const QString first = queue(due, 0, "First");
    const QString second = queue(due + 1, 0, "Second");
    start();
    ASSERT_TRUE(waitFor([&] { return traced("play", first); }));
    ASSERT_TRUE(QFile::remove(QDir(folder).filePath(second)));
    ASSERT_TRUE(helper.waitForFinished(30000));
    EXPECT_EQ(helper.exitCode(), 0);
    EXPECT_FALSE(traced("due", second));
    EXPECT_FALSE(exists(first));
}

TEST_F(HelperTest, AReminderQueuedAsItLetsGoOfTheLockIsStillPlayed)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    const QString hook = zbtest::home() + "/exit-hook";
    const QString first = queue(nowSeconds() - 2, 0, "First");
    start({"ZB_HELPER_EXIT_HOOK=" + hook});
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(hook + ".released"); }));
    EXPECT_FALSE(exists(first));
    EXPECT_FALSE(platform::NamedMutex::IsHeldElsewhere("razer"));
    const QString late = queue(nowSeconds() - 1, 0, "Late", "20090314150927");
    QFile go(hook + ".go");
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    ASSERT_TRUE(waitFor([&] { return traced("play", late); }));
    EXPECT_TRUE(platform::NamedMutex::IsHeldElsewhere("razer"));
    ASSERT_TRUE(helper.waitForFinished(30000));
    EXPECT_FALSE(exists(late));
}

TEST_F(HelperTest, ATerminateWhilePlayingLeavesThatReminderQueuedWhole)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    const QString name = queue(nowSeconds() - 1, 0, "Playing");
    QFile original(movie());
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    start();
    ASSERT_TRUE(waitFor([&] { return traced("play", name); }));
    ::kill(pid_t(helper.processId()), SIGTERM);
    ASSERT_TRUE(helper.waitForFinished(5000));
    EXPECT_EQ(helper.exitCode(), 0);
    QFile kept(QDir(folder).filePath(name));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), bytes);
}

// ---- The helper's wait on the days the clock changes, with the clock set by the test

struct ClockChangeCase {
    const char* name;
    QDateTime now;          // when the helper starts, in UTC; the clock runs on from there
    platform::Date due;     // the reminder's wall-clock moment
    qint64 dueInMs;         // how long after the start it falls due; -1: not within the test
    int readAs = 0;         // a time of the repeated hour read with this offset (s); 0: none
    friend void PrintTo(const ClockChangeCase& c, std::ostream* os) { *os << c.name; }
};

QDateTime utc(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

class HelperClockChange : public HelperTest, public ::testing::WithParamInterface<ClockChangeCase> {
protected:
    void SetUp() override
    {
        HelperTest::SetUp();
        mTZ = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        tzset();
        mTrace = qgetenv("ZB_TRACE");
        qputenv("ZB_TRACE", QFile::encodeName(trace));
    }
    void TearDown() override
    {
        platform::Clock::Override({});
        mTZ.isNull() ? qunsetenv("TZ") : qputenv("TZ", mTZ);
        tzset();
        mTrace.isNull() ? qunsetenv("ZB_TRACE") : qputenv("ZB_TRACE", mTrace);
        HelperTest::TearDown();
    }
    QByteArray mTZ, mTrace;
};

// In the hour the autumn change goes through twice, a reminder of that hour whose first pass
// is over still lies ahead: the helper sleeps until it, and does not look again and again.
// In spring the reminder falls due when the clock gets there, not a minute late.
TEST_P(HelperClockChange, TheHelperSleepsUntilTheReminderAndWakesForIt)
{
    const ClockChangeCase& c = GetParam();
    ASSERT_TRUE(c.now.isValid());
    // Not a movie: what it does once due is not what this shows.
    const QString name = ReminderQueue::FileName("20090314150926", c.due.TotalSeconds(), 0, "Changed", "mov");
    QFile file(QDir(folder).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    QElapsedTimer real;
    std::vector<qint64> looks;   // when the helper read the clock, in ms since its start
    real.start();
    platform::Clock::Override([&] {
        looks.push_back(real.elapsed());
        return c.now.addMSecs(real.elapsed()).toLocalTime();
    });
    if (c.readAs) {
        // Which pass a wall-clock time of the repeated hour is read as follows the C library's
        // last reading of a local time: a day of the same offset sets it, both ways are tried.
        QDateTime(QDate(2026, 10, c.readAs == 7200 ? 24 : 26), QTime(12, 0)).toMSecsSinceEpoch();
        ASSERT_EQ(c.due.ToDateTime().offsetFromUtc(), c.readAs);
    }
    platform::NamedMutex lock("razer");
    ASSERT_TRUE(lock.TryEnter());
    ReminderHelper helper(lock, folder);
    helper.Start();
    const auto due = [&] { return !reminderLines("due").isEmpty(); };
    const auto spinUntil = [&](qint64 ms, const std::function<bool()>& done) {
        while (!done() && real.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    qint64 asleepUntil = 0;
    if (c.dueInMs < 0) {
        spinUntil(1500, [] { return false; });
        asleepUntil = real.elapsed();
        EXPECT_FALSE(due()) << "played before its time";
        EXPECT_TRUE(exists(name));
    } else {
        spinUntil(c.dueInMs + 8000, due);
        const qint64 seen = real.elapsed();
        ASSERT_TRUE(due()) << "not due " << seen << " ms after the start";
        // Found due at its moment, never before; the upper bound is the wait above, well
        // short of the minute between two looks.
        EXPECT_GE(looks.back(), c.dueInMs) << "due before its moment";
        asleepUntil = c.dueInMs;
    }
    helper.Stop();
    // The first look reads the clock twice; then the helper sleeps until the reminder (or the
    // next minute): a wait of nothing would make it look again at once, and again.
    QStringList early;
    for (const qint64 at : looks)
        if (at < asleepUntil) early << QString::number(at);
    EXPECT_LE(early.size(), 2) << "looks at the clock (ms after the start): " << early.join(u' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Helper, HelperClockChange,
    ::testing::Values(
        // Berlin, 25 October 2026: 03:00 summer time (01:00 UTC) became 02:00 winter time.
        ClockChangeCase{"InTheRepeatedHourAfterItsFirstPass", utc(2026, 10, 25, 1, 30, 0),
                        platform::Date(2026, 10, 25, 2, 45), -1, 7200},
        ClockChangeCase{"SecondsBeforeItInTheRepeatedHourAfterItsFirstPass", utc(2026, 10, 25, 1, 44, 58),
                        platform::Date(2026, 10, 25, 2, 45), 2000, 7200},
        ClockChangeCase{"SecondsBeforeItInTheRepeatedHourReadAsWinterTime", utc(2026, 10, 25, 1, 44, 58),
                        platform::Date(2026, 10, 25, 2, 45), 2000, 3600},
        ClockChangeCase{"InTheFirstPassOfTheRepeatedHour", utc(2026, 10, 25, 0, 30, 0),
                        platform::Date(2026, 10, 25, 2, 45), -1, 7200},
        ClockChangeCase{"SecondsBeforeItInTheFirstPassOfTheRepeatedHour", utc(2026, 10, 25, 0, 44, 58),
                        platform::Date(2026, 10, 25, 2, 45), 2000, 7200},
        // Berlin, 29 March 2026: 02:00 winter time (01:00 UTC) became 03:00 summer time.
        ClockChangeCase{"SecondsBeforeTheHourAfterTheGap", utc(2026, 3, 29, 0, 59, 58),
                        platform::Date(2026, 3, 29, 3, 0), 2000},
        ClockChangeCase{"InTheSkippedHour", utc(2026, 3, 29, 0, 59, 58), platform::Date(2026, 3, 29, 2, 30), 2000},
        ClockChangeCase{"BeforeTheGap", utc(2026, 3, 29, 0, 30, 0), platform::Date(2026, 3, 29, 3, 30), -1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
