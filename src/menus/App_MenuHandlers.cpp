// The application's menu handlers: App methods named after their items.

#include "core/App.h"

#include "core/GlobalModule.h"
#include "menus/Menu.h"
#include "menus/MenuCalls.h"
#include "menus/MenuExport.h"
#include "platform/Application.h"
#include "platform/Sound.h"
#include "recording/RecordingModule.h"
#include "texts/LocalizationModule.h"

namespace {

using Menus::Calls;
using Menus::Item;

// Used on captions that double as state, so a difference in letter case alone does not change
// which branch a handler takes.
bool sameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A play mode turns its own mark over and clears the marks it excludes; the player reads
// the marks when playback next starts.
bool togglePlayMode(const char* own, std::initializer_list<const char*> cleared)
{
    platform::MenuItem& item = Item(QString::fromLatin1(own));
    // The excluded marks are cleared whether this one goes on or off. Exclusions must be listed on
    // both sides: Reverse and Loop name each other, while Fast and Loop do not and so can be
    // marked together.
    item.SetChecked(!item.Checked());
    for (const char* name : cleared) Item(QString::fromLatin1(name)).SetChecked(false);
    return false;
}

// Shared by the ten channel submenus. Channel and RecordingNumber are both set before
// ForwardMessage is called, and index goes in unadjusted. During a recording nothing is touched,
// so the channel being recorded stays current.
bool selectChannelMessage(int channel, int index)
{
    if (RecordingModule::RecordingNow) return false;
    GlobalModule::Channel = channel;
    RecordingModule::RecordingNumber = index;
    Calls().ForwardMessage();
    return false;
}

// Stickies are counted from the active one; with none active (none yet, or it was closed)
// from before the first, so that Next plays the first and Previous has nothing to play.
bool playNeighbourSticky(int step)
{
    const int p = Calls().ActiveStickyPosition();
    const int last = Calls().StickyCount() - 1;
    // The active sticky is stopped before the neighbour is looked for, so it falls silent even
    // when there is no neighbour and the command only beeps.
    if (p >= 0 && p <= last && Calls().StickyPlaying(p)) Calls().StopSticky(p);
    const int target = p + step;
    // With three stickies last is 2: Next from 1 plays 2, Next from 2 beeps, and Previous from 0
    // beeps. With none active, p as -1 makes Next play 0; with no stickies last is -1 as well, and
    // both directions beep.
    if (step > 0 ? last > p : p >= 1) Calls().PlaySticky(target);
    else platform::Sound::Beep();
    return false;
}

// Must be called after the recording call, since it reads the state that call left behind. While a
// recording is running the timer is not started.
void recordButtonBackLater()
{
    if (!RecordingModule::RecordingNow) Calls().StartClickTimer();
}

}  // namespace

bool App::AppleAbout_Action()
{
    Calls().ShowAboutWindow();
    return false;
}

bool App::AppleSoundPreferences_Action()
{
    RecordingModule::GetSoundPreferences(true);
    return false;
}

bool App::EditPreferences_Action()
{
    Calls().ShowPreferencesWindow();
    return false;
}

bool App::FileCloseWindow_Action()
{
    // A running recording is stopped first, whichever way the window then goes.
    if (RecordingModule::RecordingNow) RecordingModule::StopRecording();
    // The caption decides the direction. The order of the two calls mirrors itself: the recorder
    // is made visible before its controls go on, and the controls go off before it is hidden.
    if (sameText(Item(QStringLiteral("FileCloseWindow")).Text(), LocalizationModule::kmFileShowInterface())) {
        Calls().SetRecorderVisible(true);
        Calls().ToggleControls(QStringLiteral("On"));
        return true;
    }
    Calls().ToggleControls(QStringLiteral("Off"));
    Calls().SetRecorderVisible(false);
    return false;
}

bool App::FileImport_Action()
{
    Calls().Sync();
    return false;
}

