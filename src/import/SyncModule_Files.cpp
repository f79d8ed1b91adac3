// The import's file handling: backup files are read only when they are regular files, and
// a recording reaches the recordings folder whole or not at all.

#include "import/SyncModule.h"

#include "platform/AudioDecoder.h"
#include "platform/MessageDialog.h"
#include "platform/MovieFile.h"

#include "recording/RecordingModule.h"

#include <QDateTime>
#include <QFile>
#include <QTimeZone>

#include <cerrno>

namespace SyncModule {

namespace {
// Longer names than the file system keeps cannot be formed.
constexpr qsizetype kNameMax = 255;
// Property lists and status files are small; anything larger is not one.
constexpr qint64 kWholeFileLimit = 64 * 1024 * 1024;
constexpr qint64 kChunk = 64 * 1024;
// Names of its own tried for one recording before it is told as not imported.
constexpr int kOwnNameTries = 100;
// Imported recordings are channel 11's messages.
constexpr int kImportChannel = 11;

}  // namespace

QString ImportNameProblem(const QString& name)
{
    if (name.toUtf8().size() > kNameMax) return QStringLiteral("its name is longer than the file system allows");
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..") || name.contains(QLatin1Char('/')) ||
        name.contains(QChar(0)))
        return QStringLiteral("its name cannot be a file name");
    // Counted as imported, it would be in no channel.
    if (!RecordingModule::StaysMessageOf(name, kImportChannel)) return QStringLiteral("its name cannot be a message's name");
    return {};
}

platform::FolderItem ImportTarget(const QString& name)
{
    if (importFolder.IsNil() || !ImportNameProblem(name).isEmpty()) return {};
    return importFolder.Child(name);
}

QString RecordingProblem(const QString& path)
{
    QString error;
    const auto movie = platform::MovieFile::Open(path, &error);
    if (movie && movie->HasSoundTrack()) return {};
    if (movie) error = QStringLiteral("it holds no sound");
    return error.isEmpty() ? QStringLiteral("not a recording") : QStringLiteral("not a recording (") + error + QLatin1Char(')');
}

QString BackupFileProblem(const platform::FolderItem& file)
{
    if (file.IsNil() || !file.Exists()) return QStringLiteral("its file is missing from the backup");
    if (file.IsAlias()) return QStringLiteral("its file in the backup is a link");
    if (file.Directory()) return QStringLiteral("its file in the backup is a folder");
    if (!file.IsRegularFile()) return QStringLiteral("its file in the backup is not a regular file");
    return {};
}

bool ImportRefusedWithoutDecoder()
{
    const QString missing = platform::AudioDecoder::Missing();
    if (missing.isEmpty()) return false;
    LogEvent(missing + QStringLiteral(" - stopping"));
    platform::MessageDialog::SimpleAlert(QStringLiteral("Zembrolt iP recordings import cannot continue: the recordings "
                                                        "cannot be checked without the sound library.\n\n") +
                                         missing);
    return true;
}

QString NameOfItsOwn(const QString& name, int n)
{
    const QString stamp = name.mid(3, 14);
    bool digits = stamp.size() == 14;
    for (const QChar c : stamp) digits = digits && c.isDigit() && c.unicode() < 0x80;
    // The stamp's own calendar arithmetic, with no daylight-saving hour to skip or repeat.
    const QDateTime at(QDate::fromString(stamp.left(8), QStringLiteral("yyyyMMdd")),
                       QTime::fromString(stamp.mid(8), QStringLiteral("HHmmss")), QTimeZone::utc());
    if (digits && at.isValid())
        return name.left(3) + at.addSecs(n).toString(QStringLiteral("yyyyMMddHHmmss")) + name.mid(17);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const qsizetype cut = dot > 3 ? dot : name.size();
    return name.left(cut) + QLatin1Char(' ') + QString::number(n + 1) + name.mid(cut);
}

Placement PlaceRecording(const QString& name, const std::function<bool(const platform::FolderItem&)>& sameRecording)
{
    const platform::FolderItem own = ImportTarget(name);
    // A name that cannot be formed counts as imported before, as it always has.
    if (own.IsNil()) return {own, true};
    // A name holds this recording only when it holds its bytes: another recording of that
    // name (another app's, or one whose content was missing before) takes the next second's.
    // Every name is looked at: one a user deleted must not bring the recording in twice.
    platform::FolderItem free;
    for (int n = 0; n <= kOwnNameTries; ++n) {
        const platform::FolderItem t = n == 0 ? own : ImportTarget(NameOfItsOwn(name, n));
        if (t.IsNil()) break;
        if (!t.Exists()) {
            if (free.IsNil() && !namesTakenThisRun.contains(t.Name())) free = t;
            continue;
        }
        if (sameRecording(t)) return {t, true};
    }
    return {free, false};
}

bool SameBytes(QIODevice& source, qint64 from, qint64 length, const platform::FolderItem& file)
{
    const auto other = OpenBackupFile(file);
    if (!other || other->size() != length || !source.seek(from)) return false;
    for (qint64 left = length; left > 0;) {
        const QByteArray a = source.read(std::min(left, kChunk));
        if (a.isEmpty() || other->read(a.size()) != a) return false;
        left -= a.size();
    }
    return true;
}

std::unique_ptr<QIODevice> OpenBackupFile(const platform::FolderItem& file)
{
    // A link could lead out of the backup, a device or pipe block the run for good.
    if (!file.IsRegularFile()) return nullptr;
    auto f = std::make_unique<QFile>(file.NativePath());
    if (!f->open(QIODevice::ReadOnly) || f->isSequential()) return nullptr;
    return f;
}

std::optional<QByteArray> ReadWholeFile(const platform::FolderItem& file)
{
    const auto f = OpenBackupFile(file);
    if (!f || f->size() > kWholeFileLimit) return std::nullopt;
    QByteArray bytes = f->readAll();
    if (bytes.size() != f->size()) return std::nullopt;
    return bytes;
}

int CopyToNewFile(QIODevice& source, qint64 length, const platform::FolderItem& target, QString* notRecording)
{
    if (target.IsNil()) return EINVAL;
    if (target.Exists()) return EEXIST;
    // Written under a name that no loader takes and put in place only once it is on the
    // disk: a copy that fails half-way, or a power cut before its bytes were written, leaves
    // no partial message behind under the name, and the next import copies it again.
    platform::PartFile part(target.NativePath());
    for (qint64 left = length; left > 0 && part.Error() == 0;) {
        const QByteArray chunk = source.read(std::min(left, kChunk));
        if (chunk.isEmpty()) {
            part.Fail(EIO);
            break;
        }
        part.Write(chunk.constData(), chunk.size());
        left -= chunk.size();
    }
    if (part.Error() == 0 && notRecording) {
        *notRecording = RecordingProblem(part.Path());
        if (!notRecording->isEmpty()) part.Fail(kNotARecording);
    }
    const int error = part.Commit(platform::PartFile::Placing::NewName);
    NoteWriteError(error);
    return error;
}

}  // namespace SyncModule
