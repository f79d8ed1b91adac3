#pragma once
// Running processes, through /proc and kill(2). A process is named by its PID and checked
// against the exact path of its executable, never by a name that merely looks alike.

#include <QString>

namespace platform::Processes {

// The path of the program the process runs ("/proc/PID/exe"), empty when there is no
// such process or it cannot be read. A program file deleted or replaced while it runs
// reads with " (deleted)" after its path.
QString ExecutablePath(qint64 pid);

// True while the process exists and has not ended (a zombie has ended).
bool IsRunning(qint64 pid);

// True when the process runs the program at exactly this path (compared after resolving
// links), including a copy of it that was deleted while running.
bool RunsProgram(qint64 pid, const QString& programPath);

// Asks the process to quit (SIGTERM); when it has not ended within graceMs, kills it
// (SIGKILL). Each signal goes out only while the PID still runs that program. True when
// the process has ended.
bool QuitProcess(qint64 pid, const QString& programPath, int graceMs = 1000);

}  // namespace platform::Processes
