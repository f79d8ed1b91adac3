// The message store: loading the recordings folder into the channels, reloading it, the
// import channel, and keeping the entries whole as messages come and go.

#include "recording/RecordingModule.h"

#include "core/GlobalModule.h"
#include "platform/Application.h"
#include "platform/MessageDialog.h"
#include "platform/MovieFile.h"
#include "platform/Sound.h"
#include "platform/Windows.h"
#include "recorder/window/ZBWindow.h"
#include "reminders/ReminderQueue.h"
#include "reminders/ReminderWindow.h"
#include "stickies/StickyModule.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace RecordingModule {

namespace {

constexpr int kChannels = 11, kMessages = 201, kFields = 5;

void emptyStore()
{
    RecordingsArray.Redim(kChannels, kMessages, kFields);
    MessagesInChannel.Redim(22);
}

// Marks the scan, so that whatever runs while it yields leaves the half-built store alone.
class Loading {
public:
    Loading() { LoadingNow = true; }
    ~Loading() { LoadingNow = false; }
    Loading(const Loading&) = delete;
    Loading& operator=(const Loading&) = delete;
};

bool contains(const QString& text, const char* what) { return text.contains(QLatin1String(what), Qt::CaseInsensitive); }

// One snapshot of the folder; a folder we cannot read is a failure of the scan.
QStringList listing()
{
    const QFileInfo info(RecordingsFolder.NativePath());
    if (RecordingsFolder.IsNil() || !info.isDir() || !info.isReadable() || !info.isExecutable())
        throw platform::IOException(QStringLiteral("the recordings folder cannot be read"));
    return RecordingsFolder.ChildNames();
}

// Hands whatever is being thrown, as one of the runtime exception kinds, to report.
// Must be called inside a catch block.
template <typename Report>
void reportFailure(Report report)
{
    try {
        std::rethrow_exception(platform::CurrentAsRuntimeException());
    } catch (const platform::RuntimeException& e) {
        report(e);
    }
}

bool appendTo(int channel, const QString& name)
{
    if (MessagesInChannel[channel] >= GlobalModule::MaxRecording) return false;
    const int n = MessagesInChannel[channel] + 1;
    MessagesInChannel[channel] = n;
    RecordingsArray(channel, n, 1) = name;
    RecordingsArray(channel, n, 2) = TitleOf(name);
    return true;
}

void redrawRecorder()
{
    if (GlobalModule::ZBWindowOpen) platform::Implicit<ZBWindow>().UpdateCounters();
}

struct Scan {
    QString item;           // the item at the present position
    int channel = 0;        // the channel most recently read from a name
    int notLoaded = 0;
    int lastFull = 0;
    bool reminders = false;
    QStringList undecodable;    // messages whose names no path of ours can reach
};

// Once a run: the names do not change while the program runs.
bool gUndecodableReported = false;

void scanItem(Scan& scan, const QString& listed, bool reload)
{
    scan.item = listed;
    platform::FolderItem f = RecordingsFolder.Child(listed);
    // Folders, links and devices are never messages, nor ours to clear away.
    if (!f.IsRegularFile()) return;
    if (contains(listed, "#res")) {
        // No step of ours writes these any more: to the Trash, where a mistake can be undone;
        // a Trash that cannot take it has it deleted in place, as a work file is.
        if (!f.MoveToTrash()) f.Delete();
        return;
    }
    if (contains(listed, "_msg_")) {
        UpdateRecordingFilename(f);
        scan.item = f.Name();
    }
    const QString name = f.Name();
    if (StickyModule::IsNoteFileName(name)) {
        if (!(reload && Calls().StickyAlready(name))) Calls().MakeSticky(f);
        return;
    }
    if (!IsMessageName(name)) return;
    const int ch = ChannelOf(name);
    scan.channel = ch;
    if (ch >= 1 && ch <= GlobalModule::MaxChannel) {
        if (!appendTo(ch, name)) {
            ++scan.notLoaded;
            scan.lastFull = ch;
        }
    } else if (ch == 0) {
        const QString kind = name.left(3);
        if (kind.contains(QLatin1Char('R'), Qt::CaseInsensitive)) {
            scan.reminders = true;
            // The queue is the folder's: a reminder set in an earlier run is listed until it plays.
            if (const auto r = ReminderQueue::Parse(name))
                RemindersArray << ReminderEntry(QString::number(r->due), QString::number(r->repeat), r->name, r->title);
        } else if (kind.contains(QLatin1Char('S'), Qt::CaseInsensitive)) {
            if (!(reload && Calls().StickyAlready(name))) Calls().MakeSticky(f);
        }
    }
}

void scanFolder(Scan& scan, bool reload)
{
    const Loading loading;
    scan.item = RecordingsFolder.Name();
    for (const QString& listed : listing()) {
        scanItem(scan, listed, reload);
        platform::Application::YieldToBackgroundTask();
    }
    for (const QString& name : RecordingsFolder.UndecodableChildNames())
        if (IsMessageName(name)) scan.undecodable << name;
}

void loadFolder(bool reload)
{
    emptyStore();
    RemindersArray.clear();
    Scan scan;
    try {
        scanFolder(scan, reload);
    } catch (const platform::QuitSignal&) {
        throw;
    } catch (...) {
        reportFailure([&](const platform::RuntimeException& e) {
            GlobalModule::ZBMsg(70, scan.item + QStringLiteral(" in channel ") + QString::number(scan.channel) +
                                        QStringLiteral("  Error ") + GlobalModule::GetError(e));
        });
        redrawRecorder();
        return;
    }

    if (scan.notLoaded > 0)
        platform::MessageDialog::SimpleAlert(QStringLiteral(" The number of recordings in channel ") +
                                             QString::number(scan.lastFull) + QStringLiteral(" was exceeded. ") +
                                             QString::number(scan.notLoaded) +
                                             QStringLiteral(" recordings were not loaded.  "));
    if (!scan.undecodable.isEmpty() && !gUndecodableReported) {
        gUndecodableReported = true;
        platform::MessageDialog::SimpleAlert(
            QStringLiteral("These recordings were not loaded, because their names are not valid UTF-8 text "
                           "(rename them to load them): ") +
            scan.undecodable.join(QStringLiteral(", ")));
    }
    GlobalModule::Channel = 1;
    if (MessagesInChannel[1] > 0) {
        RecordingNumber = 1;
        // The start-up opens no message file: the first message's movie waits for its first
        // need. A reload opens it at once, as every other change of the current message.
        ActivateRecording(reload ? MovieOpening::Now : MovieOpening::AtFirstNeed);
    } else {
        RecordingNumber = 0;
    }
    redrawRecorder();
    if (scan.reminders) CheckRAZerRunning();
}

// Fields 3 and 4 come from the file itself, once; field 4 stays empty while it cannot be read.
void fillDetails(int channel, int message)
{
    const QString name = RecordingsArray(channel, message, 1);
    if (name.isEmpty() || !RecordingsArray(channel, message, 4).isEmpty()) return;
    RecordingsArray(channel, message, 3) = GetMessageDescription(name);
    const auto movie = platform::MovieFile::Open(RecordingsFolder.Child(name).NativePath());
    if (movie) RecordingsArray(channel, message, 4) = QString::number(std::llround(movie->Duration()));
}

}  // namespace

