#include "platform/StaticText.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>
#include <QTest>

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

namespace {

// The first row of dark ink at or below `from` in the picture of w.
int firstInkRow(QWidget& w, int from)
{
    const QImage img = w.grab().toImage();
    for (int y = from; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 100) return y;
    return -1;
}

TEST(StaticText, AFixedLinePitchSetsTheLinesApartWhateverTheFont)
{
    QWidget window;
    window.resize(100, 200);
    platform::StaticText text(&window, "1.\r\r\r2.");
    text.Place(0, 0, 40, 200);
    text.SetTextFont("Arial", 14, true, true);
    text.SetTextColor(Qt::black);
    text.SetMultiline(true);
    text.SetLinePitch(16);
    const int first = firstInkRow(text, 0);
    ASSERT_GE(first, 0);
    EXPECT_EQ(firstInkRow(text, first + 20) - first, 48);
}

struct Seen : QWidget {
    int presses = 0;
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

TEST(StaticText, ATakenPressBringsItsReleaseWhereverItHappens)
{
    Seen window;
    platform::StaticText text(&window, "Question");
    text.Place(10, 10, 80, 20);
    QList<QPoint> ups;
    bool take = true;
    platform::StaticText::MouseHandlers h;
    h.MouseDown = [&](int, int) { return take; };
    h.MouseUp = [&](int x, int y) { ups << QPoint(x, y); };
    text.SetMouseHandlers(h);

    QTest::mousePress(&text, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&text, Qt::LeftButton, {}, QPoint(300, -40));
    EXPECT_EQ(ups, QList<QPoint>{QPoint(300, -40)});
    EXPECT_EQ(window.presses, 0);

    // Not taken, the press goes on to what lies under the text, and its release is not seen.
    take = false;
    QTest::mouseClick(&text, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(ups.size(), 1);
    EXPECT_EQ(window.presses, 1);
}

TEST(StaticText, WithoutHandlersThePressGoesThrough)
{
    Seen window;
    platform::StaticText text(&window, "Label");
    text.Place(10, 10, 80, 20);
    QTest::mouseClick(&text, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(window.presses, 1);
}

}  // namespace
