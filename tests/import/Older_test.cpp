// The import from an older backup: its manifest, the names it lists, their files.
#include "import/ImportFixture.h"

#include "recording/RecordingModule.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>

using namespace SyncModule;
using importtest::ImportTest;
using importtest::olderFile;
using importtest::sound;
using importtest::soundText;

namespace {

// A recording short enough for a data object with a one-byte length, and one that needs four.
QString callBob() { return soundText(QStringLiteral("caf"), 440, 0.005); }
// Five seconds of sound give more than 65535 characters, which the byte-for-byte test asserts
// before it looks for the length marker 12. A shorter tone would fit a two-byte length and that
// case would be lost.
QString proSound() { return soundText(QStringLiteral("caf"), 660, 5.0); }

// Describes one backup for makeBackup: the files entry gives the content that lies in the backup
// folder, keyed by file name, and the apps entry gives the names the manifest lists for an
// application. The two are kept apart so that they can disagree: ddd4 and fff6 are listed but have
// no file. The tests count on three recordings, one file that is no recording (ccc3) and one that
// is missing (ddd4), so an entry added here changes their totals.
QJsonObject deviceBackup()
{
    // aaa1, ccc3 and eee5 lie inside a ".mdbackup", bbb2 as a pair of ".mddata" and ".mdinfo", so
    // both ways of keeping a file are covered. The colon and the ".aiff" ending of bbb2 are there
    // to be changed on import, to "~" and ".caf".
    const QJsonObject files{
        {QStringLiteral("aaa1"), olderFile(QStringLiteral("mdbackup"), QStringLiteral("Documents/00320090315101500_Call Bob.caf"),
                                           callBob())},
        {QStringLiteral("bbb2"), olderFile(QStringLiteral("pair"), QStringLiteral("Library/Recordings/004_Memo 2:1.aiff"),
                                           soundText(QStringLiteral("aiff")))},
        {QStringLiteral("ccc3"), olderFile(QStringLiteral("mdbackup"), QStringLiteral("Library/Preferences/x.plist"),
                                           QStringLiteral("prefs"))},
        {QStringLiteral("eee5"), olderFile(QStringLiteral("mdbackup"), QStringLiteral("Documents/00520100101120000_Pro.caf"),
                                           proSound())},
    };
    // The names come back in zbFileNames in this order. The other application's fff6 must stay out
    // of that list, since the tests ask only for the two editions.
    const QJsonObject apps{
        {kMobileBundleId, QJsonArray{QStringLiteral("aaa1"), QStringLiteral("bbb2"), QStringLiteral("ccc3"), QStringLiteral("ddd4")}},
        {kMobileProBundleId, QJsonArray{QStringLiteral("eee5")}},
        {QStringLiteral("com.other.App"), QJsonArray{QStringLiteral("fff6")}},
    };
    return {{QStringLiteral("older"), QJsonObject{{QStringLiteral("apps"), apps}, {QStringLiteral("files"), files}}}};
}

}  // namespace

using OlderBackup = ImportTest;

