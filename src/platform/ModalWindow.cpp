/*
 * Sets up a top-level dialog that blocks the application's other windows, with an optional close
 * button and a plain background colour.
 */
#include "platform/ModalWindow.h"

#include "platform/Windows.h"

namespace platform {

ModalWindow::ModalWindow(bool closeButton)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           (closeButton ? Qt::WindowCloseButtonHint : Qt::WindowType(0)))
{
    // Qt deletes the object once it closes, so create it with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
}

void ModalWindow::SetBackgroundColor(QColor color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    setAutoFillBackground(true);
}

void ModalWindow::Show() { Windows::ShowAndWaitExposed(this, 500); }

}  // namespace platform
