#pragma once
// What the in-process benchmarks share: a throw-away home with its XDG folders, set before the
// application object exists, and a short tone made by ffmpeg as the recorder writes it.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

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

// The environment of the real program started under Xvfb: its home and XDG folders in
// `home`, the xcb platform on `display`, every dialog answered by its default.
inline QProcessEnvironment ProgramEnvironment(const QString& home, const QString& display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_CACHE_HOME", home + "/.cache");
    env.insert("XDG_DOCUMENTS_DIR", home + "/Documents");
    env.insert("XDG_DESKTOP_DIR", home + "/Desktop");
    env.insert("DISPLAY", display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("ZB_DIALOGS", "auto");
    return env;
}

// A full store in `folder`: 200 copies of `movie` in each of the 11 channels, a second apart.
inline void FillStore(const QString& folder, const QByteArray& movie)
{
    QDir().mkpath(folder);
    const QDateTime base(QDate(2026, 1, 1), QTime(8, 0, 0));
    for (int ch = 1; ch <= 11; ++ch)
        for (int m = 0; m < 200; ++m) {
            QFile f(folder + "/" + QStringLiteral("%1%2_Message %3.mov")
                                      .arg(ch, 3, 10, QLatin1Char('0'))
                                      .arg(base.addSecs(ch * 1000 + m).toString("yyyyMMddHHmmss"))
                                      .arg(m + 1));
            f.open(QIODevice::WriteOnly);
            f.write(movie);
        }
}

inline qint64 Median(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

// One line: the times in order, then their median.
inline void PrintTimes(const char* what, std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    std::printf("%s:", what);
    for (qint64 t : v) std::printf(" %lld", static_cast<long long>(t));
    std::printf(" ms; median %lld ms\n", static_cast<long long>(Median(v)));
}

}  // namespace benchhome
