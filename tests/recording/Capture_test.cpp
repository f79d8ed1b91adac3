// Recording control and the sound channel, on the real grabber recording the test
// environment's sine source; messages are caught at the message box, sounds in the trace.

#include "core/GlobalModule.h"
#include "platform/CaptureProbe.h"
#include "platform/CaptureRecovery.h"
#include "platform/MessageDialog.h"
#include "platform/Sound.h"
#include "platform/SoundGrabber.h"
#include "platform/Windows.h"
#include "recorder/window/ZBWindow.h"
#include "recording/RecordingModule.h"
#include "texts/LocalizationModule.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>

using namespace captureprobe;
using platform::FolderItem;
using platform::SoundGrabber;
namespace RM = RecordingModule;

namespace {

// One message box as the user would have seen it, taken apart by CaptureTest::parse so that a test
// can compare its number and its extra text.
struct Shown {
    int number = -1;   // -1: a box with a title and text of its own
    QString title;
    QString extra;
    // Set for a simple box; its extra then repeats the whole message.
    bool simple = false;
};

// Drives RecordingModule in-process on a real grabber and observes it from outside: boxes land in
// `shown`, sounds in the trace file, recordings in the folder and in the store's tables.
// RecordingModule's state is global and outlives a case, so SetUp puts the store back to empty and
// TearDown stops what still runs. Most cases call setUpSound first; those about a missing or
// failing grabber leave it out on purpose.
class CaptureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zbtest::clearHome();   // nothing of an earlier case stays in the home
        mTrace = zbtest::home() + QStringLiteral("/trace.txt");
        // The trace goes to a file in the emptied home; sounds() reads it back from there.
        qputenv("ZB_TRACE", QFile::encodeName(mTrace));
        LocalizationModule::mZB_ERROR.Redim(500);
        for (int i = 0; i < 500; ++i) LocalizationModule::mZB_ERROR[i] = QStringLiteral("T%1_E%1").arg(i);
        platform::MessageDialog::SetPresenter([this](const platform::AlertSpec& s) { shown.push_back(parse(s)); });
        GlobalModule::InitializeGlobalVariables();
        // The store is empty and loaded, as the emptied folder is, whatever an earlier case stored.
        RM::RecordingsArray = platform::Array3<QString>(11, 201, 5);
        for (int c = 0; c <= 21; ++c) RM::MessagesInChannel[c] = 0;
        RM::LoadingNow = false;
        RM::RecordingsFolder.CreateAsFolder();
        platform::Implicit<ZBWindow>().show();
    }
    void TearDown() override
    {
        // A case that failed midway may still be recording. The stop needs the grabber, so it
        // comes before the channel is closed, and the presenter stays until afterwards to catch a
        // box it may show.
        if (RM::RecordingNow) RM::StopRecording();
        RM::CloseSoundChannel();
        RM::q.reset();
        platform::MessageDialog::SetPresenter({});
        // Injected errors are held by the class, not by a grabber, so without this they would
        // reach the next case.
        SoundGrabber::ClearInjections();
        // The sound thread must end before the application object does.
        platform::Sound::Shutdown();
    }

    // Splits a box into number and extra text. The title "T86" with the explanation "E86", three
    // line breaks and "Error -50" gives 86 and "Error -50"; the title "Error" gives -1, and its
    // extra begins after two line breaks.
    static Shown parse(const platform::AlertSpec& s)
    {
        Shown r;
        r.simple = s.simple;
        r.title = s.message;
        // Anchored at both ends, so that a title which merely contains such a number keeps -1.
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^T(\\d+)$")).match(s.message);
        if (m.hasMatch()) r.number = m.captured(1).toInt();
        // The numbered forms put three line breaks before the extra text, the titled form two.
        const int at = s.explanation.indexOf(r.number >= 0 ? QLatin1String("\r\r\r") : QLatin1String("\r\r"));
        r.extra = at >= 0 ? s.explanation.mid(at + (r.number >= 0 ? 3 : 2)) : QString();
        if (s.simple) r.extra = s.message;
        return r;
    }

    // The grabber as the start-up leaves it, with its input delivering.
    void setUpSound()
    {
        ZB_REQUIRE(zbtest::needPulseAudio());
        RM::InitializeSoundChannels();
        RM::GetSoundPreferences(false);
        ASSERT_TRUE(RM::q);
        // Recording starts only once the meter has shown a level, so a message does not begin with
        // the silence of an input still opening. After five seconds the set-up fails.
        ASSERT_TRUE(spinUntil([] { return RM::q->GetSoundLevelMeterValue() > 0; }, 5000));
    }

    // Gives the sounds traced since the file was begun, not since the last call; a case that wants
    // only its latest sounds removes the trace file first. The wait lets sounds still under way
    // reach the trace.
    QStringList sounds(int settleMs = 300)
    {
        spin(settleMs);
        QStringList out;
        for (const auto& l : zbtest::readTrace(mTrace))
            // The system alert is traced as "alert" and then played as our sound "Alert".
            if (l.kind == QLatin1String("sound") && l.fields.value(0) != QLatin1String("Alert")) out << l.fields.value(0);
            else if (l.kind == QLatin1String("alert")) out << QStringLiteral("alert");
        return out;
    }
    // The boxes in the order shown. Comparing the whole list also proves that no further box
    // appeared.
    QList<int> numbers() const
    {
        QList<int> out;
        for (const Shown& s : shown) out << s.number;
        return out;
    }
    // Names with a leading dot are left out, since a running recording keeps its capture and marks
    // under hidden names.
    QStringList folderNames() const
    {
        QStringList out;
        for (const QString& n : RM::RecordingsFolder.ChildNames())
            if (!n.startsWith(QLatin1Char('.'))) out << n;
        return out;
    }
    // Record for about `ms`, with the recorder's timers running as they do in the program.
    void recordFor(int ms)
    {
        // RecordMessage is a toggle, so this helper may be called only while nothing records. It
        // leaves the recording running, and the caller stops it.
        RM::RecordMessage();
        ASSERT_TRUE(RM::RecordingNow) << "no recording: " << numbers().size() << " boxes";
        spin(ms);
    }

    // Filled by the presenter in the order of showing; cases with several rows clear it between
    // them.
    std::vector<Shown> shown;
    QString mTrace;
};

