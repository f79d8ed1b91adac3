#pragma once
// Encodes captured PCM with FFmpeg into a fragmented QuickTime movie, written through our
// own descriptor so that every write error keeps its errno and Sync can fdatasync it. A
// fragmented file that is cut off anywhere still yields every fragment written before
// the cut; MakeWhole turns it into an ordinary movie (moov after mdat) without copying it.

#include <QString>

#include <cstdint>
#include <memory>

namespace platform {

class CaptureEncoder {
public:
    // The movie's sound: a QuickTime compression code ("ima4", "twos", ...), bits per
    // sample, channels and rate.
    struct Format {
        QString Compression;
        int SampleSize = 16;
        int Channels = 1;
        int Rate = 44100;
    };
    // The captured PCM handed to Write: interleaved 16-bit integers or 32-bit floats.
    struct Input {
        bool Float = false;
        int Channels = 1;
        int Rate = 44100;
        int BytesPerFrame() const { return Channels * (Float ? 4 : 2); }
    };

    // Results besides 0 and errno values.
    enum { CodecMissing = -1, EncoderError = -2, NoSamples = -3, NotAMovie = -4 };

    static bool CanEncode(const QString& compression, int sampleSize);

    CaptureEncoder();
    ~CaptureEncoder();
    CaptureEncoder(const CaptureEncoder&) = delete;
    CaptureEncoder& operator=(const CaptureEncoder&) = delete;

    // Takes an open, writable descriptor (closed by the encoder) and writes the header.
    int Open(int fd, const Format& format, const Input& input);
    // Takes `frames` frames of interleaved input. They are encoded a quarter of a second at
    // a time, and by Sync, whose fragment holds every whole frame of the codec taken so far.
    int Write(const char* data, qint64 frames);
    // Ends the current fragment and forces everything written so far to the disk.
    int Sync();
    // Flushes the encoder, writes the trailer, syncs and closes the descriptor.
    int Finish();

    qint64 BytesWritten() const;

    // Makes a (possibly cut-off) capture an ordinary movie and renames it to `movie`,
    // replacing that atomically. The capture's samples are listed in a header of their own
    // in place (MovieFile::MakeWholeInPlace): no sound is copied, and only the header needs
    // room; a capture of another form is copied by FFmpeg. NoSamples when the capture holds
    // no sound; with allowEmpty a movie without samples is made all the same. On any other
    // failure the capture is left as it was (a fragmented movie that plays).
    static int MakeWhole(const QString& capture, const QString& movie, bool allowEmpty, qint64* packets = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace platform
