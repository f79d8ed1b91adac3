// The framework's date: carrying fields, the 1904 seconds count on the wall clock, the clock.

#include "platform/Date.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"

#include <QLocale>

namespace {

// The change is a plain function pointer, so the lambdas in the table cannot capture anything.
// Seconds are neither listed nor compared.
struct CarryCase {
    const char* name;
    platform::Date start;
    void (*change)(platform::Date&);
    int y, mo, d, h, mi;
};

// Changing the month keeps the day number and lets the surplus run on: 31 January 2009 set to
// month 2 is "31 February", three days past the 28th, so 3 March. In leap year 2008 it is two days
// past the 29th, so 2 March. Day 0 is the last day of the month before, and day -1 the one before
// that.
const CarryCase kCarry[] = {
    {"Month13IsJanuaryNextYear", {2009, 12, 15, 10, 0}, [](platform::Date& x) { x.SetMonth(13); }, 2010, 1, 15, 10, 0},
    {"Month0IsDecemberBefore", {2009, 1, 15, 10, 0}, [](platform::Date& x) { x.SetMonth(0); }, 2008, 12, 15, 10, 0},
    {"Day0IsLastOfMonthBefore", {2009, 3, 15, 10, 0}, [](platform::Date& x) { x.SetDay(0); }, 2009, 2, 28, 10, 0},
    {"NegativeDaysCountBack", {2009, 3, 15, 10, 0}, [](platform::Date& x) { x.SetDay(-1); }, 2009, 2, 27, 10, 0},
    {"DayBeyondMonthRunsOn", {2009, 1, 31, 10, 0}, [](platform::Date& x) { x.SetMonth(2); }, 2009, 3, 3, 10, 0},
    {"LeapFebruary", {2008, 1, 31, 10, 0}, [](platform::Date& x) { x.SetMonth(2); }, 2008, 3, 2, 10, 0},
    {"Hour24IsMidnightNextDay", {2009, 12, 31, 23, 20}, [](platform::Date& x) { x.SetHour(24); }, 2010, 1, 1, 0, 20},
    {"HourPlusOneAt2320", {2009, 5, 31, 23, 20}, [](platform::Date& x) { x.SetHour(x.Hour() + 1); x.SetMinute(0); }, 2009, 6, 1, 0, 0},
    {"MinuteMinusOne", {2009, 5, 1, 0, 0}, [](platform::Date& x) { x.SetMinute(-1); }, 2009, 4, 30, 23, 59},
};

class DateCarry : public ::testing::TestWithParam<CarryCase> {};

TEST_P(DateCarry, FieldsOutsideTheirRangeCarryAsOnACalendar)
{
    const auto& c = GetParam();
    platform::Date d = c.start;
    c.change(d);
    EXPECT_EQ(d.Year(), c.y);
    EXPECT_EQ(d.Month(), c.mo);
    EXPECT_EQ(d.Day(), c.d);
    EXPECT_EQ(d.Hour(), c.h);
    EXPECT_EQ(d.Minute(), c.mi);
}

// The name becomes part of the test's name, so each must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Date, DateCarry, ::testing::ValuesIn(kCarry),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Date, SecondsCountFrom1904OnTheWallClock)
{
    EXPECT_EQ(platform::Date(1904, 1, 1).TotalSeconds(), 0);
    EXPECT_EQ(platform::Date(1904, 1, 2, 0, 0, 1).TotalSeconds(), 86401);
    // The ten-digit range of a reminder's due field.
    EXPECT_EQ(platform::Date(1935, 9, 9, 1, 46, 40).TotalSeconds(), 1000000000);
    // This count does not fit in 32 bits, so the result type has to be wider.
    EXPECT_EQ(platform::Date(2220, 11, 19, 17, 46, 39).TotalSeconds(), 9999999999);
    const platform::Date d(2009, 3, 14, 15, 9, 26);
    EXPECT_EQ(platform::Date::FromTotalSeconds(d.TotalSeconds()), d);
    EXPECT_EQ(platform::Date::FromTotalSeconds(d.TotalSeconds()).Minute(), 9);
}

TEST(Date, ADayWithAClockChangeStillHas86400Seconds)
{
    // Changes the zone for the whole process; tzset makes the C library read TZ again before the
    // dates below are used.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    // 29 March 2009: 02:00 became 03:00 in Berlin.
    const platform::Date before(2009, 3, 29, 0, 0);
    const platform::Date after(2009, 3, 30, 0, 0);
    // Only 23 hours really pass between these midnights, 82800 seconds. The count treats the date
    // as plain fields and ignores the zone.
    EXPECT_EQ(after.TotalSeconds() - before.TotalSeconds(), 86400);
    // A wall-clock moment the change skipped lies just after the gap.
    const QDateTime skipped = platform::Date(2009, 3, 29, 2, 30).ToDateTime();
    // The result is the first moment after the gap, not 02:30 moved on by an hour to 03:30.
    EXPECT_EQ(skipped.time(), QTime(3, 0));
    EXPECT_EQ(skipped.date(), QDate(2009, 3, 29));
    EXPECT_EQ(platform::Date::FromDateTime(QDateTime(QDate(2009, 3, 29), QTime(3, 0))).Hour(), 3);
}

TEST(Date, DayOfWeekRunsFromSunday)
{
    // Qt's own QDate counts from Monday as 1 to Sunday as 7, so its number cannot be passed on
    // unchanged.
    EXPECT_EQ(platform::Date(2009, 3, 1).DayOfWeek(), 1);    // a Sunday
    EXPECT_EQ(platform::Date(2009, 3, 7).DayOfWeek(), 7);    // a Saturday
    EXPECT_EQ(platform::Date(1904, 1, 1).DayOfWeek(), 6);    // a Friday
}

TEST(Date, NowComesFromTheOneClockTestsCanSet)
{
    // The override is global, so it is lifted right after the one reading and before any check.
    platform::Clock::Override([] { return QDateTime(QDate(2010, 2, 3), QTime(10, 59, 30)); });
    const platform::Date now = platform::Date::Now();
    platform::Clock::Override({});
    EXPECT_EQ(now.Hour(), 10);
    EXPECT_EQ(now.Second(), 30);
    EXPECT_EQ(now.Day(), 3);
    EXPECT_NE(platform::Date::Now().Year(), 2010);
}

TEST(Date, ShorterFormsKeepTheLocalesOrderAndAlwaysTheTime)
{
    // Each list runs from the longest form to the shortest and keeps its four entries even where a
    // locale gives the same text twice.
    const struct {
        const char* locale;
        QStringList forms;
    } cases[] = {
        {"C", {"27 Dec 2026 04:45:12", "27 Dec 2026 04:45", "27/12/26 04:45", "27/12 04:45"}},
        {"en_US", {"12/27/26 4:45 AM", "12/27/26 4:45 AM", "12/27/26 4:45 AM", "12/27 4:45 AM"}},
        {"de_DE", {"27.12.26 04:45", "27.12.26 04:45", "27.12.26 04:45", "27.12 04:45"}},
        {"fr_FR", {"27/12/2026 04:45", "27/12/2026 04:45", "27/12/26 04:45", "27/12 04:45"}},
        {"sv_SE", {"2026-12-27 04:45", "2026-12-27 04:45", "26-12-27 04:45", "12-27 04:45"}},
    };
    const QDateTime moment(QDate(2026, 12, 27), QTime(4, 45, 12));
    for (const auto& c : cases) {
        // DateTimeForms takes only the moment and follows the default locale, which is therefore
        // set for each case and put back after the loop.
        QLocale::setDefault(QLocale(QLatin1String(c.locale)));
        EXPECT_EQ(platform::DateTimeForms(moment), c.forms) << c.locale;
    }
    QLocale::setDefault(QLocale::c());
}

}  // namespace
