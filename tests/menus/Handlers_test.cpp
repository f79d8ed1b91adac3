// The application's menu handlers, on stand-ins for the windows they drive.

#include "MenuFixture.h"

#include "texts/LocalizationModule.h"

namespace {

using menufix::MenuTest;
namespace RM = RecordingModule;

class Handlers : public MenuTest {
protected:
    // Runs the pass first, as a user would meet the menu, then returns what Choose returns. A
    // negative index looks the item up by name alone. Tests that call Menu::Choose directly skip
    // the pass, to reach a handler whose item the pass would have disabled or changed.
    bool choose(const QString& name, int index = -1)
    {
        update();
        platform::MenuItem& i = index < 0 ? item(name) : Menus::Item(name, index);
        return Menu::Instance().Choose(i);
    }
    // Drops the five letters of "Tools" and joins the marked modes in the order listed here, so
    // Play Fast with Loop reads "PlayFast Loop". The expected strings in the table must keep that
    // order.
    QString marks()
    {
        QString s;
        for (const char* n : {"ToolsPlayFast", "ToolsPlaySlow", "ToolsPlayReverse", "ToolsLoop"})
            if (item(n).Checked()) s += QString::fromLatin1(n).mid(5) + ' ';
        return s.trimmed();
    }
};

// Each row marks some modes, chooses one item and compares the marks. Fast, Slow and Reverse
// replace each other; Loop goes with Fast or Slow but not with Reverse. Choosing a marked mode
// clears it, as in the row that goes from "PlayFast" to nothing.
TEST_F(Handlers, PlayModesExcludeEachOtherAsDeclaredAndAreThePlayersFlags)
{
    const struct {
        const char* before;
        const char* chosen;
        const char* after;
    } cases[] = {
        {"PlaySlow", "ToolsPlayFast", "PlayFast"},
        {"PlayReverse", "ToolsLoop", "Loop"},
        {"PlayFast Loop", "ToolsPlayReverse", "PlayReverse"},
        {"PlayFast", "ToolsLoop", "PlayFast Loop"},
        {"PlayFast", "ToolsPlayFast", ""},
        {"PlaySlow Loop", "ToolsPlayFast", "PlayFast Loop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        // Compares whole words of the row's first string, so every mode is set or cleared and no
        // mark is left from the row before.
        for (const char* n : {"ToolsPlayFast", "ToolsPlaySlow", "ToolsPlayReverse", "ToolsLoop"})
            item(n).SetChecked(QString::fromLatin1(c.before).split(' ').contains(QString::fromLatin1(n).mid(5)));
        choose(c.chosen);
        EXPECT_EQ(marks(), QString::fromLatin1(c.after));
    }
    // The last row ends in "PlayFast Loop", and the engine's four flags must say the same as the
    // marks.
    EXPECT_TRUE(RM::ToolsPlayFast && RM::ToolsLoop && !RM::ToolsPlaySlow && !RM::ToolsPlayReverse);
}

// The player hears of each change of Loop at once, on and then off. Continuous Play keeps two
// flags, KeepPlaying and the engine's own, and both have to move with the mark.
TEST_F(Handlers, LoopChangesAPlaybackInProgressAndContinuousPlayIsKeepPlaying)
{
    choose("ToolsLoop");
    choose("ToolsLoop");
    EXPECT_EQ(w.calls, (QStringList{"loop on", "loop off"}));
    choose("ControlsContinuousPlay");
    EXPECT_TRUE(GlobalModule::KeepPlaying);
    EXPECT_TRUE(RM::ControlsContinuousPlay);
    choose("ControlsContinuousPlay");
    EXPECT_FALSE(GlobalModule::KeepPlaying);
    EXPECT_FALSE(item("ControlsContinuousPlay").Checked());
}

TEST_F(Handlers, HideAndShowInterfaceFollowTheItemsTitle)
{
    // The order counts: the controls go off before the recorder hides, and come back on after it
    // is shown.
    EXPECT_FALSE(choose("FileCloseWindow"));
    EXPECT_EQ(w.calls, (QStringList{"controls Off", "hide recorder"}));
    w.calls.clear();
    EXPECT_TRUE(choose("FileCloseWindow"));   // the pass has retitled it "Show Interface"
    EXPECT_EQ(w.calls, (QStringList{"show recorder", "controls On"}));
    update();
    EXPECT_EQ(item("FileCloseWindow").Text(), LocalizationModule::kmFileHideInterface());
}

TEST_F(Handlers, AMessageItemMakesThatMessageOfItsChannelCurrentExceptWhileRecording)
{
    RM::MessagesInChannel[3] = 3;
    // The submenu is declared with one message, so the other two entries must be built before
    // index 2 can be looked up.
    GlobalModule::BuildMessageMenus(3);
    choose("ToolsSelectChannel3Message", 2);
    EXPECT_EQ(GlobalModule::Channel, 3);
    EXPECT_EQ(RM::RecordingNumber, 2);   // the step forward makes it message 3
    EXPECT_EQ(w.calls, QStringList{"forward"});

    RM::RecordingNow = true;
    GlobalModule::Channel = 1;
    // Chosen directly because the refusal tested is the handler's own. The channel stays 1 and no
    // second call is recorded.
    Menu::Instance().Choose(Menus::Item("ToolsSelectChannel4Message", 0));
    EXPECT_EQ(GlobalModule::Channel, 1);
    EXPECT_EQ(w.calls.size(), 1);
}

// With none active the position is -1, so next is 0 and previous has nowhere to go and beeps. A
// playing sticky is stopped before the step is tried, so "first playing, previous" both stops 0
// and beeps.
TEST_F(Handlers, StickyStepsCountFromTheActiveStickyOrFromBeforeTheFirst)
{
    const struct {
        const char* name;
        int active;
        int playing;
        const char* item;
        QStringList calls;
        int beeps;
    } cases[] = {
        {"none active, next", -1, -1, "StickiesPlayNextNote", {"play 0"}, 0},
        {"none active, previous", -1, -1, "StickiesPlayPreviousNote", {}, 1},
        {"last, next", 2, -1, "StickiesPlayNextNote", {}, 1},
        {"last, previous", 2, -1, "StickiesPlayPreviousNote", {"play 1"}, 0},
        {"first playing, next", 0, 0, "StickiesPlayNextNote", {"stop 0", "play 1"}, 0},
        {"first playing, previous", 0, 0, "StickiesPlayPreviousNote", {"stop 0"}, 1},
    };
    // beeps() counts over the whole test, so the expected number adds up from row to row: 0, 1, 2,
    // 2, 2, 3.
    int beeped = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w.stickies = {"a", "b", "c"};
        w.calls.clear();
        w.activeSticky = c.active;
        w.playingSticky = c.playing;
        choose(c.item);
        EXPECT_EQ(w.calls, c.calls);
        beeped += c.beeps;
        EXPECT_EQ(beeps(), beeped);
    }
}

// The stickies hide from the last to the first and show from the first to the last. The title
// tells which comes next, so it has to survive the pass that choose() runs before the second
// choice.
TEST_F(Handlers, HideStickiesTwiceShowsThemAllAgain)
{
    w.stickies = {"a", "b", "c"};
    choose("StickiesArrangeHide");
    EXPECT_EQ(item("StickiesArrangeHide").Text(), QStringLiteral("Show Stickies"));
    choose("StickiesArrangeHide");
    EXPECT_EQ(item("StickiesArrangeHide").Text(), QStringLiteral("Hide Stickies"));
    EXPECT_EQ(w.calls, (QStringList{"hide 2", "hide 1", "hide 0", "show 0", "show 1", "show 2"}));
}

TEST_F(Handlers, DisplayInputVolumeTogglesTheUsersSettingWhateverTheMetersTimer)
{
    // The slide bar has stopped the meter: the choice still turns the meter off.
    item("MessagesDisplayInputVolume").SetChecked(true);
    w.meterMode = 0;
    // The pass in choose() sets the mark from the setting before the handler runs. The test
    // therefore starts from the setting being on, which SetUp does not reset, and it ends with it
    // on again.
    choose("MessagesDisplayInputVolume");
    EXPECT_FALSE(RM::MessagesDisplayInputVolume);
    EXPECT_FALSE(item("MessagesDisplayInputVolume").Checked());
    EXPECT_EQ(w.meterMode, 0);
    // On again: the meter runs at once.
    Menu::Instance().Choose(item("MessagesDisplayInputVolume"));
    EXPECT_TRUE(RM::MessagesDisplayInputVolume);
    EXPECT_EQ(w.meterMode, 2);
    Menu::Instance().Choose(item("MessagesDisplayInputVolume"));
    EXPECT_EQ(w.meterMode, 0);
    // On while the slide bar has the meter's place: it starts when the slide bar closes.
    w.slideVisible = true;
    Menu::Instance().Choose(item("MessagesDisplayInputVolume"));
    EXPECT_TRUE(RM::MessagesDisplayInputVolume);
    // The setting and mark change at once, but the timer stays off as long as the slide bar is
    // shown.
    EXPECT_EQ(w.meterMode, 0);
}

TEST_F(Handlers, RecordAndPauseRefuseAndPutTheButtonBack)
{
    RM::PlayingNow = true;
    // The handlers check the state for themselves: Record does nothing during playback, and Pause
    // does nothing when no recording runs.
    Menu::Instance().Choose(item("ControlsRecord"));
    EXPECT_TRUE(w.calls.isEmpty());
    RM::PlayingNow = false;
    Menu::Instance().Choose(item("ControlsPause"));
    EXPECT_TRUE(w.calls.isEmpty());
    GlobalModule::Channel = 11;   // the engine records no message here
    choose("ControlsRecord");
    EXPECT_FALSE(RM::RecordingNow);
    // The press goes ahead as far as the button, no recording starts, and the click timer is
    // started after it.
    EXPECT_EQ(w.calls, (QStringList{"record pressed", "click timer"}));
}

TEST_F(Handlers, TitlingStartsOnlyWhenIdleWithAMessageAndAlwaysEnds)
{
    RM::PlayingNow = true;
    Menu::Instance().Choose(item("ControlsTitlebar"));
    EXPECT_TRUE(w.calls.isEmpty());
    RM::PlayingNow = false;
    w.slideVisible = true;
    Menu::Instance().Choose(item("ControlsTitlebar"));
    EXPECT_EQ(w.calls, (QStringList{"slider Off", "start titling"}));
    RM::PlayingNow = true;
    Menu::Instance().Choose(item("ControlsTitlebar"));
    EXPECT_EQ(w.calls.last(), QStringLiteral("end titling"));
}

TEST_F(Handlers, TheSlideBarToggles)
{
    choose("ControlsSlidebar");
    choose("ControlsSlidebar");
    EXPECT_EQ(w.calls, (QStringList{"slider On", "slider Off"}));
}

}  // namespace