StoreCalls& Calls()
{
    static StoreCalls calls{
        [](const platform::FolderItem& f) { StickyModule::MakeSticky(f); },
        [](const QString& name) { return StickyModule::StickyAlready(name); },
        [] { platform::Implicit<ZBWindow>().DeleteLastMessage(); },
        [] { ReminderWindow::ShowDialog(); },
        [] { platform::Implicit<ZBWindow>().ZBQTPlayer.SetMovie(nullptr); },
        [](const QString& from, const QString& to) {
            const auto& m = platform::Implicit<ZBWindow>().ZBQTPlayer.Movie();
            if (m && m->Path() == from) m->FollowRename(to);
        },
    };
    return calls;
}

bool RefuseWhileLoading()
{
    if (!LoadingNow) return false;
    platform::Sound::Project(QStringLiteral("Low")).Play();
    return true;
}

void LoadRecordings()
{
    if (RefuseWhileLoading()) return;
    loadFolder(false);
}

void ReLoadRecordings()
{
    if (RefuseWhileLoading()) return;
    CommitPendingVolume();
    ReleaseCurrentMovie();
    ActiveRecordingFile = platform::FolderItem();
    RecordingNumber = 0;
    emptyStore();
    RemindersArray.clear();
    loadFolder(true);
}

void ReLoadiPhoneChannel()
{
    if (RefuseWhileLoading()) return;
    constexpr int ip = 11;
    bool overflow = false;
    try {
        const Loading loading;
        for (int m = 1; m <= MessagesInChannel[ip]; ++m)
            for (int field = 1; field <= kFields; ++field) RecordingsArray(ip, m, field).clear();
        MessagesInChannel[ip] = 0;
        for (const QString& name : listing()) {
            if (IsMessageName(name) && ChannelOf(name) == ip && RecordingsFolder.Child(name).IsRegularFile() &&
                !appendTo(ip, name)) {
                overflow = true;
                break;
            }
            platform::Application::YieldToBackgroundTask();
        }
    } catch (const platform::QuitSignal&) {
        throw;
    } catch (...) {
        reportFailure([](const platform::RuntimeException& e) { GlobalModule::ZBMsg(70, e); });
        return;
    }
    if (overflow) {
        platform::MessageDialog::SimpleAlert(QStringLiteral(
            "One or more imported recordings could not be loaded into the Zembrolt iP channel because the channel "
            "limit was exceeded."));
        return;
    }
    if (GlobalModule::Channel != ip) return;
    if (MessagesInChannel[ip] > 0) {
        RecordingNumber = 1;
        ActivateRecording();
    } else {
        RecordingNumber = 0;
    }
    redrawRecorder();
}

