#pragma once
// The timed-recording dialog: a start and a stop time of the current day, and the recorder's
// single-shot timer armed for the start. Whether a recording is armed is that timer's mode.

#include "platform/Date.h"
#include "platform/EditField.h"
#include "platform/GroupBox.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"
#include "platform/TabPanel.h"
#include "platform/UpDownArrows.h"

#include <QWidget>

#include <optional>

class TimedRecordingWindow : public QWidget {
public:
    TimedRecordingWindow();

    int MySelStart = 0;
    std::optional<platform::Date> StartTime;
    std::optional<platform::Date> StopTime;

    platform::TabPanel TabPanel1;
    platform::GroupBox GroupBox1;
    platform::StaticText StaticText1;
    platform::UpDownArrows StartTimeArrows;
    platform::UpDownArrows StopTimeArrows;
    platform::StaticText StaticText2;
    platform::EditField StartTimeField;
    platform::EditField StopTimeField;
    platform::GroupBox GroupBox2;
    platform::StaticText ArmedText;
    platform::PushButton ArmButton;
    platform::PushButton ClearButton;
    platform::StaticText DateToday;

    void StartTimeArrows_Down() { step(StartTimeField, false); }
    void StartTimeArrows_Up() { step(StartTimeField, true); }
    void StopTimeArrows_Down() { step(StopTimeField, false); }
    void StopTimeArrows_Up() { step(StopTimeField, true); }
    bool StartTimeField_MouseDown(int x, int y) { return fieldMouseDown(StartTimeField, x, y); }
    bool StopTimeField_MouseDown(int x, int y) { return fieldMouseDown(StopTimeField, x, y); }
    void StartTimeField_SelChange() { reselect(StartTimeField); }
    void StopTimeField_SelChange() { reselect(StopTimeField); }
    void ArmButton_Action();
    void ClearButton_Action();
    void Event_Open();
    void SetTime();
    void SetTimeFields();

    // "hh:mm AM" on the 12-hour clock, and back to an hour of the day.
    static QString TimeText(int hour, int minute);
    static void ReadTime(const QString& text, int& hour, int& minute);

    // Shows the implicit instance, or brings an open one to the front.
    static void ShowDialog();
    // The armed start could not record and nothing is armed any more: an open dialog says so.
    static void TimedStartRefused();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void step(platform::EditField& field, bool up);
    bool fieldMouseDown(platform::EditField& field, int x, int y);
    void reselect(platform::EditField& field);
    void showArmed(bool armed);
    bool mInSelChange = false;
};
