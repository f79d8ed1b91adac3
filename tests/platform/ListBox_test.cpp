// The list box's in-place editing and its pointer routing between lists while a button is
// held.

#include "platform/EditField.h"
#include "platform/ListBox.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>
#include <QWidget>

namespace {

TEST(ListBoxEditing, LimitsWhatIsTypedNeverWhatIsThereAndEndsWithCellAction)
{
    QWidget window;
    platform::ListBox list(&window, 2);
    list.setGeometry(0, 0, 300, 200);
    list.AddRow({"1", "A text longer than five"});
    list.AddRow({"2", ""});
    window.show();
    QList<std::pair<int, int>> actions;
    list.CellAction = [&](int r, int c) { actions.append({r, c}); };
    list.EditAcceptsCharacter = [](QChar c) { return c != QLatin1Char('_'); };
    QStringList refused;
    list.EditRefused = [&](const QString& s) { refused << s; };

    list.EditCell(0, 1, 5);
    ASSERT_TRUE(list.Editing());
    EXPECT_EQ(list.ActiveEditor()->Text(), "A text longer than five");
    QTest::keyClick(list.ActiveEditor()->Editor(), Qt::Key_Return);
    EXPECT_EQ(list.Cell(0, 1), "A text longer than five");

    list.EditCell(1, 1, 5);
    QTest::keyClicks(list.ActiveEditor()->Editor(), "ab_cdefg");
    EXPECT_EQ(list.ActiveEditor()->Text(), "abcde");
    EXPECT_EQ(refused, QStringList{"_"});
    QTest::keyClick(list.ActiveEditor()->Editor(), Qt::Key_Return);
    EXPECT_EQ(list.Cell(1, 1), "abcde");
    EXPECT_EQ(actions, (QList<std::pair<int, int>>{{0, 1}, {1, 1}}));

    list.EditCell(1, 1);
    QTest::keyClicks(list.ActiveEditor()->Editor(), "zzz");
    QTest::keyClick(list.ActiveEditor()->Editor(), Qt::Key_Escape);
    EXPECT_FALSE(list.Editing());
    EXPECT_EQ(list.Cell(1, 1), "abcde") << "Escape keeps the cell as it was";
    EXPECT_EQ(actions.size(), 2);
}

TEST(ListBoxPointer, MovesGoToTheListUnderThePointerAndLeavingItIsAnExit)
{
    QWidget window;
    window.resize(400, 200);
    platform::ListBox a(&window), b(&window);
    a.setGeometry(0, 0, 150, 200);
    b.setGeometry(200, 0, 150, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QList<QPoint> seen;
    int exits = 0;
    b.MouseMove = [&](int x, int y) { seen << QPoint(x, y); };
    b.MouseExit = [&] { ++exits; };
    platform::ListBox::RoutePointer(b.mapToGlobal(QPoint(30, 40)));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0], QPoint(30, 40));
    platform::ListBox::RoutePointer(a.mapToGlobal(QPoint(10, 10)));
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(seen.size(), 1);
}

TEST(ListBoxHeadings, APressSortsNothingWhenRefused)
{
    QWidget window;
    platform::ListBox list(&window, 2);
    list.SetHasHeading(true);
    list.SetHeading(0, "N");
    list.AddRow({"b"});
    list.AddRow({"a"});
    int pressed = -1;
    list.HeaderPressed = [&](int c) { pressed = c; return true; };
    window.show();
    QTest::mouseClick(list.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(list.Cell(0, 0), "b");
    EXPECT_EQ(list.Heading(0), "N");
}

}  // namespace
