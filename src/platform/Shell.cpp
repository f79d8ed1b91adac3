#include "platform/Shell.h"

#include <QProcess>
#include <QStandardPaths>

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

bool OpenInDefaultApplication(const QString& pathOrUrl)
{
    return Launch(QStringLiteral("xdg-open"), {pathOrUrl});
}

QString FindProgram(const QString& name) { return QStandardPaths::findExecutable(name); }

}  // namespace platform::Shell
