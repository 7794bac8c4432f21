#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <jpeglib.h>

#include "platform/graphics/ImageCodecs.h"

namespace graphics::detail {
namespace {

// libjpeg reports errors by calling error_exit, which must not return: it
// jumps back to the decode or encode call. No C++ object with a destructor
// lives in the frames it jumps over, and what the jumping frame touches
// after setjmp is reached through a pointer.
struct JpegError {
  jpeg_error_mgr manager{};
  std::jmp_buf jump{};
};

void jumpOnError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void stayQuiet(j_common_ptr, int) {}
void noMessage(j_common_ptr) {}

void useQuietErrors(JpegError& error) {
  jpeg_std_error(&error.manager);
  error.manager.error_exit = jumpOnError;
  error.manager.emit_message = stayQuiet;
  error.manager.output_message = noMessage;
}

struct Decode {
  jpeg_decompress_struct info{};
  JpegError error;
  jpeg_progress_mgr progress{};
  cairo_surface_t* surface = nullptr;
  std::vector<JSAMPLE> line;
};

// Each scan passes over every block of its components again, however few
// bytes it holds: a file of thousands of tiny scans held a decoder for
// minutes. Real progressive files have about ten.
constexpr int kMaxScans = 100;

void refuseEndlessScans(j_common_ptr info) {
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) jumpOnError(info);
}

void storeLine(Decode& d, int y) {
  std::uint32_t* out = row(d.surface, y);
  const JSAMPLE* in = d.line.data();
  const unsigned width = d.info.output_width;
  if (d.info.out_color_space == JCS_CMYK) {
    // Adobe's CMYK JPEGs store inverted ink, which is what nearly all are.
    for (unsigned x = 0; x < width; ++x, in += 4) {
      const unsigned k = in[3];
      out[x] = premultiplied(in[0] * k / 255, in[1] * k / 255, in[2] * k / 255, 255);
    }
  } else {
    for (unsigned x = 0; x < width; ++x, in += 3) out[x] = premultiplied(in[0], in[1], in[2], 255);
  }
}

}  // namespace

namespace {

// A file of more than one scan (progressive, or its components in scans of
// their own) is read whole into the decoder's coefficients before its first
// line comes out: two bytes for each of the 64 of every block of the whole
// picture, whatever size it is read at. They are held to far less than a
// baseline file may claim (which holds a few rows at a time), some 10
// megapixels of a photo's subsampled colour, and so is all the decoder's
// memory, for what this count misses.
constexpr std::size_t kMaxCoefficientBytes = 32u << 20;
constexpr long kMaxDecoderMemory = kMaxCoefficientBytes + (16 << 20);

std::size_t coefficientBytes(const jpeg_decompress_struct& info) {
  const auto roundedUp = [](std::size_t blocks, int factor) {
    const auto f = static_cast<std::size_t>(factor);
    return (blocks + f - 1) / f * f;
  };
  std::size_t blocks = 0;
  for (int c = 0; c < info.num_components; ++c) {
    const jpeg_component_info& component = info.comp_info[c];
    blocks += roundedUp(component.width_in_blocks, component.h_samp_factor) *
              roundedUp(component.height_in_blocks, component.v_samp_factor);
  }
  return blocks * DCTSIZE2 * sizeof(JCOEF);
}

bool acceptableJpeg(jpeg_decompress_struct& info) {
  if (!acceptablePixelSize(info.image_width, info.image_height)) return false;
  return !jpeg_has_multiple_scans(&info) || coefficientBytes(info) <= kMaxCoefficientBytes;
}

// The decoder's own scaling, in eighths: the smallest that still gives the
// needed pixels, so a photo for a thumbnail is read at an eighth of its
// sides (a 64th of its pixels), with most of the work skipped too.
void scaleForNeeded(jpeg_decompress_struct& info, PixelSize needed) {
  info.scale_denom = 8;
  for (unsigned eighths = 1; eighths <= 8; ++eighths) {
    info.scale_num = eighths;
    jpeg_calc_output_dimensions(&info);
    if (static_cast<int>(info.output_width) >= needed.width && static_cast<int>(info.output_height) >= needed.height)
      return;
  }
}

}  // namespace

