// The import command: its confirmation, the progress window and the whole run.
#include "import/ImportFixture.h"

#include "core/GlobalModule.h"
#include "import/SyncWindow.h"
#include "platform/MessageDialog.h"
#include "platform/SpecialFolder.h"
#include "platform/Windows.h"
#include "recording/RecordingModule.h"
#include "support/TestEnv.h"
#include "support/XDisplay.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace SyncModule;
using importtest::ImportTest;
using importtest::newerRecord;
using importtest::olderFile;
using importtest::sound;
using importtest::soundText;

namespace {

// The domain under which a newer backup's index keeps the files of the plain edition. Records with
// it are the ones searched for recordings.
const QString kPlain = QStringLiteral("AppDomain-com.zembrolt.Zembrolt");

// Keeps the event loop going until the condition holds, and gives up after the time allowed. The
// import runs from a timer on this thread, so a plain sleep would hold it up instead of waiting
// for it.
template <typename Done>
bool waitUntil(Done done, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        // Deletions posted with deleteLater are not carried out by processEvents alone when it is
        // called outside a running event loop. Without this line a closed window would not go away
        // and waiting for a null window would time out.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// Runs the import as the user starts it, from the confirmation to the summary. A run that
// completes keeps its window with an OK button, and a run that fails closes it, so tests wait
// either for finished() or for window to become null.
class SyncRun : public ImportTest {
protected:
    void SetUp() override
    {
        // The shared fixture comes first, since the lines below change what it has set up.
        ImportTest::SetUp();
        // The window takes the progress; the fixture's view must not.
        View = nullptr;
        // Stands between the program and its dialogs: the dialog is recorded and answered at once,
        // so no test waits for a click.
        platform::MessageDialog::SetDialogPresenter([this](const platform::DialogSpec& d) {
            dialogs << d;
            return answer;
        });
        // The list of recordings is global and outlives a test. Channel 11 is emptied in all 200
        // places, the number MaxRecording is set to below, so that counts start from zero.
        for (int m = 1; m <= 200; ++m) RecordingModule::RecordingsArray(11, m, 1).clear();
        RecordingModule::MessagesInChannel[11] = 0;
        GlobalModule::MaxRecording = 200;
    }
    void TearDown() override
    {
        // A test may end with the window open or already gone; the pointer is null in the second
        // case.
        if (window) window->close();
        // The window has to be gone before the fixture takes down what a run uses. The result is
        // not looked at, so a window that stays costs two seconds and no more.
        waitUntil([this] { return window.isNull(); }, 2000);
        platform::MessageDialog::SetDialogPresenter({});
        ImportTest::TearDown();
    }

    // The import command, answered with Continue; the window it opened.
    SyncWindow* start()
    {
        // The confirmation is answered inside this call, so the progress window, if one opens, is
        // there when it returns. It is then the front window; after a Cancel, or with another
        // window in front, the result is null.
        Sync();
        window = platform::Windows::FrontToBack().isEmpty() ? nullptr
                                                            : dynamic_cast<SyncWindow*>(platform::Windows::FrontToBack().first());
        return window;
    }
    // The button changes from Cancel to OK when the run is over. The check for a null window comes
    // first, because a failed run deletes it.
    bool finished() { return window && window->CancelButton.Caption() == QStringLiteral("OK"); }

    QList<platform::DialogSpec> dialogs;
    // Action is the Continue button. Tests that want the import refused change this before they
    // call Sync.
    platform::DialogButton answer = platform::DialogButton::Action;
    // Becomes null when the window is deleted, which is how a test notices that a run has ended by
    // closing it.
    QPointer<SyncWindow> window;
};

// Two recordings one second apart, of different sound formats, under keys of forty hexadecimal
// digits. The later name keeps its ".m4a" ending on import, which the tests look for.
QJsonObject newerBackup()
{
    return {{QStringLiteral("newer"),
             QJsonArray{newerRecord(kPlain, QStringLiteral("Documents/00120100101120000_One.caf"), QString(40, QLatin1Char('a')),
                                    soundText(QStringLiteral("caf"))),
                        newerRecord(kPlain, QStringLiteral("Documents/00220100101120001_Two.m4a"), QString(40, QLatin1Char('b')),
                                    soundText(QStringLiteral("m4a")))}}};
}

// A binary property list of arrays, each holding the next, levels deep: far deeper than
// libplist's recursion survives.
QByteArray deepPropertyList(int levels)
{
    // Each level but the last is an array of one element, A1 and a three-byte reference to the
    // next object; the last is the empty array A0. Three bytes are needed because 150000 levels do
    // not fit in two.
    QByteArray b("bplist00");
    QList<int> offsets;
    for (int i = 0; i < levels; ++i) {
        // Remembers where each object starts. With four bytes to a level, object i lies at 8 + 4 *
        // i, which for 150000 levels also stays within three bytes.
        offsets << int(b.size());
        b += i + 1 < levels ? QByteArray("\xA1") + char((i + 1) >> 16) + char((i + 1) >> 8) + char(i + 1) : QByteArray("\xA0");
    }
    const int table = int(b.size());
    for (const int o : offsets) b += QByteArray(1, char(o >> 16)) + char(o >> 8) + char(o);
    QDataStream trailer(&b, QIODevice::Append);
    // The last two of these eight bytes are the widths of offsets and references, 3 each. The
    // three numbers that follow are the count, the top object 0 and the table's place; QDataStream
    // writes them with the highest byte first, as the format wants.
    trailer.writeRawData("\0\0\0\0\0\0\x03\x03", 8);
    trailer << quint64(levels) << quint64(0) << quint64(table);
    return b;
}

}  // namespace

// Answers Cancel and checks both the text of the question and that nothing has been opened after
// it.
TEST_F(SyncRun, TheConfirmationAsksFirst)
{
    answer = platform::DialogButton::Cancel;
    Sync();
    ASSERT_EQ(dialogs.size(), 1);
    const platform::DialogSpec& d = dialogs[0];
    EXPECT_EQ(d.icon, platform::DialogIcon::Caution);
    EXPECT_EQ(d.actionCaption, QStringLiteral("Continue"));
    EXPECT_TRUE(d.cancelVisible);
    EXPECT_EQ(d.cancelCaption, QStringLiteral("Cancel"));
    EXPECT_FALSE(d.alternateVisible);
    EXPECT_EQ(d.alternateCaption, QString());
    EXPECT_EQ(d.message, QStringLiteral("Verify that iTunes has backed up your Apple mobile device.\n\nOr to manually backup in "
                                        "iTunes right-click the device, select Backup from the menu.\nZembrolt/Zembrolt Pro "
                                        "must be selected in iTunes Applications."));
    EXPECT_EQ(d.explanation, QStringLiteral("Click Continue if an iTunes Sync/Backup has completed.  Zembrolt/Zembrolt Pro "
                                            "recordings will import into channel 11."));
    // Any progress window would show that the import had begun in spite of the Cancel.
    for (QWidget* w : platform::Windows::FrontToBack()) EXPECT_EQ(dynamic_cast<SyncWindow*>(w), nullptr);
}

// Looks at the window in the first second, before its timer starts the run, so the controls still
// have their first values.
TEST_F(SyncRun, TheWindowAndItsControls)
{
    ASSERT_TRUE(start());
    SyncWindow& w = *window;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Zembrolt iP Import"));
    EXPECT_EQ(w.size(), QSize(419, 132));
    // Equal limits mean that the user cannot resize it.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    // Without a close button the one way out is CancelButton, which lets the program decide what
    // leaving means at that moment.
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(w.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(QRect(w.StatusText.Left(), w.StatusText.Top(), w.StatusText.Width(), w.StatusText.Height()), QRect(61, 21, 348, 21));
    EXPECT_EQ(QRect(w.ProgressBar1.Left(), w.ProgressBar1.Top(), w.ProgressBar1.Width(), w.ProgressBar1.Height()),
              QRect(61, 48, 331, 18));
    EXPECT_EQ(w.ProgressBar1.Maximum(), 0);
    EXPECT_EQ(w.FolderImageCanvas.geometry(), QRect(15, 38, 32, 26));
    EXPECT_EQ(w.FolderImageCanvas.Backdrop, platform::Picture::Project(QStringLiteral("folder")));
    EXPECT_EQ(QRect(w.CancelButton.Left(), w.CancelButton.Top(), w.CancelButton.Width(), w.CancelButton.Height()),
              QRect(319, 94, 75, 20));
    EXPECT_EQ(w.CancelButton.Caption(), QStringLiteral("Cancel"));
    EXPECT_FALSE(w.CancelButton.Default());
    EXPECT_FALSE(w.CancelButton.Cancel());
    // The run is started by this timer, once, one second after the window opens. The window is
    // therefore on screen and can be cancelled before any work is done.
    EXPECT_EQ(w.SyncTimer.Mode(), platform::Timer::ModeSingle);
    EXPECT_EQ(w.SyncTimer.Period(), 1000);
    // One window at a time: the command shows the same one again.
    Sync();
    // Counts progress windows among all windows, since the one in front alone would not show a
    // second one behind it.
    int windows = 0;
    for (QWidget* other : platform::Windows::FrontToBack()) windows += dynamic_cast<SyncWindow*>(other) ? 1 : 0;
    EXPECT_EQ(windows, 1);
}

// Cancels in the second before the timer fires and makes sure that the run does not start later
// after all.
TEST_F(SyncRun, CancelBeforeTheTimerLeavesNothingBehind)
{
    makeBackup(QStringLiteral("dev"), newerBackup());
    const QString product = platform::SpecialFolder::Documents().Child(QStringLiteral("Zembrolt")).NativePath();
    // The fixture has made this folder. It is removed so that its absence at the end shows that no
    // step of the import has made it again.
    ASSERT_TRUE(QDir(product).removeRecursively());
    ASSERT_TRUE(start());
    window->CancelButton.Push();
    ASSERT_TRUE(waitUntil([this] { return window.isNull(); }));
    QElapsedTimer t;
    t.start();
    // Waits longer than the timer's 1000 ms. A timer that outlived its window would fire within
    // this time and leave its folders behind.
    waitUntil([&] { return t.elapsed() > 1300; });
    EXPECT_FALSE(QFileInfo::exists(product));
    EXPECT_FALSE(QFileInfo::exists(platform::SpecialFolder::Temporary().Child(QStringLiteral("zbtmp")).NativePath()));
    EXPECT_EQ(RecordingModule::MessagesInChannel[11], 0);
}

// Follows two complete runs over the same backup. The first copies both recordings and fills
// channel 11; the second copies nothing and reports both as previously imported.
TEST_F(SyncRun, ANewerBackupImportsIntoChannelEleven)
{
    makeBackup(QStringLiteral("dev"), newerBackup());
    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([this] { return finished(); }));
    // The summary is built from the same counts that the module keeps: found, imported and
    // previously imported.
    EXPECT_EQ(window->StatusText.Text(), QStringLiteral("2  recordings found. 2 imported, 0 previously imported."));
    EXPECT_EQ(window->ProgressBar1.Value(), window->ProgressBar1.Maximum());
    EXPECT_EQ(RecordingModule::MessagesInChannel[11], 2);
    // The last index selects what is read of a recording: 1 gives the file name and 2 its title,
    // here "Two", without channel, time or ending.
    EXPECT_EQ(RecordingModule::RecordingsArray(11, 1, 1), QStringLiteral("01120100101120000_One.caf"));
    EXPECT_EQ(RecordingModule::RecordingsArray(11, 2, 1), QStringLiteral("01120100101120001_Two.m4a"));
    EXPECT_EQ(RecordingModule::RecordingsArray(11, 2, 2), QStringLiteral("Two"));
    const QStringList log = logMessages();
    // The end of the log is compared, since the entries before it depend on how many records the
    // index holds.
    EXPECT_EQ(log.mid(log.size() - 2), (QStringList{QStringLiteral("2 file(s) imported."), QStringLiteral("Import complete")}));
    // A completed run closes its log and lets go of its folders. A failed run leaves the log open,
    // which other tests rely on.
    EXPECT_FALSE(LogIsOpen());
    EXPECT_TRUE(currentBackupFolder.IsNil());
    EXPECT_TRUE(importFolder.IsNil());
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('|')).toStdString();
    // The same button that cancelled now reads OK and closes the window.
    window->CancelButton.Push();
    ASSERT_TRUE(waitUntil([this] { return window.isNull(); }));

