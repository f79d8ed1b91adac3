#pragma once
// Exporting a movie's sound through FFmpeg: MPEG-4 audio (AAC-LC in an ".m4a" file) or an
// AIFF copy (16-bit PCM). Whatever compression is asked for, MPEG-4 gets AAC: it cannot
// carry IMA 4:1. The file is written under a temporary name and put in place at the end,
// so a failed export leaves nothing half-written.

#include "platform/MovieFile.h"

#include <QString>

#include <functional>

namespace platform {

class MovieExporter {
public:
    // With Progress on, a progress window shows while a long export runs.
    bool Progress = false;
    // Called with 0..1 as the export goes on; returning false cancels it.
    std::function<bool(double)> ProgressCallback;

    // "mpg4" (MPEG-4 audio) or "AIFF", from "appl"; false for anything else.
    bool OpenExporter(const QString& subtype, const QString& manufacturer);
    // sampleRate in 16.16 fixed point; dataFormat a four-character code (not used for
    // MPEG-4, which always gets AAC).
    void SetSoundFormat(int sampleSize, qint64 sampleRate, quint32 dataFormat, int channels);
    // Writes the movie's sound to the file; true on success. type and creator are the
    // file's type codes, kept where the file system can.
    bool ConvertMovieToFile(const MovieFile& movie, const QString& path, const QString& type,
                            const QString& creator, int flags = 0);

    int Lasterror() const { return mLastError; }
    const QString& LastErrorText() const { return mLastErrorText; }

private:
    QString mSubtype;
    int mSampleSize = 16;
    int mSampleRate = 44100;
    int mChannels = 1;
    int mLastError = 0;
    QString mLastErrorText;
};

}  // namespace platform
