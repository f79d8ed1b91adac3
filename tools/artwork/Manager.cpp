// The message manager's pictures: the channel list's icons, row background and header, the
// display panel with its mask, thumb and toggle, the speakers beside the volume slider, the
// bottom buttons' faces, the search bar, the transport buttons and the caution icon.

#include "Artwork.h"

namespace artwork {

namespace {

// kPanelBottom is the panel's lower colour and also the ground behind the round toggle, so a
// change here keeps the two matched.
const QColor kPanelTop(28, 34, 44), kPanelBottom(8, 12, 18), kSteel(168, 174, 184), kBlue(61, 128, 223);

// A new QImage has undefined pixels, so the fill is needed before painting. The format carries
// alpha, which lets antialiased edges blend with whatever the icon is later drawn over.
QImage clear(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

QImage channelIcon()
{
    QImage img = clear(20, 18);
    QPainter p(&img);
    Antialias(p);
    QPainterPath back;
    back.addRoundedRect(QRectF(1.5, 3.5, 17, 12), 2, 2);
    p.fillPath(back, QColor(92, 140, 210));
    QPainterPath tab;
    tab.addRoundedRect(QRectF(1.5, 1.5, 7, 4), 1.5, 1.5);
    // The tab has the same colour as the back and overlaps it, so the two read as one outline. The
    // front is painted afterwards and covers the lower part.
    p.fillPath(tab, QColor(92, 140, 210));
    QPainterPath front;
    front.addRoundedRect(QRectF(1.5, 6.5, 17, 9), 2, 2);
    QLinearGradient g(0, 6, 0, 16);
    g.setColorAt(0, QColor(150, 190, 245));
    g.setColorAt(1, QColor(84, 132, 204));
    p.fillPath(front, g);
    p.strokePath(front, QPen(QColor(40, 80, 150), 1));
    // A small sound wave on the folder.
    p.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap));
    // Five strokes at x = 6 to 14 are centred on y = 11, the middle of the folder's front. Their
    // heights alternate between 2.5 and 5, with short ones at both ends.
    for (int i = 0; i < 5; ++i) {
        const double h = (i % 2 ? 5 : 2.5);
        p.drawLine(QPointF(6 + i * 2, 11 - h / 2), QPointF(6 + i * 2, 11 + h / 2));
    }
    return img;
}

QImage reminderIcon()
{
    QImage img = clear(20, 18);
    QPainter p(&img);
    Antialias(p);
    const QRectF face(2.5, 1.5, 15, 15);
    // The light centre is moved 2 pixels up and left to make the face look domed. The hands are
    // drawn after it from the true centre, one straight up and a shorter one to the lower right.
    QRadialGradient g(face.center() - QPointF(2, 2), 10);
    g.setColorAt(0, QColor(255, 250, 235));
    g.setColorAt(1, QColor(238, 214, 160));
    p.setBrush(g);
    p.setPen(QPen(QColor(170, 110, 30), 1.4));
    p.drawEllipse(face);
    p.setPen(QPen(QColor(60, 40, 20), 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(face.center(), face.center() + QPointF(0, -5));
    p.drawLine(face.center(), face.center() + QPointF(3.5, 1.5));
    return img;
}

QImage channelBackground()
{
    QImage img = NewImage(4, 23);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 23);
    g.setColorAt(0, QColor(112, 166, 236));
    g.setColorAt(1, QColor(44, 102, 196));
    p.fillRect(img.rect(), g);
    // The first and last rows are painted over the gradient as a light and a dark edge. Colour
    // changes from top to bottom alone, so copies laid side by side join without a seam.
    p.fillRect(0, 0, 4, 1, QColor(136, 184, 244));
    p.fillRect(0, 22, 4, 1, QColor(34, 84, 170));
    return img;
}

QImage channelHeader()
{
    QImage img = NewImage(193, 17);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 17);
    g.setColorAt(0, QColor(246, 246, 246));
    g.setColorAt(1, QColor(204, 206, 210));
    p.fillRect(img.rect(), g);
    // The darker bottom row closes the header against what lies below it. It goes on after the
    // gradient, which would otherwise cover it.
    p.fillRect(0, 16, 193, 1, QColor(150, 152, 158));
    Antialias(p);
    StrokeText(p, QStringLiteral("CHANNELS"), QPointF(8, 5), 1.2, 1.1, QColor(70, 72, 78));
    return img;
}

// The panel and its mask both take their outline from here, so a change to the corners reaches the
// two together.
QPainterPath panelShape(int w, int h)
{
    QPainterPath s;
    s.addRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 9, 9);
    return s;
}

