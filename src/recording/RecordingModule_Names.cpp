// Message file names: reading channel and title from a name, the name of a new recording,
// the title validator and the two retitle operations.

#include "recording/RecordingModule.h"

#include "platform/MovieFile.h"

#include "core/GlobalModule.h"
#include "platform/Date.h"
#include "platform/Sound.h"
#include "platform/Windows.h"
#include "recorder/window/ZBWindow.h"

#include <QDateTime>
#include <QSet>

#include <cerrno>

namespace RecordingModule {

namespace {

const QString kCR = QStringLiteral("\r");

// The name without its last "." and extension.
QString baseOf(const QString& name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString extensionOf(const QString& name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

// The part before the first ".", which is also what a description side file is named after.
QString firstBaseOf(const QString& name)
{
    const int dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

// The text between the first and second "_" of a text.
QString secondField(const QString& text)
{
    const int first = text.indexOf(QLatin1Char('_'));
    if (first < 0) return {};
    const int second = text.indexOf(QLatin1Char('_'), first + 1);
    return text.mid(first + 1, second < 0 ? -1 : second - first - 1);
}

// The renaming rule: channel and stamp kept, the title put in.
QString retitledName(const QString& name, const QString& title)
{
    const QString base = firstBaseOf(name);
    const QString head = base.contains(QLatin1Char('_')) ? name.left(name.indexOf(QLatin1Char('_'))) : base.left(17);
    return head + QLatin1Char('_') + title + QLatin1Char('.') + extensionOf(name);
}

// A name gives its title back: the check after every rename.
bool givesTitleBack(const QString& name, const QString& title) { return secondField(firstBaseOf(name)) == title; }

// A message kept in a movie carries its description inside; any other has a ".dat" beside it.
bool keepsDescriptionInMovie(const QString& name)
{
    const int first = name.indexOf(QLatin1Char('.'));
    if (first < 0) return false;
    const int second = name.indexOf(QLatin1Char('.'), first + 1);
    return name.mid(first + 1, second < 0 ? -1 : second - first - 1).compare(QLatin1String("mov"), Qt::CaseInsensitive) == 0;
}

// Takes the description side file along to the message's new name. Returns the error code
// of a rename that failed, else 0.
int renameSideFile(const QString& oldName, const QString& newName)
{
    if (keepsDescriptionInMovie(oldName)) return 0;
    const QString oldBase = firstBaseOf(oldName), newBase = firstBaseOf(newName);
    if (oldBase == newBase) return 0;
    platform::FolderItem side = RecordingsFolder.Child(oldBase + QStringLiteral(".dat"));
    if (side.IsNil() || !side.Exists()) return 0;
    side.Rename(newBase + QStringLiteral(".dat"));
    return side.LastErrorCode();
}

// The cause in words after the code: a rename refused by the system says why.
QString errorText(int code) { return GlobalModule::ErrorCodeText(code); }

// Renames a message file by the renaming rule and takes its side file along. On failure
// the file is back under its old name where that is possible, and the code is returned.
struct Retitle {
    int error = 0;
    bool verified = false;
    bool sideFileFailed = false;   // the message was renamed back (or, failing that, kept its new name)
};
Retitle retitleFile(platform::FolderItem& file, const QString& title)
{
    Retitle r;
    const QString oldName = file.Name();
    const QString newName = retitledName(oldName, title);
    if (newName != oldName) {
        file.Rename(newName);
        r.error = file.LastErrorCode();
    }
    r.verified = givesTitleBack(file.Name(), title);
    if (r.error != 0 || !r.verified) return r;
    if (const int sideError = renameSideFile(oldName, file.Name())) {
        // A description must never be left under a name no message has.
        r.sideFileFailed = true;
        r.error = sideError;
        if (file.Rename(oldName)) r.verified = false;
    }
    return r;
}

}  // namespace

int ChannelOf(const QString& name)
{
    const QString head = baseOf(name).left(3);
    int value = 0;
    for (const QChar c : head) {
        if (!c.isDigit() || c.unicode() > 0x7f) break;
        value = value * 10 + c.digitValue();
    }
    return value;
}

QString TitleOf(const QString& name) { return secondField(baseOf(name)); }

bool IsChannelFileName(const QString& name)
{
    return !name.isEmpty() && name[0].unicode() < 0x80 && name[0].isDigit();
}

bool IsMessageName(const QString& name)
{
    const QString ext = extensionOf(name);
    if (!name.contains(QLatin1Char('.'))) return false;
    for (const char* known : {"mov", "wav", "caf"})
        if (ext.compare(QLatin1String(known), Qt::CaseInsensitive) == 0) return true;
    // The mobile edition records m4a as well: imported ones are channel 11's messages.
    return ext.compare(QLatin1String("m4a"), Qt::CaseInsensitive) == 0 && ChannelOf(name) == 11;
}

bool StaysMessageOf(const QString& name, int channel)
{
    // "#res" marks leftover work files, which the loader clears away.
    return IsMessageName(name) && ChannelOf(name) == channel && !name.contains(QLatin1String("#res"), Qt::CaseInsensitive);
}

bool IsValidTitle(const QString& title)
{
    for (const QChar c : title) {
        switch (c.unicode()) {
        case ':': case '.': case '_': case '/': case '\t': return false;
        default: break;
        }
        if (c.unicode() < 0x20 || c.category() == QChar::Other_Control) return false;
    }
    // "#res" marks leftover work files, which the loader clears away.
    if (title.contains(QLatin1String("#res"), Qt::CaseInsensitive)) return false;
    return title.toUtf8().size() <= MaxTitleBytes;
}

QString DTFileName() { return DTFileName(QStringLiteral("%1").arg(GlobalModule::Channel, 3, 10, QLatin1Char('0'))); }

QString DTFileName(const QString& prefix)
{
    const QDateTime now = platform::Clock::Now();
    QSet<QString> taken;
    if (!RecordingsFolder.IsNil())
        for (const QString& n : RecordingsFolder.ChildNames()) taken.insert(n.left(17).toLower());
    // Two recordings in one second would share a name: the stamp moves on to a free second.
    for (qint64 s = 0;; ++s) {
        const QString head = prefix + now.addSecs(s).toString(QStringLiteral("yyyyMMddHHmmss"));
        if (!taken.contains(head.left(17).toLower())) return head + QStringLiteral("_.mov");
    }
}

void SetMessageTitle(const QString& title)
{
    if (RefuseWhileLoading()) return;
    if (ActiveRecordingFile.IsNil()) {
        platform::Sound::Project(QStringLiteral("Low")).Play();
        return;
    }
    if (!IsValidTitle(title)) {
        GlobalModule::ZBMsg(90, errorText(EINVAL));
        return;
    }
    CommitPendingVolume();
    ReleaseCurrentMovie();
    if (Calls().ReleasePlayerMovie) Calls().ReleasePlayerMovie();

    platform::FolderItem file = ActiveRecordingFile;
    const Retitle r = retitleFile(file, title);
    if (r.sideFileFailed || !r.verified) GlobalModule::ZBMsg(90, errorText(r.error));
    if (!r.verified) return;
    const int ch = GlobalModule::Channel;
    RecordingsArray(ch, RecordingNumber, 1) = file.Name();
    RecordingsArray(ch, RecordingNumber, 2) = title;
    ActivateRecording();
    platform::Implicit<ZBWindow>().UpdateCounters();
    GlobalModule::BuildMessageMenus(ch);
}

void SaveMessageTitle(int channel, int message, const QString& title)
{
    if (RefuseWhileLoading()) return;
    const QString name = RecordingsArray(channel, message, 1);
    if (name.isEmpty()) {
        GlobalModule::ZBMsg(90, name);
        return;
    }
    const auto failed = [&](int code) {
        GlobalModule::ZBMsg(QStringLiteral("Error"),
                            QStringLiteral("Unable to update the message title.  ") + kCR + kCR + QStringLiteral("File: ") + name,
                            errorText(code));
    };
    if (!IsValidTitle(title)) {
        failed(EINVAL);
        return;
    }
    platform::FolderItem file = RecordingsFolder.Child(name);
    if (file.IsNil()) {
        GlobalModule::ZBMsg(90, name + QStringLiteral("is nil"));
        return;
    }
    const Retitle r = retitleFile(file, title);
    if (r.sideFileFailed) GlobalModule::ZBMsg(90, errorText(r.error));
    else if (!r.verified) failed(r.error);
    if (!r.verified) return;
    RecordingsArray(channel, message, 1) = file.Name();
    RecordingsArray(channel, message, 2) = title;
    // A path does not follow a rename: the current message's reference is brought up to
    // date, or playing, sending or retitling it would look for the old name.
    if (channel == GlobalModule::Channel && message == RecordingNumber &&
        ActiveRecordingFile == RecordingsFolder.Child(name)) {
        ActiveRecordingFile = file;
        // The open movie, too: a later save would look for the old name. One still to be
        // opened opens under the new name.
        if (ActiveRecording) ActiveRecording->FollowRename(file.NativePath());
    }
    if (Calls().PlayerMovieRenamed) Calls().PlayerMovieRenamed(RecordingsFolder.Child(name).NativePath(), file.NativePath());
    platform::Implicit<ZBWindow>().UpdateCounters();
    GlobalModule::BuildMessageMenus(channel);
}

QDateTime MessageDate(const QString& fileName)
{
    if (!RecordingsFolder.IsNil()) {
        const QDateTime born = RecordingsFolder.Child(fileName).CreationDate();
        if (born.isValid()) return born;
    }
    return QDateTime::fromString(fileName.mid(3, 14), QStringLiteral("yyyyMMddHHmmss"));
}

}  // namespace RecordingModule
