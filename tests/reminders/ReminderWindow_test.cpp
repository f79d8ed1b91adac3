// The voice reminder dialog with the clock set by the test: its opening, the arrows, the
// calendar, and Set, which queues a copy of the current message for the helper.

#include "reminders/ReminderWindow.h"

#include "core/GlobalModule.h"
#include "platform/Date.h"
#include "platform/MessageDialog.h"
#include "platform/NamedMutex.h"
#include "platform/Windows.h"
#include "recording/RecordingModule.h"
#include "reminders/ReminderQueue.h"
#include "texts/LocalizationModule.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/mount.h>

#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

namespace RM = RecordingModule;

namespace {

// Drives the dialog in this process. The recording tables, the reminder list, the clock and the
// alert presenter are globals, so SetUp and TearDown put them in order around each case. A case
// calls setClock() and current() before open(), because the dialog takes its first date and its
// title from them.
class ReminderDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        zbtest::clearHome();   // recordings, reminders and traces of an earlier case go
        folder = zbtest::home() + "/Documents/Zembrolt/Zembrolt Recordings";
        QDir().mkpath(folder);
        RM::RecordingsFolder = platform::FolderItem(folder);
        RM::RemindersArray.clear();
        LocalizationModule::mZB_ERROR.Redim(500);
        // Both places take the same number, so text 28 is "T28_E28". An alert's message is then
        // expected to be just "T28", which shownNumber() turns back into 28.
        for (int i = 0; i < 500; ++i) LocalizationModule::mZB_ERROR[i] = QStringLiteral("T%1_E%1").arg(i);
        // Alerts are collected instead of shown. The lambda holds this fixture's address, so
        // TearDown has to take it out again.
        platform::MessageDialog::SetPresenter([this](const platform::AlertSpec& s) { shown.push_back(s); });
        // The helper is started by Set; a lock held here keeps it from running in these tests.
        helperLock = std::make_unique<platform::NamedMutex>("razer");
        helperLock->TryEnter();
    }
    void TearDown() override
    {
        // The pointer is null when the dialog is already gone, as after a Set that closed() has
        // confirmed.
        if (dialog) dialog->close();
        // No event loop runs between the cases, so a deletion put off with deleteLater() would
        // stay pending; this carries it out now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::Clock::Override({});
        platform::MessageDialog::SetPresenter({});
    }
    void setClock(QDate day, QTime time)
    {
        const QDateTime at(day, time);
        // The time is captured by value and stands still: every reading of the clock in a case
        // gives the same second until setClock() is called again.
        platform::Clock::Override([at] { return at; });
    }
    // The current message: channel 3, number 5, a file with the given name.
    void current(const QString& name, const QString& title = {})
    {
        QFile f(folder + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the message's bytes");
        f.close();
        GlobalModule::Channel = 3;
        RM::RecordingNumber = 5;
        // In the table, column 1 holds the file name and column 2 the title; an empty title makes
        // the dialog fall back on the channel and message numbers.
        RM::RecordingsArray(3, 5, 1) = name;
        RM::RecordingsArray(3, 5, 2) = title;
        RM::ActiveRecordingFile = RM::RecordingsFolder.Child(name);
    }
    // Shown as the program shows it: a window never shown hides a dialog that never closes.
    ReminderWindow& open()
    {
        ReminderWindow::ShowDialog();
        // Kept in a QPointer, which turns null when the window is destroyed; closed() relies on
        // that. The returned reference must not be used after that point.
        dialog = &platform::Implicit<ReminderWindow>();
        EXPECT_TRUE(dialog->isVisible());
        return *dialog;
    }
    bool closed()
    {
        // Closing only schedules the deletion, so it is carried out here before the pointer is
        // looked at. A dialog that was merely hidden would leave the pointer set and give false.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !dialog;
    }
    QStringList reminderFiles() const
    {
        return QDir(folder).entryList({"00R*"}, QDir::Files | QDir::Hidden);
    }
    // Gives -1 for a message that is not one of the numbered texts, and throws if there is no
    // alert i, so check the size of shown first.
    int shownNumber(size_t i) const
    {
        const auto m = QRegularExpression("^T(\\d+)$").match(shown.at(i).message);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

    QString folder;
    std::vector<platform::AlertSpec> shown;
    std::unique_ptr<platform::NamedMutex> helperLock;
    QPointer<ReminderWindow> dialog;
};

TEST_F(ReminderDialog, OpensOnTheNextFullHourWithTheMessagesTitle)
{
    setClock(QDate(2009, 3, 14), QTime(10, 59, 30));
    current("00320090301120000_.mov");
    auto& w = open();
    EXPECT_EQ(w.HourField.Text(), "11");
    EXPECT_EQ(w.MinuteField.Text(), "00");
    EXPECT_EQ(w.AMPMField.Text(), "AM");
    EXPECT_EQ(w.MonthYearText.Text(), "March  2009");
    EXPECT_EQ(w.MMessageTitle.Text(), "Channel 3 Message 5");
    EXPECT_EQ(w.selectedDate->Day(), 14);
    EXPECT_FALSE(w.RepeatButton.Visible());
    // The hidden repeat button stands at its first entry, which is why the reminders set in these
    // tests carry repeat digit 0.
    EXPECT_EQ(w.RepeatButton.ListIndex(), 0);
    // 1 March 2009 was a Sunday: row 1 begins with it, and the 14th is the Saturday of row 2.
    EXPECT_EQ(w.calList.CellTag(1, 0), "1");
    EXPECT_EQ(w.calList.CellTag(2, 6), "14");
    EXPECT_EQ(w.SelectedCell, "2,6");
    // Day d sits d - 1 cells after the 1st: for the 31st, 30 = 4 * 7 + 2, so row 5, column 2. The
    // cell after it belongs to April and has an empty tag.
    EXPECT_EQ(w.calList.CellTag(5, 2), "31");
    EXPECT_EQ(w.calList.CellTag(5, 3), "");
    EXPECT_EQ(w.calList.Cell(0, 0), "Sun");
}

struct OpenCase {
    const char* name;
    QDate day;
    QTime time;
    const char* hour;
    const char* mark;
    int selectedDay;
    const char* month;
};

// The next hour is strictly later, so 12:00 sharp gives 1 PM. Hour 0 is written as 12 AM and hour
// 12 as 12 PM. From 23:00 on, the carry reaches the day, and with it the month or the year.
const OpenCase kOpens[] = {
    {"At2320TheNextDaysMidnight", QDate(2009, 3, 14), QTime(23, 20), "12", "AM", 15, "March  2009"},
    {"OnAMonthsLastEveningTheNextMonth", QDate(2009, 3, 31), QTime(23, 5), "12", "AM", 1, "April  2009"},
    {"AtNoonOne", QDate(2009, 3, 14), QTime(12, 0), "1", "PM", 14, "March  2009"},
    {"Before1AM", QDate(2009, 12, 31), QTime(23, 59, 59), "12", "AM", 1, "January  2010"},
    {"AtElevenNoon", QDate(2009, 3, 14), QTime(11, 10), "12", "PM", 14, "March  2009"},
};

// The parameter interface is added alone because ReminderDialog already derives from Test;
// TestWithParam would bring in a second Test base.
class ReminderOpening : public ReminderDialog, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(ReminderOpening, CarriesTheNextHourIntoTheCalendar)
{
    const auto& c = GetParam();
    setClock(c.day, c.time);
    current("00320090301120000_Keys.mov", "Keys");
    auto& w = open();
    EXPECT_EQ(w.HourField.Text(), c.hour);
    EXPECT_EQ(w.AMPMField.Text(), c.mark);
    EXPECT_EQ(w.selectedDate->Day(), c.selectedDay);
    EXPECT_EQ(w.MonthYearText.Text(), c.month);
    EXPECT_EQ(w.MMessageTitle.Text(), "Keys");
}

INSTANTIATE_TEST_SUITE_P(Reminder, ReminderOpening, ::testing::ValuesIn(kOpens),
                         [](const auto& info) { return std::string(info.param.name); });

// Followed in 24-hour time: 23 up is 0 and down again 23. Minutes go in steps of five, 00 to 55
// and back, without touching the hour. AM/PM moves twelve hours round the same day, 23 to 11; one
// hour up is noon, and twelve hours from there is 0, shown as 12 AM.
TEST_F(ReminderDialog, ArrowsWrapWithinTheDayAndTheHour)
{
    setClock(QDate(2009, 3, 14), QTime(22, 10));
    current("00320090301120000_.mov");
    auto& w = open();   // 11 PM
    w.HourUp.Press();
    EXPECT_EQ(w.HourField.Text(), "12");
    EXPECT_EQ(w.AMPMField.Text(), "AM");
    EXPECT_EQ(w.selectedDate->Day(), 14) << "the hour wraps within the day";
    w.HourDown.Press();
    EXPECT_EQ(w.HourField.Text(), "11");
    EXPECT_EQ(w.AMPMField.Text(), "PM");
    w.MinuteDown.Press();
    EXPECT_EQ(w.MinuteField.Text(), "55");
    EXPECT_EQ(w.HourField.Text(), "11");
    w.MinuteUp.Press();
    EXPECT_EQ(w.MinuteField.Text(), "00");
    w.AMPMUp.Press();
    EXPECT_EQ(w.AMPMField.Text(), "AM");
    EXPECT_EQ(w.HourField.Text(), "11");
    EXPECT_EQ(w.selectedDate->Day(), 14);
    w.HourUp.Press();   // 12 PM
    w.AMPMDown.Press();
    EXPECT_EQ(w.HourField.Text(), "12");
    EXPECT_EQ(w.AMPMField.Text(), "AM");
}

// The sign of steps picks the button and its size the number of presses.
struct MonthCase {
    const char* name;
    QDate from;
    int steps;
    QDate to;
};

const MonthCase kMonths[] = {
    {"DecemberToJanuary", QDate(2009, 12, 10), +1, QDate(2010, 1, 10)},
    {"JanuaryToDecember", QDate(2010, 1, 10), -1, QDate(2009, 12, 10)},
    {"The31stToALeapFebruary", QDate(2008, 1, 31), +1, QDate(2008, 2, 29)},
    {"The31stToAFebruary", QDate(2009, 1, 31), +1, QDate(2009, 2, 28)},
    {"March31stBack", QDate(2009, 3, 31), -1, QDate(2009, 2, 28)},
};

class ReminderMonth : public ReminderDialog, public ::testing::WithParamInterface<MonthCase> {};

TEST_P(ReminderMonth, KeepsTheDayWithinTheMonthReached)
{
    const auto& c = GetParam();
    setClock(c.from, QTime(9, 0));
    current("00320090301120000_.mov");
    auto& w = open();
    for (int i = 0; i < std::abs(c.steps); ++i) (c.steps > 0 ? w.MonthNextButton : w.MonthPreviousButton).Press();
    EXPECT_EQ(w.selectedDate->ToQDate(), c.to);
    // The dialog opened at 9:00 stands on 10:00, and changing the month must leave that hour
    // alone.
    EXPECT_EQ(w.selectedDate->Hour(), 10);
}

INSTANTIATE_TEST_SUITE_P(Reminder, ReminderMonth, ::testing::ValuesIn(kMonths),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReminderDialog, OnlyTheShownMonthsDaysCanBeChosenAndTheClickIsTaken)
{
    setClock(QDate(2009, 3, 14), QTime(9, 0));
    current("00320090301120000_.mov");
    auto& w = open();
    EXPECT_TRUE(w.calList_CellClick(1, 3));   // the 4th, in the past
    EXPECT_EQ(w.selectedDate->Day(), 4);
    EXPECT_EQ(w.SelectedCell, "1,3");
    // Row 5, column 4 is 32 cells after 1 March, so 2 April. The click is still reported as taken,
    // but the choice stays on the 4th; a true result alone therefore does not prove that a day was
    // chosen.
    EXPECT_TRUE(w.calList_CellClick(5, 4));   // a day of April
    EXPECT_EQ(w.selectedDate->Day(), 4);
    EXPECT_TRUE(w.calList_CellClick(0, 2));   // the day names
    EXPECT_EQ(w.SelectedCell, "1,3");
    // The list keeps no selected row of its own; the chosen day is held in SelectedCell.
    EXPECT_EQ(w.calList.ListIndex(), -1);
}

TEST_F(ReminderDialog, SetQueuesACopyUnderTheReminderNameWithItsEntry)
{
    setClock(QDate(2009, 3, 14), QTime(10, 59, 30));
    const QString message = "00320090301120000_Keys.caf";
    current(message, "Keys");
    auto& w = open();
    w.SetButton.Push();
    EXPECT_TRUE(shown.empty());
    const QStringList files = reminderFiles();
    ASSERT_EQ(files.size(), 1);
    // The due seconds the test works out itself: 11:00:00 local on 14 March 2009.
    const qint64 due = QDate(1904, 1, 1).daysTo(QDate(2009, 3, 14)) * 86400 + 11 * 3600;
    // The stamp is the moment of Set, 10:59:30, and the due time the hour shown, 11:00. With 38424
    // days since 1904, due is 3319833600 + 39600 = 3319873200. The extension follows the message,
    // here caf.
    EXPECT_EQ(files[0], "00R20090314105930" + QString::number(due) + "0_Keys.caf");
    QFile copy(folder + "/" + files[0]);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("the message's bytes"));
    ASSERT_EQ(RM::RemindersArray.size(), 1);
    // An entry is due time, repeat, file name and title, joined by bars. The file name in it must
    // be that of the copy, since the entry leads to the file.
    EXPECT_EQ(RM::RemindersArray[0], QString::number(due) + "|0|" + files[0] + "|Keys");
    EXPECT_TRUE(closed()) << "Set closes the dialog";
    // The message was copied, not moved.
    EXPECT_TRUE(QFile::exists(folder + "/" + message));
}

