// Deleting messages: the current one, the current channel's, or all of them. Files go to
// the user's Trash, never deleted in place, and the store follows what really moved.

#include "recorder/window/ZBWindow.h"

#include "core/GlobalModule.h"
#include "manager/ConfirmDeleteWindow.h"
#include "platform/Sound.h"
#include "recording/RecordingModule.h"

#include <QSet>

namespace {

namespace rm = RecordingModule;

void sound(const char* name) { platform::Sound::Project(QLatin1String(name)).Play(); }

// A capture in progress (the recorder's or a sticky's) has its file in the folder.
bool capturing() { return rm::RecordingNow || rm::RecordingBy != rm::RecordingOwner::None; }

// The folder's entry itself counts: a link is moved, never what it points to.
bool present(const platform::FolderItem& f) { return f.Exists() || f.IsAlias(); }

// The recordings folder's names that the predicate selects, in the folder's order.
template <typename Pred>
QStringList scan(Pred selected)
{
    QStringList names;
    for (const QString& name : rm::RecordingsFolder.ChildNames())
        if (!name.isEmpty() && name != QLatin1String(".DS_Store") && selected(name)) names << name;
    return names;
}

// What stayed of a bulk deletion: the names, and why (each reason once).
struct Stayed {
    QStringList names, reasons;
};

// Moves the named entries into the Trash.
Stayed trash(const QStringList& names)
{
    Stayed stayed;
    for (const QString& name : names) {
        platform::FolderItem f = rm::RecordingsFolder.Child(name);
        if (!present(f) || (f.Directory() && !f.IsAlias())) continue;
        if (f.MoveToTrash()) continue;
        stayed.names << name;
        if (!stayed.reasons.contains(f.LastErrorText())) stayed.reasons << f.LastErrorText();
    }
    return stayed;
}

// Empties a channel in the store but for the messages whose files stayed in the folder.
void emptyChannel(int channel, const QSet<QString>& stayed)
{
    QList<QStringList> kept;
    const int fields = rm::RecordingsArray.Ubound(3);
    for (int m = 1; m <= rm::MessagesInChannel[channel]; ++m) {
        if (!stayed.contains(rm::RecordingsArray(channel, m, 1))) continue;
        QStringList entry;
        for (int f = 0; f <= fields; ++f) entry << rm::RecordingsArray(channel, m, f);
        kept << entry;
    }
    for (int m = 1; m <= GlobalModule::MaxRecording && m <= rm::RecordingsArray.Ubound(2); ++m)
        for (int f = 0; f <= fields; ++f) rm::RecordingsArray(channel, m, f).clear();
    for (int m = 0; m < kept.size(); ++m)
        for (int f = 0; f <= fields; ++f) rm::RecordingsArray(channel, m + 1, f) = kept[m][f];
    rm::MessagesInChannel[channel] = int(kept.size());
}

QSet<QString> setOf(const QStringList& names) { return QSet<QString>(names.begin(), names.end()); }

// The end of a bulk deletion: the notice when everything went, else the names that stayed
// and why.
void report(const Stayed& stayed, int doneMessage)
{
    if (stayed.names.isEmpty()) {
        sound("High");
        GlobalModule::ZBMsg(doneMessage);
    } else {
        sound("Low");
        GlobalModule::ZBMsg(147, stayed.names.join(QStringLiteral(", ")) + QLatin1Char('\r') + stayed.reasons.join(QLatin1Char('\r')));
    }
}

}  // namespace

