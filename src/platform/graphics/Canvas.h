#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/CachedTextLayout.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Text.h"

typedef struct _cairo cairo_t;

namespace graphics {

// How a picture is placed in a rect, as the phone's image views do.
enum class ContentMode {
  ScaleToFill,
  ScaleAspectFit,
  ScaleAspectFill,
  Center,
  Top,
  Bottom,
  Left,
  Right,
  TopLeft,
  TopRight,
  BottomLeft,
  BottomRight,
};

// Where a picture of that size lands in bounds; it may stick out (aspect
// fill, or a picture larger than the bounds in the fixed modes).
Rect contentRect(Size content, const Rect& bounds, ContentMode mode);

// How drawn pixels meet those already there: replacing them, or blended
// over them as a see-through picture is.
enum class PixelBlend { Replace, Over };

// A transparent picture being drawn, addressed in points and backed by
// pixels at the scale. Drawing is Cairo with antialiasing; text goes through
// the same layout as measureText. Not thread-safe; one canvas per thread.
class Canvas {
 public:
  Canvas(Size points, double scale = 1);
  // On the pixels of an earlier picture when nothing else holds them and
  // they are the size (a frame drawn over the last one), else on new clear
  // ones. Recycled pixels keep what they showed until drawn over.
  Canvas(Size points, double scale, Image recycled);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  Size size() const { return size_; }
  double scale() const { return scale_; }
  bool isRecycled() const { return recycled_; }

  // Transform, clip and group state.
  void save();
  void restore();
  void translate(double dx, double dy);
  void scaleBy(double sx, double sy);
  void rotate(double angle);  // radians, clockwise on screen
  void concat(const AffineTransform& transform);
  AffineTransform transform() const;  // points of the current space to canvas points

  void clipToRect(const Rect& rect);
  // A radius above half the shorter side is cut to it (a pill or circle).
  void clipToRoundedRect(const Rect& rect, double radius);

  void fillRect(const Rect& rect, Color color);
  // Every pixel clear, whatever the clip and transform.
  void clear();
  // The rect clear, through the clip.
  void clearRect(const Rect& rect);
  void fillRoundedRect(const Rect& rect, double radius, Color color);
  // A border inside the rect, its outer edge following the corner radius,
  // as a layer's border is drawn.
  void strokeBorder(const Rect& rect, double width, double radius, Color color);
  // An arc around the centre from one angle to the other (radians, growing
  // clockwise on screen), stroked with round ends.
  void strokeArc(Point center, double radius, double startAngle, double endAngle, double width, Color color);

  // The picture's pixels one for one with their top-left at that pixel of
  // the canvas, whatever the transform, through the clip; they replace what
  // was there, as drawing an opaque picture does, or are blended over it.
  // From a first column and row the picture is taken as a ring: it shows
  // from that pixel on and wraps round at its right and bottom edges.
  void drawPixels(const Image& image, int x, int y, int firstColumn = 0, int firstRow = 0,
                  PixelBlend blend = PixelBlend::Replace);

  // The picture scaled into the rect.
  void drawImage(const Image& image, const Rect& rect, double alpha = 1);
  // The picture scaled into tile and repeated from there across the area,
  // in one fill however many tiles it takes.
  void drawTiledImage(const Image& image, const Rect& tile, const Rect& area);
  // The picture placed in bounds by the mode, cut at the bounds when clip.
  void drawImage(const Image& image, const Rect& bounds, ContentMode mode, bool clip, double alpha = 1);

  // Lines from the rect's top, aligned within its width; as many as the
  // rect's height and the number of lines allow (see measureText).
  void drawText(const AttributedText& text, const Rect& rect, const TextOptions& options = {});
  void drawText(std::string_view text, const Font& font, Color color, const Rect& rect,
                const TextOptions& options = {});
  // What the cache laid out last, its top-left at origin; nothing when it
  // has laid out nothing.
  void drawText(const CachedTextLayout& text, Point origin);

  // Everything drawn between the two is composited at once with the alpha,
  // so overlapping parts do not show through each other. Pairs nest, and
  // hold save/restore state like save/restore.
  void beginTransparencyLayer();
  void endTransparencyLayer(double alpha);

  // A copy of the pixels so far; the canvas can go on drawing.
  Image image() const;
  // The pixels themselves without a copy; the canvas is spent after it and
  // ignores further drawing.
  Image takeImage();
  bool writePng(const std::string& path) const;

 private:
  void roundedRectPath(const Rect& rect, double radius);
  struct PixelRect {
    int x, y, width, height;
  };
  // A block of the picture's pixels with its top-left at that pixel.
  void drawPixelBlock(const Image& image, const PixelRect& from, int x, int y, PixelBlend blend);
  // drawPixelBlock as plain copies of rows, where the clip is whole pixels.
  bool copyPixels(const Image& image, const PixelRect& from, int x, int y);
  bool spent() const { return cr_ == nullptr; }
  // A context in error draws nothing more, ever: after text (whose fonts
  // may fail to build), one in error is replaced by a fresh one on the same
  // pixels, with the transform and as many saves and groups open, so the
  // next drawing shows.
  void recoverFromError();

  Size size_;
  double scale_;
  Image target_;
  cairo_t* cr_ = nullptr;
  bool recycled_ = false;
  // The saves (false) and transparency layers (true) open, outermost first.
  std::vector<bool> open_;
};

}  // namespace graphics
