// The preferences file "ZB Prefs".

#include "core/GlobalModule.h"

namespace GlobalModule {

void GetPrefs() {}
void PutPrefs() {}

}  // namespace GlobalModule
