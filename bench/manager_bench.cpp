// Filling the manager's message list for a channel of 200 real messages: the first showing
// reads every duration and description from the files (goal under 250 ms), showing the
// channel again uses what the store kept (goal under 50 ms). Run by `make bench`.

#include "BenchHome.h"
#include "core/GlobalModule.h"
#include "manager/MgrWindow.h"
#include "platform/Windows.h"
#include "recording/RecordingModule.h"
#include "texts/LocalizationModule.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr double kFirstGoalMs = 250, kAgainGoalMs = 50;

// The clock covers the selection and one pass of the event loop, so work that the selection posts
// to the loop counts too.
double timeShowing(MgrWindow& m, int channelRow)
{
    QElapsedTimer t;
    t.start();
    m.ChannelList.SetListIndex(channelRow);
    QCoreApplication::processEvents();
    return double(t.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    benchhome::Isolate(home);
    QApplication app(argc, argv);

    LocalizationModule::LoadErrorMessages();
    GlobalModule::InitializeGlobalVariables();
    platform::FolderItem folder = RecordingModule::RecordingsFolder;
    folder.CreateAsFolder();
    const QByteArray movie = benchhome::Tone(home.path(), "3");
    if (movie.isEmpty()) {
        std::fprintf(stderr, "manager_bench: ffmpeg could not make the sample movie\n");
        return 1;
    }
    for (int m = 0; m < 200; ++m) {
        // The padded number keeps the names distinct: m = 7 gives 00420260101120007_Message 7.mov,
        // in channel 004. Each file is closed, and so flushed, at the end of its pass, before the
        // recordings are loaded.
        QFile f(folder.NativePath() + QStringLiteral("/0042026010112%1_Message %2.mov").arg(m, 4, 10, QLatin1Char('0')).arg(m));
        f.open(QIODevice::WriteOnly);
        f.write(movie);
    }
    RecordingModule::LoadRecordings();
    GlobalModule::Channel = 1;
    MgrWindow::ShowManager();
    MgrWindow& m = platform::Implicit<MgrWindow>();
    QCoreApplication::processEvents();

    // Rows count from 0, so row 3 is channel 4, the one just filled.
    const double first = timeShowing(m, 3);
    // Rows and duration are read now, while the list still shows channel 4.
    const int rows = m.MessageList.ListCount();
    const QString duration = rows ? m.MessageList.Cell(0, 3) : QString();
    // Leaving for row 0 makes the next selection of row 3 a real change; this time is dropped.
    timeShowing(m, 0);
    const double again = timeShowing(m, 3);
    std::printf("Manager list of 200 messages: first showing %.1f ms (goal < %.0f), again %.1f ms (goal < %.0f), "
                "%d rows, first duration %s\n",
                first, kFirstGoalMs, again, kAgainGoalMs, rows, qPrintable(duration));
    m.close();
    // Speed alone does not pass: all 200 rows must be listed and the three-second tone must read
    // 00:00:03.
    return first < kFirstGoalMs && again < kAgainGoalMs && rows == 200 && duration == "00:00:03" ? 0 : 1;
}
