// Deleting the current message, a channel's messages and all of them into the Trash.

#include "MessagesFixture.h"

#include "manager/ConfirmDeleteWindow.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace recorderfix;
namespace rm = RecordingModule;
using platform::DialogButton;

namespace {

// One deletion: the messages put into channel 1, the settings for it, and the counts expected
// afterwards.
struct DeleteCase {
    const char* name;
    int messages;          // in channel 1
    // Counts from 1. With "next" as the damage it must be less than messages, because the test
    // then reads the name after it.
    int current;
    // In the rows below 1 brings up the confirmation and 2 deletes without asking.
    int confirm;           // ConfirmMessageDeletion
    DialogButton answer;
    const char* damage;    // "next": the following message is not a movie; "vanished": the file is gone
    // A wantNumber of 0 means that no message is current any more.
    int wantCount, wantNumber;
    int wantTrashed;
    int wantConfirmations;
};
// GoogleTest finds this by its name and prints the row's name in reports, where it would otherwise
// dump the bytes of the struct.
void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }


class DeleteOne : public Messages, public ::testing::WithParamInterface<DeleteCase> {};

// Compares the counters, the store, the folder, the Trash and the player separately after one
// deletion, so that a change made in one and forgotten in another shows up.
TEST_P(DeleteOne, TheStoreAndTheFolderAgree)
{
    const DeleteCase& c = GetParam();
    QStringList names;
    // The titles t1, t2 and so on keep each message recognisable after the others have moved up.
    for (int i = 1; i <= c.messages; ++i) names << add(1, QStringLiteral("t%1").arg(i));
    GlobalModule::ConfirmMessageDeletion = c.confirm;
    confirmAnswer = c.answer;
    makeCurrent(1, c.current);
    // names counts from 0 and current from 1: for current 3 the doomed file is names[2], and
    // names[3] is the message after it.
    const QString doomed = names[c.current - 1];
    if (QLatin1String(c.damage) == QLatin1String("next")) put(names[c.current], "not a movie");
    if (QLatin1String(c.damage) == QLatin1String("vanished")) QFile::remove(path(doomed));

    w().DeleteLastMessage();

    EXPECT_EQ(confirmations, c.wantConfirmations);
    EXPECT_EQ(rm::MessagesInChannel[1], c.wantCount);
    EXPECT_EQ(rm::RecordingNumber, c.wantNumber);
    EXPECT_EQ(trashed().size(), c.wantTrashed) << trashed().join(",").toStdString();
    // What the store lists is in the folder, in order, with its title; the places after it are empty.
    QStringList left = names;
    // The answer matters only when it was asked for. The message stays solely when confirm is 1
    // and the answer is not Action.
    if (c.answer == DialogButton::Action || c.confirm != 1) {
        left.removeOne(doomed);
        if (QLatin1String(c.damage) == QLatin1String("next")) left.removeOne(names[c.current]);
    }
    EXPECT_EQ(store(1), left);
    // The title must move together with the file name. After the third of five is deleted, place 3
    // holds names[3] and must have the title t4.
    for (int m = 1; m <= rm::MessagesInChannel[1]; ++m)
        EXPECT_EQ(rm::RecordingsArray(1, m, 2), QStringLiteral("t%1").arg(names.indexOf(left[m - 1]) + 1));
    // The place just behind the last message must be cleared in all six fields, or the old last
    // entry would remain there twice: with four of five left this is place 5.
    for (int f = 0; f <= 5; ++f) EXPECT_TRUE(rm::RecordingsArray(1, c.wantCount + 1, f).isEmpty());
    // Deleting from the middle keeps the number, which then means the message that moved up.
    // Deleting the last steps back by one, from 5 to 4.
    if (c.wantNumber > 0) {
        EXPECT_EQ(currentFile(), left[c.wantNumber - 1]);
        EXPECT_EQ(playerFile(), left[c.wantNumber - 1]);
    } else {
        EXPECT_EQ(currentFile(), QString());   // nothing refers to a file in the Trash
        EXPECT_EQ(playerFile(), QString());
    }
    // Skipped for a vanished file, which leaves the store without reaching the Trash. The
    // .trashinfo entry is what lets a desktop put the file back.
    if (c.wantTrashed > 0) {
        EXPECT_TRUE(trashed().contains(doomed));
        EXPECT_TRUE(QFile::exists(zbtest::home() + "/.local/share/Trash/info/" + doomed + ".trashinfo"));
        EXPECT_FALSE(QFile::exists(path(doomed)));
    }
}

