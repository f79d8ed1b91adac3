/*
 * Lets the user pick a due moment for the current message and queues a copy of its file under a
 * reminder name. The arrows and the calendar cells change selectedDate, the one state behind the
 * window, and UpdateWindow then writes it out to the read-only fields. The calendar's cell tags
 * hold the day numbers, which LoadCalendar lays out afresh whenever the month changes and the
 * click and paint handlers read back. Set turns selectedDate into a file name, copies the message
 * into the recordings folder, lists the reminder and sees that the helper runs.
 */
#include "reminders/ReminderWindow.h"

#include "core/GlobalModule.h"
#include "platform/FolderItem.h"
#include "platform/Windows.h"
#include "recording/RecordingModule.h"
#include "reminders/ReminderQueue.h"
#include "texts/LocalizationModule.h"

#include <QKeyEvent>

#include <cerrno>
#include <climits>
#include <unistd.h>

namespace RM = RecordingModule;

namespace {

const QColor kSelected(195, 157, 196), kDay(214, 220, 227), kOutline(187, 199, 212), kLight(234, 236, 240);

// An empty tag gives 0, which is no day of a month, so blank cells can be neither chosen nor
// painted as selected.
int tagDay(const QString& tag) { return tag.toInt(); }

// The longest file name the recordings folder's file system takes.
qsizetype nameLimit(const QString& folder)
{
    // pathconf gives -1 when it fails or the file system states no limit; 255 then stands in. The
    // limit counts bytes, not characters.
    const long n = ::pathconf(folder.toUtf8().constData(), _PC_NAME_MAX);
    return n > 0 ? qsizetype(n) : 255;
}

}  // namespace

