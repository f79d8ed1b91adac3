#pragma once
// The keyboard's state. The modifier keys held right now are asked of the window system
// (they can be read before the program has a window or focus on X11). Which other keys are
// down the window system does not tell: once TrackHeldKeys has run, the program keeps the
// set of keys held from the key events it sees. A key is let go when any window of ours gets
// its release, and all are forgotten when the focus moves between our windows or leaves them.
// Tests inject their own modifiers.

#include <Qt>

#include <functional>

class QKeyEvent;

namespace platform::Keyboard {

Qt::KeyboardModifiers HeldModifiers();
bool ControlHeld();   // the Mac Control key: Ctrl here
bool OptionHeld();    // Option: Alt
void OverrideHeldModifiers(std::function<Qt::KeyboardModifiers()> f);  // empty: the real keys

// Keys told apart by their place on the keyboard rather than by what they type.
enum class Place {
    Digit2,         // the main block's 2 key (Shift makes it "@" or '"' by layout)
    Slash,          // the main block's / key
    LeftControl,
    RightControl,
    MainReturn,     // not the keypad's Enter
};

// Starts keeping the held-key set (idempotent; needs the application object). From then on
// a modal window, from its showing to its hiding, takes no key that was already down when it
// showed: a key's repeats reach it only once a press of that key began there.
void TrackHeldKeys();
// Whether a key with this Qt key code (Qt::Key_Space, Qt::Key_W, ...) is held now.
bool KeyHeld(int qtKey);
// Whether the key at that place is held now.
bool PlaceHeld(Place place);
// Whether the press is the key's auto-repeat while it is held. X11 repeats a key as a release
// and a press at the same instant; the framework marks the press only when both have
// arrived together, which a busy moment breaks: the instant tells them apart here too.
bool IsAutoRepeat(const QKeyEvent& press);
// Whether the press is the repeat of a key that presses the focused button (Space, Select).
// A button presses at such a key's release, and X sends each repeat as a release and a
// press: the button must not take the press as the start of a new one.
bool IsButtonKeyRepeat(const QKeyEvent& press);
// Forgets every held key (as losing focus does).
void ForgetHeldKeys();
// The X11 / evdev key code of a place (evdev code + 8), as QKeyEvent::nativeScanCode gives it.
quint32 ScanCodeOf(Place place);

}  // namespace platform::Keyboard
