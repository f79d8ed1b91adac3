// The real program's Preferences window on an X display of its own, opened from the
// recorder's menus and driven with xdotool: Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDown and
// Ctrl+PgUp turn its four pages, round at the ends, and the program then waits idle. The
// same keys from a pop-up, the slider, a check box or a field of the window turn the page and
// change no setting.

#include "PreferencesFixture.h"

#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <cstdio>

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

    // Starts the program and opens its Preferences from the recorder's menus (`prefs`).
    void openPreferences()
    {
        onDisplay(program);
        ASSERT_TRUE(program.start());
        ASSERT_TRUE(program.waitFor("startup", "LaunchRecord", 30000)) << program.output().toStdString();
        QString recorder;
        ASSERT_TRUE(waitUntil([&] { return !(recorder = visible("Zembrolt")).isEmpty(); }));
        // A right click on the recorder's background: the menus; Edit, into it: Preferences is
        // its only item that can be chosen now.
        ASSERT_TRUE(waitUntil([&] {
            xdotool({"mousemove", "--window", recorder, "20", "10", "click", "3"});
            QThread::msleep(500);
            xdotool({"key", "Down", "Down", "Right", "Return"});
            return waitUntil([&] { return !(prefs = visible("Preferences")).isEmpty(); }, 2000);
        })) << program.output().toStdString();
        xdotool({"windowfocus", "--sync", prefs});
        QThread::msleep(500);
    }

    PrivateDisplay display;
    zbtest::Program program;
    QString prefs;
};

TEST_F(PreferencesOnX, TheControlKeysTurnThePagesRound)
{
    openPreferences();
    ASSERT_FALSE(prefs.isEmpty());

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

// The Interface pop-up focused by a click (its list closed again with Escape): Ctrl+PgDown
// turns the page and the interface stays as it was, so after Cancel the quit stores the
// interface of the start.
TEST_F(PreferencesOnX, PageDownOnTheInterfacePopUpKeepsTheInterface)
{
    openPreferences();
    ASSERT_FALSE(prefs.isEmpty());
    const QByteArray first = shown(prefs);
    xdotool({"mousemove", "--window", prefs, "263", "85", "click", "1"});   // the pop-up's middle
    QThread::msleep(600);
    xdotool({"key", "Escape"});
    QThread::msleep(400);
    ASSERT_FALSE(visible("Preferences").isEmpty()) << "Escape closed the window, not the list";
    xdotool({"key", "ctrl+Next"});
    QThread::msleep(400);
    EXPECT_NE(shown(prefs), first);
    xdotool({"mousemove", "--window", prefs, "274", "419", "click", "1"});   // Cancel
    ASSERT_TRUE(waitUntil([&] { return visible("Preferences").isEmpty(); })) << program.output().toStdString();
    program.signal(SIGTERM);
    ASSERT_EQ(program.wait(20000), 0) << program.output().toStdString();
    QFile f(zbtest::home() + QStringLiteral("/.config/ZB Prefs"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()).section(QLatin1Char('\t'), 0, 0), QStringLiteral("ZA2"));
}

// ---- The page keys from each kind of control

constexpr const char* kChildControl = "ZB_PREFS_X_CONTROL";

struct FocusCase {
    const char* name;
    int page;
};
void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }

