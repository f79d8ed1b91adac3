#pragma once
// What the recorder's interfaces share: a key face painter and the whole-window pictures
// built from a body and the components drawn in one state.

#include "Artwork.h"

#include <functional>
#include <map>

namespace artwork {

struct Face {
    QColor top, bottom, rim, glyph;
    QColor hoverRim;   // the rim under the pointer
};

// A key of the given shape in state 0 (dimmed), 1 (normal), 2 (pointer over) or 3 (pressed).
void PaintKey(QPainter& p, const QPainterPath& shape, const Face& f, int state, const QPainterPath& glyph,
              double gloss = 0.35);
// A lamp: dimmed, idle, recording (red) or playing (green).
void PaintLamp(QPainter& p, const QRectF& r, int state, const QColor& idle);
// A recessed panel (display glass, meter bay).
void PaintWell(QPainter& p, const QRectF& r, double radius, const QColor& top, const QColor& bottom,
               const QColor& edgeLight, const QColor& edgeDark);
// Fine horizontal brushing over r, from a fixed seed.
void Brush(QPainter& p, const QRect& r, int seed, int alpha);

struct Interface {
    QSize size;
    std::map<int, QRect> rects;   // component -> rectangle
    std::function<void(QPainter&, int state)> body;
    std::function<void(QPainter&, int component, const QRect& r, int state)> component;
    // Components with a mask: their shape in window coordinates.
    std::function<QPainterPath(int component)> shape;
};

// The whole window with every drawn component in one state.
QImage StatePicture(const Interface& ui, int state);
QImage MaskPicture(const Interface& ui, int component);

}  // namespace artwork
