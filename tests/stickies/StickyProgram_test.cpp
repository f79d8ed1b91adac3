// The real program on an X display of its own: a restored sticky is opened, typed into and
// undone with Ctrl+Z, which runs the sticky's own undo; the quit then stores the note. What
// is typed, retitled and moved reaches the file once the changes stop, so a killed program
// keeps it.

#include "support/XDisplay.h"

#include "StickyFixture.h"

#include "platform/MovieFile.h"
#include "platform/StyledTextField.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <csignal>

#include <unistd.h>

using namespace xdisplay;
using namespace stickyfix;

namespace {

class StickyProgram : public StickyTest {
protected:
    // The program restores every sticky it finds: each case starts from an empty folder.
    void SetUp() override
    {
        StickyTest::SetUp();
        QDir folder(folderPath());
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) folder.remove(name);
    }
    // The one sticky recording of the folder.
    QString stickyFile() const
    {
        const QStringList names = QDir(folderPath()).entryList({QStringLiteral("00S*.mov")}, QDir::Files);
        return names.size() == 1 ? names[0] : QString();
    }
    QString note() const { return infoOf(path(stickyFile())).split("^!*").value(5); }
};

// The program's one window of a collapsed sticky's size.
QString stickyWindowOf(const zbtest::Program& p)
{
    QString sticky;
    waitUntil([&] {
        for (const QString& w : xdotool({"search", "--onlyvisible", "--pid", QString::number(p.pid()), "--name", ""}).split('\n'))
            if (!w.isEmpty() && sizeOf(w) == QSize(222, 27)) sticky = w;
        return !sticky.isEmpty();
    }, 30000);
    return sticky;
}

QPoint placeOf(const QString& window)
{
    const QString at = xdotool({"getwindowgeometry", window}).section("Position: ", 1).section(' ', 0, 0);
    return {at.section(',', 0, 0).toInt(), at.section(',', 1, 1).toInt()};
}

