#include "manager/ManagerDates.h"

#include "platform/Date.h"

#include <iterator>

namespace ManagerDates {

namespace {

QString fitted(const platform::Date& d, const Fits& fits)
{
    const QString forms[] = {
        d.ShortDate() + QLatin1Char(' ') + d.ShortTime(),
        d.CompactDate() + QLatin1Char(' ') + d.ShortTime(),
        d.CompactDate() + QLatin1Char(' ') + d.CompactTime(),
        d.CompactDate(true) + QLatin1Char(' ') + d.CompactTime(),
    };
    if (fits)
        for (const QString& f : forms)
            if (fits(f)) return f;
    return fits ? forms[std::size(forms) - 1] : forms[0];
}

}  // namespace

QString Shown(const QDateTime& when, const Fits& fits)
{
    if (!when.isValid()) return {};
    return fitted(platform::Date::FromDateTime(when), fits);
}

QDateTime Recorded(const platform::FolderItem& file)
{
    const QDateTime born = file.CreationDate();
    if (born.isValid()) return born;
    // The stamp in the name: three channel digits, then yyyyMMddhhmmss.
    return QDateTime::fromString(file.Name().mid(3, 14), QStringLiteral("yyyyMMddhhmmss"));
}

QString Due(qint64 seconds1904, const Fits& fits)
{
    return fitted(platform::Date::FromTotalSeconds(seconds1904), fits);
}

}  // namespace ManagerDates
