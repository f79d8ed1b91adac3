// File > Export: which file, where to, and a copy that is whole or absent.

#include "MenuFixture.h"

#include "menus/MenuExport.h"
#include "platform/SaveFileDialog.h"

#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <sys/stat.h>

namespace {

using menufix::MenuTest;
namespace RM = RecordingModule;

// Works on real files below the test's home: three messages in channel 3 and one reminder. The
// save dialog is answered by a function that records the proposed name in asked and returns
// answer, so a test sets answer before it exports.
class Export : public MenuTest {
protected:
    void SetUp() override
    {
        // The base comes first because it clears the store's names and counts for every channel.
        // Entries made before it would be gone.
        MenuTest::SetUp();
        folder = zbtest::home() + QStringLiteral("/Recordings");
        desktop = zbtest::home() + QStringLiteral("/Desktop");
        // What an earlier case of this process exported or left.
        QDir(folder).removeRecursively();
        QDir(desktop).removeRecursively();
        QDir().mkpath(folder);
        QDir().mkpath(desktop);
        RM::RecordingsFolder = platform::FolderItem(folder);
        // The bytes tell the messages apart: m = 2 makes "0030000000000002_Msg 2.mov" holding
        // "message 2", so a test can see from the copy which message was chosen.
        for (int m = 1; m <= 3; ++m) {
            const QString name = QStringLiteral("003000000000000%1_Msg %1.mov").arg(m);
            RM::RecordingsArray(3, m, 1) = name;
            write(folder + '/' + name, QStringLiteral("message %1").arg(m).toUtf8());
        }
        RM::MessagesInChannel[3] = 3;
        write(folder + "/00R20260101120000_.mov", "reminder");
        RM::RemindersArray = {RM::ReminderEntry("100", "0", "00R20260101120000_.mov", "Call")};
        // The function reads answer when the dialog is asked, not now, so each test can set it
        // later. An empty answer stands for Cancel.
        platform::SaveFileDialog::SetAnswer([this](const QString& proposed, const QString&) {
            asked << proposed;
            return answer;
        });
    }
    void TearDown() override
    {
        // The function captures this test object, so it must go before the object does. The
        // reminders are cleared here because the baseline does not touch them.
        platform::SaveFileDialog::SetAnswer({});
        RM::RemindersArray.clear();
        MenuTest::TearDown();
    }
    // The assertion leaves just this helper, not the test that called it: a file that cannot be
    // opened is reported as a failure while the test goes on. The file is closed, and so written
    // out, when f goes out of scope.
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened reads as empty, so a missing copy fails a comparison with the
    // expected bytes.
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Hidden files are listed so that an unfinished copy under a dotted name would be noticed.
    // Folders and FIFOs are not in the list.
    QStringList desktopFiles() const { return QDir(desktop).entryList(QDir::Files | QDir::Hidden); }

