/*
 * Holds the one table of named pictures and the drawing tools the picture files share. Picture
 * files call Add while static objects are initialised, and a generator can then walk Table and run
 * the draw functions. The glyph functions paint nothing: they scale a shape to the given box and
 * return a path, so the caller picks colour, painter and antialiasing, or passes the path to
 * MaskOf. StrokeText does paint, from a small built-in stroke font, and leaves the painter's pen
 * and brush as they were.
 */
#include "Artwork.h"

#include <QHash>

namespace artwork {

std::vector<Entry>& Table()
{
    // Created at the first call, so Add works from static initialisers of other files in whatever
    // order they run; a namespace-level vector might not exist yet.
    static std::vector<Entry> t;
    return t;
}

void Add(const Entry& e) { Table().push_back(e); }

QImage NewImage(int w, int h, const QColor& fill)
{
    // A new QImage has uninitialised pixels, so the fill is required; the format's alpha channel
    // lets callers ask for Qt::transparent.
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(fill);
    return img;
}

QRect Rect(const char* ltwh)
{
    const QStringList f = QString::fromLatin1(ltwh).split(QLatin1Char(','));
    return QRect(f.value(0).toInt(), f.value(1).toInt(), f.value(2).toInt(), f.value(3).toInt());
}

// Blends red, green and blue separately. The alpha of both colours is dropped and the result is
// opaque; t is not clamped, so callers keep it within 0 to 1.
QColor Mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

QColor Greyed(const QColor& c)
{
    // For pure red qGray gives 87; the 85% blend towards it makes about (112, 74, 74), and
    // darker(112) divides the brightness by 1.12 to about (100, 66, 66).
    const int g = qGray(c.rgb());
    return Mix(c, QColor(g, g, g), 0.85).darker(112);
}

void Antialias(QPainter& p, bool on) { p.setRenderHint(QPainter::Antialiasing, on); }

namespace {

using Strokes = std::vector<std::vector<QPointF>>;

const QHash<QChar, Strokes>& font()
{
    // Coordinates run from 0 to 4 across and 0 to 6 downwards. Characters absent from the map, F,
    // G and the space among them, have no strokes and come out as a gap, so a new text may need
    // new letters here.
    static const QHash<QChar, Strokes> f = [] {
        QHash<QChar, Strokes> m;
        auto P = [](std::initializer_list<QPointF> pts) { return std::vector<QPointF>(pts); };
        m[QLatin1Char('A')] = {P({{0, 6}, {0, 2}, {2, 0}, {4, 2}, {4, 6}}), P({{0, 4}, {4, 4}})};
        m[QLatin1Char('B')] = {P({{0, 0}, {0, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {0, 3}}),
                               P({{0, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}})};
        m[QLatin1Char('C')] = {P({{4, 0}, {1, 0}, {0, 1}, {0, 5}, {1, 6}, {4, 6}})};
        m[QLatin1Char('D')] = {P({{0, 0}, {0, 6}, {3, 6}, {4, 5}, {4, 1}, {3, 0}, {0, 0}})};
        m[QLatin1Char('E')] = {P({{4, 0}, {0, 0}, {0, 6}, {4, 6}}), P({{0, 3}, {3, 3}})};
        m[QLatin1Char('H')] = {P({{0, 0}, {0, 6}}), P({{4, 0}, {4, 6}}), P({{0, 3}, {4, 3}})};
        m[QLatin1Char('I')] = {P({{1, 0}, {3, 0}}), P({{2, 0}, {2, 6}}), P({{1, 6}, {3, 6}})};
        m[QLatin1Char('L')] = {P({{0, 0}, {0, 6}, {4, 6}})};
        m[QLatin1Char('M')] = {P({{0, 6}, {0, 0}, {2, 3}, {4, 0}, {4, 6}})};
        m[QLatin1Char('N')] = {P({{0, 6}, {0, 0}, {4, 6}, {4, 0}})};
        m[QLatin1Char('O')] = {P({{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}})};
        m[QLatin1Char('P')] = {P({{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {0, 3}})};
        m[QLatin1Char('R')] = {P({{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {0, 3}}), P({{2, 3}, {4, 6}})};
        m[QLatin1Char('S')] = {
            P({{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 2}, {1, 3}, {3, 3}, {4, 4}, {4, 5}, {3, 6}, {1, 6}, {0, 5}})};
        m[QLatin1Char('T')] = {P({{0, 0}, {4, 0}}), P({{2, 0}, {2, 6}})};
        m[QLatin1Char('U')] = {P({{0, 0}, {0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 0}})};
        m[QLatin1Char('V')] = {P({{0, 0}, {2, 6}, {4, 0}})};
        m[QLatin1Char('X')] = {P({{0, 0}, {4, 6}}), P({{4, 0}, {0, 6}})};
        m[QLatin1Char('Z')] = {P({{0, 0}, {4, 0}, {0, 6}, {4, 6}})};
        m[QLatin1Char('2')] = {P({{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {0, 6}, {4, 6}})};
        m[QLatin1Char('-')] = {P({{1, 3}, {3, 3}})};
        return m;
    }();
    return f;
}

}  // namespace

double StrokeTextWidth(const QString& text, double scale)
{
    // A cell is 4 units of letter and 2 of gap, and the last gap is left off: three letters at
    // scale 2 give (18 - 2) * 2 = 32. Empty text is singled out, or it would be -2 units wide.
    return text.isEmpty() ? 0 : (text.size() * 6 - 2) * scale;
}

double StrokeText(QPainter& p, const QString& text, QPointF origin, double scale, double penWidth, const QColor& color)
{
    p.save();
    QPen pen(color, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    // Without this a brush set by the caller would fill the shapes the strokes enclose.
    p.setBrush(Qt::NoBrush);
    double x = origin.x();
    for (const QChar c : text) {
        for (const auto& stroke : font().value(c.toUpper())) {
            QPainterPath path;
            for (size_t i = 0; i < stroke.size(); ++i) {
                const QPointF pt(x + stroke[i].x() * scale, origin.y() + stroke[i].y() * scale);
                if (i == 0) path.moveTo(pt);
                else path.lineTo(pt);
            }
            p.drawPath(path);
        }
        x += 6 * scale;
    }
    p.restore();
    return StrokeTextWidth(text, scale);
}

QPainterPath PlayGlyph(const QRectF& r)
{
    QPainterPath p;
    p.moveTo(r.left() + r.width() * 0.18, r.top());
    p.lineTo(r.right(), r.center().y());
    p.lineTo(r.left() + r.width() * 0.18, r.bottom());
    p.closeSubpath();
    return p;
}

namespace {
QPainterPath doubleArrow(const QRectF& r, bool right)
{
    QPainterPath p;
    // Each triangle takes half the width, so the tip of one touches the base of the other: in a
    // box 20 wide they span 0 to 10 and 10 to 20.
    const double w = r.width() * 0.5;
    for (int i = 0; i < 2; ++i) {
        const double x0 = r.left() + i * w;
        if (right) {
            p.moveTo(x0, r.top());
            p.lineTo(x0 + w, r.center().y());
            p.lineTo(x0, r.bottom());
        } else {
            p.moveTo(x0 + w, r.top());
            p.lineTo(x0, r.center().y());
            p.lineTo(x0 + w, r.bottom());
        }
        p.closeSubpath();
    }
    return p;
}
}  // namespace

QPainterPath RewindGlyph(const QRectF& r) { return doubleArrow(r, false); }
QPainterPath ForwardGlyph(const QRectF& r) { return doubleArrow(r, true); }

QPainterPath RecordGlyph(const QRectF& r)
{
    QPainterPath p;
    const double d = qMin(r.width(), r.height());
    p.addEllipse(QRectF(r.center().x() - d / 2, r.center().y() - d / 2, d, d));
    return p;
}

QPainterPath DeleteGlyph(const QRectF& r)
{
    // A bin: lid with a handle, and a tapered body with two slots.
    QPainterPath p;
    const double w = r.width(), h = r.height();
    p.addRect(QRectF(r.left(), r.top() + h * 0.14, w, h * 0.12));
    p.addRect(QRectF(r.left() + w * 0.36, r.top(), w * 0.28, h * 0.16));
    QPainterPath body;
    body.moveTo(r.left() + w * 0.1, r.top() + h * 0.32);
    body.lineTo(r.right() - w * 0.1, r.top() + h * 0.32);
    body.lineTo(r.right() - w * 0.2, r.bottom());
    body.lineTo(r.left() + w * 0.2, r.bottom());
    body.closeSubpath();
    QPainterPath slots;
    slots.addRect(QRectF(r.left() + w * 0.34, r.top() + h * 0.42, w * 0.08, h * 0.46));
    slots.addRect(QRectF(r.left() + w * 0.58, r.top() + h * 0.42, w * 0.08, h * 0.46));
    p.addPath(body.subtracted(slots));
    return p;
}

QPainterPath ChannelGlyph(const QRectF& r)
{
    // Two stacked folder tabs and an upward step arrow at the right.
    QPainterPath p;
    const double w = r.width(), h = r.height();
    const QRectF back(r.left(), r.top() + h * 0.1, w * 0.62, h * 0.55);
    const QRectF front(r.left() + w * 0.08, r.top() + h * 0.38, w * 0.62, h * 0.62);
    QPainterPath b;
    b.addRect(back);
    b.addRect(QRectF(back.left(), back.top() - h * 0.1, w * 0.25, h * 0.12));
    QPainterPath f;
    f.addRect(front);
    f.addRect(QRectF(front.left(), front.top() - h * 0.1, w * 0.25, h * 0.12));
    // The front folder, shifted left and up, is first cut from the back one; this leaves a gap
    // between the two, 2 by 3 pixels in a box of 50.
    p.addPath(b.subtracted(f.translated(-w * 0.04, -h * 0.06)).united(f));
    QPainterPath arrow;
    // The head reaches 14% of the width to both sides, from 72% to 100%, and the front folder ends
    // at 70%, so the shapes do not overlap.
    const double ax = r.left() + w * 0.86;
    arrow.moveTo(ax, r.top());
    arrow.lineTo(r.right(), r.top() + h * 0.34);
    arrow.lineTo(ax + w * 0.05, r.top() + h * 0.34);
    arrow.lineTo(ax + w * 0.05, r.bottom());
    arrow.lineTo(ax - w * 0.05, r.bottom());
    arrow.lineTo(ax - w * 0.05, r.top() + h * 0.34);
    arrow.lineTo(r.right() - w * 0.28, r.top() + h * 0.34);
    arrow.closeSubpath();
    p.addPath(arrow);
    return p;
}

QPainterPath InfoGlyph(const QRectF& r)
{
    QPainterPath p;
    const double w = r.width(), h = r.height();
    const double d = w * 0.34;
    p.addEllipse(QRectF(r.center().x() - d / 2, r.top(), d, d));
    p.addRect(QRectF(r.center().x() - w * 0.15, r.top() + h * 0.36, w * 0.3, h * 0.52));
    p.addRect(QRectF(r.center().x() - w * 0.3, r.top() + h * 0.36, w * 0.2, h * 0.1));
    p.addRect(QRectF(r.center().x() - w * 0.32, r.bottom() - h * 0.12, w * 0.64, h * 0.12));
    return p.simplified();
}

QPainterPath SendGlyph(const QRectF& r)
{
    QPainterPath env;
    env.addRect(r);
    QPainterPath flap;
    // Thickness of the cut-out crease, at least one pixel so that it survives in small boxes: 2.8
    // at height 20, but 1 instead of 0.7 at height 5.
    const double t = qMax(1.0, r.height() * 0.14);
    flap.moveTo(r.left() + t, r.top());
    flap.lineTo(r.center().x(), r.top() + r.height() * 0.55);
    flap.lineTo(r.right() - t, r.top());
    flap.lineTo(r.right() - t * 0.2, r.top() + t * 0.8);
    flap.lineTo(r.center().x(), r.top() + r.height() * 0.55 + t * 1.2);
    flap.lineTo(r.left() + t * 0.2, r.top() + t * 0.8);
    flap.closeSubpath();
    return env.subtracted(flap);
}

QPainterPath CloseGlyph(const QRectF& r)
{
    QPainterPath a;
    const double t = qMax(1.0, qMin(r.width(), r.height()) * 0.22);
    QPainterPathStroker s;
    s.setWidth(t);
    s.setCapStyle(Qt::FlatCap);
    QPainterPath x;
    x.moveTo(r.topLeft());
    x.lineTo(r.bottomRight());
    x.moveTo(r.topRight());
    x.lineTo(r.bottomLeft());
    // The outlines of the two bars overlap at the centre; merging them keeps the crossing filled.
    return s.createStroke(x).simplified();
}

QPainterPath MinimiseGlyph(const QRectF& r)
{
    QPainterPath p;
    const double t = qMax(1.0, r.height() * 0.25);
    p.addRect(QRectF(r.left(), r.center().y() - t / 2, r.width(), t));
    return p;
}

QImage MaskOf(const QPainterPath& shape, const QRect& box)
{
    QImage m = NewImage(box.width(), box.height(), Qt::white);
    QPainter p(&m);
    Antialias(p, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // Moves the box's corner to pixel (0, 0): with a box at (10, 20), the point (15, 26) lands on
    // (5, 6). Parts outside the box are cut off.
    p.drawPath(shape.translated(-box.topLeft()));
    return m;
}

}  // namespace artwork
