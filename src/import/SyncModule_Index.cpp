// The import from a newer backup's index pair, "Manifest.mbdx" and "Manifest.mbdb".

#include "import/SyncModule.h"

#include "platform/Application.h"
#include "platform/MessageDialog.h"

#include <QHash>
#include <QIODevice>

#include <climits>

namespace SyncModule {

namespace {

// "Manifest.mbdx": its header and count, then records of a fixed size.
constexpr qint64 kIndexHeader = 10;
constexpr qint64 kIndexRecord = 26;

bool indexUnreadable()
{
    platform::MessageDialog::SimpleAlert(QStringLiteral(
        "The iTunes backup index is damaged and cannot be read. Zembrolt iP recordings import cannot continue."));
    return false;
}

QString applicationName(const QByteArray& domain)
{
    const QList<QByteArray> fields = domain.split('.');
    return fields.size() > 2 ? TextFromBytes(fields[2]) : QString();
}

// Backups name their files by the key in lower-case hexadecimal; the key text is upper
// case. One scan of the folder finds them whatever their letter case.
class BackupFiles {
public:
    platform::FolderItem Find(const QString& keyText)
    {
        if (!mScanned) {
            for (const QString& name : currentBackupFolder.ChildNames()) mByKey.insert(name.toLower(), name);
            mScanned = true;
        }
        const auto it = mByKey.constFind(keyText.toLower());
        return it == mByKey.cend() ? platform::FolderItem() : currentBackupFolder.Child(*it);
    }

private:
    bool mScanned = false;
    QHash<QString, QString> mByKey;
};

void importRecording(const QByteArray& path, const QString& keyText, BackupFiles& files)
{
    QString name = NameFromBytes(RecordingNameFromPath(path));
    LogEvent(QStringLiteral("Found ") + name + QStringLiteral(" recording in iPhone backup folder"));
    FixRecordingFilename(name);
    name = ChannelElevenName(name);
    ++totalRecordingFiles;
    // Never counted as imported before: no file of that name can be there.
    if (const QString problem = ImportNameProblem(name); !problem.isEmpty()) return NotImported(name, problem);
    const platform::FolderItem source = files.Find(keyText);
    const Placement place = PlaceRecording(name, [&](const platform::FolderItem& candidate) {
        const auto in = OpenBackupFile(source);
        return in && SameBytes(*in, 0, in->size(), candidate);
    });
    if (place.previouslyImported) {
        LogEvent((place.target.IsNil() ? name : place.target.Name()) + QStringLiteral(" already imported - skipping"));
        if (!place.target.IsNil()) namesTakenThisRun.insert(place.target.Name());
        ++totalFilesSkipped;
        return;
    }
    if (place.target.IsNil()) return NotImported(name, QStringLiteral("no name of its own is free in the recordings folder"));
    const platform::FolderItem& target = place.target;
    if (const QString problem = BackupFileProblem(source); !problem.isEmpty()) return NotImported(name, problem);
    // What the store could not open would only be found damaged and thrown away.
    if (const QString problem = RecordingProblem(source.NativePath()); !problem.isEmpty())
        return NotImported(name, problem);
    if (target.Name() != name)
        LogEvent(name + QStringLiteral(" is another recording's name - importing it as ") + target.Name());
    LogEvent(QStringLiteral("Importing ") + target.Name());
    LogProgress(QStringLiteral("Importing ") + target.Name());
    int error = EIO;
    if (const auto in = OpenBackupFile(source)) error = CopyToNewFile(*in, in->size(), target);
    if (error != 0) {
        NotCopied(name, error, QStringLiteral("copying"), QStringLiteral("audio file"));
        return;
    }
    namesTakenThisRun.insert(target.Name());
    ++totalFilesImported;
}

}  // namespace

QString IndexSummary()
{
    return QString::number(totalRecordingFiles) + QStringLiteral("  recordings found. ") +
           QString::number(totalFilesImported) + QStringLiteral(" imported, ") + QString::number(totalFilesSkipped) +
           QStringLiteral(" previously imported.");
}

bool ImportZBRecordings_iTunes91()
{
    LogEvent(QStringLiteral("-------------------"));
    LogEvent(importFolder.NativePath());
    totalFilesImported = 0;
    totalFilesSkipped = 0;
    totalRecordingFiles = 0;
    totalRecordsDamaged = 0;
    filesNotImported.clear();
    namesTakenThisRun.clear();
    if (ImportRefusedWithoutDecoder()) return false;
    LogProgress(QStringLiteral("Importing Zembrolt iP recordings..."));
    LogEvent(QStringLiteral("Opening mbdx"));

    const auto index = OpenBackupFile(currentBackupFolder.Child(QStringLiteral("Manifest.mbdx")));
    if (!index || !HeaderHasMagic(*index, "mbdx")) return indexUnreadable();
    LogEvent(QStringLiteral("Opening mbdb"));
    const auto details = OpenBackupFile(currentBackupFolder.Child(QStringLiteral("Manifest.mbdb")));
    if (!details || !HeaderHasMagic(*details, "mbdb")) return indexUnreadable();

    LogEvent(QStringLiteral("Scanning index..."));
    IndexReader reader(*index, *details);
    const auto count = reader.ReadRecordCount();
    if (!count) return indexUnreadable();
    LogEvent(QStringLiteral("mbdx recordcount = ") + QString::number(*count));
    // A count the index's size disagrees with leaves records unread or names ones that are
    // not there: the index is damaged.
    if (index->size() != kIndexHeader + kIndexRecord * qint64(*count)) {
        LogEvent(QStringLiteral("mbdx holds %1 bytes, not the %2 that %3 records take - stopping")
                     .arg(index->size())
                     .arg(kIndexHeader + kIndexRecord * qint64(*count))
                     .arg(*count));
        return indexUnreadable();
    }
    SetProgressMaximum(int(std::min<quint32>(*count, INT_MAX)));

    BackupFiles files;
    // One record; false when no further record can be found.
    const auto visit = [&](quint32 i) {
        IndexRecord record;
        const IndexReader::Step step = reader.Next(record);
        if (step == IndexReader::Step::IndexEnds) {
            // No record can be found past a cut one; a count that lies has nothing left to find.
            if (index->pos() < index->size()) ++totalRecordsDamaged;
            LogEvent(QStringLiteral("mbdx record %1 runs past the end of the index - stopping").arg(i));
            return false;
        }
        // Index records have a fixed size: past one whose details are damaged the next is still found.
        if (step == IndexReader::Step::DetailsOutside) {
            ++totalRecordsDamaged;
            LogEvent(QStringLiteral("mbdb details of record %1 run past the end of the file - skipping").arg(i));
            return true;
        }
        QString keyText;
        for (const char b : record.key) {
            keyText += KeyText(QByteArray(1, b));
            platform::Application::YieldToBackgroundTask();
        }
        if (!ContainsNoCase(record.domain, "Zembrolt")) return true;
        const auto path = reader.ReadPath();
        if (!path) {
            ++totalRecordsDamaged;
            LogEvent(QStringLiteral("mbdb path of record %1 runs past the end of the file - skipping").arg(i));
            return true;
        }
        // Each record's own line of the key listing: the log grows with the backup, not with its square.
        LogEvent(QStringLiteral("Zembrolt* Key >>> ") + keyText + QStringLiteral(", ") + QString::number(record.detailOffset) +
                 QStringLiteral("  -> ") + applicationName(record.domain) + QStringLiteral(" -> ") + TextFromBytes(*path) +
                 QStringLiteral(" -> ") + QLatin1Char('\n'));
        if (ContainsNoCase(*path, ".caf") || ContainsNoCase(*path, ".m4a")) importRecording(*path, keyText, files);
        return true;
    };
    for (quint32 i = 1; i <= *count && i != 0; ++i) {
        if (!visit(i) || diskFull) break;
        SetProgressValue(int(std::min<quint32>(i, INT_MAX)));
        platform::Application::YieldToBackgroundTask();
    }
    if (diskFull) return EndForFullDisk();

    if (totalRecordsDamaged > 0)
        LogEvent(QString::number(totalRecordsDamaged) + QStringLiteral(" damaged index record(s) skipped"));
    LogProgress(IndexSummary());
    return true;
}

}  // namespace SyncModule
