// The message manager over real message files: opening and closing around the recorder,
// the channel and message lists, editing in place, the totals line and the search.

#include "ManagerFixture.h"

#include "core/GlobalModule.h"
#include "platform/Date.h"
#include "platform/EditField.h"
#include "platform/Fonts.h"
#include "platform/MovieFile.h"
#include "platform/Picture.h"
#include "recorder/window/ZBWindow.h"
#include "preferences/PreferencesCallOuts.h"
#include "recording/RecordingModule.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPixmapCache>
#include <QSet>
#include <QScrollBar>
#include <QTest>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include <malloc.h>

// Qt's table of internal hooks, declared by hand because it belongs to no public header.
// LiveObjects below puts its own functions into two of the slots.
extern quintptr Q_CORE_EXPORT qtHookData[];
// Weak, so the program links without a sanitizer too; the address is then null, which heapInUse
// tests before calling.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace RM = RecordingModule;
using mgrfix::Manager;

namespace {

// A reader of the file's atoms that owes nothing to the program: the text of moov/udta/©ed1.
QString descriptionInFile(const QString& file)
{
    // Each atom starts with a big-endian 4-byte size, which counts the 8-byte header, and a 4-byte
    // kind. The text atom then has a 2-byte length, 2 bytes that are skipped, and the text from
    // offset 12: 26 bytes of text make an atom of 38. A size under 8 ends the walk, since pos
    // would otherwise stand still or land inside the header. The raw literal leaves the \xa9
    // escape for Python to read.
    const QString script = QStringLiteral(R"(
import struct, sys
data = open(sys.argv[1], 'rb').read()
def walk(start, end, path):
    pos = start
    while pos + 8 <= end:
        size, kind = struct.unpack('>I4s', data[pos:pos+8])
        if size < 8: return
        if path == [b'moov', b'udta'] and kind == b'\xa9ed1':
            n = struct.unpack('>H', data[pos+8:pos+10])[0]
            sys.stdout.write(data[pos+12:pos+12+n].decode('utf-8'))
        if kind in (b'moov', b'udta'):
            walk(pos + 8, pos + size, path + [kind])
        pos += size
walk(0, len(data), [])
)");
    QString out;
    // A marker that no expected description equals, so a reader that failed is not mistaken for a
    // file without a description.
    if (zbtest::run(QStringLiteral("python3"), {QStringLiteral("-c"), script, file}, &out) != 0) return QStringLiteral("<failed>");
    return out;
}

TEST_F(Manager, OpensInPlaceOfTheRecorderWithItsChannelAndGivesItBack)
{
    message(3, 1, "Keys");
    message(3, 2);
    message(4, 1, "Shopping");
    load();
    // Channel 3 and message 2 are the recorder's place. The manager has to let go of the active
    // file while it is open and bring back exactly this place when it closes, whatever was browsed
    // in between.
    GlobalModule::Channel = 3;
    RM::RecordingNumber = 2;
    GlobalModule::MgrWindowLeft = 140;
    GlobalModule::MgrWindowTop = 90;
    RM::ActivateRecording();
    // Checked before opening, because the nil check after opening would prove nothing if no file
    // had been active to begin with.
    ASSERT_FALSE(RM::ActiveRecordingFile.IsNil()) << boxes.join("\n").toStdString() << RM::MessagesInChannel[3] << files().join(",").toStdString();

    MgrWindow& m = open();
    EXPECT_TRUE(GlobalModule::ZBMgrWindowOpen);
    EXPECT_EQ(m.windowTitle(), "Zembrolt Message Manager");
    EXPECT_EQ(m.size(), QSize(830, 410));
    EXPECT_EQ(m.pos(), QPoint(140, 90));
    EXPECT_TRUE(RM::ActiveRecordingFile.IsNil());
    EXPECT_EQ(m.ChannelList.ListCount(), 12);
    EXPECT_EQ(m.ChannelList.Cell(3, 1), "Channel 4");
    EXPECT_EQ(m.ChannelList.Cell(11, 1), "Voice Reminders");
    // List rows count from 0 and channels from 1, so channel 3 is row 2, and the last row, 11, is
    // channel 12, the reminders.
    EXPECT_EQ(m.ChannelList.ListIndex(), 2);
    EXPECT_EQ(m.MMchannel, 3);
    ASSERT_EQ(m.MessageList.ListCount(), 2);
    EXPECT_EQ(m.MessageList.Cell(0, 0), "1");
    EXPECT_EQ(m.MessageList.Cell(0, 1), "Keys");
    EXPECT_EQ(m.MessageList.Cell(1, 1), "Message 2");
    EXPECT_EQ(m.MessageList.Cell(1, 3), "00:00:01");   // half a second, rounded
    EXPECT_TRUE(m.MessageList.Cell(1, 4).endsWith(" KB"));
    EXPECT_FALSE(m.MessageList.Cell(1, 2).isEmpty());
    // The size after the comma depends on the encoded file, so the comparison stops after the 14
    // characters of the count and its separator.
    EXPECT_EQ(m.TotalsText.Text().left(14), "2 recordings, ");

    // Browsing another channel leaves the recorder's current message as it was.
    m.ChannelList.SetListIndex(3);
    EXPECT_EQ(m.MMchannel, 4);
    EXPECT_EQ(m.MessageList.Cell(0, 1), "Shopping");
    EXPECT_EQ(m.TotalsText.Text().left(13), "1 recording, ");
    // Moved away from the position it opened at, so that the 200 and 150 found below can come only
    // from where the window stood at the end.
    m.move(200, 150);
    m.close();
    EXPECT_FALSE(GlobalModule::ZBMgrWindowOpen);
    EXPECT_EQ(GlobalModule::MgrWindowLeft, 200);
    EXPECT_EQ(GlobalModule::MgrWindowTop, 150);
    EXPECT_EQ(GlobalModule::Channel, 3);
    EXPECT_EQ(RM::RecordingNumber, 2);
    // RecordingsArray is indexed by channel, message number and field, where field 1 is the file
    // name, 2 the title and 3 the description.
    EXPECT_EQ(RM::ActiveRecordingFile.Name(), RM::RecordingsArray(3, 2, 1));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
}

TEST_F(Manager, ClosingWithAnEmptyChannelNeitherReportsNorReloads)
{
    message(2, 1);
    load();
    // The recorder stands on a channel without messages, so closing has no file to make active
    // again and must not raise an alert about it.
    GlobalModule::Channel = 5;
    RM::RecordingNumber = 0;
    open().close();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
    EXPECT_EQ(RM::MessagesInChannel[2], 1);
}

TEST_F(Manager, TotalsAndDisplayFollowTheChoice)
{
    message(1, 1, "One");
    load();
    GlobalModule::Channel = 2;
    MgrWindow& m = open();
    EXPECT_EQ(m.TotalsText.Text(), "0 recordings, 0 KB");
    // The shadow is a second text behind the first and has to carry the same words at every
    // change.
    EXPECT_EQ(m.TotalsTextShadow.Text(), m.TotalsText.Text());
    EXPECT_TRUE(m.LogoText.Visible());
    m.ChannelList.SetListIndex(11);
    // Row 11 switches the message list to reminders: two headings change and both totals texts
    // disappear. Going back to row 0 below must undo all of it.
    EXPECT_EQ(m.MMchannel, 12);
    EXPECT_FALSE(m.TotalsText.Visible());
    EXPECT_FALSE(m.TotalsTextShadow.Visible());
    EXPECT_EQ(m.MessageList.Heading(1), "Reminder Title");
    EXPECT_EQ(m.MessageList.Heading(4), "Repeat");
    m.ChannelList.SetListIndex(0);
    EXPECT_TRUE(m.TotalsText.Visible());
    EXPECT_EQ(m.MessageList.Heading(1), "Recording Title");
    EXPECT_TRUE(m.TotalsText.Text().startsWith("1 recording, "));
    m.MessageList.SetListIndex(0);
    m.UpdateCounters();
    EXPECT_FALSE(m.LogoText.Visible());
    EXPECT_TRUE(m.DisplayText.Visible());
    EXPECT_EQ(m.DisplayText.Text(), "One");
}

// The date column holds the first of the system's forms, longest first, that fits the
// column as the list draws it (6 pixels in, 2 from each edge), and at least the hour and
// minute.
void expectDateShown(MgrWindow& m, int row, const platform::Date& d)
{
    const QString cell = m.MessageList.Cell(row, 2);
    const QStringList forms = {d.ShortDate() + " " + d.ShortTime(), d.CompactDate() + " " + d.ShortTime(),
                               d.CompactDate() + " " + d.CompactTime(), d.CompactDate(true) + " " + d.CompactTime()};
    // The indent of 6 and the 2 pixels at either edge make up the 10 taken off the column's width.
    const int room = m.MessageList.ColumnWidth(2) - 10;
    // If no form fits, the shortest one is expected, and the width check below then fails and
    // reports the text.
    QString expected = forms.last();
    for (const QString& f : forms)
        if (platform::Fonts::TextWidth(f, m.MessageList.font()) <= room) {
            expected = f;
            break;
        }
    EXPECT_EQ(cell, expected);
    EXPECT_LE(platform::Fonts::TextWidth(cell, m.MessageList.font()), room) << cell.toStdString();
    // The minute is padded to two digits, so 5 is looked for as 05. This catches a date cut short
    // before its time.
    EXPECT_TRUE(cell.contains(QString("%1").arg(d.Minute(), 2, 10, QChar('0')))) << cell.toStdString();
}

TEST_F(Manager, RemindersViewListsOnlyEntriesWhoseFileIsAMovie)
{
    put("00R20260101120000_Call.mov", mgrfix::ima4());
    // This file exists but holds no movie, so its entry has to be left out because of its content
    // and not because the file is missing.
    put("00R20260101120001_Broken.mov", "not a movie");
    const qint64 due = 3850000000;
    load();
    // The second argument is the repeat code; 2 appears as Weekly in the last column.
    RM::RemindersArray << RM::ReminderEntry(QString::number(due), "2", "00R20260101120000_Call.mov", "Call Anna")
                       << RM::ReminderEntry(QString::number(due), "1", "00R20260101120001_Broken.mov", "Broken");
    MgrWindow& m = open();
    m.ChannelList.SetListIndex(11);
    ASSERT_EQ(m.MessageList.ListCount(), 1);
    EXPECT_EQ(m.MessageList.Cell(0, 0), "");
    // The number cell is blank for a reminder, and the file name in its tag is what ties the row
    // to its entry.
    EXPECT_EQ(m.MessageList.CellTag(0, 0), "00R20260101120000_Call.mov");
    EXPECT_EQ(m.MessageList.Cell(0, 1), "Call Anna");
    EXPECT_EQ(m.MessageList.Cell(0, 3), "00:00:01");
    EXPECT_EQ(m.MessageList.Cell(0, 4), "Weekly");
    expectDateShown(m, 0, platform::Date::FromTotalSeconds(due));
}

TEST_F(Manager, AMissingFileStopsTheListWithItsReport)
{
    message(1, 1);
    message(1, 2);
    load();
    // Removed after loading, so the recordings array still names two messages. Filling the list
    // stops at the second with one alert, and the row already added stays.
    QFile::remove(path(RM::RecordingsArray(1, 2, 1)));
    GlobalModule::Channel = 1;
    MgrWindow& m = open();
    EXPECT_EQ(m.MessageList.ListCount(), 1);
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n").toStdString();
    EXPECT_TRUE(boxes[0].contains("Invalid message filename.")) << boxes[0].toStdString();
}

TEST_F(Manager, KeysAndHeadingsLeaveTheRowsAsTheyAre)
{
    message(1, 1, "Zed");
    message(1, 2, "Alpha");
    load();
    GlobalModule::Channel = 1;
    MgrWindow& m = open();
    m.MessageList.SetListIndex(0);
    m.MessageList.setFocus();
    // The Down key would move the selection in an ordinary list view; both lists here must keep it
    // where it is.
    QTest::keyClick(&m.MessageList, Qt::Key_Down);
    EXPECT_EQ(m.MessageList.ListIndex(), 0);
    m.ChannelList.setFocus();
    QTest::keyClick(&m.ChannelList, Qt::Key_Down);
    EXPECT_EQ(m.ChannelList.ListIndex(), 0);
    // A press on the title heading, 10 pixels into column 1. Sorting by title would put Alpha
    // above Zed, so finding Zed still in the first row shows that nothing was sorted.
    QTest::mouseClick(m.MessageList.horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(m.MessageList.columnViewportPosition(1) + 10, 5));
    EXPECT_EQ(m.MessageList.Cell(0, 1), "Zed");
    EXPECT_FALSE(m.MessageList.ColumnResizable(0));
    EXPECT_TRUE(m.MessageList.ColumnResizable(6));
}

// ---- Editing in place

class Editing : public Manager {
protected:
    MgrWindow& m() { return w(); }
    // A press on a cell of a row, as the list gets it, then the wait.
    void pressCell(int row, int column)
    {
        // The click goes to the middle of the cell through the viewport, as a real one would.
        // Waiting 60 ms beyond EditWaitMs lets the delayed edit begin, so a null editor afterwards
        // means that none was started and not that it is still to come.
        const QRect r = m().MessageList.visualRect(m().MessageList.model()->index(row, column));
        QTest::mouseClick(m().MessageList.viewport(), Qt::LeftButton, {}, r.center());
        settle(MgrWindow::EditWaitMs + 60);
    }
    // Null while no cell is being edited.
    platform::EditField* editor() { return m().MessageList.ActiveEditor(); }
};

TEST_F(Editing, ASecondClickOnASelectedTitleRenamesTheFileAndItsSideFile)
{
    // The name ends right after the underscore, so the message has no title and its row shows a
    // placeholder. The .dat file shares the stem and has to follow the rename.
    put("00120260101120000_.wav", mgrfix::sound({"-c:a", "pcm_s16le", "-f", "wav"}));
    put("00120260101120000_.dat", "old words");
    load();
    GlobalModule::Channel = 1;
    open();
    pressCell(0, 1);
    EXPECT_EQ(editor(), nullptr) << "a first click only selects";
    pressCell(0, 1);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->Text(), "") << "the placeholder title goes";
    // The colon and the full stop are refused, each with the Low sound, which is why at least two
    // are counted below.
    QTest::keyClicks(editor()->Editor(), "Garden:Shed.");
    EXPECT_EQ(editor()->Text(), "GardenShed");
    EXPECT_GE(sounds("Low"), 2);
    // GardenShed has ten characters, so X and Y fill the limit of twelve, and Z and W are dropped.
    QTest::keyClicks(editor()->Editor(), "XYZW");
    EXPECT_EQ(editor()->Text(), "GardenShedXY") << "twelve characters at most";
    QTest::keyClick(editor()->Editor(), Qt::Key_Return);
    settle();
    EXPECT_EQ(editor(), nullptr);
    // The listing is compared whole, so a leftover under the old name would fail as well as a side
    // file that was not renamed.
    EXPECT_EQ(files(), QStringList({"00120260101120000_GardenShedXY.dat", "00120260101120000_GardenShedXY.wav"}));
    EXPECT_EQ(RM::RecordingsArray(1, 1, 2), "GardenShedXY");
}

