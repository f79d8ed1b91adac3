/*
 * Gives tests a known starting state and the means to run and watch other processes. A gtest
 * listener restores the environment and empties HOME before each test. Other helpers run one test
 * again in a child process, plain or in a mount namespace of its own, with an environment variable
 * telling the child which side it is on. Small readers of /proc measure a process by its PID.
 * Program starts a program with a trace file of its own, and waitFor polls that trace while the
 * process lives.
 */
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include "platform/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QWindow>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zbtest {

QString home() { return qEnvironmentVariable("HOME"); }

namespace {
// A test may leave folders it made read-only; they must still go.
void makeWritable(const QString& path)
{
    ::chmod(QFile::encodeName(path).constData(), 0700);
    // The folder's own mode is changed before this listing, since a folder without read permission
    // cannot be listed. Links are passed over so that the walk stays inside the tree.
    for (const QFileInfo& child : QDir(path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        if (!child.isSymLink()) makeWritable(child.filePath());
}

void emptyFolder(const QString& path)
{
    for (const QFileInfo& child : QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        // A link to a folder takes the other branch: the link goes, its target stays.
        if (child.isDir() && !child.isSymLink()) {
            makeWritable(child.filePath());
            QDir(child.filePath()).removeRecursively();
        } else {
            QFile::remove(child.filePath());
        }
    }
}
}  // namespace

// HOME must name a throwaway folder: everything in it is deleted, then a bare set of folders is
// made again.
void clearHome()
{
    emptyFolder(home());
    const QDir dir(home());
    for (const char* sub : {"Documents", "Desktop", ".config", ".local/share", ".cache", "run"}) dir.mkpath(QLatin1String(sub));
    ::chmod(QFile::encodeName(home() + QStringLiteral("/run")).constData(), 0700);
}

QString needPulseAudio()
{
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        return QStringLiteral("this test needs the PulseAudio server that `make test` starts (PULSE_SERVER is not set)");
    QString out;
    if (run(QStringLiteral("pactl"), {QStringLiteral("info")}, &out, 5000) != 0)
        return QStringLiteral("the PulseAudio server in PULSE_SERVER does not answer: ") + out;
    return {};
}

QString needKeyring()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return QStringLiteral("this test needs the D-Bus session with an unlocked keyring that `make test` starts");
    return {};
}

QString needXvfb()
{
    if (qEnvironmentVariableIsEmpty("ZB_TEST_DISPLAY"))
        return QStringLiteral("this test needs the Xvfb display that `make test` starts (ZB_TEST_DISPLAY is not set)");
    return {};
}

int run(const QString& program, const QStringList& args, QString* output, int timeoutMs)
{
    return platform::Shell::Execute(program, args, output, timeoutMs);
}

// True in the child that runInMountNamespace starts. A test asks this first and starts the child
// only when it is false; otherwise each child would start another.
bool inMountChild() { return qEnvironmentVariableIsSet("ZB_MOUNT_CHILD"); }

void runInMountNamespace(const char* test, const QProcessEnvironment& extra)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZB_MOUNT_CHILD"), QStringLiteral("1"));
    env.insert(extra);
    p.setProcessEnvironment(env);
    // Private propagation keeps the child's mounts from showing outside. The link is resolved here
    // because /proc/self/exe, opened by unshare, would be unshare itself.
    p.start(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                                        QStringLiteral("--"), QFile::symLinkTarget(QStringLiteral("/proc/self/exe")),
                                        QStringLiteral("--gtest_filter=") + QLatin1String(test)});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(p.readAll());
    ASSERT_EQ(p.exitCode(), 0) << qPrintable(out);
    // Exit code 0 is not enough: a filter that matches nothing, or a test that skips itself, also
    // ends with 0 but reports 0 tests passed.
    ASSERT_TRUE(out.contains(QLatin1String("[  PASSED  ] 1 test"))) << qPrintable(out);
}

QString mountSmallDisk(const QString& folder, const char* options)
{
    QDir().mkpath(folder);
    // Mounting needs the right to do so, which is why this belongs in the child of
    // runInMountNamespace, where the mount also goes away with the namespace.
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options) != 0)
        return QStringLiteral("cannot mount a small disk on %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    return {};
}

QString fillDisk(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(kFiller));
    // Appending lets a second call take up room that was freed after the first.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return QStringLiteral("cannot make the filler: ") + QString::fromLocal8Bit(std::strerror(errno));
    const QByteArray block(4096, 'f');
    // Pages first, then single bytes into the last one.
    for (qsizetype size : {qsizetype(4096), qsizetype(1)})
        while (::write(fd, block.constData(), size_t(size)) == size) {
        }
    // Left by the single-byte write that failed, and saved before close can change it. A short
    // page write sets no error: with 100 bytes left it returns 100, ends the first pass, and the
    // next write fails with ENOSPC.
    const int error = errno;
    ::close(fd);
    if (error != ENOSPC) return QStringLiteral("the disk did not fill: ") + QString::fromLocal8Bit(std::strerror(error));
    return {};
}

