// The tab panel's keys on a real X display of its own: keys typed with xdotool into a window
// of a second process of this test program, on the xcb platform, which says every page it
// shows. Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDown and Ctrl+PgUp turn the pages (round at the
// ends) wherever the window's focus is; the arrow keys move along a focused tab bar. From a
// control that has its own use for them (a pop-up, a slider, a spin box, a list, a field, a
// check box) they turn the page and leave the control's value as it was.

#include "platform/CheckBox.h"
#include "platform/EditField.h"
#include "platform/ListBox.h"
#include "platform/PopupMenu.h"
#include "platform/Slider.h"
#include "platform/TabPanel.h"

#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

constexpr const char* kChildFocus = "ZB_TABS_X_FOCUS";
constexpr const char* kChildControl = "ZB_TABS_X_CONTROL";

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

// The child: on the first page one control of each kind, at a value that every step key
// would change; the focus on the one asked for. After each page shown it says the page and
// the values, then shows the first page again with the focus back on that control.
void runControls(const QString& focused)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("tabs-controls"));
    window.setGeometry(50, 50, 416, 439);
    platform::TabPanel panel(&window, {"Interface", "Recording", "Voice Email", "Stickies"});
    panel.Place(11, 11, 396, 386);
    QWidget* page = panel.Page(0);
    platform::PopupMenu popup(page, {"Rodaz", "Plix", "ZA2", "Mono"});
    popup.Place(60, 50, 150, 24);
    popup.SetListIndexQuietly(1);
    platform::Slider slider(page, 0, 100, 50);
    slider.Place(60, 90, 170, 23);
    slider.SetPageStep(20);
    QSpinBox spin(page);
    spin.setRange(0, 100);
    spin.setValue(50);
    spin.move(60, 130);
    platform::CheckBox check(page, QStringLiteral("Check"));
    check.Place(60, 170, 150, 20);
    platform::ListBox list(page);
    list.Place(60, 200, 150, 100);
    for (int i = 0; i < 12; ++i) list.AddRow({QStringLiteral("row %1").arg(i)});
    list.SetListIndex(5);
    platform::EditField field(page);
    field.Place(60, 310, 150, 24);
    field.SetText(QStringLiteral("Channel 1"));
    field.SetSelection(3, 0);
    platform::EditField notes(page, platform::EditField::Kind::MultiLine);
    notes.Place(230, 50, 150, 80);
    notes.SetText(QStringLiteral("one\rtwo\rthree"));
    notes.SetSelection(5, 0);

    QWidget* target = focused == QLatin1String("popup")    ? static_cast<QWidget*>(&popup)
                      : focused == QLatin1String("slider") ? static_cast<QWidget*>(&slider)
                      : focused == QLatin1String("spin")   ? static_cast<QWidget*>(&spin)
                      : focused == QLatin1String("check")  ? static_cast<QWidget*>(&check)
                      : focused == QLatin1String("list")   ? static_cast<QWidget*>(&list)
                      : focused == QLatin1String("field")  ? field.Editor()
                                                            : notes.Editor();
    const auto values = [&] {
        return QStringLiteral("popup %1 slider %2 spin %3 check %4 list %5 field %6:%7 notes %8:%9")
            .arg(popup.ListIndex())
            .arg(slider.Value())
            .arg(spin.value())
            .arg(check.Value())
            .arg(list.ListIndex())
            .arg(field.Text())
            .arg(field.SelStart())
            .arg(notes.Text().replace(QLatin1Char('\n'), QLatin1Char('|')))
            .arg(notes.SelStart());
    };
    bool resetting = false;
    panel.Change = [&] {
        if (resetting) return;
        say(QStringLiteral("page %1 %2").arg(panel.Value()).arg(values()));
        QTimer::singleShot(0, &window, [&] {
            resetting = true;
            panel.SetValue(0);
            resetting = false;
            target->setFocus();
            say(QStringLiteral("again"));
        });
    };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    target->setFocus();
    say(QStringLiteral("ready ") + values());
    QTest::qWait(60000);   // until the other side ends this process
}

class ControlsOnX : public ::testing::TestWithParam<const char*> {};

