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
    bool Resizable() const { return mResizable; }
    // Shows the window and brings it to the front, where it is.
    void Show();

protected:
    virtual void Event_Open() {}
    void showEvent(QShowEvent* e) override;

private:
    bool mResizable = true;
    bool mOpened = false;
};

}  // namespace platform
