/*
 * Starts other programs through QProcess: detached and forgotten, waited for with a time limit, or
 * followed from the event loop. The watched calls share startWatched, which gives one Ending per
 * process, and post, which delivers it in a queued call. WatchHandOff adds a timer, so that an
 * application still running counts as a success, and HandOffFailure turns an Ending into words.
 * The background and watched calls need a running event loop, the watched ones also an existing
 * QCoreApplication.
 */
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>
#include <QStandardPaths>

#include <memory>

namespace platform::Shell {

bool Launch(const QString& program, const QStringList& args, qint64* pid)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(args);
    p.setStandardInputFile(QProcess::nullDevice());
    return p.startDetached(pid);
}

int Execute(const QString& program, const QStringList& args, QString* output, int timeoutMs)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // The start has its own limit of 5 seconds, on top of timeoutMs.
    if (!p.waitForStarted(5000)) return -1;
    // Gives the program end-of-file on its input; one that reads its input would otherwise wait
    // until the time limit.
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs)) {
        // After the kill a short wait lets the process be collected. The output is left untouched
        // on a time-out.
        p.kill();
        p.waitForFinished(1000);
        return -1;
    }
    // Holds standard output and error together, and is filled whatever the exit code, also after a
    // crash.
    if (output) *output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void ExecuteInBackground(const QString& program, const QStringList& args, int timeoutMs, std::function<void(int)> done)
{
    auto* p = new QProcess;
    auto* limit = new QTimer(p);
    // Shared, because finish is copied into three handlers: the first to run reports, the others
    // find the flag set. A time-out, for one, kills the program, and its finished signal may still
    // follow.
    auto finished = std::make_shared<bool>(false);
    auto finish = [p, finished, done = std::move(done)](int code) {
        if (*finished) return;
        *finished = true;
        // Deferred, since this runs inside a signal of p itself. The timer goes with p as its
        // child.
        p->deleteLater();
        if (done) done(code);
    };
    QObject::connect(p, &QProcess::finished, p, [p, finish](int code, QProcess::ExitStatus status) {
        finish(status == QProcess::NormalExit ? code : -1);
    });
    QObject::connect(p, &QProcess::errorOccurred, p, [p, finish](QProcess::ProcessError e) {
        // A failed start brings no finished signal, so it is reported here; a crash does bring one
        // and is left to that handler.
        if (e == QProcess::FailedToStart) finish(-1);
    });
    limit->setSingleShot(true);
    QObject::connect(limit, &QTimer::timeout, p, [p, finish] {
        p->kill();
        finish(-1);
    });
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(program, args);
    p->closeWriteChannel();
    // p is still valid even if the start failed at once, because finish only schedules its
    // deletion.
    limit->start(timeoutMs);
}

bool OpenInDefaultApplication(const QString& pathOrUrl)
{
    return Launch(QStringLiteral("xdg-open"), {pathOrUrl});
}

namespace {

// A watched program outlives us unkilled: destroyed with the application, it is let go.
class WatchedProcess : public QProcess {
public:
    using QProcess::QProcess;
    // QProcess's own destructor kills a program that still runs and waits for it. Setting the
    // state to NotRunning first makes it skip that, and cutting the signals before keeps the
    // change from reaching a handler.
    ~WatchedProcess() override
    {
        disconnect();
        if (state() != NotRunning) setProcessState(NotRunning);
    }
};

// Starts it; `ended` runs inside the process's own handling, once, when it ended or could
// not start. The process object goes with the application at the latest.
QProcess* startWatched(const QString& program, const QStringList& args, std::function<void(const Ending&)> ended)
{
    auto* p = new WatchedProcess(QCoreApplication::instance());
    p->setProgram(program);
    p->setArguments(args);
    // No pipes: a program it starts in turn may keep them open long after it has ended.
    p->setStandardInputFile(QProcess::nullDevice());
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    // Of this handler and the next just one calls ended: a program that never started does not
    // finish, and the other errors are passed over there.
    QObject::connect(p, &QProcess::finished, p, [p, program, ended](int code, QProcess::ExitStatus status) {
        p->deleteLater();
        const bool crashed = status != QProcess::NormalExit;
        ended(Ending{program, true, crashed, crashed ? -1 : code, crashed ? p->errorString() : QString()});
    });
    QObject::connect(p, &QProcess::errorOccurred, p, [p, program, ended](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart) return;  // the others end in finished
        p->deleteLater();
        ended(Ending{program, false, false, -1, p->errorString()});
    });
    p->start();
    return p;
}

