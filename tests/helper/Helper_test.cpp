// The reminder helper DORuz.uvu as a process: its lock, a second copy, its end.

#include "platform/NamedMutex.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"

#include <QProcess>
#include <QThread>

#include <csignal>

namespace {

QString helperPath() { return zbtest::buildDir() + "/lib/zembrolt/DORuz.uvu"; }

bool waitForLock(const QString& pid)
{
    for (int i = 0; i < 200; ++i) {
        if (platform::NamedMutex::IsHeldElsewhere("razer") && platform::NamedMutex::Owner("razer") == pid) return true;
        QThread::msleep(10);
    }
    return false;
}

struct SignalCase {
    const char* name;
    int signal;
    friend void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }
};

class Helper : public ::testing::TestWithParam<SignalCase> {};

TEST_P(Helper, HoldsTheLockWithItsPidTurnsAwayASecondCopyAndEndsOnASignal)
{
    QProcess first;
    first.start(helperPath(), {});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(waitForLock(QString::number(first.processId())));

    QProcess second;
    second.start(helperPath(), {});
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(platform::NamedMutex::Owner("razer"), QString::number(first.processId()));

    ::kill(pid_t(first.processId()), GetParam().signal);
    ASSERT_TRUE(first.waitForFinished(5000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_FALSE(platform::NamedMutex::IsHeldElsewhere("razer"));
}

INSTANTIATE_TEST_SUITE_P(Helper, Helper, ::testing::Values(SignalCase{"Term", SIGTERM}, SignalCase{"Int", SIGINT}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
