/*
 * Paints a skin component's picture and, in the ZA2 interface, a caption centred across it. Draw
 * picks the font, colour and baseline; DrawCaption then fits the text to the room in two stages,
 * first by smaller sizes, then by squeezing the glyphs sideways. CaptionWidth measures in the same
 * bold Arial that Draw uses, so the two must change together.
 */
#include "recorder/skin/cCanvas.h"

#include "core/GlobalModule.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kCaptionPixels = 10, kSmallestCaptionPixels = 8;
}

double cCanvas::CaptionWidth(const QString& caption, int pixels)
{
    return QFontMetricsF(platform::Graphics::ResolveFont(QStringLiteral("Arial"), pixels, true)).horizontalAdvance(caption);
}

void cCanvas::DrawCaption(platform::Graphics& g, const QString& text, int x, int y, double room, int smallest)
{
    // Too wide a caption is set smaller, and narrower still when the smallest size that reads
    // is too wide.
    while (room > 0 && g.TextSize > smallest && g.StringWidth(text) > room) --g.TextSize;
    const double natural = g.StringWidth(text);
    if (room <= 0 || natural <= room) {
        g.DrawString(text, x, y);
        return;
    }
    QPainter& p = g.Painter();
    p.save();
    p.translate(x, 0);
    // Scaling after the move squeezes the text about its own left edge: 80 pixels of text in a
    // room of 60 is scaled by 0.75 and still starts at x.
    p.scale(room / natural, 1.0);
    g.DrawString(text, 0, y);
    p.restore();
}

void cCanvas::Draw(platform::Graphics& g)
{
    if (CachedImage.IsNull()) return;
    g.DrawPicture(CachedImage, 0, 0);
    if (GlobalModule::PreferredInterFace.compare(QLatin1String("ZA2"), Qt::CaseInsensitive) != 0) return;
    if (CachedText.isEmpty()) return;
    g.TextFont = QStringLiteral("Arial");
    g.TextSize = kCaptionPixels;
    g.Bold = true;
    while (CaptionRoom > 0 && g.TextSize > kSmallestCaptionPixels && g.StringWidth(CachedText) > CaptionRoom) --g.TextSize;
    // Capped at the room because DrawCaption will squeeze to it, which keeps a squeezed caption
    // centred.
    const int textWidth = int(std::min<double>(g.StringWidth(CachedText), CaptionRoom > 0 ? CaptionRoom : 1e9));
    const int x = int(width() / 2.0 - textWidth / 2.0);
    int y;
    if (objectName() == QLatin1String("IndicatorLight")) {
        g.ForeColor = Qt::black;
        y = int(height() / 2.0 + 3);
    } else {
        g.ForeColor = !MouseEnter ? QColor(30, 30, 30) : MouseButtonHeld() ? QColor(Qt::black) : QColor(255, 197, 33);
        y = height() - 8;
    }
    DrawCaption(g, CachedText, x, y, CaptionRoom, kSmallestCaptionPixels);
}
