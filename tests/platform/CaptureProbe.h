#pragma once
// Reads recorded movies with FFmpeg's own tools, independently of our code: the stream's
// description from ffprobe, and the decoded sound (mono, 16-bit) for tone and silence checks.

#include "platform/FolderItem.h"
#include "support/TestEnv.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace captureprobe {

struct Probe {
    bool ok = false;
    int streams = 0;      // sound streams
    QString tag;          // codec tag, "ima4"
    int rate = 0;
    int channels = 0;
    double duration = 0;  // seconds
    QString text;         // ffprobe's output, for failure messages
};

// A recordings folder of the test's own, in its fresh home: emptied at its first use in each
// case, so that a case run after others finds it as in a process of its own.
inline platform::FolderItem folder()
{
    const QString path = zbtest::home() + QStringLiteral("/Documents/Recordings");
    static const ::testing::TestInfo* emptiedFor = nullptr;
    if (const ::testing::TestInfo* now = ::testing::UnitTest::GetInstance()->current_test_info(); now != emptiedFor) {
        emptiedFor = now;
        QDir(path).removeRecursively();
    }
    QDir().mkpath(path);
    return platform::FolderItem(path);
}

inline Probe probe(const QString& file)
{
    Probe p;
    QString out;
    const int rc = zbtest::run(QStringLiteral("ffprobe"),
                               {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                QStringLiteral("stream=codec_type,codec_tag_string,sample_rate,channels,duration"),
                                QStringLiteral("-of"), QStringLiteral("flat"), file},
                               &out);
    p.text = out;
    if (rc != 0) return p;
    QMap<QString, QString> v;
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        QString value = line.mid(eq + 1);
        if (value.startsWith(QLatin1Char('"'))) value = value.mid(1, value.size() - 2);
        v[line.left(eq)] = value;
        if (line.contains(QLatin1String(".codec_type=")) && value == QLatin1String("audio")) ++p.streams;
    }
    p.tag = v.value(QStringLiteral("streams.stream.0.codec_tag_string"));
    p.rate = v.value(QStringLiteral("streams.stream.0.sample_rate")).toInt();
    p.channels = v.value(QStringLiteral("streams.stream.0.channels")).toInt();
    p.duration = v.value(QStringLiteral("streams.stream.0.duration")).toDouble();
    p.ok = true;
    return p;
}

// The movie's sound decoded by ffmpeg, mono 16-bit at `rate`.
inline std::vector<qint16> decode(const QString& file, int rate = 44100)
{
    QTemporaryDir dir;
    const QString raw = dir.filePath(QStringLiteral("sound.raw"));
    if (zbtest::run(QStringLiteral("ffmpeg"),
                    {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), file, QStringLiteral("-f"),
                     QStringLiteral("s16le"), QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-ar"),
                     QString::number(rate), raw}) != 0)
        return {};
    QFile f(raw);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.readAll();
    std::vector<qint16> samples(size_t(bytes.size() / 2));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    return samples;
}

// The tone's frequency from zero crossings, over the samples given.
inline double frequency(const std::vector<qint16>& s, int rate = 44100)
{
    if (s.size() < size_t(rate / 10)) return 0;
    int crossings = 0;
    for (size_t i = 1; i < s.size(); ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
    return crossings / 2.0 / (double(s.size()) / rate);
}

// The quietest stretch of `window` seconds, as RMS out of 32768.
inline double quietestWindow(const std::vector<qint16>& s, double window, int rate = 44100)
{
    const size_t n = size_t(window * rate);
    if (n == 0 || s.size() < n) return 0;
    double quietest = 1e9;
    for (size_t start = 0; start + n <= s.size(); start += n / 4) {
        double sum = 0;
        for (size_t i = start; i < start + n; ++i) sum += double(s[i]) * s[i];
        quietest = std::min(quietest, std::sqrt(sum / double(n)) / 32768.0);
    }
    return quietest;
}

// The order of the file's top-level atoms ("ftyp", "mdat", "moov", ...).
inline QStringList topLevelAtoms(const QString& file)
{
    QStringList atoms;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return atoms;
    qint64 pos = 0;
    const qint64 size = f.size();
    while (pos + 8 <= size) {
        f.seek(pos);
        const QByteArray h = f.read(16);
        quint64 len = (quint64(uchar(h[0])) << 24) | (quint64(uchar(h[1])) << 16) | (quint64(uchar(h[2])) << 8) |
                      quint64(uchar(h[3]));
        atoms << QString::fromLatin1(h.mid(4, 4));
        if (len == 1 && h.size() >= 16) {
            len = 0;
            for (int i = 8; i < 16; ++i) len = (len << 8) | uchar(h[i]);
        }
        if (len == 0) break;
        if (len < 8) return atoms << QStringLiteral("?");
        pos += qint64(len);
    }
    return atoms;
}

// How many record streams the sound server has open for the process `pid`.
inline int recordStreamsOf(qint64 pid)
{
    QString out;
    if (zbtest::run(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("source-outputs")}, &out) != 0)
        return -1;
    return int(out.count(QStringLiteral("application.process.id = \"%1\"").arg(pid)));
}

// Runs the event loop for `ms`, as the program would while recording.
inline void spin(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// Runs the event loop until `done` holds or `ms` pass; returns `done()`.
inline bool spinUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return done();
}

}  // namespace captureprobe
