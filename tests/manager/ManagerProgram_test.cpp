// The real program's manager on a real X display: it and the palette close each other, a right
// click on its background opens the menus (File > Export then exports its selected
// message), the channel list scrolls to its "Voice Reminders" row, the messages selected
// when a drag starts are the ones dropped on a channel, however they were selected, and
// under its modal windows no other window's shortcut acts.

#include "ManagerFixture.h"

#include "core/GlobalModule.h"
#include "recording/RecordingModule.h"

#include "support/XDisplay.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QThread>

#include <csignal>

#include <unistd.h>

namespace {

using namespace xdisplay;

class ManagerProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        // What an earlier case of this process left: its settings, messages and exports.
        QFile::remove(qEnvironmentVariable("XDG_CONFIG_HOME") + "/ZB Prefs");
        QDir(zbtest::home() + "/Documents").removeRecursively();
        GlobalModule::InitializeGlobalVariables();
        RecordingModule::RecordingsFolder.CreateAsFolder();
    }
    void TearDown() override
    {
        if (started) {
            program.signal(SIGTERM);
            program.wait();
        }
    }

    QString recordings() const { return RecordingModule::RecordingsFolder.NativePath(); }
    void put(const QString& name)
    {
        QFile f(recordings() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(mgrfix::ima4());
    }

    // The program with its recorder on screen; the recorder's window id.
    QString start()
    {
        onDisplay(program);
        if (!program.start() || !program.waitFor("startup", "LaunchRecord", 30000)) return {};
        started = true;
        QString recorder;
        waitUntil([&] { return !(recorder = visible("Zembrolt")).isEmpty(); });
        return recorder;
    }
    QStringList windows()
    {
        return xdotool({"search", "--onlyvisible", "--pid", QString::number(program.pid())})
            .split('\n', Qt::SkipEmptyParts);
    }
    // The visible window of ours with exactly that name, or empty (xdotool's own name
    // search takes other names of a window too).
    QString visible(const QString& name)
    {
        for (const QString& w : windows())
            if (xdotool({"getwindowname", w}) == name) return w;
        return {};
    }
    // Keys to a window once it takes the focus, until the trace shows the menu command.
    bool keysTo(const QString& window, const QString& keys, const QString& command)
    {
        return waitUntil([&] {
            xdotool({"windowfocus", "--sync", window});
            xdotool({"key", keys});
            return program.waitFor("menu", command, 1500);
        });
    }
    QString openManager(const QString& recorder)
    {
        if (!keysTo(recorder, "ctrl+m", "ToolsManagerMenu")) return {};
        QString manager;
        waitUntil([&] { return !(manager = visible("Zembrolt Message Manager")).isEmpty(); });
        return manager;
    }
    QImage picture(const QString& window)
    {
        const QString file = zbtest::home() + "/shot.png";
        QFile::remove(file);
        zbtest::run("import", {"-window", window, file});
        return QImage(file);
    }

    zbtest::Program program;
    bool started = false;
};

TEST_F(ManagerProgram, OpeningTheManagerClosesThePalette)
{
    ZB_REQUIRE(zbtest::needXvfb());
    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    const QString recorder = start();
    ASSERT_FALSE(recorder.isEmpty()) << program.output().toStdString();
    ASSERT_TRUE(keysTo(recorder, "ctrl+d", "ToolsMessagePalette")) << program.output().toStdString();
    QString palette;
    ASSERT_TRUE(waitUntil([&] { return !(palette = visible("Message Palette")).isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] { return visible("Zembrolt").isEmpty(); }));

    // Ctrl+M from the palette: the manager alone.
    ASSERT_TRUE(keysTo(palette, "ctrl+m", "ToolsManagerMenu")) << program.output().toStdString();
    QString manager;
    ASSERT_TRUE(waitUntil([&] { return !(manager = visible("Zembrolt Message Manager")).isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] { return visible("Message Palette").isEmpty(); })) << "the palette is still shown";
    EXPECT_TRUE(visible("Zembrolt").isEmpty());

    // The open manager waits without work: well under a tenth of the CPU over two seconds.
    QThread::msleep(500);
    const qint64 before = zbtest::cpuTicks(program.pid());
    QThread::msleep(2000);
    const qint64 used = zbtest::cpuTicks(program.pid()) - before;
    ASSERT_GE(before, 0);
    EXPECT_LT(used, sysconf(_SC_CLK_TCK) / 5) << used << " ticks";

    // And the other way round: Ctrl+D from the manager, the palette alone.
    ASSERT_TRUE(keysTo(manager, "ctrl+d", "ToolsMessagePalette")) << program.output().toStdString();
    EXPECT_TRUE(waitUntil([&] { return !visible("Message Palette").isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] { return visible("Zembrolt Message Manager").isEmpty(); }));
    EXPECT_TRUE(visible("Zembrolt").isEmpty());
}

