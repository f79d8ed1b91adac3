// The start-up file checks: the pixel font and the recordings folders.

#include "core/GlobalModule.h"

#include "recording/RecordingModule.h"

namespace GlobalModule {

void CheckFiles()
{
    UseBuiltinInterface = true;
    RecordingModule::RecordingsFolder.CreateAsFolder();
}

}  // namespace GlobalModule
