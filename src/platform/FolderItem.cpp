#include "platform/FolderItem.h"

#include <filesystem>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform {

namespace {
// A copy or move into a folder reached through a link goes into that folder (many keep
// ~/.local/share or its fonts folder behind one), never onto the link itself.
bool isFolderOrLinkToOne(const FolderItem& f) { return !f.IsNil() && QFileInfo(f.NativePath()).isDir(); }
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
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
        !file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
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
    if (QFileInfo::exists(target)) { mLastError = EEXIST; return false; }
    // The system's own error, so that a report can name it (a read-only folder is EACCES).
    std::error_code ec;
    std::filesystem::copy_file(QFile::encodeName(mPath).toStdString(), QFile::encodeName(target).toStdString(),
                               std::filesystem::copy_options::none, ec);
    mLastError = ec ? (ec.value() ? ec.value() : EIO) : 0;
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
    if (!QFile::copy(mPath, target)) { mLastError = EIO; return false; }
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

bool FolderItem::MoveToTrash()
{
    if (!Exists()) { mLastError = ENOENT; return false; }
    // When the home Trash cannot be made, Qt falls back to "files" and "info" folders
    // relative to the working directory; refuse instead of scattering files there.
    if (TrashFolder().IsNil()) {
        mLastError = ENOTDIR;
        return false;
    }
    QFile f(mPath);
    mLastError = f.moveToTrash() ? 0 : EIO;
    return mLastError == 0;
}

void FolderItem::SetMacType(const QString& type, const QString& creator)
{
    const QByteArray p = QFile::encodeName(mPath);
    const QByteArray t = type.toLatin1(), c = creator.toLatin1();
    ::setxattr(p.constData(), "user.zembrolt.type", t.constData(), size_t(t.size()), 0);
    ::setxattr(p.constData(), "user.zembrolt.creator", c.constData(), size_t(c.size()), 0);
}

}  // namespace platform
