#pragma once
// Reading sound files through FFmpeg: what a file holds (codec, rate, sample size,
// channels, duration) and its samples, decoded whole into float.

#include <QString>

#include <vector>

namespace platform {

struct AudioInfo {
    QString codec;          // four-character code where the container gives one
    double sampleRate = 0;
    int sampleSize = 0;
    int channels = 0;
    double duration = 0;    // seconds
};

struct PcmBuffer {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;   // interleaved, -1..1
    qint64 frames() const { return channels > 0 ? qint64(samples.size()) / channels : 0; }
    double duration() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0; }
};

namespace AudioDecoder {

// format: the container kind ("mov", "wav", "caf", "aiff"); the file is read as that kind
// only, never by what its content looks like.
bool Probe(const QString& path, const QString& format, AudioInfo& info, QString* error = nullptr);
bool Decode(const QString& path, const QString& format, PcmBuffer& out, QString* error = nullptr);
// What the decoder's libraries lack, in a sentence for the user; empty when all is there.
// While they lack anything, nothing can be read.
QString Missing();

}  // namespace AudioDecoder
}  // namespace platform
