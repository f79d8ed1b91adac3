#include "support/XDisplay.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

namespace xdisplay {

PrivateDisplay::PrivateDisplay()
{
    // -displayfd 1: the server writes its display number on its standard output. Two
    // servers starting together may reach for the same number: the loser ends, try again.
    for (int attempt = 0; attempt < 3 && mName.isEmpty(); ++attempt) {
        mServer.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                                                "-auth", "/dev/null"});
        if (!mServer.waitForStarted(5000)) continue;
        QByteArray out;
        QElapsedTimer t;
        t.start();
        while (!out.contains('\n') && t.elapsed() < 10000 && mServer.state() == QProcess::Running) {
            mServer.waitForReadyRead(100);
            out += mServer.readAllStandardOutput();
        }
        const QByteArray number = out.trimmed();
        if (mServer.state() == QProcess::Running && !number.isEmpty())
            mName = QStringLiteral(":") + QString::fromLatin1(number);
        else
            mServer.kill(), mServer.waitForFinished(1000);
    }
    if (!mName.isEmpty()) qputenv("DISPLAY", mName.toLocal8Bit());
}

PrivateDisplay::~PrivateDisplay()
{
    qunsetenv("DISPLAY");
    mServer.terminate();
    if (!mServer.waitForFinished(3000)) mServer.kill();
}

QString xdotool(const QStringList& args)
{
    QString out;
    const int rc = zbtest::run(QStringLiteral("xdotool"), args, &out, 10000);
    return rc == 0 ? out.trimmed() : QString();
}

bool waitUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QThread::msleep(50);
    return done();
}

QSize sizeOf(const QString& window)
{
    static const QRegularExpression geometry(QStringLiteral("Geometry: (\\d+)x(\\d+)"));
    const auto m = geometry.match(xdotool({"getwindowgeometry", window}));
    return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
}

void onDisplay(zbtest::Program& p)
{
    p.env().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    p.env().insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("DISPLAY"));
}

int count(const zbtest::Program& p, const QString& kind, const QString& field)
{
    int n = 0;
    for (const auto& l : p.trace()) n += l.kind == kind && l.fields.value(0) == field ? 1 : 0;
    return n;
}

}  // namespace xdisplay
