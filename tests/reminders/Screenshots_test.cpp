// Pictures of both dialogs for a person to look at: written only when ZB_SCREENSHOT_DIR names
// a folder (scripts/screenshots.sh), in the language of the environment.

#include "reminders/ReminderWindow.h"
#include "reminders/TimedRecordingWindow.h"

#include "core/GlobalModule.h"
#include "platform/Date.h"
#include "platform/Windows.h"
#include "recording/RecordingModule.h"
#include "texts/LocalizationModule.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

// Saves a PNG of the reminder dialog and one of the timed-recording dialog, after setting up just
// enough global state for them to show: a stopped clock, a recordings folder with one empty file,
// and the entry for channel 3, recording 5.
TEST(ReminderScreenshots, BothDialogs)
{
    const QString dir = qEnvironmentVariable("ZB_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "ZB_SCREENSHOT_DIR not set";
    LocalizationModule::InstallTranslator();
    const QString lang = LocalizationModule::ksLanguage();
    // The clock stands still at 10:59:30, so the times drawn do not depend on when the pictures
    // are taken.
    platform::Clock::Override([] { return QDateTime(QDate(2009, 3, 14), QTime(10, 59, 30)); });
    const QString folder = zbtest::home() + "/Documents/Zembrolt/Zembrolt Recordings";
    QDir().mkpath(folder);
    RecordingModule::RecordingsFolder = platform::FolderItem(folder);
    QFile f(folder + "/00320090301120000_Keys.mov");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    GlobalModule::Channel = 3;
    RecordingModule::RecordingNumber = 5;
    // The name on disk, in the array and in ActiveRecordingFile must agree, since all three
    // describe one recording.
    RecordingModule::RecordingsArray(3, 5, 1) = "00320090301120000_Keys.mov";
    RecordingModule::RecordingsArray(3, 5, 2) = "Keys";
    RecordingModule::ActiveRecordingFile = RecordingModule::RecordingsFolder.Child("00320090301120000_Keys.mov");

    auto& r = platform::Implicit<ReminderWindow>();
    r.show();
    // Lets pending show and layout events run before the window is grabbed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(r.grab().save(dir + "/reminder-" + lang + ".png"));
    r.close();
    auto& t = platform::Implicit<TimedRecordingWindow>();
    t.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(t.grab().save(dir + "/timed-" + lang + ".png"));
    t.close();
    // The override is global and would otherwise reach later tests.
    platform::Clock::Override({});
}

}  // namespace
