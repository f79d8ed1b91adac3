// The application's enabling rules, as one table over program states.

#include "MenuFixture.h"

#include "support/TestEnv.h"

#include "platform/Application.h"
#include "texts/LocalizationModule.h"

namespace {

using menufix::MenuTest;
namespace RM = RecordingModule;

// The key name is part of the title's text, not a shortcut: padded("Record", 32, "return") is
// "Record", 32 blanks and "return", 44 characters in all. Titles are compared whole, so a wrong
// number of blanks fails the row.
QString padded(const QString& text, int blanks, const char* key) { return text + QString(blanks, ' ') + key; }

// One row of the table: a change made to the idle state and what must hold after the enabling
// pass. The lists are partial: an item named in none of them is not checked in that row, and an
// empty list checks nothing.
struct Case {
    const char* name;
    std::function<void(menufix::Windows&)> set;
    QStringList on;
    QStringList off;
    QList<QPair<QString, QString>> texts;
    QStringList shown;
    QStringList hidden;
};

class EnablingRules : public MenuTest {};

// Every row starts from idleWithMessages() and default Windows, applies its change, runs the pass
// and then reads the items. A new state needs just a row naming its difference from idle; the rest
// is the baseline, with channel 1 current and holding three messages and the recorder open and
// shown.
TEST_F(EnablingRules, EachStateEnablesShowsAndTitlesItsItems)
{
    // These are the blanks the pass writes, not the declared ones: the menu tree declares Record
    // with 36 blanks, and after the pass it reads 32.
    const QString stopRecording = padded("Stop Recording", 19, "return");
    const QString record = padded("Record", 32, "return");
    // A row sets no more than the baseline lacks. "recorder and manager closed" clears
    // ZBWindowOpen alone because the manager is already closed when idle, while "paused" needs
    // RecordingNow as well as PausedNow.
    const Case cases[] = {
        {"idle with messages", [](auto&) {},
         {"AppleAbout", "AppleSoundPreferences", "FileImport", "FileExport", "EditPreferences", "ControlsPlay",
          "ControlsContinuousPlay", "ControlsNextMessage", "ControlsPreviousMessage", "ControlsIncrementChannel",
          "ControlsDecrementChannel", "ControlsDeleteMessage", "ControlsDeleteAllMessages", "ControlsRecord",
          "ControlsTitlebar", "ControlsSlidebar", "ToolsManagerMenu", "ToolsMessagePalette", "ToolsVoiceReminder",
          "ToolsArmRecordingTime", "ToolsPlayFast", "ToolsPlaySlow", "ToolsPlayReverse", "ToolsLoop", "ToolsGetInfo",
          "MessagesDisplayInputVolume", "MessagesConvertToAAC", "StickiesNewSticky", "HelpQuickStart",
          "HelpMoreHelp", "HelpFAQ", "HelpCheckforUpdates", "HelpProductFeedback", "FileQuit", "ControlsMenu"},
         {"ControlsPause", "ToolsSimpleRecordingEditor", "StickiesPlayNextNote", "StickiesSelectandPlay",
          "StickiesTitleSticky", "EditCopy"},
         {{"ControlsRecord", record}, {"ControlsPlay", padded("Play", 38, "space")}, {"HelpMoreHelp", "Zembrolt Help"},
          {"FileCloseWindow", "Hide Interface"}},
         {"ToolsManagerMenu", "ToolsSpacer1", "ToolsVoiceReminder", "HelpMenuFiller0", "HelpCheckforUpdates"},
         {"ToolsSimpleRecordingEditor"}},
        {"recording", [](auto&) { RM::RecordingNow = true; },
         {"ControlsRecord", "ControlsPause", "AppleAbout", "FileExport", "FileCloseWindow", "MessagesConvertToAAC",
          "MessagesDisplayInputVolume", "HelpImporting", "HelpGotozembrolt"},
         {"ControlsPlay", "ControlsContinuousPlay", "ControlsNextMessage", "ControlsPreviousMessage",
          "ControlsIncrementChannel", "ControlsDecrementChannel", "ControlsDeleteMessage", "ControlsDeleteAllMessages",
          "ControlsSlidebar", "ControlsTitlebar", "FileImport", "EditPreferences", "AppleSoundPreferences",
          "ToolsManagerMenu", "ToolsMessagePalette", "ToolsArmRecordingTime", "ToolsPlayFast", "StickiesNewSticky",
          "HelpQuickStart", "HelpFAQ", "HelpCheckforUpdates"},
         {{"ControlsRecord", stopRecording}},
         {},
         {}},
        {"paused", [](auto&) { RM::RecordingNow = RM::PausedNow = true; }, {"ControlsRecord", "ControlsPause"}, {},
         {{"ControlsRecord", stopRecording}}, {}, {}},
        {"playing", [](auto&) { RM::PlayingNow = true; }, {"ControlsPlay", "ControlsSlidebar"},
         {"ControlsRecord", "ControlsTitlebar", "ControlsDeleteMessage", "ControlsDeleteAllMessages"},
         {{"ControlsPlay", padded(LocalizationModule::ksStop(), 38, "space")}}, {}, {}},
        {"an empty channel", [](auto&) { GlobalModule::Channel = 2; },
         {"ToolsArmRecordingTime", "ToolsMessagePalette"},
         {"ControlsNextMessage", "ControlsPreviousMessage", "ControlsTitlebar", "ControlsSlidebar",
          "ToolsVoiceReminder", "ToolsPlayFast", "ToolsPlaySlow", "ToolsPlayReverse", "ToolsLoop", "ToolsGetInfo"},
         {}, {}, {"ToolsSpacer1"}},
        {"no current message", [](auto&) { RM::RecordingNumber = 0; }, {"ControlsDeleteAllMessages"},
         {"ControlsDeleteMessage"}, {}, {}, {}},
        {"the slide bar shown", [](auto& w) { w.slideVisible = true; }, {"ControlsSlidebar"},
         {"ControlsDeleteMessage", "ControlsDeleteAllMessages"}, {}, {}, {}},
        {"a single channel", [](auto&) { GlobalModule::MaxChannel = 1; }, {},
         {"ControlsIncrementChannel", "ControlsDecrementChannel"}, {}, {}, {}},
        {"the quick start open", [](auto&) { GlobalModule::QuickStartOpen = true; }, {"HelpQuickStart"},
         {"EditPreferences", "AppleSoundPreferences"}, {}, {}, {}},
        {"the help window open", [](auto&) { GlobalModule::MoreHelpOpen = true; }, {"HelpQuickStart"},
         {"EditPreferences", "AppleSoundPreferences"}, {}, {}, {}},
        // The manager hides the recorder and holds no current message: Get Info has none to show.
        {"manager open without a selection", [](auto&) { GlobalModule::ZBMgrWindowOpen = true; }, {},
         {"FileExport", "ToolsGetInfo"}, {}, {}, {}},
        {"manager open with its first row", [](auto& w) { GlobalModule::ZBMgrWindowOpen = true; w.managerRow = 0; },
         {"FileExport"}, {"ToolsGetInfo"}, {}, {}, {}},
        {"no current file", [](auto&) { RM::ActiveRecordingFile = {}; }, {}, {"FileExport"}, {}, {}, {}},
        {"recorder and manager closed", [](auto&) { GlobalModule::ZBWindowOpen = false; }, {}, {"FileExport"}, {}, {},
         {}},
        {"the recorder hidden", [](auto& w) { w.recorderVisible = false; }, {}, {},
         {{"FileCloseWindow", LocalizationModule::kmFileShowInterface()}}, {}, {}},
        {"the meter running", [](auto& w) { w.meterMode = 2; }, {"MessagesDisplayInputVolume"}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the globals the row before has set. Without it the "paused" row would leave
        // RecordingNow true for "playing" and for the rows after that.
        idleWithMessages();
        // The windows' half of the baseline. It has to come before set, which may change w, or the
        // row's own change would be lost.
        w = {};
        c.set(w);
        // Items change in this pass and not when a flag is set, so it runs after set and before
        // the checks.
        update();
        for (const QString& n : c.on) EXPECT_TRUE(item(n).Enabled()) << qPrintable(n);
        for (const QString& n : c.off) EXPECT_FALSE(item(n).Enabled()) << qPrintable(n);
        for (const auto& [n, text] : c.texts) EXPECT_EQ(item(n).Text(), text) << qPrintable(n);
        for (const QString& n : c.shown) EXPECT_TRUE(item(n).Visible()) << qPrintable(n);
        for (const QString& n : c.hidden) EXPECT_FALSE(item(n).Visible()) << qPrintable(n);
    }
    // Nothing empties boxes between rows, so this one check covers the whole table: a message
    // shown in any row fails here with its text.
    EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join('\n'));
}

// The slide bar and the knobs stop the meter's timer while they show; the pass that runs on
// every Ctrl key must not take that for the user's choice.
TEST_F(EnablingRules, TheInputVolumeMarkIsTheUsersSettingWhateverTheMetersTimer)
{
    // All four pairs of the user's setting and the timer's mode. {true, 0} is the telling one: the
    // user wants the meter while something else has stopped its timer, and the mark must stay.
    const struct {
        bool setting;
        int timer;
    } cases[] = {{true, 0}, {true, 2}, {false, 0}, {false, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.setting << " " << c.timer);
        idleWithMessages();
        w = {};
        w.meterMode = c.timer;
        RM::MessagesDisplayInputVolume = c.setting;
        update();
        // The mark follows the setting, and the next two checks show that the pass writes back
        // neither the setting nor the timer. In the {true, 0} case a pass that read the timer
        // would clear both mark and setting.
        EXPECT_EQ(item("MessagesDisplayInputVolume").Checked(), c.setting);
        EXPECT_EQ(RM::MessagesDisplayInputVolume, c.setting);
        EXPECT_EQ(w.meterMode, c.timer);
    }
    // The last case leaves the setting off, and MenuTest::SetUp does not reset it, so it is turned
    // on again for the tests that follow in this process.
    RM::MessagesDisplayInputVolume = true;
}

// Channel 2 has a name and messages, channel 4 has messages but no name, and channel 1 has the
// baseline's three. These are the entries that must show; an entry with no name falls back to
// "Channel" and its number.
TEST_F(EnablingRules, ChannelEntriesReadTheNameOrChannelNAndShowOnlyWithMessages)
{
    RM::MessagesInChannel[2] = 1;
    GlobalModule::ChannelName[2] = QStringLiteral("Work");
    RM::MessagesInChannel[4] = 2;
    // Channel 11 holds messages too but has no entry in the submenu, whose count stays at ten.
    RM::MessagesInChannel[11] = 4;
    update();
    EXPECT_EQ(Menus::ChannelEntry(2).Text(), QStringLiteral("Work"));
    EXPECT_EQ(Menus::ChannelEntry(4).Text(), QStringLiteral("Channel 4"));
    for (int n : {1, 2, 4}) EXPECT_TRUE(Menus::ChannelEntry(n).Visible()) << n;
    for (int n : {3, 5, 10}) EXPECT_FALSE(Menus::ChannelEntry(n).Visible()) << n;
    EXPECT_EQ(Menus::Item("ToolsSelectMessage").Count(), 10);
    // The holder of an emptied channel keeps its title and hides.
    RM::MessagesInChannel[2] = 0;
    // The count is zero now but ChannelName[2] is still "Work", so the entry hides without losing
    // its title.
    update();
    EXPECT_FALSE(Menus::ChannelEntry(2).Visible());
    EXPECT_EQ(Menus::ChannelEntry(2).Text(), QStringLiteral("Work"));
}

// The submenu is declared with one element and the pass fits it to the sticky list. The counts run
// 5, 3, 1 and 0, since growing, shrinking, shrinking to one and emptying each have their own
// outcome.
TEST_F(EnablingRules, TheStickySubmenuFollowsTheStickiesAtItsEnd)
{
    platform::MenuItem& holder = item("StickiesSelectandPlay");
    // Writes each element as its title, then "+" if enabled or "-" if not, then "(hidden)" if it
    // is not shown. An enabled, visible "a" reads "a+", so one comparison covers count, order,
    // title and state.
    const auto titles = [&] {
        QStringList t;
        for (int i = 0; i < holder.Count(); ++i)
            t << holder.Item(i)->Text() + (holder.Item(i)->Enabled() ? "+" : "-") + (holder.Item(i)->Visible() ? "" : "(hidden)");
        return t;
    };
    // StickyCount and StickyTitle read this list, so assigning it is all it takes to open or close
    // stickies. The pass has to add four elements to the declared one.
    w.stickies = {"a", "b", "c", "d", "e"};
    update();
    EXPECT_EQ(titles(), (QStringList{"a+", "b+", "c+", "d+", "e+"}));
    // The index of an element equals its place in the sticky list, and a handler gets that index.
    EXPECT_EQ(holder.Item(4)->Index, 4);
    EXPECT_TRUE(item("StickiesPlayAllStickies").Enabled());
    // Removing "b" and "d" takes away two elements at the end and retitles the rest, so the titles
    // move up: position 1 turns from "b" to "c".
    w.stickies = {"a", "c", "e"};
    update();
    EXPECT_EQ(titles(), (QStringList{"a+", "c+", "e+"}));
    // One sticky: the elements stay, those beyond it disabled.
    w.stickies = {"z"};
    update();
    // The two spare elements keep their old titles "c" and "e" and stay visible, but cannot be
    // chosen.
    EXPECT_EQ(titles(), (QStringList{"z+", "c-", "e-"}));
    w.stickies = {};
    update();
    // With no sticky the first element stays in the menu, hidden, and its holder is disabled.
    // Making a new sticky must remain possible.
    EXPECT_FALSE(holder.Item(0)->Visible());
    EXPECT_FALSE(holder.Enabled());
    EXPECT_FALSE(item("StickiesPlayNextNote").Enabled());
    EXPECT_TRUE(item("StickiesNewSticky").Enabled());
}

TEST_F(EnablingRules, AFailureInTheChannelLoopEndsOnlyThatLoop)
{
    // In a process of its own: it takes an entry out of the menu bar, which lives for the run.
    if (!zbtest::inOwnProcess()) return zbtest::runInOwnProcess();
    // Channel 9 had no messages in the pass that SetUp ran, so its entry is hidden until now.
    // Finding it shown proves that the loop got as far as the entry before the missing one.
    RM::MessagesInChannel[9] = 1;
    Menus::ChannelEntry(10).Close();   // the loop finds nine entries
    update();
    EXPECT_TRUE(Menus::ChannelEntry(9).Visible());
    EXPECT_TRUE(item("StickiesNewSticky").Enabled());
    EXPECT_TRUE(item("HelpFAQ").Enabled());
    // The failure stays inside the pass: no message is shown, unlike the failure in the next test.
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(EnablingRules, AnyOtherFailureShowsMessage33AndQuits)
{
    // In a process of its own: the application it makes quit stays quitting for the run.
    if (!zbtest::inOwnProcess()) return zbtest::runInOwnProcess();
    Menus::Calls().RecorderVisible = []() -> bool { throw platform::NilObjectException(); };
    // Calls the application's event itself, so that the quit signal it ends with can be caught
    // here.
    EXPECT_THROW(app().Event_EnableMenuItems(), platform::QuitSignal);
    ASSERT_EQ(boxes.size(), 1);
    // SetUp fills message 33 with "T33_E33" and its presenter joins message and explanation with
    // "|", so "T33|E33" shows both that number 33 was used and that its text was split in two.
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("T33|E33"))) << qPrintable(boxes[0]);
    EXPECT_TRUE(platform::Application::Instance()->Quitting());
}

}  // namespace
