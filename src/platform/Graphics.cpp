/*
 * Draws pictures, shapes and text through a QPainter, which is either made here over a picture's
 * image or lent by the caller; mPainter points at whichever it is. The public settings (ForeColor,
 * TextFont and the rest) are read afresh by the calls that use them, so a change takes effect from
 * the next call. Measuring builds its font and breaks its lines as drawing does, so that
 * StringHeight and DrawString agree on the lines.
 */
#include "platform/Graphics.h"

#include "platform/Fonts.h"
#include "platform/Picture.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QTextLayout>
#include <QtMath>

namespace platform {

Graphics::Graphics(Picture& picture)
{
    // A null picture has no image to paint on, so the caller's own picture is replaced by a 1 x 1
    // one.
    if (picture.IsNull()) picture = Picture(1, 1);
    mKeep = picture.mData;
    mOwned = std::make_unique<QPainter>(&picture.mData->image);
    mPainter = mOwned.get();
    mWidth = picture.Width();
    mHeight = picture.Height();
}

Graphics::Graphics(QPainter& painter, int width, int height) : mPainter(&painter), mWidth(width), mHeight(height) {}

Graphics::Graphics(Graphics&&) noexcept = default;
Graphics& Graphics::operator=(Graphics&&) noexcept = default;

Graphics::~Graphics()
{
    // mKeep is declared after mOwned and so is destroyed first; the painting must end here, while
    // the image is still held.
    if (mOwned) mOwned->end();
}

QFont Graphics::ResolveFont(const QString& name, int pixelSize, bool bold)
{
    return Fonts::Make(name, pixelSize, bold);
}

QFont Graphics::CurrentFont() const
{
    QFont f = ResolveFont(TextFont, TextSize, Bold);
    f.setUnderline(Underline);
    return f;
}

void Graphics::applyPen()
{
    mPainter->setPen(ForeColor);
    mPainter->setBrush(Qt::NoBrush);
}

void Graphics::DrawPicture(const Picture& p, int x, int y)
{
    if (p.IsNull()) return;
    mPainter->drawImage(QPoint(x, y), p.DrawnImage());
}

void Graphics::DrawPicture(const Picture& p, int x, int y, int w, int h, int sx, int sy, int sw, int sh)
{
    if (p.IsNull() || w <= 0 || h <= 0) return;
    mPainter->drawImage(QRect(x, y, w, h), p.DrawnImage(), QRect(sx, sy, sw, sh));
}

void Graphics::FillRect(int x, int y, int w, int h) { mPainter->fillRect(QRect(x, y, w, h), ForeColor); }

void Graphics::DrawRect(int x, int y, int w, int h)
{
    applyPen();
    // The one-pixel outline runs one past the rectangle's size, hence the - 1: w = 10 at x = 5
    // draws columns 5 to 14.
    if (w > 0 && h > 0) mPainter->drawRect(QRect(x, y, w - 1, h - 1));
}

void Graphics::DrawRoundRect(int x, int y, int w, int h, int arcW, int arcH)
{
    applyPen();
    mPainter->setRenderHint(QPainter::Antialiasing, Antialias);
    if (w > 0 && h > 0) mPainter->drawRoundedRect(QRectF(x, y, w - 1, h - 1), arcW / 2.0, arcH / 2.0);
}

void Graphics::DrawRectShape(double cx, double cy, double w, double h, double rotation, double borderWidth)
{
    mPainter->save();
    mPainter->setRenderHint(QPainter::Antialiasing, Antialias);
    mPainter->setPen(QPen(ForeColor, borderWidth));
    mPainter->setBrush(Qt::NoBrush);
    // The origin moves to the centre before the turn, so the rectangle turns about (cx, cy); save
    // and restore keep this from later drawing.
    mPainter->translate(cx, cy);
    mPainter->rotate(qRadiansToDegrees(rotation));
    mPainter->drawRect(QRectF(-w / 2, -h / 2, w, h));
    mPainter->restore();
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2)
{
    applyPen();
    mPainter->drawLine(x1, y1, x2, y2);
}

void Graphics::DrawString(const QString& text, int x, int y, int wrapWidth, bool condense)
{
    if (text.isEmpty()) return;
    const QFont f = CurrentFont();
    mPainter->setFont(f);
    applyPen();
    const QFontMetricsF fm(f);
    if (wrapWidth <= 0) {
        mPainter->drawText(QPointF(x, y), text);
        return;
    }
    if (condense) {
        mPainter->drawText(QPointF(x, y), fm.elidedText(text, Qt::ElideRight, wrapWidth));
        return;
    }
    QTextLayout layout(text, f);
    layout.beginLayout();
    // y is the first line's baseline, but a layout places lines by their tops: y = 20 with an
    // ascent of 11 starts at 9.
    double top = y - fm.ascent();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(wrapWidth);
        line.setPosition(QPointF(x, top));
        top += fm.height();
    }
    layout.endLayout();
    layout.draw(mPainter, QPointF(0, 0));
}

double Graphics::StringWidth(const QString& text) const
{
    return QFontMetricsF(CurrentFont()).horizontalAdvance(text);
}

int Graphics::StringHeight(const QString& text, int wrapWidth) const
{
    const QFont f = CurrentFont();
    const QFontMetrics fm(f);
    int lines = 1;
    if (wrapWidth > 0 && !text.isEmpty()) {
        QTextLayout layout(text, f);
        layout.beginLayout();
        lines = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(wrapWidth);
            ++lines;
        }
        layout.endLayout();
        lines = qMax(lines, 1);
    }
    return fm.height() * lines;
}

}  // namespace platform
