// Loading the recordings folder into the store: one table of folders and what each loads.

#include "StoreFixtures.h"

#include "core/GlobalModule.h"
#include "platform/Windows.h"
#include "recorder/window/ZBWindow.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <map>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace RecordingModule;
using storefix::Sample;

namespace {

// n message files of one channel, one second apart.
QStringList bulk(int ch, int n)
{
    // The stamps rise with i, so the list is already in name order and can be compared directly
    // with what channel() returns. bulk(2, 3) gives 00220100101000000_.mov, 00220100101000001_.mov
    // and 00220100101000002_.mov.
    QStringList names;
    const QDateTime base(QDate(2010, 1, 1), QTime(0, 0, 0));
    for (int i = 0; i < n; ++i)
        names << QStringLiteral("%1%2_.mov").arg(ch, 3, 10, QLatin1Char('0')).arg(base.addSecs(i).toString("yyyyMMddHHmmss"));
    return names;
}

// One box covers the whole load: %1 is the last channel that ran over and %2 the total left out of
// all channels. With 203 files in channel 2 and 201 in channel 5 it names channel 5 and 3 + 1 = 4
// recordings.
const QString kOverflow = QStringLiteral("simple| The number of recordings in channel %1 was exceeded. %2 recordings were not loaded.  ");

// One row of the table: the files to create and the state expected after one load. The rows are
// filled by position, so a new field belongs at the end with a default, as reminders has; anywhere
// else it shifts the values of the existing rows.
struct LoadCase {
    const char* name;
    bool mended;                      // where the sound behaviour differs from the older program's
    QStringList files;                // "dir:" a folder, "link:" a symbolic link to the first file
    std::map<int, int> counts;        // channels not named hold nothing
    std::map<int, QStringList> order; // field 1 of a channel, in store order
    std::map<QString, QString> titles;  // file name -> field 2
    QStringList boxes;                // exactly these, in order
    int helperLooks = 0;              // calls that looked for the reminder helper (message 94 here)
    QStringList stickies;
    QStringList trashed;
    QStringList kept;                 // still in the folder afterwards (besides what loaded)
    QStringList reminders = {};       // the queue's entries, in the folder's order
};

// Only the title and the separator, because boxes are compared by how they begin; the explanation
// is left open.
const QString k94 = QStringLiteral("Service Not Found|");

// A channel holds at most 200 messages, which the rows check at, above and across the limit. A
// reminder's name is 00R, a 14-digit stamp, a 10-digit number and one more digit, then the title:
// 00R2010010100000011112233440_Call.mov is queued as 1111223344, 0, the file name and Call. In
// names of the old form the first letter gives the channel, so c_msg_20070412093015.wav becomes
// 00320070412093015_.wav.
const LoadCase kCases[] = {
    {"EmptyFolder", false, {}, {}, {}, {}, {}, 0, {}, {}, {}},
    {"ChannelOneEmptyOthersNot", false,
     {"00220100101000000_.mov", "00320100101000001_Plans.mov"}, {{2, 1}, {3, 1}}, {}, {{"00320100101000001_Plans.mov", "Plans"}}, {}, 0, {}, {}, {}},
    {"ExactlyTwoHundred", false, bulk(4, 200), {{4, 200}}, {}, {}, {}, 0, {}, {}, {}},
    {"TwoHundredAndFive", false, bulk(4, 205), {{4, 200}}, {{4, bulk(4, 200)}}, {}, {kOverflow.arg(4).arg(5)}, 0, {}, {}, bulk(4, 205).mid(200)},
    {"TwoChannelsOverTheLimit", false, bulk(2, 203) + bulk(5, 201), {{2, 200}, {5, 200}}, {}, {}, {kOverflow.arg(5).arg(4)}, 0, {}, {}, {}},
    {"LeftoverWorkFilesGoToTheTrash", true,
     {"00120100101000000_Talk#res.mov", "x#res.tmp", "00120100101000001_.mov", "dir:#res"}, {{1, 1}}, {{1, {"00120100101000001_.mov"}}}, {}, {}, 0, {},
     {"00120100101000000_Talk#res.mov", "x#res.tmp"}, {"#res"}},
    {"ExtensionsInAnyCase", false,
     {"00120100101000000_A.MOV", "00120100101000001_B.Wav", "00120100101000002_C.cAf", "00120100101000003_D.mp3", "00120100101000004_E.dat"},
     {{1, 3}}, {{1, {"00120100101000000_A.MOV", "00120100101000001_B.Wav", "00120100101000002_C.cAf"}}}, {{"00120100101000001_B.Wav", "B"}}, {}, 0, {}, {},
     {"00120100101000003_D.mp3", "00120100101000004_E.dat"}},
    {"ThreeRemindersStartTheHelperOnce", true,
     {"00R2010010100000011112233440_Call.mov", "00R2010010100000111112233440_.wav", "00r2010010100000211112233441_x.caf"}, {}, {}, {},
     {k94}, 1, {}, {}, {},
     // The helper takes only "00R" in capitals: the last is no reminder it would play.
     {"1111223344|0|00R2010010100000011112233440_Call.mov|Call", "1111223344|0|00R2010010100000111112233440_.wav|"}},
    {"ChannelsOutOfRangePassedOver", false,
     {"01220100101000000_.mov", "00020100101000000_.mov", "00S20100101000000_.dat", "abc20100101000000_.mov"}, {}, {}, {}, {}, 0, {}, {}, {}},
    {"ImportChannelAndItsSideFile", false,
     {"01120100101000000_Memo 1.caf", "01120100101000000_Memo 1.dat"}, {{11, 1}}, {}, {{"01120100101000000_Memo 1.caf", "Memo 1"}}, {}, 0, {}, {}, {}},
    {"StickiesHandedOn", false,
     {"00S20100101000000_.mov", "00s20100101000001_Note.WAV", "00120100101000000_.mov"}, {{1, 1}}, {}, {}, {}, 0,
     {"00S20100101000000_.mov", "00s20100101000001_Note.WAV"}, {}, {}},
    // The note of a sticky that has no recording yet: a sticky, never a message.
    {"StickyNotesHandedOnAndNoMessage", true,
     {"00S20100101000002_Shopping.note", "00120100101000000_.mov", "00S20100101000003_.NOTE"}, {{1, 1}}, {}, {}, {}, 0,
     {"00S20100101000002_Shopping.note", "00S20100101000003_.NOTE"}, {}, {}},
    // Only "00S", the stamp and a title make a note's name: other names that end so, even with
    // an "S" among their first letters, are no stickies and are left as they are.
    {"OnlyNotesNamedSoAreStickies", false,
     {"00S20100101000004_A.note", "Sam.note", "1S5.note", "0S0_x.note", "S0020100101000005_B.note"}, {}, {}, {}, {}, 0,
     {"00S20100101000004_A.note"}, {}, {"Sam.note", "1S5.note", "0S0_x.note", "S0020100101000005_B.note"}},
    {"OnlyRegularFiles", false,
     {"00120100101000005_.mov", "dir:00120100101000000_Folder.mov", "link:00120100101000001_Link.mov"}, {{1, 1}}, {{1, {"00120100101000005_.mov"}}}, {}, {}, 0, {}, {}, {}},
    {"TitlesAsTheNameGivesThem", false,
     {"00120100101000000_a.b.mov", "00120100101000001_a_b.mov", "00120100101000002.mov"}, {{1, 3}}, {},
     {{"00120100101000000_a.b.mov", "a.b"}, {"00120100101000001_a_b.mov", "a"}, {"00120100101000002.mov", ""}}, {}, 0, {}, {}, {}},
    {"NameOrderWithoutRegardToCase", false,
     {"00120100101000002_b.mov", "00120100101000001_B.mov", "00120100101000000_c.mov", "00120100101000001_a.mov"}, {{1, 4}},
     {{1, {"00120100101000000_c.mov", "00120100101000001_a.mov", "00120100101000001_B.mov", "00120100101000002_b.mov"}}}, {}, {}, 0, {}, {}, {}},
    {"OldNamesConvertedInTheSamePass", false,
     {"c_msg_20070412093015.wav", "a_msg_20070412093016.mov"}, {{1, 1}, {3, 1}},
     {{1, {"00120070412093016_.mov"}}, {3, {"00320070412093015_.wav"}}}, {}, {}, 0, {}, {}, {}},
    {"HiddenAndForeignFiles", false, {".DS_Store", "notes.txt", "00120100101000000_.mov"}, {{1, 1}}, {}, {}, {}, 0, {}, {}, {".DS_Store", "notes.txt"}},
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LoadCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadTable : public storefix::StoreTest, public ::testing::WithParamInterface<LoadCase> {};

// Builds the row's folder, loads it once, then compares the store, the boxes, the queue, the
// current message and the folder itself with the row.
TEST_P(LoadTable, LoadsAsTheFolderSays)
{
    const LoadCase& c = GetParam();
    QString firstFile;
    for (const QString& f : c.files) {
        if (f.startsWith("dir:")) {
            QDir().mkpath(path(f.mid(4)));
        } else if (f.startsWith("link:")) {
            // The link points to the first plain file, so a row has to list that file ahead of its
            // link.
            ASSERT_EQ(::symlink(QFile::encodeName(path(firstFile)).constData(), QFile::encodeName(path(f.mid(5))).constData()), 0);
        } else {
            // The content follows the extension for wav and caf; other names, .dat, .note and .txt
            // among them, get the bytes of a movie.
            putSample(f, f.endsWith("wav", Qt::CaseInsensitive) ? Sample::Wav
                         : f.endsWith("caf", Qt::CaseInsensitive) ? Sample::Caf
                                                                  : Sample::Mov);
            if (firstFile.isEmpty()) firstFile = f;
        }
    }
    // A channel other than 1, so that the check for channel 1 further down shows the load set it
    // and did not just find it there.
    GlobalModule::Channel = 7;

    LoadRecordings();

    // Entries 0 and 201 lie just outside the usable 1 to 200 and field 0 is unused, so a write
    // that is off by one shows up as text where none may be.
    for (int ch = 0; ch <= 11; ++ch) {
        const auto it = c.counts.find(ch);
        const int want = it == c.counts.end() ? 0 : it->second;
        // The loops below rely on this count, so a wrong one ends the test here instead of causing
        // a failure for entry after entry.
        ASSERT_EQ(MessagesInChannel[ch], want) << "channel " << ch;
        // Occupied entries have a name; fields 3 to 5 are never filled by the loader; the rest is empty.
        for (int m = 0; m <= 201; ++m)
            for (int field = 0; field <= 5; ++field) {
                const bool filled = m >= 1 && m <= want && (field == 1 || field == 2);
                if (!filled) {
                    EXPECT_TRUE(RecordingsArray(ch, m, field).isEmpty()) << ch << "/" << m << "/" << field;
                } else if (field == 1) {
                    EXPECT_FALSE(RecordingsArray(ch, m, field).isEmpty());
                }
            }
    }
    for (const auto& [ch, names] : c.order) EXPECT_EQ(channel(ch), names) << "channel " << ch;
    // Titles are looked up by file name in whichever channel holds the file; found makes a file
    // that was not loaded a failure, where the title check alone would be skipped without a word.
    for (const auto& [file, title] : c.titles) {
        bool found = false;
        for (int ch = 1; ch <= 11; ++ch)
            for (int m = 1; m <= MessagesInChannel[ch]; ++m)
                if (RecordingsArray(ch, m, 1) == file) {
                    found = true;
                    EXPECT_EQ(RecordingsArray(ch, m, 2), title) << file.toStdString();
                }
        EXPECT_TRUE(found) << file.toStdString();
    }

    // Copied before CurrentMovie() is called below, so only boxes from the load itself are
    // compared.
    QStringList shown = boxes;
    int looks = 0;
    for (const QString& b : shown) looks += b.startsWith(k94);
    EXPECT_EQ(looks, c.helperLooks);
    // The sizes have to agree before the loop, which uses the same index for both lists.
    ASSERT_EQ(shown.size(), c.boxes.size()) << shown.join("\n").toStdString();
    for (int i = 0; i < shown.size(); ++i) EXPECT_TRUE(shown[i].startsWith(c.boxes[i])) << shown[i].toStdString();
    EXPECT_EQ(stickies, c.stickies);
    EXPECT_EQ(RemindersArray, c.reminders);

    EXPECT_EQ(GlobalModule::Channel, 1);
    // The load makes the first message of channel 1 current. If that channel is empty there is no
    // current message, even when other channels hold some.
    if (MessagesInChannel[1] > 0) {
        EXPECT_EQ(RecordingNumber, 1);
        EXPECT_EQ(ActiveRecordingFile.Name(), RecordingsArray(1, 1, 1));
        // This has to be checked before CurrentMovie(), since that call opens the movie.
        EXPECT_FALSE(ActiveRecording) << "the load opens no message file";
        EXPECT_TRUE(CurrentMovie()) << "the first need of the movie opens it";
    } else {
        EXPECT_EQ(RecordingNumber, 0);
        EXPECT_TRUE(ActiveRecordingFile.IsNil());
    }

    const QStringList left = files();
    for (const QString& t : c.trashed) {
        // A file counts as trashed only when it is in the Trash and also gone from the folder; a
        // copy would fail the second check.
        EXPECT_TRUE(trashed().contains(t)) << "not in the Trash: " << t.toStdString();
        EXPECT_FALSE(left.contains(t)) << "still in the folder: " << t.toStdString();
    }
    // A row that expects nothing in the Trash also proves that the clean-up took no file it should
    // have left.
    if (c.trashed.isEmpty()) {
        EXPECT_TRUE(trashed().isEmpty());
    }
    for (const QString& k : c.kept) EXPECT_TRUE(left.contains(k)) << "gone: " << k.toStdString();
    // Each message in the store must still have its file under the stored name, which also covers
    // files renamed during the load.
    for (int ch = 1; ch <= 11; ++ch)
        for (const QString& n : channel(ch)) EXPECT_TRUE(left.contains(n)) << n.toStdString();
}

// Rows marked as mended carry that in the test's name, so a filter on _Mended can run or leave out
// just these.
INSTANTIATE_TEST_SUITE_P(Folders, LoadTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name) + (info.param.mended ? "_Mended" : ""); });

