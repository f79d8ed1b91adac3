// The message submenus of Messages > Select Message, and the menus' start-up.

#include "core/GlobalModule.h"
#include "menus/MacOSModule.h"
#include "menus/Menu.h"
#include "platform/Windows.h"
#include "recorder/window/ZBWindow.h"
#include "recording/RecordingModule.h"

namespace GlobalModule {

void BuildMessageMenus(int channel)
{
    if (channel < 1 || channel > 10) return;
    platform::Guarded(
        [channel] {
            Menu& bar = Menu::Instance();
            const QString array = QStringLiteral("ToolsSelectChannel%1Message").arg(channel);
            // Built now: a fill left from start-up would only repeat it.
            Menus::ChannelEntry(channel).FillBeforeOpening({});
            const int k = Menus::ChannelEntry(channel).Count();
            for (int i = k - 1; i >= 1; --i)
                if (platform::MenuItem* member = bar.Lookup(array, i)) member->Close();
            for (int i = 0; i < RecordingModule::MessagesInChannel[channel]; ++i) {
                if (i > 0) {
                    platform::MenuItem* added = bar.NewMember(array);
                    if (!added) throw platform::NilObjectException();
                    added->AutoEnable = true;
                }
                const QString title = RecordingModule::RecordingsArray(channel, i + 1, 2);
                Menus::Item(array, i).SetText(title.isEmpty() ? QStringLiteral("Message %1").arg(i + 1) : title);
            }
        },
        [](const platform::RuntimeException& e) { ZBMsg(53, e); });
}

void InitializeMenus()
{
    platform::Guarded(
        [] {
            // The ten submenus (up to 2,000 items) are built when each is about to open, not
            // while the start-up holds the recorder; channel 11 has none.
            for (int channel = 1; channel <= MaxChannel; ++channel) {
                if (channel > 10) BuildMessageMenus(channel);
                else Menus::ChannelEntry(channel).FillBeforeOpening([channel] { BuildMessageMenus(channel); });
            }
            // The site's address is known once the settings have their defaults.
            Menus::Item(QStringLiteral("HelpGotozembrolt")).SetText(Menus::GoToText());
            static bool attached = false;
            if (!attached) {
                attached = true;
                Menus::AttachTo(&platform::Implicit<ZBWindow>());
            }
            // The Dock menu lives on the tray icon.
            MacOSModule::ShowTrayIcon();
            MacOSModule::InitCocoaMenu();
        },
        [](const platform::RuntimeException& e) { ZBMsg(45, e); });
}

}  // namespace GlobalModule
