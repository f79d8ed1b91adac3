/*
 * Paints keys, lamps, wells and brushed surfaces with gradients, and assembles whole-window
 * pictures and component masks from an Interface's callbacks. StatePicture lets the body paint
 * first, then the components over it, all in the same state number. The painters that change the
 * caller's QPainter put its settings back before returning, so they can be called in any order
 * within one picture.
 */
#include "Recorder.h"

#include <QRandomGenerator>

namespace artwork {

// Works on a copy of the face, recoloured for states 0 and 2, then layers fill, gloss or inner
// shadow, rim and glyph. The rim comes after the clipped layers so that it covers their edge.
void PaintKey(QPainter& p, const QPainterPath& shape, const Face& face, int state, const QPainterPath& glyph, double gloss)
{
    Face f = face;
    if (state == 0) {
        f.top = Greyed(f.top);
        f.bottom = Greyed(f.bottom);
        f.rim = Greyed(f.rim);
        f.glyph = Mix(Greyed(f.glyph), Greyed(f.bottom), 0.35);
    } else if (state == 2) {
        f.top = f.top.lighter(112);
        f.bottom = f.bottom.lighter(112);
        // A hoverRim left unset is an invalid QColor, so the normal rim is lightened instead.
        f.rim = f.hoverRim.isValid() ? f.hoverRim : f.rim.lighter(140);
    }
    p.save();
    Antialias(p);
    const QRectF b = shape.boundingRect();
    QLinearGradient g(b.topLeft(), b.bottomLeft());
    // Pressed swaps the gradient's ends, which puts the darker shade of the bottom colour at the
    // top and makes the key look sunk.
    if (state == 3) {
        g.setColorAt(0, f.bottom.darker(118));
        g.setColorAt(1, f.top.darker(104));
    } else {
        g.setColorAt(0, f.top);
        g.setColorAt(1, f.bottom);
    }
    p.fillPath(shape, g);
    if (state != 3 && state != 0 && gloss > 0) {
        p.save();
        p.setClipPath(shape);
        QLinearGradient s(b.topLeft(), QPointF(b.left(), b.top() + b.height() * 0.55));
        s.setColorAt(0, QColor(255, 255, 255, int(255 * gloss)));
        s.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(QRectF(b.left(), b.top(), b.width(), b.height() * 0.55), s);
        p.restore();
    }
    if (state == 3) {
        // The pressed key's inner shadow along its top edge.
        p.save();
        p.setClipPath(shape);
        p.strokePath(shape.translated(0, 1.2), QPen(QColor(0, 0, 0, 90), 2));
        p.restore();
    }
    p.strokePath(shape, QPen(f.rim, state == 2 ? 1.6 : 1.0));
    p.fillPath(state == 3 ? glyph.translated(0, 1) : glyph, f.glyph);
    p.restore();
}

void PaintLamp(QPainter& p, const QRectF& r, int state, const QColor& idle)
{
    p.save();
    Antialias(p);
    QColor core = state == 2 ? QColor(255, 84, 84) : state == 3 ? QColor(96, 226, 140) : idle;
    // Dimming starts from the idle colour, so a dimmed lamp is never red or green.
    if (state == 0) core = Greyed(idle).darker(115);
    QRadialGradient g(r.center() - QPointF(r.width() * 0.15, r.height() * 0.2), r.width() * 0.65);
    g.setColorAt(0, core.lighter(state == 2 || state == 3 ? 150 : 125));
    g.setColorAt(0.55, core);
    g.setColorAt(1, core.darker(160));
    p.setPen(QPen(QColor(0, 0, 0, 140), 1));
    p.setBrush(g);
    p.drawEllipse(r);
    // Glass highlight.
    QRectF h(r.left() + r.width() * 0.22, r.top() + r.height() * 0.1, r.width() * 0.5, r.height() * 0.32);
    QLinearGradient hg(h.topLeft(), h.bottomLeft());
    hg.setColorAt(0, QColor(255, 255, 255, 170));
    hg.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(hg);
    p.drawEllipse(h);
    p.restore();
}

void PaintWell(QPainter& p, const QRectF& r, double radius, const QColor& top, const QColor& bottom,
               const QColor& edgeLight, const QColor& edgeDark)
{
    p.save();
    Antialias(p);
    QPainterPath outer;
    // The edge reaches one pixel outside r on each side, so the caller must leave room for it.
    outer.addRoundedRect(r.adjusted(-1, -1, 1, 1), radius + 1, radius + 1);
    QLinearGradient e(r.topLeft(), r.bottomLeft());
    e.setColorAt(0, edgeDark);
    e.setColorAt(1, edgeLight);
    p.fillPath(outer, e);
    QPainterPath inner;
    inner.addRoundedRect(r, radius, radius);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillPath(inner, g);
    // Inner shadow along the top.
    p.setClipPath(inner);
    QLinearGradient s(r.topLeft(), QPointF(r.left(), r.top() + 4));
    s.setColorAt(0, QColor(0, 0, 0, 110));
    s.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 4), s);
    p.restore();
}

void Brush(QPainter& p, const QRect& r, int seed, int alpha)
{
    QRandomGenerator rng{quint32(seed)};
    p.save();
    Antialias(p, false);
    for (int y = r.top(); y <= r.bottom(); ++y) {
        // With alpha 6, bounded(13) gives 0 to 12 and v runs from -6 to 6: positive rows are
        // lightened, negative ones darkened, and 0 draws a fully transparent line.
        const int v = int(rng.bounded(2 * alpha + 1)) - alpha;
        p.setPen(v > 0 ? QColor(255, 255, 255, v) : QColor(0, 0, 0, -v));
        p.drawLine(r.left(), y, r.right(), y);
    }
    p.restore();
}

QImage StatePicture(const Interface& ui, int state)
{
    QImage img = NewImage(ui.size.width(), ui.size.height(), Qt::black);
    QPainter p(&img);
    ui.body(p, state);
    // The map runs in ascending component number, so where rectangles overlap the higher number
    // paints over the lower.
    for (const auto& [n, r] : ui.rects) {
        // Only components up to 10, and 15, are painted here.
        if (n > 10 && n != 15) continue;
        p.save();
        p.setClipRect(r);
        ui.component(p, n, r, state);
        p.restore();
    }
    return img;
}

QImage MaskPicture(const Interface& ui, int component)
{
    // The component must have a rectangle, since at() throws for a missing key.
    const QRect r = ui.rects.at(component);
    return MaskOf(ui.shape(component).intersected([&] {
        QPainterPath box;
        box.addRect(r);
        return box;
    }()), r);
}

}  // namespace artwork
