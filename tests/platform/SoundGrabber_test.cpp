// The grabber records the test environment's 440 Hz sine source; ffprobe and ffmpeg read
// the movies back.

#include "platform/CaptureProbe.h"
#include "platform/CaptureRecovery.h"
#include "platform/MovieFile.h"
#include "platform/SoundGrabber.h"
#include "platform/SoundInputDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSlider>
#include <QTimer>

#include <csignal>
#include <sys/mount.h>

using namespace captureprobe;
using platform::FolderItem;
using platform::SoundGrabber;

namespace {

// Gives a grabber opened on its input with the meter on, or null when New gives none. The wait for
// a first level ends after five seconds either way and its outcome is not passed on, so a test
// that depends on a live level waits for it again itself.
std::shared_ptr<SoundGrabber> readyGrabber()
{
    auto g = SoundGrabber::New();
    if (!g) return g;
    g->InitGrabber();
    g->InitSound();
    g->Prepare(true, false);
    // Has to come before the wait: with the meter off the level reads 0, and the wait would run
    // its full five seconds.
    g->SetSoundLevelMeterEnabled(true);
    // A newly opened input may take a moment before its first samples.
    spinUntil([&] { return g->GetSoundLevelMeterValue() > 0; }, 5000);
    return g;
}

// CreateEmptyMovie .. StartRecord as the engine calls them.
int start(SoundGrabber& g, const FolderItem& movie, double segment = 0)
{
    // A refused file ends the sequence here, so that its code reaches the caller and is not
    // replaced by the one StartRecord leaves.
    g.CreateEmptyMovie(movie);
    if (g.LastError()) return g.LastError();
    g.SetDataOutput(movie, 1);
    platform::SoundGrabberOutput out = g.NewOutput(movie, 1);
    // Zero, the default, acts as no limit: the codec cases record 1.5 s with it and expect no
    // error.
    out.MaximumSegmentSize = segment;
    g.SetAudioOutput(out);
    g.StartRecord();
    return g.LastError();
}

// A recording that ended with `code` (as Poll reports it): Stop keeps what was recorded.
void expectEndedKeepingTheTone(SoundGrabber& g, const FolderItem& movie, int code, double atLeast, int withinMs)
{
    // The end shows in LastError through Poll, so both are called on each turn. A failed ASSERT
    // leaves only this helper; the calling test goes on after it.
    ASSERT_TRUE(spinUntil([&] { g.Poll(); return g.LastError() != 0; }, withinMs)) << "the end went unnoticed";
    // Checked before Stop, which puts 0 in place of the code that ended the recording.
    EXPECT_EQ(g.LastError(), code);
    g.Stop();
    EXPECT_EQ(g.LastError(), 0);
    const Probe p = probe(movie.NativePath());
    ASSERT_TRUE(p.ok) << qPrintable(p.text);
    EXPECT_GT(p.duration, atLeast);
    EXPECT_NEAR(frequency(decode(movie.NativePath())), 440.0, 5.0);
}

}  // namespace

// ---- Each compression the grabber offers gives a real QuickTime movie of the tone.

struct CodecCase {
    // Four characters, and the blank in "raw " is one of them: the settings test further down has
    // a name of three characters refused.
    const char* compression;
    int sampleSize;
    int channels;
    double rate;
    const char* tag;   // what ffprobe reports
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CodecCase. The first case prints as ima4/16bit/1ch/44100; without it a failure would show the
// raw bytes of the struct.
void PrintTo(const CodecCase& c, std::ostream* os)
{
    *os << c.compression << "/" << c.sampleSize << "bit/" << c.channels << "ch/" << c.rate;
}

// Has no state of its own; it only carries the parameter, so each case opens its own grabber.
class SoundGrabberCodec : public ::testing::TestWithParam<CodecCase> {};

TEST_P(SoundGrabberCodec, RecordsTheToneIntoAWholeMovie)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    const CodecCase c = GetParam();
    ASSERT_TRUE(SoundGrabber::CanEncode(QString::fromLatin1(c.compression), c.sampleSize));
    auto g = readyGrabber();
    ASSERT_TRUE(g);
    ASSERT_EQ(g->LastError(), 0);
    // The format is set on a grabber that is already prepared and metering, and before start, so
    // the recording has to take it up from there.
    g->SetAudioInputParameters(c.sampleSize, c.channels, QString::fromLatin1(c.compression));
    g->SetAudioInputRate(c.rate);
    ASSERT_EQ(g->LastError(), 0);

    const FolderItem movie = folder().Child(QStringLiteral("001_.mov"));
    ASSERT_EQ(start(*g, movie), 0);
    spin(1500);
    // Polled before Stop to show that nothing ended the recording early; Stop would replace such a
    // code.
    g->Poll();
    EXPECT_EQ(g->LastError(), 0);
    g->Stop();
    ASSERT_EQ(g->LastError(), 0);
    // Read after Stop, because Stop may still add sound that the source was holding. Only then is
    // the count final and comparable with the file.
    const double recorded = g->RecordedSeconds();

    const Probe p = probe(movie.NativePath());
    ASSERT_TRUE(p.ok) << qPrintable(p.text);
    EXPECT_EQ(p.streams, 1);
    EXPECT_EQ(p.tag, QString::fromLatin1(c.tag));
    EXPECT_EQ(p.rate, int(c.rate));
    EXPECT_EQ(p.channels, c.channels);
    EXPECT_NEAR(p.duration, recorded, 0.1);
    // Of the 1.5 s run, 0.3 s is left for the input to get going. The bound also keeps the
    // comparison above from passing on two lengths near zero.
    EXPECT_GT(recorded, 1.2);
    EXPECT_NEAR(frequency(decode(movie.NativePath())), 440.0, 5.0);
    // An ordinary movie: the sample table after the data, and no capture left behind.
    const QStringList atoms = topLevelAtoms(movie.NativePath());
    // indexOf gives -1 for an atom that is not there, so a movie without moov fails here as well.
    EXPECT_GT(atoms.indexOf(QStringLiteral("moov")), atoms.indexOf(QStringLiteral("mdat"))) << qPrintable(atoms.join(u' '));
    // A moof atom belongs to a fragmented movie; none may remain once Stop has made the file
    // whole.
    EXPECT_FALSE(atoms.contains(QStringLiteral("moof")));
    EXPECT_FALSE(platform::CaptureRecovery::CaptureFileFor(movie).Exists());
}

