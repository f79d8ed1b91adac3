/*
 * Keeps the program present on the desktop's tray through one lasting icon and a replaceable
 * status item that lends it a tool tip and a record entry. InitCocoaMenu puts a new item in the
 * shared pointer s before it does anything else, because the title, the entry text and the tray
 * menu are all read through s. Menu entries act through Menus::Calls() or RecordingModule. A click
 * on the icon and a knock from another launch both end in ShowProgram.
 */
#include "menus/MacOSModule.h"

#include "core/GlobalModule.h"
#include "menus/MenuCalls.h"
#include "platform/InstanceSignal.h"
#include "platform/ProgramFiles.h"
#include "platform/SystemTray.h"
#include "platform/TrayIcon.h"
#include "platform/Windows.h"
#include "recorder/window/ZBWindow.h"
#include "recording/RecordingModule.h"

namespace MacOSModule {

namespace {

const QString kProgramName = QStringLiteral("Zembrolt");

// A closed item stays in s, so closing is told by its flag; the null test covers the time before
// the first item is made.
bool statusItemOpen() { return s && s->Available() && !s->Closed(); }

QList<platform::TrayIcon::Entry> trayMenu()
{
    // The fixed English texts of the Dock menu, the empty item as its separator.
    QList<platform::TrayIcon::Entry> entries = {
        {QStringLiteral("Play"), [] { Menus::Calls().PlayMessage(); }},
        {QString(), {}},
        {QStringLiteral("Next Recording"), [] { Menus::Calls().ForwardMessage(); }},
        {QStringLiteral("Previous Recording"), [] { Menus::Calls().RewindMessage(); }},
    };
    if (statusItemOpen()) {
        entries.append({QStringLiteral("-"), {}});
        entries.append({s->EntryText(), RecordEntry_Action});
    }
    return entries;
}

void showToolTip() { Tray().SetToolTip(statusItemOpen() ? s->Title() : kProgramName); }

}  // namespace

void StatusItem::SetTitle(const QString& title)
{
    mTitle = title;
    // An older item that someone still holds may change its own title, but only the newest one
    // writes the tool tip.
    if (s.get() == this) showToolTip();
}

void StatusItem::Close()
{
    // The flag is set first because showToolTip reads it to fall back to the program's name.
    mClosed = true;
    if (s.get() == this) showToolTip();
}

platform::TrayIcon& Tray()
{
    static platform::TrayIcon* tray = [] {
        auto* t = new platform::TrayIcon;
        t->BuildMenu = trayMenu;
        t->Clicked = ShowProgram;
        t->SetToolTip(kProgramName);
        // The program's own icon stands for the Dock tile.
        t->SetIconFile(platform::ProgramFiles::Share(QStringLiteral("pictures/zembrolt.png")));
        return t;
    }();
    return *tray;
}

void ShowTrayIcon()
{
    if (platform::SystemTray::Available()) Tray().Show();
}

void InitCocoaMenu()
{
    if (GlobalModule::AppleMenuBar != 1) return;
    // The new item replaces the one before; the tray icon stays the same object.
    s = std::make_shared<StatusItem>();
    s->mAvailable = platform::SystemTray::Available();
    if (!s->mAvailable) return;
    ShowTrayIcon();
    s->SetTitle(QStringLiteral("\u00AB\u25CA\u00BB"));
    InitCocoaMenuItems();
}

void InitCocoaMenuItems()
{
    if (!s) return;
    // The text is a snapshot: after RecordingNow changes, the entry keeps its old words until this
    // runs again, while RecordEntry_Action reads the flag afresh.
    s->mEntry = RecordingModule::RecordingNow ? QStringLiteral("Stop Recording") : QStringLiteral("Start Recording");
}

void CloseStatusItem()
{
    if (s) s->Close();
}

void RecordEntry_Action()
{
    if (GlobalModule::ZBMgrWindowOpen) Menus::Calls().CloseManager();
    if (GlobalModule::PaletteWindowOpen) Menus::Calls().ClosePalette();
    if (RecordingModule::RecordingNow) RecordingModule::StopRecording();
    else RecordingModule::RecordMessage();
}

void ShowProgram()
{
    if (!GlobalModule::ZBWindowOpen) return;
    ZBWindow& w = platform::Implicit<ZBWindow>();
    // The manager and the palette stand in for a hidden recorder: they come to the front.
    if (!w.isVisible() && !GlobalModule::ZBMgrWindowOpen && !GlobalModule::PaletteWindowOpen) {
        Menus::Calls().SetRecorderVisible(true);
        Menus::Calls().ToggleControls(QStringLiteral("On"));
    }
    // Listed after the recorder may have been shown; only the first visible window is raised.
    const QList<QWidget*> windows = platform::Windows::FrontToBack();
    for (QWidget* front : windows)
        if (front->isVisible()) {
            platform::Windows::BringToFront(front);
            return;
        }
}

void ListenForAnotherLaunch() { platform::InstanceSignal::Listen(kProgramName, ShowProgram); }
void TellRunningCopy() { platform::InstanceSignal::Knock(kProgramName); }

}  // namespace MacOSModule