TEST_F(CaptureTest, WhileTheStoreLoadsNoRecordingStartsAndAStoppedOneWaitsForTheLoad)
{
    setUpSound();
    // The flag is set by hand, so the load lasts exactly as long as the test wants.
    RM::LoadingNow = true;
    RM::RecordMessage();
    EXPECT_FALSE(RM::RecordingNow);
    EXPECT_EQ(sounds(), QStringList{QStringLiteral("Low")});

    RM::LoadingNow = false;
    recordFor(500);
    RM::LoadingNow = true;   // a reload began while recording
    RM::StopRecording();
    EXPECT_FALSE(RM::RecordingNow);
    EXPECT_EQ(RM::MessagesInChannel[1], 0) << "the loader's table is left alone";
    // The event loop runs for a while with the flag still set: a deferred store must keep waiting,
    // not merely be late.
    spin(200);
    EXPECT_EQ(RM::MessagesInChannel[1], 0);
    RM::LoadingNow = false;
    // No further call is made here; once the flag is cleared, the waiting recording has to enter
    // the store by itself.
    spinUntil([] { return RM::MessagesInChannel[1] > 0; }, 3000);
    EXPECT_EQ(RM::MessagesInChannel[1], 1);
    EXPECT_EQ(RM::RecordingsArray(1, 1, 1), RM::RecordingFile.Name());
}

