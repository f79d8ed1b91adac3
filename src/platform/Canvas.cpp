#include "platform/Canvas.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>

namespace platform {

namespace {
// Notes, while a press is handled, whether its button was let go: a handler that runs the
// event loop (a modal pop-up, or a library that does so while it cleans up) lets the release
// through before the press has been taken. A release that reached the canvas itself ends the
// press there; one that went to another window was taken by a pop-up the press opened.
class ReleaseWatch : public QObject {
public:
    ReleaseWatch(QWidget* canvas, Qt::MouseButton button) : mCanvas(canvas), mButton(button)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~ReleaseWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool seen = false;
    bool here = false;
    QPoint at;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::MouseButtonRelease || static_cast<QMouseEvent*>(e)->button() != mButton)
            return false;
        const auto* w = qobject_cast<QWidget*>(o);
        if (!w || seen) return false;
        seen = true;
        here = w == mCanvas;
        if (here) at = static_cast<QMouseEvent*>(e)->position().toPoint();
        return false;
    }

private:
    QWidget* mCanvas;
    Qt::MouseButton mButton;
};
}  // namespace

Canvas::Canvas(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    SetTakesMouse(false);
}

void Canvas::SetMouseHandlers(MouseHandlers handlers)
{
    mHandlers = std::move(handlers);
    const auto& h = mHandlers;
    SetTakesMouse(h.MouseDown || h.MouseDrag || h.MouseUp || h.MouseMove || h.MouseEnter || h.MouseExit ||
                  h.ContextualMenu);
}

void Canvas::SetTakesMouse(bool on)
{
    mTakesMouse = on;
    setAttribute(Qt::WA_TransparentForMouseEvents, !on);
}

void Canvas::SetBackdrop(const Picture& p)
{
    Backdrop = p;
    update();
}

namespace {
std::function<bool()>& heldOverride()
{
    static std::function<bool()> f;
    return f;
}
}  // namespace

bool Canvas::MouseButtonHeld()
{
    if (heldOverride()) return heldOverride()();
    return QGuiApplication::mouseButtons() != Qt::NoButton;
}

void Canvas::OverrideMouseButtonHeld(std::function<bool()> f) { heldOverride() = std::move(f); }

namespace {
std::function<bool()>& contextualOverride()
{
    static std::function<bool()> f;
    return f;
}
}  // namespace

bool Canvas::ContextualClickHeld()
{
    if (contextualOverride()) return contextualOverride()();
    return sContextual || (QGuiApplication::mouseButtons() & Qt::RightButton);
}

void Canvas::OverrideContextualClickHeld(std::function<bool()> f) { contextualOverride() = std::move(f); }

bool Canvas::ContextualPress(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    return button == Qt::RightButton || (button == Qt::LeftButton && (modifiers & Qt::ControlModifier));
}

bool Canvas::Event_MouseDown(int x, int y) { return mHandlers.MouseDown && mHandlers.MouseDown(x, y); }
void Canvas::Event_MouseDrag(int x, int y)
{
    if (mHandlers.MouseDrag) mHandlers.MouseDrag(x, y);
}
void Canvas::Event_MouseUp(int x, int y)
{
    if (mHandlers.MouseUp) mHandlers.MouseUp(x, y);
}
void Canvas::Event_MouseMove(int x, int y)
{
    if (mHandlers.MouseMove) mHandlers.MouseMove(x, y);
}
void Canvas::Event_MouseEnter()
{
    if (mHandlers.MouseEnter) mHandlers.MouseEnter();
}
void Canvas::Event_MouseExit()
{
    if (mHandlers.MouseExit) mHandlers.MouseExit();
}
bool Canvas::Event_ContextualMenu(const QPoint& global)
{
    return mHandlers.ContextualMenu && mHandlers.ContextualMenu(global);
}

void Canvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Graphics g(p, width(), height());
    if (!Backdrop.IsNull()) g.DrawPicture(Backdrop, 0, 0);
    Event_Paint(g);
}

void Canvas::mousePressEvent(QMouseEvent* e)
{
    // One press at a time: a second button while one is held is ignored. With no other
    // button held, the last press's release went to a modal pop-up: this press starts afresh.
    if (mPressTaken) {
        if ((e->buttons() & ~e->button()) != Qt::NoButton) {
            e->accept();
            return;
        }
        mPressTaken = false;
    }
    const bool contextual = ContextualPress(e->button(), e->modifiers());
    const QPoint at = e->position().toPoint();
    const QPoint global = e->globalPosition().toPoint();
    sContextual = contextual;
    sModifiers = e->modifiers();
    bool taken = false;
    bool menu = false;
    bool released = false, releasedHere = false;
    QPoint releasedAt;
    try {
        const QScopedValueRollback<bool> pressing(mPressing, true);
        ReleaseWatch watch(this, e->button());
        taken = Event_MouseDown(at.x(), at.y());
        if (!taken && contextual) menu = Event_ContextualMenu(global);
        released = watch.seen;
        releasedHere = watch.here;
        releasedAt = watch.at;
    } catch (...) {
        sContextual = false;
        sModifiers = {};
        throw;
    }
    sContextual = false;
    sModifiers = {};
    mPressTaken = taken && !released;
    // The press ended while it was handled: its release comes now, as it would have.
    if (taken && releasedHere) Event_MouseUp(releasedAt.x(), releasedAt.y());
    else if (taken && released) endPressTakenElsewhere();
    if (!taken && contextual && !menu) {
        e->ignore();   // the window behind decides (its own contextual click)
        return;
    }
    e->accept();
}

void Canvas::endPressTakenElsewhere()
{
    // No release will come: the press ends here, and the pointer's real place decides
    // whether the canvas is left or still has the pointer over it.
    Event_MouseExit();
    const QPoint at = mapFromGlobal(QCursor::pos());
    if (isVisible() && rect().contains(at)) {
        Event_MouseEnter();
        Event_MouseMove(at.x(), at.y());
    }
}

void Canvas::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint at = e->position().toPoint();
    if (mPressTaken) Event_MouseDrag(at.x(), at.y());
    else if (e->buttons() == Qt::NoButton) Event_MouseMove(at.x(), at.y());
    e->accept();
}

void Canvas::mouseReleaseEvent(QMouseEvent* e)
{
    // A release while the press is still being handled is that press's: it follows then.
    if (mPressing) {
        e->accept();
        return;
    }
    if (mPressTaken && e->buttons() == Qt::NoButton) {
        mPressTaken = false;
        const QPoint at = e->position().toPoint();
        Event_MouseUp(at.x(), at.y());
    }
    e->accept();
}

void Canvas::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void Canvas::enterEvent(QEnterEvent*)
{
    if (!mPressTaken) Event_MouseEnter();
}

void Canvas::leaveEvent(QEvent*)
{
    if (!mPressTaken) Event_MouseExit();
}

}  // namespace platform
