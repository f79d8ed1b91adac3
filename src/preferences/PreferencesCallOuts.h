#pragma once
// What the preferences window asks of other windows, in one table. Each entry starts as
// the real operation; tests may replace one to watch it. The entries marked stand-in do
// nothing until their window (or its operation) exists in the program.

#include <functional>

namespace PreferencesCallOuts {

struct Table {
    std::function<void()> LoadPreferredInterface;  // ZBWindow.LoadPreferredInterface
    std::function<void()> UpdateCounters;          // ZBWindow.UpdateCounters
    std::function<void()> RecorderSetToolTips;     // ZBWindow.SetToolTips (stand-in)
    std::function<void()> ManagerSetToolTips;      // MgrWindow.SetToolTips (stand-in)
    std::function<void()> InitCocoaMenu;           // MacOSModule.InitCocoaMenu
    std::function<void()> CloseStatusItem;         // MacOSModule.s.Close
    std::function<void()> ShowSMTPHelpWindow;      // SMTPHelpWindow.Show (stand-in)
};

Table& Calls();
// Puts every entry back to the real operation.
void Restore();

}  // namespace PreferencesCallOuts
