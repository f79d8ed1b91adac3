#include "platform/FolderItem.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <utility>
#include <vector>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform {

namespace {
// A copy or move into a folder reached through a link goes into that folder (many keep
// ~/.local/share or its fonts folder behind one), never onto the link itself.
bool isFolderOrLinkToOne(const FolderItem& f) { return !f.IsNil() && QFileInfo(f.NativePath()).isDir(); }

int errnoOr(int fallback) { return errno ? errno : fallback; }

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

// A new file of our own in `folder`, under a hidden name no other file has, for a file that
// takes its real name once it is whole. mode: that of the file it replaces, or -1.
int openPart(const QByteArray& folder, int mode, QByteArray& path, const char* suffix)
{
    for (int i = 0; i < 100; ++i) {
        path = folder + "/.zb-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + suffix;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            if (mode >= 0) ::fchmod(fd, mode_t(mode));
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// What a part file has received reaches the disk; 0 or the system's error. The file is
// closed and, on failure, removed.
int finishPart(int fd, const QByteArray& path, bool written)
{
    int error = written ? 0 : errnoOr(EIO);
    if (error == 0 && ::fsync(fd) != 0) error = errnoOr(EIO);
    if (::close(fd) != 0 && error == 0) error = errnoOr(EIO);
    if (error != 0) ::unlink(path.constData());
    return error;
}

// A rename is on the disk only once its folder is.
void syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);   // the new file is whole either way; nothing is left to undo
    ::close(fd);
}

QByteArray folderOf(const QString& path) { return QFile::encodeName(QFileInfo(path).absolutePath()); }

// A copy of the regular file `from` at `to` (a new name, or over the file there), whole or
// not at all; 0 or the system's error.
int copyWhole(const QString& from, const QString& to, PartFile::Placing how = PartFile::Placing::NewName)
{
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (in < 0) return errnoOr(EIO);
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) & ~O_NONBLOCK) != 0) {
        const int error = S_ISREG(st.st_mode) ? errnoOr(EIO) : EINVAL;
        ::close(in);
        return error;
    }
    PartFile out(to, int(st.st_mode & 07777));
    std::vector<char> buffer(out.IsOpen() ? 1 << 20 : 0);
    while (out.IsOpen() && out.Error() == 0) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) out.Fail(errnoOr(EIO));
        if (n <= 0) break;
        out.Write(buffer.data(), n);
    }
    ::close(in);
    return out.Commit(how);
}
}  // namespace

int (*FolderItem::RenameCall)(const char*, const char*) = [](const char* from, const char* to) {
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
};

bool FolderItem::OpenRegular(QFile& file, QIODevice::OpenMode mode)
{
    if (file.fileName().isEmpty()) return false;
    const int access = (mode & QIODevice::WriteOnly) ? O_RDWR : O_RDONLY;
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    errno = 0;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
        !file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        const int error = errno ? errno : S_ISDIR(st.st_mode) ? EISDIR : S_ISREG(st.st_mode) ? EIO : EINVAL;
        ::close(fd);
        errno = error;
        return false;
    }
    return true;
}

QString FolderItem::OpenFailureText(int error)
{
    if (error == EISDIR) return QStringLiteral("It is a folder, not a file");
    if (error == EINVAL) return QStringLiteral("It is not a regular file");
    return ErrorText(error ? error : EIO);
}

bool FolderItem::CreateRegular(QFile& file)
{
    if (file.fileName().isEmpty()) {
        errno = EINVAL;
        return false;
    }
    const QByteArray path = QFile::encodeName(file.fileName());
    // An earlier file of that name goes and a new one of its own is made, so that no other
    // name of the same file (a hard link) is emptied; anything else there stays as it is.
    struct stat st;
    if (::lstat(path.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            errno = EEXIST;
            return false;
        }
        if (::unlink(path.constData()) != 0) return false;
    }
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        errno = EIO;
        return false;
    }
    return true;
}