TEST_F(ManagerProgram, ARightClickOnTheBackgroundOpensTheMenusAndExportTakesTheSelectedMessage)
{
    ZB_REQUIRE(zbtest::needXvfb());
    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    put("00120260101120000_Alpha.mov");
    put("00120260102120000_Beta.mov");
    const QString recorder = start();
    ASSERT_FALSE(recorder.isEmpty()) << program.output().toStdString();
    const QString manager = openManager(recorder);
    ASSERT_FALSE(manager.isEmpty()) << program.output().toStdString();

    // The list keeps its own presses: a right click in it opens no menu.
    QThread::msleep(300);
    const qsizetype before = windows().size();
    xdotool({"mousemove", "--window", manager, "500", "300", "click", "3"});
    QThread::msleep(500);
    EXPECT_EQ(windows().size(), before) << "a right click in the message list opened a window";

    // The second message's row (under the 18-pixel heading, rows of 19).
    xdotool({"mousemove", "--window", manager, "300", "129", "click", "1"});
    QThread::msleep(400);
    const qsizetype shown = windows().size();
    // A right click on the background above the display panel: the six menus at the
    // pointer, one more window on the screen.
    xdotool({"mousemove", "--window", manager, "400", "10", "click", "3"});
    EXPECT_TRUE(waitUntil([&] { return windows().size() > shown; })) << "no menu";
    // File, into it (its first item, Show Interface), Import, Export.
    xdotool({"key", "Down", "Right", "Down", "Down", "Return"});
    ASSERT_TRUE(program.waitFor("menu", "FileExport")) << program.output().toStdString();
    QString save;
    ASSERT_TRUE(waitUntil([&] { return !(save = visible("Save As")).isEmpty(); }));
    // The proposed name in the proposed folder, once the dialog takes keys.
    EXPECT_TRUE(waitUntil([&] {
        xdotool({"windowfocus", "--sync", save});
        xdotool({"key", "Return"});
        return waitUntil([&] { return visible("Save As").isEmpty(); }, 1000);
    }));
    const QString documents = zbtest::home() + "/Documents/";
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(documents + "00120260102120000_Beta.mov"); }))
        << QDir(documents).entryList().join(", ").toStdString();
    EXPECT_FALSE(QFile::exists(documents + "00120260101120000_Alpha.mov"));
    QFile exported(documents + "00120260102120000_Beta.mov");
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    EXPECT_EQ(exported.readAll(), mgrfix::ima4());
}

TEST_F(ManagerProgram, TheVoiceRemindersRowScrollsIntoViewAndIsChosen)
{
    ZB_REQUIRE(zbtest::needXvfb());
    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    const QString recorder = start();
    ASSERT_FALSE(recorder.isEmpty()) << program.output().toStdString();
    const QString manager = openManager(recorder);
    ASSERT_FALSE(manager.isEmpty()) << program.output().toStdString();

    // The list (4, 103, 193 x 268) holds 12 rows of 23 pixels: scrolled to its end, the
    // last row lies at 348..371, where the row above it lay before. A chosen row is drawn
    // blue from its top to its bottom, the others in pale stripes.
    QImage shot;
    const auto chosen = [&](int y) {
        const QColor c = shot.pixelColor(180, y);
        return c.blue() - c.red() > 60;
    };
    EXPECT_TRUE(waitUntil([&] {
        // Clicks on the scroll bar's down arrow, at the list's bottom right corner (a wheel
        // would scroll even a list without a bar).
        xdotool({"mousemove", "--window", manager, "190", "364", "click", "--repeat", "5", "--delay", "60", "1"});
        QThread::msleep(200);
        xdotool({"mousemove", "--window", manager, "100", "352", "click", "1"});
        QThread::msleep(300);
        shot = picture(manager);
        return !shot.isNull() && chosen(352) && chosen(368) && !chosen(344);
    })) << "the row under the pointer at 352 is not the last one, or was not chosen";
    // The reminders view has no totals line: nothing dark under the lists' middle.
    int dark = 0;
    for (int x = 337; x < 495; ++x)
        for (int y = 385; y < 399; ++y) dark += shot.pixelColor(x, y).lightness() < 100 ? 1 : 0;
    EXPECT_EQ(dark, 0);
}

