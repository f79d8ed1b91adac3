// A sticky's voice: recording it through the engine's one grabber, the poll, the stop,
// playing it, and deleting the sticky with its recording.

#include "stickies/StickyWindow.h"

#include "core/GlobalModule.h"
#include "platform/MovieFile.h"
#include "platform/Sound.h"
#include "platform/SoundGrabber.h"
#include "platform/Trace.h"
#include "recording/RecordingModule.h"
#include "stickies/StickyModule.h"

#include <QPointer>

namespace RM = RecordingModule;

namespace {

// A recording starts by creating a file whose name the sticky keeps, then runs under a timer until
// the poll or a call through RM::StickyStopRecording ends it. The grabber, the current file and
// the recording flags in RM are shared, so each way out of a recording has to reset them. An empty
// StickyMessageFilename means no recording yet, which recording, playing and deleting all depend
// on. The header backdrop is state as well as picture: deletion reads it to tell whether the
// sticky is recording or playing.
void playSound(const char* name) { platform::Sound::Project(QString::fromLatin1(name)).Play(); }

QString errorText(int code) { return QStringLiteral("Error ") + QString::number(code); }

}  // namespace

platform::FolderItem StickyWindow::recordingFile() const
{
    // Returns a nil item without a file name or folder, so callers test IsNil() before using the
    // file.
    if (StickyMessageFilename.isEmpty() || RM::RecordingsFolder.IsNil()) return {};
    return RM::RecordingsFolder.Child(StickyMessageFilename);
}

bool StickyWindow::isMovie() const
{
    // A sticky without a file name also counts as a movie, so code that cares must test for the
    // empty name first.
    return StickyMessageFilename.isEmpty() ||
           StickyMessageFilename.section(QLatin1Char('.'), -1).compare(QLatin1String("mov"), Qt::CaseInsensitive) == 0;
}

void StickyWindow::RecordSticky()
{
    if (RM::RecordingNow) return;
    if (!StickyMessageFilename.isEmpty() || !StickyRecordingNeeded) return;
    if (RM::RecordingsFolder.IsNil() || !RM::RecordingsFolder.Directory()) {
        GlobalModule::ZBMsg(11, QStringLiteral("Nil"));
        return;
    }
    if (!RM::q) {
        RM::InitializeSoundChannels();
        return;
    }
    // Takes back a start that did not succeed. Clearing the file name matters most: RecordSticky
    // refuses a sticky that has one, so a later attempt would be turned away.
    const auto failed = [this](int code) {
        RM::RecordingNow = false;
        RM::RecordingBy = RM::RecordingOwner::None;
        // Nothing was recorded into it: no empty file is left behind.
        if (RM::RecordingFile.IsRegularFile() && RM::RecordingFile.Length() == 0) RM::RecordingFile.Delete();
        RM::RecordingFile = platform::FolderItem();
        StickyMessageFilename.clear();
        GlobalModule::ZBMsg(12, errorText(code));
    };

    RM::RecordingFile = RM::CreateRecordingFile(QStringLiteral("00S"));
    if (const int err = RM::q->LastError()) {
        // A name that was never created belongs to someone else: nothing to remove.
        RM::RecordingFile = platform::FolderItem();
        failed(err);
        return;
    }
    StickyMessageFilename = RM::RecordingFile.Name();
    RM::q->SetDataOutput(RM::RecordingFile, 1);
    platform::SoundGrabberOutput output = RM::q->NewOutput(RM::RecordingFile, 1);
    output.MaximumSegmentSize = RM::MaximumSegmentSize(platform::SoundGrabber::VolumeFreeSize(RM::RecordingsFolder));
    RM::q->SetAudioOutput(output);
    RM::q->StartRecord();
    GlobalModule::curError = RM::q->LastError();
    if (GlobalModule::curError != 0) {
        // The grabber is stopped first, so it is done with the file before failed() may delete it.
        RM::q->Stop();
        failed(GlobalModule::curError);
        return;
    }
    IdleTimer.SetMode(platform::Timer::ModeMultiple);
    RM::RecordingNow = true;
    RM::RecordingBy = RM::RecordingOwner::Sticky;
    // The stop callback is held outside this window and may outlive it; QPointer turns null when
    // the window is destroyed, and the call then does nothing.
    QPointer<StickyWindow> self(this);
    RM::StickyStopRecording = [self] {
        if (self) self->StopRecordingSticky();
    };
    SetBackdrop(HeaderRecOn());
}

void StickyWindow::IdleTimer_Action()
{
    // The recording may have been ended elsewhere, in which case the timer only switches itself
    // off.
    if (!RM::RecordingNow) {
        IdleTimer.SetMode(platform::Timer::ModeOff);
        return;
    }
    if (!RM::IdleTiming()) {
        IdleTimer.SetMode(platform::Timer::ModeOff);
        StopRecordingSticky();
    }
}

