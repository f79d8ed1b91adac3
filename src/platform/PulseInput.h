#pragma once
// One record stream of the sound server, read through libpulse on a threaded main loop of
// this layer's own. The stream asks for short fragments with a latency the server adjusts
// the source to, so that samples arrive steadily whatever the source would do by itself.
//
// Frames are counted from the stream's start; FrameAt maps a moment of the monotonic clock
// to the frame the source was taking then (the server's own timing), so that a cut can fall
// at the moment of a press even when the source hands its samples over late, in blocks.
//
// Everything of a PulseInput runs under one lock: the sound thread holds it while it calls
// back; other threads take it with Locked, for every call below but Sources and Now. One
// connection to the server serves the process.

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

struct pa_stream;
struct pa_defer_event;

namespace platform {

// A source of the sound server as it lists it.
struct SoundSourceInfo {
    QByteArray Name;
    QString Description;
    bool IsDefault = false;
    bool IsMonitor = false;   // the monitor of an output
};

class PulseInput {
public:
    struct Format {
        bool Float = false;   // 32-bit floats, else 16-bit integers
        int Channels = 1;
        int Rate = 44100;
        int BytesPerFrame() const { return Channels * (Float ? 4 : 2); }
    };
    // On the sound thread: `frames` interleaved frames, the first being frame `at` of the
    // stream (frames the server dropped come as silence), at least 10 ms of them unless
    // Deliver asks for less. Returning false closes the stream once the call is over.
    using DataFn = std::function<bool(const char* data, qint64 frames, qint64 at)>;
    // On the sound thread: the stream ended without Close (device gone, server gone).
    using LostFn = std::function<void()>;

    // The server's sources; empty when there is no server.
    static QList<SoundSourceInfo> Sources();
    // The monotonic clock of FrameAt, in microseconds.
    static qint64 Now();

    PulseInput();
    ~PulseInput();
    PulseInput(const PulseInput&) = delete;
    PulseInput& operator=(const PulseInput&) = delete;

    // With the lock held, as everything below. Starts a stream on `device` (the server's
    // source name). With wait, returns once it runs (true) or has failed; without, returns
    // at once and a failure comes as Lost.
    bool Open(const QByteArray& device, const Format& format, int fragmentMs, DataFn data, LostFn lost,
              bool wait = true);
    void Close();
    bool IsOpen() const { return mStream && !mClosing; }
    bool Running() const;   // open and delivering (the server has set it up)
    const QByteArray& Device() const { return mDevice; }
    const Format& StreamFormat() const { return mFormat; }

    // Runs f with the lock held (at once when already on the sound thread). Not to be
    // nested: a wait inside would keep the outer hold.
    static void Locked(const std::function<void()>& f);
    // With the lock held: waits, releasing it meanwhile, until done() holds or ms pass.
    // done() is asked again each time the sound thread has called back (samples, a change
    // of state, timing, an operation's end), never in between.
    static bool WaitUntil(const std::function<bool()>& done, int ms);

    qint64 FrameAt(qint64 monotonicUsec) const;   // -1 while the server gives no timing
    qint64 FramesDelivered() const { return mDelivered; }
    void Deliver();   // hands on what has arrived, however little
    double LatencySeconds() const;                // the source's samples not yet delivered
    double FragmentSeconds() const;               // the fragment the server granted

private:
    static void onRead(pa_stream* s, size_t bytes, void* self);
    static void onState(pa_stream* s, void* self);
    void handOn(const char* data, qint64 frames);
    void release();
    void scheduleRelease();

    pa_stream* mStream = nullptr;
    QByteArray mDevice;
    Format mFormat;
    DataFn mData;
    LostFn mLost;
    qint64 mDelivered = 0;
    QByteArray mPending;
    bool mClosing = false;
    pa_defer_event* mDefer = nullptr;
};

}  // namespace platform
