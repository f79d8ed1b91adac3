// Making stickies: new, from a message and restored; their numbering, placement and title
// order; and arranging them.

#include "StickyFixture.h"

#include "core/GlobalModule.h"
#include "platform/Windows.h"
#include "recording/RecordingModule.h"

#include <QDir>
#include <QFile>

namespace RM = RecordingModule;
using namespace stickyfix;

namespace {

// Adds a current message to the fixture: its file lies in the recordings folder, and the
// recordings table holds its name in column 1 and its title in column 2. Channel and
// RecordingNumber point at that entry, so they must agree with the indices used here.
class Making : public StickyTest {
protected:
    // The current message: channel 2, number 4.
    platform::FolderItem message(const QString& name, const QString& title)
    {
        putSample(name);
        GlobalModule::Channel = 2;
        RM::RecordingNumber = 4;
        RM::RecordingsArray(2, 4, 1) = name;
        RM::RecordingsArray(2, 4, 2) = title;
        return RM::RecordingsFolder.Child(name);
    }
};

TEST_F(Making, ANewStickyIsCollapsedAwaitingItsRecordingAtTheCentreAndTheNextOnesShiftOnce)
{
    StickyWindow* first = newSticky();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pos(), QPoint(540, 80));
    EXPECT_EQ(first->Height(), 27);
    EXPECT_EQ(first->Backdrop, StickyWindow::HeaderRecOff());
    EXPECT_TRUE(first->StickyTitle.isEmpty());
    EXPECT_TRUE(first->StickyMessageFilename.isEmpty());
    EXPECT_TRUE(first->StickyRecordingNeeded);
    StickyWindow* second = newSticky();
    // The shift is 20 pixels each way: 540 + 20 and 80 + 20.
    EXPECT_EQ(second->pos(), QPoint(560, 100));
    // Only one shift: the third lands on the second.
    EXPECT_EQ(newSticky()->pos(), QPoint(560, 100));
    EXPECT_EQ(StickyModule::StickyWindowArray.size(), 3);
}

TEST_F(Making, AStickyFromAMessageCopiesItUnderTheStickyNameAndOpensWithItsTitle)
{
    const platform::FolderItem f = message("00220090307140509_Groceries.mov", "Groceries");
    StickyModule::MakeSticky(f);
    // Only the third character of the name changes, from 2 to S; the time and the title stay. The
    // original must remain beside it, since this is a copy and not a move.
    ASSERT_TRUE(exists("00S20090307140509_Groceries.mov"));
    EXPECT_TRUE(exists("00220090307140509_Groceries.mov"));
    EXPECT_GE(soundsPlayed("Swish"), 1);
    StickyWindow* w = StickyModule::ActiveSticky();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->StickyTitle, "Groceries");
    EXPECT_EQ(w->Height(), 200);
    EXPECT_EQ(w->Backdrop, StickyWindow::HeaderOff());
    EXPECT_EQ(w->StickyEditField.BackColor(), QColor(255, 255, 128));

    // Again while it is open: Low and message 230 with the title, whatever the case.
    RM::RecordingsArray(2, 4, 1) = "00220090307140509_GROCERIES.mov";
    // The same file item is passed again; only the name in the table has changed its case.
    StickyModule::MakeSticky(f);
    EXPECT_GE(soundsPlayed("Low"), 1);
    EXPECT_TRUE(boxShown(230));
    EXPECT_TRUE(boxes.last().endsWith("Groceries"));
    EXPECT_EQ(StickyModule::StickyWindowArray.size(), 1);
}

TEST_F(Making, NothingIsMadeWhileRecordingAndAMissingMessageFileIsReported)
{
    const platform::FolderItem f = message("00220090307140509_.mov", "");
    // While a recording runs, both ways of making a sticky, from a message and new, are refused
    // silently, without a box.
    RM::RecordingNow = true;
    StickyModule::MakeSticky(f);
    StickyModule::MakeSticky(platform::FolderItem());
    EXPECT_TRUE(StickyModule::StickyWindowArray.isEmpty());
    EXPECT_TRUE(boxes.isEmpty());
    RM::RecordingNow = false;
    // The table still names the message, but its file is gone. The recording flag had to be
    // cleared first, or the call would be refused before the file matters.
    QFile::remove(path("00220090307140509_.mov"));
    StickyModule::MakeSticky(f);
    EXPECT_TRUE(boxShown(5));
    EXPECT_TRUE(StickyModule::StickyWindowArray.isEmpty());
}

TEST_F(Making, AnExistingStickyFileMeansNoCopy)
{
    const platform::FolderItem f = message("00220090307140509_Old.mov", "Old");
    // The target name is taken by a file that is not even a movie. Its presence alone must stop
    // the copy, with message 8.
    put("00S20090307140509_Old.mov", "someone else's");
    StickyModule::MakeSticky(f);
    EXPECT_TRUE(boxShown(8));
    EXPECT_TRUE(boxes.last().endsWith("Nil"));
    EXPECT_TRUE(StickyModule::StickyWindowArray.isEmpty());
}

