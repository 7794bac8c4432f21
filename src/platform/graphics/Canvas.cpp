/*
 * Draws into a Cairo image surface it owns, working in points that the context scales to pixels by
 * a factor fixed at construction. Each public drawing call returns at once when spent(), so a
 * canvas whose surface could not be made draws nothing. open_ mirrors Cairo's stack of saves and
 * transparency layers, one entry each, so recoverFromError can rebuild a context that Cairo has
 * put into its lasting error state and keep later restores matched. Pixel blocks drawn with
 * Replace are written by memcpy when the target and the clip allow it, and through Cairo
 * otherwise. The picture leaves as a copy (image) or by handing over the surface (takeImage).
 */
#include "platform/graphics/Canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <tuple>

#include "platform/graphics/ImageCodecs.h"
#include "platform/graphics/FontSet.h"
#include "platform/graphics/TextLayout.h"

namespace graphics {
namespace {

// Negative radii become 0, and no radius exceeds half the shorter side: a 40 by 10 rect with
// radius 8 gets 5.
double clampedRadius(const Rect& rect, double radius) {
  return std::clamp(radius, 0.0, std::min(std::abs(rect.width()), std::abs(rect.height())) / 2);
}

// Pixels for a length in points, at least 1. The tiny subtraction stops a product that floating
// point puts a hair above a whole number from taking one more pixel; 100 points at scale 2 give
// 200.
int pixels(double points, double scale) { return std::max(1, static_cast<int>(std::ceil(points * scale - 1e-9))); }

}  // namespace

Rect contentRect(Size content, const Rect& bounds, ContentMode mode) {
  const double bw = bounds.width(), bh = bounds.height();
  const double cw = content.width, ch = content.height;
  if (mode == ContentMode::ScaleToFill || cw <= 0 || ch <= 0) return bounds;
  double w = cw, h = ch;
  if (mode == ContentMode::ScaleAspectFit || mode == ContentMode::ScaleAspectFill) {
    // Fit takes the smaller ratio and Fill the larger. Content 40 by 10 in bounds 100 by 50 scales
    // by 2.5 to 100 by 25 when fitting, and by 5 to 200 by 50 when filling.
    const double s = mode == ContentMode::ScaleAspectFit ? std::min(bw / cw, bh / ch) : std::max(bw / cw, bh / ch);
    w = cw * s, h = ch * s;
  }
  // Centred by default, so filled content hangs past the bounds equally on both sides (x is -50 in
  // the example above); the edge modes then pin one side or corner.
  double x = bounds.x() + (bw - w) / 2, y = bounds.y() + (bh - h) / 2;
  const auto is = [mode](ContentMode a, ContentMode b, ContentMode c) { return mode == a || mode == b || mode == c; };
  if (is(ContentMode::Top, ContentMode::TopLeft, ContentMode::TopRight)) y = bounds.y();
  if (is(ContentMode::Bottom, ContentMode::BottomLeft, ContentMode::BottomRight)) y = bounds.y() + bh - h;
  if (is(ContentMode::Left, ContentMode::TopLeft, ContentMode::BottomLeft)) x = bounds.x();
  if (is(ContentMode::Right, ContentMode::TopRight, ContentMode::BottomRight)) x = bounds.x() + bw - w;
  return {x, y, w, h};
}

// A scale that is not positive and finite becomes 1; the context is scaled by it so that every
// later call works in points.
Canvas::Canvas(Size points, double scale) : size_(points), scale_(scale > 0 && std::isfinite(scale) ? scale : 1) {
  cairo_surface_t* surface = detail::newSurface(pixels(points.width, scale_), pixels(points.height, scale_));
  if (!surface) return;  // too large: a spent canvas that draws nothing
  target_ = Image(surface, scale_);
  cr_ = cairo_create(surface);
  cairo_scale(cr_, scale_, scale_);
}

// Draws into a picture handed back from an earlier frame, without allocating, when that picture
// fits.
Canvas::Canvas(Size points, double scale, Image recycled)
    : size_(points), scale_(scale > 0 && std::isfinite(scale) ? scale : 1) {
  cairo_surface_t* pixels = recycled.surface();
  // Reuse needs pixels that no other Image shares, since drawing would change them under that
  // holder, and exactly the pixel size this canvas would make. Otherwise a fresh canvas is built
  // and its surface and context are swapped in.
  if (!pixels || recycled.surface_.use_count() != 1 || recycled.pixelWidth() != graphics::pixels(points.width, scale_) ||
      recycled.pixelHeight() != graphics::pixels(points.height, scale_)) {
    Canvas fresh(points, scale_);
    std::swap(target_, fresh.target_);
    std::swap(cr_, fresh.cr_);
    return;
  }
  target_ = std::move(recycled);
  target_.scale_ = scale_;
  cr_ = cairo_create(pixels);
  cairo_scale(cr_, scale_, scale_);
  recycled_ = true;
}

Canvas::~Canvas() {
  if (cr_) cairo_destroy(cr_);
}

void Canvas::save() {
  if (spent()) return;
  cairo_save(cr_);
  // false marks a plain save in open_; true marks a transparency layer.
  open_.push_back(false);
}

void Canvas::restore() {
  // A restore with nothing open is ignored; Cairo would otherwise put the context into its error
  // state.
  if (spent() || open_.empty()) return;
  cairo_restore(cr_);
  open_.pop_back();
}

void Canvas::translate(double dx, double dy) {
  if (!spent()) cairo_translate(cr_, dx, dy);
}

void Canvas::scaleBy(double sx, double sy) {
  if (!spent() && sx != 0 && sy != 0) cairo_scale(cr_, sx, sy);
}

void Canvas::rotate(double angle) {
  if (!spent()) cairo_rotate(cr_, angle);
}

void Canvas::concat(const AffineTransform& t) {
  if (spent() || !t.isInvertible()) return;  // Cairo refuses a flat matrix
  const cairo_matrix_t m{t.a, t.b, t.c, t.d, t.tx, t.ty};
  cairo_transform(cr_, &m);
}

AffineTransform Canvas::transform() const {
  if (spent()) return {};
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  // The device scale set at construction is divided out of every entry, translation included, so
  // the result is in points. At scale 2, translate(10, 0) reads 20 in Cairo and 10 here.
  return {m.xx / scale_, m.yx / scale_, m.xy / scale_, m.yy / scale_, m.x0 / scale_, m.y0 / scale_};
}

void Canvas::roundedRectPath(const Rect& rect, double radius) {
  const Rect r = rect.standardized();
  radius = clampedRadius(r, radius);
  if (radius <= 0) {
    cairo_rectangle(cr_, r.x(), r.y(), r.width(), r.height());
    return;
  }
  // Four quarter arcs, clockwise from the top right corner since y grows downwards. The new
  // sub-path stops a line from joining any earlier point to the first arc.
  constexpr double quarter = std::numbers::pi / 2;
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, r.maxX() - radius, r.minY() + radius, radius, -quarter, 0);
  cairo_arc(cr_, r.maxX() - radius, r.maxY() - radius, radius, 0, quarter);
  cairo_arc(cr_, r.minX() + radius, r.maxY() - radius, radius, quarter, 2 * quarter);
  cairo_arc(cr_, r.minX() + radius, r.minY() + radius, radius, 2 * quarter, 3 * quarter);
  cairo_close_path(cr_);
}

