// The sticky window: its header's spots, folding, dragging, deleting, the checks on every
// change of the note, and the Stickies menu's commands on the sticky list.

#include "StickyFixture.h"

#include "core/GlobalModule.h"
#include "menus/MenuCalls.h"
#include "platform/MovieFile.h"
#include "recording/RecordingModule.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <sys/mount.h>

namespace RM = RecordingModule;
using namespace stickyfix;

namespace {

// Sends mouse events to the sticky's header, or calls its methods and the menu's, and judges the
// outcome by height, position, message boxes, sounds and the files left. Many tests start from
// idleWithoutFile, whose fixed place and height make a fold or a drag easy to recognise. A deleted
// sticky's window goes away while events are handled, so such tests hold it in a QPointer and call
// settle before they look. Boxes and sounds add up during a test, so some checks clear the boxes
// first or count sounds as a running total.
class Window : public StickyTest {
protected:
    // An idle, open sticky whose recording is missing: its voice spot reports message 22
    // and its delete spot message 21, so every spot shows itself.
    StickyWindow* idleWithoutFile()
    {
        putSample("00S20090307140509_A.mov");
        StickyWindow* w = restore("00S20090307140509_A.mov");
        // The file goes only after the restore, which needs it.
        QFile::remove(path("00S20090307140509_A.mov"));
        // A restored sticky is folded to 27, so it is opened here; otherwise a press on the fold
        // spot could not be told by the height.
        w->SetHeight(200);
        w->move(400, 300);
        return w;
    }
    static void press(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {})
    {
        QTest::mousePress(w, b, m, at);
    }
};

TEST_F(Window, EachHeaderColumnReachesItsSpot)
{
    struct Case {
        int x, y;
        const char* spot;
    };
    // The columns probe both edges of each spot: voice covers 169 to 183, fold 191 to 201, and
    // delete begins at 207. Row 26 is the last of the header and row 27 already lies below it.
    const Case cases[] = {
        {1, 1, "drag"},      {168, 10, "drag"},  {169, 10, "voice"}, {183, 26, "voice"}, {184, 10, "drag"},
        {190, 10, "drag"},   {191, 10, "fold"},  {201, 10, "fold"},  {202, 10, "drag"},  {206, 26, "drag"},
        {207, 10, "delete"}, {221, 5, "delete"}, {206, 27, "none"},  {100, 27, "none"},  {210, 60, "none"},
    };
    for (const Case& c : cases) {
        // Each case needs a new sticky, since a press may fold, move or delete the one it hits.
        QPointer<StickyWindow> w = idleWithoutFile();
        boxes.clear();
        press(w, {c.x, c.y});
        // A drag shows only when the pointer moves after the press. The other spots get the same
        // move and must not follow it.
        QTest::mouseMove(w, {c.x + 30, c.y + 40});
        settle();
        QString spot = "none";
        // The pointer is tested first because a deleted sticky has no height or place left to ask
        // for.
        if (!w) spot = "delete";
        else if (w->Height() == 27) spot = "fold";
        else if (boxShown(22)) spot = "voice";
        else if (w->pos() != QPoint(400, 300)) spot = "drag";
        EXPECT_EQ(spot, c.spot) << c.x << "," << c.y;
        if (w) {
            QTest::mouseRelease(w, Qt::LeftButton, {}, {c.x + 30, c.y + 40});
            // A sticky marked as deleted is closed without being saved, so the clean-up does not
            // try to store into the removed recording.
            w->DeleteStickyFlag = true;
            closeSticky(w);
        }
    }
}

TEST_F(Window, TheFingerShowsOverTheSpotsOnly)
{
    StickyWindow* w = idleWithoutFile();
    // 169, 195 and 215 lie in the three spots; 150, 185 and 204 lie before or between them.
    for (int x : {150, 169, 185, 195, 204, 215}) {
        QTest::mouseMove(w, {x, 10});
        const bool spot = x == 169 || x == 195 || x == 215;
        EXPECT_EQ(w->CurrentPointer() == StickyWindow::Pointer::Finger, spot) << x;
    }
    // Below the header (the strip under the note).
    QTest::mouseMove(w, {169, 190});
    EXPECT_EQ(w->CurrentPointer(), StickyWindow::Pointer::Arrow);
}

TEST_F(Window, FoldingTogglesAndBeepsOnlyWhileRecording)
{
    StickyWindow* w = idleWithoutFile();
    press(w, {195, 10});
    EXPECT_EQ(w->Height(), 27);
    press(w, {195, 10});
    // Unfolding returns to 200, the height before the fold, and not to some fixed size.
    EXPECT_EQ(w->Height(), 200);
    EXPECT_GE(soundsPlayed("Swish", 2), 2);
    // Setting the header picture is enough to put the sticky into its recording state here; no
    // sound is recorded.
    w->SetBackdrop(StickyWindow::HeaderRecOn());
    press(w, {195, 10});
    EXPECT_EQ(w->Height(), 200);
    EXPECT_GE(soundsPlayed("Alert"), 1);
    // The count asked for is three, yet it must stay at two: the refused press makes the alert
    // sound and no swish.
    EXPECT_EQ(soundsPlayed("Swish", 3), 2);
}

TEST_F(Window, ADragNeverTakesTheTopAboveTheFreeArea)
{
    StickyWindow* w = idleWithoutFile();
    // Positions are relative to the window. The grip is at 50, 10, so a move to 70, -100 shifts it
    // by 20 and -110, from 400, 300 to 420, 190.
    press(w, {50, 10});
    QTest::mouseMove(w, {70, -100});
    EXPECT_EQ(w->pos(), QPoint(420, 190));
    QTest::mouseMove(w, {50, -400});
    // The move asks for 190 - 410 = -220, and the top is held at 22, the value in FirstT.
    EXPECT_EQ(w->pos(), QPoint(420, 22));
    EXPECT_EQ(w->FirstT, 22);
    QTest::mouseMove(w, {50, -20});
    EXPECT_EQ(w->pos(), QPoint(420, 22));
    // Ten below the grip gives 22 + 10 = 32 at once. The distance lost at the limit is not saved
    // up and does not have to be dragged back first.
    QTest::mouseMove(w, {50, 20});
    EXPECT_EQ(w->pos(), QPoint(420, 32));
}

TEST_F(Window, ReleasingWithShiftGathersTheOtherStickiesUnderThisOne)
{
    putSample("00S20090307140501_B.mov");
    restore("00S20090307140501_B.mov")->move(10, 10);
    StickyWindow* w = idleWithoutFile();
    press(w, {50, 10});
    QTest::mouseRelease(w, Qt::LeftButton, Qt::ShiftModifier, {50, 10});
    QList<QPoint> places;
    for (StickyWindow* s : StickyModule::StickyWindowArray) places << s->pos();
    // The list is in title order, so "A", the released sticky, comes first and keeps its place.
    // "B" lands one header height lower, at 300 + 27 = 327.
    EXPECT_EQ(places, (QList<QPoint>{{400, 300}, {400, 327}}));
}

TEST_F(Window, ARightClickOnTheTitleOpensTheTitleEditor)
{
    StickyWindow* w = idleWithoutFile();
    press(w, {50, 10}, Qt::RightButton);
    EXPECT_TRUE(w->StickyTitleField.Visible());
    // The right button must not begin a drag or move the window.
    EXPECT_EQ(w->pos(), QPoint(400, 300));
}

TEST_F(Window, DeletingDependsOnTheState)
{
    putSample("00S20090307140509_Gone.mov");
    QPointer<StickyWindow> w = restore("00S20090307140509_Gone.mov");
    // Recording: nothing; playing: the beep.
    w->SetBackdrop(StickyWindow::HeaderRecOn());
    w->DeleteSticky();
    w->SetBackdrop(StickyWindow::HeaderOn());
    w->DeleteSticky();
    EXPECT_GE(soundsPlayed("Alert"), 1);
    ASSERT_TRUE(w);
    EXPECT_TRUE(exists("00S20090307140509_Gone.mov"));
    // Idle: to the Trash, closed and not saved.
    w->SetBackdrop(StickyWindow::HeaderOff());
    w->DeleteSticky();
    // The window is destroyed while events are handled, so the QPointer turns null only after
    // this.
    settle();
    EXPECT_FALSE(w);
    EXPECT_FALSE(exists("00S20090307140509_Gone.mov"));
    EXPECT_EQ(trashed(), QStringList{"00S20090307140509_Gone.mov"});
    EXPECT_TRUE(StickyModule::StickyWindowArray.isEmpty());
    // Awaiting its recording: closes, nothing written.
    QPointer<StickyWindow> fresh = newSticky();
    fresh->DeleteSticky();
    settle();
    EXPECT_FALSE(fresh);
    EXPECT_TRUE(QDir(folderPath()).entryList(QDir::Files).isEmpty());
}

// A note kept without a recording goes to the Trash with its sticky, and does not come back.
TEST_F(Window, DeletingANoteWithoutARecordingMovesItsFileToTheTrash)
{
    QPointer<StickyWindow> w = newSticky();
    w->StickyEditField.SetText("to the trash");
    w->StickyTitleField.SetText("Bin");
    closeSticky(w);
    ASSERT_EQ(QDir(folderPath()).entryList(QDir::Files).size(), 1);
    // The closed sticky is made again from its file, so the deletion below works on a note that
    // came through the loader.
    RecordingModule::LoadRecordings();
    ASSERT_EQ(StickyModule::StickyWindowArray.size(), 1);
    w = StickyModule::StickyWindowArray[0];
    EXPECT_EQ(w->StickyEditField.Text(), "to the trash");
    // Copied now, because the sticky is gone by the time the Trash is compared with this name.
    const QString name = w->StickyNoteFilename;
    EXPECT_TRUE(name.endsWith("_Bin.note")) << name.toStdString();
    w->DeleteSticky();
    settle();
    EXPECT_FALSE(w);
    EXPECT_TRUE(QDir(folderPath()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(trashed(), QStringList{name});
    // Loading again shows that no file is left in the folder from which the sticky could come
    // back.
    RecordingModule::LoadRecordings();
    EXPECT_TRUE(StickyModule::StickyWindowArray.isEmpty());
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
}

TEST_F(Window, AFailedDeletionKeepsTheStickyWithItsPlayerAndSavesItLater)
{
    putSample("00S20090307140509_Kept.mov");
    QPointer<StickyWindow> w = restore("00S20090307140509_Kept.mov");
    // A Trash that cannot be made: a plain file stands where its folder would.
    QDir().mkpath(zbtest::home() + "/.local/share");
    QFile block(zbtest::home() + "/.local/share/Trash");
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));
    // The empty file now occupies the path, so a folder of that name cannot be made there.
    block.close();
    w->StickyEditField.SetText("still here");
    w->DeleteSticky();
    settle();
    ASSERT_TRUE(w);
    EXPECT_TRUE(boxShown(20));
    // The flag has to be taken back after the failure; left set, it would make the later close
    // skip the save and lose the text.
    EXPECT_FALSE(w->DeleteStickyFlag);
    // The sticky must have its movie again after the failed deletion, ready to be played.
    EXPECT_TRUE(w->StickyPlayer.Movie());
    closeSticky(w);
    const auto m = platform::MovieFile::Open(path("00S20090307140509_Kept.mov"));
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->GetUserDataText(QByteArray("\xA9") + "inf", 1).contains("still here"));
}

