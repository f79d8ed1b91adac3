// The Select Message submenus kept in step with the store.

#include "MenuFixture.h"

#include <QCoreApplication>
#include <QMenu>

namespace {

using menufix::MenuTest;
namespace RM = RecordingModule;

class MessageSubmenus : public MenuTest {
protected:
    static void store(int channel, const QStringList& titles)
    {
        RM::MessagesInChannel[channel] = int(titles.size());
        for (int m = 1; m <= 6; ++m) {
            RM::RecordingsArray(channel, m, 1) = m <= titles.size() ? QStringLiteral("x%1").arg(m) : QString();
            RM::RecordingsArray(channel, m, 2) = titles.value(m - 1);
        }
    }
    // Opens the channel's submenu as the menu bar does, and closes it again.
    static void open(int channel)
    {
        QMenu* menu = Menus::ChannelEntry(channel).QtMenu();
        menu->popup(QPoint(10, 10));
        QCoreApplication::processEvents();
        menu->hide();
    }
    static QStringList members(int channel)
    {
        QStringList out;
        const platform::MenuItem& holder = Menus::ChannelEntry(channel);
        for (int i = 0; i < holder.Count(); ++i) {
            const platform::MenuItem& m = *holder.Item(i);
            out << QStringLiteral("%1:%2%3").arg(m.Index).arg(m.Text(), m.AutoEnable ? "" : " (manual)");
        }
        return out;
    }
};

TEST_F(MessageSubmenus, OneMemberPerMessageTitledOrNumbered)
{
    store(4, {"Dentist", "", "Mum"});
    GlobalModule::BuildMessageMenus(4);
    EXPECT_EQ(members(4), (QStringList{"0:Dentist", "1:Message 2", "2:Mum"}));
    // Rebuilding without a change gives the same submenu.
    GlobalModule::BuildMessageMenus(4);
    EXPECT_EQ(members(4), (QStringList{"0:Dentist", "1:Message 2", "2:Mum"}));
    // Every member is enabled by the pass: auto-enabled, with the channel's handler.
    update();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Menus::Item("ToolsSelectChannel4Message", i).Enabled()) << i;
}

TEST_F(MessageSubmenus, AShrunkChannelKeepsTheFirstMembersAndAnEmptyOneKeepsMemberZero)
{
    store(2, {"a", "b", "c", "d", "e"});
    GlobalModule::BuildMessageMenus(2);
    store(2, {"p", "q"});
    GlobalModule::BuildMessageMenus(2);
    EXPECT_EQ(members(2), (QStringList{"0:p", "1:q"}));
    store(2, {});
    GlobalModule::BuildMessageMenus(2);
    EXPECT_EQ(members(2), QStringList{"0:p"});
}

TEST_F(MessageSubmenus, ChannelsOutsideOneToTenChangeNothing)
{
    const auto all = [] {
        QStringList out;
        for (int c = 1; c <= 10; ++c) out << members(c);
        return out;
    };
    store(1, {"one"});
    GlobalModule::BuildMessageMenus(1);
    const QStringList before = all();
    store(11, {"imported", "more"});
    store(0, {"sticky"});
    for (int c : {0, 11, -1, 12}) GlobalModule::BuildMessageMenus(c);
    EXPECT_EQ(all(), before);
    EXPECT_EQ(Menus::Item("ToolsSelectMessage").Count(), 10);
}

TEST_F(MessageSubmenus, ANewMemberOfAnArrayComesLastWithTheDeclaredTextAndIndex)
{
    store(2, {"a", "b", "c", "d", "e"});
    GlobalModule::BuildMessageMenus(2);
    platform::MenuItem* m = Menu::Instance().NewMember("ToolsSelectChannel2Message");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Index, 5);
    EXPECT_EQ(m->Text(), QStringLiteral("Message 1"));
    EXPECT_TRUE(m->AutoEnable);
    EXPECT_EQ(Menus::ChannelEntry(2).Item(5), m);
}

// Start-up leaves each submenu to its opening: the recorder is not held up by two
// thousand items, and an opened submenu is as a rebuild makes it.
TEST_F(MessageSubmenus, StartUpBuildsEachChannelWhenItOpensAndAFailureShowsMessage53)
{
    store(3, {"x", "y"});
    store(10, {"z"});
    store(4, {"a", "b", "c"});
    GlobalModule::InitializeMenus();
    EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join('\n'));
    EXPECT_EQ(Menus::Item("HelpGotozembrolt").Text(), Menus::GoToText());
    for (int c = 1; c <= 10; ++c) EXPECT_TRUE(Menus::ChannelEntry(c).FillPending()) << c;

    // A rebuild before the opening (a new recording) stands; the opening does not repeat it.
    GlobalModule::BuildMessageMenus(4);
    EXPECT_FALSE(Menus::ChannelEntry(4).FillPending());
    EXPECT_EQ(members(4), (QStringList{"0:a", "1:b", "2:c"}));

    update();
    for (int c : {3, 10}) open(c);
    EXPECT_EQ(members(3), (QStringList{"0:x", "1:y"}));
    EXPECT_EQ(members(10), QStringList{"0:z"});
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(Menus::Item("ToolsSelectChannel3Message", i).Enabled()) << i;
    EXPECT_FALSE(Menus::ChannelEntry(3).FillPending());
    // Opened again, nothing is built twice.
    open(3);
    EXPECT_EQ(members(3), (QStringList{"0:x", "1:y"}));

    RM::MessagesInChannel[5] = 300;   // more than the store holds
    GlobalModule::InitializeMenus();
    EXPECT_TRUE(boxes.isEmpty());
    open(5);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("T53|E53"))) << qPrintable(boxes[0]);
}

}  // namespace