void Canvas::clipToRect(const Rect& rect) { clipToRoundedRect(rect, 0); }

void Canvas::clipToRoundedRect(const Rect& rect, double radius) {
  if (spent()) return;
  cairo_new_path(cr_);
  roundedRectPath(rect, radius);
  cairo_clip(cr_);
}

void Canvas::clearRect(const Rect& rect) {
  if (spent()) return;
  cairo_save(cr_);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, rect.x(), rect.y(), rect.width(), rect.height());
  cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
  cairo_fill(cr_);
  cairo_restore(cr_);
}

void Canvas::fillRect(const Rect& rect, Color color) { fillRoundedRect(rect, 0, color); }

void Canvas::clear() {
  if (spent()) return;
  cairo_save(cr_);
  // The clip is lifted so the whole surface is cleared, and it comes back with the restore.
  cairo_reset_clip(cr_);
  cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

void Canvas::fillRoundedRect(const Rect& rect, double radius, Color color) {
  if (spent() || color.isClear() || rect.standardized().isEmpty()) return;
  cairo_new_path(cr_);
  roundedRectPath(rect, radius);
  cairo_set_source_rgba(cr_, color.red, color.green, color.blue, color.alpha);
  cairo_fill(cr_);
}

void Canvas::strokeBorder(const Rect& rect, double width, double radius, Color color) {
  if (spent() || width <= 0 || color.isClear() || rect.standardized().isEmpty()) return;
  cairo_save(cr_);
  cairo_new_path(cr_);
  roundedRectPath(rect, radius);
  // Filling the outer and inner outlines with the even-odd rule leaves a ring as wide as width.
  // The inner radius shrinks by width so the corners stay concentric, and an inner rect with no
  // area fills the whole shape.
  const Rect inner = rect.standardized().insetBy(width, width);
  if (!inner.isEmpty()) roundedRectPath(inner, std::max(0.0, radius - width));
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_set_source_rgba(cr_, color.red, color.green, color.blue, color.alpha);
  cairo_fill(cr_);
  cairo_restore(cr_);
}

void Canvas::strokeArc(Point center, double radius, double startAngle, double endAngle, double width,
                       Color color) {
  if (spent() || width <= 0 || radius < 0 || color.isClear()) return;
  cairo_save(cr_);
  cairo_new_path(cr_);
  // An end before the start is raised to the start, since Cairo would otherwise add whole turns to
  // the end angle until it passes the start.
  cairo_arc(cr_, center.x, center.y, radius, startAngle, std::max(startAngle, endAngle));
  cairo_set_line_width(cr_, width);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  cairo_set_source_rgba(cr_, color.red, color.green, color.blue, color.alpha);
  cairo_stroke(cr_);
  cairo_restore(cr_);
}

namespace {
constexpr std::size_t kCopyPiece = 64 * 1024;
}  // namespace

// x and y are device pixels, because both ways of drawing a block set the transform aside. With
// first column 9 of width 10, column 9 lands at x and columns 0 to 8 at x + 1; rows wrap the same
// way, which gives at most four blocks.
void Canvas::drawPixels(const Image& image, int x, int y, int firstColumn, int firstRow, PixelBlend blend) {
  if (spent() || image.isNull()) return;
  const int w = image.pixelWidth(), h = image.pixelHeight();
  // Offsets wrap into the picture, negative ones too: -1 in a width of 10 becomes 9.
  firstColumn = ((firstColumn % w) + w) % w;
  firstRow = ((firstRow % h) + h) % h;
  // The ring's pixels from the first column and row to its edges, then the
  // ones it wraps round to.
  for (const auto& [srcY, rows, toY] : {std::tuple{firstRow, h - firstRow, y}, std::tuple{0, firstRow, y + h - firstRow}})
    for (const auto& [srcX, cols, toX] :
         {std::tuple{firstColumn, w - firstColumn, x}, std::tuple{0, firstColumn, x + w - firstColumn}})
      if (rows > 0 && cols > 0) drawPixelBlock(image, {srcX, srcY, cols, rows}, toX, toY, blend);
}

void Canvas::drawPixelBlock(const Image& image, const PixelRect& from, int x, int y, PixelBlend blend) {
  // Replace tries the memory copy first and falls back to Cairo when copyPixels declines.
  if (blend == PixelBlend::Replace && copyPixels(image, from, x, y)) return;
  cairo_save(cr_);
  cairo_identity_matrix(cr_);
  // The source is offset so that pixel (from.x, from.y) lands at (x, y); nearest filtering keeps
  // pixels unblended.
  cairo_set_source_surface(cr_, image.surface(), x - from.x, y - from.y);
  cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
  // Replaced, the same where the picture is opaque, is a plain copy of
  // memory.
  cairo_set_operator(cr_, blend == PixelBlend::Replace ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, x, y, from.width, from.height);
  cairo_fill(cr_);
  cairo_restore(cr_);
}

// Writes the block straight into the target's memory within the clip, and returns false without
// writing when that could not match what Cairo would draw.
bool Canvas::copyPixels(const Image& image, const PixelRect& from, int x, int y) {
  cairo_surface_t* target = cairo_get_group_target(cr_);
  double ox = 0, oy = 0;
  cairo_surface_get_device_offset(target, &ox, &oy);
  // Only a plain ARGB32 image surface with no device offset has memory addressed directly by pixel
  // x and y; any other target goes through Cairo.
  if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32 || ox != 0 || oy != 0)
    return false;
  cairo_save(cr_);
  cairo_identity_matrix(cr_);
  cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr_);
  cairo_restore(cr_);
  // A clip that Cairo cannot list as rectangles fails here, and a rectangle with a fractional edge
  // would need blended edge pixels; either case sends the block through Cairo.
  bool whole = clip->status == CAIRO_STATUS_SUCCESS;
  for (int i = 0; whole && i < clip->num_rectangles; ++i) {
    const cairo_rectangle_t& r = clip->rectangles[i];
    whole = r.x == std::floor(r.x) && r.y == std::floor(r.y) && r.width == std::floor(r.width) &&
            r.height == std::floor(r.height);
  }
  if (whole) {
    // The surface is flushed before its memory is written and marked dirty afterwards, so Cairo
    // neither overwrites nor misses the copied pixels.
    cairo_surface_flush(target);
    unsigned char* to = cairo_image_surface_get_data(target);
    const int toStride = cairo_image_surface_get_stride(target);
    const int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
    const unsigned char* pixels = image.pixelData();
    const int stride = image.bytesPerRow();
    for (int i = 0; i < clip->num_rectangles; ++i) {
      const cairo_rectangle_t& r = clip->rectangles[i];
      // Each clip rectangle is cut to the block and to the surface, so no row or column outside
      // either is written.
      const int x0 = std::max({int(r.x), x, 0}), x1 = std::min({int(r.x + r.width), x + from.width, tw});
      const int y0 = std::max({int(r.y), y, 0}), y1 = std::min({int(r.y + r.height), y + from.height, th});
      if (x1 <= x0 || y1 <= y0) continue;
      // The source pixel for device (x0, y0) lies as far from (from.x, from.y) as (x0, y0) lies
      // from (x, y).
      const unsigned char* source = pixels + (from.y + y0 - y) * stride + (from.x + x0 - x) * 4;
      const std::size_t bytes = std::size_t(x1 - x0) * 4;
      // Whole rows of two pictures of one width lie in one run of memory. It
      // is copied in pieces: one large copy stores past the cache, and the
      // frame is read again at once.
      if (stride == toStride && bytes == std::size_t(toStride)) {
        const std::size_t total = bytes * (y1 - y0);
        for (std::size_t done = 0; done < total; done += kCopyPiece)
          std::memcpy(to + y0 * toStride + done, source + done, std::min(kCopyPiece, total - done));
      } else
        for (int row = y0; row < y1; ++row) std::memcpy(to + row * toStride + x0 * 4, source + (row - y0) * stride, bytes);
    }
    cairo_surface_mark_dirty(target);
  }
  cairo_rectangle_list_destroy(clip);
  return whole;
}