// ---- Keys under the manager's modal windows

class ManagerModal : public ManagerProgram {
protected:
    // The manager over two messages of channel 1, the first one selected; its modal windows
    // wait for our keys.
    QString managerWithTheFirstSelected()
    {
        put("00120260101120000_Alpha.mov");
        put("00120260102120000_Beta.mov");
        program.env().remove("ZB_DIALOGS");
        const QString recorder = start();
        if (recorder.isEmpty()) return {};
        const QString manager = openManager(recorder);
        if (manager.isEmpty()) return {};
        QThread::msleep(500);
        xdotool({"mousemove", "--window", manager, "300", "110", "click", "1"});
        QThread::msleep(400);
        return manager;
    }
    // Clicks one of the bevel buttons under the list and waits for the modal window it opens
    // to take the keys.
    QString openModal(const QString& manager, const char* x, const QString& title)
    {
        xdotool({"mousemove", "--window", manager, x, "391", "click", "1"});
        QString modal;
        if (!waitUntil([&] { return !(modal = visible(title)).isEmpty(); })) return {};
        if (!waitUntil([&] { return xdotool({"getwindowfocus"}) == modal; })) return {};
        QThread::msleep(300);
        return modal;
    }
    // The shortcuts of the manager, a new sticky and, last, the palette (which closes the
    // manager).
    void otherWindowsShortcuts()
    {
        for (const char* keys : {"ctrl+m", "ctrl+l", "ctrl+d"}) {
            xdotool({"key", keys});
            QThread::msleep(300);
        }
        QThread::msleep(700);
    }
    // The menu commands run since the manager opened.
    QStringList menuCommands() const
    {
        QStringList run;
        for (const auto& line : program.trace())
            if (line.kind == QLatin1String("menu")) run << line.fields.value(0);
        while (!run.isEmpty() && run.first() == QLatin1String("ToolsManagerMenu")) run.removeFirst();
        return run;
    }
    void endsWell()
    {
        started = false;
        program.signal(SIGTERM);
        EXPECT_EQ(program.wait(20000), 0) << program.output().toStdString();
    }
    QString trashed(const QString& name) const
    {
        return qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/files/" + name;
    }
};

// The delete question's Yes once the palette had closed the manager under it was a use of the
// manager after it was gone.
TEST_F(ManagerModal, UnderTheDeleteQuestionNoOtherShortcutActsAndYesDeletes)
{
    ZB_REQUIRE(zbtest::needXvfb());
    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    const QString manager = managerWithTheFirstSelected();
    ASSERT_FALSE(manager.isEmpty()) << program.output().toStdString();
    const QString box = openModal(manager, "793", "Zembrolt");
    ASSERT_FALSE(box.isEmpty()) << program.output().toStdString();
    ASSERT_TRUE(program.traced("dialog", "Are you sure"));

    otherWindowsShortcuts();
    EXPECT_EQ(menuCommands().join(", "), "") << "a shortcut acted under the question";
    EXPECT_TRUE(visible("Message Palette").isEmpty());
    EXPECT_EQ(visible("Zembrolt Message Manager"), manager);
    EXPECT_EQ(windows().size(), 2) << "the manager and the question alone";

    // Yes lies before the default button, No.
    xdotool({"key", "shift+Tab"});
    QThread::msleep(200);
    xdotool({"key", "Return"});
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(trashed("00120260101120000_Alpha.mov")); }))
        << program.output().toStdString();
    EXPECT_TRUE(QFile::exists(recordings() + "/00120260102120000_Beta.mov"));
    EXPECT_TRUE(waitUntil([&] { return visible("Zembrolt").isEmpty(); }));
    EXPECT_EQ(visible("Zembrolt Message Manager"), manager);
    endsWell();
}

