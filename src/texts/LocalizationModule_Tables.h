#pragma once
// The numbered-message tables' shared shape; only the texts' own files include this.

#include <span>

namespace LocalizationModule {

struct ErrorEntry {
    int number;
    const char* text;  // UTF-8
};

// Stores each entry at its number; other entries are left as they are.
void StoreErrorEntries(std::span<const ErrorEntry> entries);

}  // namespace LocalizationModule
