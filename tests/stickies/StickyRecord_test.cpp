// What a sticky stores with its recording when it closes, and what comes back from it:
// "\xA9inf" in a movie, a ".dat" companion beside any other recording, the title in the name.

#include "StickyFixture.h"

#include "core/GlobalModule.h"
#include "platform/MovieFile.h"
#include "platform/StyledTextField.h"
#include "recording/RecordingModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

namespace RM = RecordingModule;
using namespace stickyfix;

namespace {

// Checks that a sticky's text, styles, colour, place and title survive being closed and restored.
// Tests with a recording put a sample in the folder, restore a sticky from it, change the note,
// close it, and then read the stored bytes or restore again. Notes without a recording start from
// newSticky and come back through the loader from a ".note" file. Commits that follow a pause
// depend on the event loop, so those tests turn it for longer than StickyWindow::kCommitDelayMs.
// Message boxes gather in boxes, and an empty list means that nothing was reported.
class Record : public StickyTest {
protected:
    QString info(const QString& name) { return infoOf(path(name)); }
    // Writes the record straight into the movie, past the sticky, so a test can restore from
    // fields that a close would not store. Call it before restore. A failed ASSERT returns from
    // this helper alone: the test is marked as failed, but its caller goes on.
    void setInfo(const QString& name, const QString& text)
    {
        const auto m = platform::MovieFile::Open(path(name));
        ASSERT_TRUE(m);
        ASSERT_TRUE(m->SetUserDataText(kInfo, 1, text));
        ASSERT_TRUE(m->CommitChanges());
    }
    // A note of two lines, the second bold red 18 point Courier New.
    void write(StickyWindow* w)
    {
        // The "||" inside the note is on purpose: a companion also puts "||" between the text and
        // its tail, so a reader that cut at the first one would lose " line".
        w->StickyEditField.SetText("first line\nsecond || line");
        // The first line's ten characters and the line break take offsets 0 to 10, so the second
        // line starts at 11. The SetSel calls below act on this selection, so it has to be made
        // first.
        w->StickyEditField.SetSelection(11, 15);
        w->StickyEditField.SetSelFamily("Courier New");
        w->StickyEditField.SetSelSize(18);
        w->StickyEditField.SetSelBold(true);
        w->StickyEditField.SetSelColor(QColor(200, 0, 0));
        // The background belongs to the whole field, not to the selection. The tests that call
        // write compare this colour and the place 300, 200 literally after a restore.
        w->StickyEditField.SetBackColor(QColor(196, 208, 255));
        w->move(300, 200);
    }
};

// Runs each TEST_P twice: for a movie, which carries the sticky's data inside itself, and for a
// caf, which needs a companion file.
class RecordKinds : public Record, public ::testing::WithParamInterface<Sample> {};

TEST_P(RecordKinds, ColourPlaceTextAndStylesComeBackExactly)
{
    const bool mov = GetParam() == Sample::Mov;
    // A name is "00S", fourteen digits, an underscore, the title and the extension, so the title
    // here is "Note".
    const QString name = mov ? "00S20090307140509_Note.mov" : "00S20090307140509_Note.caf";
    putSample(name, GetParam());
    StickyWindow* w = restore(name);
    ASSERT_TRUE(w);
    write(w);
    // Runs and text are read back from the field before the close, so the comparison needs nothing
    // from the closed window and covers whatever the field made of the input.
    const QList<platform::StyleRun> runs = w->StickyEditField.Runs();
    const QString text = w->StickyEditField.Text();
    // Two runs prove that the styling took hold. With a single run the comparison after the
    // restore would pass without testing any style.
    ASSERT_GE(runs.size(), 2);
    closeSticky(w);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
    // The companion must exist for the caf and must not exist for the movie.
    EXPECT_EQ(exists("00S20090307140509_Note.dat"), !mov);
    // A movie's record is written into the recording's own file, so the sound has to be checked
    // after the store as well.
    EXPECT_TRUE(decodes(path(name)));

    StickyWindow* again = restore(name);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->StickyEditField.Text(), text);
    EXPECT_EQ(again->StickyEditField.Runs(), runs);
    EXPECT_EQ(again->StickyEditField.BackColor(), QColor(196, 208, 255));
    EXPECT_EQ(again->pos(), QPoint(300, 200));
    // 27 is the height of the header alone: a restored sticky comes back folded.
    EXPECT_EQ(again->Height(), 27);
    EXPECT_EQ(again->StickyTitle, "Note");
}