TEST_F(ReminderDialog, TwoRemindersInOneSecondGetNamesOfTheirOwn)
{
    setClock(QDate(2009, 3, 14), QTime(10, 59, 30));
    current("00320090301120000_.mov");
    open().SetButton.Push();
    open().SetButton.Push();
    const QStringList files = reminderFiles();
    ASSERT_EQ(files.size(), 2);
    // Clock, due time and title are the same both times, so only the 14 digits of the stamp, from
    // position 3, can keep the names apart. With equal stamps the second copy would aim at the
    // first one's file.
    EXPECT_NE(files[0].mid(3, 14), files[1].mid(3, 14));
    EXPECT_EQ(RM::RemindersArray.size(), 2);
    for (const QString& f : files) EXPECT_TRUE(f.endsWith("0_.mov")) << f.toStdString();
}

TEST_F(ReminderDialog, ANameTooLongForTheFileSystemShowsMessage28)
{
    // Eleven digits of due time and a 222-byte title make a 256-byte name.
    setClock(QDate(2300, 3, 14), QTime(10, 59, 30));
    // The sum is 3 + 14 + 11 + 1 + 1 + 222 + 4 = 256, one byte over the usual limit of 255. The
    // message's own name, without due time and repeat, has 244 and can be created.
    const QString title(222, QChar('t'));
    current("00320090301120000_" + title + ".mov", title);
    auto& w = open();
    // Guards the sum above: with ten digits the name would have 255 bytes and fit.
    ASSERT_EQ(QString::number(w.selectedDate->TotalSeconds()).size(), 11);
    w.SetButton.Push();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shownNumber(0), 28);
    EXPECT_TRUE(reminderFiles().isEmpty());
    EXPECT_TRUE(RM::RemindersArray.isEmpty());
    EXPECT_TRUE(closed());
}

