#pragma once
// What the settings, the preferences file and the start-up checks share.

#include "platform/FolderItem.h"
#include "platform/RuntimeException.h"

#include <exception>

namespace GlobalModule::SettingsSupport {

// "ZB Prefs" in the Preferences folder; throws when that folder cannot be had.
platform::FolderItem PrefsFile();
// The recordings folder's default place; throws when there is no Documents folder.
platform::FolderItem DefaultRecordingsFolder();
// A folder that must exist: throws a nil-object failure when it does not.
platform::FolderItem Required(const platform::FolderItem& folder);

// Removes both mail passwords from the secret store.
void RemoveStoredPasswords();

using platform::Guarded;

}  // namespace GlobalModule::SettingsSupport
