#pragma once
// What the menu commands and rules ask of windows that other parts of the program build:
// the recorder's operations, the message manager, the palette, the voice stickies, the
// dialogs and the help windows. Each defaults to that window's own operation
// (MenuCalls.cpp); tests put stand-ins of their own.

#include "platform/FolderItem.h"

#include <QString>

#include <functional>

namespace Menus {

struct WindowCalls {
    // The engine's play toggle, as the Dock menu calls it
    std::function<void()> PlayMessage;
    // The recorder
    std::function<bool()> RecorderVisible;
    std::function<void(bool)> SetRecorderVisible;
    std::function<void()> ForwardMessage, RewindMessage, channelIncrement, channelDecrement, DeleteLastMessage;
    std::function<void(const QString&)> ToggleControls, ToggleSlider;
    std::function<bool()> SlideAreaVisible;
    std::function<int()> VolumeLevelTimerMode;
    std::function<void(int)> SetVolumeLevelTimerMode;
    std::function<void(bool)> SetPlayerLooping;
    std::function<void()> ShowRecordButtonPressed;
    // After the ClickTimer's period the Record button shows its normal picture again.
    std::function<void()> StartClickTimer;
    // In-place titling: the title field's visibility, showing it with the current title
    // selected (the message display hidden), and ending it (title saved, display back).
    std::function<bool()> TitleFieldVisible;
    std::function<void()> StartTitling, EndTitling;

    // The message manager
    std::function<void()> ShowManager, CloseManager;
    std::function<int()> ManagerSelectedRow;     // -1: none
    std::function<int()> ManagerChannel;         // its shown channel; MaxChannel + 1: the reminders row
    std::function<QString(int row)> ManagerReminderFile;   // the file of a reminders row
    // The palette, dialogs and other windows
    std::function<void()> ShowPalette, ClosePalette, ShowDeleteWindow, ShowTimedRecordingWindow, ShowGetInfoWindow,
        ShowPreferencesWindow, ShowAboutWindow, ShowQuickStartWindow, ShowZembroltHelpWindow, ShowSyncHelpWindow,
        ShowCoolFeaturesWindow, ShowFAQWindow, ShowReadMeWindow, ShowUpdateWindowModal, ShowUpdateWindow, Sync;
    std::function<void()> ShowReferenceHelpWindow;
    std::function<int()> WindowCount;
    std::function<void(const QString& url)> ShowURL;   // in the user's web browser

    // The voice stickies, in the order of the sticky list
    std::function<int()> StickyCount;
    std::function<QString(int)> StickyTitle;
    // The active sticky's position in the list; -1 when there is none or it was closed.
    std::function<int()> ActiveStickyPosition;
    std::function<bool(int)> StickyPlaying;
    std::function<void(int)> StopSticky, PlaySticky;
    std::function<void(int colorIndex)> SetActiveStickyColor;
    std::function<void(int, bool)> SetStickyVisible;
    std::function<void(const QString&)> ArrangeStickies;
    std::function<void()> MakeSticky;
    std::function<void(bool)> SetPlayAllNotes;
};

WindowCalls& Calls();
// Back to the defaults (tests).
void ResetCalls();

}  // namespace Menus
