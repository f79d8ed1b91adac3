// The voice e-mail composer's attachment mark: a paperclip, 16 x 16, on a transparent ground.

#include "Artwork.h"

namespace artwork {

namespace {

QImage paperclip()
{
    QImage img = NewImage(16, 16, Qt::transparent);
    QPainter p(&img);
    Antialias(p);
    // One wire bent into three loops, seen slightly turned.
    QPainterPath wire;
    wire.moveTo(6.5, 5.0);
    wire.lineTo(6.5, 11.5);
    wire.arcTo(QRectF(6.5, 10.0, 3.0, 3.0), 180, 180);
    wire.lineTo(9.5, 3.5);
    wire.arcTo(QRectF(4.5, 1.0, 5.0, 5.0), 0, 180);
    wire.lineTo(4.5, 12.5);
    wire.arcTo(QRectF(4.5, 10.0, 7.0, 5.0), 180, 180);
    wire.lineTo(11.5, 4.5);
    p.translate(8, 8);
    p.rotate(18);
    p.translate(-8, -8);
    QPen shade(QColor(70, 74, 86), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(shade);
    p.setBrush(Qt::NoBrush);
    p.drawPath(wire);
    QPen shine(QColor(190, 196, 210), 0.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(shine);
    p.drawPath(wire);
    return img;
}

const bool registered = [] {
    Add({QStringLiteral("Paperclip"), [] { return paperclip(); }});
    return true;
}();

}  // namespace

}  // namespace artwork