// The cases are numbered in this order in the test names, the first being
// Compressions/SoundGrabberCodec.RecordsTheToneIntoAWholeMovie/0. Between them they cover mono and
// stereo, 8, 16 and 32 bits, both byte orders of 16-bit sound (twos and sowt) and rates from 8000
// to 48000.
INSTANTIATE_TEST_SUITE_P(Compressions, SoundGrabberCodec,
                         ::testing::Values(CodecCase{"ima4", 16, 1, 44100, "ima4"},
                                           CodecCase{"ima4", 16, 2, 22050, "ima4"},
                                           CodecCase{"twos", 16, 1, 44100, "twos"},
                                           CodecCase{"sowt", 16, 2, 48000, "sowt"},
                                           CodecCase{"raw ", 8, 1, 22050, "raw "},
                                           CodecCase{"ulaw", 16, 1, 8000, "ulaw"},
                                           CodecCase{"alaw", 16, 1, 44100, "alaw"},
                                           CodecCase{"fl32", 32, 1, 44100, "fl32"},
                                           CodecCase{"alac", 16, 1, 44100, "alac"}));

// The refusal comes from start, after the parameters were set, and must leave no capture file.
// Size counts as well as name: alac is accepted at 16 bits in the table above and refused here at
// 8.
TEST(SoundGrabber, ACompressionThatCannotBeEncodedRefusesToStart)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    struct {
        const char* compression;
        int size;
    } cases[] = {{"mp4a", 16}, {"MAC3", 16}, {"alac", 8}, {"xxxx", 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.compression);
        EXPECT_FALSE(SoundGrabber::CanEncode(QString::fromLatin1(c.compression), c.size));
        auto g = readyGrabber();
        g->SetAudioInputParameters(c.size, 1, QString::fromLatin1(c.compression));
        const FolderItem movie = folder().Child(QStringLiteral("%1.mov").arg(QString::fromLatin1(c.compression).trimmed()));
        EXPECT_EQ(start(*g, movie), -9405);
        EXPECT_FALSE(platform::CaptureRecovery::CaptureFileFor(movie).Exists());
        g->Stop();
    }
}

// ---- Pause, the record time, the segment size

TEST(SoundGrabber, PauseLeavesNeitherGapNorSilence)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    auto g = readyGrabber();
    const FolderItem movie = folder().Child(QStringLiteral("paused.mov"));
    // The presses cut the sound where they fall: the message is the time between them,
    // each press falling somewhere within its call.
    QElapsedTimer clock;
    clock.start();
    // Seconds from a steady clock with fractions kept, so that the length of a single call can be
    // measured.
    const auto now = [&clock] { return double(clock.nsecsElapsed()) / 1e9; };
    // Each press is bracketed by a reading before and one after its call, since the exact moment
    // it takes effect inside the call is not known.
    const double startFrom = now();
    ASSERT_EQ(start(*g, movie), 0);
    const double startTo = now();
    spin(1000);
    const double pauseFrom = now();
    g->Pause();
    const double pauseTo = now();
    ASSERT_EQ(g->LastError(), 0);
    EXPECT_TRUE(g->Paused());
    // Taken after Pause has returned, so any later growth of the count is sound taken during the
    // pause.
    const double atPause = g->RecordedSeconds();
    spin(1000);
    EXPECT_NEAR(g->RecordedSeconds(), atPause, 0.01) << "samples were taken while paused";
    // Pausing stops the recording but not the input, so the level must still be read from live
    // sound.
    EXPECT_GT(g->GetSoundLevelMeterValue(), 0) << "the meter reads while paused";
    const double playFrom = now();
    g->Play();
    const double playTo = now();
    EXPECT_FALSE(g->Paused());
    spin(1000);
    const double stopFrom = now();
    g->Stop();
    const double stopTo = now();
    ASSERT_EQ(g->LastError(), 0);
    // The shortest message takes the late end of each opening press and the early end of each
    // closing one; the longest does the reverse. With start at 0.00 to 0.05, pause at 1.05 to
    // 1.06, play at 2.06 to 2.08 and stop at 3.08 to 3.10, that gives 1.00 + 1.00 = 2.00 s and
    // 1.06 + 1.04 = 2.10 s.
    const double shortest = (pauseFrom - startTo) + (stopFrom - playTo);
    const double longest = (pauseTo - startFrom) + (stopTo - playFrom);
    // The least time the pause can have lasted, 1.00 s with the numbers above.
    const double paused = playFrom - pauseTo;

    const Probe p = probe(movie.NativePath());
    EXPECT_NEAR(p.duration, g->RecordedSeconds(), 0.1);
    EXPECT_GE(p.duration, shortest - 0.05) << "ran " << shortest << " to " << longest << " s";
    EXPECT_LE(p.duration, longest + 0.05) << "ran " << shortest << " to " << longest << " s";
    // Looser than the bound before it, but it names the cause: with those numbers only a file of
    // 2.60 s or more fails here, which means half the pause got in.
    EXPECT_LT(p.duration, longest + paused / 2) << "the pause was recorded";
    const auto sound = decode(movie.NativePath());
    // Length and pitch could both be right with a short blank at the joint, so even the quietest
    // stretch has to carry sound.
    EXPECT_GT(quietestWindow(sound, 0.1), 0.05) << "a silent stretch in the recording";
    EXPECT_NEAR(frequency(sound), 440.0, 5.0);
}

