#pragma once
// A knock from another copy of the program: the copy that runs listens under a name in the
// user's runtime folder, and a copy started later knocks before it ends.

#include <QString>

#include <functional>

namespace platform::InstanceSignal {

// Listens for knocks (on the event loop); a later call replaces the handler.
void Listen(const QString& name, std::function<void()> onKnock);
// True when a listening copy took the knock.
bool Knock(const QString& name, int timeoutMs = 2000);

}  // namespace platform::InstanceSignal
