/*
 * Lets one holder at a time, across processes, own a name by taking an exclusive flock on a file
 * called after it. TryEnter opens and locks that file, and Leave or the destructor lets go.
 * WriteOwner stores a text only while the lock is held, and Owner reads it without locking. The
 * file stays behind after Leave, so its presence does not mean the mutex is held.
 */
#include "platform/NamedMutex.h"

#include "platform/FolderItem.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

QString NamedMutex::LockPath(const QString& name)
{
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty()) {
        dir = qEnvironmentVariable("XDG_CACHE_HOME");
        if (dir.isEmpty()) dir = QDir::homePath() + QStringLiteral("/.cache");
    }
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name + QStringLiteral(".lock");
}

NamedMutex::NamedMutex(const QString& name) : mPath(LockPath(name)) {}

NamedMutex::~NamedMutex() { Leave(); }

bool NamedMutex::TryEnter()
{
    // Entries are not counted: one Leave releases the mutex however often it was entered.
    if (mHeld) return true;
    // The lock file is shared by every process that asks for the mutex: one already there is
    // taken, but only a file of its own, never one a link leads to.
    if (mFd < 0) {
        const QByteArray path = QFile::encodeName(mPath);
        mFd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (mFd < 0 && errno == EEXIST) mFd = ::open(path.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        struct stat st;
        if (mFd >= 0 && (::fstat(mFd, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(mFd);
            mFd = -1;
        }
    }
    if (mFd < 0) return false;
    // Returns at once when another holder has it; the descriptor stays open for the next try.
    mHeld = ::flock(mFd, LOCK_EX | LOCK_NB) == 0;
    return mHeld;
}

void NamedMutex::Leave()
{
    if (mFd >= 0) {
        if (mHeld) ::flock(mFd, LOCK_UN);
        ::close(mFd);
    }
    mFd = -1;
    mHeld = false;
}

void NamedMutex::WriteOwner(const QString& text)
{
    if (!mHeld) return;
    const QByteArray b = text.toUtf8();
    // Emptied first, so a shorter text leaves no tail of a longer one.
    if (::ftruncate(mFd, 0) == 0 && ::pwrite(mFd, b.constData(), size_t(b.size()), 0) == b.size()) ::fsync(mFd);
}

bool NamedMutex::IsHeldElsewhere(const QString& name)
{
    const int fd = ::open(QFile::encodeName(LockPath(name)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // A shared lock is refused while someone holds the exclusive one, yet two probes can overlap.
    const bool free = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    if (free) ::flock(fd, LOCK_UN);
    ::close(fd);
    return !free;
}

QString NamedMutex::Owner(const QString& name)
{
    QFile f(LockPath(name));
    if (!FolderItem::OpenRegular(f)) return {};
    return QString::fromUtf8(f.read(64)).trimmed();
}

}  // namespace platform
