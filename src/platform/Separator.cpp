#include "platform/Separator.h"

namespace platform {

Separator::Separator(QWidget* parent) : Control<QFrame>(parent)
{
    setFrameShape(QFrame::HLine);
    setFrameShadow(QFrame::Sunken);
}

void Separator::resizeEvent(QResizeEvent* e)
{
    setFrameShape(width() >= height() ? QFrame::HLine : QFrame::VLine);
    QFrame::resizeEvent(e);
}

}  // namespace platform
