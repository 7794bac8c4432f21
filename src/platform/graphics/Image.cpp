/*
 * Decodes, caches and reshapes pictures held as cairo ARGB32 surfaces paired with a
 * pixels-per-point scale. Bytes are sorted by their leading signature and passed to the PNG, JPEG
 * or GIF decoder, then reduced() records the whole picture's size and lowers the scale so a
 * picture decoded with fewer pixels keeps its size in points. Named pictures share one
 * process-wide map from name to shared future under a mutex: the first named() or prepareNamed()
 * for a name installs the future and decodes it, inline or on a dispatch worker, and every later
 * caller waits on that same future. Transforms such as oriented() and scaledTo() draw into a new
 * surface from detail::newSurface instead of changing the one they read.
 */
#include "platform/graphics/Image.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <map>
#include <mutex>

#include "platform/foundation/Files.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/ImageCodecs.h"

namespace graphics {
namespace {

enum class Format { Png, Jpeg, Gif, Unknown };

// Only the leading signature is checked; shorter data or any other start is Unknown, which decode
// turns into no image.
Format formatOf(std::string_view bytes) {
  if (bytes.starts_with("\x89PNG\r\n\x1a\n")) return Format::Png;
  if (bytes.starts_with("\xff\xd8\xff")) return Format::Jpeg;
  if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) return Format::Gif;
  return Format::Unknown;
}

// When there is no '/', npos + 1 wraps to 0 and the whole path is searched; "@3x" is tested first,
// so a name holding both gives 3.
double scaleInName(const std::string& path) {
  const std::string name = path.substr(path.find_last_of('/') + 1);
  if (name.find("@3x") != std::string::npos) return 3;
  if (name.find("@2x") != std::string::npos) return 2;
  return 1;
}

// NaN, infinities, zero and negative scales all become 1, so size() never divides by zero.
double validScale(double scale) { return scale > 0 && std::isfinite(scale) ? scale : 1; }

// Rounds to the nearest pixel and never gives less than 1: 10.3 points at scale 2 is lround(20.6)
// = 21, and 0.2 points at scale 1 is 1, not 0.
int pixelsFor(double points, double scale) { return std::max(1, static_cast<int>(std::lround(points * scale))); }

}  // namespace

Image::Image(cairo_surface_t* surface, double scale)
    : surface_(surface, cairo_surface_destroy), scale_(validScale(scale)) {}

Image Image::decode(std::string_view bytes, double scale) { return decode(bytes, scale, DrawnSize{}); }

namespace {

}  // namespace

// A picture decoded with fewer pixels than it has keeps its size in points.
Image Image::reduced(cairo_surface_t* surface, int wholeWidth, int wholeHeight, double scale) {
  const int width = cairo_image_surface_get_width(surface);
  if (wholeWidth <= width) return Image(surface, scale);
  // A 4000-pixel-wide photo decoded to 1000 pixels at scale 2 gets scale 2 × 1000 / 4000 = 0.5, so
  // size() is 1000 / 0.5 = 2000 points, the same as 4000 / 2.
  Image image(surface, validScale(scale) * width / wholeWidth);
  image.wholeWidth_ = wholeWidth;
  image.wholeHeight_ = wholeHeight;
  return image;
}

Image Image::decode(std::string_view bytes, double scale, const DrawnSize& drawn) {
  detail::Decoded decoded;
  switch (formatOf(bytes)) {
    case Format::Png:
      decoded = detail::decodePng(bytes, drawn);
      break;
    case Format::Jpeg:
      decoded = detail::decodeJpeg(bytes, drawn);
      // The decoder's eighths may leave up to twice the sides needed.
      decoded.surface = detail::shrunkTo(decoded.surface, detail::neededSize(decoded.whole, drawn));
      break;
    case Format::Gif:
      // With allFrames false at most the first frame comes back, and its surface reference passes
      // to decoded.
      if (auto frames = detail::decodeGif(bytes, false, drawn); !frames.frames.empty())
        decoded = {frames.frames.front(), frames.whole};
      break;
    case Format::Unknown:
      break;
  }
  // Every decoder failure, and Unknown, leaves the surface null.
  if (!decoded.surface) return {};
  return reduced(decoded.surface, decoded.whole.width, decoded.whole.height, scale);
}

std::vector<Image> Image::decodeFrames(std::string_view bytes, double scale, const DrawnSize& drawn) {
  std::vector<Image> images;
  if (formatOf(bytes) == Format::Gif) {
    const detail::DecodedFrames frames = detail::decodeGif(bytes, true, drawn);
    // Every frame shares the same whole size, so frames shrunk alike get the same reduced scale.
    for (cairo_surface_t* s : frames.frames) images.push_back(reduced(s, frames.whole.width, frames.whole.height, scale));
  } else if (Image single = decode(bytes, scale, drawn)) {
    images.push_back(single);
  }
  return images;
}

