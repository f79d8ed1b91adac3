/*
 * Checks what the four menus of the strip contain and what choosing an entry sets off. A test puts
 * an entry's text in `choice`, then OpenMenu builds the named menu, the pop-up answers with that
 * text and the command runs. The effects arrive in `calls`, in order, through the hooks the
 * fixture installed. Some entries change their label with the state of the menu items, so several
 * tests go through a menu twice and compare the items as well.
 */
#include "StripFixture.h"

#include "menus/Menu.h"
#include "platform/FolderItem.h"
#include "recording/RecordingModule.h"
#include "support/TestEnv.h"
#include "texts/LocalizationModule.h"

#include <QFile>

namespace {

using stripfix::StripTest;
namespace L = LocalizationModule;
using Entries = QList<Win32MenuCanvas::Entry>;

TEST_F(StripTest, EachMenusEntriesAndLabels)
{
    // An entry is its text and its shortcut, and "-" is a separator. Separators take up an index,
    // so the lists compare positions as well as texts.
    const Entries file = {{"Hide Interface", "Ctrl+H"}, {"Hide Stickies", ""}, {"-", ""},
                          {"Import Zembrolt Mobile Recordings...", ""}, {"-", ""}, {"Export Message", ""},
                          {"-", ""}, {"Exit", ""}};
    const Entries edit = {{"Preferences", ""}, {"Sound Preferences", ""}, {"Microphone Settings", ""}};
    const Entries tools = {{"Voice Reminder...", "Ctrl+N"}, {"-", ""}, {"Turn Volume Meter On", ""},
                           {"Get Info", "Ctrl+I"}, {"-", ""}, {"Set Recording Time...", "Ctrl+Alt+J"}, {"-", ""},
                           {"New Sticky", ""}, {"Cascade Stickies", ""}, {"Tile Stickies", ""}};
    const Entries help = {{"Quick Start", "Ctrl+?"}, {"Zembrolt Help", ""},
                          {"Help Importing Mobile Device Recordings", ""}, {"FAQ", ""}, {"-", ""}, {"Read Me", ""},
                          {"-", ""}, {"Product Feedback", ""}, {"-", ""}, {"Check for Updates", ""}, {"-", ""},
                          {"About Zembrolt", ""}};
    EXPECT_EQ(Win32MenuCanvas::MenuEntries(0), file);
    EXPECT_EQ(Win32MenuCanvas::MenuEntries(1), edit);
    EXPECT_EQ(Win32MenuCanvas::MenuEntries(2), tools);
    EXPECT_EQ(Win32MenuCanvas::MenuEntries(3), help);
}

TEST_F(StripTest, TheAlternatingEntriesFollowTheState)
{
    // The meter's entry is the user's setting, whatever its timer (the slide bar stops it).
    const struct {
        QString stickiesItem;
        bool meterOn;
        int meterMode;
        QString stickiesEntry, meterEntry;
    } cases[] = {
        {"Hide Stickies", false, 0, "Show Stickies", "Turn Volume Meter On"},
        {"Show Stickies", true, 2, "Show Stickies", "Turn Volume Meter Off"},
        {"Something else", true, 0, "Show Stickies", "Turn Volume Meter Off"},
        {"Hide Stickies", false, 2, "Show Stickies", "Turn Volume Meter On"},
    };
    for (const auto& c : cases) {
        Menus::Item("StickiesArrangeHide").SetText(c.stickiesItem);
        Menus::Item("MessagesDisplayInputVolume").SetChecked(c.meterOn);
        meterMode = c.meterMode;
        // The entry says "Hide Stickies" just when the menu item has exactly that text; anything
        // else, such as "Something else", gives "Show Stickies". The table's own column is
        // therefore not used for the rows whose item is "Hide Stickies".
        const QString expectedStickies = c.stickiesItem == "Hide Stickies" ? "Hide Stickies" : c.stickiesEntry;
        EXPECT_EQ(Win32MenuCanvas::MenuEntries(0).value(1).text, expectedStickies);
        // Index 2 is the meter's entry, after the reminder and a separator. It follows the check
        // mark alone: with the mark off and timer mode 2 it still offers to turn the meter on.
        EXPECT_EQ(Win32MenuCanvas::MenuEntries(2).value(2).text, c.meterEntry);
    }
}

TEST_F(StripTest, TheMenuPopsUpUnderItsTitleAndAChoiceClearsTheHighlight)
{
    Win32MenuCanvas strip;
    strip.Initialize();   // ZA2 at 94, 14, 23 high; the window's content at 200, 100
    strip.MouseIn = 0;
    choice = "About Zembrolt";
    strip.OpenMenu("Help");
    // The window origin, the strip's own offset and the title's offset add up to a screen
    // position. Down the screen that is 100 + 14 + 23 = 137, the strip's lower edge, so the menu
    // hangs directly below it.
    EXPECT_EQ(shownAt, QPoint(200 + 94 + strip.MenuX[3], 100 + 14 + 23));
    EXPECT_EQ(calls, QStringList{"about"});
    // A choice ends the whole interaction, so the open flag and the hovered title are both
    // cleared; a dismissal leaves them set.
    EXPECT_FALSE(strip.MenuOpen);
    EXPECT_EQ(strip.MouseIn, -1);

    // A name that is no title builds nothing and only redraws.
    const int before = strip.RedrawCount;
    strip.OpenMenu("Nothing");
    EXPECT_EQ(popUps, 1);
    EXPECT_EQ(strip.RedrawCount, before + 1);
}

TEST_F(StripTest, EachCommandReachesItsTarget)
{
    // The order of the calls matters as well as their text. With two stickies, hiding goes from
    // the last index down to 0.
    const struct {
        const char* menu;
        const char* entry;
        QStringList expected;
    } cases[] = {
        {"File", "Hide Interface", {"hide recorder"}},
        {"File", "Hide Stickies", {"sticky 1 hidden", "sticky 0 hidden"}},
        {"File", "Import Zembrolt Mobile Recordings...", {"sync"}},
        {"Edit", "Preferences", {"preferences"}},
        {"Edit", "Sound Preferences", {}},   // neither back end in use
        {"Tools", "Turn Volume Meter On", {"meter timer 2", "meter shown"}},
        {"Tools", "Get Info", {"get info"}},
        {"Tools", "Set Recording Time...", {"timed recording"}},
        {"Tools", "New Sticky", {"new sticky"}},
        {"Tools", "Cascade Stickies", {"arrange Cascade"}},
        {"Tools", "Tile Stickies", {"arrange Tile"}},
        {"Help", "Quick Start", {"quick start"}},
        {"Help", "Zembrolt Help", {"help"}},
        {"Help", "Help Importing Mobile Device Recordings", {"sync help"}},
        {"Help", "FAQ", {"url https://" + Menus::ProductHost() + "/zembrolt/FAQs.html"}},
        {"Help", "Read Me", {"read me"}},
        {"Help", "Product Feedback", {"url https://" + Menus::ProductHost() + "/feedback.html"}},
        {"Help", "Check for Updates", {"update"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        Win32MenuCanvas strip;
        strip.Initialize();
        calls.clear();
        // The commands change this state, so it is put back before each row; a row would otherwise
        // depend on the ones above it, and "Hide Stickies" might not be on offer.
        meterMode = 0;
        Menus::Item("StickiesArrangeHide").SetText(L::kmFileHideStickies());
        choice = c.entry;
        strip.OpenMenu(c.menu);
        EXPECT_EQ(calls, c.expected);
    }
}

TEST_F(StripTest, StickiesAndMeterCommandsKeepTheMenuBarInStep)
{
    Win32MenuCanvas strip;
    strip.Initialize();
    // With no stickies there is nothing to hide, yet the menu item must still switch its text,
    // because the next opening reads the label from it.
    stickies = 0;
    choice = "Hide Stickies";
    strip.OpenMenu("File");
    EXPECT_EQ(Menus::Item("StickiesArrangeHide").Text(), "Show Stickies");
    stickies = 2;
    choice = "Show Stickies";
    calls.clear();
    strip.OpenMenu("File");
    // Showing runs upwards from index 0, the reverse of hiding.
    EXPECT_EQ(calls, QStringList({"sticky 0 shown", "sticky 1 shown"}));
    EXPECT_EQ(Menus::Item("StickiesArrangeHide").Text(), "Hide Stickies");

    choice = "Turn Volume Meter On";
    strip.OpenMenu("Tools");
    // The check mark is the stored setting from which the next label is built. If the command did
    // not set it, "Turn Volume Meter Off" would not be offered in the step below.
    EXPECT_TRUE(Menus::Item("MessagesDisplayInputVolume").Checked());
    choice = "Turn Volume Meter Off";
    calls.clear();
    strip.OpenMenu("Tools");
    EXPECT_EQ(calls, QStringList({"meter timer 0", "meter hidden"}));
    EXPECT_FALSE(Menus::Item("MessagesDisplayInputVolume").Checked());
}

TEST_F(StripTest, MicrophoneSettingsByTheSystemVersion)
{
    // Version 6.0 is where the command changes: from there up it is the control panel's sound page
    // with 30000 ms allowed, below it the volume program with 6000 ms. An unknown version, 0,
    // counts as old.
    const struct {
        float version;
        QString run;
    } cases[] = {{6.0f, "run control mmsys.cpl,,1 30000"}, {6.1f, "run control mmsys.cpl,,1 30000"},
                 {5.1f, "run sndvol32.exe -R 6000"}, {0, "run sndvol32.exe -R 6000"}};
    for (const auto& c : cases) {
        Win32MenuCanvas strip;
        calls.clear();
        osVersion = c.version;
        choice = "Microphone Settings";
        strip.Initialize();
        strip.OpenMenu("Edit");
        EXPECT_EQ(calls, QStringList{c.run});
    }
}

TEST_F(StripTest, ExitHidesTheStripThenQuits)
{
    Win32MenuCanvas strip;
    strip.Initialize();
    // The strip has to be visible first, or the check would pass without the command hiding
    // anything. The quit hook is replaced by one that notes which state it finds.
    strip.show();
    Win32MenuCanvas::Reach().Quit = [&] { calls << (strip.isVisible() ? "quit while shown" : "quit"); };
    choice = "Exit";
    strip.OpenMenu("File");
    EXPECT_EQ(calls, QStringList{"quit"});
}

TEST_F(StripTest, ExportMessageCopiesTheCurrentFileOrEndsAtACancel)
{
    Win32MenuCanvas strip;
    strip.Initialize();
    choice = "Export Message";

    // No current message: nothing.
    strip.OpenMenu("File");
    // The save dialog must not even be asked when there is no file to copy.
    EXPECT_TRUE(saveAsked.isEmpty());

    const QString source = zbtest::home() + "/0011_.mov";
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("sound");
    // Closing writes the buffered bytes to disk, so the copy made later finds the full content.
    f.close();
    RecordingModule::ActiveRecordingFile = platform::FolderItem(source);

    strip.MouseIn = 2;
    const int before = strip.RedrawCount;
    // An empty answer is a cancel. The dialog has been asked by then, with the bare file name as
    // its proposal, but nothing after it may run: the highlight stays at 2 and neither the strip
    // nor the recorder is redrawn.
    saveAnswer.clear();
    strip.OpenMenu("File");
    EXPECT_EQ(saveAsked.value(0), "0011_.mov");
    EXPECT_EQ(strip.MouseIn, 2);                 // the cancel ends it at once
    EXPECT_EQ(strip.RedrawCount, before);
    EXPECT_FALSE(calls.contains("repaint recorder"));

    saveAnswer = zbtest::home() + "/copy.mov";
    strip.OpenMenu("File");
    EXPECT_TRUE(calls.contains("repaint recorder"));
    // Reads the copy back from disk, since a file that merely exists would not prove that its
    // content was copied. This time the highlight is cleared as for other completed choices.
    QFile copy(saveAnswer);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "sound");
    EXPECT_EQ(strip.MouseIn, -1);
}

TEST_F(StripTest, SoundPreferencesGoToTheCaptureInUse)
{
    Win32MenuCanvas strip;
    strip.Initialize();
    // With both capture flags off, the command has no settings window to open and must end without
    // a call.
    RecordingModule::mUseQuickTime = false;
    RecordingModule::mUseWaveAudio = false;
    choice = "Sound Preferences";
    strip.OpenMenu("Edit");
    EXPECT_TRUE(calls.isEmpty());
}

}  // namespace
