/*
 * Saves, replaces, empties and reads message descriptions, and checks the two places one can live:
 * a user data item inside the movie, or a .dat file beside the message. Saving addresses a message
 * by channel and number while reading takes a file name, so the tests put a file into the folder
 * and an entry into the store before they save. Errors are seen through `shown`, which the
 * fixture's presenter fills, and through file bytes compared before and after. The full-disk and
 * read-only tests run in a mount child, with a small volume mounted over the recordings folder.
 */
#include "EngineFixture.h"

#include "platform/MovieFile.h"

#include <QFile>
#include <QProcess>

#include <sys/mount.h>

using namespace enginefix;

namespace {

// The literal is in two pieces because a hex escape takes in all hex digits that follow it, and e,
// d and 1 are hex digits.
const QByteArray ED1("\xA9" "ed1");

// Decodes a file's sound to bare signed 16-bit little-endian samples. Two results can then be
// compared for the audio alone, although the movie around it has been rewritten.
QByteArray pcm(const QString& path)
{
    QString out;
    QProcess p;
    p.start("ffmpeg", {"-v", "error", "-i", path, "-f", "s16le", "-"});
    // QProcess goes on reading the output into its own buffer while it waits, so ffmpeg does not
    // stall on a full pipe. The wait ends after 30 seconds at the latest.
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

// One message file and the place its description must land in. `sideFile` is a name inside the
// recordings folder, not a path.
struct StorageCase {
    const char* name;
    const char* file;        // the message's file name
    const char* sideFile;    // nullptr: the movie holds it
};
// GoogleTest finds this by argument lookup and prints the case name instead of the struct's raw
// bytes.
void PrintTo(const StorageCase& c, std::ostream* os) { *os << c.name; }

class Descriptions : public Engine, public ::testing::WithParamInterface<StorageCase> {};

TEST_P(Descriptions, SaveReadAndEmptyAgain)
{
    const StorageCase& c = GetParam();
    const QString path = addMessage(1, c.file);
    // Taken before the first save, so that the check at the end spans the four saved texts and the
    // emptying.
    const QByteArray samples = pcm(path);
    // The lengths go up and down again, so a save has to handle a description both longer and
    // shorter than the one it replaces. The third text has 10 characters but 18 bytes in UTF-8, so
    // a length counted in characters would cut it short.
    const QString texts[] = {"Buy milk", QString(3000, QChar('x')), QString::fromUtf8("Grüße — 東京"), "short"};
    for (const QString& text : texts) {
        RecordingModule::SaveMessageDesc(1, 1, text);
        EXPECT_EQ(RecordingModule::GetMessageDescription(c.file), text);
        if (c.sideFile) {
            QFile side(folder + "/" + c.sideFile);
            ASSERT_TRUE(side.open(QIODevice::ReadOnly)) << c.sideFile;
            // The side file holds the bare UTF-8 bytes, with no mark, length or terminator around
            // them.
            EXPECT_EQ(side.readAll(), text.toUtf8());
        } else {
            EXPECT_EQ(platform::MovieFile::Open(path)->GetUserDataText(ED1, 1), text);
        }
    }
    // An empty text has a different result in each place: a side file is deleted, while the item
    // in a movie stays and becomes empty.
    RecordingModule::SaveMessageDesc(1, 1, QString());
    EXPECT_EQ(RecordingModule::GetMessageDescription(c.file), QString());
    if (c.sideFile) {
        EXPECT_FALSE(QFile::exists(folder + "/" + c.sideFile));
        // Emptying again, with no side file, creates none.
        RecordingModule::SaveMessageDesc(1, 1, QString());
        EXPECT_FALSE(QFile::exists(folder + "/" + c.sideFile));
    } else {
        // A count of 1 after four texts and an emptying also shows that a save replaces item 1
        // instead of adding another.
        auto m = platform::MovieFile::Open(path);
        EXPECT_EQ(m->UserDataCount(ED1), 1) << "an emptied description stays as an empty item";
        EXPECT_EQ(pcm(path), samples);
    }
    EXPECT_TRUE(shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Storage, Descriptions,
    ::testing::Values(StorageCase{"Movie", "00120090305190409_Shopping.mov", nullptr},
                      StorageCase{"MovieInCapitals", "00120090305190410_Loud.MOV", nullptr},
                      StorageCase{"Wave", "00320090305190409_Shopping.wav", "00320090305190409_Shopping.dat"},
                      StorageCase{"Caf", "00320090305190411_Notes.caf", "00320090305190411_Notes.dat"},
                      StorageCase{"DotInTheTitle", "00320090305190409_a.b.mov", "00320090305190409_a.dat"}),
    [](const auto& info) { return std::string(info.param.name); });

// One way for a save to fail. `arrange` prepares the folder and the store, a null `desc` stands
// for a text of 70000 characters, and `extra` is the wording expected in front of the file name.
struct FailureCase {
    const char* name;
    std::function<void(Engine&, const QString& folder)> arrange;
    const char* desc;
    const char* extra;   // nullptr: nothing is shown
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// The using declaration makes the protected addMessage public, because the arrange functions are
// lambdas outside the class.
class DescriptionFailures : public Engine, public ::testing::WithParamInterface<FailureCase> {
public:
    using Engine::addMessage;
};

TEST_P(DescriptionFailures, AreReportedAndLeaveTheFileAsItWas)
{
    const FailureCase& c = GetParam();
    c.arrange(*this, folder);
    const QString name = RecordingModule::RecordingsArray(1, 1, 1);
    // A file that cannot be opened counts as empty here and again at the end, so the comparison
    // also holds for MissingMovie, where there is no file to read.
    const QByteArray before = name.isEmpty() ? QByteArray() : [&] {
        QFile f(folder + "/" + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // The length field of a QuickTime user data text has 16 bits and so ends at 65535; 70000
    // one-byte characters do not fit.
    RecordingModule::SaveMessageDesc(1, 1, c.desc ? QString::fromUtf8(c.desc) : QString(70000, QChar('L')));
    if (!c.extra) {
        EXPECT_TRUE(shown.empty());
    } else {
        ASSERT_EQ(shown.size(), 1u);
        // The box text is message 108, three carriage returns and then the extra text. Just the
        // first line of the extra is compared below, for example "File:
        // 00120090305190409_Gone.mov".
        EXPECT_TRUE(shown[0].explanation.startsWith("Unable to save message description."));
        // The movie's own reason follows on a line of its own.
        EXPECT_EQ(extraOf(shown[0]).section(QLatin1Char('\r'), 0, 0), QString::fromUtf8(c.extra) + name);
    }
    if (!name.isEmpty()) {
        QFile f(folder + "/" + name);
        EXPECT_EQ(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), before);
    }
}

// EmptyStoreEntry arranges nothing, so message 1 has an empty name in the store and the save
// passes without a box. The next two cases write the count and the name by hand, since addMessage
// would make a real movie.
INSTANTIATE_TEST_SUITE_P(
    Cases, DescriptionFailures,
    ::testing::Values(
        FailureCase{"EmptyStoreEntry", [](Engine&, const QString&) {}, "x", nullptr},
        FailureCase{"MissingMovie",
                    [](Engine&, const QString&) {
                        RecordingModule::MessagesInChannel[1] = 1;
                        RecordingModule::RecordingsArray(1, 1, 1) = "00120090305190409_Gone.mov";
                    },
                    "x", "File: "},
        FailureCase{"NotAMovie",
                    [](Engine&, const QString& folder) {
                        QFile f(folder + "/00120090305190409_Text.mov");
                        f.open(QIODevice::WriteOnly);
                        f.write("this is no movie");
                        RecordingModule::MessagesInChannel[1] = 1;
                        RecordingModule::RecordingsArray(1, 1, 1) = "00120090305190409_Text.mov";
                    },
                    "x", "Setting QT File: "},
        FailureCase{"TooLongForAnItem",
                    [](Engine& e, const QString&) {
                        // The cast is valid because the test passes its own DescriptionFailures
                        // object as the Engine.
                        static_cast<DescriptionFailures&>(e).addMessage(1, "00120090305190409_Long.mov");
                    },
                    nullptr, "QT File: "}),
    [](const auto& info) { return std::string(info.param.name); });

// Reading stays silent where saving would show a box. A movie without a description, a missing
// movie, a missing wave file, a null name and a path that leads out of the folder each give an
// empty text.
TEST_F(Engine, DescriptionsThatCannotBeReadAreEmpty)
{
    addMessage(1, "00120090305190409_Plain.mov");
    EXPECT_EQ(RecordingModule::GetMessageDescription("00120090305190409_Plain.mov"), QString());
    EXPECT_EQ(RecordingModule::GetMessageDescription("00120090305190409_Missing.mov"), QString());
    EXPECT_EQ(RecordingModule::GetMessageDescription("00120090305190409_Missing.wav"), QString());
    EXPECT_EQ(RecordingModule::GetMessageDescription(QString()), QString());
    EXPECT_EQ(RecordingModule::GetMessageDescription("../../.bashrc"), QString());
    EXPECT_TRUE(shown.empty());
}

// A side file grown (or made sparse) far past any typed text is not read whole.
TEST_F(Engine, ASideFileFarLongerThanAnyDescriptionIsEmpty)
{
    addMessage(1, "00120090305190409_Big.wav");
    QFile side(folder + "/00120090305190409_Big.dat");
    ASSERT_TRUE(side.open(QIODevice::WriteOnly));
    side.write("Buy milk");
    // 64 << 20 is 67108864 bytes. Growing the file leaves "Buy milk" at its start, so the empty
    // result below comes from the length and not from lost text.
    ASSERT_TRUE(side.resize(qint64(64) << 20));
    side.close();
    EXPECT_EQ(RecordingModule::GetMessageDescription("00120090305190409_Big.wav"), QString());
    ASSERT_TRUE(side.resize(1024 * 1024));   // the longest it reads
    // At exactly 1048576 bytes the file is still read. The bytes added by resize are zeros, so
    // just the first 8 characters are compared.
    EXPECT_EQ(RecordingModule::GetMessageDescription("00120090305190409_Big.wav").left(8), "Buy milk");
    EXPECT_TRUE(shown.empty());
}

}  // namespace

namespace {

// The marker for a file that cannot be opened keeps a missing file apart from an empty one.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

}  // namespace

using DescriptionVolumes = Engine;

// On a full disk a description, in a side file or inside the movie, keeps the one saved
// before byte for byte; message 108 says why, and nothing of the new one is left.
TEST_F(DescriptionVolumes, AFullDiskKeepsTheEarlierDescriptionAndSaysSo)
{
    // The rest of the body mounts a volume, so outside the mount child the test hands over its own
    // full name and returns. The string must change along with the test's name.
    if (!zbtest::inMountChild())
        return zbtest::runInMountNamespace("DescriptionVolumes.AFullDiskKeepsTheEarlierDescriptionAndSaysSo");
    // The mount has to come before the messages are made: it covers whatever the folder held, and
    // the messages must lie on the small disk.
    ZB_REQUIRE(zbtest::mountSmallDisk(folder, "size=512k"));
    const QString movie = addMessage(1, "00120090305190409_Shopping.mov");
    addMessage(1, "00120090305190410_Notes.wav");
    // Both descriptions are saved while there is still room. They are the earlier ones that the
    // failed saves must leave alone.
    RecordingModule::SaveMessageDesc(1, 1, "Buy milk");
    RecordingModule::SaveMessageDesc(1, 2, "Call back");
    ASSERT_TRUE(shown.empty());
    const QByteArray movieBefore = bytesOf(movie);
    ZB_REQUIRE(zbtest::fillDisk(folder));
    // Listed once the disk is full and again after the failed saves, so that a half-written or
    // temporary file left behind shows up as a difference.
    const QStringList before = zbtest::entriesBesideFiller(folder);

    const struct {
        int message;
        const char* extra;
    } cases[] = {
        {1, "QT File: 00120090305190409_Shopping.mov\rThe movie cannot be written: The disk is full"},
        {2, "Nil meta file\rThe disk is full"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        shown.clear();
        // 20000 bytes go far beyond the few bytes the earlier texts take up, so the save needs
        // space the disk no longer has.
        RecordingModule::SaveMessageDesc(1, c.message, QString(20000, QChar('d')));
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].explanation.startsWith("Unable to save message description."));
        EXPECT_EQ(extraOf(shown[0]), QString::fromUtf8(c.extra));
    }
    EXPECT_EQ(bytesOf(movie), movieBefore);
    EXPECT_EQ(bytesOf(folder + "/00120090305190410_Notes.dat"), "Call back");
    EXPECT_EQ(zbtest::entriesBesideFiller(folder), before);
    EXPECT_EQ(RecordingModule::GetMessageDescription("00120090305190409_Shopping.mov"), "Buy milk");
    EXPECT_EQ(RecordingModule::GetMessageDescription("00120090305190410_Notes.wav"), "Call back");
}

// A folder that cannot be written: message 108 says why in words, for a description inside
// the movie as for one in a side file.
TEST_F(DescriptionVolumes, AReadOnlyFolderSaysWhyTheDescriptionIsNotSaved)
{
    if (!zbtest::inMountChild())
        return zbtest::runInMountNamespace("DescriptionVolumes.AReadOnlyFolderSaysWhyTheDescriptionIsNotSaved");
    ZB_REQUIRE(zbtest::mountSmallDisk(folder, "size=512k"));
    const QString movie = addMessage(1, "00120090305190409_Shopping.mov");
    addMessage(1, "00120090305190410_Notes.wav");
    const QByteArray movieBefore = bytesOf(movie);
    // The messages are made first, as nothing can be added after this. With MS_REMOUNT the kernel
    // changes the flags of the existing mount and ignores the source and type, hence the null
    // pointers.
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);

    // "Read-only file system" is the system's own wording for EROFS. The movie's report puts it
    // after the file name and a reason of its own, the side file's directly after "Nil meta file".
    const struct {
        int message;
        const char* extra;
    } cases[] = {
        {1, "QT File: 00120090305190409_Shopping.mov\rThe movie cannot be written: Read-only file system"},
        {2, "Nil meta file\rRead-only file system"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        shown.clear();
        RecordingModule::SaveMessageDesc(1, c.message, "Buy milk");
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(extraOf(shown[0]), QString::fromUtf8(c.extra));
    }
    EXPECT_EQ(bytesOf(movie), movieBefore);
}

// A link in a side file's place is replaced by the side file; its target is never written.
TEST_F(Engine, ALinkInPlaceOfASideFileIsReplacedNotWrittenThrough)
{
    // A .wav keeps its description in a .dat file, which is the path the link takes up below.
    addMessage(1, "00120090305190410_Notes.wav");
    const QString target = zbtest::home() + "/somebody else's file";
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    // The link exists before the first save and leads out of the recordings folder. Opening the
    // .dat for writing in the ordinary way would follow it and overwrite the target.
    ASSERT_TRUE(QFile::link(target, folder + "/00120090305190410_Notes.dat"));
    RecordingModule::SaveMessageDesc(1, 1, "Call back");
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(bytesOf(target), "keep me");
    EXPECT_TRUE(platform::FolderItem(folder + "/00120090305190410_Notes.dat").IsRegularFile());
    EXPECT_EQ(RecordingModule::GetMessageDescription("00120090305190410_Notes.wav"), "Call back");
}
