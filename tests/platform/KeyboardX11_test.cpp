// The held-key set on a real X display of its own: keys pressed and let go with xdotool in
// windows of a second process of this test program, on the xcb platform. A press that ends
// in another window than it began must not stay held.

#include "platform/Keyboard.h"

#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace {

bool inChild() { return qEnvironmentVariableIsSet("ZB_KEYS_X_CHILD"); }

void say(const char* what)
{
    std::printf("@@ %s\n", what);
    std::fflush(stdout);
}

bool active(QWidget& w) { return QGuiApplication::focusWindow() == w.windowHandle(); }

// The child's two windows: a recorder and a dialog over it.
struct Windows {
    QWidget recorder;
    QDialog dialog{&recorder};
    Windows()
    {
        platform::Keyboard::TrackHeldKeys();
        recorder.setWindowTitle(QStringLiteral("keys-recorder"));
        recorder.setGeometry(50, 50, 200, 120);
        dialog.setWindowTitle(QStringLiteral("keys-dialog"));
        dialog.setGeometry(300, 50, 200, 120);
        recorder.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&recorder));
    }
};

// Runs the named test of this program in a child on the private display.
class Child : public xdisplay::Child {
public:
    explicit Child(const char* test)
        : xdisplay::Child(QStringLiteral("KeyboardOnX.") + QLatin1String(test), childEnvironment())
    {
    }
    QString next() { return xdisplay::Child::next(30000); }
    // Gives the keyboard focus to our window of that title, as a click on it would.
    static void focus(const QString& title)
    {
        const QString id = xdisplay::xdotool({"search", "--sync", "--onlyvisible", "--name", title}).section('\n', 0, 0);
        ASSERT_FALSE(id.isEmpty()) << title.toStdString();
        xdisplay::xdotool({"windowfocus", "--sync", id});
    }

private:
    static QProcessEnvironment childEnvironment()
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("ZB_KEYS_X_CHILD"), QStringLiteral("1"));
        return env;
    }
};

// Return pressed in a dialog closes it at once, as a default button does, and the recorder
// under it takes the focus; the key is let go only after that, in the recorder. By then
// the recorder must not see Return held, whatever becomes of the release.
TEST(KeyboardOnX, AKeyPressedInADialogThatClosedIsNotHeldInTheRecorder)
{
    if (inChild()) {
        Windows w;
        QObject::connect(&w.dialog, &QDialog::finished, &w.recorder, [&] { w.recorder.activateWindow(); });
        w.dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.dialog));
        say("dialog");
        ASSERT_TRUE(QTest::qWaitFor([&] { return active(w.dialog); }, 20000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return platform::Keyboard::KeyHeld(Qt::Key_Return); }, 20000));
        w.dialog.accept();   // closed by the press
        ASSERT_TRUE(QTest::qWaitFor([&] { return active(w.recorder); }, 20000));
        say(platform::Keyboard::KeyHeld(Qt::Key_Return) ? "held in the recorder" : "not held in the recorder");
        QTest::qWait(20000);   // until the other side ends this process
        return;
    }
    ZB_REQUIRE(zbtest::needXvfb());
    xdisplay::PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    Child child("AKeyPressedInADialogThatClosedIsNotHeldInTheRecorder");
    ASSERT_EQ(child.next(), "dialog");
    Child::focus(QStringLiteral("keys-dialog"));
    xdisplay::xdotool({"keydown", "Return"});
    const QString said = child.next();
    xdisplay::xdotool({"keyup", "Return"});
    EXPECT_EQ(said, "not held in the recorder");
}

// A key whose press hides its window (Ctrl+W hides the recorder) is let go where none of
// ours sees it. When the window comes back before the application has noticed that it lost
// the focus (a second launch shows it again), the key must not be held there.
TEST(KeyboardOnX, AKeyThatHidItsWindowIsNotHeldWhenTheWindowComesBack)
{
    if (inChild()) {
        Windows w;
        say("recorder");
        ASSERT_TRUE(QTest::qWaitFor([&] { return active(w.recorder); }, 20000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return platform::Keyboard::KeyHeld(Qt::Key_W); }, 20000));
        w.recorder.hide();
        QCoreApplication::processEvents();
        w.recorder.show();
        QCoreApplication::processEvents();
        say(platform::Keyboard::KeyHeld(Qt::Key_W) ? "held after the window came back"
                                                    : "not held after the window came back");
        QTest::qWait(20000);
        return;
    }
    ZB_REQUIRE(zbtest::needXvfb());
    xdisplay::PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    Child child("AKeyThatHidItsWindowIsNotHeldWhenTheWindowComesBack");
    ASSERT_EQ(child.next(), "recorder");
    Child::focus(QStringLiteral("keys-recorder"));
    xdisplay::xdotool({"keydown", "w"});
    const QString said = child.next();
    xdisplay::xdotool({"keyup", "w"});
    EXPECT_EQ(said, "not held after the window came back");
}

}  // namespace
