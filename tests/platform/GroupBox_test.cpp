/*
 * Checks how a group box carries its children: hiding or showing it changes whether they are seen
 * but not their own visibility setting, and a control adopted later stays where it was in the
 * window. Its caption is kept as given while the shown title is cleaned.
 */
#include "platform/EditField.h"
#include "platform/GroupBox.h"
#include "platform/StaticText.h"

#include <gtest/gtest.h>

using platform::GroupBox;

namespace {

TEST(GroupBox, ChildrenFollowItsVisibilityAndKeepTheirOwn)
{
    QWidget window;
    GroupBox box(&window, "Mail");
    box.Place(40, 124, 331, 223);
    platform::EditField shown(&box), hidden(&box);
    hidden.SetVisible(false);
    window.show();
    box.SetVisible(false);
    EXPECT_FALSE(shown.isVisible());
    EXPECT_TRUE(shown.Visible()) << "its own visibility is unchanged";
    box.SetVisible(true);
    EXPECT_TRUE(shown.isVisible());
    EXPECT_FALSE(hidden.isVisible());
}

TEST(GroupBox, AControlJoiningAtRunTimeKeepsItsWindowPlaceAndVisibility)
{
    QWidget window;
    GroupBox box(&window);
    box.Place(40, 124, 331, 223);
    platform::StaticText label(&window, "Server:");
    label.Place(46, 174, 145, 46);
    platform::StaticText invisible(&window, "Port:");
    invisible.Place(46, 260, 144, 63);
    invisible.SetVisible(false);
    window.show();
    box.Adopt(&label);
    box.Adopt(&invisible);
    EXPECT_EQ(label.parentWidget(), &box);
    EXPECT_EQ(label.Left(), 46);
    EXPECT_EQ(label.Top(), 174);
    // Qt counts a child's position from its parent, so the box's corner is taken off: 46 - 40 = 6
    // and 174 - 124 = 50. Left and Top still answer in the window's coordinates.
    EXPECT_EQ(label.pos(), QPoint(6, 50));
    EXPECT_TRUE(label.isVisible());
    EXPECT_FALSE(invisible.Visible());
    box.SetVisible(false);
    EXPECT_FALSE(label.isVisible());
}

}  // namespace

namespace {

TEST(GroupBox, ALineBreakInTheCaptionShowsAsASpace)
{
    QWidget window;
    GroupBox box(&window, "Recording \rChannel Names");
    // The space and the line break after it show as one space, not two.
    EXPECT_EQ(box.title(), "Recording Channel Names");
    EXPECT_EQ(box.Caption(), "Recording \rChannel Names");
}

}  // namespace
