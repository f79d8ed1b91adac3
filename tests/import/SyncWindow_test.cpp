// The import command: its confirmation, the progress window and the whole run.
#include "import/ImportFixture.h"

#include "core/GlobalModule.h"
#include "import/SyncWindow.h"
#include "platform/MessageDialog.h"
#include "platform/SpecialFolder.h"
#include "platform/Windows.h"
#include "recording/RecordingModule.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QPointer>

using namespace SyncModule;
using importtest::ImportTest;
using importtest::newerRecord;
using importtest::olderFile;

namespace {

const QString kPlain = QStringLiteral("AppDomain-com.zembrolt.Zembrolt");

template <typename Done>
bool waitUntil(Done done, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

class SyncRun : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        // The window takes the progress; the fixture's view must not.
        View = nullptr;
        platform::MessageDialog::SetDialogPresenter([this](const platform::DialogSpec& d) {
            dialogs << d;
            return answer;
        });
        for (int m = 1; m <= 200; ++m) RecordingModule::RecordingsArray(11, m, 1).clear();
        RecordingModule::MessagesInChannel[11] = 0;
        GlobalModule::MaxRecording = 200;
    }
    void TearDown() override
    {
        if (window) window->close();
        waitUntil([this] { return window.isNull(); }, 2000);
        platform::MessageDialog::SetDialogPresenter({});
        ImportTest::TearDown();
    }

    // The import command, answered with Continue; the window it opened.
    SyncWindow* start()
    {
        Sync();
        window = platform::Windows::FrontToBack().isEmpty() ? nullptr
                                                            : dynamic_cast<SyncWindow*>(platform::Windows::FrontToBack().first());
        return window;
    }
    bool finished() { return window && window->CancelButton.Caption() == QStringLiteral("OK"); }

    QList<platform::DialogSpec> dialogs;
    platform::DialogButton answer = platform::DialogButton::Action;
    QPointer<SyncWindow> window;
};

QJsonObject newerBackup()
{
    return {{QStringLiteral("newer"),
             QJsonArray{newerRecord(kPlain, QStringLiteral("Documents/00120100101120000_One.caf"), QString(40, QLatin1Char('a')),
                                    QStringLiteral("one")),
                        newerRecord(kPlain, QStringLiteral("Documents/00220100101120001_Two.m4a"), QString(40, QLatin1Char('b')),
                                    QStringLiteral("two"))}}};
}

// A binary property list of arrays, each holding the next, levels deep: far deeper than
// libplist's recursion survives.
QByteArray deepPropertyList(int levels)
{
    QByteArray b("bplist00");
    QList<int> offsets;
    for (int i = 0; i < levels; ++i) {
        offsets << int(b.size());
        b += i + 1 < levels ? QByteArray("\xA1") + char((i + 1) >> 16) + char((i + 1) >> 8) + char(i + 1) : QByteArray("\xA0");
    }
    const int table = int(b.size());
    for (const int o : offsets) b += QByteArray(1, char(o >> 16)) + char(o >> 8) + char(o);
    QDataStream trailer(&b, QIODevice::Append);
    trailer.writeRawData("\0\0\0\0\0\0\x03\x03", 8);
    trailer << quint64(levels) << quint64(0) << quint64(table);
    return b;
}

}  // namespace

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
    for (QWidget* w : platform::Windows::FrontToBack()) EXPECT_EQ(dynamic_cast<SyncWindow*>(w), nullptr);
}

TEST_F(SyncRun, TheWindowAndItsControls)
{
    ASSERT_TRUE(start());
    SyncWindow& w = *window;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Zembrolt iP Import"));
    EXPECT_EQ(w.size(), QSize(419, 132));
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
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
    EXPECT_EQ(w.SyncTimer.Mode(), platform::Timer::ModeSingle);
    EXPECT_EQ(w.SyncTimer.Period(), 1000);
    // One window at a time: the command shows the same one again.
    Sync();
    int windows = 0;
    for (QWidget* other : platform::Windows::FrontToBack()) windows += dynamic_cast<SyncWindow*>(other) ? 1 : 0;
    EXPECT_EQ(windows, 1);
}