QStringList entriesBesideFiller(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    names.removeAll(QLatin1String(kFiller));
    return names;
}

namespace {
// Keeps the environment as it was when the test program started and brings it back before each
// test, so that nothing a test sets reaches the next one.
class CleanStart : public ::testing::EmptyTestEventListener {
    void OnTestProgramStart(const ::testing::UnitTest&) override { mStart = QProcessEnvironment::systemEnvironment(); }
    void OnTestStart(const ::testing::TestInfo&) override
    {
        // A case may point a folder variable somewhere unusable, or name a bus of its own.
        const QProcessEnvironment now = QProcessEnvironment::systemEnvironment();
        // Both loops compare with the copy in now, so changing the environment on the way does not
        // disturb them. This one drops variables added since the start; the next brings back those
        // changed or removed.
        for (const QString& name : now.keys())
            if (!mStart.contains(name)) qunsetenv(name.toLocal8Bit().constData());
        for (const QString& name : mStart.keys())
            if (!now.contains(name) || now.value(name) != mStart.value(name))
                qputenv(name.toLocal8Bit().constData(), mStart.value(name).toLocal8Bit());
        // Must come after the environment is restored: a test may have changed HOME, and the
        // folder to empty is the one the run started with.
        clearHome();
    }
    QProcessEnvironment mStart;
};
}  // namespace

qint64 cpuTicks(qint64 pid)
{
    // The result is in clock ticks, user and system time together, so a caller compares two
    // readings. It is -1 when the process is gone.
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray stat = f.readAll();
    // After the command's closing parenthesis: utime is field 14 and stime 15.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    // The command name may hold spaces and parentheses, so counting starts after the last one.
    // fields[0] is then field 3, the state, which puts field 14 at index 11 and field 15 at index
    // 12.
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

qint64 wakeups(qint64 pid)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    // The status file of a process counts its main thread only, so the switches of each thread are
    // added up.
    const QStringList threads = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (threads.isEmpty()) return -1;
    qint64 n = 0;
    for (const QString& t : threads) {
        QFile f(tasks + QLatin1Char('/') + t + QStringLiteral("/status"));
        if (!f.open(QIODevice::ReadOnly)) continue;   // a thread that just ended
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                n += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    }
    return n;
}

qint64 residentKb(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    // A line such as "VmRSS:   1234 kB" loses its six-character label and its padding, and the
    // first word left is 1234. A process that has ended but was not yet reaped has no such line
    // and gives -1.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

void releasePointer()
{
    // Tests without a GUI application have no pointer to release.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    // The buttons go up and the pointer goes onto a window of its own, far off the screen,
    // that takes no focus.
    QWindow spot;
    spot.setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    spot.setGeometry(-10000, -10000, 10, 10);
    // Makes the native window without showing it, which is enough for events to be sent to it.
    spot.create();
    const QPoint at(5, 5);
    // A button counts as held if either QTest's own record or the application's says so, as the
    // two can differ.
    for (const Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton, Qt::BackButton, Qt::ForwardButton})
        if ((QTestPrivate::qtestMouseButtons | QGuiApplication::mouseButtons()) & b) QTest::mouseRelease(&spot, b, {}, at);
    QTest::mouseMove(&spot, at);
}

// Call it before RUN_ALL_TESTS, or the listener misses the program start and has no environment to
// restore. gtest owns the listener and deletes it. The constant result lets a variable's
// initialiser make the call.
bool startEachCaseClean()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new CleanStart);
    return true;
}

bool inOwnProcess() { return qEnvironmentVariableIsSet("ZB_OWN_PROCESS"); }

// Runs the current test again, alone, in a new process, where inOwnProcess() is true; the test
// must check that first or it would start children without end. The child inherits HOME, so if it
// uses startEachCaseClean, files made there before this call are gone.
void runInOwnProcess()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // There is no current test outside a running one, for instance in main.
    ASSERT_NE(info, nullptr);
    const QString test = QString::fromUtf8(info->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(info->name());
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZB_OWN_PROCESS"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")), {QStringLiteral("--gtest_filter=") + test});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString out = QString::fromLocal8Bit(p.readAll());
    ASSERT_EQ(p.exitCode(), 0) << qPrintable(out);
    ASSERT_TRUE(out.contains(QLatin1String("[  PASSED  ] 1 test"))) << qPrintable(out);
}

QString sourceDir() { return QStringLiteral(ZB_SOURCE_DIR); }
QString buildDir() { return QStringLiteral(ZB_BUILD_DIR); }
QString programPath() { return QStringLiteral(ZB_PROGRAM); }

}  // namespace zbtest

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QUuid>

#include <csignal>

