#pragma once
// The desktop application framework's application object, on QApplication.
//
// The program's own application object implements ApplicationEvents and registers
// itself; this class raises its events (Open once at the start of the loop, Close in
// the quit sequence, Activate/Deactivate from the application state) and routes every
// exception that escapes an event handler to Event_UnhandledException. SIGTERM, SIGINT,
// SIGHUP and the session manager's end of the session (the desktop logging out) quit
// unattended: message boxes are traced and answered by their default buttons instead of
// waiting for a user who is gone.

#include "platform/RuntimeException.h"

#include <QApplication>
#include <QSet>
#include <QProcessEnvironment>
#include <QStringList>

#include <functional>

class QSocketNotifier;

namespace platform {

class ApplicationEvents {
public:
    virtual ~ApplicationEvents() = default;
    virtual void Event_Open() {}
    virtual void Event_Close() {}
    virtual void Event_Activate() {}
    virtual void Event_Deactivate() {}
    virtual void Event_EnableMenuItems() {}
    // Return true when the exception was handled; false leaves the framework's default
    // course, which ends the program.
    virtual bool Event_UnhandledException(const RuntimeException&) { return false; }
};

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    ~Application() override;

    static Application* Instance();

    // The window-system platform to ask Qt for, given the environment the program starts
    // in: "xcb" on a Wayland session that offers X11 (XWayland), since the program places
    // its own windows, which Wayland forbids; empty to leave Qt's choice (also whenever
    // QT_QPA_PLATFORM names one). The constructor applies it before Qt picks a platform.
    static QString ChoosePlatform(const QProcessEnvironment& env);

    void SetEvents(ApplicationEvents* events) { mEvents = events; }
    ApplicationEvents* Events() const { return mEvents; }

    // Raises Open on the first pass of the event loop, runs the loop and returns the
    // process's exit status.
    int Run();

    // Ends the program through the quit sequence, then leaves the event loop with the given
    // status. Safe to call from anywhere, more than once; only the first counts. The
    // sequence: every window may refuse a quit the user asked for (BorderlessWindow's
    // CancelClose), which then stops here and the program goes on; every open message box
    // and modal window is answered as by its button that keeps the user's data; the
    // windows close; Close runs. Asked for while Open runs, it answers the open boxes and
    // waits for Open to return (Open should stop at its next step, see QuitRequested).
    // Quit is the user's (a menu's Quit, Ctrl+Q, the tray); mayRefuse false for a quit
    // that must end the program (a failure nobody can mend).
    void Quit(int status = 0, bool mayRefuse = true);
    // The session's end (a signal, a logout): nobody answers a box, and no window may
    // refuse; the process ends as soon as the sequence has run.
    void QuitUnattended(int status = 0);
    bool Quitting() const { return mQuitting; }
    // Whether the quit under way waits for the user: a window that cannot keep what it
    // holds refuses it, so that the user can make room and quit again.
    bool QuitMayBeRefused() const { return mQuitting && mMayRefuse; }
    // A quit has been asked for (it may still wait for Open to return).
    bool QuitRequested() const { return mQuitting || mQuitPending; }
    // Leaves the event loop without the quit sequence (a second copy of the program).
    void QuitWithoutClose(int status);

    // The whole command line as the system reports it: the program path and its arguments.
    QStringList CommandLine() const { return arguments(); }

    // Runs f with the framework's handling of escaped exceptions, as for any event.
    void RunHandler(const std::function<void()>& f);

    // Drive the activation events directly (tests; the system's state changes call these).
    void RaiseActivate();
    void RaiseDeactivate();

    // Lets the framework's background task run: timers, painting and other non-input
    // events, as a long loop must do now and then. User input waits.
    static void YieldToBackgroundTask();

    bool notify(QObject* receiver, QEvent* event) override;
    bool event(QEvent* e) override;

    // Ends the process once everything of ours is closed and saved, without tearing down
    // the application object and the libraries' statics: Qt 6.4's PulseAudio engine can
    // abort or crash in that teardown when a stream was open shortly before.
    [[noreturn]] static void EndProcess(int status);

private:
    void handleEscaped(std::exception_ptr e);
    void onSignal();
    void quitSignalled();
    // The trace's "window-shown": a window's first paint after it was shown.
    void traceShown(QObject* receiver, QEvent* event);
    QSet<QObject*> mShowing;

    ApplicationEvents* mEvents = nullptr;
    bool mOpening = false;
    bool mQuitPending = false;
    bool mQuitting = false;
    bool mMayRefuse = true;
    bool mUnattended = false;
    bool mQuitRefused = false;
    bool mActive = true;
    int mExitStatus = 0;
    QSocketNotifier* mSignalNotifier = nullptr;
};

}  // namespace platform
