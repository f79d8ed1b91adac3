#include "recorder/skin/cCanvas.h"

#include "core/GlobalModule.h"

void cCanvas::Draw(platform::Graphics& g)
{
    if (CachedImage.IsNull()) return;
    g.DrawPicture(CachedImage, 0, 0);
    if (GlobalModule::PreferredInterFace.compare(QLatin1String("ZA2"), Qt::CaseInsensitive) != 0) return;
    if (CachedText.isEmpty()) return;
    g.TextFont = QStringLiteral("Arial");
    g.TextSize = 10;
    g.Bold = true;
    const int textWidth = int(g.StringWidth(CachedText));
    const int x = int(width() / 2.0 - textWidth / 2.0);
    int y;
    if (objectName() == QLatin1String("IndicatorLight")) {
        g.ForeColor = Qt::black;
        y = int(height() / 2.0 + 3);
    } else {
        g.ForeColor = !MouseEnter ? QColor(30, 30, 30) : MouseButtonHeld() ? QColor(Qt::black) : QColor(255, 197, 33);
        y = height() - 8;
    }
    g.DrawString(CachedText, x, y);
}
