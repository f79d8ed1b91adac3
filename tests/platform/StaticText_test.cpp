#include "platform/StaticText.h"

#include <gtest/gtest.h>

namespace {

TEST(StaticText, CarriageReturnsBreakLines)
{
    QWidget window;
    platform::StaticText text(&window, "Port:\rUser name:\r\nPassword:");
    EXPECT_EQ(text.Text(), "Port:\rUser name:\r\nPassword:");
    EXPECT_EQ(text.text(), "Port:\nUser name:\nPassword:");
    text.SetMultiline(true);
    EXPECT_TRUE(text.wordWrap());
    text.SetText("a\rb");
    EXPECT_EQ(text.text().count('\n'), 1);
}

}  // namespace