TEST_P(ControlsOnX, PageKeysTurnThePageAndChangeNoValue)
{
    if (qEnvironmentVariableIsSet(kChildControl)) {
        runControls(qEnvironmentVariable(kChildControl));
        return;
    }
    ZB_REQUIRE(zbtest::needXvfb());
    xdisplay::PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    QProcessEnvironment env;
    env.insert(QString::fromLatin1(kChildControl), QString::fromLatin1(GetParam()));
    xdisplay::Child child(QStringLiteral("*ControlsOnX.PageKeysTurnThePageAndChangeNoValue*"), env);
    const QString ready = child.next(20000);
    ASSERT_TRUE(ready.startsWith("ready ")) << ready.toStdString();
    const QString values = ready.mid(6);
    const QString id =
        xdisplay::xdotool({"search", "--sync", "--onlyvisible", "--name", "tabs-controls"}).section('\n', 0, 0);
    ASSERT_FALSE(id.isEmpty());
    xdisplay::xdotool({"windowfocus", "--sync", id});
    const QList<QPair<QString, int>> keys{{"ctrl+Next", 1}, {"ctrl+Prior", 3}, {"ctrl+Tab", 1}, {"ctrl+shift+Tab", 3}};
    for (const auto& [key, page] : keys) {
        xdisplay::xdotool({"key", key});
        EXPECT_EQ(child.next(5000), QStringLiteral("page %1 %2").arg(page).arg(values)) << key.toStdString();
        EXPECT_EQ(child.next(5000), QStringLiteral("again"));
    }
    // Held, with the display's own repeat: every press turns a page, none reaches the control.
    xdisplay::xdotool({"keydown", "ctrl+Next"});
    QThread::msleep(1200);
    xdisplay::xdotool({"keyup", "ctrl+Next"});
    int turns = 0;
    for (QString said = child.next(1500); !said.isEmpty(); said = child.next(1500)) {
        if (said == QLatin1String("again")) continue;
        ++turns;
        EXPECT_EQ(said, QStringLiteral("page 1 %1").arg(values));
    }
    EXPECT_GE(turns, 2) << "the key did not repeat";
}

INSTANTIATE_TEST_SUITE_P(Focus, ControlsOnX,
                         ::testing::Values("popup", "slider", "spin", "check", "list", "field", "notes"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace

namespace {

constexpr const char* kChildTwoWindows = "ZB_TABS_X_TWO";

// Two windows with a panel each, as the preferences and the about window: a page key turns
// the page of the window that has the focus, and the other window's page stays.
TEST(TabPanelOnX, APageKeyTurnsThePageOfTheFocusedWindowOnly)
{
    if (qEnvironmentVariableIsSet(kChildTwoWindows)) {
        QWidget prefs, about;
        prefs.setWindowTitle(QStringLiteral("tabs-prefs"));
        prefs.setGeometry(50, 50, 416, 439);
        about.setWindowTitle(QStringLiteral("tabs-about"));
        about.setGeometry(500, 50, 416, 300);
        platform::TabPanel prefsPanel(&prefs, {"Interface", "Recording", "Voice Email", "Stickies"});
        prefsPanel.Place(11, 11, 396, 386);
        platform::TabPanel aboutPanel(&about, {"About", "Credits"});
        aboutPanel.Place(11, 11, 396, 250);
        QLineEdit field(aboutPanel.Page(0));
        field.setGeometry(60, 80, 200, 24);
        prefsPanel.Change = [&] { say(QStringLiteral("prefs page %1").arg(prefsPanel.Value())); };
        aboutPanel.Change = [&] { say(QStringLiteral("about page %1").arg(aboutPanel.Value())); };
        prefs.show();
        about.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&prefs));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
        field.setFocus();
        say(QStringLiteral("ready"));
        QTest::qWait(60000);   // until the other side ends this process
        return;
    }
    ZB_REQUIRE(zbtest::needXvfb());
    xdisplay::PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    QProcessEnvironment env;
    env.insert(QString::fromLatin1(kChildTwoWindows), QStringLiteral("1"));
    xdisplay::Child child(QStringLiteral("TabPanelOnX.APageKeyTurnsThePageOfTheFocusedWindowOnly"), env);
    ASSERT_EQ(child.next(20000), "ready");
    const auto focus = [](const char* title) {
        const QString id =
            xdisplay::xdotool({"search", "--sync", "--onlyvisible", "--name", QLatin1String(title)}).section('\n', 0, 0);
        ASSERT_FALSE(id.isEmpty()) << title;
        xdisplay::xdotool({"windowfocus", "--sync", id});
        QThread::msleep(300);
    };
    focus("tabs-about");
    xdisplay::xdotool({"key", "ctrl+Next"});
    EXPECT_EQ(child.next(5000), "about page 1");
    EXPECT_EQ(child.next(1500), "") << "the other window's page turned too";
    focus("tabs-prefs");
    xdisplay::xdotool({"key", "ctrl+Next"});
    EXPECT_EQ(child.next(5000), "prefs page 1");
    EXPECT_EQ(child.next(1500), "") << "the other window's page turned too";
}

}  // namespace
