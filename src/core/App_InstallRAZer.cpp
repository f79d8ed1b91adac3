// Installing the reminder helper on the first run.

#include "core/App.h"

bool App::DetectFirstRun() { return false; }

void App::InstallRAZer() {}
