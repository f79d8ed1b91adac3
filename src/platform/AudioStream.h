#pragma once
// A sound file decoded as it is played: a thread of its own decodes fixed blocks of frames
// around the reader's position, ahead of it in the direction it goes (forwards or
// backwards), and lets go of the blocks left behind. Memory stays the same whatever the
// file's length; opening reads only the file's header.

#include <QString>

#include <atomic>
#include <memory>
#include <vector>

namespace platform {

class AudioStream {
public:
    static constexpr int BlockFrames = 16384;
    using Block = std::shared_ptr<const std::vector<float>>;   // interleaved, -1..1

    // kind: the container kind ("mov", "wav", "caf", "aiff"). duration: the length the
    // file's own header gives (seconds), or 0 to take the decoder's. nullptr when the
    // file cannot be read (error says why).
    static std::shared_ptr<AudioStream> Open(const QString& path, const QString& kind, double duration,
                                             QString* error = nullptr);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    int SampleRate() const;
    int Channels() const;
    // Frames of sound (fewer once the decoder found the file ends early).
    qint64 Frames() const;

    // Where the reader is (a frame) and which way it goes.
    void SetHead(double frame, bool forward);
    // Block `index` (frames index * BlockFrames on), nullptr while it is not decoded yet.
    Block BlockAt(qint64 index) const;
    // Waits up to `ms` for a block (the first one after a start or a jump).
    Block WaitForBlock(qint64 index, int ms) const;
    // Blocks held now (for the memory bound's test).
    int BlocksHeld() const;

private:
    AudioStream();
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace platform