// Goes through the manifest steps in the order the import needs: the backup is chosen,
// ConvertiPhoneBackupManifest fills ManifestData, and ExtractZBFilenamesFromManifest then appends
// one edition's names per call.
TEST_F(OlderBackup, TheManifestListsTheFileNamesOfBothEditions)
{
    makeBackup(QStringLiteral("dev"), deviceBackup());
    prepareWith(QStringLiteral("dev"));
    // Written after prepareWith and before the conversion, so that its absence afterwards shows
    // that the conversion purges the temporary folder itself.
    writeBytes(tmpFolder.Child(QStringLiteral("stale.plist")).NativePath(), "from an earlier run");
    ASSERT_TRUE(ConvertiPhoneBackupManifest());
    EXPECT_FALSE(QFile::exists(tmpFolder.Child(QStringLiteral("stale.plist")).NativePath()));
    EXPECT_TRUE(ManifestData.contains("<key>Files</key>"));
    // The plain edition is asked for first, which is why its group comes first in zbFileNames. A
    // second call adds to the list and does not replace it.
    ExtractZBFilenamesFromManifest(kMobileBundleId);
    ExtractZBFilenamesFromManifest(kMobileProBundleId);
    // Each extracted group begins with an empty entry, so four names and one name give seven
    // entries. ImportZBRecordings has to cope with such an entry at the front of the list and in
    // the middle of it.
    EXPECT_EQ(zbFileNames, (QStringList{QString(), QStringLiteral("aaa1"), QStringLiteral("bbb2"), QStringLiteral("ccc3"),
                                        QStringLiteral("ddd4"), QString(), QStringLiteral("eee5")}));
    const QStringList log = logMessages();
    // The first five entries are compared as a block, since they show the order of the steps: find
    // the manifest, cut out its data, decode it, save it, convert it.
    EXPECT_EQ(log.mid(0, 5), (QStringList{QStringLiteral("iTunes backup Manifest found"), QStringLiteral("Manifest XML <data> extracted"),
                                          QStringLiteral("Extracted Manifest XML <data> decoded"),
                                          QStringLiteral("Decoded Manifest XML <data> saved"),
                                          QStringLiteral("+plutil executed. Result was ''")}));
    // The logged counts include the empty entry of the group: the four names of the plain edition
    // give 5, the one name of the Pro edition gives 2.
    EXPECT_TRUE(log.contains(QStringLiteral("5'com.zembrolt.Zembrolt' file names found")));
    EXPECT_TRUE(log.contains(QStringLiteral("5'com.zembrolt.Zembrolt' file names extracted")));
    EXPECT_TRUE(log.contains(QStringLiteral("2'com.zembrolt.ZembroltPro' file names found")));
    EXPECT_EQ(view.statuses.mid(0, 4), (QStringList{QStringLiteral("Purging temporary data"), QStringLiteral("Extracting iTunes directives"),
                                                    QStringLiteral("Decoding iTunes directives"),
                                                    QStringLiteral("Converting iTunes directives")}));
}

// Sets ManifestData by hand, so the extraction is tried on small texts without a backup or a
// conversion. The parts run in one test and share zbFileNames, so the two that must add nothing
// come before the one that adds a name.
TEST_F(OlderBackup, ExtractionEdgeCases)
{
    // The identifier looked for is the beginning of this longer one. A search that did not compare
    // the whole key would hand the Pro edition's file to the plain edition.
    ManifestData = "<key>com.zembrolt.ZembroltPro</key><dict><key>Files</key><array><string>p</string></array></dict>";
    ExtractZBFilenamesFromManifest(kMobileBundleId);   // only a prefix of another identifier
    EXPECT_TRUE(zbFileNames.isEmpty());
    // The edition is there but its list is empty. Not even the leading empty entry is added, so
    // the list looks the same as when the edition is not in the manifest.
    ManifestData = "<key>com.zembrolt.Zembrolt</key><dict><key>Files</key><array></array></dict>";
    ExtractZBFilenamesFromManifest(kMobileBundleId);
    EXPECT_TRUE(zbFileNames.isEmpty());
    // Tags, identifier and key are matched without regard to case, and the closing dict tag may be
    // absent. The name itself is taken as it stands.
    ManifestData = "<KEY>com.zembrolt.zembrolt</KEY><dict><key>files</key><ARRAY><String>x1</STRING></array>";
    ExtractZBFilenamesFromManifest(kMobileBundleId);
    EXPECT_EQ(zbFileNames, (QStringList{QString(), QStringLiteral("x1")}));
    // The last part is judged by a log entry and not by zbFileNames, so the run is initialised
    // first.
    ASSERT_TRUE(InitSync());
    // The identifier is found but no Files key follows it, which ends in a log entry that shows an
    // empty text.
    ManifestData = "<key>com.zembrolt.Zembrolt</key><array></array>";
    ExtractZBFilenamesFromManifest(kMobileBundleId);
    EXPECT_EQ(logMessages().last(), QStringLiteral("zbFiles = \"\""));
}

