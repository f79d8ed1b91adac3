#pragma once
// The modifier keys held right now, asked of the window system (they can be read before
// the program has a window or focus on X11). Tests inject their own answer.

#include <Qt>

#include <functional>

namespace platform::Keyboard {

Qt::KeyboardModifiers HeldModifiers();
bool ControlHeld();   // the Mac Control key: Ctrl here
bool OptionHeld();    // Option: Alt
void OverrideHeldModifiers(std::function<Qt::KeyboardModifiers()> f);  // empty: the real keys

}  // namespace platform::Keyboard
