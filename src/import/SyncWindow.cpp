/*
 * Runs the import of recordings from a phone backup and shows how far it has got. The constructor
 * lays out the controls and registers the window as SyncModule::View, the way by which the
 * module's progress reaches ShowStatus, SetProgressMaximum and SetProgressValue. SyncTimer then
 * fires and SyncTimer_Action carries out the whole run in a single call: it checks the backup,
 * imports by one of two index forms, reloads the channel and reports. The run's lists and folders
 * live in SyncModule, not in the window, so they are cleared around a run.
 */
#include "import/SyncWindow.h"

#include "platform/MessageDialog.h"

#include "recording/RecordingModule.h"

SyncWindow::SyncWindow()
    : platform::ModalWindow(false), StatusText(this), ProgressBar1(this, 0), FolderImageCanvas(this), CancelButton(this, QStringLiteral("Cancel")),
      SyncTimer(1000, platform::Timer::ModeSingle, this)
{
    SetTitle(QStringLiteral("Zembrolt iP Import"));
    SetContentSize(419, 132);
    SetBackgroundColor(Qt::white);

    StatusText.Place(61, 21, 348, 21);
    StatusText.SetTextFont(QStringLiteral("Arial"), 12);
    StatusText.SetTextColor(Qt::black);
    StatusText_Open();
    ProgressBar1.Place(61, 48, 331, 18);
    ProgressBar1.SetMaximum(0);
    ProgressBar1.SetValue(0);
    FolderImageCanvas.setGeometry(15, 38, 32, 26);
    FolderImageCanvas.SetBackdrop(platform::Picture::Project(QStringLiteral("folder")));
    CancelButton.Place(319, 94, 75, 20);
    CancelButton.SetTextFont(QStringLiteral("System"), 0);
    CancelButton.Action = [this] { CancelButton_Action(); };
    CancelButton_Open();
    SyncTimer.Action = [this] { SyncTimer_Action(); };

    // Set last, when the controls that the progress calls write to are laid out.
    SyncModule::View = this;
}

SyncWindow::~SyncWindow()
{
    // The pointer is cleared only while it still names this window; a later window that has
    // registered itself keeps its place.
    if (SyncModule::View == this) SyncModule::View = nullptr;
}

// Serves Cancel and OK alike: the end of a run changes the caption, not the action.
void SyncWindow::CancelButton_Action() { close(); }

void SyncWindow::ShowStatus(const QString& text)
{
    StatusText.SetText(text);
    // The run holds the event loop: both are drawn now.
    StatusText.repaint();
    ProgressBar1.repaint();
}

void SyncWindow::SetProgressMaximum(int maximum)
{
    ProgressBar1.SetMaximum(maximum);
    ProgressBar1.repaint();
}

void SyncWindow::SetProgressValue(int value)
{
    ProgressBar1.SetValue(value);
    ProgressBar1.repaint();
}

void SyncWindow::Terminate()
{
    SyncModule::LogProgress(QStringLiteral("Unable to import iP recordings"));
    ProgressBar1.SetMaximum(10);
    ProgressBar1.SetValue(0);
    CancelButton.SetCaption(QStringLiteral("OK"));
}

void SyncWindow::fail()
{
    Terminate();
    close();
}

void SyncWindow::SyncTimer_Action()
{
    using namespace SyncModule;
    zbFileNames.clear();
    filesNotImported.clear();
    iTunes91 = false;
    // The three checks run in this order and stop at the first that returns false, so a later one
    // can count on the earlier ones having succeeded.
    if (!InitSync() || !FindiPhoneBackup() || !CheckiPhoneBackupStatus()) return fail();

    const platform::FolderItem index = currentBackupFolder.Child(QStringLiteral("Manifest.mbdx"));
    const platform::FolderItem details = currentBackupFolder.Child(QStringLiteral("Manifest.mbdb"));
    // The newer form needs both files. With just one of them present the run takes the manifest
    // conversion below.
    if (!index.IsNil() && !details.IsNil() && index.Exists() && details.Exists()) {
        iTunes91 = true;
        if (!ImportZBRecordings_iTunes91()) return fail();
    } else {
        if (!ConvertiPhoneBackupManifest()) return fail();
        // Names are extracted for both bundle ids before the import, so that one pass of
        // ImportZBRecordings follows for the two.
        ExtractZBFilenamesFromManifest(kMobileBundleId);
        ExtractZBFilenamesFromManifest(kMobileProBundleId);
        if (!ImportZBRecordings()) {
            close();
            return;
        }
    }

    LogProgress(QStringLiteral("Reloading iP Recordings channel"));
    RecordingModule::ReLoadiPhoneChannel();
    zbFileNames.clear();
    ManifestData.clear();
    LogEvent(QString::number(totalFilesImported) + QStringLiteral(" file(s) imported."));
    if (iTunes91 && totalRecordsDamaged > 0)
        LogEvent(QString::number(totalRecordsDamaged) + QStringLiteral(" damaged record(s) skipped."));
    if (!filesNotImported.isEmpty())
        LogEvent(QString::number(filesNotImported.size()) + QStringLiteral(" recording(s) not imported."));
    LogEvent(QStringLiteral("Import complete"));
    tmpFolder = {};
    importFolder = {};
    CloseLog();
    currentBackupFolder = {};
    // Fills the bar whatever maximum the run last set.
    ProgressBar1.SetValue(ProgressBar1.Maximum());
    ProgressBar1.repaint();
    // Both backup forms count what they found: found = imported + previously imported + not imported.
    LogProgress(IndexSummary());
    CancelButton.SetCaption(QStringLiteral("OK"));
    // The status line has no room for more: recordings that may be missing are told at once.
    QStringList told;
    if (iTunes91 && totalRecordsDamaged > 0)
        told << QString::number(totalRecordsDamaged) +
                    QStringLiteral(" damaged record(s) of the iTunes backup index were skipped; the recordings they "
                                   "name, if any, were not imported. The other recordings were imported.");
    if (!filesNotImported.isEmpty()) told << NotImportedText();
    // One alert holds both notes, parted by a blank line, and comes last, when the window behind
    // it already shows its final state.
    if (!told.isEmpty()) platform::MessageDialog::SimpleAlert(told.join(QStringLiteral("\n\n")));
}
