/*
 * Converts a movie's sound block by block: decoded floats go through the resampler into a sample
 * queue, from there in encoder-sized frames to the encoder, and its packets through the muxer into
 * a part file. OpenExporter must have accepted a subtype before ConvertMovieToFile runs;
 * SetSoundFormat may be called in between, otherwise the member defaults apply. The part file
 * replaces the destination near the end, and a failure or cancel returns early with mLastError and
 * mLastErrorText set.
 */
#include "platform/MovieExporter.h"

#include "platform/AudioStream.h"
#include "platform/FolderItem.h"

#include <QApplication>
#include <QFile>
#include <QProgressDialog>

#include "platform/FFmpeg.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>
#include <memory>

namespace platform {

namespace {
constexpr int ParamErr = -50;       // a request the exporter cannot take
constexpr int ExportCancelled = -128;  // userCanceledErr
constexpr double LongExportSeconds = 20.0;   // shorter ones finish before a window would help

// The muxer writes (and seeks back to finish its header) in the part file, through its
// descriptor, so that every failure keeps the system's error.
int writePart(void* opaque, uint8_t* buffer, int size)
{
    auto* part = static_cast<PartFile*>(opaque);
    if (part->Write(reinterpret_cast<const char*>(buffer), size)) return size;
    // FFmpeg expects negative error codes, so the part's positive errno is negated by AVERROR; EIO
    // takes its place when the part has no number to give.
    return AVERROR(part->Error() > 0 ? part->Error() : EIO);
}

int64_t seekPart(void* opaque, int64_t offset, int whence)
{
    if (whence == AVSEEK_SIZE) return -1;
    // AVSEEK_FORCE is a flag mixed into whence that lseek does not know, so it is masked out.
    const off_t r = ::lseek(static_cast<PartFile*>(opaque)->Descriptor(), offset, whence & ~AVSEEK_FORCE);
    return r < 0 ? AVERROR(errno) : r;
}

void freeIo(AVIOContext* io)
{
    if (!io) return;
    // The buffer is taken from the context, not from the pointer first allocated, because
    // libavformat may have swapped it for another.
    av_freep(&io->buffer);
    avio_context_free(&io);
}
}

bool MovieExporter::OpenExporter(const QString& subtype, const QString& manufacturer)
{
    mLastError = 0;
    if (manufacturer == QLatin1String("appl") && (subtype == QLatin1String("mpg4") || subtype == QLatin1String("AIFF"))) {
        mSubtype = subtype;
        return true;
    }
    mLastError = ParamErr;
    mLastErrorText = QStringLiteral("No exporter for %1/%2.").arg(subtype, manufacturer);
    return false;
}

void MovieExporter::SetSoundFormat(int sampleSize, qint64 sampleRate, quint32 /*dataFormat*/, int channels)
{
    mSampleSize = sampleSize == 8 || sampleSize == 24 ? sampleSize : 16;
    // 16.16 fixed point: 44100 Hz arrives as 2890137600, and the shift gives 44100 again. That
    // value exceeds a signed 32-bit int, hence qint64. Rates outside 8000 to 96000 fall back to
    // 44100.
    const qint64 hz = sampleRate >> 16;
    mSampleRate = hz >= 8000 && hz <= 96000 ? int(hz) : 44100;
    mChannels = channels == 2 ? 2 : 1;
}

bool MovieExporter::ConvertMovieToFile(const MovieFile& movie, const QString& path, const QString& type,
                                       const QString& creator, int /*flags*/)
{
    auto fail = [this](int code, const QString& why) {
        mLastError = code;
        mLastErrorText = why;
        return false;
    };
    if (mSubtype.isEmpty()) return fail(ParamErr, QStringLiteral("The exporter is not open."));
    // Indexed by the movie's file kind, so the order must match that enumeration.
    static const char* const formats[] = {"mov", "wav", "caf", "aiff"};
    QString why;
    // Decoded block by block as the export goes: memory stays the same whatever the length.
    const auto sound = AudioStream::Open(movie.Path(), QString::fromLatin1(formats[int(movie.FileKind())]), movie.Duration(), &why);
    if (!sound) return fail(AVERROR_INVALIDDATA, why);
    const int sourceChannels = sound->Channels(), sourceRate = sound->SampleRate();

    const bool aac = mSubtype == QLatin1String("mpg4");
    // Over the earlier copy only once every byte is on the disk: a failure keeps it.
    PartFile part(path);
    if (!part.IsOpen()) return fail(AVERROR(part.Error()), QStringLiteral("The file cannot be created."));
    AVFormatContext* out = nullptr;
    int rc = avformat_alloc_output_context2(&out, nullptr, aac ? "ipod" : "aiff", nullptr);
    if (rc < 0 || !out) return fail(rc < 0 ? rc : AVERROR(ENOMEM), QStringLiteral("No output format."));
    // Declared after part, so it is destroyed first: the I/O context holds a pointer to part.
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> outGuard(out, [](AVFormatContext* c) {
        freeIo(c->pb);
        c->pb = nullptr;
        avformat_free_context(c);
    });

    const AVCodec* codec = avcodec_find_encoder(aac ? AV_CODEC_ID_AAC : AV_CODEC_ID_PCM_S16BE);
    if (!codec) return fail(AVERROR_ENCODER_NOT_FOUND, QStringLiteral("No encoder."));
    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> enc(avcodec_alloc_context3(codec),
                                                                   [](AVCodecContext* c) { avcodec_free_context(&c); });
    enc->sample_rate = mSampleRate;
    av_channel_layout_default(&enc->ch_layout, mChannels);
    // FFmpeg's AAC encoder takes planar floats; the AIFF path feeds interleaved 16-bit samples.
    enc->sample_fmt = aac ? AV_SAMPLE_FMT_FLTP : AV_SAMPLE_FMT_S16;
    enc->time_base = {1, mSampleRate};
    if (aac) {
        enc->bit_rate = 64000 * mChannels;
        enc->profile = FF_PROFILE_AAC_LOW;
    }
    // Such containers keep the codec configuration in the file header; the flag must be set before
    // the encoder opens.
    if (out->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((rc = avcodec_open2(enc.get(), codec, nullptr)) < 0) return fail(rc, QStringLiteral("The encoder did not open."));
    AVStream* st = avformat_new_stream(out, nullptr);
    if (!st) return fail(AVERROR(ENOMEM), QStringLiteral("No stream."));
    avcodec_parameters_from_context(st->codecpar, enc.get());
    st->time_base = enc->time_base;
    constexpr int kBuffer = 64 * 1024;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBuffer));
    if (!buffer || !(out->pb = avio_alloc_context(buffer, kBuffer, 1, &part, nullptr, &writePart, &seekPart))) {
        // When the context could not be made, out->pb is null and the guard has nothing to free,
        // so the buffer is released here.
        av_free(buffer);
        return fail(AVERROR(ENOMEM), QStringLiteral("The file cannot be created."));
    }
    out->flags |= AVFMT_FLAG_CUSTOM_IO;
    if ((rc = avformat_write_header(out, nullptr)) < 0) return fail(rc, QStringLiteral("The file header cannot be written."));

