/*
 * Keep stores a control's rectangle together with the window's size at that moment. Every later
 * resize of the window, seen through an event filter, places each surviving control anew from that
 * record. Nothing is computed from the last placement, so clamping never accumulates.
 */
#include "platform/Anchors.h"

#include "platform/Control.h"

#include <QEvent>

#include <algorithm>

namespace platform {

namespace {

// One axis: the start and the length a control takes when its window's side grows by `grown`.
std::pair<int, int> along(int start, int length, int grown, bool nearEdge, bool farEdge)
{
    // The clamp stops a negative width: 200 wide with the window 250 narrower gives 0, and
    // restoring the window gives 200 again.
    if (farEdge && nearEdge) return {start, std::max(0, length + grown)};
    if (farEdge) return {start + grown, length};
    return {start, length};
}

}  // namespace

Anchors::Anchors(QWidget* window) : QObject(window), mWindow(window) { window->installEventFilter(this); }

void Anchors::Keep(QWidget* control, int edges)
{
    const QPoint at = Controls::WindowPosition(control);
    mKept.append({control, edges, QRect(at, control->size()), mWindow->size()});
}

bool Anchors::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == mWindow && e->type() == QEvent::Resize) follow(mWindow->size());
    // False lets the window handle the resize itself too.
    return false;
}

void Anchors::follow(const QSize& size)
{
    for (const Kept& k : mKept) {
        // The guarded pointer is null once the control is deleted; its entry stays in the list.
        if (!k.control) continue;
        const auto [x, w] = along(k.place.x(), k.place.width(), size.width() - k.window.width(), k.edges & Left,
                                  k.edges & Right);
        const auto [y, h] = along(k.place.y(), k.place.height(), size.height() - k.window.height(), k.edges & Top,
                                  k.edges & Bottom);
        Controls::Place(k.control, x, y, w, h);
    }
}

}  // namespace platform
