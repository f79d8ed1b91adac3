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
};

void PrintTo(const WatchCase& c, std::ostream* os) { *os << c.name; }

class ShellWatch : public ::testing::TestWithParam<WatchCase> {};

TEST_P(ShellWatch, ReportsTheEndWithoutWaitingForIt)
{
    const WatchCase c = GetParam();
    std::optional<bool> result;
    platform::Shell::Watch(c.program, c.args, [&](bool ok) { result = ok; });
    EXPECT_FALSE(result.has_value()) << "Watch returns before the program ends";
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 10000));
    EXPECT_EQ(*result, c.succeeded);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ShellWatch,
    ::testing::Values(WatchCase{"Success", "sh", {"-c", "sleep 0.2; exit 0"}, true},
                      WatchCase{"FailureStatus", "sh", {"-c", "exit 4"}, false},
                      WatchCase{"Crash", "sh", {"-c", "kill -SEGV $$"}, false},
                      WatchCase{"NotThere", "zb-no-such-program", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