Image Image::fromFile(const std::string& path, double scale) {
  const auto bytes = foundation::readWholeFile(path);
  if (!bytes) return {};
  // A positive scale given by the caller wins; zero or a negative one is read from the file name.
  return decode(*bytes, scale > 0 ? scale : scaleInName(path));
}

namespace {

// Every picture named so far, decoded or on its way; never destroyed, as a
// worker may still be decoding one at exit.
struct NamedPictures {
  std::mutex lock;
  std::map<std::string, std::shared_future<Image>> pictures;
};

NamedPictures& namedPictures() {
  static auto* named = new NamedPictures;
  return *named;
}

}  // namespace

Image Image::loadNamed(const std::string& name) {
  // Names are ours, but a path separator would leave the images folder.
  // As on the phone, "intro0.png" names the same picture as "intro0".
  const std::string base = name.ends_with(".png") ? name.substr(0, name.size() - 4) : name;
  Image image;
  // A base that is empty or holds '/' or ".." is never looked up, giving an image with no pixels
  // that still carries the name.
  if (!base.empty() && base.find('/') == std::string::npos && base.find("..") == std::string::npos) {
    // The @2x file is tried first; a resource that is not found (empty path) or that does not
    // decode falls through to the plain file, and fromFile's default scale 0 gives the @2x file
    // scale 2.
    for (const char* suffix : {"@2x.png", ".png"}) {
      const std::string path = foundation::resourcePath("images/" + base + suffix);
      if (path.empty()) continue;
      image = fromFile(path);
      if (image) break;
    }
  }
  // Set on found and missing pictures alike, exactly as asked, so "intro0.png" keeps its suffix in
  // name().
  image.name_ = name;
  return image;
}

Image Image::named(const std::string& name) {
  auto& named = namedPictures();
  std::promise<Image> promise;
  std::shared_future<Image> picture;
  bool loadHere = false;
  {
    std::lock_guard guard(named.lock);
    // Only the first caller for a name adds the entry, and it stores its future before unlocking,
    // so a racing caller never copies an empty future.
    auto [it, added] = named.pictures.try_emplace(name);
    if (added) it->second = promise.get_future().share();
    picture = it->second;
    loadHere = added;
  }
  // Decoded outside the lock, so other names need not wait for this one.
  if (loadHere) promise.set_value(loadNamed(name));
  // Blocks until whichever thread holds the promise sets it; a picture that failed to load stays
  // cached as no image.
  return picture.get();
}

void Image::prepareNamed(const std::string& name) {
  auto& named = namedPictures();
  // Held by a shared_ptr so the dispatched closure can be copied and still set the one promise
  // after this call returns.
  auto promise = std::make_shared<std::promise<Image>>();
  {
    std::lock_guard guard(named.lock);
    auto [it, added] = named.pictures.try_emplace(name);
    // Already named or being prepared: the first request's decode serves this one too.
    if (!added) return;
    it->second = promise->get_future().share();
  }
  foundation::dispatchGlobal([promise, name] { promise->set_value(loadNamed(name)); });
}

void Image::beginLaunch() { detail::mapLargeSurfacesOnHugePages(true); }

void Image::endLaunch() { detail::mapLargeSurfacesOnHugePages(false); }

Image Image::filled(Color color, Size points, double scale) {
  scale = validScale(scale);
  cairo_surface_t* surface = detail::newSurface(pixelsFor(points.width, scale), pixelsFor(points.height, scale));
  if (!surface) return {};
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
  cairo_paint(cr);
  cairo_destroy(cr);
  return Image(surface, scale);
}

Image Image::fromPixels(int width, int height, const unsigned char* pixels, int bytesPerRow, double scale) {
  // Rows are copied without conversion, so the caller's pixels must already be premultiplied
  // native-endian ARGB.
  if (!pixels || width <= 0 || height <= 0 || bytesPerRow < width * 4) return {};
  cairo_surface_t* surface = detail::newSurface(width, height);
  if (!surface) return {};
  cairo_surface_flush(surface);
  for (int y = 0; y < height; ++y) {
    std::memcpy(detail::row(surface, y), pixels + static_cast<std::ptrdiff_t>(y) * bytesPerRow,
                static_cast<std::size_t>(width) * 4);
  }
  cairo_surface_mark_dirty(surface);
  return Image(surface, scale);
}