// In the damaged case the first of three is deleted and the second, no longer a movie, goes with
// it. That makes two files in the Trash and one message left, the former third, now number 1.
const DeleteCase kDeletes[] = {
    {"ThreeOfFive", 5, 3, 2, DialogButton::Action, "", 4, 3, 1, 0},
    {"TheLast", 5, 5, 2, DialogButton::Action, "", 4, 4, 1, 0},
    {"TheOnlyOne", 1, 1, 2, DialogButton::Action, "", 0, 0, 1, 0},
    {"ConfirmedWithOK", 3, 2, 1, DialogButton::Action, "", 2, 2, 1, 1},
    {"CancelChangesNothing", 3, 2, 1, DialogButton::Cancel, "", 3, 2, 0, 1},
    {"ADamagedNextMessageGoesToo", 3, 1, 2, DialogButton::Action, "next", 1, 1, 2, 0},
    {"AVanishedFileLeavesTheStore", 3, 2, 2, DialogButton::Action, "vanished", 2, 2, 0, 0},
};
// The row names become part of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Table, DeleteOne, ::testing::ValuesIn(kDeletes),
                         [](const auto& info) { return std::string(info.param.name); });

using Deletion = Messages;

TEST_F(Deletion, TheConfirmationClosesAfterOKAndStaysAfterCancel)
{
    add(1);
    add(1);
    GlobalModule::ConfirmMessageDeletion = 1;
    makeCurrent(1, 1);
    confirmAnswer = DialogButton::Cancel;
    w().DeleteLastMessage();
    EXPECT_TRUE(confirmWindowExists());
    EXPECT_EQ(playerFile(), store(1)[0]);   // not even the player changed
    // The second attempt starts with the confirmation window still there from the cancelled one.
    confirmAnswer = DialogButton::Action;
    w().DeleteLastMessage();
    EXPECT_FALSE(confirmWindowExists());
    EXPECT_EQ(rm::MessagesInChannel[1], 1);
}

TEST_F(Deletion, ThePlayingBusyAndSlideBarCasesAreRefused)
{
    add(1);
    GlobalModule::ConfirmMessageDeletion = 2;
    makeCurrent(1, 1);
    rm::PlayingNow = true;
    w().DeleteLastMessage();
    // Reset before the next attempt, so that the refusal there comes from the slide bar alone.
    // Refusal during play is silent, while the slide bar case sounds Low.
    rm::PlayingNow = false;
    EXPECT_TRUE(sounds().isEmpty());
    w().SlideArea.show();
    w().DeleteLastMessage();
    EXPECT_EQ(sounds(1), QStringList{"Low"});
    EXPECT_EQ(rm::MessagesInChannel[1], 1);
    EXPECT_TRUE(trashed().isEmpty());
}

TEST_F(Deletion, TheIndicatorFlashesThroughTheClickTimer)
{
    add(1);
    add(1);
    GlobalModule::ConfirmMessageDeletion = 2;
    makeCurrent(1, 1);
    w().DeleteLastMessage();
    EXPECT_EQ(w().IndicatorLight.CachedImage.Image(), w().Images(7, 2).Image());
    EXPECT_EQ(GlobalModule::theCanvas, &w().IndicatorLight);
    EXPECT_EQ(GlobalModule::component, 7);
    EXPECT_EQ(w().ClickTimer.Mode(), platform::Timer::ModeSingle);
    EXPECT_EQ(sounds(1), QStringList{"High"});
}

TEST_F(Deletion, WithoutATrashNothingMovesAndMessage146Says)
{
    add(1);
    GlobalModule::ConfirmMessageDeletion = 2;
    makeCurrent(1, 1);
    add(2);
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    // An ordinary file takes the place of the data folder, so no Trash folder can be made beneath
    // it.
    put("notafolder");
    qputenv("XDG_DATA_HOME", QFile::encodeName(path("notafolder")));
    w().DeleteLastMessage();
    GlobalModule::Channel = 2;
    w().DeleteChannelMessages();
    w().DeleteAllMessages();
    // Restored before the first ASSERT, which would leave the test early and pass the broken
    // setting on to later tests. An unset variable is unset again, not left empty.
    if (saved.isEmpty()) qunsetenv("XDG_DATA_HOME");
    else qputenv("XDG_DATA_HOME", saved);
    ASSERT_EQ(boxes.size(), 3) << boxes.join("\n").toStdString();
    for (const QString& b : boxes) EXPECT_TRUE(b.startsWith("Error|Message not deleted. Unable to access the Trash folder.")) << b.toStdString();
    EXPECT_TRUE(boxes[2].endsWith("Nil"));
    EXPECT_EQ(rm::MessagesInChannel[1], 1);
    EXPECT_EQ(rm::MessagesInChannel[2], 1);
    // The two messages and the file "notafolder".
    EXPECT_EQ(files().size(), 3);
}

