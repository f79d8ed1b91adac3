// The other platform's pictures: the notification-area icon's source and the menu strip's
// hover light with its mask.

#include "Artwork.h"

namespace artwork {

namespace {

// A round red button with a white microphone, the program's mark, on a dark rounded tile.
QImage winXPicon()
{
    QImage img = NewImage(48, 48, QColor(28, 30, 38));
    QPainter p(&img);
    Antialias(p);
    QRadialGradient disc(20, 18, 26);
    disc.setColorAt(0, QColor(246, 96, 84));
    disc.setColorAt(1, QColor(166, 24, 20));
    p.setPen(QPen(QColor(90, 10, 8), 1.5));
    p.setBrush(disc);
    p.drawEllipse(QRectF(4.5, 4.5, 39, 39));
    // The microphone: a capsule, its cradle and stand.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(19, 11, 10, 17), 5, 5);
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(15, 16, 18, 16), 180 * 16, 180 * 16);
    p.drawLine(QPointF(24, 32), QPointF(24, 37));
    p.drawLine(QPointF(19, 37.5), QPointF(29, 37.5));
    return img;
}

constexpr int kLightWidth = 22, kLightHeight = 7;

QPainterPath lightShape()
{
    QPainterPath path;
    path.addEllipse(QRectF(0.5, -4.5, kLightWidth - 1, kLightHeight + 4));
    return path;
}

// A warm glow that hangs from the strip's top edge over the hovered title.
QImage win32MenuLight()
{
    QImage img = NewImage(kLightWidth, kLightHeight);
    QPainter p(&img);
    Antialias(p);
    QRadialGradient glow(kLightWidth / 2.0, 0, kLightWidth / 2.0);
    glow.setColorAt(0, QColor(255, 246, 206));
    glow.setColorAt(0.6, QColor(255, 196, 92));
    glow.setColorAt(1, QColor(196, 120, 40));
    p.fillPath(lightShape(), glow);
    return img;
}

// Black where the light is drawn.
QImage win32MenuLightMask()
{
    QImage img = NewImage(kLightWidth, kLightHeight);
    QPainter p(&img);
    Antialias(p, false);
    p.fillPath(lightShape(), Qt::black);
    return img;
}

const bool registered = (Add({QStringLiteral("WinXPicon"), winXPicon}), Add({QStringLiteral("win32MenuLight"), win32MenuLight}),
                         Add({QStringLiteral("win32MenuLightMask"), win32MenuLightMask}), true);

}  // namespace

}  // namespace artwork
