// The four built-in recorder interfaces: Rodaz (brushed alloy), ZA2 (the default: midnight
// indigo with a large lamp), Plix (a slim graphite strip with a speaker drawer) and
// R Avazevazo (ivory ceramic with a ring of keys around the Play disc).

#include "Recorder.h"

#include "recorder/skin/InterfaceTables.h"

#include <QtMath>

#include <cmath>
#include <tuple>

namespace artwork {

namespace {

using InterfaceTables::BuiltIn;

// Finds a table row by an exact, case-sensitive name match and returns a reference into the table
// itself, so callers read the row in place. Both sized() and entriesFor() come through here, which
// keeps an interface's rectangles and its picture names from the same row.
const BuiltIn& builtIn(const char* name)
{
    for (const BuiltIn& b : InterfaceTables::kBuiltIns)
        if (qstrcmp(b.name, name) == 0) return b;
    // qFatal ends the program, so control does not run off the end without a return value. A
    // misspelled name therefore stops the tool at once.
    qFatal("no interface %s", name);
}

// An interface of that size with the rectangles of its table.
Interface sized(const char* name, QSize size)
{
    const BuiltIn& b = builtIn(name);
    Interface ui;
    ui.size = size;
    // Part numbers run from 1 to 15 and slot 0 is not read. A part with an empty slot gets no
    // entry in ui.rects, so the at() lookups in the interfaces below may name just the parts their
    // table row really has.
    for (int n = 1; n <= 15; ++n)
        if (b.rects[n]) ui.rects[n] = Rect(b.rects[n]);
    return ui;
}

QPainterPath rounded(const QRectF& r, double radius)
{
    QPainterPath p;
    p.addRoundedRect(r, radius, radius);
    return p;
}

QPainterPath ellipse(const QRectF& r)
{
    QPainterPath p;
    p.addEllipse(r);
    return p;
}

// A glyph box of w x h centred in r (pressed keys move it themselves).
QRectF centred(const QRectF& r, double w, double h, double dx = 0, double dy = 0)
{
    // The offsets move the box after centring. For r at 0, 0 sized 40 x 20, with w 10, h 8 and dx
    // 2, the left edge is 20 - 5 + 2 = 17 and the top is 10 - 4 = 6.
    return QRectF(r.center().x() - w / 2 + dx, r.center().y() - h / 2 + dy, w, h);
}

QPainterPath glyphFor(int n, const QRectF& r, double scale)
{
    const double s = qMin(r.width(), r.height()) * scale;
    switch (n) {
    case 1: return PlayGlyph(centred(r, s * 0.9, s, s * 0.06));
    case 2: return RewindGlyph(centred(r, s * 1.1, s * 0.75));
    case 3: return ForwardGlyph(centred(r, s * 1.1, s * 0.75));
    case 4: return RecordGlyph(centred(r, s * 0.8, s * 0.8));
    case 5: return ChannelGlyph(centred(r, s * 1.15, s * 0.9));
    case 6: return DeleteGlyph(centred(r, s * 0.8, s));
    case 9: return InfoGlyph(centred(r, s * 0.6, s));
    case 10: return SendGlyph(centred(r, s * 1.2, s * 0.8));
    default: return {};
    }
}

// The level meter's bay: a dark slot framed as a recess.
void meterBay(QPainter& p, const QRect& r, const QColor& top, const QColor& bottom, const QColor& light,
              const QColor& dark)
{
    PaintWell(p, r, 2, top, bottom, light, dark);
}

// Segments of a horizontal level meter drawn in the body (ZA2's own meter).
void meterSegments(QPainter& p, const QRectF& r, int count, bool lit)
{
    // The saved state is restored at the end, so the antialiasing set here does not reach the
    // drawing that follows in the caller.
    p.save();
    Antialias(p);
    const double gap = 1.5;
    // The segments and the gaps between them fill r exactly: 12 segments have 11 gaps, so a width
    // of 100 leaves (100 - 16.5) / 12, about 6.96, for one segment.
    const double w = (r.width() - gap * (count - 1)) / count;
    for (int i = 0; i < count; ++i) {
        // t runs from 0 at the left to 1 at the right and sets both colour and height. The
        // division needs a count of at least 2. With 12 segments, 0 to 6 are green (6/11 is 0.55),
        // 7 to 9 yellow and 10 and 11 red.
        const double t = double(i) / (count - 1);
        QColor c = t < 0.6 ? QColor(80, 230, 130) : t < 0.85 ? QColor(250, 210, 70) : QColor(255, 80, 80);
        // Unlit segments keep a trace of their own hue, mixed with a dark blue, so the scale can
        // still be read when the meter is off.
        if (!lit) c = Mix(c, QColor(30, 34, 60), 0.78);
        // Segments stand on a common bottom line and grow from 45% of the height to all of it. In
        // a height of 15 the first is 6.75 high and the last 15.
        const double h = r.height() * (0.45 + 0.55 * t);
        QRectF seg(r.left() + i * (w + gap), r.bottom() - h, w, h);
        p.fillPath(rounded(seg, 1), c);
        // Raising the bottom edge by 60% leaves a pale highlight over the top 40% of a lit
        // segment.
        if (lit) p.fillPath(rounded(seg.adjusted(0, 0, 0, -h * 0.6), 1), QColor(255, 255, 255, 60));
    }
    p.restore();
}

// ---------------------------------------------------------------- Rodaz

Interface rodaz()
{
    Interface ui = sized("Rodaz", QSize(152, 192));
    const auto circle = [&ui](int n, double d) {
        const QRect r = ui.rects.at(n);
        // The circle is centred across the part's rectangle but hangs half a pixel below its top,
        // so spare height is left underneath, not shared between top and bottom.
        return ellipse(QRectF(r.left() + (r.width() - d) / 2.0, r.top() + 0.5, d, d));
    };
    ui.shape = [circle](int n) -> QPainterPath {
        switch (n) {
        case 1: case 2: case 3: return circle(n, 30);
        case 4: return circle(n, 32);
        default: return {};
        }
    };
    // The state argument has no name because this body looks the same in all states; the
    // differences come from the component painter.
    ui.body = [ui](QPainter& p, int) {
        const QRect all(QPoint(0, 0), ui.size);
        QLinearGradient g(0, 0, 0, all.height());
        g.setColorAt(0, QColor(222, 222, 230));
        g.setColorAt(0.5, QColor(196, 196, 208));
        g.setColorAt(1, QColor(168, 166, 182));
        p.fillRect(all, g);
        Brush(p, all, 7, 9);
        // Bevelled edge.
        Antialias(p, false);
        // Whole-pixel lines stay sharp with antialiasing off. The light top and left lines come
        // first and the dark ones second, so the top right and bottom left corner pixels end up
        // dark.
        p.setPen(QColor(250, 250, 255));
        p.drawLine(0, 0, all.width() - 1, 0);
        p.drawLine(0, 0, 0, all.height() - 1);
        p.setPen(QColor(112, 108, 128));
        p.drawLine(0, all.height() - 1, all.width() - 1, all.height() - 1);
        p.drawLine(all.width() - 1, 0, all.width() - 1, all.height() - 1);
        p.setPen(QColor(150, 146, 166));
        // A one-pixel outline drawn by drawRect reaches one pixel past the rectangle's own width.
        // Taking 3 from the right therefore puts the line in column 149 of 152, with two columns
        // outside it, just as on the left.
        p.drawRect(all.adjusted(2, 2, -3, -3));
        // The name plate, engraved.
        Antialias(p);
        // The light copy sits half a pixel lower and must be drawn first. Drawn second, it would
        // cover the dark letters instead of showing as a thin lit edge below them.
        StrokeText(p, QStringLiteral("RODAZ"), QPointF(104, 8.5), 1.0, 1.1, QColor(255, 255, 255, 200));
        StrokeText(p, QStringLiteral("RODAZ"), QPointF(104, 8), 1.0, 1.1, QColor(92, 70, 118));
        // Screws in the corners.
        for (QPointF c : {QPointF(8, 183), QPointF(143, 183), QPointF(143, 9)}) {
            // The bright centre lies one pixel up and left of the screw, which fits the light
            // edges of the bevel. Parts of the disc beyond the 3.5 radius just keep the darker end
            // colour.
            QRadialGradient s(c - QPointF(1, 1), 3.5);
            s.setColorAt(0, QColor(250, 250, 255));
            s.setColorAt(1, QColor(120, 118, 136));
            p.setPen(QPen(QColor(100, 96, 118), 0.8));
            p.setBrush(s);
            p.drawEllipse(c, 3, 3);
            p.drawLine(c + QPointF(-2, 0), c + QPointF(2, 0));
        }
        // The display glass behind the channel and message displays, deep enough for the
        // knobs' lower row and the slide bar that take their place.
        PaintWell(p, QRectF(16, 23, 119, 44), 4, QColor(40, 16, 56), QColor(64, 30, 86), QColor(250, 250, 255),
                  QColor(96, 86, 116));
        // The meter's bay, under the meter picture, lies over the glass's foot: framed all
        // round, the meter and its lamps stand in front of the glass, not under its edge. The
        // frame is as dark as the glass where the slide bar lies over it.
        meterBay(p, QRect(46, 64, 82, 30), QColor(28, 14, 38), QColor(44, 24, 60), QColor(110, 96, 130),
                 QColor(96, 86, 116));
        // Lamp bezel.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 116, 138));
        p.drawEllipse(QRectF(127.5, 85.5, 16, 16));
    };
    const Face alloyKey{QColor(246, 246, 252), QColor(176, 174, 192), QColor(98, 92, 118), QColor(58, 50, 76),
                        QColor(170, 90, 220)};
    const Face transport{QColor(120, 110, 140), QColor(52, 44, 68), QColor(34, 28, 46), QColor(238, 230, 250),
                         QColor(229, 153, 255)};
    ui.component = [ui, alloyKey, transport](QPainter& p, int n, const QRect& r, int state) {
        const QRectF rf(r);
        switch (n) {
        case 1: case 2: case 3: case 4: {
            const QPainterPath shape = ui.shape(n);
            // A dark ring around the dome.
            p.save();
            Antialias(p);
            // The whole shape is filled dark and the key is then painted 1.5 pixels further in, so
            // what stays visible is the ring. A 30 wide circle leaves a dome of 27, and Record's
            // 32 leaves 29.
            p.fillPath(shape, QColor(86, 80, 104));
            p.restore();
            const QRectF dome = shape.boundingRect().adjusted(1.5, 1.5, -1.5, -1.5);
            // The face is copied so that the glyph colours for Record and Play do not change the
            // one shared by the other transport keys.
            Face f = transport;
            if (n == 4) f.glyph = QColor(255, 70, 86);
            // This colour already has full brightness, so lighter(120) cannot raise it. Qt takes
            // the excess from the saturation instead, which falls from about 0.37 to 0.17 and
            // gives a paler violet.
            if (n == 1) f.glyph = QColor(200, 160, 255).lighter(120);
            PaintKey(p, ellipse(dome), f, state, glyphFor(n, dome, n == 1 ? 0.46 : 0.42), 0.3);
            break;
        }
        case 5: case 9: case 10:
            PaintKey(p, rounded(rf.adjusted(1.5, 1.5, -1.5, -1.5), 4), alloyKey, state, glyphFor(n, rf, 0.5));
            break;
        case 6:
            PaintKey(p, rounded(rf.adjusted(2, 3, -2, -1.5), 7), transport, state, glyphFor(n, rf, 0.45), 0.3);
            break;
        case 7:
            PaintLamp(p, rf.adjusted(1.5, 1.5, -1.5, -1.5), state, QColor(120, 96, 140));
            break;
        // Part numbers without a case paint nothing here and leave the body as it is.
        default:
            break;
        }
    };
    return ui;
}

// ---------------------------------------------------------------- ZA2

Interface za2()
{
    Interface ui = sized("ZA2", QSize(250, 324));
    ui.shape = [ui](int n) -> QPainterPath {
        // Play alone has an outline of its own in this interface. The other parts return an empty
        // path, and the component painter builds their rounded shapes from the rectangle it is
        // given.
        if (n != 1) return {};
        const QRect r = ui.rects.at(1);
        return ellipse(QRectF(r.left() + 2.5, r.top() + 1, 80, 80));
    };
    // The body depends on the state in one place, the level meter, which is lit for state 3.
    ui.body = [ui](QPainter& p, int state) {
        const QRect all(QPoint(0, 0), ui.size);
        QLinearGradient g(0, 0, 0, all.height());
        g.setColorAt(0, QColor(44, 38, 82));
        g.setColorAt(0.45, QColor(28, 24, 56));
        g.setColorAt(1, QColor(14, 12, 30));
        p.fillRect(all, g);
        Antialias(p);
        QRadialGradient glow(QPointF(125, 250), 150);
        // Both stops have the same colour and differ in alpha alone, so the glow fades without a
        // change of hue. Beyond the radius of 150 the alpha stays 0, which is why filling the
        // whole picture leaves the far corners untouched.
        glow.setColorAt(0, QColor(110, 90, 200, 50));
        glow.setColorAt(1, QColor(110, 90, 200, 0));
        p.fillRect(all, glow);
        // Rim.
        p.setBrush(Qt::NoBrush);
        // The brush has to be empty here, or the rounded rectangles would be filled over the
        // ground. The half-pixel offsets put the one-pixel pens squarely on pixel rows, and the
        // radii 10 and 11 keep the light inner and dark outer line parallel round the corners.
        p.setPen(QPen(QColor(120, 108, 190), 1));
        p.drawRoundedRect(QRectF(1.5, 1.5, all.width() - 3, all.height() - 3), 10, 10);
        p.setPen(QPen(QColor(8, 6, 20), 1));
        p.drawRoundedRect(QRectF(0.5, 0.5, all.width() - 1, all.height() - 1), 11, 11);
        // Name plate.
        StrokeText(p, QStringLiteral("ZEMBROLT"), QPointF(104, 19), 1.5, 1.4, QColor(235, 227, 255));
        StrokeText(p, QStringLiteral("ZA2"), QPointF(210, 19), 1.5, 1.4, QColor(209, 172, 2));
        // Lamp bezel.
        const QRectF lamp = QRectF(ui.rects.at(7)).adjusted(2, 0.5, -2, -0.5);
        // The shading follows the trimmed lamp rectangle, while the bezel has a fixed width of 68
        // about its centre. The lamp in the component painter is 60 wide on the same centre, so a
        // ring of 4 pixels shows round it.
        QLinearGradient bz(lamp.topLeft(), lamp.bottomLeft());
        bz.setColorAt(0, QColor(160, 150, 220));
        bz.setColorAt(1, QColor(30, 26, 60));
        p.setPen(Qt::NoPen);
        p.setBrush(bz);
        p.drawEllipse(QRectF(lamp.center().x() - 34, lamp.center().y() - 34, 68, 68));
        // Speaker grille between the lamp and the meter.
        p.setBrush(QColor(8, 6, 22));
        // Odd rows move right by 2.8, half the spacing of 5.6, to stagger the holes. The last row
        // is centred at 79 + 15 = 94, so its holes end at 95.5, above the display glass that
        // starts at 99.
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 11; ++col)
                p.drawEllipse(QPointF(101 + col * 5.6 + (row % 2) * 2.8, 79 + row * 5), 1.5, 1.5);
        // The level meter: unlit in every picture but the pressed one.
        // Its box ends above the display glass, which begins 25 rows below the meter's top.
        const QRect m = ui.rects.at(13);
        PaintWell(p, QRectF(m.left() + 1, m.top() + 1, m.width() - 3, 21), 3, QColor(10, 10, 26), QColor(22, 22, 48),
                  QColor(120, 108, 190), QColor(6, 4, 16));
        // The segments keep a margin of 4 pixels from the sides of the well and 3 from its top and
        // bottom. Changing the well's box means changing these offsets too.
        meterSegments(p, QRectF(m.left() + 5, m.top() + 4, m.width() - 11, 15), 12, state == 3);
        // The display glass.
        PaintWell(p, QRectF(22, 99, 202, 64), 6, QColor(16, 20, 52), QColor(34, 44, 92), QColor(120, 108, 190),
                  QColor(4, 4, 14));
        // The clip keeps the faint scan lines inside the glass, since they are drawn to x = 224,
        // its right edge. The restore that follows is needed, or the groove and the Play disc's
        // well would be clipped to the glass as well.
        p.save();
        p.setClipRect(QRect(22, 99, 202, 64));
        for (int y = 101; y < 163; y += 2) {
            p.setPen(QColor(255, 255, 255, 8));
            p.drawLine(22, y, 224, y);
        }
        p.restore();
        // The slide bar's groove.
        const QRect s = ui.rects.at(14);
        PaintWell(p, QRectF(s.left() + 1, s.top() + 2, s.width() - 2, s.height() - 4), 8, QColor(10, 8, 24),
                  QColor(26, 22, 50), QColor(120, 108, 190), QColor(6, 4, 16));
        // A shallow well under the Play disc.
        QRadialGradient well(QRectF(ui.rects.at(1)).center(), 46);
        // The shadow keeps its full strength out to 0.8 of 46, or 36.8, and then fades to nothing.
        // The Play disc is 40 in radius, so it hides the dark middle and leaves a soft edge of
        // roughly 6 pixels.
        well.setColorAt(0.8, QColor(0, 0, 0, 120));
        well.setColorAt(1, QColor(0, 0, 0, 0));
        p.setBrush(well);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(ui.rects.at(1)).center(), 46, 46);
    };
    const Face pill{QColor(240, 236, 252), QColor(184, 176, 214), QColor(60, 52, 104), QColor(0, 0, 0, 0),
                    QColor(255, 197, 33)};
    const Face key{QColor(98, 86, 170), QColor(40, 34, 84), QColor(14, 10, 36), QColor(235, 227, 255),
                   QColor(209, 172, 2)};
    const Face disc{QColor(170, 120, 255), QColor(76, 36, 160), QColor(20, 8, 50), QColor(255, 255, 255),
                    QColor(255, 197, 33)};
    // The painter keeps its own copy of ui and calls shape() from it. This assignment must
    // therefore come after ui.shape is set, or the copy would hold no shape to call.
    ui.component = [ui, pill, key, disc](QPainter& p, int n, const QRect& r, int state) {
        const QRectF rf(r);
        switch (n) {
        case 1:
            PaintKey(p, ui.shape(1), disc, state, glyphFor(1, ui.shape(1).boundingRect(), 0.42), 0.45);
            break;
        case 2: case 3:
            // The key is inset by 6 at the top and 2 at the bottom, which lowers its middle by 2
            // pixels. Taking 4 from the top of the glyph's rectangle lowers the glyph by the same
            // 2, so it stays centred on the key.
            PaintKey(p, rounded(rf.adjusted(2, 6, -2, -2), 10), key, state, glyphFor(n, rf.adjusted(0, 4, 0, 0), 0.5));
            break;
        case 4: case 6: {
            Face f = key;
            if (n == 4) f.glyph = QColor(255, 86, 96);
            PaintKey(p, rounded(rf.adjusted(3, 3, -3, -3), 12), f, state, glyphFor(n, rf, 0.46));
            break;
        }
        case 5: case 9: case 10: {
            // Captions are drawn over these keys by the program.
            Face f = pill;
            // Rollover is shown by this painter itself: a darker violet face here and a gold
            // outline below.
            if (state == 2) {
                f.top = QColor(110, 96, 190);
                f.bottom = QColor(60, 50, 120);
            }
            const QRectF pr = rf.adjusted(1.5, 2, -1.5, -2);
            // PaintKey is told state 1 during rollover, so it paints a normal key with the colours
            // chosen above. A radius of half the height makes the ends full half circles, and the
            // empty glyph leaves room for the caption.
            PaintKey(p, rounded(pr, pr.height() / 2), f, state == 2 ? 1 : state, {}, 0.5);
            if (state == 2) {
                p.save();
                Antialias(p);
                // The 1.4 wide line is centred on the key's edge and reaches 0.7 outwards, which
                // the insets of 1.5 and 2 leave room for.
                p.strokePath(rounded(pr, pr.height() / 2), QPen(QColor(255, 197, 33), 1.4));
                p.restore();
            }
            break;
        }
        case 7: {
            const QRectF c(rf.center().x() - 30, rf.center().y() - 30, 60, 60);
            PaintLamp(p, c, state, QColor(206, 200, 236));
            break;
        }
        default:
            break;
        }
    };
    return ui;
}

