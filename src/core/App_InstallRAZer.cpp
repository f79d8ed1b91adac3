// Installing the reminder helper on the first run of this build: stop the helper that
// runs from its installed place, drop our autostart entry, move old copies aside and put
// the packaged copy in place. Nothing here is ever reported.

#include "core/App.h"

#include "platform/FolderItem.h"
#include "platform/Autostart.h"
#include "platform/NamedMutex.h"
#include "platform/Processes.h"
#include "platform/ProgramFiles.h"
#include "platform/RuntimeException.h"
#include "platform/SpecialFolder.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kHelperName = QStringLiteral("DORuz.uvu");
const QString kObsoleteLookUp = QStringLiteral("RAZer_Obsolete.app");
const QString kObsoleteRename = QStringLiteral("RAZer_obsolete.app");
const QString kAutostartEntry = QStringLiteral("DORuz.uvu.desktop");
const QString kHelperLock = QStringLiteral("razer");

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

        for (platform::FolderItem old : childrenNamed(support, kHelperName)) {
            old.MoveToTrash();
            if (old.LastErrorCode() != 0 || old.Exists()) old.Rename(kObsoleteRename);
        }

        platform::FolderItem(packaged).CopyFileTo(support);
    } catch (const platform::QuitSignal&) {
        throw;
    } catch (...) {
        // Silent by design: start-up goes on.
    }
}
