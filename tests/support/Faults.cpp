// A stand-in for system calls that fail on demand, loaded into a test process with
// LD_PRELOAD: the program's own code runs as it is, and only the call the test names fails,
// on the files whose path holds the text the test names. Armed and disarmed by the test
// through zb_faults_arm, found with dlsym.

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

std::atomic<int> gKind{0};
char gPath[PATH_MAX];
long gAfter = 0;

template <typename F>
F next(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

bool matches(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n < 0) return false;
    target[n] = '\0';
    return std::strstr(target, gPath) != nullptr;
}

}  // namespace

extern "C" {

// kind 0: nothing fails; 1: fsync and fdatasync fail with EIO; 2: read fails with EIO once
// `after` bytes of the file were read (a read across that point is cut short first).
__attribute__((visibility("default"))) void zb_faults_arm(int kind, const char* pathPart, long after)
{
    gKind = 0;
    std::snprintf(gPath, sizeof gPath, "%s", pathPart ? pathPart : "");
    gAfter = after;
    gKind = kind;
}

__attribute__((visibility("default"))) int fsync(int fd)
{
    static const auto real = next<int (*)(int)>("fsync");
    if (gKind == 1 && matches(fd)) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

__attribute__((visibility("default"))) int fdatasync(int fd)
{
    static const auto real = next<int (*)(int)>("fdatasync");
    if (gKind == 1 && matches(fd)) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

__attribute__((visibility("default"))) ssize_t read(int fd, void* buffer, size_t size)
{
    static const auto real = next<ssize_t (*)(int, void*, size_t)>("read");
    if (gKind == 2 && matches(fd)) {
        const off_t at = ::lseek(fd, 0, SEEK_CUR);
        if (at >= gAfter) {
            errno = EIO;
            return -1;
        }
        if (at >= 0 && off_t(size) > gAfter - at) size = size_t(gAfter - at);
    }
    return real(fd, buffer, size);
}

// The fortified form that callers with a buffer of known size reach.
__attribute__((visibility("default"))) ssize_t __read_chk(int fd, void* buffer, size_t size, size_t)
{
    return read(fd, buffer, size);
}

}  // extern "C"
