#include "platform/FontInstaller.h"

#include "platform/FolderItem.h"
#include "platform/Shell.h"

#include <QFile>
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
    // Read here, through a regular file only: a FIFO in its place never ends a read, and a
    // file far larger than any font is none, never read whole.
    if (!file.IsRegularFile()) return false;
    const std::optional<QByteArray> bytes = FolderItem::ReadRegular(file.NativePath(), kMaxFontFileSize);
    const bool loaded = bytes && QFontDatabase::addApplicationFontFromData(*bytes) >= 0;
    const QString fcCache = Shell::FindProgram(QStringLiteral("fc-cache"));
    if (!fcCache.isEmpty()) Shell::Launch(fcCache, {file.Parent().NativePath()});
    return loaded;
}

}  // namespace platform::FontInstaller
