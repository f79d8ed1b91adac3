#include "platform/FontInstaller.h"

#include "platform/Shell.h"

#include <QFontDatabase>

namespace platform::FontInstaller {

QString GetFontFamily(const QString& name)
{
    for (const QString& family : QFontDatabase::families())
        if (family.compare(name, Qt::CaseInsensitive) == 0) return family;
    return {};
}

bool FontActivate(const FolderItem& file)
{
    if (!file.IsRegularFile()) return false;
    const bool loaded = QFontDatabase::addApplicationFont(file.NativePath()) >= 0;
    const QString fcCache = Shell::FindProgram(QStringLiteral("fc-cache"));
    if (!fcCache.isEmpty()) Shell::Launch(fcCache, {file.Parent().NativePath()});
    return loaded;
}

}  // namespace platform::FontInstaller
