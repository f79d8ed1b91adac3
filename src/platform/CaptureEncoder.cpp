/*
 * Encodes sound into a fragmented QuickTime movie through a file descriptor, and later turns such
 * a capture into an ordinary movie. Open must come first; Write then converts the samples and
 * queues them in a fifo, drain cuts the queue into codec frames, and encode hands the packets to
 * the muxer, whose output reaches the file through FileSink. Sync ends a fragment and forces it to
 * disk, and Finish encodes what is queued and closes the file. These calls return 0 on success,
 * otherwise an errno value or one of the encoder's own codes. MakeWhole works on a capture by its
 * path and uses none of the object's state.
 */
#include "platform/CaptureEncoder.h"

#include "platform/FolderItem.h"
#include "platform/MediaInput.h"
#include "platform/MovieFile.h"

#include <QFile>
#include <QFileInfo>

#include "platform/FFmpeg.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

struct CodecChoice {
    const char* compression;
    int sampleSize;   // 0: any
    AVCodecID codec;
};

// QuickTime compression codes and the FFmpeg encoders that write them.
constexpr CodecChoice kCodecs[] = {
    {"ima4", 0, AV_CODEC_ID_ADPCM_IMA_QT},
    {"twos", 8, AV_CODEC_ID_PCM_S8},
    {"twos", 16, AV_CODEC_ID_PCM_S16BE},
    {"twos", 24, AV_CODEC_ID_PCM_S24BE},
    {"twos", 32, AV_CODEC_ID_PCM_S32BE},
    {"sowt", 16, AV_CODEC_ID_PCM_S16LE},
    {"sowt", 24, AV_CODEC_ID_PCM_S24LE},
    {"sowt", 32, AV_CODEC_ID_PCM_S32LE},
    {"raw ", 0, AV_CODEC_ID_PCM_U8},
    {"ulaw", 0, AV_CODEC_ID_PCM_MULAW},
    {"alaw", 0, AV_CODEC_ID_PCM_ALAW},
    {"fl32", 0, AV_CODEC_ID_PCM_F32BE},
    {"alac", 16, AV_CODEC_ID_ALAC},
    {"alac", 24, AV_CODEC_ID_ALAC},
};

AVCodecID codecFor(const QString& compression, int sampleSize)
{
    // "twos" with 16 gives AV_CODEC_ID_PCM_S16BE, while "ima4" matches whatever the size because
    // its entry has 0. "twos" with 12 matches nothing and ends in AV_CODEC_ID_NONE.
    for (const CodecChoice& c : kCodecs)
        if (compression == QLatin1String(c.compression) && (c.sampleSize == 0 || c.sampleSize == sampleSize))
            return c.codec;
    return AV_CODEC_ID_NONE;
}

// Writes (and, for a finished movie, seeks) through a plain descriptor, keeping errno.
struct FileSink {
    int fd = -1;
    // The errno of a failed write or sync, kept here because FFmpeg may report the failure late or
    // under a code of its own.
    int error = 0;
    qint64 written = 0;

    static int write(void* opaque, uint8_t* buf, int size)
    {
        auto* s = static_cast<FileSink*>(opaque);
        int done = 0;
        // write may accept only part of the data: if 40000 of 65536 bytes go out, the next turn
        // offers the other 25536. An interrupted call is simply repeated.
        while (done < size) {
            const ssize_t n = ::write(s->fd, buf + done, size_t(size - done));
            if (n < 0) {
                if (errno == EINTR) continue;
                s->error = errno;
                return AVERROR(errno);
            }
            done += int(n);
            s->written += n;
        }
        return size;
    }
    static int64_t seek(void* opaque, int64_t offset, int whence)
    {
        auto* s = static_cast<FileSink*>(opaque);
        // AVSEEK_SIZE asks for the file's size instead of moving; -1 says it is not known.
        // AVSEEK_FORCE is FFmpeg's own flag, so it is masked out before lseek sees it.
        if (whence == AVSEEK_SIZE) return -1;
        const off_t r = ::lseek(s->fd, offset, whence & ~AVSEEK_FORCE);
        return r < 0 ? AVERROR(errno) : r;
    }
    int sync()
    {
        // EINVAL means that the descriptor is of a kind that cannot be synced, which does not
        // count as a failure.
        if (fd >= 0 && ::fdatasync(fd) != 0 && errno != EINVAL) return error = errno;
        return 0;
    }
    int close()
    {
        int r = 0;
        if (fd >= 0 && ::close(fd) != 0) r = errno;
        // With fd at -1 a second close does nothing, so the destructor can call it after Finish
        // has.
        fd = -1;
        return r;
    }
};

