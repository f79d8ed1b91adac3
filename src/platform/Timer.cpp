#include "platform/Timer.h"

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
    if (Action) Action();
}

}  // namespace platform
