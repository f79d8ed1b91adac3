/*
 * Paints a display: the background picture, the current line of text in the interface's font, and
 * a counter label placed relative to that text. An empty text ends the drawing early, so the
 * counter is not drawn without it.
 */
#include "recorder/skin/ccCanvas.h"

#include "core/GlobalModule.h"
#include "platform/Fonts.h"

void ccCanvas::Draw(platform::Graphics& g)
{
    if (CachedImage.IsNull()) return;
    g.DrawPicture(CachedImage, 0, 0);
    if (CachedText.isEmpty()) return;
    g.TextFont = GlobalModule::FontName;
    g.TextSize = GlobalModule::FontSize;
    g.ForeColor = GlobalModule::FontColor;
    g.Bold = GlobalModule::FontBold == 1;
    const int W = g.Width();
    const int H = g.Height();
    const double w = g.StringWidth(CachedText);
    const int x = w < W - 10 ? int(W / 2.0 - w / 2.0) : 0;
    int y = g.StringHeight(CachedText, 999);
    if (y >= H - 3) y = H - 3;
    g.DrawString(CachedText, x, y, W - 10, true);
    if (CachedCounter.isEmpty()) return;
    g.TextFont = QStringLiteral("04b-08");
    g.TextSize = 6;
    const int w2 = int(g.StringWidth(CachedCounter));
    g.DrawString(CachedCounter, x - w2 - 3, y - 10);
}

bool ccCanvas::TextFits(const QString& text) const
{
    // Font and margin must match Draw's, or the answer would differ from what is shown.
    const QFont font = platform::Graphics::ResolveFont(GlobalModule::FontName, GlobalModule::FontSize, GlobalModule::FontBold == 1);
    return platform::Fonts::TextWidth(text, font) <= width() - 10;
}
