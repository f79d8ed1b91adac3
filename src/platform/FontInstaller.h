#pragma once
// Font look-up and activation: the families the font database knows, and making a font
// file in the user's Fonts folder usable at once by this program (the application font
// database) and by others (a detached fc-cache run over that folder).

#include "platform/FolderItem.h"

namespace platform::FontInstaller {

constexpr qint64 kMaxFontFileSize = 64 * 1024 * 1024;   // the largest fonts are a third of it

// The installed family of that name, compared without regard to case; empty when none.
QString GetFontFamily(const QString& name);

// Adds the file to this program's fonts and refreshes the system's font cache for its
// folder without waiting. False when the program could not load the file (one over
// kMaxFontFileSize is taken for no font).
bool FontActivate(const FolderItem& file);

}  // namespace platform::FontInstaller