void Canvas::drawImage(const Image& image, const Rect& rect, double alpha) {
  if (spent() || image.isNull() || rect.standardized().isEmpty() || alpha <= 0) return;
  const Rect r = rect.standardized();
  cairo_save(cr_);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, r.x(), r.y(), r.width(), r.height());
  // The clip is needed because padding extends the picture without end and paint covers all it
  // may.
  cairo_clip(cr_);
  cairo_translate(cr_, r.x(), r.y());
  // One picture pixel becomes rect's width divided by the picture's pixel width, in points: a
  // 200-pixel picture drawn in 100 points gives 0.5.
  cairo_scale(cr_, r.width() / image.pixelWidth(), r.height() / image.pixelHeight());
  cairo_set_source_surface(cr_, image.surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_GOOD);
  // Padding keeps scaled edges sharp instead of fading them into clear.
  cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
  // An opaque picture replaces what is under it, so it is copied rather
  // than blended in: the same pixels, and no arithmetic a pixel.
  if (alpha >= 1 && image.isOpaque()) {
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr_);
  } else {
    cairo_paint_with_alpha(cr_, std::min(alpha, 1.0));
  }
  cairo_restore(cr_);
}

void Canvas::drawTiledImage(const Image& image, const Rect& tile, const Rect& area) {
  const Rect t = tile.standardized();
  const Rect a = area.standardized();
  if (spent() || image.isNull() || t.isEmpty() || a.isEmpty()) return;
  // A tile smaller on the pixels than its picture is made once at its own
  // size: the fill then copies it, rather than filtering the whole picture
  // down for every pixel it paints.
  cairo_matrix_t device;
  cairo_get_matrix(cr_, &device);
  // The tile's size in device pixels: the length of each matrix column is how far one point
  // reaches. A 32-point tile at scale 2 is 64 pixels, so a 256-pixel picture is shrunk to 64.
  const int width = std::max(1, static_cast<int>(std::ceil(t.width() * std::hypot(device.xx, device.yx))));
  const int height = std::max(1, static_cast<int>(std::ceil(t.height() * std::hypot(device.xy, device.yy))));
  cairo_surface_t* source = image.surface();
  int sourceWidth = image.pixelWidth(), sourceHeight = image.pixelHeight();
  const bool shrunk = width < sourceWidth || height < sourceHeight;
  // The shrunk copy is made only when either side is smaller, and is destroyed at the end because
  // only the pattern uses it.
  if (shrunk) {
    source = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* shrink = cairo_create(source);
    cairo_scale(shrink, double(width) / sourceWidth, double(height) / sourceHeight);
    cairo_set_source_surface(shrink, image.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(shrink), CAIRO_FILTER_GOOD);
    cairo_paint(shrink);
    cairo_destroy(shrink);
    sourceWidth = width;
    sourceHeight = height;
  }
  cairo_save(cr_);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, a.x(), a.y(), a.width(), a.height());
  cairo_clip(cr_);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
  cairo_matrix_t matrix;
  // The translation applies first and then the scale, so tile.x maps to pattern column 0 and
  // tile.x plus the tile's width maps to sourceWidth. Repetition fills the rest of the area from
  // there.
  cairo_matrix_init_scale(&matrix, sourceWidth / t.width(), sourceHeight / t.height());
  cairo_matrix_translate(&matrix, -t.x(), -t.y());
  cairo_pattern_set_matrix(pattern, &matrix);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
  cairo_set_source(cr_, pattern);
  cairo_paint(cr_);
  cairo_pattern_destroy(pattern);
  cairo_restore(cr_);
  if (shrunk) cairo_surface_destroy(source);
}

