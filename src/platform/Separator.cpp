#include "platform/Separator.h"

#include <algorithm>

namespace platform {

Separator::Separator(QWidget* parent) : Control<QFrame>(parent)
{
    setFrameShape(QFrame::HLine);
    setFrameShadow(QFrame::Sunken);
}

void Separator::resizeEvent(QResizeEvent* e)
{
    setFrameShape(width() >= height() ? QFrame::HLine : QFrame::VLine);
    // An etched line needs two pixels; a thinner one is drawn plain, in the etching's colour.
    if (std::min(width(), height()) < 2) {
        setFrameShadow(QFrame::Plain);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, p.color(QPalette::Dark));
        setPalette(p);
    } else {
        setFrameShadow(QFrame::Sunken);
    }
    QFrame::resizeEvent(e);
}

}  // namespace platform