// A Trash whose entries cannot be written: the press on the delete spot fails at once,
// says why, and the sticky stays open with its recording.
TEST_F(Window, ADeletionTheTrashCannotTakeFailsAtOnceAndSaysWhy)
{
    // The mounts below stay inside a namespace of the child process, so the parent run only starts
    // that child and returns its result.
    if (!zbtest::inMountChild())
        return zbtest::runInMountNamespace("Window.ADeletionTheTrashCannotTakeFailsAtOnceAndSaysWhy");
    putSample("00S20090307140509_Kept.mov");
    QPointer<StickyWindow> w = restore("00S20090307140509_Kept.mov");
    const QString info = zbtest::home() + "/.local/share/Trash/info";
    ASSERT_TRUE(QDir().mkpath(info) && QDir().mkpath(zbtest::home() + "/.local/share/Trash/files"));
    // Bound onto itself, the folder becomes a mount of its own, which the next command can make
    // read-only without touching the rest of the Trash.
    ASSERT_EQ(zbtest::run("mount", {"--bind", info, info}), 0);
    ASSERT_EQ(zbtest::run("mount", {"-o", "remount,bind,ro", info}), 0);
    QElapsedTimer t;
    t.start();
    QTest::mousePress(w, Qt::LeftButton, {}, {212, 10});
    settle();
    // The time covers the press and its events, so a deletion that kept retrying would fail here.
    EXPECT_LT(t.elapsed(), 5000);
    ASSERT_TRUE(w);
    // The window outlived the press, so the button is released again on the same spot.
    QTest::mouseRelease(w, Qt::LeftButton, {}, {212, 10});
    EXPECT_TRUE(boxShown(20)) << boxes.join("\n").toStdString();
    EXPECT_EQ(boxes.size(), 1);
    // The text ends with the system's own reason, which shows that the cause was passed on and not
    // just the failure.
    EXPECT_TRUE(boxes.value(0).endsWith("\r\r\rRead-only file system")) << boxes.join("\n").toStdString();
    EXPECT_FALSE(w->DeleteStickyFlag);
    EXPECT_TRUE(w->StickyPlayer.Movie());
    EXPECT_TRUE(exists("00S20090307140509_Kept.mov"));
    EXPECT_TRUE(trashed().isEmpty());
    // Marked as deleted so that this last close does not save.
    w->DeleteStickyFlag = true;
    closeSticky(w);
    ::umount(QFile::encodeName(info).constData());
}

