#pragma once
// Driving the real program on the test environment's X display with xdotool.

#include "support/TestEnv.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

namespace xdisplay {

// xdotool's output, empty when it failed. Talks to the test display.
QString xdotool(const QStringList& args);
bool waitUntil(const std::function<bool()>& done, int ms = 10000);
QSize sizeOf(const QString& window);
// The program started on the display with the xcb platform.
void onDisplay(zbtest::Program& p);
int count(const zbtest::Program& p, const QString& kind, const QString& field);

}  // namespace xdisplay
