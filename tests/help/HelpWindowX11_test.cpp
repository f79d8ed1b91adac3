// The help window on a real X display of its own: a Control key held down with xdotool turns
// the texts blue, and letting it go brings the plain ones back. The window runs in a second
// process of this test program, on the xcb platform; this process holds and releases the key
// and looks at the screen. Ctrl+Tab, shorter than a tick of the Control poll, leaves no blue
// heading nor blue key legend behind once it is up.

#include "help/ZembroltHelpWindow.h"

#include "platform/Windows.h"
#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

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

// Pixels of a clear blue inside a rectangle of the window at `origin` on the screen.
int bluePixelsIn(const QImage& screen, const QPoint& origin, const QRect& inWindow)
{
    return bluePixels(screen.copy(inWindow.translated(origin)));
}

TEST(ZembroltHelpOnX, ThePageKeysLeaveNoBlueHeadingOnceControlIsUp)
{
    if (inChild()) {
        platform::Windows::OverrideScreen(QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768));
        ZembroltHelpWindow& w = ZembroltHelpWindow::Instance();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QTest::qWait(300);
        const QPoint at = w.mapToGlobal(QPoint(0, 0));
        std::printf("open %d %d\n", at.x(), at.y());
        std::fflush(stdout);
        int page = w.TabPanel1.Value();
        QTimer pages;
        QObject::connect(&pages, &QTimer::timeout, &w, [&] {
            if (w.TabPanel1.Value() == page) return;
            page = w.TabPanel1.Value();
            std::printf("page %d\n", page);
            std::fflush(stdout);
        });
        pages.start(20);
        QTest::qWait(60000);   // until the other side ends this process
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
                {QStringLiteral("--gtest_filter=ZembroltHelpOnX.ThePageKeysLeaveNoBlueHeadingOnceControlIsUp")});
    ASSERT_TRUE(child.waitForStarted(5000));
    QByteArray out;
    auto waitSaid = [&](const QByteArray& what) {
        return xdisplay::waitUntil(
            [&] {
                child.waitForReadyRead(50);
                out += child.readAllStandardOutput();
                return out.contains(what) || child.state() != QProcess::Running;
            },
            30000) &&
               out.contains(what);
    };
    ASSERT_TRUE(waitSaid("open ")) << out.toStdString();
    ASSERT_TRUE(waitSaid("\n")) << out.toStdString();
    const QList<QByteArray> open = out.mid(out.indexOf("open ")).split('\n').first().split(' ');
    const QPoint origin(open.value(1).toInt(), open.value(2).toInt());
    const QString id = xdisplay::xdotool({"search", "--sync", "--onlyvisible", "--name", "Zembrolt Help"}).section('\n', 0, 0);
    ASSERT_FALSE(id.isEmpty());
    xdisplay::xdotool({"windowfocus", "--sync", id});

    const QRect heading(276, 110, 340, 22);   // "Control Key or Option Key + Button or Key"
    const QRect legend(131, 283, 32, 34);     // the B/T key cap of the Playing page
    int shot = 0;
    // Control held as a hand holds it while pressing the other key, well under a tick.
    struct Press {
        QString held, key;
        int page;
    };
    for (const auto& [held, key, page] : QList<Press>{{"ctrl", "Tab", 1},
                                                      {"ctrl", "Tab", 2},
                                                      {"ctrl+shift", "Tab", 1},
                                                      {"ctrl+shift", "Tab", 0},
                                                      {"ctrl", "Next", 1}}) {
        xdisplay::xdotool({"keydown", held});
        xdisplay::xdotool({"key", key});
        QThread::msleep(40);
        xdisplay::xdotool({"keyup", held});
        ASSERT_TRUE(waitSaid(QByteArray("page ") + QByteArray::number(page) + '\n')) << held.toStdString() << "+" << key.toStdString();
        out.clear();
        QImage img;
        const bool gone = xdisplay::waitUntil(
            [&] {
                img = screen(folder.path(), 10 + shot++);
                return bluePixelsIn(img, origin, heading) == 0 && bluePixelsIn(img, origin, legend) == 0;
            },
            3000);
        EXPECT_TRUE(gone) << held.toStdString() << "+" << key.toStdString() << ": heading " << bluePixelsIn(img, origin, heading) << ", legend "
                          << bluePixelsIn(img, origin, legend) << " blue pixels";
    }
    child.kill();
    child.waitForFinished(5000);
}

}  // namespace
