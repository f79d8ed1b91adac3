#include "platform/Windows.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QWindow>

#include <optional>

namespace platform::Windows {

namespace {

QList<QPointer<QWidget>>& order()
{
    static QList<QPointer<QWidget>> o;
    return o;
}

void toFront(QWidget* w)
{
    auto& o = order();
    o.removeIf([w](const QPointer<QWidget>& p) { return p.isNull() || p == w; });
    o.prepend(w);
}

// The widget whose native window this is.
QWidget* widgetOf(const QObject* window)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window) return w;
    return nullptr;
}

// Windows with a title bar that the user moves; borderless ones and pop-ups place themselves.
bool keptOnScreen(const QWidget* w)
{
    const Qt::WindowType type = w->windowType();
    return w->isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool) &&
           !w->windowFlags().testFlag(Qt::FramelessWindowHint);
}

class Tracker : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (ev->type() == QEvent::WindowActivate || ev->type() == QEvent::Show) {
            if (auto* w = qobject_cast<QWidget*>(obj); w && w->isWindow()) toFront(w);
        }
        // A native window is told it shows after its widget has placed itself (its own show
        // handling) and before it appears.
        if (ev->type() == QEvent::Show && obj->isWindowType()) {
            if (QWidget* w = widgetOf(obj); w && keptOnScreen(w)) KeepOnScreen(w);
        }
        return false;
    }
};

std::optional<std::pair<QRect, QRect>>& screenOverride()
{
    static std::optional<std::pair<QRect, QRect>> s;
    return s;
}

}  // namespace

void Track()
{
    static Tracker* tracker = nullptr;
    if (tracker || !qApp) return;
    tracker = new Tracker;
    tracker->setParent(qApp);
    qApp->installEventFilter(tracker);
}

QList<QWidget*> FrontToBack()
{
    QList<QWidget*> result;
    for (const auto& p : order())
        if (p && p->isWindow()) result << p.data();
    // Windows never shown yet follow those we have seen.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!result.contains(w) && !w->inherits("QMenu") && w->testAttribute(Qt::WA_WState_Created)) result << w;
    return result;
}

void BringToFront(QWidget* w)
{
    if (!w) return;
    w->show();
    w->raise();
    w->activateWindow();
    toFront(w);
}

bool IsMinimized(const QWidget* w) { return w && w->isMinimized(); }

void Restore(QWidget* w)
{
    if (w) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
}

void ShowInFront(QWidget* w)
{
    if (!w) return;
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    // Changing the flags of a shown window hides it.
    if (!(w->windowFlags() & Qt::WindowDoesNotAcceptFocus)) w->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    w->show();
    w->raise();
    toFront(w);
}

void ShowAndWaitExposed(QWidget* w, int maxMs)
{
    if (!w) return;
    BringToFront(w);
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
        if (w->windowHandle() && w->windowHandle()->isExposed()) {
            w->repaint();
            return;
        }
    } while (t.elapsed() < maxMs);
}

QRect MainScreen()
{
    if (screenOverride()) return screenOverride()->first;
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect();
}

void CentreOnMainScreen(QWidget* w)
{
    const QRect s = MainScreen();
    w->move(s.x() + int(std::lround(s.width() / 2.0 - w->width() / 2.0)),
            s.y() + int(std::lround(s.height() / 2.0 - w->height() / 2.0)));
}

QRect AvailableGeometry()
{
    if (screenOverride()) return screenOverride()->second;
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}

QList<QRect> Screens()
{
    if (screenOverride()) return {screenOverride()->first};
    QList<QRect> all;
    for (QScreen* s : QGuiApplication::screens()) all << s->geometry();
    return all;
}

void KeepOnScreen(QWidget* w)
{
    const QRect screen = AvailableGeometry();
    if (!w || screen.isEmpty()) return;
    const QRect frame = w->frameGeometry();
    QPoint to = frame.topLeft();
    // Its right and bottom edges come in first; a window larger than the screen keeps its
    // top and left edges (the title bar) on it.
    to.rx() = std::max(std::min(to.x(), screen.right() + 1 - frame.width()), screen.left());
    to.ry() = std::max(std::min(to.y(), screen.bottom() + 1 - frame.height()), screen.top());
    if (to != frame.topLeft()) w->move(to);   // a window's position is its frame's
}

void OverrideScreen(const QRect& full, const QRect& available) { screenOverride() = std::make_pair(full, available); }

namespace {
QList<QPointer<QWidget>>& implicitWindows()
{
    static QList<QPointer<QWidget>> list;
    return list;
}
}  // namespace

void NoteImplicit(QWidget* w)
{
    implicitWindows().removeAll(nullptr);
    implicitWindows() << w;
}

QList<QPointer<QWidget>> ImplicitWindows()
{
    implicitWindows().removeAll(nullptr);
    return implicitWindows();
}

}  // namespace platform::Windows