    // Again: a new window, a new run, a new log; nothing is copied twice.
    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([this] { return finished(); }));
    EXPECT_EQ(window->StatusText.Text(), QStringLiteral("2  recordings found. 0 imported, 2 previously imported."));
    EXPECT_EQ(RecordingModule::MessagesInChannel[11], 2);
    // The opening entry occurs once after two runs, so the log is started anew and not continued.
    EXPECT_EQ(logMessages().count(QStringLiteral("sync module 1.3.2.93")), 1);
}

// One damaged record no longer drops the rest: the run imports the other and says how many
// records it had to skip, in its log and in an alert.
TEST_F(SyncRun, ADamagedIndexRecordIsSkippedAndTheOthersImported)
{
    // The index is changed in place after makeBackup has written it. Only the place of the first
    // record's details is altered, and the second record stays as it was.
    const QString dev = makeBackup(QStringLiteral("dev"), newerBackup());
    QByteArray index = bytesOf(dev + QStringLiteral("/Manifest.mbdx"));
    // The index starts with a 6-byte header and a 4-byte count, and a record starts with its
    // 20-byte key. The four bytes at 10 + 20 = 30 are therefore the first record's offset into the
    // details.
    index.replace(10 + 20, 4, QByteArray("\x7F\xFF\xFF\x00", 4));   // record 1's details far past the end
    writeBytes(dev + QStringLiteral("/Manifest.mbdx"), index);
    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([this] { return finished(); }));
    // The damaged record is not among the recordings found, because without its details nothing
    // tells whether it was one. It shows in the alert and in the log instead.
    EXPECT_EQ(window->StatusText.Text(), QStringLiteral("1  recordings found. 1 imported, 0 previously imported."));
    EXPECT_EQ(alerts, QStringList{QStringLiteral("1 damaged record(s) of the iTunes backup index were skipped; the "
                                                 "recordings they name, if any, were not imported. The other recordings "
                                                 "were imported.")});
    EXPECT_EQ(RecordingModule::MessagesInChannel[11], 1);
    // The one that is left takes the first place in the channel, without a gap for the other.
    EXPECT_EQ(RecordingModule::RecordingsArray(11, 1, 1), QStringLiteral("01120100101120001_Two.m4a"));
    const QStringList log = logMessages();
    EXPECT_TRUE(log.contains(QStringLiteral("mbdb details of record 1 run past the end of the file - skipping")));
    // The line about damaged records stands between the count of files and the closing line. The
    // completed run above has no such line.
    EXPECT_EQ(log.mid(log.size() - 3), (QStringList{QStringLiteral("1 file(s) imported."),
                                                    QStringLiteral("1 damaged record(s) skipped."),
                                                    QStringLiteral("Import complete")}));
}

// An older backup's summary counts what it found, as a newer one's does.
TEST_F(SyncRun, AnOlderBackupsSummaryCountsWhatItFound)
{
    // One recording inside a ".mdbackup" is enough here: the summary must count it both as found
    // and as imported.
    const QJsonObject files{{QStringLiteral("a1"), olderFile(QStringLiteral("mdbackup"),
                                                             QStringLiteral("Documents/00320090315101500_Call Bob.caf"),
                                                             soundText(QStringLiteral("caf")))}};
    const QJsonObject apps{{kMobileBundleId, QJsonArray{QStringLiteral("a1")}}};
    makeBackup(QStringLiteral("dev"),
               {{QStringLiteral("older"), QJsonObject{{QStringLiteral("apps"), apps}, {QStringLiteral("files"), files}}}});
    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([this] { return finished(); }));
    EXPECT_EQ(window->StatusText.Text(), QStringLiteral("1  recordings found. 1 imported, 0 previously imported."));
    EXPECT_EQ(RecordingModule::MessagesInChannel[11], 1);
    EXPECT_EQ(bytesOf(RecordingModule::RecordingsFolder.Child(QStringLiteral("01120090315101500_Call Bob.caf")).NativePath()),
              sound(QStringLiteral("caf")));
    EXPECT_FALSE(LogIsOpen());
}

// No backup is made, so the run fails at its first search. The alert tells the user what to do,
// and the window closes by itself without a summary.
TEST_F(SyncRun, AFailedStepClosesTheWindowAndLeavesTheLogOpen)
{
    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([this] { return window.isNull(); }));
    EXPECT_EQ(alerts, QStringList{QStringLiteral("A mobile device has not been Synced/Backed Up with iTunes.  Back Up your "
                                                 "mobile device with iTunes before importing Zembrolt iP recordings.")});
    // The log is left open after a failed step. Its last entry names the step at which the run
    // stopped.
    EXPECT_TRUE(LogIsOpen());
    EXPECT_EQ(logMessages().last(), QStringLiteral("iTunes backup folder not found"));
    EXPECT_EQ(RecordingModule::MessagesInChannel[11], 0);
}

// Calls the failed state directly instead of bringing a run to it.
TEST_F(SyncRun, TerminateShowsTheFailedState)
{
    ASSERT_TRUE(start());
    // The timer is stopped first, since otherwise the real run could start and overwrite what is
    // checked below.
    window->SyncTimer.SetMode(platform::Timer::ModeOff);
    window->Terminate();
    EXPECT_EQ(window->StatusText.Text(), QStringLiteral("Unable to import iP recordings"));
    // With a maximum of 10 and a value of 0 the bar stands still and empty. The maximum of 0 it
    // starts with gives no such scale.
    EXPECT_EQ(window->ProgressBar1.Maximum(), 10);
    EXPECT_EQ(window->ProgressBar1.Value(), 0);
    EXPECT_EQ(window->CancelButton.Caption(), QStringLiteral("OK"));
}

// The middle case between a backup with recordings and one without either edition. Extraction
// leaves only its leading entry, the import step returns false, and the run ends like any failed
// step.
TEST_F(SyncRun, AnOlderBackupWithoutRecordingsClosesWithoutSummary)
{
    // The edition is listed, its file list holds no name: only the leading entry.
    const QJsonObject apps{{kMobileBundleId, QJsonArray{1}}};
    makeBackup(QStringLiteral("dev"), {{QStringLiteral("older"), QJsonObject{{QStringLiteral("apps"), apps}}}});
    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([this] { return window.isNull(); }));
    EXPECT_EQ(alerts, QStringList{QStringLiteral("No Zembrolt or ZembroltPro recordings were found in the iTunes Mobile "
                                                 "Device Backup.  See Zembrolt Sync Help for more information.")});
    EXPECT_TRUE(LogIsOpen());
    // The closing entry belongs to completed runs, so it must not be there.
    EXPECT_FALSE(logMessages().contains(QStringLiteral("Import complete")));
}

