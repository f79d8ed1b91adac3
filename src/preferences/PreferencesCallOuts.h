#pragma once
// What the preferences window asks of other windows, in one table. Each entry starts as
// the real operation; tests may replace one to watch it.

#include <functional>

namespace PreferencesCallOuts {

struct Table {
    std::function<void()> LoadPreferredInterface;  // ZBWindow.LoadPreferredInterface
    std::function<void()> UpdateCounters;          // ZBWindow.UpdateCounters
    std::function<void()> RecorderSetToolTips;     // ZBWindow.SetToolTips
    std::function<void()> ManagerSetToolTips;      // MgrWindow.SetToolTips
    std::function<void()> InitCocoaMenu;           // MacOSModule.InitCocoaMenu
    std::function<void()> CloseStatusItem;         // MacOSModule.s.Close
    std::function<void()> ShowSMTPHelpWindow;      // SMTPHelpWindow.Show
};

Table& Calls();
// Puts every entry back to the real operation.
void Restore();

}  // namespace PreferencesCallOuts
