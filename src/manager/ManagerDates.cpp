#include "manager/ManagerDates.h"

#include "platform/Date.h"

#include <functional>
#include <iterator>

namespace ManagerDates {

namespace {

QString fitted(const platform::Date& d, const Fits& fits)
{
    // Each form is made only when the one before it does not fit: a form costs the locale's
    // formats and their rewriting, and the manager's list makes one for each of its rows.
    const std::function<QString()> forms[] = {
        [&] { return d.ShortDate() + QLatin1Char(' ') + d.ShortTime(); },
        [&] { return d.CompactDate() + QLatin1Char(' ') + d.ShortTime(); },
        [&] { return d.CompactDate() + QLatin1Char(' ') + d.CompactTime(); },
        [&] { return d.CompactDate(true) + QLatin1Char(' ') + d.CompactTime(); },
    };
    if (!fits) return forms[0]();
    for (std::size_t i = 0; i + 1 < std::size(forms); ++i) {
        const QString f = forms[i]();
        if (fits(f)) return f;
    }
    return forms[std::size(forms) - 1]();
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