// Neither edition is listed, so no leading entry is added and the list of names stays empty.
// Unlike a lone leading entry this counts as success, and the window stays open with a summary of
// zeros.
TEST_F(SyncRun, AnOlderBackupWithNeitherEditionCompletesWithNothingImported)
{
    const QJsonObject apps{{QStringLiteral("com.other.App"), QJsonArray{QStringLiteral("x")}}};
    makeBackup(QStringLiteral("dev"), {{QStringLiteral("older"), QJsonObject{{QStringLiteral("apps"), apps}}}});
    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([this] { return finished(); }));
    EXPECT_EQ(window->StatusText.Text(), QStringLiteral("0  recordings found. 0 imported, 0 previously imported."));
    EXPECT_TRUE(alerts.isEmpty());
}

// A status file, or a manifest's data, nested 150,000 levels deep once overflowed the stack
// in the conversion: the run now refuses it, says why in its log and ends as a failed run.
TEST_F(SyncRun, APropertyListNestedTooDeeplyEndsTheRunWithALogLine)
{
    // Built once and used for both cases, as the file itself and as the data inside another file.
    const QByteArray deep = deepPropertyList(150000);
    struct Case {
        const char* what;
        const char* converted;   // the file the conversion refused
        QString alert;
    };
    const Case cases[] = {
        {"status", "Status.plist",
         QStringLiteral("The iPhone iTunes Sync status can not be determined. Please ensure that an iTunes Sync has "
                        "completed successfully before importing.")},
        {"manifest", "Manifest_decoded_data.plist",
         QStringLiteral("Unable to convert iTunes App Backup Sync directives. Zembrolt iP recordings sync/import cannot "
                        "continue.")},
    };
    // The status file is converted before the manifest is looked at, so each case ends the run at
    // a different step and with a different alert.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the home folder between the cases, which takes the product folder with it. That
        // folder is then made again, as the fixture had left it.
        zbtest::clearHome();
        QDir().mkpath(platform::SpecialFolder::Documents().Child(QStringLiteral("Zembrolt")).NativePath());
        alerts.clear();
        const QString folder = makeBackup(QStringLiteral("dev"), {{QStringLiteral("older"), QJsonObject{}}});
        // The status file is the nested list itself. The manifest is an XML file that holds the
        // list as base64 text, so it is refused only after it has been decoded and saved.
        if (QByteArray(c.what) == "status") {
            writeBytes(folder + QStringLiteral("/Status.plist"), deep);
        } else {
            writeBytes(folder + QStringLiteral("/Manifest.plist"),
                       "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Data</key><data>" + deep.toBase64() +
                           "</data></dict></plist>");
        }
        ASSERT_TRUE(start());
        // The run ends with its window closed. Twice the usual time is allowed for a file of about
        // a megabyte.
        ASSERT_TRUE(waitUntil([this] { return window.isNull(); }, 20000));
        EXPECT_EQ(alerts, QStringList{c.alert});
        const QStringList log = logMessages();
        const QString refused = QStringLiteral("+plutil executed. Result was '%1: the binary property list is nested more "
                                               "than 64 levels deep'");
        // The refusal names the file being converted: in the first case the one in the backup, in
        // the second the decoded copy in the temporary folder.
        const QString source = QByteArray(c.what) == "status" ? folder + QStringLiteral("/Status.plist")
                                                               : tmpFolder.Child(QLatin1String(c.converted)).NativePath();
        EXPECT_TRUE(log.contains(refused.arg(source))) << log.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("+plutil failed"))) << log.join(QLatin1Char('\n')).toStdString();
        // A failed run has left the log open. It is closed here because the next round wipes the
        // folder it lies in.
        CloseLog();
    }
}

namespace {

// A key of forty hexadecimal digits, padded with zeros: key(10) ends in 0a. Forty digits are the
// twenty bytes that an index record holds.
QString key(int n) { return QStringLiteral("%1").arg(n, 40, 16, QLatin1Char('0')); }

// Records of the mobile edition's own files that are no recordings, as a phone keeps many.
QJsonArray appFiles(int count)
{
    // The keys run from 1 to count. A test that adds a recording of its own has to choose a key
    // beyond that range, as the callers do with 5000.
    QJsonArray records;
    for (int i = 0; i < count; ++i)
        records.append(newerRecord(kPlain, QStringLiteral("Library/Caches/com.zembrolt.Zembrolt/cache-%1.plist").arg(i),
                                   key(i + 1), QString()));
    return records;
}

// Why no small file system can be mounted here; empty when one can.
QString cannotMount()
{
    QTemporaryDir dir;
    QString out;
    // Tries the mount in a namespace of its own, so that it disappears with the process and leaves
    // nothing mounted here. Only the result matters: 0 means that it works, a negative value that
    // the tool could not be started.
    const int rc = zbtest::run(QStringLiteral("unshare"),
                               {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                                QStringLiteral("--"), QStringLiteral("mount"), QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                QStringLiteral("-o"), QStringLiteral("size=64k"), QStringLiteral("tmpfs"), dir.path()},
                               &out);
    if (rc == 0) return {};
    // The text is used as the reason for skipping a test, so it tells a missing tool from a
    // refused mount.
    return QStringLiteral("no small file system can be mounted here: ") +
           (rc < 0 ? QStringLiteral("unshare could not be run") : out.trimmed());
}

// The product folder, which holds the log and the recordings folder, on a disk of that size.
void mountSmallDisk(const char* size)
{
    // Only to be called in a process that has its own mount namespace, as both callers make sure
    // of. The mount hides what the product folder held before, so backups and folders are made
    // after it.
    const QString product = platform::SpecialFolder::Documents().Child(QStringLiteral("Zembrolt")).NativePath();
    ASSERT_EQ(::mount("tmpfs", QFile::encodeName(product).constData(), "tmpfs", 0, size), 0) << std::strerror(errno);
}

// Shared by the tests of both backup forms, since the user has to read the same words whichever
// way the content was being written.
const QString kDiskFull = QStringLiteral(
    "The disk is full. Zembrolt iP recordings import cannot continue: free some disk space, then import again.");

}  // namespace

// Files named as recordings that are none stay in the backup and are told by name and
// reason, as is a name the file system cannot hold, which was never imported before; the
// reload finds nothing damaged.
TEST_F(SyncRun, WhatIsNoRecordingIsNotImportedAndToldWhy)
{
    // 306 characters, more than a file name may have on the usual Linux file systems, where the
    // limit is 255 bytes. The index can hold it all the same, as it is only text there.
    const QString longName = QStringLiteral("00") + QString(300, QLatin1Char('n')) + QStringLiteral(".caf");
    makeBackup(QStringLiteral("dev"),
               {{QStringLiteral("newer"),
                 QJsonArray{newerRecord(kPlain, QStringLiteral("Documents/001_Empty.caf"), key(1), QStringLiteral("")),
                            newerRecord(kPlain, QStringLiteral("Documents/002_Four.caf"), key(2), QStringLiteral("caff")),
                            newerRecord(kPlain, QStringLiteral("Documents/003_Text.caf"), key(3), QStringLiteral("not audio")),
                            newerRecord(kPlain, QStringLiteral("Documents/004_Good.caf"), key(4), soundText(QStringLiteral("caf"))),
                            newerRecord(kPlain, QStringLiteral("Documents/") + longName, key(5),
                                        soundText(QStringLiteral("caf")))}}});
    // Makes the channel that the import fills the current one as well. The number of dialogs
    // checked at the end shows that its reload raised no question of its own.
    GlobalModule::Channel = 11;
    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([this] { return finished(); }));
    // All five names look like recordings, so all five count as found. One is imported and the
    // other four are in the alert: 1 + 0 + 4 = 5.
    EXPECT_EQ(window->StatusText.Text(), QStringLiteral("5  recordings found. 1 imported, 0 previously imported."));
    EXPECT_EQ(recordings(), QStringList{QStringLiteral("011_Good.caf")});
    EXPECT_EQ(RecordingModule::MessagesInChannel[11], 1);
    // The first three characters, "00n", give way to "011". One of the 300 letters goes with them,
    // which leaves 299.
    const QString tooLong = QStringLiteral("011") + QString(299, QLatin1Char('n')) + QStringLiteral(".caf");
    // Listed in the order of the records, which is the order the alert keeps as well.
    const QList<std::pair<QString, QString>> why{
        {QStringLiteral("011_Empty.caf"), QStringLiteral("not a recording (The file is empty.)")},
        {QStringLiteral("011_Four.caf"),
         QStringLiteral("not a recording (Cannot read the sound file: Invalid data found when processing input)")},
        {QStringLiteral("011_Text.caf"), QStringLiteral("not a recording (The file is not a movie.)")},
        {tooLong, QStringLiteral("its name is longer than the file system allows")},
    };
    QString told = QStringLiteral("4 recording(s) of the backup were not imported:");
    for (const auto& [name, reason] : why) {
        // A long name is shortened in the message box, whole in the log.
        const QString shown = name == tooLong ? name.left(44) + QChar(0x2026) + name.right(19) : name;
        // The long name is shown as its first 44 characters, an ellipsis and its last 19, 64 in
        // place of 306, so the ending stays readable. The other names are shorter and appear
        // whole.
        told += QLatin1Char('\n') + shown + QStringLiteral(": ") + reason;
    }
    EXPECT_EQ(alerts, QStringList{told});
    const QStringList log = logMessages();
    for (const auto& [name, reason] : why)
        EXPECT_TRUE(log.contains(name + QStringLiteral(" not imported - ") + reason)) << name.toStdString();
    // A name that is too long makes a look for the file fail as well, which must not be read as
    // the recording being there already.
    EXPECT_FALSE(log.contains(tooLong + QStringLiteral(" already imported - skipping")));
    EXPECT_EQ(log.mid(log.size() - 3), (QStringList{QStringLiteral("1 file(s) imported."), QStringLiteral("4 recording(s) not imported."),
                                                    QStringLiteral("Import complete")}));
    // Nothing found damaged on the reload: the only dialog was the confirmation.
    EXPECT_EQ(dialogs.size(), 1);
}

