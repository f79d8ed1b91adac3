// The application's menu-enabling rules, run by the menu bar's update pass.

#include "core/App.h"

#include "core/GlobalModule.h"
#include "menus/Menu.h"
#include "menus/MenuCalls.h"
#include "recording/RecordingModule.h"
#include "texts/LocalizationModule.h"

namespace {

using Menus::Calls;

platform::MenuItem& item(const char* name) { return Menus::Item(QString::fromLatin1(name)); }
// A false condition leaves the item as it was and disables nothing, so each rule here can only add
// availability. An item that must be unavailable has to be in that state before the rules run.
void enable(const char* name, bool on = true)
{
    if (on) item(name).Enable();
}

// Builds a caption with the key's name set off by a fixed run of blanks: "Record" with 32 blanks
// and "return" makes 44 characters. The blank count belongs to one caption, so changing the
// wording means choosing a new count.
QString padded(const QString& text, int blanks, const char* key)
{
    return text + QString(blanks, QLatin1Char(' ')) + QString::fromLatin1(key);
}

// The initializers read the globals when the object is built, so one State holds a single snapshot
// and the rules of a pass agree with each other. Answers from Calls() are not part of it and are
// asked for live.
struct State {
    bool recording = RecordingModule::RecordingNow;
    bool playing = RecordingModule::PlayingNow;
    // The range test comes first, so a Channel below 0 or above Ubound() gives false and the array
    // is never indexed with it.
    bool channelHasMessages = GlobalModule::Channel >= 0 && GlobalModule::Channel <= RecordingModule::MessagesInChannel.Ubound() &&
                              RecordingModule::MessagesInChannel[GlobalModule::Channel] != 0;
    bool recorderOpen = GlobalModule::ZBWindowOpen;
    bool managerOpen = GlobalModule::ZBMgrWindowOpen;
    // Either help window open keeps both preferences windows shut.
    bool quickStartOpen = GlobalModule::QuickStartOpen || GlobalModule::MoreHelpOpen;
    bool currentFile = !RecordingModule::ActiveRecordingFile.IsNil();
};

// While recording, only Record and Pause are enabled from this menu. ControlsRecord gets its
// caption on both paths; without the second one it would go on reading "Stop Recording" after the
// recording ends.
void controlsMenu(const State& s)
{
    if (s.recording) {
        item("ControlsRecord").SetText(padded(QStringLiteral("Stop Recording"), 19, "return"));
        enable("ControlsRecord");
        enable("ControlsPause");
        return;
    }
    // The slide area is asked about only when the recorder is open; a closed recorder counts as
    // hidden.
    const bool slideHidden = !(s.recorderOpen && Calls().SlideAreaVisible());
    item("ControlsPlay").SetText(padded(s.playing ? LocalizationModule::ksStop() : LocalizationModule::ksPlay(), 38, "space"));
    enable("ControlsPlay");
    enable("ControlsContinuousPlay");
    enable("ControlsNextMessage", s.channelHasMessages);
    enable("ControlsPreviousMessage", s.channelHasMessages);
    enable("ControlsIncrementChannel", GlobalModule::MaxChannel > 1);
    enable("ControlsDecrementChannel", GlobalModule::MaxChannel > 1);
    const bool canDelete = !s.playing && s.recorderOpen && slideHidden;
    // Deleting one message also needs a current message number above 0, while deleting all needs
    // only the shared conditions.
    enable("ControlsDeleteMessage", canDelete && RecordingModule::RecordingNumber > 0);
    enable("ControlsDeleteAllMessages", canDelete);
    item("ControlsRecord").SetText(padded(QStringLiteral("Record"), 32, "return"));
    enable("ControlsRecord", !s.playing);
    enable("ControlsTitlebar", !s.playing && s.channelHasMessages);
    enable("ControlsSlidebar", s.channelHasMessages);
}

void channelEntries(const State& s)
{
    if (!s.recorderOpen && Calls().WindowCount() == 0) return;
    // A failure here (a Select Message submenu short of entries) ends only this loop.
    try {
        for (int n = 1; n <= 10; ++n) {
            platform::MenuItem& entry = Menus::ChannelEntry(n);
            // Entries are reused from pass to pass, so visibility is set both ways. Channel 3 with
            // two messages and an empty name shows the word from ksChannel() followed by " 3";
            // with no messages its entry is hidden.
            if (RecordingModule::MessagesInChannel[n] > 0) {
                const QString name = GlobalModule::ChannelName[n];
                entry.SetText(name.isEmpty() ? LocalizationModule::ksChannel() + QLatin1Char(' ') + QString::number(n)
                                             : name);
                entry.SetVisible(true);
            } else {
                entry.SetVisible(false);
            }
        }
    } catch (const platform::RuntimeException&) {
    }
}

// Reached only when no recording runs, because enableMenuItems returns before this call otherwise.
// That is why no rule below tests s.recording.
void messagesMenu(const State& s)
{
    // "Message Manager…" is offered whenever no recording runs.
    item("ToolsManagerMenu").SetVisible(true);
    enable("ToolsManagerMenu");
    enable("ToolsMessagePalette");
    // Hidden first and shown again in the block below, so the spacer disappears once the channel
    // has no messages or the recorder closes.
    item("ToolsSpacer1").SetVisible(false);
    if (s.channelHasMessages && s.recorderOpen) {
        item("ToolsSimpleRecordingEditor").SetVisible(false);
        item("ToolsVoiceReminder").SetVisible(true);
        item("ToolsSpacer1").SetVisible(true);
        for (const char* name : {"ToolsVoiceReminder", "ToolsPlayFast", "ToolsPlaySlow", "ToolsPlayReverse", "ToolsLoop"})
            enable(name);
        // The sheet describes the recorder's current message: none while the manager hides
        // the recorder (its own info button describes the row chosen there).
        enable("ToolsGetInfo", !s.managerOpen);
    }
    enable("ToolsArmRecordingTime");
    enable("MessagesConvertToAAC", s.currentFile);
    enable("MessagesDisplayInputVolume", !s.playing && !s.managerOpen);
    // The mark is the user's choice, never the timer: the slide bar and the knobs stop the
    // meter only while they show.
    item("MessagesDisplayInputVolume").SetChecked(RecordingModule::MessagesDisplayInputVolume);
    channelEntries(s);
}

void stickiesMenu()
{
    enable("StickiesNewSticky");
    const int n = Calls().StickyCount();
    // With no stickies the submenu's first entry is hidden, not removed, and the other sticky
    // commands are not enabled.
    if (n == 0) {
        Menus::Item(QStringLiteral("StickiesSelectandPlaySticky"), 0).SetVisible(false);
        return;
    }
    for (const char* name : {"StickiesPlayNextNote", "StickiesPlayPreviousNote", "StickiesPlayAllStickies",
                             "StickiesArrangeStickies", "StickiesArrangeAlphabetical", "StickiesArrangeTile",
                             "StickiesArrangeHide", "StickiesSelectandPlay"})
        enable(name);
    platform::MenuItem& holder = item("StickiesSelectandPlay");
    // From two stickies on, the submenu is brought to one entry per sticky: three entries and five
    // stickies add two, and a surplus is closed from the end. Both loops finish only because
    // NewMember and Close change holder's own count.
    if (n >= 2) {
        while (holder.Count() < n) Menu::Instance().NewMember(QStringLiteral("StickiesSelectandPlaySticky"));
        while (holder.Count() > n) holder.Item(holder.Count() - 1)->Close();
    }
    // Entry i takes the title of sticky i, the same numbering StickiesSelectandPlaySticky_Action
    // uses to play one. An entry hidden while there were no stickies is made visible again here,
    // and a missing entry is skipped.
    for (int i = 0; i < Calls().StickyCount(); ++i) {
        platform::MenuItem* element = holder.Item(i);
        if (!element) continue;
        element->SetText(Calls().StickyTitle(i));
        element->Enable();
        element->SetVisible(true);
    }
}

void helpMenu()
{
    for (const char* name : {"HelpQuickStart", "HelpMoreHelp", "HelpImporting", "HelpCoolFeatures", "HelpFAQ",
                             "HelpReadMe", "HelpGotozembrolt", "HelpCheckforUpdates"})
        enable(name);
    item("HelpMoreHelp").SetText(QStringLiteral("Zembrolt Help"));
    item("HelpMenuFiller0").SetVisible(true);
    item("HelpCheckforUpdates").SetVisible(true);
}

// Rules that differ during a recording test for it themselves; the early return after controlsMenu
// then keeps the messages, stickies and help rules from running at all.
void enableMenuItems()
{
    const State s;
    enable("AppleAbout");
    enable("AppleSoundPreferences", !s.recording && !s.quickStartOpen);
    // This caption is more than a label: FileCloseWindow_Action compares it with
    // kmFileShowInterface() to decide between showing and hiding, so both must use the same text
    // source.
    if (s.recorderOpen)
        item("FileCloseWindow")
            .SetText(Calls().RecorderVisible() ? LocalizationModule::kmFileHideInterface()
                                               : LocalizationModule::kmFileShowInterface());
    if (!s.recording) {
        enable("FileImport");
        item("FileImport").SetVisible(true);
    }
    // The manager takes precedence over the recorder. Row 0 is a valid choice, so the test is >=
    // 0; with the manager open and no row chosen, a current recording file does not enable export.
    if (s.managerOpen) enable("FileExport", Calls().ManagerSelectedRow() >= 0);
    else if (s.recorderOpen) enable("FileExport", s.currentFile);
    if (!s.recording && !s.quickStartOpen) {
        item("EditPreferences").SetVisible(true);
        enable("EditPreferences");
    }
    controlsMenu(s);
    if (s.recording) return;
    messagesMenu(s);
    stickiesMenu();
    helpMenu();
}

}  // namespace

// The State snapshot is built inside the guarded lambda, so a RuntimeException while reading the
// globals is reported too. Those raised in the channelEntries loop are caught there and do not get
// this far.
void App::Event_EnableMenuItems()
{
    // A failure in the rules is reported, and the program ends.
    platform::Guarded([] { enableMenuItems(); },
                      [](const platform::RuntimeException& e) { GlobalModule::ZBMsg(33, e, true); });
}
