// A sticky's voice: recorded from the sound server's input through the engine's grabber,
// played back, the failures of a start, and the quit, which stores every sticky.

#include "StickyFixture.h"

#include "platform/MovieFile.h"
#include "platform/SoundGrabber.h"
#include "platform/StyledTextField.h"
#include "recording/RecordingModule.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <csignal>

namespace RM = RecordingModule;
using namespace stickyfix;

namespace {

// Takes stickies through recording, stopping, playing and closing, and checks the files, the
// header picture and the message boxes that result. Tests that record ask for the sound server
// first, make the grabber, start the recording by a press or a call, and wait until enough sound
// has been counted before they stop it. The grabber and the recording state are shared through
// RecordingModule, so TearDown has to stop and release them between tests. Tests of missing
// recordings need no sound, and the last test runs the program as a process of its own and ends it
// with a signal.
class Voice : public StickyTest {
protected:
    void SetUp() override
    {
        StickyTest::SetUp();
        RM::mUseQuickTime = true;
    }
    void TearDown() override
    {
        // Injected errors are set through a static call and belong to no one test, so they are
        // cleared here even when the test ended early.
        platform::SoundGrabber::ClearInjections();
        // A failed ASSERT can leave a recording running. It is stopped before the base class takes
        // its part of the fixture down.
        if (RM::RecordingNow && RM::q) RM::q->Stop();
        StickyTest::TearDown();
        // Closed and then released, so the next test begins without a grabber and has to make its
        // own.
        if (RM::q) RM::q->Close();
        RM::q.reset();
    }
    // True only when a grabber exists and no message box has appeared so far, so call it before
    // anything that is expected to raise one.
    bool grabber()
    {
        RM::InitializeSoundChannels();
        return RM::q && boxes.isEmpty();
    }
    static void press(QWidget* w, QPoint at) { QTest::mousePress(w, Qt::LeftButton, {}, at); }
    // Recordings, companions and notes all begin with "00S", so the count covers each kind of file
    // a sticky can leave.
    QStringList stickyFiles() const { return QDir(folderPath()).entryList({"00S*"}, QDir::Files); }
};

TEST_F(Voice, AStickyRecordsTheInputPlaysItBackAndKeepsItThroughItsClose)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    ASSERT_TRUE(grabber()) << boxes.join("\n").toStdString();
    StickyWindow* w = newSticky();
    StickyWindow* other = newSticky();
    // Column 175 lies in the header's voice spot. The same press does three things in this test:
    // it starts the recording, then stops it, then plays it.
    press(w, {175, 10});
    ASSERT_TRUE(RM::RecordingNow) << boxes.join("\n").toStdString();
    EXPECT_EQ(RM::RecordingBy, RM::RecordingOwner::Sticky);
    EXPECT_EQ(w->Backdrop, StickyWindow::HeaderRecOn());
    EXPECT_TRUE(QRegularExpression("^00S\\d{14}_\\.mov$").match(w->StickyMessageFilename).hasMatch());
    // A second sticky cannot record meanwhile.
    other->RecordSticky();
    EXPECT_TRUE(other->StickyMessageFilename.isEmpty());
    // Waits for recorded sound and not for time on the clock, since the input may start late;
    // after 5 seconds it gives up.
    ASSERT_TRUE(QTest::qWaitFor([] { return RM::q->RecordedSeconds() >= 0.6; }, 5000));

    press(w, {175, 10});
    EXPECT_FALSE(RM::RecordingNow);
    // With its recording made, the sticky leaves the recording pictures for the ones used in
    // playing.
    EXPECT_EQ(w->Backdrop, StickyWindow::HeaderOff());
    EXPECT_FALSE(w->StickyRecordingNeeded);
    EXPECT_TRUE(w->StickyTitleField.Visible());
    EXPECT_GE(soundsPlayed("High"), 1);
    const QString file = path(w->StickyMessageFilename);
    EXPECT_TRUE(decodes(file));

