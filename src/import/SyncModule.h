#pragma once
// SyncModule: the import of the mobile edition's recordings from a device backup into
// channel 11. The readers of the backup's files work on a file's bytes alone (tests and
// fuzz targets drive them); the steps around them write the import log, show progress in
// the import window and copy what they find into the recordings folder.

#include "platform/FolderItem.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;

namespace SyncModule {

// ---- Module state, shared by the steps of one run ----

inline bool iTunes91 = false;
inline QStringList zbFileNames;
inline QByteArray ManifestData;
inline platform::FolderItem currentBackupFolder;
inline platform::FolderItem tmpFolder;
inline platform::FolderItem importFolder;
inline std::vector<quint64> Offsets;
inline qint32 totalRecordingFiles = 0;
inline qint32 totalFilesImported = 0;
inline qint32 totalFilesSkipped = 0;
// Index records passed over because their details are damaged.
inline qint32 totalRecordsDamaged = 0;
// Recordings of this run's backup that were found and not imported, each as
// "name: reason"; emptied when an import step starts.
inline QStringList filesNotImported;
// The names this run gave recordings in the import folder, imported or found imported
// before: another recording of the backup under one of them needs a name of its own.
inline QSet<QString> namesTakenThisRun;
// A write of this run's log or of a recording found no room: the import cannot go on.
inline bool diskFull = false;

// The bundle identifiers of the two mobile editions, as the backup's manifest lists them.
inline const QString kMobileBundleId = QStringLiteral("com.zembrolt.Zembrolt");
inline const QString kMobileProBundleId = QStringLiteral("com.zembrolt.ZembroltPro");

// Where the progress of a run shows (the import window while one is open).
class ProgressView {
public:
    virtual ~ProgressView() = default;
    // Each call redraws at once: the run holds the event loop.
    virtual void ShowStatus(const QString& text) = 0;
    virtual void SetProgressMaximum(int maximum) = 0;
    virtual void SetProgressValue(int value) = 0;
};
inline ProgressView* View = nullptr;

// ---- The run (SyncModule_Run.cpp) ----

// Asks the user to confirm that the device was backed up, then shows the import window.
void Sync();

// ---- Log and working folders (SyncModule_Log.cpp) ----

bool InitSync();
void LogEvent(const QString& s);
void LogProgress(const QString& s);
void PurgeTmpFolder();
void CloseLog();
bool LogIsOpen();
// The import log's file: Documents/"Zembrolt"/"zembrolt.dmp".
platform::FolderItem LogFile();
// Progress bar of the view, when there is one.
void SetProgressMaximum(int maximum);
void SetProgressValue(int value);
// Notes a write's error code: no room left ends the import.
void NoteWriteError(int error);
// Tells the user that the disk is full; false, for an import step to return.
bool EndForFullDisk();
// Logs a recording that is not imported, and why, and counts it.
void NotImported(const QString& name, const QString& reason);
// Counts it only, for one whose failure the log has told already.
void CountNotImported(const QString& name, const QString& reason);
// Logs and counts a recording whose copy failed with that error code while `doing` (as
// "copying") its `what` (as "audio file").
void NotCopied(const QString& name, int error, const QString& doing, const QString& what);
// What the run tells the user of the recordings it did not import; empty when none.
QString NotImportedText();

// ---- Backup discovery and status (SyncModule_Backup.cpp) ----

platform::FolderItem BackupRoot();
bool FindiPhoneBackup();
bool CheckiPhoneBackupStatus();
bool ConvertBPListToXMLPlist(const platform::FolderItem& source, const platform::FolderItem& destination);

// ---- Newer backup index (SyncModule_Index.cpp) ----

bool ImportZBRecordings_iTunes91();
// The closing line of an import, of either backup form: its counts.
QString IndexSummary();
void FixRecordingFilename(QString& name);

// ---- Older backup manifest and recordings (SyncModule_Manifest.cpp, SyncModule_Recordings.cpp) ----

bool ConvertiPhoneBackupManifest();
void ExtractZBFilenamesFromManifest(const QString& bundleId);
void GetBinaryOffsets(QIODevice& bs);
bool ImportZBRecordings();

// ---- Names and files (SyncModule_Files.cpp) ----

// Bytes from a backup as text: UTF-8 when they are valid UTF-8, else Latin-1.
QString TextFromBytes(const QByteArray& raw);
// A name taken from a backup as one file-name component: UTF-8 when the bytes are valid
// UTF-8, else Latin-1; NUL and control characters dropped.
QString NameFromBytes(const QByteArray& raw);
// "011" followed by the name from its fourth character on.
QString ChannelElevenName(const QString& name);
// Why a name cannot be one file name in the import folder; empty when it can.
QString ImportNameProblem(const QString& name);
// The import folder's child of that name, or nil when the name cannot be one file name there.
platform::FolderItem ImportTarget(const QString& name);
// Why the file cannot be a message, judged as the message store opens one; empty when it
// opens as a recording.
QString RecordingProblem(const QString& path);
// Why a found recording's content file in the backup cannot be read; empty when it can.
QString BackupFileProblem(const platform::FolderItem& file);
// Without the sound library no recording can be judged: then the import says so, naming
// the library, and returns true; it imports nothing.
bool ImportRefusedWithoutDecoder();
// The n-th name of its own (n from 1) for a recording whose name another one of this run
// took: its stamp moved on n seconds, as the store names two recordings of one second; a
// name without a stamp takes a number before its extension.
QString NameOfItsOwn(const QString& name, int n);
// Where a recording found under that name goes: the first of its own name and the names of
// its own that holds this same recording (sameRecording tells), which was imported before;
// else the first of them that is free and not given to another recording in this run.
// target is nil when no name can be had.
struct Placement {
    platform::FolderItem target;
    bool previouslyImported = false;
};
Placement PlaceRecording(const QString& name, const std::function<bool(const platform::FolderItem&)>& sameRecording);
// Whether the file holds exactly the length bytes of source from its position from.
bool SameBytes(QIODevice& source, qint64 from, qint64 length, const platform::FolderItem& file);
// A backup file opened read-only, only when it is a regular file; nullptr otherwise.
std::unique_ptr<QIODevice> OpenBackupFile(const platform::FolderItem& file);
// Copies length bytes from the source's position into a new file of that name, through a
// temporary name that no loader takes; never overwrites. 0, or an error code. With
// notRecording given, the copy must open as a recording before it takes the name: else it
// is removed, *notRecording says why and the result is kNotARecording.
constexpr int kNotARecording = -1;
int CopyToNewFile(QIODevice& source, qint64 length, const platform::FolderItem& target, QString* notRecording = nullptr);
// Reads a file whole when it is a regular file of a bounded size.
std::optional<QByteArray> ReadWholeFile(const platform::FolderItem& file);
// Case-insensitive search in raw bytes: the 1-based position of what, from 1-based start, 0 when absent.
qsizetype InStr(const QByteArray& text, const QByteArray& what, qsizetype start = 1);
bool ContainsNoCase(const QByteArray& text, const char* what);

// ---- Readers of backup files, on their bytes alone (SyncModule_Readers.cpp) ----

using Yield = std::function<void()>;

// True when the first six bytes of the device hold the magic text (any letter case).
bool HeaderHasMagic(QIODevice& file, const char* magic);

struct IndexRecord {
    QByteArray key;         // 20 bytes
    quint32 detailOffset = 0;
    QByteArray domain;
};

// Walks "Manifest.mbdx" record by record, taking each record's domain (and, on request,
// its path) from "Manifest.mbdb". Both headers must have been read already.
class IndexReader {
public:
    IndexReader(QIODevice& index, QIODevice& details) : mIndex(index), mDetails(details) {}

