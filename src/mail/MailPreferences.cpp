#include "mail/MailPreferences.h"

#include "platform/Trace.h"

void ShowPreferencesOnVoiceEmailTab()
{
    // Stand-in: PreferencesWindow::Reach().PrefsPanel.SetValue(2) once that window is here.
    platform::Trace::Write(QStringLiteral("preferences"), {QStringLiteral("2")});
}