// A folder that cannot be changed: the moves fail, are reported, and the store keeps them.
TEST_F(Deletion, FailedMovesAreReportedAndTheStoreKeepsTheirMessages)
{
    // Outside the mount namespace the test only starts itself again inside one, by name. The
    // string must follow if the suite or the test is renamed.
    if (!zbtest::inMountChild())
        return zbtest::runInMountNamespace("Deletion.FailedMovesAreReportedAndTheStoreKeepsTheirMessages");
    const QString a = add(1), b = add(1);
    GlobalModule::ConfirmMessageDeletion = 2;
    makeCurrent(1, 1);
    ASSERT_EQ(zbtest::run("mount", {"--bind", "-o", "ro", folder, folder}), 0);
    // Linux does not apply the read-only flag when a bind mount is first made, so a remount has to
    // set it. The messages were added earlier because nothing can be written here afterwards.
    ASSERT_EQ(zbtest::run("mount", {"-o", "remount,bind,ro", folder}), 0);
    w().DeleteLastMessage();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("Error|Message not deleted.")) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].endsWith(a + "\rRead-only file system")) << boxes[0].toStdString();
    EXPECT_EQ(store(1), QStringList({a, b}));
    w().DeleteChannelMessages();
    ASSERT_EQ(boxes.size(), 2) << boxes.join("\n").toStdString() << sounds().join(",").toStdString() << files().join(",").toStdString();
    EXPECT_TRUE(boxes[1].startsWith("Error|Unable to delete message.")) << boxes[1].toStdString();
    // Both files must be named, in either order, since the order in which they are tried is left
    // open.
    EXPECT_TRUE(boxes[1].contains(a) && boxes[1].contains(b));
    // Why, once for both.
    EXPECT_TRUE(boxes[1].endsWith(b + "\rRead-only file system") || boxes[1].endsWith(a + "\rRead-only file system"))
        << boxes[1].toStdString();
    EXPECT_EQ(boxes[1].count("Read-only file system"), 1) << boxes[1].toStdString();
    EXPECT_EQ(store(1), QStringList({a, b}));
    w().DeleteAllMessages();
    ASSERT_EQ(boxes.size(), 3) << boxes.join("\n").toStdString();
    EXPECT_FALSE(boxes[2].startsWith("Deleted"));
    EXPECT_EQ(store(1), QStringList({a, b}));
}

// On a full disk the Trash cannot take the file with an entry that puts it back: the file
// stays whole in its place and in the store, message 146 says why, and High never sounds.
TEST_F(Deletion, OnAFullDiskTheMessageStaysAndMessage146SaysWhy)
{
    if (!zbtest::inMountChild()) return zbtest::runInMountNamespace("Deletion.OnAFullDiskTheMessageStaysAndMessage146SaysWhy");
    // The small disk is mounted over the folder before the message is added, so that the message
    // lies on the disk that is then filled.
    ZB_REQUIRE(zbtest::mountSmallDisk(folder, "size=512k"));
    const QString a = add(1);
    GlobalModule::ConfirmMessageDeletion = 2;
    makeCurrent(1, 1);
    QFile f(path(a));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    ZB_REQUIRE(zbtest::fillDisk(folder));
    w().DeleteLastMessage();
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n").toStdString();
    EXPECT_TRUE(boxes[0].startsWith("Error|Message not deleted.")) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].endsWith(a + "\rThe disk is full")) << boxes[0].toStdString();
    EXPECT_FALSE(sounds().contains("High"));
    EXPECT_EQ(store(1), QStringList{a});
    // Opening it at the old path shows that the file is still in place, and the comparison shows
    // that it was not cut short.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

// ---- The bulk deletions: which files of the folder go

struct BulkCase {
    const char* name;
    bool all;
    int channel;
    // M1, M3 and M11 stand for the file names of those channels, which are known only once the
    // test has added the messages.
    QStringList wantLeft;
    int wantBox;   // 150 or 153
};
void PrintTo(const BulkCase& c, std::ostream* os) { *os << c.name; }


class DeleteMany : public Messages, public ::testing::WithParamInterface<BulkCase> {};

