#include "platform/PulseInput.h"

#include <QCoreApplication>

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr int kConnectMs = 3000;

// The process's one connection: a main loop thread and a context, made on first use and
// made again when the server went away. Never destroyed: streams may be closed late in the
// process's end.
struct Connection {
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
};

Connection& connection()
{
    static Connection& c = *[] {
        auto* made = new Connection;
        made->loop = pa_threaded_mainloop_new();
        pa_threaded_mainloop_start(made->loop);
        return made;
    }();
    return c;
}

bool onLoopThread() { return pa_threaded_mainloop_in_thread(connection().loop); }

void signalLoop(pa_context*, void*) { pa_threaded_mainloop_signal(connection().loop, 0); }
void signalLoopForStream(pa_stream*, void*) { pa_threaded_mainloop_signal(connection().loop, 0); }
void signalLoopForOperation(pa_operation*, void*) { pa_threaded_mainloop_signal(connection().loop, 0); }

// With the lock held: a context that is ready, connecting anew when there is none.
pa_context* readyContext()
{
    Connection& c = connection();
    if (c.context) {
        const pa_context_state_t s = pa_context_get_state(c.context);
        if (s == PA_CONTEXT_READY) return c.context;
        if (PA_CONTEXT_IS_GOOD(s)) {
            PulseInput::WaitUntil([&] { return !PA_CONTEXT_IS_GOOD(pa_context_get_state(c.context)) ||
                                               pa_context_get_state(c.context) == PA_CONTEXT_READY; },
                                  kConnectMs);
            if (pa_context_get_state(c.context) == PA_CONTEXT_READY) return c.context;
        }
        pa_context_set_state_callback(c.context, nullptr, nullptr);
        pa_context_disconnect(c.context);
        pa_context_unref(c.context);
        c.context = nullptr;
    }
    pa_proplist* props = pa_proplist_new();
    const QByteArray name = QCoreApplication::applicationName().toUtf8();
    if (!name.isEmpty()) pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, name.constData());
    c.context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(c.loop), nullptr, props);
    pa_proplist_free(props);
    if (!c.context) return nullptr;
    pa_context_set_state_callback(c.context, signalLoop, nullptr);
    if (pa_context_connect(c.context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0) return nullptr;
    PulseInput::WaitUntil([&] { return !PA_CONTEXT_IS_GOOD(pa_context_get_state(c.context)) ||
                                       pa_context_get_state(c.context) == PA_CONTEXT_READY; },
                          kConnectMs);
    return pa_context_get_state(c.context) == PA_CONTEXT_READY ? c.context : nullptr;
}

// With the lock held: runs an operation of the server to its end, or gives up after ms.
bool complete(pa_operation* op, int ms)
{
    if (!op) return false;
    pa_operation_set_state_callback(op, signalLoopForOperation, nullptr);
    const bool done = PulseInput::WaitUntil([&] { return pa_operation_get_state(op) != PA_OPERATION_RUNNING; }, ms);
    if (!done) pa_operation_cancel(op);
    pa_operation_unref(op);
    return done;
}

}  // namespace

qint64 PulseInput::Now() { return qint64(pa_rtclock_now()); }

void PulseInput::Locked(const std::function<void()>& f)
{
    if (onLoopThread()) return f();
    pa_threaded_mainloop* loop = connection().loop;
    pa_threaded_mainloop_lock(loop);
    f();
    pa_threaded_mainloop_unlock(loop);
}

bool PulseInput::WaitUntil(const std::function<bool()>& done, int ms)
{
    // The sound thread itself can never wait for its own work.
    if (onLoopThread()) return done();
    if (done()) return true;
    Connection& c = connection();
    const qint64 deadline = Now() + qint64(ms) * 1000;
    // Every callback of the sound thread wakes the waiters, and so does an alarm at the
    // deadline: nothing is looked at in between.
    const auto wake = [](pa_mainloop_api*, pa_time_event*, const timeval*, void*) {
        pa_threaded_mainloop_signal(connection().loop, 0);
    };
    pa_time_event* alarm = nullptr;
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(c.loop);
    if (c.context) {
        alarm = pa_context_rttime_new(c.context, pa_usec_t(deadline), wake, nullptr);
    } else {
        timeval at{};
        pa_timeval_add(pa_gettimeofday(&at), pa_usec_t(ms) * 1000);
        alarm = api->time_new(api, &at, wake, nullptr);
    }
    if (!alarm) return false;
    bool held = false;
    do pa_threaded_mainloop_wait(c.loop);
    while (!(held = done()) && Now() < deadline);
    api->time_free(alarm);
    return held;
}

