// The real program with a tray host (Debian's trayer) on a real X display: its icon's menu
// plays, records and stops, the entry retitled each time; a click shows a hidden recorder.

#include "core/GlobalModule.h"
#include "platform/Shell.h"

#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QThread>

#include <csignal>

namespace {

using namespace xdisplay;

TEST(ProgramTray, TheIconsMenuPlaysRecordsAndStopsAndAClickShowsTheRecorder)
{
    ZB_REQUIRE(zbtest::needXvfb());
    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    ZB_REQUIRE(zbtest::needPulseAudio());
    ASSERT_FALSE(platform::Shell::FindProgram("trayer").isEmpty()) << "trayer is not installed";

    // The status item switched on in the settings.
    GlobalModule::InitializeGlobalVariables();
    GlobalModule::AppleMenuBar = 1;
    GlobalModule::PutPrefs();

    QProcess trayer;
    trayer.start("trayer", {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "100"});
    ASSERT_TRUE(trayer.waitForStarted());
    ASSERT_TRUE(waitUntil([&] { return !xdotool({"search", "--pid", QString::number(trayer.processId())}).isEmpty(); }));

    zbtest::Program p;
    onDisplay(p);
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.waitFor("startup", "LaunchRecord", 30000)) << p.output().toStdString();
    const QString pid = QString::number(p.pid());
    QString recorder, icon;
    ASSERT_TRUE(waitUntil([&] {
        for (const QString& w : xdotool({"search", "--onlyvisible", "--pid", pid}).split('\n', Qt::SkipEmptyParts)) {
            const QSize s = sizeOf(w);
            if (s.width() > 64) recorder = w;
            else if (s.width() > 0 && s.width() <= 64) icon = w;
        }
        return !recorder.isEmpty() && !icon.isEmpty();
    })) << p.output().toStdString();

    // Right-click the icon and take its n-th entry with the keyboard (separators are skipped).
    const auto choose = [&](int n) {
        xdotool({"mousemove", "--window", icon, "5", "5", "click", "3"});
        QThread::msleep(300);
        QStringList keys{"key"};
        for (int i = 0; i < n; ++i) keys << "Down";
        keys << "Return";
        xdotool(keys);
    };
    choose(1);
    EXPECT_TRUE(p.waitFor("tray", "Play")) << p.output().toStdString();
    EXPECT_TRUE(p.waitFor("sound", "Low"));   // nothing to play in an empty store
    choose(2);
    EXPECT_TRUE(p.waitFor("tray", "Next Recording"));
    choose(4);
    EXPECT_TRUE(p.waitFor("tray", "Start Recording"));
    QThread::msleep(800);
    choose(4);
    EXPECT_TRUE(p.waitFor("tray", "Stop Recording"));
    EXPECT_TRUE(p.waitFor("sound", "High"));   // the recording was stored
    EXPECT_EQ(count(p, "tray", "Start Recording"), 1);

    // Hidden by Hide Interface, shown by a click on the icon.
    EXPECT_TRUE(waitUntil([&] {
        xdotool({"windowfocus", "--sync", recorder});
        xdotool({"key", "ctrl+w"});
        return p.waitFor("menu", "FileCloseWindow", 300);
    }));
    EXPECT_TRUE(waitUntil([&] { return !xdotool({"search", "--onlyvisible", "--pid", pid}).contains(recorder); }));
    xdotool({"mousemove", "--window", icon, "5", "5", "click", "1"});
    EXPECT_TRUE(p.waitFor("tray", "click"));
    EXPECT_TRUE(waitUntil([&] { return xdotool({"search", "--onlyvisible", "--pid", pid}).contains(recorder); }));

    p.signal(SIGTERM);
    EXPECT_EQ(p.wait(), 0);
    trayer.terminate();
    trayer.waitForFinished(3000);
}

}  // namespace
