#include "help/UpdateReply.h"

#include <QStringList>
#include <QStringView>

namespace UpdateReply {

QString startTag(const QString& name) { return QStringLiteral("<") + name + QStringLiteral(">"); }

QString endTag(const QString& name) { return QStringLiteral("</") + name + QStringLiteral(">"); }

QString returnValue(const QString& content, const QString& name)
{
    const QString open = startTag(name);
    const qsizetype p = content.indexOf(open);
    if (p < 0) return {};
    const qsizetype s = p + open.size();
    const qsizetype q = content.indexOf(endTag(name), s);
    if (q < 0) return {};
    return content.mid(s, q - s);
}

namespace {

// Digits of any length, compared without converting: leading zeros dropped, then the
// longer is the larger, then character by character.
int compareNumbers(QStringView a, QStringView b)
{
    while (a.size() > 1 && a.front() == QLatin1Char('0')) a = a.mid(1);
    while (b.size() > 1 && b.front() == QLatin1Char('0')) b = b.mid(1);
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

qsizetype digitsAtStart(QStringView s)
{
    qsizetype n = 0;
    while (n < s.size() && s[n] >= QLatin1Char('0') && s[n] <= QLatin1Char('9')) ++n;
    return n;
}

// A field is its leading number (none sorts before any number), then the rest as text:
// "9" < "9b" < "10". Every field compares by this one order, so versions sort consistently.
int compareFields(QStringView x, QStringView y)
{
    const qsizetype dx = digitsAtStart(x), dy = digitsAtStart(y);
    if ((dx == 0) != (dy == 0)) return dx == 0 ? -1 : 1;
    if (dx > 0) {
        if (const int c = compareNumbers(x.left(dx), y.left(dy))) return c;
    }
    const int t = x.mid(dx).compare(y.mid(dy));
    return t < 0 ? -1 : t > 0 ? 1 : 0;
}

QStringList fields(const QString& version)
{
    qsizetype start = 0;
    while (start < version.size() && version.at(start) == QLatin1Char(' ')) ++start;
    return version.mid(start).split(QLatin1Char('.'));
}

}  // namespace

int CompareVersions(const QString& a, const QString& b)
{
    const QStringList fa = fields(a), fb = fields(b);
    const qsizetype n = qMax(fa.size(), fb.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QString x = i < fa.size() && !fa[i].isEmpty() ? fa[i] : QStringLiteral("0");
        const QString y = i < fb.size() && !fb[i].isEmpty() ? fb[i] : QStringLiteral("0");
        const int c = compareFields(x, y);
        if (c != 0) return c;
    }
    return 0;
}

bool IsNewer(const QString& local, const QString& offered)
{
    if (offered.trimmed().isEmpty()) return false;
    return CompareVersions(offered, local) > 0;
}

}  // namespace UpdateReply