void clickAt(const QPoint& p, const char* button = "1")
{
    xdotool({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", button});
}

// Starts the program and finds its recorder's window: empty when it never showed.
QString startAndFindRecorder(zbtest::Program& p)
{
    onDisplay(p);
    if (!p.start() || !p.waitFor("startup", "LaunchRecord", 30000)) return {};
    return xdotool({"search", "--onlyvisible", "--pid", QString::number(p.pid()), "--name", "^Zembrolt$"}).section('\n', 0, 0);
}

// Ctrl+L in the recorder: New Voice Sticky. The new sticky's window, or empty.
QString newStickyFrom(zbtest::Program& p, const QString& recorder)
{
    const bool made = waitUntil([&] {
        xdotool({"windowfocus", "--sync", recorder});
        xdotool({"key", "ctrl+l"});
        return p.waitFor("menu", "StickiesNewSticky", 1500);
    });
    return made ? stickyWindowOf(p) : QString();
}

// Opens the sticky and puts the caret into its note.
void openNote(const QString& sticky)
{
    const QPoint at = placeOf(sticky);
    clickAt(at + QPoint(195, 10));
    waitUntil([&] { return sizeOf(sticky) == QSize(222, 200); });
    xdotool({"windowfocus", "--sync", sticky});
    clickAt(at + QPoint(100, 80));
    QThread::msleep(200);
}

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

namespace {

// Killed two seconds after the last change, the sticky keeps its note, title and place: the
// program started again shows them, and its own quit stores the same note once more.
TEST_F(StickyProgram, ChangesSurviveAKillTwoSecondsAfterTheyStop)
{
    ZB_REQUIRE(zbtest::needXvfb());
    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    putSample("00S20090307140509_Groceries.mov");
    QPoint moved;
    {
        zbtest::Program p;
        onDisplay(p);
        ASSERT_TRUE(p.start());
        ASSERT_TRUE(p.waitFor("startup", "LaunchRecord", 30000)) << p.output().toStdString();
        const QString sticky = stickyWindowOf(p);
        ASSERT_FALSE(sticky.isEmpty());
        openNote(sticky);
        xdotool({"type", "--delay", "60", "eggs and milk"});

        // Retitled from its header, and dragged by it.
        QPoint at = placeOf(sticky);
        clickAt(at + QPoint(60, 12), "3");
        QThread::msleep(300);
        xdotool({"type", "--delay", "60", "Shop"});
        xdotool({"key", "Return"});
        QThread::msleep(300);
        at = placeOf(sticky);
        xdotool({"mousemove", QString::number(at.x() + 100), QString::number(at.y() + 12), "mousedown", "1"});
        for (int step = 1; step <= 5; ++step) {
            xdotool({"mousemove", QString::number(at.x() + 100 + 30 * step), QString::number(at.y() + 12 + 40 * step)});
            QThread::msleep(40);
        }
        xdotool({"mouseup", "1"});
        QElapsedTimer since;
        since.start();
        ASSERT_TRUE(waitUntil([&] { return placeOf(sticky) != at; }));
        moved = placeOf(sticky);

        ASSERT_TRUE(waitUntil([&] { return stickyFile() == "00S20090307140509_Shop.mov" && note() == "eggs and milk"; },
                              6000))
            << qPrintable(stickyFile()) << " " << qPrintable(note());
        EXPECT_LT(since.elapsed(), 4000) << "committed about two seconds after the last change";
        const QStringList fields = infoOf(path(stickyFile())).split("^!*");
        EXPECT_EQ(QPoint(fields.value(3).toInt(), fields.value(4).toInt()), moved);
        p.signal(SIGKILL);
        p.wait();
    }
    EXPECT_TRUE(decodes(path(stickyFile()))) << "the commit keeps the movie whole";

    zbtest::Program again;
    onDisplay(again);
    ASSERT_TRUE(again.start());
    ASSERT_TRUE(again.waitFor("startup", "LaunchRecord", 30000)) << again.output().toStdString();
    const QString sticky = stickyWindowOf(again);
    ASSERT_FALSE(sticky.isEmpty());
    EXPECT_EQ(placeOf(sticky), moved);
    again.signal(SIGTERM);
    EXPECT_EQ(again.wait(), 0) << again.output().toStdString();
    EXPECT_EQ(stickyFile(), "00S20090307140509_Shop.mov");
    EXPECT_EQ(note(), "eggs and milk");
}

// While typing goes on, pauses shorter than the delay write nothing; one commit follows
// the last key.
TEST_F(StickyProgram, TypingIsCommittedOnceItStops)
{
    ZB_REQUIRE(zbtest::needXvfb());
    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    putSample("00S20090307140509_Groceries.mov");
    const QString file = path("00S20090307140509_Groceries.mov");
    zbtest::Program p;
    onDisplay(p);
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.waitFor("startup", "LaunchRecord", 30000)) << p.output().toStdString();
    const QString sticky = stickyWindowOf(p);
    ASSERT_FALSE(sticky.isEmpty());
    openNote(sticky);
    QThread::msleep(2500);
    const QDateTime before = QFileInfo(file).lastModified();

    // Eight keys 600 ms apart: nearly five seconds of typing, never two seconds still.
    for (const char* key : {"a", "b", "c", "d", "e", "f", "g", "h"}) {
        xdotool({"type", key});
        QThread::msleep(600);
        EXPECT_EQ(QFileInfo(file).lastModified(), before) << "written while typing went on, after " << key;
    }
    EXPECT_TRUE(waitUntil([&] { return note() == "abcdefgh"; }, 5000)) << qPrintable(infoOf(file));
    p.signal(SIGKILL);
    p.wait();
    EXPECT_EQ(note(), "abcdefgh");
}

// A new sticky's note, typed and never recorded, is kept at the quit: the next run shows it
// again as a sticky, which keeps what is typed into it there too. No message is made of it.
TEST_F(StickyProgram, ANoteTypedIntoANewStickyComesBackAfterTheQuit)
{
    ZB_REQUIRE(zbtest::needXvfb());
    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    const auto named = [&](const char* pattern) { return QDir(folderPath()).entryList({pattern}, QDir::Files); };
    {
        zbtest::Program p;
        const QString recorder = startAndFindRecorder(p);
        ASSERT_FALSE(recorder.isEmpty()) << p.output().toStdString();
        const QString sticky = newStickyFrom(p, recorder);
        ASSERT_FALSE(sticky.isEmpty()) << p.output().toStdString();
        openNote(sticky);
        xdotool({"type", "--delay", "60", "call the plumber"});
        // At once: the quit stores it, not the commit after the typing.
        p.signal(SIGTERM);
        EXPECT_EQ(p.wait(), 0) << p.output().toStdString();
    }
    ASSERT_EQ(named("00S*.note").size(), 1) << QDir(folderPath()).entryList(QDir::Files).join(", ").toStdString();
    EXPECT_EQ(QDir(folderPath()).entryList(QDir::Files).size(), 1);

    zbtest::Program again;
    onDisplay(again);
    ASSERT_TRUE(again.start());
    ASSERT_TRUE(again.waitFor("startup", "LaunchRecord", 30000)) << again.output().toStdString();
    const QString sticky = stickyWindowOf(again);
    ASSERT_FALSE(sticky.isEmpty()) << "the note did not come back";
    // Shown and left alone, the program waits without working.
    const qint64 before = zbtest::cpuTicks(again.pid());
    QElapsedTimer waited;
    waited.start();
    QThread::msleep(1500);
    EXPECT_LT((zbtest::cpuTicks(again.pid()) - before) / double(::sysconf(_SC_CLK_TCK)), 0.05 * waited.elapsed() / 1000.0);
    openNote(sticky);
    xdotool({"key", "ctrl+End"});
    xdotool({"type", "--delay", "60", " today"});
    again.signal(SIGTERM);
    EXPECT_EQ(again.wait(), 0) << again.output().toStdString();

    // Restored untitled, it was numbered, and its file took the title.
    const QStringList notes = named("00S*.note");
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes[0].endsWith("_Sticky 1.note")) << notes[0].toStdString();
    EXPECT_EQ(QDir(folderPath()).entryList(QDir::Files).size(), 1);
    QString text, style;
    ASSERT_TRUE(platform::StyledTextField::LoadStyledFile(path(notes[0]), &text, &style));
    EXPECT_TRUE(text.startsWith("call the plumber today||")) << text.toStdString();
}

// On a full disk the quit the user asks for cannot store a sticky's note: the message says
// so, and the program goes on with the note on screen; once there is room, the next quit
// stores it. A SIGTERM there cannot wait: it ends the program and says why.
TEST_F(StickyProgram, AQuitThatCannotStoreANoteStopsAndTheNextOneStoresIt)
{
    if (!zbtest::inMountChild())
        return zbtest::runInMountNamespace("StickyProgram.AQuitThatCannotStoreANoteStopsAndTheNextOneStoresIt");
    ZB_REQUIRE(zbtest::needXvfb());
    ZB_REQUIRE(zbtest::mountSmallDisk(folderPath()));
    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    const auto noteText = [&] {
        const QStringList notes = QDir(folderPath()).entryList({"00S*.note"}, QDir::Files);
        QString text, style;
        if (notes.size() != 1 || !platform::StyledTextField::LoadStyledFile(path(notes[0]), &text, &style)) return QString();
        return text.section("||", 0, 0);
    };
    const auto boxes = [](const zbtest::Program& p) {
        int n = 0;
        for (const zbtest::TraceLine& l : p.trace())
            if (l.kind == "msgbox" && l.fields.join("|").contains("An Error occured while saving sticky data")) ++n;
        return n;
    };
    for (const bool bySignal : {false, true}) {
        SCOPED_TRACE(bySignal ? "SIGTERM" : "Ctrl+Q");
        QDir folder(folderPath());
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) folder.remove(name);
        zbtest::Program p;
        const QString recorder = startAndFindRecorder(p);
        ASSERT_FALSE(recorder.isEmpty()) << p.output().toStdString();
        const QString sticky = newStickyFrom(p, recorder);
        ASSERT_FALSE(sticky.isEmpty()) << p.output().toStdString();
        openNote(sticky);
        xdotool({"type", "--delay", "40", "first words"});
        ASSERT_TRUE(waitUntil([&] { return noteText() == "first words"; }, 10000)) << qPrintable(noteText());
        ZB_REQUIRE(zbtest::fillDisk(folderPath()));
        xdotool({"type", "--delay", "40", " and more"});
        const int before = boxes(p);
        if (bySignal) {
            p.signal(SIGTERM);
            EXPECT_EQ(p.wait(20000), 0) << p.output().toStdString();
            EXPECT_GT(boxes(p), before);
            EXPECT_TRUE(p.output().contains("An Error occured while saving sticky data")) << p.output().toStdString();
            EXPECT_EQ(noteText(), "first words") << "the full disk took what it could not hold";
            continue;
        }
        xdotool({"key", "ctrl+q"});
        ASSERT_TRUE(p.waitFor("quit-refused", {}, 10000)) << p.output().toStdString();
        EXPECT_EQ(boxes(p), before + 1);
        // Still running, the note on screen, and no step of the quit ran.
        EXPECT_EQ(p.wait(1500), -1);
        EXPECT_EQ(sizeOf(sticky), QSize(222, 200));
        EXPECT_FALSE(p.traced("quit", "StopRecording"));
        EXPECT_EQ(noteText(), "first words");

        ASSERT_TRUE(QFile::remove(path(zbtest::kFiller)));
        xdotool({"windowfocus", "--sync", sticky});
        xdotool({"key", "ctrl+q"});
        EXPECT_EQ(p.wait(20000), 0) << p.output().toStdString();
        EXPECT_EQ(noteText(), "first words and more");
        EXPECT_EQ(boxes(p), before + 1);
    }
}

}  // namespace