void ResetRecordingNumber()
{
    ZBWindow& w = platform::Implicit<ZBWindow>();
    w.Blit(w.IndicatorLight, 7, 1);
    w.Blit(w.PlayButton, 1, GlobalModule::MouseEnter ? 2 : 1);
    if (RecordingNumber < MessagesInChannel[GlobalModule::Channel]) ++RecordingNumber;
    else RecordingNumber = 1;
    w.UpdateCounters();
}

void RemoveFromStore(int channel, int message)
{
    if (RefuseWhileLoading()) return;
    const int count = MessagesInChannel[channel];
    if (message < 1 || message > count)
        throw platform::OutOfBoundsException(QStringLiteral("no message %1 in channel %2").arg(message).arg(channel));
    for (int m = message; m < count; ++m)
        for (int field = 0; field <= kFields; ++field)
            RecordingsArray(channel, m, field) = RecordingsArray(channel, m + 1, field);
    for (int field = 0; field <= kFields; ++field) RecordingsArray(channel, count, field).clear();
    MessagesInChannel[channel] = count - 1;
}

QString MessageDescription(int channel, int message)
{
    fillDetails(channel, message);
    return RecordingsArray(channel, message, 3);
}

QString MessageDuration(int channel, int message)
{
    fillDetails(channel, message);
    const QString seconds = RecordingsArray(channel, message, 4);
    return seconds.isEmpty() ? QStringLiteral("0") : seconds;
}

void StoreDescription(int channel, int message, const QString& description)
{
    if (!RecordingsArray(channel, message, 1).isEmpty()) RecordingsArray(channel, message, 3) = description;
}

}  // namespace RecordingModule
