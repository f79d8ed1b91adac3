#pragma once
// Programs started at login: freedesktop autostart entries, the "*.desktop" files of
// $XDG_CONFIG_HOME/autostart. Entries are named by their exact file name, so that
// removing one never touches another program's entry.

#include "platform/FolderItem.h"

namespace platform::Autostart {

FolderItem Folder();
bool HasEntry(const QString& fileName);
// Removes the entry of that exact file name; true when none is left.
bool RemoveEntry(const QString& fileName);

}  // namespace platform::Autostart