// ---------------------------------------------------------------- Plix

Interface plix()
{
    Interface ui = sized("Plix", QSize(376, 140));
    // An empty path for all part numbers: the keys here are plain rounded rectangles made in the
    // component painter, which for that reason needs no copy of ui.
    ui.shape = [](int) { return QPainterPath(); };
    ui.body = [ui](QPainter& p, int) {
        const QRect all(QPoint(0, 0), ui.size);
        // The drawer below the strip.
        QLinearGradient d(0, 34, 0, all.height());
        // The gradient starts at row 34 although the whole picture is filled. The rows above take
        // the first colour and are then covered by the strip, so the drawer has to be painted
        // first.
        d.setColorAt(0, QColor(62, 66, 74));
        d.setColorAt(1, QColor(36, 38, 44));
        p.fillRect(all, d);
        Brush(p, QRect(0, 34, all.width(), all.height() - 34), 11, 6);
        // The strip.
        QLinearGradient s(0, 0, 0, 34);
        s.setColorAt(0, QColor(70, 72, 80));
        // The first 8% of 34 rows, a little under 3 pixels, falls quickly from light to dark and
        // reads as a lit upper lip.
        s.setColorAt(0.08, QColor(44, 46, 52));
        s.setColorAt(1, QColor(18, 19, 23));
        p.fillRect(QRect(0, 0, all.width(), 34), s);
        Antialias(p, false);
        p.setPen(QColor(150, 154, 166));
        // A light row directly above a dark one makes the step between strip and drawer. The outer
        // frame is drawn after both and covers their ends.
        p.drawLine(0, 34, all.width(), 34);
        p.setPen(QColor(10, 10, 12));
        p.drawLine(0, 35, all.width(), 35);
        p.drawRect(all.adjusted(0, 0, -1, -1));
        Antialias(p);
        // Display glass: channel at the left, message and slide bar at the right.
        PaintWell(p, QRectF(41, 10, 100, 21), 3, QColor(6, 30, 40), QColor(12, 52, 66), QColor(110, 116, 130),
                  QColor(0, 0, 0));
        PaintWell(p, QRectF(158, 9, 97, 22), 3, QColor(6, 30, 40), QColor(12, 52, 66), QColor(110, 116, 130),
                  QColor(0, 0, 0));
        // Lamp socket.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(8, 8, 10));
        p.drawEllipse(QRectF(143, 13, 14, 14));
        // The meter bay and its label.
        meterBay(p, QRect(44, 64, 82, 30), QColor(8, 10, 14), QColor(20, 24, 30), QColor(110, 116, 130),
                 QColor(0, 0, 0));
        StrokeText(p, QStringLiteral("INPUT"), QPointF(46, 100), 0.9, 0.9, QColor(170, 176, 190));
        // Speaker grille.
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 34; ++col) {
                // Odd rows are shifted by 3.1, half the spacing. The last hole is centred at x =
                // 152 + 204.6 + 3.1 = 359.7 and y = 113.6, within the 376 x 140 picture. The pale
                // flat ellipse goes on after the dark hole and lights its lower lip.
                const QPointF c(152 + col * 6.2 + (row % 2) * 3.1, 52 + row * 8.8);
                p.setBrush(QColor(14, 15, 18));
                p.drawEllipse(c, 1.9, 1.9);
                p.setBrush(QColor(255, 255, 255, 30));
                p.drawEllipse(c + QPointF(0, 1.2), 1.4, 0.8);
            }
        // The name.
        StrokeText(p, QStringLiteral("PLIX"), QPointF(14, 112), 2.2, 2.2, QColor(235, 227, 255));
        StrokeText(p, QStringLiteral("VOICE RECORDER"), QPointF(15, 130), 0.8, 0.9, QColor(150, 156, 170));
    };
    const Face key{QColor(120, 124, 136), QColor(58, 60, 70), QColor(8, 8, 10), QColor(235, 227, 255),
                   QColor(120, 220, 255)};
    const Face accent{QColor(190, 150, 255), QColor(96, 56, 170), QColor(8, 8, 10), QColor(255, 255, 255),
                      QColor(120, 220, 255)};
    ui.component = [key, accent](QPainter& p, int n, const QRect& r, int state) {
        const QRectF rf(r);
        switch (n) {
        case 1: PaintKey(p, rounded(rf.adjusted(1, 1, -1.5, -1), 4), accent, state, glyphFor(1, rf, 0.5)); break;
        case 4: {
            Face f = key;
            f.glyph = QColor(255, 80, 90);
            PaintKey(p, rounded(rf.adjusted(1.5, 1, -1, -1), 4), f, state, glyphFor(4, rf, 0.5));
            break;
        }
        case 2: case 3: case 5: case 6: case 9: case 10:
            // The scales even out glyphs of different proportions. Send is 1.2 times as wide as
            // its size, so 0.55 gives 0.66 of the key's shorter side, close to Rewind's 1.1 x 0.62
            // = 0.68. The narrow Info glyph can take 0.7.
            PaintKey(p, rounded(rf.adjusted(1, 1, -1, -1), 3), key, state,
                     glyphFor(n, rf.adjusted(0, 0, 0, 0), n == 10 ? 0.55 : n == 9 ? 0.7 : 0.62));
            break;
        case 7: PaintLamp(p, rf.adjusted(1, 1, -1, -1), state, QColor(70, 90, 100)); break;
        default: break;
        }
    };
    return ui;
}