// One way of ending a title edit. The cell and the stored title are separate fields because they
// can differ: an untitled message shows Message 1 while its stored title stays empty.
struct TitleEnd {
    std::string name;
    QString stored;
    QString typed;
    QString cell;     // shown afterwards
    QString title;    // stored afterwards
};

class TitleEnds : public Editing, public ::testing::WithParamInterface<TitleEnd> {};

TEST_P(TitleEnds, SaveOnlyARealChange)
{
    const TitleEnd& c = GetParam();
    const QString name = message(2, 1, c.stored);
    load();
    GlobalModule::Channel = 2;
    open();
    // With the row already selected, a single press is enough to open the editor.
    m().MessageList.SetListIndex(0);
    pressCell(0, 1);
    ASSERT_NE(editor(), nullptr);
    editor()->SetText(c.typed);
    QTest::keyClick(editor()->Editor(), Qt::Key_Return);
    settle();
    EXPECT_EQ(m().MessageList.Cell(0, 1), c.cell);
    EXPECT_EQ(RM::RecordingsArray(2, 1, 2), c.title);
    // When the stored title is to stay as it was, the file must also keep its exact name, which
    // shows that no rename took place.
    if (c.title == c.stored) {
        EXPECT_EQ(files(), QStringList{name});
    }
}

