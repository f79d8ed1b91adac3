// The help and information windows' pictures: the application icon for the About window
// with its mask, the maker's logo, the help window's key caps and its voice-sticky picture.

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

// A key cap: a grey keyboard key seen from above, its face lighter than its sides.
QImage keyCap(int w, int h)
{
    QImage img = NewImage(w, h, Qt::transparent);
    QPainter p(&img);
    Antialias(p);
    const QRectF outer(0.5, 0.5, w - 1.0, h - 1.0);
    QLinearGradient sides(0, 0, 0, h);
    sides.setColorAt(0, QColor(196, 198, 204));
    sides.setColorAt(1, QColor(132, 134, 142));
    p.setPen(QPen(QColor(88, 90, 98), 1));
    p.setBrush(sides);
    p.drawRoundedRect(outer, 5, 5);
    const QRectF face(3.5, 2.5, w - 7.0, h - 8.0);
    QLinearGradient top(0, face.top(), 0, face.bottom());
    top.setColorAt(0, QColor(252, 252, 253));
    top.setColorAt(1, QColor(226, 228, 232));
    p.setPen(QPen(QColor(160, 162, 170), 1));
    p.setBrush(top);
    p.drawRoundedRect(face, 4, 4);
    return img;
}

// A voice sticky as the help shows it, on a see-through ground: the dark title bar with its
// status light, title, voice, fold and delete spots, the yellow note with lines of text, and
// the edit strip along the bottom.
QImage stickyHelp()
{
    QImage img = NewImage(247, 221, Qt::transparent);
    QPainter p(&img);
    Antialias(p);
    const QRectF note(3.5, 3.5, 228, 210);
    // A soft shadow, then the note.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(note.translated(3, 4), 6, 6);
    QLinearGradient paper(0, 30, 0, 214);
    paper.setColorAt(0, QColor(255, 246, 160));
    paper.setColorAt(1, QColor(250, 226, 108));
    p.setBrush(paper);
    p.setPen(QPen(QColor(150, 126, 40), 1));
    p.drawRoundedRect(note, 6, 6);
    // The title bar.
    QPainterPath bar;
    bar.addRoundedRect(QRectF(3.5, 3.5, 228, 28), 6, 6);
    QLinearGradient dark(0, 3, 0, 31);
    dark.setColorAt(0, QColor(74, 74, 80));
    dark.setColorAt(1, QColor(28, 28, 32));
    p.fillPath(bar, dark);
    p.fillRect(QRectF(3.5, 20, 228, 11.5), dark);
    // The status light.
    QRadialGradient light(QPointF(10, 9), 6);
    light.setColorAt(0, QColor(170, 255, 170));
    light.setColorAt(1, QColor(20, 150, 40));
    p.setBrush(light);
    p.setPen(QPen(QColor(10, 60, 20), 1));
    p.drawEllipse(QPointF(11, 10), 4.5, 4.5);
    // The title.
    StrokeText(p, QStringLiteral("REMINDER"), QPointF(28, 13), 1.3, 1.1, QColor(236, 236, 236));
    // Voice (play), fold and delete spots.
    p.fillPath(PlayGlyph(QRectF(179, 10, 12, 12)), QColor(235, 235, 235));
    p.setPen(QPen(QColor(220, 220, 220), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(198.5, 12.5, 9, 9));
    p.drawLine(QPointF(200, 15.5), QPointF(206, 15.5));
    p.fillPath(CloseGlyph(QRectF(215, 11, 10, 10)), QColor(235, 120, 110));
    // The lines of text.
    p.setPen(QPen(QColor(200, 176, 70), 1));
    for (int y = 52; y < 180; y += 16) p.drawLine(QPointF(14, y + 0.5), QPointF(222, y + 0.5));
    const char* words[] = {"TEA", "BREAD", "CALL MUM", "RECORD NOTES", "PARCEL AT SIX"};
    int row = 0;
    for (const char* w : words)
        StrokeText(p, QString::fromLatin1(w), QPointF(18, 41 + 16 * row++), 1.3, 1.1, QColor(60, 50, 20));
    // The edit strip along the bottom.
    p.fillRect(QRectF(8, 188, 218, 14), QColor(120, 110, 70));
    return img;
}


const bool registered = (Add({QStringLiteral("QuickStartBackground"), quickStartBackground}), Add({QStringLiteral("NewIconPict"), newIcon}), Add({QStringLiteral("NewIconMask"), newIconMask}),
                         Add({QStringLiteral("OstranaLogonowhite"), makerLogo}),
                         Add({QStringLiteral("keyboardkey"), [] { return keyCap(32, 34); }}),
                         Add({QStringLiteral("keyboardkeylong"), [] { return keyCap(54, 32); }}),
                         Add({QStringLiteral("ZBStickyHelp"), stickyHelp}), true);

}  // namespace

}  // namespace artwork
