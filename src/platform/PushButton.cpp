/*
 * Keys reach the button by two paths: as an event filter on its window it sees the presses that
 * arrive at the window itself, and keyPressEvent gets those sent to it while it has the focus.
 * SetDefault and SetCancel install the filter through watchWindow, and a change of parent moves it
 * along. The focus handlers keep mFocusChosen, which decides whether Enter presses this button at
 * once or goes on to the base class.
 */
#include "platform/PushButton.h"

#include "platform/Keyboard.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace platform {

PushButton::PushButton(QWidget* parent, const QString& caption) : Control<QPushButton>(caption, parent)
{
    // Qt makes push buttons in a dialog auto-default, and the base class would then click this one
    // on Enter whenever it has the focus, whatever mFocusChosen says.
    setAutoDefault(false);
    Keyboard::TrackHeldKeys();
    QObject::connect(this, &QPushButton::clicked, this, [this] {
        if (Action) Action();
    });
}

void PushButton::SetDefault(bool on)
{
    mDefault = on;
    setDefault(on);
    watchWindow();
}

void PushButton::SetCancel(bool on)
{
    mCancel = on;
    watchWindow();
}

void PushButton::watchWindow()
{
    QWidget* w = window();
    if (w == mWatched) return;
    if (mWatched) mWatched->removeEventFilter(this);
    // A button that is its own window is not watched, as keyPressEvent already gets its keys.
    mWatched = (w && w != this) ? w : nullptr;
    if (mWatched) mWatched->installEventFilter(this);
}

bool PushButton::event(QEvent* e)
{
    if (e->type() == QEvent::ParentChange && (mDefault || mCancel)) watchWindow();
    return QPushButton::event(e);
}

namespace {
bool isEnterKey(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

// Focus that comes and goes with the window's own activation or a pop-up keeps its meaning.
bool passing(const QFocusEvent* e)
{
    return e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason ||
           e->reason() == Qt::MenuBarFocusReason;
}
}  // namespace

bool PushButton::eventFilter(QObject* watched, QEvent* e)
{
    if (watched != mWatched || e->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    const bool mine = (mDefault && isEnterKey(k)) || (mCancel && k->key() == Qt::Key_Escape);
    if (!mine || !isEnabled() || !isVisibleTo(mWatched)) return false;
    // Taken either way, so that the window's own handling (a dialog's) does not press it.
    if (!Keyboard::IsAutoRepeat(*k)) click();
    return true;
}

void PushButton::keyPressEvent(QKeyEvent* e)
{
    if (Keyboard::IsButtonKeyRepeat(*e)) return e->accept();
    const bool repeat = Keyboard::IsAutoRepeat(*e);
    // A repeat is swallowed even when the focus was not chosen, because the base class would click
    // a default button for it.
    if (isEnterKey(e) && (mFocusChosen || repeat)) {
        if (!repeat) click();
        e->accept();
        return;
    }
    QPushButton::keyPressEvent(e);
}

void PushButton::focusInEvent(QFocusEvent* e)
{
    if (!passing(e)) mFocusChosen = true;
    QPushButton::focusInEvent(e);
}

void PushButton::focusOutEvent(QFocusEvent* e)
{
    if (!passing(e)) mFocusChosen = false;
    QPushButton::focusOutEvent(e);
}

}  // namespace platform
