// The import from a newer backup's index pair, "Manifest.mbdx" and "Manifest.mbdb".

#include "import/SyncModule.h"

#include "platform/Application.h"
#include "platform/MessageDialog.h"

#include <QHash>
#include <QIODevice>

#include <climits>

namespace SyncModule {

namespace {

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
    const platform::FolderItem target = ImportTarget(name);
    if (target.IsNil() || target.Exists()) {
        LogEvent(name + QStringLiteral(" already imported - skipping"));
        ++totalFilesSkipped;
        return;
    }
    const platform::FolderItem source = files.Find(keyText);
    if (source.IsNil() || !source.IsRegularFile()) return;
    // What the store could not open would only be found damaged and thrown away.
    if (const QString problem = RecordingProblem(source.NativePath()); !problem.isEmpty())
        return NotImported(name, problem);
    LogEvent(QStringLiteral("Importing ") + name);
    LogProgress(QStringLiteral("Importing ") + name);
    int error = EIO;
    if (const auto in = OpenBackupFile(source)) error = CopyToNewFile(*in, in->size(), target);
    if (error != 0)
        NotCopied(name, error, QStringLiteral("copying"), QStringLiteral("audio file"));
    else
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
