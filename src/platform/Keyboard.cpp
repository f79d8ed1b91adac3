#include "platform/Keyboard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace platform::Keyboard {

namespace {
std::function<Qt::KeyboardModifiers()>& override_()
{
    static std::function<Qt::KeyboardModifiers()> f;
    return f;
}

struct HeldKey {
    int key;
    quint32 scanCode;
    bool keypad;
};

QList<HeldKey>& held()
{
    static QList<HeldKey> keys;
    return keys;
}

// The same physical key: by its native code when both events carry one, else by its Qt key
// (a synthesised event, or the shortcut check's copy of a press, carries no native code).
bool sameKey(const HeldKey& k, const QKeyEvent* e)
{
    const quint32 scan = e->nativeScanCode();
    if (scan != 0 && k.scanCode != 0) return k.scanCode == scan;
    return k.key == e->key();
}

// The latest key release any window of ours got.
struct Release {
    int key = 0;
    quint32 scanCode = 0;
    quint64 time = 0;
};
Release& lastRelease()
{
    static Release r;
    return r;
}

void forget(const QKeyEvent* e)
{
    held().removeIf([e](const HeldKey& k) { return sameKey(k, e); });
}

// The modal windows shown now: each takes only keys pressed while it shows (the key that
// opened one, held on, must not answer it). With the keys pressed there.
struct FreshOnly {
    QPointer<QWidget> window;
    QList<HeldKey> pressedHere;
};
QList<FreshOnly>& freshOnly()
{
    static QList<FreshOnly> windows;
    return windows;
}

// Whether the press (or its shortcut check) is a repeat of a key held since before its
// window showed, which that window is not to take.
bool staleForItsWindow(QObject* obj, QKeyEvent* k)
{
    auto* target = qobject_cast<QWidget*>(obj);
    if (!target || freshOnly().isEmpty()) return false;
    QWidget* window = target->window();
    for (FreshOnly& f : freshOnly()) {
        if (f.window != window) continue;
        const bool here = std::any_of(f.pressedHere.cbegin(), f.pressedHere.cend(),
                                      [k](const HeldKey& h) { return sameKey(h, k); });
        if (!IsAutoRepeat(*k)) {
            if (!here) f.pressedHere.append({k->key(), k->nativeScanCode(), false});
            return false;
        }
        return !here;
    }
    return false;
}

// Sees every key event before its receiver does. A key event is offered once to each
// widget on its way up to the window, so the same press may be seen several times.
class Tracker : public QObject {
protected:
    bool eventFilter(QObject* obj, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride: {
            const auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == 0 || k->key() == Qt::Key_unknown) break;
            // One entry per physical key, the one with a native code kept (Shift turns the
            // 2 key's Qt key into "@", so a release may come with another Qt key).
            const bool known = std::any_of(held().cbegin(), held().cend(), [k](const HeldKey& h) {
                return h.scanCode != 0 && k->nativeScanCode() == 0 && h.key == k->key();
            });
            if (known) break;
            forget(k);
            held().append({k->key(), k->nativeScanCode(), bool(k->modifiers() & Qt::KeypadModifier)});
            break;
        }
        case QEvent::KeyRelease: {
            const auto* k = static_cast<QKeyEvent*>(e);
            lastRelease() = {k->key(), k->nativeScanCode(), k->timestamp()};
            if (!k->isAutoRepeat()) forget(k);
            break;
        }
        case QEvent::ApplicationDeactivate:
            ForgetHeldKeys();
            break;
        case QEvent::Show:
            if (auto* w = qobject_cast<QWidget*>(obj); w && w->isWindow() && w->isModal()) {
                freshOnly().removeIf([w](const FreshOnly& f) { return !f.window || f.window == w; });
                freshOnly().append(FreshOnly{w, {}});
            }
            break;
        case QEvent::Hide:
            if (!freshOnly().isEmpty())
                freshOnly().removeIf([obj](const FreshOnly& f) { return !f.window || f.window.data() == obj; });
            // The window with the focus goes: the releases of its keys go elsewhere. The
            // focus itself moves on only a while later, and a window shown again before
            // then never loses it.
            if (obj == QGuiApplication::focusWindow()) ForgetHeldKeys();
            break;
        default:
            break;
        }
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (staleForItsWindow(obj, k)) {
                k->accept();   // a shortcut check claimed: no shortcut acts on it either
                return true;
            }
        }
        return false;
    }
};
}  // namespace

Qt::KeyboardModifiers HeldModifiers()
{
    if (override_()) return override_()();
    return QGuiApplication::queryKeyboardModifiers();
}

bool ControlHeld() { return HeldModifiers() & Qt::ControlModifier; }
bool OptionHeld() { return HeldModifiers() & Qt::AltModifier; }
void OverrideHeldModifiers(std::function<Qt::KeyboardModifiers()> f) { override_() = std::move(f); }

void TrackHeldKeys()
{
    static Tracker* tracker = nullptr;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (tracker || !app) return;
    tracker = new Tracker;
    tracker->setParent(app);
    app->installEventFilter(tracker);
    // A key pressed in one window and let go after the focus moved (Return that closed a
    // dialog) may send its release where none of ours sees it.
    QObject::connect(app, &QGuiApplication::focusWindowChanged, tracker, [](QWindow*) { ForgetHeldKeys(); });
    QObject::connect(app, &QGuiApplication::applicationStateChanged, tracker, [](Qt::ApplicationState s) {
        if (s != Qt::ApplicationActive) ForgetHeldKeys();
    });
}

bool KeyHeld(int qtKey)
{
    for (const HeldKey& k : held())
        if (k.key == qtKey) return true;
    return false;
}

quint32 ScanCodeOf(Place place)
{
    switch (place) {
    case Place::Digit2: return 11;
    case Place::Slash: return 61;
    case Place::LeftControl: return 37;
    case Place::RightControl: return 105;
    case Place::MainReturn: return 36;
    }
    return 0;
}

bool PlaceHeld(Place place)
{
    const quint32 code = ScanCodeOf(place);
    for (const HeldKey& k : held()) {
        if (k.scanCode != 0) {
            if (k.scanCode == code) return true;
            continue;
        }
        // A key event without a native code (synthesised): judged by its Qt key.
        switch (place) {
        case Place::Digit2:
            if (k.key == Qt::Key_2 || k.key == Qt::Key_At) return true;
            break;
        case Place::Slash:
            if (k.key == Qt::Key_Slash) return true;
            break;
        case Place::MainReturn:
            if (k.key == Qt::Key_Return && !k.keypad) return true;
            break;
        case Place::LeftControl:
        case Place::RightControl:
            break;
        }
    }
    return false;
}

bool IsAutoRepeat(const QKeyEvent& press)
{
    if (press.isAutoRepeat()) return true;
    const Release& r = lastRelease();
    if (r.time == 0 || press.timestamp() != r.time) return false;
    const quint32 scan = press.nativeScanCode();
    return scan != 0 && r.scanCode != 0 ? scan == r.scanCode : press.key() == r.key;
}

bool IsButtonKeyRepeat(const QKeyEvent& press)
{
    return (press.key() == Qt::Key_Space || press.key() == Qt::Key_Select) && IsAutoRepeat(press);
}

void ForgetHeldKeys() { held().clear(); }

}  // namespace platform::Keyboard
