// The real program on an X display of its own: the voice reminder dialog, opened with Ctrl+N,
// closes once for Cancel, for Set and for a close by the window manager, and Set queues one
// reminder; a reminder queued in an earlier run is listed by the manager and deleted there.

#include "support/XDisplay.h"

#include "platform/NamedMutex.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QRegularExpression>
#include <QThread>
#include <QTime>

#include <csignal>

#include <signal.h>
#include <unistd.h>

namespace {

using namespace xdisplay;

class ReminderProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = zbtest::home() + "/Documents/Zembrolt/Zembrolt Recordings";
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        // A lock held here stands for a running helper, so that Set starts none.
        helperLock = std::make_unique<platform::NamedMutex>("razer");
        ASSERT_TRUE(helperLock->TryEnter());
    }

    QStringList reminderFiles() const { return QDir(folder).entryList({"00R*"}, QDir::Files | QDir::Hidden); }
    // The program's visible window of that name, or "".
    QString windowNamed(const QString& name) const
    {
        return xdotool({"search", "--all", "--onlyvisible", "--pid", pid, "--name", "^" + name + "$"}).section('\n', 0, 0);
    }
    QPoint positionOf(const QString& window) const
    {
        static const QRegularExpression at("Position: (\\d+),(\\d+)");
        const auto m = at.match(xdotool({"getwindowgeometry", window}));
        return m.hasMatch() ? QPoint(m.captured(1).toInt(), m.captured(2).toInt()) : QPoint(-1, -1);
    }
    // Ctrl+N in the recorder: New Voice Reminder, for the current message. Pressed again only
    // while no dialog shows: under the modal dialog the recorder takes no keys.
    QString openDialog()
    {
        QString dialog;
        waitUntil([&] {
            if (!(dialog = windowNamed("Voice Reminder")).isEmpty()) return true;
            xdotool({"windowfocus", "--sync", recorder});
            xdotool({"key", "ctrl+n"});
            return waitUntil([&] { return !(dialog = windowNamed("Voice Reminder")).isEmpty(); }, 1000);
        });
        return dialog;
    }
    // A real click on a button of the dialog, at its middle in the dialog's coordinates.
    void click(const QString& dialog, QPoint middle)
    {
        const QPoint at = positionOf(dialog) + middle;
        xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
        QThread::msleep(100);
        xdotool({"click", "1"});
    }
    // No window of the dialog is left on screen.
    bool gone()
    {
        return waitUntil([&] { return windowNamed("Voice Reminder").isEmpty(); }, 5000);
    }

    static constexpr QPoint kCancel{235 + 29, 225 + 9};
    static constexpr QPoint kSet{302 + 29, 225 + 9};

    QString folder, pid, recorder;
    std::unique_ptr<platform::NamedMutex> helperLock;
};

TEST_F(ReminderProgram, CancelSetAndAWindowManagerCloseEachCloseTheDialogAndSetQueuesOne)
{
    ZB_REQUIRE(zbtest::needXvfb());
    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    ASSERT_EQ(zbtest::run("ffmpeg", {"-loglevel", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=1",
                                     "-c:a", "adpcm_ima_qt", folder + "/00120090301120000_Call Ann.mov"}),
              0);
    zbtest::Program p;
    onDisplay(p);
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.waitFor("startup", "LaunchRecord", 30000)) << p.output().toStdString();
    pid = QString::number(p.pid());
    ASSERT_TRUE(waitUntil([&] { return !(recorder = windowNamed("Zembrolt")).isEmpty(); }))
        << p.output().toStdString();

    QString dialog = openDialog();
    ASSERT_FALSE(dialog.isEmpty()) << p.output().toStdString();
    click(dialog, kCancel);
    EXPECT_TRUE(gone()) << "Cancel closes the dialog";
    EXPECT_TRUE(reminderFiles().isEmpty());

    dialog = openDialog();
    ASSERT_FALSE(dialog.isEmpty()) << "the program is stuck behind the modal dialog";
    click(dialog, kSet);
    EXPECT_TRUE(gone()) << "Set closes the dialog";
    ASSERT_EQ(reminderFiles().size(), 1) << reminderFiles().join(", ").toStdString();
    EXPECT_TRUE(reminderFiles()[0].endsWith("_Call Ann.mov")) << reminderFiles()[0].toStdString();

    dialog = openDialog();
    ASSERT_FALSE(dialog.isEmpty());
    ASSERT_TRUE(closeAsWindowManager(dialog));
    EXPECT_TRUE(gone()) << "the window manager's close closes the dialog";
    EXPECT_EQ(reminderFiles().size(), 1) << "a close queues nothing";

    p.signal(SIGTERM);
    EXPECT_EQ(p.wait(), 0) << p.output().toStdString();
}

// The helper the program starts is a process of its own: none outlives its case.
class EarlierReminder : public ReminderProgram {
protected:
    void TearDown() override
    {
        if (platform::NamedMutex::IsHeldElsewhere("razer")) {
            const int owner = platform::NamedMutex::Owner("razer").toInt();
            if (owner > 0) ::kill(owner, SIGKILL);
        }
    }
    bool helperRuns() const { return platform::NamedMutex::IsHeldElsewhere("razer"); }
    QImage shot(const QString& window) const
    {
        const QString file = zbtest::home() + "/shot.png";
        QFile::remove(file);
        zbtest::run("import", {"-window", window, file});
        return QImage(file);
    }
    // Pixels of the manager's message list row drawn in the selection's blue.
    static int selectedPixels(const QImage& image, int y)
    {
        int n = 0;
        for (int x = 210; x < 800 && x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.blue() - c.red() > 60 ? 1 : 0;
        }
        return n;
    }
};