TEST_F(SyncRun, CancelBeforeTheTimerLeavesNothingBehind)
{
    makeBackup(QStringLiteral("dev"), newerBackup());
    const QString product = platform::SpecialFolder::Documents().Child(QStringLiteral("Zembrolt")).NativePath();
    ASSERT_TRUE(QDir(product).removeRecursively());
    ASSERT_TRUE(start());
    window->CancelButton.Push();
    ASSERT_TRUE(waitUntil([this] { return window.isNull(); }));
    QElapsedTimer t;
    t.start();
    waitUntil([&] { return t.elapsed() > 1300; });
    EXPECT_FALSE(QFileInfo::exists(product));
    EXPECT_FALSE(QFileInfo::exists(platform::SpecialFolder::Temporary().Child(QStringLiteral("zbtmp")).NativePath()));
    EXPECT_EQ(RecordingModule::MessagesInChannel[11], 0);
}

TEST_F(SyncRun, ANewerBackupImportsIntoChannelEleven)
{
    makeBackup(QStringLiteral("dev"), newerBackup());
    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([this] { return finished(); }));
    EXPECT_EQ(window->StatusText.Text(), QStringLiteral("2  recordings found. 2 imported, 0 previously imported."));
    EXPECT_EQ(window->ProgressBar1.Value(), window->ProgressBar1.Maximum());
    EXPECT_EQ(RecordingModule::MessagesInChannel[11], 2);
    EXPECT_EQ(RecordingModule::RecordingsArray(11, 1, 1), QStringLiteral("01120100101120000_One.caf"));
    EXPECT_EQ(RecordingModule::RecordingsArray(11, 2, 1), QStringLiteral("01120100101120001_Two.m4a"));
    EXPECT_EQ(RecordingModule::RecordingsArray(11, 2, 2), QStringLiteral("Two"));
    const QStringList log = logMessages();
    EXPECT_EQ(log.mid(log.size() - 2), (QStringList{QStringLiteral("2 file(s) imported."), QStringLiteral("Import complete")}));
    EXPECT_FALSE(LogIsOpen());
    EXPECT_TRUE(currentBackupFolder.IsNil());
    EXPECT_TRUE(importFolder.IsNil());
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('|')).toStdString();
    window->CancelButton.Push();
    ASSERT_TRUE(waitUntil([this] { return window.isNull(); }));

    // Again: a new window, a new run, a new log; nothing is copied twice.
    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([this] { return finished(); }));
    EXPECT_EQ(window->StatusText.Text(), QStringLiteral("2  recordings found. 0 imported, 2 previously imported."));
    EXPECT_EQ(RecordingModule::MessagesInChannel[11], 2);
    EXPECT_EQ(logMessages().count(QStringLiteral("sync module 1.3.2.93")), 1);
}

// One damaged record no longer drops the rest: the run imports the other and says how many
// records it had to skip, in its log and in an alert.
TEST_F(SyncRun, ADamagedIndexRecordIsSkippedAndTheOthersImported)
{
    const QString dev = makeBackup(QStringLiteral("dev"), newerBackup());
    QByteArray index = bytesOf(dev + QStringLiteral("/Manifest.mbdx"));
    index.replace(10 + 20, 4, QByteArray("\x7F\xFF\xFF\x00", 4));   // record 1's details far past the end
    writeBytes(dev + QStringLiteral("/Manifest.mbdx"), index);
    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([this] { return finished(); }));
    EXPECT_EQ(window->StatusText.Text(), QStringLiteral("1  recordings found. 1 imported, 0 previously imported."));
    EXPECT_EQ(alerts, QStringList{QStringLiteral("1 damaged record(s) of the iTunes backup index were skipped; the "
                                                 "recordings they name, if any, were not imported. The other recordings "
                                                 "were imported.")});
    EXPECT_EQ(RecordingModule::MessagesInChannel[11], 1);
    EXPECT_EQ(RecordingModule::RecordingsArray(11, 1, 1), QStringLiteral("01120100101120001_Two.m4a"));
    const QStringList log = logMessages();
    EXPECT_TRUE(log.contains(QStringLiteral("mbdb details of record 1 run past the end of the file - skipping")));
    EXPECT_EQ(log.mid(log.size() - 3), (QStringList{QStringLiteral("1 file(s) imported."),
                                                    QStringLiteral("1 damaged record(s) skipped."),
                                                    QStringLiteral("Import complete")}));
}

