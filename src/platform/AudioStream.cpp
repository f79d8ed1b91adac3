/*
 * Decodes a sound file block by block on a worker thread while a reader moves through it. Open
 * prepares the FFmpeg contexts on the caller's thread and starts the worker last. SetHead then
 * tells the worker where the reader is; run picks the nearest missing block, decodeBlock fills it
 * from the decoder, and the finished block goes into a shared map that BlockAt and WaitForBlock
 * read. One mutex and one condition variable join the two sides.
 */
#include "platform/AudioStream.h"

#include "platform/MediaInput.h"
#include "platform/MovieFile.h"

#include "platform/FFmpeg.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace platform {

namespace {
constexpr int AheadBlocks = 6;    // decoded ahead of the reader (about 2 s at 44.1 kHz)
// This must not be less than AheadBlocks: the worker would drop blocks it had just decoded, want
// them again and never come to rest.
constexpr int KeepBlocks = 8;     // kept on either side of it before they go
}

// The mutex guards blocks, head, forward and quit. The frame count is atomic because the worker
// may lower it while others read it without the lock; rate and channels do not change once the
// worker runs.
struct AudioStream::Impl {
    // Touched only by the decoding thread (and Open, before it starts).
    AVFormatContext* fmt = nullptr;
    AVCodecContext* ctx = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* pkt = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    QString path, kind;
    bool rewindByReopening = false;   // a fragmented movie
    qint64 next = -1;                 // the frame the decoder goes on with, -1 after a seek
    std::vector<float> carry;         // decoded frames from `next` on, not yet in a block
    bool atEnd = false;

    int rate = 0, channels = 0;
    std::atomic<qint64> frames{0};

    mutable std::mutex lock;
    mutable std::condition_variable changed;
    std::map<qint64, Block> blocks;
    double head = 0;
    bool forward = true;
    bool quit = false;
    std::thread worker;

    // The worker uses the contexts freed below, so it has to be stopped and joined first. Open's
    // failures also end here, with some pointers still null and no thread to join.
    ~Impl()
    {
        {
            std::lock_guard<std::mutex> g(lock);
            quit = true;
        }
        changed.notify_all();
        if (worker.joinable()) worker.join();
        if (!ffmpeg::Available()) return;   // nothing of FFmpeg's was made
        av_frame_free(&frame);
        av_packet_free(&pkt);
        swr_free(&swr);
        avcodec_free_context(&ctx);
        if (fmt) avformat_close_input(&fmt);
    }

    // The last block may be short: 40000 frames end in block 2, which holds 7232. With no frames
    // this is still block 0, which decodes to an empty block.
    qint64 lastBlock() const { return std::max<qint64>(0, (frames.load() - 1) / BlockFrames); }

    void seekTo(qint64 frame)
    {
        if (rewindByReopening) {
            // Fragments are found as the file is read, so a seek cannot be trusted: ahead
            // means reading on, back means reading again from the start.
            if (next >= 0 && frame >= next) return;
            AVFormatContext* again = nullptr;
            // The new context is opened before the old one is closed, so a failure leaves fmt
            // usable and the position unchanged.
            if (MediaInput::Open(&again, path, kind) < 0) return;
            avformat_close_input(&fmt);
            fmt = again;
            avcodec_flush_buffers(ctx);
            carry.clear();
            next = 0;
            atEnd = false;
            return;
        }
        const AVStream* st = fmt->streams[stream];
        // Time stamps need not begin at 0, so the stream's start is added here and taken off again
        // in frameOf.
        int64_t ts = av_rescale_q(frame, AVRational{1, rate}, st->time_base);
        if (st->start_time != AV_NOPTS_VALUE) ts += st->start_time;
        // Seeking backward lands at or before the wanted frame; decodeBlock drops what comes too
        // early.
        av_seek_frame(fmt, stream, ts, AVSEEK_FLAG_BACKWARD);
        // Flushing also lets a decoder that was already drained at the end of the file take
        // packets again.
        avcodec_flush_buffers(ctx);
        carry.clear();
        // Where the seek landed is known only from the next decoded frame's time stamp.
        next = -1;
        atEnd = false;
    }