TEST_F(CaptureTest, ARecordingBecomesTheChannelsNewestCurrentMessage)
{
    setUpSound();
    GlobalModule::Channel = 3;
    // With two messages already in channel 3, the new one must become number 3 and leave them in
    // place.
    RM::MessagesInChannel[3] = 2;
    RM::RecordingsArray(3, 1, 1) = QStringLiteral("a");
    RM::RecordingsArray(3, 2, 1) = QStringLiteral("b");
    QElapsedTimer held;
    held.start();
    recordFor(1500);
    ZBWindow& w = platform::Implicit<ZBWindow>();
    // Image (7, 2) is the light while recording, (7, 1) the one after the stop.
    EXPECT_TRUE(w.IndicatorLight.CachedImage == w.Images(7, 2));
    EXPECT_EQ(w.IndicatorLight.CachedText, QStringLiteral("Recording"));
    EXPECT_EQ(w.IdleTimer.Mode(), platform::Timer::ModeMultiple);
    EXPECT_EQ(w.RecordingTimer.Mode(), platform::Timer::ModeMultiple);
    // Taken before the stop, so the time spent finishing the file is not counted. The start lies
    // inside the measured time, which the tolerance of 0.3 s below allows for.
    const double heldSeconds = double(held.elapsed()) / 1000.0;
    RM::RecordMessage();   // the toggle stops

    EXPECT_FALSE(RM::RecordingNow);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(RM::MessagesInChannel[3], 3);
    EXPECT_EQ(RM::RecordingNumber, 3);
    const QString name = RM::RecordingsArray(3, 3, 1);
    // The name is the channel in three digits, fourteen digits of date and time, then "_.mov";
    // channel 3 gives "003".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^003\\d{14}_\\.mov$")).match(name).hasMatch()) << qPrintable(name);
    EXPECT_EQ(RM::RecordingFile.Name(), name);
    EXPECT_TRUE(w.IndicatorLight.CachedImage == w.Images(7, 1));
    EXPECT_TRUE(w.IndicatorLight.CachedText.isEmpty());
    EXPECT_EQ(w.IdleTimer.Mode(), platform::Timer::ModeOff);
    EXPECT_EQ(w.RecordingTimer.Mode(), platform::Timer::ModeOff);
    EXPECT_EQ(sounds(), QStringList{QStringLiteral("High")});

    const Probe p = probe(RM::RecordingsFolder.Child(name).NativePath());
    EXPECT_EQ(p.streams, 1);
    EXPECT_EQ(p.tag, QStringLiteral("ima4"));
    EXPECT_EQ(p.rate, 44100);
    EXPECT_EQ(p.channels, 1);
    EXPECT_NEAR(p.duration, heldSeconds, 0.3);
    EXPECT_EQ(folderNames(), QStringList{name});
}

