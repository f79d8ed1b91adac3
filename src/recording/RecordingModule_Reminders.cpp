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
    QStringList fields = entry.split(QLatin1Char('|'));
    while (fields.size() < 4) fields << QString();
    if (fields.size() == 4) return fields;
    // A title may hold "|", and with it the file name: the name ends at its extension.
    const QString rest = fields.mid(2).join(QLatin1Char('|'));
    int end = rest.indexOf(QLatin1Char('|'));
    for (int bar = end; bar >= 0; bar = rest.indexOf(QLatin1Char('|'), bar + 1))
        if (IsMessageName(rest.left(bar))) {
            end = bar;
            break;
        }
    return {fields[0], fields[1], rest.left(end), rest.mid(end + 1)};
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
        // Why a missing helper could not be copied into place (a full disk), for the message.
        QString why;
        if (!installed.IsNil() && !installed.Exists()) {
            platform::FolderItem packaged(platform::ProgramFiles::Lib(kHelper));
            if (packaged.Exists() && !packaged.CopyFileTo(installed)) why = packaged.LastErrorText();
        }

        installed = support.Child(kHelper);
        if (installed.IsNil()) {
            GlobalModule::ZBMsg(94, QStringLiteral("Nil"));
            return;
        }
        if (!installed.Exists()) {
            GlobalModule::ZBMsg(94, why.isEmpty() ? installed.NativePath() : installed.NativePath() + QLatin1Char('\r') + why);
            return;
        }
        platform::Shell::Launch(installed.NativePath(), {});
    } catch (const platform::RuntimeException& e) {
        appMutex.reset();
        GlobalModule::ZBMsg(96, e);
    }
}

}  // namespace RecordingModule