TEST_F(SyncRun, AnOlderBackupShowsItsOwnSummary)
{
    const QJsonObject files{{QStringLiteral("a1"), olderFile(QStringLiteral("mdbackup"),
                                                             QStringLiteral("Documents/00320090315101500_Call Bob.caf"),
                                                             QStringLiteral("call bob"))}};
    const QJsonObject apps{{kMobileBundleId, QJsonArray{QStringLiteral("a1")}}};
    makeBackup(QStringLiteral("dev"),
               {{QStringLiteral("older"), QJsonObject{{QStringLiteral("apps"), apps}, {QStringLiteral("files"), files}}}});
    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([this] { return finished(); }));
    EXPECT_EQ(window->StatusText.Text(), QStringLiteral("Import complete. 1 file(s) imported."));
    EXPECT_EQ(RecordingModule::MessagesInChannel[11], 1);
    EXPECT_EQ(bytesOf(RecordingModule::RecordingsFolder.Child(QStringLiteral("01120090315101500_Call Bob.caf")).NativePath()),
              QByteArray("call bob"));
    EXPECT_FALSE(LogIsOpen());
}

TEST_F(SyncRun, AFailedStepClosesTheWindowAndLeavesTheLogOpen)
{
    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([this] { return window.isNull(); }));
    EXPECT_EQ(alerts, QStringList{QStringLiteral("A mobile device has not been Synced/Backed Up with iTunes.  Back Up your "
                                                 "mobile device with iTunes before importing Zembrolt iP recordings.")});
    EXPECT_TRUE(LogIsOpen());
    EXPECT_EQ(logMessages().last(), QStringLiteral("iTunes backup folder not found"));
    EXPECT_EQ(RecordingModule::MessagesInChannel[11], 0);
}

TEST_F(SyncRun, TerminateShowsTheFailedState)
{
    ASSERT_TRUE(start());
    window->SyncTimer.SetMode(platform::Timer::ModeOff);
    window->Terminate();
    EXPECT_EQ(window->StatusText.Text(), QStringLiteral("Unable to import iP recordings"));
    EXPECT_EQ(window->ProgressBar1.Maximum(), 10);
    EXPECT_EQ(window->ProgressBar1.Value(), 0);
    EXPECT_EQ(window->CancelButton.Caption(), QStringLiteral("OK"));
}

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
    EXPECT_FALSE(logMessages().contains(QStringLiteral("Import complete")));
}

TEST_F(SyncRun, AnOlderBackupWithNeitherEditionCompletesWithNothingImported)
{
    const QJsonObject apps{{QStringLiteral("com.other.App"), QJsonArray{QStringLiteral("x")}}};
    makeBackup(QStringLiteral("dev"), {{QStringLiteral("older"), QJsonObject{{QStringLiteral("apps"), apps}}}});
    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([this] { return finished(); }));
    EXPECT_EQ(window->StatusText.Text(), QStringLiteral("Import complete. 0 file(s) imported."));
    EXPECT_TRUE(alerts.isEmpty());
}

// A status file, or a manifest's data, nested 150,000 levels deep once overflowed the stack
// in the conversion: the run now refuses it, says why in its log and ends as a failed run.
TEST_F(SyncRun, APropertyListNestedTooDeeplyEndsTheRunWithALogLine)
{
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zbtest::clearHome();
        QDir().mkpath(platform::SpecialFolder::Documents().Child(QStringLiteral("Zembrolt")).NativePath());
        alerts.clear();
        const QString folder = makeBackup(QStringLiteral("dev"), {{QStringLiteral("older"), QJsonObject{}}});
        if (QByteArray(c.what) == "status") {
            writeBytes(folder + QStringLiteral("/Status.plist"), deep);
        } else {
            writeBytes(folder + QStringLiteral("/Manifest.plist"),
                       "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Data</key><data>" + deep.toBase64() +
                           "</data></dict></plist>");
        }
        ASSERT_TRUE(start());
        ASSERT_TRUE(waitUntil([this] { return window.isNull(); }, 20000));
        EXPECT_EQ(alerts, QStringList{c.alert});
        const QStringList log = logMessages();
        const QString refused = QStringLiteral("+plutil executed. Result was '%1: the binary property list is nested more "
                                               "than 64 levels deep'");
        const QString source = QByteArray(c.what) == "status" ? folder + QStringLiteral("/Status.plist")
                                                               : tmpFolder.Child(QLatin1String(c.converted)).NativePath();
        EXPECT_TRUE(log.contains(refused.arg(source))) << log.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("+plutil failed"))) << log.join(QLatin1Char('\n')).toStdString();
        CloseLog();
    }
}
