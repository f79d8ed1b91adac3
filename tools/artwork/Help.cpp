// The help and information windows' pictures: the application icon for the About window
// with its mask, and the maker's logo.

#include "Artwork.h"

namespace artwork {

namespace {

// A rounded red-and-grey recorder face with a microphone grille: the About window's icon.
QPainterPath iconShape()
{
    QPainterPath body;
    body.addRoundedRect(QRectF(8, 8, 112, 112), 26, 26);
    return body;
}

QImage newIcon()
{
    QImage img = NewImage(128, 128);
    QPainter p(&img);
    Antialias(p);
    QLinearGradient face(0, 8, 0, 120);
    face.setColorAt(0, QColor(238, 240, 244));
    face.setColorAt(1, QColor(168, 174, 186));
    p.fillPath(iconShape(), face);
    p.strokePath(iconShape(), QPen(QColor(70, 76, 90), 3));
    // The grille: a round window with slots.
    p.setBrush(QColor(40, 44, 56));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(30, 22, 68, 68));
    p.setPen(QPen(QColor(120, 128, 146), 3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 5; ++i) {
        const double y = 36 + i * 10;
        const double half = i == 0 || i == 4 ? 14 : 22;
        p.drawLine(QPointF(64 - half, y), QPointF(64 + half, y));
    }
    // The record button below.
    p.setPen(QPen(QColor(120, 10, 10), 2));
    QRadialGradient red(QPointF(60, 98), 14);
    red.setColorAt(0, QColor(255, 110, 100));
    red.setColorAt(1, QColor(196, 20, 20));
    p.setBrush(red);
    p.drawEllipse(QRectF(53, 94, 22, 22));
    return img;
}

QImage newIconMask() { return MaskOf(iconShape(), QRect(0, 0, 128, 128)); }

// The maker's mark: three rising sound bars beside the name, on white.
QImage makerLogo()
{
    QImage img = NewImage(120, 57);
    QPainter p(&img);
    Antialias(p);
    const QColor ink(34, 58, 110);
    for (int i = 0; i < 3; ++i) {
        const double h = 14 + i * 9;
        p.fillRect(QRectF(6 + i * 8, 40 - h, 5, h), i == 2 ? QColor(210, 40, 40) : ink);
    }
    StrokeText(p, QStringLiteral("VELMOR"), QPointF(36, 14), 2.2, 1.6, ink);
    StrokeText(p, QStringLiteral("SOUND"), QPointF(36, 34), 1.4, 1.0, QColor(90, 98, 116));
    return img;
}

// The quick-start window's background: a quiet vertical wash.
QImage quickStartBackground()
{
    QImage img = NewImage(700, 612);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 612);
    g.setColorAt(0, QColor(250, 251, 253));
    g.setColorAt(1, QColor(222, 228, 238));
    p.fillRect(img.rect(), g);
    return img;
}

const bool registered = (Add({QStringLiteral("QuickStartBackground"), quickStartBackground}), Add({QStringLiteral("NewIconPict"), newIcon}), Add({QStringLiteral("NewIconMask"), newIconMask}),
                         Add({QStringLiteral("OstranaLogonowhite"), makerLogo}), true);

}  // namespace

}  // namespace artwork