// Reported from a call of its own: what `done` does (a modal box) never runs inside the
// process object's handlers.
void post(const std::shared_ptr<std::function<void(const Ending&)>>& done, const Ending& e)
{
    // The call holds its own copy of the ending and a share of done, so the process object may be
    // gone by the time it runs.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [done, e] { if (*done) (*done)(e); }, Qt::QueuedConnection);
}

}  // namespace

void Watch(const QString& program, const QStringList& args, std::function<void(const Ending&)> done)
{
    auto report = std::make_shared<std::function<void(const Ending&)>>(std::move(done));
    startWatched(program, args, [report](const Ending& e) { post(report, e); });
}

// With the limit of 2000 ms: a program that ends with status 3 after 100 ms gives one report, that
// failure. One that is closed after ten minutes with status 0 gives one report, the success at two
// seconds. One that crashes after ten minutes gives both the success and then the crash.
void WatchHandOff(const QString& program, const QStringList& args, std::function<void(const Ending&)> done)
{
    auto report = std::make_shared<std::function<void(const Ending&)>>(std::move(done));
    auto handedOff = std::make_shared<bool>(false);
    QProcess* p = startWatched(program, args, [report, handedOff](const Ending& e) {
        // An application that ran on and ended well has nothing more to say.
        if (*handedOff && e.Succeeded()) return;
        post(report, e);
    });
    // Watched by the process object: no timer runs on once the program has ended.
    QTimer::singleShot(kViewerStartedMs, p, [p, report, handedOff, program] {
        // The process object outlives its program until the deferred deletion; in that gap the
        // real ending has already been reported.
        if (p->state() == QProcess::NotRunning) return;
        *handedOff = true;
        // Started, not crashed and status 0 make Succeeded() true, though the program is still
        // running.
        post(report, Ending{program, true, false, 0, {}});
    });
}

QString HandOffFailure(const Ending& e, const QString& nothingSetUp)
{
    if (e.Succeeded()) return {};
    const QString name = QLatin1Char('"') + e.program + QLatin1Char('"');
    // A bare name that is not on PATH is called not installed; a name with a slash, or one that is
    // found, gets the error text of the process.
    if (!e.started) {
        if (FindProgram(e.program).isEmpty() && !e.program.contains(QLatin1Char('/')))
            return QStringLiteral("The program %1 could not be started: it is not installed.").arg(name);
        return QStringLiteral("The program %1 could not be started: %2.").arg(name, e.error);
    }
    if (e.crashed) return QStringLiteral("The program %1 crashed.").arg(name);
    switch (e.exitCode) {
    case 1: return QStringLiteral("The program %1 did not accept what it was given.").arg(name);
    case 2: return QStringLiteral("The file does not exist.");
    case 3: return nothingSetUp;
    case 4: return QStringLiteral("The application it was handed to failed.");
    case 5: return QStringLiteral("The file cannot be read.");
    default: return QStringLiteral("The program %1 ended with status %2.").arg(name).arg(e.exitCode);
    }
}

// done may run twice: with an empty text once the application has run for kViewerStartedMs, and
// later with a reason if it ends in failure.
void OpenInDefaultApplication(const QString& pathOrUrl, std::function<void(const QString&)> done)
{
    WatchHandOff(QStringLiteral("xdg-open"), {pathOrUrl}, [done = std::move(done)](const Ending& e) {
        if (done) done(HandOffFailure(e, kNoApplicationToOpen));
    });
}

QString FindProgram(const QString& name) { return QStandardPaths::findExecutable(name); }

}  // namespace platform::Shell
