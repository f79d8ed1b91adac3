#pragma once
// A key as the framework's KeyDown events pass it: the character (Return is 13, keypad
// Enter 3, Backspace 8, Tab 9, Escape 27, left/right/up/down arrows 28..31, Delete 127),
// with the Qt key, the modifiers held, whether it came from the keypad and whether it is the
// key's auto-repeat while held.

#include <QKeyEvent>
#include <QString>

namespace platform {

struct Key {
    QString Text;
    int Code = 0;
    Qt::KeyboardModifiers Modifiers;
    bool Keypad = false;
    bool AutoRepeat = false;

    static Key From(const QKeyEvent& e);
};

}  // namespace platform
