/*
 * A parentless window that stays on top, deletes itself once closed, and turns its first showing
 * and its closing into hooks for subclasses.
 */
#include "platform/FloatingWindow.h"

#include "platform/Windows.h"

namespace platform {

FloatingWindow::FloatingWindow(bool global)
    : QWidget(nullptr, (global ? Qt::Window : Qt::Tool) | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    // The window must be created with new, and pointers to it end with the close.
    setAttribute(Qt::WA_DeleteOnClose);
}

void FloatingWindow::SetBackgroundColor(QColor color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    setAutoFillBackground(true);
}

void FloatingWindow::SetContentSize(int width, int height)
{
    if (mResizable) {
        // setFixedSize pins both limits, so they are lifted first or resize would have no effect.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(width, height);
    } else {
        setFixedSize(width, height);
    }
}

void FloatingWindow::SetResizable(bool resizable)
{
    mResizable = resizable;
    // Reapplies the limits at the current size: 300 by 200 made fixed gets that as minimum and
    // maximum.
    SetContentSize(width(), height());
}

void FloatingWindow::SetMinimizable(bool minimizable)
{
    // Changing a flag hides the window, so its visibility is read beforehand.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowMinimizeButtonHint, minimizable);
    if (shown) show();
}

void FloatingWindow::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    Event_Close();
}

void FloatingWindow::Show() { Windows::BringToFront(this); }

void FloatingWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (mOpened) return;
    mOpened = true;
    Event_Open();
}

}  // namespace platform
