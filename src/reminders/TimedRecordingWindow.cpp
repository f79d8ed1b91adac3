/*
 * Lets the user pick a start and a stop time of the current day and arms the recorder's timer for
 * the start. A click selects the hour, minute or AM/PM part of a field, the arrows change that
 * part through step, and SetTime then reads both fields into StartTime and StopTime and decides
 * whether the button may arm. ArmButton_Action hands the start and the duration to
 * RecordingModule. The timer's mode, not a flag kept here, says whether a recording is armed.
 */
#include "reminders/TimedRecordingWindow.h"

#include "platform/Sound.h"
#include "platform/Timer.h"
#include "platform/Windows.h"
#include "recorder/window/ZBWindow.h"
#include "recording/RecordingModule.h"
#include "texts/LocalizationModule.h"

#include <QCloseEvent>
#include <QPointer>

namespace {

// The timer belongs to the recorder window, so an armed start outlives this dialog, which is
// deleted on close.
platform::Timer& armTimer() { return platform::Implicit<ZBWindow>().TimedRecordingTimer; }

platform::Date fromDateTime(const QDateTime& dt) { return platform::Date::FromDateTime(dt); }

// The instance while it exists, without creating one.
QPointer<TimedRecordingWindow> gOpen;

}  // namespace

TimedRecordingWindow::TimedRecordingWindow()
    : QWidget(nullptr, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      TabPanel1(this, {LocalizationModule::ksRTWSelectTime()}),
      GroupBox1(TabPanel1.Page(0), LocalizationModule::ksRTWRecordingTime()),
      StaticText1(&GroupBox1, LocalizationModule::ksStart()),
      StartTimeArrows(&GroupBox1),
      StopTimeArrows(&GroupBox1),
      StaticText2(&GroupBox1, LocalizationModule::ksStop()),
      StartTimeField(&GroupBox1),
      StopTimeField(&GroupBox1),
      GroupBox2(TabPanel1.Page(0), LocalizationModule::ksState()),
      ArmedText(&GroupBox2),
      ArmButton(TabPanel1.Page(0), LocalizationModule::ksSet()),
      ClearButton(TabPanel1.Page(0), LocalizationModule::ksClear()),
      DateToday(TabPanel1.Page(0))
{
    gOpen = this;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    setFixedSize(332, 178);

    TabPanel1.Place(8, -5, 317, 179);
    TabPanel1.SetTextFont(QStringLiteral("Arial"), 11, true);
    GroupBox1.Place(28, 50, 172, 82);
    GroupBox1.SetTextFont(QStringLiteral("Arial"), 11, true, true);
    StaticText1.Place(47, 72, 40, 20);
    StaticText2.Place(47, 100, 40, 16);
    for (platform::StaticText* t : {&StaticText1, &StaticText2}) {
        t->SetTextFont(QStringLiteral("Arial"), 12, true);
        t->SetAlignment(platform::StaticText::Align::Right);
        t->SetTextColor(Qt::black);
    }
    StartTimeArrows.Place(165, 71, 13, 22);
    StopTimeArrows.Place(164, 98, 13, 22);
    StartTimeField.Place(97, 74, 64, 19);
    StopTimeField.Place(96, 99, 64, 19);
    for (platform::EditField* f : {&StartTimeField, &StopTimeField}) {
        f->SetReadOnly(true);
        f->SetBorder(true);
        f->SetAlignment(platform::EditField::Align::Right);
        f->SetTextFont(QStringLiteral("System"), 11);
        f->Editor()->setStyleSheet(QStringLiteral("background: white; color: black;"));
    }
    GroupBox2.Place(221, 50, 84, 82);
    GroupBox2.SetTextFont(QStringLiteral("Arial"), 11, true, true);
    ArmedText.Place(223, 85, 80, 16);
    ArmedText.SetTextFont(QStringLiteral("Arial"), 16, true);
    ArmedText.SetAlignment(platform::StaticText::Align::Center);
    ArmButton.Place(256, 146, 58, 21);
    ArmButton.SetTextFont(QStringLiteral("Arial"), 11, true);
    ClearButton.Place(190, 146, 58, 21);
    ClearButton.SetTextFont(QStringLiteral("Arial"), 11);
    DateToday.Place(80, 28, 180, 17);
    DateToday.SetTextFont(QStringLiteral("Arial"), 11, true);
    DateToday.SetAlignment(platform::StaticText::Align::Center);
    DateToday.SetTextColor(QColor(0, 0, 128));

    StartTimeArrows.Up = [this] { StartTimeArrows_Up(); };
    StartTimeArrows.Down = [this] { StartTimeArrows_Down(); };
    StopTimeArrows.Up = [this] { StopTimeArrows_Up(); };
    StopTimeArrows.Down = [this] { StopTimeArrows_Down(); };
    StartTimeField.MouseDown = [this](int x, int y) { return StartTimeField_MouseDown(x, y); };
    StopTimeField.MouseDown = [this](int x, int y) { return StopTimeField_MouseDown(x, y); };
    StartTimeField.SelChange = [this] { StartTimeField_SelChange(); };
    StopTimeField.SelChange = [this] { StopTimeField_SelChange(); };
    ArmButton.Action = [this] { ArmButton_Action(); };
    ClearButton.Action = [this] { ClearButton_Action(); };

    Event_Open();
}

void TimedRecordingWindow::ShowDialog()
{
    platform::Windows::BringToFront(&platform::Implicit<TimedRecordingWindow>());
}

// Returns at once when no dialog exists, rather than create one. The timer must already be off
// when this runs, as SetTimeFields chooses what to show by its mode.
void TimedRecordingWindow::TimedStartRefused()
{
    if (!gOpen) return;
    // The look Clear leaves.
    gOpen->SetTimeFields();
    gOpen->showArmed(false);
    gOpen->ArmButton.SetEnabled(false);
}

void TimedRecordingWindow::closeEvent(QCloseEvent* e) { e->accept(); }

// Gives eight characters for hours 0 to 23 and minutes 0 to 59, with the hour at 0, the minute at
// 3 and the mark at 6. Hour 0 gives "12:05 AM" and hour 13 gives " 1:05 PM", where the space keeps
// the positions.
QString TimedRecordingWindow::TimeText(int hour, int minute)
{
    const int h12 = hour % 12 == 0 ? 12 : hour % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(h12, 2, 10, QLatin1Char(' '))
        .arg(minute, 2, 10, QLatin1Char('0'))
        .arg(hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

// Undoes TimeText: "12:05 AM" gives hour 0, "12:05 PM" gives 12 and " 1:05 PM" gives 13.
void TimedRecordingWindow::ReadTime(const QString& text, int& hour, int& minute)
{
    const int colon = text.indexOf(QLatin1Char(':'));
    int h = text.left(colon).trimmed().toInt();
    const QString mark = text.trimmed().right(2);
    minute = text.mid(colon + 1, 2).toInt();
    if (mark == QLatin1String("AM")) h = h == 12 ? 0 : h;
    else if (mark == QLatin1String("PM")) h = h == 12 ? 12 : h + 12;
    hour = h;
}

// The caption is more than a label: ArmButton_Action reads it to choose between arming and
// closing. The button's enabled state is left alone, so callers that show the unarmed look disable
// it themselves.
void TimedRecordingWindow::showArmed(bool armed)
{
    ArmedText.SetText(armed ? LocalizationModule::ksSet().toUpper() : LocalizationModule::ksClear().toUpper());
    ArmedText.SetTextColor(armed ? QColor(255, 0, 0) : QColor(0, 0, 0));
    ArmButton.SetCaption(armed ? LocalizationModule::ksClose() : LocalizationModule::ksSet());
    ArmButton.SetBold(!armed);
    StartTimeArrows.SetEnabled(!armed);
    StopTimeArrows.SetEnabled(!armed);
}

void TimedRecordingWindow::Event_Open()
{
    const QRect screen = platform::Windows::MainScreen();
    move(screen.left() + screen.width() / 2 - width() / 2, screen.top() + 120);
    const bool armed = armTimer().Mode() != platform::Timer::ModeOff;
    showArmed(armed);
    if (!armed) ArmButton.SetEnabled(false);
    SetTimeFields();
}

// Fills the fields for three cases: armed with the start ahead, armed with the start reached or
// unset, and not armed. Only the texts change; StartTime and StopTime wait for SetTime.
void TimedRecordingWindow::SetTimeFields()
{
    const platform::Date now = platform::Date::Now();
    DateToday.SetText(now.LongDate());
    const bool armed = armTimer().Mode() != platform::Timer::ModeOff;
    const bool startAhead = armed && !RecordingModule::TimedRecordingStartTime.isNull() &&
                            now < fromDateTime(RecordingModule::TimedRecordingStartTime);
    platform::Date start = now;
    if (startAhead) {
        start = fromDateTime(RecordingModule::TimedRecordingStartTime);
    } else if (!armed) {
        // Proposes the next half or full hour: 10:12 becomes 10:30, and 10:45 becomes 11:00.
        if (start.Minute() < 30) start.SetMinute(30);
        else {
            start.SetMinute(0);
            start.SetHour(start.Hour() + 1);
        }
    }
    StartTimeField.SetText(TimeText(start.Hour(), start.Minute()));
    if (startAhead) {
        platform::Date stop = start;
        // The stop time is worked out from the start and the duration in seconds: 10:30 and 900
        // give 10:45.
        stop.SetSecond(stop.Second() + int(RecordingModule::TimedRecordingDuration));
        StopTimeField.SetText(TimeText(stop.Hour(), stop.Minute()));
    } else if (armed) {
        StopTimeField.SetText(TimeText(now.Hour(), now.Minute()));
    } else {
        // Equal times have no length, so the user must move a time before the button can arm.
        StopTimeField.SetText(StartTimeField.Text());
    }
}

// Characters 0 to 2 count as the hour, 3 to 5 as the minute and the rest as the mark, so the colon
// at 2 selects the hour.
bool TimedRecordingWindow::fieldMouseDown(platform::EditField& field, int x, int y)
{
    const int at = field.CharacterAt(x, y);
    MySelStart = at < 3 ? 0 : at < 6 ? 3 : 6;
    // This selection is only a trigger: the change it raises runs reselect, which selects the part
    // noted in MySelStart.
    field.SetSelection(1, 2);
    return false;
}

void TimedRecordingWindow::reselect(platform::EditField& field)
{
    // Selecting raises the change again; once is enough.
    if (mInSelChange) return;
    mInSelChange = true;
    field.SetSelection(MySelStart, 2);
    mInSelChange = false;
}

// Each part wraps on its own: 59 goes to 00 without moving the hour, and 12 goes to 1 without
// changing the mark. With any other selection start the text stays as it is, but SetTime still
// runs.
void TimedRecordingWindow::step(platform::EditField& field, bool up)
{
    const QString text = field.Text();
    const int start = field.SelStart();
    QString replacement;
    if (start == 0) {
        const int h = text.mid(0, 2).trimmed().toInt();
        const int next = up ? (h < 12 ? h + 1 : 1) : (h > 1 ? h - 1 : 12);
        replacement = QStringLiteral("%1").arg(next, 2, 10, QLatin1Char(' '));
    } else if (start == 3) {
        const int m = text.mid(3, 2).toInt();
        const int next = up ? (m < 59 ? m + 1 : 0) : (m > 0 ? m - 1 : 59);
        replacement = QStringLiteral("%1").arg(next, 2, 10, QLatin1Char('0'));
    } else if (start == 6) {
        replacement = text.mid(6, 2) == QLatin1String("AM") ? QStringLiteral("PM") : QStringLiteral("AM");
    }
    if (!replacement.isEmpty()) {
        // Replacements are two characters wide, so the positions hold: " 9:30 AM" stepped up at 3
        // joins " 9:", "31" and " AM".
        field.SetText(text.left(start) + replacement + text.mid(start + 2));
        field.SetSelection(start, 2);
    }
    SetTime();
}

// Both fields are read as times of today with the seconds at 0. A stop after midnight, as in 11:00
// PM to 1:00 AM, therefore compares as earlier and keeps the button off.
void TimedRecordingWindow::SetTime()
{
    auto read = [](const platform::EditField& f) {
        platform::Date d = platform::Date::Now();
        int hour = 0, minute = 0;
        ReadTime(f.Text(), hour, minute);
        d.SetHour(hour);
        d.SetMinute(minute);
        d.SetSecond(0);
        return d;
    };
    StartTime = read(StartTimeField);
    StopTime = read(StopTimeField);
    // An earlier stop within the same hour is shown as the start: 10:30 and 10:15 show 10:30
    // twice. StopTime itself stays at 10:15, which fails the test below.
    if (StopTime->Hour() == StartTime->Hour() && StopTime->Minute() < StartTime->Minute())
        StopTimeField.SetText(StartTimeField.Text());
    const qint64 now = platform::Date::Now().TotalSeconds();
    ArmButton.SetEnabled(now < StartTime->TotalSeconds() && StartTime->TotalSeconds() < StopTime->TotalSeconds());
}

void TimedRecordingWindow::ArmButton_Action()
{
    // While armed the caption is the Close one, and a press ends the dialog without touching the
    // timer.
    if (ArmButton.Caption() != LocalizationModule::ksSet()) {
        close();
        return;
    }
    // The clock has moved on since SetTime enabled the button, so the times are checked again. A
    // missing StartTime or StopTime counts as 0 and is refused too.
    const qint64 now = platform::Date::Now().TotalSeconds();
    const qint64 delay = StartTime ? StartTime->TotalSeconds() - now : 0;
    const qint64 length = StartTime && StopTime ? StopTime->TotalSeconds() - StartTime->TotalSeconds() : 0;
    if (delay <= 0 || length <= 0) {
        platform::Sound::Beep();
        return;
    }
    RecordingModule::TimedRecordingStartTime = StartTime->ToDateTime();
    armTimer().SetPeriod(int(delay * 1000));
    RecordingModule::TimedRecordingDuration = double(length);
    // The mode goes on last, once the start, the period and the duration are in place.
    armTimer().SetMode(platform::Timer::ModeSingle);
    showArmed(true);
    ArmButton.SetDefault(true);
}

void TimedRecordingWindow::ClearButton_Action()
{
    // Switched off first, since SetTimeFields reads the mode to decide what to show.
    armTimer().SetMode(platform::Timer::ModeOff);
    RecordingModule::TimedRecordingDuration = 0;
    SetTimeFields();
    showArmed(false);
    ArmButton.SetEnabled(false);
}
