/*
 * Turns a Qt key event into a Key: editing and arrow keys get a fixed character chosen by their Qt
 * key, and the rest keep the event's own text.
 */
#include "platform/KeyEvent.h"

#include "platform/Keyboard.h"

namespace platform {

Key Key::From(const QKeyEvent& e)
{
    Key k;
    k.Code = e.key();
    k.Modifiers = e.modifiers() & ~Qt::KeypadModifier;
    k.Keypad = e.modifiers().testFlag(Qt::KeypadModifier);
    k.AutoRepeat = Keyboard::IsAutoRepeat(e);
    switch (e.key()) {
    case Qt::Key_Return: k.Text = QChar(13); break;
    // Qt gives this key a code of its own, so Keypad is set even when the event carries no keypad
    // modifier.
    case Qt::Key_Enter: k.Text = QChar(3); k.Keypad = true; break;
    case Qt::Key_Backspace: k.Text = QChar(8); break;
    case Qt::Key_Tab: case Qt::Key_Backtab: k.Text = QChar(9); break;
    case Qt::Key_Escape: k.Text = QChar(27); break;
    case Qt::Key_Left: k.Text = QChar(28); break;
    case Qt::Key_Right: k.Text = QChar(29); break;
    case Qt::Key_Up: k.Text = QChar(30); break;
    case Qt::Key_Down: k.Text = QChar(31); break;
    case Qt::Key_Delete: k.Text = QChar(127); break;
    default: k.Text = e.text(); break;
    }
    return k;
}

}  // namespace platform
