// A one-hour message: how long the stop of a one-hour recording holds the event loop
// (the capture made whole), Play to the first sample with the movie loaded and loading on
// the press, and what the player holds in memory while it plays it, forwards and back.
// Run by `make bench` inside the test environment (PulseAudio with a null sink).

#include "platform/CaptureEncoder.h"
#include "PlayerBench.h"
#include "platform/MoviePlayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

using namespace playerbench;

namespace {

constexpr int kSeconds = 3600;
constexpr double kStopGoalMs = 100, kLoadedGoalMs = 50, kLoadingGoalMs = 150, kMemoryGoalMB = 50;

double residentMB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}


// An hour of speech-like tone as the grabber writes it: IMA 4:1, one fragment per second.
bool writeCapture(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    platform::CaptureEncoder enc;
    if (enc.Open(fd, {QStringLiteral("ima4"), 16, 1, 44100}, {false, 1, 44100}) != 0) return false;
    std::vector<qint16> second(44100);
    for (int s = 0; s < kSeconds; ++s) {
        for (int i = 0; i < 44100; ++i) second[size_t(i)] = qint16(8000 * std::sin(2 * M_PI * (300 + s % 7 * 50) * i / 44100.0));
        if (enc.Write(reinterpret_cast<const char*>(second.data()), 44100) != 0 || enc.Sync() != 0) return false;
    }
    return enc.Finish() == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
        std::fprintf(stderr, "long_message_bench: needs the PulseAudio server of scripts/test-env.sh\n");
        return 1;
    }
    QTemporaryDir dir(QDir::homePath() + QStringLiteral("/long-XXXXXX"));
    const QString movie = dir.path() + QStringLiteral("/00120240101000000_.mov");
    const QString capture = dir.path() + QStringLiteral("/.00120240101000000_.mov.capture");
    std::printf("writing a one-hour capture...\n");
    std::fflush(stdout);
    if (!writeCapture(capture)) {
        std::fprintf(stderr, "long_message_bench: the capture could not be written\n");
        return 1;
    }
    // What the stop does on the event loop once the encoder has finished.
    QElapsedTimer t;
    t.start();
    qint64 packets = 0;
    const int made = platform::CaptureEncoder::MakeWhole(capture, movie, true, &packets);
    const double stopMs = t.nsecsElapsed() / 1e6;
    if (made != 0) {
        std::fprintf(stderr, "long_message_bench: the capture was not made whole (%d)\n", made);
        return 1;
    }

    const double before = residentMB();
    double peak = before;
    platform::MoviePlayer player;
    std::vector<double> loading, loaded;
    for (int run = 0; run < 5; ++run) {
        player.SetMovie(nullptr);
        t.restart();
        player.SetMovie(platform::MovieFile::Open(movie));
        const double loadMs = t.nsecsElapsed() / 1e6;
        player.Play();
        if (!waitFirstSample(player, 5000)) {
            std::fprintf(stderr, "long_message_bench: no samples reached the output (%s)\n", qPrintable(player.LastError()));
            return 1;
        }
        loading.push_back(loadMs + player.FirstSampleLatencyMs());
        player.Stop();
        spin(30);
    }
    for (int run = 0; run < 5; ++run) {
        player.SetPosition(run * 600.0);
        spin(100);   // the movie is loaded and its position set, as when the recorder shows it
        player.Play();
        if (!waitFirstSample(player, 5000)) return 1;
        loaded.push_back(player.FirstSampleLatencyMs());
        spin(200);
        peak = std::max(peak, residentMB());
        player.Stop();
    }
    // Forwards, then backwards from the end, with jumps.
    player.SetPosition(0);
    player.Play();
    for (int s = 0; s < 10; ++s) {
        spin(100);
        peak = std::max(peak, residentMB());
        if (s == 5) player.SetPosition(1800);
    }
    player.Stop();
    player.SetPosition(kSeconds);
    player.Play();
    player.SetRate(-1.0);
    for (int s = 0; s < 10; ++s) {
        spin(100);
        peak = std::max(peak, residentMB());
    }
    player.Stop();

    const double loadedMs = median(loaded), loadingMs = median(loading), memoryMB = peak - before;
    std::printf("one-hour recording, stop to a whole movie (%lld packets): %.1f ms (goal < %.0f ms)\n", packets, stopMs,
                kStopGoalMs);
    std::printf("one-hour message, Play to first sample, movie loaded: median %.1f ms (goal < %.0f ms)\n", loadedMs,
                kLoadedGoalMs);
    std::printf("one-hour message, Play to first sample, loading on the press: median %.1f ms (goal < %.0f ms)\n",
                loadingMs, kLoadingGoalMs);
    std::printf("one-hour message, the player's memory while playing: %.1f MB (goal < %.0f MB)\n", memoryMB, kMemoryGoalMB);
    const bool ok = stopMs < kStopGoalMs && loadedMs < kLoadedGoalMs && loadingMs < kLoadingGoalMs && memoryMB < kMemoryGoalMB;
    std::printf("%s: one-hour message goals\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
