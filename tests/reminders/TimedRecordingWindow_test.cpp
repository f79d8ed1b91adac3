// The timed-recording dialog with the clock set by the test: its defaults, the arrows and
// clicks, reading the times, arming the recorder's timer, clearing, and a real timed recording.

#include "reminders/TimedRecordingWindow.h"

#include "core/GlobalModule.h"
#include "platform/CaptureProbe.h"
#include "platform/Date.h"
#include "platform/MessageDialog.h"
#include "platform/Sound.h"
#include "platform/SoundGrabber.h"
#include "platform/Timer.h"
#include "platform/Windows.h"
#include "recorder/window/ZBWindow.h"
#include "recording/RecordingModule.h"
#include "stickies/StickyModule.h"
#include "stickies/StickyWindow.h"
#include "texts/LocalizationModule.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTest>

namespace RM = RecordingModule;
using platform::Timer;

namespace {

// Exercises the timed-recording dialog from its opening texts to a recording made by the real
// grabber. A case sets the clock, opens the dialog, writes times into the fields, calls SetTime()
// to have them read, and presses Set, which arms a timer that belongs to the recorder's window.
// The dialog, that timer and the RecordingModule globals share the armed state, so SetUp clears it
// and TearDown turns the timer off again. setClock() comes before open(), because the dialog takes
// its default times from the clock.
class TimedDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        trace = zbtest::home() + "/trace.txt";
        QFile::remove(trace);   // the beeps of an earlier case are not this one's
        // Sounds are written to this file, which beeps() counts from; the name is set before the
        // dialog can make any sound.
        qputenv("ZB_TRACE", QFile::encodeName(trace));
        armTimer().SetMode(Timer::ModeOff);
        RM::TimedRecordingDuration = 0;
        RM::TimedRecordingStartTime = {};
    }
    void TearDown() override
    {
        // The dialog goes first, while the clock it was opened with is still in place.
        closeDialog();
        platform::Clock::Override({});
        armTimer().SetMode(Timer::ModeOff);
        qunsetenv("ZB_TRACE");
    }
    // The timer lives in the recorder's window, not in the dialog, so it stays armed when the
    // dialog closes.
    static Timer& armTimer() { return platform::Implicit<ZBWindow>().TimedRecordingTimer; }
    // The clock stands at `time` of 3 March 2010 when the dialog opens, and runs on from there.
    void setClock(QTime time)
    {
        const QDateTime at(QDate(2010, 3, 3), time);
        elapsed.start();
        // The function captures this and reads elapsed, so it must not outlive the fixture;
        // TearDown replaces it.
        platform::Clock::Override([at, this] { return at.addMSecs(elapsed.elapsed()); });
    }
    TimedRecordingWindow& open()
    {
        dialog = &platform::Implicit<TimedRecordingWindow>();
        return *dialog;
    }
    void closeDialog()
    {
        if (dialog) {
            dialog->close();
            // Runs deletions that closing has posted now instead of at the next event loop, so
            // that a following open() does not meet the old window. The QPointer turns null once
            // the window is gone, which makes a second closeDialog() harmless.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    int beeps() const
    {
        int n = 0;
        // Each comparison adds 1 or 0. The file is read afresh on each call, so the count covers
        // the whole case up to now.
        for (const auto& l : zbtest::readTrace(trace)) n += l.kind == "alert";
        return n;
    }

    QString trace;
    QElapsedTimer elapsed;
    QPointer<TimedRecordingWindow> dialog;
};

// One opening time and the text both fields must then show. Hours below ten are padded with a
// space, as in " 9:30 AM", so that each part keeps its offset in the text.
struct OpeningCase {
    const char* name;
    QTime at;
    const char* shown;
};

class Opening : public TimedDialog, public ::testing::WithParamInterface<OpeningCase> {};

// The default is strictly later than the clock: 10:10 gives 10:30, but 10:30 itself gives 11:00.
// Start and stop are then equal, a recording of no length, and Set stays disabled.
TEST_P(Opening, ShowsTheNextHalfHourInBothFieldsWithSetDisabled)
{
    setClock(GetParam().at);
    auto& w = open();
    EXPECT_EQ(w.StartTimeField.Text(), GetParam().shown);
    EXPECT_EQ(w.StopTimeField.Text(), GetParam().shown);
    EXPECT_EQ(w.ArmedText.Text(), LocalizationModule::ksClear().toUpper());
    EXPECT_EQ(w.ArmButton.Caption(), LocalizationModule::ksSet());
    EXPECT_FALSE(w.ArmButton.Enabled());
    EXPECT_EQ(w.DateToday.Text(), platform::Date(2010, 3, 3).LongDate());
    EXPECT_EQ(w.y(), platform::Windows::MainScreen().top() + 120);
}

// The rows cover both halves of the hour, the exact half hour, and the changes of mark: 11:40 goes
// to 12:00 PM, and 23:40 passes midnight to 12:00 AM.
const OpeningCase kOpenings[] = {
    {"At1010AM", QTime(10, 10), "10:30 AM"},  {"At1030AM", QTime(10, 30), "11:00 AM"},
    {"At1140AM", QTime(11, 40), "12:00 PM"},  {"At1010PM", QTime(22, 10), "10:30 PM"},
    {"At1030PM", QTime(22, 30), "11:00 PM"},  {"At1140PM", QTime(23, 40), "12:00 AM"},
    {"At0005AM", QTime(0, 5), "12:30 AM"},    {"At0905AM", QTime(9, 5), " 9:30 AM"},
};

INSTANTIATE_TEST_SUITE_P(TimedRecording, Opening, ::testing::ValuesIn(kOpenings),
                         [](const auto& info) { return std::string(info.param.name); });

// part is the offset of the part's first character in a text such as "10:08 AM": 0 for the hour, 3
// for the minutes, 6 for the AM or PM mark.
struct StepCase {
    const char* name;
    const char* text;
    int part;
    bool up;
    const char* after;
};

// Each part wraps within its own range. 10:59 stepped up in the minutes becomes 10:00, not 11:00,
// and 11:15 AM stepped up in the hour becomes 12:15 AM with the mark unchanged.
const StepCase kSteps[] = {
    {"HourUpFrom12", "12:15 PM", 0, true, " 1:15 PM"},     {"HourDownFrom1", " 1:15 PM", 0, false, "12:15 PM"},
    {"HourUpFrom11KeepsTheMark", "11:15 AM", 0, true, "12:15 AM"},
    {"HourUpFrom9", " 9:15 AM", 0, true, "10:15 AM"},     {"MinuteUpFrom59", "10:59 AM", 3, true, "10:00 AM"},
    {"MinuteDownFrom00", "10:00 AM", 3, false, "10:59 AM"}, {"MinuteUp", "10:08 AM", 3, true, "10:09 AM"},
    {"MarkUp", "10:08 AM", 6, true, "10:08 PM"},           {"MarkDown", "10:08 PM", 6, false, "10:08 AM"},
};

class Step : public TimedDialog, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Step, ChangesOnlyTheSelectedPartAndNeverCarries)
{
    setClock(QTime(8, 0));
    auto& w = open();
    w.StartTimeField.SetText(GetParam().text);
    // MySelStart and the field's selection are set to the same part, the state a click on that
    // part leaves behind.
    w.MySelStart = GetParam().part;
    w.StartTimeField.SetSelection(GetParam().part, 2);
    if (GetParam().up) w.StartTimeArrows.PressUp();
    else w.StartTimeArrows.PressDown();
    EXPECT_EQ(w.StartTimeField.Text(), GetParam().after);
    EXPECT_EQ(w.StartTimeField.SelStart(), GetParam().part) << "the next press steps the same part";
}

