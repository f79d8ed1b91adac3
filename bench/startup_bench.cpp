// Start-up time: from process start to the recorder window on screen under Xvfb, with a
// full store (11 channels x 200 messages), on starts that are not the first. Reports the
// median of five runs. Run by `make bench`.

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstdio>

namespace {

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
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString h = home.path();
    env.insert("HOME", h);
    env.insert("XDG_CONFIG_HOME", h + "/.config");
    env.insert("XDG_DATA_HOME", h + "/.local/share");
    env.insert("XDG_CACHE_HOME", h + "/.cache");
    env.insert("XDG_DOCUMENTS_DIR", h + "/Documents");
    env.insert("XDG_DESKTOP_DIR", h + "/Desktop");
    env.insert("DISPLAY", display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("ZB_DIALOGS", "auto");

    // A full store: 200 messages in each of the 11 channels.
    const QString folder = h + "/Documents/Zembrolt/Zembrolt Recordings";
    QDir().mkpath(folder);
    const QDateTime base(QDate(2026, 1, 1), QTime(8, 0, 0));
    for (int ch = 1; ch <= 11; ++ch)
        for (int m = 0; m < 200; ++m) {
            const QString name = QStringLiteral("%1%2_Message %3.mov")
                                     .arg(ch, 3, 10, QLatin1Char('0'))
                                     .arg(base.addSecs(ch * 1000 + m).toString("yyyyMMddHHmmss"))
                                     .arg(m + 1);
            QFile f(folder + "/" + name);
            f.open(QIODevice::WriteOnly);
        }

    auto once = [&](bool report) -> qint64 {
        const QString trace = h + "/trace.txt";
        QFile::remove(trace);
        env.insert("ZB_TRACE", trace);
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
        p.waitForFinished(300);
        ::kill(pid_t(p.processId()), SIGTERM);
        p.waitForFinished(5000);
        if (report && shown < 0) std::fprintf(stderr, "startup_bench: the recorder never showed\n");
        return shown < 0 ? -1 : shown - started;
    };

    once(false);  // the first start installs the helper and the font
    std::vector<qint64> times;
    for (int i = 0; i < 5; ++i) times.push_back(once(true));
    std::sort(times.begin(), times.end());
    std::printf("start-up to recorder shown (11 x 200 messages), 5 runs:");
    for (qint64 t : times) std::printf(" %lld", static_cast<long long>(t));
    std::printf(" ms\nmedian: %lld ms (goal: under 200 ms)\n", static_cast<long long>(times[2]));
    return 0;
}