TEST_F(Window, TheRecordSeparatorNeverEntersTheNote)
{
    StickyWindow* w = newSticky();
    // The note holds the separator's characters, but with a "b" between them. A whole "^!*" would
    // split the text into two fields when the record is read back.
    w->StickyEditField.SetText("a^!b*");
    // Deleting the "b" between "!" and "*" would make the separator.
    w->StickyEditField.SetSelection(3, 1);
    w->StickyEditField.ReplaceSelection("");
    EXPECT_EQ(w->StickyEditField.Text(), "a^!b*");
    // The second way in: the caret stands at the end, and the inserted text brings the complete
    // separator with it.
    w->StickyEditField.SetSelection(5, 0);
    w->StickyEditField.ReplaceSelection("x^!*y");
    EXPECT_EQ(w->StickyEditField.Text(), "a^!b*");
    EXPECT_GE(soundsPlayed("Low", 2), 2);
    // Goes in at offset 5, the end of the five characters, so a refused change also leaves the
    // caret where it was.
    w->StickyEditField.ReplaceSelection("fine");
    EXPECT_EQ(w->StickyEditField.Text(), "a^!b*fine");
}

TEST_F(Window, AMovieStickysNoteNeverOutgrowsOneUserDataText)
{
    putSample("00S20090307140509_Big.mov");
    StickyWindow* w = restore("00S20090307140509_Big.mov");
    w->StickyEditField.SetText(QString(60000, 'a'));
    w->StickyEditField.SetSelection(60000, 0);
    // Together that would be 66000 characters. The insertion is refused as a whole, with the low
    // sound, and not cut to what would still fit.
    w->StickyEditField.ReplaceSelection(QString(6000, 'b'));
    EXPECT_EQ(w->StickyEditField.Text().size(), 60000);
    EXPECT_GE(soundsPlayed("Low"), 1);
    closeSticky(w);
    EXPECT_TRUE(boxes.isEmpty());
    // The note at its accepted size must also survive the store and the restore without losing a
    // character.
    EXPECT_EQ(restore("00S20090307140509_Big.mov")->StickyEditField.Text().size(), 60000);
}