// Follows a whole import from an older backup: names from the manifest, a file looked up for each
// name, the content compared with its source, and then the log, the statuses and a second import
// over the same names.
TEST_F(OlderBackup, ImportsMdbackupsAndPairsByteForByte)
{
    const QString dev = makeBackup(QStringLiteral("dev"), deviceBackup());
    // A ".mdbackup" is taken before a pair of the same name.
    writeBytes(dev + QStringLiteral("/aaa1.mddata"), "not this one");
    // The description names a recording too, so this pair would pass as one if it were taken. The
    // byte comparison with callBob() further down tells which of the two was used.
    writeBytes(dev + QStringLiteral("/aaa1.mdinfo"), "Documents/00320090315101500_Call Bob.caf");
    prepareWith(QStringLiteral("dev"));
    ASSERT_TRUE(ConvertiPhoneBackupManifest());
    ExtractZBFilenamesFromManifest(kMobileBundleId);
    ExtractZBFilenamesFromManifest(kMobileProBundleId);
    // The manifest steps have reported statuses of their own. Clearing them lets the first status
    // be checked as the first one of the import.
    view.statuses.clear();
    ASSERT_TRUE(ImportZBRecordings());
    // The three are aaa1, bbb2 and eee5.
    EXPECT_EQ(totalFilesImported, 3);
    // A listed name without files may have been a recording; the empty entry that leads the
    // second group lists none, and a file that is no recording is not one found.
    EXPECT_EQ(filesNotImported, QStringList{QStringLiteral("ddd4.mddata: its file is missing from the backup")});
    // Found are the three imported ones and ddd4, which has no file but was listed: 3 + 1 = 4.
    // ccc3 has a file that can be read and is seen to be no recording, so it counts nowhere.
    EXPECT_EQ(totalRecordingFiles, 4);
    const QString folder = importFolder.NativePath();
    // The first three characters of the phone's name give way to 011, the import channel: "003" +
    // "20090315101500_Call Bob.caf" becomes "011" + the same rest. In "004_Memo 2:1.aiff" the
    // colon becomes "~" and the ending ".caf" as well.
    EXPECT_EQ(recordings(), (QStringList{QStringLiteral("01120090315101500_Call Bob.caf"),
                                         QStringLiteral("01120100101120000_Pro.caf"), QStringLiteral("011_Memo 2~1.caf")}));
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/01120090315101500_Call Bob.caf")), callBob().toLatin1());
    // Only the name changes its ending; the content stays the AIFF bytes it was, without
    // conversion.
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/011_Memo 2~1.caf")), sound(QStringLiteral("aiff")));
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/01120100101120000_Pro.caf")), proSound().toLatin1());

    const QStringList log = logMessages();
    // Gives the position of a whole log entry, or -1 when there is none, so a result of at least 0
    // means that the entry was written.
    const auto at = [&](const QString& line) { return log.indexOf(line); };
    ASSERT_GE(at(QStringLiteral("Beginning search of zb audio files and extraction of audio file 'data'")), 0);
    // One ruled line per entry worked on. Of the seven entries only the very first, the empty one,
    // is passed over; the empty entry before eee5 is worked on like a name, which leaves six. The
    // progress maximum and the count of "Scanning files..." below are six for the same reason.
    EXPECT_EQ(log.count(QString(78, QLatin1Char('_'))), 6);
    EXPECT_GE(at(QStringLiteral("Found aaa1.mdbackup in current iTunes backup folder")), 0);
    EXPECT_GE(at(QStringLiteral("*** 00320090315101500_Call Bob.caf appears to be a recording file. Checking if already imported.")), 0);
    EXPECT_GE(at(QStringLiteral("aaa1.mdbackup 'data' or file copied to 01120090315101500_Call Bob.caf")), 0);
    EXPECT_GE(at(QStringLiteral("Found bbb2.mddata in current iTunes backup folder")), 0);
    EXPECT_EQ(at(QStringLiteral("Found aaa1.mddata in current iTunes backup folder")), -1);
    // The two halves of a pair are looked up one straight after the other, the content before its
    // description.
    EXPECT_EQ(at(QStringLiteral("Found bbb2.mdinfo in current iTunes backup folder")),
              at(QStringLiteral("Found bbb2.mddata in current iTunes backup folder")) + 1);
    EXPECT_GE(at(QStringLiteral("bbb2.mddata 'data' or file copied to 011_Memo 2~1.caf")), 0);
    // The parentheses are empty because no phone name could be read from a path that ends in
    // ".plist".
    EXPECT_GE(at(QStringLiteral("--- ccc3.mdbackup () does not appear to be a recording file and will not be imported - skipped")), 0);
    EXPECT_GE(at(QStringLiteral("ddd4.mddata nil or doesn't exist - skipping")), 0);
    // This is the empty entry between the two groups: with no name before it, only the ending is
    // left in the log. It is skipped without being counted as found.
    EXPECT_GE(at(QStringLiteral(".mddata nil or doesn't exist - skipping")), 0);
    // The entries after "data found" are read by position: first the length marker, then the
    // length, then the pointer line. bbb2 is a pair and has no data object to look for, so the
    // next "data found" belongs to eee5.
    const qsizetype found = at(QStringLiteral("data found"));
    ASSERT_GE(found, 0);
    // The first data object: the "Call Bob" recording, a one-byte length.
    ASSERT_LT(callBob().size(), 256);
    // The marker 10 announces a length in one byte, which holds values up to 255; the assertion
    // just above makes sure that the recording is that short.
    EXPECT_EQ(log[found + 1], QStringLiteral("10"));
    EXPECT_EQ(log[found + 2], QString::number(callBob().size()));
    EXPECT_TRUE(log[found + 3].startsWith(QStringLiteral("current bINF pointer is ")));
    const qsizetype second = log.indexOf(QStringLiteral("data found"), found + 1);
    ASSERT_GT(second, found);
    // Beyond 65535 a length needs more than two bytes, and the next width is four, which the
    // marker 12 announces. Without this check a shorter sound would make the next line fail for no
    // visible reason.
    ASSERT_GT(proSound().size(), 65535);
    EXPECT_EQ(log[second + 1], QStringLiteral("12"));
    EXPECT_EQ(log[second + 2], QString::number(proSound().size()));
    EXPECT_TRUE(log.contains(QStringLiteral("trailer length = 32")));
    // Each scanned object: its position and marker.
    EXPECT_FALSE(log.filter(QRegularExpression(QStringLiteral("^\\d+,4F$"))).isEmpty());

    EXPECT_EQ(view.statuses.first(), QStringLiteral("Beginning Zembrolt recording import"));
    // The title shown is what follows the channel and the time in the new name, with its
    // underscore: "01120090315101500_Call Bob.caf" gives "_Call Bob".
    EXPECT_TRUE(view.statuses.contains(QStringLiteral("Importing _Call Bob")));
    EXPECT_TRUE(view.statuses.contains(QStringLiteral("Importing _Memo 2~1")));
    EXPECT_EQ(view.statuses.count(QStringLiteral("Scanning files...")), 6);
    EXPECT_EQ(view.maximum, 6);

    // A second import writes nothing and counts every recording as already there.
    totalFilesSkipped = 0;
    // zbFileNames still holds the names, so the manifest steps need no repeat. The counts of
    // imported and found recordings come out as 0 and 4 although the test does not reset them, so
    // the call starts them anew; the count of skipped ones is the one cleared by hand.
    ASSERT_TRUE(ImportZBRecordings());
    EXPECT_EQ(totalFilesImported, 0);
    EXPECT_EQ(totalFilesSkipped, 3);
    EXPECT_EQ(totalRecordingFiles, 4);
    EXPECT_TRUE(logMessages().contains(QStringLiteral("011_Memo 2~1.caf already imported or nil - skipping")));
    EXPECT_EQ(recordings().size(), 3);
    // The source stays in the backup: recordings are copied, not moved.
    EXPECT_TRUE(QFileInfo::exists(dev + QStringLiteral("/aaa1.mdbackup")));
}