// Many files refused: the box names the first ten and counts the rest, so that it still fits
// on the screen; the log names every one.
TEST_F(SyncRun, TheBoxOfFilesNotImportedNamesTenAndCountsTheRest)
{
    QJsonArray records;
    QStringList names;
    // Thirteen files, three more than the box names. The two-digit number in each name makes the
    // order by name the same as the order in the index.
    for (int i = 1; i <= 13; ++i) {
        const QString n = QStringLiteral("%1_Text%2.caf").arg(i, 3, 10, QLatin1Char('0')).arg(i, 2, 10, QLatin1Char('0'));
        records.append(newerRecord(kPlain, QStringLiteral("Documents/") + n, key(i), QStringLiteral("not audio")));
        names << QStringLiteral("011_Text%1.caf").arg(i, 2, 10, QLatin1Char('0'));
    }
    makeBackup(QStringLiteral("dev"), {{QStringLiteral("newer"), records}});
    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([this] { return finished(); }));
    const QString reason = QStringLiteral("not a recording (The file is not a movie.)");
    ASSERT_EQ(alerts.size(), 1);
    QStringList lines = alerts[0].split(QLatin1Char('\n'));
    // One line for the heading, ten for names and one for the rest: 12.
    ASSERT_EQ(lines.size(), 12) << alerts[0].toStdString();
    EXPECT_EQ(lines.takeFirst(), QStringLiteral("13 recording(s) of the backup were not imported:"));
    EXPECT_EQ(lines.takeLast(), QStringLiteral("and 3 more."));
    QStringList told;
    // Takes the part before the first ": ", which is the name; the reason after it is checked
    // separately.
    for (const QString& l : lines) told << l.section(QStringLiteral(": "), 0, 0);
    for (const QString& l : lines) EXPECT_TRUE(l.endsWith(QStringLiteral(": ") + reason)) << l.toStdString();
    // Sorted before the comparison, so the test asks which ten are named and leaves their order
    // open.
    told.sort();
    EXPECT_EQ(told, names.mid(0, 10));
    const QStringList log = logMessages();
    // The log has no such limit and names all thirteen.
    for (const QString& n : names) EXPECT_TRUE(log.contains(n + QStringLiteral(" not imported - ") + reason)) << n.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("13 recording(s) not imported.")));
}

// The same check of content for an older backup, with one file refused from a ".mdbackup", one
// refused from a pair and one imported.
TEST_F(SyncRun, AnOlderBackupImportsOnlyRecordings)
{
    const QJsonObject files{
        {QStringLiteral("a1"), olderFile(QStringLiteral("mdbackup"), QStringLiteral("Documents/001_Text.caf"),
                                         QStringLiteral("not audio"))},
        {QStringLiteral("b2"), olderFile(QStringLiteral("pair"), QStringLiteral("Documents/002_Empty.aiff"), QStringLiteral(""))},
        {QStringLiteral("c3"), olderFile(QStringLiteral("mdbackup"), QStringLiteral("Documents/003_Good.caf"),
                                         soundText(QStringLiteral("caf")))},
    };
    const QJsonObject apps{{kMobileBundleId, QJsonArray{QStringLiteral("a1"), QStringLiteral("b2"), QStringLiteral("c3")}}};
    makeBackup(QStringLiteral("dev"),
               {{QStringLiteral("older"), QJsonObject{{QStringLiteral("apps"), apps}, {QStringLiteral("files"), files}}}});
    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([this] { return finished(); }));
    // The two refused files count as found, since their paths are those of recordings; only their
    // content is not.
    EXPECT_EQ(window->StatusText.Text(), QStringLiteral("3  recordings found. 1 imported, 0 previously imported."));
    // What was cut out of a property list and refused leaves no temporary file behind.
    EXPECT_EQ(recordings(), QStringList{QStringLiteral("011_Good.caf")});
    EXPECT_EQ(RecordingModule::MessagesInChannel[11], 1);
    EXPECT_EQ(alerts, QStringList{QStringLiteral("2 recording(s) of the backup were not imported:\n"
                                                 "011_Text.caf: not a recording (The file is not a movie.)\n"
                                                 "011_Empty.caf: not a recording (The file is empty.)")});
    EXPECT_TRUE(logMessages().contains(QStringLiteral("011_Text.caf not imported - not a recording (The file is not a movie.)")));
}

// A phone's app folder holds many files beside its recordings: each is logged once, in an
// entry of its own, so the log grows with the backup.
TEST_F(SyncRun, EachRecordIsLoggedOnceInItsOwnEntry)
{
    // The thousand records belong to the mobile edition, so they are logged, but their paths are
    // not those of recordings and they do not count as found.
    QJsonArray records = appFiles(1000);
    records.append(newerRecord(kPlain, QStringLiteral("Documents/001_Good.caf"), key(5000), soundText(QStringLiteral("caf"))));
    makeBackup(QStringLiteral("dev"), {{QStringLiteral("newer"), records}});
    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([this] { return finished(); }, 60000));
    EXPECT_EQ(window->StatusText.Text(), QStringLiteral("1  recordings found. 1 imported, 0 previously imported."));
    const QStringList keys = logMessages().filter(QStringLiteral("Zembrolt* Key >>> "));
    // 1000 files and one recording make 1001 entries. A listing repeated for every record would
    // give far more.
    ASSERT_EQ(keys.size(), 1001);
    // One line break per entry shows that an entry holds a single record and has not gathered the
    // ones before it.
    for (const QString& entry : keys) ASSERT_EQ(entry.count(QLatin1Char('\n')), 1) << entry.toStdString();
    // Position 999 is the thousandth record, so the entries follow the order of the index. The log
    // writes keys in capital letters.
    EXPECT_TRUE(keys[999].startsWith(QStringLiteral("Zembrolt* Key >>> ") + key(1000).toUpper() + QStringLiteral(", ")));
    // About 200 bytes a record; the whole listing again for every record made 100 MB of it.
    EXPECT_LT(QFileInfo(LogFile().NativePath()).size(), 1001 * 300);
}

