#include "platform/Application.h"

#include "platform/BorderlessWindow.h"
#include "platform/MessageDialog.h"
#include "platform/Sound.h"
#include "platform/Trace.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>
#include <QTimer>

#include <csignal>
#include <cxxabi.h>
#include <typeinfo>
#include <cstdio>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

#ifdef ZB_SANITIZED_BUILD
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {

namespace {
int gSignalFds[2] = {-1, -1};

void signalHandler(int)
{
    const char c = 1;
    [[maybe_unused]] auto n = ::write(gSignalFds[0], &c, 1);
}

int& withPlatformChosen(int& argc)
{
    const QString chosen = Application::ChoosePlatform(QProcessEnvironment::systemEnvironment());
    if (!chosen.isEmpty()) qputenv("QT_QPA_PLATFORM", chosen.toUtf8());
    return argc;
}
}  // namespace

QString Application::ChoosePlatform(const QProcessEnvironment& env)
{
    if (!env.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty()) return {};
    const bool wayland = !env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty() ||
                         env.value(QStringLiteral("XDG_SESSION_TYPE")) == QLatin1String("wayland");
    if (!wayland || env.value(QStringLiteral("DISPLAY")).isEmpty()) return {};
    return QStringLiteral("xcb");
}

Application::Application(int& argc, char** argv) : QApplication(withPlatformChosen(argc), argv)
{
    // Like the Mac framework: closing the last window does not end the program.
    setQuitOnLastWindowClosed(false);

    // SIGTERM, SIGINT and SIGHUP end the program through the unattended quit sequence.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSignalFds) == 0) {
        mSignalNotifier = new QSocketNotifier(gSignalFds[1], QSocketNotifier::Read, this);
        connect(mSignalNotifier, &QSocketNotifier::activated, this, &Application::onSignal);
        struct sigaction sa {};
        sa.sa_handler = signalHandler;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &sa, nullptr);
        ::sigaction(SIGINT, &sa, nullptr);
        ::sigaction(SIGHUP, &sa, nullptr);
    }
    // Traced once the signals are ours: a SIGTERM sent on seeing it takes the quit sequence.
    Trace::Write(QStringLiteral("platform"), {platformName()});

    connect(this, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive) RaiseActivate();
        else if (s == Qt::ApplicationInactive) RaiseDeactivate();
    });
}

Application::~Application()
{
    if (mSignalNotifier) {
        ::signal(SIGTERM, SIG_DFL);
        ::signal(SIGINT, SIG_DFL);
        ::signal(SIGHUP, SIG_DFL);
    }
}

void Application::EndProcess(int status)
{
    std::fflush(nullptr);
#ifdef ZB_SANITIZED_BUILD
    // The sanitizer build has LeakSanitizer check the process here, as a normal exit
    // would. It then ends as every build does: a normal exit would also tear down Qt
    // Multimedia's PulseAudio loop while its thread still runs, and abort in libpulse.
    __lsan_do_leak_check();
#endif
    std::_Exit(status);
}

Application* Application::Instance() { return qobject_cast<Application*>(QCoreApplication::instance()); }

int Application::Run()
{
    QTimer::singleShot(0, this, [this] {
        mOpening = true;
        RunHandler([this] { if (mEvents && !mQuitting) mEvents->Event_Open(); });
        mOpening = false;
        if (mQuitPending) Quit(mExitStatus);
    });
    const int status = exec();
    return mExitStatus ? mExitStatus : status;
}

void Application::Quit(int status, bool mayRefuse)
{
    mQuitRefused = false;
    if (mQuitting) return;
    if (mOpening) {
        // Open is still running its steps: they end first, and the quit sequence then
        // sees what they set up, never a half-read state.
        if (!mQuitPending && status) mExitStatus = status;
        if (!mayRefuse) mMayRefuse = false;
        mQuitPending = true;
        MessageDialog::CloseOpenByDefault();
        return;
    }
    mQuitting = true;
    mQuitPending = false;
    mMayRefuse = mMayRefuse && mayRefuse && !mUnattended;
    if (status) mExitStatus = status;
    try {
        // Every window first says whether it can let go of what it holds; one that cannot
        // keeps the program running, when the user is there to act on what it said.
        // Held by guards: a window may go while another one's message is shown.
        QList<QPointer<BorderlessWindow>> windows;
        for (QWidget* w : topLevelWidgets())
            if (auto* b = dynamic_cast<BorderlessWindow*>(w)) windows.append(b);
        bool refused = false;
        for (const QPointer<BorderlessWindow>& b : windows)
            if (b && b->CancelClose(true)) refused = true;
        if (refused && QuitMayBeRefused()) {
            Trace::Write(QStringLiteral("quit-refused"), {});
            mQuitting = false;
            mMayRefuse = true;
            mExitStatus = 0;
            mQuitRefused = true;
            return;
        }
        // Each open box and modal window answers as its button that keeps the user's data,
        // before the windows under it close.
        MessageDialog::CloseOpenByDefault();
        // As the framework does, the program's windows close before the application's Close.
        for (QWidget* w : topLevelWidgets())
            if (w->isWindow() && !w->inherits("QMenu")) w->close();
        if (mEvents) mEvents->Event_Close();
    } catch (...) {
        // The quit sequence has no handler of its own; a failure in it ends the program at once.
        std::fputs("zembrolt: the quit sequence failed\n", stderr);
        std::_Exit(mExitStatus ? mExitStatus : 1);
    }
    exit(mExitStatus);
}

