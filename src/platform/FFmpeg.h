#pragma once
// FFmpeg, loaded on first use. Its libraries and the hundred-odd they pull in cost more
// to load than the rest of the program, and the recorder's first window needs none of
// them: the program does not link them, and the first call of any of these functions
// loads them. Include this in place of FFmpeg's headers; calls read as FFmpeg's own.

#include <QObject>
#include <QString>

#include <functional>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libavutil/tx.h>
#include <libswresample/swresample.h>
}

#define ZB_FFMPEG_FUNCTIONS(X) \
    X(av_audio_fifo_alloc, avutil) \
    X(av_audio_fifo_drain, avutil) \
    X(av_audio_fifo_free, avutil) \
    X(av_audio_fifo_read, avutil) \
    X(av_audio_fifo_size, avutil) \
    X(av_audio_fifo_write, avutil) \
    X(av_channel_layout_copy, avutil) \
    X(av_channel_layout_default, avutil) \
    X(av_channel_layout_uninit, avutil) \
    X(av_dict_free, avutil) \
    X(av_dict_set, avutil) \
    X(av_frame_alloc, avutil) \
    X(av_frame_free, avutil) \
    X(av_frame_get_buffer, avutil) \
    X(av_frame_make_writable, avutil) \
    X(av_frame_unref, avutil) \
    X(av_free, avutil) \
    X(av_freep, avutil) \
    X(av_get_bytes_per_sample, avutil) \
    X(av_log_set_level, avutil) \
    X(av_malloc, avutil) \
    X(av_rescale_q, avutil) \
    X(av_sample_fmt_is_planar, avutil) \
    X(av_samples_alloc_array_and_samples, avutil) \
    X(av_strerror, avutil) \
    X(av_tx_init, avutil) \
    X(av_tx_uninit, avutil) \
    X(swr_alloc_set_opts2, swresample) \
    X(swr_convert, swresample) \
    X(swr_free, swresample) \
    X(swr_get_out_samples, swresample) \
    X(swr_init, swresample) \
    X(av_packet_alloc, avcodec) \
    X(av_packet_free, avcodec) \
    X(av_packet_rescale_ts, avcodec) \
    X(av_packet_unref, avcodec) \
    X(avcodec_alloc_context3, avcodec) \
    X(avcodec_find_decoder, avcodec) \
    X(avcodec_find_encoder, avcodec) \
    X(avcodec_flush_buffers, avcodec) \
    X(avcodec_free_context, avcodec) \
    X(avcodec_get_name, avcodec) \
    X(avcodec_open2, avcodec) \
    X(avcodec_parameters_copy, avcodec) \
    X(avcodec_parameters_from_context, avcodec) \
    X(avcodec_parameters_to_context, avcodec) \
    X(avcodec_receive_frame, avcodec) \
    X(avcodec_receive_packet, avcodec) \
    X(avcodec_send_frame, avcodec) \
    X(avcodec_send_packet, avcodec) \
    X(av_find_best_stream, avformat) \
    X(av_find_input_format, avformat) \
    X(av_guess_format, avformat) \
    X(av_interleaved_write_frame, avformat) \
    X(av_read_frame, avformat) \
    X(av_seek_frame, avformat) \
    X(av_write_frame, avformat) \
    X(av_write_trailer, avformat) \
    X(avformat_alloc_output_context2, avformat) \
    X(avformat_close_input, avformat) \
    X(avformat_find_stream_info, avformat) \
    X(avformat_free_context, avformat) \
    X(avformat_index_get_entries_count, avformat) \
    X(avformat_index_get_entry, avformat) \
    X(avformat_new_stream, avformat) \
    X(avformat_open_input, avformat) \
    X(avformat_query_codec, avformat) \
    X(avformat_write_header, avformat) \
    X(avio_alloc_context, avformat) \
    X(avio_closep, avformat) \
    X(avio_context_free, avformat) \
    X(avio_flush, avformat) \
    X(avio_open, avformat) \
    X(avio_size, avformat)

