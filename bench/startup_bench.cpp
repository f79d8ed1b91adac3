// Start-up time: from process start to the recorder window on screen under Xvfb, with a
// full store (11 channels x 200 real messages), on starts that are not the first; beside it,
// in the same run and on the same display, interleaved, a bare Qt window of the same size.
// Prints both medians of nine rounds and their ratio (goal: under 130 ms and under twice the
// bare window), and the files of the store opened during each whole start (goal: none).
// Run by `make bench`; the machine may be shared, so the
// rounds are interleaved and only medians are compared.

#include "BenchHome.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRounds = 9;
constexpr qint64 kGoalMs = 130;

qint64 traceTime(const QString& path, const QByteArray& kind)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(kind + '\t')) return line.split('\t').value(1).toLongLong();
    return -1;
}

bool startupDone(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.readAll().contains("\tLaunchRecord");
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString display = qEnvironmentVariable("ZB_TEST_DISPLAY");
    if (display.isEmpty()) {
        std::fprintf(stderr, "startup_bench: needs the Xvfb display of scripts/test-env.sh (ZB_TEST_DISPLAY)\n");
        return 1;
    }
    QTemporaryDir home;
    const QString h = home.path();
    QProcessEnvironment env = benchhome::ProgramEnvironment(h, display);

    // A full store: 200 real messages in each of the 11 channels.
    const QString folder = h + "/Documents/Zembrolt/Zembrolt Recordings";
    QDir().mkpath(folder);
    const QByteArray movie = benchhome::Tone(h, "0.2");
    if (movie.isEmpty()) {
        std::fprintf(stderr, "startup_bench: ffmpeg could not make the sample movie\n");
        return 1;
    }
    benchhome::FillStore(folder, movie);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_OPEN);

    // Launch to the recorder's first paint; the whole start's opened files into `files`.
    auto zembrolt = [&](QSet<QString>* files) -> qint64 {
        const QString trace = h + "/trace.txt";
        QFile::remove(trace);
        env.insert("ZB_TRACE", trace);
        benchhome::Opened(watch);
        QProcess p;
        p.setProcessEnvironment(env);
        const qint64 started = QDateTime::currentMSecsSinceEpoch();
        p.start(QStringLiteral(ZB_PROGRAM), {});
        qint64 shown = -1;
        QElapsedTimer t;
        t.start();
        while (shown < 0 && t.elapsed() < 10000) {
            p.waitForFinished(5);
            shown = traceTime(trace, "recorder-shown");
        }
        // Let the start-up finish before asking it to quit.
        t.restart();
        while (t.elapsed() < 5000 && !startupDone(trace)) p.waitForFinished(20);
        if (files)
            for (const QString& n : benchhome::Opened(watch)) files->insert(n);
        p.waitForFinished(300);
        ::kill(pid_t(p.processId()), SIGTERM);
        if (!p.waitForFinished(5000)) p.kill();
        p.waitForFinished(1000);
        return shown < 0 ? -1 : shown - started;
    };
    auto bare = [&]() -> qint64 {
        QProcess p;
        p.setProcessEnvironment(env);
        const qint64 started = QDateTime::currentMSecsSinceEpoch();
        p.start(QStringLiteral(ZB_BARE_WINDOW), {QStringLiteral("250"), QStringLiteral("354")});
        qint64 shown = -1;
        if (p.waitForReadyRead(10000)) shown = p.readLine().trimmed().toLongLong();
        p.kill();
        p.waitForFinished(1000);
        return shown <= 0 ? -1 : shown - started;
    };

    zembrolt(nullptr);  // the first start installs the helper and the font
    bare();
    std::vector<qint64> ours, bares;
    QSet<QString> files;
    for (int i = 0; i < kRounds; ++i) {
        bares.push_back(bare());
        ours.push_back(zembrolt(&files));
    }
    ::close(watch);
    const qint64 m = benchhome::Median(ours), b = benchhome::Median(bares);
    benchhome::PrintTimes("start-up to recorder shown (11 x 200 messages)", ours);
    benchhome::PrintTimes("bare Qt window of the same size, same display", bares);
    std::printf("median %lld ms, %.2f x the bare window (goal: under %lld ms and under 2 x)\n", static_cast<long long>(m),
                b > 0 ? double(m) / double(b) : 0.0, static_cast<long long>(kGoalMs));
    QStringList names = files.values();
    names.sort();
    std::printf("files of the store opened during the %d starts: %lld", kRounds, static_cast<long long>(names.size()));
    if (!names.isEmpty()) std::printf(" (%s)", qPrintable(names.mid(0, 5).join(QStringLiteral(", "))));
    std::printf("; goal: none\n");
    return 0;
}