// Escape in Get Info presses nothing and keeps what was typed; the other windows' shortcuts
// under the sheet act not, and its Return, which once came after the manager had gone, saves
// the description in the manager that is still there.
TEST_F(ManagerModal, UnderGetInfoEscapeAndTheOtherShortcutsDoNothingAndReturnSaves)
{
    ZB_REQUIRE(zbtest::needXvfb());
    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    const QString manager = managerWithTheFirstSelected();
    ASSERT_FALSE(manager.isEmpty()) << program.output().toStdString();
    const QString info = openModal(manager, "711", "Recording Information");
    ASSERT_FALSE(info.isEmpty()) << program.output().toStdString();

    xdotool({"type", "--delay", "40", "said twice"});
    QThread::msleep(300);
    xdotool({"key", "Escape"});
    QThread::msleep(500);
    EXPECT_EQ(visible("Recording Information"), info) << "Escape closed the sheet";

    otherWindowsShortcuts();
    EXPECT_EQ(menuCommands().join(", "), "") << "a shortcut acted under the sheet";
    EXPECT_TRUE(visible("Message Palette").isEmpty());
    EXPECT_EQ(visible("Zembrolt Message Manager"), manager);

    xdotool({"key", "Return"});
    EXPECT_TRUE(waitUntil([&] { return visible("Recording Information").isEmpty(); }));
    EXPECT_EQ(visible("Zembrolt Message Manager"), manager);
    endsWell();
    EXPECT_EQ(RecordingModule::GetMessageDescription("00120260101120000_Alpha.mov"), "said twice");
}

// Quit works under a modal window as everywhere: the program ends well, its windows (the
// manager among them) gone under the sheet.
TEST_F(ManagerModal, QuitUnderGetInfoEndsTheProgramWell)
{
    ZB_REQUIRE(zbtest::needXvfb());
    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    const QString manager = managerWithTheFirstSelected();
    ASSERT_FALSE(manager.isEmpty()) << program.output().toStdString();
    const QString info = openModal(manager, "711", "Recording Information");
    ASSERT_FALSE(info.isEmpty()) << program.output().toStdString();
    xdotool({"type", "--delay", "40", "kept"});
    QThread::msleep(300);
    xdotool({"key", "ctrl+q"});
    started = false;
    EXPECT_EQ(program.wait(20000), 0) << program.output().toStdString();
    EXPECT_TRUE(program.traced("quit", "PutPrefs"));
}

// Messages > Get Info (Ctrl+I) while the manager hides the recorder: the recorder's message is
// none of the rows, and what a sheet takes is never saved onto another message than its
// own. Each row's text lands in its own message or in none, checked after each.
TEST_F(ManagerModal, GetInfoFromTheMenuUnderTheManagerDescribesNoOtherMessage)
{
    ZB_REQUIRE(zbtest::needXvfb());
    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    put("00120260103120000_Gamma.mov");
    const QString manager = managerWithTheFirstSelected();
    ASSERT_FALSE(manager.isEmpty()) << program.output().toStdString();
    const QStringList names = {"00120260101120000_Alpha.mov", "00120260102120000_Beta.mov", "00120260103120000_Gamma.mov"};
    QStringList typed = {"", "", ""};
    // The last row first: a text that went to the recorder's message is not hidden by a later one.
    for (const int row : {2, 1}) {
        SCOPED_TRACE(row);
        xdotool({"mousemove", "--window", manager, "300", QString::number(110 + 19 * row), "click", "1"});
        QThread::msleep(400);
        xdotool({"windowfocus", "--sync", manager});
        xdotool({"key", "ctrl+i"});
        QString info;
        if (waitUntil([&] { return !(info = visible("Recording Information")).isEmpty(); }, 2000)) {
            ASSERT_TRUE(waitUntil([&] { return xdotool({"getwindowfocus"}) == info; }));
            QThread::msleep(300);
            xdotool({"type", "--delay", "40", "for row " + QString::number(row)});
            QThread::msleep(300);
            xdotool({"key", "Return"});
            ASSERT_TRUE(waitUntil([&] { return visible("Recording Information").isEmpty(); }));
            typed[row] = "for row " + QString::number(row);
        }
        QThread::msleep(300);
        for (int i = 0; i < names.size(); ++i) {
            const QString d = RecordingModule::GetMessageDescription(names[i]);
            EXPECT_TRUE(d.isEmpty() || d == typed[i]) << qPrintable(names[i]) << " reads " << qPrintable(d);
        }
    }
    endsWell();
}