namespace platform::ffmpeg {

struct Functions {
#define ZB_FFMPEG_MEMBER(name, library) decltype(&::name) name;
    ZB_FFMPEG_FUNCTIONS(ZB_FFMPEG_MEMBER)
#undef ZB_FFMPEG_MEMBER
};

// The libraries loaded and their functions found, the first time. Waits for a load begun by
// LoadInBackground. Every function is null when a library or one of its functions is
// missing: callers ask Available() first.
const Functions& Loaded();
// Whether every library and function is there (loading them the first time).
bool Available();
// When not: which library could not be loaded, the Debian package that provides it and
// why, in a sentence for the user; empty when all is there.
QString Missing();

// Begins loading on a thread of its own, once, so that the first use finds the libraries
// ready without the caller's thread waiting for them.
void LoadInBackground();
// Calls done on context's thread once the load has ended, with Missing()'s sentence; never
// waits for it. Nothing is called once context is gone.
void WhenLoaded(QObject* context, std::function<void(const QString& missing)> done);

}  // namespace platform::ffmpeg

#ifndef ZB_FFMPEG_LOADER
#define av_audio_fifo_alloc (::platform::ffmpeg::Loaded().av_audio_fifo_alloc)
#define av_audio_fifo_drain (::platform::ffmpeg::Loaded().av_audio_fifo_drain)
#define av_audio_fifo_free (::platform::ffmpeg::Loaded().av_audio_fifo_free)
#define av_audio_fifo_read (::platform::ffmpeg::Loaded().av_audio_fifo_read)
#define av_audio_fifo_size (::platform::ffmpeg::Loaded().av_audio_fifo_size)
#define av_audio_fifo_write (::platform::ffmpeg::Loaded().av_audio_fifo_write)
#define av_channel_layout_copy (::platform::ffmpeg::Loaded().av_channel_layout_copy)
#define av_channel_layout_default (::platform::ffmpeg::Loaded().av_channel_layout_default)
#define av_channel_layout_uninit (::platform::ffmpeg::Loaded().av_channel_layout_uninit)
#define av_dict_free (::platform::ffmpeg::Loaded().av_dict_free)
#define av_dict_set (::platform::ffmpeg::Loaded().av_dict_set)
#define av_frame_alloc (::platform::ffmpeg::Loaded().av_frame_alloc)
#define av_frame_free (::platform::ffmpeg::Loaded().av_frame_free)
#define av_frame_get_buffer (::platform::ffmpeg::Loaded().av_frame_get_buffer)
#define av_frame_make_writable (::platform::ffmpeg::Loaded().av_frame_make_writable)
#define av_frame_unref (::platform::ffmpeg::Loaded().av_frame_unref)
#define av_free (::platform::ffmpeg::Loaded().av_free)
#define av_freep (::platform::ffmpeg::Loaded().av_freep)
#define av_get_bytes_per_sample (::platform::ffmpeg::Loaded().av_get_bytes_per_sample)
#define av_log_set_level (::platform::ffmpeg::Loaded().av_log_set_level)
#define av_malloc (::platform::ffmpeg::Loaded().av_malloc)
#define av_rescale_q (::platform::ffmpeg::Loaded().av_rescale_q)
#define av_sample_fmt_is_planar (::platform::ffmpeg::Loaded().av_sample_fmt_is_planar)
#define av_samples_alloc_array_and_samples (::platform::ffmpeg::Loaded().av_samples_alloc_array_and_samples)
#define av_strerror (::platform::ffmpeg::Loaded().av_strerror)
#define av_tx_init (::platform::ffmpeg::Loaded().av_tx_init)
#define av_tx_uninit (::platform::ffmpeg::Loaded().av_tx_uninit)
#define swr_alloc_set_opts2 (::platform::ffmpeg::Loaded().swr_alloc_set_opts2)
#define swr_convert (::platform::ffmpeg::Loaded().swr_convert)
#define swr_free (::platform::ffmpeg::Loaded().swr_free)
#define swr_get_out_samples (::platform::ffmpeg::Loaded().swr_get_out_samples)
#define swr_init (::platform::ffmpeg::Loaded().swr_init)
#define av_packet_alloc (::platform::ffmpeg::Loaded().av_packet_alloc)
#define av_packet_free (::platform::ffmpeg::Loaded().av_packet_free)
#define av_packet_rescale_ts (::platform::ffmpeg::Loaded().av_packet_rescale_ts)
#define av_packet_unref (::platform::ffmpeg::Loaded().av_packet_unref)
#define avcodec_alloc_context3 (::platform::ffmpeg::Loaded().avcodec_alloc_context3)
#define avcodec_find_decoder (::platform::ffmpeg::Loaded().avcodec_find_decoder)
#define avcodec_find_encoder (::platform::ffmpeg::Loaded().avcodec_find_encoder)
#define avcodec_flush_buffers (::platform::ffmpeg::Loaded().avcodec_flush_buffers)
#define avcodec_free_context (::platform::ffmpeg::Loaded().avcodec_free_context)
#define avcodec_get_name (::platform::ffmpeg::Loaded().avcodec_get_name)
#define avcodec_open2 (::platform::ffmpeg::Loaded().avcodec_open2)
#define avcodec_parameters_copy (::platform::ffmpeg::Loaded().avcodec_parameters_copy)
#define avcodec_parameters_from_context (::platform::ffmpeg::Loaded().avcodec_parameters_from_context)
#define avcodec_parameters_to_context (::platform::ffmpeg::Loaded().avcodec_parameters_to_context)
#define avcodec_receive_frame (::platform::ffmpeg::Loaded().avcodec_receive_frame)
#define avcodec_receive_packet (::platform::ffmpeg::Loaded().avcodec_receive_packet)
#define avcodec_send_frame (::platform::ffmpeg::Loaded().avcodec_send_frame)
#define avcodec_send_packet (::platform::ffmpeg::Loaded().avcodec_send_packet)
#define av_find_best_stream (::platform::ffmpeg::Loaded().av_find_best_stream)
#define av_find_input_format (::platform::ffmpeg::Loaded().av_find_input_format)
#define av_guess_format (::platform::ffmpeg::Loaded().av_guess_format)
#define av_interleaved_write_frame (::platform::ffmpeg::Loaded().av_interleaved_write_frame)
#define av_read_frame (::platform::ffmpeg::Loaded().av_read_frame)
#define av_seek_frame (::platform::ffmpeg::Loaded().av_seek_frame)
#define av_write_frame (::platform::ffmpeg::Loaded().av_write_frame)
#define av_write_trailer (::platform::ffmpeg::Loaded().av_write_trailer)
#define avformat_alloc_output_context2 (::platform::ffmpeg::Loaded().avformat_alloc_output_context2)
#define avformat_close_input (::platform::ffmpeg::Loaded().avformat_close_input)
#define avformat_find_stream_info (::platform::ffmpeg::Loaded().avformat_find_stream_info)
#define avformat_free_context (::platform::ffmpeg::Loaded().avformat_free_context)
#define avformat_index_get_entries_count (::platform::ffmpeg::Loaded().avformat_index_get_entries_count)
#define avformat_index_get_entry (::platform::ffmpeg::Loaded().avformat_index_get_entry)
#define avformat_new_stream (::platform::ffmpeg::Loaded().avformat_new_stream)
#define avformat_open_input (::platform::ffmpeg::Loaded().avformat_open_input)
#define avformat_query_codec (::platform::ffmpeg::Loaded().avformat_query_codec)
#define avformat_write_header (::platform::ffmpeg::Loaded().avformat_write_header)
#define avio_alloc_context (::platform::ffmpeg::Loaded().avio_alloc_context)
#define avio_closep (::platform::ffmpeg::Loaded().avio_closep)
#define avio_context_free (::platform::ffmpeg::Loaded().avio_context_free)
#define avio_flush (::platform::ffmpeg::Loaded().avio_flush)
#define avio_open (::platform::ffmpeg::Loaded().avio_open)
#define avio_size (::platform::ffmpeg::Loaded().avio_size)
#endif
