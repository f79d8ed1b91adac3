/*
 * Paints a filled, optionally bordered rectangle, antialiased when it has corner ovals and
 * pixel-exact when it has none.
 */
#include "platform/RectangleShape.h"

#include <QPainter>

namespace platform {

RectangleShape::RectangleShape(QWidget* parent, QColor fill, QColor border)
    : Control<QWidget>(parent), mFill(fill), mBorder(border)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RectangleShape::SetFillColor(QColor c)
{
    mFill = c;
    update();
}

void RectangleShape::SetBorderColor(QColor c)
{
    mBorder = c;
    update();
}

void RectangleShape::SetCornerSize(int width, int height)
{
    mCornerW = width;
    mCornerH = height;
    update();
}

void RectangleShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (mCornerW > 0 && mCornerH > 0) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(mBorder.isValid() ? QPen(mBorder, 1) : QPen(Qt::NoPen));
        p.setBrush(mFill);
        // The half-pixel inset centres the one-pixel pen inside the widget's edge pixels. The
        // corner size is a full oval, so a width of 20 gives a radius of 10.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), mCornerW / 2.0, mCornerH / 2.0);
        return;
    }
    p.fillRect(rect(), mFill);
    if (mBorder.isValid() && width() > 0 && height() > 0) {
        p.setPen(mBorder);
        // A one-pixel outline covers one pixel more than its rectangle: at width 100 the rectangle
        // is 99 wide and the line fills columns 0 to 99.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

}  // namespace platform
