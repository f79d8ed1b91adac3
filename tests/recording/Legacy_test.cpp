// Names of the older "_msg_" scheme, converted while the folder loads.

#include "StoreFixtures.h"

#include "core/GlobalModule.h"

#include <QFile>

using namespace RecordingModule;
using storefix::Sample;
using storefix::UserText;

namespace {

// As e, d and 2 are hex digits, the second name must be split after the escape; the first is
// written the same way.
const QByteArray kNam("\xA9" "nam");
const QByteArray kEd2("\xA9" "ed2");
// The language code selects how the bytes of a title are read. Codes below 0x400 mean Mac Roman,
// so 0 does, while 0x55C4 lies above that limit and its bytes are taken as UTF-8.
constexpr quint16 kUtf8 = 0x55C4, kRoman = 0;

UserText title(const QByteArray& bytes, quint16 language = kUtf8) { return {kNam, language, bytes}; }
// The text has the form "digits|repeat", for example "3345678900|2".
UserText schedule(const QByteArray& bytes) { return {kEd2, kRoman, bytes}; }

// One old file name with its user data, and the name or the report it must lead to. `mended`
// changes nothing in the test's steps; it just adds a suffix to the test's name.
struct LegacyCase {
    const char* name;
    bool mended;
    QString file;
    std::vector<UserText> data;    // a movie with this user data; none: the sample below
    Sample sample;
    QString becomes;               // empty: left under its old name
    QString report;                // the start of the one box shown, or empty for none
};

// Boxes are recorded as heading, bar and text. This has to stand above kCases, which uses it,
// because objects in one source file are initialised in the order they are defined.
const QString k212 = "Error|Unable to update and load the recording file.\r\r\r";

// The letter before "_msg_" becomes the first three characters: a gives 001, j gives 010, r or R
// gives 00R and S gives 00S. The time stamp follows, and for a reminder the schedule without its
// bar: 20070412093015 with "3345678900|2" gives 00R2007041209301533456789002. A title of 300
// characters is cut to 222, which makes a name of 17 + 1 + 222 + 4 = 244. The byte array holding
// NULs is given its length, 8, since it would otherwise end at the first one.
const LegacyCase kCases[] = {
    {"TitleFromTheMovie", false, "a_msg_20070412093015.mov", {title("Shopping list")}, Sample::Mov, "00120070412093015_Shopping list.mov", ""},
    {"CharactersANameCannotHoldBecomeTildes", false, "a_msg_20070412093015.mov", {title("Q&A: plans/ideas?")}, Sample::Mov,
     "00120070412093015_Q&A~ plans~ideas~.mov", ""},
    {"MacRomanBelowLanguage0x400", false, "b_msg_20070412093015.mov", {title("Caf\x8E \xA5", kRoman)}, Sample::Mov,
     QString::fromUtf8("00220070412093015_Caf\u00E9 \u2022.mov"), ""},
    {"NulAndControlsStripped", true, "b_msg_20070412093016.mov", {title(QByteArray("Memo\x01\x1b\0\0", 8), kRoman)}, Sample::Mov,
     "00220070412093016_Memo.mov", ""},
    {"TabBecomesATilde", false, "b_msg_20070412093017.mov", {title("To\tdo")}, Sample::Mov, "00220070412093017_To~do.mov", ""},
    {"DotBecomesATilde", true, "a_msg_20080101120000.mov", {title("v1.2_final")}, Sample::Mov, "00120080101120000_v1~2_final.mov", ""},
    {"UnderscoreWrittenUnchanged", false, "c_msg_20070412093015.mov", {title("a_b")}, Sample::Mov, "00320070412093015_a_b.mov", ""},
    {"WorkMarkerDefused", true, "c_msg_20070412093016.mov", {title("Plan #RES")}, Sample::Mov, "00320070412093016_Plan ~RES.mov", ""},
    {"OverlongTitleCut", true, "c_msg_20070412093017.mov", {title(QByteArray(300, 'x'))}, Sample::Mov,
     "00320070412093017_" + QString(222, 'x') + ".mov", ""},
    {"ChannelTen", false, "j_msg_20070412093015.mov", {}, Sample::Mov, "01020070412093015_.mov", ""},
    {"OldWavWithoutTitle", false, "c_msg_20070412093018.wav", {}, Sample::Wav, "00320070412093018_.wav", ""},
    {"NotAMovieConvertsWithoutTitle", false, "d_msg_20070412093015.mov", {}, Sample::NotAMovie, "00420070412093015_.mov", ""},
    {"UnknownKindRefused", false, "k_msg_20070412093015.mov", {}, Sample::Mov, "", k212 + "k_msg_20070412093015.mov"},
    {"CapitalChannelLetterRefused", false, "A_msg_20070412093015.mov", {}, Sample::Mov, "", k212 + "A_msg_20070412093015.mov"},
    {"ReminderWithSchedule", false, "R_msg_20070412093015.mov", {title("Call"), schedule("3345678900|2")}, Sample::Mov,
     "00R2007041209301533456789002_Call.mov", ""},
    {"LowerCaseReminder", false, "r_msg_20070412093015.mov", {schedule("99|0")}, Sample::Mov, "00R20070412093015990_.mov", ""},
    {"ReminderWithoutSchedule", false, "r_msg_20070412093016.mov", {title("Call")}, Sample::Mov, "00R20070412093016_Call.mov", ""},
    {"ScheduleWithASlashRefused", true, "r_msg_20070412093017.mov", {schedule("../../x|0")}, Sample::Mov, "", k212 + "r_msg_20070412093017.mov"},
    {"ScheduleWithoutRepeatRefused", true, "r_msg_20070412093018.mov", {schedule("3345678900")}, Sample::Mov, "", k212 + "r_msg_20070412093018.mov"},
    {"ScheduleOfElevenDigitsRefused", true, "r_msg_20070412093019.mov", {schedule("33456789001|0")}, Sample::Mov, "",
     k212 + "r_msg_20070412093019.mov"},
    {"Sticky", false, "S_msg_20070412093015.mov", {title("Note")}, Sample::Mov, "00S20070412093015_Note.mov", ""},
};

void PrintTo(const LegacyCase& c, std::ostream* os) { *os << c.name; }

class LegacyTable : public storefix::StoreTest, public ::testing::WithParamInterface<LegacyCase> {};

TEST_P(LegacyTable, ConvertsAsTheMovieSays)
{
    const LegacyCase& c = GetParam();
    // Cases without user data use a ready-made sample, which lets NotAMovie and the wave file run
    // through the same test.
    const QByteArray bytes = c.data.empty() ? storefix::sample(c.sample) : storefix::movieWithUserData(c.data);
    put(c.file, bytes);

    LoadRecordings();
    // A reminder, converted or not, has the helper looked for: not this test's concern.
    boxes.removeIf([](const QString& b) { return b.startsWith("Service Not Found|"); });

    if (c.report.isEmpty()) {
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
    } else {
        ASSERT_EQ(boxes.size(), 1) << boxes.join("\n").toStdString();
        EXPECT_TRUE(boxes[0].startsWith(c.report)) << boxes[0].toStdString();
    }
    // A refused file must still be there under its old name, so both outcomes end with exactly one
    // file in the folder.
    const QString now = c.becomes.isEmpty() ? c.file : c.becomes;
    EXPECT_EQ(files(), QStringList{now});
    QFile f(path(now));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes) << "only the name changes";

