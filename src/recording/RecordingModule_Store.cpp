// The message store: loading the recordings folder into the channels.

#include "recording/RecordingModule.h"

namespace RecordingModule {

void LoadRecordings() {}
void ReLoadRecordings() {}
void ReLoadiPhoneChannel() {}
void ResetRecordingNumber() {}
void ActivateRecording() {}

}  // namespace RecordingModule
