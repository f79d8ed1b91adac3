/*
 * Checks how a text label breaks, spaces, shortens and draws its text, and how it shares mouse
 * presses with the widget under it. The drawing tests grab the label into an image and measure
 * where dark pixels fall, so they judge the painted result and not the label's settings. The mouse
 * tests send events straight to the label and count what reaches its handlers and its parent. No
 * window is shown, as grabbing and sent events work without it.
 */
#include "platform/StaticText.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

namespace {

TEST(StaticText, CarriageReturnsBreakLines)
{
    QWidget window;
    platform::StaticText text(&window, "Port:\rUser name:\r\nPassword:");
    EXPECT_EQ(text.Text(), "Port:\rUser name:\r\nPassword:");
    // A lone \r and a \r\n pair each become one \n, giving three lines here, while Text() returns
    // the string with its original breaks.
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
    // With no ink found, -1 fails the caller's ASSERT_GE, and in the second call makes the
    // difference negative instead of 48.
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
    // Three returns put "2." three lines below "1.", so at a pitch of 16 the tops lie 3 * 16 = 48
    // rows apart. Starting 20 rows down skips the ink of the first line.
    EXPECT_EQ(firstInkRow(text, first + 20) - first, 48);
}

TEST(StaticText, AMultiLineTextBreaksAWordLongerThanItsLineAndKeepsItWhole)
{
    QWidget window;
    window.resize(200, 100);
    platform::StaticText text(&window, "00120261227064310_.mov");
    text.Place(20, 20, 83, 24);
    text.SetTextFont("System", 9);
    text.SetTextColor(Qt::black);
    text.SetAlignment(platform::StaticText::Align::Center);
    text.SetMultiline(true);
    const QImage img = text.grab().toImage();
    // A null QRect united with a pixel becomes that pixel, so ink grows into the bounding box of
    // everything dark and stays null if nothing was drawn.
    QRect ink;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 160) ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isNull());
    // Neither end is cut off: the ink stays clear of both edges, on two centred lines.
    EXPECT_GT(ink.left(), 0);
    // The label is 83 wide, so its columns run from 0 to 82 and its centre is column 41.
    EXPECT_LT(ink.right(), 82);
    EXPECT_NEAR(ink.center().x(), 41, 4);
    EXPECT_GT(ink.height(), QFontMetrics(text.font()).height());
    EXPECT_LE(ink.bottom(), 23);
    // Words that fit are not broken: the label's own wrapping stays.
    text.SetText("Drag this item");
    EXPECT_EQ(text.grab().toImage(), [&] {
        QLabel plain(&window);
        plain.setFont(text.font());
        plain.setPalette(text.palette());
        plain.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        plain.setWordWrap(true);
        plain.setText("Drag this item");
        plain.setGeometry(20, 20, 83, 24);
        return plain.grab().toImage();
    }());
}

TEST(StaticText, ATextLongerThanItsLinesCanBeShortenedInTheMiddle)
{
    QWidget window;
    window.resize(200, 100);
    const QString name = "004Appointment with the dentist on Monday morning.mov";
    platform::StaticText text(&window, name);
    text.Place(20, 20, 83, 24);
    text.SetTextFont("System", 9);
    text.SetTextColor(Qt::black);
    text.SetAlignment(platform::StaticText::Align::Center);
    text.SetMultiline(true);
    const auto inkRows = [&] {
        const QImage img = text.grab().toImage();
        QRect ink;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 160) ink |= QRect(x, y, 1, 1);
        return ink;
    };
    const int line = QFontMetrics(text.font()).lineSpacing();
    // Proves that the name overflows before shortening is switched on; without this the two-line
    // limit below could hold for a name that fitted anyway.
    ASSERT_GT(inkRows().bottom(), 2 * line) << "a third line, cut by the bottom edge";
    text.SetShortenInMiddle(true);
    const QRect ink = inkRows();
    EXPECT_LE(ink.bottom(), 2 * line) << "two whole lines";
    EXPECT_GT(ink.bottom(), line) << "both lines used";
    // Shortening affects only what is drawn; the stored text stays whole.
    EXPECT_EQ(text.Text(), name);
    // A text that fits is drawn as it stands.
    text.SetText("004Call.mov");
    const QImage shortOne = text.grab().toImage();
    text.SetShortenInMiddle(false);
    EXPECT_EQ(text.grab().toImage(), shortOne);
}

// Stands under the label as its parent and counts the presses that Qt passes on when the label
// leaves them unaccepted.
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
    // Captures take by reference, so changing the variable later alters the answer of the handler
    // already installed.
    h.MouseDown = [&](int, int) { return take; };
    h.MouseUp = [&](int x, int y) { ups << QPoint(x, y); };
    text.SetMouseHandlers(h);

    QTest::mousePress(&text, Qt::LeftButton, {}, QPoint(5, 5));
    // The point lies outside the 80 by 20 label, yet MouseUp must report it unclamped in the
    // label's own coordinates.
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