// A log that would take all the room of a small disk stops first, and the recording after
// the many records is imported.
TEST_F(SyncRun, TheLogNeverFillsItsDisk)
{
    // Mounting needs a namespace of its own. The first process skips the test if that is not
    // possible here, and otherwise runs this same test again in a child and leaves; the child goes
    // on below.
    if (!zbtest::inMountChild()) {
        if (const QString why = cannotMount(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
        return zbtest::runInMountNamespace("SyncRun.TheLogNeverFillsItsDisk");
    }
    // Room for 524288 bytes. At about 200 bytes an entry, the 3001 records below would need some
    // 600000 for the log alone.
    mountSmallDisk("size=512k");
    // Logged whole, these records alone would take more than the disk holds.
    QJsonArray records = appFiles(3000);
    // Comes last on purpose: it is imported only if the log has stopped growing before the disk is
    // full.
    records.append(newerRecord(kPlain, QStringLiteral("Documents/001_Good.caf"), key(5000), soundText(QStringLiteral("caf"))));
    makeBackup(QStringLiteral("dev"), {{QStringLiteral("newer"), records}});
    ASSERT_TRUE(start());
    // Waits for either ending, so that a failed run is noticed at once and not after fifty
    // seconds. The next line then requires the good one.
    ASSERT_TRUE(waitUntil([this] { return finished() || window.isNull(); }, 50000));
    ASSERT_TRUE(finished()) << alerts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(window->StatusText.Text(), QStringLiteral("1  recordings found. 1 imported, 0 previously imported."));
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(bytesOf(RecordingModule::RecordingsFolder.Child(QStringLiteral("011_Good.caf")).NativePath()),
              sound(QStringLiteral("caf")));
    // At most a quarter of the room the disk had.
    EXPECT_LE(QFileInfo(LogFile().NativePath()).size(), 512 * 1024 / 4);
    // Nothing follows this entry, not even the closing one that a completed run writes otherwise.
    EXPECT_EQ(logMessages().last(), QStringLiteral("Import log limit reached - later entries are not written"));
}

// A disk that fills while recordings are copied ends the run as a failed step, with a word
// that says so; what was copied before is whole, and nothing half-copied stays.
class FullDisk : public SyncRun {
protected:
    // The backup is made only where the disk is mounted.
    void importOnto64k(const std::function<QJsonObject()>& backup, const char* test)
    {
        // As in the log test, the first process either skips or hands over to a child. The name
        // passed in must be that of the calling test, because the child is told to run exactly
        // that one.
        if (!zbtest::inMountChild()) {
            if (const QString why = cannotMount(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
            return zbtest::runInMountNamespace(test);
        }
        mountSmallDisk("size=64k");
        // The backup is asked for only here, so the process that merely starts the child does not
        // make the sounds for nothing.
        makeBackup(QStringLiteral("dev"), backup());
        ASSERT_TRUE(start());
        // A full disk ends the run like any failed step: the window closes by itself, and there is
        // no summary.
        ASSERT_TRUE(waitUntil([this] { return window.isNull(); }));
        EXPECT_EQ(alerts, QStringList{kDiskFull});
        // The first recording fitted and stays. The second did not fit, and neither a part of it
        // nor a temporary file may be left beside the first.
        EXPECT_EQ(recordings(), QStringList{QStringLiteral("011_Small.caf")});
        EXPECT_EQ(bytesOf(RecordingModule::RecordingsFolder.Child(QStringLiteral("011_Small.caf")).NativePath()),
                  sound(QStringLiteral("caf")));
        EXPECT_TRUE(LogIsOpen());
        const QStringList log = logMessages();
        // 28 is the Linux error number for no space left on the device. Either wording will do,
        // since content is copied as a file or saved from data, depending on how the backup keeps
        // it.
        EXPECT_TRUE(log.contains(QStringLiteral("%%% Error 28 copying audio file")) ||
                    log.contains(QStringLiteral("%%% Error 28 saving audio data")))
            << log.join(QLatin1Char('|')).toStdString();
        // The third recording would have been next. No entry about it means that the run stopped
        // at the second and did not try the rest.
        EXPECT_TRUE(log.filter(QStringLiteral("Late")).isEmpty()) << log.join(QLatin1Char('|')).toStdString();
        // The channel is filled at the end of a completed run. This one stopped before that, so
        // the count is still 0 although one file has been written.
        EXPECT_EQ(RecordingModule::MessagesInChannel[11], 0);
    }
};

TEST_F(FullDisk, ANewerBackupsImportEndsAndSaysSo)
{
    // Small, Big and Late are there for their order: one that fits, one that fills the disk, and
    // one that must not be reached.
    importOnto64k(
        [] {
            return QJsonObject{
                {QStringLiteral("newer"),
                 QJsonArray{newerRecord(kPlain, QStringLiteral("Documents/001_Small.caf"), key(1), soundText(QStringLiteral("caf"))),
                            // 80 kB: more than the disk holds.
                            newerRecord(kPlain, QStringLiteral("Documents/002_Big.caf"), key(2),
                                        soundText(QStringLiteral("caf"), 440, 5.0)),
                            newerRecord(kPlain, QStringLiteral("Documents/003_Late.caf"), key(3),
                                        soundText(QStringLiteral("caf"), 660))}}};
        },
        "FullDisk.ANewerBackupsImportEndsAndSaysSo");
}

TEST_F(FullDisk, AnOlderBackupsImportEndsAndSaysSo)
{
    // The same three roles in an older backup. Small lies inside a ".mdbackup" and Big in a pair,
    // so the one that fails is not cut out of a property list.
    importOnto64k(
        [] {
            const QJsonObject files{
                {QStringLiteral("a1"), olderFile(QStringLiteral("mdbackup"), QStringLiteral("Documents/001_Small.caf"),
                                                 soundText(QStringLiteral("caf")))},
                {QStringLiteral("b2"), olderFile(QStringLiteral("pair"), QStringLiteral("Documents/002_Big.caf"),
                                                 soundText(QStringLiteral("caf"), 440, 5.0))},
                {QStringLiteral("c3"), olderFile(QStringLiteral("mdbackup"), QStringLiteral("Documents/003_Late.caf"),
                                                 soundText(QStringLiteral("caf"), 660))},
            };
            const QJsonObject apps{{kMobileBundleId, QJsonArray{QStringLiteral("a1"), QStringLiteral("b2"), QStringLiteral("c3")}}};
            return QJsonObject{
                {QStringLiteral("older"), QJsonObject{{QStringLiteral("apps"), apps}, {QStringLiteral("files"), files}}}};
        },
        "FullDisk.AnOlderBackupsImportEndsAndSaysSo");
}

namespace {

// The Pro edition's domain in a newer backup. It lets two records hold the same path without being
// the same file.
const QString kPro = QStringLiteral("AppDomain-com.zembrolt.ZembroltPro");

// The two forms of backup that the program reads. The tests below run over both, because each form
// has its own way to find a file and to name what is missing.
enum class Form { Newer, Older };
const char* formName(Form f) { return f == Form::Newer ? "newer" : "older"; }

// A backup of the given form holding the recordings, each a phone path and its content.
QJsonObject backupOf(Form form, const QList<std::pair<QString, QString>>& recordings, bool proForSecond = false,
                     bool allMdbackup = false)
{
    // A newer backup keeps everything in one list of records. The second recording moves to the
    // Pro edition if that is wanted, which allows two recordings of one path.
    if (form == Form::Newer) {
        QJsonArray records;
        // Keys count from 1, in step with the number that contentFile takes, so recording i of the
        // list has key(i + 1).
        for (qsizetype i = 0; i < recordings.size(); ++i)
            records.append(newerRecord(proForSecond && i == 1 ? kPro : kPlain, recordings[i].first, key(int(i) + 1),
                                       recordings[i].second));
        return {{QStringLiteral("newer"), records}};
    }
    QJsonObject files;
    QJsonArray plain, pro;
    // The first recording goes into a ".mdbackup" and the others into pairs, unless all are wanted
    // in ".mdbackup" files. Names are f1, f2 and so on, again counted from 1.
    for (qsizetype i = 0; i < recordings.size(); ++i) {
        const QString name = QStringLiteral("f%1").arg(i + 1);
        // Both ways an older backup keeps a file.
        files[name] = olderFile(i && !allMdbackup ? QStringLiteral("pair") : QStringLiteral("mdbackup"), recordings[i].first,
                                recordings[i].second);
        (proForSecond && i == 1 ? pro : plain).append(name);
    }
    QJsonObject apps{{kMobileBundleId, plain}};
    // The Pro edition is listed only when it has a file. An edition with an empty list would be
    // another case, which has its own test.
    if (!pro.isEmpty()) apps[kMobileProBundleId] = pro;
    return {{QStringLiteral("older"), QJsonObject{{QStringLiteral("apps"), apps}, {QStringLiteral("files"), files}}}};
}

// Where a recording's content lies in the backup: the index's key file, or an older pair's data.
QString contentFile(Form form, const QString& backup, int n)
{
    // n counts from 1. For an older backup only a recording kept as a pair has this file; the
    // first one lies in a ".mdbackup", so n has to be 2 or more.
    return backup + QLatin1Char('/') + (form == Form::Newer ? key(n) : QStringLiteral("f%1.mddata").arg(n));
}

}  // namespace

// Every recording the run finds ends imported, previously imported or told as not imported
// with its reason, whatever stands in place of its content in the backup: found = imported
// + previously imported + not imported. Nothing in the backup is opened to find that out.
TEST_F(SyncRun, EveryRecordingFoundEndsImportedPreviouslyImportedOrToldWhy)
{
    // put places something where the content file was and gets its path. For the missing file it
    // does nothing.
    struct Case {
        const char* what;
        std::function<void(const QString& path)> put;
        QString reason;
    };
    const Case cases[] = {
        {"missing", [](const QString&) {}, QStringLiteral("its file is missing from the backup")},
        {"a pipe", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
         QStringLiteral("its file in the backup is not a regular file")},
        {"a folder", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); }, QStringLiteral("its file in the backup is a folder")},
        {"a link to a device", [](const QString& p) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), p)); },
         QStringLiteral("its file in the backup is a link")},
    };
    const QString bad = QStringLiteral("01120100101130000_Bad.caf");
    // Two forms and four kinds of content give eight runs, each with a fresh home folder.
    for (const Form form : {Form::Newer, Form::Older}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(formName(form)) + ", content " + c.what);
            zbtest::clearHome();
            QDir().mkpath(platform::SpecialFolder::Documents().Child(QStringLiteral("Zembrolt")).NativePath());
            alerts.clear();
            // Three recordings, each with its own outcome: Good is imported, Before is already
            // there, and Bad loses its content below.
            const QString backup = makeBackup(
                QStringLiteral("dev"),
                backupOf(form, {{QStringLiteral("Documents/00120100101110000_Good.caf"), soundText(QStringLiteral("caf"))},
                                {QStringLiteral("Documents/00120100101120000_Before.caf"), soundText(QStringLiteral("caf"), 550)},
                                {QStringLiteral("Documents/00120100101130000_Bad.caf"), soundText(QStringLiteral("caf"), 660)}}));
            // Puts the same bytes under the name the import would choose. Both have to agree for
            // the recording to count as previously imported.
            writeBytes(RecordingModule::RecordingsFolder.Child(QStringLiteral("01120100101120000_Before.caf")).NativePath(),
                       sound(QStringLiteral("caf"), 550));
            // Only the content is replaced. In the older form the description beside it stays, so
            // the recording can still be told by its own name and not by that of the backup file.
            const QString content = contentFile(form, backup, 3);
            ASSERT_TRUE(QFile::remove(content));
            // Opening the pipe would wait for a writer, and reading the device would not end. A
            // run that reaches its summary in time has therefore judged them by their kind alone.
            c.put(content);
            ASSERT_TRUE(start());
            ASSERT_TRUE(waitUntil([this] { return finished(); }));
            EXPECT_EQ(window->StatusText.Text(), QStringLiteral("3  recordings found. 1 imported, 1 previously imported."));
            // The rule in the module's own numbers, here 3 = 1 + 1 + 1, beside the text of the
            // summary, which does not show the third part.
            EXPECT_EQ(totalRecordingFiles, totalFilesImported + totalFilesSkipped + filesNotImported.size());
            EXPECT_EQ(totalFilesImported, 1);
            EXPECT_EQ(alerts, QStringList{QStringLiteral("1 recording(s) of the backup were not imported:\n") + bad +
                                          QStringLiteral(": ") + c.reason});
            EXPECT_TRUE(logMessages().contains(bad + QStringLiteral(" not imported - ") + c.reason))
                << logMessages().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(recordings(), (QStringList{QStringLiteral("01120100101110000_Good.caf"),
                                                 QStringLiteral("01120100101120000_Before.caf")}));
            // The window is closed before the next round, because the command would otherwise show
            // the old one again.
            window->CancelButton.Push();
            ASSERT_TRUE(waitUntil([this] { return window.isNull(); }));
        }
    }
}

