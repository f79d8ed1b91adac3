/*
 * Drives a PopupMenu through its calls and one key press and checks which of them run the Change
 * handler: SetListIndex and the user's choice do, while filling, inserting, removing, clearing and
 * SetListIndexQuietly do not. Each test builds its own Counted, whose handler logs the index it
 * finds.
 */
#include "platform/PopupMenu.h"
#include "platform/RuntimeException.h"

#include <gtest/gtest.h>

#include <QTest>

using platform::PopupMenu;

namespace {

struct Counted {
    QWidget window;
    // Declared after window, its parent, so it is destroyed first; in the other order the window
    // would delete a menu that is a member and not on the heap.
    PopupMenu menu{&window};
    int changes = 0;
    QList<int> seen;
    Counted()
    {
        menu.Change = [this] {
            ++changes;
            seen << menu.ListIndex();
        };
    }
};

TEST(PopupMenu, AddingRowsSelectsNothingAndRaisesNothing)
{
    Counted c;
    c.menu.AddRows({"Rodaz", "ZA2", "Plix"});
    EXPECT_EQ(c.menu.ListIndex(), -1);
    EXPECT_EQ(c.menu.Text(), "");
    c.menu.SetListIndexQuietly(1);
    c.menu.AddRow("R Avazevazo");
    EXPECT_EQ(c.menu.ListIndex(), 1);
    EXPECT_EQ(c.changes, 0);
    EXPECT_EQ(c.menu.ListCount(), 4);
    EXPECT_EQ(c.menu.List(3), "R Avazevazo");
}

TEST(PopupMenu, SettingListIndexAlwaysRaisesChange)
{
    Counted c;
    c.menu.AddRows({"a", "b", "c"});
    c.menu.SetListIndex(2);
    c.menu.SetListIndex(2);  // the row already selected
    c.menu.SetListIndex(-1);
    EXPECT_EQ(c.seen, (QList<int>{2, 2, -1}));
    EXPECT_EQ(c.menu.Text(), "");
}

TEST(PopupMenu, OutOfRangeIndexThrowsAndChangesNothing)
{
    Counted c;
    c.menu.AddRows({"a", "b"});
    c.menu.SetListIndexQuietly(0);
    // With two rows the accepted indexes run from -1, no selection, to 1.
    EXPECT_THROW(c.menu.SetListIndex(2), platform::OutOfBoundsException);
    EXPECT_THROW(c.menu.SetListIndex(-2), platform::OutOfBoundsException);
    EXPECT_EQ(c.menu.ListIndex(), 0);
    EXPECT_EQ(c.changes, 0);
}

TEST(PopupMenu, ClearingLeavesMinusOneQuietly)
{
    Counted c;
    c.menu.Fill({"x", "y"}, 1);
    EXPECT_EQ(c.menu.Text(), "y");
    c.menu.DeleteAllRows();
    EXPECT_EQ(c.menu.ListIndex(), -1);
    EXPECT_EQ(c.menu.ListCount(), 0);
    c.menu.Fill({"p", "q", "r"}, 2);
    EXPECT_EQ(c.menu.ListIndex(), 2);
    // Removing row 0 shifts the selected "r" from index 2 to 1; the selection follows the row.
    c.menu.RemoveRow(0);
    EXPECT_EQ(c.menu.Text(), "r");
    EXPECT_EQ(c.changes, 0);
}

TEST(PopupMenu, AUsersChoiceRaisesChange)
{
    Counted c;
    c.menu.Fill({"a", "b", "c"}, 0);
    QTest::keyClick(&c.menu, Qt::Key_Down);
    EXPECT_EQ(c.seen, (QList<int>{1}));
    EXPECT_EQ(c.menu.Text(), "b");
}

}  // namespace

namespace {

TEST(PopupMenu, InsertingARowKeepsTheSelectedRow)
{
    Counted c;
    c.menu.Fill({"b", "c"}, 1);
    c.menu.InsertRow(0, "a");
    EXPECT_EQ(c.menu.Text(), "c");
    // An index equal to the row count, here 3, appends.
    c.menu.InsertRow(3, "d");
    EXPECT_EQ(c.menu.ListIndex(), 2);
    EXPECT_THROW(c.menu.InsertRow(9, "x"), platform::OutOfBoundsException);
    EXPECT_EQ(c.changes, 0);
}

}  // namespace
