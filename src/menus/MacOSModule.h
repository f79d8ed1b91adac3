#pragma once
// MacOSModule: the Dock menu and the menu-bar status item, both on the one tray icon: its
// menu is the Dock menu (Play, Next Recording, Previous Recording) and, while the status
// item is open, its record entry; the status item's title is the icon's tool tip.

#include <QString>

#include <memory>

namespace platform {
class TrayIcon;
}

namespace MacOSModule {

// The status item. Every rebuild makes a new one; the newest is s. After Close it still
// holds the closed item.
class StatusItem {
public:
    bool Available() const { return mAvailable; }
    QString Title() const { return mTitle; }
    void SetTitle(const QString& title);
    // "Start Recording" or "Stop Recording", as when the entry was built.
    QString EntryText() const { return mEntry; }
    void Close();
    bool Closed() const { return mClosed; }

private:
    friend void InitCocoaMenu();
    friend void InitCocoaMenuItems();
    bool mAvailable = false;
    bool mClosed = false;
    QString mTitle;
    QString mEntry;
};

inline std::shared_ptr<StatusItem> s;

// Rebuilds the status item when GlobalModule::AppleMenuBar is 1; nothing otherwise.
void InitCocoaMenu();
void InitCocoaMenuItems();
// Closes the status item when it exists.
void CloseStatusItem();

// The one tray icon, made on first use and kept for the program's life; shown where the
// desktop has a tray.
platform::TrayIcon& Tray();
void ShowTrayIcon();
// What the status item's entry does: the manager and the palette close first, then the
// recording starts or stops.
void RecordEntry_Action();
// A click on the icon, or another launch of the program: a hidden recorder is shown and
// the program comes to the front.
void ShowProgram();
// Another launch of the program reaches the copy that runs, which shows itself.
void ListenForAnotherLaunch();
void TellRunningCopy();

}  // namespace MacOSModule
