#pragma once
// The framework's timer control: Mode 0 off, 1 single shot, 2 repeating; Period in ms.
// Action runs on the event loop; an exception escaping it takes the framework's course.
// The timer does not fire again while its own action is still running (a box it opened).

#include <QObject>
#include <QTimer>

#include <functional>

namespace platform {

class Timer : public QObject {
public:
    enum { ModeOff = 0, ModeSingle = 1, ModeMultiple = 2 };

    explicit Timer(int period = 1000, int mode = ModeOff, QObject* parent = nullptr);

    int Mode() const { return mMode; }
    void SetMode(int mode);
    int Period() const { return mTimer.interval(); }
    void SetPeriod(int ms);
    // Restarts the countdown without changing the mode.
    void Reset();

    std::function<void()> Action;

private:
    void fire();
    QTimer mTimer;
    int mMode = ModeOff;
    bool mRunning = false;
};

}  // namespace platform
