/*
 * Keeps the named file types in one program-wide list, in order of registration, and matches a
 * path to a type by its extension.
 */
#include "platform/FileType.h"

#include <QFileInfo>

#include <vector>

namespace platform::FileTypeRegistry {

namespace {
std::vector<FileType>& registry()
{
    static std::vector<FileType> r;
    return r;
}
}  // namespace

void Register(const FileType& type)
{
    for (FileType& t : registry())
        if (t.Name == type.Name) { t = type; return; }
    // Growing the list can move its elements, so a pointer from an earlier Lookup must not be kept
    // across a Register.
    registry().push_back(type);
}

const FileType* Lookup(const QString& name)
{
    for (const FileType& t : registry())
        if (t.Name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

bool Matches(const QString& typeName, const QString& path)
{
    const FileType* t = Lookup(typeName);
    if (!t) return false;
    if (t->Name == QLatin1String("special/any")) return true;
    // Only the last extension counts: "a.tar.gz" gives ".gz", and a name without a dot gives just
    // ".".
    const QString suffix = QLatin1Char('.') + QFileInfo(path).suffix();
    for (const QString& ext : t->Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (ext.compare(suffix, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QStringList Names()
{
    QStringList n;
    for (const FileType& t : registry()) n << t.Name;
    return n;
}

}  // namespace platform::FileTypeRegistry