TEST_F(Window, StickiesMenuCommandsActOnTheList)
{
    for (const char* n : {"00S20090307140501_B.mov", "00S20090307140502_A.mov"}) putSample(n);
    StickyWindow* b = restore("00S20090307140501_B.mov");
    StickyWindow* a = restore("00S20090307140502_A.mov");
    Menus::WindowCalls& c = Menus::Calls();
    EXPECT_EQ(c.StickyCount(), 2);
    // "A" was restored second but stands at position 0, since the list is ordered by title. It is
    // active because it was opened last.
    EXPECT_EQ(c.StickyTitle(0), "A");
    EXPECT_EQ(c.ActiveStickyPosition(), 0);
    StickyModule::SetActiveSticky(b);
    c.SetActiveStickyColor(3);
    EXPECT_EQ(b->StickyEditField.BackColor(), QColor(250, 206, 186));
    EXPECT_EQ(a->StickyEditField.BackColor(), QColor(255, 255, 128));
    // Positions count from 0, so 1 is "B".
    c.SetStickyVisible(1, false);
    EXPECT_FALSE(b->isVisible());
    // The closed active sticky is none: Play Next starts at the first.
    b->Close();
    EXPECT_EQ(c.ActiveStickyPosition(), -1);
    settle();
    boxes.clear();
    // With its recording gone, "A" answers a play with message 22, which shows that the command
    // reached it without needing any sound.
    QFile::remove(path("00S20090307140502_A.mov"));
    c.PlaySticky(0);
    EXPECT_TRUE(boxShown(22));
}

}  // namespace