void Canvas::drawImage(const Image& image, const Rect& bounds, ContentMode mode, bool clip, double alpha) {
  if (spent() || image.isNull()) return;
  // Clipping is optional, since Fill and the unscaled modes can reach past the bounds; restore
  // undoes the clip.
  if (clip) {
    save();
    clipToRect(bounds);
  }
  drawImage(image, contentRect(image.size(), bounds, mode), alpha);
  if (clip) restore();
}

void Canvas::drawText(const AttributedText& text, const Rect& rect, const TextOptions& options) {
  if (spent() || text.text.empty()) return;
  {
    detail::TextLock lock;
    detail::showText(cr_, detail::layoutText(lock.layout(), text, rect.size, options), text, rect.origin);
  }
  // A Cairo context in error ignores every later call, so any error the text left behind is
  // cleared by replacing the context.
  recoverFromError();
}

void Canvas::drawText(std::string_view text, const Font& font, Color color, const Rect& rect,
                      const TextOptions& options) {
  drawText(AttributedText::plain(text, font, color), rect, options);
}

void Canvas::drawText(const CachedTextLayout& text, Point origin) {
  if (spent() || !text.kept_) return;
  {
    detail::TextLock lock;
    detail::showText(cr_, text.kept_->laidOut, text.kept_->text, origin);
  }
  recoverFromError();
}