// The mobile edition and its Pro edition each hold a recording of one name: both are
// imported, the second under the next second's name, as the store names two recordings of
// one second; a run again imports neither, and finds the second under its own name.
TEST_F(SyncRun, TwoAppsRecordingsOfOneNameAreBothImportedAndNeitherTwice)
{
    // The name holds the time in seconds after the channel: 011, then 20260101, then 130000. The
    // second recording gets 130001, one second later, and keeps the rest of its name.
    const QString first = QStringLiteral("01120260101130000_Same.caf");
    const QString second = QStringLiteral("01120260101130001_Same.caf");
    // An older backup's second recording kept either way: whole beside its description, or
    // inside a property list.
    for (const auto& [form, allMdbackup] : {std::pair{Form::Newer, false}, {Form::Older, false}, {Form::Older, true}}) {
        SCOPED_TRACE(std::string(formName(form)) + (allMdbackup ? ", both in .mdbackup files" : ""));
        zbtest::clearHome();
        QDir().mkpath(platform::SpecialFolder::Documents().Child(QStringLiteral("Zembrolt")).NativePath());
        alerts.clear();
        // Both have the same path, the second in the Pro edition and with another tone. The
        // different bytes make it possible to tell which recording ended up under which name.
        makeBackup(QStringLiteral("dev"),
                   backupOf(form,
                            {{QStringLiteral("Documents/00120260101130000_Same.caf"), soundText(QStringLiteral("caf"))},
                             {QStringLiteral("Documents/00120260101130000_Same.caf"), soundText(QStringLiteral("caf"), 550)}},
                            true, allMdbackup));
        // One whole run from the command to the closed window. It expects no alert, so a recording
        // that was refused fails the test even if the counts happen to agree.
        const auto run = [&](const QString& summary) {
            ASSERT_TRUE(start());
            ASSERT_TRUE(waitUntil([this] { return finished(); }));
            EXPECT_EQ(window->StatusText.Text(), summary);
            EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('|')).toStdString();
            window->CancelButton.Push();
            ASSERT_TRUE(waitUntil([this] { return window.isNull(); }));
        };
        const bool newer = form == Form::Newer;
        run(QStringLiteral("2  recordings found. 2 imported, 0 previously imported."));
        EXPECT_EQ(recordings(), (QStringList{first, second}));
        // The one listed first gets the name unchanged, and the other moves on.
        EXPECT_EQ(bytesOf(RecordingModule::RecordingsFolder.Child(first).NativePath()), sound(QStringLiteral("caf")));
        EXPECT_EQ(bytesOf(RecordingModule::RecordingsFolder.Child(second).NativePath()), sound(QStringLiteral("caf"), 550));
        EXPECT_EQ(RecordingModule::MessagesInChannel[11], 2);

        // Both names are taken now. Each recording has to find the file with its own bytes, or the
        // second run would add a third and a fourth file.
        run(QStringLiteral("2  recordings found. 0 imported, 2 previously imported."));
        EXPECT_EQ(recordings(), (QStringList{first, second}));

        // The first one deleted: it comes back, and the second is still found under its own name.
        ASSERT_TRUE(QFile::remove(RecordingModule::RecordingsFolder.Child(first).NativePath()));
        // The first name is free again. The second recording must not move into it, since its
        // bytes are still found one second later.
        run(QStringLiteral("2  recordings found. 1 imported, 1 previously imported."));
        EXPECT_EQ(recordings(), (QStringList{first, second}));
        EXPECT_EQ(bytesOf(RecordingModule::RecordingsFolder.Child(first).NativePath()), sound(QStringLiteral("caf")));
        // The two forms log a recording that is already there in slightly different words.
        EXPECT_TRUE(logMessages().contains(second + (newer ? QStringLiteral(" already imported - skipping")
                                                           : QStringLiteral(" already imported or nil - skipping"))))
            << logMessages().join(QLatin1Char('|')).toStdString();
    }
}

// Every recording a backup names, and every entry an older backup lists whose file cannot
// be read, ends imported, previously imported or told by name with its reason: found =
// imported + previously imported + not imported, and every one imported is in channel 11.
TEST_F(SyncRun, EveryEntryEndsImportedPreviouslyImportedOrToldByNameAndReason)
{
    // Names of 230 and 255 bytes: their path runs past the first 256 bytes of a property list.
    const auto longName = [](int bytes) {
        // The fixed parts are 18 characters of channel, time and underscore and 4 of ending, 22 in
        // all, so the rest is filled up to the wanted length. With plain ASCII letters characters
        // and bytes are the same number.
        return QStringLiteral("00120100101130000_") + QString(bytes - 22, QLatin1Char('L')) + QStringLiteral(".caf");
    };
    const QString n230 = longName(230), n255 = longName(255);
    ASSERT_EQ(n230.toUtf8().size(), 230);
    ASSERT_EQ(n255.toUtf8().size(), 255);
    const QString notAMessage = QStringLiteral(": its name cannot be a message's name");
    // Makes an alteration for a case: removes the named file of the backup and lets put place
    // something else at the same path.
    const auto replaceBy = [](const char* file, std::function<void(const QString&)> put) {
        return [file, put](const QString& backup) {
            const QString path = backup + QLatin1Char('/') + QLatin1String(file);
            ASSERT_TRUE(QFile::remove(path));
            put(path);
        };
    };
    const auto nothing = [](const QString&) {};
    // In each case one of the two last fields is set and the other is empty. The test derives its
    // expected counts from which one it is.
    struct Case {
        const char* what;
        Form form;
        bool allMdbackup;   // an older backup's third entry in a ".mdbackup", else a pair
        QString path;       // the third recording's path on the phone
        std::function<void(const QString& backup)> alter;
        QString imported;   // the name it is imported under, or
        QString told;       // the name and reason it is told by
    };
    // The names without an extension show the order of the steps. In "Hi.caf" the first three
    // characters are replaced, which leaves "011caf". In "1.aiff" the ending first becomes ".caf",
    // and then "1.c" is replaced, which leaves "011af". Neither can be a message's name.
    const Case cases[] = {
        {"230 bytes", Form::Newer, false, QStringLiteral("Documents/") + n230, nothing, QStringLiteral("011") + n230.mid(3), {}},
        {"255 bytes", Form::Newer, false, QStringLiteral("Documents/") + n255, nothing, QStringLiteral("011") + n255.mid(3), {}},
        {"no extension left", Form::Newer, false, QStringLiteral("Documents/Hi.caf"), nothing, {},
         QStringLiteral("011caf") + notAMessage},
        {"a folder's name", Form::Newer, false, QStringLiteral("Documents/foo.caf/.."), nothing, {},
         QStringLiteral("011.caf~..") + notAMessage},
        {"content missing", Form::Newer, false, QStringLiteral("Documents/00120100101130000_Bad.caf"),
         [](const QString& backup) { ASSERT_TRUE(QFile::remove(backup + QLatin1Char('/') + key(3))); }, {},
         QStringLiteral("01120100101130000_Bad.caf: its file is missing from the backup")},
        {"230 bytes", Form::Older, true, QStringLiteral("Documents/") + n230, nothing, QStringLiteral("011") + n230.mid(3), {}},
        {"255 bytes", Form::Older, true, QStringLiteral("Documents/") + n255, nothing, QStringLiteral("011") + n255.mid(3), {}},
        {"255 bytes in a pair", Form::Older, false, QStringLiteral("Documents/") + n255, nothing,
         QStringLiteral("011") + n255.mid(3), {}},
        // Kept in UTF-16 by the property list.
        {"a name not all ASCII", Form::Older, true, QStringLiteral("Documents/00120100101130000_Caf\u00e9.caf"), nothing,
         QStringLiteral("01120100101130000_Caf\u00e9.caf"), {}},
        {"a name not all ASCII in a pair", Form::Older, false, QStringLiteral("Documents/00120100101130000_Caf\u00e9.caf"),
         nothing, QStringLiteral("01120100101130000_Caf\u00e9.caf"), {}},
        {".mdbackup a link", Form::Older, true, QStringLiteral("Documents/00120100101130000_Bad.caf"),
         [](const QString& backup) {
             // To its whole recording, moved out of the backup: a link is not followed.
             const QString outside = zbtest::home() + QStringLiteral("/outside.mdbackup");
             // The recording behind the link is whole and could be read. It has to be refused for
             // being a link, not for its content.
             ASSERT_TRUE(QFile::rename(backup + QStringLiteral("/f3.mdbackup"), outside));
             ASSERT_TRUE(QFile::link(outside, backup + QStringLiteral("/f3.mdbackup")));
         },
         {}, QStringLiteral("f3.mdbackup: its file in the backup is a link")},
        {".mdbackup a FIFO", Form::Older, true, QStringLiteral("Documents/00120100101130000_Bad.caf"),
         replaceBy("f3.mdbackup", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); }),
         {}, QStringLiteral("f3.mdbackup: its file in the backup is not a regular file")},
        {".mdbackup a folder", Form::Older, true, QStringLiteral("Documents/00120100101130000_Bad.caf"),
         replaceBy("f3.mdbackup", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); }), {},
         QStringLiteral("f3.mdbackup: its file in the backup is a folder")},
        {"no extension left", Form::Older, false, QStringLiteral("Documents/Hi.caf"), nothing, {},
         QStringLiteral("011caf") + notAMessage},
        {"no extension left of an .aiff", Form::Older, true, QStringLiteral("Recordings/1.aiff"), nothing, {},
         QStringLiteral("011af") + notAMessage},
        {"both files missing", Form::Older, false, QStringLiteral("Documents/00120100101130000_Bad.caf"),
         [](const QString& backup) {
             // With both files gone the phone's name cannot be known, so the entry is told by its
             // name in the backup. The content file is the one named when both are missing.
             ASSERT_TRUE(QFile::remove(backup + QStringLiteral("/f3.mddata")));
             ASSERT_TRUE(QFile::remove(backup + QStringLiteral("/f3.mdinfo")));
         },
         {}, QStringLiteral("f3.mddata: its file is missing from the backup")},
        {"description missing", Form::Older, false, QStringLiteral("Documents/00120100101130000_Bad.caf"),
         [](const QString& backup) { ASSERT_TRUE(QFile::remove(backup + QStringLiteral("/f3.mdinfo"))); }, {},
         QStringLiteral("f3.mdinfo: its file is missing from the backup")},
    };
    const QString good = QStringLiteral("01120100101110000_Good.caf"), before = QStringLiteral("01120100101120000_Before.caf");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(formName(c.form)) + ", " + c.what);
        zbtest::clearHome();
        QDir().mkpath(platform::SpecialFolder::Documents().Child(QStringLiteral("Zembrolt")).NativePath());
        alerts.clear();
        const QString backup = makeBackup(
            QStringLiteral("dev"),
            backupOf(c.form,
                     {{QStringLiteral("Documents/00120100101110000_Good.caf"), soundText(QStringLiteral("caf"))},
                      {QStringLiteral("Documents/00120100101120000_Before.caf"), soundText(QStringLiteral("caf"), 550)},
                      {c.path, soundText(QStringLiteral("caf"), 660)}},
                     false, c.allMdbackup));
        // As in the test above, the second recording is already in place with the same bytes, so
        // it counts as previously imported in every case.
        writeBytes(RecordingModule::RecordingsFolder.Child(before).NativePath(), sound(QStringLiteral("caf"), 550));
        // Runs after the backup is complete and before the import begins. It changes the third
        // entry only.
        c.alter(backup);
        ASSERT_TRUE(start());
        ASSERT_TRUE(waitUntil([this] { return finished(); }));
        // Good is imported in any case, and the third entry only where the case gives a name for
        // it.
        const int imported = c.imported.isEmpty() ? 1 : 2;
        const QStringList told = c.told.isEmpty() ? QStringList() : QStringList{c.told};
        EXPECT_EQ(window->StatusText.Text(), QStringLiteral("3  recordings found. %1 imported, 1 previously imported.").arg(imported));
        // Either 2 + 1 + 0 or 1 + 1 + 1. This guards the table itself: a case with both fields set
        // would not add up to 3.
        EXPECT_EQ(3, imported + 1 + told.size());
        EXPECT_EQ(filesNotImported, told);
        if (told.isEmpty()) {
            EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('|')).toStdString();
        } else {
            EXPECT_EQ(alerts, QStringList{QStringLiteral("1 recording(s) of the backup were not imported:\n") + c.told});
            // Splits at the first ": " only, since a reason may hold further punctuation. The log
            // puts other words between the two parts than the alert does.
            const QString name = c.told.section(QStringLiteral(": "), 0, 0), reason = c.told.section(QStringLiteral(": "), 1);
            EXPECT_TRUE(logMessages().contains(name + QStringLiteral(" not imported - ") + reason))
                << logMessages().join(QLatin1Char('|')).toStdString();
        }
        QStringList expected{good, before};
        if (!c.imported.isEmpty()) {
            expected << c.imported;
            // The third recording has a tone of its own, so a name that received the bytes of
            // another one would be noticed.
            EXPECT_EQ(bytesOf(RecordingModule::RecordingsFolder.Child(c.imported).NativePath()), sound(QStringLiteral("caf"), 660));
        }
        // The expected names are sorted because the store's names are compared in sorted order,
        // and the third one may belong at any place.
        expected.sort();
        EXPECT_EQ(recordings(), expected);
        // The channel must list as many recordings as the folder holds, so a file the reload would
        // pass over is noticed as well.
        EXPECT_EQ(RecordingModule::MessagesInChannel[11], expected.size());
        window->CancelButton.Push();
        ASSERT_TRUE(waitUntil([this] { return window.isNull(); }));
    }
}