bool App::FileExport_Action()
{
    Menus::ExportMessage();
    return false;
}

bool App::ControlsPlay_Action()
{
    // The same call serves both captions of the item, "Play" and "Stop", so PlayMessage is also
    // reached while a message is playing. Only a recording blocks it.
    if (!RecordingModule::RecordingNow) RecordingModule::PlayMessage();
    return false;
}

bool App::ControlsContinuousPlay_Action()
{
    platform::MenuItem& item = Item(QStringLiteral("ControlsContinuousPlay"));
    item.SetChecked(!item.Checked());
    // KeepPlaying is copied from the mark after the toggle, not toggled by itself, so the two
    // cannot drift apart here.
    GlobalModule::KeepPlaying = item.Checked();
    return false;
}

bool App::ControlsNextMessage_Action()
{
    // The menu rules do not enable this item during a recording either, but they are only as fresh
    // as the last update pass, so the state is tested again at the moment of the command. The
    // handlers for the previous message and the channel steps do the same.
    if (!RecordingModule::RecordingNow) Calls().ForwardMessage();
    return false;
}

bool App::ControlsPreviousMessage_Action()
{
    if (!RecordingModule::RecordingNow) Calls().RewindMessage();
    return false;
}

bool App::ControlsIncrementChannel_Action()
{
    if (!RecordingModule::RecordingNow) Calls().channelIncrement();
    return false;
}

bool App::ControlsDecrementChannel_Action()
{
    if (!RecordingModule::RecordingNow) Calls().channelDecrement();
    return false;
}

bool App::ControlsDeleteMessage_Action()
{
    // The conditions for this command are in controlsMenu: nothing playing, recorder open, slide
    // area hidden and a message number above 0.
    Calls().DeleteLastMessage();
    return false;
}

bool App::ControlsDeleteAllMessages_Action()
{
    Calls().ShowDeleteWindow();
    return false;
}

bool App::ControlsRecord_Action()
{
    // Only playback blocks the command. A recording in progress goes through to RecordMessage,
    // because the same item then reads "Stop Recording".
    if (RecordingModule::PlayingNow) return false;
    Calls().ShowRecordButtonPressed();
    RecordingModule::RecordMessage();
    recordButtonBackLater();
    return false;
}

bool App::ControlsPause_Action()
{
    // The reverse of the guard in most handlers: a pause needs a recording in progress. The button
    // is shown pressed before the call, and the state is looked at again after it.
    if (!RecordingModule::RecordingNow) return false;
    Calls().ShowRecordButtonPressed();
    RecordingModule::PauseRecording();
    recordButtonBackLater();
    return false;
}

bool App::ControlsSlidebar_Action()
{
    if (RecordingModule::RecordingNow) return false;
    // The direction comes from what is on screen now, not from a stored flag, so the command stays
    // right when something else has opened or closed the slide bar.
    Calls().ToggleSlider(Calls().SlideAreaVisible() ? QStringLiteral("Off") : QStringLiteral("On"));
    return false;
}

bool App::ControlsTitlebar_Action()
{
    // Comes before the state tests below, so an open title field can be closed even when titling
    // could not be started.
    if (Calls().TitleFieldVisible()) {
        Calls().EndTitling();
        return false;
    }
    if (RecordingModule::RecordingNow || RecordingModule::PlayingNow || RecordingModule::AtEnd) return false;
    // The slide bar is closed before titling begins, so the two are not opened together from here.
    if (Calls().SlideAreaVisible()) Calls().ToggleSlider(QStringLiteral("Off"));
    Calls().StartTitling();
    return false;
}

bool App::ToolsManagerMenu_Action()
{
    Calls().ShowManager();
    return false;
}

bool App::ToolsMessagePalette_Action()
{
    Calls().ShowPalette();
    return false;
}

bool App::ToolsSimpleRecordingEditor_Action() { return false; }

bool App::ToolsVoiceReminder_Action()
{
    RecordingModule::SendToReminder();
    return false;
}

