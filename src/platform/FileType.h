#pragma once
// The framework's registry of named file types. Without Mac type and creator codes on this
// system, files are matched by extension, and "special/any" matches every file.

#include <QString>
#include <QStringList>

namespace platform {

struct FileType {
    QString Name;
    QString Extensions;   // ".mov;.qt", empty for none
    QString MacType;
    QString MacCreator;
};

namespace FileTypeRegistry {

void Register(const FileType& type);
const FileType* Lookup(const QString& name);
// True when a file of this path belongs to the named type.
bool Matches(const QString& typeName, const QString& path);
QStringList Names();

}  // namespace FileTypeRegistry
}  // namespace platform
