/*
 * Finds the login autostart folder, falling back to .config in the home folder when
 * XDG_CONFIG_HOME is unset or empty, and looks up or deletes single entries there.
 */
#include "platform/Autostart.h"

#include <QDir>

namespace platform::Autostart {

FolderItem Folder()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
    return FolderItem(config + QStringLiteral("/autostart"));
}

bool HasEntry(const QString& fileName) { return Folder().Child(fileName).Exists(); }

bool RemoveEntry(const QString& fileName)
{
    // A slash could lead out of the folder, and an empty name means no entry.
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/'))) return false;
    FolderItem entry = Folder().Child(fileName);
    if (!entry.Exists()) return true;
    return entry.Delete();
}

}  // namespace platform::Autostart
