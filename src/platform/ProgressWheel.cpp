/*
 * Draws twelve round-capped spokes and moves the darkest one on by one place at each timer tick.
 * The timer runs from showEvent to hideEvent, so a hidden wheel costs no repaints, and it resumes
 * from the step where it stopped.
 */
#include "platform/ProgressWheel.h"

#include <QPainter>

namespace platform {

namespace {
constexpr int kSpokes = 12;
// Twelve steps of 80 ms make a turn of 0.96 seconds.
constexpr int kPeriodMs = 80;
}  // namespace

ProgressWheel::ProgressWheel(QWidget* parent) : QWidget(parent)
{
    mTimer.setInterval(kPeriodMs);
    QObject::connect(&mTimer, &QTimer::timeout, this, [this] {
        mStep = (mStep + 1) % kSpokes;
        update();
    });
}

void ProgressWheel::showEvent(QShowEvent*) { mTimer.start(); }

void ProgressWheel::hideEvent(QHideEvent*) { mTimer.stop(); }

void ProgressWheel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    p.translate(width() / 2.0, height() / 2.0);
    QPen pen;
    pen.setWidthF(std::max(1.5, side / 9));
    pen.setCapStyle(Qt::RoundCap);
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke at the step is darkest; the ones behind it fade.
        const int age = (mStep - i + kSpokes) % kSpokes;
        // Alpha falls from 255 at age 0 to 57 at age 11, so no spoke vanishes.
        pen.setColor(QColor(40, 40, 40, 255 - age * 18));
        p.setPen(pen);
        p.save();
        p.rotate(i * 360.0 / kSpokes);
        p.drawLine(QPointF(0, -side * 0.22), QPointF(0, -side * 0.44));
        p.restore();
    }
}

}  // namespace platform