// ---- Quitting under Get Info

struct QuitCase {
    const char* name;
    bool fromManager;   // the manager's info button, else the recorder's Ctrl+I
    bool bySignal;      // SIGTERM, else Ctrl+Q
};

void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

class QuitUnderGetInfo : public ManagerModal, public ::testing::WithParamInterface<QuitCase> {};

// A quit, whichever way it comes, answers the sheet as its OK: what was typed is the
// message's description in the next run.
TEST_P(QuitUnderGetInfo, KeepsTheTypedDescription)
{
    const QuitCase& c = GetParam();
    ZB_REQUIRE(zbtest::needXvfb());
    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    QString info;
    if (c.fromManager) {
        const QString manager = managerWithTheFirstSelected();
        ASSERT_FALSE(manager.isEmpty()) << program.output().toStdString();
        info = openModal(manager, "711", "Recording Information");
    } else {
        put("00120260101120000_Alpha.mov");
        program.env().remove("ZB_DIALOGS");
        const QString recorder = start();
        ASSERT_FALSE(recorder.isEmpty()) << program.output().toStdString();
        ASSERT_TRUE(keysTo(recorder, "ctrl+i", "ToolsGetInfo")) << program.output().toStdString();
        ASSERT_TRUE(waitUntil([&] { return !(info = visible("Recording Information")).isEmpty(); }));
        // No window manager here gives the new window the focus: a click would.
        ASSERT_TRUE(waitUntil([&] {
            xdotool({"windowfocus", "--sync", info});
            return xdotool({"getwindowfocus"}) == info;
        }));
        QThread::msleep(300);
        // The menu's sheet is modal as the manager's is: no other window's shortcut acts.
        otherWindowsShortcuts();
        EXPECT_EQ(menuCommands().join(", "), "ToolsGetInfo") << "a shortcut acted under the sheet";
        EXPECT_EQ(visible("Recording Information"), info);
        xdotool({"windowfocus", "--sync", info});
    }
    ASSERT_FALSE(info.isEmpty()) << program.output().toStdString();
    xdotool({"type", "--delay", "40", "kept"});
    QThread::msleep(300);
    if (c.bySignal) program.signal(SIGTERM);
    else xdotool({"key", "ctrl+q"});
    started = false;
    EXPECT_EQ(program.wait(20000), 0) << program.output().toStdString();
    EXPECT_TRUE(program.traced("quit", "PutPrefs"));
    EXPECT_EQ(RecordingModule::GetMessageDescription("00120260101120000_Alpha.mov"), "kept");
}