    // The frame a decoded frame begins at, from its time stamp.
    qint64 frameOf(const AVFrame* f) const
    {
        const AVStream* st = fmt->streams[stream];
        int64_t pts = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
        if (pts == AV_NOPTS_VALUE) return -1;
        if (st->start_time != AV_NOPTS_VALUE) pts -= st->start_time;
        // With a time base of 1/1000 s and a rate of 44100, a stamp of 500 is frame 22050.
        return av_rescale_q(pts, st->time_base, AVRational{1, rate});
    }

    // Decodes more frames onto carry; false at the end of the file.
    bool decodeMore()
    {
        // Each round first asks the decoder for a frame and feeds it one more packet only if it
        // has none, until a frame comes or the file is used up.
        for (;;) {
            const int got = avcodec_receive_frame(ctx, frame);
            if (got == 0) {
                const qint64 at = frameOf(frame);
                // After a seek the first stamp sets the position, or 0 if there is none. Later
                // stamps count only when carry is empty, since its samples are placed by next, and
                // only when they are off by more than a decoded frame: with 1024 samples a frame,
                // a difference of 10 is taken as rounding and one of 2048 as a real jump.
                if (next < 0) next = at >= 0 ? at : 0;
                else if (carry.empty() && at >= 0 && std::llabs(at - next) > frame->nb_samples) next = at;
                const size_t from = carry.size();
                carry.resize(from + size_t(frame->nb_samples) * size_t(channels));
                auto* dst = reinterpret_cast<uint8_t*>(carry.data() + from);
                const int n = swr_convert(swr, &dst, frame->nb_samples, const_cast<const uint8_t**>(frame->extended_data),
                                          frame->nb_samples);
                // A failed conversion adds nothing and may leave carry empty although true is
                // returned; decodeBlock copes by asking again.
                carry.resize(from + size_t(std::max(n, 0)) * size_t(channels));
                for (size_t i = from; i < carry.size(); ++i)
                    if (!std::isfinite(carry[i])) carry[i] = 0.0f;   // NaN would poison the filters
                av_frame_unref(frame);
                return true;
            }
            if (got == AVERROR_EOF) return false;
            if (atEnd) return false;
            // The decoder wants a packet.
            const int r = av_read_frame(fmt, pkt);
            // A read error counts as the end of the file. The null packet makes the decoder
            // release the frames it still holds, which the next rounds collect.
            if (r < 0) {
                atEnd = true;
                avcodec_send_packet(ctx, nullptr);
                continue;
            }
            if (pkt->stream_index == stream) avcodec_send_packet(ctx, pkt);
            av_packet_unref(pkt);
        }
    }

    // Runs on the worker without the lock. After Open only this thread changes the frame count, so
    // the caller's check against lastBlock still holds and the size below cannot be negative.
    Block decodeBlock(qint64 index)
    {
        const qint64 first = index * BlockFrames;
        const qint64 end = std::min(first + BlockFrames, frames.load());
        // Seeks if the position is unknown, past the block or more than a block short of it. For
        // block 3, which begins at 49152, a decoder at 40000 reads on, while one at 20000 seeks.
        // Playing forwards therefore runs on without seeks.
        if (next < 0 || next > first || next + qint64(carry.size() / size_t(channels)) < first - BlockFrames) seekTo(first);
        // Starting from zeros makes whatever is not filled in silence.
        auto out = std::make_shared<std::vector<float>>(size_t(end - first) * size_t(channels), 0.0f);
        qint64 filled = first;   // frames before this are in out (or silence)
        bool more = true;
        while (filled < end) {
            if (carry.empty() && !(more = decodeMore())) break;
            if (carry.empty()) continue;
            const qint64 have = qint64(carry.size() / size_t(channels));
            // After a seek for frame 49152 that landed on 48128, a first batch of 1024 frames ends
            // just where the block begins and is dropped.
            if (next + have <= filled) {   // all before the block: drop
                next += have;
                carry.clear();
                continue;
            }
            // If the decoder is already beyond filled, the frames between stay silent; if it is
            // behind, skip passes over the surplus.
            const qint64 at = std::max(next, filled);
            if (at >= end) break;   // the decoder went past this block (a gap): the rest is silence
            const qint64 skip = at - next;
            const qint64 take = std::min(have - skip, end - at);
            std::copy_n(carry.begin() + skip * channels, take * channels, out->begin() + (at - first) * channels);
            filled = at + take;
            // What is left belongs to the following block. next has to move along with it, because
            // it names the frame that carry begins at.
            carry.erase(carry.begin(), carry.begin() + (skip + take) * channels);
            next = filled;
        }
        // If a file claiming 40000 frames runs out at 35000, the count drops to 35000. If a block
        // after the first gets nothing at all, the count drops to that block's start.
        if (!more && filled < end && filled > first) frames = filled;   // the file holds less than it said
        else if (!more && filled == first && index > 0) frames = std::min(frames.load(), first);
        return out;
    }

