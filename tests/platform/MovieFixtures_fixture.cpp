/*
 * Generates test files by running ffmpeg on its built-in signal sources, decodes them with the
 * same tool, and builds or walks atoms on plain byte arrays. Tests read a file into memory, change
 * the bytes there and write the whole file back. Failures are recorded in the running test, but
 * helpers that return a value still return after one.
 */
#include "MovieFixtures.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QtEndian>

namespace moviefix {

QString make(const QString& name, const QString& source, const QStringList& args)
{
    const QString out = zbtest::home() + QLatin1Char('/') + name;
    // The order matters to ffmpeg: the input options stand before -i, the caller's output options
    // after it, and the output name last.
    QStringList all = {"-v", "error", "-y", "-f", "lavfi", "-i", source};
    all << args << out;
    QString log;
    const int rc = zbtest::run("ffmpeg", all, &log, 60000);
    EXPECT_EQ(rc, 0) << "ffmpeg " << all.join(' ').toStdString() << ": " << log.toStdString();
    return out;
}

QString tone(const QString& name, int hz, double seconds)
{
    return make(name, QStringLiteral("sine=frequency=%1:sample_rate=44100:duration=%2").arg(hz).arg(seconds),
                {"-ac", "1", "-c:a", "adpcm_ima_qt", "-f", "mov"});
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty and records no failure.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray pcm(const QString& path)
{
    QProcess p;
    // The final "-" sends the samples to standard output, without any header.
    p.start("ffmpeg", {"-v", "error", "-i", path, "-f", "s16le", "-ac", "1", "-"});
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

QString probe(const QString& path, const QString& entry)
{
    const bool format = entry.startsWith("format:");
    // Drops the 7 characters of "format:", so "format:duration" asks for duration.
    const QString key = format ? entry.mid(7) : entry;
    QStringList args = {"-v", "error"};
    if (!format) args << "-select_streams" << "a:0";
    args << "-show_entries" << (format ? "format=" : "stream=") + key << "-of" << "default=nw=1:nk=1" << path;
    QString out;
    if (zbtest::run("ffprobe", args, &out, 30000) != 0) return QStringLiteral("<ffprobe failed: %1>").arg(out);
    return out.trimmed();
}

QList<Top> topAtoms(const QByteArray& file)
{
    QList<Top> out;
    qint64 at = 0;
    while (at + 8 <= file.size()) {
        qint64 size = qFromBigEndian<quint32>(file.constData() + at);
        if (size == 1) size = qint64(qFromBigEndian<quint64>(file.constData() + at + 8));
        // Size 0 means that the atom runs to the end of the file.
        if (size == 0) size = file.size() - at;
        // Smaller than its own header: stopping here also prevents steps that never advance.
        if (size < 8) break;
        out.push_back({file.mid(at + 4, 4), at, size});
        at += size;
    }
    return out;
}

QByteArray atom(const char* type, const QByteArray& payload)
{
    QByteArray size(4, 0);
    qToBigEndian(quint32(payload.size() + 8), size.data());
    return size + QByteArray(type, 4) + payload;
}

QByteArray appendToMoov(const QByteArray& file, const QByteArray& child)
{
    const auto top = topAtoms(file);
    EXPECT_FALSE(top.isEmpty());
    EXPECT_EQ(top.back().type, QByteArray("moov"));
    QByteArray out = file + child;
    // With moov last, bytes added to the file join it once its size field covers them, and nothing
    // before it moves.
    qToBigEndian(quint32(top.back().size + child.size()), out.data() + top.back().offset);
    return out;
}

}  // namespace moviefix