    // Read in the same pass under its new name.
    const int ch = ChannelOf(now);
    // Numbered channels start at 1. A name for which ChannelOf gives less is not looked up in the
    // message array.
    if (!c.becomes.isEmpty() && ch >= 1) {
        EXPECT_EQ(channel(ch), QStringList{now});
        // The title in the store must match what TitleOf reads from the new name, which can be
        // shorter than the title in the movie.
        EXPECT_EQ(RecordingsArray(ch, 1, 2), TitleOf(now));
    }
    // A sticky note goes into a list of its own.
    if (now.startsWith("00S")) {
        EXPECT_EQ(stickies, QStringList{now});
    }
}

// The suffix makes the mended cases selectable with a test filter such as *_Mended.
INSTANTIATE_TEST_SUITE_P(Names, LegacyTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name) + (info.param.mended ? "_Mended" : ""); });

class LegacyTest : public storefix::StoreTest {};

TEST_F(LegacyTest, ATakenNameIsReportedAndTheOldFileStays)
{
    // The box ends with this address, so it is set to a fixed value before loading.
    GlobalModule::ProductURL = "https://zembrolt.example/";
    // This is exactly the name the old file would convert to: a gives 001, then the same time
    // stamp and the title "Shopping".
    putSample("00120070412093015_Shopping.mov");
    put("a_msg_20070412093015.mov", storefix::movieWithUserData({title("Shopping")}));
    LoadRecordings();
    EXPECT_EQ(boxes, QStringList{"simple|There was an error updating the recording a_msg_20070412093015.mov.\r\r"
                                 "Please contact Zembrolt support for assistance in updating \r"
                                 "this recording to the new quick-launch format.\r\rhttps://zembrolt.example/"});
    EXPECT_TRUE(files().contains("a_msg_20070412093015.mov"));
    // The old file stays on disk but does not enter the channel; just the file that already had
    // the name is listed.
    EXPECT_EQ(channel(1), QStringList{"00120070412093015_Shopping.mov"});
}

TEST_F(LegacyTest, TheTitleAsTheLoaderThenReadsIt)
{
    put("a_msg_20070412093015.mov", storefix::movieWithUserData({title("Shopping list")}));
    put("c_msg_20070412093015.mov", storefix::movieWithUserData({title("a_b")}));
    LoadRecordings();
    EXPECT_EQ(RecordingsArray(1, 1, 2), "Shopping list");
    // The file is called 00320070412093015_a_b.mov, yet the loader ends the title at the next
    // underscore, so "a_b" is listed as "a".
    EXPECT_EQ(RecordingsArray(3, 1, 2), "a");
    // Loading also selects a message: channel 1, with its converted file as the active one.
    EXPECT_EQ(GlobalModule::Channel, 1);
    EXPECT_EQ(ActiveRecordingFile.Name(), "00120070412093015_Shopping list.mov");
}

}  // namespace

// A converted title with a "." keeps the message's description where it was, in the movie.
TEST_F(LegacyTest, ADottedTitleKeepsItsDescriptionInTheMovie)
{
    // A dot left in the title would send the description to a side file. Here "v1.2_final" becomes
    // "v1~2_final", so the text already in the movie is still found.
    put("a_msg_20080101120000.mov",
        storefix::movieWithUserData({title("v1.2_final"), {QByteArray("\xA9" "ed1"), kRoman, "Release notes"}}));
    LoadRecordings();
    ASSERT_EQ(MessagesInChannel[1], 1);
    // Read by channel and number here, and by file name after the save, so both ways must lead to
    // the item in the movie.
    EXPECT_EQ(MessageDescription(1, 1), "Release notes");
    SaveMessageDesc(1, 1, "Changed");
    EXPECT_EQ(files(), QStringList{"00120080101120000_v1~2_final.mov"}) << "no side file";
    EXPECT_EQ(GetMessageDescription(RecordingsArray(1, 1, 1)), "Changed");
}