AVIOContext* openSink(FileSink& sink, bool seekable)
{
    constexpr int kBuffer = 64 * 1024;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBuffer));
    if (!buffer) return nullptr;
    AVIOContext* io = avio_alloc_context(buffer, kBuffer, 1, &sink, nullptr, &FileSink::write,
                                         seekable ? &FileSink::seek : nullptr);
    // The context owns the buffer only once it exists; until then it has to be freed here.
    if (!io) av_free(buffer);
    else io->seekable = seekable ? AVIO_SEEKABLE_NORMAL : 0;
    return io;
}

void closeSink(AVIOContext*& io)
{
    if (!io) return;
    // Freed through io->buffer, since FFmpeg may have replaced the buffer it was given, and
    // avio_context_free leaves the buffer alone.
    av_freep(&io->buffer);
    avio_context_free(&io);
}

// A file's new name is stored in its folder, so after a rename the folder itself needs syncing for
// the name to outlast a crash.
int syncFolderOf(const QString& path)
{
    const int dfd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return errno;
    ::fsync(dfd);
    ::close(dfd);
    return 0;
}

}  // namespace

// io keeps the address of sink, so an Impl has to stay where it was made; the encoder holds it by
// pointer.
struct CaptureEncoder::Impl {
    FileSink sink;
    AVIOContext* io = nullptr;
    AVFormatContext* oc = nullptr;
    AVCodecContext* enc = nullptr;
    AVStream* st = nullptr;
    SwrContext* swr = nullptr;
    AVAudioFifo* fifo = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* pkt = nullptr;
    uint8_t** conv = nullptr;
    int convCapacity = 0;
    int frameSize = 1024;
    bool smallLast = false;
    // Presentation time of the next frame, counted in samples per channel at the output rate.
    int64_t pts = 0;
    bool open = false;
    int batchFrames = 0;   // what Write gathers before it encodes

    ~Impl()
    {
        if (!ffmpeg::Available()) {   // nothing of FFmpeg's was made
            sink.close();
            return;
        }
        if (oc) avformat_free_context(oc);
        closeSink(io);
        sink.close();
        avcodec_free_context(&enc);
        swr_free(&swr);
        if (fifo) av_audio_fifo_free(fifo);
        av_frame_free(&frame);
        av_packet_free(&pkt);
        // All channels share one block that starts at conv[0]; conv itself is just the array of
        // pointers into it.
        if (conv) av_freep(&conv[0]);
        av_freep(&conv);
    }

    // The sink's errno comes first because it names the real cause, such as a full disk, where
    // FFmpeg's code may be vaguer.
    int fail(int ffError) const
    {
        if (sink.error) return sink.error;
        return ffError == AVERROR(ENOSPC) ? ENOSPC : EncoderError;
    }

    // One frame may yield no packet or several, so packets are fetched until the encoder asks for
    // more input. A null frame tells the encoder that the sound is over and brings out what it
    // still holds.
    int encode(AVFrame* f)
    {
        int r = avcodec_send_frame(enc, f);
        if (r < 0 && r != AVERROR_EOF) return fail(r);
        for (;;) {
            r = avcodec_receive_packet(enc, pkt);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return 0;
            if (r < 0) return fail(r);
            // The encoder counts in units of 1/rate, but the muxer may have chosen another time
            // base for the stream when the header was written.
            av_packet_rescale_ts(pkt, enc->time_base, st->time_base);
            pkt->stream_index = st->index;
            r = av_write_frame(oc, pkt);
            av_packet_unref(pkt);
            // The write may have failed inside the buffered output while av_write_frame returned
            // success, so the sink is asked as well.
            if (r < 0 || sink.error) return fail(r);
        }
    }

    // With frameSize 1024 and 2500 samples queued, a call with final false encodes two frames and
    // leaves 452 for later. With final true those 452 go out as a short frame if smallLast allows
    // it, and are dropped otherwise.
    int drain(bool final)
    {
        while (av_audio_fifo_size(fifo) >= frameSize || (final && av_audio_fifo_size(fifo) > 0)) {
            const int n = std::min(av_audio_fifo_size(fifo), frameSize);
            if (n < frameSize && !smallLast) {
                // A codec of fixed frames: the last few milliseconds cannot be encoded alone.
                av_audio_fifo_drain(fifo, n);
                break;
            }
            // One buffer serves every frame: the encoder has let go of it once it gave the
            // packet (else it is copied).
            frame->nb_samples = frameSize;
            // A copy made here gets its size from nb_samples, so that holds the full frameSize at
            // this point and takes the real count n only afterwards.
            if (av_frame_make_writable(frame) < 0) return EncoderError;
            frame->nb_samples = n;
            av_audio_fifo_read(fifo, reinterpret_cast<void**>(frame->data), n);
            frame->pts = pts;
            pts += n;
            if (const int r = encode(frame)) return r;
        }
        return 0;
    }
};