QList<SoundSourceInfo> PulseInput::Sources()
{
    QList<SoundSourceInfo> list;
    Locked([&] {
        pa_context* c = readyContext();
        if (!c) return;
        QByteArray def;
        complete(pa_context_get_server_info(
                     c,
                     [](pa_context*, const pa_server_info* i, void* u) {
                         if (i && i->default_source_name) *static_cast<QByteArray*>(u) = i->default_source_name;
                     },
                     &def),
                 kConnectMs);
        complete(pa_context_get_source_info_list(
                     c,
                     [](pa_context*, const pa_source_info* i, int eol, void* u) {
                         if (eol || !i) return;
                         static_cast<QList<SoundSourceInfo>*>(u)->append(
                             {QByteArray(i->name), QString::fromUtf8(i->description), false,
                              i->monitor_of_sink != PA_INVALID_INDEX});
                     },
                     &list),
                 kConnectMs);
        for (SoundSourceInfo& s : list) s.IsDefault = s.Name == def;
    });
    return list;
}

PulseInput::PulseInput() = default;

PulseInput::~PulseInput()
{
    Locked([this] { release(); });
}

bool PulseInput::Open(const QByteArray& device, const Format& format, int fragmentMs, DataFn data, LostFn lost,
                  bool wait)
{
    release();
    pa_context* c = readyContext();
    if (!c) return false;
    pa_sample_spec spec{format.Float ? PA_SAMPLE_FLOAT32LE : PA_SAMPLE_S16LE, uint32_t(format.Rate),
                        uint8_t(format.Channels)};
    pa_channel_map map;
    pa_channel_map_init_auto(&map, spec.channels, PA_CHANNEL_MAP_DEFAULT);
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "production");
    mStream = pa_stream_new_with_proplist(c, "Recording", &spec, &map, props);
    pa_proplist_free(props);
    if (!mStream) return false;
    mDevice = device;
    mFormat = format;
    mData = std::move(data);
    mLost = std::move(lost);
    mDelivered = 0;
    mPending.clear();
    mClosing = false;
    pa_stream_set_read_callback(mStream, onRead, this);
    pa_stream_set_state_callback(mStream, onState, this);
    // The first timing reply lets FrameAt answer: its waiters are woken by it.
    pa_stream_set_latency_update_callback(mStream, signalLoopForStream, nullptr);
    pa_buffer_attr attr;
    attr.maxlength = uint32_t(-1);
    attr.tlength = attr.prebuf = attr.minreq = uint32_t(-1);
    attr.fragsize = uint32_t(pa_usec_to_bytes(pa_usec_t(fragmentMs) * 1000, &spec));
    // The source runs at the latency asked for, not at its own; a device that goes away
    // ends the stream instead of moving it to another input.
    const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING |
                                         PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_DONT_MOVE);
    if (pa_stream_connect_record(mStream, device.isEmpty() ? nullptr : device.constData(), &attr, flags) < 0) {
        release();
        return false;
    }
    if (!wait) return true;
    WaitUntil([&] { return !mStream || pa_stream_get_state(mStream) != PA_STREAM_CREATING; }, kConnectMs);
    if (Running()) return true;
    release();
    return false;
}

void PulseInput::Close() { release(); }

void PulseInput::release()
{
    if (mDefer) {
        pa_mainloop_api* api = pa_threaded_mainloop_get_api(connection().loop);
        api->defer_free(mDefer);
        mDefer = nullptr;
    }
    mClosing = false;
    if (!mStream) return;
    pa_stream_set_read_callback(mStream, nullptr, nullptr);
    pa_stream_set_state_callback(mStream, nullptr, nullptr);
    pa_stream_set_latency_update_callback(mStream, nullptr, nullptr);
    if (PA_STREAM_IS_GOOD(pa_stream_get_state(mStream))) pa_stream_disconnect(mStream);
    pa_stream_unref(mStream);
    mStream = nullptr;
    mData = {};
    mLost = {};
}

