#include "platform/Keyboard.h"

#include <QGuiApplication>

namespace platform::Keyboard {

namespace {
std::function<Qt::KeyboardModifiers()>& override_()
{
    static std::function<Qt::KeyboardModifiers()> f;
    return f;
}
}  // namespace

Qt::KeyboardModifiers HeldModifiers()
{
    if (override_()) return override_()();
    return QGuiApplication::queryKeyboardModifiers();
}

bool ControlHeld() { return HeldModifiers() & Qt::ControlModifier; }
bool OptionHeld() { return HeldModifiers() & Qt::AltModifier; }
void OverrideHeldModifiers(std::function<Qt::KeyboardModifiers()> f) { override_() = std::move(f); }

}  // namespace platform::Keyboard
