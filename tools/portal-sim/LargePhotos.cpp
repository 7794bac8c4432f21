#include "portal-sim/LargePhotos.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "portal-sim/Envelopes.h"
#include "portal-sim/Routes.h"

namespace portalsim {
namespace {

std::string makeLargePhoto() {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = kLargePhotoWidth;
  info.image_height = kLargePhotoHeight;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 85, TRUE);
  jpeg_start_compress(&info, TRUE);
  // Broad shading with some structure and a grain, so that the file and
  // its decoding cost what a photo's do; the same bytes every time.
  std::uint32_t grain = 12345;
  std::vector<JSAMPLE> line(static_cast<std::size_t>(kLargePhotoWidth) * 3);
  for (int y = 0; y < kLargePhotoHeight; ++y) {
    for (int x = 0; x < kLargePhotoWidth; ++x) {
      const double shade = 110 + 60 * std::sin(x / 97.0) * std::cos(y / 61.0) + 30 * std::sin((x + y) / 17.0);
      for (int c = 0; c < 3; ++c) {
        grain = grain * 1664525u + 1013904223u;
        const double value = shade + c * 25 + static_cast<int>(grain >> 28) - 8;
        line[static_cast<std::size_t>(x) * 3 + c] = static_cast<JSAMPLE>(value < 0 ? 0 : value > 255 ? 255 : value);
      }
    }
    JSAMPROW rows[1] = {line.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string jpeg(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return jpeg;
}

}  // namespace

const std::string& largePhoto() {
  static const std::string photo = makeLargePhoto();
  return photo;
}

std::string largePhotoAddress(int n) { return "{base}media/large/" + std::to_string(n) + ".jpg"; }

namespace routes {

Answer largeMedia(PortalStore&, const Call& call) {
  const std::string& name = call.captures.at(0);
  const auto dot = name.find('.');
  if (dot == 0 || dot == std::string::npos || name.substr(dot) != ".jpg" ||
      name.find_first_not_of("0123456789") != dot) {
    return notFound();
  }
  return {200, largePhoto(), "image/jpeg"};
}

}  // namespace routes
}  // namespace portalsim