    // Holds the lock except while decoding, and decodes one block per round, so that a moved
    // reader is noticed after one block at most.
    void run()
    {
        std::unique_lock<std::mutex> g(lock);
        while (!quit) {
            const qint64 h = qint64(head) / BlockFrames;
            const int dir = forward ? 1 : -1;
            // Blocks far from the reader go.
            for (auto it = blocks.begin(); it != blocks.end();)
                it = std::llabs(it->first - h) > KeepBlocks ? blocks.erase(it) : std::next(it);
            qint64 want = -1;
            // With the reader in block 10 going forwards, the order is 9, 10, 11 and on to 16;
            // going backwards it is 11, 10, 9 and down to 4.
            for (int k = -1; k <= AheadBlocks && want < 0; ++k) {
                const qint64 b = h + (k < 0 ? -dir : k * dir);   // the one just behind, for interpolation
                if (b >= 0 && b <= lastBlock() && !blocks.count(b)) want = b;
            }
            if (want < 0) {
                // A wake-up without cause does no harm, as the loop works out afresh what is
                // missing.
                changed.wait(g);
                continue;
            }
            // Decoding may take long, and the reader must be able to fetch finished blocks
            // meanwhile.
            g.unlock();
            Block b = decodeBlock(want);
            g.lock();
            // The reader may have jumped away by now; a block that is too far off goes in the next
            // round.
            blocks[want] = std::move(b);
            changed.notify_all();
        }
    }
};

AudioStream::AudioStream() : d(std::make_unique<Impl>()) {}
AudioStream::~AudioStream() = default;