// An empty text brings back what was there before, be it title or placeholder. KEYS typed over
// Keys stays in the cell, but the stored title and the file name keep the old letters. Only Wallet
// leads to a rename.
INSTANTIATE_TEST_SUITE_P(Cases, TitleEnds,
                         ::testing::Values(TitleEnd{"EmptyRestoresTheTitle", "Keys", "", "Keys", "Keys"},
                                           TitleEnd{"EmptyRestoresThePlaceholder", "", "", "Message 1", ""},
                                           TitleEnd{"LetterCaseOnlyIsNoChange", "Keys", "KEYS", "KEYS", "Keys"},
                                           TitleEnd{"NewTitleIsSaved", "Keys", "Wallet", "Wallet", "Wallet"}),
                         mgrfix::caseName<TitleEnd>);

TEST_F(Editing, ALongerTitleAlreadyThereIsNeverCut)
{
    // Twenty characters, well over the twelve that typing allows. The limit holds for keys typed
    // and must not shorten a title that was already longer, neither on opening the editor nor on
    // Return.
    message(1, 1, "AVeryLongTitleIndeed");
    load();
    GlobalModule::Channel = 1;
    open();
    m().MessageList.SetListIndex(0);
    pressCell(0, 1);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->Text(), "AVeryLongTitleIndeed");
    QTest::keyClick(editor()->Editor(), Qt::Key_Return);
    settle();
    EXPECT_EQ(RM::RecordingsArray(1, 1, 2), "AVeryLongTitleIndeed");
    EXPECT_EQ(files().size(), 1);
}

