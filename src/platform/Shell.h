#pragma once
// Running other programs, always with argument lists: nothing is ever parsed by a shell.

#include <QString>
#include <QStringList>

#include <functional>

namespace platform::Shell {

// Starts a program detached from us; false when it could not be started.
bool Launch(const QString& program, const QStringList& args, qint64* pid = nullptr);
// Runs a program to its end (at most timeoutMs); its exit code, or -1.
int Execute(const QString& program, const QStringList& args, QString* output = nullptr, int timeoutMs = 30000);
// Runs a program to its end (at most timeoutMs) while the event loop goes on; done gets its
// exit code, or -1, on the event loop.
void ExecuteInBackground(const QString& program, const QStringList& args, int timeoutMs, std::function<void(int)> done);
// Opens a file, folder or URL in the desktop's default application (xdg-open), detached.
bool OpenInDefaultApplication(const QString& pathOrUrl);
// Starts a program and returns at once; `done` runs on the event loop when it has ended:
// true for exit status 0, false when it could not start, crashed or failed.
void Watch(const QString& program, const QStringList& args, std::function<void(bool succeeded)> done);
// Opens it as OpenInDefaultApplication does; `done` runs once on the event loop: false when
// xdg-open could not start or failed within kViewerStartedMs, else true (at the latest then,
// whatever it ends with afterwards).
inline constexpr int kViewerStartedMs = 2000;
void OpenInDefaultApplication(const QString& pathOrUrl, std::function<void(bool succeeded)> done);
// The full path of a program on PATH, or empty.
QString FindProgram(const QString& name);

}  // namespace platform::Shell
