#include "platform/Shell.h"

#include <gtest/gtest.h>

#include <QTest>

#include <optional>

namespace {

struct WatchCase {
    const char* name;
    const char* program;
    QStringList args;
    bool succeeded;
    bool started;
    bool crashed;
    int exitCode;
};

void PrintTo(const WatchCase& c, std::ostream* os) { *os << c.name; }

class ShellWatch : public ::testing::TestWithParam<WatchCase> {};

TEST_P(ShellWatch, ReportsTheEndWithoutWaitingForIt)
{
    const WatchCase c = GetParam();
    std::optional<platform::Shell::Ending> result;
    platform::Shell::Watch(c.program, c.args, [&](const platform::Shell::Ending& e) { result = e; });
    EXPECT_FALSE(result.has_value()) << "Watch returns before the program ends";
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 10000));
    EXPECT_EQ(result->Succeeded(), c.succeeded);
    EXPECT_EQ(result->started, c.started);
    EXPECT_EQ(result->crashed, c.crashed);
    EXPECT_EQ(result->exitCode, c.exitCode);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ShellWatch,
    ::testing::Values(WatchCase{"Success", "sh", {"-c", "sleep 0.2; exit 0"}, true, true, false, 0},
                      WatchCase{"FailureStatus", "sh", {"-c", "exit 4"}, false, true, false, 4},
                      WatchCase{"Crash", "sh", {"-c", "kill -SEGV $$"}, false, true, true, -1},
                      WatchCase{"NotThere", "zb-no-such-program", {}, false, false, false, -1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <unistd.h>

namespace {

struct LateEnd {
    const char* name;
    const char* script;
    QList<int> reported;   // the exit codes `done` gets, in order (-1: a crash)
};
void PrintTo(const LateEnd& c, std::ostream* os) { *os << c.name; }

class ShellHandOff : public ::testing::TestWithParam<LateEnd> {};

// A program still running at kViewerStartedMs counts as handed off, and is watched on: a
// later failure is reported as an early one would be, a later good end says nothing. The
// watch sleeps meanwhile.
TEST_P(ShellHandOff, ALaterFailureIsStillReported)
{
    const LateEnd& c = GetParam();
    QList<platform::Shell::Ending> got;
    QElapsedTimer took;
    took.start();
    const qint64 cpuBefore = zbtest::cpuTicks(QCoreApplication::applicationPid());
    platform::Shell::WatchHandOff(QStringLiteral("sh"), {QStringLiteral("-c"), QLatin1String(c.script)},
                                  [&](const platform::Shell::Ending& e) { got << e; });
    const int waitMs = platform::Shell::kViewerStartedMs + 3000;
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.size() == c.reported.size() && got.size() > 0 && took.elapsed() > 1000; },
                                waitMs + 5000));
    QTest::qWait(platform::Shell::kViewerStartedMs);   // nothing more comes
    const qint64 cpu = zbtest::cpuTicks(QCoreApplication::applicationPid()) - cpuBefore;
    QList<int> codes;
    for (const auto& e : got) codes << (e.crashed ? -1 : e.exitCode);
    EXPECT_EQ(codes, c.reported);
    if (got.size() > 1) {
        EXPECT_TRUE(got.first().Succeeded()) << "handed off at first";
    }
    if (!got.isEmpty()) {
        EXPECT_EQ(platform::Shell::HandOffFailure(got.last(), QStringLiteral("none set up")),
                  c.reported.last() == 3    ? QStringLiteral("none set up")
                  : c.reported.last() == -1 ? QStringLiteral("The program \"sh\" crashed.")
                                            : QString());
    }
    // The wait is on the process, not a poll: a tenth of the time measured at most.
    EXPECT_LT(cpu * 1000 / sysconf(_SC_CLK_TCK), took.elapsed() / 10 + 50) << cpu << " ticks in " << took.elapsed() << " ms";
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ShellHandOff,
    ::testing::Values(LateEnd{"FailsLater", "sleep 3; exit 3", {0, 3}}, LateEnd{"CrashesLater", "sleep 3; kill -SEGV $$", {0, -1}},
                      LateEnd{"EndsWellLater", "sleep 3; exit 0", {0}}, LateEnd{"FailsEarly", "exit 3", {3}}),
    [](const auto& info) { return std::string(info.param.name); });

// A hand-off that outlives the program is let go, not killed with it, also when the
// application object is destroyed.
TEST(ShellHandOffEnd, AProgramStillRunningWhenTheApplicationEndsRunsOn)
{
    // Named by the first process: the other has a home of its own.
    if (!zbtest::inOwnProcess()) qputenv("ZB_TEST_MARKER", (zbtest::home() + QStringLiteral("/ran-on")).toLocal8Bit());
    const QString marker = qEnvironmentVariable("ZB_TEST_MARKER");
    if (zbtest::inOwnProcess()) {
        platform::Shell::WatchHandOff(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("sleep 1; : > \"$0\""), marker},
                                      [](const platform::Shell::Ending&) {});
        return;   // the application ends with this process
    }
    qputenv("ZB_TEST_FULL_EXIT", "1");   // the application object is destroyed at the end
    zbtest::runInOwnProcess();
    EXPECT_FALSE(QFile::exists(marker)) << "ended before the program";
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 5000));
}

}  // namespace