void Application::QuitUnattended(int status)
{
    const bool first = !QuitRequested();
    mUnattended = true;
    mMayRefuse = false;
    // Nobody is there to answer a box: the session is ending and will not wait.
    MessageDialog::SetAnswerByDefault(true);
    Quit(status, false);
    // When this call ran the quit sequence (Open was not running its steps), end here, so
    // that a handler that was waiting in a nested loop never goes on after it. A second
    // request during the sequence lets it finish.
    if (first && mQuitting) {
        Sound::Shutdown();
        EndProcess(mExitStatus);
    }
}

void Application::QuitWithoutClose(int status)
{
    mQuitting = true;
    mExitStatus = status;
    exit(status);
}

void Application::RunHandler(const std::function<void()>& f)
{
    try {
        f();
    } catch (const QuitSignal&) {
        quitSignalled();
    } catch (...) {
        handleEscaped(CurrentAsRuntimeException());
    }
}

void Application::RaiseActivate()
{
    if (mActive) return;
    mActive = true;
    RunHandler([this] { if (mEvents) mEvents->Event_Activate(); });
}

void Application::YieldToBackgroundTask()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Application::RaiseDeactivate()
{
    if (!mActive) return;
    mActive = false;
    RunHandler([this] { if (mEvents) mEvents->Event_Deactivate(); });
}

void Application::traceShown(QObject* receiver, QEvent* event)
{
    // The first paint of a window after it was shown: the moment it is on the screen.
    if (event->type() != QEvent::Show && event->type() != QEvent::Paint) return;
    auto* w = qobject_cast<QWidget*>(receiver);
    if (!w || !w->isWindow()) return;
    if (event->type() == QEvent::Show) {
        mShowing.insert(w);
        return;
    }
    if (!mShowing.remove(w)) return;
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*w).name(), nullptr, nullptr, &status);
    Trace::Write(QStringLiteral("window-shown"),
                 {status == 0 && name ? QString::fromLatin1(name) : QString::fromLatin1(typeid(*w).name()), w->windowTitle()});
    std::free(name);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    if (Trace::Enabled()) traceShown(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (const QuitSignal&) {
        quitSignalled();
    } catch (...) {
        handleEscaped(CurrentAsRuntimeException());
    }
    return false;
}

void Application::quitSignalled()
{
    // The handler that threw asked for the quit first; one a window refused stays refused.
    if (mQuitRefused) {
        mQuitRefused = false;
        return;
    }
    Quit(mExitStatus);
}

void Application::handleEscaped(std::exception_ptr e)
{
    if (mQuitting) {
        std::fputs("zembrolt: an exception escaped during quit\n", stderr);
        std::_Exit(1);
    }
    bool handled = false;
    try {
        std::rethrow_exception(e);
    } catch (const RuntimeException& re) {
        try {
            handled = mEvents && mEvents->Event_UnhandledException(re);
        } catch (const QuitSignal&) {
            handled = false;
        } catch (...) {
            handled = false;
        }
    }
    // The framework's default course for an unhandled exception: end the program, through
    // the quit sequence so that a running recording is stored.
    if (!handled) Quit(1, false);
}

void Application::onSignal()
{
    char c;
    [[maybe_unused]] auto n = ::read(gSignalFds[1], &c, 1);
    QuitUnattended(0);
}

bool Application::event(QEvent* e)
{
    // The session manager ends the session (a logout): the same unattended quit.
    if (e->type() == QEvent::Quit) {
        QuitUnattended(0);
        return true;
    }
    return QApplication::event(e);
}

}  // namespace platform
