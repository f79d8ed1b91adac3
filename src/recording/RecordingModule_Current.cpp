// The current message: making the message at (Channel, RecordingNumber) current, opening
// its movie (at once, or at its first need), and stripping a picture from a message's movie.

#include "recording/RecordingModule.h"

#include "core/GlobalModule.h"
#include "platform/MovieFile.h"
#include "platform/Sound.h"

namespace RecordingModule {

void CommitPendingVolume()
{
    if (!GlobalModule::VolumeChanged) return;
    GlobalModule::VolumeChanged = false;
    if (ActiveRecording) ActiveRecording->CommitChanges();
}

void ReleaseCurrentMovie()
{
    ActiveRecording.reset();
    ActiveRecordingToOpen = false;
}

std::shared_ptr<platform::MovieFile> CurrentMovie(bool* damaged)
{
    if (damaged) *damaged = false;
    // While the loader runs the store is half built: nothing is opened, nor deleted.
    if (ActiveRecording || !ActiveRecordingToOpen || LoadingNow) return ActiveRecording;
    ActiveRecordingToOpen = false;
    if (ActiveRecordingFile.IsNil()) return nullptr;

    // Whatever its extension: wav, caf and MPEG-4 files open as movies too, by their content.
    ActiveRecording = platform::MovieFile::Open(ActiveRecordingFile.NativePath());
    const char* why = !ActiveRecording                  ? " has no movie - Moving to Trash."
                      : !ActiveRecording->HasSoundTrack() ? " has no sound track - Moving to Trash."
                                                          : nullptr;
    if (!why) return ActiveRecording;
    if (damaged) *damaged = true;
    platform::Sound::Beep();
    GlobalModule::ZBMsg(54, ActiveRecordingFile.Name() + QLatin1String(why));
    Calls().DeleteLastMessage();
    return ActiveRecording;
}

void ActivateRecording(MovieOpening opening)
{
    if (RefuseWhileLoading()) return;
    const QString name = RecordingsArray(GlobalModule::Channel, RecordingNumber, 1);
    if (name.isEmpty()) {
        GlobalModule::ZBMsg(57);
        ReLoadRecordings();
        return;
    }

    CommitPendingVolume();
    ActiveRecordingFile = RecordingsFolder.Child(name);
    ReleaseCurrentMovie();
    if (ActiveRecordingFile.IsNil()) {
        GlobalModule::ZBMsg(55, name + QStringLiteral(" - Nil"));
        ResetRecordingNumber();
        return;
    }
    // A look at the folder's entry, which opens nothing.
    if (!ActiveRecordingFile.Exists()) {
        GlobalModule::ZBMsg(QStringLiteral("Error"),
                            QStringLiteral("Unable to locate recording the recording file.\r\r") +
                                ActiveRecordingFile.NativePath(),
                            name);
        GlobalModule::ZBMsg(55, name + QStringLiteral(" - Bad path or recordings folder has been modified/alias"));
        ResetRecordingNumber();
        return;
    }
    ActiveRecordingToOpen = true;
    if (opening == MovieOpening::Now) CurrentMovie();
}

void ClearRecordingPicture(const platform::FolderItem& file)
{
    if (file.IsNil()) return;
    const auto movie = platform::MovieFile::Open(file.NativePath());
    if (!movie || !movie->IsEditable()) return;
    // Only a commit writes the file, so a movie without a picture is left untouched.
    bool picture = false;
    for (int t = 1; t <= movie->TrackCount(); ++t) picture = picture || movie->TrackMediaType(t) == QLatin1String("vide");
    if (picture && movie->DeleteVideoTracks()) movie->CommitChanges();
}

}  // namespace RecordingModule
