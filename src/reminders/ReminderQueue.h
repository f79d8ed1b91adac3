#pragma once
// Queued voice reminders: the "00R" files of the recordings folder, named
//   "00R" + stamp (14 digits) + due seconds + repeat digit + "_" + title + "." + extension,
// where the due seconds count from 1904-01-01 on the local wall clock. The program writes
// them; the reminder helper reads, plays, deletes or moves them on to their next due moment.

#include <QString>

#include <optional>

namespace ReminderQueue {

enum Repeat { NoRepeat = 0, Daily = 1, Weekly = 2, Monthly = 3, Yearly = 4 };

struct Reminder {
    QString name;        // the file's name
    qint64 due = 0;      // seconds since 1904-01-01, local wall clock
    int repeat = 0;      // 0..4
    QString title;
};

// "##########" and the repeat digit, without separator.
QString ReminderCode(qint64 dueSeconds, int repeat);
QString FileName(const QString& stamp, qint64 dueSeconds, int repeat, const QString& title,
                 const QString& extension);

// A name the helper can act on: "00R", a 14-digit stamp, digits up to the first "_" (the last
// one the repeat code, 0..4, before it the due seconds, no later than the calendar goes), and
// the extension mov, wav or caf in any case. Anything else is left alone.
std::optional<Reminder> Parse(const QString& name);

// The first occurrence after now of a repeating reminder, missed ones skipped: a day, a week,
// a month (the same day, or the month's last) or a year (29 February gives 28 February).
qint64 NextDue(qint64 due, int repeat, qint64 now);

// The same reminder's name with another due moment.
QString WithDue(const Reminder& r, qint64 due);

}  // namespace ReminderQueue
