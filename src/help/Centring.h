#pragma once
// The information windows open centred on the main screen, whatever its size (a screen
// smaller than the window puts the window's top or left below zero).

#include "platform/Windows.h"

#include <QWidget>

#include <cmath>

namespace Help {

inline void CentreOnMainScreen(QWidget& w)
{
    const QRect s = platform::Windows::MainScreen();
    w.move(s.x() + int(std::lround(s.width() / 2.0 - w.width() / 2.0)),
           s.y() + int(std::lround(s.height() / 2.0 - w.height() / 2.0)));
}

}  // namespace Help
