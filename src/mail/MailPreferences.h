#pragma once
// The mail windows' way to the preferences window on its voice e-mail tab (tab 2). Until the
// preferences window exists, this only records the request in the trace ("preferences",
// "2").

void ShowPreferencesOnVoiceEmailTab();