    // The record count as the index declares it; nullopt when it cannot be read.
    std::optional<quint32> ReadRecordCount();

    enum class Step { Record, IndexEnds, DetailsOutside };
    // The next record and its domain. IndexEnds: the index holds no further whole record;
    // DetailsOutside: the record's details run past the end of "Manifest.mbdb".
    Step Next(IndexRecord& record);
    // The path that follows the last domain read; nullopt when it runs past the end.
    std::optional<QByteArray> ReadPath();

private:
    std::optional<QByteArray> readField();
    QIODevice& mIndex;
    QIODevice& mDetails;
};

QString KeyText(const QByteArray& key);

// The trailer and offset table of a binary property list.
struct OffsetTable {
    qint64 trailerBytes = 0;
    quint8 offsetSize = 0;
    quint8 refSize = 0;
    quint32 objectCount = 0;
    quint32 topObject = 0;
    quint32 tableOffset = 0;
    bool trailerRead = false;
    quint64 tableBytesExpected = 0;
    quint64 tableBytesRead = 0;
    bool tableWhole = false;
    std::vector<quint64> offsets;
};
OffsetTable ReadOffsetTable(QIODevice& bs, const Yield& yield = {});

// The first data object found through the offset table.
struct DataObjectScan {
    struct Entry {
        quint64 position;
        quint8 marker;
    };
    std::vector<Entry> scanned;   // the objects looked at, in table order
    bool found = false;
    bool outside = false;         // an offset pointed past the end of the file
    quint64 outsidePosition = 0;
};
DataObjectScan FindDataObject(QIODevice& bs, const std::vector<quint64>& offsets, const Yield& yield = {});

// The length and place of a data object's content.
struct DataObjectContent {
    enum class Status { Ok, LengthUnreadable, RunsPastEnd } status = Status::LengthUnreadable;
    std::optional<quint8> lengthMarker;   // none when the marker itself holds the length
    quint64 length = 0;
    qint64 contentPosition = 0;
};
DataObjectContent ReadDataObjectContent(QIODevice& bs, quint64 objectPosition);

bool IsDataObjectMarker(quint8 marker);
QString HexByte(quint8 value);   // upper case, no leading zero

// The first bytes of a property-list file, where the phone's path is expected: room for the
// longest path a phone keeps (1024 bytes, its last part up to 255) behind the list's other
// objects, so that a long name is seen whole.
inline constexpr qint64 kTestWindowBytes = 4096;
QByteArray TestWindow(QIODevice& file);
// The phone's file name found in the window (".aiff" before ".caf"), or empty: its bytes
// as the window holds them, or as UTF-8 where the window holds it in UTF-16.
QByteArray PhoneName(const QByteArray& window);
// The name an older backup's recording is imported under.
QString ImportNameFromPhone(const QByteArray& phoneName);
// The name shown while a recording is imported.
QString ProgressTitle(const QString& importName);
// The part of a newer backup's path that names the recording.
QByteArray RecordingNameFromPath(const QByteArray& path);

// The file names an older backup's converted manifest lists for one application, with the
// 1-based places the search went through (0: not found).
struct ManifestNames {
    qsizetype appPointer = 0;
    qsizetype nextAppPointer = 0;
    qsizetype filesPointer = 0;
    qsizetype arrayStart = 0;
    qsizetype arrayEnd = 0;
    QStringList names;   // one entry per "<string>" field, empty where a field is not closed
};
ManifestNames ReadManifestNames(const QByteArray& manifest, const QByteArray& bundleId);

// ---- The iTunes hand-off (SyncModule_iTunes.cpp) ----

// Converts a Core Audio recording into its AIFF copy in the export folder and hands that
// to the desktop's player for iTunes.
void SendToiTunes_CAF(const platform::FolderItem& file);
// The name of a failure's kind for the log lines of the hand-off; empty for a kind not known.
QString typeOfException(const std::exception& error);
// The iTunes application's path: always empty on this platform.
QString iTunesPath();
// The export folder: Documents/"Zembrolt"/"Zembrolt Mobile Recordings Exported To iTunes".
platform::FolderItem iTunesExportFolder();
// The copy's name: every ".caf" replaced by ".aif", ignoring case.
QString iTunesCopyName(const QString& recordingName);
// Hands the operations above to the store's iTunes hand-off.
void RegisterHandOffs();

}  // namespace SyncModule
