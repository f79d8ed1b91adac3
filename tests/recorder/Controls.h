#pragma once
// The recorder opened in a known state for its buttons, displays and keys: every call it
// makes of another operation is noted in `calls` and stood in for, the engine is idle, no
// pop-up menu or sound-server state leaks from one test to the next.

#include "RecorderFixture.h"

#include <QPoint>
#include <QStringList>

namespace recorderfix {

class Controls : public Recorder {
protected:
    void SetUp() override;
    void TearDown() override;
    // Puts the stand-ins in place on the window (again, after a new one was made).
    void standIn();

    // Real mouse events at window coordinates.
    void moveTo(QPoint at);
    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {});
    void release(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {});
    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {});
    // Somewhere in the window over no control.
    QPoint nowhere();

    // A point of the canvas whose shown picture's mask is black (or not), in window
    // coordinates; (-1, -1) when there is none.
    QPoint onMask(const cCanvas& c, bool black);
    bool shows(const cCanvas& c, int component, int state) { return c.CachedImage == w().Images(component, state); }

    QStringList calls;
    QList<QPoint> menuBarPopUps;   // the window's own menus, for a right click no control took
};

}  // namespace recorderfix
