// DORuz.uvu, the reminder helper. It holds the "razer" lock for as long as it runs, with its
// PID in the lock file so that the program can find it; a second copy ends at once.
// SIGTERM and SIGINT end it normally.

#include "platform/NamedMutex.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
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
bool catchQuitSignals(QCoreApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSignalFds) != 0) return false;
    auto* notifier = new QSocketNotifier(gSignalFds[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    return ::sigaction(SIGTERM, &sa, nullptr) == 0 && ::sigaction(SIGINT, &sa, nullptr) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

    platform::NamedMutex lock(QStringLiteral("razer"));
    if (!lock.TryEnter()) return 0;
    if (!catchQuitSignals(app)) return 1;
    lock.WriteOwner(QString::number(::getpid()));

    const int status = app.exec();
    lock.WriteOwner(QString());
    return status;
}
