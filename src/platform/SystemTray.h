#pragma once
// Whether the desktop offers a system tray (an XEmbed or StatusNotifier host). Tests
// inject the answer.

#include <optional>

namespace platform::SystemTray {

bool Available();
void OverrideAvailable(std::optional<bool> available);  // nullopt: ask the desktop

}  // namespace platform::SystemTray
