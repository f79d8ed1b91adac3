#pragma once
// What the in-process benchmarks share: a throw-away home with its XDG folders, set before the
// application object exists, and a short tone made by ffmpeg as the recorder writes it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdlib>
#include <sys/inotify.h>
#include <unistd.h>

namespace benchhome {

// Names of the files opened in a folder watched with inotify (IN_OPEN) since the last call.
inline QStringList Opened(int fd)
{
    QStringList names;
    alignas(inotify_event) char buf[1 << 16];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        for (char* p = buf; p < buf + n;) {
            auto* e = reinterpret_cast<inotify_event*>(p);
            if (e->len > 0 && !(e->mask & IN_ISDIR)) names << QString::fromLocal8Bit(e->name);
            p += sizeof(inotify_event) + e->len;
        }
    return names;
}

inline void Isolate(const QTemporaryDir& home)
{
    const QByteArray h = QFile::encodeName(home.path());
    for (const char* sub : {"/Documents", "/.config", "/.local/share", "/.cache", "/run"}) QDir().mkpath(home.path() + sub);
    QFile::setPermissions(home.path() + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv("HOME", h.constData(), 1);
    setenv("XDG_CONFIG_HOME", (h + "/.config").constData(), 1);
    setenv("XDG_DATA_HOME", (h + "/.local/share").constData(), 1);
    setenv("XDG_CACHE_HOME", (h + "/.cache").constData(), 1);
    setenv("XDG_RUNTIME_DIR", (h + "/run").constData(), 1);
    setenv("XDG_DOCUMENTS_DIR", (h + "/Documents").constData(), 1);
    setenv("ZB_DIALOGS", "auto", 1);
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

// The bytes of an ima4 movie of a 440 Hz tone lasting `seconds`; empty when ffmpeg fails.
inline QByteArray Tone(const QString& dir, const QString& seconds)
{
    const QString out = dir + "/tone.mov";
    QProcess p;
    p.start("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                       "sine=frequency=440:duration=" + seconds, "-c:a", "adpcm_ima_qt", "-f", "mov", out});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    QFile f(out);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

}  // namespace benchhome