// Tells apart two lists that both hold no name. A lone empty entry means that an edition was found
// without files, which fails with an alert; an empty list means that no edition was found, which
// succeeds with nothing imported.
TEST_F(OlderBackup, OnlyTheLeadingEntryMeansNoRecordings)
{
    ASSERT_TRUE(InitSync());
    zbFileNames = QStringList{QString()};
    EXPECT_FALSE(ImportZBRecordings());
    EXPECT_EQ(alerts, QStringList{QStringLiteral("No Zembrolt or ZembroltPro recordings were found in the iTunes Mobile "
                                                 "Device Backup.  See Zembrolt Sync Help for more information.")});
    EXPECT_TRUE(logMessages().isEmpty());
    zbFileNames.clear();
    EXPECT_TRUE(ImportZBRecordings());
    EXPECT_EQ(totalFilesImported, 0);
}

// The names are put into zbFileNames directly, as a manifest could list them. A name that would be
// more than one plain component is refused before a file is looked up, and a folder is refused by
// its kind.
TEST_F(OlderBackup, NamesThatTryToLeaveTheBackupAreNotFollowed)
{
    const QString dev = makeBackup(QStringLiteral("dev"), deviceBackup());
    // What such names would reach, were they followed.
    writeBytes(zbtest::home() + QStringLiteral("/outside.mdbackup"), "Documents/001_x.caf");
    // This is the file that the name "." would reach once ".mdbackup" is added to it. It exists
    // and names a recording, so a missing file cannot be the reason why nothing is imported.
    writeBytes(dev + QStringLiteral("/..mdbackup"), "Documents/002_dot.caf");
    QDir().mkpath(dev + QStringLiteral("/folder.mdbackup"));
    prepareWith(QStringLiteral("dev"));
    zbFileNames = QStringList{QString(), QStringLiteral("../../../../outside"), QStringLiteral(".."), QStringLiteral("."),
                              QStringLiteral("folder")};
    // Refused names do not fail the import. It goes on to the next entry and returns true.
    ASSERT_TRUE(ImportZBRecordings());
    EXPECT_TRUE(recordings().isEmpty());
    const QStringList log = logMessages();
    EXPECT_TRUE(log.contains(QStringLiteral("../../../../outside.mdbackup is nil - skipping")));
    EXPECT_TRUE(log.contains(QStringLiteral("...mdbackup is nil - skipping")));
    EXPECT_TRUE(log.contains(QStringLiteral("..mdbackup is nil - skipping")));
    EXPECT_TRUE(log.contains(QStringLiteral("folder.mdbackup is a directory - skipping")));
    // Each may have been a recording: found, and told by name with its reason.
    const QString unformable = QStringLiteral(": its name cannot be a file name in the backup");
    EXPECT_EQ(filesNotImported, (QStringList{QStringLiteral("../../../../outside") + unformable, QStringLiteral("..") + unformable,
                                             QStringLiteral(".") + unformable,
                                             QStringLiteral("folder.mdbackup: its file in the backup is a folder")}));
    // All four names count as found and each is in filesNotImported, so found still equals
    // imported + skipped + not imported, here 0 + 0 + 4.
    EXPECT_EQ(totalRecordingFiles, 4);
    EXPECT_EQ(totalFilesImported + totalFilesSkipped, 0);
}