TEST_F(Editing, ADescriptionTypedThereIsInTheFile)
{
    const QString name = message(1, 1, "Keys");
    load();
    GlobalModule::Channel = 1;
    open();
    m().MessageList.SetListIndex(0);
    // Column 5 holds the description, which is edited in the same way as the title in column 1.
    pressCell(0, 5);
    ASSERT_NE(editor(), nullptr);
    QTest::keyClicks(editor()->Editor(), "Under the mat, not the pot");
    QTest::keyClick(editor()->Editor(), Qt::Key_Return);
    settle();
    // Read back by the separate Python reader, so a mistake that the program's own writing and
    // reading share cannot hide. The check after it covers the copy in memory.
    EXPECT_EQ(descriptionInFile(path(name)), "Under the mat, not the pot");
    EXPECT_EQ(RM::RecordingsArray(1, 1, 3), "Under the mat, not the pot");
}

TEST_F(Editing, APressHeldOnASelectedRowStartsNoEdit)
{
    message(1, 1, "Keys");
    load();
    GlobalModule::Channel = 1;
    open();
    m().MessageList.SetListIndex(0);
    // The mouse hook from SetUp now answers that the button is still down when the wait ends,
    // which marks the press as a possible drag and not as a click to edit.
    buttonHeld = true;
    pressCell(0, 1);
    EXPECT_EQ(editor(), nullptr);
}

TEST_F(Editing, NoEditInTheImportChannelNorInTheReminders)
{
    put("01120260101120000_Phone.m4a", mgrfix::sound({"-c:a", "aac", "-f", "ipod"}));
    load();
    GlobalModule::Channel = 11;
    open();
    ASSERT_EQ(m().MessageList.ListCount(), 1);
    // The row is selected first, so in an ordinary channel the next press would open the editor.
    // Here the channel itself has to prevent it.
    m().MessageList.SetListIndex(0);
    pressCell(0, 1);
    EXPECT_EQ(editor(), nullptr);
}

