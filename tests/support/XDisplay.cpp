/*
 * Gives a test an X server of its own and the means to act on windows there: key strokes and
 * queries through the xdotool program, a close request sent directly over xcb, and test processes
 * started again as X clients. The DISPLAY variable ties these together: PrivateDisplay sets it,
 * xdotool and xcb_connect() read it from the environment, and onDisplay() and Child copy it into
 * the processes they prepare. A PrivateDisplay therefore has to exist, with ok() true, before the
 * rest is used, and has to outlive it. Waiting is done by polling with a time limit, so a missing
 * reaction ends in false or an empty result.
 */
#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace xdisplay {

PrivateDisplay::PrivateDisplay(const QStringList& serverArgs)
{
    // -displayfd 1: the server writes its display number on its standard output. Two
    // servers starting together may reach for the same number: the loser ends, try again.
    for (int attempt = 0; attempt < 3 && mName.isEmpty(); ++attempt) {
        mServer.start(QStringLiteral("Xvfb"), QStringList{"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten",
                                                          "tcp", "-auth", "/dev/null"} + serverArgs);
        if (!mServer.waitForStarted(5000)) continue;
        QByteArray out;
        QElapsedTimer t;
        t.start();
        // The number may arrive in pieces, so reading goes on until its line feed, for at most 10
        // s, and stops early when the server ends. "99" and a line feed make the name ":99".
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
    // Set only on success: after three failed attempts DISPLAY keeps its former value and ok() is
    // false.
    if (!mName.isEmpty()) qputenv("DISPLAY", mName.toLocal8Bit());
}

PrivateDisplay::~PrivateDisplay()
{
    // Removed, not put back to what it was before the constructor.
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
    // Asked once more, so that a condition met during the last sleep still counts. `done` thus
    // runs at least twice and must bear repeated calls.
    return done();
}

bool chord(const QStringList& modifiers, const QString& key, const std::function<bool()>& taken, int ms)
{
    for (const QString& m : modifiers) xdotool({"keydown", m});
    xdotool({"key", key});
    const bool done = waitUntil(taken, ms);
    // Released in reverse order, and after a time-out too, else a modifier would stay down for the
    // next keys.
    for (auto m = modifiers.crbegin(); m != modifiers.crend(); ++m) xdotool({"keyup", *m});
    return done;
}

QSize sizeOf(const QString& window)
{
    static const QRegularExpression geometry(QStringLiteral("Geometry: (\\d+)x(\\d+)"));
    const auto m = geometry.match(xdotool({"getwindowgeometry", window}));
    return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
}

void onDisplay(zbtest::Program& p)
{
    // Takes effect only when called before the program is started.
    p.env().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    p.env().insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("DISPLAY"));
}

int count(const zbtest::Program& p, const QString& kind, const QString& field)
{
    int n = 0;
    for (const auto& l : p.trace()) n += l.kind == kind && l.fields.value(0) == field ? 1 : 0;
    return n;
}

bool closeAsWindowManager(const QString& window)
{
    bool ok = false;
    const xcb_window_t id = window.toUInt(&ok);
    if (!ok) return false;
    // xcb_connect() returns an object even when it fails, which must be disconnected as well.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    auto atom = [c](const char* name) {
        const auto cookie = xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name);
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(c, cookie, nullptr),
                                                                             &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    };
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = id;
    e.type = atom("WM_PROTOCOLS");
    e.data.data32[0] = atom("WM_DELETE_WINDOW");
    e.data.data32[1] = XCB_CURRENT_TIME;
    // The checked form makes xcb_request_check() wait for the server's verdict, such as an error
    // for an unknown window. True means that the event was accepted, not that the window has
    // closed.
    const auto cookie = xcb_send_event_checked(c, 0, id, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
    xcb_generic_error_t* error = xcb_request_check(c, cookie);
    ok = error == nullptr && e.type != XCB_ATOM_NONE;
    std::free(error);
    xcb_disconnect(c);
    return ok;
}

Child::Child(const QString& filter, const QProcessEnvironment& added)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(added);
    // Inserted after `added`, so these two win over entries of the same name.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("DISPLAY"));
    mProcess.setProcessEnvironment(env);
    mProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    mProcess.start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")), {QStringLiteral("--gtest_filter=") + filter});
    EXPECT_TRUE(mProcess.waitForStarted(5000));
}

Child::~Child()
{
    mProcess.kill();
    mProcess.waitForFinished(5000);
}

QString Child::next(int ms)
{
    for (;;) {
        // `ms` starts anew after each line passed over. What follows the returned line stays in
        // mOut for the next call.
        waitUntil(
            [&] {
                mProcess.waitForReadyRead(50);
                mOut += mProcess.readAllStandardOutput();
                return mOut.contains('\n') || mProcess.state() != QProcess::Running;
            },
            ms);
        const qsizetype end = mOut.indexOf('\n');
        if (end < 0) return {};
        const QByteArray line = mOut.left(end);
        mOut.remove(0, end + 1);
        if (line.startsWith("@@ ")) return QString::fromUtf8(line.mid(3));
    }
}

}  // namespace xdisplay
