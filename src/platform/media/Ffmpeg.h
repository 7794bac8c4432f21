#pragma once
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/display.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace media {

// Every FFmpeg function the media engine calls.
#define LANXI_FFMPEG_FUNCTIONS(X)                                                                    \
  X(av_audio_fifo_alloc) X(av_audio_fifo_free) X(av_audio_fifo_read) X(av_audio_fifo_size)          \
  X(av_audio_fifo_write) X(av_channel_layout_copy) X(av_channel_layout_default)                     \
  X(av_channel_layout_uninit) X(av_dict_free) X(av_dict_set) X(av_dict_set_int)                    \
  X(av_display_rotation_get)                                                                        \
  X(av_find_best_stream) X(av_frame_alloc) X(av_frame_free) X(av_frame_get_buffer) X(av_frame_unref) \
  X(av_free) X(av_freep) X(av_image_get_buffer_size) X(av_interleaved_write_frame)                 \
  X(av_log_set_level) X(av_malloc)                                                                  \
  X(av_packet_alloc) X(av_packet_free) X(av_packet_rescale_ts) X(av_packet_unref) X(av_read_frame)  \
  X(av_rescale_q) X(av_samples_alloc) X(av_seek_frame) X(av_stream_get_side_data)                   \
  X(av_stream_new_side_data) X(av_strerror) X(av_write_trailer) X(avcodec_alloc_context3)           \
  X(avcodec_find_decoder) X(avcodec_find_encoder) X(avcodec_find_encoder_by_name)                   \
  X(avcodec_flush_buffers) X(avcodec_free_context) X(avcodec_open2) X(avcodec_parameters_copy)     \
  X(avcodec_parameters_from_context) X(avcodec_parameters_to_context) X(avcodec_receive_frame)      \
  X(avcodec_receive_packet) X(avcodec_send_frame) X(avcodec_send_packet) X(avformat_alloc_context) \
  X(avformat_alloc_output_context2) X(avformat_close_input) X(avformat_find_stream_info)            \
  X(avformat_free_context) X(avformat_new_stream) X(avformat_open_input) X(avformat_write_header)   \
  X(avio_alloc_context) X(avio_closep) X(avio_context_free) X(avio_open2) X(swr_alloc_set_opts2)    \
  X(swr_convert) X(swr_free) X(swr_get_out_samples) X(swr_init) X(sws_freeContext)                  \
  X(sws_getCachedContext) X(sws_scale)

// The FFmpeg libraries, opened by the first media operation rather than at
// the program's start: with all they pull in (codecs, protocols, hardware
// decoding) they cost most of a start's loading, and a run that plays,
// records or exports nothing never needs them.
struct Ffmpeg {
#define LANXI_FFMPEG_POINTER(name) decltype(&::name) name = nullptr;
  LANXI_FFMPEG_FUNCTIONS(LANXI_FFMPEG_POINTER)
#undef LANXI_FFMPEG_POINTER
};

// Loaded once, from any thread; a program whose FFmpeg is missing ends here
// with the reason.
const Ffmpeg& ffmpeg();

}  // namespace media