TEST_F(CaptureTest, RefusalsChangeNothing)
{
    setUpSound();
    // A channel holds 200 messages: at 200 the recording is refused, at 199 it is taken and the
    // count becomes 200. The accepted row has to stay last, because its movie remains in the
    // folder and each refused row expects the folder to be empty.
    struct {
        const char* what;
        int channel;
        int count;
        bool playing;
        bool stickyRecording;
        QStringList sounds;
        bool records;
    } cases[] = {
        {"playback runs", 1, 0, true, false, {}, false},
        {"the import channel", 11, 0, false, false, {QStringLiteral("alert")}, false},
        {"a full channel", 2, 200, false, false, {QStringLiteral("Low")}, false},
        {"a sticky records", 1, 0, false, true, {QStringLiteral("Low")}, false},
        {"one place left", 2, 199, false, false, {QStringLiteral("High")}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts the trace afresh, so sounds() below reports this row alone.
        QFile::remove(mTrace);
        GlobalModule::Channel = c.channel;
        RM::MessagesInChannel[c.channel] = c.count;
        RM::PlayingNow = c.playing;
        int stickyStops = 0;
        if (c.stickyRecording) {
            // RecordingNow alone does not tell whose recording runs; RecordingBy does. The hook
            // counts its calls to prove that Record does not stop a sticky's recording.
            RM::RecordingNow = true;
            RM::RecordingBy = RM::RecordingOwner::Sticky;
            RM::StickyStopRecording = [&] { ++stickyStops; };
        }
        RM::RecordMessage();
        if (c.records) {
            EXPECT_TRUE(RM::RecordingNow);
            spin(500);
            RM::RecordMessage();
            EXPECT_EQ(RM::MessagesInChannel[c.channel], c.count + 1);
        } else {
            // A refusal leaves the flag as it was: still set where a sticky records, clear in the
            // other rows.
            EXPECT_EQ(RM::RecordingNow, c.stickyRecording);
            EXPECT_EQ(RM::MessagesInChannel[c.channel], c.count);
            EXPECT_TRUE(folderNames().isEmpty());
        }
        EXPECT_EQ(sounds(), c.sounds);
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(stickyStops, 0);
        RM::PlayingNow = false;
        RM::RecordingNow = false;
        RM::RecordingBy = RM::RecordingOwner::None;
        // The hook refers to a counter that ends with this row, so it is dropped here.
        RM::StickyStopRecording = {};
    }
}

TEST_F(CaptureTest, AStickysRecordingIsStoppedTheStickysWay)
{
    setUpSound();
    int stickyStops = 0;
    RM::RecordingNow = true;
    RM::RecordingBy = RM::RecordingOwner::Sticky;
    RM::RecordingFile = RM::RecordingsFolder.Child(QStringLiteral("00S20240101010101_.mov"));
    // The hook clears the recording state itself, as StopRecording only hands over to it. The
    // message tables must stay untouched, because a sticky's sound is not a channel's message.
    RM::StickyStopRecording = [&] {
        ++stickyStops;
        RM::RecordingNow = false;
        RM::RecordingBy = RM::RecordingOwner::None;
    };
    RM::StopRecording();   // as the quit sequence calls it
    EXPECT_EQ(stickyStops, 1);
    EXPECT_EQ(RM::MessagesInChannel[1], 0);
    EXPECT_TRUE(RM::RecordingsArray(1, 1, 1).isEmpty());
    // The hook captured a local counter by reference and must not outlive this test.
    RM::StickyStopRecording = {};
}

// Every code StartRecord can give, and what the user sees; no empty file is left behind.
TEST_F(CaptureTest, AFailedStartShowsItsMessageAndLeavesNoEmptyFile)
{
    setUpSound();
    // Codes may share a message, as -34 and -33 do with 81; the extra text still carries the exact
    // code. For -108 the wording is "Error value:" instead of "Error".
    struct {
        int code;
        QList<int> numbers;   // -1: the title-and-text "Error" box
        QString extra;        // of the last box
    } cases[] = {
        {-9405, {79}, QStringLiteral("Error -9405")},
        {-35, {80}, QStringLiteral("Error -35")},
        {-34, {81}, QStringLiteral("Error -34")},
        {-33, {81}, QStringLiteral("Error -33")},
        {-220, {82}, QStringLiteral("Error -220")},
        {-9402, {83}, QStringLiteral("Error -9402")},
        {-108, {12}, QStringLiteral("Error value: -108")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        shown.clear();
        SoundGrabber::InjectError(QStringLiteral("StartRecord"), c.code);
        // A timed request is set up to show that a failed start cancels it: the 30 seconds must be
        // back at 0, or the next ordinary recording would inherit the limit.
        RM::TimedRecording = true;
        RM::TimedRecordingDuration = 30;
        RM::RecordMessage();
        EXPECT_FALSE(RM::RecordingNow);
        EXPECT_FALSE(RM::TimedRecording);
        EXPECT_EQ(RM::TimedRecordingDuration, 0);
        EXPECT_EQ(numbers(), c.numbers);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().extra, c.extra);
        if (c.numbers.size() == 2) {
            EXPECT_EQ(shown[0].title, QStringLiteral("Error"));
            EXPECT_EQ(shown[0].extra, QStringLiteral("Error value: ") + QString::number(c.code));
        }
        EXPECT_EQ(RM::MessagesInChannel[1], 0);
        // The timer that accompanies a recording must not be left running after a failed start.
        EXPECT_EQ(platform::Implicit<ZBWindow>().IdleTimer.Mode(), platform::Timer::ModeOff);
        EXPECT_TRUE(folderNames().isEmpty()) << qPrintable(folderNames().join(u' '));
    }
}

TEST_F(CaptureTest, AFileThatCannotBeCreatedShowsMessage207)
{
    setUpSound();
    // The parent folder does not exist, so the movie file cannot be made and the error is -120.
    RM::RecordingsFolder = FolderItem(zbtest::home() + QStringLiteral("/no/such/folder"));
    RM::RecordMessage();
    EXPECT_FALSE(RM::RecordingNow);
    EXPECT_EQ(numbers(), QList<int>{207});
    EXPECT_EQ(shown.back().extra, QStringLiteral("Error -120"));
}

TEST_F(CaptureTest, AnAliasedFolderIsRefused)
{
    setUpSound();
    const QString link = zbtest::home() + QStringLiteral("/linked");
    QFile::link(RM::RecordingsFolder.NativePath(), link);
    RM::RecordingsFolder = FolderItem(link);
    RM::RecordMessage();
    EXPECT_FALSE(RM::RecordingNow);
    // One refusal shows three boxes, and their order is part of what is checked. The size is
    // asserted first because the lines below index the list.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].title, QStringLiteral("No Recording File"));
    EXPECT_EQ(shown[1].number, 78);
    EXPECT_EQ(shown[1].extra, QStringLiteral("Nil"));
    EXPECT_EQ(shown[2].title, QStringLiteral("Alias not allowed"));
}

TEST_F(CaptureTest, NoGrabberShowsMessage77AndSetsOneUp)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    // setUpSound is left out on purpose: Record has to meet a missing grabber.
    ASSERT_FALSE(RM::q);
    RM::RecordMessage();
    EXPECT_FALSE(RM::RecordingNow);
    EXPECT_EQ(numbers(), QList<int>{77});
    EXPECT_EQ(shown.back().extra, QStringLiteral("Nil"));
    // The call that reports the missing grabber also creates one, but does not go on to record; a
    // second Record would be needed for that.
    EXPECT_TRUE(RM::q);
    EXPECT_TRUE(folderNames().isEmpty());
}

