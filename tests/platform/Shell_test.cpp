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
