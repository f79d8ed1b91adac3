// Leftover captures at start-up: each crafted capture of the movie fuzz corpus (the slow
// ones among them) and a well-formed fragmented one, left in a folder as an interrupted
// recording leaves it, then recovered and the movie made of it opened. Reports the median
// of five runs per file; the goal is under 100 ms for any leftover under 1 MB. Run by
// `make bench`.

#include "platform/CaptureRecovery.h"
#include "platform/FolderItem.h"
#include "platform/MovieFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double kGoalMs = 100;

double recoverOnce(const QString& folder, const QByteArray& bytes)
{
    const QString capture = folder + QStringLiteral("/.001201612261200_bench.mov.capture");
    const QString movie = folder + QStringLiteral("/001201612261200_bench.mov");
    QFile::remove(movie);
    QFile f(capture);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return -1;
    f.write(bytes);
    f.close();
    QElapsedTimer t;
    t.start();
    if (platform::CaptureRecovery::RecoverOne(platform::FolderItem(capture))) platform::MovieFile::Open(movie);
    const double ms = t.nsecsElapsed() / 1e6;
    QFile::remove(capture);
    QFile::remove(movie);
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString corpus = QStringLiteral(ZB_SOURCE_DIR "/tests/fuzz/corpus");
    bool ok = true;
    for (const QString& name : QDir(corpus).entryList({QStringLiteral("slow-*"), QStringLiteral("fragmented*")}, QDir::Files)) {
        QFile in(corpus + QLatin1Char('/') + name);
        if (!in.open(QIODevice::ReadOnly)) return 1;
        const QByteArray bytes = in.readAll();
        std::vector<double> runs;
        for (int i = 0; i < 5; ++i) runs.push_back(recoverOnce(folder.path(), bytes));
        std::sort(runs.begin(), runs.end());
        const double median = runs[runs.size() / 2];
        const bool met = median >= 0 && median < kGoalMs;
        ok = ok && met;
        std::printf("recovery_bench: %-36s %6lld bytes  median %7.2f ms  (goal < %.0f ms) %s\n", qPrintable(name),
                    static_cast<long long>(bytes.size()), median, kGoalMs, met ? "ok" : "MISSED");
    }
    return ok ? 0 : 1;
}
