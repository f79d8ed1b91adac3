#pragma once
// The program's pictures, drawn with QPainter. Every picture is an entry of one table,
// name -> draw function; a file of this folder adds its own entries with Add (from a static initialiser),
// and the generator writes each entry as <name>.png. Drawing is deterministic: no fonts
// (letters are drawn as strokes), no randomness beyond a fixed-seed generator.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

namespace artwork {

struct Entry {
    QString name;
    std::function<QImage()> draw;
};

std::vector<Entry>& Table();

void Add(const Entry& e);

// ---- Helpers shared by the drawings

QImage NewImage(int w, int h, const QColor& fill = Qt::white);
QRect Rect(const char* ltwh);                  // "left,top,width,height"
QColor Mix(const QColor& a, const QColor& b, double t);  // t = 0: a, 1: b
QColor Greyed(const QColor& c);                 // the dimmed look of a control
void Antialias(QPainter& p, bool on = true);

// Letters and digits drawn as strokes on a 4 x 6 grid; returns the advance in pixels.
// scale is pixels per grid unit; the text's top-left corner is at origin.
double StrokeText(QPainter& p, const QString& text, QPointF origin, double scale, double penWidth,
                  const QColor& color);
double StrokeTextWidth(const QString& text, double scale);

// Glyphs in the box r.
QPainterPath PlayGlyph(const QRectF& r);
QPainterPath RewindGlyph(const QRectF& r);
QPainterPath ForwardGlyph(const QRectF& r);
QPainterPath RecordGlyph(const QRectF& r);
QPainterPath DeleteGlyph(const QRectF& r);     // a waste bin
QPainterPath ChannelGlyph(const QRectF& r);    // stacked folders with a step arrow
QPainterPath InfoGlyph(const QRectF& r);       // the mode switch: an "i"
QPainterPath SendGlyph(const QRectF& r);       // an envelope
QPainterPath CloseGlyph(const QRectF& r);
QPainterPath MinimiseGlyph(const QRectF& r);

// A black-on-white mask of the shape, drawn without antialiasing, the size of the box.
QImage MaskOf(const QPainterPath& shape, const QRect& box);

}  // namespace artwork
