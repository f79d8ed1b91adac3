#include "platform/EditField.h"
#include "platform/PushButton.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

using platform::PushButton;

namespace {

struct Dialog {
    QWidget window;
    platform::EditField field{&window};
    PushButton ok{&window, "OK"};
    PushButton cancel{&window, "Cancel"};
    int oks = 0;
    int cancels = 0;
    Dialog()
    {
        ok.Action = [this] { ++oks; };
        cancel.Action = [this] { ++cancels; };
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(field.Editor(), k, m); }
};

TEST(PushButton, DefaultTakesReturnAndEnterCancelTakesEscape)
{
    Dialog d;
    d.ok.SetDefault(true);
    d.cancel.SetCancel(true);
    d.key(Qt::Key_Return);
    d.key(Qt::Key_Enter, Qt::KeypadModifier);
    d.key(Qt::Key_Escape);
    EXPECT_EQ(d.oks, 2);
    EXPECT_EQ(d.cancels, 1);
}

TEST(PushButton, WithoutACancelButtonEscapePressesNothing)
{
    Dialog d;
    d.ok.SetDefault(true);
    d.key(Qt::Key_Escape);
    EXPECT_EQ(d.oks + d.cancels, 0);
}

TEST(PushButton, DisabledOrHiddenDefaultButtonIgnoresReturn)
{
    Dialog d;
    d.ok.SetDefault(true);
    d.ok.SetEnabled(false);
    d.key(Qt::Key_Return);
    d.ok.SetEnabled(true);
    d.ok.SetVisible(false);
    d.key(Qt::Key_Return);
    EXPECT_EQ(d.oks, 0);
    d.ok.SetVisible(true);
    d.key(Qt::Key_Return);
    EXPECT_EQ(d.oks, 1);
}

TEST(PushButton, DefaultRoleFollowsTheButtonIntoAnotherWindow)
{
    QWidget first, second;
    PushButton ok(&first, "OK");
    int oks = 0;
    ok.Action = [&] { ++oks; };
    ok.SetDefault(true);
    ok.setParent(&second);
    QTest::keyClick(&first, Qt::Key_Return);
    QTest::keyClick(&second, Qt::Key_Return);
    EXPECT_EQ(oks, 1);
}

}  // namespace

namespace {

// A window as the user meets it: shown, in front, with the keys.
bool active(QWidget& w)
{
    w.show();
    w.activateWindow();
    return QTest::qWaitForWindowActive(&w);
}

void pressReturn(bool autoRepeat = false)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), autoRepeat);
    QApplication::sendEvent(QApplication::focusWidget(), &press);
}

// Return presses the button the user moved the focus to, whichever it is; where the focus
// is a field, the default button.
TEST(PushButton, ReturnPressesTheButtonTheFocusWasMovedTo)
{
    Dialog d;
    d.ok.SetDefault(true);
    ASSERT_TRUE(active(d.window));
    d.field.SetFocus();
    pressReturn();
    EXPECT_EQ(d.oks, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &d.cancel);
    pressReturn();
    EXPECT_EQ(d.cancels, 1);
    EXPECT_EQ(d.oks, 1);
}

// The focus a window hands its first button when it opens is not the user's choice: Return
// there still presses the default button.
TEST(PushButton, TheFocusAnOpeningWindowGivesAButtonLeavesReturnToTheDefault)
{
    QWidget window;
    PushButton cancel(&window, "Cancel"), ok(&window, "OK");
    int oks = 0, cancels = 0;
    ok.Action = [&] { ++oks; };
    cancel.Action = [&] { ++cancels; };
    ok.SetDefault(true);
    ASSERT_TRUE(active(window));
    ASSERT_EQ(QApplication::focusWidget(), &cancel);
    pressReturn();
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(cancels, 0);
}

// A held Return presses a button once: its repeats, whether the focus is on a field or on
// the button itself, press nothing.
TEST(PushButton, AHeldReturnPressesOnce)
{
    Dialog d;
    d.ok.SetDefault(true);
    ASSERT_TRUE(active(d.window));
    d.field.SetFocus();
    pressReturn();
    for (int i = 0; i < 3; ++i) pressReturn(true);
    EXPECT_EQ(d.oks, 1);
    d.cancel.setFocus(Qt::TabFocusReason);
    pressReturn();
    for (int i = 0; i < 3; ++i) pressReturn(true);
    EXPECT_EQ(d.cancels, 1);
    EXPECT_EQ(d.oks, 1);
}

}  // namespace
