// The deferred volume change of the current message.

#include "recording/RecordingModule.h"

#include "core/GlobalModule.h"
#include "platform/MovieFile.h"

namespace RecordingModule {

void CommitPendingVolume()
{
    if (!GlobalModule::VolumeChanged) return;
    GlobalModule::VolumeChanged = false;
    if (ActiveRecording) ActiveRecording->CommitChanges();
}

}  // namespace RecordingModule
