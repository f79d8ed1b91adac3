// The real program on an X display of its own: a restored sticky is opened, typed into and
// undone with Ctrl+Z, which runs the sticky's own undo; the quit then stores the note.

#include "support/XDisplay.h"

#include "StickyFixture.h"

#include "platform/MovieFile.h"

#include <QThread>

#include <csignal>

using namespace xdisplay;
using namespace stickyfix;

namespace {

class StickyProgram : public StickyTest {};

TEST_F(StickyProgram, CtrlZInANoteRunsTheStickysUndo)
{
    ZB_REQUIRE(zbtest::needXvfb());
    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    putSample("00S20090307140509_Groceries.mov");
    zbtest::Program p;
    onDisplay(p);
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.waitFor("startup", "LaunchRecord", 30000)) << p.output().toStdString();
    const QString pid = QString::number(p.pid());
    QString sticky;
    ASSERT_TRUE(waitUntil([&] {
        for (const QString& w : xdotool({"search", "--onlyvisible", "--pid", pid, "--name", ""}).split('\n'))
            if (!w.isEmpty() && sizeOf(w) == QSize(222, 27)) sticky = w;
        return !sticky.isEmpty();
    }));
    // The restored sticky stands 5 pixels in from the free area's corner: open it, type, undo.
    const QString geometry = xdotool({"getwindowgeometry", sticky});
    const QString at = geometry.section("Position: ", 1).section(' ', 0, 0);
    const int left = at.section(',', 0, 0).toInt(), top = at.section(',', 1, 1).toInt();
    xdotool({"mousemove", QString::number(left + 195), QString::number(top + 10), "click", "1"});
    ASSERT_TRUE(waitUntil([&] { return sizeOf(sticky) == QSize(222, 200); }));
    xdotool({"windowfocus", "--sync", sticky});
    xdotool({"mousemove", QString::number(left + 100), QString::number(top + 80), "click", "1"});
    QThread::msleep(200);
    xdotool({"type", "hello"});
    QThread::msleep(200);
    xdotool({"key", "ctrl+z"});
    QThread::msleep(200);
    xdotool({"type", "kept"});
    QThread::msleep(200);
    p.signal(SIGTERM);
    EXPECT_EQ(p.wait(), 0) << p.output().toStdString();
    // Typing after the undo stays; the undone word is gone.
    EXPECT_EQ(infoOf(path("00S20090307140509_Groceries.mov")).split("^!*").value(5), "kept");
}

}  // namespace