bool PulseInput::Running() const { return IsOpen() && pa_stream_get_state(mStream) == PA_STREAM_READY; }

void PulseInput::onRead(pa_stream* s, size_t readable, void* user)
{
    auto* self = static_cast<PulseInput*>(user);
    const int bpf = self->mFormat.BytesPerFrame();
    const void* data = nullptr;
    size_t bytes = 0;
    // What the call announces is taken piece by piece, and no more: a look past it would
    // cost libpulse a system call of its own to find nothing.
    size_t left = readable;
    const qint64 enough = self->mFormat.Rate / 100;
    while (left > 0 && !self->mClosing && pa_stream_peek(s, &data, &bytes) == 0 && bytes > 0) {
        if (data && self->mPending.isEmpty() && bytes % bpf == 0 && qint64(bytes) / bpf >= enough) {
            // A piece long enough by itself is handed on where it lies.
            self->handOn(static_cast<const char*>(data), qint64(bytes) / bpf);
        } else {
            const qsizetype at = self->mPending.size();
            if (data) self->mPending.append(static_cast<const char*>(data), qsizetype(bytes));
            else self->mPending.append(qsizetype(bytes), '\0');   // dropped by the server: silence
            self->mPending.truncate(at + qsizetype(bytes) / bpf * bpf);
        }
        pa_stream_drop(s);
        left -= std::min(left, bytes);
    }
    // Servers may send a fragment in many small pieces: they are handed on together.
    if (self->mPending.size() / bpf >= enough) self->Deliver();
    pa_threaded_mainloop_signal(connection().loop, 0);
    if (self->mClosing) self->scheduleRelease();
}

void PulseInput::Deliver()
{
    const qint64 frames = mPending.size() / mFormat.BytesPerFrame();
    if (frames == 0 || mClosing) return;
    handOn(mPending.constData(), frames);
    mPending.resize(0);   // its room is kept for the next pieces
}

void PulseInput::handOn(const char* data, qint64 frames)
{
    const bool keep = !mData || mData(data, frames, mDelivered);
    mDelivered += frames;
    if (!keep) {
        mClosing = true;
        scheduleRelease();
    }
}

// Not inside the stream's own callback: once the loop is back.
void PulseInput::scheduleRelease()
{
    if (mDefer) return;
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(connection().loop);
    mDefer = api->defer_new(
        api,
        [](pa_mainloop_api* a, pa_defer_event* e, void* u) {
            auto* input = static_cast<PulseInput*>(u);
            a->defer_free(e);
            input->mDefer = nullptr;
            input->release();
        },
        this);
}

void PulseInput::onState(pa_stream* s, void* user)
{
    auto* self = static_cast<PulseInput*>(user);
    pa_threaded_mainloop_signal(connection().loop, 0);
    const pa_stream_state_t state = pa_stream_get_state(s);
    if (state != PA_STREAM_FAILED && state != PA_STREAM_TERMINATED) return;
    const LostFn lost = self->mLost;
    self->mClosing = true;
    self->scheduleRelease();
    if (lost) lost();
}

qint64 PulseInput::FrameAt(qint64 monotonicUsec) const
{
    if (!Running()) return -1;
    pa_usec_t t = 0;
    if (pa_stream_get_time(mStream, &t) < 0) return -1;
    const double usec = double(t) - double(Now() - monotonicUsec);
    return std::max<qint64>(0, std::llround(usec * mFormat.Rate / 1e6));
}

double PulseInput::LatencySeconds() const
{
    if (!Running()) return 0;
    pa_usec_t usec = 0;
    int negative = 0;
    if (pa_stream_get_latency(mStream, &usec, &negative) < 0 || negative) return 0;
    return double(usec) / 1e6;
}

double PulseInput::FragmentSeconds() const
{
    if (!Running()) return 0;
    const pa_buffer_attr* a = pa_stream_get_buffer_attr(mStream);
    return a ? double(a->fragsize) / (double(mFormat.BytesPerFrame()) * mFormat.Rate) : 0;
}

}  // namespace platform
