/*
 * Checks the tray item's icon, header, menu texts and clicks without a real tray. The menu is made
 * from global state such as the channel, the message titles and the playing and recording flags,
 * so cases set these and read the texts back. For a click, a chooser answers the pop-up with a
 * prepared text, and the action it leads to is noted in calls. The fixture sets the starting state
 * before a case and undoes its hooks afterwards.
 */
#include "StripFixture.h"

#include "core/GlobalModule.h"
#include "menus/Menu.h"
#include "menus/MenuCalls.h"
#include "otherplatform/AppTrayItem.h"
#include "platform/MenuPopUp.h"
#include "platform/RuntimeException.h"
#include "recording/RecordingModule.h"

namespace {

using stripfix::StripTest;
namespace R = RecordingModule;

class TrayTest : public StripTest {
protected:
    void SetUp() override
    {
        StripTest::SetUp();
        GlobalModule::Channel = 3;
        // Channel 3 and message 2 start without names, so the header falls back on their numbers
        // until a case names them.
        GlobalModule::ChannelName[3].clear();
        R::RecordingNumber = 2;
        R::RecordingsArray(3, 2, 2).clear();
        // Reads the member when it is called, so a case can change minimized after SetUp.
        AppTrayItem::Reach().RecorderMinimized = [this] { return minimized; };
        AppTrayItem::Reach().RestoreRecorder = [this] { calls << "restore recorder"; };
    }
    void TearDown() override
    {
        AppTrayItem::ResetReach();
        StripTest::TearDown();
    }
    bool minimized = false;
};

TEST_F(TrayTest, TheIconIsThePictureScaledAndOpaque)
{
    AppTrayItem item;
    EXPECT_EQ(item.HelpTag, "Zembrolt");
    ASSERT_EQ(item.Icon.size(), QSize(32, 32));
    const platform::Picture source = platform::Picture::Project("WinXPicon");
    ASSERT_TRUE(source);
    // Scaled the same way as the icon should be, but not made opaque, so only its colours serve
    // for comparison.
    const QImage expected = source.Image().scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(qAlpha(item.Icon.pixel(x, y)), 255) << x << "," << y;
    // The centre of the source picture lands in the icon's centre.
    const QColor mid(item.Icon.pixel(16, 16)), want(expected.pixel(16, 16));
    // The margin of 40 leaves room for the difference that filling the transparent parts can make.
    EXPECT_NEAR(mid.red(), want.red(), 40);
    EXPECT_NEAR(mid.green(), want.green(), 40);
}

TEST_F(TrayTest, TheHeaderNamesTheChannelAndMessage)
{
    // The two halves fall back separately: naming the channel changes "Channel 3" to "Family" and
    // leaves "Message 2" until the message has a title too.
    EXPECT_EQ(AppTrayItem::Header(), "Channel 3 : Message 2");
    GlobalModule::ChannelName[3] = "Family";
    EXPECT_EQ(AppTrayItem::Header(), "Family : Message 2");
    R::RecordingsArray(3, 2, 2) = "Dentist";
    EXPECT_EQ(AppTrayItem::Header(), "Family : Dentist");
}

TEST_F(TrayTest, TheMenuMirrorsTheStateAtTheClick)
{
    const QStringList idle = {"Channel 3 : Message 2", "-", "Play", "Next Message", "Previous Message", "-",
                              "Record Message", "-", "Increment Channel", "Decrement Channel", "-", "Hide Zembrolt",
                              "Hide Stickies", "-", "Preferences"};
    EXPECT_EQ(AppTrayItem::MenuTexts(), idle);
    R::PlayingNow = true;
    R::RecordingNow = true;
    recorderVisible = false;
    // The stickies entry follows this menu item's text, and an unfamiliar text turns it to Show
    // Stickies.
    Menus::Item("StickiesArrangeHide").SetText("Something");
    const QStringList busy = AppTrayItem::MenuTexts();
    EXPECT_EQ(busy[2], "Stop");
    EXPECT_EQ(busy[6], "Stop Recording");
    EXPECT_EQ(busy[11], "Show Zembrolt");
    EXPECT_EQ(busy[12], "Show Stickies");
    // These flags are global and would otherwise still be set when the next case starts.
    R::PlayingNow = R::RecordingNow = false;
}

TEST_F(TrayTest, ClicksDispatchByTextAndAlwaysClearTheFlag)
{
    const struct {
        // 100 and 101 open the menu; 7 must not open it, even though a choice is prepared.
        int cause;
        QString chosen;
        bool minimized;
        // Order counts: a minimized recorder is shown first and then restored, and the stickies
        // are hidden from index 1 down to 0.
        QStringList expected;
    } cases[] = {
        {100, "Next Message", false, {"forward"}},
        {101, "Previous Message", false, {"rewind"}},
        {100, "Increment Channel", false, {"channel up"}},
        {100, "Decrement Channel", false, {"channel down"}},
        {100, "Hide Zembrolt", false, {"hide recorder"}},
        {100, "Show Zembrolt", false, {"show recorder"}},
        {100, "Show Zembrolt", true, {"show recorder", "restore recorder"}},
        {100, "Hide Stickies", false, {"sticky 1 hidden", "sticky 0 hidden"}},
        {100, "Preferences", false, {"preferences"}},
        {100, "Channel 3 : Message 2", false, {}},   // the header runs nothing
        {100, "", false, {}},                        // dismissed
        {7, "Next Message", false, {}},              // no menu for other causes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString() + " " + std::to_string(c.cause));
        AppTrayItem item;
        calls.clear();
        popUps = 0;
        minimized = c.minimized;
        choice = c.chosen;
        bool flagDuring = false;
        // Set anew for each row because it refers to that row's own flagDuring. It runs while the
        // menu is up, the one moment when the flag can be seen set.
        platform::MenuPopUp::SetChooser([&](const QStringList&, const QPoint&) {
            ++popUps;
            flagDuring = app->sysTrayClicked;
            return choice;
        });
        item.Event_Action(c.cause);
        EXPECT_EQ(calls, c.expected);
        EXPECT_EQ(popUps, c.cause == 7 ? 0 : 1);
        EXPECT_EQ(flagDuring, c.cause != 7);
        // The flag must be down again after a dismissed menu or an entry that runs nothing, not
        // only after an action.
        EXPECT_FALSE(app->sysTrayClicked);
    }
}

TEST_F(TrayTest, AFailureShowsMessage34AndClearsTheFlag)
{
    // Replaces the noted call with one that throws, so the error comes from inside the dispatch.
    // Event_Action must catch it itself, or it would leave the test here.
    Menus::Calls().ForwardMessage = [] { throw platform::RuntimeException("broken"); };
    AppTrayItem item;
    choice = "Next Message";
    item.Event_Action(100);
    // The message box is the only thing noted: one failure gives one box and no other action.
    ASSERT_EQ(calls.size(), 1);
    EXPECT_TRUE(calls[0].startsWith("box Error|An error occurred in the Zembrolt system tray menu.")) << calls[0].toStdString();
    EXPECT_FALSE(app->sysTrayClicked);
}

}  // namespace
