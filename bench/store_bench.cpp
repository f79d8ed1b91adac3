// Loading the store: a recordings folder of 11 channels x 200 messages, loaded five times;
// reports the median time of LoadRecordings and how many files of the store it opened. The
// goal is under 200 ms with no file opened. Run by `make bench`.

#include "BenchHome.h"
#include "core/GlobalModule.h"
#include "recording/RecordingModule.h"
#include "texts/LocalizationModule.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kGoalMs = 200;

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    // `home` is declared before `app`, so the folder is removed only after the application object
    // is gone.
    benchhome::Isolate(home);
    QApplication app(argc, argv);

    LocalizationModule::LoadErrorMessages();
    GlobalModule::InitializeGlobalVariables();
    platform::FolderItem folder = RecordingModule::RecordingsFolder;
    folder.CreateAsFolder();

    const QByteArray movie = benchhome::Tone(home.path(), "0.2");
    if (movie.isEmpty()) {
        std::fprintf(stderr, "store_bench: ffmpeg could not make the sample movie\n");
        return 1;
    }
    const QDateTime base(QDate(2026, 1, 1), QTime(8, 0, 0));
    for (int ch = 1; ch <= 11; ++ch)
        for (int i = 0; i < 200; ++i) {
            // Channel 3 with i = 5 gives "00320260101080005_Message 6.mov": a three-digit channel,
            // a time one second later for each message, and a number counted from 1.
            QFile f(folder.NativePath() + QStringLiteral("/%1%2_Message %3.mov")
                                              .arg(ch, 3, 10, QLatin1Char('0'))
                                              .arg(base.addSecs(i).toString("yyyyMMddHHmmss"))
                                              .arg(i + 1));
            f.open(QIODevice::WriteOnly);
            f.write(movie);
        }

    // Watching starts once the store is written, so filling it does not count as opening.
    // Non-blocking, because a run that opens nothing leaves no event to read.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(watch, QFile::encodeName(folder.NativePath()).constData(), IN_OPEN);
    std::vector<double> times;
    QStringList opened;
    for (int run = 0; run < 5; ++run) {
        // Discards what was noted before this run.
        benchhome::Opened(watch);
        QElapsedTimer t;
        t.start();
        RecordingModule::LoadRecordings();
        // Taken before the events are read, which keeps that reading out of the time.
        times.push_back(double(t.nsecsElapsed()) / 1e6);
        // A list, not a set: a file opened in all five runs counts five times.
        opened << benchhome::Opened(watch);
    }
    ::close(watch);
    std::sort(times.begin(), times.end());
    // Of five sorted times, index 5 / 2 = 2 is the third.
    const double median = times[times.size() / 2];

    // Counted after the fifth load: 11 x 200 = 2200 holds only if each load replaces the counts
    // instead of adding to them.
    int loaded = 0;
    for (int ch = 1; ch <= 11; ++ch) loaded += RecordingModule::MessagesInChannel[ch];
    std::printf("LoadRecordings, 11 x 200 messages: median %.1f ms (best %.1f, worst %.1f), %d loaded, "
                "%lld files opened; goal under %.0f ms and none opened\n",
                median, times.front(), times.back(), loaded, static_cast<long long>(opened.size()), kGoalMs);
    return median < kGoalMs && loaded == 2200 && opened.isEmpty() ? 0 : 1;
}
