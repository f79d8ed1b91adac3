// The menus reach the manager: Messages > Message Manager shows it, and File > Export with
// the manager open copies the message or the queued reminder of its selected row.

#include "ManagerFixture.h"

#include "core/GlobalModule.h"
#include "menus/MenuCalls.h"
#include "menus/MenuExport.h"
#include "platform/SaveFileDialog.h"
#include "recording/RecordingModule.h"

#include <QFile>

namespace RM = RecordingModule;

namespace {

class ManagerMenus : public mgrfix::Manager {
protected:
    void SetUp() override
    {
        Manager::SetUp();
        platform::SaveFileDialog::SetAnswer([this](const QString& proposed, const QString&) {
            asked << proposed;
            return zbtest::home() + "/copy-" + QString::number(asked.size()) + ".mov";
        });
    }
    void TearDown() override
    {
        platform::SaveFileDialog::SetAnswer({});
        Manager::TearDown();
    }
    QStringList asked;
};

TEST_F(ManagerMenus, MessageManagerShowsItAndExportTakesItsSelectedRow)
{
    message(2, 1, "First");
    message(2, 2, "Second");
    put("00R20260101120000_Call.mov", mgrfix::ima4());
    load();
    // An entry whose copy is gone has no row: the next row is not the next entry.
    RM::RemindersArray << RM::ReminderEntry("3850000000", "0", "00R20260101120009_Gone.mov", "Gone")
                       << RM::ReminderEntry("3850000000", "0", "00R20260101120000_Call.mov", "Call");
    GlobalModule::Channel = 2;
    Menus::Calls().ShowManager();
    ASSERT_TRUE(GlobalModule::ZBMgrWindowOpen);
    w().MessageList.SetListIndex(1);
    Menus::ExportMessage();
    w().ChannelList.SetListIndex(11);
    ASSERT_EQ(w().MessageList.ListCount(), 1);
    w().MessageList.SetListIndex(0);
    Menus::ExportMessage();
    EXPECT_EQ(asked, QStringList({RM::RecordingsArray(2, 2, 1), "00R20260101120000_Call.mov"}));
    QFile copy(zbtest::home() + "/copy-2.mov");
    EXPECT_TRUE(copy.exists());
    Menus::Calls().CloseManager();
    EXPECT_FALSE(GlobalModule::ZBMgrWindowOpen);
}

}  // namespace
