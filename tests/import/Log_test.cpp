// The import log and the working folders a run prepares.
#include "import/ImportFixture.h"

#include "platform/SpecialFolder.h"

#include <QDir>
#include <QFile>

using namespace SyncModule;
using importtest::ImportTest;

using ImportLog = ImportTest;

// Checks both the decoded messages and the raw lines, since logMessages alone would not show the
// time or the line lengths.
TEST_F(ImportLog, EntriesAreTimedBase64LinesOfTheirUtf8Bytes)
{
    ASSERT_TRUE(InitSync());
    // 320 bytes, so with the time in front the entry fills two lines of 144 bytes and leaves a
    // shorter third one.
    const QString longText = QStringLiteral("/a/path/").repeated(40);
    // The two characters take two and three bytes in UTF-8, so an entry written in Latin-1 would
    // not come back the same.
    const QString accented = QStringLiteral("Call ") + QChar(0xE9) + QChar(0x4E2D) + QStringLiteral(" Bob");
    LogEvent(QStringLiteral("short"));
    LogEvent(longText);
    LogEvent(accented);
    CloseLog();
    // Logging without an open log does nothing and is no error; the expected list below lacks this
    // message.
    LogEvent(QStringLiteral("dropped: no log is open"));

    EXPECT_EQ(logMessages(), (QStringList{QStringLiteral("short"), longText, accented}));
    QFile f(LogFile().NativePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_GE(lines.size(), 4);
    const QString first = QString::fromUtf8(QByteArray::fromBase64(lines[0]));
    EXPECT_TRUE(first.endsWith(QStringLiteral("  short"))) << first.toStdString();
    EXPECT_GT(first.indexOf(QLatin1Char(':')), 0) << "the entry begins with the time";
    // The long entry's lines: all but the last 192 characters long.
    EXPECT_EQ(lines[1].size(), 192);
    EXPECT_EQ(lines[2].size(), 192);
    EXPECT_LT(lines[3].size(), 192);
}

// 144 bytes make exactly 192 Base64 characters without padding. Were no empty line written after
// them, a reader would take the next entry for the rest of this one.
TEST_F(ImportLog, AnEntryOfExactlyWholeLinesEndsWithAnEmptyLine)
{
    ASSERT_TRUE(InitSync());
    // Find the message length whose entry is 144 bytes: 192 Base64 characters.
    LogEvent(QStringLiteral("x"));
    CloseLog();
    QFile f(LogFile().NativePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The decoded entry less its one "x" is the time and the blanks, whose length the test
    // measures instead of assuming it.
    const qsizetype prefix = QByteArray::fromBase64(f.readAll().trimmed()).size() - 1;
    f.close();
    ASSERT_TRUE(InitSync());
    const QString exact(144 - prefix, QLatin1Char('e'));
    LogEvent(exact);
    // The second entry is the real check: it must come back on its own and not joined to the
    // first.
    LogEvent(QStringLiteral("next"));
    EXPECT_EQ(logMessages(), (QStringList{exact, QStringLiteral("next")}));
}

// The second InitSync comes while the first log is still open, and the earlier entry must be gone
// afterwards.
TEST_F(ImportLog, EachRunStartsANewLog)
{
    ASSERT_TRUE(InitSync());
    LogEvent(QStringLiteral("first run"));
    ASSERT_TRUE(InitSync());
    LogEvent(QStringLiteral("second run"));
    EXPECT_EQ(logMessages(), QStringList{QStringLiteral("second run")});
}

TEST_F(ImportLog, WithoutTheProductFolderTheRunKeepsNoLogButMakesTheFolders)
{
    const QString product = platform::SpecialFolder::Documents().Child(QStringLiteral("Zembrolt")).NativePath();
    // Takes away the folder that SetUp made, the one condition for keeping a log.
    ASSERT_TRUE(QDir(product).removeRecursively());
    ASSERT_TRUE(InitSync());
    EXPECT_FALSE(LogIsOpen());
    LogEvent(QStringLiteral("dropped"));
    EXPECT_FALSE(QFile::exists(LogFile().NativePath()));
    // The product folder exists again after InitSync, as the parent of the recordings folder, yet
    // this run still has no log.
    EXPECT_TRUE(QFileInfo(product + QStringLiteral("/Zembrolt Recordings")).isDir());
    EXPECT_EQ(importFolder.NativePath(), product + QStringLiteral("/Zembrolt Recordings"));
    // Doing without a log is not a failure, so the user is told nothing.
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(ImportLog, TheScratchFolderIsPrivate)
{
    ASSERT_TRUE(InitSync());
    EXPECT_EQ(tmpFolder.Parent().NativePath(), platform::SpecialFolder::Temporary().NativePath());
    EXPECT_EQ(tmpFolder.Name(), QStringLiteral("zbtmp"));
    EXPECT_TRUE(tmpFolder.Directory());
    // The bits for group and others, 077 in octal. They are checked on the folder that holds
    // zbtmp, since closing the parent to others also bars the way to what is inside.
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_FALSE(QFile::permissions(tmpFolder.Parent().NativePath()) & others);
}

TEST_F(ImportLog, AnImportFolderThatCannotBeMadeIsReported)
{
    const QString product = platform::SpecialFolder::Documents().Child(QStringLiteral("Zembrolt")).NativePath();
    QDir(product).removeRecursively();
    QDir().mkpath(product);
    // A plain file under the folder's name keeps the folder from being made, whatever rights the
    // test runs with.
    writeBytes(product + QStringLiteral("/Zembrolt Recordings"), "a file in the folder's place");
    EXPECT_FALSE(InitSync());
    EXPECT_EQ(alerts, QStringList{QStringLiteral(
                          "Unable to locate the 'Zembrolt Recordings' folder to import Zembrolt mobile device recordings.")});
}

// The purge removes the files lying directly in the scratch folder; a folder that still holds
// something stays with its contents, and meeting it again does no harm.
TEST_F(ImportLog, APurgeEmptiesTheScratchFolderAndKeepsWhatCannotBeDeleted)
{
    ASSERT_TRUE(InitSync());
    const QString tmp = tmpFolder.NativePath();
    writeBytes(tmp + QStringLiteral("/a.plist"), "a");
    writeBytes(tmp + QStringLiteral("/b.plist"), "b");
    writeBytes(tmp + QStringLiteral("/full/c"), "c");
    PurgeTmpFolder();
    EXPECT_EQ(QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("full")});
    PurgeTmpFolder();   // what stays, stays; nothing fails
    EXPECT_TRUE(QFile::exists(tmp + QStringLiteral("/full/c")));
}

// The file has to be in place before InitSync, which then returns false and gives this one alert.
TEST_F(ImportLog, AScratchFolderThatCannotBeMadeIsReported)
{
    writeBytes(platform::SpecialFolder::Temporary().Child(QStringLiteral("zbtmp")).NativePath(), "a file in its place");
    EXPECT_FALSE(InitSync());
    EXPECT_EQ(alerts,
              QStringList{QStringLiteral("Unable to create a folder for temporary data during the import operation.")});
}
