/*
 * Reads a process's state and program from /proc and ends it with signals. QuitProcess ties the
 * rest together: it sends SIGTERM, polls until the grace time is over, and checks the program
 * again before SIGKILL, because the PID may have passed to another process meanwhile. A PID of
 * zero or less counts as not running, which also keeps it from kill(), where it would name a
 * process group.
 */
#include "platform/Processes.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <sys/types.h>

namespace platform::Processes {

namespace {
const QString kDeleted = QStringLiteral(" (deleted)");

QString proc(qint64 pid, const char* entry)
{
    return QStringLiteral("/proc/") + QString::number(pid) + QLatin1Char('/') + QLatin1String(entry);
}

bool waitForEnd(qint64 pid, int ms)
{
    for (int waited = 0; waited < ms; waited += 10) {
        if (!IsRunning(pid)) return true;
        QThread::msleep(10);
    }
    return !IsRunning(pid);
}
}  // namespace

QString ExecutablePath(qint64 pid)
{
    if (pid <= 0) return {};
    return QFile::symLinkTarget(proc(pid, "exe"));
}

bool IsRunning(qint64 pid)
{
    if (pid <= 0) return false;
    QFile stat(proc(pid, "stat"));
    if (!stat.open(QIODevice::ReadOnly)) return false;
    // "PID (name) S ...": the state follows the last ")", since the name may hold one.
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    if (close < 0 || close + 2 >= line.size()) return false;
    const char state = line.at(close + 2);
    return state != 'Z' && state != 'X' && state != 'x';
}

bool RunsProgram(qint64 pid, const QString& programPath)
{
    QString exe = ExecutablePath(pid);
    if (exe.isEmpty() || programPath.isEmpty()) return false;
    if (exe.endsWith(kDeleted)) exe.chop(kDeleted.size());
    const QFileInfo want(programPath);
    // canonicalFilePath() is empty for a missing file, so for a deleted program only its folder is
    // resolved and the name added back.
    const QString wanted = want.exists() ? want.canonicalFilePath()
                                         : QFileInfo(want.absolutePath()).canonicalFilePath() + QLatin1Char('/') +
                                               want.fileName();
    return exe == wanted;
}

bool QuitProcess(qint64 pid, const QString& programPath, int graceMs)
{
    if (!IsRunning(pid)) return true;
    if (!RunsProgram(pid, programPath)) return false;
    ::kill(pid_t(pid), SIGTERM);
    if (waitForEnd(pid, graceMs)) return true;
    // A PID that lives on without matching the program is left alone, and the result is false.
    if (!RunsProgram(pid, programPath)) return !IsRunning(pid);
    ::kill(pid_t(pid), SIGKILL);
    return waitForEnd(pid, 1000);
}

}  // namespace platform::Processes
