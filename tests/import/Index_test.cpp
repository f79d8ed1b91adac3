// The import from a newer backup's index pair.
#include "import/ImportFixture.h"

#include "recording/RecordingModule.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

#include <functional>

#include <sys/mount.h>

using namespace SyncModule;
using importtest::ImportTest;
using importtest::newerRecord;
using importtest::sound;
using importtest::soundText;

namespace {

// The two app domains whose records the import takes; the log names them by their last part,
// Zembrolt and ZembroltPro.
const QString kPlain = QStringLiteral("AppDomain-com.zembrolt.Zembrolt");
const QString kPro = QStringLiteral("AppDomain-com.zembrolt.ZembroltPro");

// Forty hex digits stand for the 20 key bytes of an index record. The backup's file carries this
// name in lower case, while the log writes the key in upper case.
QString key(char digit) { return QString(40, QLatin1Char(digit)); }

// Six records, of which four count as recordings: a, b, e and f. Record c belongs to another
// domain, d is no sound file, and f is listed without a file behind it, so a full import finds
// four and copies three.
QJsonObject deviceBackup()
{
    return {{QStringLiteral("newer"),
             QJsonArray{
                 newerRecord(kPlain, QStringLiteral("Documents/007_Note 1:2.caf"), key('a'), soundText(QStringLiteral("caf"))),
                 newerRecord(kPro, QStringLiteral("Documents/00520100101120000_Memo.m4a"), key('b'),
                             soundText(QStringLiteral("m4a"), 550)),
                 newerRecord(QStringLiteral("HomeDomain"), QStringLiteral("Documents/elsewhere.caf"), key('c'),
                             QStringLiteral("not ours")),
                 newerRecord(kPlain, QStringLiteral("Library/Preferences/com.zembrolt.plist"), key('d'), QStringLiteral("prefs")),
                 newerRecord(kPlain, QStringLiteral("Library/Caches/009_Cached.CAF"), key('e'), soundText(QStringLiteral("caf"), 660)),
                 newerRecord(kPlain, QStringLiteral("Documents/010_Gone.caf"), key('f'), QString()),
             }}};
}

}  // namespace

using NewerIndex = ImportTest;

// Follows one whole import: the counts, the names and bytes of the copies, the log in order and
// the progress shown.
TEST_F(NewerIndex, ImportsTheMobileEditionsRecordingsByteForByte)
{
    makeBackup(QStringLiteral("dev"), deviceBackup());
    prepareWith(QStringLiteral("dev"));
    ASSERT_TRUE(ImportZBRecordings_iTunes91());
    // The record without a file is found but neither imported nor skipped, so the three counts do
    // not add up: 4 found, 3 imported, 0 skipped.
    EXPECT_EQ(totalRecordingFiles, 4);
    EXPECT_EQ(totalFilesImported, 3);
    EXPECT_EQ(totalFilesSkipped, 0);
    const QString folder = importFolder.NativePath();
    // The first three characters of a name become 011 and a colon becomes a tilde: "007_Note
    // 1:2.caf" turns into "011_Note 1~2.caf". The rest, including the case of the extension, is
    // kept.
    EXPECT_EQ(recordings(), (QStringList{QStringLiteral("01120100101120000_Memo.m4a"), QStringLiteral("011_Cached.CAF"),
                                         QStringLiteral("011_Note 1~2.caf")}));
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/011_Note 1~2.caf")), sound(QStringLiteral("caf")));
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/01120100101120000_Memo.m4a")), sound(QStringLiteral("m4a"), 550));
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/011_Cached.CAF")), sound(QStringLiteral("caf"), 660));
    EXPECT_TRUE(alerts.isEmpty());

    const QStringList log = logMessages();
    ASSERT_GE(log.size(), 8);
    EXPECT_EQ(log.mid(0, 6), (QStringList{QStringLiteral("-------------------"), folder, QStringLiteral("Opening mbdx"),
                                          QStringLiteral("Opening mbdb"), QStringLiteral("Scanning index..."),
                                          QStringLiteral("mbdx recordcount = 6")}));
    const QString first = key('A') + QStringLiteral(", 0  -> Zembrolt -> Documents/007_Note 1:2.caf -> \n");
    EXPECT_EQ(log[6], QStringLiteral("Zembrolt* Key >>> ") + first);
    EXPECT_EQ(log[7], QStringLiteral("Found 007_Note 1:2.caf recording in iPhone backup folder"));
    EXPECT_EQ(log[8], QStringLiteral("Importing 011_Note 1~2.caf"));
    // Each record has its own entry: the second one holds the second record's line alone.
    EXPECT_EQ(log[9], QStringLiteral("Zembrolt* Key >>> ") + key('B') +
                          QStringLiteral(", 111  -> ZembroltPro -> Documents/00520100101120000_Memo.m4a -> \n"));
    // Five of the six records are logged, the preferences file among them, because the line is
    // written for the app's domains and not just for recordings. The HomeDomain record leaves no
    // trace.
    EXPECT_EQ(log.filter(QStringLiteral("Zembrolt* Key >>> ")).size(), 5);
    EXPECT_FALSE(log.join(QLatin1Char('\n')).contains(QStringLiteral("elsewhere")));
    EXPECT_TRUE(log.contains(QStringLiteral("Found 009_Cached.CAF recording in iPhone backup folder")));
    EXPECT_TRUE(log.contains(QStringLiteral("Found 010_Gone.caf recording in iPhone backup folder")));
    EXPECT_FALSE(log.contains(QStringLiteral("Importing 011_Gone.caf")));

    EXPECT_EQ(view.statuses.first(), QStringLiteral("Importing Zembrolt iP recordings..."));
    EXPECT_EQ(view.statuses.last(), QStringLiteral("4  recordings found. 3 imported, 0 previously imported."));
    // Progress counts index records, not recordings, so the records passed over move it as well
    // and it ends at its maximum.
    EXPECT_EQ(view.maximum, 6);
    EXPECT_EQ(view.values, (QList<int>{1, 2, 3, 4, 5, 6}));
}