Decoded decodeJpeg(std::string_view bytes, const DrawnSize& drawn) {
  auto d = std::make_unique<Decode>();
  d->info.err = &d->error.manager;
  useQuietErrors(d->error);
  if (setjmp(d->error.jump)) {
    jpeg_destroy_decompress(&d->info);
    if (d->surface) cairo_surface_destroy(d->surface);
    return {};
  }
  jpeg_create_decompress(&d->info);
  d->info.mem->max_memory_to_use = kMaxDecoderMemory;
  d->progress.progress_monitor = refuseEndlessScans;
  d->info.progress = &d->progress;
  jpeg_mem_src(&d->info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&d->info, TRUE) != JPEG_HEADER_OK || !acceptableJpeg(d->info)) {
    jpeg_destroy_decompress(&d->info);
    return {};
  }
  const PixelSize whole{static_cast<int>(d->info.image_width), static_cast<int>(d->info.image_height)};
  const bool cmyk = d->info.jpeg_color_space == JCS_CMYK || d->info.jpeg_color_space == JCS_YCCK;
  d->info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  const PixelSize needed = neededSize(whole, drawn);
  if (!(needed == whole)) scaleForNeeded(d->info, needed);
  jpeg_start_decompress(&d->info);
  d->surface = newSurface(static_cast<int>(d->info.output_width), static_cast<int>(d->info.output_height));
  if (!d->surface) {
    jpeg_destroy_decompress(&d->info);
    return {};
  }
  cairo_surface_flush(d->surface);
  d->line.resize(static_cast<std::size_t>(d->info.output_width) * d->info.output_components);
  while (d->info.output_scanline < d->info.output_height) {
    JSAMPROW rows[1] = {d->line.data()};
    const int y = static_cast<int>(d->info.output_scanline);
    if (jpeg_read_scanlines(&d->info, rows, 1) != 1) break;
    storeLine(*d, y);
  }
  // A truncated file keeps the lines it had, as the phone shows them; the
  // rest is clear.
  if (d->info.output_scanline == d->info.output_height) markOpaque(d->surface);
  jpeg_abort_decompress(&d->info);
  jpeg_destroy_decompress(&d->info);
  cairo_surface_mark_dirty(d->surface);
  return {d->surface, whole};
}

namespace {

struct Encode {
  jpeg_compress_struct info{};
  JpegError error;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  std::vector<JSAMPLE> line;
};

}  // namespace

std::string encodeJpeg(cairo_surface_t* surface, int quality) {
  cairo_surface_flush(surface);
  auto e = std::make_unique<Encode>();
  e->info.err = &e->error.manager;
  useQuietErrors(e->error);
  if (setjmp(e->error.jump)) {
    jpeg_destroy_compress(&e->info);
    std::free(e->buffer);
    return {};
  }
  jpeg_create_compress(&e->info);
  jpeg_mem_dest(&e->info, &e->buffer, &e->size);
  e->info.image_width = static_cast<JDIMENSION>(cairo_image_surface_get_width(surface));
  e->info.image_height = static_cast<JDIMENSION>(cairo_image_surface_get_height(surface));
  e->info.input_components = 3;
  e->info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&e->info);
  jpeg_set_quality(&e->info, quality, TRUE);
  jpeg_start_compress(&e->info, TRUE);
  e->line.resize(static_cast<std::size_t>(e->info.image_width) * 3);
  while (e->info.next_scanline < e->info.image_height) {
    // Premultiplied values are the colour over black.
    const std::uint32_t* in = row(surface, static_cast<int>(e->info.next_scanline));
    JSAMPLE* out = e->line.data();
    for (JDIMENSION x = 0; x < e->info.image_width; ++x, out += 3) {
      out[0] = static_cast<JSAMPLE>((in[x] >> 16) & 0xff);
      out[1] = static_cast<JSAMPLE>((in[x] >> 8) & 0xff);
      out[2] = static_cast<JSAMPLE>(in[x] & 0xff);
    }
    JSAMPROW rows[1] = {e->line.data()};
    jpeg_write_scanlines(&e->info, rows, 1);
  }
  jpeg_finish_compress(&e->info);
  std::string out(reinterpret_cast<const char*>(e->buffer), e->size);
  jpeg_destroy_compress(&e->info);
  std::free(e->buffer);
  return out;
}

}  // namespace graphics::detail
