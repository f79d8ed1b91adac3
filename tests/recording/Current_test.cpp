// The current message: activation with its checks, and stripping a picture track.

#include "StoreFixtures.h"

#include "core/GlobalModule.h"
#include "platform/MovieFile.h"

#include <QFile>

using namespace RecordingModule;
using storefix::Sample;

namespace {

// Counts the alert lines in the trace file that ZB_TRACE names. The trace keeps growing during a
// test, so the number means something only as a difference: take it before the action and compare
// afterwards.
int alerts()
{
    int n = 0;
    for (const auto& line : zbtest::readTrace(qEnvironmentVariable("ZB_TRACE"))) n += line.kind == QLatin1String("alert");
    return n;
}

// Message means the file stays current and is left alone. The other two both end in one beep, one
// box and one deletion, and differ only in the reason the box gives.
enum class Verdict { Message, NoMovie, NoSound };

struct FileCase {
    const char* name;
    // Affects nothing but the test's name, which gets "_Mended" added.
    bool mended;     // the older program took these for damaged files
    // The first three digits are the channel, so 002... is listed under channel 2.
    QString file;
    Sample sample;
    Verdict verdict;
    // Null and empty differ here: the EmptyFile row passes QByteArray(""), which is empty but not
    // null, so a file of zero bytes is written instead of the sample.
    QByteArray bytes = {};   // in place of the sample when given
};

// The CutOffMovie row gives its length of 8 explicitly, because its bytes begin with zeros and
// would otherwise be taken as an empty string.
const FileCase kFiles[] = {
    {"RecorderMovie", false, "00220100101000000_.mov", Sample::Mov, Verdict::Message},
    {"Wav", true, "00220100101000000_.wav", Sample::Wav, Verdict::Message},
    {"Caf", true, "00220100101000000_.caf", Sample::Caf, Verdict::Message},
    {"AacMovie", true, "00220100101000000_.mov", Sample::MovAac, Verdict::Message},
    {"Mpeg4UnderAMovieName", true, "00220100101000000_.mov", Sample::M4a, Verdict::Message},
    {"WavUnderAMovieName", true, "00220100101000000_.MOV", Sample::Wav, Verdict::Message},
    {"MovieWithAPicture", false, "00220100101000000_.mov", Sample::MovWithPicture, Verdict::Message},
    {"TextUnderAMovieName", false, "00220100101000000_.mov", Sample::NotAMovie, Verdict::NoMovie},
    {"TextUnderAWavName", false, "00220100101000000_.wav", Sample::NotAMovie, Verdict::NoMovie},
    {"EmptyFile", false, "00220100101000000_.mov", Sample::NotAMovie, Verdict::NoMovie, QByteArray("")},
    {"CutOffMovie", false, "00220100101000000_.mov", Sample::Mov, Verdict::NoMovie, QByteArray("\0\0\0\x20mdat", 8)},
    {"PictureOnly", false, "00220100101000000_.mov", Sample::VideoOnly, Verdict::NoSound},
};

// GoogleTest finds this by argument lookup and prints the row's name in failure messages, so it
// has to stay in the same namespace as FileCase.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

// Each file made current with its movie opened at once, and with it left to its first
// need: then nothing is opened, said or deleted until CurrentMovie is asked.
class ActivationTable : public storefix::StoreTest, public ::testing::WithParamInterface<std::tuple<FileCase, MovieOpening>> {};

// Runs 12 files with 2 ways of opening, 24 tests in all. Both ways must end in the same state, so
// the deferred one first checks that nothing has happened yet, then triggers the opening through
// CurrentMovie and joins the common expectations below.
TEST_P(ActivationTable, AMessageIsCurrentAndOnlyDamageGoesToTheTrash)
{
    const auto& [c, opening] = GetParam();
    put(c.file, c.bytes.isNull() ? storefix::sample(c.sample) : c.bytes);
    // A good second message on the same channel, so that a deletion of the first leaves something
    // to become current.
    putSample("00220100101000001_Next.mov");
    LoadRecordings();
    GlobalModule::Channel = 2;
    RecordingNumber = 1;
    const int alertsBefore = alerts();

    ActivateRecording(opening);

    bool damaged = false;
    if (opening == MovieOpening::AtFirstNeed) {
        EXPECT_EQ(ActiveRecordingFile.Name(), c.file);
        EXPECT_FALSE(ActiveRecording);
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
        EXPECT_EQ(alerts(), alertsBefore);
        EXPECT_EQ(deletions, 0);
        // For a damaged file this is already the movie of the next message, since the deletion
        // happens inside the call.
        EXPECT_EQ(CurrentMovie(&damaged), ActiveRecording);
        EXPECT_EQ(damaged, c.verdict != Verdict::Message);
        // Asked again, the movie is the one opened, and nothing is said twice.
        const int boxesAfter = int(boxes.size());
        EXPECT_EQ(CurrentMovie(&damaged), ActiveRecording);
        // The flag describes the latest call only: a damaged file set it to true above, and this
        // second call must set it back to false.
        EXPECT_FALSE(damaged);
        EXPECT_EQ(boxes.size(), boxesAfter);
    }

    if (c.verdict == Verdict::Message) {
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
        // Has to be an ASSERT, because the next line dereferences the movie.
        ASSERT_TRUE(ActiveRecording);
        EXPECT_TRUE(ActiveRecording->HasSoundTrack());
        EXPECT_EQ(ActiveRecordingFile.Name(), c.file);
        EXPECT_EQ(deletions, 0);
        EXPECT_TRUE(trashed().isEmpty());
        EXPECT_EQ(alerts(), alertsBefore);
        return;
    }
    const QString why = c.verdict == Verdict::NoMovie ? " has no movie - Moving to Trash." : " has no sound track - Moving to Trash.";
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_EQ(boxes[0], "Error|The recording file is damaged and cannot be used.\r\r\r" + c.file + why);
    EXPECT_EQ(alerts(), alertsBefore + 1) << "the system beep comes first";
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(trashed(), QStringList{c.file});
    // The recorder's deletion made the next message current.
    EXPECT_EQ(channel(2), QStringList{"00220100101000001_Next.mov"});
    EXPECT_EQ(ActiveRecordingFile.Name(), "00220100101000001_Next.mov");
    EXPECT_TRUE(ActiveRecording);
}

INSTANTIATE_TEST_SUITE_P(Files, ActivationTable,
                         ::testing::Combine(::testing::ValuesIn(kFiles),
                                            ::testing::Values(MovieOpening::Now, MovieOpening::AtFirstNeed)),
                         [](const auto& info) {
                             const FileCase& c = std::get<0>(info.param);
                             // The Wav row opened late becomes "Wav_Mended_OpenedAtFirstNeed".
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // each name must be unique.
                             return std::string(c.name) + (c.mended ? "_Mended" : "") +
                                    (std::get<1>(info.param) == MovieOpening::Now ? "_OpenedAtOnce" : "_OpenedAtFirstNeed");
                         });

class CurrentTest : public storefix::StoreTest {
protected:
    // ActivateRecording takes its target from these two globals, so both are set before the call.
    void activate(int ch, int n)
    {
        GlobalModule::Channel = ch;
        RecordingNumber = n;
        ActivateRecording();
    }
};

TEST_F(CurrentTest, ADeclinedDeletionLeavesTheDamagedMessageInPlace)
{
    put("00220100101000000_.mov", storefix::sample(Sample::NotAMovie));
    LoadRecordings();
    // The deletion is still asked for and counted, but the file and its entry in the channel must
    // survive.
    declineDeletion = true;
    activate(2, 1);
    EXPECT_EQ(deletions, 1);
    EXPECT_TRUE(files().contains("00220100101000000_.mov"));
    EXPECT_EQ(channel(2), QStringList{"00220100101000000_.mov"});
    EXPECT_FALSE(ActiveRecording);
    // Its movie is not looked for again until the message is made current anew.
    bool damaged = true;
    EXPECT_FALSE(CurrentMovie(&damaged));
    EXPECT_FALSE(damaged);
    EXPECT_EQ(boxesContaining("Moving to Trash").size(), 1);
    EXPECT_EQ(deletions, 1);
}

// Two damaged messages before a good one: the first one reached takes the next with it,
// when it is made current (a step, a deletion) and when the start-up's load left it to
// the first need of its movie.
class DamagedInARow : public storefix::StoreTest, public ::testing::WithParamInterface<MovieOpening> {};

// Deleting the first file makes the second current, which fails its own check and is deleted in
// turn, until the third opens. That gives two boxes, two deletions and a channel holding only the
// good message.
TEST_P(DamagedInARow, AreDeletedOneAfterAnother)
{
    put("00120100101000000_.mov", storefix::sample(Sample::NotAMovie));
    put("00120100101000001_.mov", storefix::sample(Sample::VideoOnly));
    putSample("00120100101000002_Good.wav", Sample::Wav);
    LoadRecordings();
    if (GetParam() == MovieOpening::Now) {
        ActivateRecording();
    } else {
        // The load alone has made the first message current, with no check of its contents so far.
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
        EXPECT_EQ(ActiveRecordingFile.Name(), "00120100101000000_.mov");
        bool damaged = false;
        const auto movie = CurrentMovie(&damaged);
        // True even though the returned movie is good: it tells the caller that the message it
        // asked about was damaged and another has taken its place.
        EXPECT_TRUE(damaged);
        EXPECT_EQ(movie, ActiveRecording) << "the movie of the message current now";
    }
    EXPECT_EQ(boxesContaining("Moving to Trash").size(), 2);
    EXPECT_EQ(deletions, 2);
    EXPECT_EQ(channel(1), QStringList{"00120100101000002_Good.wav"});
    EXPECT_EQ(ActiveRecordingFile.Name(), "00120100101000002_Good.wav");
    EXPECT_TRUE(ActiveRecording);
    EXPECT_EQ(trashed().size(), 2);
}

INSTANTIATE_TEST_SUITE_P(Opening, DamagedInARow, ::testing::Values(MovieOpening::Now, MovieOpening::AtFirstNeed),
                         [](const auto& info) { return info.param == MovieOpening::Now ? "AtOnce" : "AtFirstNeed"; });

// A movie let go is not opened again, not even one that the load left to its first need.
TEST_F(CurrentTest, AReleasedMovieStaysClosed)
{
    // A damaged file on purpose: if the movie were opened after its release, a box and a deletion
    // would give it away.
    put("00120100101000000_.mov", storefix::sample(Sample::NotAMovie));
    LoadRecordings();
    ReleaseCurrentMovie();
    bool damaged = true;
    EXPECT_FALSE(CurrentMovie(&damaged));
    EXPECT_FALSE(damaged);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(ActiveRecordingFile.Name(), "00120100101000000_.mov");
}

// Channel 3 holds one message, so number 0 lies before it and number 2 after it, while channel 5
// is empty. Each case reloads and falls back to the first message of channel 1.
TEST_F(CurrentTest, AnEmptyEntryReloadsTheStore)
{
    putSample("00120100101000000_One.mov");
    putSample("00320100101000000_.mov");
    LoadRecordings();
    const struct {
        int channel, number;
    } cases[] = {{3, 0}, {3, 2}, {5, 1}};
    for (const auto& c : cases) {
        boxes.clear();
        activate(c.channel, c.number);
        EXPECT_EQ(boxes, QStringList{"Wrong Recording Name|Reloading Zembrolt recording files."});
        EXPECT_EQ(GlobalModule::Channel, 1);
        EXPECT_EQ(RecordingNumber, 1);
        EXPECT_EQ(ActiveRecordingFile.Name(), "00120100101000000_One.mov");
    }
    // Indexes outside the array throw instead of reloading the store.
    EXPECT_THROW(activate(12, 1), platform::OutOfBoundsException);
    EXPECT_THROW(activate(1, 202), platform::OutOfBoundsException);
}

// With three messages, a missing number 2 moves on to 3, and a missing number 3 wraps round to 1.
// The store is not loaded again between the two cases.
TEST_F(CurrentTest, AMissingFileIsReportedAndTheNumberMovesOn)
{
    for (const char* n : {"00420100101000000_.mov", "00420100101000001_.mov", "00420100101000002_.mov"}) putSample(n);
    LoadRecordings();
    const struct {
        int number, after;
    } cases[] = {{2, 3}, {3, 1}};
    for (const auto& c : cases) {
        boxes.clear();
        // Read before the activation, since the expected texts below are built from it.
        const QString name = RecordingsArray(4, c.number, 1);
        QFile::remove(path(name));
        activate(4, c.number);
        ASSERT_EQ(boxes.size(), 2);
        EXPECT_EQ(boxes[0], "Error|Unable to locate recording the recording file.\r\r" + path(name) + "\r\r" + name);
        EXPECT_EQ(boxes[1], "Error|Unable to activate the recording file.\r\r\r" + name +
                                " - Bad path or recordings folder has been modified/alias");
        EXPECT_EQ(RecordingNumber, c.after);
        EXPECT_EQ(ActiveRecordingFile.Name(), name) << "the reference to the missing file stays";
        EXPECT_FALSE(ActiveRecording);
        EXPECT_EQ(deletions, 0);
    }
}

TEST_F(CurrentTest, StrippingAPictureRemovesTheVideoTrackOnly)
{
    const struct {
        const char* what;
        Sample sample;
        bool changes;
    } cases[] = {
        {"sound only", Sample::Mov, false},
        {"with a picture", Sample::MovWithPicture, true},
        {"not a movie", Sample::NotAMovie, false},
        {"wav", Sample::Wav, false},
    };
    for (const auto& c : cases) {
        // The name ends in .mov for every sample, so the wav and text cases show that the contents
        // decide, not the extension.
        const QString name = QString("00120100101000000_%1.mov").arg(c.what);
        putSample(name, c.sample);
        const QByteArray before = storefix::sample(c.sample);
        ClearRecordingPicture(RecordingsFolder.Child(name));
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Compares whole files: where there is no picture to strip, not a single byte may change.
        EXPECT_EQ(f.readAll() != before, c.changes) << c.what;
        if (c.changes) {
            const auto movie = platform::MovieFile::Open(path(name));
            ASSERT_TRUE(movie);
            EXPECT_EQ(movie->TrackCount(), 1);
            EXPECT_TRUE(movie->HasSoundTrack());
            QString out;
            // ffprobe prints one line per stream, so "audio" alone means that a single stream is
            // left.
            ASSERT_EQ(zbtest::run("ffprobe", {"-v", "error", "-show_entries", "stream=codec_type", "-of", "csv=p=0", path(name)}, &out), 0);
            EXPECT_EQ(out.trimmed(), "audio") << "an independent reader sees the sound alone";
        }
    }
    // An empty item must be accepted quietly; the test fails here if the call throws.
    ClearRecordingPicture(platform::FolderItem());
}

}  // namespace