// The next number is one above the highest number that starts a second word. 1 and 3 give 4, so
// the gap at 2 is not filled; "notes" counts as 0 and gives 1; "7x" reads as 7 and beats -2,
// giving 8, although its first word is not Sticky.
TEST_F(Making, UntitledStickiesAreNumberedFromTheSecondWordOfTheOpenTitles)
{
    struct Case {
        QStringList open;
        QString next;
    };
    for (const Case& c : {Case{{}, "Sticky 1"}, Case{{"Sticky 1", "Sticky 3"}, "Sticky 4"}, Case{{"Sticky notes"}, "Sticky 1"},
                          Case{{"Note 7x", "Sticky -2"}, "Sticky 8"}}) {
        // The index in the list becomes the last digit of the time, which keeps the names apart:
        // the second title gets 00S20090307140501.
        for (const QString& t : c.open) putSample("00S2009030714050" + QString::number(c.open.indexOf(t)) + "_" + t + ".mov");
        for (const QString& t : c.open) restore("00S2009030714050" + QString::number(c.open.indexOf(t)) + "_" + t + ".mov");
        EXPECT_EQ(StickyModule::NextStickyTitle(), c.next) << c.open.join(",").toStdString();
        // The loop runs over a copy, because each close shortens the array.
        for (StickyWindow* w : QList<StickyWindow*>(StickyModule::StickyWindowArray)) {
            w->DeleteStickyFlag = true;
            closeSticky(w);
        }
        // The files go as well, so the next set of titles starts from an empty folder.
        for (const QString& n : QDir(folderPath()).entryList(QDir::Files)) QFile::remove(path(n));
    }
}

// The files are restored out of order, with apple last, so the array itself must do the sorting.
// Plain character order would put Banana before apple. The untitled recording is named Sticky 1
// and takes its place by that title. StickyAlready disregards both case and the three-character
// prefix, so a name starting with 001 finds the sticky whose file starts with 00S.
TEST_F(Making, RestoredStickiesStandInTitleOrderWithoutRegardToCaseAndComeBackOnlyOnce)
{
    for (const char* n : {"00S20090101000001_Banana.mov", "00S20090101000002_apple.mov", "00S20090101000003_Cherry.mov",
                             "00S20090101000004_.mov"})
        putSample(n);
    for (const char* n : {"00S20090101000001_Banana.mov", "00S20090101000003_Cherry.mov", "00S20090101000004_.mov",
                             "00S20090101000002_apple.mov"})
        restore(n);
    QStringList titles;
    for (StickyWindow* w : StickyModule::StickyWindowArray) titles << w->StickyTitle;
    EXPECT_EQ(titles, (QStringList{"apple", "Banana", "Cherry", "Sticky 1"}));
    for (StickyWindow* w : StickyModule::StickyWindowArray) EXPECT_EQ(w->Height(), 27);
    // A reload asks first, and a second restore makes no second window either.
    EXPECT_TRUE(StickyModule::StickyAlready("001" + QString("20090101000001_BANANA.mov")));
    StickyModule::MakeSticky(RM::RecordingsFolder.Child("00S20090101000001_Banana.mov"));
    EXPECT_EQ(StickyModule::StickyWindowArray.size(), 4);
}

TEST_F(Making, TheActiveStickyReadsAsNoneOnceItHasClosed)
{
    StickyWindow* w = newSticky();
    ASSERT_EQ(StickyModule::ActiveSticky(), w);
    // Closing also runs pending deletions, so w must not be used after this.
    closeSticky(w);
    EXPECT_EQ(StickyModule::ActiveSticky(), nullptr);
    EXPECT_TRUE(StickyModule::StickyWindowArray.isEmpty());
}

// ---- Arranging

class Arranging : public StickyTest {
protected:
    void open(int n)
    {
        for (int i = 0; i < n; ++i) {
            // The argument fills both markers, so 2 gives 00S20090101000002_T2.mov. Titles then
            // rise with the index and the array keeps the opening order. A single digit keeps the
            // time at 14 digits, so n should not exceed 10.
            const QString name = QStringLiteral("00S2009010100000%1_T%1.mov").arg(i);
            putSample(name);
            StickyWindow* w = restore(name);
            // Restored stickies start collapsed at 27; they are opened to 200 here so that a test
            // can tell whether arranging collapses them.
            w->SetHeight(200);
        }
    }
    // The positions come in array order, which is title order, not the order on screen.
    QList<QPoint> places() const
    {
        QList<QPoint> out;
        for (StickyWindow* w : StickyModule::StickyWindowArray) out << w->pos();
        return out;
    }
};

