// The send menu: its refusals, the hand-offs that make the selected message current, and
// the title a message takes to iTunes.

#include "ManagerFixture.h"

#include "core/GlobalModule.h"
#include "manager/ManagerCalls.h"
#include "manager/NameItWindow.h"
#include "recording/RecordingModule.h"
#include "core/InfoWindow.h"
#include "platform/Windows.h"
#include "support/Opener.h"

#include <QFile>
#include <QTest>
#include <QTimer>

namespace RM = RecordingModule;

namespace {

// Fixture that swaps both send hooks for lambdas that append one line per call to `handed`, so a
// test can check what was handed over and in what order. The hooks are process-wide, so a copy
// taken beforehand is kept in `saved`.
class SendTo : public mgrfix::Manager {
protected:
    void SetUp() override
    {
        Manager::SetUp();
        saved = ManagerCalls::Get();
        // This hook gets no argument, so it reads the active recording at call time; a right name
        // in `handed` shows the message was made current before the hook ran.
        ManagerCalls::Get().SendVoiceMail = [this] { handed << "mail " + RM::ActiveRecordingFile.Name(); };
        ManagerCalls::Get().SendToiTunes = [this](const platform::FolderItem& f, const QString& title) {
            handed << "itunes " + f.Name() + " " + title;
        };
    }
    // The lambdas capture `this`, so the old hooks must be back before the fixture is destroyed.
    // The playing flag is global and is cleared here in case a test ended while it was set.
    void TearDown() override
    {
        ManagerCalls::Get() = saved;
        RM::PlayingNow = false;
        Manager::TearDown();
    }
    ManagerCalls saved;
    QStringList handed;
};

TEST_F(SendTo, MailMakesTheSelectedMessageCurrentAndItStaysSo)
{
    for (int n = 1; n <= 4; ++n) message(7, n);
    load();
    GlobalModule::Channel = 2;
    open();
    // Rows count from 0, channels and messages from 1: row 6 is channel 7 and row 3 is message 4.
    // Starting on channel 2 means the 7 checked below must come from the send.
    w().ChannelList.SetListIndex(6);
    w().MessageList.SetListIndex(3);
    w().AtMenu_Action("Send to Mail");
    EXPECT_EQ(handed, QStringList{"mail " + RM::RecordingsArray(7, 4, 1)});
    EXPECT_EQ(GlobalModule::Channel, 7);
    EXPECT_EQ(RM::RecordingNumber, 4);
}

TEST_F(SendTo, ITunesTakesTheTitleThePromptOrTheChannelLabelWithoutMakingItCurrent)
{
    message(3, 1, "Named");
    message(3, 2);
    message(3, 3);
    load();
    GlobalModule::Channel = 1;
    open();
    w().ChannelList.SetListIndex(2);
    w().MessageList.SetListIndex(0);
    w().AtMenu_Action("Send to iTunes");
    w().MessageList.SetListIndex(1);
    // Queued before the action because the action itself has to run the event loop for this to
    // fire; nothing later in the test does.
    QTimer::singleShot(50, [] {
        NameItWindow& p = platform::Implicit<NameItWindow>();
        p.TitleField.SetText("From prompt");
        p.PushButton1.Push();
    });
    w().AtMenu_Action("Send to iTunes");
    w().MessageList.SetListIndex(2);
    // Closing the prompt with no title entered still sends, under a label built from the channel
    // and message numbers, here 3 and 3.
    QTimer::singleShot(50, [] { platform::Implicit<NameItWindow>().close(); });
    w().AtMenu_Action("Send to iTunes");
    EXPECT_EQ(handed, QStringList({"itunes " + RM::RecordingsArray(3, 1, 1) + " Named",
                                   "itunes " + RM::RecordingsArray(3, 2, 1) + " From prompt",
                                   "itunes " + RM::RecordingsArray(3, 3, 1) + " Zembrolt Channel 3 Message 3"}));
    EXPECT_EQ(GlobalModule::Channel, 1);
}

TEST_F(SendTo, RefusalsAndAMissingFile)
{
    message(1, 1);
    load();
    GlobalModule::Channel = 1;
    open();
    // Sounds are compared with a count taken just before, so earlier ones don't matter.
    const int lows = sounds("Low");
    w().AtMenu_Action("Send to Mail");
    EXPECT_EQ(sounds("Low"), lows + 1) << "no row selected";
    w().MessageList.SetListIndex(0);
    RM::PlayingNow = true;
    const int beeps = sounds("Alert");
    w().AtMenu_Action("Send to Mail");
    EXPECT_EQ(sounds("Alert"), beeps + 1);
    // Cleared so the next send gets past the playing refusal and reaches the file check.
    RM::PlayingNow = false;
    // Removed after loading, so the row is still listed and selectable while its file is gone.
    QFile::remove(path(RM::RecordingsArray(1, 1, 1)));
    w().AtMenu_Action("Send to Mail");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains("unable to locate the recording file")) << boxes[0].toStdString();
    EXPECT_TRUE(handed.isEmpty());
}

TEST_F(SendTo, OpenInQuickTimeThatCannotOpenTheFileSaysWhyWithoutMakingItCurrent)
{
    message(3, 1);
    load();
    GlobalModule::Channel = 1;
    open();
    w().ChannelList.SetListIndex(2);
    w().MessageList.SetListIndex(0);
    const QString file = path(RM::RecordingsArray(3, 1, 1));
    {
        // The inner scope ends this opener before the failing one is built.
        zbtest::Opener opener(true, 0);
        w().AtMenu_Action("Open in QuickTime");
        EXPECT_EQ(opener.opened(1), QStringList{file});
        // Leaves time for a late error box, so the empty check means something.
        QTest::qWait(300);
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(";").toStdString();
    }
    zbtest::Opener failing(true, 4);
    w().AtMenu_Action("Open in QuickTime");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.isEmpty(); }, 5000));
    EXPECT_EQ(boxes, QStringList{"Send Error|An error occurred while sending the message.\r\r\rThe application it was handed to failed."});
    EXPECT_EQ(GlobalModule::Channel, 1);
}

TEST_F(SendTo, ITunesWhosePlayerCannotTakeTheFileTurnsItsNoticeIntoAFailure)
{
    message(3, 1, "Named");
    load();
    const platform::FolderItem file(path(RM::RecordingsArray(3, 1, 1)));
    InfoWindow& notice = platform::Implicit<InfoWindow>();
    {
        zbtest::Opener opener(true, 0);
        // `saved` holds the hook from before SetUp replaced it, so this bypasses the recording
        // lambda.
        saved.SendToiTunes(file, "Named");
        EXPECT_EQ(opener.opened(1), QStringList{file.NativePath()});
        QTest::qWait(300);
        EXPECT_EQ(notice.MessageText.text(), "'Named' sent to iTunes.");
    }
    zbtest::Opener failing(true, 3);
    saved.SendToiTunes(file, "Named");
    // Checked before any waiting: the success text appears at once and is replaced only when the
    // failure is noticed, while events run below.
    EXPECT_EQ(notice.MessageText.text(), "'Named' sent to iTunes.");
    EXPECT_TRUE(QTest::qWaitFor([&] { return notice.MessageText.text() == "'Named' could not be sent to iTunes. No application is set up to open it."; },
                                 5000))
        << notice.MessageText.text().toStdString();
    EXPECT_TRUE(notice.isVisible());
    notice.close();
}

}  // namespace