// Nothing is reset between the two runs, so this also shows that the import starts its own counts
// anew: 4 found again, not 8.
TEST_F(NewerIndex, ASecondImportCopiesNothing)
{
    makeBackup(QStringLiteral("dev"), deviceBackup());
    prepareWith(QStringLiteral("dev"));
    ASSERT_TRUE(ImportZBRecordings_iTunes91());
    const QByteArray before = bytesOf(importFolder.NativePath() + QStringLiteral("/011_Note 1~2.caf"));
    ASSERT_TRUE(ImportZBRecordings_iTunes91());
    EXPECT_EQ(totalRecordingFiles, 4);
    EXPECT_EQ(totalFilesImported, 0);
    // The three copies from the first run are recognised by name. The record without a file is
    // again not counted as skipped.
    EXPECT_EQ(totalFilesSkipped, 3);
    EXPECT_EQ(recordings().size(), 3);
    EXPECT_EQ(bytesOf(importFolder.NativePath() + QStringLiteral("/011_Note 1~2.caf")), before);
    EXPECT_TRUE(logMessages().contains(QStringLiteral("011_Note 1~2.caf already imported - skipping")));
}

// An index with no records is a valid one: the import succeeds and still shows its summary.
TEST_F(NewerIndex, NoRecordsGiveThreeZeroCounts)
{
    makeBackup(QStringLiteral("dev"), {{QStringLiteral("newer"), QJsonArray{}}});
    prepareWith(QStringLiteral("dev"));
    ASSERT_TRUE(ImportZBRecordings_iTunes91());
    EXPECT_EQ(view.statuses.last(), QStringLiteral("0  recordings found. 0 imported, 0 previously imported."));
    EXPECT_TRUE(recordings().isEmpty());
}

// Spoils the opening bytes of one index file at a time; either is enough to end the import with a
// single alert and no copies.
TEST_F(NewerIndex, ACorruptIndexIsReported)
{
    const QString dev = makeBackup(QStringLiteral("dev"), deviceBackup());
    for (const char* file : {"Manifest.mbdx", "Manifest.mbdb"}) {
        // Written afresh in each round, so that the second round has a sound Manifest.mbdx and
        // fails on Manifest.mbdb alone.
        makeBackup(QStringLiteral("dev"), deviceBackup());
        QFile f(dev + QLatin1Char('/') + QLatin1String(file));
        // ReadWrite does not truncate, so the six bytes replace the start of the file and leave
        // its length and the rest as they were.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write("junk!!");
        f.close();
        alerts.clear();
        prepareWith(QStringLiteral("dev"));
        EXPECT_FALSE(ImportZBRecordings_iTunes91()) << file;
        EXPECT_EQ(alerts, QStringList{QStringLiteral("The iTunes backup index is damaged and cannot be read. Zembrolt iP "
                                                     "recordings import cannot continue.")});
        EXPECT_TRUE(recordings().isEmpty());
    }
}

