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
    if (!p.waitForStarted(5000)) return -1;
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(1000);
        return -1;
    }
    if (output) *output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void ExecuteInBackground(const QString& program, const QStringList& args, int timeoutMs, std::function<void(int)> done)
{
    auto* p = new QProcess;
    auto* limit = new QTimer(p);
    auto finished = std::make_shared<bool>(false);
    auto finish = [p, finished, done = std::move(done)](int code) {
        if (*finished) return;
        *finished = true;
        p->deleteLater();
        if (done) done(code);
    };
    QObject::connect(p, &QProcess::finished, p, [p, finish](int code, QProcess::ExitStatus status) {
        finish(status == QProcess::NormalExit ? code : -1);
    });
    QObject::connect(p, &QProcess::errorOccurred, p, [p, finish](QProcess::ProcessError e) {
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
    limit->start(timeoutMs);
}

bool OpenInDefaultApplication(const QString& pathOrUrl)
{
    return Launch(QStringLiteral("xdg-open"), {pathOrUrl});
}

void Watch(const QString& program, const QStringList& args, std::function<void(bool)> done)
{
    auto* p = new QProcess;
    p->setProgram(program);
    p->setArguments(args);
    // No pipes: a program it starts in turn may keep them open long after it has ended.
    p->setStandardInputFile(QProcess::nullDevice());
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    auto report = std::make_shared<std::function<void(bool)>>(std::move(done));
    QObject::connect(p, &QProcess::finished, p, [p, report](int code, QProcess::ExitStatus status) {
        p->deleteLater();
        if (*report) (*report)(status == QProcess::NormalExit && code == 0);
    });
    QObject::connect(p, &QProcess::errorOccurred, p, [p, report](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart) return;  // the others end in finished
        p->deleteLater();
        if (*report) (*report)(false);
    });
    p->start();
}

void OpenInDefaultApplication(const QString& pathOrUrl, std::function<void(bool)> done)
{
    // xdg-open may run the viewer in the foreground and end with the viewer's own status when
    // the viewer is closed, much later: once it has run a while a viewer has started, and
    // what it ends with then says nothing about the opening.
    auto report = std::make_shared<std::function<void(bool)>>(std::move(done));
    const auto once = [report](bool ok) {
        if (!*report) return;
        const std::function<void(bool)> r = std::move(*report);
        *report = nullptr;
        r(ok);
    };
    Watch(QStringLiteral("xdg-open"), {pathOrUrl}, once);
    QTimer::singleShot(kViewerStartedMs, QCoreApplication::instance(), [once] { once(true); });
}

QString FindProgram(const QString& name) { return QStandardPaths::findExecutable(name); }

}  // namespace platform::Shell
