// The real program on a real X display: its shortcuts act in the recorder, a disabled
// item's shortcut does nothing, plain keys reach the recorder, and a second launch shows a
// hidden recorder.

#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <QThread>


namespace {

using namespace xdisplay;

TEST(ProgramMenus, ShortcutsActInTheRecorderAndASecondLaunchShowsItAgain)
{
    ZB_REQUIRE(zbtest::needXvfb());
    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    zbtest::Program first;
    onDisplay(first);
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(first.waitFor("startup", "LaunchRecord", 30000)) << first.output().toStdString();
    const QString pid = QString::number(first.pid());
    QString window;
    ASSERT_TRUE(waitUntil([&] {
        window = xdotool({"search", "--onlyvisible", "--pid", pid, "--name", "Zembrolt"}).section('\n', 0, 0);
        return !window.isEmpty();
    })) << first.output().toStdString();
    // The window takes the focus once it is ready for it; until then keys go nowhere.
    EXPECT_TRUE(waitUntil([&] {
        xdotool({"windowfocus", "--sync", window});
        xdotool({"key", "ctrl+comma"});
        return first.waitFor("menu", "ControlsContinuousPlay", 300);
    })) << first.output().toStdString();
    // With an empty store Play Fast and Pause are disabled: their shortcuts do nothing.
    // Space is the recorder's own key: with no message it sounds Low.
    xdotool({"key", "ctrl+shift+f", "ctrl+alt+p", "space"});
    EXPECT_TRUE(first.waitFor("sound", "Low"));
    EXPECT_EQ(count(first, "menu", "ControlsPause"), 0);
    EXPECT_EQ(count(first, "menu", "ToolsPlayFast"), 0);
    // Return is the recorder's too: it starts a recording, and again stops and stores it.
    xdotool({"key", "Return"});
    QThread::msleep(800);
    xdotool({"key", "Return"});
    EXPECT_TRUE(first.waitFor("sound", "High"));

    // Ctrl+W is the menu's Hide Interface, not a key of the recorder.
    xdotool({"key", "ctrl+w"});
    EXPECT_TRUE(first.waitFor("menu", "FileCloseWindow"));
    EXPECT_TRUE(waitUntil([&] { return xdotool({"search", "--onlyvisible", "--pid", pid, "--name", "Zembrolt"}).isEmpty(); }));

    zbtest::Program second;
    onDisplay(second);
    ASSERT_TRUE(second.start());
    EXPECT_EQ(second.wait(30000), 0) << second.output().toStdString();
    EXPECT_TRUE(waitUntil([&] { return !xdotool({"search", "--onlyvisible", "--pid", pid, "--name", "Zembrolt"}).isEmpty(); }))
        << first.output().toStdString();

    // Ctrl+Q is the menu's quit: the ordinary quit sequence.
    EXPECT_TRUE(waitUntil(
        [&] {
            xdotool({"windowfocus", "--sync", window});
            xdotool({"key", "ctrl+q"});
            return first.waitFor("quit", "PutPrefs", 300);
        },
        30000))
        << first.output().toStdString();
    EXPECT_EQ(first.wait(), 0) << first.output().toStdString();
}

}  // namespace
