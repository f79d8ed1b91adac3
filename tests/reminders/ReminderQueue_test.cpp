// Reminder file names: how they are written and read, and when a repeating one comes back.

#include "reminders/ReminderQueue.h"

#include "platform/Date.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"

namespace {

using ReminderQueue::Parse;

// A name is 00R, a 14-digit stamp, the due time in seconds, one repeat digit, an underscore, the
// title and the extension. Due 3319888800 and repeat 0 therefore run together as 33198888000, and
// an empty title still keeps its underscore.
TEST(ReminderQueue, NameCarriesStampDueRepeatTitleAndExtension)
{
    EXPECT_EQ(ReminderQueue::FileName("20090314150926", 3319888800, 0, "Keys", "mov"),
              "00R2009031415092633198888000_Keys.mov");
    EXPECT_EQ(ReminderQueue::FileName("20090314150926", 3319888800, 0, "", "caf"),
              "00R2009031415092633198888000_.caf");
    // Reading back splits the last digit off as the repeat, here 3, and accepts the extension in
    // capitals too.
    const auto r = Parse("00R2009031415092633198888003_Keys.MOV");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->due, 3319888800);
    EXPECT_EQ(r->repeat, 3);
    EXPECT_EQ(r->title, "Keys");
}

// The due field has no fixed width: whatever lies between the stamp and the final repeat digit is
// the due time. The tail 12 in the second name thus reads as due 1, repeat 2.
TEST(ReminderQueue, ReadsAnyNumberOfDueDigits)
{
    const auto eleven = Parse("00R20090314150926331988880001_T.wav");
    ASSERT_TRUE(eleven);
    EXPECT_EQ(eleven->due, 33198888000);
    EXPECT_EQ(eleven->repeat, 1);
    const auto short_ = Parse("00R2009031415092612_x.mov");
    ASSERT_TRUE(short_);
    EXPECT_EQ(short_->due, 1);
}

TEST(ReminderQueue, LeavesNamesItCannotReadAlone)
{
    // The due digits of the last name still fit a 64-bit integer, so its refusal has to come from
    // the calendar's limit, not from an overflow.
    for (const char* name : {"00R2009031415092633198888005_Five.mov",   // no such repeat
                             "00R2009031415092633198888000_Keys.m4a",   // not a message file
                             "00R20090314150926_Keys.mov",              // no due field
                             "00R2009031415092633198x88000_Keys.mov",   // not digits
                             "00R200903141509263319888800",             // no extension
                             "00S2009031415092633198888000_Keys.mov",   // a sticky
                             "003200903141509263_Keys.mov",             // a message
                             "00R2009031415092_6_Keys.mov",             // a short stamp
                             "00R20260101120000999999999999999990_Far.mov"})   // past the calendar
        EXPECT_FALSE(Parse(name)) << name;
}

TEST(ReminderQueue, ReadsADueTimeUpToTheCalendarsLastSecond)
{
    // The limit is inclusive: this second survives the round trip and converts to a valid date and
    // time, while one second more is refused.
    const qint64 last = platform::Date(9999, 12, 31, 23, 59, 59).TotalSeconds();
    const auto r = Parse(ReminderQueue::FileName("20260101120000", last, 0, "End", "mov"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->due, last);
    EXPECT_TRUE(platform::Date::FromTotalSeconds(r->due).ToDateTime().isValid());
    EXPECT_FALSE(Parse(ReminderQueue::FileName("20260101120000", last + 1, 0, "End", "mov")));
}

qint64 at(int y, int mo, int d, int h = 9, int mi = 0) { return platform::Date(y, mo, d, h, mi).TotalSeconds(); }

struct NextCase {
    const char* name;
    qint64 due;
    int repeat;
    qint64 now;
    qint64 next;
};

// The answer has to be worked out from the original due date, not from a shortened one: a reminder
// of 31 January falls on 28 February, yet asked on 1 March it gives 31 March. Occurrences already
// missed are passed over: weekly from 14 March, asked on 1 April, skips 21 and 28 March and gives
// 4 April.
const NextCase kNext[] = {
    {"DailyTomorrow", at(2009, 3, 14), 1, at(2009, 3, 14, 9, 1), at(2009, 3, 15)},
    {"DailySkipsMissedDays", at(2009, 3, 1), 1, at(2009, 3, 14, 12), at(2009, 3, 15)},
    {"DailyOverMonthEnd", at(2009, 3, 31), 1, at(2009, 3, 31, 10), at(2009, 4, 1)},
    {"Weekly", at(2009, 3, 14), 2, at(2009, 3, 14, 10), at(2009, 3, 21)},
    {"WeeklySkipsMissedWeeks", at(2009, 3, 14), 2, at(2009, 4, 1), at(2009, 4, 4)},
    {"MonthlySameDay", at(2009, 3, 14), 3, at(2009, 3, 14, 10), at(2009, 4, 14)},
    {"MonthlyToTheMonthsLast", at(2009, 1, 31), 3, at(2009, 1, 31, 10), at(2009, 2, 28)},
    {"MonthlyComesBackToThe31st", at(2009, 1, 31), 3, at(2009, 3, 1), at(2009, 3, 31)},
    {"MonthlyOverYearEnd", at(2009, 12, 5), 3, at(2009, 12, 6), at(2010, 1, 5)},
    {"Yearly", at(2009, 3, 14), 4, at(2009, 3, 15), at(2010, 3, 14)},
    {"YearlyFrom29February", at(2008, 2, 29), 4, at(2008, 3, 1), at(2009, 2, 28)},
    {"YearlyBackTo29February", at(2008, 2, 29), 4, at(2011, 3, 1), at(2012, 2, 29)},
};

class NextDue : public ::testing::TestWithParam<NextCase> {};

TEST_P(NextDue, IsTheFirstOccurrenceAfterNow)
{
    const auto& c = GetParam();
    // In each row now is later than due, so the due time itself is never the answer.
    EXPECT_EQ(ReminderQueue::NextDue(c.due, c.repeat, c.now), c.next);
}

INSTANTIATE_TEST_SUITE_P(ReminderQueue, NextDue, ::testing::ValuesIn(kNext),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReminderQueue, WithDueKeepsStampTitleAndExtension)
{
    const auto r = Parse("00R2009031415092633198888001_Keys.caf");
    ASSERT_TRUE(r);
    // The new time is 86400 seconds, one day, after the old. The repeat digit 1 has to survive
    // too, or the reminder would stop coming back.
    EXPECT_EQ(ReminderQueue::WithDue(*r, 3319975200), "00R2009031415092633199752001_Keys.caf");
}

}  // namespace
