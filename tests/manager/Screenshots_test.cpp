// Pictures of the manager and the information sheet for a person to look at: written only
// when ZB_SCREENSHOT_DIR names a folder.

#include "ManagerFixture.h"

#include "core/GlobalModule.h"
#include "manager/GetInfoWindow.h"
#include "recording/RecordingModule.h"

#include <QCoreApplication>
#include <QTest>

namespace {

using ManagerPictures = mgrfix::Manager;

TEST_F(ManagerPictures, Screenshots)
{
    const QString dir = qEnvironmentVariable("ZB_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "ZB_SCREENSHOT_DIR not set";
    message(1, 1, "Keys");
    message(1, 2);
    message(1, 3, "Shopping list");
    message(2, 1, "Dentist");
    load();
    RecordingModule::SaveMessageDesc(1, 3, "Milk, eggs and bread");
    GlobalModule::Channel = 1;
    MgrWindow& m = open();
    m.MessageList.SetListIndex(2);
    m.UpdateCounters();
    QTest::qWait(300);
    m.grab().save(dir + "/manager.png");
    RecordingModule::RecordingNumber = 3;
    RecordingModule::ActivateRecording();
    GetInfoWindow& g = platform::Implicit<GetInfoWindow>();
    g.show();
    QTest::qWait(300);
    g.grab().save(dir + "/getinfo.png");
    g.close();
}

}  // namespace