// Half a second of sound and a pause of 1.5 s make 2.0 s by the clock, past the limit of 1.5 s. A
// limit that counted clock time would already show at the Poll before Play.
TEST(SoundGrabber, TheMaximumRecordTimeCountsRecordedTime)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    auto g = readyGrabber();
    g->SetMaximumRecordTime(90);   // 1.5 s
    const FolderItem movie = folder().Child(QStringLiteral("timed.mov"));
    ASSERT_EQ(start(*g, movie), 0);
    spin(500);
    g->Pause();
    spin(1500);
    g->Poll();
    EXPECT_EQ(g->LastError(), 0) << "the time ran out during the pause";
    g->Play();
    ASSERT_TRUE(spinUntil([&] { g->Poll(); return g->LastError() != 0; }, 5000));
    EXPECT_EQ(g->LastError(), -9401);
    // An exact count: the limit of 90 sixtieths of a second at 44100 frames a second is 90 / 60 *
    // 44100 = 66150. The recording is cut at that frame, not at the end of whichever buffer holds
    // it.
    EXPECT_EQ(g->RecordedFrames(), 66150);
    g->Stop();
    EXPECT_EQ(g->LastError(), 0);
    EXPECT_NEAR(probe(movie.NativePath()).duration, 1.5, 0.01);
}

// A limit of 30000 bytes at 88200 bytes a second is reached after about 0.34 s, hence the bound of
// one second at the end.
TEST(SoundGrabber, ASegmentThatIsFullStopsTheRecordingAndKeepsIt)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    auto g = readyGrabber();
    // Uncompressed sound makes the byte count follow directly from the time recorded.
    g->SetAudioInputParameters(16, 1, QStringLiteral("twos"));   // 88200 bytes a second
    const FolderItem movie = folder().Child(QStringLiteral("segment.mov"));
    ASSERT_EQ(start(*g, movie, 30000), 0);
    ASSERT_TRUE(spinUntil([&] { g->Poll(); return g->LastError() != 0; }, 5000));
    EXPECT_EQ(g->LastError(), -34);
    // Kept before the extra half second, to compare with the count after it.
    const double atFull = g->RecordedSeconds();
    spin(500);
    // Compared for equality on purpose: once the segment is full, not one more frame may be
    // counted, even though Stop has not been called yet.
    EXPECT_EQ(g->RecordedSeconds(), atFull) << "recording went on past the segment size";
    g->Stop();
    EXPECT_EQ(g->LastError(), 0);
    const Probe p = probe(movie.NativePath());
    EXPECT_NEAR(p.duration, atFull, 0.05);
    EXPECT_LT(p.duration, 1.0);
}

// Nothing is recorded here; the level comes from the prepared input alone. Readings run from 0 to
// 255.
TEST(SoundGrabber, TheLevelMeterReadsTheInputWhenPreparedAndOnlyWhenEnabled)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    auto g = readyGrabber();
    ASSERT_TRUE(spinUntil([&] { return g->GetSoundLevelMeterValue() > 0; }, 3000)) << "no level while idle";
    EXPECT_LE(g->GetSoundLevelMeterValue(), 255);
    g->SetSoundLevelMeterEnabled(false);
    spin(300);
    // Switched off, the meter has to give 0 and not the last level it saw.
    EXPECT_EQ(g->GetSoundLevelMeterValue(), 0);
    EXPECT_FALSE(g->SoundLevelMeterEnabled());
}

// ---- Files

TEST(SoundGrabber, CreateEmptyMovieCreatesExclusively)
{
    // No InitGrabber or InitSound: making the file needs neither the grabber opened nor a sound
    // input.
    auto g = SoundGrabber::New();
    const FolderItem movie = folder().Child(QStringLiteral("taken.mov"));
    g->CreateEmptyMovie(movie);
    EXPECT_EQ(g->LastError(), 0);
    EXPECT_TRUE(movie.Exists());
    // The file left by the first call is enough to refuse the second. This also shows that
    // LastError holds the code of the latest call, the earlier 0 being replaced.
    g->CreateEmptyMovie(movie);
    EXPECT_EQ(g->LastError(), -48);
    // The missing parent folder is reported and not created.
    g->CreateEmptyMovie(folder().Child(QStringLiteral("missing/x.mov")));
    EXPECT_EQ(g->LastError(), -120);
}


