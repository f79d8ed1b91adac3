#pragma once
// What the manager asks of windows it does not own (the message palette, the tray icon),
// each the owner's own operation (ManagerCalls.cpp); tests put stand-ins in their place.

#include "platform/FolderItem.h"

#include <QImage>
#include <QString>

#include <functional>

struct ManagerCalls {
    // The message palette closes (the manager and the palette exclude each other).
    std::function<void()> ClosePalette;
    // The tray icon shows the program's own icon again (after the level meters).
    std::function<void()> RestoreTrayImage;
    // The level meters become the tray icon's image while they run.
    std::function<void(const QImage&)> ShowTrayImage;
    // The hand-offs of the current message (the recorder's voice mail, the stickies), and
    // a file handed to iTunes under a title.
    std::function<void()> SendVoiceMail;
    std::function<void(const platform::FolderItem&)> MakeSticky;
    std::function<void(const platform::FolderItem&, const QString& title)> SendToiTunes;
    static ManagerCalls& Get();
};
