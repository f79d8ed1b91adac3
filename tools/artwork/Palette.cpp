// The message palette's pictures: the file icon that is dragged out, the "i" button's icon,
// and the small Play and Send to Mail buttons in their normal and pressed looks. The button
// pictures stand on white, which the palette draws transparent.

#include "Artwork.h"

#include <algorithm>

namespace artwork {

namespace {

// A sound file's icon, 37 x 49: a sheet with a folded corner and a speaker with waves.
QImage fileIcon()
{
    QImage img = NewImage(37, 49, Qt::white);
    QPainter p(&img);
    Antialias(p);
    QPainterPath sheet;
    sheet.moveTo(4.5, 2.5);
    sheet.lineTo(24.5, 2.5);
    sheet.lineTo(32.5, 10.5);
    sheet.lineTo(32.5, 46.5);
    sheet.lineTo(4.5, 46.5);
    sheet.closeSubpath();
    QLinearGradient face(0, 0, 37, 49);
    face.setColorAt(0, QColor(250, 251, 253));
    face.setColorAt(1, QColor(214, 222, 235));
    p.setPen(QPen(QColor(96, 108, 130), 1));
    p.setBrush(face);
    p.drawPath(sheet);
    QPainterPath fold;
    fold.moveTo(24.5, 2.5);
    fold.lineTo(24.5, 10.5);
    fold.lineTo(32.5, 10.5);
    p.setBrush(QColor(190, 200, 218));
    p.drawPath(fold);
    // The speaker.
    QPainterPath speaker;
    speaker.moveTo(9, 22);
    speaker.lineTo(13, 22);
    speaker.lineTo(18, 17);
    speaker.lineTo(18, 35);
    speaker.lineTo(13, 30);
    speaker.lineTo(9, 30);
    speaker.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(44, 92, 168));
    p.drawPath(speaker);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(QColor(44, 92, 168, 230 - i * 50), 1.4, Qt::SolidLine, Qt::RoundCap));
        const double r = 4 + i * 3.5;
        p.drawArc(QRectF(19 - r, 26 - r, 2 * r, 2 * r), -50 * 16, 100 * 16);
    }
    // A stripe at the foot, as a movie file's icon has.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(44, 92, 168));
    p.drawRect(QRectF(5, 39, 27, 4));
    return img;
}

// The "i" button's icon: a small blue disc with a white "i", opaque on white.
QImage channelHeader()
{
    QImage img = NewImage(12, 12, Qt::white);
    QPainter p(&img);
    Antialias(p);
    QRadialGradient disc(QPointF(4.5, 4), 8);
    disc.setColorAt(0, QColor(120, 160, 225));
    disc.setColorAt(1, QColor(36, 78, 152));
    p.setPen(QPen(QColor(30, 60, 120), 0.8));
    p.setBrush(disc);
    p.drawEllipse(QRectF(0.5, 0.5, 11, 11));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(5.1, 2.4, 1.8, 1.8));
    p.drawRoundedRect(QRectF(5.2, 5, 1.6, 4.8), 0.6, 0.6);
    return img;
}

// A round glossy button of diameter d on white, at the top of its picture, with its glyph;
// pressed is darker. The button's caption begins in the picture's third row from the foot:
// the disc and its outline end two rows above that.
QImage roundButton(int w, int h, double d, bool dark, const std::function<void(QPainter&, const QRectF&)>& glyph)
{
    QImage img = NewImage(w, h, Qt::white);
    QPainter p(&img);
    Antialias(p);
    const QRectF r((w - d) / 2.0, h - 5.5 - d, d, d);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, dark ? QColor(120, 126, 138) : QColor(246, 247, 250));
    g.setColorAt(1, dark ? QColor(62, 66, 76) : QColor(176, 184, 198));
    p.setPen(QPen(dark ? QColor(40, 42, 50) : QColor(104, 112, 128), 1));
    p.setBrush(g);
    p.drawEllipse(r);
    glyph(p, r.adjusted(d * 0.26, d * 0.26, -d * 0.26, -d * 0.26));
    return img;
}

QImage playButton(bool dark)
{
    return roundButton(20, 20, 14, dark, [dark](QPainter& p, const QRectF& r) {
        p.setPen(Qt::NoPen);
        p.setBrush(dark ? QColor(236, 240, 248) : QColor(40, 48, 64));
        p.drawPath(PlayGlyph(r.translated(r.width() * 0.08, 0)));
    });
}

QImage mailButton(bool dark)
{
    return roundButton(25, 23, 16.5, dark, [dark](QPainter& p, const QRectF& r) {
        p.setPen(QPen(dark ? QColor(236, 240, 248) : QColor(40, 48, 64), 1.1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(SendGlyph(r.adjusted(-1, 0, 1, 0)));
    });
}

const bool registered = [] {
    Add({QStringLiteral("QTiconPict"), [] { return fileIcon(); }});
    Add({QStringLiteral("ChannelHeader"), [] { return channelHeader(); }});
    Add({QStringLiteral("SmallPlayPict"), [] { return playButton(false); }});
    Add({QStringLiteral("SmallPlayPictDark"), [] { return playButton(true); }});
    Add({QStringLiteral("SmallMailPict"), [] { return mailButton(false); }});
    Add({QStringLiteral("SmallMailPictDark"), [] { return mailButton(true); }});
    return true;
}();

}  // namespace

}  // namespace artwork
