// The held-key set on a real X display of its own: keys pressed and let go with xdotool in
// windows of a second process of this test program, on the xcb platform. A press that ends
// in another window than it began must not stay held.

#include "platform/BevelButton.h"
#include "platform/CheckBox.h"
#include "platform/Keyboard.h"
#include "platform/PushButton.h"

#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QThread>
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

namespace {

// The child's window with one control of a kind, focused: it says "press" for every press
// of Space that reaches the program, and "action" each time the control acts.
class SpaceCounter : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        // A press is offered to each widget on its way up: counted once.
        if (e->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Space && k->timestamp() != mLast) {
            mLast = k->timestamp();
            say("press");
        }
        return false;
    }

private:
    quint64 mLast = 0;
};

// On a busy machine the framework marks few of a held key's repeats (3 of 36 were seen):
// here it marks none. Each marked event is handed on as the framework hands an unmarked one.
class Unmarker : public QObject {
protected:
    bool eventFilter(QObject* obj, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if (!k->isAutoRepeat()) return false;
        QKeyEvent copy(k->type(), k->key(), k->modifiers(), k->nativeScanCode(), k->nativeVirtualKey(),
                       k->nativeModifiers(), k->text(), false, k->count(), k->device());
        copy.setTimestamp(k->timestamp());
        QCoreApplication::sendEvent(obj, &copy);
        e->setAccepted(copy.isAccepted());
        return true;
    }
};

void runControl(const QString& kind)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("keys-control"));
    window.setGeometry(50, 50, 300, 120);
    platform::CheckBox check(&window, QStringLiteral("Do not ask again"));
    platform::BevelButton bevel(&window, QStringLiteral("Info"));
    platform::BevelButton toggle(&window, QStringLiteral("Loop"));
    toggle.SetToggle(true);
    platform::PushButton push(&window, QStringLiteral("Test"));
    QWidget* control = kind == QLatin1String("check")    ? static_cast<QWidget*>(&check)
                     : kind == QLatin1String("bevel")    ? static_cast<QWidget*>(&bevel)
                     : kind == QLatin1String("toggle")   ? static_cast<QWidget*>(&toggle)
                                                          : static_cast<QWidget*>(&push);
    for (QWidget* w : {static_cast<QWidget*>(&check), static_cast<QWidget*>(&bevel), static_cast<QWidget*>(&toggle),
                       static_cast<QWidget*>(&push)})
        w->setVisible(w == control);
    control->setGeometry(20, 20, 200, 30);
    control->setFocusPolicy(Qt::StrongFocus);
    const auto act = [] { say("action"); };
    check.Action = act;
    bevel.Action = act;
    toggle.Action = act;
    push.Action = act;
    SpaceCounter counter;
    qApp->installEventFilter(&counter);
    Unmarker unmarker;
    qApp->installEventFilter(&unmarker);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    control->setFocus(Qt::TabFocusReason);
    say("ready");
    QTest::qWait(60000);   // until the other side ends this process
}

class HeldSpaceOnX : public ::testing::TestWithParam<const char*> {};

// Held two seconds, with the display's own repeat (Space then reaches the program dozens of
// times, as releases and presses none of which the framework marked), Space acts on the
// focused control once.
TEST_P(HeldSpaceOnX, ActsOnTheControlOnce)
{
    if (inChild()) {
        runControl(qEnvironmentVariable("ZB_KEYS_X_CONTROL"));
        return;
    }
    ZB_REQUIRE(zbtest::needXvfb());
    xdisplay::PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZB_KEYS_X_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("ZB_KEYS_X_CONTROL"), QString::fromLatin1(GetParam()));
    xdisplay::Child child(QStringLiteral("*HeldSpaceOnX.ActsOnTheControlOnce*"), env);
    ASSERT_EQ(child.next(30000), "ready");
    Child::focus(QStringLiteral("keys-control"));
    QThread::msleep(300);
    QElapsedTimer held;
    held.start();
    xdisplay::xdotool({"keydown", "space"});
    QThread::msleep(2000);
    xdisplay::xdotool({"keyup", "space"});
    const qint64 heldMs = held.elapsed();
    int presses = 0, actions = 0;
    for (QString said = child.next(1500); !said.isEmpty(); said = child.next(1500)) {
        if (said == QLatin1String("press")) ++presses;
        else if (said == QLatin1String("action")) ++actions;
    }
    ASSERT_GE(presses, 5) << "the key did not repeat in " << heldMs << " ms";
    EXPECT_EQ(actions, 1) << presses << " presses in " << heldMs << " ms";
}

INSTANTIATE_TEST_SUITE_P(Controls, HeldSpaceOnX, ::testing::Values("check", "bevel", "toggle", "push"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
