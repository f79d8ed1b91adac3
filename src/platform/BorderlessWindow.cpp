/*
 * Turns Qt's events for a frameless top-level window into the Event_ hooks that subclasses
 * override. A press starts a drag only if Event_MouseDown takes it; moves and the release are
 * passed on while mDragging holds. Details of the current press or key are kept in members that a
 * hook can read while it runs. Closing passes through closeEvent, which tells the program's own
 * close from an outside request.
 */
#include "platform/BorderlessWindow.h"

#include "platform/Application.h"
#include "platform/Canvas.h"
#include "platform/Keyboard.h"

#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace platform {

BorderlessWindow::BorderlessWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setFocusPolicy(Qt::StrongFocus);
}

void BorderlessWindow::setVisible(bool visible)
{
    // mOpened is set before the hook runs, so a setVisible(true) made inside Event_Open skips this
    // block.
    if (visible && !mOpened) {
        mOpened = true;
        Event_Open();
    }
    QWidget::setVisible(visible);
}

QPoint BorderlessWindow::PointerInWindow() const { return QCursor::pos() - pos(); }

void BorderlessWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), BackColor);
    Graphics g(p, width(), height());
    if (!Backdrop.IsNull()) g.DrawPicture(Backdrop, 0, 0);
    Event_Paint(g);
}

void BorderlessWindow::mousePressEvent(QMouseEvent* e)
{
    e->accept();
    // A second button pressed during a drag must not restart it or run Event_MouseDown again.
    if (mDragging) return;
    const QPoint at = e->position().toPoint();
    mEventModifiers = e->modifiers();
    const bool contextual = Canvas::ContextualPress(e->button(), e->modifiers());
    mEventContextual = contextual;
    mDragging = Event_MouseDown(at.x(), at.y());
    mEventContextual = false;
    if (!mDragging && contextual) Event_ContextualClick(e->globalPosition().toPoint());
}

void BorderlessWindow::mouseMoveEvent(QMouseEvent* e)
{
    e->accept();
    if (!mDragging) return;
    // Follow the global pointer rather than the event's window position, which lags the
    // window's own moves under X11 and makes the window jitter.
    const QPoint at = e->globalPosition().toPoint() - pos();
    Event_MouseDrag(at.x(), at.y());
}

void BorderlessWindow::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    // buttons() lists what is still down after this release, so with two buttons held the drag
    // ends when the second one goes up.
    if (!mDragging || e->buttons() != Qt::NoButton) return;
    mDragging = false;
    const QPoint at = e->globalPosition().toPoint() - pos();
    Event_MouseUp(at.x(), at.y());
}

void BorderlessWindow::moveEvent(QMoveEvent*) { Event_Moved(); }

void BorderlessWindow::keyPressEvent(QKeyEvent* e)
{
    mEventModifiers = e->modifiers();
    mEventKey = e->key();
    mEventAutoRepeat = Keyboard::IsAutoRepeat(*e);
    const bool handled = Event_KeyDown(e->text());
    mEventKey = 0;
    mEventAutoRepeat = false;
    if (!handled) QWidget::keyPressEvent(e);
}

void BorderlessWindow::Close()
{
    // close() runs closeEvent before it returns, so the flag covers just this call.
    mProgramClose = true;
    close();
    mProgramClose = false;
}

void BorderlessWindow::closeEvent(QCloseEvent* e)
{
    const Application* app = Application::Instance();
    if (!mProgramClose && !(app && app->Quitting())) {
        e->ignore();
        Event_CloseRequested();
        return;
    }
    if (mOpened) {
        // Closed for good: a later show opens the window again.
        mOpened = false;
        Event_Close();
    }
    e->accept();
}

}  // namespace platform