TEST_F(Editing, ChannelNamesTakeTenCharactersAndNoTab)
{
    load();
    GlobalModule::Channel = 4;
    open();
    // The handler is called directly, so the case does not depend on the system's double-click
    // timing.
    m().ChannelList_DoubleClick();
    platform::EditField* ed = m().ChannelList.ActiveEditor();
    ASSERT_NE(ed, nullptr);
    ed->SetText(QString());
    // The tab is refused and does not count towards the limit: Kitchen gives seven characters, Not
    // makes ten, and the rest is dropped.
    QTest::keyClicks(ed->Editor(), "Kitchen\tNotes!");
    EXPECT_EQ(ed->Text(), "KitchenNot");
    QTest::keyClick(ed->Editor(), Qt::Key_Return);
    settle();
    EXPECT_EQ(GlobalModule::ChannelName[4], "KitchenNot");
    // Saved at once: a crash keeps it.
    QFile prefs(qEnvironmentVariable("XDG_CONFIG_HOME") + "/ZB Prefs");
    ASSERT_TRUE(prefs.open(QIODevice::ReadOnly));
    // The preferences are fields separated by tabs, and field 12, counted from 0, is the name of
    // channel 4. A tab inside a name would split it in two and shift every field after it.
    EXPECT_EQ(prefs.readAll().split('\t').value(12), "KitchenNot");
    m().ChannelList.SetListIndex(11);
    // The Voice Reminders row has a fixed name, so the same call opens no editor there.
    m().ChannelList_DoubleClick();
    EXPECT_EQ(m().ChannelList.ActiveEditor(), nullptr);
}

// ---- Search

class Search : public Manager {
protected:
    // Sets the text and calls the timer's handler at once, without waiting for the timer. Each
    // call is one search step, and repeating the same text moves on to the next match.
    void run(const QString& text)
    {
        w().SearchEditField.SetText(text);
        w().SearchTimer_Action();
    }
    QList<int> selected() { return w().MessageList.SelectedRows(); }
};

TEST_F(Search, ShownChannelFindsTitlesAndDescriptionsAndStartsOverAfterTheLast)
{
    message(1, 1, "Cab");
    message(1, 2, "Bus");
    message(1, 3, "Train");
    load();
    // Cab matches ab by its title and Train only by this description in capitals, so the search
    // must read both fields and ignore case. Bus matches in neither, which makes the rows found 0,
    // then 2, then 0 again.
    RM::SaveMessageDesc(1, 3, "ABOUT the ticket");
    GlobalModule::Channel = 1;
    open();
    run("ab");
    EXPECT_EQ(selected(), QList<int>{0});
    run("ab");
    EXPECT_EQ(selected(), QList<int>{2});
    run("ab");
    EXPECT_EQ(selected(), QList<int>{0}) << "after the last row the search starts at the top";
    // The count is taken just before the failing search, so only the sound of that one step is
    // measured.
    const int beeps = sounds("Alert");
    run("zz");
    EXPECT_TRUE(selected().isEmpty());
    EXPECT_EQ(sounds("Alert"), beeps + 1);
}

TEST_F(Search, AllChannelsStepsThroughTitledMatchesAndStartsOverSilently)
{
    message(1, 1, "Nothing");
    message(1, 2, "Plan A");
    // Without a title, this message cannot match and must not stop the search from going on to
    // plan B, which is message 5 and row 4.
    message(1, 3);
    message(1, 4, "Other");
    message(1, 5, "plan B");
    message(3, 1, "Planet");
    load();
    GlobalModule::Channel = 1;
    MgrWindow& m = open();
    // Scope 1 searches all channels, where the default of the test before stays within the one
    // shown.
    m.ChooseSearchScope(1);
    EXPECT_EQ(m.SearchPopupMenu.List(0), "$") << "the face comes back after a choice";
    EXPECT_EQ(m.SearchTimer.Mode(), platform::Timer::ModeOff) << "an empty field arms nothing";
    run("plan");
    EXPECT_EQ(selected(), QList<int>{1});
    run("plan");
    EXPECT_EQ(selected(), QList<int>({1, 4})) << "hits in one channel add up";
    run("plan");
    // The match in channel 3 switches the message list to that channel, while the channel list
    // goes on showing row 0 as selected.
    EXPECT_EQ(m.MMchannel, 3);
    EXPECT_EQ(m.ChannelList.ListIndex(), 0) << "the channel list keeps its selection";
    EXPECT_EQ(selected(), QList<int>{0});
    const int beeps = sounds("Alert");
    // No match is left after Planet, so this step only puts the pointers back to channel 1 and
    // message 0, without the alert sound. The next step then finds Plan A again.
    run("plan");
    EXPECT_EQ(m.channelPointer, 1);
    EXPECT_EQ(m.messagePointer, 0);
    EXPECT_EQ(sounds("Alert"), beeps);
    run("plan");
    EXPECT_EQ(m.MMchannel, 1);
    EXPECT_EQ(selected(), QList<int>{1});
}

