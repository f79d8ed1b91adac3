#pragma once
// What the help windows' tests share: a stand-in xdg-open first on PATH that records what it
// was asked to open.

#include "platform/Windows.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>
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

class Opener {
public:
    Opener();
    ~Opener();
    // What was opened, in no particular order, once `count` openings have been seen (or
    // what there is after five seconds).
    QStringList opened(int count) const;
    QString dir() const { return mDir.path(); }

private:
    QStringList files() const;
    QTemporaryDir mDir;
    QByteArray mPath;
};

}  // namespace helptest
