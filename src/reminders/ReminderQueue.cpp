/*
 * Builds and takes apart the file names that carry a queued reminder's due time and repeat code,
 * and finds when a repeating one falls due next. FileName and WithDue put ReminderCode behind the
 * same 17-character head that Parse expects, so the layout must change in all of them together. No
 * state is kept here.
 */
#include "reminders/ReminderQueue.h"

#include "platform/Date.h"

namespace ReminderQueue {

namespace {

bool allDigits(QStringView s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return !s.isEmpty();
}

platform::Date addRepeat(const platform::Date& from, int repeat, int times)
{
    platform::Date d = from;
    switch (repeat) {
    case Daily: d.SetDay(d.Day() + times); break;
    case Weekly: d.SetDay(d.Day() + 7 * times); break;
    case Monthly:
    case Yearly: {
        // Counted from the original day, so that 31 January, 28 February, 31 March... keeps
        // coming back to the 31st where the month has one.
        const int months = repeat == Monthly ? times : 12 * times;
        // Built on day 1, which every month has, so only the month count moves the date. A month
        // past 12 must carry into the year: November plus 3 is month 14, the next February.
        platform::Date first(from.Year(), from.Month() + months, 1, from.Hour(), from.Minute(), from.Second());
        first.SetDay(std::min(from.Day(), first.DaysInMonth()));
        d = first;
        break;
    }
    default: break;
    }
    return d;
}

}  // namespace

QString ReminderCode(qint64 dueSeconds, int repeat) { return QString::number(dueSeconds) + QString::number(repeat); }

QString FileName(const QString& stamp, qint64 dueSeconds, int repeat, const QString& title, const QString& extension)
{
    return QStringLiteral("00R") + stamp + ReminderCode(dueSeconds, repeat) + QLatin1Char('_') + title +
           QLatin1Char('.') + extension;
}

std::optional<Reminder> Parse(const QString& name)
{
    if (!name.startsWith(QLatin1String("00R"))) return std::nullopt;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return std::nullopt;
    const QString ext = name.mid(dot + 1).toLower();
    if (ext != QLatin1String("mov") && ext != QLatin1String("wav") && ext != QLatin1String("caf")) return std::nullopt;
    if (name.size() < 17 || !allDigits(QStringView(name).mid(3, 14))) return std::nullopt;
    // The first underscore behind the 17 fixed characters ends the code, and the last dot starts
    // the extension, so a title may hold both characters.
    const int bar = name.indexOf(QLatin1Char('_'), 17);
    if (bar < 0 || bar > dot) return std::nullopt;
    const QStringView code = QStringView(name).mid(17, bar - 17);
    // At least one due digit and the repeat digit; at most 17 due digits, which fit a qint64.
    // "34567890121" is due at 3456789012 with repeat 1.
    if (code.size() < 2 || !allDigits(code) || code.size() > 18) return std::nullopt;
    Reminder r;
    r.name = name;
    r.repeat = code.back().digitValue();
    if (r.repeat > Yearly) return std::nullopt;
    bool ok = false;
    r.due = code.left(code.size() - 1).toLongLong(&ok);
    // A due time past the calendar is as unreadable as a bad name: nothing could wait for it.
    if (!ok || r.due > platform::Date::MaxTotalSeconds()) return std::nullopt;
    r.title = name.mid(bar + 1, dot - bar - 1);
    return r;
}

qint64 NextDue(qint64 due, int repeat, qint64 now)
{
    if (repeat <= NoRepeat || repeat > Yearly) return due;
    const platform::Date from = platform::Date::FromTotalSeconds(due);
    // Skip the missed occurrences in one stride where the step is fixed, then walk.
    int times = 1;
    if (repeat == Daily || repeat == Weekly) {
        const qint64 step = repeat == Daily ? 86400 : 7 * 86400;
        // Full steps missed, plus one: a daily reminder 200000 seconds late has missed 2 full
        // days, so the walk starts at 3.
        if (now >= due) times = int(std::min<qint64>((now - due) / step + 1, 1 << 30));
    }
    for (;; ++times) {
        const qint64 next = addRepeat(from, repeat, times).TotalSeconds();
        if (next > now) return next;
    }
}

QString WithDue(const Reminder& r, qint64 due)
{
    // Needs a name that Parse has accepted, which guarantees this underscore.
    const int bar = r.name.indexOf(QLatin1Char('_'), 17);
    return r.name.left(17) + ReminderCode(due, r.repeat) + r.name.mid(bar);
}

}  // namespace ReminderQueue