TEST_F(CaptureTest, TwoRecordingsInOneSecondGetNamesOfTheirOwn)
{
    setUpSound();
    // Every name of the coming seconds is taken already.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList taken;
    // Takes seven names, from one second before now to five seconds after. A recording started
    // within that time moves on past each taken name, so the first free one is now plus 6 seconds.
    for (int s = -1; s <= 5; ++s) {
        const QString n = QStringLiteral("001") + now.addSecs(s).toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral("_.mov");
        QFile f(RM::RecordingsFolder.Child(n).NativePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The files are given content, so an overwritten or emptied one shows below.
        f.write("earlier");
        taken << n;
    }
    recordFor(300);
    RM::StopRecording();
    const QString name = RM::RecordingsArray(1, 1, 1);
    EXPECT_EQ(name, QStringLiteral("001") + now.addSecs(6).toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral("_.mov"));
    for (const QString& n : taken) {
        QFile f(RM::RecordingsFolder.Child(n).NativePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("earlier")) << qPrintable(n);
    }
}

// Links at the hidden names a recording makes beside its movie, for every second of the coming
// minute, lead out of the folder: none is written through, and the recording lands in a
// file of its own under the first name whose hidden names are free.
TEST_F(CaptureTest, LinksAtTheNamesARecordingMakesAreNeverWrittenThrough)
{
    setUpSound();
    const QString outside = zbtest::home() + QStringLiteral("/outside.txt");
    {
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the user's own file");
    }
    const QString missing = zbtest::home() + QStringLiteral("/made-through-a-link");
    const QDateTime now = QDateTime::currentDateTime();
    QStringList links;
    // Covers 62 seconds with three links each, 186 in all. The first second whose hidden names are
    // free is now plus 61, so the stored name can be no earlier than that.
    for (int s = -1; s <= 60; ++s) {
        const FolderItem movie =
            RM::RecordingsFolder.Child(QStringLiteral("001") + now.addSecs(s).toString(QStringLiteral("yyyyMMddHHmmss")) +
                                       QStringLiteral("_.mov"));
        // The capture's name leads to the file outside; the mark of a movie kept in its
        // fragments and the name of a movie being made whole lead to a name not there yet.
        const struct {
            QString name;
            QString target;
        } planted[] = {
            {platform::CaptureRecovery::CaptureFileFor(movie).NativePath(), outside},
            {platform::CaptureRecovery::MarkFor(movie).NativePath(), missing},
            {movie.Parent().Child(QStringLiteral(".") + movie.Name() + QStringLiteral(".whole")).NativePath(), missing},
        };
        for (const auto& p : planted) {
            ASSERT_TRUE(QFile::link(p.target, p.name));
            links << p.name;
        }
    }
    // Long enough to prove real sound behind the changed name: the message must last more than one
    // second.
    recordFor(2000);
    RM::StopRecording();

    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("the user's own file"));
    EXPECT_FALSE(QFileInfo::exists(missing));
    // The links must also still be links; replacing or deleting them would pass the checks on
    // their targets.
    for (const QString& l : links) EXPECT_TRUE(QFileInfo(l).isSymLink()) << qPrintable(l);
    ASSERT_EQ(RM::MessagesInChannel[1], 1) << numbers().size() << " boxes";
    const FolderItem stored = RM::RecordingsFolder.Child(RM::RecordingsArray(1, 1, 1));
    EXPECT_TRUE(stored.IsRegularFile()) << qPrintable(stored.Name());
    // Comparing names as text is comparing times here, since the prefix is the same and the date
    // and time have a fixed width, largest unit first.
    EXPECT_GE(stored.Name(), QStringLiteral("001") + now.addSecs(61).toString(QStringLiteral("yyyyMMddHHmmss")));
    EXPECT_GT(probe(stored.NativePath()).duration, 1.0);
    EXPECT_TRUE(shown.empty());
}

