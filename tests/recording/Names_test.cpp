// Message file names: reading them, naming a new recording, the title validator and
// both retitle operations.

#include "StoreFixtures.h"

#include "core/GlobalModule.h"
#include "platform/MovieFile.h"
#include "platform/Windows.h"
#include "recorder/window/ZBWindow.h"

#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

using namespace RecordingModule;
using storefix::Sample;

namespace {

// The system's words for a code, which a refusal gives after the code itself.
QString words(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

}  // namespace

namespace {

// Each row runs one name through all three readers. A name without leading digits reads as channel
// 0, as "x12.mov" and "00S..." show, while "7.mov" needs no padding to give 7. The title begins
// after the first underscore and ends at a second underscore or at the last dot: "_a_b.mov" gives
// "a", but "_a.b.mov" keeps "a.b".
TEST(NameReading, ChannelTitleAndKindComeFromTheName)
{
    // The message flag depends on more than the extension. In these rows .m4a counts in channel 11
    // and not in channel 3, .mp3 and .dat do not count, and case makes no difference (.WAV, .M4A).
    // Channel and title are still read from a name that is no message.
    const struct {
        const char* name;
        int channel;
        const char* title;
        bool message;
    } cases[] = {
        {"00320090305190409_Shopping.mov", 3, "Shopping", true},
        {"00320090305190409_.mov", 3, "", true},
        {"01120100101000000_Memo 1.caf", 11, "Memo 1", true},
        {"00120100101000000_a.b.mov", 1, "a.b", true},
        {"00120100101000000_a_b.mov", 1, "a", true},
        {"00120100101000000.WAV", 1, "", true},
        {"01220100101000000_.mov", 12, "", true},
        {"00S20100101000000_.mov", 0, "", true},
        {"00R2010010100000011112233440_Call.mov", 0, "Call", true},
        {"00320090305190409_Shopping.dat", 3, "Shopping", false},
        {"00320090305190409_Shopping.mp3", 3, "Shopping", false},
        {"01120100315101500_Call Bob.m4a", 11, "Call Bob", true},
        {"01120100315101500_Memo.M4A", 11, "Memo", true},
        {"00320100315101500_Memo.m4a", 3, "Memo", false},
        {"00320090305190409_Shopping", 3, "Shopping", false},
        {"x12.mov", 0, "", true},
        {"7.mov", 7, "", true},
        {"", 0, "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChannelOf(c.name), c.channel) << c.name;
        EXPECT_EQ(TitleOf(c.name), QString::fromUtf8(c.title)) << c.name;
        EXPECT_EQ(IsMessageName(c.name), c.message) << c.name;
    }
}

// The refused characters are those with a meaning inside a stored name or path: the underscore and
// dot separate the parts, and the slash would change the folder. Control characters are refused
// too, up to 0x85, and so is "#res" in either case anywhere in the title.
TEST(TitleValidator, RefusesWhatCannotBecomePartOfAName)
{
    // The length limit counts encoded bytes, not characters: 74 of these make 222 bytes and pass,
    // and one more "x" makes 223 and is refused.
    const QString euro = QString::fromUtf8("\u20AC");   // three bytes in UTF-8
    // The control rows are written in pieces on purpose. In "a\x1b" "b" the split keeps the letter
    // b from being read as a further hex digit, and QChar(0) is joined on because a plain literal
    // would end at the zero.
    const struct {
        QString title;
        bool valid;
    } cases[] = {
        {"Shopping", true},
        {"", true},
        {"Q&A plans? <soon> \\ * | \"x\"", true},
        {QString::fromUtf8("Caf\u00E9 m\u00FCde \U0001F600"), true},
        {euro.repeated(74), true},
        {euro.repeated(74) + "x", false},
        {"a:b", false},
        {"a.b", false},
        {"a_b", false},
        {"a/b", false},
        {"a\tb", false},
        {QString("a") + QChar(0) + "b", false},
        {"a\x1b" "b", false},
        {"a\x7f" "b", false},
        {QString("a") + QChar(0x85) + "b", false},
        {"#res", false},
        {"My #RES note", false},
        {"res", true},
        {"#re", true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidTitle(c.title), c.valid) << c.title.toStdString();
}

class NamesTest : public storefix::StoreTest {};

// Takes characters 3 to 16, after the three of the channel: "00320090305190409_.mov" gives 5 March
// 2009, 19:04:09. The result has whole seconds only.
QDateTime stampOf(const QString& name) { return QDateTime::fromString(name.mid(3, 14), "yyyyMMddHHmmss"); }

TEST_F(NamesTest, ANewNameIsTheChannelAndTheMomentMovedOnPastTakenSeconds)
{
    GlobalModule::Channel = 3;
    // One second of slack, because the stamp in a name drops the milliseconds: a name made at
    // 10:00:00.700 reads back as 10:00:00.000, which lies before the moment the test began.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QString first = DTFileName();
    EXPECT_TRUE(QRegularExpression("^003[0-9]{14}_\\.mov$").match(first).hasMatch()) << first.toStdString();
    EXPECT_GE(stampOf(first), before);
    EXPECT_LE(stampOf(first), QDateTime::currentDateTime());

    // The same second, and the two after it, already hold messages (of other titles and kinds).
    for (int s = 0; s < 3; ++s)
        put(first.left(3) + stampOf(first).addSecs(s).toString("yyyyMMddHHmmss") + (s == 1 ? "_Taken.wav" : "_.mov"));
    // With stamps s, s+1 and s+2 taken, the next free one is s+3 at the earliest. A slow run may
    // give a later one, hence the lower bound instead of an exact value.
    const QString second = DTFileName();
    EXPECT_GE(stampOf(second), stampOf(first).addSecs(3)) << second.toStdString();
    // Compares channel and stamp only, the first seventeen characters. A second counts as taken
    // even if the file in it has another title or extension, as "_Taken.wav" has.
    for (const QString& n : files()) EXPECT_NE(n.left(17), second.left(17));

    GlobalModule::Channel = 11;
    EXPECT_TRUE(DTFileName().startsWith("011"));
    // A prefix passed in takes the place of the channel number, so the current channel 11 must not
    // show in this name.
    const QString sticky = DTFileName("00S");
    EXPECT_TRUE(QRegularExpression("^00S[0-9]{14}_\\.mov$").match(sticky).hasMatch()) << sticky.toStdString();
}

// Selects which of the two retitle operations a test goes through. They differ in how they find
// the message, in the wording of the refusal and in what happens to the open movie.
enum class Retitler { Current, Manager };

struct RetitleCase {
    // Starts the generated test name, so it may hold only letters, digits and underscores and must
    // differ from row to row.
    const char* name;
    // Only adds "_Mended" to the test name; the test body does not look at it.
    bool mended;
    // Also decides the set-up: its leading digits give the channel and its lower-case extension
    // the kind of sample written.
    QString from;
    QString title;
    QString to;          // empty: refused, nothing renamed
    // EEXIST has a second effect: it makes the test create the file whose name is already taken.
    int error = 0;       // the code reported when refused
    bool sideFile = false;
};

// One byte more than the 222 that the validator table accepts. It has to stay above kRetitles,
// which copies it: objects at this level are built in the order they are defined, and a later one
// would still be unbuilt.
const QString kLong = QString("x").repeated(223);

// In the rows that succeed, the new name is the first seventeen characters of the old one, an
// underscore, the title and the old extension. An empty title therefore leaves
// "00320090305190409_.mov", with the underscore kept, and a name that had no underscore gains one.
const RetitleCase kRetitles[] = {
    {"UntitledGetsATitle", false, "00320090305190409_.mov", "Shopping", "00320090305190409_Shopping.mov"},
    {"EmptyTitleGivesBackTheUntitledName", false, "00320090305190409_Shopping.mov", "", "00320090305190409_.mov"},
    {"NameWithoutSeparatorKeepsSeventeenCharacters", false, "00320090305190409.mov", "Shopping", "00320090305190409_Shopping.mov"},
    {"SideFileTravelsWithAWav", false, "00320090305190409_.wav", "Memo", "00320090305190409_Memo.wav", 0, true},
    {"SideFileTravelsWithACaf", false, "01120090305190409_Old.caf", "New", "01120090305190409_New.caf", 0, true},
    {"UnderscoreRefused", true, "00320090305190409_.mov", "a_b", "", EINVAL},
    {"DotRefused", true, "00320090305190409_.mov", "a.b", "", EINVAL},
    {"SlashRefused", true, "00320090305190409_.mov", "a/b", "", EINVAL},
    {"WorkMarkerRefused", true, "00320090305190409_.mov", "Plan #res", "", EINVAL},
    {"OverlongRefused", true, "00320090305190409_.mov", kLong, "", EINVAL},
    {"TakenNameRefused", false, "00320090305190409_.mov", "Taken", "", EEXIST},
};

// The test framework finds these by argument type and uses them in failure output; without them it
// would print the raw bytes of the struct.
void PrintTo(const RetitleCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(Retitler r, std::ostream* os) { *os << (r == Retitler::Current ? "current" : "manager"); }

class RetitleTable : public storefix::StoreTest, public ::testing::WithParamInterface<std::tuple<RetitleCase, Retitler>> {
protected:
    // SetMessageTitle is told no message and works on the current one, so a test must activate it
    // first. The manager's call takes channel and position, so ch must be set before this runs.
    void retitle(const QString& title)
    {
        if (std::get<1>(GetParam()) == Retitler::Current) SetMessageTitle(title);
        else SaveMessageTitle(ch, 1, title);
    }
    // Builds the exact box text for a refusal. Only the manager's wording names the stored file,
    // so that argument goes unused for the current message.
    QString refusal(const QString& stored, int code) const
    {
        if (std::get<1>(GetParam()) == Retitler::Current)
            return QString("Error|Unable to update message title.\r\r\rError %1\r%2").arg(code).arg(words(code));
        return QString("Error|Unable to update the message title.  \r\rFile: %1\r\rError %2\r%3").arg(stored).arg(code).arg(words(code));
    }
    int ch = 0;
};

TEST_P(RetitleTable, RenamesTheFileAndItsSideFileOrRefuses)
{
    const RetitleCase& c = std::get<0>(GetParam());
    ch = ChannelOf(c.from);
    // The content has to match the extension, since the message is really opened further down and
    // the test stops if that fails.
    const Sample kind = c.from.endsWith(".wav") ? Sample::Wav : c.from.endsWith(".caf") ? Sample::Caf : Sample::Mov;
    putSample(c.from, kind);
    // The side file shares everything before the first dot: "00320090305190409_.wav" goes with
    // "00320090305190409_.dat".
    const QString side = c.from.left(c.from.indexOf('.')) + ".dat";
    if (c.sideFile) put(side, "a description");
    // The occupied name lies in the same channel, so two messages are loaded, and the checks count
    // on the one to be retitled being number 1.
    if (c.error == EEXIST) putSample("00320090305190409_Taken.mov");
    // Loading comes after all files are written, as it fills the array from the folder. Channel
    // and number are then set before ActivateRecording, which takes the message to open from them.
    LoadRecordings();
    GlobalModule::Channel = ch;
    RecordingNumber = 1;
    ActivateRecording();
    ASSERT_TRUE(ActiveRecording);
    // The third index picks the column: 1 is the file name, 2 the title. The title is kept here
    // because a refusal must leave it as it was.
    const QString oldTitle = RecordingsArray(ch, 1, 2);

    retitle(c.title);

    // A refusal has to leave both sides alone: the file keeps its name and the array its name and
    // title. The whole list of boxes is compared, so a second box would fail as well.
    if (c.to.isEmpty()) {
        EXPECT_EQ(boxes, QStringList{refusal(c.from, c.error)});
        EXPECT_TRUE(files().contains(c.from));
        EXPECT_EQ(RecordingsArray(ch, 1, 1), c.from);
        EXPECT_EQ(RecordingsArray(ch, 1, 2), oldTitle);
        return;
    }
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
    EXPECT_TRUE(files().contains(c.to));
    EXPECT_FALSE(files().contains(c.from));
    EXPECT_EQ(RecordingsArray(ch, 1, 1), c.to);
    EXPECT_EQ(RecordingsArray(ch, 1, 2), c.title);
    // The title is also read back out of the new name, so that the array and the name on disk
    // cannot drift apart.
    EXPECT_EQ(TitleOf(c.to), c.title);
    if (c.sideFile) {
        const QString newSide = c.to.left(c.to.indexOf('.')) + ".dat";
        EXPECT_TRUE(files().contains(newSide));
        EXPECT_FALSE(files().contains(side));
        // The description is asked for by position, so it is found only if the side file carries
        // the message's new name.
        EXPECT_EQ(MessageDescription(ch, 1), "a description");
    }
    if (std::get<1>(GetParam()) == Retitler::Current) {
        EXPECT_EQ(ActiveRecordingFile.Name(), c.to) << "the current message is opened again from the store";
        EXPECT_TRUE(ActiveRecording);
    } else {
        // The open movie stays; the reference names the same file under its new name.
        EXPECT_EQ(ActiveRecordingFile.Name(), c.to);
        EXPECT_TRUE(ActiveRecordingFile.Exists());
        EXPECT_TRUE(ActiveRecording);
    }
}

// Eleven rows times two operations make 22 tests, with names such as "DotRefused_Mended_Manager".
INSTANTIATE_TEST_SUITE_P(Titles, RetitleTable,
                         ::testing::Combine(::testing::ValuesIn(kRetitles), ::testing::Values(Retitler::Current, Retitler::Manager)),
                         [](const auto& info) {
                             const RetitleCase& c = std::get<0>(info.param);
                             return std::string(c.name) + (c.mended ? "_Mended" : "") +
                                    (std::get<1>(info.param) == Retitler::Current ? "_Current" : "_Manager");
                         });

// A separate suite, so that it can be given its own parameters while sharing retitle().
class SideFileTable : public RetitleTable {};

TEST_P(SideFileTable, ASideFileThatCannotFollowTakesTheMessageBack)
{
    // A stale description already holds the new name: the old one must not be stranded.
    ch = 3;
    // The target "00320090305190409_Memo.wav" is free, so the message alone could be renamed; only
    // its side file meets an occupied name. Message and description must both end up under the old
    // name, or the pair would be split.
    putSample("00320090305190409_.wav", Sample::Wav);
    put("00320090305190409_.dat", "mine");
    put("00320090305190409_Memo.dat", "stale");
    LoadRecordings();
    GlobalModule::Channel = 3;
    RecordingNumber = 1;
    ActivateRecording();

    retitle("Memo");

    // Both operations give the recorder's wording here, without a file name, which is why
    // refusal() is not used.
    EXPECT_EQ(boxes, QStringList{QString("Error|Unable to update message title.\r\r\rError %1\r%2").arg(EEXIST).arg(words(EEXIST))});
    EXPECT_TRUE(files().contains("00320090305190409_.wav"));
    EXPECT_FALSE(files().contains("00320090305190409_Memo.wav"));
    EXPECT_EQ(RecordingsArray(3, 1, 1), "00320090305190409_.wav");
    EXPECT_EQ(MessageDescription(3, 1), "mine");
}

// The parameter type demands a row, but the test body does not read it, so one row is enough and
// the operation alone makes the names unique.
INSTANTIATE_TEST_SUITE_P(Retitlers, SideFileTable,
                         ::testing::Combine(::testing::Values(kRetitles[0]), ::testing::Values(Retitler::Current, Retitler::Manager)),
                         [](const auto& info) { return std::get<1>(info.param) == Retitler::Current ? "Current" : "Manager"; });

TEST_F(NamesTest, RetitlingTheCurrentMessageWhoseFileIsGone)
{
    putSample("00320090305190409_.mov");
    LoadRecordings();
    GlobalModule::Channel = 3;
    RecordingNumber = 1;
    ActivateRecording();
    // Removed only after activation, so there is a current message with an open movie and the
    // rename itself is what fails, with ENOENT.
    QFile::remove(path("00320090305190409_.mov"));
    SetMessageTitle("Shopping");
    EXPECT_EQ(boxes, QStringList{QString("Error|Unable to update message title.\r\r\rError %1\r%2").arg(ENOENT).arg(words(ENOENT))});
    EXPECT_FALSE(ActiveRecording) << "the movie stays closed";
    EXPECT_EQ(RecordingsArray(3, 1, 1), "00320090305190409_.mov");
}

TEST_F(NamesTest, TheRecorderRetitlesTheCurrentMessageAfterTheManagerRetitledIt)
{
    putSample("00320090305190409_.mov");
    putSample("00320090305190410_Other.mov");
    LoadRecordings();
    GlobalModule::Channel = 3;
    RecordingNumber = 1;
    ActivateRecording();

    SaveMessageTitle(3, 2, "Elsewhere");   // not the current message: its reference stays
    EXPECT_EQ(ActiveRecordingFile.Name(), "00320090305190409_.mov");
    // This must also move the reference to the current file. Otherwise the next call would look
    // for "00320090305190409_.mov", which no longer exists, and refuse.
    SaveMessageTitle(3, 1, "Shopping");
    SetMessageTitle("Groceries");

    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
    EXPECT_EQ(files(), QStringList({"00320090305190409_Groceries.mov", "00320090305190410_Elsewhere.mov"}));
    EXPECT_EQ(RecordingsArray(3, 1, 1), "00320090305190409_Groceries.mov");
    EXPECT_EQ(ActiveRecordingFile.Name(), "00320090305190409_Groceries.mov");
    EXPECT_TRUE(ActiveRecording);
}

// The current message retitled in the manager: the recorder's open movie and its player's
// go on with the new name, and a save through them never brings back the old one.
TEST_F(NamesTest, TheOpenMoviesFollowTheManagersRetitle)
{
    putSample("00320090305190409_.mov");
    LoadRecordings();
    GlobalModule::Channel = 3;
    RecordingNumber = 1;
    ActivateRecording();
    ASSERT_TRUE(ActiveRecording);
    auto& player = platform::Implicit<ZBWindow>().ZBQTPlayer;
    // The player gets a movie object of its own on the same file, so two open objects have to
    // learn the new path.
    player.SetMovie(platform::MovieFile::Open(ActiveRecordingFile.NativePath()));
    ASSERT_TRUE(player.Movie());

    SaveMessageTitle(3, 1, "Shopping");
    const QString renamed = path("00320090305190409_Shopping.mov");
    EXPECT_EQ(ActiveRecording->Path(), renamed);
    EXPECT_EQ(player.Movie()->Path(), renamed);
    // The change is made after the retitle, so the commit writes to whatever path the movie now
    // holds. A stale path would bring the old file back, and the list of files below would show
    // two.
    ASSERT_TRUE(ActiveRecording->SetTrackVolume(1, 64));
    EXPECT_TRUE(ActiveRecording->CommitChanges()) << ActiveRecording->LastError().toStdString();
    EXPECT_EQ(files(), QStringList{"00320090305190409_Shopping.mov"});
    // Opened afresh, so the volume comes from the disk and not from the object that was just
    // changed.
    EXPECT_EQ(platform::MovieFile::Open(renamed)->TrackVolume(1), 64);
    // The player belongs to the window and not to this fixture, so the movie is taken out by hand.
    player.SetMovie(nullptr);
}

TEST_F(NamesTest, WithoutACurrentMessageTheRecorderRetitleOnlySoundsLow)
{
    putSample("00320090305190409_.mov");
    LoadRecordings();
    // Loading alone makes no message current, and that is the state this test needs.
    ASSERT_TRUE(ActiveRecordingFile.IsNil());
    SetMessageTitle("Shopping");
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(files().contains("00320090305190409_.mov"));
    EXPECT_EQ(storefix::soundsPlayed("Low", 1), 1);
}

TEST_F(NamesTest, TheManagerRetitleOfAnEmptyOrMissingEntry)
{
    // Nothing is stored at this position, so there is no file to name and no code to give: the box
    // ends after the bare sentence.
    SaveMessageTitle(4, 1, "Shopping");
    EXPECT_EQ(boxes, QStringList{"Error|Unable to update message title.\r\r\r"});
    boxes.clear();
    // The entry is written by hand with no file behind it. This time the rename is tried and
    // fails, so the box carries the name and ENOENT, and the title column must stay empty.
    RecordingsArray(4, 1, 1) = "00420090305190409_.mov";
    MessagesInChannel[4] = 1;
    SaveMessageTitle(4, 1, "Shopping");
    EXPECT_EQ(boxes, QStringList{QString("Error|Unable to update the message title.  \r\rFile: 00420090305190409_.mov\r\rError %1\r%2").arg(ENOENT).arg(words(ENOENT))});
    EXPECT_EQ(RecordingsArray(4, 1, 2), "");
}

}  // namespace
