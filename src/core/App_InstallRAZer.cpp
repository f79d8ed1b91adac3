// Installing the reminder helper on the first run of this build: stop the helper that
// runs from its installed place, drop our autostart entry, move old copies aside and put
// the packaged copy in place. Only a copy that cannot be put in place is reported.

#include "core/App.h"

#include "core/GlobalModule.h"
#include "platform/FolderItem.h"
#include "platform/Autostart.h"
#include "platform/NamedMutex.h"
#include "platform/Processes.h"
#include "platform/ProgramFiles.h"
#include "platform/RuntimeException.h"
#include "platform/SpecialFolder.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

namespace {

const QString kHelperName = QStringLiteral("DORuz.uvu");
const QString kObsoleteLookUp = QStringLiteral("RAZer_Obsolete.app");
const QString kObsoleteRename = QStringLiteral("RAZer_obsolete.app");
const QString kAutostartEntry = QStringLiteral("DORuz.uvu.desktop");
const QString kHelperLock = QStringLiteral("razer");
const QString kFreshName = QStringLiteral(".DORuz.uvu.new");

platform::FolderItem packagedHelper() { return platform::FolderItem(platform::ProgramFiles::Lib(kHelperName)); }

// Names compare without regard to case, as on the platform the helper's names come from;
// Linux may hold several that differ only in case, so every one is found.
QList<platform::FolderItem> childrenNamed(const platform::FolderItem& folder, const QString& name)
{
    QList<platform::FolderItem> found;
    for (const QString& n : folder.ChildNames())
        if (n.compare(name, Qt::CaseInsensitive) == 0) found << folder.Child(n);
    return found;
}

bool sameContent(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    if (!platform::FolderItem::OpenRegular(fa) || !platform::FolderItem::OpenRegular(fb) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd())
        if (fa.read(1 << 16) != fb.read(1 << 16)) return false;
    return true;
}

// The helper holds its lock with its PID in the lock file; it is ours only when that PID
// runs the installed copy.
void stopRunningHelper(const platform::FolderItem& installed)
{
    if (!platform::NamedMutex::IsHeldElsewhere(kHelperLock)) return;
    bool ok = false;
    const qint64 pid = platform::NamedMutex::Owner(kHelperLock).toLongLong(&ok);
    if (!ok || pid <= 0) return;
    platform::Processes::QuitProcess(pid, installed.NativePath(), 1000);
}

// The one thing this installation says: why the helper already in place was kept.
void notInstalled(const QString& why)
{
    GlobalModule::ZBMsg(QStringLiteral("Zembrolt Reminders Error"),
                        QStringLiteral("Unable to update the Zembrolt voice reminders service. The installed one stays in use."),
                        why);
}

}  // namespace

// The first run of this build: the installed helper is missing or is not the packaged one.
bool App::DetectFirstRun()
{
    const platform::FolderItem packaged = packagedHelper();
    if (!packaged.IsRegularFile()) return false;
    const platform::FolderItem installed = platform::SpecialFolder::ApplicationSupport().Child(kHelperName);
    // Once found the same, the installed copy takes the packaged one's time: later starts
    // know it by size and time instead of reading both copies (megabytes) each time.
    const QFileInfo a(installed.NativePath()), b(packaged.NativePath());
    if (a.isFile() && a.size() == b.size() && a.lastModified() == b.lastModified()) return false;
    if (!sameContent(installed.NativePath(), packaged.NativePath())) return true;
    QFile f(installed.NativePath());
    if (f.open(QIODevice::ReadOnly)) f.setFileTime(b.lastModified(), QFileDevice::FileModificationTime);
    return false;
}

void App::InstallRAZer()
{
    try {
        platform::FolderItem support = platform::SpecialFolder::ApplicationSupport();
        const platform::FolderItem installed = support.Child(kHelperName);

        stopRunningHelper(installed);
        platform::Autostart::RemoveEntry(kAutostartEntry);

        const platform::FolderItem packaged = packagedHelper();
        if (!packaged.Exists()) return;

        for (platform::FolderItem old : childrenNamed(support, kObsoleteLookUp)) old.MoveToTrash();

        // The new copy is made whole beside the old one before the old one goes: when it
        // cannot be made (a full disk), the helper that works stays in place.
        platform::FolderItem fresh = support.Child(kFreshName);
        if (fresh.IsRegularFile()) fresh.Delete();   // left by an installation cut short
        platform::FolderItem source(packaged);
        if (!source.CopyFileTo(fresh)) {
            notInstalled(source.LastErrorText());
            return;
        }

        platform::FolderItem renamed;
        for (platform::FolderItem old : childrenNamed(support, kHelperName)) {
            old.MoveToTrash();
            if ((old.LastErrorCode() != 0 || old.Exists()) && old.Rename(kObsoleteRename) && renamed.IsNil()) renamed = old;
        }
        // Over whatever copy could not be moved aside.
        if (::rename(QFile::encodeName(fresh.NativePath()).constData(), QFile::encodeName(installed.NativePath()).constData()) != 0) {
            const int error = errno;
            fresh.Delete();
            if (!renamed.IsNil() && !installed.Exists()) renamed.Rename(kHelperName);
            notInstalled(platform::FolderItem::ErrorText(error));
        }
    } catch (const platform::QuitSignal&) {
        throw;
    } catch (...) {
        // Silent by design: start-up goes on.
    }
}
