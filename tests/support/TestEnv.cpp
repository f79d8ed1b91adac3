#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace zbtest {

QString home() { return qEnvironmentVariable("HOME"); }

QString needPulseAudio()
{
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        return QStringLiteral("this test needs the PulseAudio server that `make test` starts (PULSE_SERVER is not set)");
    QString out;
    if (run(QStringLiteral("pactl"), {QStringLiteral("info")}, &out, 5000) != 0)
        return QStringLiteral("the PulseAudio server in PULSE_SERVER does not answer: ") + out;
    return {};
}

QString needKeyring()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return QStringLiteral("this test needs the D-Bus session with an unlocked keyring that `make test` starts");
    return {};
}

QString needXvfb()
{
    if (qEnvironmentVariableIsEmpty("ZB_TEST_DISPLAY"))
        return QStringLiteral("this test needs the Xvfb display that `make test` starts (ZB_TEST_DISPLAY is not set)");
    return {};
}

int run(const QString& program, const QStringList& args, QString* output, int timeoutMs)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(5000)) return -1;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(2000);
        return -1;
    }
    if (output) *output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QString sourceDir() { return QStringLiteral(ZB_SOURCE_DIR); }
QString buildDir() { return QStringLiteral(ZB_BUILD_DIR); }
QString programPath() { return QStringLiteral(ZB_PROGRAM); }

}  // namespace zbtest
