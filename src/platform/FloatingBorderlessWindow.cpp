/*
 * Passes Qt's activation, enter and move events on to hooks that subclasses override, and lends
 * out a release's modifier keys while the base class handles it.
 */
#include "platform/FloatingBorderlessWindow.h"

#include <QEvent>
#include <QMouseEvent>

namespace platform {

FloatingBorderlessWindow::FloatingBorderlessWindow(QWidget* parent) : BorderlessWindow(parent)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // Without tracking, Qt sends moves only while a button is held, and those are the ones
    // mouseMoveEvent does not report.
    setMouseTracking(true);
}

void FloatingBorderlessWindow::SetPointer(Pointer p)
{
    if (p == mPointer) return;
    mPointer = p;
    setCursor(p == Pointer::Finger ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void FloatingBorderlessWindow::changeEvent(QEvent* e)
{
    BorderlessWindow::changeEvent(e);
    // Losing activation sends the same event, so the second test is needed.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) Event_Activate();
}

void FloatingBorderlessWindow::enterEvent(QEnterEvent* e)
{
    BorderlessWindow::enterEvent(e);
    Event_MouseEnter();
}

void FloatingBorderlessWindow::mouseMoveEvent(QMouseEvent* e)
{
    if (e->buttons() == Qt::NoButton) {
        const QPoint at = e->position().toPoint();
        Event_MouseMove(at.x(), at.y());
    }
    BorderlessWindow::mouseMoveEvent(e);
}

void FloatingBorderlessWindow::mouseReleaseEvent(QMouseEvent* e)
{
    mReleaseModifiers = e->modifiers();
    BorderlessWindow::mouseReleaseEvent(e);
    mReleaseModifiers = {};
}

}  // namespace platform
