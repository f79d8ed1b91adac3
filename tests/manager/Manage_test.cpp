// What the manager does to messages: deleting them and queued reminders, moving them to
// another channel by dragging, playing and stepping, and removing a recording's picture.

#include "ManagerFixture.h"

#include "core/GlobalModule.h"
#include "manager/GetInfoWindow.h"
#include "platform/MessageDialog.h"
#include "platform/ModalLoop.h"
#include "platform/SpecialFolder.h"
#include "recording/RecordingModule.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTest>

#include <sys/mount.h>

namespace RM = RecordingModule;

namespace {

// Fixture for the manager's tests: on top of the base world it answers each message dialog from
// `answer` and keeps the question's text in `dialogs`, so a test can both steer a deletion and
// check what was asked. These are apart from `boxes`, where the base fixture notes its boxes.
class Manage : public mgrfix::Manager {
protected:
    void SetUp() override
    {
        Manager::SetUp();
        // The presenter captures this fixture and reads `answer` when a question comes, not when
        // it is installed, so a test may change the answer at any time before the action that
        // asks.
        platform::MessageDialog::SetDialogPresenter([this](const platform::DialogSpec& s) {
            dialogs << s.message;
            return answer;
        });
    }
    void TearDown() override
    {
        // The presenter goes first, since it points into this fixture and would outlive it.
        // PlayingNow is a global that some tests set by hand; left true, it would make the next
        // test's deletions refuse.
        platform::MessageDialog::SetDialogPresenter({});
        RM::PlayingNow = false;
        Manager::TearDown();
    }
    QString trash() const { return platform::SpecialFolder::ApplicationSupport().NativePath() + "/Trash"; }
    // Sorted by name, so that a test can compare the whole list whatever order the files were
    // moved in.
    QStringList trashed() const { return QDir(trash() + "/files").entryList(QDir::Files, QDir::Name); }
    // The texts of one column from the top row down: column 0 holds the message's number, column 1
    // its title and column 5 its description.
    QStringList column(int c)
    {
        QStringList cells;
        for (int r = 0; r < w().MessageList.ListCount(); ++r) cells << w().MessageList.Cell(r, c);
        return cells;
    }
    // Rows count from 0, while messages count from 1: select({1, 3}) marks messages 2 and 4. The
    // selection is emptied first because SetSelected adds a row to what is already selected.
    void select(const QList<int>& rows)
    {
        w().MessageList.SetListIndex(-1);
        for (int r : rows) w().MessageList.SetSelected(r, true);
    }
    // Action is the answer that goes ahead with the deletion; tests of a refusal set another.
    platform::DialogButton answer = platform::DialogButton::Action;
    QStringList dialogs;
};

TEST_F(Manage, DeletingTwoOfFiveLeavesThreeNumberedAndTheFilesInTheTrash)
{
    // The stamp in each file name follows n, so name order is M1 to M5 and the rows' order is
    // known.
    for (int n = 1; n <= 5; ++n) message(1, n, QStringLiteral("M%1").arg(n));
    load();
    GlobalModule::Channel = 1;
    open();
    select({1, 3});
    w().DeleteButton_Action();
    EXPECT_EQ(dialogs, QStringList{"Are you sure you want to move the selected recording(s) to the Trash?"});
    // The numbers close up after the deletion: M3 and M5, once 3 and 5, are now 2 and 3.
    EXPECT_EQ(column(0), QStringList({"1", "2", "3"}));
    EXPECT_EQ(column(1), QStringList({"M1", "M3", "M5"}));
    EXPECT_EQ(RM::MessagesInChannel[1], 3);
    EXPECT_EQ(trashed(), QStringList({"00120260102120000_M2.mov", "00120260104120000_M4.mov"}));
    // The Trash holds one info entry for each file, so two files need two entries.
    EXPECT_EQ(QDir(trash() + "/info").entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(w().MessageList.SelectedRows().isEmpty());
    EXPECT_TRUE(w().TotalsText.Text().startsWith("3 recordings, "));
}

// One reason for a deletion to leave everything: the answer given, a playback under way, or a
// channel whose messages the manager does not delete.
struct Refusal {
    std::string name;
    platform::DialogButton answer;
    bool playing;
    int channel;
};

class DeleteRefusals : public Manage, public ::testing::WithParamInterface<Refusal> {};

TEST_P(DeleteRefusals, LeaveEveryMessage)
{
    const Refusal& c = GetParam();
    message(c.channel, 1);
    message(c.channel, 2);
    load();
    GlobalModule::Channel = c.channel;
    open();
    answer = c.answer;
    RM::PlayingNow = c.playing;
    select({0});
    // Calls the deletion itself and not the button's action, so the refusal has to come from
    // DeleteMessages or the question it asks.
    w().DeleteMessages();
    EXPECT_EQ(RM::MessagesInChannel[c.channel], 2);
    EXPECT_EQ(w().MessageList.ListCount(), 2);
    EXPECT_TRUE(trashed().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, DeleteRefusals,
                         ::testing::Values(Refusal{"NoIsTheDefault", platform::DialogButton::Alternate, false, 1},
                                           Refusal{"Cancel", platform::DialogButton::Cancel, false, 1},
                                           Refusal{"WhilePlaying", platform::DialogButton::Action, true, 1},
                                           Refusal{"ImportChannel", platform::DialogButton::Action, false, 11}),
                         mgrfix::caseName<Refusal>);

// The Delete button, pressed: what it asks or sounds in each list.
struct DeletePress {
    // `dialogs` and `beeps` are the counts one press must add. The last two cases differ only in
    // `playing` and expect the same silence: in the import channel a playback does not bring the
    // beep it brings in channel 10.
    std::string name;
    int channel;
    bool playing;
    int dialogs;
    int beeps;
};

class DeleteButtonPresses : public Manage, public ::testing::WithParamInterface<DeletePress> {};

TEST_P(DeleteButtonPresses, AskOrBeepOrDoNothing)
{
    const DeletePress& c = GetParam();
    message(c.channel, 1);
    message(c.channel, 2);
    load();
    GlobalModule::Channel = c.channel;
    open();
    // Cancel keeps both messages even in the case that asks, so the same closing checks hold for
    // every case.
    answer = platform::DialogButton::Cancel;
    RM::PlayingNow = c.playing;
    select({0});
    // Alerts are counted as a difference, so that one sounded during loading or opening does not
    // count as the press's.
    const int before = sounds("Alert");
    QTest::mouseClick(&w().DeleteButton, Qt::LeftButton);
    EXPECT_EQ(dialogs.size(), c.dialogs);
    EXPECT_EQ(sounds("Alert") - before, c.beeps);
    EXPECT_EQ(w().MessageList.ListCount(), 2);
    EXPECT_EQ(RM::MessagesInChannel[c.channel], 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeleteButtonPresses,
                         ::testing::Values(DeletePress{"UserChannelAsks", 1, false, 1, 0},
                                           DeletePress{"UserChannelWhilePlayingBeeps", 10, true, 0, 1},
                                           DeletePress{"ImportChannelDoesNothing", 11, false, 0, 0},
                                           DeletePress{"ImportChannelWhilePlayingDoesNothing", 11, true, 0, 0}),
                         mgrfix::caseName<DeletePress>);

// A manager closed and gone while its own question or sheet was open (as a palette opened
// under it once closed it) is not touched again when the answer comes: the question's Yes
// deletes nothing, the sheet's OK still saves, and neither uses the window after it was gone.
TEST_F(Manage, AManagerGoneUnderItsDeleteQuestionIsNotTouchedByTheAnswer)
{
    const QString name = message(1, 1, "M1");
    load();
    GlobalModule::Channel = 1;
    open();
    select({0});
    // A QPointer turns null when its window is destroyed, which lets the test see that the manager
    // is really gone and not just hidden.
    QPointer<MgrWindow> manager = &w();
    // Replaces the fixture's presenter with one that destroys the manager while
    // DeleteButton_Action is still waiting for its answer. Deferred deletes normally wait for the
    // event loop, so they are sent here by hand; otherwise the window would still exist when the
    // answer returns.
    platform::MessageDialog::SetDialogPresenter([this](const platform::DialogSpec& s) {
        dialogs << s.message;
        MgrWindow::CloseManager();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return platform::DialogButton::Action;
    });
    manager->DeleteButton_Action();
    EXPECT_TRUE(manager.isNull());
    EXPECT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(trashed().isEmpty());
    // Although the answer was to delete, the file is still in the recordings folder under its own
    // name.
    EXPECT_EQ(files(), QStringList{name});
}

TEST_F(Manage, AManagerGoneUnderItsGetInfoSheetIsNotTouchedWhenTheSheetCloses)
{
    const QString name = message(1, 1, "M1");
    load();
    GlobalModule::Channel = 1;
    // No message is current before the sheet opens. The checks at the end expect channel 1 and
    // number 0 again, so showing the sheet for row 0 must not leave that message current, even
    // with the manager gone.
    RM::RecordingNumber = 0;
    open();
    select({0});
    QPointer<MgrWindow> manager = &w();
    platform::ModalLoop::SetStandIn([](QWidget& sheet) {
        platform::ModalLoop::SetStandIn({});
        MgrWindow::CloseManager();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto& info = dynamic_cast<GetInfoWindow&>(sheet);
        info.DescriptionField.SetText("kept");
        info.OKButton.Push();
    });
    manager->InfoButton_Action();
    platform::ModalLoop::SetStandIn({});
    EXPECT_TRUE(manager.isNull());
    EXPECT_EQ(RM::GetMessageDescription(name), "kept");
    EXPECT_EQ(GlobalModule::Channel, 1);
    EXPECT_EQ(RM::RecordingNumber, 0);
}

TEST_F(Manage, AFailedTrashMoveKeepsTheMessageAndReportsOnce)
{
    for (int n = 1; n <= 3; ++n) message(2, n);
    load();
    // A file where the Trash folder would be: no Trash can be made.
    QDir().mkpath(platform::SpecialFolder::ApplicationSupport().NativePath());
    // Opening the file for writing creates it empty, and a folder cannot then be made at the same
    // path. The parent folder is made beforehand because opening a file does not create missing
    // folders.
    QFile blocker(trash());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    GlobalModule::Channel = 2;
    open();
    select({0, 2});
    w().DeleteMessages();
    EXPECT_EQ(RM::MessagesInChannel[2], 3);
    EXPECT_EQ(w().MessageList.ListCount(), 3);
    // Two messages were selected and neither could be moved, yet one box is expected for the whole
    // deletion, not one for each message.
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.value(0).contains("Unable to access the Trash folder")) << boxes.join("\n").toStdString();
}

// A Trash whose entries cannot be written: each move fails at once, the messages stay in
// the store and the list, and one box says why.
TEST_F(Manage, ATrashThatCannotTakeAnEntryFailsAtOnceAndSaysWhy)
{
    // Mounting needs a namespace of its own, so the parent only starts this same test again in a
    // child and returns its result. The name passed must match the test's suite and name, or the
    // child would not run this body.
    if (!zbtest::inMountChild())
        return zbtest::runInMountNamespace("Manage.ATrashThatCannotTakeAnEntryFailsAtOnceAndSaysWhy");
    for (int n = 1; n <= 3; ++n) message(2, n);
    load();
    ASSERT_TRUE(QDir().mkpath(trash() + "/info") && QDir().mkpath(trash() + "/files"));
    const QString info = trash() + "/info";
    // The folder is bound onto itself to become a mount point, and a second step makes that mount
    // read-only. Only `info` is closed to writing; `files` still takes files, so the empty list
    // checked below shows that no recording was moved without its entry.
    ASSERT_EQ(zbtest::run("mount", {"--bind", info, info}), 0);
    ASSERT_EQ(zbtest::run("mount", {"-o", "remount,bind,ro", info}), 0);
    GlobalModule::Channel = 2;
    open();
    select({0, 2});
    QElapsedTimer t;
    t.start();
    w().DeleteMessages();
    // The limit catches a move that keeps trying further entry names when the failure is the
    // folder's and no name could succeed.
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(RM::MessagesInChannel[2], 3);
    EXPECT_EQ(w().MessageList.ListCount(), 3);
    EXPECT_EQ(trashed(), QStringList());
    EXPECT_EQ(boxes, QStringList{"Error|Message not deleted. Unable to access the Trash folder.\r\r\rRead-only file system"});
    ::umount(QFile::encodeName(info).constData());
}

TEST_F(Manage, RemindersAreDeletedInPlaceByTheirOwnFile)
{
    put("00R20260101120000_Call.mov", mgrfix::ima4());
    put("00R20260101120001_Post.mov", mgrfix::ima4());
    load();
    // The first entry names a file that does not exist, so the list shows two rows for three
    // entries. Row 0 is Call, which is entry 1 of the array: deleting by row number would remove
    // Gone instead.
    RM::RemindersArray << RM::ReminderEntry("3850000000", "0", "00R20260101120009_Gone.mov", "Gone")
                       << RM::ReminderEntry("3850000000", "0", "00R20260101120000_Call.mov", "Call")
                       << RM::ReminderEntry("3850000000", "1", "00R20260101120001_Post.mov", "Post");
    open();
    // Channel rows count from 0, so channel 5 is row 4; row 11 is the list of reminders.
    w().ChannelList.SetListIndex(11);
    ASSERT_EQ(w().MessageList.ListCount(), 2);
    select({0});
    w().DeleteButton_Action();
    EXPECT_EQ(dialogs, QStringList{"Delete selected voice reminder(s)?"});
    EXPECT_FALSE(files().contains("00R20260101120000_Call.mov"));
    // A reminder's file is removed outright, unlike a message's, which goes to the Trash.
    EXPECT_TRUE(trashed().isEmpty());
    ASSERT_EQ(RM::RemindersArray.size(), 2);
    EXPECT_TRUE(RM::RemindersArray[0].contains("Gone"));
    EXPECT_TRUE(RM::RemindersArray[1].contains("Post"));
    EXPECT_EQ(column(1), QStringList{"Post"});
}

// ---- Moving by dragging

class Moving : public Manage {
protected:
    // The middle of the row, from the list's own row height: at 20 pixels, row 4 gives 4 * 20 + 10
    // = 90. It also works for a row past the end, which one test uses to point below the list.
    int channelRowY(int row) { return row * w().ChannelList.RowHeight() + w().ChannelList.RowHeight() / 2; }
    // Plays a drag without a real mouse: the button counts as held, a move over the message list
    // starts the drag, and a move over the channel list chooses the target. The selection must be
    // made before.
    void dragTo(int row)
    {
        buttonHeld = true;
        w().MessageList_MouseMove(30, 5);
        w().ChannelList_MouseMove(60, channelRowY(row));
    }
    // Releases the button and runs the timer's action by hand, since it is the timer that notices
    // the release and ends the drag; no waiting is needed.
    void drop()
    {
        buttonHeld = false;
        w().DragTimer_Action();
    }
};

TEST_F(Moving, MessageTwoDraggedOntoChannelFiveTakesItsSideFileAndItsPlace)
{
    message(1, 1, "One");
    // The moved message is a .wav with a .dat beside it, so the test also shows that the extension
    // is kept and that the side file is renamed along with the sound.
    put("00120260102120000_Two.wav", mgrfix::sound({"-c:a", "pcm_s16le", "-f", "wav"}));
    put("00120260102120000_Two.dat", "about two");
    message(1, 3, "Three");
    message(5, 1, "Early");
    message(5, 9, "Late");
    load();
    GlobalModule::Channel = 1;
    open();
    select({1});
    dragTo(4);
    EXPECT_EQ(w().DragTimer.Mode(), platform::Timer::ModeMultiple);
    EXPECT_TRUE(w().DragCanvas.isVisible());
    EXPECT_EQ(w().DragRow, 4);
    drop();
    EXPECT_EQ(w().DragTimer.Mode(), platform::Timer::ModeOff);
    EXPECT_FALSE(w().DragCanvas.isVisible());
    EXPECT_TRUE(files().contains("00520260102120000_Two.wav"));
    EXPECT_TRUE(files().contains("00520260102120000_Two.dat"));
    EXPECT_FALSE(files().contains("00120260102120000_Two.wav"));
    EXPECT_EQ(RM::MessagesInChannel[1], 2);
    ASSERT_EQ(RM::MessagesInChannel[5], 3);
    // Only the channel digits change, 001 to 005, and the stamp stays. Its day, 02, falls between
    // Early's 01 and Late's 09, which makes it message 2 of channel 5 and not the last.
    EXPECT_EQ(RM::RecordingsArray(5, 2, 1), "00520260102120000_Two.wav") << "in name order, as the next load has it";
    EXPECT_EQ(column(0), QStringList({"1", "2"}));
    EXPECT_EQ(column(1), QStringList({"One", "Three"}));
    // The next load agrees.
    RM::ReLoadRecordings();
    EXPECT_EQ(RM::RecordingsArray(5, 2, 1), "00520260102120000_Two.wav");
}

TEST_F(Moving, RefusedTargetsLeaveNoDropRow)
{
    message(3, 1);
    load();
    // Fills channel 6 in the store alone, with no files behind it. This comes after load(), which
    // fills the store from the folder.
    for (int m = 1; m <= 200; ++m) RM::RecordingsArray(6, m, 1) = "x";
    RM::MessagesInChannel[6] = 200;
    GlobalModule::Channel = 3;
    open();
    select({0});
    // Row 2 is channel 3, where the message already is; row 11 is the reminders; row 5 is channel
    // 6, full with 200 messages. A DragRow of -1 means that a release there moves nothing.
    for (int row : {2, 11, 5}) {
        dragTo(row);
        EXPECT_EQ(w().DragRow, -1) << "row " << row;
    }
    w().ChannelList_MouseMove(60, channelRowY(14));
    EXPECT_EQ(w().DragRow, -1) << "below the last row";
    drop();
    EXPECT_EQ(RM::MessagesInChannel[3], 1);
}

TEST_F(Moving, ARenameNeverOverwrites)
{
    // Both messages have the same stamp and title, so their names differ only in the channel
    // digits. Moved to channel 2, the first would take exactly the second's name, and the move
    // must be given up.
    message(1, 1, "Same");
    message(2, 1, "Same");
    load();
    GlobalModule::Channel = 1;
    open();
    select({0});
    dragTo(1);
    drop();
    EXPECT_EQ(RM::MessagesInChannel[1], 1);
    EXPECT_EQ(RM::MessagesInChannel[2], 1);
    EXPECT_EQ(files().size(), 2);
}

// ---- Playing

TEST_F(Manage, PlayingAMissingFileReportsItsName)
{
    message(1, 1, "Gone");
    load();
    GlobalModule::Channel = 1;
    open();
    // The file goes after the list was filled, so the row is still there to play and the failure
    // comes only when the movie is opened.
    QFile::remove(path(RM::RecordingsArray(1, 1, 1)));
    w().MessageList.SetListIndex(0);
    w().MessageList_Change();
    w().PlayMessage();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(RM::RecordingsArray(1, 1, 1))) << boxes[0].toStdString();
    EXPECT_EQ(w().MgrPlayer.Movie(), nullptr);
}

TEST_F(Manage, SteppingWrapsAroundWithoutMovingTheSelection)
{
    for (int n = 1; n <= 3; ++n) message(1, n);
    load();
    GlobalModule::Channel = 1;
    // The recorder's current message is 2 while the manager's row 0 makes its own number 1. The
    // two are kept apart: the steps go 1, 3, 1, 2 in the manager's number, and neither the
    // selected row nor the recorder's number follows.
    RM::RecordingNumber = 2;
    open();
    w().MessageList.SetListIndex(0);
    EXPECT_EQ(w().MMrecordingNumber, 1);
    w().Step(false);
    EXPECT_EQ(w().MMrecordingNumber, 3);
    w().Step(true);
    EXPECT_EQ(w().MMrecordingNumber, 1);
    w().Step(true);
    EXPECT_EQ(w().MMrecordingNumber, 2);
    EXPECT_EQ(w().MessageList.ListIndex(), 0);
    EXPECT_EQ(RM::RecordingNumber, 2);
}

TEST_F(Manage, VolumeAtOnceAndBalanceOnlyOnTheLoadedMovie)
{
    message(1, 1);
    load();
    GlobalModule::Channel = 1;
    open();
    w().ZBVolume.SetValue(100);
    EXPECT_EQ(w().MgrPlayer.Volume(), 100);
    // Without a movie the player takes a volume but drops a balance, so after loading the volume
    // is still 100 and the balance 0, though the slider was put at 60. The -40 set later takes
    // effect because a movie is there.
    w().Balance.SetValue(60);
    EXPECT_EQ(w().MgrPlayer.Balance(), 0) << "nothing is remembered without a movie";
    w().MessageList.SetListIndex(0);
    w().PlayMessage();
    ASSERT_NE(w().MgrPlayer.Movie(), nullptr);
    EXPECT_EQ(w().MgrPlayer.Volume(), 100);
    EXPECT_EQ(w().MgrPlayer.Balance(), 0);
    w().Balance.SetValue(-40);
    EXPECT_EQ(w().MgrPlayer.Balance(), -40);
    w().close();
    // Closing the window must end the playback and clear the flag, or the program would go on
    // believing that something plays.
    EXPECT_FALSE(RM::PlayingNow);
}

TEST_F(Manage, ClearRemovesThePictureOnceAndSaysSoTheSecondTime)
{
    message(4, 1, "Pic", mgrfix::sound({"-c:a", "adpcm_ima_qt", "-f", "mov"}));
    const QString name = RM::RecordingsFolder.ChildNames().value(0);
    // A picture track beside the sound, made by ffmpeg.
    const QString withPicture = zbtest::home() + "/both.mov";
    ASSERT_EQ(zbtest::run("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                      "color=c=red:s=16x16:d=0.5", "-i", path(name), "-map", "0:v", "-map", "1:a",
                                      "-c:v", "mjpeg", "-c:a", "copy", "-f", "mov", withPicture}),
              0);
    // QFile::copy does not replace an existing file, so the old one is removed first. ffmpeg wrote
    // to another path because it cannot write over the file it is reading.
    QFile::remove(path(name));
    QFile::copy(withPicture, path(name));
    load();
    GlobalModule::Channel = 4;
    open();
    w().MessageList.SetListIndex(0);
    w().Clearbutton_Action();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("Cleared")) << boxes[0].toStdString();
    QString streams;
    // Asks ffprobe for the type of each stream in the file on disk. The single word "audio" shows
    // both that the picture is gone and that the sound is still there.
    zbtest::run("ffprobe", {"-v", "error", "-show_entries", "stream=codec_type", "-of", "csv=p=0", path(name)}, &streams);
    EXPECT_EQ(streams.trimmed(), "audio");
    w().Clearbutton_Action();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[1].startsWith("Nothing To Clear")) << boxes[1].toStdString();
}

}  // namespace

