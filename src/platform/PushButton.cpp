#include "platform/PushButton.h"

#include <QKeyEvent>

namespace platform {

PushButton::PushButton(QWidget* parent, const QString& caption) : Control<QPushButton>(caption, parent)
{
    setAutoDefault(false);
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
    mWatched = (w && w != this) ? w : nullptr;
    if (mWatched) mWatched->installEventFilter(this);
}

bool PushButton::event(QEvent* e)
{
    if (e->type() == QEvent::ParentChange && (mDefault || mCancel)) watchWindow();
    return QPushButton::event(e);
}

bool PushButton::eventFilter(QObject* watched, QEvent* e)
{
    if (watched != mWatched || e->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    const bool enterKey = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    const bool mine = (mDefault && enterKey) || (mCancel && k->key() == Qt::Key_Escape);
    if (!mine || !isEnabled() || !isVisibleTo(mWatched)) return false;
    click();
    return true;
}

}  // namespace platform
