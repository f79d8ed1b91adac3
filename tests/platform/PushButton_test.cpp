#include "platform/EditField.h"
#include "platform/PushButton.h"

#include <gtest/gtest.h>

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