// Mounts a small memory file system under the test home and returns its folder, or a nil item when
// the mount is refused, which callers check first. Mounting needs rights an ordinary process
// lacks, so the tests come here only once inMountChild() is true.
static FolderItem mountTmpfs(const QString& name, const char* options, unsigned long flags = 0)
{
    const QString path = zbtest::home() + QLatin1Char('/') + name;
    QDir().mkpath(path);
    // The encoded path is a temporary that lives until the whole call has ended, so the pointer to
    // its bytes stays valid for mount.
    if (::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", flags, options) != 0) return {};
    return FolderItem(path);
}

TEST(SoundGrabberVolumes, AReadOnlyFolderRefusesTheMovie)
{
    // The first run stops here and hands the test by name to runInMountNamespace; the run for
    // which inMountChild() is true goes on below. The string must match the suite and test names
    // exactly, so renaming one means changing the other. The other volume tests work the same way.
    if (!zbtest::inMountChild()) return zbtest::runInMountNamespace("SoundGrabberVolumes.AReadOnlyFolderRefusesTheMovie");
    // Read-only from the mount on, so the refusal does not depend on file permissions, which would
    // not stop a process running as root.
    const FolderItem ro = mountTmpfs(QStringLiteral("ro"), "size=1m", MS_RDONLY);
    ASSERT_FALSE(ro.IsNil());
    auto g = SoundGrabber::New();
    g->CreateEmptyMovie(ro.Child(QStringLiteral("x.mov")));
    EXPECT_EQ(g->LastError(), -54);
}

TEST(SoundGrabberVolumes, FreeSpaceIsThatOfTheFoldersOwnVolume)
{
    if (!zbtest::inMountChild()) return zbtest::runInMountNamespace("SoundGrabberVolumes.FreeSpaceIsThatOfTheFoldersOwnVolume");
    const FolderItem small = mountTmpfs(QStringLiteral("small"), "size=2m");
    ASSERT_FALSE(small.IsNil());
    // Neither the file nor its folder exists yet, so the answer has to come from the part of the
    // path that does.
    const double free = SoundGrabber::VolumeFreeSize(small.Child(QStringLiteral("not-yet/x.mov")));
    EXPECT_GT(free, 1.5 * 1024 * 1024);
    // The upper bound is the size of the mount, 2097152 bytes. A larger figure would be the free
    // space of some other volume, such as the one holding the test home.
    EXPECT_LE(free, 2.0 * 1024 * 1024);
}

// One grabber goes through both halves, so a start refused for want of room must not keep it from
// recording on another volume afterwards.
TEST(SoundGrabberVolumes, AFullDiskRefusesTheStartOrEndsTheRecordingKeepingIt)
{
    if (!zbtest::inMountChild()) return zbtest::runInMountNamespace("SoundGrabberVolumes.AFullDiskRefusesTheStartOrEndsTheRecordingKeepingIt");
    ZB_REQUIRE(zbtest::needPulseAudio());
    // Nearly no room: the start is refused.
    const FolderItem tiny = mountTmpfs(QStringLiteral("tiny"), "size=64k");
    ASSERT_FALSE(tiny.IsNil());
    auto g = readyGrabber();
    EXPECT_EQ(start(*g, tiny.Child(QStringLiteral("a.mov"))), -34);
    g->Stop();

    // Room for about two seconds of 16-bit sound: the recording ends with -34 and is kept.
    const FolderItem small = mountTmpfs(QStringLiteral("small"), "size=512k");
    ASSERT_FALSE(small.IsNil());
    g->SetAudioInputParameters(16, 1, QStringLiteral("twos"));
    const FolderItem movie = small.Child(QStringLiteral("b.mov"));
    ASSERT_EQ(start(*g, movie), 0);
    // At 88200 bytes a second the volume cannot hold more than 524288 / 88200 = 5.9 s, so 15 s is
    // long enough to see the end come.
    expectEndedKeepingTheTone(*g, movie, -34, 1.0, 15000);
    // Kept in its fragments for want of room: marked, so that a later start makes it whole.
    if (platform::MovieFile::LooksFragmented(movie.NativePath())) {
        EXPECT_TRUE(platform::CaptureRecovery::MarkFor(movie).Exists());
    }
}

// ---- A crash: the capture of a killed process is made whole at the next start.

TEST(SoundGrabberCrash, AKilledRecordingLosesAtMostItsLastSecond)
{
    // Parent and child run this same body, and the variable, which holds the movie's path, tells
    // them apart. The child leaves through the return inside the branch and never reaches the
    // checks below.
    const QString target = qEnvironmentVariable("ZB_CRASH_MOVIE");
    if (!target.isEmpty()) {
        // The child: records until it is killed.
        auto g = readyGrabber();
        // When the recording began, as this process saw it: between these two moments.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        ASSERT_EQ(start(*g, FolderItem(target)), 0);
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        std::printf("recording %lld %lld\n", static_cast<long long>(before), static_cast<long long>(after));
        // Standard output is a pipe here and therefore buffered in blocks. Without the flush the
        // line would still be in memory when the process is killed, and the parent would wait its
        // 20 s for nothing.
        std::fflush(stdout);
        // Far longer than the parent needs, yet it ends, so a child whose parent has died does not
        // record for ever.
        spin(60000);
        return;
    }
    ZB_REQUIRE(zbtest::needPulseAudio());
    const FolderItem movie = folder().Child(QStringLiteral("001_.mov"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZB_CRASH_MOVIE"), movie.NativePath());
    child.setProcessEnvironment(env);
    // Failure messages from the child arrive in the same text as its report, and the assertions
    // below print them.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Starts this same test binary again. The filter has to name this very test, or the child
    // would run others or none.
    child.start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")),
                {QStringLiteral("--gtest_filter=SoundGrabberCrash.AKilledRecordingLosesAtMostItsLastSecond")});
    QByteArray said;
    // The closing newline is part of the pattern: output arrives in pieces, and without it a
    // second number cut short would match too early.
    const QRegularExpression began(QStringLiteral("recording (\\d+) (\\d+)\n"));
    QRegularExpressionMatch m;
    ASSERT_TRUE(spinUntil([&] {
        child.waitForReadyRead(50);
        said += child.readAll();
        // The match is stored outside the lambda because the two moments are read from it after
        // the wait.
        return (m = began.match(QString::fromLatin1(said))).hasMatch();
    }, 20000)) << said.constData();
    spin(3000);
    // Noted before the signal is sent, so the child lived at least this long.
    const qint64 killed = QDateTime::currentMSecsSinceEpoch();
    ::kill(pid_t(child.processId()), SIGKILL);
    // The child must be gone before its files are examined and recovered, or it might still be
    // writing them.
    child.waitForFinished(5000);
    // What it lived, measured from the recording's start as the child saw it.
    const double livedAtLeast = double(killed - m.captured(2).toLongLong()) / 1000.0;
    const double livedAtMost = double(killed - m.captured(1).toLongLong()) / 1000.0;

    // The capture has a file of its own beside the movie; finding it is what makes the recovery
    // below a real one.
    ASSERT_TRUE(platform::CaptureRecovery::CaptureFileFor(movie).Exists());
    const auto result = platform::CaptureRecovery::Recover(folder());
    // Recover lists names, not paths, and here exactly one.
    EXPECT_EQ(result.Recovered, QStringList{movie.Name()});
    EXPECT_FALSE(platform::CaptureRecovery::CaptureFileFor(movie).Exists());
    const Probe p = probe(movie.NativePath());
    ASSERT_TRUE(p.ok) << qPrintable(p.text);
    EXPECT_EQ(p.tag, QStringLiteral("ima4"));
    EXPECT_GT(p.duration, livedAtLeast - 1.0);
    EXPECT_LT(p.duration, livedAtMost + 0.2);
    EXPECT_FALSE(topLevelAtoms(movie.NativePath()).contains(QStringLiteral("moof")));
    EXPECT_NEAR(frequency(decode(movie.NativePath())), 440.0, 5.0);
}

// A grabber held past the application object (as a global is) and still recording when
// the process ends: the exit neither hangs nor loses the recording.
TEST(SoundGrabberExit, ARecordingStillRunningAtExitIsStoredWhole)
{
    // As in the crash test, the variable sends the child into the branch; here it returns from the
    // test normally instead of being killed.
    const QString target = qEnvironmentVariable("ZB_EXIT_MOVIE");
    if (!target.isEmpty()) {
        // The child: leaves its grabber recording for the exit to end.
        static std::shared_ptr<SoundGrabber> held;
        held = readyGrabber();
        ASSERT_EQ(start(*held, FolderItem(target)), 0);
        // More than a second of sound must be in hand before the child leaves, which is what the
        // 0.9 s asked of the movie rests on.
        ASSERT_TRUE(spinUntil([&] { return held->RecordedSeconds() > 1.0; }, 10000));
        std::printf("recording\n");
        std::fflush(stdout);
        // Leaves without Stop on purpose: ending the recording is left to the exit.
        return;
    }
    ZB_REQUIRE(zbtest::needPulseAudio());
    const FolderItem movie = folder().Child(QStringLiteral("001_.mov"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZB_EXIT_MOVIE"), movie.NativePath());
    env.insert(QStringLiteral("ZB_TEST_FULL_EXIT"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")),
                {QStringLiteral("--gtest_filter=SoundGrabberExit.ARecordingStillRunningAtExitIsStoredWhole")});
    // Generous: this only tells a hung exit from a slow one.
    const bool ended = child.waitForFinished(60000);
    // Read whether or not the child ended, because each of the assertions that follow prints it.
    const QByteArray said = child.readAll();
    if (!ended) {
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished(5000);
    }
    ASSERT_TRUE(ended) << "the exit hung: " << said.constData();
    // The exit code means something only after a normal exit, so a child that crashed on its way
    // out is told apart first.
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << said.constData();
    EXPECT_EQ(child.exitCode(), 0) << said.constData();
    // An exit code of 0 does not prove that anything was recorded, since a run that skips its test
    // gives 0 too. This line does.
    ASSERT_TRUE(said.contains("recording\n")) << said.constData();

    const Probe p = probe(movie.NativePath());
    ASSERT_TRUE(p.ok) << qPrintable(p.text);
    EXPECT_EQ(p.tag, QStringLiteral("ima4"));
    EXPECT_GT(p.duration, 0.9);
    EXPECT_FALSE(topLevelAtoms(movie.NativePath()).contains(QStringLiteral("moof")));
    EXPECT_FALSE(platform::CaptureRecovery::CaptureFileFor(movie).Exists());
    EXPECT_NEAR(frequency(decode(movie.NativePath())), 440.0, 5.0);
}

// ---- Injected codes

TEST(SoundGrabber, InjectedCodesAreWhatTheOperationsReport)
{
    // Each case pairs an operation's name with the call that should report the code. InitSound and
    // StartRecord come twice, with different codes, so a fixed answer would not pass.
    struct {
        const char* operation;
        int code;
        std::function<void(SoundGrabber&)> call;
    } cases[] = {
        {"InitGrabber", -2000, [](SoundGrabber& g) { g.InitGrabber(); }},
        {"InitSound", -669, [](SoundGrabber& g) { g.InitSound(); }},
        {"InitSound", -9405, [](SoundGrabber& g) { g.InitSound(); }},
        {"CreateEmptyMovie", -35, [](SoundGrabber& g) { g.CreateEmptyMovie(folder().Child(QStringLiteral("i.mov"))); }},
        {"StartRecord", -9402, [](SoundGrabber& g) { g.StartRecord(); }},
        {"StartRecord", -220, [](SoundGrabber& g) { g.StartRecord(); }},
        {"Pause", -1, [](SoundGrabber& g) { g.Pause(); }},
        {"Play", -2, [](SoundGrabber& g) { g.Play(); }},
        {"Poll", -33, [](SoundGrabber& g) { g.Poll(); }},
        {"Stop", -50, [](SoundGrabber& g) { g.Stop(); }},
        {"SetAudioSettings", -50, [](SoundGrabber& g) { g.SetAudioSettings(g.AudioSettings()); }},
        {"AskAudioSettings", -128, [](SoundGrabber& g) { g.AskAudioSettings(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        // Injections belong to the class and not to one grabber, so the previous case's would
        // still be armed here.
        SoundGrabber::ClearInjections();
        SoundGrabber::InjectError(QLatin1String(c.operation), c.code);
        auto g = SoundGrabber::New();
        ASSERT_TRUE(g);
        // Called on a grabber that was never opened, so the injected code has to win over whatever
        // the bare call would report.
        c.call(*g);
        EXPECT_EQ(g->LastError(), c.code);
    }
    SoundGrabber::ClearInjections();
    // The injected failure comes before any work on the disk: CreateEmptyMovie was called for this
    // name and must not have made the file.
    EXPECT_FALSE(folder().Child(QStringLiteral("i.mov")).Exists());
    // For New it is the injection itself that counts and not its code: even 0 makes it give null.
    SoundGrabber::InjectError(QStringLiteral("New"), 0);
    EXPECT_EQ(SoundGrabber::New(), nullptr);
    // Also needed for the tests that follow in this process, which would otherwise get no grabber.
    SoundGrabber::ClearInjections();
    EXPECT_NE(SoundGrabber::New(), nullptr);
}

TEST(SoundGrabber, NoInputDeviceFailsInitSound)
{
    // In a process of its own: the server is named once per process, and the others need theirs.
    if (!zbtest::inMountChild()) return zbtest::runInMountNamespace("SoundGrabber.NoInputDeviceFailsInitSound");
    // A sound server that is not there: no input device at all.
    qputenv("PULSE_SERVER", "unix:/nonexistent/zb-no-server");
    auto g = SoundGrabber::New();
    g->InitGrabber();
    // Opening the grabber does not need the sound server; its absence shows first in InitSound.
    ASSERT_EQ(g->LastError(), 0);
    g->InitSound();
    EXPECT_EQ(g->LastError(), -9405);
    // Starting anyway reports the missing input again and not the lack of a movie or an output,
    // though neither was set.
    g->StartRecord();
    EXPECT_EQ(g->LastError(), -9405);
}

// ---- Devices, settings bytes and the dialog

TEST(SoundGrabber, InputDevicesAreRealInputsOnly)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    const auto devices = SoundGrabber::InputDevices();
    bool sine = false;
    for (const auto& d : devices) {
        // A sound server lists a ".monitor" source for each output, which carries what is being
        // played; such sources are not inputs to offer.
        EXPECT_FALSE(d.Id.endsWith(".monitor")) << d.Id.constData();
        // Stays false both when the source is missing and when another one is the default.
        if (d.Id == "zb_sine") sine = d.IsDefault;
    }
    EXPECT_TRUE(sine) << "the default sine source is missing or not the default";
}

TEST(SoundGrabberSettings, BytesRoundTripExactly)
{
    // The first case is left at the defaults; each of the others changes several fields.
    SoundGrabber::Settings cases[4];
    // The length is given because the text holds zero bytes, at which a plain C string would end.
    // A device id must come through whole.
    cases[1].Device = QByteArray("dev\0ice\0", 8);
    cases[1].Compression = QStringLiteral("raw ");
    cases[1].SampleSize = 8;
    cases[2].Rate = 22050;
    cases[2].Channels = 2;
    cases[2].Volume = 0;
    // Longer than 255 bytes, so a length kept in a single byte would not do, and all zeros, so no
    // terminator can mark the end.
    cases[3].Device = QByteArray(300, '\0');
    cases[3].Compression = QStringLiteral("fl32");
    cases[3].SampleSize = 32;
    cases[3].Rate = 48000;
    for (const auto& s : cases) {
        const QByteArray bytes = SoundGrabber::EncodeSettings(s);
        auto g = SoundGrabber::New();
        g->SetAudioSettings(bytes);
        ASSERT_EQ(g->LastError(), 0);
        // Comparing the bytes covers the fields that have no getter checked below, the device
        // among them.
        EXPECT_EQ(g->AudioSettings(), bytes);
        int size = 0, channels = 0;
        QString compression;
        g->GetAudioInputParameters(size, channels, compression);
        EXPECT_EQ(size, s.SampleSize);
        EXPECT_EQ(channels, s.Channels);
        EXPECT_EQ(compression, s.Compression);
        EXPECT_EQ(g->AudioInputRate(), s.Rate);
        EXPECT_EQ(g->AudioVolume(), s.Volume);
    }
}

TEST(SoundGrabberSettings, ForeignOrDamagedBytesAreRejectedAndChangeNothing)
{
    const QByteArray good = SoundGrabber::EncodeSettings({});
    // Encodes settings that are in order except for the one field changed, so a refusal can only
    // be due to that field. EncodeSettings writes what it is given; the check is made when the
    // bytes are read back.
    auto with = [](auto change) {
        SoundGrabber::Settings s;
        change(s);
        return SoundGrabber::EncodeSettings(s);
    };
    QByteArray version = good;
    // The byte after the four opening characters. Writing to it detaches the copy, so good keeps
    // its own value for the cases below.
    version[4] = 2;
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("ZBSG"),
        QByteArray("XXXX") + good.mid(4),
        version,
        good.left(good.size() - 1),
        good + '\0',
        with([](auto& s) { s.Rate = 0; }),
        with([](auto& s) { s.Channels = 3; }),
        with([](auto& s) { s.SampleSize = 12; }),
        with([](auto& s) { s.Volume = 101; }),
        with([](auto& s) { s.Compression = QStringLiteral("ima"); }),
        QByteArray(200, '\xff'),
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toHex().constData());
        auto g = SoundGrabber::New();
        // Differs from the defaults, so both settings taken over in part and settings reset by a
        // refused call would show in the comparison.
        g->SetAudioInputParameters(8, 2, QStringLiteral("twos"));
        const QByteArray before = g->AudioSettings();
        g->SetAudioSettings(bytes);
        EXPECT_EQ(g->LastError(), -50);
        EXPECT_EQ(g->AudioSettings(), before);
    }
}

TEST(SoundGrabberSettings, ASavedDeviceThatIsGoneFallsBackToTheDefaultInput)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    SoundGrabber::Settings s;
    s.Device = "zb-unplugged-microphone";
    const QByteArray bytes = SoundGrabber::EncodeSettings(s);
    auto g = readyGrabber();
    g->SetAudioSettings(bytes);
    // A device that is not present is no error when the settings are set; the default input steps
    // in when sound is needed.
    ASSERT_EQ(g->LastError(), 0);
    const FolderItem movie = folder().Child(QStringLiteral("fallback.mov"));
    ASSERT_EQ(start(*g, movie), 0);
    spin(800);
    g->Stop();
    EXPECT_NEAR(frequency(decode(movie.NativePath())), 440.0, 5.0);
    // The fallback serves the recording only and is not written into the settings, which still
    // name the saved device.
    EXPECT_EQ(g->AudioSettings(), bytes) << "the saved device was forgotten";
}

TEST(SoundGrabberSettings, TheDialogAppliesAChoiceAndCancelLeavesAnError)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    struct {
        bool accept;
        int error;
        const char* compression;
        int channels;
    } cases[] = {{false, -128, "ima4", 1}, {true, 0, "ulaw", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.accept);
        auto g = readyGrabber();
        const QByteArray before = g->AudioSettings();
        bool listed = false, monitor = false;
        // Queued before the dialog exists: AskAudioSettings does not return until the dialog
        // closes, and its event loop runs this once the dialog is the active modal window.
        QTimer::singleShot(0, [&] {
            auto* d = dynamic_cast<platform::SoundInputDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(d);
            for (int i = 0; i < d->DeviceMenu->count(); ++i) {
                listed = listed || d->DeviceMenu->itemData(i).toByteArray() == "zb_sine";
                monitor = monitor || d->DeviceMenu->itemData(i).toByteArray().endsWith(".monitor");
            }
            if (!c.accept) return d->reject();
            // Entries are picked by the data behind them, so neither their order nor their wording
            // matters.
            d->CompressionMenu->setCurrentIndex(d->CompressionMenu->findData(QString::fromLatin1(c.compression)));
            d->ChannelsMenu->setCurrentIndex(d->ChannelsMenu->findData(c.channels));
            d->GainSlider->setValue(40);
            d->accept();
        });
        g->AskAudioSettings();
        EXPECT_EQ(g->LastError(), c.error);
        EXPECT_TRUE(listed);
        EXPECT_FALSE(monitor);
        int size = 0, channels = 0;
        QString compression;
        g->GetAudioInputParameters(size, channels, compression);
        EXPECT_EQ(compression, QString::fromLatin1(c.compression));
        EXPECT_EQ(channels, c.channels);
        if (!c.accept) EXPECT_EQ(g->AudioSettings(), before);
        else EXPECT_EQ(g->AudioVolume(), 40);
    }
}

// ---- The input as the server sees it, and the moments of the presses

namespace {

// Unlike readyGrabber this neither enables the meter nor waits for a level, so the input stays
// closed until the test itself does something that opens it. The device is chosen through the
// settings bytes, and an empty one means the default input.
std::shared_ptr<SoundGrabber> grabberOn(const QByteArray& device)
{
    auto g = SoundGrabber::New();
    g->InitGrabber();
    g->InitSound();
    g->Prepare(true, false);
    SoundGrabber::Settings s;
    s.Device = device;
    g->SetAudioSettings(SoundGrabber::EncodeSettings(s));
    return g;
}

// Plays raw mono 16-bit sound into a sink for as long as the object lives.
class Player {
public:
    // The sound is written out and the file closed before pacat starts, so it never reads a
    // partial file. The file name is fixed, so two players alive at once would share one file.
    Player(const QString& sink, const QByteArray& sound)
    {
        mFile.setFileName(zbtest::home() + QStringLiteral("/play.raw"));
        mFile.open(QIODevice::WriteOnly);
        mFile.write(sound);
        mFile.close();
        mPacat.start(QStringLiteral("pacat"), {QStringLiteral("-p"), QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                                               QStringLiteral("--rate=44100"), QStringLiteral("--channels=1"),
                                               QStringLiteral("--latency-msec=20"), QStringLiteral("--device=") + sink,
                                               mFile.fileName()});
        // Waits for the process, not for sound: the first samples reach the sink a little later.
        mPacat.waitForStarted();
    }
    ~Player()
    {
        // The sound may have seconds left to play, so the process is ended by force and then
        // waited for, before the members are destroyed.
        mPacat.kill();
        mPacat.waitForFinished();
    }

private:
    QFile mFile;
    QProcess mPacat;
};

}  // namespace

TEST(SoundGrabberInput, TheInputIsOpenOnlyWhileRecordingOrWhileItsLevelIsRead)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    const qint64 pid = QCoreApplication::applicationPid();
    auto g = grabberOn({});   // the default input
    g->SetSoundLevelMeterEnabled(true);
    spin(300);
    // Enabling the meter alone must not open the input; it takes a reading of the level.
    EXPECT_EQ(recordStreamsOf(pid), 0) << "an input nobody listens to is open";
    EXPECT_FALSE(g->InputOpen());

    // The meter's readings keep it open; a second after the last one it closes.
    ASSERT_TRUE(spinUntil([&] { return g->GetSoundLevelMeterValue() > 0; }, 3000));
    EXPECT_EQ(recordStreamsOf(pid), 1);
    // Watches the server's count and not the level, because each reading of the level would keep
    // the input open.
    EXPECT_TRUE(spinUntil([&] { return recordStreamsOf(pid) == 0; }, 3000)) << "still open without readers";

    const FolderItem movie = folder().Child(QStringLiteral("open.mov"));
    ASSERT_EQ(start(*g, movie), 0);
    EXPECT_EQ(recordStreamsOf(pid), 1);
    // Longer than the second after which an unread input closes. Nobody reads the level here, so
    // only the recording can be holding it open.
    spin(1500);
    EXPECT_EQ(recordStreamsOf(pid), 1) << "the recording's input closed";
    g->Stop();
    EXPECT_TRUE(spinUntil([&] { return recordStreamsOf(pid) == 0; }, 2000)) << "still open after Stop";

    // Switched off, the meter lets it go at once.
    ASSERT_TRUE(spinUntil([&] { return g->GetSoundLevelMeterValue() > 0; }, 3000));
    g->SetSoundLevelMeterEnabled(false);
    // Checked without waiting, unlike the two closings above: the input must be gone when the call
    // returns.
    EXPECT_EQ(recordStreamsOf(pid), 0);
}

TEST(SoundGrabberInput, TheLevelFollowsASoundThatChangesTenTimesASecond)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    // A 1 kHz tone switched on and off every 100 ms, for ten seconds.
    QByteArray sound(44100 * 2 * 10, '\0');
    // Two bytes a sample, so the 882000 bytes hold 441000 samples, ten seconds at 44100 a second.
    auto* s = reinterpret_cast<qint16*>(sound.data());
    // 4410 samples make 100 ms, and even stretches carry the tone. Sample 5000 lies in stretch 1
    // and stays silent; sample 9000 lies in stretch 2 and sounds.
    for (int i = 0; i < 44100 * 10; ++i)
        if ((i / 4410) % 2 == 0) s[i] = qint16(20000 * std::sin(2 * M_PI * 1000 * i / 44100.0));
    Player player(QStringLiteral("zb_voice_out"), sound);
    auto g = grabberOn("zb_voice");
    g->SetSoundLevelMeterEnabled(true);
    const FolderItem movie = folder().Child(QStringLiteral("level.mov"));
    ASSERT_EQ(start(*g, movie), 0);

    // Read as often as a lively meter could. Each read notes where in the captured sound it
    // fell: two reads an odd number of 100-ms steps apart have a switch of the tone between
    // them, and the level should differ. What is asked is counted from the sound captured
    // and the reads made, so a busy machine that captures or reads less is asked for less.
    int changes = 0, straddles = 0, last = -1, high = 0, low = 255;
    qint64 lastStep = -1;
    QElapsedTimer t;
    t.start();
    // Ends at twenty switches seen or after eight seconds, while the ten seconds of sound are
    // still playing.
    while (straddles < 20 && t.elapsed() < 8000) {
        // The number of the 100-ms step reached in the recording. Reads at 1.27 s and 1.34 s fall
        // in steps 12 and 13, one apart, and count as a switch crossed; reads at 1.27 s and 1.47 s
        // are two steps apart and do not.
        const qint64 step = qint64(g->RecordedSeconds() * 10);
        const int level = g->GetSoundLevelMeterValue();
        // The first reading has nothing to differ from; -1 marks that, since no level is negative.
        if (last >= 0 && level != last) ++changes;
        if (lastStep >= 0 && (step - lastStep) % 2 == 1) ++straddles;
        last = level;
        lastStep = step;
        high = std::max(high, level);
        low = std::min(low, level);
        spin(10);
    }
    g->Stop();
    // Fewer than ten crossings would be too few to judge the meter by, so the test stops here and
    // gives the count.
    ASSERT_GE(straddles, 10) << "in " << t.elapsed() << " ms only " << straddles
                             << " reads fell across a switch of the tone";
    EXPECT_GE(changes, straddles / 2) << "the level changed " << changes << " times across "
                                      << straddles << " switches of the tone";
    EXPECT_GT(high, 100);
    // Together with the bound above, the meter has to fall in the gaps as well as rise with the
    // tone.
    EXPECT_LT(low, 20);
}

// A source that hands its sound over in two-second blocks: what it still holds at Stop is
// waited for, and the message is as long as the time held.
TEST(SoundGrabberInput, AStopReadsWhatASlowSourceStillHolds)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    struct {
        int holdMs;
        int meterMs;   // how long the level was read before Record
    } cases[] = {{1000, 0}, {2600, 0}, {1000, 2500}};
    // One second ends inside the first block and 2.6 s runs into the second. In the third case the
    // input has already been open for 2.5 s when recording starts, so sound from before the press
    // must not get into the message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holdMs);
        SCOPED_TRACE(c.meterMs);
        const int holdMs = c.holdMs;
        auto g = grabberOn("zb_sine_blocks");
        if (c.meterMs > 0) {
            g->SetSoundLevelMeterEnabled(true);
            QElapsedTimer reading;
            reading.start();
            while (reading.elapsed() < c.meterMs) {
                // The value is not used; the repeated reading is what opens the input and keeps it
                // open.
                g->GetSoundLevelMeterValue();
                spin(50);
            }
        }
        const FolderItem movie = folder().Child(QStringLiteral("blocks%1-%2.mov").arg(holdMs).arg(c.meterMs));
        QElapsedTimer held;
        held.start();
        ASSERT_EQ(start(*g, movie), 0);
        // Time already spent in start counts as held: if it took 120 ms, 880 ms remain of a hold
        // of 1000.
        spin(holdMs - int(held.elapsed()));
        // Taken before Stop, which may wait for the source's next block. That wait must not
        // lengthen the message.
        const double seconds = double(held.nsecsElapsed()) / 1e9;
        g->Stop();
        ASSERT_EQ(g->LastError(), 0);
        const Probe p = probe(movie.NativePath());
        ASSERT_TRUE(p.ok) << qPrintable(p.text);
        EXPECT_NEAR(p.duration, seconds, 0.15);
        EXPECT_NEAR(frequency(decode(movie.NativePath())), 440.0, 5.0);
    }
}