    QString folder, desktop, answer;
    QStringList asked;
};

// The manager's own channel and row decide, not GlobalModule::Channel. Rows count from 0 and
// messages from 1, so row 2 of channel 3 is message 3.
TEST_F(Export, WithTheManagerOpenItsSelectedMessageOfItsOwnChannelIsCopied)
{
    GlobalModule::ZBMgrWindowOpen = true;
    GlobalModule::Channel = 1;      // the recorder's channel plays no part
    w.managerChannel = 3;
    w.managerRow = 2;
    answer = desktop + "/copy.mov";
    Menus::ExportMessage();
    EXPECT_EQ(asked, QStringList{"0030000000000003_Msg 3.mov"});
    EXPECT_EQ(read(answer), QByteArray("message 3"));
    EXPECT_EQ(desktopFiles(), QStringList{"copy.mov"});
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(Export, TheRemindersRowExportsThatReminder)
{
    GlobalModule::ZBMgrWindowOpen = true;
    // One past the last channel stands for the reminders' list; with MaxChannel at 11 that is 12.
    // Its rows index RemindersArray directly, so row 0 is the single entry.
    w.managerChannel = GlobalModule::MaxChannel + 1;
    w.managerRow = 0;
    answer = desktop + "/r.mov";
    Menus::ExportMessage();
    EXPECT_EQ(asked, QStringList{"00R20260101120000_.mov"});
    EXPECT_EQ(read(answer), QByteArray("reminder"));
    // A row past the queue exports nothing.
    w.managerRow = 5;
    // The first export left its name in asked, which would hide whether the second one asked
    // again.
    asked.clear();
    Menus::ExportMessage();
    EXPECT_TRUE(asked.isEmpty());
}

// Row -1 means no selection and ends before the dialog. Row 0 with an empty answer gets as far as
// the dialog, asked once, and then copies nothing.
TEST_F(Export, NothingIsAskedWithoutASelectionAndNothingCopiedOnCancel)
{
    GlobalModule::ZBMgrWindowOpen = true;
    w.managerChannel = 3;
    w.managerRow = -1;
    Menus::ExportMessage();
    EXPECT_TRUE(asked.isEmpty());
    w.managerRow = 0;
    answer.clear();
    Menus::ExportMessage();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(desktopFiles().isEmpty());
}

TEST_F(Export, WithTheManagerClosedTheCurrentMessageIsCopiedOverAConfirmedTarget)
{
    // With the manager closed, ActiveRecordingFile names the source. The baseline's value points
    // to a path under /nowhere, so the test sets one that exists.
    RM::ActiveRecordingFile = RM::RecordingsFolder.Child(RM::RecordingsArray(3, 1, 1));
    answer = desktop + "/old.mov";
    // The old content is longer than the message, 39 bytes against 9, so any part of it left
    // behind would show in the comparison.
    write(answer, "an older file the user chose to replace");
    Menus::ExportMessage();
    EXPECT_EQ(read(answer), QByteArray("message 1"));
    EXPECT_EQ(desktopFiles(), QStringList{"old.mov"});
}

TEST_F(Export, TheMessagesOwnFileIsRefusedAndAFailedCopyIsReportedLeavingNothing)
{
    const QString own = folder + '/' + RM::RecordingsArray(3, 2, 1);
    RM::ActiveRecordingFile = platform::FolderItem(own);
    // The same file spelled another way: the "/./" makes the two paths differ as text, so
    // comparing strings would not recognise it.
    answer = folder + "/./" + RM::RecordingsArray(3, 2, 1);
    Menus::ExportMessage();
    // Copying a file onto itself could empty it, so the bytes are checked as well as the message.
    EXPECT_EQ(read(own), QByteArray("message 2"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(RM::RecordingsArray(3, 2, 1))) << qPrintable(boxes[0]);

    boxes.clear();
    QFile::remove(own);   // gone since it became current
    answer = desktop + "/gone.mov";
    Menus::ExportMessage();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(RM::RecordingsArray(3, 2, 1))) << qPrintable(boxes[0]);
    // The source cannot be read, so nothing may appear at the target, not even an empty file.
    EXPECT_TRUE(desktopFiles().isEmpty());
}

// What the user chose to replace is replaced only by a whole copy: a link there is replaced,
// its target never written; a folder or a FIFO there is refused with what it is.
TEST_F(Export, ACopyOverTheChosenFileReplacesALinkAndRefusesWhatIsNoFile)
{
    RM::ActiveRecordingFile = RM::RecordingsFolder.Child(RM::RecordingsArray(3, 1, 1));
    const QString outside = zbtest::home() + "/outside.txt";
    write(outside, "not to be written");
    answer = desktop + "/link.mov";
    // The chosen name is a link to a file outside the desktop. Writing through it would change
    // that file, while putting a finished copy in its place leaves it alone.
    ASSERT_TRUE(QFile::link(outside, answer));
    Menus::ExportMessage();
    EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join('\n'));
    EXPECT_EQ(read(outside), QByteArray("not to be written"));
    EXPECT_FALSE(QFileInfo(answer).isSymLink());
    EXPECT_EQ(read(answer), QByteArray("message 1"));

    // Each row makes something at the target that cannot be replaced by a file, and gives the
    // words the message must contain. The folder has another folder inside, so it is not empty.
    const struct {
        const char* what;
        std::function<void(const QString&)> make;
        const char* words;
    } refused[] = {
        {"a folder", [](const QString& p) { QDir().mkpath(p + "/inside"); }, "It is a folder, not a file"},
        {"a FIFO", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0644), 0); },
         "It is not a regular file"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        answer = desktop + "/" + c.what;
        c.make(answer);
        Menus::ExportMessage();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].contains(QString::fromLatin1(c.words))) << qPrintable(boxes[0]);
        // The file here is the copy from the first half of the test. Anything beside it would be a
        // remnant of the refused export.
        EXPECT_EQ(desktopFiles(), QStringList{"link.mov"}) << "a part was left";
    }
}

TEST_F(Export, AFullDiskKeepsTheChosenFileAsItWasAndSaysSo)
{
    // Mounting needs a namespace of its own, so the parent runs this test by its full name in a
    // child and returns the child's result. The rest runs in the child.
    if (!zbtest::inMountChild()) return zbtest::runInMountNamespace("Export.AFullDiskKeepsTheChosenFileAsItWasAndSaysSo");
    const QString disk = zbtest::home() + "/small";
    QDir().mkpath(disk);
    // Returns the reason when the mount fails and an empty string when it works.
    const QString why = zbtest::mountSmallDisk(disk, "size=64k");
    ASSERT_TRUE(why.isEmpty()) << qPrintable(why);
    const QString big = RM::RecordingsArray(3, 1, 1);
    // 256 KiB against a disk of 64 KiB: the copy must run out of room part of the way through. The
    // source lies outside the small disk.
    write(folder + '/' + big, QByteArray(256 * 1024, 'm'));
    RM::ActiveRecordingFile = RM::RecordingsFolder.Child(big);
    answer = disk + "/old.mov";
    write(answer, "the user's older file");
    Menus::ExportMessage();
    EXPECT_EQ(read(answer), QByteArray("the user's older file"));
    // Hidden entries and folders count too, so a partial copy left under any name fails this. The
    // older file must be the one thing on the disk.
    EXPECT_EQ(QDir(disk).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"old.mov"});
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains("The disk is full")) << qPrintable(boxes[0]);
}

}  // namespace
