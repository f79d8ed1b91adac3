// Formatting and file-name helpers.

#include "core/GlobalModule.h"

#include <QRegularExpression>

#include <cmath>

namespace GlobalModule {

namespace {
// The framework's mask "00": rounded to a whole number, at least two digits.
QString twoDigits(double v) { return QStringLiteral("%1").arg(qint64(std::llround(v)), 2, 10, QLatin1Char('0')); }
}  // namespace

QString ConvertTime(double seconds)
{
    double hours = 0, minutes = 0, secs = 0;
    if (seconds >= 3600) {
        hours = std::floor(std::trunc(seconds) / 3600);
        minutes = std::floor(std::trunc(seconds - 3600 * hours) / 60);
        secs = seconds - 3600 * hours - 60 * minutes;
    } else if (seconds >= 60) {
        minutes = std::floor(std::trunc(seconds) / 60);
        secs = std::fmod(std::trunc(seconds), 60);
    } else {
        secs = seconds;
    }
    // A 60 produced by rounding the seconds carries into the minutes (59.6 s is 00:01:00),
    // and likewise from the minutes into the hours.
    double s = std::llround(secs), m = minutes, h = hours;
    if (s >= 60) { s -= 60; m += 1; }
    if (m >= 60) { m -= 60; h += 1; }
    return twoDigits(h) + QLatin1Char(':') + twoDigits(m) + QLatin1Char(':') + twoDigits(s);
}

QString ConvertBytes(float bytes)
{
    const float kb = bytes / 1000.0f;
    if (kb < 1000.0f) return QString::number(std::llround(double(kb))) + QStringLiteral(" KB");
    const double mb = std::round(double(kb / 1000.0f) * 100.0) / 100.0;
    return QString::number(mb, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$"))) + QStringLiteral(" MB");
}

QString Extension(const platform::FolderItem& file)
{
    if (file.IsNil()) return {};
    const QString name = file.Name();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString Prefix(const platform::FolderItem& file)
{
    if (file.IsNil()) return {};
    const QString name = file.Name();
    if (!name.contains(QLatin1Char('.'))) return name;
    return name.left(name.length() - 1 - Extension(file).length());
}

float WinOSVersion() { return 0; }

void ApplyWindowMask(QWidget*) {}

}  // namespace GlobalModule
