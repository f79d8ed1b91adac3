// The tab panel's keys on a real X display of its own: keys typed with xdotool into a window
// of a second process of this test program, on the xcb platform, which says every page it
// shows. Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDown and Ctrl+PgUp turn the pages (round at the
// ends) wherever the window's focus is; the arrow keys move along a focused tab bar.

#include "platform/TabPanel.h"

#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QWidget>

#include <cstdio>

namespace {

constexpr const char* kChildFocus = "ZB_TABS_X_FOCUS";

void say(const QString& what)
{
    std::printf("@@ %s\n", qPrintable(what));
    std::fflush(stdout);
}

// The child: a window with a four-page panel, a field on its first page and a button under
// it, the focus where the parent asked; it says each page shown, until it is ended.
void runWindow(const QString& focus)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("tabs-window"));
    window.setGeometry(50, 50, 416, 439);
    platform::TabPanel panel(&window, {"Interface", "Recording", "Voice Email", "Stickies"});
    panel.Place(11, 11, 396, 386);
    QLineEdit field(panel.Page(0));
    field.setGeometry(60, 80, 200, 24);
    QPushButton ok(QStringLiteral("OK"), &window);
    ok.setGeometry(320, 402, 80, 28);
    panel.Change = [&] { say(QStringLiteral("page %1").arg(panel.Value())); };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    if (focus == QLatin1String("field")) field.setFocus();
    else if (focus == QLatin1String("button")) ok.setFocus();
    else panel.findChild<QTabBar*>()->setFocus();
    say(QStringLiteral("ready"));
    QTest::qWait(60000);   // until the other side ends this process
}

class Child : public xdisplay::Child {
public:
    Child(const char* test, const QString& focus)
        : xdisplay::Child(QStringLiteral("*TabPanelOnX.") + QLatin1String(test) + QStringLiteral("*"), environment(focus))
    {
    }
    QString next(int ms = 5000) { return xdisplay::Child::next(ms); }

private:
    static QProcessEnvironment environment(const QString& focus)
    {
        QProcessEnvironment env;
        env.insert(QString::fromLatin1(kChildFocus), focus);
        return env;
    }
};

struct KeysCase {
    const char* name;
    const char* focus;   // "field" (on the first page), "button" (under the panel), "bar"
    QList<QPair<QString, int>> keys;   // xdotool key, the page it shows
};

void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

class TabPanelOnX : public ::testing::TestWithParam<KeysCase> {};

const QList<QPair<QString, int>> kControlKeys{{"ctrl+Tab", 1},   {"ctrl+Tab", 2},    {"ctrl+shift+Tab", 1},
                                              {"ctrl+Next", 2},  {"ctrl+Prior", 1},  {"ctrl+Prior", 0},
                                              {"ctrl+Prior", 3}, {"ctrl+Tab", 0},    {"ctrl+shift+Tab", 3},
                                              {"ctrl+Next", 0}};

TEST_P(TabPanelOnX, KeysTurnThePages)
{
    if (qEnvironmentVariableIsSet(kChildFocus)) {
        runWindow(qEnvironmentVariable(kChildFocus));
        return;
    }
    ZB_REQUIRE(zbtest::needXvfb());
    xdisplay::PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    const KeysCase& c = GetParam();
    Child child("KeysTurnThePages", QString::fromLatin1(c.focus));
    ASSERT_EQ(child.next(20000), "ready");
    const QString id =
        xdisplay::xdotool({"search", "--sync", "--onlyvisible", "--name", "tabs-window"}).section('\n', 0, 0);
    ASSERT_FALSE(id.isEmpty());
    xdisplay::xdotool({"windowfocus", "--sync", id});
    for (const auto& [key, page] : c.keys) {
        xdisplay::xdotool({"key", key});
        EXPECT_EQ(child.next(), QStringLiteral("page %1").arg(page)) << key.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Focus, TabPanelOnX,
                         ::testing::Values(KeysCase{"OnAFieldOfAPage", "field", kControlKeys},
                                           KeysCase{"OnAButtonUnderThePanel", "button", kControlKeys},
                                           KeysCase{"OnTheTabBar", "bar",
                                                    {{"Right", 1}, {"Right", 2}, {"Left", 1}, {"ctrl+Tab", 2}}}),
                         [](const ::testing::TestParamInfo<KeysCase>& info) { return std::string(info.param.name); });

}  // namespace