// TEST_F joins the fixture's name to the test's name to make a class name, which a qualified name
// does not allow; hence this plain name in the local namespace.
class StoreTest : public storefix::StoreTest {};

TEST_F(StoreTest, AFolderThatCannotBeReadIsMessage70AndSetsNothing)
{
    const struct {
        const char* what;
        bool asFile;
    } cases[] = {{"missing", false}, {"a file in its place", true}};
    for (const auto& c : cases) {
        // Both rows run in one test and share the fixture, so the first row's box would otherwise
        // be counted in the second.
        boxes.clear();
        const QString p = folderPath();
        QDir(p).removeRecursively();
        if (c.asFile) {
            QFile f(p);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // Values the load would replace if it succeeded, as it makes channel 1 current; finding
        // them unchanged shows the failed load stopped before that.
        GlobalModule::Channel = 4;
        RecordingNumber = 3;
        LoadRecordings();
        ASSERT_EQ(boxes.size(), 1) << c.what;
        // The compared text stops just before the error itself, so the test does not depend on
        // which error the system reports.
        EXPECT_TRUE(boxes[0].startsWith("Error|Error loading message.\r\r\rZembrolt Recordings in channel 0  Error ")) << boxes[0].toStdString();
        EXPECT_EQ(GlobalModule::Channel, 4) << c.what;
        EXPECT_EQ(RecordingNumber, 3) << c.what;
        EXPECT_FALSE(LoadingNow);
        QFile::remove(p);
    }
}

// Names starting 002 sort before 00R and 00S, so the three messages are stored and the reminder is
// reached before the sticky throws. What was stored stays, and the one box names the sticky's
// file.
TEST_F(StoreTest, AFailureMidwayKeepsWhatWasStoredAndNamesTheItem)
{
    for (const QString& n : bulk(2, 3)) putSample(n);
    putSample("00S20100101000000_.mov");
    putSample("00R2010010100000011112233440_.mov");
    // Replaces the fixture's own version for this test only; TearDown puts the saved operations
    // back.
    Calls().MakeSticky = [](const platform::FolderItem&) { throw platform::NilObjectException(); };
    GlobalModule::Channel = 5;
    LoadRecordings();
    EXPECT_EQ(MessagesInChannel[2], 3);
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n").toStdString();
    // The reminder helper is not looked for after a failure, and the current message is not set.
    EXPECT_EQ(boxes[0], "Error|Error loading message.\r\r\r00S20100101000000_.mov in channel 0  Error Non-existent Object error");
    EXPECT_EQ(GlobalModule::Channel, 5);
    EXPECT_FALSE(LoadingNow);
}

TEST_F(StoreTest, TheLoaderOpensNoFile)
{
    // Channel 1 stays empty, so nothing is made current; the stickies are stood in for.
    for (const QString& n : bulk(2, 50) + bulk(11, 20)) putSample(n);
    putSample("00S20100101000000_.mov");
    putSample("00220100101000099_x.dat");
    // Non-blocking, so that the read loop below ends once the queue is empty; a blocking read
    // would wait there for ever.
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The watch starts only after the samples are written, so the test's own work on them is not
    // counted.
    ASSERT_GE(inotify_add_watch(fd, QFile::encodeName(folderPath()).constData(), IN_OPEN | IN_ACCESS), 0);
    LoadRecordings();
    // The import channel has its own way of loading, so it is run under the same watch.
    ReLoadiPhoneChannel();
    ASSERT_EQ(MessagesInChannel[2], 50);
    QStringList opened;
    // The buffer is read as event structures, so it needs their alignment.
    alignas(inotify_event) char buf[65536];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        for (char* p = buf; p < buf + n;) {
            auto* e = reinterpret_cast<inotify_event*>(p);
            // Listing the folder raises events too, but these carry no name or are marked as a
            // directory; only events on files inside it count.
            if (e->len > 0 && !(e->mask & IN_ISDIR)) opened << QString::fromLocal8Bit(e->name);
            // Events vary in length: a fixed header, then len bytes of name with padding. Stepping
            // by the header's size alone would land inside a name.
            p += sizeof(inotify_event) + e->len;
        }
    ::close(fd);
    EXPECT_TRUE(opened.isEmpty()) << opened.join(", ").toStdString();
}

// The first load hands over one sticky, which the fixture then counts as open. The second load
// must hand over only the new one, so the list grows to two and not to three.
TEST_F(StoreTest, AReloadKeepsOpenStickiesSingleTakesTheQueueFromTheFolderAndMakesChannelOneCurrent)
{
    putSample("00S20100101000000_.mov");
    putSample("00R2010010100000233456789014_Weekly.mov");
    putSample("00120100101000000_One.mov");
    putSample("00320100101000000_Three.mov");
    LoadRecordings();
    ASSERT_EQ(stickies, QStringList{"00S20100101000000_.mov"});
    putSample("00S20100101000001_.mov");
    GlobalModule::Channel = 3;
    RecordingNumber = 1;
    // This entry has no file behind it. Were the reload to add to the queue instead of rebuilding
    // it, the entry would survive and the weekly reminder would be listed twice.
    RemindersArray << ReminderEntry("3345678900", "0", "00R2010010100000033456789000_Three.mov", "Three");
    // A detail put in by hand, to show that the reload empties the old entries and does not just
    // write the names over them.
    RecordingsArray(3, 1, 4) = "12";

    ReLoadRecordings();

    EXPECT_EQ(stickies, QStringList({"00S20100101000000_.mov", "00S20100101000001_.mov"}));
    // An entry whose file is gone goes with it; the folder's reminder stays listed once.
    EXPECT_EQ(RemindersArray, QStringList{"3345678901|4|00R2010010100000233456789014_Weekly.mov|Weekly"});
    EXPECT_EQ(GlobalModule::Channel, 1);
    EXPECT_EQ(RecordingNumber, 1);
    EXPECT_EQ(ActiveRecordingFile.Name(), "00120100101000000_One.mov");
    // The last dimension holds the fields and must still run to 5 after the reload, or reading the
    // later fields would go out of range.
    EXPECT_EQ(RecordingsArray.Ubound(3), 5);
    EXPECT_TRUE(RecordingsArray(3, 1, 4).isEmpty());
}

TEST_F(StoreTest, RebuildingTheImportChannel)
{
    putSample("00120100101000000_.mov");
    putSample("00320100101000000_.mov");
    putSample("01120100101000000_Old.caf", Sample::Caf);
    LoadRecordings();
    auto& recorder = platform::Implicit<ZBWindow>();
    recorder.show();
    // Removed after the load, so the store still lists a file that is gone until the channel is
    // rebuilt.
    QFile::remove(path("01120100101000000_Old.caf"));
    for (const char* n : {"01120110101000000_New 1.caf", "01120110101000001_New 2.caf"}) putSample(n, Sample::Caf);
    // Nothing but channel 11 is touched: no clean-up, conversion or stickies here.
    for (const char* n : {"01120110101000002_x#res.caf", "a_msg_20070412093015.mov", "00S20100101000000_.mov"}) putSample(n);

    // The same rebuild seen from another channel and from channel 11 itself. From channel 3 the
    // current message stays; from channel 11 its first message is current afterwards.
    const struct {
        int current;
        int numberAfter;
        QString activeAfter;
    } cases[] = {
        {3, 1, "00320100101000000_.mov"},
        {11, 1, "01120110101000000_New 1.caf"},
    };
    for (const auto& c : cases) {
        GlobalModule::Channel = c.current;
        RecordingNumber = 1;
        ActivateRecording();
        // A marker that any redraw writes over. It is set after ActivateRecording(), so that
        // whatever that call draws cannot remove it.
        recorder.MessageCanvas.CachedText = "unchanged";
        ReLoadiPhoneChannel();
        // The x#res name is listed as a message here, while a full load moves such leftovers to
        // the Trash.
        EXPECT_EQ(channel(11), QStringList({"01120110101000000_New 1.caf", "01120110101000001_New 2.caf", "01120110101000002_x#res.caf"}));
        EXPECT_EQ(GlobalModule::Channel, c.current);
        EXPECT_EQ(RecordingNumber, c.numberAfter);
        EXPECT_EQ(ActiveRecordingFile.Name(), c.activeAfter);
        EXPECT_EQ(recorder.MessageCanvas.CachedText == "unchanged", c.current != 11) << "the displays are redrawn only for channel 11";
    }
    EXPECT_TRUE(files().contains("a_msg_20070412093015.mov"));
    EXPECT_TRUE(files().contains("01120110101000002_x#res.caf"));
    EXPECT_TRUE(stickies.isEmpty());
    EXPECT_EQ(MessagesInChannel[1], 1);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
}

TEST_F(StoreTest, AnOverfullImportStopsAtTheLimitAndSaysSo)
{
    // Three more than the 200 a channel holds, so the report has something to tell. The box gives
    // no number, unlike the one a full load shows.
    for (const QString& n : bulk(11, 203)) putSample(n);
    GlobalModule::Channel = 11;
    RecordingNumber = 0;
    ReLoadiPhoneChannel();
    EXPECT_EQ(MessagesInChannel[11], 200);
    EXPECT_EQ(boxes, QStringList{"simple|One or more imported recordings could not be loaded into the Zembrolt iP channel because "
                                 "the channel limit was exceeded."});
    EXPECT_EQ(RecordingNumber, 0) << "the current message is left alone after the report";
}

TEST_F(StoreTest, ResettingTheNumberMovesOnOrBackToOne)
{
    auto& w = platform::Implicit<ZBWindow>();
    w.show();
    // From 1 of 3 it moves to 2, from 3 of 3 back to 1, and an empty channel gives 1 as well. The
    // play button's picture depends only on whether the mouse is over it: 2 if so, 1 if not.
    const struct {
        int count, number;
        bool mouseOver;
        int after, playState;
    } cases[] = {
        {3, 1, false, 2, 1},
        {3, 3, true, 1, 2},
        {0, 0, false, 1, 1},
        {1, 1, false, 1, 1},
    };
    for (const auto& c : cases) {
        GlobalModule::Channel = 2;
        // The count is set by hand with no files behind it, so these rows test the arithmetic
        // alone.
        MessagesInChannel[2] = c.count;
        RecordingNumber = c.number;
        GlobalModule::MouseEnter = c.mouseOver;
        // Both pictures start in state 0, which no row expects, so the checks below can pass only
        // if the reset drew them anew.
        w.Blit(w.IndicatorLight, 7, 0);
        w.Blit(w.PlayButton, 1, 0);
        ResetRecordingNumber();
        EXPECT_EQ(RecordingNumber, c.after) << c.count << "/" << c.number;
        EXPECT_TRUE(w.IndicatorLight.CachedImage == w.Images(7, 1));
        EXPECT_TRUE(w.PlayButton.CachedImage == w.Images(1, c.playState));
    }
}

TEST_F(StoreTest, RemovingAMessageClosesTheGapAndEmptiesTheFreedEntry)
{
    for (const QString& n : bulk(2, 4)) putSample(n);
    LoadRecordings();
    // Gives the messages the distinct values 10, 20, 30 and 40. After message 2 is removed, entry
    // 2 must hold 30; if only the names moved it would still hold 20.
    for (int m = 1; m <= 4; ++m) RecordingsArray(2, m, 4) = QString::number(m * 10);
    RemoveFromStore(2, 2);
    EXPECT_EQ(channel(2), QStringList({bulk(2, 4)[0], bulk(2, 4)[2], bulk(2, 4)[3]}));
    EXPECT_EQ(RecordingsArray(2, 2, 4), "30") << "every field moves with its message";
    for (int field = 0; field <= 5; ++field) EXPECT_TRUE(RecordingsArray(2, 4, field).isEmpty());
    // Three messages are left, so number 4 is past the end and must be refused, even though the
    // array has room for it.
    EXPECT_THROW(RemoveFromStore(2, 4), platform::OutOfBoundsException);
}

// Duration and description are not part of the load: the first call that asks for them reads the
// file, and field 4 stays empty until then.
TEST_F(StoreTest, DetailsAreReadOnFirstNeedAndFollowTheFile)
{
    putSample("00220100101000000_.mov");
    putSample("00220100101000001_Voice.wav", Sample::Wav);
    put("00220100101000001_Voice.dat", "Bring the keys");
    putSample("00220100101000002_Gone.mov");
    LoadRecordings();
    // Deleted after the load, so the message is in the store but its file cannot be read when the
    // details are asked for.
    QFile::remove(path("00220100101000002_Gone.mov"));
    EXPECT_TRUE(RecordingsArray(2, 1, 4).isEmpty()) << "the loader fills no details";
    EXPECT_EQ(MessageDuration(2, 1), "1") << "half a second rounds to one";
    EXPECT_EQ(MessageDescription(2, 1), "");
    EXPECT_EQ(MessageDescription(2, 2), "Bring the keys");
    EXPECT_EQ(MessageDuration(2, 3), "0");
    // The answer \"0\" is not kept in field 4, so a later call does not take it for a duration
    // that was read.
    EXPECT_TRUE(RecordingsArray(2, 3, 4).isEmpty()) << "a file that cannot be read is tried again later";
    // The description has been read once by now; the next call must give the replaced text and not
    // the one first read.
    StoreDescription(2, 2, "Bring the car keys");
    EXPECT_EQ(MessageDescription(2, 2), "Bring the car keys");
}

// A saved description is what the store holds from then on, in the movie or beside it.
TEST_F(StoreTest, ASavedDescriptionBecomesTheStoresDescription)
{
    putSample("00220100101000000_.mov");
    putSample("00220100101000001_Voice.wav", Sample::Wav);
    LoadRecordings();
    for (int m : {1, 2}) {
        SCOPED_TRACE(m);
        EXPECT_EQ(MessageDescription(2, m), "");   // details read once, before the save
        SaveMessageDesc(2, m, "Bring the keys");
        // The same text has to come back in three ways: from field 3, by channel and number, and
        // by file name.
        EXPECT_EQ(RecordingsArray(2, m, 3), "Bring the keys");
        EXPECT_EQ(MessageDescription(2, m), "Bring the keys");
        EXPECT_EQ(GetMessageDescription(RecordingsArray(2, m, 1)), "Bring the keys");
    }
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
}

// Whatever runs while the loader yields finds the store busy and answers with the Low sound.
struct BusyCase {
    // The name labels the test and run is the operation called in the middle of a load.
    const char* name;
    std::function<void()> run;
};

// The operations take message 1 of channel 2 or the current file, both of which the test provides,
// so a refusal cannot be put down to a missing target.
const BusyCase kBusy[] = {
    {"LoadRecordings", [] { LoadRecordings(); }},
    {"ReLoadRecordings", [] { ReLoadRecordings(); }},
    {"ReLoadiPhoneChannel", [] { ReLoadiPhoneChannel(); }},
    {"ActivateRecording", [] { RecordingNumber = 0; ActivateRecording(); }},
    {"SetMessageTitle", [] { SetMessageTitle("New"); }},
    {"SaveMessageTitle", [] { SaveMessageTitle(2, 1, "New"); }},
    {"SendToReminder", [] { SendToReminder(); }},
    {"PlayMessage", [] { GlobalModule::Channel = 2; PlayMessage(); }},
    {"SaveMessageDesc", [] { SaveMessageDesc(2, 1, "New"); }},
    {"RemoveFromStore", [] { RemoveFromStore(2, 1); }},
};

void PrintTo(const BusyCase& c, std::ostream* os) { *os << c.name; }

class BusyTable : public storefix::StoreTest, public ::testing::WithParamInterface<BusyCase> {};

TEST_P(BusyTable, RefusedWhileTheFolderLoads)
{
    for (const QString& n : bulk(2, 30)) putSample(n);
    // Set by hand because no load has finished yet; operations on the current file need one to
    // work on.
    ActiveRecordingFile = RecordingsFolder.Child(bulk(2, 30)[0]);
    bool ranDuringLoad = false;
    // A zero timer fires as soon as events are handled. Nothing in the test handles them before
    // the load, so the operation runs at the point where the loader yields. LoadingNow is noted
    // first, as the operation might change it.
    QTimer::singleShot(0, [&] {
        ranDuringLoad = LoadingNow;
        GetParam().run();
    });
    LoadRecordings();
    // Without this the other checks would also pass when the operation did not run at all.
    ASSERT_TRUE(ranDuringLoad) << "the loader did not yield to the event loop";
    // Each check below rules out a trace that one of the operations would leave: a message removed
    // or loaded twice, a file renamed, a reminder dialog, a saved description or a movie loaded
    // for playing.
    EXPECT_EQ(MessagesInChannel[2], 30);
    EXPECT_EQ(channel(2), bulk(2, 30));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
    EXPECT_EQ(reminderDialogs, 0);
    EXPECT_EQ(files(), bulk(2, 30));
    EXPECT_EQ(GetMessageDescription(bulk(2, 30)[0]), "");
    EXPECT_FALSE(platform::Implicit<ZBWindow>().ZBQTPlayer.Movie()) << "a message was loaded for playing";
    // The sound is played on its own thread, so the count is waited for rather than read at once.
    EXPECT_GE(storefix::soundsPlayed("Low", 1), 1);
}

INSTANTIATE_TEST_SUITE_P(Operations, BusyTable, ::testing::ValuesIn(kBusy), storefix::caseName<BusyCase>);

}  // namespace
