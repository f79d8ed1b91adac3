#include "preferences/PreferencesCallOuts.h"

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
    t.RecorderSetToolTips = [] {};
    t.ManagerSetToolTips = [] {};
    t.InitCocoaMenu = [] { MacOSModule::InitCocoaMenu(); };
    t.CloseStatusItem = [] {
        if (MacOSModule::s) MacOSModule::CloseStatusItem();
    };
    t.ShowSMTPHelpWindow = [] {};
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