namespace {

TEST_F(Manage, ADescriptionEditOrClearWhilePlayingLeavesThePlaybackAlone)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    // Three seconds leave room for both waits, each of which needs the position to advance by 0.2
    // seconds, with the edit and the clear between them.
    message(1, 1, "Long", mgrfix::sound({"-c:a", "adpcm_ima_qt", "-f", "mov"}, 3.0));
    load();
    GlobalModule::Channel = 1;
    open();
    w().MessageList.SetListIndex(0);
    w().PlayMessage();
    ASSERT_TRUE(QTest::qWaitFor([this] { return w().MgrPlayer.Position() > 0.2; }, 3000));
    EXPECT_TRUE(RM::PlayingNow);
    // Setting the cell and then calling its action stands for a user's finished edit of the
    // description in column 5.
    w().MessageList.SetCell(0, 5, "said while playing");
    w().MessageList_CellAction(0, 5);
    w().Clearbutton_Action();
    // The position is read after both actions, so the further 0.2 seconds can only come from a
    // playback that went on through them.
    const double before = w().MgrPlayer.Position();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w().MgrPlayer.Position() > before + 0.2; }, 3000));
    EXPECT_TRUE(w().MgrPlayer.IsPlaying());
    EXPECT_EQ(RM::GetMessageDescription(RM::RecordingsArray(1, 1, 1)), "said while playing");
    w().close();
    EXPECT_FALSE(RM::PlayingNow);
}

}  // namespace
