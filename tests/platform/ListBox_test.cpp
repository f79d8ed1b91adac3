// The list box's in-place editing, its pointer routing between lists while a button is
// held, and how it shortens a text too long for its cell.

#include "platform/EditField.h"
#include "platform/ListBox.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

namespace {

// Goes through three edits: a text already over the limit, typing that meets both the filter and
// the limit, and one given up with Escape.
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

    // The limit is 5 but the cell holds 23 characters; they are all offered, and Return stores
    // them uncut.
    list.EditCell(0, 1, 5);
    ASSERT_TRUE(list.Editing());
    EXPECT_EQ(list.ActiveEditor()->Text(), "A text longer than five");
    QTest::keyClick(list.ActiveEditor()->Editor(), Qt::Key_Return);
    EXPECT_EQ(list.Cell(0, 1), "A text longer than five");

    list.EditCell(1, 1, 5);
    // The underscore is refused by the filter and reported, "abcde" fills the five places, and "f"
    // and "g" are dropped without a call to EditRefused.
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
    // Still the two from the Return keys: an edit given up raises no CellAction.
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
    // RoutePointer takes a place on the screen, while the list's handler gets it in the list's own
    // coordinates.
    platform::ListBox::RoutePointer(b.mapToGlobal(QPoint(30, 40)));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0], QPoint(30, 40));
    // The pointer is now over the other list, so the one it left gets a single exit and no further
    // move.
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
    // Returning true keeps the list from sorting; the rows start as "b", "a" so that a sort would
    // show.
    list.HeaderPressed = [&](int c) { pressed = c; return true; };
    window.show();
    // Item views take mouse events on their viewport, so the click goes there and not to the
    // header itself.
    QTest::mouseClick(list.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(list.Cell(0, 0), "b");
    EXPECT_EQ(list.Heading(0), "N");
}

// A text longer than its cell is shortened to the box the list draws it in (the column's
// offset in, 2 pixels from the edge), so that its ellipsis shows whole.
TEST(ListBoxDrawing, ALongTextIsShortenedToItsBox)
{
    QWidget window;
    platform::ListBox list(&window, 2);
    list.setGeometry(0, 0, 300, 60);
    list.SetColumnWidths("90");
    list.SetColumnOffset(0, 6);
    list.SetGridLines(false);
    const QString text = "A text far too long for its column";
    list.AddRow({text, "x"});
    // A plain white background, reported as painted by returning true, lets the picture below be
    // built from a white fill and the text alone.
    list.CellBackgroundPaint = [](platform::Graphics& g, int, int) {
        g.ForeColor = QColor(255, 255, 255);
        g.FillRect(0, 0, g.Width(), g.Height());
        return true;
    };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect cell = list.visualRect(list.model()->index(0, 0));
    // Both pictures must have the same format and size, as images that differ in either never
    // compare equal.
    const QImage shown = list.viewport()->grab(cell).toImage().convertToFormat(QImage::Format_RGB32);

    QImage expected(cell.size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        // The block ends the painter before the picture is compared.
        QPainter p(&expected);
        p.setFont(list.font());
        p.setPen(list.palette().color(QPalette::Text));
        // The left edge moves in by the 2 pixel margin plus the column's offset of 6, the right
        // edge by 2. A cell 90 pixels wide would leave 80 for the text, and the text is shortened
        // to that width, not to the cell's.
        const QRect box = QRect(QPoint(0, 0), cell.size()).adjusted(2 + 6, 0, -2, 0);
        p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(list.font()).elidedText(text, Qt::ElideRight, box.width()));
    }
    EXPECT_EQ(shown, expected);
}

}  // namespace
