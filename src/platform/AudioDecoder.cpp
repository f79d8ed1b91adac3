/*
 * Opens a sound file through FFmpeg and either describes its best audio stream or decodes that
 * stream whole into interleaved float samples. Both entry points go through openInput, which
 * checks that the libraries are there, opens the file as the given kind and picks the stream.
 * Smart pointers own the format, codec and converter contexts, so an early return frees them.
 * Failures come back as false, with a sentence in error when the caller passed one.
 */
#include "platform/AudioDecoder.h"

#include "platform/MediaInput.h"

#include <QFile>

#include "platform/FFmpeg.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace platform {
namespace {

QString avError(int code)
{
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return QString::fromUtf8(buf);
}

struct FormatCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecCloser>;

bool openInput(const QString& path, const QString& format, FormatPtr& fmt, int& stream, QString* error)
{
    if (!ffmpeg::Available()) {
        if (error) *error = ffmpeg::Missing();
        return false;
    }
    av_log_set_level(AV_LOG_FATAL);
    AVFormatContext* raw = nullptr;
    int rc = MediaInput::Open(&raw, path, format);
    if (rc < 0) {
        if (error) *error = QStringLiteral("Cannot read the sound file: ") + avError(rc);
        return false;
    }
    // From here fmt owns the context, so the failing returns below close the file too.
    fmt.reset(raw);
    rc = avformat_find_stream_info(raw, nullptr);
    if (rc < 0) {
        if (error) *error = QStringLiteral("Cannot read the sound file: ") + avError(rc);
        return false;
    }
    stream = av_find_best_stream(raw, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (stream < 0) {
        if (error) *error = QStringLiteral("The file holds no sound.");
        return false;
    }
    return true;
}

// Gives the four-character code for the listed codecs, with both byte orders of 24-bit and of
// float PCM sharing one code. Other codecs get FFmpeg's own name, which may be longer than four
// characters.
QString codecTag(const AVCodecParameters* p)
{
    switch (p->codec_id) {
    case AV_CODEC_ID_ADPCM_IMA_QT: return QStringLiteral("ima4");
    case AV_CODEC_ID_PCM_S16LE: return QStringLiteral("sowt");
    case AV_CODEC_ID_PCM_S16BE: return QStringLiteral("twos");
    case AV_CODEC_ID_PCM_F32BE:
    case AV_CODEC_ID_PCM_F32LE: return QStringLiteral("fl32");
    case AV_CODEC_ID_AAC: return QStringLiteral("aac ");
    case AV_CODEC_ID_PCM_S24LE:
    case AV_CODEC_ID_PCM_S24BE: return QStringLiteral("in24");
    case AV_CODEC_ID_PCM_U8: return QStringLiteral("raw ");
    default: return QString::fromUtf8(avcodec_get_name(p->codec_id));
    }
}

}  // namespace

QString AudioDecoder::Missing() { return ffmpeg::Missing(); }

// Fills info as it goes, so after a false return some of its fields may already be set. It decodes
// nothing itself.
bool AudioDecoder::Probe(const QString& path, const QString& format, AudioInfo& info, QString* error)
{
    FormatPtr fmt;
    int s = -1;
    if (!openInput(path, format, fmt, s, error)) return false;
    const AVStream* st = fmt->streams[s];
    const AVCodecParameters* p = st->codecpar;
    info.codec = codecTag(p);
    info.sampleRate = p->sample_rate;
    info.channels = p->ch_layout.nb_channels;
    // The count of significant bits wins where it is known. IMA ADPCM's coded bits describe the
    // compressed form, so it falls through to 16, as do formats that give neither count.
    info.sampleSize = p->bits_per_raw_sample > 0 ? p->bits_per_raw_sample
                      : p->bits_per_coded_sample > 0 && p->codec_id != AV_CODEC_ID_ADPCM_IMA_QT
                          ? p->bits_per_coded_sample : 16;
    // The stream's length counts in its own time base: 88200 ticks of 1/44100 s make 2 s. The
    // container's length, in AV_TIME_BASE units, is the fallback; with neither, info.duration
    // keeps the value it came with.
    if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
        info.duration = double(st->duration) * av_q2d(st->time_base);
    else if (fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0)
        info.duration = double(fmt->duration) / AV_TIME_BASE;
    if (info.sampleRate <= 0 || info.channels <= 0) {
        if (error) *error = QStringLiteral("The sound format is not readable.");
        return false;
    }
    return true;
}

bool AudioDecoder::Decode(const QString& path, const QString& format, PcmBuffer& out, QString* error)
{
    FormatPtr fmt;
    int s = -1;
    if (!openInput(path, format, fmt, s, error)) return false;
    const AVCodecParameters* par = fmt->streams[s]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (!codec) {
        if (error) *error = QStringLiteral("No decoder for this sound format.");
        return false;
    }
    CodecPtr ctx(avcodec_alloc_context3(codec));
    if (!ctx || avcodec_parameters_to_context(ctx.get(), par) < 0 || avcodec_open2(ctx.get(), codec, nullptr) < 0) {
        if (error) *error = QStringLiteral("The sound decoder could not be opened.");
        return false;
    }
    const int channels = ctx->ch_layout.nb_channels;
    if (channels <= 0 || ctx->sample_rate <= 0) {
        if (error) *error = QStringLiteral("The sound format is not readable.");
        return false;
    }
    // The output is touched only once the decoder is open, so the failures above leave the
    // caller's buffer as it was.
    out.sampleRate = ctx->sample_rate;
    out.channels = channels;
    out.samples.clear();
    // The header's duration is only a hint, and a hostile one: never reserve more than the
    // file's bytes could decode to (no codec here gets below one bit per sample).
    if (fmt->duration > 0) {
        const double hinted = double(fmt->duration) / AV_TIME_BASE * out.sampleRate * channels;
        const double bound = double(std::max<int64_t>(avio_size(fmt->pb), 0)) * 8.0;
        out.samples.reserve(size_t(std::min(hinted, bound)) + 4096);
    }

    SwrContext* swr = nullptr;
    AVChannelLayout layout = {};
    av_channel_layout_copy(&layout, &ctx->ch_layout);
    // Some files give a channel count but no speaker order; the converter needs a definite layout,
    // so the usual one for that count stands in.
    if (layout.order == AV_CHANNEL_ORDER_UNSPEC) av_channel_layout_default(&layout, channels);
    // Rate and layout are the same on both sides, so only the sample format changes, to packed
    // float, and a decoded frame needs no more room than its own sample count.
    if (swr_alloc_set_opts2(&swr, &layout, AV_SAMPLE_FMT_FLT, ctx->sample_rate, &layout,
                            ctx->sample_fmt, ctx->sample_rate, 0, nullptr) < 0 || swr_init(swr) < 0) {
        av_channel_layout_uninit(&layout);
        swr_free(&swr);
        if (error) *error = QStringLiteral("The sound could not be converted.");
        return false;
    }
    av_channel_layout_uninit(&layout);
    std::unique_ptr<SwrContext, void (*)(SwrContext*)> swrGuard(swr, [](SwrContext* c) { swr_free(&c); });

    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // Takes every frame the decoder has ready. Any negative code ends the loop, be it a call for
    // more input, the end of the stream or an error.
    auto drain = [&]() {
        while (avcodec_receive_frame(ctx.get(), frame) >= 0) {
            const size_t at = out.samples.size();
            // Room is made first and cut back after the conversion: a stereo frame of 1024 samples
            // adds 2048 floats, and a failed conversion ends up adding none.
            out.samples.resize(at + size_t(frame->nb_samples) * channels);
            auto* dst = reinterpret_cast<uint8_t*>(out.samples.data() + at);
            const int got = swr_convert(swr, &dst, frame->nb_samples,
                                        const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
            out.samples.resize(at + size_t(std::max(got, 0)) * channels);
            // Float files may hold NaN or infinity: they would poison the filters and the sink.
            for (size_t i = at; i < out.samples.size(); ++i)
                if (!std::isfinite(out.samples[i])) out.samples[i] = 0.0f;
            av_frame_unref(frame);
        }
    };
    // A read error ends the loop just as the end of the file does, and what was decoded so far is
    // kept. A packet the decoder refuses is skipped.
    while (av_read_frame(fmt.get(), pkt) >= 0) {
        if (pkt->stream_index == s && avcodec_send_packet(ctx.get(), pkt) >= 0) drain();
        av_packet_unref(pkt);
    }
    // A null packet tells the decoder that no more input comes, so that it gives out the frames it
    // still holds back; without it the end of the sound could be lost.
    avcodec_send_packet(ctx.get(), nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&pkt);
    return true;
}

}  // namespace platform
