#pragma once
// What the help windows' tests share: the stand-in xdg-open and the window helpers.

#include "platform/Windows.h"
#include "support/Opener.h"

#include <QCoreApplication>
#include <QWidget>

namespace helptest {

// Closes the window and lets it go now.
inline void discard(QWidget& w)
{
    w.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The shown window of that class, if there is one.
template <typename W>
W* openWindow()
{
    for (QWidget* w : platform::Windows::FrontToBack())
        if (auto* found = dynamic_cast<W*>(w); found && found->isVisible()) return found;
    return nullptr;
}

// Lets go of every window of that class an earlier case left (hidden ones too): a case that
// needs none starts without, as in a process of its own.
template <typename W>
void dropWindows()
{
    for (QWidget* w : platform::Windows::FrontToBack())
        if (auto* found = dynamic_cast<W*>(w)) found->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

using zbtest::Opener;

}  // namespace helptest
