// The import log, the status line and the working folders of a run.

#include "import/SyncModule.h"

#include "platform/Application.h"
#include "platform/MessageDialog.h"
#include "platform/SpecialFolder.h"

#include <QFile>
#include <QLocale>
#include <QTime>

#include <memory>

namespace SyncModule {

namespace {
std::unique_ptr<QFile> logFileStream;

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
    const platform::FolderItem log = LogFile();
    if (productFolder().Directory()) {
        auto f = std::make_unique<QFile>(log.NativePath());
        if (f->open(QIODevice::WriteOnly | QIODevice::Truncate)) logFileStream = std::move(f);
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
    if (!logFileStream) return;
    const QString entry = QLocale::system().toString(now, QLocale::LongFormat) + QStringLiteral("  ") + s;
    logFileStream->write(encodedEntry(entry));
    // A run that fails leaves its log open; what it wrote must be on disk already.
    logFileStream->flush();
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