TEST_F(Arranging, CascadeMakesOneCollapsedColumnUnderTheFreeAreasCorner)
{
    open(3);
    StickyModule::ArrangeStickies("Cascade");
    // The column starts 10 pixels in from the free area's corner at (0, 22) and steps by the
    // collapsed height of 27: 32, 59, 86.
    EXPECT_EQ(places(), (QList<QPoint>{{10, 32}, {10, 59}, {10, 86}}));
    for (StickyWindow* w : StickyModule::StickyWindowArray) EXPECT_EQ(w->Height(), 27);
    EXPECT_TRUE(StickyModule::StickysCascaded());
}

TEST_F(Arranging, TilePutsFiveInARowOnA1280PixelScreen)
{
    open(7);
    StickyModule::ArrangeStickies("Tile");
    // Columns step by the sticky's width of 222. The fifth starts at 908 and ends at 1130; a sixth
    // would end at 1352, past 1280, so the row wraps and the next one lies 27 lower.
    EXPECT_EQ(places(), (QList<QPoint>{{20, 32}, {242, 32}, {464, 32}, {686, 32}, {908, 32}, {20, 59}, {242, 59}}));
    EXPECT_FALSE(StickyModule::StickysCascaded());
}

TEST_F(Arranging, MoveGathersTheStickiesUnderTheFrontWindowAndTurnsLeftNearTheEdge)
{
    open(4);
    // The front window is deliberately not the first in the array. Its place becomes the starting
    // point, but the places are given out in array order, so the first sticky takes (1000, 700)
    // and the front one moves to 727. The left column lies 227 pixels away, at 773; on the right
    // it would start at 1227 and end at 1449.
    StickyWindow* front = StickyModule::StickyWindowArray[1];
    front->move(1000, 700);
    StickyModule::ArrangeStickies("Move", front);
    // Three strips fit above 800; the fourth would reach 808 and starts a column, to the
    // left since a column to the right would end past 1280.
    EXPECT_EQ(places(), (QList<QPoint>{{1000, 700}, {1000, 727}, {1000, 754}, {773, 700}}));
}

TEST_F(Arranging, ACascadeIsStickiesWithinTenPixelsOfEachOther)
{
    open(2);
    StickyModule::StickyWindowArray[0]->move(100, 100);
    // Only the horizontal distance counts: 10 pixels still make a cascade and 11 do not, while the
    // 300 pixels of height between the two do not matter.
    StickyModule::StickyWindowArray[1]->move(110, 400);
    EXPECT_TRUE(StickyModule::StickysCascaded());
    StickyModule::StickyWindowArray[1]->move(111, 400);
    EXPECT_FALSE(StickyModule::StickysCascaded());
}

TEST_F(Arranging, AnUnknownModeIsReportedOnlyWhenStickiesAreOpen)
{
    StickyModule::ArrangeStickies("ByDate");
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_FALSE(StickyModule::StickysCascaded());
    open(1);
    const QPoint before = StickyModule::StickyWindowArray[0]->pos();
    // The unknown mode must be turned down before any sticky is touched: the place stays, and so
    // does the height of 200 that open() gave it.
    StickyModule::ArrangeStickies("ByDate");
    EXPECT_TRUE(boxShown(1));
    EXPECT_EQ(StickyModule::StickyWindowArray[0]->pos(), before);
    EXPECT_EQ(StickyModule::StickyWindowArray[0]->Height(), 200);
}

}  // namespace

namespace {

using MakingVolumes = Making;

// Send to Sticky on a full disk: message 8 says why, no copy is left, no success sound
// plays and no sticky opens.
TEST_F(MakingVolumes, ACopyThatDoesNotFitLeavesNothingAndOpensNoSticky)
{
    // The first process only starts this same test again in a mount namespace of its own and
    // returns that result. The string must therefore match the suite and test names exactly.
    if (!zbtest::inMountChild())
        return zbtest::runInMountNamespace("MakingVolumes.ACopyThatDoesNotFitLeavesNothingAndOpensNoSticky");
    // The small disk is mounted before the message is written, since a mount hides whatever the
    // folder held before.
    ZB_REQUIRE(zbtest::mountSmallDisk(folderPath(), "size=512k"));
    const platform::FolderItem f = message("00220090307140509_Groceries.mov", "Groceries");
    // Filled only now, so the message itself is stored whole and just the copy runs out of room.
    ZB_REQUIRE(zbtest::fillDisk(folderPath()));
    StickyModule::MakeSticky(f);
    ASSERT_TRUE(boxShown(8)) << boxes.join("\n").toStdString();
    // 28 is the system's error number for no space left on the device.
    EXPECT_TRUE(boxes.last().endsWith("Error 28\rThe disk is full")) << boxes.last().toStdString();
    // Besides the filler only the source may remain, so a partly written copy must have been
    // removed.
    EXPECT_EQ(zbtest::entriesBesideFiller(folderPath()), QStringList{"00220090307140509_Groceries.mov"});
    EXPECT_EQ(StickyModule::StickyWindowArray.size(), 0);
    // Expecting none, this waits for a sound that should not come, up to the three-second limit,
    // so a late one would still be counted.
    EXPECT_EQ(soundsPlayed("Swish", 1), 0);
}

}  // namespace
