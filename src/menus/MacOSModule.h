#pragma once
// MacOSModule: the menu-bar status item (a tray icon here) and the Dock-menu events.

#include <memory>

namespace platform {
class TrayIcon;
}

namespace MacOSModule {

inline std::shared_ptr<platform::TrayIcon> s;

void InitCocoaMenu();
// Removes the status item when it exists.
void CloseStatusItem();

}  // namespace MacOSModule