// The panel's face is cut in two and its middle column repeated to the width needed: 52
// wide, the right half is the panel's end.
QImage displayWindow()
{
    // Repeating the middle column works because nothing varies sideways there: the panel's corners
    // end at 9.5 and the shine's at 10, with the same distances on the right. Larger corner radii
    // must still leave the middle straight.
    const int w = 52, h = 46;
    QImage img = NewImage(w, h);
    QPainter p(&img);
    Antialias(p);
    const QPainterPath shape = panelShape(w, h);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, kPanelTop);
    g.setColorAt(1, kPanelBottom);
    p.fillPath(shape, g);
    p.strokePath(shape, QPen(QColor(110, 118, 130), 1.5));
    // A faint glass shine over the upper half.
    QPainterPath shine;
    // The shine runs from row 3 to row 23, half of the 46, and at alpha 18 of 255 it just lightens
    // the gradient.
    shine.addRoundedRect(QRectF(4, 3, w - 8, h / 2 - 3), 6, 6);
    p.fillPath(shine, QColor(255, 255, 255, 18));
    return img;
}

QImage displayWindowMask()
{
    QImage img = NewImage(52, 46);
    QPainter p(&img);
    // Without antialiasing a pixel is either black or ground, with no grey edge. The size has to
    // stay equal to that of displayWindow().
    Antialias(p, false);
    p.fillPath(panelShape(52, 46), Qt::black);
    return img;
}

QImage audiodiamond()
{
    QImage img = clear(9, 9);
    QPainter p(&img);
    Antialias(p);
    // The four points touch the edges of the picture, so the outer half of the thin outline is cut
    // off at the tips.
    QPolygonF d({QPointF(4.5, 0), QPointF(9, 4.5), QPointF(4.5, 9), QPointF(0, 4.5)});
    QLinearGradient g(0, 0, 9, 9);
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(150, 196, 255));
    p.setBrush(g);
    p.setPen(QPen(QColor(30, 70, 140), 0.8));
    p.drawPolygon(d);
    return img;
}

QImage toggle(bool pressed)
{
    // The ground is the panel's dark colour, so the antialiased rim blends into it and leaves no
    // pale fringe.
    QImage img = NewImage(9, 9, kPanelBottom);
    QPainter p(&img);
    Antialias(p);
    QRadialGradient g(QPointF(3.5, 3.5), 5);
    g.setColorAt(0, pressed ? QColor(140, 200, 255) : QColor(230, 236, 244));
    g.setColorAt(1, pressed ? kBlue : QColor(120, 128, 140));
    p.setBrush(g);
    p.setPen(QPen(QColor(20, 24, 30), 0.8));
    p.drawEllipse(QRectF(0.5, 0.5, 8, 8));
    return img;
}

QImage toggleMask(bool pressed)
{
    QImage img = NewImage(9, 9);
    QPainter p(&img);
    Antialias(p, false);
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    // The pressed mask is one pixel smaller on all sides, 7 wide instead of 9. With no pen, the
    // ellipse stays inside the given rectangle.
    p.drawEllipse(pressed ? QRect(1, 1, 7, 7) : QRect(0, 0, 9, 9));
    return img;
}