// Fills the folder with messages of three channels and a range of other names, deletes one scope,
// and compares everything left in the folder with the row's list.
TEST_P(DeleteMany, OnlyTheNumberedFilesOfTheirScopeGo)
{
    const BulkCase& c = GetParam();
    const QString m1 = add(1, "one"), m11 = add(11);
    add(3);
    const QStringList others = {".DS_Store", "00S20161226120000_.mov", "00R20161226120000_.mov",
                                m1 + ".dat", "abc.mov", "Jazz.mov", "k.mov", "Zed.mov", "#x.mov"};
    for (const QString& n : others) put(n);
    // A folder whose name starts like a numbered file must stay: only files are deleted.
    QDir().mkpath(path("001folder"));
    makeCurrent(1, 1);
    GlobalModule::Channel = c.channel;
    w().ZBQTPlayer.SetMovie(nullptr);   // as the delete-choice dialog does
    if (c.all) w().DeleteAllMessages();
    else w().DeleteChannelMessages();

    QStringList want = c.wantLeft;
    // M11 has to be replaced before M1, because the replacement works on parts of strings and
    // would otherwise turn M11 into the name for M1 followed by a 1.
    want.replaceInStrings("M11", m11);
    want.replaceInStrings("M3", store(3).value(0, "gone"));
    want.replaceInStrings("M1", m1);
    // Both lists are sorted the same way, so the order in which the folder is read does not
    // matter.
    want.sort(Qt::CaseInsensitive);
    QStringList left = files();
    left.sort(Qt::CaseInsensitive);
    EXPECT_EQ(left, want);
    EXPECT_EQ(rm::RecordingNumber, 0);
    EXPECT_EQ(currentFile(), QString());
    EXPECT_EQ(sounds(1), QStringList{"High"});
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(c.wantBox == 150 ? "Deleted|Messages in channel deleted." : "Deleted|All messages deleted."))
        << boxes[0].toStdString();
    if (c.all) {
        EXPECT_EQ(GlobalModule::Channel, 1);
        for (int ch = 1; ch <= 11; ++ch) EXPECT_EQ(rm::MessagesInChannel[ch], 0);
    } else {
        EXPECT_EQ(GlobalModule::Channel, c.channel);
        EXPECT_EQ(rm::MessagesInChannel[c.channel], 0);
        // Of channels 1 and 11 the one not chosen keeps its message, so the two numbers are not
        // confused.
        EXPECT_EQ(rm::MessagesInChannel[c.channel == 1 ? 11 : 1], 1);
        EXPECT_EQ(rm::RecordingsArray(c.channel, 1, 2), QString());   // the old title is gone too
    }
}

// Left by every scope. It must be defined before kBulk, which copies it when the program starts.
const QStringList kNotNumbered = {".DS_Store", "abc.mov", "Jazz.mov", "k.mov", "Zed.mov", "#x.mov", "001folder"};
// The .dat file goes and stays with its message in channel 1. Stickies and reminders survive the
// deletion of a channel but not the deletion of everything.
const BulkCase kBulk[] = {
    {"ChannelOneLeavesElevenStickiesAndReminders", false, 1,
     kNotNumbered + QStringList{"M11", "M3", "00S20161226120000_.mov", "00R20161226120000_.mov"}, 150},
    {"ChannelElevenLeavesOne", false, 11,
     kNotNumbered + QStringList{"M1", "M1.dat", "M3", "00S20161226120000_.mov", "00R20161226120000_.mov"}, 150},
    {"AllLeavesWhatIsNotNumbered", true, 2, kNotNumbered, 153},
};
INSTANTIATE_TEST_SUITE_P(Table, DeleteMany, ::testing::ValuesIn(kBulk),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Deletion, BulkDeletionsAreRefusedWhileARecordingRuns)
{
    add(1);
    // In the second round RecordingNow is false, so a sticky as the owner must be enough for a
    // refusal. Two owners and two calls each make the four Low sounds expected below.
    for (auto owner : {rm::RecordingOwner::Recorder, rm::RecordingOwner::Sticky}) {
        rm::RecordingBy = owner;
        rm::RecordingNow = owner == rm::RecordingOwner::Recorder;
        w().DeleteChannelMessages();
        w().DeleteAllMessages();
    }
    rm::RecordingBy = rm::RecordingOwner::None;
    rm::RecordingNow = false;
    EXPECT_EQ(sounds(4), QStringList({"Low", "Low", "Low", "Low"}));
    EXPECT_TRUE(trashed().isEmpty());
    EXPECT_EQ(rm::MessagesInChannel[1], 1);
}

// The store still lists the message but its file is gone, so the channel has no file to delete.
// Unlike the deletion of a single vanished message, this leaves the entry in the store.
TEST_F(Deletion, NothingToDeleteInTheChannelIsLowAndKeepsTheStore)
{
    const QString a = add(1);
    QFile::remove(path(a));
    w().DeleteChannelMessages();
    EXPECT_EQ(sounds(1), QStringList{"Low"});
    EXPECT_EQ(store(1), QStringList{a});
}

}  // namespace
