// The real program on an X display of its own: the voice reminder dialog, opened with Ctrl+N,
// closes once for Cancel, for Set and for a close by the window manager, and Set queues one
// reminder.

#include "support/XDisplay.h"

#include "platform/NamedMutex.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPoint>
#include <QRegularExpression>
#include <QThread>

#include <csignal>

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

}  // namespace