QImage speaker(bool loud)
{
    // The loud speaker needs 4 more columns for its two extra arcs; the body and the first arc are
    // the same in both.
    QImage img = NewImage(loud ? 13 : 9, 11);
    QPainter p(&img);
    Antialias(p, false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 64));
    p.drawRect(QRect(0, 4, 2, 3));
    p.drawPolygon(QPolygon({QPoint(2, 4), QPoint(5, 1), QPoint(5, 10), QPoint(2, 7)}));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(60, 60, 64), 1));
    // Qt counts arc angles in sixteenths of a degree. Starting at -60 and spanning 120 centres the
    // arc on the right-hand side.
    p.drawArc(QRect(5, 3, 3, 5), -60 * 16, 120 * 16);
    if (loud) {
        p.drawArc(QRect(5, 1, 6, 9), -60 * 16, 120 * 16);
        // The circle is taller than the picture, from -1 to 12, but the arc stops at 55 degrees.
        // It reaches 6.5 x 0.82 = 5.3 above and below y = 5.5 and so stays within the 11 rows.
        p.drawArc(QRect(5, -1, 8, 13), -55 * 16, 110 * 16);
    }
    return img;
}

QImage bevel(bool bin)
{
    QImage img = NewImage(34, 23);
    QPainter p(&img);
    Antialias(p);
    QPainterPath face;
    face.addRoundedRect(QRectF(0.5, 0.5, 33, 22), 4, 4);
    QLinearGradient g(0, 0, 0, 23);
    g.setColorAt(0, QColor(252, 252, 252));
    g.setColorAt(1, QColor(200, 202, 208));
    p.fillPath(face, g);
    p.strokePath(face, QPen(QColor(128, 130, 136), 1));
    // The bin's box is centred on the 34 x 23 face: 11 + 6 = 17 and 4 + 7.5 = 11.5.
    if (bin) p.fillPath(DeleteGlyph(QRectF(11, 4, 12, 15)), QColor(70, 72, 78));
    return img;
}

