#pragma once
// A reference to a file or folder, like the framework's FolderItem: it may name something
// that does not exist yet. A default-constructed item is nil. Operations that change the
// file system set LastErrorCode (0 after success) instead of throwing.

#include <QDateTime>
#include <QFile>
#include <QString>

#include <optional>

namespace platform {

class FolderItem {
public:
    FolderItem() = default;
    explicit FolderItem(const QString& path);

    bool IsNil() const { return mPath.isEmpty(); }
    explicit operator bool() const { return !IsNil(); }
    bool operator==(const FolderItem& o) const { return mPath == o.mPath; }

    QString NativePath() const { return mPath; }
    QString Name() const;
    FolderItem Parent() const;
    FolderItem Child(const QString& name) const;

    bool Exists() const;
    bool Directory() const;
    bool IsRegularFile() const;   // not a folder, link, device or socket
    bool IsAlias() const;         // a symbolic link
    qint64 Length() const;
    // Invalid when the file system keeps no birth time.
    QDateTime CreationDate() const;
    QDateTime ModificationDate() const;
    bool IsWriteable() const;

    // Children in the platform's order: one snapshot, sorted by name without regard to case.
    QStringList ChildNames() const;
    // The children whose names are not valid in the file names' encoding (UTF-8): no path
    // made from their names as listed reaches them. Shown with the bytes that cannot be
    // decoded replaced, sorted as ChildNames.
    QStringList UndecodableChildNames() const;

    bool CreateAsFolder();          // with missing parents
    bool Rename(const QString& newName);   // within the same folder; never overwrites
    bool CopyFileTo(const FolderItem& destination);  // destination: a folder or a new file's path
    bool MoveFileTo(const FolderItem& destination);
    bool Delete();                  // in place; a folder only when empty
    bool MoveToTrash();             // the freedesktop Trash
    // The home Trash (made when missing); nil when it cannot be made.
    static FolderItem TrashFolder();

    // File type and creator codes, where the file system keeps extended attributes.
    void SetMacType(const QString& type, const QString& creator);

    int LastErrorCode() const { return mLastError; }

    // Renames without ever replacing: renameat2's RENAME_NOREPLACE, else (a file system
    // that refuses the flag) link then unlink. 0 or -1 with errno, like the system call.
    static int RenameNoReplace(const char* from, const char* to);
    // The system call it tries first (tests put one in that refuses the flag).
    static int (*RenameCall)(const char* from, const char* to);

    // Opens the file named by file.fileName() (mode: ReadOnly or ReadWrite, with any
    // other flags QFile takes) only when it is a regular file, or a link to one. A FIFO or
    // a device is never waited on: the open does not block and the file is refused.
    static bool OpenRegular(QFile& file, QIODevice::OpenMode mode = QIODevice::ReadOnly);
    // The bytes of a regular file no longer than `limit`, opened as OpenRegular does; none
    // when it cannot be opened or is longer, which is never read whole.
    static std::optional<QByteArray> ReadRegular(const QString& path, qint64 limit);

private:
    QString mPath;
    int mLastError = 0;
};

}  // namespace platform