INSTANTIATE_TEST_SUITE_P(Ways, QuitUnderGetInfo,
                         ::testing::Values(QuitCase{"CtrlQFromTheRecorder", false, false},
                                           QuitCase{"CtrlQFromTheManager", true, false},
                                           QuitCase{"SigtermFromTheRecorder", false, true},
                                           QuitCase{"SigtermFromTheManager", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Dragging messages onto a channel

struct DragCase {
    const char* name;
    // Clicks on message rows before the drag, each with its modifier key ("" for none).
    QList<QPair<int, QString>> clicks;
    int pressed;         // the row the drag starts on
    QStringList moved;   // the titles that reach channel 5
    bool firstOntoNothing = false;   // a drag let go over no channel first
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class DraggingMessages : public ManagerProgram, public ::testing::WithParamInterface<DragCase> {
protected:
    // The files of a channel in the recordings folder.
    QStringList channelFiles(int channel) const
    {
        return QDir(recordings()).entryList({QStringLiteral("%1*.mov").arg(channel, 3, 10, QLatin1Char('0'))},
                                            QDir::Files, QDir::Name);
    }
    // The message list's rows lie under its 18-pixel heading, 19 pixels each; the channel
    // list's rows (from 103) are 23 pixels high.
    static QStringList messageRow(int r) { return {"300", QString::number(110 + 19 * r)}; }
    static QStringList channelRow(int r) { return {"100", QString::number(103 + 23 * r + 11)}; }
};

TEST_P(DraggingMessages, TheRowsSelectedWhenTheDragStartsMoveToTheChannel)
{
    ZB_REQUIRE(zbtest::needXvfb());
    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    const QStringList titles{"Ann", "Bob", "Cid", "Dee", "Eve"};
    for (int i = 0; i < titles.size(); ++i) put(QStringLiteral("00120260101%10000_%2.mov").arg(10 + i).arg(titles[i]));
    put("00520260101090000_Old.mov");
    const QString recorder = start();
    ASSERT_FALSE(recorder.isEmpty()) << program.output().toStdString();
    const QString manager = openManager(recorder);
    ASSERT_FALSE(manager.isEmpty()) << program.output().toStdString();
    QThread::msleep(500);

    const DragCase& c = GetParam();
    for (const auto& [row, key] : c.clicks) {
        xdotool(QStringList{"mousemove", "--window", manager} + messageRow(row));
        QThread::msleep(100);
        if (!key.isEmpty()) xdotool({"keydown", key});
        xdotool({"click", "1"});
        if (!key.isEmpty()) xdotool({"keyup", key});
        // Apart, so that no two clicks make a double-click.
        QThread::msleep(700);
    }
    // Press, move in steps to the point, hold there past the drag's 250 ms, let go.
    const auto drag = [&](const QStringList& to) {
        xdotool(QStringList{"mousemove", "--window", manager} + messageRow(c.pressed));
        QThread::msleep(150);
        xdotool({"mousedown", "1"});
        QThread::msleep(150);
        const QStringList from = messageRow(c.pressed);
        for (int step = 1; step <= 8; ++step) {
            const int x = from[0].toInt() + (to[0].toInt() - from[0].toInt()) * step / 8;
            const int y = from[1].toInt() + (to[1].toInt() - from[1].toInt()) * step / 8;
            xdotool({"mousemove", "--window", manager, QString::number(x), QString::number(y)});
            QThread::msleep(60);
        }
        QThread::msleep(400);
        xdotool({"mouseup", "1"});
        QThread::msleep(600);
    };
    // Let go above the display panel: nothing moves, and the selection stays for the next drag.
    if (c.firstOntoNothing) {
        drag({"400", "10"});
        EXPECT_EQ(channelFiles(5).size(), 1);
    }
    drag(channelRow(4));

    QStringList expected{"00520260101090000_Old.mov"};
    QStringList stay;
    for (int i = 0; i < titles.size(); ++i) {
        const QString stamp = QStringLiteral("20260101%10000_%2.mov").arg(10 + i).arg(titles[i]);
        (c.moved.contains(titles[i]) ? expected : stay) << (c.moved.contains(titles[i]) ? "005" : "001") + stamp;
    }
    EXPECT_TRUE(waitUntil([&] { return channelFiles(5) == expected; }, 3000))
        << channelFiles(5).join(", ").toStdString();
    EXPECT_EQ(channelFiles(1), stay);
    EXPECT_EQ(channelFiles(5).size(), 1 + c.moved.size());
    EXPECT_EQ(channelFiles(1).size(), titles.size() - c.moved.size());
}

INSTANTIATE_TEST_SUITE_P(
    Selections, DraggingMessages,
    ::testing::Values(DragCase{"AnUnselectedRow", {}, 2, {"Cid"}},
                      DragCase{"AnAlreadySelectedRow", {{1, ""}}, 1, {"Bob"}},
                      DragCase{"TwoRowsByCtrlClick", {{0, ""}, {3, "ctrl"}}, 3, {"Ann", "Dee"}},
                      DragCase{"AShiftRange", {{1, ""}, {3, "shift"}}, 2, {"Bob", "Cid", "Dee"}},
                      DragCase{"TwoRowsAfterADropOntoNothing", {{1, ""}, {4, "ctrl"}}, 4, {"Bob", "Eve"}, true}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

}  // namespace
