/*
 * Finds the program's folders from the environment or from the place of the executable; each call
 * works the path out anew, so no result is cached.
 */
#include "platform/ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>

namespace platform::ProgramFiles {

namespace {
QString besideExecutable(const char* env, const QString& relative)
{
    const QString over = qEnvironmentVariable(env);
    if (!over.isEmpty()) return over;
    // From /opt/z/bin this gives /opt/z/share/zembrolt, the ".." folded away.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../") + relative);
}
}  // namespace

QString ShareDir() { return besideExecutable("ZB_SHARE_DIR", QStringLiteral("share/zembrolt")); }
QString LibDir() { return besideExecutable("ZB_LIB_DIR", QStringLiteral("lib/zembrolt")); }
QString Share(const QString& relative) { return ShareDir() + QLatin1Char('/') + relative; }
QString Lib(const QString& relative) { return LibDir() + QLatin1Char('/') + relative; }

}  // namespace platform::ProgramFiles
