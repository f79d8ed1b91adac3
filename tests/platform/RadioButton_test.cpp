/*
 * Checks that selecting one radio button clears its sibling under the same parent, and that only
 * the button gaining the selection runs its Action.
 */
#include "platform/RadioButton.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

TEST(RadioButton, ButtonsOfOneParentExcludeEachOtherAndActOnSelection)
{
    QWidget window;
    platform::RadioButton a(&window, "a"), b(&window, "b");
    int aActions = 0, bActions = 0;
    a.Action = [&] { ++aActions; };
    b.Action = [&] { ++bActions; };
    a.SetValue(true);
    b.SetValue(true);
    EXPECT_FALSE(a.Value());
    EXPECT_EQ(aActions, 1) << "losing the selection is no action";
    EXPECT_EQ(bActions, 1);
}

TEST(RadioButton, AHiddenDisabledButtonKeepsItsValue)
{
    QWidget window;
    platform::RadioButton only(&window, "upload");
    only.SetVisible(false);
    // Hidden and disabled first, so SetValue is tried on a button the user could not click.
    only.SetEnabled(false);
    only.SetValue(true);
    EXPECT_TRUE(only.Value());
}

}  // namespace