void ZBWindow::DeleteLastMessage()
{
    if (rm::PlayingNow || rm::RecordingNow) return;
    try {
        const int ch = GlobalModule::Channel;
        const int n = rm::RecordingNumber;
        if (!SlideArea.isHidden() || n < 1 || rm::MessagesInChannel[ch] < n) {
            sound("Low");
            return;
        }
        if (GlobalModule::ConfirmMessageDeletion == 1 && !ConfirmDeleteWindow::Confirm()) return;
        ZBQTPlayer.SetMovie(nullptr);
        const QString name = rm::RecordingsArray(ch, n, 1);
        if (name.isEmpty()) {
            GlobalModule::ZBMsg(147);
            return;
        }
        platform::FolderItem file = rm::RecordingsFolder.Child(name);
        // A file that has gone from the folder leaves its entry as if it had been moved.
        const bool vanished = !present(file);
        Blit(IndicatorLight, 7, 2);
        rm::CommitPendingVolume();
        rm::ReleaseCurrentMovie();
        if (!vanished && (platform::FolderItem::TrashFolder().IsNil() || !file.MoveToTrash())) {
            const QString why = file.LastErrorText();
            GlobalModule::ZBMsg(146, why.isEmpty() ? name : name + QLatin1Char('\r') + why);
            Blit(IndicatorLight, 7, 1);
            return;
        }
        sound("High");
        GlobalModule::theCanvas = &IndicatorLight;
        GlobalModule::component = 7;
        ClickTimer.SetMode(platform::Timer::ModeSingle);

        rm::RemoveFromStore(ch, n);
        if (rm::MessagesInChannel[ch] < rm::RecordingNumber) --rm::RecordingNumber;
        if (rm::RecordingNumber > 0) {
            rm::ActivateRecording();
            loadCurrentIntoPlayer();
        } else {
            rm::ActiveRecordingFile = platform::FolderItem();
        }
        UpdateCounters();
        GlobalModule::BuildMessageMenus(ch);
    } catch (const platform::RuntimeException& e) {
        GlobalModule::ZBMsg(148, e);
        Blit(IndicatorLight, 7, 1);
    }
}

void ZBWindow::DeleteChannelMessages()
{
    if (capturing()) {
        sound("Low");
        return;
    }
    try {
        const int ch = GlobalModule::Channel;
        const QStringList names =
            scan([ch](const QString& n) { return rm::IsChannelFileName(n) && rm::ChannelOf(n) == ch; });
        if (names.isEmpty()) {
            sound("Low");
            return;
        }
        if (platform::FolderItem::TrashFolder().IsNil()) {
            GlobalModule::ZBMsg(146);
            return;
        }
        rm::CommitPendingVolume();
        rm::ReleaseCurrentMovie();
        rm::ActiveRecordingFile = platform::FolderItem();
        const Stayed stayed = trash(names);
        emptyChannel(ch, setOf(stayed.names));
        rm::RecordingNumber = 0;
        UpdateCounters();
        report(stayed, 150);
    } catch (const platform::RuntimeException& e) {
        GlobalModule::ZBMsg(151, e);
    }
}

void ZBWindow::DeleteAllMessages()
{
    if (capturing()) {
        sound("Low");
        return;
    }
    try {
        const QStringList names = scan(rm::IsChannelFileName);
        if (names.isEmpty()) {
            sound("Low");
            return;
        }
        if (platform::FolderItem::TrashFolder().IsNil()) {
            GlobalModule::ZBMsg(146, QStringLiteral("Nil"));
            return;
        }
        rm::CommitPendingVolume();
        rm::ReleaseCurrentMovie();
        rm::ActiveRecordingFile = platform::FolderItem();
        const Stayed stayed = trash(names);
        const QSet<QString> kept = setOf(stayed.names);
        for (int ch = 1; ch <= GlobalModule::MaxChannel; ++ch) emptyChannel(ch, kept);
        GlobalModule::Channel = 1;
        rm::RecordingNumber = 0;
        UpdateCounters();
        report(stayed, 153);
    } catch (const platform::RuntimeException& e) {
        GlobalModule::ZBMsg(QStringLiteral("Error"), QStringLiteral("An error occurred while deleting all messages.  Sorry."),
                            QStringLiteral("Error value: ") + GlobalModule::GetError(e));
        GlobalModule::ZBMsg(154, e);
    }
}