QString FolderItem::ErrorText(int code)
{
    if (code == 0) return {};
    if (code == ENOSPC || code == EDQUOT) return QStringLiteral("The disk is full");
    return qt_error_string(code);
}

QString FolderItem::LastErrorText() const
{
    // A folder or a FIFO where a file belongs is named as such, not by the code that refused it.
    if (mLastError == EISDIR || mLastError == EINVAL) {
        struct stat st;
        if (::lstat(QFile::encodeName(mPath).constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
            return OpenFailureText(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    }
    return ErrorText(mLastError);
}

bool FolderItem::ReplaceWith(const QByteArray& bytes)
{
    if (IsNil()) {
        mLastError = EINVAL;
        return false;
    }
    const QByteArray target = QFile::encodeName(mPath);
    struct stat st;
    const bool exists = ::lstat(target.constData(), &st) == 0;
    // Only a file or a link is ours to replace.
    if (exists && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        mLastError = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    PartFile part(mPath, exists && S_ISREG(st.st_mode) ? int(st.st_mode & 07777) : -1);
    part.Write(bytes.constData(), bytes.size());
    mLastError = part.Commit(PartFile::Placing::Replace);
    return mLastError == 0;
}

PartFile::PartFile(const QString& target, int mode, const char* suffix)
    : mTarget(QFile::encodeName(target)), mFolder(folderOf(target))
{
    errno = 0;
    mFd = openPart(mFolder, mode, mPart, suffix);
    if (mFd < 0) mError = errnoOr(EIO);
}

PartFile::~PartFile()
{
    if (mFd >= 0) {
        ::close(mFd);
        ::unlink(mPart.constData());
    }
}

bool PartFile::Write(const char* data, qint64 size)
{
    if (mError) return false;
    errno = 0;
    if (size >= 0 && writeAll(mFd, data, size_t(size))) return true;
    mError = errnoOr(EIO);
    return false;
}

void PartFile::Fail(int error)
{
    if (!mError) mError = error ? error : EIO;
}

int PartFile::Commit(Placing how)
{
    if (mFd < 0) return mError ? mError : EIO;
    errno = mError;
    const int fd = std::exchange(mFd, -1);
    if ((mError = finishPart(fd, mPart, mError == 0)) != 0) return mError;
    const int r = how == Placing::Replace ? ::rename(mPart.constData(), mTarget.constData())
                                          : FolderItem::RenameNoReplace(mPart.constData(), mTarget.constData());
    if (r != 0) {
        mError = errnoOr(EIO);
        ::unlink(mPart.constData());
        return mError;
    }
    syncFolder(mFolder);
    return 0;
}

std::optional<QByteArray> FolderItem::ReadRegular(const QString& path, qint64 limit)
{
    QFile file(path);
    if (!OpenRegular(file)) return std::nullopt;
    QByteArray bytes = file.read(limit + 1);
    if (bytes.size() > limit) return std::nullopt;
    return bytes;
}

int FolderItem::RenameNoReplace(const char* from, const char* to)
{
    if (RenameCall(from, to) == 0) return 0;
    if (errno != EINVAL) return -1;
    // A file system that refuses the flag: a link is never made over an existing name
    // either. Folders cannot be linked and keep the refusal.
    struct stat st;
    if (::lstat(from, &st) != 0 || S_ISDIR(st.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    if (::link(from, to) != 0) return -1;
    if (::unlink(from) != 0) {
        const int e = errno;
        ::unlink(to);
        errno = e;
        return -1;
    }
    return 0;
}

FolderItem::FolderItem(const QString& path) : mPath(path.isEmpty() ? QString() : QDir::cleanPath(path)) {}

QString FolderItem::Name() const { return QFileInfo(mPath).fileName(); }

FolderItem FolderItem::Parent() const
{
    if (IsNil()) return {};
    const QFileInfo fi(mPath);
    if (fi.absoluteFilePath() == QStringLiteral("/")) return {};
    return FolderItem(fi.absolutePath());
}

FolderItem FolderItem::Child(const QString& name) const
{
    if (IsNil()) return {};
    return FolderItem(mPath + QLatin1Char('/') + name);
}

bool FolderItem::Exists() const
{
    struct stat st;
    return !IsNil() && ::lstat(QFile::encodeName(mPath).constData(), &st) == 0;
}

bool FolderItem::Directory() const { return !IsNil() && QFileInfo(mPath).isDir() && !IsAlias(); }

bool FolderItem::IsRegularFile() const
{
    struct stat st;
    return !IsNil() && ::lstat(QFile::encodeName(mPath).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderItem::IsAlias() const { return !IsNil() && QFileInfo(mPath).isSymLink(); }
qint64 FolderItem::Length() const { return QFileInfo(mPath).size(); }
QDateTime FolderItem::CreationDate() const
{
    // No stand-in when the file system keeps no birth time: callers have their own rule.
    return QFileInfo(mPath).birthTime();
}
QDateTime FolderItem::ModificationDate() const { return QFileInfo(mPath).lastModified(); }
bool FolderItem::IsWriteable() const { return ::access(QFile::encodeName(mPath).constData(), W_OK) == 0; }

QStringList FolderItem::ChildNames() const
{
    QStringList names = QDir(mPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                              QDir::NoSort);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

QStringList FolderItem::UndecodableChildNames() const
{
    QStringList names;
    DIR* dir = IsNil() ? nullptr : ::opendir(QFile::encodeName(mPath).constData());
    if (!dir) return names;
    while (const dirent* e = ::readdir(dir)) {
        const QByteArray bytes(e->d_name);
        const QString name = QFile::decodeName(bytes);
        if (QFile::encodeName(name) != bytes) names << name;
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

bool FolderItem::CreateAsFolder()
{
    mLastError = QDir().mkpath(mPath) ? 0 : (errno ? errno : EIO);
    return mLastError == 0;
}

bool FolderItem::Rename(const QString& newName)
{
    if (IsNil() || newName.isEmpty() || newName.contains(QLatin1Char('/'))) { mLastError = EINVAL; return false; }
    const QString target = QFileInfo(mPath).absolutePath() + QLatin1Char('/') + newName;
    const QByteArray from = QFile::encodeName(mPath), to = QFile::encodeName(target);
    if (RenameNoReplace(from.constData(), to.constData()) != 0) {
        mLastError = errno;
        return false;
    }
    mPath = QDir::cleanPath(target);
    mLastError = 0;
    return true;
}

bool FolderItem::CopyFileTo(const FolderItem& destination)
{
    QString target = destination.NativePath();
    if (isFolderOrLinkToOne(destination)) target += QLatin1Char('/') + Name();
    if (FolderItem(target).Exists()) { mLastError = EEXIST; return false; }
    // The system's own error, so that a report can name it (a read-only folder is EACCES).
    errno = 0;
    mLastError = copyWhole(mPath, target);
    return mLastError == 0;
}

bool FolderItem::CopyFileOver(const FolderItem& destination)
{
    const QByteArray target = QFile::encodeName(destination.NativePath());
    struct stat st;
    if (::lstat(target.constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        mLastError = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    errno = 0;
    mLastError = copyWhole(mPath, destination.NativePath(), PartFile::Placing::Replace);
    return mLastError == 0;
}

bool FolderItem::MoveFileTo(const FolderItem& destination)
{
    QString target = destination.NativePath();
    if (isFolderOrLinkToOne(destination)) target += QLatin1Char('/') + Name();
    const QByteArray from = QFile::encodeName(mPath), to = QFile::encodeName(target);
    if (RenameNoReplace(from.constData(), to.constData()) == 0) {
        mLastError = 0;
        return true;
    }
    if (errno != EXDEV) { mLastError = errno; return false; }
    errno = 0;
    if ((mLastError = copyWhole(mPath, target)) != 0) return false;
    mLastError = QFile::remove(mPath) ? 0 : EIO;
    return mLastError == 0;
}

bool FolderItem::Delete()
{
    const QByteArray p = QFile::encodeName(mPath);
    const int r = Directory() ? ::rmdir(p.constData()) : ::unlink(p.constData());
    mLastError = r == 0 ? 0 : errno;
    return r == 0;
}

FolderItem FolderItem::TrashFolder()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty()) data = QDir::homePath() + QStringLiteral("/.local/share");
    const QString trash = data + QStringLiteral("/Trash");
    if (!QDir().mkpath(trash + QStringLiteral("/files")) || !QDir().mkpath(trash + QStringLiteral("/info")))
        return {};
    return FolderItem(trash);
}

namespace {

// A folder of the Trash that is ours to use: a real folder (never a link), owned by us.
bool ownFolder(const QByteArray& path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

// `path` as a folder of our own, made (0700) when missing; 0 or the system's error.
int ownedFolder(const QByteArray& path)
{
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return errnoOr(EIO);
    return ownFolder(path) ? 0 : ENOTDIR;
}

// A Trash folder with its "files" and "info" folders; 0 or the system's error.
int trashWithParts(const QByteArray& trash)
{
    if (const int error = ownedFolder(trash)) return error;
    if (const int error = ownedFolder(trash + "/files")) return error;
    return ownedFolder(trash + "/info");
}

// Which mount a path is on: its device and, where the system tells it, the mount itself (a
// folder bound elsewhere is a mount of the same device, and no rename crosses into it).
struct Mount {
    dev_t device = 0;
    quint64 id = 0;
    bool operator==(const Mount&) const = default;
};

std::optional<Mount> mountOf(const QByteArray& path, bool follow)
{
    struct statx sx {};
    if (::statx(AT_FDCWD, path.constData(), follow ? 0 : AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &sx) != 0) return std::nullopt;
    return Mount{makedev(sx.stx_dev_major, sx.stx_dev_minor), (sx.stx_mask & STATX_MNT_ID) ? quint64(sx.stx_mnt_id) : 0};
}

// The top folder of the mount that holds `folder` (an absolute path without links): the
// last folder upwards still on it.
QByteArray topOfDisk(const QByteArray& folder, const Mount& mount)
{
    QByteArray top = folder;
    while (top != "/") {
        const qsizetype slash = top.lastIndexOf('/');
        const QByteArray up = slash <= 0 ? QByteArray("/") : top.left(slash);
        if (mountOf(up, true) != std::optional<Mount>(mount)) break;
        top = up;
    }
    return top;
}

// The Trash of another disk: its administrator's ".Trash" (a sticky folder, not a link)
// holds one per user; else the user's own ".Trash-UID", made when missing. 0 or why none.
int topTrash(const QByteArray& top, QByteArray& trash)
{
    const QByteArray base = top == "/" ? QByteArray() : top;
    const QByteArray uid = QByteArray::number(qulonglong(::getuid()));
    struct stat st;
    const QByteArray shared = base + "/.Trash";
    if (::lstat(shared.constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        trash = shared + "/" + uid;
        if (trashWithParts(trash) == 0) return 0;
    }
    trash = base + "/.Trash-" + uid;
    return trashWithParts(trash);
}

// The name in the Trash for its n-th try: "name", then "name 2.ext", "name 3.ext"...
QByteArray trashName(const QByteArray& name, int n)
{
    if (n == 1) return name;
    const qsizetype dot = name.lastIndexOf('.');
    const QByteArray number = " " + QByteArray::number(n);
    return dot <= 0 ? name + number : name.left(dot) + number + name.mid(dot);
}

}  // namespace

bool FolderItem::MoveToTrash()
{
    if (IsNil()) { mLastError = EINVAL; return false; }
    const QByteArray path = QFile::encodeName(mPath);
    const std::optional<Mount> file = mountOf(path, false);
    if (!file) { mLastError = errno; return false; }
    // Without a home Trash nothing goes anywhere else either (never into the working folder).
    const FolderItem home = TrashFolder();
    if (home.IsNil()) { mLastError = ENOTDIR; return false; }

    // The entry itself goes: a link is moved, never what it points to; its folder is
    // named without links, as the entry will be looked for to put it back.
    const QFileInfo where(mPath);
    const QString folderPath = QFileInfo(where.absolutePath()).canonicalFilePath();
    if (folderPath.isEmpty()) { mLastError = errnoOr(ENOENT); return false; }
    const QByteArray folder = QFile::encodeName(folderPath);
    const QByteArray name = QFile::encodeName(where.fileName());
    const QByteArray absolute = (folder == "/" ? QByteArray() : folder) + "/" + name;

    // A file on the home Trash's disk goes there with its whole path; one on another disk
    // (or another mount of it) to that disk's Trash with its path from the top, or nowhere.
    QByteArray trash = QFile::encodeName(home.NativePath());
    QByteArray origin = absolute;
    const std::optional<Mount> homeMount = mountOf(trash, true);
    if (!homeMount) { mLastError = errnoOr(EIO); return false; }
    if (*homeMount != *file) {
        const QByteArray top = topOfDisk(folder, *file);
        if (const int error = topTrash(top, trash)) { mLastError = error; return false; }
        origin = absolute.mid(top == "/" ? 1 : top.size() + 1);
    }
    const QByteArray entry = "[Trash Info]\nPath=" + origin.toPercentEncoding("/") + "\nDeletionDate=" +
                             QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1() + "\n";

    // The entry that can put the file back comes first, under a name no other entry has;
    // only a taken name is tried again, and that a bounded number of times.
    constexpr int kNames = 1000;
    QByteArray info, inTrash;
    int fd = -1;
    for (int n = 1; n <= kNames && fd < 0; ++n) {
        const QByteArray candidate = trashName(name, n);
        info = trash + "/info/" + candidate + ".trashinfo";
        inTrash = trash + "/files/" + candidate;
        fd = ::open(info.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno != EEXIST) { mLastError = errnoOr(EIO); return false; }
            continue;
        }
        // A file left in the Trash without its entry keeps its name too.
        struct stat st;
        if (::lstat(inTrash.constData(), &st) == 0) {
            ::close(fd);
            ::unlink(info.constData());
            fd = -1;
        }
    }
    if (fd < 0) { mLastError = EEXIST; return false; }
    // Whole on the disk before the file goes, or no entry at all.
    int error = writeAll(fd, entry.constData(), size_t(entry.size())) ? 0 : errnoOr(EIO);
    if (error == 0 && ::fsync(fd) != 0) error = errnoOr(EIO);
    if (::close(fd) != 0 && error == 0) error = errnoOr(EIO);
    if (error != 0) {
        ::unlink(info.constData());
        mLastError = error;
        return false;
    }
    syncFolder(trash + "/info");
    if (RenameNoReplace(path.constData(), inTrash.constData()) != 0) {
        mLastError = errnoOr(EIO);
        ::unlink(info.constData());
        return false;
    }
    syncFolder(trash + "/files");
    syncFolder(folder);
    mLastError = 0;
    return true;
}

void FolderItem::SetMacType(const QString& type, const QString& creator)
{
    const QByteArray p = QFile::encodeName(mPath);
    const QByteArray t = type.toLatin1(), c = creator.toLatin1();
    ::setxattr(p.constData(), "user.zembrolt.type", t.constData(), size_t(t.size()), 0);
    ::setxattr(p.constData(), "user.zembrolt.creator", c.constData(), size_t(c.size()), 0);
}

}  // namespace platform
