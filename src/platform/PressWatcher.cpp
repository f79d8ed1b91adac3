/*
 * Filters the events of the whole application and calls PressOutside for a press on a widget of
 * the same window that is neither the watched widget nor inside it.
 */
#include "platform/PressWatcher.h"

#include <QCoreApplication>
#include <QEvent>

namespace platform {

PressWatcher::PressWatcher(QWidget* inside) : mInside(inside)
{
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

PressWatcher::~PressWatcher()
{
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

bool PressWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress || !mInside || mInside->isHidden() || !PressOutside) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != mInside->window()) return false;
    if (w == mInside || mInside->isAncestorOf(w)) return false;
    PressOutside(w);
    // The press still reaches its widget.
    return false;
}

}  // namespace platform
