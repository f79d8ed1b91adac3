#pragma once
// The voice reminder dialog: a month calendar and a time for the current message; Set
// queues a copy of the message for the reminder helper.

#include "platform/ArrowButton.h"
#include "platform/Date.h"
#include "platform/EditField.h"
#include "platform/ListBox.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"
#include "platform/TabPanel.h"

#include <QDialog>
#include <QStringList>

#include <optional>

class ReminderWindow : public QDialog {
public:
    ReminderWindow();

    std::optional<platform::Date> selectedDate;
    QString SelectedCell;
    const QStringList months = {"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "November", "December"};

    platform::TabPanel TabPanel1;
    platform::StaticText MMessageTitle;
    platform::ArrowButton MonthPreviousButton;
    platform::StaticText MonthYearText;
    platform::ArrowButton MonthNextButton;
    platform::ListBox calList;
    platform::ArrowButton HourUp, MinuteUp, AMPMUp;
    platform::EditField HourField;
    platform::StaticText StaticText1;
    platform::EditField MinuteField;
    platform::EditField AMPMField;
    platform::ArrowButton HourDown, MinuteDown, AMPMDown;
    platform::StaticText DateText;
    platform::PushButton CancelButton;
    platform::PushButton SetButton;
    platform::PopupMenu RepeatButton;

    void LoadMonths() {}
    void SetToday();
    void LoadCalendar();
    void UpdateWindow();

    void SetButton_Action();
    // A close by the window manager is the dialog's own reject, which ends it as Cancel
    // does; an override that closes again would be refused by the close in progress.
    void CancelButton_Action() { close(); }
    bool calList_CellClick(int row, int column);
    bool calList_CellBackgroundPaint(platform::Graphics& g, int row, int column);
    bool calList_CellTextPaint(platform::Graphics& g, int row, int column);

    // Shows the implicit instance without waiting for it to close.
    static void ShowDialog();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void stepHour(int delta);
    void stepMinute(bool up);
    void flipMark();
    void stepMonth(int delta);
};