    press(w, {175, 10});
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->Backdrop == StickyWindow::HeaderOn(); }, 3000));
    EXPECT_EQ(StickyModule::ActiveSticky(), w);
    // No press comes in between: the header has to go off by itself when the sound ends.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->Backdrop == StickyWindow::HeaderOff(); }, 5000));

    w->StickyTitleField.SetText("Voice");
    w->StickyEditField.SetText("call back");
    closeSticky(w);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
    // The stamp is left open by the pattern, while the title typed above must have become part of
    // the file name.
    const QStringList kept = QDir(folderPath()).entryList({"00S*_Voice.mov"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(decodes(path(kept[0])));
}

TEST_F(Voice, TheEnginesStopEndsAStickysRecordingTheStickysWayAndTheQuitStoresIt)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    ASSERT_TRUE(grabber());
    StickyWindow* w = newSticky();
    w->RecordSticky();
    ASSERT_TRUE(RM::RecordingNow);
    ASSERT_TRUE(QTest::qWaitFor([] { return RM::q->RecordedSeconds() >= 0.3; }, 5000));
    w->StickyEditField.SetText("said at quit");
    // What the quit sequence does: stop the recording, then close every sticky.
    RM::StopRecording();
    EXPECT_FALSE(RM::RecordingNow);
    StickyModule::CloseAllStickies();
    // Lets the closing windows finish before the list and the folder are looked at.
    settle();
    EXPECT_TRUE(StickyModule::StickyWindowArray.isEmpty());
    const QStringList kept = stickyFiles();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(decodes(path(kept[0])));
    const auto m = platform::MovieFile::Open(path(kept[0]));
    ASSERT_TRUE(m);
    // The words were typed while the recording ran, so they can be stored in the movie only after
    // it has been finished.
    EXPECT_TRUE(m->GetUserDataText(kInfo, 1).contains("said at quit"));
    // No channel message was made of it.
    EXPECT_EQ(QDir(folderPath()).entryList(QDir::Files).size(), 1);
}

// A note kept before the sticky had a voice moves into its recording: one file is left.
TEST_F(Voice, ANoteKeptWithoutARecordingMovesIntoTheRecording)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    ASSERT_TRUE(grabber()) << boxes.join("\n").toStdString();
    StickyWindow* w = newSticky();
    w->StickyEditField.SetText("first the words");
    // The note's own file has to exist before the recording starts, or there would be nothing to
    // move. The extra 3 seconds are slack for the delayed commit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QDir(folderPath()).entryList({"00S*.note"}, QDir::Files).isEmpty(); },
                                StickyWindow::kCommitDelayMs + 3000));
    press(w, {175, 10});
    ASSERT_TRUE(RM::RecordingNow) << boxes.join("\n").toStdString();
    ASSERT_TRUE(QTest::qWaitFor([] { return RM::q->RecordedSeconds() >= 0.3; }, 5000));
    press(w, {175, 10});
    ASSERT_FALSE(RM::RecordingNow);
    closeSticky(w);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
    const QStringList kept = stickyFiles();
    // The pattern also matches ".note", so a single file shows that the note's own file is gone.
    ASSERT_EQ(kept.size(), 1) << kept.join(", ").toStdString();
    EXPECT_TRUE(kept[0].endsWith(".mov"));
    EXPECT_TRUE(infoOf(path(kept[0])).contains("first the words"));
}

TEST_F(Voice, AFailedStartLeavesNoFileAndTheStickyAwaitingItsRecording)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    ASSERT_TRUE(grabber());
    // Injected once the grabber exists, so the error strikes the start of the recording and not
    // the making of the grabber.
    platform::SoundGrabber::InjectError("StartRecord", -9402);
    StickyWindow* w = newSticky();
    w->RecordSticky();
    EXPECT_FALSE(RM::RecordingNow);
    EXPECT_TRUE(boxShown(12));
    EXPECT_TRUE(boxes.last().endsWith("Error -9402"));
    EXPECT_TRUE(stickyFiles().isEmpty());
    // The name chosen for the recording must be given up again, or the sticky would point to a
    // file that does not exist.
    EXPECT_TRUE(w->StickyMessageFilename.isEmpty());
    EXPECT_EQ(w->Backdrop, StickyWindow::HeaderRecOff());
    // Without a grabber the first press only makes one.
    platform::SoundGrabber::ClearInjections();
    // The injected error has been cleared, so it is not what keeps the next call from recording.
    RM::q->Close();
    RM::q.reset();
    w->RecordSticky();
    EXPECT_TRUE(RM::q);
    EXPECT_FALSE(RM::RecordingNow);
}

TEST_F(Voice, AMissingRecordingToPlayIsReportedWithItsName)
{
    putSample("00S20090307140509_A.mov");
    StickyWindow* w = restore("00S20090307140509_A.mov");
    // Removed only after the restore: the sticky is open and still knows the name, which the
    // message has to show.
    QFile::remove(path("00S20090307140509_A.mov"));
    w->PlaySticky();
    EXPECT_TRUE(boxShown(22));
    EXPECT_TRUE(boxes.last().endsWith("File: 00S20090307140509_A.mov"));
    EXPECT_EQ(w->Backdrop, StickyWindow::HeaderOff());
}