TEST(SoundGrabberInput, ARecordingStoppedBeforeItsFirstSampleLeavesNoFile)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    auto g = grabberOn("zb_still");   // an input that gives no sample
    const FolderItem movie = folder().Child(QStringLiteral("nothing.mov"));
    ASSERT_EQ(start(*g, movie), 0);
    spin(300);
    g->Stop();
    // Ending without a single sample is not an error.
    EXPECT_EQ(g->LastError(), 0);
    EXPECT_EQ(g->RecordedFrames(), 0);
    // CreateEmptyMovie had already put a file under this name, so Stop has to remove it.
    EXPECT_FALSE(movie.Exists()) << "a movie without sound was left";
    EXPECT_FALSE(platform::CaptureRecovery::CaptureFileFor(movie).Exists());
}

TEST(SoundGrabberInput, AnInputThatGoesAwayEndsTheRecordingKeepingWhatWasHeard)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    // The process id keeps test runs that share a sound server from using each other's source.
    const QString name = QStringLiteral("zb_gone_%1").arg(QCoreApplication::applicationPid());
    QString index;
    // pactl prints the index of the module it loaded. It is kept because unloading by index
    // removes just this source.
    ASSERT_EQ(zbtest::run(QStringLiteral("pactl"), {QStringLiteral("load-module"), QStringLiteral("module-sine-source"),
                                                   QStringLiteral("source_name=") + name, QStringLiteral("rate=44100")},
                          &index),
              0);
    auto g = grabberOn(name.toUtf8());
    const FolderItem movie = folder().Child(QStringLiteral("gone.mov"));
    ASSERT_EQ(start(*g, movie), 0);
    spin(2500);
    ASSERT_EQ(zbtest::run(QStringLiteral("pactl"), {QStringLiteral("unload-module"), index.trimmed()}), 0);
    expectEndedKeepingTheTone(*g, movie, -220, 0.4, 3000);
}

