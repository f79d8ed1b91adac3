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
// How a watched program ended.
struct Ending {
    QString program;
    bool started = false;   // false: it could not be started (`error` says why)
    bool crashed = false;
    int exitCode = 0;
    QString error;
    bool Succeeded() const { return started && !crashed && exitCode == 0; }
};
// Starts a program and returns at once; `done` runs on the event loop, after the process's
// own handling has returned, once it has ended or could not start. One still running when
// the application ends is let go, not killed.
void Watch(const QString& program, const QStringList& args, std::function<void(const Ending&)> done);
// The same for a hand-off to the desktop (xdg-open, xdg-email) that may run the application
// in the foreground and end with the application's own status when it is closed, much
// later: `done` runs with the real ending when it ends within kViewerStartedMs, else with
// success at that time (an application has started) and then once more should it end in
// failure later (a non-zero status, a crash); a later good end says nothing.
inline constexpr int kViewerStartedMs = 2000;
void WatchHandOff(const QString& program, const QStringList& args, std::function<void(const Ending&)> done);
// Why a hand-off of xdg-utils did not succeed, in words, by its documented exit statuses;
// `nothingSetUp` is the words for status 3 (no application to hand it to). Empty on success.
QString HandOffFailure(const Ending& ending, const QString& nothingSetUp);
// The words for status 3 of a hand-off to a file's default application.
inline const QString kNoApplicationToOpen = QStringLiteral("No application is set up to open it.");
// Opens it as OpenInDefaultApplication does, watched as a hand-off; `done` gets empty on
// success, else why it was not opened, in words.
void OpenInDefaultApplication(const QString& pathOrUrl, std::function<void(const QString& failure)> done);
// The full path of a program on PATH, or empty.
QString FindProgram(const QString& name);

}  // namespace platform::Shell