TEST_F(CaptureTest, TheSegmentSizeFollowsTheFreeSpaceOfTheRecordingsVolume)
{
    setUpSound();
    const double GiB = 1024.0 * 1024 * 1024;
    // Up to and including 24 GiB of free space a segment gets half of it, above that a fixed 20
    // GiB. So 24 GiB gives 12, one byte more gives 20, and 1 GiB gives 0.5.
    const struct {
        double free;
        double segment;
    } cases[] = {{24 * GiB, 12 * GiB}, {24 * GiB + 1, 20 * GiB}, {100 * GiB, 20 * GiB}, {1 * GiB, 0.5 * GiB}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.free);
        EXPECT_EQ(RM::MaximumSegmentSize(c.free), c.segment);
        // The same free size is fed to a real recording, to check that the computed limit reaches
        // the grabber's output.
        SoundGrabber::SetVolumeFreeSizeOverride(c.free);
        RM::RecordMessage();
        ASSERT_TRUE(RM::RecordingNow);
        EXPECT_EQ(RM::q->AudioOutput().MaximumSegmentSize, c.segment);
        RM::StopRecording();
        spin(1100);   // the next recording's name is a second later
    }
}

TEST_F(CaptureTest, ATimedRecordingEndsAtItsLimitAndIsStored)
{
    setUpSound();
    RM::TimedRecording = true;
    RM::TimedRecordingDuration = 90;
    RM::RecordMessage();
    // The limit is handed over in sixtieths of a second: 90 s times 60 is 5400.
    EXPECT_EQ(RM::q->MaximumRecordTime(), 5400);
    spin(1100);   // an empty recording would be dropped as damaged when it is stored
    RM::StopRecording();
    EXPECT_FALSE(RM::TimedRecording);
    spin(1100);
    // No duration is set this time, so a limit left over from the timed recording would show here;
    // 0 stands for none.
    RM::RecordMessage();
    EXPECT_EQ(RM::q->MaximumRecordTime(), 0) << "an ordinary recording after a timed one has a limit";
    spin(1100);
    RM::StopRecording();
    spin(1100);

    QFile::remove(mTrace);
    shown.clear();
    RM::TimedRecording = true;
    RM::TimedRecordingDuration = 1;
    RM::RecordMessage();
    // Nothing calls StopRecording here: the recorder's own poll has to notice the one-second limit
    // while the event loop runs.
    ASSERT_TRUE(spinUntil([] { return !RM::RecordingNow; }, 5000)) << "the poll did not end it";
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(sounds(), QStringList{QStringLiteral("High")});
    EXPECT_EQ(RM::MessagesInChannel[1], 3);
    // The tolerance is a hundredth of a second because the sound is cut at the limit itself, not
    // whenever the poll notices it. The index is 3 because two recordings were stored above.
    EXPECT_NEAR(probe(RM::RecordingsFolder.Child(RM::RecordingsArray(1, 3, 1)).NativePath()).duration, 1.0, 0.01);
}

