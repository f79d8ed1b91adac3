// The hierarchical list box: folders filled when they open, rows counted as shown, and the
// triangle of a folder that holds nothing yet.

#include "platform/HierarchicalListBox.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

namespace {

// Lists the rows in the order shown, with a slash after each folder, so that one comparison covers
// both order and kind.
QStringList shown(const platform::HierarchicalListBox& list)
{
    QStringList out;
    for (int i = 0; i < list.ListCount(); ++i) out << list.List(i) + (list.RowIsFolder(i) ? "/" : "");
    return out;
}

class HierarchicalListBox : public ::testing::Test {
protected:
    HierarchicalListBox() { list.setGeometry(0, 0, 200, 300); }
    QWidget window;
    // Declared after the window, so it is destroyed first and leaves its parent; the other way
    // round the window would try to delete a member.
    platform::HierarchicalListBox list{&window};
};

TEST_F(HierarchicalListBox, AFolderIsFilledWhenItOpensAndEmptiedWhenItCloses)
{
    list.SetHeading("Topics");
    list.AddRow("First");
    list.AddFolder("Group");
    list.AddRow("Last");
    QList<int> opened;
    // Rows added during this call land under the folder being opened, ahead of "Last", though
    // AddRow is given no place.
    list.ExpandRow = [&](int row) {
        opened << row;
        list.AddRow("Inside");
        list.AddFolder("Nested");
    };
    int changes = 0;
    list.Change = [&] { ++changes; };
    window.show();

    EXPECT_EQ(list.Heading(), "Topics");
    EXPECT_EQ(shown(list), (QStringList{"First", "Group/", "Last"}));
    list.SetExpanded(1, true);
    // The handler gets the row as shown, and runs once for one opening.
    EXPECT_EQ(opened, QList<int>{1});
    EXPECT_EQ(shown(list), (QStringList{"First", "Group/", "Inside", "Nested/", "Last"}));
    EXPECT_TRUE(list.Expanded(1));
    // Rows added outside ExpandRow go to the end of the list.
    list.AddRow("Added");
    EXPECT_EQ(list.List(5), "Added");

    list.SetListIndex(2);
    EXPECT_EQ(list.ListIndex(), 2);
    // Row 4 is "Last", which was row 2 before the folder opened: the index counts the rows inside
    // open folders.
    list.SetListIndex(4);
    EXPECT_EQ(list.ListIndex(), 4);
    // One Change for each of the two selections; adding rows and opening the folder raised none.
    EXPECT_EQ(changes, 2);

    list.SetExpanded(1, false);
    EXPECT_EQ(shown(list), (QStringList{"First", "Group/", "Last", "Added"}));
    list.SetExpanded(1, true);
    EXPECT_EQ(list.ListCount(), 6);
    // Closing dropped the inner rows, so opening asks for them again: four rows plus the two new
    // ones make six, not eight.
    EXPECT_EQ(opened, (QList<int>{1, 1}));
}

TEST_F(HierarchicalListBox, AnEmptyFolderOpensFromItsTriangleAndAPlainRowHasNone)
{
    list.AddFolder("Empty");
    list.AddRow("Plain");
    int opened = 0;
    list.ExpandRow = [&](int) { ++opened; };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The middle of the first indentation step, where the tree draws a top-level row's triangle.
    // Taking the row as a top-level index holds only while no folder shows rows of its own.
    const auto triangle = [&](int row) {
        const QRect r = list.visualItemRect(list.topLevelItem(row));
        return QPoint(list.indentation() / 2, r.center().y());
    };
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, triangle(1));
    EXPECT_FALSE(list.Expanded(1));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, triangle(0));
    EXPECT_TRUE(list.Expanded(0));
    EXPECT_EQ(opened, 1);
    // The handler added nothing, yet the folder counts as open and no row appeared.
    EXPECT_EQ(list.ListCount(), 2);
}

}  // namespace
