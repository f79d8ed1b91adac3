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

void RectangleShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), mFill);
    if (mBorder.isValid() && width() > 0 && height() > 0) {
        p.setPen(mBorder);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

}  // namespace platform
