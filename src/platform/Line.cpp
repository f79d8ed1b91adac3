/*
 * Draws a line in a widget fitted around it: changing the points or the width recomputes the
 * geometry, and painting maps the window coordinates back into the widget.
 */
#include "platform/Line.h"

#include <QPainter>

#include <algorithm>

namespace platform {

Line::Line(QWidget* parent, QColor color, int width) : Control<QWidget>(parent), mColor(color), mWidth(width)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Line::SetPoints(int x1, int y1, int x2, int y2)
{
    mX1 = x1;
    mY1 = y1;
    mX2 = x2;
    mY2 = y2;
    place();
}

void Line::SetColor(QColor c)
{
    mColor = c;
    update();
}

void Line::SetLineWidth(int w)
{
    mWidth = std::max(1, w);
    place();
}

void Line::place()
{
    // The widget is the line's bounding box, widened by the pen on every side.
    const int left = std::min(mX1, mX2) - mWidth, top = std::min(mY1, mY2) - mWidth;
    // The 1 counts the end pixel: x from 10 to 30 at width 2 gives left 8 and 25 pixels, 8 to 32.
    Place(left, top, std::abs(mX2 - mX1) + 2 * mWidth + 1, std::abs(mY2 - mY1) + 2 * mWidth + 1);
    update();
}

void Line::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QPen(mColor, mWidth, Qt::SolidLine, Qt::SquareCap));
    const QPoint origin(std::min(mX1, mX2) - mWidth, std::min(mY1, mY2) - mWidth);
    p.drawLine(QPoint(mX1, mY1) - origin, QPoint(mX2, mY2) - origin);
}

}  // namespace platform