bool App::ToolsArmRecordingTime_Action()
{
    Calls().ShowTimedRecordingWindow();
    return false;
}

bool App::ToolsPlayFast_Action() { return togglePlayMode("ToolsPlayFast", {"ToolsPlaySlow", "ToolsPlayReverse"}); }
bool App::ToolsPlaySlow_Action() { return togglePlayMode("ToolsPlaySlow", {"ToolsPlayFast", "ToolsPlayReverse"}); }

bool App::ToolsPlayReverse_Action()
{
    return togglePlayMode("ToolsPlayReverse", {"ToolsPlayFast", "ToolsPlaySlow", "ToolsLoop"});
}

bool App::ToolsLoop_Action()
{
    // The helper's result is not needed. It must run first, because the player is then given the
    // mark as it stands after the toggle.
    togglePlayMode("ToolsLoop", {"ToolsPlayReverse"});
    // The only mode that changes a playback in progress.
    Calls().SetPlayerLooping(Item(QStringLiteral("ToolsLoop")).Checked());
    return false;
}

bool App::MessagesDisplayInputVolume_Action()
{
    // The user's choice is the setting; the timer follows it, and the slide bar, which has
    // the meter's place while it shows, restarts it when it closes.
    const bool on = !RecordingModule::MessagesDisplayInputVolume;
    Item(QStringLiteral("MessagesDisplayInputVolume")).SetChecked(on);
    Calls().SetVolumeLevelTimerMode(on && !Calls().SlideAreaVisible() ? 2 : 0);
    return false;
}

bool App::ToolsGetInfo_Action()
{
    Calls().ShowGetInfoWindow();
    return false;
}

bool App::MessagesConvertToAAC_Action()
{
    // messagesMenu enables this item when ActiveRecordingFile is not nil, which is what this call
    // relies on for its argument.
    RecordingModule::ConvertToAAC(RecordingModule::ActiveRecordingFile);
    return false;
}

bool App::ToolsSelectMessage_Action() { return false; }

// One handler for each channel from 1 to 10, the same range channelEntries walks. They differ only
// in the channel number, so a change in behaviour belongs in selectChannelMessage.
bool App::ToolsSelectChannel1Message_Action(int index) { return selectChannelMessage(1, index); }
bool App::ToolsSelectChannel2Message_Action(int index) { return selectChannelMessage(2, index); }
bool App::ToolsSelectChannel3Message_Action(int index) { return selectChannelMessage(3, index); }
bool App::ToolsSelectChannel4Message_Action(int index) { return selectChannelMessage(4, index); }
bool App::ToolsSelectChannel5Message_Action(int index) { return selectChannelMessage(5, index); }
bool App::ToolsSelectChannel6Message_Action(int index) { return selectChannelMessage(6, index); }
bool App::ToolsSelectChannel7Message_Action(int index) { return selectChannelMessage(7, index); }
bool App::ToolsSelectChannel8Message_Action(int index) { return selectChannelMessage(8, index); }
bool App::ToolsSelectChannel9Message_Action(int index) { return selectChannelMessage(9, index); }
bool App::ToolsSelectChannel10Message_Action(int index) { return selectChannelMessage(10, index); }

bool App::StickiesNewSticky_Action()
{
    Calls().MakeSticky();
    return false;
}

bool App::StickiesColor_Action() { return false; }

bool App::StickiesColorMenu_Action(int index)
{
    // Six colour positions are accepted, 0 to 5; any other index leaves the active sticky as it
    // is.
    if (index >= 0 && index <= 5) Calls().SetActiveStickyColor(index);
    return false;
}

bool App::StickiesPlayNextNote_Action() { return playNeighbourSticky(+1); }
bool App::StickiesPlayPreviousNote_Action() { return playNeighbourSticky(-1); }

