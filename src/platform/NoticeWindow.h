#pragma once
// A small notice that shows in a corner of the screen without taking the focus and goes
// away by itself after a while, or when clicked.

#include <QString>

namespace platform::NoticeWindow {

void Show(const QString& heading, const QString& text, int milliseconds);

}  // namespace platform::NoticeWindow
