// The real program's Preferences window on an X display of its own, opened from the
// recorder's menus and driven with xdotool: Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDown and
// Ctrl+PgUp turn its four pages, round at the ends, and the program then waits idle.

#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <csignal>

#include <unistd.h>

namespace {

using namespace xdisplay;

class PreferencesOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZB_REQUIRE(zbtest::needXvfb());
        ASSERT_TRUE(display.ok());
        QFile::remove(zbtest::home() + QStringLiteral("/.config/ZB Prefs"));
        QDir(zbtest::home() + QStringLiteral("/Documents/Zembrolt")).removeRecursively();
    }
    void TearDown() override
    {
        if (program.pid() > 0) {
            program.signal(SIGTERM);
            program.wait(20000);
        }
    }
    QString visible(const QString& name)
    {
        for (const QString& w : xdotool({"search", "--onlyvisible", "--pid", QString::number(program.pid())}).split('\n', Qt::SkipEmptyParts))
            if (xdotool({"getwindowname", w}) == name) return w;
        return {};
    }
    // What the window shows, as a digest of its pixels.
    QByteArray shown(const QString& window)
    {
        static const QRegularExpression at(QStringLiteral("Position: (\\d+),(\\d+)"));
        const auto m = at.match(xdotool({"getwindowgeometry", window}));
        const QSize size = sizeOf(window);
        const QString file = zbtest::home() + QStringLiteral("/prefs.rgb");
        const QString crop =
            QStringLiteral("%1x%2+%3+%4").arg(size.width()).arg(size.height()).arg(m.captured(1)).arg(m.captured(2));
        zbtest::run("import", {"-window", "root", "-crop", crop, "rgb:" + file}, nullptr, 20000);
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5) : QByteArray();
    }

    PrivateDisplay display;
    zbtest::Program program;
};

TEST_F(PreferencesOnX, TheControlKeysTurnThePagesRound)
{
    onDisplay(program);
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(program.waitFor("startup", "LaunchRecord", 30000)) << program.output().toStdString();
    QString recorder;
    ASSERT_TRUE(waitUntil([&] { return !(recorder = visible("Zembrolt")).isEmpty(); }));
    // A right click on the recorder's background: the menus; Edit, into it: Preferences is
    // its only item that can be chosen now.
    QString prefs;
    ASSERT_TRUE(waitUntil([&] {
        xdotool({"mousemove", "--window", recorder, "20", "10", "click", "3"});
        QThread::msleep(500);
        xdotool({"key", "Down", "Down", "Right", "Return"});
        return waitUntil([&] { return !(prefs = visible("Preferences")).isEmpty(); }, 2000);
    })) << program.output().toStdString();
    xdotool({"windowfocus", "--sync", prefs});
    QThread::msleep(500);

    const auto after = [&](const char* key) {
        xdotool({"key", key});
        QThread::msleep(400);
        return shown(prefs);
    };
    const QByteArray first = shown(prefs);
    const QByteArray second = after("ctrl+Tab");
    EXPECT_NE(second, first);
    const QByteArray third = after("ctrl+Tab");
    EXPECT_NE(third, second);
    EXPECT_NE(third, first);
    EXPECT_EQ(after("ctrl+shift+Tab"), second);
    EXPECT_EQ(after("ctrl+Next"), third);
    EXPECT_EQ(after("ctrl+Prior"), second);
    EXPECT_EQ(after("ctrl+Prior"), first);
    const QByteArray last = after("ctrl+Prior");   // round to the fourth page
    EXPECT_NE(last, first);
    EXPECT_NE(last, second);
    EXPECT_NE(last, third);
    EXPECT_EQ(after("ctrl+Tab"), first);

    // With the window open the program waits without work.
    QThread::msleep(500);
    const qint64 before = zbtest::cpuTicks(program.pid());
    QThread::msleep(2000);
    ASSERT_GE(before, 0);
    EXPECT_LT(zbtest::cpuTicks(program.pid()) - before, sysconf(_SC_CLK_TCK) / 5);
}

}  // namespace
