#pragma once
// A borderless window that floats above the program's other windows (a tool window without
// frame). Beside the borderless window's events it reports activation, the pointer entering
// it and moving over it without a button held, and the modifier keys held at a release;
// its pointer can be the arrow or the pointing finger.

#include "platform/BorderlessWindow.h"

namespace platform {

class FloatingBorderlessWindow : public BorderlessWindow {
public:
    explicit FloatingBorderlessWindow(QWidget* parent = nullptr);

    enum class Pointer { Arrow, Finger };
    Pointer CurrentPointer() const { return mPointer; }
    void SetPointer(Pointer p);
    // The modifier keys of the release being handled.
    Qt::KeyboardModifiers ReleaseModifiers() const { return mReleaseModifiers; }

protected:
    virtual void Event_Activate() {}
    virtual void Event_MouseEnter() {}
    virtual void Event_MouseMove(int, int) {}

    void changeEvent(QEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    Pointer mPointer = Pointer::Arrow;
    Qt::KeyboardModifiers mReleaseModifiers;
};

}  // namespace platform
