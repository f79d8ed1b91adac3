// Message descriptions: inside a movie's user data ("\xA9ed1") for ".mov" messages, in a
// ".dat" side file beside any other message.

#include "recording/RecordingModule.h"

#include "core/GlobalModule.h"
#include "platform/FolderItem.h"
#include "platform/MovieFile.h"


namespace RecordingModule {

namespace {

const QByteArray DescriptionType("\xA9" "ed1");
constexpr qint64 kMaxDescriptionSideFile = 1024 * 1024;   // hundreds of typed pages

// The storage is the movie when the text between the first and second "." is "mov".
bool storedInMovie(const QString& name)
{
    const QStringList parts = name.split(QLatin1Char('.'));
    return parts.size() >= 2 && parts[1].compare(QLatin1String("mov"), Qt::CaseInsensitive) == 0;
}

QString sideFileName(const QString& name) { return name.section(QLatin1Char('.'), 0, 0) + QStringLiteral(".dat"); }

// Names come from the store; one that is not a plain file name of the folder is refused.
bool plainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
           name != QLatin1String("..") && !name.contains(QChar(0));
}

}  // namespace

void SaveMessageDesc(int channel, int message, const QString& desc)
{
    if (RefuseWhileLoading()) return;
    if (channel < 0 || channel > 11 || message < 0 || message > 201) return;
    const QString name = RecordingsArray(channel, message, 1);
    if (name.isEmpty() || !plainName(name)) return;

    if (!storedInMovie(name)) {
        const platform::FolderItem side = RecordingsFolder.Child(sideFileName(name));
        if (side.IsNil()) return;
        if (desc.isEmpty()) {
            if (side.Exists() && !platform::FolderItem(side).Delete()) return;
            StoreDescription(channel, message, desc);
            return;
        }
        // Written beside and renamed over, so a failed save keeps the earlier description.
        platform::FolderItem out = side;
        if (!out.ReplaceWith(desc.toUtf8()))
            GlobalModule::ZBMsg(108, QStringLiteral("Nil meta file") + QLatin1Char('\r') + out.LastErrorText());
        else
            StoreDescription(channel, message, desc);
        return;
    }

    const platform::FolderItem file = RecordingsFolder.Child(name);
    if (file.IsNil() || !file.Exists()) {
        GlobalModule::ZBMsg(108, QStringLiteral("File: ") + name);
        return;
    }
    auto movie = platform::MovieFile::Open(file.NativePath());
    if (!movie) {
        GlobalModule::ZBMsg(108, QStringLiteral("Setting QT File: ") + name);
        return;
    }
    if (!movie->SetUserDataText(DescriptionType, 1, desc, 1) || !movie->CommitChanges())
        GlobalModule::ZBMsg(108, QStringLiteral("QT File: ") + name + QLatin1Char('\r') + movie->LastError());
    else
        StoreDescription(channel, message, desc);
}

QString GetMessageDescription(const QString& name)
{
    if (!plainName(name)) return {};
    if (storedInMovie(name)) {
        const platform::FolderItem file = RecordingsFolder.Child(name);
        if (file.IsNil() || !file.Exists()) return {};
        auto movie = platform::MovieFile::Open(file.NativePath());
        if (!movie || movie->UserDataCount(DescriptionType) < 1) return {};
        // The first text entry, decoded by its language code (older items are Mac Roman).
        return movie->GetUserDataText(DescriptionType, 1);
    }
    const platform::FolderItem side = RecordingsFolder.Child(sideFileName(name));
    if (side.IsNil() || !side.Exists()) return {};
    // Longer than anyone writes into a description: taken as unreadable, never read whole.
    const std::optional<QByteArray> bytes = platform::FolderItem::ReadRegular(side.NativePath(), kMaxDescriptionSideFile);
    return bytes ? QString::fromUtf8(*bytes) : QString();
}

}  // namespace RecordingModule
