#include "platform/Timer.h"

#include <QPointer>

namespace platform {

Timer::Timer(int period, int mode, QObject* parent) : QObject(parent)
{
    mTimer.setTimerType(Qt::PreciseTimer);
    mTimer.setInterval(period);
    connect(&mTimer, &QTimer::timeout, this, [this] { fire(); });
    SetMode(mode);
}

void Timer::SetMode(int mode)
{
    mMode = mode;
    if (mode == ModeOff) {
        mTimer.stop();
        return;
    }
    mTimer.setSingleShot(mode == ModeSingle);
    mTimer.start();
}

void Timer::SetPeriod(int ms)
{
    mTimer.setInterval(ms);
    if (mMode != ModeOff) mTimer.start();
}

void Timer::Reset()
{
    if (mMode != ModeOff) mTimer.start();
}

void Timer::fire()
{
    if (mMode == ModeSingle) mMode = ModeOff;
    // A box opened by the action runs the event loop: the timer must not stack its actions.
    if (mRunning || !Action) return;
    // The action may delete its timer (a window closing).
    const QPointer<Timer> self(this);
    mRunning = true;
    try {
        Action();
    } catch (...) {
        if (self) mRunning = false;
        throw;
    }
    if (self) mRunning = false;
}

}  // namespace platform