ReminderWindow::ReminderWindow()
    : TabPanel1(this, {LocalizationModule::ksVRWSelectReminder()}),
      MMessageTitle(TabPanel1.Page(0)),
      MonthPreviousButton(TabPanel1.Page(0), platform::ArrowButton::Direction::Left),
      MonthYearText(TabPanel1.Page(0)),
      MonthNextButton(TabPanel1.Page(0), platform::ArrowButton::Direction::Right),
      calList(TabPanel1.Page(0), 7),
      HourUp(TabPanel1.Page(0), platform::ArrowButton::Direction::Up),
      MinuteUp(TabPanel1.Page(0), platform::ArrowButton::Direction::Up),
      AMPMUp(TabPanel1.Page(0), platform::ArrowButton::Direction::Up),
      HourField(TabPanel1.Page(0)),
      StaticText1(TabPanel1.Page(0), QStringLiteral(":")),
      MinuteField(TabPanel1.Page(0)),
      AMPMField(TabPanel1.Page(0)),
      HourDown(TabPanel1.Page(0), platform::ArrowButton::Direction::Down),
      MinuteDown(TabPanel1.Page(0), platform::ArrowButton::Direction::Down),
      AMPMDown(TabPanel1.Page(0), platform::ArrowButton::Direction::Down),
      DateText(TabPanel1.Page(0)),
      CancelButton(TabPanel1.Page(0), LocalizationModule::kbCancel()),
      SetButton(TabPanel1.Page(0), LocalizationModule::ksSet()),
      RepeatButton(this, {QStringLiteral("No Repeat"), QStringLiteral("Daily"), QStringLiteral("Weekly"),
                          QStringLiteral("Monthly"), QStringLiteral("Yearly")})
{
    // close() also disposes of the window, so a handler must not use its members after that call.
    setAttribute(Qt::WA_DeleteOnClose);
    // Movable and modal, without close, minimise or zoom buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(LocalizationModule::ksVRWVoiceReminder());
    setFixedSize(381, 263);

    TabPanel1.Place(10, 0, 361, 251);
    TabPanel1.SetTextFont(QStringLiteral("Arial"), 11);
    MMessageTitle.Place(44, 35, 293, 19);
    QFont title = platform::Fonts::Make(QStringLiteral("System"), 12, true, true);
    title.setUnderline(true);
    MMessageTitle.setFont(title);
    MMessageTitle.SetAlignment(platform::StaticText::Align::Center);
    MonthPreviousButton.Place(25, 75, 10, 10);
    MonthYearText.Place(43, 71, 148, 14);
    MonthYearText.SetTextFont(QStringLiteral("System"), 12, true);
    MonthYearText.SetAlignment(platform::StaticText::Align::Center);
    MonthYearText.SetTextColor(QColor(51, 51, 51));
    MonthNextButton.Place(203, 75, 10, 10);

    calList.Place(15, 90, 205, 156);
    calList.SetTextFont(QStringLiteral("System"), 9);
    calList.SetGridLines(false);
    calList.SetScrollBars(false, false);
    calList.setFrameShape(QFrame::NoFrame);
    calList.setSelectionMode(QAbstractItemView::NoSelection);
    // Row 0 holds the day names and rows 1 to 6 the weeks. Sunday has to stay in column 0, because
    // LoadCalendar places the days by that order.
    calList.AddRow({"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"});
    for (int r = 1; r <= 7; ++r) calList.AddRow();
    calList.SetColumnWidths(QStringLiteral("29,29,29,29,29,29,29"));
    calList.SetDefaultRowHeight(22);
    for (int c = 0; c < 7; ++c) calList.SetColumnAlignment(c, platform::ListBox::Align::Center);
    calList.CellClick = [this](int row, int column, int, int) { return calList_CellClick(row, column); };
    calList.CellBackgroundPaint = [this](platform::Graphics& g, int row, int column) {
        return calList_CellBackgroundPaint(g, row, column);
    };
    calList.CellTextPaint = [this](platform::Graphics& g, int row, int column, int, int) {
        return calList_CellTextPaint(g, row, column);
    };

    HourUp.Place(255, 101, 14, 10);
    MinuteUp.Place(291, 101, 14, 10);
    AMPMUp.Place(327, 101, 14, 10);
    HourDown.Place(255, 138, 14, 10);
    MinuteDown.Place(291, 138, 14, 10);
    AMPMDown.Place(327, 138, 14, 10);
    HourField.Place(245, 112, 28, 22);
    MinuteField.Place(281, 112, 28, 22);
    AMPMField.Place(317, 112, 28, 22);
    for (platform::EditField* f : {&HourField, &MinuteField, &AMPMField}) {
        // Typing is shut out, so the arrows are the only way to change the time and the fields
        // cannot drift from selectedDate.
        f->SetReadOnly(true);
        f->SetLimitText(2);
        f->SetBorder(true);
        f->SetTextFont(QStringLiteral("System"), f == &AMPMField ? 13 : 14, f != &AMPMField);
        f->SetAlignment(f == &AMPMField ? platform::EditField::Align::Center : platform::EditField::Align::Right);
        f->Editor()->setStyleSheet(QStringLiteral("background: white; color: rgb(25, 25, 25);"));
    }
    StaticText1.Place(275, 111, 6, 20);
    StaticText1.SetTextFont(QStringLiteral("System"), 14, true);
    DateText.Place(230, 169, 132, 33);
    DateText.SetMultiline(true);
    DateText.SetTextFont(QStringLiteral("System"), 9, true);
    DateText.SetAlignment(platform::StaticText::Align::Center);
    CancelButton.Place(235, 225, 58, 18);
    CancelButton.SetTextFont(QStringLiteral("System"), 11);
    SetButton.Place(302, 225, 58, 18);
    SetButton.SetTextFont(QStringLiteral("System"), 11);
    SetButton.SetDefault(true);
    RepeatButton.Place(415, 231, 76, 20);
    // The list index becomes the repeat digit of the file name, so the entries must keep the order
    // of the Repeat codes, from 0 for No Repeat to 4 for Yearly.
    RepeatButton.SetListIndexQuietly(0);
    RepeatButton.SetVisible(false);
    RepeatButton.SetEnabled(false);

    HourUp.Action = [this] { stepHour(+1); };
    HourDown.Action = [this] { stepHour(-1); };
    MinuteUp.Action = [this] { stepMinute(true); };
    MinuteDown.Action = [this] { stepMinute(false); };
    AMPMUp.Action = [this] { flipMark(); };
    AMPMDown.Action = [this] { flipMark(); };
    MonthPreviousButton.Action = [this] { stepMonth(-1); };
    MonthNextButton.Action = [this] { stepMonth(+1); };
    CancelButton.Action = [this] { CancelButton_Action(); };
    SetButton.Action = [this] { SetButton_Action(); };

    // The calendar's opening, then the title line's, then the window's.
    LoadMonths();
    // Must come before LoadCalendar, which reads selectedDate without checking that it is set.
    SetToday();
    LoadCalendar();
    UpdateWindow();
    const QString titled = RM::RecordingsArray(GlobalModule::Channel, RM::RecordingNumber, 2);
    // An untitled message is named by its place instead, its channel number and then its message
    // number.
    MMessageTitle.SetText(titled.isEmpty() ? QStringLiteral("%1 %2 %3 %4")
                                                 .arg(LocalizationModule::ksChannel())
                                                 .arg(GlobalModule::Channel)
                                                 .arg(LocalizationModule::ksMessage())
                                                 .arg(RM::RecordingNumber)
                                           : titled);
    const QRect screen = platform::Windows::MainScreen();
    move(screen.left() + screen.width() / 2 - width() / 2, screen.top() + 120);
}

// show() returns at once although the window is modal, so the caller learns no result; whatever
// follows from the choice is done by the button handlers.
void ReminderWindow::ShowDialog()
{
    auto& w = platform::Implicit<ReminderWindow>();
    w.show();
    platform::Windows::BringToFront(&w);
}