    // Resample to the requested rate and channels.
    SwrContext* swr = nullptr;
    AVChannelLayout inLayout = {};
    av_channel_layout_default(&inLayout, sourceChannels);
    rc = swr_alloc_set_opts2(&swr, &enc->ch_layout, enc->sample_fmt, mSampleRate, &inLayout, AV_SAMPLE_FMT_FLT,
                             sourceRate, 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    std::unique_ptr<SwrContext, void (*)(SwrContext*)> swrGuard(swr, [](SwrContext* c) { swr_free(&c); });
    if (rc < 0 || (rc = swr_init(swr)) < 0) return fail(rc, QStringLiteral("The sound cannot be converted."));

    // PCM encoders report a frame size of 0 because they take frames of varying length; 4096 is
    // used then.
    const int frameSize = enc->frame_size > 0 ? enc->frame_size : 4096;
    AVAudioFifo* fifo = av_audio_fifo_alloc(enc->sample_fmt, mChannels, frameSize * 4);
    std::unique_ptr<AVAudioFifo, void (*)(AVAudioFifo*)> fifoGuard(fifo, av_audio_fifo_free);
    AVFrame* frame = av_frame_alloc();
    AVPacket* pkt = av_packet_alloc();
    std::unique_ptr<AVFrame, void (*)(AVFrame*)> frameGuard(frame, [](AVFrame* f) { av_frame_free(&f); });
    std::unique_ptr<AVPacket, void (*)(AVPacket*)> pktGuard(pkt, [](AVPacket* p) { av_packet_free(&p); });
    qint64 pts = 0;

    // Writes out the packets the encoder has ready. EAGAIN means it wants more input and EOF that
    // it is empty, so both count as success. The muxer may have chosen another time base for the
    // stream while writing the header, hence the rescaling.
    auto drain = [&]() -> int {
        int r;
        while ((r = avcodec_receive_packet(enc.get(), pkt)) >= 0) {
            av_packet_rescale_ts(pkt, enc->time_base, st->time_base);
            pkt->stream_index = st->index;
            if ((r = av_interleaved_write_frame(out, pkt)) < 0) return r;
        }
        return r == AVERROR(EAGAIN) || r == AVERROR_EOF ? 0 : r;
    };
    // Without flush, full frames alone are sent and the remainder waits: with a frame size of 1024
    // and 2500 queued samples, two frames go with pts 0 and 1024, and 452 samples stay. With flush
    // the short last frame goes too.
    auto sendFrames = [&](bool flush) -> int {
        while (av_audio_fifo_size(fifo) >= frameSize || (flush && av_audio_fifo_size(fifo) > 0)) {
            const int n = std::min(frameSize, av_audio_fifo_size(fifo));
            // Dropping the old buffer first lets av_frame_get_buffer allocate a new one, as the
            // encoder may still hold a reference to the previous samples.
            av_frame_unref(frame);
            frame->nb_samples = n;
            frame->format = enc->sample_fmt;
            frame->sample_rate = mSampleRate;
            av_channel_layout_copy(&frame->ch_layout, &enc->ch_layout);
            int r = av_frame_get_buffer(frame, 0);
            if (r < 0) return r;
            av_audio_fifo_read(fifo, reinterpret_cast<void**>(frame->data), n);
            frame->pts = pts;
            pts += n;
            if ((r = avcodec_send_frame(enc.get(), frame)) < 0) return r;
            if ((r = drain()) < 0) return r;
        }
        return 0;
    };

    std::unique_ptr<QProgressDialog> dialog;
    // QProgressDialog is a widget and needs a QApplication; under a plain QCoreApplication the
    // export runs without the window.
    if (Progress && double(sound->Frames()) / sourceRate > LongExportSeconds &&
        qobject_cast<QApplication*>(QCoreApplication::instance())) {
        dialog = std::make_unique<QProgressDialog>(QStringLiteral("Exporting..."), QStringLiteral("Cancel"), 0, 1000);
        dialog->setMinimumDuration(500);
    }
    const qint64 total = sound->Frames();
    const qint64 chunk = AudioStream::BlockFrames;
    rc = 0;
    bool cancelled = false;
    // Blocks are taken until at reaches total, then one more pass with n 0 empties the resampler.
    // A sound of two and a half blocks makes three passes with data and a fourth without.
    for (qint64 at = 0; rc >= 0; at += chunk) {
        int n = int(std::max<qint64>(0, std::min(chunk, total - at)));   // 0: the resampler's tail
        AudioStream::Block block;
        if (n > 0) {
            sound->SetHead(double(at), true);
            block = sound->WaitForBlock(at / chunk, 30000);
            if (!block) {
                rc = AVERROR_INVALIDDATA;
                break;
            }
            // The block may hold fewer frames than the announced length suggests; its floats are
            // interleaved, so their count is divided by the channels.
            n = std::min<int>(n, int(block->size() / size_t(sourceChannels)));
        }
        const int outMax = swr_get_out_samples(swr, n);
        uint8_t* planes[8] = {};
        std::vector<std::vector<uint8_t>> store(static_cast<size_t>(mChannels));
        const int bps = av_get_bytes_per_sample(enc->sample_fmt);
        const bool planar = av_sample_fmt_is_planar(enc->sample_fmt);
        for (int c = 0; c < (planar ? mChannels : 1); ++c) {
            // Planar formats need one buffer per channel, interleaved ones a single buffer holding
            // all channels.
            store[size_t(c)].resize(size_t(outMax) * bps * (planar ? 1 : mChannels) + 64);
            planes[c] = store[size_t(c)].data();
        }
        const uint8_t* in = n > 0 ? reinterpret_cast<const uint8_t*>(block->data()) : nullptr;
        const int got = swr_convert(swr, planes, outMax, n > 0 ? &in : nullptr, n);   // n 0: flush
        if (got < 0) {
            rc = got;
            break;
        }
        if (got > 0) av_audio_fifo_write(fifo, reinterpret_cast<void**>(planes), got);
        rc = sendFrames(false);
        const double done = total > 0 ? double(std::min(at + chunk, total)) / double(total) : 1.0;
        if (ProgressCallback && !ProgressCallback(done)) cancelled = true;
        if (dialog) {
            dialog->setValue(int(done * 1000));
            QCoreApplication::processEvents();
            if (dialog->wasCanceled()) cancelled = true;
        }
        if (cancelled || n == 0) break;
    }
    // The order matters: the queued remainder first, then a null frame that makes the encoder give
    // up what it held back, then the trailer, which needs the packets complete.
    if (rc >= 0 && !cancelled) rc = sendFrames(true);
    if (rc >= 0 && !cancelled && (rc = avcodec_send_frame(enc.get(), nullptr)) >= 0) rc = drain();
    if (rc >= 0 && !cancelled) rc = av_write_trailer(out);
    // The last buffered bytes are written by the flush: its failure is the export's.
    avio_flush(out->pb);
    if (rc >= 0 && part.Error()) rc = AVERROR(part.Error());
    if (rc < 0 || cancelled)
        return fail(cancelled ? ExportCancelled : rc, cancelled ? QStringLiteral("Cancelled.") : QStringLiteral("Writing failed."));
    // Over the earlier copy in one step, once it is on the disk: a failure keeps that copy.
    if (const int e = part.Commit(PartFile::Placing::Replace))
        return fail(AVERROR(e), QStringLiteral("The file could not be put in place: ") + FolderItem::ErrorText(e));
    // Set after Commit, because until then path names the earlier file or none.
    FolderItem(path).SetMacType(type, creator);
    mLastError = 0;
    mLastErrorText.clear();
    return true;
}

}  // namespace platform
