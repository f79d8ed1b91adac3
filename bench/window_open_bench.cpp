// How soon a window of ours is on the screen after its command: the real program under
// Xvfb with a full store (11 channels x 200 real messages), the command's keys typed into the
// recorder with xdotool. For each window, over seven starts of the program: from the key to
// the command (the trace's "menu" line) and from the command to the window's first paint
// (its "window-shown" line). Prints the medians (goal: the window within 100 ms of its
// command). Run by `make bench`.

#include "BenchHome.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 7;
constexpr qint64 kGoalMs = 100;

struct Command {
    const char* keys;
    const char* menu;     // the trace name of the command
    const char* window;   // the class of the window it shows
};

constexpr Command kCommands[] = {
    {"ctrl+alt+j", "ToolsArmRecordingTime", "TimedRecordingWindow"},
    {"ctrl+n", "ToolsVoiceReminder", "ReminderWindow"},
    {"ctrl+d", "ToolsMessagePalette", "PaletteWindow"},
    {"ctrl+m", "ToolsManagerMenu", "MgrWindow"},
};

// The time of the first trace line of that kind whose first field is `field`; -1 if none.
qint64 traceTime(const QString& path, const QByteArray& kind, const QByteArray& field)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        if (parts.value(0) == kind && (field.isEmpty() || parts.value(2) == field)) return parts.value(1).toLongLong();
    }
    return -1;
}

QString xdotool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString display = qEnvironmentVariable("ZB_TEST_DISPLAY");
    if (display.isEmpty()) {
        std::fprintf(stderr, "window_open_bench: needs the Xvfb display of scripts/test-env.sh (ZB_TEST_DISPLAY)\n");
        return 1;
    }
    QTemporaryDir home;
    const QString h = home.path();
    QProcessEnvironment env = benchhome::ProgramEnvironment(h, display);
    env.insert("XDG_RUNTIME_DIR", h + "/run");
    QDir().mkpath(h + "/run");
    QFile::setPermissions(h + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("DISPLAY", display.toLocal8Bit());

    const QString folder = h + "/Documents/Zembrolt/Zembrolt Recordings";
    QDir().mkpath(folder);
    const QByteArray movie = benchhome::Tone(h, "0.2");
    if (movie.isEmpty()) {
        std::fprintf(stderr, "window_open_bench: ffmpeg could not make the sample movie\n");
        return 1;
    }
    benchhome::FillStore(folder, movie);

    // One start of the program: the command's keys once the start-up is done; the times from
    // the key to the command and from the command to the window's first paint.
    const QString trace = h + "/trace.txt";
    auto once = [&](const Command& c, qint64* toCommand, qint64* toShown) {
        QFile::remove(trace);
        env.insert("ZB_TRACE", trace);
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ZB_PROGRAM), {});
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20000 && traceTime(trace, "startup", "LaunchRecord") < 0) p.waitForFinished(20);
        const QString recorder =
            xdotool({"search", "--sync", "--onlyvisible", "--pid", QString::number(p.processId()), "--name", "^Zembrolt$"})
                .section('\n', 0, 0);
        xdotool({"windowfocus", "--sync", recorder});
        // Past the start-up's own late work (the first paint, the sound library).
        p.waitForFinished(1000);
        const qint64 sent = QDateTime::currentMSecsSinceEpoch();
        xdotool({"key", QString::fromLatin1(c.keys)});
        qint64 command = -1, shown = -1;
        t.restart();
        while (t.elapsed() < 10000 && shown < 0) {
            p.waitForFinished(5);
            command = traceTime(trace, "menu", c.menu);
            shown = traceTime(trace, "window-shown", c.window);
        }
        if (p.processId() > 0) ::kill(pid_t(p.processId()), SIGTERM);
        if (!p.waitForFinished(5000)) p.kill();
        p.waitForFinished(1000);
        *toCommand = command < 0 ? -1 : command - sent;
        *toShown = command < 0 || shown < 0 ? -1 : shown - command;
    };

    qint64 a = 0, b = 0;
    once(kCommands[0], &a, &b);   // the first start installs the helper and the font
    int status = 0;
    for (const Command& c : kCommands) {
        std::vector<qint64> toCommand, toShown;
        for (int i = 0; i < kRounds; ++i) {
            once(c, &a, &b);
            if (a < 0 || b < 0) {
                std::fprintf(stderr, "window_open_bench: %s did not show %s\n", c.keys, c.window);
                status = 1;
                continue;
            }
            toCommand.push_back(a);
            toShown.push_back(b);
        }
        std::printf("%s (%s), 11 x 200 messages:\n", c.window, c.keys);
        benchhome::PrintTimes("  key to command", toCommand);
        benchhome::PrintTimes("  command to window shown", toShown);
        std::printf("  median %lld ms from the command (goal: under %lld ms)\n", static_cast<long long>(benchhome::Median(toShown)),
                    static_cast<long long>(kGoalMs));
    }
    return status;
}
