// The import command: the confirmation, then the import window, whose timer runs the import.

#include "import/SyncModule.h"

#include "import/SyncWindow.h"
#include "platform/MessageDialog.h"
#include "platform/Windows.h"

namespace SyncModule {

// Only asks and opens the window: no backup is looked at here, so whether one has completed rests
// on the user's answer.
void Sync()
{
    platform::DialogSpec d;
    d.icon = platform::DialogIcon::Caution;
    d.actionCaption = QStringLiteral("Continue");
    d.cancelVisible = true;
    d.alternateVisible = false;
    d.alternateCaption = QString();
    d.message = QStringLiteral("Verify that iTunes has backed up your Apple mobile device.\n\n"
                               "Or to manually backup in iTunes right-click the device, select Backup from the menu.\n"
                               "Zembrolt/Zembrolt Pro must be selected in iTunes Applications.");
    // The channel named here has to agree with ChannelElevenName, which puts "011" in place of a
    // name's first three characters: "003_a.caf" becomes "011_a.caf".
    d.explanation = QStringLiteral("Click Continue if an iTunes Sync/Backup has completed.  Zembrolt/Zembrolt Pro "
                                   "recordings will import into channel 11.");
    // Every answer but Continue ends the command before the import window is shown.
    if (platform::MessageDialog::ShowDialog(d) != platform::DialogButton::Action) return;
    platform::Implicit<SyncWindow>().Show();
}

}  // namespace SyncModule