// A sticky that waits for its recording has no file to name: the box names the sticky.
TEST_F(Voice, PlayingAStickyThatWaitsForItsRecordingNamesTheSticky)
{
    // 0 means that the file was written. It holds bare text, and the title "Banana" comes from the
    // part of the name after the underscore.
    ASSERT_EQ(platform::StyledTextField::SaveStyledFile(path("00S20090307140502_Banana.note"), "peel first", ""), 0);
    StickyModule::MakeSticky(RM::RecordingsFolder.Child("00S20090307140502_Banana.note"));
    ASSERT_EQ(StickyModule::StickyWindowArray.size(), 1);
    StickyWindow* w = StickyModule::StickyWindowArray[0];
    ASSERT_TRUE(w->StickyRecordingNeeded);
    w->PlaySticky();
    EXPECT_TRUE(boxShown(22));
    EXPECT_TRUE(boxes.last().endsWith("File: Banana")) << boxes.join("\n").toStdString();
    EXPECT_EQ(w->Backdrop, StickyWindow::HeaderRecOff());
}

TEST_F(Voice, PlayAllPlaysTheStickiesOneAfterAnotherInTitleOrder)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    QStringList order;
    // The digits put Cherry first, and an order by letter case would put "apple" last, so the
    // expected order shows sorting by title without regard to case.
    for (const char* n : {"00S20090307140501_Cherry.mov", "00S20090307140502_apple.mov", "00S20090307140503_Banana.mov"}) {
        putSample(n);
        StickyWindow* w = restore(n);
        const auto play = w->StickyPlayer.PlayEvent;
        // The player's own handler is kept and called after the title is noted; without that call
        // nothing would play and the chain would stop at the first sticky.
        w->StickyPlayer.PlayEvent = [&order, w, play] {
            order << w->StickyTitle;
            play();
        };
    }
    // What Stickies > Play All Stickies does.
    StickyModule::PlayAllNotes = true;
    // The flag has to be set before the first sticky starts, because it is what carries playing on
    // to the next. It falls once the last one has ended.
    StickyModule::PlayAt(0);
    EXPECT_TRUE(QTest::qWaitFor([] { return !StickyModule::PlayAllNotes; }, 10000));
    EXPECT_EQ(order, (QStringList{"apple", "Banana", "Cherry"}));
    for (StickyWindow* w : StickyModule::StickyWindowArray) EXPECT_EQ(w->Backdrop, StickyWindow::HeaderOff());
}

TEST_F(Voice, ASigtermStoresEveryOpenStickyWithItsRecording)
{
    putSample("00S20090307140509_Kept.mov");
    {
        const auto m = platform::MovieFile::Open(path("00S20090307140509_Kept.mov"));
        ASSERT_TRUE(m);
        // Far off every screen: the restore brings it back to the default place, which
        // only a save at quit can write.
        ASSERT_TRUE(m->SetUserDataText(kInfo, 1, "1^!*2^!*3^!*-9000^!*50^!*note^!*"));
        ASSERT_TRUE(m->CommitChanges());
    }
    zbtest::Program p;
    ASSERT_TRUE(p.start());
    // The signal waits for this startup step, since one sent earlier could arrive before the
    // sticky is open. The limit is 30 seconds.
    ASSERT_TRUE(p.waitFor("startup", "LaunchRecord", 30000)) << p.output().toStdString();
    p.signal(SIGTERM);
    // An exit code of 0 shows that the program ended in its own way and was not simply killed by
    // the signal.
    EXPECT_EQ(p.wait(), 0) << p.output().toStdString();
    const auto m = platform::MovieFile::Open(path("00S20090307140509_Kept.mov"));
    ASSERT_TRUE(m);
    const QStringList f = m->GetUserDataText(kInfo, 1).split("^!*");
    ASSERT_EQ(f.size(), 7);
    // The left of -9000 has become the default 5. The top is compared with itself, which leaves it
    // open here; the next check only asks that it is no longer 50.
    EXPECT_EQ(f.mid(0, 6), (QStringList{"1", "2", "3", "5", f[4], "note"}));
    EXPECT_NE(f[4], "50");
    EXPECT_TRUE(decodes(path("00S20090307140509_Kept.mov")));
}

}  // namespace
