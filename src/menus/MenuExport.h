#pragma once
// File > Export: a copy of a message's file where the user chooses.

#include "platform/FolderItem.h"

namespace Menus {

// The file to export: the manager's selected message (or reminder) while the manager is
// open, else the current message's file; nil when there is none.
platform::FolderItem ExportSource();
// Asks for a place proposing the file's name and copies it there. The copy is made under a
// temporary name and put over the target only when complete; the message's own file is
// never the target; a failure is reported naming the file.
void ExportMessage();
// The copy itself; false after an alert.
bool ExportCopy(const platform::FolderItem& source, const platform::FolderItem& target);

}  // namespace Menus