TEST_F(Search, KeysArmTheTimerOnlyWhenTheFieldHoldsText)
{
    message(1, 1, "Cab");
    load();
    GlobalModule::Channel = 1;
    MgrWindow& m = open();
    m.SearchEditField.SetFocus();
    QTest::keyClick(m.SearchEditField.Editor(), 'c');
    // One character leaves the timer off; the second one arms it for a single shot.
    EXPECT_EQ(m.SearchTimer.Mode(), platform::Timer::ModeOff);
    QTest::keyClick(m.SearchEditField.Editor(), 'a');
    EXPECT_EQ(m.SearchTimer.Mode(), platform::Timer::ModeSingle);
    EXPECT_EQ(m.SearchEditField.Text(), "ca");
    m.SearchEditField.SetText(QString());
    // Covers a field that was emptied after the timer had been armed: the handler still runs and
    // has to select nothing.
    m.SearchTimer_Action();
    EXPECT_TRUE(selected().isEmpty()) << "an empty text finds nothing";
}

TEST_F(Manager, HelpTagsFollowTheSetting)
{
    load();
    MgrWindow& m = open();
    EXPECT_EQ(m.SendButton.HelpTag(), "Send to Mail, iTunes or QuickTime");
    // Changing the setting alone is not enough; SetToolTips reads it and rewrites the tags.
    GlobalModule::ToolTips = 0;
    m.SetToolTips();
    EXPECT_EQ(m.InfoButton.HelpTag(), "");
    EXPECT_EQ(m.Clearbutton.HelpTag(), "");
}

TEST_F(Manager, ResizingKeepsTheLocks)
{
    load();
    MgrWindow& m = open();
    // The window opens at 830 x 410, so this makes it 62 wider and 90 taller. The message list
    // takes up both, the channel list grows in height alone, the delete button moves by both, and
    // the canvas at the top left stays.
    m.resize(892, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(m.MessageList.geometry(), QRect(202, 83, 624 + 62, 288 + 90));
    EXPECT_EQ(m.ChannelList.geometry(), QRect(4, 103, 193, 268 + 90));
    EXPECT_EQ(m.DeleteButton.geometry().topLeft(), QPoint(776 + 62, 380 + 90));
    EXPECT_EQ(m.DWCanvas.geometry().topLeft(), QPoint(234, 22));
    EXPECT_EQ(m.MessageList.ListCount(), 0) << "resizing adds no rows";
}

}  // namespace

namespace {

TEST_F(Manager, TheRecorderHidesWhileTheManagerIsOpenAndComesBackAfter)
{
    message(1, 1, "Keys");
    load();
    GlobalModule::Channel = 1;
    RM::RecordingNumber = 1;
    ZBWindow& z = platform::Implicit<ZBWindow>();
    // Set before the recorder is shown, so that it opens with this interface.
    GlobalModule::PreferredInterFace = "ZA2";
    z.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&z));
    ASSERT_TRUE(GlobalModule::ZBWindowOpen);
    open();
    EXPECT_FALSE(z.isVisible());
    // The recorder's player must let go of its movie along with the window, since the manager may
    // rename or delete the same file.
    EXPECT_EQ(z.ZBQTPlayer.Movie(), nullptr);
    w().close();
    EXPECT_TRUE(z.isVisible());
    EXPECT_EQ(RM::ActiveRecordingFile.Name(), RM::RecordingsArray(1, 1, 1));
    z.close();
}

}  // namespace

