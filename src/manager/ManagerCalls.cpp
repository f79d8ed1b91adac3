/*
 * Ties the manager's requests to the windows and modules that carry them out. Get hands out one
 * shared table of functions, built at the first call, whose lambdas look up their window or module
 * when they are called.
 */
#include "manager/ManagerCalls.h"

#include "core/InfoWindow.h"
#include "menus/MacOSModule.h"
#include "platform/ProgramFiles.h"
#include "platform/TrayIcon.h"
#include "platform/Shell.h"
#include "platform/Windows.h"
#include "recorder/window/PaletteWindow.h"
#include "recorder/window/ZBWindow.h"
#include "recording/RecordingModule.h"
#include "stickies/StickyModule.h"

namespace {

// As the recorder hands a message to iTunes: its picture goes, a notice names the title,
// and the desktop's default application gets the file.
void sendToiTunes(const platform::FolderItem& file, const QString& title)
{
    RecordingModule::ClearRecordingPicture(file);
    InfoWindow& notice = platform::Implicit<InfoWindow>();
    notice.MessageText.setText(QStringLiteral("'") + title + QStringLiteral("' sent to iTunes."));
    notice.show();
    // The callback holds its own copy of the title for the failure report; an empty failure text
    // means that there is nothing to report.
    platform::Shell::OpenInDefaultApplication(file.NativePath(), [title](const QString& failure) {
        if (!failure.isEmpty()) RecordingModule::iTunesNotSent(title, failure);
    });
}

}  // namespace

ManagerCalls& ManagerCalls::Get()
{
    // The entries are matched to the struct's fields by position, so both must keep the same
    // order.
    static ManagerCalls calls{
        PaletteWindow::ClosePalette,
        [] { MacOSModule::Tray().SetIconFile(platform::ProgramFiles::Share(QStringLiteral("pictures/zembrolt.png"))); },
        [](const QImage& image) { MacOSModule::Tray().SetIcon(image); },
        [] { platform::Implicit<ZBWindow>().SendVoiceMail(); },
        [](const platform::FolderItem& f) { StickyModule::MakeSticky(f); },
        sendToiTunes,
    };
    return calls;
}
