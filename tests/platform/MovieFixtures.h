#pragma once
// Small sound files for the movie tests, made by the ffmpeg command, and ways to bend them.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace moviefix {

// Generates a file with ffmpeg: input is an lavfi source ("sine=frequency=1000:duration=1"),
// args the output options (codec, container); the file's name picks the container unless
// args say otherwise. Fails the current test when ffmpeg fails.
QString make(const QString& name, const QString& source, const QStringList& args);
// A one-second 44.1 kHz mono tone as the recorder writes it (IMA 4:1, moov after mdat).
QString tone(const QString& name, int hz = 1000, double seconds = 1.0);

QByteArray readAll(const QString& path);
void writeAll(const QString& path, const QByteArray& bytes);

// The file's sound decoded by ffmpeg (an independent reader), as signed 16-bit mono PCM.
QByteArray pcm(const QString& path);
// ffprobe's value of one stream entry (codec_name, sample_rate, channels, ...) or format
// entry (format:duration).
QString probe(const QString& path, const QString& entry);

// Offsets of the top-level atoms.
struct Top {
    QByteArray type;
    qint64 offset;
    qint64 size;
};
QList<Top> topAtoms(const QByteArray& file);
// Appends a child atom to the moov (which must be the last atom of the file).
QByteArray appendToMoov(const QByteArray& file, const QByteArray& atom);
QByteArray atom(const char* type, const QByteArray& payload);

}  // namespace moviefix
