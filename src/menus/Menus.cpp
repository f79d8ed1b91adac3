// The menus, message submenus, Dock menu and status item. Built with the menus subsystem;
// until then the start-up's calls find nothing to build.

#include "core/GlobalModule.h"
#include "menus/MacOSModule.h"

namespace GlobalModule {
void InitializeMenus() {}
void BuildMessageMenus(int) {}
}  // namespace GlobalModule

namespace MacOSModule {
void InitCocoaMenu() {}
void CloseStatusItem() { s.reset(); }
}  // namespace MacOSModule
