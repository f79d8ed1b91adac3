/*
 * Keeps a calendar date and time whose fields are always in range, because the constructor with
 * fields, the setters and FromTotalSeconds all pass through normalize. The other methods read
 * those fields to make a count of seconds, a QDateTime or a text in the locale's own pattern. The
 * present moment comes from Clock::Now, which asks the override first and the system's clock
 * otherwise.
 */
#include "platform/Date.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>

namespace platform {

namespace {

// 1904-01-01 as a Julian day, a plain number so that static tables elsewhere may use it.
constexpr qint64 kEpochJulianDay = 2416481;

// Rounds down where C++ division rounds towards zero, so that times before a boundary borrow from
// the larger field: floorDiv(-1, 86400) is -1 and floorMod(-1, 86400) is 86399.
qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
qint64 floorMod(qint64 a, qint64 b) { return a - floorDiv(a, b) * b; }

std::function<QDateTime()>& clockOverride()
{
    static std::function<QDateTime()> f;
    return f;
}

}  // namespace

Date::Date(int year, int month, int day, int hour, int minute, int second)
{
    normalize(year, month, day, hour, minute, second);
}

// The month is carried into the year first, and the days are then counted from the first of that
// month. A day the month lacks therefore runs on into the next: month 2 with day 31 in 2023 is 1
// February plus 30 days, 3 March.
void Date::normalize(int year, int month, qint64 day, qint64 hour, qint64 minute, qint64 second)
{
    const qint64 t = hour * 3600 + minute * 60 + second;
    // Hour 24 gives one day to carry and 0 seconds; second -1 at midnight gives -1 day and 86399
    // seconds, 23:59:59 of the day before.
    const qint64 carryDays = floorDiv(t, 86400);
    const qint64 secs = floorMod(t, 86400);
    // Months count from 0 here, so that month 0 becomes December of the year before and month 13
    // January of the next.
    const qint64 m0 = qint64(month) - 1;
    const int y = int(year + floorDiv(m0, 12));
    const int m = int(floorMod(m0, 12)) + 1;
    const QDate d = QDate(y, m, 1).addDays(day - 1 + carryDays);
    mYear = d.year();
    mMonth = d.month();
    mDay = d.day();
    mHour = int(secs / 3600);
    mMinute = int(secs / 60 % 60);
    mSecond = int(secs % 60);
}

void Date::SetYear(int v) { normalize(v, mMonth, mDay, mHour, mMinute, mSecond); }
// Each setter carries at once, so the order of calls matters: on 31 January 2023, SetMonth(2) and
// then SetDay(5) gives 5 March, the other order 5 February.
void Date::SetMonth(int v) { normalize(mYear, v, mDay, mHour, mMinute, mSecond); }
void Date::SetDay(int v) { normalize(mYear, mMonth, v, mHour, mMinute, mSecond); }
void Date::SetHour(int v) { normalize(mYear, mMonth, mDay, v, mMinute, mSecond); }
void Date::SetMinute(int v) { normalize(mYear, mMonth, mDay, mHour, v, mSecond); }
void Date::SetSecond(int v) { normalize(mYear, mMonth, mDay, mHour, mMinute, v); }

// Qt counts Monday 1 to Sunday 7; the remainder turns Sunday into 0 and then 1, and Saturday into
// 7.
int Date::DayOfWeek() const { return ToQDate().dayOfWeek() % 7 + 1; }
int Date::DaysInMonth() const { return ToQDate().daysInMonth(); }

qint64 Date::TotalSeconds() const
{
    return (ToQDate().toJulianDay() - kEpochJulianDay) * 86400 + mHour * 3600 + mMinute * 60 + mSecond;
}

Date Date::FromTotalSeconds(qint64 seconds)
{
    Date d;
    // The whole count goes in as seconds and normalize spreads it: 86401 is 1904-01-02 00:00:01,
    // and -1 the last second of 1903.
    d.normalize(1904, 1, 1, 0, 0, seconds);
    return d;
}

Date Date::FromDateTime(const QDateTime& dt)
{
    const QDateTime local = dt.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    return Date(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

Date Date::Now() { return FromDateTime(Clock::Now()); }

QDateTime Date::ToDateTime() const
{
    const QTime time(mHour, mMinute, mSecond);
    const QDateTime dt(ToQDate(), time);
    if (dt.isValid()) return dt;
    // A wall-clock time that a clock change skips: the change itself, the first moment after
    // the gap. The change lies less than a day after this wall-clock time read as UTC.
    const QDateTime wallAsUtc(ToQDate(), time, Qt::UTC);
    if (!wallAsUtc.isValid()) return dt;
    // The search starts a day early because the change may lie on either side of the wall time
    // read as UTC. Where clocks go from 02:00 to 03:00 at 01:00 UTC, 02:30 finds that change and
    // becomes 03:00.
    const QTimeZone::OffsetData change = QTimeZone::systemTimeZone().nextTransition(wallAsUtc.addDays(-1));
    // A later transition, perhaps months away, has nothing to do with this time.
    if (change.atUtc.isValid() && change.atUtc <= wallAsUtc.addDays(1)) return change.atUtc.toLocalTime();
    return dt;
}

qint64 Date::MaxTotalSeconds() { return Date(9999, 12, 31, 23, 59, 59).TotalSeconds(); }

QString Date::LongDate() const { return QLocale::system().toString(ToQDate(), QLocale::LongFormat); }
QString Date::ShortDate() const { return QLocale::system().toString(ToQDate(), QLocale::ShortFormat); }
QString Date::ShortTime() const { return QLocale::system().toString(QTime(mHour, mMinute, mSecond), QLocale::ShortFormat); }
QString Date::LongTime() const { return QLocale::system().toString(QTime(mHour, mMinute, mSecond), QLocale::LongFormat); }

QString Date::CompactDate(bool numericMonth) const
{
    // Compiled once: a list formats many dates.
    static const QRegularExpression longYear(QStringLiteral("y{3,}")), longMonth(QStringLiteral("M{3,}")),
        weekday(QStringLiteral("d{3,}[,.]?\\s*"));
    const QLocale locale = QLocale::system();
    QString format = locale.dateFormat(QLocale::ShortFormat);
    format.replace(longYear, QStringLiteral("yy"));
    if (numericMonth) {
        format.replace(longMonth, QStringLiteral("MM"));
        format.remove(weekday);
    }
    // Trimmed because a weekday at the pattern's end leaves the space before it.
    return locale.toString(ToQDate(), format.trimmed());
}

QString Date::CompactTime() const
{
    static const QRegularExpression seconds(QStringLiteral("[:.]s{1,2}"));
    const QLocale locale = QLocale::system();
    QString format = locale.timeFormat(QLocale::ShortFormat);
    format.remove(seconds);
    return locale.toString(QTime(mHour, mMinute, mSecond), format.trimmed());
}

QStringList DateTimeForms(const QDateTime& moment)
{
    // The application's default locale, whereas Date's own texts use the system's.
    const QLocale here;
    const QDate date = moment.date();
    const QTime time = moment.time();
    QString clock = here.timeFormat(QLocale::ShortFormat);
    clock.remove(QRegularExpression(QStringLiteral("[:.]ss?")));
    const QString hoursMinutes = here.toString(time, clock);

    // The short date's order of day, month and year, in digits.
    const QString shortDate = here.dateFormat(QLocale::ShortFormat);
    QString separator = QStringLiteral("/");
    // The first separator found is used between all the fields; a pattern with none of these gets
    // a slash.
    const QRegularExpressionMatch sep = QRegularExpression(QStringLiteral("[/.-]")).match(shortDate);
    if (sep.hasMatch()) separator = sep.captured();
    const bool paddedDay = shortDate.contains(QLatin1String("dd"));
    const bool paddedMonth = shortDate.contains(QLatin1String("MM")) && !shortDate.contains(QLatin1String("MMM"));
    struct Field {
        qsizetype at;
        QString format;
    };
    auto position = [&shortDate](QChar c) {
        const qsizetype i = shortDate.indexOf(c);
        // A letter the pattern lacks sorts last, and the stable sort keeps such fields in the
        // order day, month, year.
        return i < 0 ? shortDate.size() : i;
    };
    QList<Field> fields = {{position(QLatin1Char('d')), paddedDay ? QStringLiteral("dd") : QStringLiteral("d")},
                           {position(QLatin1Char('M')), paddedMonth ? QStringLiteral("MM") : QStringLiteral("M")},
                           {position(QLatin1Char('y')), QStringLiteral("yy")}};
    std::stable_sort(fields.begin(), fields.end(), [](const Field& a, const Field& b) { return a.at < b.at; });
    QStringList withYear, withoutYear;
    // From "dd.MM.yyyy" this makes dd, MM, yy with the year and dd, MM without it.
    for (const Field& f : fields) {
        withYear << f.format;
        if (f.format != QLatin1String("yy")) withoutYear << f.format;
    }

    const QString space = QStringLiteral(" ");
    return {here.toString(date, QLocale::ShortFormat) + space + here.toString(time, QLocale::ShortFormat),
            here.toString(date, QLocale::ShortFormat) + space + hoursMinutes,
            here.toString(date, withYear.join(separator)) + space + hoursMinutes,
            here.toString(date, withoutYear.join(separator)) + space + hoursMinutes};
}

namespace Clock {

QDateTime Now()
{
    const auto& f = clockOverride();
    return f ? f() : QDateTime::currentDateTime();
}

void Override(std::function<QDateTime()> now) { clockOverride() = std::move(now); }

}  // namespace Clock

}  // namespace platform
