// Recording through the sound grabber.

#include "recording/RecordingModule.h"

namespace RecordingModule {

void RecoverInterruptedRecordings() {}
void InitializeSoundChannels() {}
void CloseSoundChannel() {}
void GetSoundPreferences(bool) {}
void RecordMessage() {}
void PauseRecording() {}
void StopRecording() { RecordingNow = false; }
bool IdleTiming() { return false; }

}  // namespace RecordingModule
