/*
 * Tells whether a tray can be used: an injected answer wins, otherwise the desktop is asked anew
 * at each call.
 */
#include "platform/SystemTray.h"

#include <QSystemTrayIcon>

namespace platform::SystemTray {

namespace {
std::optional<bool>& override_()
{
    static std::optional<bool> v;
    return v;
}
}  // namespace

bool Available() { return override_() ? *override_() : QSystemTrayIcon::isSystemTrayAvailable(); }
void OverrideAvailable(std::optional<bool> available) { override_() = available; }

}  // namespace platform::SystemTray
