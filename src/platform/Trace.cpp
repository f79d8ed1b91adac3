#include "platform/Trace.h"

#include <QDateTime>
#include <QFile>

#include <mutex>

namespace platform::Trace {

namespace {
std::mutex gMutex;
QString escaped(QString s)
{
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    s.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    s.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    s.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return s;
}
}  // namespace

bool Enabled() { return !qEnvironmentVariableIsEmpty("ZB_TRACE"); }

void Write(const QString& kind, const QStringList& fields)
{
    const QString path = qEnvironmentVariable("ZB_TRACE");
    if (path.isEmpty()) return;
    QStringList parts{kind, QString::number(QDateTime::currentMSecsSinceEpoch())};
    for (const QString& f : fields) parts << escaped(f);
    const QByteArray line = parts.join(QLatin1Char('\t')).toUtf8() + '\n';
    std::lock_guard lock(gMutex);
    QFile f(path);
    if (f.open(QIODevice::Append | QIODevice::WriteOnly)) f.write(line);
}

}  // namespace platform::Trace