// On failure the half-built stream is destroyed on return, and Impl's destructor frees whatever
// was made by then.
std::shared_ptr<AudioStream> AudioStream::Open(const QString& path, const QString& kind, double duration, QString* error)
{
    std::shared_ptr<AudioStream> s(new AudioStream);
    Impl& d = *s->d;
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return nullptr;
    };
    if (!ffmpeg::Available()) return fail(ffmpeg::Missing());
    av_log_set_level(AV_LOG_FATAL);
    if (MediaInput::Open(&d.fmt, path, kind) < 0) return fail(QStringLiteral("Cannot read the sound file."));
    d.path = path;
    d.kind = kind;
    d.rewindByReopening = kind == QLatin1String("mov") && MovieFile::LooksFragmented(path);
    // The container's own description is enough where it is complete; probing reads packets.
    const auto described = [&] {
        // One audio stream without a rate or channel count is enough to call for probing.
        for (unsigned i = 0; i < d.fmt->nb_streams; ++i) {
            const AVCodecParameters* p = d.fmt->streams[i]->codecpar;
            if (p->codec_type == AVMEDIA_TYPE_AUDIO && (p->sample_rate <= 0 || p->ch_layout.nb_channels <= 0)) return false;
        }
        return d.fmt->nb_streams > 0;
    };
    if (!described() && avformat_find_stream_info(d.fmt, nullptr) < 0) return fail(QStringLiteral("Cannot read the sound file."));
    d.stream = av_find_best_stream(d.fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (d.stream < 0) return fail(QStringLiteral("The file holds no sound."));
    AVStream* st = d.fmt->streams[d.stream];
    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
    if (!codec) return fail(QStringLiteral("No decoder for this sound format."));
    d.ctx = avcodec_alloc_context3(codec);
    if (!d.ctx || avcodec_parameters_to_context(d.ctx, st->codecpar) < 0 || avcodec_open2(d.ctx, codec, nullptr) < 0)
        return fail(QStringLiteral("The sound decoder could not be opened."));
    d.rate = d.ctx->sample_rate;
    d.channels = d.ctx->ch_layout.nb_channels;
    if (d.rate <= 0 || d.channels <= 0 || d.channels > 64) return fail(QStringLiteral("The sound format is not readable."));
    AVChannelLayout layout = {};
    av_channel_layout_copy(&layout, &d.ctx->ch_layout);
    if (layout.order == AV_CHANNEL_ORDER_UNSPEC) av_channel_layout_default(&layout, d.channels);
    const int ok = swr_alloc_set_opts2(&d.swr, &layout, AV_SAMPLE_FMT_FLT, d.rate, &layout, d.ctx->sample_fmt, d.rate, 0, nullptr);
    av_channel_layout_uninit(&layout);
    if (ok < 0 || swr_init(d.swr) < 0) return fail(QStringLiteral("The sound could not be converted."));
    d.pkt = av_packet_alloc();
    d.frame = av_frame_alloc();
    if (!d.pkt || !d.frame) return fail(QStringLiteral("Out of memory."));
    double seconds = duration;
    // The caller's duration comes first, then the stream's, then the container's.
    if (seconds <= 0 && st->duration != AV_NOPTS_VALUE && st->duration > 0) seconds = double(st->duration) * av_q2d(st->time_base);
    if (seconds <= 0 && d.fmt->duration > 0) seconds = double(d.fmt->duration) / AV_TIME_BASE;
    // The sample table's end beats a header that claims more (fragments have none).
    if (const int entries = avformat_index_get_entries_count(st); entries > 1 && !d.rewindByReopening) {
        const AVIndexEntry* a = avformat_index_get_entry(st, 0);
        const AVIndexEntry* z = avformat_index_get_entry(st, entries - 1);
        // The index gives only where entries begin, so the last one is taken to be of average
        // length: 100 entries 1024 ticks apart start their last at 101376 and end at 102400.
        const double step = double(z->timestamp - a->timestamp) / (entries - 1);
        const int64_t start = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
        const double end = (double(z->timestamp - start) + step) * av_q2d(st->time_base);
        if (end > 0) seconds = seconds > 0 ? std::min(seconds, end) : end;
    }
    // A header's length is only a hint, and a hostile one: never more than the bytes could hold.
    const double bound = double(std::max<int64_t>(avio_size(d.fmt->pb), 0)) * 8.0 / d.channels;
    d.frames = qint64(std::min(std::max(seconds, 0.0) * d.rate, bound));
    // A freshly opened file is read from frame 0, so the first block needs no seek.
    d.next = 0;
    // The thread starts last because it reads the fields set above without further checks.
    d.worker = std::thread([&d] { d.run(); });
    return s;
}

int AudioStream::SampleRate() const { return d->rate; }
int AudioStream::Channels() const { return d->channels; }
qint64 AudioStream::Frames() const { return d->frames.load(); }

// The position is stored on each call, but the worker is woken only for a new block or direction:
// going from frame 16000 to 16300 stays in block 0, while 16400 is in block 1.
void AudioStream::SetHead(double frame, bool forward)
{
    {
        std::lock_guard<std::mutex> g(d->lock);
        const bool moved = qint64(frame) / BlockFrames != qint64(d->head) / BlockFrames || forward != d->forward;
        d->head = frame;
        d->forward = forward;
        if (!moved) return;
    }
    d->changed.notify_all();
}

// The shared pointer keeps the samples alive for the reader even after the worker has let go of
// the block.
AudioStream::Block AudioStream::BlockAt(qint64 index) const
{
    std::lock_guard<std::mutex> g(d->lock);
    const auto it = d->blocks.find(index);
    return it == d->blocks.end() ? nullptr : it->second;
}

// The worker decodes only around the head, so SetHead has to come first for a block elsewhere.
// Gives nullptr when the time runs out.
AudioStream::Block AudioStream::WaitForBlock(qint64 index, int ms) const
{
    std::unique_lock<std::mutex> g(d->lock);
    // A block at or past the end will not come, so the wait ends early for it, also when the count
    // shrinks meanwhile.
    d->changed.wait_for(g, std::chrono::milliseconds(ms), [&] { return d->blocks.count(index) > 0 || index * BlockFrames >= d->frames.load(); });
    const auto it = d->blocks.find(index);
    return it == d->blocks.end() ? nullptr : it->second;
}

int AudioStream::BlocksHeld() const
{
    std::lock_guard<std::mutex> g(d->lock);
    return int(d->blocks.size());
}

}  // namespace platform
