/*
 * A QSlider that passes its value changes on to the ValueChanged callback, except those made
 * quietly.
 */
#include "platform/Slider.h"

namespace platform {

Slider::Slider(QWidget* parent, int minimum, int maximum, int value) : Control<QSlider>(Qt::Horizontal, parent)
{
    // The range comes first, because setValue clamps to it.
    setRange(minimum, maximum);
    setValue(value);
    QObject::connect(this, &QSlider::valueChanged, this, [this] {
        if (!mQuiet && ValueChanged) ValueChanged();
    });
}

void Slider::SetValueQuietly(int v)
{
    mQuiet = true;
    setValue(v);
    mQuiet = false;
}

}  // namespace platform
