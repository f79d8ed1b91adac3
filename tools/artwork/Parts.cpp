// Pictures shared by every interface: the three knob templates and the level meter.

#include "Artwork.h"

#include "recorder/skin/InterfaceTables.h"

namespace artwork {

namespace {

// A knob template: white background, a black symbol at the left, and seven rising bars whose
// grey levels 190..196 the program reads to fill the knob up to its setting.
QImage knob(int which)
{
    QImage img = NewImage(51, 16, Qt::white);
    QPainter p(&img);
    Antialias(p, false);
    p.setPen(Qt::NoPen);
    // The bars end well inside the template's right edge: Plix's bass knob reaches past the
    // channel display it lies over by that much.
    for (int k = 0; k < 7; ++k) {
        const int h = 4 + k * 10 / 6;
        p.setBrush(QColor(190 + k, 190 + k, 190 + k));
        p.drawRect(QRect(16 + k * 4, 14 - h, 3, h));
    }
    // The track right under the bars, always in the second colour.
    p.setBrush(QColor(224, 224, 224));
    p.drawRect(QRect(16, 14, 27, 1));
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    switch (which) {
    case 0:  // volume: a loudspeaker with two waves
        p.drawRect(QRect(1, 6, 3, 4));
        p.drawPolygon(QPolygon({QPoint(4, 6), QPoint(8, 2), QPoint(8, 13), QPoint(4, 9)}));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRect(7, 5, 4, 6), -60 * 16, 120 * 16);
        p.drawArc(QRect(7, 2, 6, 12), -60 * 16, 120 * 16);
        break;
    case 1: {  // bass: one slow wave
        QPolygon w;
        for (int x = 0; x <= 12; ++x) w << QPoint(1 + x, 8 - int(std::lround(5 * std::sin(x * 3.14159 / 6))));
        p.drawPolyline(w);
        p.drawPolyline(w.translated(0, 1));
        break;
    }
    default: {  // treble: a quick zigzag
        QPolygon w;
        for (int i = 0; i <= 6; ++i) w << QPoint(1 + i * 2, i % 2 ? 4 : 11);
        p.drawPolyline(w);
        p.drawPolyline(w.translated(1, 0));
        break;
    }
    }
    return img;
}

// The level meter: twelve bars, each with a peak lamp along the top row (all that shows of
// the meter in R Avazevazo, whose displays lie over the rest), lit or not, and Avazevazo's pale one.
// The lit meter is only its lamps and bars, drawn over whichever unlit meter lies beneath.
QImage meter(bool lit, bool pale)
{
    const QColor glassTop = pale ? QColor(178, 192, 168) : QColor(14, 12, 22);
    const QColor glassBottom = pale ? QColor(200, 210, 188) : QColor(30, 26, 42);
    QImage img = NewImage(80, 28, lit ? QColor(Qt::transparent) : glassTop);
    QPainter p(&img);
    Antialias(p);
    QLinearGradient g(0, 0, 0, 28);
    g.setColorAt(0, glassTop);
    g.setColorAt(1, glassBottom);
    if (!lit) p.fillRect(img.rect(), g);
    for (int i = 0; i < 12; ++i) {
        const double t = i / 11.0;
        QColor c = t < 0.6 ? QColor(80, 230, 130) : t < 0.85 ? QColor(250, 210, 70) : QColor(255, 76, 76);
        if (!lit) c = pale ? Mix(c, QColor(150, 164, 140), 0.8) : Mix(c, glassBottom, 0.86);
        // A peak lamp along the top row, then the bar.
        const double x = 3 + i * 6.3;
        QPainterPath peak;
        peak.addRoundedRect(QRectF(x, 1, 5, 3), 1, 1);
        p.fillPath(peak, c);
        const double h = 6 + 13 * t;
        const QRectF seg(x, 25 - h, 5, h);
        QPainterPath path;
        path.addRoundedRect(seg, 1, 1);
        p.fillPath(path, c);
        if (lit) {
            QPainterPath top;
            top.addRect(QRectF(seg.left(), seg.top(), seg.width(), 3));
            p.fillPath(path.intersected(top), QColor(255, 255, 255, 80));
        }
    }
    if (lit) return img;
    p.setPen(pale ? QColor(120, 130, 110) : QColor(90, 86, 110));
    p.drawLine(QPointF(2, 26.5), QPointF(78, 26.5));
    return img;
}

const bool registered = [] {
    using namespace InterfaceTables;
    for (int i = 0; i < 3; ++i) Add({QString::fromLatin1(kKnobTemplates[i]), [i] { return knob(i); }});
    Add({QString::fromLatin1(kMeterLit), [] { return meter(true, false); }});
    Add({QString::fromLatin1(kMeterUnlit), [] { return meter(false, false); }});
    Add({QString::fromLatin1(kMeterUnlitAvazevazo), [] { return meter(false, true); }});
    return true;
}();

}  // namespace

}  // namespace artwork
