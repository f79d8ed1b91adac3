/*
 * Appends each event as one Tab-separated line to the file ZB_TRACE names, looked up afresh at
 * each call; a file that cannot be opened or written raises no error.
 */
#include "platform/Trace.h"

#include <QDateTime>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace platform::Trace {

namespace {
std::mutex gMutex;
QString escaped(QString s)
{
    // Backslashes go first: later, they would double the ones the other replacements add.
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
    // The kind is not escaped, so it must hold no Tab or line end.
    QStringList parts{kind, QString::number(QDateTime::currentMSecsSinceEpoch())};
    for (const QString& f : fields) parts << escaped(f);
    const QByteArray line = parts.join(QLatin1Char('\t')).toUtf8() + '\n';
    // Held until the file is closed, so that threads cannot mix their lines when a write is cut
    // short.
    std::lock_guard lock(gMutex);
    // Appended to; made when missing, and never through a link.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return;
    for (qsizetype done = 0; done < line.size();) {
        const ssize_t n = ::write(fd, line.constData() + done, size_t(line.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    ::close(fd);
}

}  // namespace platform::Trace
