// DORuz.uvu, the reminder helper. It holds the "razer" lock for as long as it runs, with its
// PID in the lock file so that the program can find it; a second copy ends at once. It plays
// the queued reminders when they fall due and ends when none is left. SIGTERM and SIGINT end
// it normally, between reminders. A reminder due while the sound library cannot be loaded
// stays queued until a fresh process can load it, and so does one due while no sound output can be
// opened, or whose output is lost while it plays. It ends once its last notice has gone.

#include "helper/ReminderHelper.h"
#include "platform/MoviePlayer.h"
#include "platform/NamedMutex.h"
#include "platform/SpecialFolder.h"

#include <QApplication>
#include <QDir>
#include <QSocketNotifier>

#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int gSignalFds[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] auto n = ::write(gSignalFds[0], &c, 1);
}

// Signals reach the event loop through a socket pair, the only safe way out of a handler.
bool catchQuitSignals(QCoreApplication& app, ReminderHelper& helper)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSignalFds) != 0) return false;
    auto* notifier = new QSocketNotifier(gSignalFds[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&helper] { helper.Stop(); });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &sa, nullptr) == 0 && ::sigaction(SIGINT, &sa, nullptr) == 0;
}

// The recordings folder, found as the program finds it.
QString recordingsFolder()
{
    return QDir(platform::SpecialFolder::Documents().NativePath())
        .filePath(QStringLiteral("Zembrolt/Zembrolt Recordings"));
}

}  // namespace

int main(int argc, char** argv)
{
    // Asked by a running copy whose sound library could not be loaded, or whose sound output
    // could not be opened: whether a fresh process loads the one and opens the other now.
    if (argc == 2 && std::strcmp(argv[1], "--can-play") == 0) {
        QCoreApplication probe(argc, argv);
        return platform::MoviePlayer::DecoderMissing().isEmpty() && platform::MoviePlayer::OutputMissing().isEmpty() ? 0 : 1;
    }
    // Its notices need a display; without one it still plays.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("DORuz.uvu"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("DORuz.uvu"));
    QApplication::setQuitOnLastWindowClosed(false);

    platform::NamedMutex lock(QStringLiteral("razer"));
    if (!lock.TryEnter()) return 0;
    ReminderHelper helper(lock, recordingsFolder());
    if (!catchQuitSignals(app, helper)) return 1;
    lock.WriteOwner(QString::number(::getpid()));

    QTimer::singleShot(0, &helper, [&helper] { helper.Start(); });
    const int status = app.exec();
    if (lock.Held()) {
        lock.WriteOwner(QString());
        lock.Leave();
    }
    return status;
}
