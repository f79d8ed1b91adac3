#pragma once
// The system's special folders, on freedesktop.org conventions. Documents and Desktop are
// the XDG user folders; Preferences is $XDG_CONFIG_HOME; Application Support is
// $XDG_DATA_HOME; Fonts is $XDG_DATA_HOME/fonts; Temporary is a private 0700 folder of
// ours. Documents, Preferences and Application Support are created when missing.

#include "platform/FolderItem.h"

namespace platform::SpecialFolder {

FolderItem Documents();
FolderItem Desktop();
FolderItem Preferences();
FolderItem ApplicationSupport();
FolderItem Fonts();
FolderItem Temporary();
FolderItem Home();

}  // namespace platform::SpecialFolder