INSTANTIATE_TEST_SUITE_P(TimedRecording, Step, ::testing::ValuesIn(kSteps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimedDialog, AClickSelectsItsWholePartAndTheOtherFieldFollowsTheChoice)
{
    setClock(QTime(8, 0));
    auto& w = open();
    w.resize(w.size());
    // A separator belongs to the part before it: the colon at offset 2 selects the hour at 0, and
    // the space at offset 5 selects the minutes at 3.
    const struct {
        int character;
        int part;
    } clicks[] = {{0, 0}, {2, 0}, {3, 3}, {5, 3}, {6, 6}, {7, 6}};
    for (const auto& c : clicks) {
        // No part has offset -1, so a click that changes nothing cannot pass on the value left by
        // the previous one.
        w.MySelStart = -1;
        // The character's own position: where the field lays that offset out.
        int x = 0;
        while (x < w.StartTimeField.width() && w.StartTimeField.CharacterAt(x, 9) < c.character) ++x;
        // The loop stops at the first x that maps to the wanted character; one pixel further is
        // inside it and not on its edge.
        EXPECT_FALSE(w.StartTimeField_MouseDown(x + 1, 9));
        EXPECT_EQ(w.MySelStart, c.part) << "character " << c.character;
    }
    w.MySelStart = 3;
    // One character at offset 0 is asked for, but the part chosen in the shared MySelStart wins:
    // the selection becomes the two characters at 3.
    w.StopTimeField.SetSelection(0, 1);
    EXPECT_EQ(w.StopTimeField.SelStart(), 3);
    EXPECT_EQ(w.StopTimeField.SelLength(), 2);
}

// Covers the two ways a stop can precede the start. In the same hour it is raised to the start, so
// 9:15 becomes 9:30; in another hour it is left as typed. Set stays disabled in both, because the
// length is not above zero.
TEST_F(TimedDialog, AStopBeforeTheStartInTheSameHourIsSetToTheStart)
{
    setClock(QTime(8, 0));
    auto& w = open();
    w.StartTimeField.SetText(" 9:30 PM");
    w.StopTimeField.SetText(" 9:15 PM");
    w.SetTime();
    EXPECT_EQ(w.StopTimeField.Text(), " 9:30 PM");
    EXPECT_FALSE(w.ArmButton.Enabled());
    w.StopTimeField.SetText(" 8:45 PM");
    w.SetTime();
    EXPECT_EQ(w.StopTimeField.Text(), " 8:45 PM") << "another hour is not copied";
    EXPECT_FALSE(w.ArmButton.Enabled());
    w.StopTimeField.SetText("10:45 PM");
    w.SetTime();
    EXPECT_TRUE(w.ArmButton.Enabled());
    // 12 AM is the first hour of the same day, already past.
    w.StartTimeField.SetText("12:10 AM");
    // 12:10 AM is read as 0:10 of the same day, before the clock's 8:00. Set goes off although the
    // stop at 10:45 PM is still later than the start.
    w.SetTime();
    EXPECT_FALSE(w.ArmButton.Enabled());
    EXPECT_EQ(w.StartTime->Hour(), 0);
}

// Follows the armed state out of the dialog and back: pressing Set fills the timer and the
// globals, a reopened dialog shows them, and Clear resets them all. With the clock at 12:10:00 and
// a start at 12:15 the period is about 300000 ms, and 12:15 to 12:45 gives 1800 s.
TEST_F(TimedDialog, SetArmsTheRecordersTimerForTheStartAndTheLength)
{
    setClock(QTime(12, 10, 0));
    auto& w = open();
    w.StartTimeField.SetText("12:15 PM");
    w.StopTimeField.SetText("12:45 PM");
    w.SetTime();
    ASSERT_TRUE(w.ArmButton.Enabled());
    const qint64 start = platform::Date(2010, 3, 3, 12, 15).TotalSeconds();
    // The clock runs on during the press, so the second it used is not known exactly. Readings on
    // both sides bound the period: the later reading gives the shortest wait, the earlier one the
    // longest.
    const qint64 pressedFrom = platform::Date::Now().TotalSeconds();
    w.ArmButton.Push();
    const qint64 pressedTo = platform::Date::Now().TotalSeconds();
    EXPECT_GE(armTimer().Period(), (start - pressedTo) * 1000);
    EXPECT_LE(armTimer().Period(), (start - pressedFrom) * 1000);
    EXPECT_EQ(RM::TimedRecordingDuration, 1800);
    EXPECT_EQ(armTimer().Mode(), Timer::ModeSingle);
    EXPECT_EQ(w.ArmedText.Text(), LocalizationModule::ksSet().toUpper());
    EXPECT_EQ(w.ArmButton.Caption(), LocalizationModule::ksClose());
    EXPECT_TRUE(w.ArmButton.Default());
    // The arrows are off while armed, so the times shown stay those the timer was set for.
    EXPECT_FALSE(w.StartTimeArrows.Enabled());
    EXPECT_EQ(beeps(), 0);

    // Reopened while armed: the armed times, and the button closes the dialog.
    closeDialog();
    // An unarmed dialog would open at 12:30 PM by this clock; 12:15 and 12:45 can come only from
    // the armed state kept outside it.
    auto& again = open();
    EXPECT_EQ(again.StartTimeField.Text(), "12:15 PM");
    EXPECT_EQ(again.StopTimeField.Text(), "12:45 PM");
    EXPECT_EQ(again.ArmButton.Caption(), LocalizationModule::ksClose());
    EXPECT_TRUE(again.ArmButton.Enabled());
    EXPECT_FALSE(again.StopTimeArrows.Enabled());
    again.ClearButton.Push();
    EXPECT_EQ(armTimer().Mode(), Timer::ModeOff);
    EXPECT_EQ(RM::TimedRecordingDuration, 0);
    // After Clear the defaults are worked out again from the clock: the next half hour after 12:10
    // is 12:30.
    EXPECT_EQ(again.StartTimeField.Text(), "12:30 PM");
    EXPECT_EQ(again.ArmButton.Caption(), LocalizationModule::ksSet());
    EXPECT_FALSE(again.ArmButton.Enabled());
    EXPECT_TRUE(again.StartTimeArrows.Enabled());
    EXPECT_EQ(again.ArmedText.Text(), LocalizationModule::ksClear().toUpper());
}

// At 12:14:59 the start is still a second away and SetTime() enables Set. The clock then jumps
// past it, so the press must compare the start with the time again and not rely on the button
// having been enabled.
TEST_F(TimedDialog, SetAfterTheStartHasPassedBeepsAndArmsNothing)
{
    setClock(QTime(12, 14, 59));
    auto& w = open();
    w.StartTimeField.SetText("12:15 PM");
    w.StopTimeField.SetText("12:45 PM");
    w.SetTime();
    ASSERT_TRUE(w.ArmButton.Enabled());
    const QDateTime later(QDate(2010, 3, 3), QTime(12, 16));
    platform::Clock::Override([later] { return later; });
    w.ArmButton.Push();
    EXPECT_EQ(armTimer().Mode(), Timer::ModeOff);
    EXPECT_EQ(w.ArmButton.Caption(), LocalizationModule::ksSet());
    // Gives the beep time to reach the trace file before it is counted.
    captureprobe::spin(300);
    EXPECT_EQ(beeps(), 1);
}

// The armed start, 12:05, has passed but the timer is still pending. The 600 s would put the stop
// at 12:15, yet both fields show the present time, 12:10.
TEST_F(TimedDialog, OpenedBetweenTheArmedStartAndTheTimerShowsNowInBothFields)
{
    setClock(QTime(12, 10, 0));
    RM::TimedRecordingStartTime = QDateTime(QDate(2010, 3, 3), QTime(12, 5));
    RM::TimedRecordingDuration = 600;
    // At 100 seconds the timer does not fire during the case; TearDown turns it off.
    armTimer().SetPeriod(100000);
    armTimer().SetMode(Timer::ModeSingle);
    auto& w = open();
    EXPECT_EQ(w.StartTimeField.Text(), "12:10 PM");
    EXPECT_EQ(w.StopTimeField.Text(), "12:10 PM");
}

// The whole course with the real grabber: armed a few seconds before a full minute for that
// minute and one minute's length, the timer starts a recording whose limit is that length
// (the grabber ends a recording at its limit by itself, as the engine's tests show).
TEST_F(TimedDialog, AnArmedRecordingStartsOnTimeAndLastsItsLength)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    LocalizationModule::mZB_ERROR.Redim(500);
    GlobalModule::InitializeGlobalVariables();
    RM::RecordingsFolder = platform::FolderItem(zbtest::home() + "/Documents/Zembrolt/Zembrolt Recordings");
    RM::RecordingsFolder.CreateAsFolder();
    std::vector<platform::AlertSpec> shown;
    // The presenter refers to the local list, so it is taken away again at the end of the case.
    platform::MessageDialog::SetPresenter([&](const platform::AlertSpec& s) { shown.push_back(s); });
    platform::Implicit<ZBWindow>().show();
    RM::InitializeSoundChannels();
    RM::GetSoundPreferences(false);
    ASSERT_TRUE(RM::q);

    // Three seconds before the start: time enough to press Set, and well within the 8 seconds
    // allowed below.
    setClock(QTime(10, 20, 57));
    auto& w = open();
    w.StartTimeField.SetText("10:21 AM");
    w.StopTimeField.SetText("10:22 AM");
    w.SetTime();
    ASSERT_TRUE(w.ArmButton.Enabled());
    // The wait is from the second the clock showed at the press to the start.
    const qint64 start = platform::Date(2010, 3, 3, 10, 21).TotalSeconds();
    const qint64 pressedFrom = platform::Date::Now().TotalSeconds();
    w.ArmButton.Push();
    const qint64 pressedTo = platform::Date::Now().TotalSeconds();
    EXPECT_GE(armTimer().Period(), (start - pressedTo) * 1000);
    EXPECT_LE(armTimer().Period(), (start - pressedFrom) * 1000);
    EXPECT_EQ(RM::TimedRecordingDuration, 60);
    const int before = RM::MessagesInChannel[1];
    // The wait has to process events, since the timer fires from the event loop.
    ASSERT_TRUE(captureprobe::spinUntil([] { return RM::RecordingNow; }, 8000)) << "the timer did not start it";
    EXPECT_EQ(armTimer().Mode(), Timer::ModeOff);
    EXPECT_TRUE(RM::TimedRecording);
    EXPECT_EQ(RM::q->MaximumRecordTime(), 60 * 60) << "the limit, in sixtieths of a second, is the armed length";
    // Long enough to hold sound: an empty recording would be dropped as damaged when stored.
    captureprobe::spinUntil([] { return RM::q->RecordedSeconds() >= 1.0; }, 5000);
    // The same call starts and stops a recording; here it stops the running one and stores it,
    // which adds one message to channel 1.
    RM::RecordMessage();
    ASSERT_FALSE(RM::RecordingNow);
    EXPECT_FALSE(RM::TimedRecording);
    // The armed length is used up by this recording and must not be there for the next.
    EXPECT_EQ(RM::TimedRecordingDuration, 0);
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(RM::MessagesInChannel[1], before + 1);
    // The channel is closed while the grabber still exists, and sound is shut down last.
    RM::CloseSoundChannel();
    RM::q.reset();
    platform::MessageDialog::SetPresenter({});
    platform::Sound::Shutdown();
}