// Builds a new context on the same surface. It applies the device scale, then one save or group
// for each entry in open_ so later restores and layer ends stay matched, then the matrix read from
// the old context.
void Canvas::recoverFromError() {
  if (cairo_status(cr_) == CAIRO_STATUS_SUCCESS) return;
  cairo_matrix_t matrix;
  cairo_get_matrix(cr_, &matrix);
  cairo_destroy(cr_);
  cr_ = cairo_create(target_.surface());
  cairo_scale(cr_, scale_, scale_);
  for (const bool group : open_) {
    if (group) {
      cairo_push_group(cr_);
    } else {
      cairo_save(cr_);
    }
  }
  cairo_set_matrix(cr_, &matrix);
}

void Canvas::beginTransparencyLayer() {
  if (spent()) return;
  cairo_push_group(cr_);
  open_.push_back(true);
}

void Canvas::endTransparencyLayer(double alpha) {
  if (spent() || open_.empty()) return;
  cairo_pop_group_to_source(cr_);
  cairo_paint_with_alpha(cr_, std::clamp(alpha, 0.0, 1.0));
  open_.pop_back();
}

// Copies the pixels into a new surface so the canvas can go on drawing without changing the
// returned picture.
Image Canvas::image() const {
  if (spent()) return {};
  cairo_surface_t* copy = detail::newSurface(target_.pixelWidth(), target_.pixelHeight());
  if (!copy) return {};
  cairo_t* cr = cairo_create(copy);
  cairo_set_source_surface(cr, target_.surface(), 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  return Image(copy, scale_);
}

// Hands over the surface itself, with no copy. The context is destroyed and the surface flushed
// into memory first; afterwards cr_ is null and target_ is empty, so drawing ends here.
Image Canvas::takeImage() {
  if (spent()) return {};
  cairo_destroy(cr_);
  cr_ = nullptr;
  cairo_surface_flush(target_.surface());
  Image taken = target_;
  target_ = Image();
  return taken;
}

bool Canvas::writePng(const std::string& path) const { return !spent() && target_.writePng(path); }

}  // namespace graphics
