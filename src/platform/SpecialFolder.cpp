/*
 * Turns environment variables, with fallbacks for when they are empty, into FolderItem values for
 * the usual per-user places. The environment is read on each call and nothing is cached. Home and
 * Fonts only name a path, without creating it.
 */
#include "platform/SpecialFolder.h"

#include <QDir>
#include <QStandardPaths>

#include <sys/stat.h>

namespace platform::SpecialFolder {

namespace {
FolderItem ensured(const QString& path)
{
    FolderItem f(path);
    if (!f.Exists()) f.CreateAsFolder();
    return f;
}

// An empty variable counts as unset. The fallback is appended directly to the home path, so it
// must begin with a slash.
QString xdg(const char* var, const QString& fallback)
{
    const QString v = qEnvironmentVariable(var);
    return v.isEmpty() ? QDir::homePath() + fallback : v;
}
}  // namespace

FolderItem Home() { return FolderItem(QDir::homePath()); }

FolderItem Documents()
{
    const QString env = qEnvironmentVariable("XDG_DOCUMENTS_DIR");
    return ensured(env.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : env);
}

FolderItem Desktop()
{
    const QString env = qEnvironmentVariable("XDG_DESKTOP_DIR");
    return ensured(env.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) : env);
}

FolderItem Preferences() { return ensured(xdg("XDG_CONFIG_HOME", QStringLiteral("/.config"))); }
FolderItem ApplicationSupport() { return ensured(xdg("XDG_DATA_HOME", QStringLiteral("/.local/share"))); }
FolderItem Fonts() { return FolderItem(xdg("XDG_DATA_HOME", QStringLiteral("/.local/share")) + QStringLiteral("/fonts")); }

FolderItem Temporary()
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty()) base = xdg("XDG_CACHE_HOME", QStringLiteral("/.cache"));
    const QString path = base + QStringLiteral("/zembrolt-tmp");
    // mkpath also succeeds on a folder that already exists, whatever its mode, so the mode is set
    // again on each call.
    QDir().mkpath(path);
    ::chmod(QFile::encodeName(path).constData(), 0700);
    return FolderItem(path);
}

}  // namespace platform::SpecialFolder
