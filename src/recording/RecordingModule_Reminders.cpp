// Voice reminders: handing the current message to the reminder dialog, the queue entries,
// and making sure the reminder helper runs.

#include "recording/RecordingModule.h"

#include "core/GlobalModule.h"
#include "platform/NamedMutex.h"
#include "platform/ProgramFiles.h"
#include "platform/Shell.h"
#include "platform/Sound.h"
#include "platform/SpecialFolder.h"

namespace RecordingModule {

std::unique_ptr<platform::NamedMutex> appMutex;

namespace {
const QString kHelper = QStringLiteral("DORuz.uvu");
const QString kHelperLock = QStringLiteral("razer");
}  // namespace

void SendToReminder()
{
    if (RefuseWhileLoading()) return;
    if (ActiveRecordingFile.IsNil()) {
        platform::Sound::Project(QStringLiteral("Low")).Play();
        return;
    }
    if (Calls().ShowReminderWindow) Calls().ShowReminderWindow();
}

QString ReminderEntry(const QString& dueSeconds, const QString& repeat, const QString& fileName, const QString& title)
{
    return QStringList{dueSeconds, repeat, fileName, title}.join(QLatin1Char('|'));
}

QStringList ReminderFields(const QString& entry)
{
    // A title may hold "|": the first three fields are fixed, the rest is the title.
    QStringList parts = entry.split(QLatin1Char('|'));
    while (parts.size() < 4) parts << QString();
    const QString title = parts.mid(3).join(QLatin1Char('|'));
    return {parts[0], parts[1], parts[2], title};
}

void CheckRAZerRunning()
{
    try {
        // The helper holds its lock for as long as it runs; we only look, and let go at once.
        appMutex = std::make_unique<platform::NamedMutex>(kHelperLock);
        const bool free = appMutex->TryEnter();
        appMutex->Leave();
        appMutex.reset();
        if (!free) return;

        const platform::FolderItem support = platform::SpecialFolder::ApplicationSupport();
        platform::FolderItem installed = support.Child(kHelper);
        if (!installed.IsNil() && !installed.Exists()) {
            platform::FolderItem packaged(platform::ProgramFiles::Lib(kHelper));
            if (packaged.Exists()) packaged.CopyFileTo(installed);
        }

        installed = support.Child(kHelper);
        if (installed.IsNil()) {
            GlobalModule::ZBMsg(94, QStringLiteral("Nil"));
            return;
        }
        if (!installed.Exists()) {
            GlobalModule::ZBMsg(94, installed.NativePath());
            return;
        }
        platform::Shell::Launch(installed.NativePath(), {});
    } catch (const platform::RuntimeException& e) {
        appMutex.reset();
        GlobalModule::ZBMsg(96, e);
    }
}

}  // namespace RecordingModule