TEST_F(CaptureTest, PauseAndResumeRecordOnlyTheTimeRecorded)
{
    setUpSound();
    // The presses cut the sound where they fall: the message is the time measured between
    // them, however long a busy machine made the waits.
    QElapsedTimer pressed;
    pressed.start();
    RM::RecordMessage();
    // The first stretch began somewhere between 0 and this moment, which gives the lower and the
    // upper bound for its length.
    const qint64 startedMs = pressed.elapsed();
    ASSERT_TRUE(RM::RecordingNow);
    spin(1200);
    const qint64 firstMs = pressed.elapsed();
    RM::PauseRecording();
    const qint64 firstOuterMs = pressed.elapsed();
    EXPECT_TRUE(RM::PausedNow);
    EXPECT_TRUE(RM::RecordingNow);
    // The whole seconds of the stretch before the pause, which began inside the first call
    // and ended inside the second.
    EXPECT_GE(RM::mPrePausedRecordingTime, double((firstMs - startedMs) / 1000)) << firstMs - startedMs << " ms";
    // Integer division drops the fraction, as the recorded value does: with the pause returning at
    // 1203 ms the upper bound is 1.
    EXPECT_LE(RM::mPrePausedRecordingTime, double(firstOuterMs / 1000)) << firstOuterMs << " ms";
    spin(1000);
    // Restarted at the resume, so the second of pause is in neither measurement.
    pressed.restart();
    RM::RecordMessage();   // resumes
    EXPECT_FALSE(RM::PausedNow);
    EXPECT_TRUE(platform::Implicit<ZBWindow>().IndicatorLight.CachedImage == platform::Implicit<ZBWindow>().Images(7, 2));
    spin(1000);
    const qint64 secondMs = pressed.elapsed();
    RM::RecordMessage();
    ASSERT_EQ(RM::MessagesInChannel[1], 1);
    const QString file = RM::RecordingsFolder.Child(RM::RecordingsArray(1, 1, 1)).NativePath();
    const Probe p = probe(file);
    EXPECT_NEAR(p.duration, double(firstMs + secondMs) / 1000.0, 0.3) << firstMs << " + " << secondMs << " ms";
    const auto sound = decode(file);
    // The pause lasted a second, so had it been recorded as silence, a window of one second would
    // be nearly silent. The frequency check below shows that the joined sound still carries the
    // tone.
    EXPECT_GT(quietestWindow(sound, 1.0), 0.05) << "a silent second in the recording";
    EXPECT_NEAR(frequency(sound), 440.0, 5.0);
}

// Failures while a recording runs: the message, then the stop, which keeps the sound.
TEST_F(CaptureTest, FailuresWhileRecordingStopAndKeepTheRecording)
{
    setUpSound();
    // Each row names the operation that fails and the action that makes it run. Pausing and
    // resuming fail inside the call; the poll fails by itself, so its action only waits for the
    // recording to end.
    struct {
        const char* operation;
        int code;
        std::function<void()> act;
        int number;
        QString extra;
    } cases[] = {
        {"Pause", -5, [] { RM::PauseRecording(); }, 71, QStringLiteral("Error value: -5")},
        {"Play", -6, [] { RM::PauseRecording(); SoundGrabber::InjectError(QStringLiteral("Play"), -6); RM::RecordMessage(); },
         75, QStringLiteral("Error value: -6")},
        {"Poll", -36, [] { spinUntil([] { return !RM::RecordingNow; }, 3000); }, 110, QStringLiteral("Error -36")},
    };
    int stored = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        shown.clear();
        SoundGrabber::ClearInjections();
        recordFor(400);
        // Injected after the start, so that only the running recording meets the error. The "Play"
        // row injects its own between pause and resume. The names are compared as std::string,
        // since == on two char pointers would compare addresses.
        if (std::string(c.operation) != "Play") SoundGrabber::InjectError(QLatin1String(c.operation), c.code);
        c.act();
        SoundGrabber::ClearInjections();
        EXPECT_FALSE(RM::RecordingNow);
        EXPECT_EQ(numbers(), QList<int>{c.number});
        if (!shown.empty()) {
            EXPECT_EQ(shown.back().extra, c.extra);
        }
        // The count grows with every row: after such a failure the sound is still stored as a
        // message.
        EXPECT_EQ(RM::MessagesInChannel[1], ++stored);
        // Lets the clock reach the next second, so the next name is free.
        spin(1100);
    }
}

TEST_F(CaptureTest, AStopWithAnErrorKeepsTheFileOutOfTheStore)
{
    setUpSound();
    // Two codes with different messages. Here the stop itself fails, so the recording is not
    // stored; an error -36 met by the poll, as in the test above, still ends in a stored message.
    struct {
        int code;
        int number;
    } cases[] = {{-50, 86}, {-36, 87}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        QFile::remove(mTrace);
        shown.clear();
        recordFor(300);
        SoundGrabber::InjectError(QStringLiteral("Stop"), c.code);
        RM::StopRecording();
        SoundGrabber::ClearInjections();
        EXPECT_EQ(GlobalModule::curError, c.code);
        EXPECT_EQ(numbers(), QList<int>{c.number});
        EXPECT_EQ(shown.back().extra, QStringLiteral("Error ") + QString::number(c.code));
        // "Low" is the sound of the failed stop; a stored recording gives "High".
        EXPECT_EQ(sounds(), QStringList{QStringLiteral("Low")});
        EXPECT_EQ(RM::MessagesInChannel[1], 0);
        EXPECT_TRUE(RM::RecordingFile.Exists()) << "the file stays for the next load";
        spin(1100);
    }
}

