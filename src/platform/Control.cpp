/*
 * Converts between window coordinates, which callers use, and the parent's coordinates, in which
 * Qt places a widget, and fits text to a control's width. WindowPosition and Place are each
 * other's inverse, and Reparent relies on that to leave a control where it was in the window.
 */
#include "platform/Control.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace platform::Controls {

QPoint WindowPosition(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    if (!parent || w->isWindow()) return QPoint(0, 0);
    return parent->mapTo(w->window(), w->pos());
}

void Place(QWidget* w, int left, int top, int width, int height)
{
    QPoint origin(left, top);
    const QWidget* parent = w->parentWidget();
    // With the parent at (20, 50) in the window, window position (30, 70) becomes (10, 20) in the
    // parent.
    if (parent && !w->isWindow()) origin -= parent->mapTo(parent->window(), QPoint(0, 0));
    w->setGeometry(origin.x(), origin.y(), width, height);
}

void Reparent(QWidget* w, QWidget* parent)
{
    if (w->parentWidget() == parent) return;
    const QPoint at = WindowPosition(w);
    // Read first, because setParent hides the widget.
    const bool hidden = w->isHidden();
    w->setParent(parent);
    Place(w, at.x(), at.y(), w->width(), w->height());
    w->setVisible(!hidden);
}

int NeededWidth(const QWidget* w)
{
    if (const auto* b = qobject_cast<const QPushButton*>(w)) {
        // The push button's own hint has a minimum width whatever its text.
        const QStyle* st = b->style();
        const int margins = 2 * (st->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                                 st->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b));
        return Fonts::TextWidth(b->text(), b->font()) + margins;
    }
    if (const auto* l = qobject_cast<const QLabel*>(w); l && l->wordWrap()) return 0;  // it wraps instead
    return w->sizeHint().width();
}

void ShrinkTextToFit(QWidget* w, int minimumPixels)
{
    QFont f = w->font();
    // QFontInfo gives a size in pixels even for a font set in points.
    int pixels = QFontInfo(f).pixelSize();
    // Stops at the minimum even if the text is still too wide.
    while (NeededWidth(w) > w->width() && pixels > minimumPixels) {
        f.setPixelSize(--pixels);
        w->setFont(f);
    }
}

void SetTextColor(QWidget* w, QColor color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::ButtonText, color);
    w->setPalette(p);
}

}  // namespace platform::Controls
