// Playback: from the play press to the first samples handed to the audio output, for a
// one-minute message (the player loading the movie on the press, as when it holds none,
// and with the movie already loaded), and the CPU the player uses while it plays.
// Run by `make bench` inside the test environment (PulseAudio with a null sink).

#include "PlayerBench.h"
#include "platform/MoviePlayer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

using namespace playerbench;

namespace {

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}


}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
        std::fprintf(stderr, "playback_bench: needs the PulseAudio server of scripts/test-env.sh\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/minute.mov");
    const int rc = QProcess::execute("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                                                "sine=frequency=440:sample_rate=44100:duration=60", "-ac", "1",
                                                "-c:a", "adpcm_ima_qt", "-f", "mov", path});
    if (rc != 0) {
        std::fprintf(stderr, "playback_bench: ffmpeg failed\n");
        return 1;
    }

    QString why;
    if (!platform::MovieFile::Open(path, &why)) {
        std::fprintf(stderr, "playback_bench: the message does not open: %s\n", qPrintable(why));
        return 1;
    }
    platform::MoviePlayer player;
    player.SetMovie(platform::MovieFile::Open(path));
    std::vector<double> warm;
    for (int run = 0; run < 7; ++run) {
        player.SetPosition(0);
        player.Play();
        if (!waitFirstSample(player, 5000)) {
            std::fprintf(stderr, "playback_bench: no samples reached the output (run %d: %s; playing %d, %lld frames, %.1f)\n", run, qPrintable(player.LastError()), player.IsPlaying(), player.FramesDelivered(), player.FirstSampleLatencyMs());
            return 1;
        }
        warm.push_back(player.FirstSampleLatencyMs());
        if (qEnvironmentVariableIsSet("ZB_BENCH_VERBOSE")) std::fprintf(stderr, "run %d: %.1f ms\n", run, warm.back());
        player.Stop();
        spin(50);
    }
    // Loading on the press, measured on its own.
    std::vector<double> load;
    for (int run = 0; run < 7; ++run) {
        player.SetMovie(nullptr);
        QElapsedTimer t;
        t.start();
        player.SetMovie(platform::MovieFile::Open(path));
        load.push_back(t.nsecsElapsed() / 1e6);
    }
    const double loadMs = median(load), warmMs = median(warm);

    player.SetPosition(0);
    player.Play();
    spin(300);
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    spin(3000);
    const double cpuShare = (cpuSeconds() - cpu0) / (wall.nsecsElapsed() / 1e9);
    player.Stop();

    // The recorder loads a message into its player when it becomes current, so a press
    // finds it loaded; an empty player loads it on the press and pays the decoding too.
    std::printf("one-minute message, press to first sample, movie loaded: median %.1f ms\n", warmMs);
    std::printf("one-minute message, press to first sample, loading on the press: median %.1f ms (load %.1f ms)\n",
                loadMs + warmMs, loadMs);
    std::printf("CPU while playing: %.1f %% of one core (this process)\n", cpuShare * 100);
    const bool ok = warmMs < 50.0;
    std::printf("%s: press-to-first-sample under 50 ms\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