// Needs both an encoder in the FFmpeg at hand and a mov muxer that accepts the codec. The query
// can also answer with a negative code, hence the comparison with 1.
bool CaptureEncoder::CanEncode(const QString& compression, int sampleSize)
{
    if (!ffmpeg::Available()) return false;
    const AVCodecID id = codecFor(compression, sampleSize);
    if (id == AV_CODEC_ID_NONE || !avcodec_find_encoder(id)) return false;
    const AVOutputFormat* mov = av_guess_format("mov", nullptr, nullptr);
    return mov && avformat_query_codec(mov, id, FF_COMPLIANCE_NORMAL) == 1;
}

CaptureEncoder::CaptureEncoder() : d(std::make_unique<Impl>()) {}
CaptureEncoder::~CaptureEncoder() = default;

int CaptureEncoder::Open(int fd, const Format& format, const Input& input)
{
    // Stored before anything can fail, so that from here on the destructor closes the descriptor
    // whatever Open returns.
    d->sink.fd = fd;
    if (!CanEncode(format.Compression, format.SampleSize)) return CodecMissing;
    const AVCodec* codec = avcodec_find_encoder(codecFor(format.Compression, format.SampleSize));

    if (avformat_alloc_output_context2(&d->oc, nullptr, "mov", nullptr) < 0) return EncoderError;
    // Not seekable: a capture is only ever appended to, and its header is never patched
    // afterwards.
    d->io = openSink(d->sink, false);
    if (!d->io) return EncoderError;
    d->oc->pb = d->io;
    d->oc->flags |= AVFMT_FLAG_CUSTOM_IO;

    d->enc = avcodec_alloc_context3(codec);
    if (!d->enc) return EncoderError;
    d->enc->sample_rate = format.Rate;
    av_channel_layout_default(&d->enc->ch_layout, format.Channels);
    d->enc->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    // ALAC takes samples deeper than 16 bits in 32-bit planar form, and bits_per_raw_sample says
    // that 24 of those bits count.
    if (codec->id == AV_CODEC_ID_ALAC && format.SampleSize > 16) {
        d->enc->sample_fmt = AV_SAMPLE_FMT_S32P;
        d->enc->bits_per_raw_sample = 24;
    }
    d->enc->time_base = AVRational{1, format.Rate};
    // Has to be set before avcodec_open2, as the encoder decides there where its setup data goes.
    if (d->oc->oformat->flags & AVFMT_GLOBALHEADER) d->enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(d->enc, codec, nullptr) < 0) return CodecMissing;
    // PCM encoders report a frame size of 0, meaning any length; 1024 is then used.
    d->frameSize = d->enc->frame_size > 0 ? d->enc->frame_size : 1024;
    d->smallLast = codec->capabilities & (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE);

    d->st = avformat_new_stream(d->oc, nullptr);
    if (!d->st || avcodec_parameters_from_context(d->st->codecpar, d->enc) < 0) return EncoderError;
    d->st->time_base = d->enc->time_base;

    AVChannelLayout inLayout;
    av_channel_layout_default(&inLayout, input.Channels);
    // One resampler changes rate, channel layout and sample format together, from the input's to
    // the encoder's.
    const int swrOk = swr_alloc_set_opts2(&d->swr, &d->enc->ch_layout, d->enc->sample_fmt, format.Rate, &inLayout,
                                          input.Float ? AV_SAMPLE_FMT_FLT : AV_SAMPLE_FMT_S16, input.Rate, 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    if (swrOk < 0 || swr_init(d->swr) < 0) return EncoderError;
    d->fifo = av_audio_fifo_alloc(d->enc->sample_fmt, format.Channels, d->frameSize * 4);
    d->frame = av_frame_alloc();
    d->pkt = av_packet_alloc();
    if (!d->fifo || !d->frame || !d->pkt) return EncoderError;
    d->frame->nb_samples = d->frameSize;
    d->frame->format = d->enc->sample_fmt;
    av_channel_layout_copy(&d->frame->ch_layout, &d->enc->ch_layout);
    d->frame->sample_rate = d->enc->sample_rate;
    if (av_frame_get_buffer(d->frame, 0) < 0) return EncoderError;

    // Fragments are cut by Sync, never by the muxer, so that each sync leaves a whole one.
    AVDictionary* opts = nullptr;
    // empty_moov writes a header without samples at the start, so the file can be laid down front
    // to back.
    av_dict_set(&opts, "movflags", "empty_moov+frag_custom", 0);
    const int r = avformat_write_header(d->oc, &opts);
    av_dict_free(&opts);
    if (r < 0) return d->fail(r);
    // At 44100 this is 11025, so pieces of 1024 samples are gathered until the eleventh brings the
    // fifo to 11264.
    d->batchFrames = format.Rate / 4;
    d->open = true;
    // Puts the header on disk before any sound arrives.
    return Sync();
}