// Two apps' recordings of one name, the first's content missing at the first import: the
// second takes the name; once the first's content is there it takes the next second's
// name, since the name holds other bytes; then both are previously imported.
TEST_F(SyncRun, ANameHoldingOtherBytesIsNotTakenForPreviouslyImported)
{
    // The name both recordings would like to have, and below it the name one second later for the
    // one that finds it taken.
    const QString first = QStringLiteral("01120260101130000_Same.caf");
    const QString next = QStringLiteral("01120260101130001_Same.caf");
    for (const auto& [form, allMdbackup] : {std::pair{Form::Newer, false}, {Form::Older, false}, {Form::Older, true}}) {
        SCOPED_TRACE(std::string(formName(form)) + (allMdbackup ? ", both in .mdbackup files" : ""));
        zbtest::clearHome();
        QDir().mkpath(platform::SpecialFolder::Documents().Child(QStringLiteral("Zembrolt")).NativePath());
        const QString backup = makeBackup(
            QStringLiteral("dev"),
            backupOf(form,
                     {{QStringLiteral("Documents/00120260101130000_Same.caf"), soundText(QStringLiteral("caf"))},
                      {QStringLiteral("Documents/00120260101130000_Same.caf"), soundText(QStringLiteral("caf"), 550)}},
                     true, allMdbackup));
        // The first one's content: its key's file, or its ".mdbackup".
        const QString content = backup + QLatin1Char('/') + (form == Form::Newer ? key(1) : QStringLiteral("f1.mdbackup"));
        // Keeps the first recording's content, to be put back before the second run.
        const QByteArray kept = bytesOf(content);
        ASSERT_FALSE(kept.isEmpty());
        ASSERT_TRUE(QFile::remove(content));
        // Like the run of the test above, but with the number of recordings to be told. It clears
        // the alerts first, so each run is judged on its own.
        const auto run = [&](const QString& summary, int toldCount) {
            alerts.clear();
            ASSERT_TRUE(start());
            ASSERT_TRUE(waitUntil([this] { return finished(); }));
            EXPECT_EQ(window->StatusText.Text(), summary);
            EXPECT_EQ(alerts.size(), toldCount) << alerts.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(filesNotImported.size(), toldCount);
            window->CancelButton.Push();
            ASSERT_TRUE(waitUntil([this] { return window.isNull(); }));
        };
        // Found are two, one of them without content. The other finds the name free and takes it.
        run(QStringLiteral("2  recordings found. 1 imported, 0 previously imported."), 1);
        EXPECT_EQ(recordings(), QStringList{first});
        EXPECT_EQ(bytesOf(RecordingModule::RecordingsFolder.Child(first).NativePath()), sound(QStringLiteral("caf"), 550));

        writeBytes(content, kept);
        // The first one's content is back, but its name holds the other's bytes, so it is not
        // taken for previously imported. It is stored one second later, and the other is
        // recognised by its bytes.
        run(QStringLiteral("2  recordings found. 1 imported, 1 previously imported."), 0);
        EXPECT_EQ(recordings(), (QStringList{first, next}));
        EXPECT_EQ(bytesOf(RecordingModule::RecordingsFolder.Child(first).NativePath()), sound(QStringLiteral("caf"), 550));
        EXPECT_EQ(bytesOf(RecordingModule::RecordingsFolder.Child(next).NativePath()), sound(QStringLiteral("caf")));
        EXPECT_EQ(RecordingModule::MessagesInChannel[11], 2);

        // Now each finds its own bytes, although under names in reverse order, and nothing more is
        // written.
        run(QStringLiteral("2  recordings found. 0 imported, 2 previously imported."), 0);
        EXPECT_EQ(recordings(), (QStringList{first, next}));
        EXPECT_EQ(RecordingModule::MessagesInChannel[11], 2);
    }
}