// Alters one good backup file in three places and expects the same outcome each time: no recording
// written, the run not failed, and the recording told with a reason that fits the damage.
TEST_F(OlderBackup, DamagedMdbackupsWriteNothing)
{
    const QString dev = makeBackup(QStringLiteral("dev"), deviceBackup());
    const QByteArray good = bytesOf(dev + QStringLiteral("/eee5.mdbackup"));
    // Finds the data object of the recording: 4F at data, the length marker 12 at data + 1, the
    // four length bytes from data + 2 to data + 5, the sound from data + 6 on. The cases below cut
    // and join the file at these places.
    const qsizetype data = good.indexOf(QByteArray("\x4F\x12", 2));
    ASSERT_GT(data, 0);
    // Each case holds the whole altered file, the log entry it must cause and the reason the user
    // is told.
    struct Case {
        QByteArray bytes;
        const char* line;
        const char* reason;   // as the recording is told as not imported
    } cases[] = {
        // The recording cut short: its length runs past the end.
        {good.left(data + 2) + QByteArray("\x7F\xFF\xFF\xFF", 4) + good.mid(data + 6),
         "'data' runs past the end of the file - skipping", "its sound data runs past the end of its backup file"},
        // A trailer whose table lies past the end.
        {good.left(good.size() - 4) + QByteArray("\x7F\xFF\xFF\xFF", 4), "'data' object not found",
         "its backup file holds no sound data"},
        // A length marker that is not an integer's.
        {good.left(data + 1) + QByteArray("\x55", 1) + good.mid(data + 2), "'data' length cannot be read - skipping",
         "the length of its sound data in the backup file cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Every round replaces the file by a copy made from the good bytes, so the damage of one
        // case does not carry over to the next.
        writeBytes(dev + QStringLiteral("/eee5.mdbackup"), c.bytes);
        prepareWith(QStringLiteral("dev"));
        // Only the damaged file is listed, which keeps the other recordings of the backup out of
        // the counts.
        zbFileNames = QStringList{QString(), QStringLiteral("eee5")};
        ASSERT_TRUE(ImportZBRecordings());
        EXPECT_EQ(totalFilesImported, 0);
        EXPECT_TRUE(recordings().isEmpty());
        EXPECT_TRUE(logMessages().contains(QString::fromLatin1(c.line))) << logMessages().join(QLatin1Char('|')).toStdString();
        // Found as a recording, it is told as one not imported.
        EXPECT_EQ(filesNotImported, QStringList{QStringLiteral("01120100101120000_Pro.caf: ") + QLatin1String(c.reason)});
    }
}

// Three ways for ConvertiPhoneBackupManifest to fail, one step later each time: no manifest at
// all, data that decodes but cannot be converted, and decoded data that cannot be saved. Each has
// its own alert, so the alerts are cleared in between.
TEST_F(OlderBackup, ManifestFailuresAreReported)
{
    // Only a status file is asked for, so the backup folder exists without a manifest in it.
    const QString dev = makeBackup(QStringLiteral("dev"), {{QStringLiteral("status"), QStringLiteral("xml")}});
    prepareWith(QStringLiteral("dev"));
    EXPECT_FALSE(ConvertiPhoneBackupManifest());
    EXPECT_EQ(alerts, QStringList{QStringLiteral("Unable to locate the iTunes App Backup Sync directive. Zembrolt iP "
                                                 "recordings import cannot continue.")});
    EXPECT_EQ(logMessages(), QStringList{QStringLiteral("iTunes backup Manifest not found")});

    alerts.clear();
    writeBytes(dev + QStringLiteral("/Manifest.plist"), "<key>Data</key><data>bm90IGEgcHJvcGVydHkgbGlzdA==</data>");
    prepareWith(QStringLiteral("dev"));
    EXPECT_FALSE(ConvertiPhoneBackupManifest());
    EXPECT_EQ(alerts, QStringList{QStringLiteral("Unable to convert iTunes App Backup Sync directives. Zembrolt iP recordings "
                                                 "sync/import cannot continue.")});
    EXPECT_EQ(logMessages().last(), QStringLiteral("+plutil failed"));
    // The decoded data was saved before the conversion failed and stays in the temporary folder.
    // The next part has to remove it before it can put a folder in its place.
    EXPECT_TRUE(QFile::exists(tmpFolder.Child(QStringLiteral("Manifest_decoded_data.plist")).NativePath()));

    // A folder that the purge cannot remove stands where the decoded data goes.
    alerts.clear();
    QFile::remove(tmpFolder.Child(QStringLiteral("Manifest_decoded_data.plist")).NativePath());
    // The file inside keeps the folder from being empty, so it cannot be removed as an empty
    // folder would be.
    writeBytes(tmpFolder.Child(QStringLiteral("Manifest_decoded_data.plist/keep")).NativePath(), "x");
    prepareWith(QStringLiteral("dev"));
    EXPECT_FALSE(ConvertiPhoneBackupManifest());
    EXPECT_EQ(alerts, QStringList{QStringLiteral("Unable to save iTunes Backup Sync data")});
    EXPECT_EQ(logMessages().last(), QStringLiteral("Unable to save decoded Manifest XML <data>"));
}
