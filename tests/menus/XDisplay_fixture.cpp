/*
 * Drives the program from outside through xdotool, polls until an effect shows, and counts what
 * the program wrote in its trace.
 */
#include "XDisplay.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

namespace xdisplay {

QString xdotool(const QStringList& args)
{
    // Changes this whole process's environment, and it stays changed after the call.
    qputenv("DISPLAY", qgetenv("ZB_TEST_DISPLAY"));
    QString out;
    const int rc = zbtest::run(QStringLiteral("xdotool"), args, &out, 10000);
    return rc == 0 ? out.trimmed() : QString();
}

// Sleeps between checks without running Qt events, then checks a last time.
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
    // An unmatched answer gives an invalid size of width -1, so callers test for a width above 0.
    return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
}

void onDisplay(zbtest::Program& p)
{
    p.env().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    p.env().insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("ZB_TEST_DISPLAY"));
}

int count(const zbtest::Program& p, const QString& kind, const QString& field)
{
    int n = 0;
    for (const auto& l : p.trace()) n += l.kind == kind && l.fields.value(0) == field ? 1 : 0;
    return n;
}

}  // namespace xdisplay