Image Image::oriented(int exifOrientation) const {
  if (isNull() || exifOrientation < 2 || exifOrientation > 8) return *this;
  const int w = pixelWidth(), h = pixelHeight();
  // Orientations 5 to 8 swap the sides.
  const bool swaps = exifOrientation >= 5;
  cairo_surface_t* surface = detail::newSurface(swaps ? h : w, swaps ? w : h);
  if (!surface) return {};
  cairo_t* cr = cairo_create(surface);
  // The matrix that maps a stored pixel to where it shows.
  cairo_matrix_t m;
  switch (exifOrientation) {
    case 2: cairo_matrix_init(&m, -1, 0, 0, 1, w, 0); break;
    case 3: cairo_matrix_init(&m, -1, 0, 0, -1, w, h); break;
    case 4: cairo_matrix_init(&m, 1, 0, 0, -1, 0, h); break;
    case 5: cairo_matrix_init(&m, 0, 1, 1, 0, 0, 0); break;
    // Maps a stored pixel (x, y) to (h − y, x): the stored top-left corner lands at the top-right,
    // a quarter turn clockwise.
    case 6: cairo_matrix_init(&m, 0, 1, -1, 0, h, 0); break;
    case 7: cairo_matrix_init(&m, 0, -1, -1, 0, h, w); break;
    default: cairo_matrix_init(&m, 0, -1, 1, 0, 0, w); break;  // 8
  }
  cairo_set_matrix(cr, &m);
  cairo_set_source_surface(cr, surface_.get(), 0, 0);
  // Every pixel lands exactly on a pixel, so nearest sampling copies without blending.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_destroy(cr);
  // The new Image keeps the scale but has no name and no recorded whole size, so covers() is true
  // for it.
  return Image(surface, scale_);
}

Size Image::size() const {
  if (isNull()) return {};
  return {pixelWidth() / scale_, pixelHeight() / scale_};
}

int Image::pixelWidth() const { return surface_ ? cairo_image_surface_get_width(surface_.get()) : 0; }

int Image::pixelHeight() const { return surface_ ? cairo_image_surface_get_height(surface_.get()) : 0; }

Color Image::pixelAt(int x, int y) const {
  if (isNull() || x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) return Color::clear();
  cairo_surface_flush(surface_.get());
  const std::uint32_t p = detail::row(surface_.get(), y)[x];
  const double a = (p >> 24) / 255.0;
  if (a == 0) return Color::clear();
  // Unpremultiplies, capped at 1 where rounding left a channel above alpha: alpha 128 with red 64
  // gives 64 / 255 / (128 / 255) = 0.5.
  const auto channel = [a](std::uint32_t c) { return std::min(1.0, c / 255.0 / a); };
  return {channel((p >> 16) & 0xff), channel((p >> 8) & 0xff), channel(p & 0xff), a};
}

const unsigned char* Image::pixelData() const {
  if (isNull()) return nullptr;
  // Flushing writes out pending cairo drawing before the raw bytes are handed out.
  cairo_surface_flush(surface_.get());
  return cairo_image_surface_get_data(surface_.get());
}

bool Image::isOpaque() const { return surface_ && detail::isMarkedOpaque(surface_.get()); }

int Image::bytesPerRow() const { return surface_ ? cairo_image_surface_get_stride(surface_.get()) : 0; }

bool Image::covers(const DrawnSize& drawn) const {
  if (isNull()) return false;
  // No recorded whole size means the surface was never reduced and already holds every pixel.
  if (wholeWidth_ == 0) return true;
  const detail::PixelSize needed = detail::neededSize({wholeWidth_, wholeHeight_}, drawn);
  // One pixel of slack absorbs rounding between the size needed at decode and now: 500 pixels
  // still covers a box that needs 501.
  return pixelWidth() + 1 >= needed.width && pixelHeight() + 1 >= needed.height;
}

Image Image::withScale(double scale) const {
  Image copy = *this;
  copy.scale_ = validScale(scale);
  return copy;
}

Image Image::scaledTo(Size points) const {
  if (isNull()) return {};
  const int width = pixelsFor(points.width, scale_), height = pixelsFor(points.height, scale_);
  cairo_surface_t* surface = detail::newSurface(width, height);
  if (!surface) return {};
  cairo_t* cr = cairo_create(surface);
  // Each axis is scaled on its own, so the aspect may change; PAD keeps the edge pixels from
  // blending with transparent pixels outside.
  cairo_scale(cr, static_cast<double>(width) / pixelWidth(), static_cast<double>(height) / pixelHeight());
  cairo_set_source_surface(cr, surface_.get(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  cairo_destroy(cr);
  return Image(surface, scale_);
}

std::string Image::pngData() const { return isNull() ? std::string{} : detail::encodePng(surface_.get()); }

std::string Image::jpegData(double quality) const {
  if (isNull()) return {};
  // Quality is clamped to 0…1 and then rounded to 0…100: 0.856 becomes 86.
  return detail::encodeJpeg(surface_.get(), static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100)));
}

bool Image::writePng(const std::string& path) const {
  const std::string png = pngData();
  // An empty encoding reports failure without touching the file.
  return !png.empty() && foundation::writeFileAtomically(path, png, 0644);
}

}  // namespace graphics
