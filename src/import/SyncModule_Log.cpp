// The import log, the status line and the working folders of a run.

#include "import/SyncModule.h"

#include "platform/Application.h"
#include "platform/MessageDialog.h"
#include "platform/SpecialFolder.h"

#include <QFile>
#include <QLocale>
#include <QStorageInfo>
#include <QTime>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace SyncModule {

namespace {
std::unique_ptr<QFile> logFileStream;
// The log shares its disk with the recordings: it takes at most a quarter of the room that
// was free when the run began, and never more than this. Past that, or once a write
// fails, the run's further entries are dropped.
constexpr qint64 kLogLimit = 16 * 1024 * 1024;
qint64 logLimit = 0;
qint64 logBytes = 0;
bool logStopped = false;
// Told at most this many by name; the log holds them all.
constexpr qsizetype kNamesTold = 10;
constexpr qsizetype kShownName = 64;

platform::FolderItem productFolder() { return platform::SpecialFolder::Documents().Child(QStringLiteral("Zembrolt")); }

// Base64 of the entry's UTF-8 bytes, broken after every 192 characters; the line end
// follows. A line shorter than 192 characters (an empty one, after a last group of exactly
// 192) therefore ends its entry.
QByteArray encodedEntry(const QString& text)
{
    const QByteArray base64 = text.toUtf8().toBase64();
    QByteArray out;
    for (qsizetype at = 0; at < base64.size(); at += 192) {
        const QByteArray group = base64.mid(at, 192);
        out += group;
        if (group.size() == 192) out += '\n';
    }
    return out + '\n';
}
}  // namespace

platform::FolderItem LogFile() { return productFolder().Child(QStringLiteral("zembrolt.dmp")); }

bool LogIsOpen() { return logFileStream != nullptr; }

void CloseLog() { logFileStream.reset(); }

bool InitSync()
{
    // The log is opened before the product folder is made: without it, the run keeps none.
    logFileStream.reset();
    diskFull = false;
    logStopped = false;
    logBytes = 0;
    const platform::FolderItem log = LogFile();
    if (productFolder().Directory()) {
        // Only a file of its own: a link's target is never written, a FIFO never waited on;
        // with anything else in its place the run keeps no log and leaves it alone.
        auto f = std::make_unique<QFile>(log.NativePath());
        if (platform::FolderItem::CreateRegular(*f)) {
            logFileStream = std::move(f);
            const QStorageInfo disk(productFolder().NativePath());
            logLimit = std::min(kLogLimit, disk.isValid() ? disk.bytesAvailable() / 4 : kLogLimit);
        }
    }

    tmpFolder = platform::SpecialFolder::Temporary().Child(QStringLiteral("zbtmp"));
    if (tmpFolder.IsNil()) {
        platform::MessageDialog::SimpleAlert(QStringLiteral("Unable to save temporary data during the import operation."));
        return false;
    }
    if (!tmpFolder.Exists()) tmpFolder.CreateAsFolder();
    if (!tmpFolder.Directory()) {
        platform::MessageDialog::SimpleAlert(
            QStringLiteral("Unable to create a folder for temporary data during the import operation."));
        return false;
    }

    platform::FolderItem product = productFolder();
    if (!product.Exists()) product.CreateAsFolder();

    importFolder = product.Child(QStringLiteral("Zembrolt Recordings"));
    if (!importFolder.Exists()) importFolder.CreateAsFolder();
    if (importFolder.LastErrorCode() != 0 || !importFolder.Directory()) {
        platform::MessageDialog::SimpleAlert(QStringLiteral(
            "Unable to locate the 'Zembrolt Recordings' folder to import Zembrolt mobile device recordings."));
        return false;
    }
    return true;
}

void LogEvent(const QString& s)
{
    const QTime now = QTime::currentTime();
    if (!logFileStream || logStopped) return;
    const QString time = QLocale::system().toString(now, QLocale::LongFormat) + QStringLiteral("  ");
    QByteArray bytes = encodedEntry(time + s);
    // The entry that says so fits within the limit too.
    const QByteArray limitReached = encodedEntry(time + QStringLiteral("Import log limit reached - later entries are not written"));
    if (logBytes + bytes.size() + limitReached.size() > logLimit) {
        logStopped = true;
        bytes = limitReached;
    }
    // A run that fails leaves its log open; what it wrote must be on disk already.
    errno = 0;
    if (logFileStream->write(bytes) != bytes.size() || !logFileStream->flush()) {
        logStopped = true;
        NoteWriteError(errno);
    }
    logBytes += bytes.size();
}

void NoteWriteError(int error)
{
    if (error == ENOSPC || error == EDQUOT) diskFull = true;
}

bool EndForFullDisk()
{
    platform::MessageDialog::SimpleAlert(QStringLiteral(
        "The disk is full. Zembrolt iP recordings import cannot continue: free some disk space, then import again."));
    return false;
}

void CountNotImported(const QString& name, const QString& reason)
{
    // The message box shows a long name shortened; the log holds it whole.
    const QString shown =
        name.size() > kShownName ? name.left(kShownName - 20) + QChar(0x2026) + name.right(19) : name;
    filesNotImported << shown + QStringLiteral(": ") + reason;
}

void NotImported(const QString& name, const QString& reason)
{
    LogEvent(name + QStringLiteral(" not imported - ") + reason);
    CountNotImported(name, reason);
}

void NotCopied(const QString& name, int error, const QString& doing, const QString& what)
{
    LogEvent(QStringLiteral("%%% Error ") + QString::number(error) + QLatin1Char(' ') + doing + QLatin1Char(' ') + what);
    CountNotImported(name, QStringLiteral("error %1 %2 it").arg(error).arg(doing));
}

QString NotImportedText()
{
    if (filesNotImported.isEmpty()) return {};
    QString text = QString::number(filesNotImported.size()) + QStringLiteral(" recording(s) of the backup were not imported:");
    for (const QString& line : filesNotImported.mid(0, kNamesTold)) text += QLatin1Char('\n') + line;
    if (filesNotImported.size() > kNamesTold)
        text += QStringLiteral("\nand %1 more.").arg(filesNotImported.size() - kNamesTold);
    return text;
}

void LogProgress(const QString& s)
{
    if (View) View->ShowStatus(s);
}

void SetProgressMaximum(int maximum)
{
    if (View) View->SetProgressMaximum(maximum);
}

void SetProgressValue(int value)
{
    if (View) View->SetProgressValue(value);
}

void PurgeTmpFolder()
{
    if (tmpFolder.IsNil()) return;
    const QStringList items = tmpFolder.ChildNames();
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        platform::FolderItem item = tmpFolder.Child(items[i]);
        item.Delete();
        platform::Application::YieldToBackgroundTask();
    }
}

}  // namespace SyncModule
