#include "recorder/skin/cCanvas.h"

#include <QPainter>

void cCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!Backdrop.isNull()) p.drawImage(rect(), Backdrop);
    if (!CachedText.isEmpty()) {
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, CachedText);
    }
}
