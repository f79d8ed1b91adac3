// Sound capture from the default input, as the recorder uses it:
// - the latency the record stream asks for and what the server granted it (aim: under 50 ms);
// - the time from Record to the first captured sample with the input closed before, as it
//   is when nothing listens (median and worst of ten starts; aim: under 50 ms);
// - the sound lost at Stop: the time from Record to Stop less the seconds recorded (worst
//   of the ten; aim: under 0.05 s);
// - the CPU the process uses while recording 30 s with the level meter read every 100 ms
//   (getrusage, as a share of one core; goal: under 1.5 %).
// Run by `make bench`.

#include "platform/SoundGrabber.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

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

void spin(qint64 ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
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
    if (g->LastError()) {
        std::printf("capture_bench: no sound input (%d)\n", g->LastError());
        return 1;
    }

    // Record to first sample, and what Stop loses, from a closed input each time.
    std::vector<double> latencies, lost;
    platform::SoundGrabber::InputTiming timing;
    for (int i = 0; i < 10; ++i) {
        QThread::msleep(300);
        if (g->InputOpen()) {
            std::printf("capture_bench: the input stayed open after Stop\n");
            return 1;
        }
        const platform::FolderItem movie(dir.filePath(QStringLiteral("latency%1.mov").arg(i)));
        QElapsedTimer t;
        t.start();
        if (!start(*g, movie)) {
            std::printf("capture_bench: StartRecord failed (%d)\n", g->LastError());
            return 1;
        }
        while (g->RecordedFrames() == 0 && t.elapsed() < 5000) QThread::usleep(200);
        latencies.push_back(double(t.nsecsElapsed()) / 1e6);
        spin(1000 - t.elapsed());
        timing = g->InputStreamTiming();
        const double held = double(t.nsecsElapsed()) / 1e9;
        g->Stop();
        lost.push_back(held - g->RecordedSeconds());
    }
    std::sort(latencies.begin(), latencies.end());
    std::sort(lost.begin(), lost.end());

    // CPU over 30 s of recording with the meter read and the grabber polled by timers, as
    // the recorder window does.
    g->SetSoundLevelMeterEnabled(true);
    const platform::FolderItem movie(dir.filePath(QStringLiteral("long.mov")));
    if (!start(*g, movie)) return 1;
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    int level = 0;
    QTimer meter, poll;
    QObject::connect(&meter, &QTimer::timeout, [&] { level = std::max(level, g->GetSoundLevelMeterValue()); });
    QObject::connect(&poll, &QTimer::timeout, [&] { g->Poll(); });
    meter.start(100);
    poll.start(50);
    QTimer::singleShot(30000, &app, &QCoreApplication::quit);
    app.exec();
    const double cpu = cpuSeconds() - cpu0;
    const double seconds = double(wall.elapsed()) / 1000.0;
    const double recorded = g->RecordedSeconds();
    g->Stop();

    std::printf("capture: record stream asks for 20 ms fragments; the server granted %.1f ms, source latency %.1f ms "
                "(aim: under 50 ms)\n",
                timing.Fragment * 1000, timing.Latency * 1000);
    std::printf("capture: Record to first sample, input closed before: median %.1f ms, worst %.1f ms (10 starts; aim: "
                "under 50 ms)\n",
                latencies[latencies.size() / 2], latencies.back());
    std::printf("capture: lost at Stop: median %.4f s, worst %.4f s (aim: under 0.05 s)\n", lost[lost.size() / 2],
                lost.back());
    std::printf("capture: CPU while recording %.1f s with the meter on: %.2f %% of one core (goal: under 1.5 %%)\n", seconds,
                100.0 * cpu / seconds);
    std::printf("capture: recorded %.2f s, peak level %d/255\n", recorded, level);
    return 0;
}
