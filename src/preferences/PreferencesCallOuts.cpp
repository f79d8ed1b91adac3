/*
 * Builds the table of operations the preferences window calls on other windows and keeps one
 * shared copy, made on first use, whose entries can be replaced and later put back.
 */
#include "preferences/PreferencesCallOuts.h"

#include "mail/SMTPHelpWindow.h"
#include "manager/MgrWindow.h"
#include "menus/MacOSModule.h"
#include "platform/Windows.h"
#include "recorder/window/ZBWindow.h"

namespace PreferencesCallOuts {

namespace {

Table real()
{
    Table t;
    t.LoadPreferredInterface = [] { platform::Implicit<ZBWindow>().LoadPreferredInterface(); };
    t.UpdateCounters = [] { platform::Implicit<ZBWindow>().UpdateCounters(); };
    t.RecorderSetToolTips = [] { platform::Implicit<ZBWindow>().SetToolTips(); };
    t.ManagerSetToolTips = [] { platform::Implicit<MgrWindow>().SetToolTips(); };
    t.InitCocoaMenu = [] { MacOSModule::InitCocoaMenu(); };
    t.CloseStatusItem = [] {
        // With the menu bar box ticked, each OK makes this call again, so it has to tolerate
        // repeats.
        if (MacOSModule::s) MacOSModule::CloseStatusItem();
    };
    t.ShowSMTPHelpWindow = [] { platform::Implicit<SMTPHelpWindow>().Show(); };
    return t;
}

}  // namespace

Table& Calls()
{
    static Table table = real();
    return table;
}

// Assigns into the same table, so references already handed out by Calls() stay valid.
void Restore() { Calls() = real(); }

}  // namespace PreferencesCallOuts
