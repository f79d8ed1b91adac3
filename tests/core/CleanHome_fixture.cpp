// Every case of this program starts as in a process of its own: the environment is the one
// the program started with (a case may point a folder variable somewhere unusable), and the
// home is emptied of the settings, fonts, helper and folders an earlier case left.

#include <gtest/gtest.h>

#include "support/TestEnv.h"

#include <QProcessEnvironment>

#include <cstdlib>

namespace {

class CleanStart : public ::testing::EmptyTestEventListener {
    void OnTestProgramStart(const ::testing::UnitTest&) override { mStart = QProcessEnvironment::systemEnvironment(); }
    void OnTestStart(const ::testing::TestInfo&) override
    {
        const QProcessEnvironment now = QProcessEnvironment::systemEnvironment();
        for (const QString& name : now.keys())
            if (!mStart.contains(name)) qunsetenv(name.toLocal8Bit().constData());
        for (const QString& name : mStart.keys())
            if (now.value(name) != mStart.value(name) || !now.contains(name))
                qputenv(name.toLocal8Bit().constData(), mStart.value(name).toLocal8Bit());
        zbtest::clearHome();
    }
    QProcessEnvironment mStart;
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new CleanStart);
    return true;
}();

}  // namespace
