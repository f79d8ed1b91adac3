#include "otherplatform/AppTrayItem.h"

#include <QPainter>

AppTrayItem::AppTrayItem()
{
    // A 32 x 32 icon of our own; the item is never shown here.
    Icon = QImage(32, 32, QImage::Format_ARGB32);
    Icon.fill(Qt::transparent);
    QPainter p(&Icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(200, 40, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(4, 4, 24, 24);
    HelpTag = QStringLiteral("Zembrolt");
}
