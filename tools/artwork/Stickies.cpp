// The four header strips of a voice sticky, 222 x 27: a dark bar with the voice symbol over
// columns 169..183 (play, stop, record or stop recording), the fold symbol over 191..201 and
// the delete symbol from 207 on. The left part stays plain: the title is painted there.

#include "Artwork.h"

namespace artwork {

namespace {

enum class Voice { Play, Stop, Record, StopRecording };

QImage header(Voice voice)
{
    QImage img = NewImage(222, 27, QColor(30, 30, 30));
    QPainter p(&img);
    Antialias(p);
    QLinearGradient bar(0, 0, 0, 27);
    bar.setColorAt(0, QColor(74, 74, 80));
    bar.setColorAt(0.5, QColor(44, 44, 50));
    bar.setColorAt(1, QColor(24, 24, 28));
    p.fillRect(img.rect(), bar);
    p.setPen(QColor(110, 110, 118));
    p.drawLine(QPointF(1, 0.5), QPointF(220, 0.5));
    p.setPen(QColor(12, 12, 14));
    p.drawLine(QPointF(1, 26.5), QPointF(220, 26.5));
    // A groove between the title and the spots.
    p.setPen(QColor(20, 20, 22));
    p.drawLine(QPointF(164.5, 5), QPointF(164.5, 22));
    p.setPen(QColor(90, 90, 96));
    p.drawLine(QPointF(165.5, 5), QPointF(165.5, 22));

    const QRectF voiceBox(169, 6, 15, 15);
    const bool recording = voice == Voice::Record || voice == Voice::StopRecording;
    const QColor live = voice == Voice::StopRecording ? QColor(255, 70, 60)
                        : voice == Voice::Stop        ? QColor(120, 230, 140)
                        : recording                   ? QColor(220, 60, 52)
                                                      : QColor(235, 235, 235);
    switch (voice) {
    case Voice::Play: p.fillPath(PlayGlyph(voiceBox.adjusted(2, 1, -1, -1)), live); break;
    case Voice::Stop: p.fillRect(voiceBox.adjusted(3, 3, -3, -3), live); break;
    case Voice::Record: p.fillPath(RecordGlyph(voiceBox.adjusted(1, 1, -1, -1)), live); break;
    case Voice::StopRecording: {
        QRadialGradient glow(voiceBox.center(), 8);
        glow.setColorAt(0, QColor(255, 90, 70, 200));
        glow.setColorAt(1, QColor(255, 90, 70, 0));
        p.fillRect(voiceBox.adjusted(-2, -2, 2, 2), glow);
        p.fillRect(voiceBox.adjusted(3.5, 3.5, -3.5, -3.5), live);
        break;
    }
    }

    // Fold: a small triangle pointing down into the note.
    QPainterPath fold;
    fold.moveTo(191.5, 10);
    fold.lineTo(201.5, 10);
    fold.lineTo(196.5, 17);
    fold.closeSubpath();
    p.fillPath(fold, QColor(215, 215, 215));

    // Delete: a cross.
    QPen cross(QColor(215, 215, 215), 2.2, Qt::SolidLine, Qt::RoundCap);
    p.setPen(cross);
    p.drawLine(QPointF(209.5, 9), QPointF(217.5, 17));
    p.drawLine(QPointF(217.5, 9), QPointF(209.5, 17));
    return img;
}

const bool registered = [] {
    Add({QStringLiteral("Sticky2HeaderOff"), [] { return header(Voice::Play); }});
    Add({QStringLiteral("Sticky2HeaderOn"), [] { return header(Voice::Stop); }});
    Add({QStringLiteral("Sticky2HeaderRecOff"), [] { return header(Voice::Record); }});
    Add({QStringLiteral("Sticky2HeaderRecOn"), [] { return header(Voice::StopRecording); }});
    return true;
}();

}  // namespace

}  // namespace artwork