void ReminderWindow::keyPressEvent(QKeyEvent* e)
{
    // Escape does nothing here; Return presses Set through the default button.
    if (e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
}

// Proposes the next full hour: 14:37 gives 15:00. From 23:00 on the hour becomes 24, which relies
// on Date carrying into the next day.
void ReminderWindow::SetToday()
{
    platform::Date d = platform::Date::Now();
    d.SetMinute(0);
    d.SetSecond(0);
    d.SetHour(d.Hour() + 1);
    selectedDate = d;
}

void ReminderWindow::LoadCalendar()
{
    platform::Date day = *selectedDate;
    day.SetDay(1);
    // Steps back to the Saturday before the first week shown, since the loop adds a day before it
    // uses one. With the 1st on a Wednesday, DayOfWeek is 4 and the day becomes -3; the first cell
    // is then day -2, the Sunday three days before the 1st.
    day.SetDay(1 - day.DayOfWeek());
    // Six weeks hold any month: at most 6 blank cells before the 1st and 31 days make 37 of the 42
    // cells.
    for (int row = 1; row <= 6; ++row)
        for (int column = 0; column <= 6; ++column) {
            day.SetDay(day.Day() + 1);
            // Cleared first, so that a cell now outside the month does not keep its number from
            // the month shown before.
            calList.SetCellTag(row, column, QString());
            if (day.Month() == selectedDate->Month()) {
                calList.SetCellTag(row, column, QString::number(day.Day()));
                if (day.Day() == selectedDate->Day()) SelectedCell = QStringLiteral("%1,%2").arg(row).arg(column);
            }
        }
    calList.viewport()->update();
}

void ReminderWindow::UpdateWindow()
{
    // The step and click handlers have no such check before they use selectedDate; they count on
    // the constructor having called SetToday.
    if (!selectedDate) return;
    const platform::Date& d = *selectedDate;
    MonthYearText.SetText(months.value(d.Month() - 1) + QStringLiteral("  ") + QString::number(d.Year()));
    if (d.Hour() < 12) {
        AMPMField.SetText(QStringLiteral("AM"));
        // On the 12-hour clock hour 0 shows as 12 AM, hour 12 as 12 PM and hour 13 as 1 PM.
        HourField.SetText(QString::number(d.Hour() == 0 ? 12 : d.Hour()));
    } else {
        AMPMField.SetText(QStringLiteral("PM"));
        HourField.SetText(QString::number(d.Hour() == 12 ? 12 : d.Hour() - 12));
    }
    MinuteField.SetText(QStringLiteral("%1").arg(d.Minute(), 2, 10, QLatin1Char('0')));
    DateText.SetText(d.LongDate() + QStringLiteral("  ") + d.ShortTime());
}

void ReminderWindow::stepHour(int delta)
{
    const int h = selectedDate->Hour();
    // Wraps within the same day: up from 23 gives 0 and down from 0 gives 23, while the date stays
    // as chosen.
    selectedDate->SetHour(delta > 0 ? (h < 23 ? h + 1 : 0) : (h > 0 ? h - 1 : 23));
    UpdateWindow();
}

void ReminderWindow::stepMinute(bool up)
{
    const int m = selectedDate->Minute();
    // Steps of 5 that wrap without touching the hour, 55 up to 0 and 0 down to 55. SetToday starts
    // at minute 0, so the value stays a multiple of 5 and m - 5 never falls below 0.
    selectedDate->SetMinute(up ? (m < 55 ? m + 5 : 0) : (m > 0 ? m - 5 : 55));
    UpdateWindow();
}

void ReminderWindow::flipMark()
{
    // Reads the mark that UpdateWindow last wrote. AM hours 0 to 11 become 12 to 23 and PM hours
    // go back the same way, so 9 turns into 21 and the day never changes.
    selectedDate->SetHour(selectedDate->Hour() + (AMPMField.Text() == QLatin1String("AM") ? 12 : -12));
    UpdateWindow();
}

void ReminderWindow::stepMonth(int delta)
{
    // The day stays within the month reached: 31 January gives the end of February.
    const int day = selectedDate->Day();
    platform::Date d = *selectedDate;
    // Day 1 first, as a 31st could spill over while the month is being changed. Month 0 or 13 must
    // carry into the neighbouring year. The shortened day is kept: 31 January, then February, then
    // March ends on 28 March in a common year.
    d.SetDay(1);
    d.SetMonth(d.Month() + delta);
    d.SetDay(std::min(day, d.DaysInMonth()));
    selectedDate = d;
    UpdateWindow();
    LoadCalendar();
}

bool ReminderWindow::calList_CellClick(int row, int column)
{
    // The row of day names and the blank cells give 0 and leave the selection as it was.
    const int day = row >= 1 && row <= 6 ? tagDay(calList.CellTag(row, column)) : 0;
    if (day > 0) {
        const QStringList old = SelectedCell.split(QLatin1Char(','));
        selectedDate->SetDay(day);
        // The cell selected until now has to be repainted too, or it would keep its highlight; its
        // place is read from SelectedCell before the new one overwrites it.
        if (old.size() == 2) calList.RefreshCell(old[0].toInt(), old[1].toInt());
        calList.RefreshCell(row, column);
        SelectedCell = QStringLiteral("%1,%2").arg(row).arg(column);
    }
    UpdateWindow();
    return true;
}

bool ReminderWindow::calList_CellBackgroundPaint(platform::Graphics& g, int row, int column)
{
    const int w = calList.ColumnWidth(column), h = calList.RowHeight();
    // The highlight follows selectedDate rather than SelectedCell, so a repaint after SetDay is
    // enough to move it.
    const bool selected = selectedDate && row >= 1 && tagDay(calList.CellTag(row, column)) == selectedDate->Day();
    g.ForeColor = selected ? kSelected : kDay;
    g.FillRect(0, 0, w, h);
    if (row >= 1) {
        g.ForeColor = kOutline;
        g.DrawRect(0, 0, w + 1, h + 1);
        g.ForeColor = kLight;
        g.DrawLine(1, 1, w - 1, 1);
        g.DrawLine(1, 1, 1, h - 1);
    }
    return true;
}

bool ReminderWindow::calList_CellTextPaint(platform::Graphics& g, int row, int column)
{
    if (row < 1) return false;   // the day names keep the list's own drawing
    const QString tag = calList.CellTag(row, column);
    if (tag.isEmpty()) return true;
    const int w = calList.ColumnWidth(column), h = calList.RowHeight();
    // Centres the number and shifts it 3 pixels left: in a 29 pixel cell a width of 14 gives 14.5
    // - 7 - 3, cut to 4. The width is measured before TextSize is set to 13, so swapping these
    // steps could move the numbers.
    const int x = int(w / 2.0 - g.StringWidth(tag) / 2.0 - 3);
    const int y = h - 6;
    g.TextSize = 13;
    g.ForeColor = QColor(254, 254, 254);
    // A near-white copy one pixel lower lies under the dark number and gives it a light lower
    // edge.
    g.DrawString(tag, x, y + 1);
    g.ForeColor = QColor(30, 30, 30);
    g.DrawString(tag, x, y);
    return true;
}

void ReminderWindow::SetButton_Action()
{
    const platform::FolderItem source = RM::ActiveRecordingFile;
    const QString fileName = source.Name();
    const QString code = ReminderQueue::ReminderCode(selectedDate->TotalSeconds(), RepeatButton.ListIndex());
    // The part between the first and second underscore, up to its first dot: a name ending in
    // "_Lunch.mov" gives "Lunch".
    const QString title = fileName.section(QLatin1Char('_'), 1, 1).section(QLatin1Char('.'), 0, 0);
    // A stamp no other reminder has, so that two set in one second keep names of their own.
    const QString stamp = RM::DTFileName(QStringLiteral("00R")).mid(3, 14);
    // Must keep the layout ReminderQueue::Parse accepts, because the next load of the folder
    // rebuilds the reminder list from these names.
    const QString name = QStringLiteral("00R") + stamp + code + QLatin1Char('_') + title + QLatin1Char('.') +
                         GlobalModule::Extension(source);
    const QString folder = RM::RecordingsFolder.NativePath();
    if (RM::RecordingsFolder.IsNil() || !RM::RecordingsFolder.Directory() ||
        name.toUtf8().size() > nameLimit(folder)) {
        GlobalModule::ZBMsg(28, name);
        close();
        return;
    }
    // The copy is made under a hidden name of its own and takes its name only once it is
    // whole on the disk, never over another file.
    platform::FolderItem target = RM::RecordingsFolder.Child(name);
    platform::FolderItem copy = source;
    const bool copied = copy.CopyFileTo(target);
    // The entry is added and the helper looked for only once the file is in place. A copy that
    // reports success but leaves no file is reported as ENOENT, as there is no error code of its
    // own to show.
    if (copied && target.Exists()) {
        // Splits the code again at its last digit: "34567890120" gives due seconds "3456789012"
        // and repeat "0".
        RM::RemindersArray.append(RM::ReminderEntry(code.left(code.size() - 1), code.right(1), name,
                                                    RM::RecordingsArray(GlobalModule::Channel, RM::RecordingNumber, 2)));
        RM::CheckRAZerRunning();
    } else {
        GlobalModule::ZBMsg(27, GlobalModule::ErrorCodeText(copied ? ENOENT : copy.LastErrorCode()));
    }
    close();
}
