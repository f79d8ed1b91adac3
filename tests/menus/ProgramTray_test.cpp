// The real program with a tray host (Debian's trayer) on a real X display: its icon's menu
// plays, records and stops, the entry retitled each time; a click shows a hidden recorder.

#include "core/GlobalModule.h"
#include "platform/Shell.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <csignal>

namespace {

QString xdotool(const QStringList& args)
{
    QString out;
    const int rc = zbtest::run(QStringLiteral("xdotool"), args, &out, 10000);
    return rc == 0 ? out.trimmed() : QString();
}

bool waitUntil(const std::function<bool()>& done, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QThread::msleep(50);
    return done();
}

QSize sizeOf(const QString& window)
{
    const auto m = QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)")).match(xdotool({"getwindowgeometry", window}));
    return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
}

int count(const zbtest::Program& p, const QString& kind, const QString& field)
{
    int n = 0;
    for (const auto& l : p.trace()) n += l.kind == kind && l.fields.value(0) == field ? 1 : 0;
    return n;
}

TEST(ProgramTray, TheIconsMenuPlaysRecordsAndStopsAndAClickShowsTheRecorder)
{
    ZB_REQUIRE(zbtest::needXvfb());
    ZB_REQUIRE(zbtest::needPulseAudio());
    ASSERT_FALSE(platform::Shell::FindProgram("trayer").isEmpty()) << "trayer is not installed";
    const QString display = qEnvironmentVariable("ZB_TEST_DISPLAY");
    qputenv("DISPLAY", display.toLocal8Bit());

    // The status item switched on in the settings.
    GlobalModule::InitializeGlobalVariables();
    GlobalModule::AppleMenuBar = 1;
    GlobalModule::PutPrefs();

    QProcess trayer;
    trayer.start("trayer", {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "100"});
    ASSERT_TRUE(trayer.waitForStarted());
    ASSERT_TRUE(waitUntil([&] { return !xdotool({"search", "--pid", QString::number(trayer.processId())}).isEmpty(); }));

    zbtest::Program p;
    p.env().insert("QT_QPA_PLATFORM", "xcb");
    p.env().insert("DISPLAY", display);
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.waitFor("startup", "LaunchRecord", 30000)) << p.output().toStdString();
    const QString pid = QString::number(p.pid());
    QString recorder, icon;
    ASSERT_TRUE(waitUntil([&] {
        for (const QString& w : xdotool({"search", "--onlyvisible", "--pid", pid}).split('\n', Qt::SkipEmptyParts)) {
            const QSize s = sizeOf(w);
            if (s == QSize(260, 120)) recorder = w;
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