namespace {

TEST_F(Manager, TheDateColumnShowsARecordingsDateAndTimeThatFit)
{
    const QString name = message(1, 1, "Keys");
    load();
    GlobalModule::Channel = 1;
    MgrWindow& m = open();
    ASSERT_EQ(m.MessageList.ListCount(), 1);
    const platform::FolderItem file = RM::RecordingsFolder.Child(name);
    // Where the file system gives no creation date, the expected one comes from the message's
    // name: 20260101120000 is 1 January 2026 at 12:00.
    const QDateTime born = file.CreationDate().isValid() ? file.CreationDate() : QDateTime(QDate(2026, 1, 1), QTime(12, 0));
    expectDateShown(m, 0, platform::Date::FromDateTime(born));
}

// A selected row's white text is shortened inside its cell, as the other rows' text is:
// nothing of it in the cell's last two pixels, where a cut letter would show.
TEST_F(Manager, ASelectedRowsLongTitleEndsInsideItsCell)
{
    message(1, 1, "A very long title for the column");
    load();
    GlobalModule::Channel = 1;
    MgrWindow& m = open();
    m.MessageList.SetListIndex(0);
    for (int column : {1, 2}) {
        const int w = m.MessageList.ColumnWidth(column);
        // The image is exactly as large as the cell and fully transparent, so any pixel with some
        // alpha afterwards was put there by the painting.
        QImage blank(w, m.MessageList.RowHeight(), QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        platform::Picture cell = platform::Picture::FromImage(blank);
        {
            // The graphics object ends with this block, so drawing is over before the picture is
            // read.
            platform::Graphics g = cell.NewGraphics();
            g.TextFont = m.MessageList.font().family();
            g.TextSize = m.MessageList.font().pixelSize();
            // A true result means that the list painted the text itself, so the pixels counted
            // below are its own work.
            ASSERT_TRUE(m.MessageList_CellTextPaint(g, 0, column, 8, 14));
        }
        const QImage drawn = cell.Image();
        int inked = 0, atEdge = 0;
        // Columns w - 2 and w - 1 count as the edge and everything before them as ink. Some ink is
        // required as well, since a cell left blank would also have a clean edge.
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < drawn.height(); ++y)
                if (drawn.pixelColor(x, y).alpha() > 0) (x >= w - 2 ? atEdge : inked)++;
        EXPECT_GT(inked, 0) << "column " << column;
        EXPECT_EQ(atEdge, 0) << "column " << column;
    }
}

// The columns fit the list at the window's first size: no horizontal scroll bar. Columns
// made wider than the list give one that scrolls them.
TEST_F(Manager, TheHorizontalScrollBarShowsOnlyForWiderColumnsAndScrollsThem)
{
    message(1, 1);
    load();
    GlobalModule::Channel = 1;
    MgrWindow& m = open();
    settle();
    QScrollBar* bar = m.MessageList.horizontalScrollBar();
    EXPECT_FALSE(bar->isVisible());
    // Widening the description column to 500 pixels makes the columns together wider than the
    // list.
    m.MessageList.horizontalHeader()->resizeSection(5, 500);
    settle();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->value(), 0);
    const int widths = m.MessageList.horizontalHeader()->length();
    // The bar counts in pixels, and its range is just the part of the columns that does not fit,
    // so its end shows the last column's right edge.
    EXPECT_EQ(bar->maximum(), widths - m.MessageList.viewport()->width());
    // A click near the bar's right end moves the rows left.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 30, bar->height() / 2));
    settle();
    EXPECT_GT(bar->value(), 0);
    // The headings have to shift by the same amount as the rows, or they would stand over the
    // wrong columns.
    EXPECT_EQ(m.MessageList.horizontalHeader()->offset(), bar->value());
}

// The preferences window's entry reaches the open manager itself.
TEST_F(Manager, ThePreferencesWindowsHelpTagEntryReachesTheManager)
{
    load();
    MgrWindow& m = open();
    PreferencesCallOuts::Restore();
    GlobalModule::ToolTips = 0;
    PreferencesCallOuts::Calls().ManagerSetToolTips();
    EXPECT_EQ(m.SendButton.HelpTag(), "");
    GlobalModule::ToolTips = 1;
    // Switched on again as well, so the test tells following the setting apart from merely
    // clearing the tags.
    PreferencesCallOuts::Calls().ManagerSetToolTips();
    EXPECT_EQ(m.SendButton.HelpTag(), "Send to Mail, iTunes or QuickTime");
}

}  // namespace

// ---- What an opening leaves behind

namespace {

// Every QObject made on the test's own thread and not yet destroyed, seen through Qt's object
// hooks. Threads are left out: a thread pool's workers come and go on a clock of their own.
class LiveObjects {
public:
    // The hooks found in the table are kept so that they can be called on and put back. sSelf is
    // set before the new hooks go in, so that the first object made afterwards is already
    // recorded. There must be one instance at a time, since they would share sSelf.
    LiveObjects() : mMain(std::this_thread::get_id())
    {
        sSelf = this;
        mPrevAdd = reinterpret_cast<Hook>(qtHookData[kAddQObject]);
        mPrevRemove = reinterpret_cast<Hook>(qtHookData[kRemoveQObject]);
        qtHookData[kAddQObject] = reinterpret_cast<quintptr>(&added);
        qtHookData[kRemoveQObject] = reinterpret_cast<quintptr>(&removed);
    }
    ~LiveObjects()
    {
        // The old hooks return first and sSelf is cleared last, so no call finds the new hooks in
        // place without an owner.
        qtHookData[kAddQObject] = reinterpret_cast<quintptr>(mPrevAdd);
        qtHookData[kRemoveQObject] = reinterpret_cast<quintptr>(mPrevRemove);
        sSelf = nullptr;
    }
    // Slot 1 holds the length of the table, which must reach beyond the last slot used here.
    static bool available() { return qtHookData[kHookDataSize] > kRemoveQObject; }

