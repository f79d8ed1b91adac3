#pragma once
// The framework's canvas control: a backdrop picture, a Paint event with a Graphics, a help
// tag, and the framework's mouse events. MouseDown answers whether the press is taken; only
// a taken press is followed by MouseDrag and MouseUp, and a press that is not taken goes
// nowhere (it never reaches the window behind). MouseMove, MouseEnter and MouseExit come
// with no button held. A canvas with no mouse handler at all is transparent to the mouse:
// presses and movement go to whatever lies beneath it.
//
// A contextual click (right button, or Ctrl with the left one) that the canvas does not
// take and for which it builds no contextual menu is passed to its window.
//
// A taken press that opened a modal pop-up, which took its release, ends when the pop-up
// closes: MouseExit, then MouseEnter and MouseMove when the pointer is over the canvas. A
// press let go while MouseDown still runs (a handler that runs the event loop) gets its
// MouseUp as soon as MouseDown returns.

#include "platform/Graphics.h"
#include "platform/Picture.h"

#include <QPoint>
#include <QWidget>

#include <functional>

namespace platform {

class Canvas : public QWidget {
public:
    struct MouseHandlers {
        std::function<bool(int x, int y)> MouseDown;
        std::function<void(int x, int y)> MouseDrag;
        std::function<void(int x, int y)> MouseUp;
        std::function<void(int x, int y)> MouseMove;
        std::function<void()> MouseEnter;
        std::function<void()> MouseExit;
        // A contextual click not taken by MouseDown: return true when a menu was shown.
        std::function<bool(const QPoint& global)> ContextualMenu;
    };

    explicit Canvas(QWidget* parent = nullptr);

    // Installs the handlers; without any the canvas lets the mouse through.
    void SetMouseHandlers(MouseHandlers handlers);
    const MouseHandlers& Handlers() const { return mHandlers; }
    bool TakesMouse() const { return mTakesMouse; }

    Picture Backdrop;
    void SetBackdrop(const Picture& p);
    void SetHelpTag(const QString& text) { setToolTip(text); }
    QString HelpTag() const { return toolTip(); }
    // Draws the backdrop and then Paint, now (a repaint of the whole canvas).
    void Refresh() { update(); }

    // Whether the mouse event being handled is a contextual click.
    static bool IsContextualClick() { return sContextual; }
    // Whether a contextual click is going on now, also outside a mouse event: the one being
    // handled, or a right button held down (tests may decide it).
    static bool ContextualClickHeld();
    static void OverrideContextualClickHeld(std::function<bool()> f);
    // The modifier keys that came with the press being handled.
    static Qt::KeyboardModifiers EventModifiers() { return sModifiers; }
    // Whether a mouse button is held now (tests may decide it).
    static bool MouseButtonHeld();
    static void OverrideMouseButtonHeld(std::function<bool()> f);
    // The contextual-click rule for a press with these buttons and modifiers.
    static bool ContextualPress(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

protected:
    // Subclasses that handle the mouse themselves override these and call SetTakesMouse.
    virtual void Event_Paint(Graphics&) {}
    virtual bool Event_MouseDown(int x, int y);
    virtual void Event_MouseDrag(int x, int y);
    virtual void Event_MouseUp(int x, int y);
    virtual void Event_MouseMove(int x, int y);
    virtual void Event_MouseEnter();
    virtual void Event_MouseExit();
    virtual bool Event_ContextualMenu(const QPoint& global);
    void SetTakesMouse(bool on);

    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    // A press whose release a modal pop-up took.
    void endPressTakenElsewhere();
    MouseHandlers mHandlers;
    bool mTakesMouse = false;
    bool mPressTaken = false;
    bool mPressing = false;   // inside MouseDown
    static inline bool sContextual = false;
    static inline Qt::KeyboardModifiers sModifiers;
};

}  // namespace platform