namespace zbtest {

// Each line is a kind, a time in milliseconds and any number of fields, split by tabs: "sound",
// "120", "bell" gives kind sound, ms 120 and one field. A file that cannot be opened gives no
// lines, so callers can poll before it exists.
QList<TraceLine> readTrace(const QString& path)
{
    QList<TraceLine> lines;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return lines;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        if (raw.isEmpty()) continue;
        QStringList parts = QString::fromUtf8(raw).split(QLatin1Char('\t'));
        TraceLine l;
        l.kind = parts.value(0);
        l.ms = parts.value(1).toLongLong();
        for (int i = 2; i < parts.size(); ++i) {
            // Escapes are undone after the split, so a tab written as \t inside a field does not
            // divide it.
            QString v = parts[i];
            v.replace(QStringLiteral("\\r"), QStringLiteral("\r")).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
            v.replace(QStringLiteral("\\t"), QStringLiteral("\t")).replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
            l.fields << v;
        }
        lines << l;
    }
    return lines;
}

int soundsTraced(const QString& name)
{
    int count = 0;
    // This is the trace of the test process itself, not the one Program sets for its child.
    for (const auto& line : readTrace(qEnvironmentVariable("ZB_TRACE")))
        if (line.kind == QLatin1String("sound") && line.fields.value(0) == name) ++count;
    return count;
}

// Returns as soon as the count is reached, possibly with more than atLeast. To show that a sound
// does not play, ask for 1: the call then takes the whole timeout and gives 0. The calling thread
// sleeps in between and handles no events.
int soundsPlayed(const QString& name, int atLeast, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    int count = soundsTraced(name);
    while (count < atLeast && t.elapsed() < timeoutMs) {
        QThread::msleep(20);
        count = soundsTraced(name);
    }
    return count;
}

Program::Program(const QStringList& args, const QString& program)
    : mArgs(args), mProgram(program), mEnv(QProcessEnvironment::systemEnvironment())
{
    // A random name for each Program, so that several in one test do not mix their traces.
    mTrace = home() + QStringLiteral("/trace-") + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".txt");
    mEnv.insert(QStringLiteral("ZB_TRACE"), mTrace);
    mEnv.insert(QStringLiteral("ZB_DIALOGS"), QStringLiteral("auto"));
    // Values set for the test process must not reach the program.
    mEnv.remove(QStringLiteral("ZB_SHARE_DIR"));
    mEnv.remove(QStringLiteral("ZB_LIB_DIR"));
    mProcess.setProcessChannelMode(QProcess::MergedChannels);
}

Program::~Program()
{
    if (mProcess.state() != QProcess::NotRunning) {
        mProcess.kill();
        mProcess.waitForFinished(3000);
    }
}

bool Program::start(int timeoutMs)
{
    // Applied only now, so changes to mEnv after construction still take effect.
    mProcess.setProcessEnvironment(mEnv);
    mProcess.start(mProgram, mArgs);
    return mProcess.waitForStarted(timeoutMs);
}

// An empty field accepts any line of the kind. The trace is read before the state is checked, so a
// line written just before the program ended is still found; after that there is no point in
// waiting on.
bool Program::waitFor(const QString& kind, const QString& field, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        for (const TraceLine& l : trace())
            if (l.kind == kind && (field.isEmpty() || l.fields.value(0) == field)) return true;
        if (mProcess.state() == QProcess::NotRunning) return false;
        // Serves as the pause between readings and lets QProcess notice the end.
        mProcess.waitForFinished(20);
    }
    return false;
}

void Program::signal(int sig)
{
    // The PID is 0 when nothing runs, and kill with 0 would signal the test's own process group.
    if (mProcess.processId() > 0) ::kill(pid_t(mProcess.processId()), sig);
}

// Gives -1 for a timeout, for death by a signal, and when an earlier wait has already seen the
// process end.
int Program::wait(int timeoutMs)
{
    if (!mProcess.waitForFinished(timeoutMs)) return -1;
    return mProcess.exitStatus() == QProcess::NormalExit ? mProcess.exitCode() : -1;
}

// Gives the milliseconds the program took to end, but only if it handled SIGTERM and exited with
// 0; dying from the signal gives -1.
qint64 Program::terminate()
{
    QElapsedTimer t;
    t.start();
    signal(SIGTERM);
    return wait(10000) == 0 ? t.elapsed() : -1;
}

// field counts from 0 after the kind and the time. A line without that field gives an empty text,
// which matches only an empty start.
bool Program::traced(const QString& kind, const QString& start, int field) const
{
    for (const auto& l : trace())
        if (l.kind == kind && l.fields.value(field).startsWith(start)) return true;
    return false;
}

// Reading empties the buffer, so a second call gives only what came since.
QString Program::output() { return QString::fromLocal8Bit(mProcess.readAll()); }

}  // namespace zbtest
