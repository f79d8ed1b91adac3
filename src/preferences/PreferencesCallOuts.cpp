#include "preferences/PreferencesCallOuts.h"

#include "menus/MacOSModule.h"
#include "platform/Windows.h"
#include "recorder/window/ZBWindow.h"

// Windows that are still being built are called as soon as they exist; until then their
// entries do nothing.
#if __has_include("mail/SMTPHelpWindow.h")
#include "mail/SMTPHelpWindow.h"
#define ZB_HAVE_SMTP_HELP_WINDOW 1
#endif
#if __has_include("manager/MgrWindow.h")
#include "manager/MgrWindow.h"
#define ZB_HAVE_MGR_WINDOW 1
#endif

namespace PreferencesCallOuts {

namespace {

template <typename W>
void setToolTipsOf(W& window)
{
    if constexpr (requires { window.SetToolTips(); }) window.SetToolTips();
}

Table real()
{
    Table t;
    t.LoadPreferredInterface = [] { platform::Implicit<ZBWindow>().LoadPreferredInterface(); };
    t.UpdateCounters = [] { platform::Implicit<ZBWindow>().UpdateCounters(); };
    t.RecorderSetToolTips = [] { setToolTipsOf(platform::Implicit<ZBWindow>()); };
#ifdef ZB_HAVE_MGR_WINDOW
    t.ManagerSetToolTips = [] { setToolTipsOf(platform::Implicit<MgrWindow>()); };
#else
    t.ManagerSetToolTips = [] {};
#endif
    t.InitCocoaMenu = [] { MacOSModule::InitCocoaMenu(); };
    t.CloseStatusItem = [] {
        if (MacOSModule::s) MacOSModule::CloseStatusItem();
    };
#ifdef ZB_HAVE_SMTP_HELP_WINDOW
    t.ShowSMTPHelpWindow = [] { platform::Implicit<SMTPHelpWindow>().Show(); };
#else
    t.ShowSMTPHelpWindow = [] {};
#endif
    return t;
}

}  // namespace

Table& Calls()
{
    static Table table = real();
    return table;
}

void Restore() { Calls() = real(); }

}  // namespace PreferencesCallOuts
