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
    // destination: a folder or a new file's path. The copy is made under a name of its own
    // and takes the new name only once every byte is on the disk: a failed copy leaves none.
    bool CopyFileTo(const FolderItem& destination);
    // A copy that takes the place of the file at `destination` only once it is whole on the
    // disk, as ReplaceWith does: a link there is replaced, never written through; a folder, a
    // FIFO or a device there is refused.
    bool CopyFileOver(const FolderItem& destination);
    bool MoveFileTo(const FolderItem& destination);
    bool Delete();                  // in place; a folder only when empty
    // The freedesktop Trash. The file goes only when its entry in the Trash's info folder
    // is whole, so that it can be put back; else it is brought back to its place.
    bool MoveToTrash();
    // The home Trash (made when missing); nil when it cannot be made.
    static FolderItem TrashFolder();

    // File type and creator codes, where the file system keeps extended attributes.
    void SetMacType(const QString& type, const QString& creator);

    // Replaces the file with `bytes` in one step: a new file in the same folder, every write
    // checked, synced to the disk, then renamed over the name (a link there is replaced, its
    // target never written) and the folder synced. On any failure the old file stays as it
    // was and nothing new is left behind. A FIFO, a device or a folder in its place is not
    // replaced.
    bool ReplaceWith(const QByteArray& bytes);

    int LastErrorCode() const { return mLastError; }
    // The last failure in words ("The disk is full", "It is not a regular file"); empty
    // after success.
    QString LastErrorText() const;
    static QString ErrorText(int code);

    // Renames without ever replacing: renameat2's RENAME_NOREPLACE, else (a file system
    // that refuses the flag) link then unlink. 0 or -1 with errno, like the system call.
    static int RenameNoReplace(const char* from, const char* to);
    // The system call it tries first (tests put one in that refuses the flag).
    static int (*RenameCall)(const char* from, const char* to);

    // Opens the file named by file.fileName() (mode: ReadOnly or ReadWrite, with any
    // other flags QFile takes) only when it is a regular file, or a link to one. A FIFO or
    // a device is never waited on: the open does not block and the file is refused.
    // errno says why it failed (EISDIR: a folder; EINVAL: another kind of file).
    static bool OpenRegular(QFile& file, QIODevice::OpenMode mode = QIODevice::ReadOnly);
    // Why OpenRegular could not open `path`, in words, from the errno it left.
    static QString OpenFailureText(int error);
    // The bytes of a regular file no longer than `limit`, opened as OpenRegular does; none
    // when it cannot be opened or is longer, which is never read whole.
    static std::optional<QByteArray> ReadRegular(const QString& path, qint64 limit);
    // Opens a new, empty file named file.fileName() for writing, in place of a regular file of
    // that name (which goes). A link, a FIFO or a device there is refused and left as it is,
    // never followed or waited on (errno says why).
    static bool CreateRegular(QFile& file);

private:
    QString mPath;
    int mLastError = 0;
};

// The one way a file is written whole: under a hidden name of its own beside `target`,
// created so that no link or other file is ever taken for it (O_EXCL, O_NOFOLLOW), it takes
// the target's name only once every byte of it reached the disk, and the folder is synced
// after the rename. Until then, and after any failure, nothing of it is left.
class PartFile {
public:
    // mode: the new file's permission bits, or -1 for the usual ones; suffix: the end of the
    // part's hidden name, by which a leftover one is known.
    explicit PartFile(const QString& target, int mode = -1, const char* suffix = ".part");
    ~PartFile();   // a part never put in place is removed
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    bool IsOpen() const { return mFd >= 0; }
    int Descriptor() const { return mFd; }
    QString Path() const { return QFile::decodeName(mPart); }
    // Every byte or false; the system's error is kept.
    bool Write(const char* data, qint64 size);
    // A failure found elsewhere (a read of the source): the part will not be put in place.
    void Fail(int error);
    int Error() const { return mError; }

    enum class Placing { NewName, Replace };
    // Syncs and closes the part, then renames it to the target: with NewName never over
    // another file (EEXIST), with Replace over whatever link or file is there (its target is
    // never written). 0 or the system's error; after a failure the part is gone.
    int Commit(Placing how);

private:
    QByteArray mTarget;
    QByteArray mFolder;
    QByteArray mPart;
    int mFd = -1;
    int mError = 0;
};

}  // namespace platform
