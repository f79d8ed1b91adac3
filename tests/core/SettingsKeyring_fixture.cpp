/*
 * Runs a throwaway secret store out of child processes: dbus-daemon first, then
 * gnome-keyring-daemon on that bus, then secret-tool for reading and writing entries. start() has
 * to succeed before lookup(), has() or store() mean anything, because env() hands the children the
 * address it recorded. Failures come back as a text from start(), and as an empty string or false
 * from the others. The destructor ends the bus by the pid that start() read.
 */
#include "SettingsKeyring.h"

#include <QProcess>
#include <QThread>

#include <csignal>

namespace zbtest {

namespace {
const QString kService = QStringLiteral("Zembrolt");
}

// The pid stays 0 when start() failed early, and kill() with pid 0 would signal the test's whole
// process group, hence the guard.
PrivateKeyring::~PrivateKeyring()
{
    // The keyring daemon ends with its bus.
    if (mBusPid > 0) ::kill(pid_t(mBusPid), SIGTERM);
}

QString PrivateKeyring::start()
{
    QProcess bus;
    // With --fork the launched process exits once the bus runs, so waiting for its end is waiting
    // for readiness. The address is printed on the first line, the pid on the second.
    bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--fork"),
                                              QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1"),
                                              QStringLiteral("--print-pid=1")});
    if (!bus.waitForFinished(10000) || bus.exitCode() != 0)
        return QStringLiteral("dbus-daemon did not start: ") + QString::fromLocal8Bit(bus.readAllStandardError());
    const QStringList lines = QString::fromLocal8Bit(bus.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.size() < 2) return QStringLiteral("dbus-daemon gave no address");
    mAddress = lines[0].trimmed();
    mBusPid = lines[1].trimmed().toLongLong();
    qputenv("DBUS_SESSION_BUS_ADDRESS", mAddress.toUtf8());

    QProcess keyring;
    keyring.setProcessEnvironment(env());
    keyring.start(QStringLiteral("gnome-keyring-daemon"),
                  {QStringLiteral("--unlock"), QStringLiteral("--daemonize"), QStringLiteral("--components=secrets")});
    if (!keyring.waitForStarted(5000)) return QStringLiteral("gnome-keyring-daemon did not start");
    keyring.write("zembrolt-test");
    // The unlock password is read from standard input up to its end, so the channel must be
    // closed.
    keyring.closeWriteChannel();
    if (!keyring.waitForFinished(10000)) return QStringLiteral("gnome-keyring-daemon did not daemonize");
    // The daemon answers once it has taken its name on the bus.
    for (int i = 0; i < 100; ++i) {
        // Up to 100 tries with 50 ms pauses, about 5 s plus the tool's own run time. The probe
        // entry stays in the store.
        if (store(QStringLiteral("zbtest-probe"), QStringLiteral("x"))) return {};
        QThread::msleep(50);
    }
    return QStringLiteral("the private keyring does not answer");
}

QProcessEnvironment PrivateKeyring::env() const
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), mAddress);
    return e;
}

QString PrivateKeyring::lookup(const QString& key) const
{
    QProcess p;
    p.setProcessEnvironment(env());
    p.start(QStringLiteral("secret-tool"),
            {QStringLiteral("lookup"), QStringLiteral("server"), kService, QStringLiteral("user"), key});
    // A missing entry and a failed run both give an empty string; has() tells a stored empty value
    // from a missing one.
    if (!p.waitForFinished(10000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool PrivateKeyring::has(const QString& key) const
{
    QProcess p;
    p.setProcessEnvironment(env());
    p.start(QStringLiteral("secret-tool"),
            {QStringLiteral("lookup"), QStringLiteral("server"), kService, QStringLiteral("user"), key});
    return p.waitForFinished(10000) && p.exitCode() == 0;
}

bool PrivateKeyring::store(const QString& key, const QString& value) const
{
    QProcess p;
    p.setProcessEnvironment(env());
    p.start(QStringLiteral("secret-tool"),
            // The entry as the program's secret store writes it, so that a later write replaces it.
            {QStringLiteral("store"), QStringLiteral("--label=") + key, QStringLiteral("xdg:schema"),
             QStringLiteral("org.qt.keychain"), QStringLiteral("server"), kService,
             QStringLiteral("user"), key, QStringLiteral("type"), QStringLiteral("plaintext")});
    if (!p.waitForStarted(5000)) return false;
    p.write(value.toUtf8());
    p.closeWriteChannel();
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void noSecretStore()
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zembrolt-test-bus");
}

}  // namespace zbtest