// Without the sound library no recording can be checked: the import says so, naming the
// library, and imports nothing, neither a recording nor a file that only begins like one.
TEST_F(SyncRun, WithoutTheSoundLibraryTheImportSaysSoAndImportsNothing)
{
    // The loader reads LD_LIBRARY_PATH when a process starts, so the library can be replaced only
    // for a new process. This part prepares the replacement, starts the test again and returns.
    if (!zbtest::inOwnProcess()) {
        const QString stubs = zbtest::home() + QStringLiteral("/stub-libs");
        ASSERT_TRUE(QDir().mkpath(stubs));
        // Compiles an empty source into a library with the right file name but none of its
        // functions, so it is found and yet cannot be used.
        ASSERT_EQ(zbtest::run(QStringLiteral("cc"), {QStringLiteral("-shared"), QStringLiteral("-o"),
                                                     stubs + QStringLiteral("/libavcodec.so.59"), QStringLiteral("-x"),
                                                     QStringLiteral("c"), QStringLiteral("/dev/null")}),
                  0);
        const QByteArray before = qgetenv("LD_LIBRARY_PATH");
        qputenv("LD_LIBRARY_PATH", QFile::encodeName(stubs));
        zbtest::runInOwnProcess();
        // A null value means that the variable was not set before, which differs from being set to
        // an empty text. Each is restored as it was.
        if (before.isNull()) qunsetenv("LD_LIBRARY_PATH");
        else qputenv("LD_LIBRARY_PATH", before);
        return;
    }
    // This process keeps the stub it started with; the sounds are made by ffmpeg without it.
    qunsetenv("LD_LIBRARY_PATH");
    // Made once and after the variable is gone, because making a sound needs the real library.
    const QString caf = soundText(QStringLiteral("caf"));
    for (const Form form : {Form::Newer, Form::Older}) {
        SCOPED_TRACE(formName(form));
        zbtest::clearHome();
        QDir().mkpath(platform::SpecialFolder::Documents().Child(QStringLiteral("Zembrolt")).NativePath());
        alerts.clear();
        // One real recording, and one file that holds only the four letters such a file starts
        // with. Neither may be let in unchecked.
        makeBackup(QStringLiteral("dev"), backupOf(form, {{QStringLiteral("Documents/001_Good.caf"), caf},
                                                          {QStringLiteral("Documents/002_Four.caf"), QStringLiteral("caff")}}));
        ASSERT_TRUE(start());
        ASSERT_TRUE(waitUntil([this] { return window.isNull(); }));
        // One alert for the whole run and not one per file: the reason lies in the machine and not
        // in the recordings.
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_TRUE(alerts[0].startsWith(QStringLiteral("Zembrolt iP recordings import cannot continue")))
            << alerts[0].toStdString();
        // The message has to name the library and the package that provides it, so that the user
        // knows what to install.
        EXPECT_TRUE(alerts[0].contains(QStringLiteral("libavcodec.so.59"))) << alerts[0].toStdString();
        EXPECT_TRUE(alerts[0].contains(QStringLiteral("Debian package libavcodec59"))) << alerts[0].toStdString();
        EXPECT_TRUE(recordings().isEmpty()) << recordings().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(RecordingModule::MessagesInChannel[11], 0);
    }
}
// A link or a FIFO in the log's place is left alone, never written through and never
// waited on, and the run goes on without a log.
TEST_F(SyncRun, ALinkOrAFifoInPlaceOfTheLogIsLeftAloneAndTheRunGoesOnWithoutALog)
{
    makeBackup(QStringLiteral("dev"), newerBackup());
    const QString log = LogFile().NativePath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(log).absolutePath()));
    // The file a link in the log's place points to. Its content is compared after each round, so
    // even one entry written through the link would show.
    const QString target = zbtest::home() + QStringLiteral("/somebody else's file");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "fifo" : "link");
        QFile::remove(log);
        // Opening a FIFO for writing waits until somebody opens it for reading. Nobody does here,
        // so a log opened in the ordinary way would hold the whole program.
        if (fifo) ASSERT_EQ(::mkfifo(QFile::encodeName(log).constData(), 0644), 0);
        else ASSERT_TRUE(QFile::link(target, log));
        // A run stuck on the FIFO is let go by a reader after a while, and fails.
        std::atomic<bool> done{false}, letGo{false};
        // Needed because a stuck open would block this thread, and with it the time limit of
        // waitUntil. The second thread waits up to 100 * 50 ms = 5 seconds before it steps in, and
        // leaves at once when the run is done.
        std::thread watchdog([&] {
            for (int i = 0; i < 100 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (done || !fifo) return;
            letGo = true;
            // Opened for reading without waiting, which frees a writer that is stuck. The end
            // stays open until the run is over, so that the writer does not lose its reader at
            // once.
            const int fd = ::open(QFile::encodeName(log).constData(), O_RDONLY | O_NONBLOCK);
            while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (fd >= 0) ::close(fd);
        });
        const bool started = start() != nullptr;
        const bool ended = started && waitUntil([this] { return finished(); });
        // Set and joined before the first assertion that can leave the test. Leaving with the
        // thread still running would end the whole program.
        done = true;
        watchdog.join();
        ASSERT_TRUE(ended);
        // Tells a run that got through by itself from one that was let go by the second thread.
        EXPECT_FALSE(letGo) << "the run waited on the FIFO";
        EXPECT_TRUE(window->StatusText.Text().contains(QStringLiteral("recordings found"))) << window->StatusText.Text().toStdString();
        EXPECT_FALSE(LogIsOpen());
        struct stat st;
        // lstat looks at the entry itself and does not follow a link, so it shows whether the link
        // or the FIFO is still there and has not been replaced by a plain file.
        ASSERT_EQ(::lstat(QFile::encodeName(log).constData(), &st), 0);
        EXPECT_TRUE(fifo ? S_ISFIFO(st.st_mode) : S_ISLNK(st.st_mode));
        QFile kept(target);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "keep me");
        window->CancelButton.Push();
        ASSERT_TRUE(waitUntil([this] { return window.isNull(); }));
    }
    // The first round imported both, and the second found them already there, so there are still
    // two.
    EXPECT_EQ(RecordingModule::MessagesInChannel[11], 2);
}

namespace {

using SyncProgram = ImportTest;

// The real program, its import started from its menu: a link or a FIFO in the log's place
// neither holds the program nor has anything written through it; the recordings come in.
TEST_F(SyncProgram, ALinkOrAFifoAsTheLogNeitherHoldsTheProgramNorIsWrittenThrough)
{
    // The program needs a screen, and the test brings its own through Xvfb, so that it does not
    // disturb the one in use.
    ZB_REQUIRE(zbtest::needXvfb());
    using namespace xdisplay;
    makeBackup(QStringLiteral("dev"), newerBackup());
    const QString log = LogFile().NativePath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(log).absolutePath()));
    const QString target = zbtest::home() + QStringLiteral("/somebody else's file");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    const QString recordings = platform::SpecialFolder::Documents().Child(QStringLiteral("Zembrolt")).Child(QStringLiteral("Zembrolt Recordings")).NativePath();
    const QString imported = recordings + QStringLiteral("/01120100101120000_One.caf");
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "fifo" : "link");
        QFile::remove(log);
        // What the round before imported is removed. Otherwise its file would be there from the
        // start and would prove nothing about this round.
        QFile::remove(imported);
        QFile::remove(recordings + QStringLiteral("/01120100101120001_Two.m4a"));
        if (fifo) ASSERT_EQ(::mkfifo(QFile::encodeName(log).constData(), 0644), 0);
        else ASSERT_TRUE(QFile::link(target, log));

        // The display is made before the program is started on it, and each round has a new one.
        PrivateDisplay display;
        ASSERT_TRUE(display.ok());
        zbtest::Program p;
        onDisplay(p);
        ASSERT_TRUE(p.start());
        // The program reports what it has reached, and the test waits for that report instead of
        // guessing a time.
        ASSERT_TRUE(p.waitFor("startup", "LaunchRecord", 30000)) << p.output().toStdString();
        const QString pid = QString::number(p.pid());
        QString window;
        // The report may come before the window can be seen, so the search is repeated until it
        // gives one. If there are several, the first is used.
        ASSERT_TRUE(waitUntil([&] {
            window = xdotool({"search", "--onlyvisible", "--pid", pid, "--name", "Zembrolt"}).section('\n', 0, 0);
            return !window.isEmpty();
        }));
        // The recorder's context menu holds the menu bar: File, then its Import item.
        ASSERT_TRUE(waitUntil([&] {
            // The menu is opened and walked by keys. If the program was not ready for them, the
            // report of the command does not come and the whole sequence is tried again.
            xdotool({"mousemove", "--window", window, "150", "75", "click", "3"});
            // Gives the menu time to open, since keys sent earlier would go elsewhere.
            QThread::msleep(300);
            xdotool({"key", "Down", "Right", "Down", "Return"});
            return p.waitFor("menu", "FileImport", 1000);
        })) << p.output().toStdString();
        // The file in the store is the proof that the import ran: a program held by the log would
        // not get as far as copying.
        EXPECT_TRUE(waitUntil([&] { return QFileInfo::exists(imported); }, 20000)) << p.output().toStdString();
        // Idle afterwards: it sleeps while it waits.
        QElapsedTimer idle;
        idle.start();
        const qint64 before = zbtest::cpuTicks(p.pid());
        QThread::msleep(1000);
        const qint64 used = zbtest::cpuTicks(p.pid()) - before;
        // With the usual 100 ticks a second a tick is 10 ms, so the program may use at most a
        // quarter of the time. Over 1000 ms that means fewer than 25 ticks, which a loop that
        // waits without sleeping would exceed.
        EXPECT_LT(used * 10, idle.elapsed() / 4) << used << " ticks in " << idle.elapsed() << " ms";
        const qint64 took = p.terminate();
        EXPECT_GE(took, 0);
        // A program that hangs would not leave in time when told to, so the end is measured too.
        EXPECT_LT(took, 5000);

        struct stat st;
        ASSERT_EQ(::lstat(QFile::encodeName(log).constData(), &st), 0);
        EXPECT_TRUE(fifo ? S_ISFIFO(st.st_mode) : S_ISLNK(st.st_mode));
        QFile kept(target);
        // Read after the program has ended, so nothing can be written to the file any more.
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "keep me");
    }
}

}  // namespace