QImage searchBar()
{
    QImage img = NewImage(113, 22);
    QPainter p(&img);
    Antialias(p);
    QPainterPath pill;
    // A radius of 10.5 is half the height of 21, which makes both ends half circles.
    pill.addRoundedRect(QRectF(0.5, 0.5, 112, 21), 10.5, 10.5);
    p.fillPath(pill, QColor(252, 252, 252));
    p.strokePath(pill, QPen(QColor(120, 122, 128), 1));
    p.setPen(QPen(QColor(110, 112, 118), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(7, 6, 7, 7));
    // The handle starts on the lens's rim: 13, 12 lies about 3.5 from the centre at 10.5, 9.5,
    // which is the lens's radius.
    p.drawLine(QPointF(13, 12), QPointF(17, 16));
    return img;
}

QImage magnifier()
{
    QImage img = clear(14, 14);
    QPainter p(&img);
    Antialias(p);
    p.setPen(QPen(QColor(40, 40, 44), 2));
    // No brush is set, so the lens stays transparent and shows the ground behind it.
    p.drawEllipse(QRectF(1.5, 1.5, 8, 8));
    p.setPen(QPen(QColor(40, 40, 44), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8.5, 8.5), QPointF(12.5, 12.5));
    return img;
}

// A round metal transport button with a glyph; `size` is its square side.
QImage transport(int size, const QPainterPath& glyph)
{
    // The glyph arrives already placed in the picture's coordinates and is not centred here, so a
    // caller that changes the size must move its glyph too.
    QImage img = clear(size, size);
    QPainter p(&img);
    Antialias(p);
    const QRectF r(1, 1, size - 2, size - 2);
    QLinearGradient g(0, 0, 0, size);
    g.setColorAt(0, QColor(250, 250, 252));
    g.setColorAt(1, QColor(176, 180, 188));
    p.setBrush(g);
    p.setPen(QPen(QColor(110, 114, 122), 1));
    p.drawEllipse(r);
    p.fillPath(glyph, QColor(46, 48, 54));
    return img;
}

QPainterPath pauseGlyph(const QRectF& r)
{
    QPainterPath s;
    // Two bars of 36% leave a gap of 28%. In a width of 14 that is about 5 for a bar and 3.9
    // between them.
    s.addRect(QRectF(r.left(), r.top(), r.width() * 0.36, r.height()));
    s.addRect(QRectF(r.right() - r.width() * 0.36, r.top(), r.width() * 0.36, r.height()));
    return s;
}

QImage caution()
{
    QImage img = clear(64, 64);
    QPainter p(&img);
    Antialias(p);
    QPainterPath t;
    t.moveTo(32, 4);
    t.lineTo(61, 58);
    t.lineTo(3, 58);
    t.closeSubpath();
    QLinearGradient g(0, 4, 0, 58);
    g.setColorAt(0, QColor(255, 226, 90));
    g.setColorAt(1, QColor(236, 170, 20));
    p.fillPath(t, g);
    p.strokePath(t, QPen(QColor(150, 100, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 30, 10));
    // The bar and the dot below it share the triangle's middle line: 29 + 3 and 28.5 + 3.5 both
    // give 32.
    p.drawRoundedRect(QRectF(29, 20, 6, 24), 3, 3);
    p.drawEllipse(QRectF(28.5, 47, 7, 7));
    return img;
}

// The entries are added while this constant is initialised. They pass functions rather than
// finished pictures, and those that need arguments are wrapped in a lambda.
const bool registered = [] {
    Add({QStringLiteral("ChannelIcon"), channelIcon});
    Add({QStringLiteral("ReminderIcon"), reminderIcon});
    Add({QStringLiteral("ChannelBackGround"), channelBackground});
    Add({QStringLiteral("ChannelHeader"), channelHeader});
    Add({QStringLiteral("DisplayWindow"), displayWindow});
    Add({QStringLiteral("DisplayWindowMask"), displayWindowMask});
    Add({QStringLiteral("Audiodiamond"), audiodiamond});
    Add({QStringLiteral("ToggleButton"), [] { return toggle(false); }});
    Add({QStringLiteral("ToggleButtonPressed"), [] { return toggle(true); }});
    Add({QStringLiteral("ToggleButtonMask2"), [] { return toggleMask(false); }});
    Add({QStringLiteral("ToggleButtonMask3"), [] { return toggleMask(true); }});
    Add({QStringLiteral("speakersoft"), [] { return speaker(false); }});
    Add({QStringLiteral("speakerloud"), [] { return speaker(true); }});
    Add({QStringLiteral("BevelBackground"), [] { return bevel(false); }});
    Add({QStringLiteral("BevelDeleteBackground"), [] { return bevel(true); }});
    Add({QStringLiteral("SearchBarBackground"), searchBar});
    Add({QStringLiteral("SearchScopeIcon"), magnifier});
    Add({QStringLiteral("MgrRewind"), [] { return transport(32, RewindGlyph(QRectF(9, 10, 14, 12))); }});
    Add({QStringLiteral("MgrForward"), [] { return transport(32, ForwardGlyph(QRectF(9, 10, 14, 12))); }});
    // Play's box is centred at x = 22, two pixels right of the middle of the 40 wide button, while
    // Pause's is centred at 20.
    Add({QStringLiteral("MgrPlay"), [] { return transport(40, PlayGlyph(QRectF(15, 11, 14, 18))); }});
    Add({QStringLiteral("MgrPause"), [] { return transport(40, pauseGlyph(QRectF(13, 12, 14, 16))); }});
    Add({QStringLiteral("MgrSend"), [] { return transport(32, SendGlyph(QRectF(8, 10, 16, 12))); }});
    Add({QStringLiteral("CautionIcon"), caution});
    return true;
}();

}  // namespace

}  // namespace artwork
