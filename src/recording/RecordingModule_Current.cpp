// The current message: making the message at (Channel, RecordingNumber) current, and
// stripping a picture from a message's movie.

#include "recording/RecordingModule.h"

#include "core/GlobalModule.h"
#include "platform/MovieFile.h"
#include "platform/Sound.h"

namespace RecordingModule {

void CommitPendingVolume() {}

void ActivateRecording()
{
    if (RefuseWhileLoading()) return;
    const QString name = RecordingsArray(GlobalModule::Channel, RecordingNumber, 1);
    if (name.isEmpty()) {
        GlobalModule::ZBMsg(57);
        ReLoadRecordings();
        return;
    }

    ActiveRecordingFile = RecordingsFolder.Child(name);
    ActiveRecording.reset();
    if (ActiveRecordingFile.IsNil()) {
        GlobalModule::ZBMsg(55, name + QStringLiteral(" - Nil"));
        ResetRecordingNumber();
        return;
    }
    if (!ActiveRecordingFile.Exists()) {
        GlobalModule::ZBMsg(QStringLiteral("Error"),
                            QStringLiteral("Unable to locate recording the recording file.\r\r") +
                                ActiveRecordingFile.NativePath(),
                            name);
        GlobalModule::ZBMsg(55, name + QStringLiteral(" - Bad path or recordings folder has been modified/alias"));
        ResetRecordingNumber();
        return;
    }

    // Whatever its extension: wav, caf and MPEG-4 files open as movies too, by their content.
    ActiveRecording = platform::MovieFile::Open(ActiveRecordingFile.NativePath());
    if (!ActiveRecording) {
        platform::Sound::Beep();
        GlobalModule::ZBMsg(54, name + QStringLiteral(" has no movie - Moving to Trash."));
        Calls().DeleteLastMessage();
        return;
    }
    if (!ActiveRecording->HasSoundTrack()) {
        platform::Sound::Beep();
        GlobalModule::ZBMsg(54, name + QStringLiteral(" has no sound track - Moving to Trash."));
        Calls().DeleteLastMessage();
    }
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
