// Sound capture: the CPU the process uses while recording 30 s of the default input with
// the level meter on and read every 100 ms (getrusage, as a share of one core; the aim is
// under 5 %), and the time from Record to the first captured sample (median and worst of
// ten starts). Run by `make bench`.

#include "platform/SoundGrabber.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void spin(qint64 ms, const std::function<void()>& every100ms = {})
{
    QElapsedTimer t;
    t.start();
    qint64 next = 0;
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (every100ms && t.elapsed() >= next) {
            every100ms();
            next += 100;
        }
        QThread::msleep(10);
    }
}

bool start(platform::SoundGrabber& g, const platform::FolderItem& movie)
{
    g.CreateEmptyMovie(movie);
    g.SetDataOutput(movie, 1);
    g.SetAudioOutput(g.NewOutput(movie, 1));
    g.StartRecord();
    return g.LastError() == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    auto g = platform::SoundGrabber::New();
    g->InitGrabber();
    g->InitSound();
    g->Prepare(true, false);
    g->SetSoundLevelMeterEnabled(true);
    if (g->LastError()) {
        std::printf("capture_bench: no sound input (%d)\n", g->LastError());
        return 1;
    }
    spin(2000);   // the input settles

    // Record to first sample.
    std::vector<double> latencies;
    for (int i = 0; i < 10; ++i) {
        const platform::FolderItem movie(dir.filePath(QStringLiteral("latency%1.mov").arg(i)));
        QElapsedTimer t;
        t.start();
        if (!start(*g, movie)) {
            std::printf("capture_bench: StartRecord failed (%d)\n", g->LastError());
            return 1;
        }
        while (g->RecordedFrames() == 0 && t.elapsed() < 5000) QThread::usleep(200);
        latencies.push_back(double(t.nsecsElapsed()) / 1e6);
        spin(200);
        g->Stop();
    }
    std::sort(latencies.begin(), latencies.end());

    // CPU over 30 s of recording with the meter read as the recorder reads it.
    const platform::FolderItem movie(dir.filePath(QStringLiteral("long.mov")));
    if (!start(*g, movie)) return 1;
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    int level = 0;
    spin(30000, [&] {
        level = std::max(level, g->GetSoundLevelMeterValue());
        g->Poll();
    });
    const double cpu = cpuSeconds() - cpu0;
    const double seconds = double(wall.elapsed()) / 1000.0;
    const double recorded = g->RecordedSeconds();
    g->Stop();

    std::printf("capture: CPU while recording %.1f s with the meter on: %.2f %% of one core (aim: under 5 %%)\n", seconds,
                100.0 * cpu / seconds);
    std::printf("capture: recorded %.2f s, peak level %d/255\n", recorded, level);
    std::printf("capture: Record to first sample: median %.1f ms, worst %.1f ms (10 starts)\n",
                latencies[latencies.size() / 2], latencies.back());
    return 0;
}
