/*
 * Paints the fill first, then the border over it as four filled strips.
 */
#include "platform/Rectangle.h"

#include <QPainter>

namespace platform {

Rectangle::Rectangle(QWidget* parent) : Control<QWidget>(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Rectangle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width(), h = height(), b = BorderWidth;
    p.fillRect(rect(), FillColor);
    if (b <= 0) return;
    p.fillRect(0, 0, w, b, TopLeftColor);
    p.fillRect(0, 0, b, h, TopLeftColor);
    // Painted after the top and left strips, so the top-right and bottom-left corners take
    // BottomRightColor.
    p.fillRect(0, h - b, w, b, BottomRightColor);
    p.fillRect(w - b, 0, b, h, BottomRightColor);
}

}  // namespace platform