TEST_F(CaptureTest, PauseWhileIdleBeeps)
{
    // No grabber has been set up, so the alert must come without one being needed.
    RM::PauseRecording();
    EXPECT_EQ(sounds(), QStringList{QStringLiteral("alert")});
    EXPECT_TRUE(shown.empty());
}

// ---- The sound channel's set-up

TEST_F(CaptureTest, ASetUpFailureShowsItsMessage)
{
    // Failing to make or initialise the grabber ends the program after the message; a failing
    // sound channel only shows its message and the program goes on.
    struct {
        const char* operation;
        int code;
        int number;
        QString extra;
        bool quits;
    } cases[] = {
        {"New", 0, 64, QStringLiteral("Nil"), true},
        {"InitGrabber", -2, 65, QStringLiteral("-2"), true},
        {"InitSound", -669, 66, QStringLiteral("Error value: -669"), false},
        {"InitSound", -9405, 67, QStringLiteral("Error value: -9405"), false},
        {"InitSound", -201, 63, QStringLiteral("Error value: -201"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        shown.clear();
        // Each row starts without a grabber, since the row before may have left one behind.
        RM::q.reset();
        SoundGrabber::ClearInjections();
        SoundGrabber::InjectError(QLatin1String(c.operation), c.code);
        bool quit = false;
        // The quit is an exception here; uncaught, it would fail the test instead of being
        // recorded as this row's result.
        try {
            RM::InitializeSoundChannels();
        } catch (const platform::QuitSignal&) {
            quit = true;
        }
        EXPECT_EQ(quit, c.quits);
        EXPECT_EQ(numbers(), QList<int>{c.number});
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().extra, c.extra);
        // A grabber without its channel stays; the next Record reports its code.
        if (!c.quits) {
            // The injection is cleared first, so the 79 below comes from the grabber that stayed
            // without its channel. It is the same number for all three codes.
            ASSERT_TRUE(RM::q);
            SoundGrabber::ClearInjections();
            shown.clear();
            RM::RecordMessage();
            EXPECT_EQ(numbers(), QList<int>{79});
        }
    }
    SoundGrabber::ClearInjections();
}

TEST_F(CaptureTest, ClosingWithoutAGrabberDoesNothing)
{
    RM::q.reset();
    // The null case matters to this fixture as well: TearDown closes the channel even when a case
    // has made no grabber.
    RM::CloseSoundChannel();
    EXPECT_TRUE(shown.empty());
}

TEST_F(CaptureTest, ALeftoverCaptureIsMadeWholeBeforeTheStoreLoads)
{
    setUpSound();
    const FolderItem movie = RM::RecordingsFolder.Child(QStringLiteral("00120240101010101_.mov"));
    // The grabber is driven directly and not through RecordMessage, so RecordingModule knows of no
    // running recording and TearDown will not try to stop one.
    RM::q->CreateEmptyMovie(movie);
    RM::q->SetDataOutput(movie, 1);
    RM::q->StartRecord();
    ASSERT_EQ(RM::q->LastError(), 0);
    spin(1800);
    // What a crash leaves: the capture, synced; the grabber is dropped without a stop.
    const FolderItem capture = platform::CaptureRecovery::CaptureFileFor(movie);
    ASSERT_TRUE(capture.Exists());
    // The capture is copied aside because closing the channel ends the recording. Afterwards the
    // copy takes the capture's name again, so the folder looks as if the program had died at that
    // moment.
    const QString kept = zbtest::home() + QStringLiteral("/kept.capture");
    QFile::copy(capture.NativePath(), kept);
    RM::CloseSoundChannel();
    QFile::remove(capture.NativePath());
    QFile::rename(kept, capture.NativePath());
    // The movie is emptied, so any sound found in it below must come from the capture.
    QFile(movie.NativePath()).resize(0);

    RM::RecoverInterruptedRecordings();
    EXPECT_FALSE(capture.Exists());
    const Probe p = probe(movie.NativePath());
    EXPECT_EQ(p.tag, QStringLiteral("ima4"));
    // The end of the sound may be lost: 1.8 s less one second is 0.8, and the bound leaves a
    // little room below that.
    EXPECT_GT(p.duration, 0.7);
}

}  // namespace