// Set in one run, the reminder waits in the folder with the helper; the next run's manager
// lists it under "Voice Reminders" and deletes it, and the helper, with nothing left to
// play, ends without playing it.
TEST_F(EarlierReminder, IsListedByTheNextRunsManagerAndDeletedThere)
{
    ZB_REQUIRE(zbtest::needXvfb());
    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    helperLock.reset();   // the real helper this time
    ASSERT_EQ(zbtest::run("ffmpeg", {"-loglevel", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=1",
                                     "-c:a", "adpcm_ima_qt", folder + "/00120090301120000_Call Ann.mov"}),
              0);
    // Set queues it for the next full hour: one that would fall due during the case waits it out.
    const QTime now = QTime::currentTime();
    if (now.minute() == 59 && now.second() >= 30) QThread::msleep((61 - now.second()) * 1000);
    zbtest::Program first;
    {
        onDisplay(first);
        ASSERT_TRUE(first.start());
        ASSERT_TRUE(first.waitFor("startup", "LaunchRecord", 30000)) << first.output().toStdString();
        pid = QString::number(first.pid());
        ASSERT_TRUE(waitUntil([&] { return !(recorder = windowNamed("Zembrolt")).isEmpty(); }));
        const QString dialog = openDialog();
        ASSERT_FALSE(dialog.isEmpty()) << first.output().toStdString();
        click(dialog, kSet);   // the next full hour
        ASSERT_TRUE(gone());
        ASSERT_EQ(reminderFiles().size(), 1);
        ASSERT_TRUE(waitUntil([&] { return helperRuns(); })) << "Set starts the helper";
        first.signal(SIGTERM);
        ASSERT_EQ(first.wait(), 0) << first.output().toStdString();
    }
    ASSERT_TRUE(helperRuns()) << "the reminder waits with the helper";

    zbtest::Program second;
    onDisplay(second);
    ASSERT_TRUE(second.start());
    ASSERT_TRUE(second.waitFor("startup", "LaunchRecord", 30000)) << second.output().toStdString();
    pid = QString::number(second.pid());
    ASSERT_TRUE(waitUntil([&] { return !(recorder = windowNamed("Zembrolt")).isEmpty(); }));
    QString manager;
    ASSERT_TRUE(waitUntil([&] {
        xdotool({"windowfocus", "--sync", recorder});
        xdotool({"key", "ctrl+m"});
        return waitUntil([&] { return !(manager = windowNamed("Zembrolt Message Manager")).isEmpty(); }, 1500);
    })) << second.output().toStdString();

    // The channel list scrolled to its end puts "Voice Reminders" at 352; the reminder is the
    // first row of the message list (rows of 19 pixels from 101, under the heading).
    QImage image;
    EXPECT_TRUE(waitUntil([&] {
        xdotool({"mousemove", "--window", manager, "190", "364", "click", "--repeat", "5", "--delay", "60", "1"});
        QThread::msleep(200);
        xdotool({"mousemove", "--window", manager, "100", "352", "click", "1"});
        QThread::msleep(300);
        xdotool({"mousemove", "--window", manager, "300", "110", "click", "1"});
        QThread::msleep(300);
        image = shot(manager);
        return selectedPixels(image, 110) > 300;
    })) << "no reminder row to choose";
    EXPECT_EQ(selectedPixels(image, 129), 0) << "one row only";

    // Waiting costs neither of them anything: the helper for its hour, the program on its list.
    const qint64 helper = platform::NamedMutex::Owner("razer").toLongLong();
    ASSERT_GT(helper, 0);
    const qint64 helperBefore = zbtest::cpuTicks(helper), programBefore = zbtest::cpuTicks(second.pid());
    QElapsedTimer waited;
    waited.start();
    QThread::msleep(2000);
    const double seconds = waited.elapsed() / 1000.0, tick = 1.0 / double(::sysconf(_SC_CLK_TCK));
    EXPECT_LT((zbtest::cpuTicks(helper) - helperBefore) * tick, 0.05 * seconds) << "the waiting helper";
    EXPECT_LT((zbtest::cpuTicks(second.pid()) - programBefore) * tick, 0.05 * seconds) << "the idle program";

    // Delete, and the box's default answer (its OK) from inside its loop.
    xdotool({"mousemove", "--window", manager, "793", "391", "click", "1"});
    EXPECT_TRUE(waitUntil([&] { return reminderFiles().isEmpty(); })) << reminderFiles().join(", ").toStdString();
    EXPECT_TRUE(second.traced("dialog", "Delete selected voice reminder(s)?"));
    EXPECT_TRUE(waitUntil([&] { return !helperRuns(); }, 15000)) << "the helper still waits for something";
    EXPECT_FALSE(first.traced("reminder", "due")) << "the deleted reminder was played";

    second.signal(SIGTERM);
    EXPECT_EQ(second.wait(), 0) << second.output().toStdString();
}

}  // namespace
