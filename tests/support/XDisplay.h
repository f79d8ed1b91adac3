#pragma once
// Driving the real program on the test environment's X display with xdotool.

#include "support/TestEnv.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

namespace xdisplay {

// An X server of this test's own, so that focus and grabs are not shared with tests
// running beside it. DISPLAY points to it while it lives.
class PrivateDisplay {
public:
    // serverArgs: more options of the X server (its keyboard's auto-repeat, ...).
    explicit PrivateDisplay(const QStringList& serverArgs = {});
    ~PrivateDisplay();
    bool ok() const { return !mName.isEmpty(); }
    QString name() const { return mName; }

private:
    QProcess mServer;
    QString mName;
};

// xdotool's output, empty when it failed.
QString xdotool(const QStringList& args);
bool waitUntil(const std::function<bool()>& done, int ms = 10000);
// A key typed with modifiers held as a hand holds them: down before the key, and up only
// once `taken` says the program has acted on it. A program that asks the window system
// which modifiers are down when it handles the key would, on a busy machine, find them
// already up after a plain "xdotool key ctrl+...". False when `taken` never came within ms.
bool chord(const QStringList& modifiers, const QString& key, const std::function<bool()>& taken, int ms = 10000);
QSize sizeOf(const QString& window);
// The program started on the private display with the xcb platform.
void onDisplay(zbtest::Program& p);
int count(const zbtest::Program& p, const QString& kind, const QString& field);
// Asks the window to close as a window manager does (its close box, Alt+F4): a
// WM_DELETE_WINDOW message; there is no window manager to send it.
bool closeAsWindowManager(const QString& window);

// This test binary started again for the tests that `filter` names, on the X display with
// the xcb platform and `env` added: a window of its own that real events reach. It speaks
// through lines "@@ TEXT" on its standard output; it is killed when this goes.
class Child {
public:
    Child(const QString& filter, const QProcessEnvironment& env);
    ~Child();
    // The next thing the child says ("" when it ended or went quiet for `ms`); the test
    // framework's own lines are passed over.
    QString next(int ms);

private:
    QProcess mProcess;
    QByteArray mOut;
};

}  // namespace xdisplay
