/*
 * Pushes a button in code and checks that its value flips only after SetToggle, while its action
 * runs every time.
 */
#include "platform/BevelButton.h"

#include <gtest/gtest.h>

namespace {

TEST(BevelButton, ToggleKeepsItsStateAndActsOnEveryClick)
{
    QWidget window;
    platform::BevelButton b(&window, "EQ");
    int actions = 0;
    b.Action = [&] { ++actions; };
    b.Push();
    EXPECT_FALSE(b.Value());
    b.SetToggle(true);
    b.Push();
    EXPECT_TRUE(b.Value());
    b.Push();
    EXPECT_FALSE(b.Value());
    EXPECT_EQ(actions, 3);
}

}  // namespace
