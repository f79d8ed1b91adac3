#pragma once
// A named, system-wide mutex: flock on $XDG_RUNTIME_DIR/<name>.lock (the cache folder when
// there is no runtime folder). The kernel releases it when the holder dies, so no stale
// lock survives a crash. The descriptor is close-on-exec: programs we start never inherit it.

#include <QString>

namespace platform {

class NamedMutex {
public:
    explicit NamedMutex(const QString& name);
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    bool TryEnter();   // without waiting
    void Leave();
    bool Held() const { return mHeld; }

    // Writes text (a PID) into the lock file while held.
    void WriteOwner(const QString& text);

    static QString LockPath(const QString& name);
    // True when some process holds the named lock (tested without taking it for long).
    static bool IsHeldElsewhere(const QString& name);
    // The text the holder wrote, or empty.
    static QString Owner(const QString& name);

private:
    QString mPath;
    int mFd = -1;
    bool mHeld = false;
};

}  // namespace platform
