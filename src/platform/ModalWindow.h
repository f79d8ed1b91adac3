#pragma once
// The framework's movable modal dialog window: while it shows, the program's other windows
// take no input; it has a title bar, optionally without a close button, and a content of a
// fixed size. Showing it does not wait for it to close. It closes for good.

#include <QColor>
#include <QWidget>

namespace platform {

class ModalWindow : public QWidget {
public:
    explicit ModalWindow(bool closeButton = true);

    void SetTitle(const QString& title) { setWindowTitle(title); }
    void SetBackgroundColor(QColor color);
    void SetContentSize(int width, int height) { setFixedSize(width, height); }
    // Shows the window, brings it to the front and lets the window system put it on screen.
    void Show();
};

}  // namespace platform
