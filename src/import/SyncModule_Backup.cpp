// Finding the newest device backup and checking that it finished.

#include "import/SyncModule.h"

#include "core/App.h"
#include "platform/Application.h"
#include "platform/MessageDialog.h"
#include "platform/PropertyList.h"
#include "platform/SpecialFolder.h"

#include <QLocale>

namespace SyncModule {

namespace {
// Picks the most recently modified folder under MobileSync/Backup, keeps it in the shared
// currentBackupFolder, then reads that folder's Status.plist to decide whether the import may go
// on. FindiPhoneBackup has to succeed before CheckiPhoneBackupStatus is called, because the check
// works on the folder it chose. The check also needs tmpFolder, which InitSync sets, to hold the
// XML form of a binary status file. Both tell the user before they return false, so a caller need
// not alert again.
void alert(const char* text) { platform::MessageDialog::SimpleAlert(QString::fromUtf8(text)); }

// Shown both when Status.plist itself cannot be read and when its converted copy cannot.
constexpr const char* kStatusUnreadable =
    "Unable to read the iTunes Sync status file. Please ensure that an iTunes Sync/Backup has completed "
    "successfully before importing.";
constexpr const char* kSyncIncomplete =
    "The iTunes Sync is either in progress or incomplete. Please ensure that an iTunes Sync/Backup has completed "
    "successfully before importing.";
}  // namespace

// Only builds the path; FindiPhoneBackup tests whether a folder is really there.
platform::FolderItem BackupRoot()
{
    return platform::SpecialFolder::ApplicationSupport().Child(QStringLiteral("MobileSync")).Child(QStringLiteral("Backup"));
}

bool FindiPhoneBackup()
{
    LogEvent(QStringLiteral("sync module 1.3.2.93"));
    LogEvent(QStringLiteral("app version ") + App::ShortVersion());
    LogProgress(QStringLiteral("Preparing import"));
    // Cleared before the first early return, so that a folder chosen by an earlier run neither
    // outlives a failed search nor competes in the comparison below.
    currentBackupFolder = {};

    const platform::FolderItem root = BackupRoot();
    if (root.IsNil() || !root.Directory()) {
        LogEvent(QStringLiteral("iTunes backup folder not found"));
        alert("A mobile device has not been Synced/Backed Up with iTunes.  Back Up your mobile device with iTunes "
              "before importing Zembrolt iP recordings.");
        return false;
    }
    LogEvent(QStringLiteral("iTunes 'Backup' folder found"));
    const QLocale locale = QLocale::system();
    for (const QString& name : root.ChildNames()) {
        const platform::FolderItem item = root.Child(name);
        if (item.Directory()) {
            // Dates are compared in whole seconds: folders modified at 12:00:05.2 and 12:00:05.9
            // count as equally old, and the one ChildNames lists first stays chosen.
            const QDateTime modified = item.ModificationDate();
            LogEvent(name + QStringLiteral(" found"));
            LogEvent(QStringLiteral("- modification date is ") + locale.toString(modified.date(), QLocale::ShortFormat) +
                     QStringLiteral("  ") + locale.toString(modified.time(), QLocale::ShortFormat));
            // A later folder wins only when strictly newer.
            if (currentBackupFolder.IsNil() ||
                currentBackupFolder.ModificationDate().toSecsSinceEpoch() < modified.toSecsSinceEpoch())
                currentBackupFolder = item;
        }
        platform::Application::YieldToBackgroundTask();
    }
    // Still nil here when the root exists but none of its children is a folder.
    if (!currentBackupFolder.IsNil() && currentBackupFolder.Directory()) {
        LogEvent(QStringLiteral("Found current backup folder"));
        LogEvent(QStringLiteral("Current backup folder is ") + currentBackupFolder.Name());
        return true;
    }
    LogEvent(QStringLiteral("Current backup folder not found"));
    alert("Unable to locate the mobile device (iPhone, iPad or iPod Touch) iTunes Sync/backup data.");
    return false;
}

// Searches the status file's text for markers instead of parsing it. A binary file is converted
// first; a text file must hold "Backup Success" and then "True".
bool CheckiPhoneBackupStatus()
{
    LogProgress(QStringLiteral("Determining iTunes Sync/Backup status"));
    const platform::FolderItem status = currentBackupFolder.Child(QStringLiteral("Status.plist"));
    if (status.IsNil() || !status.Exists()) {
        LogEvent(QStringLiteral("Backup status file not found - stopping"));
        alert("Unable to determine the iTunes Sync status. Please ensure that an iTunes Sync/Backup has completed "
              "successfully before importing.");
        return false;
    }
    LogEvent(QStringLiteral("Backup status file found."));
    // Gives nothing for a file that is not regular, is larger than 64 MiB or comes back shorter
    // than its size.
    const auto text = ReadWholeFile(status);
    if (!text) {
        alert(kStatusUnreadable);
        return false;
    }

    if (ContainsNoCase(*text, "bplist")) {
        const platform::FolderItem converted = tmpFolder.Child(QStringLiteral("Status.plist"));
        // A failed conversion does not end the check: control falls through to the text search
        // below, which runs on the original bytes. After a successful one, a readable result is
        // enough for true, and its XML goes to the log.
        if (!converted.IsNil() && ConvertBPListToXMLPlist(status, converted)) {
            const auto xml = ReadWholeFile(converted);
            if (!xml) {
                alert(kStatusUnreadable);
                return false;
            }
            LogEvent(TextFromBytes(*xml));
            LogEvent(QStringLiteral("New Status.plist - Backup Success assumed"));
            return true;
        }
    }

    if (!ContainsNoCase(*text, "Backup Success")) {
        LogEvent(QStringLiteral("Backup Success status not found"));
        LogEvent(TextFromBytes(*text));
        alert("The iPhone iTunes Sync status can not be determined. Please ensure that an iTunes Sync has completed "
              "successfully before importing.");
        return false;
    }
    LogEvent(QStringLiteral("Backup Success status found"));
    // The order matters: "True" is looked for first and in the whole text, so "False" is
    // considered only when "True" is absent.
    if (ContainsNoCase(*text, "True")) {
        LogEvent(QStringLiteral("Backup Success is True"));
        return true;
    }
    // Both branches end in the same alert and in false; they differ only in the log, which gets
    // the whole text when neither word is found.
    if (ContainsNoCase(*text, "False")) {
        LogEvent(QStringLiteral("Backup Success status is False"));
    } else {
        LogEvent(QStringLiteral("Backup Success status is unknown"));
        LogEvent(TextFromBytes(*text));
    }
    alert(kSyncIncomplete);
    return false;
}

// Failure of the converter is only logged here, since the callers treat it differently: the status
// check goes on with the unconverted text, while the manifest conversion alerts and stops.
bool ConvertBPListToXMLPlist(const platform::FolderItem& source, const platform::FolderItem& destination)
{
    if (source.IsNil() || destination.IsNil()) {
        alert("ouch - binary conversion failed");
        return false;
    }
    // The returned text is the converter's complaint, so an empty one means success.
    const QString result = platform::PropertyList::ConvertBinaryToXml(source.NativePath(), destination.NativePath());
    LogEvent(QStringLiteral("+plutil executed. Result was '") + result + QStringLiteral("'"));
    LogEvent(result.isEmpty() ? QStringLiteral("+plutil successful") : QStringLiteral("+plutil failed"));
    return result.isEmpty();
}

}  // namespace SyncModule