int CaptureEncoder::Write(const char* data, qint64 frames)
{
    if (!d->open) return EncoderError;
    if (frames <= 0) return 0;
    // An upper limit that includes samples the resampler still holds from earlier calls;
    // swr_convert returns the real number.
    const int want = swr_get_out_samples(d->swr, int(frames));
    if (want > d->convCapacity) {
        if (d->conv) av_freep(&d->conv[0]);
        av_freep(&d->conv);
        if (av_samples_alloc_array_and_samples(&d->conv, nullptr, d->enc->ch_layout.nb_channels, want,
                                               d->enc->sample_fmt, 0) < 0)
            return EncoderError;
        d->convCapacity = want;
    }
    const auto* in = reinterpret_cast<const uint8_t*>(data);
    const int n = swr_convert(d->swr, d->conv, want, &in, int(frames));
    if (n < 0) return EncoderError;
    if (av_audio_fifo_write(d->fifo, reinterpret_cast<void**>(d->conv), n) < n) return EncoderError;
    // Encoded a quarter of a second at a time, which costs far less than a piece at a time:
    // until Sync, encoded sound waits in memory anyway, in the fragment being made.
    if (av_audio_fifo_size(d->fifo) < d->batchFrames) return 0;
    return d->drain(false);
}

// The order matters: whole frames are encoded, the null packet makes the muxer end its fragment,
// avio_flush empties the buffer into the descriptor, and only then can the disk sync cover it all.
// Samples short of a full frame stay in the fifo for a later call.
int CaptureEncoder::Sync()
{
    if (!d->open) return EncoderError;
    if (const int r = d->drain(false)) return r;
    if (const int r = av_write_frame(d->oc, nullptr); r < 0) return d->fail(r);
    avio_flush(d->io);
    // avio_flush returns nothing, so a failed write shows only here.
    if (d->sink.error) return d->sink.error;
    return d->sink.sync();
}

int CaptureEncoder::Finish()
{
    if (!d->open) return EncoderError;
    // Cleared first, so that a second Finish or a late Write is refused even if a step below
    // fails.
    d->open = false;
    int r = d->drain(true);
    if (!r) r = d->encode(nullptr);
    if (!r && av_write_trailer(d->oc) < 0) r = d->fail(AVERROR_UNKNOWN);
    avio_flush(d->io);
    if (!r && d->sink.error) r = d->sink.error;
    // The sync and the close run even after an error, while r keeps the first one.
    if (const int s = d->sink.sync(); !r) r = s;
    if (const int c = d->sink.close(); !r) r = c;
    return r;
}

// Counts bytes the descriptor has accepted; sound still in the fifo, the muxer or the output
// buffer is not included.
qint64 CaptureEncoder::BytesWritten() const { return d->sink.written; }

