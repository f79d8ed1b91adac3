#pragma once
// What the player benchmarks share: running the event loop, waiting for the first sample,
// and the median of the runs.

#include "platform/MoviePlayer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace playerbench {

// Runs the event loop for a while, sleeping between events (as the program does).
inline void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

inline bool waitFirstSample(platform::MoviePlayer& p, int ms)
{
    QElapsedTimer t;
    t.start();
    while (p.FirstSampleLatencyMs() < 0 && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return p.FirstSampleLatencyMs() >= 0;
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace playerbench