// What the file holds of the sticky: the movie's record, or the companion's bytes.
QByteArray storedOf(const QString& folder, const QString& name)
{
    // The movie's text is turned into UTF-8 so that callers can compare and search both kinds as
    // bytes.
    if (name.endsWith(".mov")) return infoOf(folder + '/' + name).toUtf8();
    // The part before the first point is kept: "00S20090307140509_Note.caf" leads to
    // "00S20090307140509_Note.dat".
    QFile f(folder + '/' + name.section('.', 0, 0) + ".dat");
    // A companion that does not exist yet reads as empty, so for a caf "untouched" means that
    // still no companion was made.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Waits while events are still handled. A plain sleep would hold back the sticky's delayed commit,
// and the checks after it would tell nothing.
void runEventsFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The short sleep keeps the loop from using a whole processor while no events are waiting.
        // The wait can last slightly longer than ms, never less.
        QThread::msleep(5);
    }
}

// Left open, the sticky commits its changes (the colour from its menu too) once they stop:
// exactly what its close would store.
TEST_P(RecordKinds, ChangesAreCommittedOnceTheyStopAsTheCloseWouldStoreThem)
{
    const bool mov = GetParam() == Sample::Mov;
    const QString name = mov ? "00S20090307140509_Note.mov" : "00S20090307140509_Note.caf";
    putSample(name, GetParam());
    StickyWindow* w = restore(name);
    ASSERT_TRUE(w);
    const QByteArray untouched = storedOf(folderPath(), name);
    runEventsFor(StickyWindow::kCommitDelayMs + 500);
    EXPECT_EQ(storedOf(folderPath(), name), untouched) << "restoring alone writes nothing";

    write(w);
    // Half the delay passes first and must leave the file alone; the full delay that follows
    // brings the total to one and a half, by which time the commit must have run.
    runEventsFor(StickyWindow::kCommitDelayMs / 2);
    EXPECT_EQ(storedOf(folderPath(), name), untouched) << "written before the changes stopped";
    runEventsFor(StickyWindow::kCommitDelayMs);
    EXPECT_TRUE(storedOf(folderPath(), name).contains("second || line"));

    // The colour command works on the active sticky, so this one is made active first.
    StickyModule::SetActiveSticky(w);
    StickyModule::SetActiveStickyColor(4);
    runEventsFor(StickyWindow::kCommitDelayMs + 500);
    const QByteArray committed = storedOf(folderPath(), name);
    // Both kinds hold the colour 183, 172, 243 in different forms: the movie's record starts with
    // it, its fields joined by "^!*", while the companion puts it after the text and "||",
    // separated by commas.
    EXPECT_TRUE(committed.contains(mov ? "183^!*172^!*243" : "||183,172,243,")) << committed.constData();
    EXPECT_TRUE(decodes(path(name)));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();

    closeSticky(w);
    // The close finds nothing changed since the last commit and must leave exactly the same bytes.
    EXPECT_EQ(storedOf(folderPath(), name), committed);
    QFile::remove(path(name));
    // For a movie there is no companion to remove; QFile::remove then just returns false.
    QFile::remove(path(name.section('.', 0, 0) + ".dat"));
}

