#include "platform/Control.h"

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
    if (parent && !w->isWindow()) origin -= parent->mapTo(parent->window(), QPoint(0, 0));
    w->setGeometry(origin.x(), origin.y(), width, height);
}

void Reparent(QWidget* w, QWidget* parent)
{
    if (w->parentWidget() == parent) return;
    const QPoint at = WindowPosition(w);
    const bool hidden = w->isHidden();
    w->setParent(parent);
    Place(w, at.x(), at.y(), w->width(), w->height());
    w->setVisible(!hidden);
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