namespace {

// Stickies > Play All Stickies (Ctrl+Shift+A in the recorder) over three stickies whose
// middle one waits for its recording: the first and the third play, in title order, and no
// box says that a file could not be opened (the run once stopped there).
TEST_F(StickyProgram, PlayAllPassesOverAStickyThatWaitsForItsRecording)
{
    ZB_REQUIRE(zbtest::needXvfb());
    ZB_REQUIRE(zbtest::needPulseAudio());
    PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    putSample("00S20090307140501_Apple.mov");
    ASSERT_EQ(platform::StyledTextField::SaveStyledFile(path("00S20090307140502_Banana.note"), "peel first", ""), 0);
    putSample("00S20090307140503_Cherry.mov");
    zbtest::Program p;
    const QString recorder = startAndFindRecorder(p);
    ASSERT_FALSE(recorder.isEmpty()) << p.output().toStdString();
    ASSERT_TRUE(waitUntil([&] {
        xdotool({"windowfocus", "--sync", recorder});
        return xdotool({"getwindowfocus"}).trimmed() == recorder;
    }));
    QThread::msleep(300);
    xdotool({"key", "ctrl+shift+a"});
    ASSERT_TRUE(p.waitFor("menu", "StickiesPlayAllStickies")) << p.output().toStdString();
    const auto traced = [&p](const char* kind) {
        QStringList seen;
        for (const zbtest::TraceLine& line : p.trace())
            if (line.kind == QLatin1String(kind)) seen << line.fields.join(QLatin1Char('|'));
        return seen;
    };
    waitUntil([&] { return traced("sticky-plays").size() >= 2 || !traced("msgbox").isEmpty(); }, 20000);
    QThread::msleep(1500);   // nothing more plays
    EXPECT_EQ(traced("sticky-plays"), (QStringList{"Apple", "Cherry"}));
    EXPECT_EQ(traced("msgbox"), QStringList());
    p.signal(SIGTERM);
    EXPECT_EQ(p.wait(), 0) << p.output().toStdString();
}

}  // namespace