TEST(SoundGrabberInput, TheSettingsDialogShowsTheLevelOfTheChosenInputAndClosesItAfter)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    const qint64 pid = QCoreApplication::applicationPid();
    auto g = grabberOn({});   // the default input
    // The starting values of -1 cannot pass the checks below, so they also show whether the steps
    // inside the dialog ran at all.
    int shown = 0, streams = -1, silent = -1;
    QTimer::singleShot(0, [&] {
        auto* d = dynamic_cast<platform::SoundInputDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        d->DeviceMenu->setCurrentIndex(d->DeviceMenu->findData(QByteArray("zb_sine")));
        // Runs events while the dialog is open, so its meter can update while this waits.
        spinUntil([&] { return d->LevelMeter->value() > 0; }, 3000);
        shown = d->LevelMeter->value();
        streams = recordStreamsOf(pid);
        // Another input chosen: its level, not the first one's.
        d->DeviceMenu->setCurrentIndex(d->DeviceMenu->findData(QByteArray("zb_still")));
        // Gives the meter time to drop the first input's level. zb_still delivers no samples, so
        // anything above 0 would be left over from zb_sine.
        spin(600);
        silent = d->LevelMeter->value();
        // Closing the dialog is what lets AskAudioSettings return to the checks below.
        d->reject();
    });
    g->AskAudioSettings();
    EXPECT_GT(shown, 50);
    EXPECT_EQ(streams, 1);
    EXPECT_EQ(silent, 0);
    // Read straight after the dialog has closed, with no wait allowed for the input to close
    // later.
    EXPECT_EQ(recordStreamsOf(pid), 0) << "the input stayed open after the dialog";
}