bool App::StickiesPlayAllStickies_Action()
{
    // The flag is set before the first sticky starts, so it is already on when PlaySticky(0) runs.
    Calls().SetPlayAllNotes(true);
    if (Calls().StickyCount() > 0) Calls().PlaySticky(0);
    return false;
}

bool App::StickiesArrangeAlphabetical_Action()
{
    // The two arrangement items act as a pair: each sets its own mark and clears the other's. The
    // layout is requested by string, "Cascade" here and "Tile" in the partner, and is not read
    // back from the marks.
    Item(QStringLiteral("StickiesArrangeAlphabetical")).SetChecked(true);
    Item(QStringLiteral("StickiesArrangeTile")).SetChecked(false);
    Calls().ArrangeStickies(QStringLiteral("Cascade"));
    return false;
}

bool App::StickiesArrangeTile_Action()
{
    Item(QStringLiteral("StickiesArrangeAlphabetical")).SetChecked(false);
    Item(QStringLiteral("StickiesArrangeTile")).SetChecked(true);
    Calls().ArrangeStickies(QStringLiteral("Tile"));
    return false;
}

bool App::StickiesArrangeHide_Action()
{
    // The caption is the state: "Hide Stickies" means they are showing. If it matches neither
    // text, the command does nothing, so a change of wording elsewhere must be made here too.
    platform::MenuItem& item = Item(QStringLiteral("StickiesArrangeHide"));
    const QString hide = QStringLiteral("Hide Stickies"), show = QStringLiteral("Show Stickies");
    // The count is read again at every step: a sticky may close while others run.
    if (sameText(item.Text(), hide)) {
        for (int i = Calls().StickyCount() - 1; i >= 0; --i) {
            // Going down, i can end up beyond the end after a yield. If two of five stickies close
            // after the first step, the count is 3 and i is 3, so that step is skipped and hiding
            // goes on from 2.
            if (i < Calls().StickyCount()) Calls().SetStickyVisible(i, false);
            platform::Application::YieldToBackgroundTask();
        }
        // Changed only after the loop, so code that runs during the yields still sees the old
        // caption.
        item.SetText(show);
    } else if (sameText(item.Text(), show)) {
        for (int i = 0; i < Calls().StickyCount(); ++i) {
            Calls().SetStickyVisible(i, true);
            platform::Application::YieldToBackgroundTask();
        }
        item.SetText(hide);
    }
    return false;
}

bool App::StickiesSelectandPlaySticky_Action(int index)
{
    // The entries date from the last update pass, so the index is checked against the current
    // number of stickies before it is used.
    if (index >= 0 && index < Calls().StickyCount()) Calls().PlaySticky(index);
    return false;
}

bool App::HelpQuickStart_Action()
{
    Calls().ShowQuickStartWindow();
    return false;
}

bool App::HelpMoreHelp_Action()
{
    Calls().ShowZembroltHelpWindow();
    return false;
}

bool App::HelpImporting_Action()
{
    Calls().ShowSyncHelpWindow();
    return false;
}

bool App::HelpCoolFeatures_Action()
{
    Calls().ShowCoolFeaturesWindow();
    return false;
}

bool App::HelpFAQ_Action()
{
    Calls().ShowFAQWindow();
    return false;
}

bool App::HelpReadMe_Action()
{
    Calls().ShowReadMeWindow();
    return false;
}

bool App::HelpReference_Action()
{
    Calls().ShowReferenceHelpWindow();
    return false;
}

bool App::HelpProductFeedback_Action()
{
    Calls().ShowURL(GlobalModule::ProductSupport);
    return false;
}

bool App::HelpCheckforUpdates_Action()
{
    Calls().ShowUpdateWindowModal();
    return false;
}

bool App::HelpGotozembrolt_Action()
{
    // The scheme is added here, so ProductHost() has to supply the host without one.
    // ProductSupport, in the feedback handler, is passed on as it stands.
    Calls().ShowURL(QStringLiteral("https://") + Menus::ProductHost());
    return false;
}