    // Class name to count.
    std::map<std::string, int> census() const
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        std::map<std::string, int> m;
        // Objects that were moved to another thread after being made are left out too. The class
        // name is asked for here, where the objects are fully built.
        for (QObject* o : mObjects)
            if (!o->inherits("QThread") && o->thread() == qApp->thread()) ++m[o->metaObject()->className()];
        return m;
    }

private:
    using Hook = void (*)(QObject*);
    // Positions in Qt's table: its length, the hook for an object made and the hook for one
    // destroyed.
    static constexpr int kHookDataSize = 1, kAddQObject = 3, kRemoveQObject = 4;
    static void added(QObject* o)
    {
        if (LiveObjects* s = sSelf.load()) {
            if (std::this_thread::get_id() == s->mMain) {
                const std::lock_guard<std::mutex> lock(s->mMutex);
                // Only the pointer is kept, because Qt calls this from within the QObject
                // constructor, when the derived class does not exist yet and its name cannot be
                // read.
                s->mObjects.insert(o);
            }
            if (s->mPrevAdd) s->mPrevAdd(o);
        }
    }
    static void removed(QObject* o)
    {
        if (LiveObjects* s = sSelf.load()) {
            {
                const std::lock_guard<std::mutex> lock(s->mMutex);
                // Taken out whatever thread destroys it, or census would later follow a dangling
                // pointer. Removing an object that was never recorded does nothing.
                s->mObjects.remove(o);
            }
            // Called after the lock is released, so an earlier hook that makes or destroys objects
            // itself cannot block on it.
            if (s->mPrevRemove) s->mPrevRemove(o);
        }
    }
    // The hooks are plain functions without an argument for their owner, so they find it here. It
    // is atomic because objects on other threads call them as well.
    static inline std::atomic<LiveObjects*> sSelf = nullptr;
    const std::thread::id mMain;
    mutable std::mutex mMutex;
    QSet<QObject*> mObjects;
    Hook mPrevAdd = nullptr, mPrevRemove = nullptr;
};

int total(const std::map<std::string, int>& census)
{
    int n = 0;
    for (const auto& [name, count] : census) n += count;
    return n;
}

std::string differences(const std::map<std::string, int>& before, const std::map<std::string, int>& after)
{
    std::string out;
    std::set<std::string> names;
    for (const auto& [name, count] : before) names.insert(name);
    for (const auto& [name, count] : after) names.insert(name);
    for (const std::string& name : names) {
        // The names come from both sides, and a class missing on one counts as 0 there, so a class
        // that appeared or vanished is listed as well, for example as QTimer: 0 -> 2.
        const int a = before.count(name) ? before.at(name) : 0, b = after.count(name) ? after.at(name) : 0;
        if (a != b) out += name + ": " + std::to_string(a) + " -> " + std::to_string(b) + "\n";
    }
    return out;
}

// The heap in use; under the sanitizers, which keep a heap of their own, theirs.
qint64 heapInUse()
{
    if (__sanitizer_get_current_allocated_bytes) return qint64(__sanitizer_get_current_allocated_bytes());
    return qint64(mallinfo2().uordblks);
}

// What the pixmap cache holds, as the heap sees it: what emptying the cache gives back.
qint64 pixmapCacheBytes()
{
    // Measuring empties the cache, so each call reports what has gathered since the one before.
    const qint64 before = heapInUse();
    QPixmapCache::clear();
    // Other allocations can change the heap in the meantime, so a negative difference is taken as
    // zero.
    return std::max<qint64>(0, before - heapInUse());
}

// Fifty openings and closings leave as many objects alive, and the pixmap cache as full, as
// one does: the buttons' faces drawn at each opening stayed in the cache with the icon
// engine's copies of them, about ten kilobytes an opening.
TEST_F(Manager, FiftyOpeningsLeaveNoMoreBehindThanOne)
{
    // Without these hook slots there would be nothing to count with, and the comparison below
    // would mean nothing.
    ASSERT_TRUE(LiveObjects::available());
    message(1, 1, "Keys");
    message(1, 2);
    load();
    GlobalModule::Channel = 1;
    RM::RecordingNumber = 1;
    ZBWindow& z = platform::Implicit<ZBWindow>();
    GlobalModule::PreferredInterFace = "ZA2";
    z.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&z));

    // Created once the recorder is on screen, so the objects it already has are outside the count.
    LiveObjects live;
    const auto openAndClose = [&] {
        MgrWindow& m = open();
        m.ChannelList.SetListIndex(11);   // the reminders too
        m.ChannelList.SetListIndex(0);
        settle(20);
        m.close();
        // Deletions put off until later are carried out now, so the census does not count objects
        // that are already on their way out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle(20);
    };
    // The first opening also makes things that rightly stay for the whole run, so the baseline is
    // taken after it and not before.
    openAndClose();
    const std::map<std::string, int> afterOne = live.census();
    const qint64 cacheAfterOne = pixmapCacheBytes();
    // Counting from 1 gives 49 more, fifty with the first.
    for (int i = 1; i < 50; ++i) openAndClose();
    const std::map<std::string, int> afterFifty = live.census();
    EXPECT_EQ(total(afterFifty), total(afterOne)) << differences(afterOne, afterFifty);
    // The cache's own bookkeeping may differ by a few entries; one opening's faces are ten times that.
    const qint64 cacheAfterFifty = pixmapCacheBytes();
    // Ten kilobytes left by each of the 49 openings would come to about 490 kilobytes, far above
    // the 8 allowed here.
    EXPECT_LE(cacheAfterFifty, cacheAfterOne + 8 * 1024) << cacheAfterOne << " bytes after one";
    EXPECT_TRUE(z.isVisible());
    z.close();
}

}  // namespace
