#include "manager/ManagerDates.h"

#include "platform/Date.h"

namespace ManagerDates {

QString Shown(const QDateTime& when)
{
    if (!when.isValid()) return {};
    const platform::Date d = platform::Date::FromDateTime(when);
    return d.ShortDate() + QLatin1Char(' ') + d.ShortTime();
}

QDateTime Recorded(const platform::FolderItem& file)
{
    const QDateTime born = file.CreationDate();
    if (born.isValid()) return born;
    // The stamp in the name: three channel digits, then yyyyMMddhhmmss.
    return QDateTime::fromString(file.Name().mid(3, 14), QStringLiteral("yyyyMMddhhmmss"));
}

QString Due(qint64 seconds1904)
{
    const platform::Date d = platform::Date::FromTotalSeconds(seconds1904);
    return d.ShortDate() + QLatin1Char(' ') + d.ShortTime();
}

}  // namespace ManagerDates