// Armed while a voice sticky records: the start is refused with Low and nothing stays armed,
// so the recording the user then starts by hand runs past the armed stop time.
TEST_F(TimedDialog, AStartRefusedForAStickysRecordingLeavesNothingToTheNextRecording)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    LocalizationModule::mZB_ERROR.Redim(500);
    GlobalModule::InitializeGlobalVariables();
    StickyModule::InitStickyGlobals();
    RM::RecordingsFolder = platform::FolderItem(zbtest::home() + "/Documents/Zembrolt/Zembrolt Recordings");
    RM::RecordingsFolder.CreateAsFolder();
    std::vector<platform::AlertSpec> shown;
    platform::MessageDialog::SetPresenter([&](const platform::AlertSpec& s) { shown.push_back(s); });
    platform::Implicit<ZBWindow>().show();
    RM::mUseQuickTime = true;
    RM::InitializeSoundChannels();
    RM::GetSoundPreferences(false);
    ASSERT_TRUE(RM::q);

    // An empty FolderItem makes a new sticky instead of one restored from a file.
    StickyModule::MakeSticky(platform::FolderItem());
    ASSERT_EQ(StickyModule::StickyWindowArray.size(), 1);
    QPointer<StickyWindow> sticky = StickyModule::StickyWindowArray.first();
    QTest::mousePress(sticky, Qt::LeftButton, {}, {175, 10});   // its record button
    // RecordingBy tells whose recording is running. The timer must find it owned by the sticky for
    // the start to be refused.
    ASSERT_TRUE(RM::RecordingNow && RM::RecordingBy == RM::RecordingOwner::Sticky);

    setClock(QTime(10, 20, 58));
    auto& w = open();
    w.StartTimeField.SetText("10:21 AM");
    w.StopTimeField.SetText("10:22 AM");
    w.SetTime();
    ASSERT_TRUE(w.ArmButton.Enabled());
    w.ArmButton.Push();
    // The trace may already hold Low sounds, so they are counted before the timer fires and only
    // an increase is taken as the refusal.
    const int lows = zbtest::soundsTraced("Low");
    // RecordingNow is already true through the sticky and would end the wait at once; the timer
    // going off is what shows that the start was tried.
    ASSERT_TRUE(captureprobe::spinUntil([] { return armTimer().Mode() == Timer::ModeOff; }, 8000));
    EXPECT_GT(zbtest::soundsPlayed("Low", lows + 1), lows) << "the start is refused";
    EXPECT_FALSE(RM::TimedRecording);
    EXPECT_EQ(RM::TimedRecordingDuration, 0);
    EXPECT_EQ(w.ArmedText.Text(), LocalizationModule::ksClear().toUpper()) << "the open dialog shows nothing armed";
    EXPECT_EQ(w.ArmButton.Caption(), LocalizationModule::ksSet());
    EXPECT_EQ(RM::RecordingBy, RM::RecordingOwner::Sticky) << "the sticky's recording goes on";

    // A second press on the same button stops the sticky's recording, which frees the recorder for
    // the next step.
    QTest::mousePress(sticky, Qt::LeftButton, {}, {175, 10});
    ASSERT_FALSE(RM::RecordingNow);
    const int before = RM::MessagesInChannel[1];
    RM::RecordMessage();   // the record toggle, by hand
    ASSERT_TRUE(RM::RecordingNow && RM::RecordingBy == RM::RecordingOwner::Recorder);
    // The armed length was 60 s: a recording that inherited it would have that limit.
    EXPECT_FALSE(RM::TimedRecording);
    // Zero stands for no limit. An inherited length of 60 s would read 3600 here, as the limit is
    // counted in sixtieths of a second.
    EXPECT_EQ(RM::q->MaximumRecordTime(), 0) << "the hand-started recording has a limit";
    // Ends also when the recording stops early, so the next check reports that without the full
    // wait.
    captureprobe::spinUntil([] { return !RM::RecordingNow || RM::q->RecordedSeconds() >= 1.0; }, 5000);
    ASSERT_TRUE(RM::RecordingNow) << "the hand-started recording stopped by itself";
    RM::RecordMessage();
    ASSERT_FALSE(RM::RecordingNow);
    ASSERT_EQ(RM::MessagesInChannel[1], before + 1);
    // The indices are channel, recording and column; column 1 holds the file name.
    const QString file = RM::RecordingsFolder.Child(RM::RecordingsArray(1, before + 1, 1)).NativePath();
    // A little below the 1.0 s waited for, which leaves room for the difference between recorded
    // and stored length.
    EXPECT_GE(captureprobe::probe(file).duration, 0.9);

    for (StickyWindow* s : StickyModule::StickyWindowArray) {
        s->DeleteStickyFlag = true;
        s->Close();
    }
    // Deletions posted by the closing run before the array is cleared and the recorder is taken
    // down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    StickyModule::StickyWindowArray.clear();
    RM::CloseSoundChannel();
    RM::q.reset();
    platform::MessageDialog::SetPresenter({});
    platform::Sound::Shutdown();
}

}  // namespace