TEST_F(ReminderDialog, ACopyThatFailsShowsMessage27AndQueuesNothing)
{
    if (!zbtest::inMountChild()) {
        // Mounting needs a namespace of its own, so the case runs itself again in a child, found
        // by this name; it has to be changed along with the test's name. The parent has nothing
        // more to do.
        zbtest::runInMountNamespace("ReminderDialog.ACopyThatFailsShowsMessage27AndQueuesNothing");
        return;
    }
    setClock(QDate(2009, 3, 14), QTime(10, 59, 30));
    // Message 27 gives the system's code and says in words what it means.
    const struct {
        const char* what;
        std::function<void()> before;
        QStringList endings;
    } cases[] = {
        {"a folder that cannot be written",
         [&] {
             // The message is written before the folder turns read-only; afterwards it could not
             // be created.
             current("00320090301120000_.mov");
             ASSERT_EQ(zbtest::run("mount", {"--bind", "-o", "ro", folder, folder}), 0);
             // The remount is what reliably makes a bind mount read-only; the option on the first
             // call may be ignored.
             ASSERT_EQ(zbtest::run("mount", {"-o", "remount,bind,ro", folder}), 0);
         },
         {"Error 30\rRead-only file system", "Error 13\rPermission denied"}},
        {"a full disk",
         [&] {
             // Here the mount comes first, as it covers whatever the folder held. The message goes
             // onto the small disk next, and the filler last, so that only the copy finds no room.
             ZB_REQUIRE(zbtest::mountSmallDisk(folder, "size=64k"));
             current("00320090301120000_.mov");
             ZB_REQUIRE(zbtest::fillDisk(folder));
         },
         {"Error 28\rThe disk is full"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both rounds share one fixture, so what the first round left must not count for the
        // second.
        shown.clear();
        RM::RemindersArray.clear();
        c.before();
        open().SetButton.Push();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shownNumber(0), 27);
        bool said = false;
        // Either ending will do: a write into the read-only folder may be refused with code 30 or
        // 13. These are the system's codes; 28 here has nothing to do with message 28.
        for (const QString& e : c.endings) said = said || shown[0].explanation.endsWith(e);
        EXPECT_TRUE(said) << shown[0].explanation.toStdString();
        EXPECT_TRUE(RM::RemindersArray.isEmpty());
        EXPECT_TRUE(reminderFiles().isEmpty());
        // The message has to be the only entry apart from the filler, so a half-written copy under
        // whatever name would fail here.
        EXPECT_TRUE(zbtest::entriesBesideFiller(folder) == QStringList{"00320090301120000_.mov"})
            << zbtest::entriesBesideFiller(folder).join(", ").toStdString();
        EXPECT_TRUE(closed());
        // Unmounting fails while a file in the folder is still open, so this also notices a copy
        // left open. It has to precede the next round, which mounts on the same folder.
        ASSERT_EQ(::umount(QFile::encodeName(folder).constData()), 0);
        // Possible only now that the folder can be written again. After the full disk there is
        // nothing to remove, as the message went with the mount.
        QFile::remove(folder + "/00320090301120000_.mov");
    }
}

}  // namespace