// Tries the cheap way first, which finishes the capture itself and renames it to movie; only when
// its form is unsupported is the sound copied into a new file. packets, if given, stays 0 unless
// the call succeeds.
int CaptureEncoder::MakeWhole(const QString& capture, const QString& movie, bool allowEmpty, qint64* packets)
{
    if (packets) *packets = 0;
    // Listing the fragments' samples in a header of their own moves no sound: fast, and
    // it needs room only for the header.
    qint64 listed = 0;
    const int inPlace = MovieFile::MakeWholeInPlace(capture, &listed);
    if (inPlace == 0) {
        // Checked before the rename, so an empty capture does not replace the file at movie.
        if (listed == 0 && !allowEmpty) return NoSamples;
        // rename swaps the name in one step but cannot cross file systems; in that case its errno
        // is returned.
        if (::rename(QFile::encodeName(capture).constData(), QFile::encodeName(movie).constData()) != 0) return errno;
        syncFolderOf(movie);
        if (packets) *packets = listed;
        return 0;
    }
    if (inPlace == MovieFile::NotAMovie) return NotAMovie;
    if (inPlace != MovieFile::Unsupported) return inPlace;   // the capture is as it was

    // Fragments of another form: FFmpeg copies the sound into a new movie, once it is there.
    if (!ffmpeg::Available()) return CodecMissing;
    AVFormatContext* ic = nullptr;
    if (const int e = MediaInput::Open(&ic, capture, QStringLiteral("mov")); e < 0) {
        // Only bytes that are no movie mean "nothing recorded"; a file we cannot read now
        // (an I/O error, no access, no descriptors left) may still hold the recording.
        if (e == AVERROR_INVALIDDATA || e == AVERROR_EOF) return NotAMovie;
        return AVUNERROR(e) > 0 ? AVUNERROR(e) : EncoderError;
    }
    // Closes the input on each of the return paths below.
    struct InputCloser {
        AVFormatContext** c;
        ~InputCloser() { avformat_close_input(c); }
    } closeInput{&ic};
    avformat_find_stream_info(ic, nullptr);
    const int index = av_find_best_stream(ic, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0) return NotAMovie;
    AVStream* ist = ic->streams[index];

    // A new file of its own (never one a link or another file there leads to), whose hidden
    // name a later load clears away should the stop be cut off.
    PartFile whole(movie, -1, ".whole");
    if (!whole.IsOpen()) return whole.Error();
    FileSink sink;
    // Only lent: FileSink has no destructor and close is not called on it here, so the descriptor
    // is still open for Commit.
    sink.fd = whole.Descriptor();
    AVIOContext* io = nullptr;
    AVFormatContext* oc = nullptr;
    AVPacket* pkt = av_packet_alloc();
    qint64 count = 0;
    int result = 0;
    auto failWith = [&](int ff) { return sink.error ? sink.error : (ff == AVERROR(ENOSPC) ? ENOSPC : EncoderError); };

    // Runs once; break serves as the jump to the shared cleanup below.
    do {
        // Seekable this time, because an ordinary movie has sizes filled in after its sound is
        // written.
        if (!pkt || avformat_alloc_output_context2(&oc, nullptr, "mov", nullptr) < 0 || !(io = openSink(sink, true))) {
            result = EncoderError;
            break;
        }
        oc->pb = io;
        oc->flags |= AVFMT_FLAG_CUSTOM_IO;
        AVStream* ost = avformat_new_stream(oc, nullptr);
        if (!ost || avcodec_parameters_copy(ost->codecpar, ist->codecpar) < 0) {
            result = EncoderError;
            break;
        }
        // Zero lets the muxer pick its own tag for the codec instead of taking over the input's.
        ost->codecpar->codec_tag = 0;
        ost->time_base = ist->time_base;
        if (const int r = avformat_write_header(oc, nullptr); r < 0) {
            result = failWith(r);
            break;
        }
        // Read to the end or to the first damaged fragment: everything before it is kept.
        while (av_read_frame(ic, pkt) >= 0) {
            if (pkt->stream_index != index) {
                av_packet_unref(pkt);
                continue;
            }
            av_packet_rescale_ts(pkt, ist->time_base, ost->time_base);
            pkt->stream_index = 0;
            // The packet's byte position belongs to the input file and means nothing in the new
            // one.
            pkt->pos = -1;
            const int r = av_write_frame(oc, pkt);
            av_packet_unref(pkt);
            if (r < 0) {
                result = failWith(r);
                break;
            }
            ++count;
        }
        // The break above leaves just the reading loop; this one skips the trailer too.
        if (result) break;
        if (const int r = av_write_trailer(oc); r < 0) result = failWith(r);
        avio_flush(io);
        if (!result && sink.error) result = sink.error;
    } while (false);

    av_packet_free(&pkt);
    if (oc) avformat_free_context(oc);
    closeSink(io);
    if (!result && count == 0 && !allowEmpty) result = NoSamples;
    if (result) return result;   // the part goes with `whole`
    // Over the empty movie made for the recording, once every byte is on the disk.
    if (const int e = whole.Commit(PartFile::Placing::Replace)) return e;
    if (packets) *packets = count;
    return 0;
}

}  // namespace platform
