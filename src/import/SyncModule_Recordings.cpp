// The import from an older backup: for every backup file name of the mobile editions, its
// ".mdbackup" property list (the recording cut out of its data object) or its ".mddata"
// and ".mdinfo" pair (the recording copied whole).

#include "import/SyncModule.h"

#include "platform/Application.h"
#include "platform/MessageDialog.h"

#include <QIODevice>
#include <QThread>

namespace SyncModule {

namespace {

// A name from the manifest is used as one component of the backup folder only.
bool formsBackupName(const QString& name)
{
    return name != QStringLiteral(".") && name != QStringLiteral("..") && !name.contains(QLatin1Char('/')) &&
           !name.contains(QChar(0));
}

bool presentOrSkip(const platform::FolderItem& file)
{
    if (file.IsNil() || !file.Exists()) {
        LogEvent(file.Name() + QStringLiteral(" nil or doesn't exist - skipping"));
        return false;
    }
    LogEvent(QStringLiteral("Found ") + file.Name() + QStringLiteral(" in current iTunes backup folder"));
    return true;
}

// A listed entry whose file cannot be read may hold a recording: it is found, and told by
// the name of that file.
void unreadableEntry(const QString& n, const platform::FolderItem& file, QString reason = {})
{
    // The empty entry that leads a group of names lists no file.
    if (n.isEmpty()) return;
    if (reason.isEmpty()) reason = BackupFileProblem(file);
    if (reason.isEmpty()) reason = QStringLiteral("its file in the backup cannot be read");
    ++totalRecordingFiles;
    NotImported(file.IsNil() ? n : file.Name(), reason);
}

// The recording inside a ".mdbackup": its first data object's content. True when written.
bool writeDataObject(QIODevice& in, const platform::FolderItem& target)
{
    LogEvent(QStringLiteral("Getting audio 'data' from binary file"));
    GetBinaryOffsets(in);
    const DataObjectScan scan = FindDataObject(in, Offsets, &platform::Application::YieldToBackgroundTask);
    for (const auto& entry : scan.scanned) LogEvent(QString::number(entry.position) + QLatin1Char(',') + HexByte(entry.marker));
    if (scan.outside)
        LogEvent(QStringLiteral("object at %1 lies past the end of the file").arg(scan.outsidePosition));
    if (!scan.found) {
        LogEvent(QStringLiteral("'data' object not found"));
        NotImported(target.Name(), QStringLiteral("its backup file holds no sound data"));
        return false;
    }
    LogEvent(QStringLiteral("data found"));
    const DataObjectContent content = ReadDataObjectContent(in, scan.scanned.back().position);
    // A short data object keeps its length in its own marker.
    LogEvent(HexByte(content.lengthMarker.value_or(scan.scanned.back().marker)));
    if (content.status == DataObjectContent::Status::LengthUnreadable) {
        LogEvent(QStringLiteral("'data' length cannot be read - skipping"));
        NotImported(target.Name(), QStringLiteral("the length of its sound data in the backup file cannot be read"));
        return false;
    }
    LogEvent(QString::number(content.length));
    LogEvent(QStringLiteral("current bINF pointer is ") + QString::number(content.contentPosition));
    if (content.status == DataObjectContent::Status::RunsPastEnd) {
        LogEvent(QStringLiteral("'data' runs past the end of the file - skipping"));
        NotImported(target.Name(), QStringLiteral("its sound data runs past the end of its backup file"));
        return false;
    }
    // The content can only be judged once it is out of the property list: it is checked
    // under the copy's temporary name.
    QString notRecording;
    const int error =
        in.seek(content.contentPosition) ? CopyToNewFile(in, qint64(content.length), target, &notRecording) : EIO;
    if (error == kNotARecording) {
        NotImported(target.Name(), notRecording);
        return false;
    }
    if (error != 0) {
        NotCopied(target.Name(), error, QStringLiteral("saving"), QStringLiteral("audio data"));
        return false;
    }
    return true;
}

// The recording a ".mdbackup" holds is its first data object's content: it is the same
// recording as the file when their bytes are.
bool sameDataObject(QIODevice& in, const platform::FolderItem& file)
{
    const OffsetTable table = ReadOffsetTable(in);
    const DataObjectScan scan = FindDataObject(in, table.offsets);
    if (!scan.found) return false;
    const DataObjectContent content = ReadDataObjectContent(in, scan.scanned.back().position);
    return content.status == DataObjectContent::Status::Ok &&
           SameBytes(in, content.contentPosition, qint64(content.length), file);
}

bool copyDataFile(const platform::FolderItem& data, const platform::FolderItem& target)
{
    if (const QString problem = BackupFileProblem(data); !problem.isEmpty()) {
        NotImported(target.Name(), problem);
        return false;
    }
    if (const QString problem = RecordingProblem(data.NativePath()); !problem.isEmpty()) {
        NotImported(target.Name(), problem);
        return false;
    }
    int error = EIO;
    if (const auto in = OpenBackupFile(data)) error = CopyToNewFile(*in, in->size(), target);
    if (error != 0) {
        NotCopied(target.Name(), error, QStringLiteral("copying"), QStringLiteral("audio file"));
        return false;
    }
    return true;
}

void importName(const QString& n)
{
    LogEvent(QStringLiteral("Finding ") + n + QStringLiteral(".mdbackup or .mddata"));
    if (!formsBackupName(n)) {
        LogEvent(n + QStringLiteral(".mdbackup") + QStringLiteral(" is nil - skipping"));
        return unreadableEntry(n, {}, QStringLiteral("its name cannot be a file name in the backup"));
    }
    platform::FolderItem f = currentBackupFolder.Child(n + QStringLiteral(".mdbackup"));
    platform::FolderItem info;
    if (f.Directory()) {
        LogEvent(f.Name() + QStringLiteral(" is a directory - skipping"));
        return unreadableEntry(n, f);
    }
    const bool mdbackup = f.Exists();
    if (mdbackup) {
        LogEvent(QStringLiteral("Found ") + f.Name() + QStringLiteral(" in current iTunes backup folder"));
    } else {
        f = currentBackupFolder.Child(n + QStringLiteral(".mddata"));
        info = currentBackupFolder.Child(n + QStringLiteral(".mdinfo"));
        if (!presentOrSkip(f)) {
            // Its description still tells whether it was a recording.
            const auto described = OpenBackupFile(info);
            if (!described) return unreadableEntry(n, f);
            const QByteArray phoneName = PhoneName(TestWindow(*described));
            if (phoneName.isEmpty()) return;
            ++totalRecordingFiles;
            return NotImported(ImportNameFromPhone(phoneName), BackupFileProblem(f));
        }
        if (!presentOrSkip(info)) return unreadableEntry(n, info);
    }

    const auto in = OpenBackupFile(mdbackup ? f : info);
    if (!in) {
        LogEvent(QStringLiteral("Bad binary file - skipping"));
        return unreadableEntry(n, mdbackup ? f : info);
    }
    const QByteArray phoneName = PhoneName(TestWindow(*in));
    if (phoneName.isEmpty()) {
        LogEvent(QStringLiteral("--- ") + f.Name() + QStringLiteral(" (") +
                 QStringLiteral(") does not appear to be a recording file and will not be imported - skipped"));
        return;
    }
    LogEvent(QStringLiteral("*** ") + NameFromBytes(phoneName) +
             QStringLiteral(" appears to be a recording file. Checking if already imported."));
    ++totalRecordingFiles;
    const QString name = ImportNameFromPhone(phoneName);
    // Never counted as imported before: no file of that name can be there.
    if (const QString problem = ImportNameProblem(name); !problem.isEmpty()) return NotImported(name, problem);
    const Placement place = PlaceRecording(name, [&](const platform::FolderItem& candidate) {
        if (mdbackup) return sameDataObject(*in, candidate);
        const auto data = OpenBackupFile(f);
        return data && SameBytes(*data, 0, data->size(), candidate);
    });
    if (place.previouslyImported) {
        ++totalFilesSkipped;
        if (!place.target.IsNil()) namesTakenThisRun.insert(place.target.Name());
        LogEvent((place.target.IsNil() ? name : place.target.Name()) + QStringLiteral(" already imported or nil - skipping"));
        return;
    }
    if (place.target.IsNil()) return NotImported(name, QStringLiteral("no name of its own is free in the recordings folder"));
    const platform::FolderItem& target = place.target;
    if (target.Name() != name)
        LogEvent(name + QStringLiteral(" is another recording's name - importing it as ") + target.Name());
    LogProgress(QStringLiteral("Importing ") + ProgressTitle(target.Name()));
    if (!(mdbackup ? writeDataObject(*in, target) : copyDataFile(f, target))) return;
    namesTakenThisRun.insert(target.Name());
    ++totalFilesImported;
    LogEvent(f.Name() + QStringLiteral(" 'data' or file copied to ") + target.Name());
}

}  // namespace

bool ImportZBRecordings()
{
    const qsizetype last = zbFileNames.size() - 1;
    if (last == 0) {
        platform::MessageDialog::SimpleAlert(
            QStringLiteral("No Zembrolt or ZembroltPro recordings were found in the iTunes Mobile Device Backup.  See "
                           "Zembrolt Sync Help for more information."));
        return false;
    }
    LogEvent(QStringLiteral("-------------------"));
    LogEvent(QStringLiteral("Beginning search of zb audio files and extraction of audio file 'data'"));
    LogEvent(importFolder.NativePath());
    LogProgress(QStringLiteral("Beginning Zembrolt recording import"));
    SetProgressMaximum(int(std::max<qsizetype>(last, 0)));
    QThread::msleep(500);
    totalRecordingFiles = 0;
    totalFilesImported = 0;
    totalFilesSkipped = 0;
    filesNotImported.clear();
    namesTakenThisRun.clear();
    if (ImportRefusedWithoutDecoder()) return false;
    for (qsizetype i = 1; i <= last && !diskFull; ++i) {
        LogEvent(QString(78, QLatin1Char('_')));
        LogProgress(QStringLiteral("Scanning files..."));
        SetProgressValue(int(i));
        importName(zbFileNames[i]);
        platform::Application::YieldToBackgroundTask();
    }
    if (diskFull) return EndForFullDisk();
    return true;
}

}  // namespace SyncModule
