#pragma once
// A window without frame or title bar whose own events stand in for the frame: MouseDown
// (answering whether the window takes the drag), MouseDrag, Paint, Moved, KeyDown, Open and
// Close, with a back colour and a backdrop picture.
//
// Open runs once, at the window's first use, before it is mapped: from the first call that
// makes it visible, outside any event dispatch, so that a failure in it reaches that caller.
// Showing and hiding the window from inside Open does not run it again.
// Close runs when the program closes the window (Close, or any close while the application
// quits); any other close, as the window manager asks for, runs CloseRequested instead,
// which hides the window.

#include "platform/Graphics.h"
#include "platform/Picture.h"

#include <QColor>
#include <QWidget>

namespace platform {

class BorderlessWindow : public QWidget {
public:
    explicit BorderlessWindow(QWidget* parent = nullptr);

    QColor BackColor = Qt::black;
    Picture Backdrop;

    bool Opened() const { return mOpened; }
    // Closes the window for good (its Close event runs).
    void Close();
    // Asked before the window closes for the application's quit: true when it cannot let go
    // of what it holds (its CancelClose said so, once it has told the user why).
    bool CancelClose(bool appQuitting) { return mOpened && Event_CancelClose(appQuitting); }
    void setVisible(bool visible) override;

    // The pointer's window coordinates now, measured from where the window was last placed
    // (under X11 a move is applied later, so the window's reported position may lag).
    QPoint PointerInWindow() const;

    // The modifier keys of the event being handled.
    Qt::KeyboardModifiers EventModifiers() const { return mEventModifiers; }
    // Whether the press being handled is a contextual click.
    bool EventIsContextual() const { return mEventContextual; }
    // The key of the KeyDown being handled.
    int EventKey() const { return mEventKey; }
    // Whether that KeyDown is the key's auto-repeat (the key held down) rather than its press.
    bool EventIsAutoRepeat() const { return mEventAutoRepeat; }

protected:
    virtual bool Event_MouseDown(int, int) { return false; }
    virtual void Event_MouseDrag(int, int) {}
    virtual void Event_MouseUp(int, int) {}
    virtual void Event_Paint(Graphics&) {}
    virtual void Event_Moved() {}
    // Return true when the key was handled.
    virtual bool Event_KeyDown(const QString&) { return false; }
    virtual void Event_Open() {}
    virtual void Event_Close() {}
    virtual bool Event_CancelClose(bool) { return false; }
    // A contextual click that neither the window nor any control took, at a screen point.
    virtual void Event_ContextualClick(const QPoint&) {}
    virtual void Event_CloseRequested() { hide(); }

    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void moveEvent(QMoveEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool mOpened = false;
    bool mDragging = false;
    bool mProgramClose = false;
    Qt::KeyboardModifiers mEventModifiers;
    int mEventKey = 0;
    bool mEventAutoRepeat = false;
    bool mEventContextual = false;
};

}  // namespace platform
