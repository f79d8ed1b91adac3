#pragma once
// The framework's floating window: it stays in front of the program's other windows and,
// as a global floating window, in front of other programs' windows too. It has a title bar
// with a close and a minimise button (no zoom), may be resizable, and closes for good
// (the next Show of its implicit instance makes a new one). Event_Open runs once, when it
// first shows.

#include <QColor>
#include <QWidget>

namespace platform {

class FloatingWindow : public QWidget {
public:
    explicit FloatingWindow(bool global = true);

    void SetTitle(const QString& title) { setWindowTitle(title); }
    void SetBackgroundColor(QColor color);
    // The content's size; a window that is not resizable keeps it.
    void SetContentSize(int width, int height);
    void SetResizable(bool resizable);
    // Without a minimise button the title bar holds only the close box.
    void SetMinimizable(bool minimizable);
    bool Resizable() const { return mResizable; }
    // Shows the window and brings it to the front, where it is.
    void Show();

protected:
    virtual void Event_Open() {}
    // Runs as the window closes (it is discarded afterwards).
    virtual void Event_Close() {}
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool mResizable = true;
    bool mOpened = false;
};

}  // namespace platform