namespace {

// The real helper, started by Set from its packaged copy, plays a reminder set a day back
// into the sound server and removes its file.
TEST(ReminderToHelper, AReminderSetInThePastIsPlayedByTheHelperSetStarted)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    const QString trace = zbtest::home() + "/trace.txt";
    // Set before the helper starts, so that it inherits the variable and writes its trace where
    // this test reads it.
    qputenv("ZB_TRACE", QFile::encodeName(trace));
    const QString folder = zbtest::home() + "/Documents/Zembrolt/Zembrolt Recordings";
    QDir().mkpath(folder);
    RM::RecordingsFolder = platform::FolderItem(folder);
    const QString name = "00120090301120000_Call Ann.mov";
    ASSERT_EQ(zbtest::run("ffmpeg", {"-loglevel", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=2",
                                     "-c:a", "adpcm_ima_qt", folder + "/" + name}),
              0);
    // This test has no fixture: it fills in the current message itself, leaves the clock real and
    // takes no helper lock, so that Set can start the helper.
    GlobalModule::Channel = 1;
    RM::RecordingNumber = 1;
    RM::RecordingsArray(1, 1, 1) = name;
    RM::RecordingsArray(1, 1, 2) = "Call Ann";
    RM::ActiveRecordingFile = RM::RecordingsFolder.Child(name);
    std::vector<platform::AlertSpec> shown;
    platform::MessageDialog::SetPresenter([&](const platform::AlertSpec& s) { shown.push_back(s); });

