// Playing the current message.

#include "recording/RecordingModule.h"

namespace RecordingModule {

void PlayMessage() {}

}  // namespace RecordingModule