// A record whose details cannot be read is passed over and the walk goes on, since index
// records have a fixed size. Damaged records are counted in the log and the summary.
TEST_F(NewerIndex, DamagedRecordsAreSkippedAndCounted)
{
    const QString dev = makeBackup(QStringLiteral("dev"), deviceBackup());
    const QByteArray index = bytesOf(dev + QStringLiteral("/Manifest.mbdx"));
    const QByteArray details = bytesOf(dev + QStringLiteral("/Manifest.mbdb"));
    // Makes a damage that keeps the first bytes of a file and drops the rest.
    const auto cut = [](qsizetype keep) { return [keep](QByteArray& b) { b.truncate(keep); }; };
    // Record 1's detail offset (after the 20-byte key) pointing past the end of the details.
    const auto farOffset = [](QByteArray& b) { b.replace(10 + 20, 4, QByteArray("\x7F\xFF\xFF\x00", 4)); };
    // Each case names the file to damage, the log line for record 1 and the resulting counts. A
    // far offset loses record 1 alone, so 3 are found and 2 imported. The cuts in Manifest.mbdb
    // leave no record whole: 6 header bytes, a 2-byte length, the 31 characters of the domain,
    // another length and 5 characters end inside the first path, while 6 + 10 ends inside the
    // first domain. All six records are then damaged.
    struct Case {
        const char* file;
        std::function<void(QByteArray&)> damage;
        const char* line;
        int found;
        int imported;
        int damaged;
    } cases[] = {
        {"Manifest.mbdx", farOffset, "mbdb details of record 1 run past the end of the file - skipping", 3, 2, 1},
        {"Manifest.mbdb", cut(6 + 2 + 31 + 2 + 5), "mbdb path of record 1 runs past the end of the file - skipping", 0, 0, 6},
        {"Manifest.mbdb", cut(6 + 10), "mbdb details of record 1 run past the end of the file - skipping", 0, 0, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Copies from the round before would be skipped as already imported and spoil the count;
        // InitSync makes the folder again.
        QDir(RecordingModule::RecordingsFolder.NativePath()).removeRecursively();
        // Both files are restored before one is damaged, so no round inherits the damage of
        // another.
        writeBytes(dev + QStringLiteral("/Manifest.mbdx"), index);
        writeBytes(dev + QStringLiteral("/Manifest.mbdb"), details);
        const QString path = dev + QLatin1Char('/') + QLatin1String(c.file);
        QByteArray bytes = bytesOf(path);
        c.damage(bytes);
        writeBytes(path, bytes);
        prepareWith(QStringLiteral("dev"));
        view.statuses.clear();
        // Damaged records do not make the import fail, even when all six are lost.
        EXPECT_TRUE(ImportZBRecordings_iTunes91());
        const QStringList log = logMessages();
        EXPECT_TRUE(log.contains(QString::fromLatin1(c.line))) << log.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(totalFilesImported, c.imported);
        EXPECT_EQ(recordings().size(), c.imported);
        EXPECT_EQ(totalRecordsDamaged, c.damaged);
        const QString counted = QStringLiteral("%1 damaged index record(s) skipped").arg(c.damaged);
        EXPECT_EQ(log.contains(counted), c.damaged > 0) << log.join(QLatin1Char('|')).toStdString();
        // The damaged records are not part of the found count: a far offset on record 1 gives "3
        // recordings found. 2 imported".
        const QString summary = QStringLiteral("%1  recordings found. %2 imported, 0 previously imported.")
                                    .arg(c.found)
                                    .arg(c.imported);
        EXPECT_EQ(view.statuses.last(), summary);
        CloseLog();
    }
}

// The index's size says how many records it holds: a count that disagrees, lower or higher,
// or a record cut short, is a damaged index, not fewer recordings.
TEST_F(NewerIndex, ARecordCountTheIndexSizeDisagreesWithIsADamagedIndex)
{
    // Every third record, 0, 3, 6, 9 and 12, is in the app's domain. Their names end in the digits
    // 0, 3, 6, 9 and 2, so the five copies do not collide.
    QJsonArray records;
    for (int i = 0; i < 15; ++i)
        records.append(newerRecord(i % 3 == 0 ? kPlain : QStringLiteral("HomeDomain"),
                                   QStringLiteral("Documents/0010000000000000%1_R%1.caf").arg(i % 10), key("0123456789abcdef"[i]),
                                   soundText(QStringLiteral("caf"))));
    const QString dev = makeBackup(QStringLiteral("dev"), {{QStringLiteral("newer"), records}});
    const QByteArray index = bytesOf(dev + QStringLiteral("/Manifest.mbdx"));
    // The record count is a big-endian 32-bit number at bytes 6 to 9, right after the 6-byte
    // header.
    const auto count = [](quint32 n) {
        return [n](QByteArray& b) {
            const char be[4] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
            b.replace(6, 4, QByteArray(be, 4));
        };
    };
    // The size must be 10 + 26 × count: 15 records take 400 bytes and 3 take 88. The largest
    // count, 4294967295, takes 111669149680, which does not fit in 32 bits, so the sum has to be
    // made in a wider type. Chopping 13 bytes cuts the last record in half and leaves 387.
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> damage;
        const char* line;
    } cases[] = {
        {"fewer counted than held", count(3), "mbdx holds 400 bytes, not the 88 that 3 records take - stopping"},
        {"more counted than held", count(0xFFFFFFFF),
         "mbdx holds 400 bytes, not the 111669149680 that 4294967295 records take - stopping"},
        {"a record cut short", [](QByteArray& b) { b.chop(13); }, "mbdx holds 387 bytes, not the 400 that 15 records take - stopping"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The alerts are compared as a whole list, so those of the round before must go.
        alerts.clear();
        QByteArray bytes = index;
        c.damage(bytes);
        writeBytes(dev + QStringLiteral("/Manifest.mbdx"), bytes);
        prepareWith(QStringLiteral("dev"));
        EXPECT_FALSE(ImportZBRecordings_iTunes91());
        EXPECT_EQ(alerts, QStringList{QStringLiteral("The iTunes backup index is damaged and cannot be read. Zembrolt iP "
                                                     "recordings import cannot continue.")});
        EXPECT_TRUE(logMessages().contains(QString::fromLatin1(c.line))) << logMessages().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(recordings().isEmpty());
        CloseLog();
    }
    // Whole, the same index imports its five recordings.
    writeBytes(dev + QStringLiteral("/Manifest.mbdx"), index);
    alerts.clear();
    prepareWith(QStringLiteral("dev"));
    EXPECT_TRUE(ImportZBRecordings_iTunes91());
    EXPECT_EQ(totalFilesImported, 5);
    EXPECT_TRUE(alerts.isEmpty());
}

// Names with parent steps and a name of more than 300 characters: the first two must land as plain
// files in the recordings folder, the third must be refused with its reason.
TEST_F(NewerIndex, PathsThatTryToLeaveTheFolderStayInside)
{
    makeBackup(QStringLiteral("dev"),
               {{QStringLiteral("newer"),
                 QJsonArray{newerRecord(kPlain, QStringLiteral("Documents/007_../../../escape.caf"), key('1'), soundText(QStringLiteral("caf"))),
                            newerRecord(kPlain, QStringLiteral("Documents/../../outside.caf"), key('2'), soundText(QStringLiteral("caf"))),
                            newerRecord(kPlain, QStringLiteral("Documents/00") + QString(300, QLatin1Char('n')) + QStringLiteral(".caf"),
                                        key('3'), soundText(QStringLiteral("caf")))}}});
    prepareWith(QStringLiteral("dev"));
    // Taken after prepareWith, so that folders made by InitSync are not mistaken for something the
    // import wrote.
    const QStringList homeBefore = QDir(zbtest::home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    ASSERT_TRUE(ImportZBRecordings_iTunes91());
    // Slashes after the folder part become tildes, and the first three characters are replaced
    // whatever they are. "../../outside.caf" loses its first "../" to 011 and becomes
    // "011..~outside.caf"; "007_../../../escape.caf" becomes "011_..~..~..~escape.caf".
    EXPECT_EQ(recordings(), (QStringList{QStringLiteral("011..~outside.caf"), QStringLiteral("011_..~..~..~escape.caf")}));
    // A name too long for the file system was never imported before: it is not imported now.
    EXPECT_EQ(totalFilesSkipped, 0);
    EXPECT_EQ(totalFilesImported, 2);
    // The name began with "00n", so 011 takes the place of one of the 300 letters: 3 + 299 + 4
    // makes 306 characters, beyond the 255 bytes that common Linux file systems allow.
    const QString longName = QStringLiteral("011") + QString(299, QLatin1Char('n')) + QStringLiteral(".caf");
    // The list shows a long name shortened to 64 characters, 44 from the start, an ellipsis and 19
    // from the end; the log keeps it in full.
    EXPECT_EQ(filesNotImported, QStringList{longName.left(44) + QChar(0x2026) + longName.right(19) +
                                            QStringLiteral(": its name is longer than the file system allows")});
    EXPECT_TRUE(logMessages().contains(longName + QStringLiteral(" not imported - its name is longer than the file system allows")));
    EXPECT_FALSE(logMessages().contains(longName + QStringLiteral(" already imported - skipping")));
    EXPECT_EQ(QDir(zbtest::home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), homeBefore);
    // One level above the recordings folder is where a single parent step in a name would have
    // led.
    EXPECT_TRUE(QDir(importFolder.Parent().NativePath()).entryList(QDir::Files).filter(QStringLiteral("caf")).isEmpty());
}

// Puts a symbolic link to a file outside the backup where the first recording's file should be.
// The import must not follow it, and the other two recordings still come through.
TEST_F(NewerIndex, BackupFilesThatAreNotRegularFilesAreNotRead)
{
    const QString dev = makeBackup(QStringLiteral("dev"), deviceBackup());
    const QString secret = zbtest::home() + QStringLiteral("/secret.txt");
    writeBytes(secret, "not a recording");
    // The file has to go first, since a link cannot be made over an existing name.
    QFile::remove(dev + QLatin1Char('/') + key('a'));
    ASSERT_TRUE(QFile::link(secret, dev + QLatin1Char('/') + key('a')));
    prepareWith(QStringLiteral("dev"));
    ASSERT_TRUE(ImportZBRecordings_iTunes91());
    EXPECT_FALSE(recordings().contains(QStringLiteral("011_Note 1~2.caf")));
    EXPECT_EQ(totalFilesImported, 2);
}

using NewerIndexVolumes = ImportTest;

// Runs the import against a real full disk, to see that the half-written copy is removed and the
// import stops.
TEST_F(NewerIndexVolumes, AFailedCopyLeavesNoPartialMessage)
{
    // Mounting needs a namespace of its own. The first pass starts this same test again inside one
    // and returns; the lines below run in that child.
    if (!zbtest::inMountChild()) return zbtest::runInMountNamespace("NewerIndexVolumes.AFailedCopyLeavesNoPartialMessage");
    // Five seconds of 16-bit sound at 8 kHz: 80 kB, more than the folder's disk holds.
    const QJsonObject big = newerRecord(kPlain, QStringLiteral("Documents/001_Big.caf"), key('a'),
                                        soundText(QStringLiteral("caf"), 440, 5.0));
    makeBackup(QStringLiteral("dev"), {{QStringLiteral("newer"), QJsonArray{big}}});
    prepareWith(QStringLiteral("dev"));
    // Mounted after prepareWith, because InitSync is what sets importFolder and makes the folder
    // that serves as mount point.
    ASSERT_EQ(::mount("tmpfs", QFile::encodeName(importFolder.NativePath()).constData(), "tmpfs", 0, "size=64k"), 0);
    // A full disk ends the import, with a word that says so.
    EXPECT_FALSE(ImportZBRecordings_iTunes91());
    EXPECT_TRUE(diskFull);
    EXPECT_EQ(alerts, QStringList{QStringLiteral("The disk is full. Zembrolt iP recordings import cannot continue: free "
                                                 "some disk space, then import again.")});
    EXPECT_EQ(totalFilesImported, 0);
    // Hidden files are included, so a partial copy under a temporary name would be caught as well.
    EXPECT_TRUE(QDir(importFolder.NativePath()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // 28 is ENOSPC on Linux, no space left on the device.
    EXPECT_TRUE(logMessages().contains(QStringLiteral("%%% Error 28 copying audio file")))
        << logMessages().join(QLatin1Char('|')).toStdString();
}
