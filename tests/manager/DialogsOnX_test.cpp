// The title prompt on a real X display of its own, in a second process of this test program,
// typed into with real keys: Escape presses nothing there and keeps the title typed.

#include "manager/NameItWindow.h"

#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QTimer>

#include <cstdio>

namespace {

bool inChild() { return qEnvironmentVariableIsSet("ZB_DIALOGS_X_CHILD"); }

void say(const QString& what)
{
    std::printf("@@ %s\n", qPrintable(what));
    std::fflush(stdout);
}

TEST(DialogsOnX, EscapeInTheTitlePromptPressesNothing)
{
    if (inChild()) {
        // From inside the prompt's own loop, once it shows.
        QTimer::singleShot(0, [] { say(QStringLiteral("prompt")); });
        say(QStringLiteral("title:") + NameItWindow::Ask());
        return;
    }
    ZB_REQUIRE(zbtest::needXvfb());
    xdisplay::PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZB_DIALOGS_X_CHILD"), QStringLiteral("1"));
    xdisplay::Child child(QStringLiteral("DialogsOnX.EscapeInTheTitlePromptPressesNothing"), env);
    ASSERT_EQ(child.next(30000), "prompt");
    // The prompt takes the keys as it opens (308 x 113, its field focused).
    ASSERT_TRUE(xdisplay::waitUntil([] {
        const QString focus = xdisplay::xdotool({"getwindowfocus"});
        return !focus.isEmpty() && xdisplay::sizeOf(focus) == QSize(308, 113);
    }));
    xdisplay::xdotool({"type", "--delay", "40", "Song"});
    xdisplay::xdotool({"key", "Escape"});
    ASSERT_EQ(child.next(700), "") << "Escape closed the prompt";
    xdisplay::xdotool({"key", "Return"});
    EXPECT_EQ(child.next(10000), "title:Song");
}

}  // namespace
