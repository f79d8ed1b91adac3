/*
 * Starts the bar empty, from 0 to maximum, without percentage text.
 */
#include "platform/ProgressBar.h"

namespace platform {

ProgressBar::ProgressBar(QWidget* parent, int maximum) : Control<QProgressBar>(parent)
{
    setRange(0, maximum);
    setValue(0);
    setTextVisible(false);
}

}  // namespace platform