    auto& w = platform::Implicit<ReminderWindow>();
    // Yesterday, clicked in the calendar: an hour back by the hour's arrows would stay on
    // today's date just after midnight, and be due tonight.
    const QDate yesterday = QDate::currentDate().addDays(-1);
    // On the first of a month, yesterday is one page back in the calendar.
    if (yesterday.month() != QDate::currentDate().month()) w.MonthPreviousButton.Press();
    bool clicked = false;
    for (int row = 1; row <= 6 && !clicked; ++row)
        for (int column = 0; column <= 6 && !clicked; ++column)
            if (w.calList.CellTag(row, column) == QString::number(yesterday.day()))
                clicked = w.calList_CellClick(row, column);
    ASSERT_TRUE(clicked);
    // The click's result is true for cells that choose nothing as well, so the day is checked
    // separately.
    ASSERT_EQ(w.selectedDate->Day(), yesterday.day());
    w.SetButton.Push();
    ASSERT_TRUE(shown.empty());
    ASSERT_EQ(RM::RemindersArray.size(), 1);
    // Field 2 of the entry is the name of the queued copy, the file the helper has to remove.
    const QString reminder = RM::ReminderFields(RM::RemindersArray[0]).value(2);

    bool streamSeen = false;
    QElapsedTimer t;
    t.start();
    // Ends when the file is gone or after 20 seconds. The stream exists only while the two-second
    // tone plays, so it is looked for on each pass and remembered once seen; after that, no more
    // pactl processes are started.
    while (t.elapsed() < 20000 && QFile::exists(folder + "/" + reminder)) {
        QString out;
        if (!streamSeen && zbtest::run("pactl", {"list", "sink-inputs"}, &out, 5000) == 0)
            streamSeen = out.contains("DORuz.uvu");
        QThread::msleep(50);
    }
    EXPECT_FALSE(QFile::exists(folder + "/" + reminder)) << "the helper did not take it";
    EXPECT_TRUE(streamSeen) << "no stream of the helper on the sound server";
    bool noticed = false;
    // The trace must also show that the helper announced the reminder under the message's title.
    for (const auto& l : zbtest::readTrace(trace))
        noticed |= l.kind == "reminder" && l.fields.value(0) == "notice" && l.fields.value(1) == "Call Ann";
    EXPECT_TRUE(noticed);
    EXPECT_TRUE(QFile::exists(folder + "/" + name)) << "the message stays";
    // The presenter refers to the local list shown, so it is taken out before that list goes.
    platform::MessageDialog::SetPresenter({});
    qunsetenv("ZB_TRACE");
}

}  // namespace