void StickyWindow::StopRecordingSticky()
{
    qint64 frames = 0;
    if (RM::q) {
        RM::q->Stop();
        GlobalModule::curError = RM::q->LastError();
        frames = RM::q->RecordedFrames();
    }
    IdleTimer.SetMode(platform::Timer::ModeOff);
    RM::RecordingNow = false;
    RM::RecordingBy = RM::RecordingOwner::None;
    RM::StickyStopRecording = nullptr;
    const int err = GlobalModule::curError;
    // -9401 is accepted like 0: the file and its name are kept as a finished recording.
    if (err == 0 || err == -9401) {
        SetBackdrop(HeaderOff());
        DeleteMessage = true;
        StickyRecordingNeeded = false;
        if (StickyTitleField.Text().isEmpty()) {
            StickyTitleField.show();
            StickyTitleField.SetFocus();
        }
        // Only the shared handle is let go; recordingFile() still finds the file through
        // StickyMessageFilename.
        RM::RecordingFile = platform::FolderItem();
        playSound("High");
        StickyChanged();
        return;
    }
    // StickyRecordingNeeded stays as it was and the name is cleared below, so RecordSticky can be
    // tried again.
    SetBackdrop(HeaderRecOff());
    // A file that holds sound stays; one without any is of no use to anybody.
    if (frames == 0 && RM::RecordingFile.IsRegularFile()) RM::RecordingFile.Delete();
    RM::RecordingFile = platform::FolderItem();
    StickyMessageFilename.clear();
    GlobalModule::ZBMsg(14, errorText(err));
}

void StickyWindow::PlaySticky()
{
    // The movie is opened at the first play and then kept in the player; later plays only rewind
    // it if it is not at the start. If opening fails, the player stays empty and nothing plays.
    if (!StickyPlayer.Movie()) {
        const platform::FolderItem f = HasRecording() ? recordingFile() : platform::FolderItem();
        if (f.IsNil() || !f.Exists()) {
            // One that waits for its recording has no file name yet: its title names it.
            GlobalModule::ZBMsg(22, QStringLiteral("File: ") + (StickyMessageFilename.isEmpty() ? StickyTitle : StickyMessageFilename));
            return;
        }
        StickyPlayer.SetMovie(platform::MovieFile::Open(f.NativePath()));
    } else if (StickyPlayer.Position() != 0) {
        StickyPlayer.SetPosition(0);
    }
    if (StickyPlayer.Movie()) StickyPlayer.Play();
}

void StickyWindow::StickyPlayer_Play()
{
    platform::Trace::Write(QStringLiteral("sticky-plays"), {StickyTitle});
    StickyModule::SetActiveSticky(this);
    SetBackdrop(HeaderOn());
}

void StickyWindow::StickyPlayer_Stop()
{
    SetBackdrop(HeaderOff());
    // While all notes are being played, each stop starts the next index. A sticky no longer in the
    // list has no successor, so the run ends.
    if (!StickyModule::PlayAllNotes) return;
    const int i = StickyModule::IndexOf(this);
    if (i >= 0) StickyModule::PlayAt(i + 1);
    else StickyModule::PlayAllNotes = false;
}

void StickyWindow::DeleteSticky()
{
    // A recording sticky ignores the command silently, and a playing one answers with a beep.
    if (Backdrop == HeaderRecOn()) return;
    if (Backdrop == HeaderOn()) {
        platform::Sound::Beep();
        return;
    }
    // Still waiting for a recording, so there is at most a note file to remove. If that cannot be
    // moved, the sticky stays open.
    if (StickyRecordingNeeded) {
        // A note kept without a recording goes to the Trash, as a recording does.
        platform::FolderItem note;
        if (!StickyNoteFilename.isEmpty() && !RM::RecordingsFolder.IsNil()) note = RM::RecordingsFolder.Child(StickyNoteFilename);
        if (!note.IsNil() && note.Exists() && !note.MoveToTrash()) {
            GlobalModule::ZBMsg(20, note.LastErrorText());
            return;
        }
        DeleteStickyFlag = true;
        Close();
        return;
    }
    platform::FolderItem f = recordingFile();
    if (f.IsNil() || !f.Exists()) {
        // With the recording already gone there is nothing to move, so the sticky is closed after
        // the message.
        GlobalModule::ZBMsg(21, QStringLiteral("File = ") + StickyMessageFilename);
        DeleteStickyFlag = true;
        Close();
        return;
    }
    DeleteStickyFlag = true;
    // The player lets go of the movie before its file is moved; if the move fails, the movie is
    // opened again below.
    StickyPlayer.SetMovie(nullptr);
    if (!f.MoveToTrash()) {
        // The sticky stays as it was, to be saved as usual when it closes.
        DeleteStickyFlag = false;
        StickyPlayer.SetMovie(platform::MovieFile::Open(f.NativePath()));
        GlobalModule::ZBMsg(20, f.LastErrorText());
        return;
    }
    Close();
}
