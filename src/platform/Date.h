#pragma once
// The framework's date: a local calendar date and time whose fields can each be set to
// any whole number and carry into the larger ones as on a calendar (month 13 is January of
// the next year, day 0 the last day of the month before, hour 24 midnight of the next day).
// Its seconds count from 1904-01-01 00:00:00 on the local wall clock: days x 86400 plus the
// time of day, so a clock change never shifts it. "Now" comes from one clock that tests
// can set.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

class Date {
public:
    Date() = default;   // 1904-01-01 00:00:00
    Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    static Date Now();
    static Date FromTotalSeconds(qint64 seconds);
    static Date FromDateTime(const QDateTime& dt);
    // The last second the calendar and the system's date texts and time conversions hold
    // (the end of the year 9999); the first is 0.
    static qint64 MaxTotalSeconds();

    int Year() const { return mYear; }
    int Month() const { return mMonth; }
    int Day() const { return mDay; }
    int Hour() const { return mHour; }
    int Minute() const { return mMinute; }
    int Second() const { return mSecond; }
    void SetYear(int v);
    void SetMonth(int v);
    void SetDay(int v);
    void SetHour(int v);
    void SetMinute(int v);
    void SetSecond(int v);

    int DayOfWeek() const;         // 1 Sunday .. 7 Saturday
    int DaysInMonth() const;
    qint64 TotalSeconds() const;

    // The system's texts for this moment.
    QString LongDate() const;
    QString ShortDate() const;
    QString ShortTime() const;
    QString LongTime() const;
    // Shorter forms of the short date and time, for a narrow place: the year in two digits
    // (and, with numericMonth, the month as a number and no weekday); the time without its
    // seconds.
    QString CompactDate(bool numericMonth = false) const;
    QString CompactTime() const;

    QDate ToQDate() const { return QDate(mYear, mMonth, mDay); }
    QDateTime ToDateTime() const;  // local time; a moment a clock change skips lies after the gap

    friend bool operator==(const Date& a, const Date& b) { return a.TotalSeconds() == b.TotalSeconds(); }
    friend bool operator<(const Date& a, const Date& b) { return a.TotalSeconds() < b.TotalSeconds(); }

private:
    void normalize(int year, int month, qint64 day, qint64 hour, qint64 minute, qint64 second);

    int mYear = 1904, mMonth = 1, mDay = 1, mHour = 0, mMinute = 0, mSecond = 0;
};

// A moment's date and time in the current locale, from the longest text to the shortest:
// the short date and the short time; the same without seconds; the date in digits with a
// two-digit year; the day and the month in digits. Each form keeps the locale's order and
// separators, and each has the time of day (hours and minutes).
QStringList DateTimeForms(const QDateTime& moment);

namespace Clock {
// The present local date and time (the system's, unless tests set another).
QDateTime Now();
// Tests: a function that gives "now"; an empty one restores the system's clock.
void Override(std::function<QDateTime()> now);
}  // namespace Clock

}  // namespace platform