class PreferencesPageKeysOnX : public zbtest::PreferencesTest, public ::testing::WithParamInterface<FocusCase> {
protected:
    void say(const QString& what)
    {
        std::printf("@@ %s\n", qPrintable(what));
        std::fflush(stdout);
    }
    QWidget* control(PreferencesWindow& w, const QString& name)
    {
        if (name == QLatin1String("InterfaceMenu")) return &w.InterfaceMenu;
        if (name == QLatin1String("BeepVolumeSlider")) return &w.BeepVolumeSlider;
        if (name == QLatin1String("WindowPeekOn")) return &w.WindowPeekOn;
        if (name == QLatin1String("ChannelField")) return w.ChannelField(3).Editor();
        if (name == QLatin1String("RecordingFormatPopup")) return &w.RecordingFormatPopup;
        if (name == QLatin1String("eMailClientPopUp")) return &w.eMailClientPopUp;
        if (name == QLatin1String("FontSizePopUp")) return &w.FontSizePopUp;
        return &w.ColorPopUp;
    }
    // Every control the keys could step, the settings they act on at once, the reloads and
    // sounds those set off.
    QString values(PreferencesWindow& w)
    {
        return QStringLiteral("interface %1 %2 volume %3 peek %4 channel %5:%6 format %7 client %8 font %9 size %10 "
                              "colour %11 reloads %12 sounds %13")
            .arg(w.InterfaceMenu.ListIndex())
            .arg(GlobalModule::PreferredInterFace)
            .arg(w.BeepVolumeSlider.Value())
            .arg(w.WindowPeekOn.Value())
            .arg(w.ChannelField(3).Text())
            .arg(w.ChannelField(3).SelStart())
            .arg(w.RecordingFormatPopup.ListIndex())
            .arg(w.eMailClientPopUp.ListIndex())
            .arg(w.FontPopUp.ListIndex())
            .arg(w.FontSizePopUp.ListIndex())
            .arg(w.ColorPopUp.ListIndex())
            .arg(calls["LoadPreferredInterface"])
            .arg(soundsPlayed().size());
    }
    // The window with the focus on one control; after each page it shows it says the page
    // and the values, then goes back to the control's page with the focus on it.
    void runWindow(const QString& name, int home)
    {
        PreferencesWindow& w = open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.PrefsPanel.SetValue(home);
        QWidget* target = control(w, name);
        w.activateWindow();
        target->setFocus();
        QTest::qWait(200);
        say(QStringLiteral("ready ") + values(w));
        QTimer pages;
        QObject::connect(&pages, &QTimer::timeout, &w, [&] {
            if (w.PrefsPanel.Value() == home) return;
            say(QStringLiteral("page %1 %2").arg(w.PrefsPanel.Value()).arg(values(w)));
            w.PrefsPanel.SetValue(home);
            target->setFocus();
            say(QStringLiteral("again"));
        });
        pages.start(20);
        QTest::qWait(60000);   // until the other side ends this process
    }
};

TEST_P(PreferencesPageKeysOnX, TurnThePageAndChangeNoSetting)
{
    const FocusCase& c = GetParam();
    if (qEnvironmentVariableIsSet(kChildControl)) {
        runWindow(QString::fromLatin1(c.name), c.page);
        return;
    }
    ZB_REQUIRE(zbtest::needXvfb());
    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    QProcessEnvironment env;
    env.insert(QString::fromLatin1(kChildControl), QStringLiteral("1"));
    Child child(QStringLiteral("*PreferencesPageKeysOnX.TurnThePageAndChangeNoSetting/") + QLatin1String(c.name), env);
    const QString ready = child.next(30000);
    ASSERT_TRUE(ready.startsWith("ready ")) << ready.toStdString();
    const QString values = ready.mid(6);
    const QString id = xdotool({"search", "--sync", "--onlyvisible", "--name", "Preferences"}).section('\n', 0, 0);
    ASSERT_FALSE(id.isEmpty());
    xdotool({"windowfocus", "--sync", id});
    const QList<QPair<QString, int>> keys{{"ctrl+Next", 1}, {"ctrl+Prior", -1}, {"ctrl+Tab", 1}, {"ctrl+shift+Tab", -1}};
    for (const auto& [key, step] : keys) {
        xdotool({"key", key});
        EXPECT_EQ(child.next(5000), QStringLiteral("page %1 %2").arg((c.page + step + 4) % 4).arg(values)) << key.toStdString();
        EXPECT_EQ(child.next(5000), QStringLiteral("again")) << key.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Focus, PreferencesPageKeysOnX,
                         ::testing::Values(FocusCase{"InterfaceMenu", 0}, FocusCase{"BeepVolumeSlider", 0},
                                           FocusCase{"WindowPeekOn", 0}, FocusCase{"ChannelField", 1},
                                           FocusCase{"RecordingFormatPopup", 1}, FocusCase{"eMailClientPopUp", 2},
                                           FocusCase{"FontSizePopUp", 3}, FocusCase{"ColorPopUp", 3}),
                         [](const ::testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

}  // namespace