// A sticky deleted before its commit is due leaves nothing to write to.
TEST_F(Record, ADeletedStickyCommitsNothing)
{
    putSample("00S20090307140509_Discarded.mov");
    StickyWindow* w = restore("00S20090307140509_Discarded.mov");
    ASSERT_TRUE(w);
    // The new text makes a commit due, and the deletion follows before the delay has passed.
    w->StickyEditField.SetText("typed");
    w->DeleteSticky();
    settle();
    // A commit still pending would fire during this wait and show itself as a file that came back
    // or as a message box.
    runEventsFor(StickyWindow::kCommitDelayMs + 500);
    EXPECT_FALSE(exists("00S20090307140509_Discarded.mov"));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
}

// The last argument names the two runs Mov and Caf, so a failure shows the kind of recording
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Sticky, RecordKinds, ::testing::Values(Sample::Mov, Sample::Caf),
                         [](const auto& info) { return info.param == Sample::Mov ? std::string("Mov") : std::string("Caf"); });

TEST_F(Record, AMovieStoresSevenFieldsAndANegativeLeft)
{
    putSample("00S20090307140509_.mov");
    StickyWindow* w = restore("00S20090307140509_.mov");
    // With an empty title the file keeps its name ending in the underscore, which the reads below
    // rely on.
    w->StickyTitleField.SetText("");
    w->StickyEditField.SetText("hi");
    w->move(-150, 100);
    closeSticky(w);
    const QStringList f = info("00S20090307140509_.mov").split("^!*");
    // Red, green, blue, left, top, text and style data. The size is asserted first because the
    // style field is not compared below.
    ASSERT_EQ(f.size(), 7);
    // The colour was never set, so the default 255, 255, 128 is stored, and the left keeps its
    // minus sign.
    EXPECT_EQ(f.mid(0, 6), (QStringList{"255", "255", "128", "-150", "100", "hi"}));
    // At -150 part of the sticky still shows, since its header reaches beyond column 200, so the
    // stored place is used and not the default one.
    EXPECT_EQ(restore("00S20090307140509_.mov")->pos(), QPoint(-150, 100));
}

TEST_F(Record, AShortInfoGivesZeroesAndEmptyTextsAndColoursAreClamped)
{
    putSample("00S20090307140509_A.mov");
    // Only three of the seven fields are given: 300 is clamped to 255, -4 to 0, and 12 stays. The
    // missing left and top read as 0, the missing text as empty.
    setInfo("00S20090307140509_A.mov", "300^!*-4^!*12");
    StickyWindow* w = restore("00S20090307140509_A.mov");
    EXPECT_EQ(w->StickyEditField.BackColor(), QColor(255, 0, 12));
    // Left 0 and top 0 lie on the screen.
    EXPECT_EQ(w->pos(), QPoint(0, 0));
    EXPECT_TRUE(w->StickyEditField.Text().isEmpty());
}

TEST_F(Record, WithoutDataOrOffEveryScreenAStickyComesBackAtTheDefaultPlace)
{
    putSample("00S20090307140509_A.mov");
    putSample("00S20090307140510_B.mov");
    // A has no record at all. B has one whose left of -5000 is off every screen, so its whole
    // place is replaced, the usable top of 40 included, while its colour and text are kept.
    setInfo("00S20090307140510_B.mov", "1^!*2^!*3^!*-5000^!*40^!*text^!*");
    StickyWindow* a = restore("00S20090307140509_A.mov");
    EXPECT_EQ(a->pos(), QPoint(5, 27));
    EXPECT_EQ(a->StickyEditField.BackColor(), QColor(255, 255, 128));
    StickyWindow* b = restore("00S20090307140510_B.mov");
    EXPECT_EQ(b->pos(), QPoint(5, 27));
    EXPECT_EQ(b->StickyEditField.BackColor(), QColor(1, 2, 3));
    EXPECT_EQ(b->StickyEditField.Text(), "text");
}

