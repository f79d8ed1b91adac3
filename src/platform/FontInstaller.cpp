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
    // Read here, through a regular file only: a FIFO in its place never ends a read.
    QFile in(file.NativePath());
    if (!file.IsRegularFile() || !FolderItem::OpenRegular(in)) return false;
    // A file far larger than any font is none, and is never read whole.
    const QByteArray bytes = in.read(kMaxFontFileSize + 1);
    const bool loaded = bytes.size() <= kMaxFontFileSize && QFontDatabase::addApplicationFontFromData(bytes) >= 0;
    const QString fcCache = Shell::FindProgram(QStringLiteral("fc-cache"));
    if (!fcCache.isEmpty()) Shell::Launch(fcCache, {file.Parent().NativePath()});
    return loaded;
}

}  // namespace platform::FontInstaller
