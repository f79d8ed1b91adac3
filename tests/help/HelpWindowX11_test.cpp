// The help window on a real X display of its own: a Control key held down with xdotool turns
// the texts blue, and letting it go brings the plain ones back. The window runs in a second
// process of this test program, on the xcb platform; this process holds and releases the key
// and looks at the screen.

#include "help/ZembroltHelpWindow.h"

#include "platform/Windows.h"
#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

bool inChild() { return qEnvironmentVariableIsSet("ZB_HELP_X_CHILD"); }

void say(const char* what)
{
    std::printf("%s\n", what);
    std::fflush(stdout);
}

// Pixels of a clear blue, as the Control texts are drawn.
int bluePixels(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c(img.pixel(x, y));
            n += c.blue() > 200 && c.red() < 80 && c.green() < 80 ? 1 : 0;
        }
    return n;
}

QImage screen(const QString& folder, int n)
{
    const QString file = folder + QStringLiteral("/screen%1.png").arg(n);
    zbtest::run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file}, nullptr, 20000);
    // A copy for a person to look at, when asked for.
    const QString keep = qEnvironmentVariable("ZB_SCREENSHOT_DIR");
    if (!keep.isEmpty()) QFile::copy(file, keep + QStringLiteral("/help-x11-%1.png").arg(n));
    return QImage(file);
}

TEST(ZembroltHelpOnX, AHeldControlKeyShowsTheBlueTextsAndReleasingItThePlainOnes)
{
    if (inChild()) {
        platform::Windows::OverrideScreen(QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768));
        ZembroltHelpWindow& w = ZembroltHelpWindow::Instance();
        w.TabPanel1.SetValue(1);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QTest::qWait(300);   // painted before the first look
        say("open");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.RSMText1.Visible(); }, 20000));
        QTest::qWait(300);
        say("control");
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.RSMText1.Visible(); }, 20000));
        QTest::qWait(300);
        say("plain");
        QTest::qWait(10000);   // until the other side has looked and ends this process
        return;
    }

    ZB_REQUIRE(zbtest::needXvfb());
    xdisplay::PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    QTemporaryDir folder;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZB_HELP_X_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display.name());
    child.setProcessEnvironment(env);
    child.start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")),
                {QStringLiteral("--gtest_filter=ZembroltHelpOnX.AHeldControlKeyShowsTheBlueTextsAndReleasingItThePlainOnes")});
    ASSERT_TRUE(child.waitForStarted(5000));
    QByteArray out;
    auto waitSaid = [&](const char* what) {
        return xdisplay::waitUntil(
            [&] {
                child.waitForReadyRead(50);
                out += child.readAllStandardOutput();
                return out.contains(QByteArray(what) + '\n') || child.state() != QProcess::Running;
            },
            30000) &&
               out.contains(QByteArray(what) + '\n');
    };

    ASSERT_TRUE(waitSaid("open")) << out.toStdString();
    const int plainBlue = bluePixels(screen(folder.path(), 1));
    EXPECT_GT(plainBlue, 0) << "the blue note under the pages";
    xdisplay::xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl")});
    const bool swapped = waitSaid("control");
    const int controlBlue = bluePixels(screen(folder.path(), 2));
    xdisplay::xdotool({QStringLiteral("keyup"), QStringLiteral("ctrl")});
    ASSERT_TRUE(swapped) << out.toStdString();
    EXPECT_GT(controlBlue, plainBlue * 3) << "the Control texts, heading and key legend are blue";
    ASSERT_TRUE(waitSaid("plain")) << out.toStdString();
    EXPECT_EQ(bluePixels(screen(folder.path(), 3)), plainBlue) << "the blue ones all left";
    child.kill();
    child.waitForFinished(5000);
}

}  // namespace