// ---------------------------------------------------------------- R Avazevazo

Interface avazevazo()
{
    Interface ui = sized("R Avazevazo", QSize(152, 206));
    // The keys, their glyphs, the groove and the inner plate are all placed from this centre and
    // these radii, so they move together. The ring is 74 - 44 = 30 wide at the sides and 65 - 44 =
    // 21 at the top and bottom.
    const QPointF centre(74.5, 134.5);
    const double rx = 74, ry = 65, inner = 44;
    const auto sector = [=](double a0, double a1) {
        // The ring between the outer ellipse and the inner circle, from angle a0 to a1
        // (degrees, counter-clockwise from the right, screen y down).
        QPainterPath outer;
        outer.addEllipse(centre, rx, ry);
        QPainterPath hole;
        hole.addEllipse(centre, inner, inner);
        QPainterPath wedge;
        wedge.moveTo(centre);
        // The wedge is a fan of points one degree apart, 200 from the centre. That is far beyond
        // the ring, so its outer edge does not show and just the two sides cut. The 0.01 lets an
        // end angle such as 33, reached from -33 in whole steps, count despite small rounding.
        for (double a = a0; a <= a1 + 0.01; a += 1.0) {
            const double t = qDegreesToRadians(a);
            // The sine is negated because y grows downwards on screen: 90 degrees gives a point
            // straight above the centre.
            wedge.lineTo(centre + QPointF(std::cos(t) * 200, -std::sin(t) * 200));
        }
        wedge.closeSubpath();
        return outer.subtracted(hole).intersected(wedge);
    };
    // Neighbouring segments are 3.5 or 4 degrees apart, and the groove shows through the gaps. The
    // start must be below the end for the fan to be built, so the segment across the right-hand
    // side begins at -33 and not at 327.
    const std::map<int, std::pair<double, double>> angles = {
        {3, {-33, 33}}, {10, {36.5, 72}}, {5, {75.5, 104.5}}, {9, {108, 143.5}},
        {2, {147, 213}}, {6, {216.5, 268}}, {4, {272, 323.5}}};
    ui.shape = [ui, sector, angles](int n) -> QPainterPath {
        // The lookup comes before the choice of shape, so n must have a rectangle even when the
        // result is the Play circle or an empty path. Ring segments are cut to that rectangle less
        // half a pixel; the Play circle is not.
        const QRect r = ui.rects.at(n);
        QPainterPath box;
        box.addRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
        if (n == 1) return ellipse(QRectF(41, 103, 72, 72));
        auto it = angles.find(n);
        if (it == angles.end()) return {};
        return sector(it->second.first, it->second.second).intersected(box);
    };
    ui.body = [ui, centre, rx, ry, inner](QPainter& p, int) {
        const QRect all(QPoint(0, 0), ui.size);
        QLinearGradient g(0, 0, 0, all.height());
        g.setColorAt(0, QColor(242, 238, 228));
        g.setColorAt(1, QColor(206, 198, 184));
        p.fillRect(all, g);
        Antialias(p);
        p.setPen(QPen(QColor(150, 140, 124), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(0.5, 0.5, all.width() - 1, all.height() - 1));
        // The ring's groove.
        QPainterPath groove;
        // The groove is filled as a whole ellipse, half a pixel larger than the keys, and the
        // inner plate is then laid over its middle. The plate's radius of 43 against the keys' 44
        // leaves a dark line one pixel wide along their inner edge.
        groove.addEllipse(centre, rx + 0.5, ry + 0.5);
        QRadialGradient gg(centre, rx);
        gg.setColorAt(0.5, QColor(120, 106, 92));
        gg.setColorAt(1, QColor(80, 70, 60));
        p.fillPath(groove, gg);
        QPainterPath hole;
        hole.addEllipse(centre, inner - 1, inner - 1);
        QRadialGradient hg(centre, inner);
        hg.setColorAt(0, QColor(226, 220, 208));
        hg.setColorAt(1, QColor(168, 156, 140));
        p.fillPath(hole, hg);
        // The display glass, as wide as the slide bar that takes its lower row, and above it
        // the slot where the meter's peak lamps show.
        PaintWell(p, QRectF(12, 28, 127, 39), 5, QColor(178, 192, 168), QColor(204, 214, 192), QColor(255, 255, 250),
                  QColor(120, 110, 96));
        PaintWell(p, QRectF(46, 22, 82, 6), 2, QColor(150, 160, 140), QColor(170, 180, 160), QColor(255, 255, 250),
                  QColor(120, 110, 96));
        // Name.
        const QString name = QStringLiteral("R AVAZEVAZO");
        // The name is measured with the same 1.2 it is drawn with, so that it is centred. If one
        // is changed without the other, the name moves off the middle.
        const double w = StrokeTextWidth(name, 1.2);
        StrokeText(p, name, QPointF((all.width() - w) / 2, 7.5), 1.2, 1.2, QColor(255, 255, 250));
        StrokeText(p, name, QPointF((all.width() - w) / 2, 7), 1.2, 1.2, QColor(110, 98, 84));
        // Lamp socket.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 108, 94));
        p.drawEllipse(QRectF(ui.rects.at(7)).adjusted(-0.5, -0.5, 0.5, 0.5));
    };
    const Face ivory{QColor(252, 250, 244), QColor(214, 206, 192), QColor(120, 108, 94), QColor(97, 97, 97),
                     QColor(102, 26, 128)};
    const Face terracotta{QColor(226, 140, 98), QColor(150, 70, 44), QColor(90, 40, 24), QColor(252, 248, 240),
                          QColor(102, 26, 128)};
    ui.component = [=](QPainter& p, int n, const QRect& r, int state) {
        // The lamp has to be handled before the shape test, because it has no angles: its shape is
        // empty and the return below would skip it.
        if (n == 7) {
            PaintLamp(p, QRectF(r).adjusted(1, 1, -1, -1), state, QColor(150, 170, 140));
            return;
        }
        const QPainterPath shape = ui.shape(n);
        // A part without angles ends here, which also guards the angles.at(n) lookup further down
        // from a missing number.
        if (shape.isEmpty()) return;
        Face f = n == 1 ? terracotta : ivory;
        if (n == 4) f.glyph = QColor(210, 40, 50);
        // The glyph sits half-way across the ring, at the middle of the segment's angles.
        QRectF box = shape.boundingRect();
        if (n != 1) {
            const auto [a0, a1] = angles.at(n);
            const double a = qDegreesToRadians((a0 + a1) / 2);
            // This is the distance from the centre to the outer ellipse in direction a. For key 5
            // the middle angle is 90 degrees, so outer is 65, mid is (65 + 44) / 2 = 54.5 and the
            // glyph is centred at 74.5, 80. The fixed 22 x 22 box gives the ring's glyphs a common
            // scale whatever the segment's size.
            const double outer = 1 / std::sqrt(std::pow(std::cos(a) / rx, 2) + std::pow(std::sin(a) / ry, 2));
            const double mid = (outer + inner) / 2;
            const QPointF at = centre + QPointF(std::cos(a) * mid, -std::sin(a) * mid);
            box = QRectF(at.x() - 11, at.y() - 11, 22, 22);
        }
        PaintKey(p, shape, f, state, glyphFor(n, box, n == 1 ? 0.5 : 0.62), n == 1 ? 0.4 : 0.5);
    };
    return ui;
}

// ---------------------------------------------------------------- the table

std::vector<Entry> entriesFor(const char* name, Interface (*make)(), bool copySized)
{
    const BuiltIn& b = builtIn(name);
    std::vector<Entry> out;
    // Returns a function that builds the interface anew when its picture is drawn. It holds the
    // maker and the state number, so creating the entries costs no drawing.
    const auto state = [make](int s) { return [make, s] { return StatePicture(make(), s); }; };
    out.push_back({QString::fromLatin1(b.normal), state(1)});
    // The same normal picture is entered a second time under the table's other name. The list at
    // the end asks for this for ZA2 alone.
    if (copySized) out.push_back({QString::fromLatin1(b.normalCopiedFrom), state(1)});
    out.push_back({QString::fromLatin1(b.rollover), state(2)});
    out.push_back({QString::fromLatin1(b.clicked), state(3)});
    // The states are numbered 0 inactive, 1 normal, 2 rollover and 3 clicked. The painters above
    // test for these numbers, so both sides must agree.
    out.push_back({QString::fromLatin1(b.inactive), state(0)});
    for (int n = 1; n <= 15; ++n) {
        // Parts without a mask name in the table get no mask picture.
        if (!b.masks[n]) continue;
        // Rodaz's Forward key takes the mask named for Delete.
        out.push_back({QString::fromLatin1(b.masks[n]), [make, n] { return MaskPicture(make(), n); }});
    }
    return out;
}

// The work is done while this constant is initialised; its value is always true. The names must
// match the table's exactly, since builtIn() stops the program otherwise. Inside the loop, sized
// is the flag for the extra copy and hides the function of that name.
const bool registered = [] {
    for (auto [name, make, sized] : {std::tuple{"Rodaz", &rodaz, false}, std::tuple{"ZA2", &za2, true},
                                     std::tuple{"Plix", &plix, false}, std::tuple{"R Avazevazo", &avazevazo, false}})
        for (const Entry& e : entriesFor(name, make, sized)) Add(e);
    return true;
}();

}  // namespace

}  // namespace artwork
