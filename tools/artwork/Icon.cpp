// The program's icon, also the notification-area icon: a studio microphone with sound
// waves on a violet tile.

#include "Artwork.h"

namespace artwork {

namespace {

QImage icon()
{
    QImage img(256, 256, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    Antialias(p);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(8, 8, 240, 240), 54, 54);
    QLinearGradient g(0, 8, 0, 248);
    g.setColorAt(0, QColor(124, 92, 232));
    g.setColorAt(1, QColor(36, 24, 92));
    p.fillPath(tile, g);
    p.save();
    // The clip keeps the shine inside the rounded corners; it is lifted before the outline, whose
    // outer half would be cut off otherwise.
    p.setClipPath(tile);
    QRadialGradient shine(QPointF(90, 40), 200);
    shine.setColorAt(0, QColor(255, 255, 255, 70));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRectF(8, 8, 240, 240), shine);
    p.restore();
    p.strokePath(tile, QPen(QColor(20, 12, 60, 160), 3));

    // Sound waves on both sides.
    for (int i = 0; i < 2; ++i) {
        QPen pen(i == 0 ? QColor(235, 227, 255) : QColor(255, 197, 33), 11, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        const double r = 64 + i * 26;
        const QRectF box(128 - r, 112 - r, 2 * r, 2 * r);
        // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: the first
        // arc runs from -35 to 35 degrees on the right, the second from 145 to 215 on the left,
        // with radii 64 and 90 in turn.
        p.drawArc(box, -35 * 16, 70 * 16);
        p.drawArc(box, 145 * 16, 70 * 16);
    }
    // The microphone capsule.
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(98, 46, 60, 104), 30, 30);
    QLinearGradient cg(98, 0, 158, 0);
    cg.setColorAt(0, QColor(250, 248, 255));
    cg.setColorAt(0.5, QColor(214, 206, 240));
    cg.setColorAt(1, QColor(150, 138, 196));
    p.fillPath(capsule, cg);
    p.save();
    p.setClipPath(capsule);
    p.setPen(QPen(QColor(90, 74, 150), 4));
    for (int y = 62; y < 112; y += 12) p.drawLine(98, y, 158, y);
    p.restore();
    p.strokePath(capsule, QPen(QColor(40, 26, 96), 4));
    // Yoke and stand.
    p.setPen(QPen(QColor(235, 227, 255), 9, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The lower half of the ellipse, from 180 to 360 degrees; its lowest point is at y = 86 + 96 =
    // 182, where the stand begins.
    p.drawArc(QRectF(82, 86, 92, 96), 180 * 16, 180 * 16);
    p.drawLine(QPointF(128, 182), QPointF(128, 206));
    p.drawLine(QPointF(100, 210), QPointF(156, 210));
    // The record dot.
    p.setPen(QPen(QColor(40, 10, 20), 3));
    p.setBrush(QColor(255, 70, 84));
    p.drawEllipse(QPointF(196, 198), 17, 17);
    return img;
}

// The variable exists so that its initialiser runs during static initialisation and puts the icon
// in the table.
const bool registered = [] {
    Add({QStringLiteral("zembrolt"), icon});
    return true;
}();

}  // namespace

}  // namespace artwork
