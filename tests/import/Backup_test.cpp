// Finding the newest device backup and reading its status file.
#include "import/ImportFixture.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace SyncModule;
using importtest::ImportTest;

namespace {

// Access and modification times are both set, since utimensat takes the pair. A failed ASSERT_EQ
// here returns only from this helper: the test is marked failed but its body runs on with the old
// time still in place.
void setModified(const QString& path, const QDateTime& when)
{
    // Nanoseconds are zero and the milliseconds of the given time are dropped, so two paths
    // stamped from the same value compare as exactly equal.
    const timespec times[2] = {{when.toSecsSinceEpoch(), 0}, {when.toSecsSinceEpoch(), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Builds the path only; callers must create the folder or file themselves.
QString backupPath(const QString& name) { return BackupRoot().Child(name).NativePath(); }

}  // namespace

using BackupDiscovery = ImportTest;

TEST_F(BackupDiscovery, NoBackupRootIsReported)
{
    // Initialisation succeeds even without a backup root. The missing folder shows up only in the
    // search that follows.
    ASSERT_TRUE(InitSync());
    EXPECT_FALSE(FindiPhoneBackup());
    EXPECT_TRUE(currentBackupFolder.IsNil());
    EXPECT_EQ(alerts, QStringList{QStringLiteral("A mobile device has not been Synced/Backed Up with iTunes.  Back Up your "
                                                 "mobile device with iTunes before importing Zembrolt iP recordings.")});
    const QStringList log = logMessages();
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[0], QStringLiteral("sync module 1.3.2.93"));
    EXPECT_TRUE(log[1].startsWith(QStringLiteral("app version "))) << log[1].toStdString();
    // The prefix "app version " is 12 characters long, so a longer line proves that some version
    // text follows it.
    EXPECT_GT(log[1].size(), 12);
    EXPECT_EQ(log[2], QStringLiteral("iTunes backup folder not found"));
    EXPECT_EQ(view.statuses, QStringList{QStringLiteral("Preparing import")});
}

TEST_F(BackupDiscovery, ARootOfPlainFilesHoldsNoBackup)
{
    // With an entry in it the root exists, so the search gets past the missing-root case and ends
    // with a different log line and alert.
    writeBytes(backupPath(QStringLiteral("not-a-backup")), "file");
    ASSERT_TRUE(InitSync());
    // Set beforehand so that the IsNil check below proves a failed search clears the old choice
    // instead of leaving it in place.
    currentBackupFolder = platform::FolderItem(QDir::homePath());   // an earlier run's choice
    EXPECT_FALSE(FindiPhoneBackup());
    EXPECT_TRUE(currentBackupFolder.IsNil());
    EXPECT_EQ(logMessages().last(), QStringLiteral("Current backup folder not found"));
    EXPECT_EQ(alerts,
              QStringList{QStringLiteral("Unable to locate the mobile device (iPhone, iPad or iPod Touch) iTunes Sync/backup data.")});
}

TEST_F(BackupDiscovery, ALaterFolderWinsOnlyWhenStrictlyNewer)
{
    const QDateTime base = QDateTime::currentDateTime().addDays(-3);
    // Created in an order other than the listing order, so the expected winner can't come from
    // creation order.
    for (const char* name : {"b-second", "A-first", "c-third"}) QDir().mkpath(backupPath(QString::fromLatin1(name)));
    setModified(backupPath(QStringLiteral("A-first")), base);
    setModified(backupPath(QStringLiteral("b-second")), base);
    // A minute older than the other two and listed after them, so this folder must not replace the
    // earlier choice.
    setModified(backupPath(QStringLiteral("c-third")), base.addSecs(-60));
    ::symlink(QFile::encodeName(backupPath(QStringLiteral("A-first"))).constData(),
              QFile::encodeName(backupPath(QStringLiteral("d-link"))).constData());
    ASSERT_TRUE(InitSync());
    ASSERT_TRUE(FindiPhoneBackup());
    // Listed by name without regard to case; equal times keep the first.
    EXPECT_EQ(currentBackupFolder.Name(), QStringLiteral("A-first"));
    const QStringList log = logMessages();
    EXPECT_TRUE(log.contains(QStringLiteral("A-first found")));
    // The link points at the folder that wins, so following it would offer the same backup twice
    // under another name.
    EXPECT_FALSE(log.contains(QStringLiteral("d-link found")));
    EXPECT_EQ(log.mid(log.size() - 2),
              (QStringList{QStringLiteral("Found current backup folder"), QStringLiteral("Current backup folder is A-first")}));
    // One date line for each of the three real folders; a fourth would mean the link had been
    // examined too.
    EXPECT_EQ(log.filter(QStringLiteral("- modification date is ")).size(), 3);

    // One second past the shared time is enough to win, although c-third is listed last. The
    // search is repeated without another InitSync and must replace the choice already held.
    setModified(backupPath(QStringLiteral("c-third")), base.addSecs(1));
    ASSERT_TRUE(FindiPhoneBackup());
    EXPECT_EQ(currentBackupFolder.Name(), QStringLiteral("c-third"));
}

using BackupStatus = ImportTest;

TEST_F(BackupStatus, TextStatusFiles)
{
    const QString incomplete = QStringLiteral(
        "The iTunes Sync is either in progress or incomplete. Please ensure that an iTunes Sync/Backup has completed "
        "successfully before importing.");
    const QString undetermined = QStringLiteral(
        "The iPhone iTunes Sync status can not be determined. Please ensure that an iTunes Sync has completed "
        "successfully before importing.");
    // An empty alert means that none may be shown. lastLines holds only the end of the log, so
    // lines logged before the verdict don't have to be listed.
    struct Case {
        const char* text;
        bool result;
        QString alert;
        QStringList lastLines;
    } cases[] = {
        {"<key>Backup Success</key><true/>", true, {}, {QStringLiteral("Backup Success is True")}},
        {"backup success: False; later: true", true, {}, {QStringLiteral("Backup Success is True")}},
        {"BACKUP SUCCESS = FALSE", false, incomplete, {QStringLiteral("Backup Success status is False")}},
        {"Backup Success: maybe", false, incomplete,
         {QStringLiteral("Backup Success status is unknown"), QStringLiteral("Backup Success: maybe")}},
        {"<key>Other</key><true/>", false, undetermined,
         {QStringLiteral("Backup Success status not found"), QStringLiteral("<key>Other</key><true/>")}},
    };
    // The second case shows that a "true" anywhere after the key outweighs an earlier "False".
    // When neither word follows, the text itself is logged after the verdict.
    for (const auto& c : cases) {
        // The passes share one fixture, so an alert from the previous case would otherwise be
        // counted against this one.
        alerts.clear();
        writeBytes(backupPath(QStringLiteral("dev")) + QStringLiteral("/Status.plist"), c.text);
        prepareWith(QStringLiteral("dev"));
        EXPECT_EQ(CheckiPhoneBackupStatus(), c.result) << c.text;
        EXPECT_EQ(alerts, c.alert.isEmpty() ? QStringList() : QStringList{c.alert}) << c.text;
        const QStringList log = logMessages();
        // Keeps the start position below from going negative: two expected lines against a log of
        // one would give -1. As every case expects at least one line, it also rules out an empty
        // log for first().
        ASSERT_GE(log.size(), c.lastLines.size());
        EXPECT_EQ(log.mid(log.size() - c.lastLines.size()), c.lastLines) << c.text;
        EXPECT_EQ(log.first(), QStringLiteral("Backup status file found."));
    }
}

TEST_F(BackupStatus, ABinaryStatusFileThatConvertsCountsAsSuccess)
{
    makeBackup(QStringLiteral("dev"), {{QStringLiteral("status"), QStringLiteral("binary")}});
    prepareWith(QStringLiteral("dev"));
    EXPECT_TRUE(CheckiPhoneBackupStatus());
    EXPECT_TRUE(alerts.isEmpty());
    const QStringList log = logMessages();
    ASSERT_EQ(log.size(), 5);
    // Nothing between the quotes means that plutil printed no output.
    EXPECT_EQ(log[1], QStringLiteral("+plutil executed. Result was ''"));
    EXPECT_EQ(log[2], QStringLiteral("+plutil successful"));
    EXPECT_TRUE(log[3].contains(QStringLiteral("<key>SnapshotState</key>"))) << log[3].toStdString();
    // A line break shows that the converted text is logged whole, as a single message, and not
    // split into one message per line.
    EXPECT_TRUE(log[3].contains(QLatin1Char('\n')));
    EXPECT_EQ(log[4], QStringLiteral("New Status.plist - Backup Success assumed"));
    // The converted copy is written to the temporary folder.
    EXPECT_TRUE(QFile::exists(tmpFolder.Child(QStringLiteral("Status.plist")).NativePath()));
}

TEST_F(BackupStatus, ABinaryStatusFileThatDoesNotConvertIsSearchedAsText)
{
    // The text starts like a binary property list but isn't one, so conversion is tried and fails.
    // The search then falls back to the raw text, where the key and "TRUE" are found.
    makeBackup(QStringLiteral("dev"),
               {{QStringLiteral("status"), QJsonObject{{QStringLiteral("text"), QStringLiteral("bplist0? Backup Success TRUE")}}}});
    prepareWith(QStringLiteral("dev"));
    EXPECT_TRUE(CheckiPhoneBackupStatus());
    const QStringList log = logMessages();
    ASSERT_GE(log.size(), 3);
    EXPECT_TRUE(log[1].startsWith(QStringLiteral("+plutil executed. Result was '"))) << log[1].toStdString();
    // Longer than the same message with empty quotes, so plutil's error output was captured. Its
    // wording is left open.
    EXPECT_GT(log[1].size(), QStringLiteral("+plutil executed. Result was ''").size());
    EXPECT_EQ(log[2], QStringLiteral("+plutil failed"));
    EXPECT_EQ(log.last(), QStringLiteral("Backup Success is True"));
}

TEST_F(BackupStatus, AMissingOrUnreadableStatusFileIsReported)
{
    // The device folder exists but is empty, so only the status file is missing.
    QDir().mkpath(backupPath(QStringLiteral("dev")));
    prepareWith(QStringLiteral("dev"));
    EXPECT_FALSE(CheckiPhoneBackupStatus());
    EXPECT_EQ(logMessages(), QStringList{QStringLiteral("Backup status file not found - stopping")});
    EXPECT_EQ(alerts, QStringList{QStringLiteral("Unable to determine the iTunes Sync status. Please ensure that an iTunes "
                                                 "Sync/Backup has completed successfully before importing.")});

    // A pipe in the status file's place must not block the run.
    alerts.clear();
    // Opening a pipe for reading normally waits until a writer appears, and none ever does here,
    // so a plain open would hang the test. The call also needs the name to be free, which holds
    // because the first half created no status file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(backupPath(QStringLiteral("dev")) + QStringLiteral("/Status.plist")).constData(), 0600), 0);
    prepareWith(QStringLiteral("dev"));
    EXPECT_FALSE(CheckiPhoneBackupStatus());
    // Something does exist at the path this time, so the alert speaks of an unreadable file, not
    // of an undetermined status.
    EXPECT_EQ(alerts, QStringList{QStringLiteral("Unable to read the iTunes Sync status file. Please ensure that an iTunes "
                                                 "Sync/Backup has completed successfully before importing.")});
}
