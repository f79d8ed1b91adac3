// The mobile import's picture: a blue folder with a small phone on its front, shown beside
// the import's progress.

#include "Artwork.h"

namespace artwork {

namespace {

QImage folder()
{
    QImage img = NewImage(32, 26);
    QPainter p(&img);
    Antialias(p);
    // The tab and the back.
    QPainterPath back;
    back.moveTo(1.5, 4.5);
    back.lineTo(11.5, 4.5);
    back.lineTo(14.5, 7.5);
    back.lineTo(30.5, 7.5);
    back.lineTo(30.5, 24.5);
    back.lineTo(1.5, 24.5);
    back.closeSubpath();
    p.fillPath(back, QColor(92, 140, 214));
    p.strokePath(back, QPen(QColor(40, 72, 132), 1));
    // The front flap.
    QPainterPath front;
    front.moveTo(1.5, 10.5);
    front.lineTo(30.5, 10.5);
    front.lineTo(30.5, 24.5);
    front.lineTo(1.5, 24.5);
    front.closeSubpath();
    QLinearGradient g(0, 10, 0, 25);
    g.setColorAt(0, QColor(150, 192, 244));
    g.setColorAt(1, QColor(100, 150, 226));
    p.fillPath(front, g);
    p.strokePath(front, QPen(QColor(40, 72, 132), 1));
    // A phone on the flap.
    QPainterPath phone;
    phone.addRoundedRect(QRectF(12.5, 12.5, 7, 11), 1.5, 1.5);
    p.fillPath(phone, QColor(36, 40, 52));
    p.fillRect(QRectF(13.5, 14, 5, 7), QColor(196, 226, 255));
    return img;
}

const bool registered = (Add({QStringLiteral("folder"), folder}), true);

}  // namespace

}  // namespace artwork