TEST_F(Record, StyleDataNotOursLeavesTheTextInTheDefaultFont)
{
    putSample("00S20090307140509_A.mov");
    // The seventh field cannot be read as the sticky's style data. That must not cost the six
    // fields before it, so the text still has to arrive.
    setInfo("00S20090307140509_A.mov", "1^!*2^!*3^!*10^!*40^!*old note^!*\x01\x02styl");
    StickyWindow* w = restore("00S20090307140509_A.mov");
    EXPECT_EQ(w->StickyEditField.Text(), "old note");
    const QList<platform::StyleRun> runs = w->StickyEditField.Runs();
    // One run means that the whole note has a single style, here the default Arial at 12 points.
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].family, "Arial");
    EXPECT_EQ(runs[0].size, 12);
}

TEST_F(Record, ACompanionWithoutATailGivesItsTextAndTheDefaults)
{
    putSample("00S20090307140509_A.caf", Sample::Caf);
    // Without "||" there is no tail to take a colour or a place from, so the whole content is the
    // note.
    put("00S20090307140509_A.dat", "plain words, no tail");
    StickyWindow* w = restore("00S20090307140509_A.caf");
    EXPECT_EQ(w->StickyEditField.Text(), "plain words, no tail");
    EXPECT_EQ(w->pos(), QPoint(5, 27));
    EXPECT_EQ(w->StickyEditField.BackColor(), QColor(255, 255, 128));
}

TEST_F(Record, OnlyTheLetterCaseOfATitleChangedRenamesNothing)
{
    putSample("00S20090307140509_Note.mov");
    StickyWindow* w = restore("00S20090307140509_Note.mov");
    // "NOTE" and "Note" count as the same title, so the close leaves the file name alone. The
    // title is read from that name, which is why the old spelling comes back.
    w->StickyTitleField.SetText("NOTE");
    closeSticky(w);
    EXPECT_TRUE(exists("00S20090307140509_Note.mov"));
    EXPECT_EQ(restore("00S20090307140509_Note.mov")->StickyTitle, "Note");
}

TEST_F(Record, ANewTitleRenamesTheRecordingAndACafsCompanion)
{
    putSample("00S20090307140509_Old.caf", Sample::Caf);
    StickyWindow* w = restore("00S20090307140509_Old.caf");
    w->StickyEditField.SetText("kept");
    closeSticky(w);
    // The first close has to make the companion, or the second one would have only the recording
    // to rename.
    ASSERT_TRUE(exists("00S20090307140509_Old.dat"));
    w = restore("00S20090307140509_Old.caf");
    w->StickyTitleField.SetText("New");
    closeSticky(w);
    // The whole folder is compared, so a file left under the old name would fail here too.
    EXPECT_EQ(QDir(folderPath()).entryList(QDir::Files),
              (QStringList{"00S20090307140509_New.caf", "00S20090307140509_New.dat"}));
    // The text can come back only if the companion is found under the recording's new name.
    EXPECT_EQ(restore("00S20090307140509_New.caf")->StickyEditField.Text(), "kept");
}

TEST_F(Record, ATitleThatCannotBeANameOrIsTakenKeepsTheOldNameAndStillStoresTheData)
{
    putSample("00S20090307140509_Old.mov");
    putSample("00S20090307140509_Taken.mov");
    // The underscore in "a_b" is the character that divides the digits from the title in a file
    // name. "Taken" gives a name, digits included, that another recording already has.
    for (const char* title : {"a_b", "Taken"}) {
        StickyWindow* w = restore("00S20090307140509_Old.mov");
        w->StickyTitleField.SetText(title);
        // The note is set to the title as well, so the record read below proves that this round's
        // data was stored although the rename was refused.
        w->StickyEditField.SetText(title);
        // Cleared for each title, so that message 229 of the first round cannot satisfy the
        // second.
        boxes.clear();
        closeSticky(w);
        EXPECT_TRUE(boxShown(229)) << title;
        EXPECT_TRUE(exists("00S20090307140509_Old.mov"));
        EXPECT_TRUE(info("00S20090307140509_Old.mov").contains(title));
    }
    // An unchanged size shows that the refused rename did not put the other recording in this
    // file's place.
    EXPECT_EQ(QFile(path("00S20090307140509_Taken.mov")).size(), sample(Sample::Mov).size());
}

