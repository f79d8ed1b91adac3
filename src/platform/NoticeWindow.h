#pragma once
// A small notice that shows in a corner of the screen without taking the focus and goes
// away by itself after a while, or when clicked.

#include <QString>

class QWidget;

namespace platform::NoticeWindow {

// The notice shown; it is deleted once it has gone.
QWidget* Show(const QString& heading, const QString& text, int milliseconds);

}  // namespace platform::NoticeWindow
