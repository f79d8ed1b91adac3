#pragma once
// What every test may ask of its environment. The test main gives each test process a
// fresh HOME with its XDG folders; services come from the environment `make test` starts.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace zbtest {

// The fresh home of this test process.
QString home();
// Empties that home again (its runtime folder too) and makes its standard folders anew:
// a test case whose fixture calls it starts from the state of a fresh process.
void clearHome();

// Fail the current test with a clear message unless the service is there.
// Use as: ZB_REQUIRE(zbtest::needPulseAudio());
QString needPulseAudio();   // empty when available, else the reason
QString needKeyring();
QString needXvfb();         // a real X display in ZB_TEST_DISPLAY

// Runs a program to its end; returns its exit code, -1 when it could not start or timed out.
int run(const QString& program, const QStringList& args, QString* output = nullptr,
        int timeoutMs = 30000);

// Runs one test of this program again in a private mount namespace, where it may mount
// small file systems (a full disk, a read-only folder); inMountChild() is true there.
bool inMountChild();
void runInMountNamespace(const char* test, const QProcessEnvironment& extra = {});
// In that child: a small tmpfs mounted on `folder` (made when missing), and filled up to its
// last byte by a hidden file of its own, kFiller. Empty, or why it failed.
QString mountSmallDisk(const QString& folder, const char* options = "size=256k");
QString fillDisk(const QString& folder);
inline const char* const kFiller = ".filler";
// What a folder holds, kFiller left out: hidden files too.
QStringList entriesBesideFiller(const QString& folder);
// Runs the current case again in a fresh process of this test program and expects it to
// pass there: for a case about what the program does once per run (a notice, a font, a
// store found unreachable), which an earlier case of this process may already have done.
// inOwnProcess() is true in that process.
bool inOwnProcess();
void runInOwnProcess();
// Makes every case of this test program start as in a process of its own: with the
// environment the program started with and an emptied home. Called once, before the cases.
bool startEachCaseClean();
// Lets go of every mouse button a case left held (a press whose release it never sent) and
// takes the pointer off the place it was left at, as a fresh process has them: else the next
// case's first move is taken for a drag, or dropped as no move when it goes to that same
// place. For after the case's windows are gone, so that none of them gets the release.
void releasePointer();
// A process's CPU time so far in clock ticks, user and system (-1 when it cannot be read):
// for checking that a process we started sleeps while it waits.
qint64 cpuTicks(qint64 pid);
// How often a process's threads have woken so far, all of them together (context switches,
// voluntary and not; -1 when it cannot be read): for comparing how a waiting process sleeps.
qint64 wakeups(qint64 pid);
// A process's resident memory in KB (-1 once it is gone): for checking what a flood costs it.
qint64 residentKb(qint64 pid);

// Where the program's source and build trees are.
QString sourceDir();
QString buildDir();
QString programPath();

}  // namespace zbtest

#define ZB_REQUIRE(check)                                                  \
    do {                                                                   \
        const QString zbWhy = (check);                                     \
        if (!zbWhy.isEmpty()) FAIL() << qPrintable(zbWhy);                 \
    } while (0)

#include <QProcess>
#include <memory>

namespace zbtest {

// One line of the program's trace: kind, milliseconds, fields...
struct TraceLine {
    QString kind;
    qint64 ms = 0;
    QStringList fields;
};
QList<TraceLine> readTrace(const QString& path);
// How many times this process has played a project sound (or "Alert") so far, by its trace
// (ZB_TRACE).
int soundsTraced(const QString& name);
// The same, waiting up to timeoutMs for at least `atLeast`; the count so far when it never
// got there.
int soundsPlayed(const QString& name, int atLeast = 1, int timeoutMs = 5000);

// The real program, started in this test's home with a trace of its own and every dialog
// answered by its default button from inside its own loop (ZB_DIALOGS=auto; a test that
// clicks the program's own modal windows itself sets ZB_DIALOGS=boxes in env()).
class Program {
public:
    explicit Program(const QStringList& args = {}, const QString& program = programPath());
    ~Program();
    bool start(int timeoutMs = 10000);
    // Waits until the trace holds a line of this kind (and first field, when given).
    bool waitFor(const QString& kind, const QString& field = {}, int timeoutMs = 10000);
    void signal(int sig);
    // Waits for the end; returns the exit code, or -1 (crash, time-out).
    int wait(int timeoutMs = 10000);
    // Sends SIGTERM and returns how long the program took to end (-1 when it did not end well).
    qint64 terminate();
    QList<TraceLine> trace() const { return readTrace(mTrace); }
    // Whether the trace holds a line of this kind whose field (0: the first) begins so.
    bool traced(const QString& kind, const QString& start, int field = 0) const;
    QString output();
    QProcessEnvironment& env() { return mEnv; }
    qint64 pid() const { return mProcess.processId(); }

private:
    QStringList mArgs;
    QString mProgram;
    QString mTrace;
    QProcessEnvironment mEnv;
    QProcess mProcess;
};

}  // namespace zbtest