TEST_F(Record, AMovieThatCannotTakeTheDataIsReported)
{
    // Such a file still opens as a sticky; the failure appears at the close, when the record has
    // to be stored, as message 17.
    put("00S20090307140509_A.mov", "not a movie at all");
    StickyWindow* w = restore("00S20090307140509_A.mov");
    closeSticky(w);
    EXPECT_TRUE(boxShown(17));
}

// ---- A sticky without a recording

QStringList noteFiles(const QString& folder) { return QDir(folder).entryList({"00S*.note"}, QDir::Files); }

TEST_F(Record, AnEmptyStickyWithoutARecordingLeavesNothingBehind)
{
    StickyWindow* w = newSticky();
    // A changed colour alone is not worth a file. The wait below tries this through the delayed
    // commit, the close through the final store.
    w->StickyEditField.SetBackColor(StickyModule::StickyColors[2]);
    runEventsFor(StickyWindow::kCommitDelayMs + 500);
    closeSticky(w);
    EXPECT_TRUE(QDir(folderPath()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(boxes.isEmpty());
}

// Its note is kept in a file of its own, which the loader gives back as a sticky that still
// awaits its recording, and never as a message.
TEST_F(Record, ANoteWithoutARecordingComesBackAwaitingItsRecording)
{
    StickyWindow* w = newSticky();
    write(w);
    const QString text = w->StickyEditField.Text();
    const QList<platform::StyleRun> runs = w->StickyEditField.Runs();
    closeSticky(w);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
    const QStringList kept = QDir(folderPath()).entryList(QDir::Files);
    ASSERT_EQ(kept.size(), 1) << kept.join(", ").toStdString();
    // The sticky had no title, so nothing stands between the underscore and the extension.
    EXPECT_TRUE(QRegularExpression("^00S\\d{14}_\\.note$").match(kept[0]).hasMatch()) << kept[0].toStdString();

    GlobalModule::Channel = 1;
    RM::LoadRecordings();
    // The loader must not count the note as a message in any of the channels 1 to 11.
    for (int ch = 1; ch <= 11; ++ch) EXPECT_EQ(RM::MessagesInChannel[ch], 0) << "channel " << ch;
    ASSERT_EQ(StickyModule::StickyWindowArray.size(), 1);
    StickyWindow* again = StickyModule::StickyWindowArray[0];
    EXPECT_EQ(again->StickyEditField.Text(), text);
    EXPECT_EQ(again->StickyEditField.Runs(), runs);
    EXPECT_EQ(again->StickyEditField.BackColor(), QColor(196, 208, 255));
    EXPECT_EQ(again->pos(), QPoint(300, 200));
    // This field names a recording, not the note's own file, so it stays empty while the sticky
    // waits for its recording.
    EXPECT_TRUE(again->StickyMessageFilename.isEmpty());
    EXPECT_TRUE(again->StickyRecordingNeeded);
    EXPECT_EQ(again->Backdrop, StickyWindow::HeaderRecOff());
    // A reload opens no second window for it.
    RM::ReLoadRecordings();
    EXPECT_EQ(StickyModule::StickyWindowArray.size(), 1);

    // Restored untitled, it is numbered, and its file follows the title.
    EXPECT_EQ(again->StickyTitle, "Sticky 1");
    closeSticky(again);
    // The part before the underscore is unchanged, so "00S" and the digits stay and only the title
    // is added. The single entry also shows that the untitled file was renamed, not copied.
    EXPECT_EQ(noteFiles(folderPath()), QStringList{kept[0].section('_', 0, 0) + "_Sticky 1.note"});
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
}

// Once the changes stop the note is in its file; emptied with its title, the file goes.
TEST_F(Record, ANoteIsCommittedOnceTypingStopsAndItsFileGoesWhenItIsEmptied)
{
    StickyWindow* w = newSticky();
    w->StickyEditField.SetText("milk");
    runEventsFor(StickyWindow::kCommitDelayMs + 500);
    const QStringList kept = noteFiles(folderPath());
    ASSERT_EQ(kept.size(), 1);
    QString text, style;
    ASSERT_TRUE(platform::StyledTextField::LoadStyledFile(path(kept[0]), &text, &style));
    // The separator follows the text directly; the colour and the rest of the tail come after it.
    EXPECT_TRUE(text.startsWith("milk||")) << text.toStdString();

    w->StickyEditField.SetText("");
    // The commit itself has to remove the file, before any close. The close below must then not
    // write it again.
    runEventsFor(StickyWindow::kCommitDelayMs + 500);
    EXPECT_TRUE(QDir(folderPath()).entryList(QDir::Files).isEmpty());
    closeSticky(w);
    EXPECT_TRUE(QDir(folderPath()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
}

}  // namespace

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

using RecordVolumes = Record;

// On a full disk a sticky's companion keeps what it held byte for byte, message 15 says
// why, and nothing of the new one is left.
TEST_F(RecordVolumes, AFullDiskKeepsTheCompanionAndSaysSo)
{
    // The mount needs a namespace of its own, so outside of it the test runs itself again in a
    // child, found by the suite and test name given here. The string has to follow any renaming.
    if (!zbtest::inMountChild()) return zbtest::runInMountNamespace("RecordVolumes.AFullDiskKeepsTheCompanionAndSaysSo");
    // Mounted before the samples are put in place, because a mount hides whatever the folder held
    // before.
    ZB_REQUIRE(zbtest::mountSmallDisk(folderPath(), "size=512k"));
    putSample("00S20090307140509_A.caf", Sample::Caf);
    put("00S20090307140509_A.dat", "earlier words||196,208,255,40,60");
    StickyWindow* w = restore("00S20090307140509_A.caf");
    ASSERT_TRUE(w);
    // Filled only after the restore, so the recording and the old companion are complete and the
    // failure falls on the new store.
    ZB_REQUIRE(zbtest::fillDisk(folderPath()));
    // Listed without the file that fills the disk. The same list after the close shows that no
    // partly written file stayed behind.
    const QStringList before = zbtest::entriesBesideFiller(folderPath());
    w->StickyEditField.SetText(QString(20000, QChar('w')));
    closeSticky(w);
    ASSERT_TRUE(boxShown(15)) << boxes.join("\n").toStdString();
    // 28 is ENOSPC on Linux, the error for a device without free space.
    EXPECT_TRUE(boxes.last().endsWith("Error 28\rThe disk is full")) << boxes.last().toStdString();
    EXPECT_EQ(bytesOf(path("00S20090307140509_A.dat")), "earlier words||196,208,255,40,60");
    EXPECT_EQ(zbtest::entriesBesideFiller(folderPath()), before);
}

// A link in the companion's place is replaced by the companion; its target is never written.
TEST_F(Record, ALinkInPlaceOfTheCompanionIsReplacedNotWrittenThrough)
{
    putSample("00S20090307140509_A.caf", Sample::Caf);
    const QString target = zbtest::home() + "/somebody else's file";
    {
        // The inner block closes the file, and with that writes its bytes out, before the link is
        // made and read.
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    ASSERT_TRUE(QFile::link(target, path("00S20090307140509_A.dat")));
    StickyWindow* w = restore("00S20090307140509_A.caf");
    ASSERT_TRUE(w);
    w->StickyEditField.SetText("new words");
    closeSticky(w);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
    EXPECT_EQ(bytesOf(target), "keep me");
    // QFile follows links, so reading the bytes would not tell a link from a file; the entry
    // itself has to be looked at.
    EXPECT_TRUE(platform::FolderItem(path("00S20090307140509_A.dat")).IsRegularFile());
    EXPECT_TRUE(bytesOf(path("00S20090307140509_A.dat")).contains("new words||"));
}

}  // namespace
