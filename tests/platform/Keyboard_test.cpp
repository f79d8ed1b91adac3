// Telling a key's repeat from its press when the framework did not mark it: X11 sends a held
// key's repeat as a release and a press at one instant.

#include "platform/Keyboard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <memory>

namespace {

std::unique_ptr<QKeyEvent> key(QEvent::Type type, int qtKey, quint32 scanCode, quint64 time, bool autoRepeat = false)
{
    auto e = std::make_unique<QKeyEvent>(type, qtKey, Qt::NoModifier, scanCode, 0, 0, QString(), autoRepeat);
    e->setTimestamp(time);
    return e;
}

TEST(Keyboard, AReleaseAndAPressOfOneKeyAtOneInstantAreARepeat)
{
    platform::Keyboard::TrackHeldKeys();
    QWidget window;
    struct Case {
        const char* what;
        int pressKey;
        quint32 pressScan;
        quint64 pressTime;
        bool repeat;
    };
    const Case cases[] = {
        {"the same key at the release's instant", Qt::Key_Return, 36, 1000, true},
        {"the same key a moment later: pressed again", Qt::Key_Return, 36, 1090, false},
        {"another key at that instant", Qt::Key_Space, 65, 1000, false},
        {"a press without a native code, the same Qt key", Qt::Key_Return, 0, 1000, true},
    };
    for (const Case& c : cases) {
        const auto release = key(QEvent::KeyRelease, Qt::Key_Return, 36, 1000);
        QApplication::sendEvent(&window, release.get());
        EXPECT_EQ(platform::Keyboard::IsAutoRepeat(*key(QEvent::KeyPress, c.pressKey, c.pressScan, c.pressTime)), c.repeat)
            << c.what;
    }
    // What the framework marked stays marked.
    EXPECT_TRUE(platform::Keyboard::IsAutoRepeat(*key(QEvent::KeyPress, Qt::Key_A, 38, 5000, true)));
}

}  // namespace
