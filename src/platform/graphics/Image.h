#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace graphics {

// The pixels a picture is drawn into, and how it meets them: fitted inside
// (aspect fit) or covering them (aspect fill, stretched). A box of no size
// asks for every pixel of the picture.
struct DrawnSize {
  int width = 0;
  int height = 0;
  bool cover = false;

  bool isEmpty() const { return width <= 0 || height <= 0; }
};

// An immutable picture: a shared ARGB32 premultiplied pixel buffer and a
// scale (pixels per point). Copies share the pixels. A default-made Image
// is "no image"; every operation on it is harmless.
class Image {
 public:
  Image() = default;

  // PNG, JPEG or GIF (its first frame), told apart by their first bytes.
  // Anything else, broken or oversized data gives no image.
  static Image decode(std::string_view bytes, double scale = 1);
  // Decoded with no more pixels than drawing it in the box needs (JPEG
  // through the decoder's own scaling, the others shrunk as they are read
  // or once after), yet the same size in points as the whole picture: a
  // camera photo for a thumbnail costs a thumbnail's memory, and whoever
  // lays it out by its size sees the photo's. A header promising more
  // pixels than the cap is refused before anything is decoded.
  static Image decode(std::string_view bytes, double scale, const DrawnSize& drawn);
  // Every frame of a GIF, each drawn over the ones before as the GIF says;
  // one frame for PNG or JPEG; none for data that does not decode, nor for
  // an animation whose frames together are more pixels than the cap.
  static std::vector<Image> decodeFrames(std::string_view bytes, double scale = 1, const DrawnSize& drawn = {});
  // Scale 0 takes it from the file name: "name@2x.png" is 2, "@3x" 3, else 1.
  static Image fromFile(const std::string& path, double scale = 0);
  // A picture the app ships (resources/images/<name>@2x.png, else
  // <name>.png), loaded once and kept; no image when there is none.
  static Image named(const std::string& name);
  // Starts decoding such a picture on a worker of the dispatch pool, for a
  // named() of it that would otherwise decode it on the spot; that call
  // waits for the decode if it is not done yet. Any thread.
  static void prepareNamed(const std::string& name);
  // From beginLaunch() to endLaunch() large pictures and frames (a launch's
  // splash picture and first frame) take their pixels in huge pages, a
  // few faults for a full screen where small pages take a thousand; other
  // times small pages, which a virtual machine lends again faster once let
  // go. Any thread.
  static void beginLaunch();
  static void endLaunch();
  // A picture of one colour.
  static Image filled(Color color, Size points, double scale = 1);
  // A copy of rows of native-endian 32-bit premultiplied ARGB (a decoded
  // video frame); no image for a size memory cannot take.
  static Image fromPixels(int width, int height, const unsigned char* pixels, int bytesPerRow,
                          double scale = 1);

  bool isNull() const { return !surface_; }
  explicit operator bool() const { return !isNull(); }

  Size size() const;  // in points
  double scale() const { return scale_; }
  // The resource name of a picture made by named(), else empty; it lets
  // tests and tree dumps tell which picture a view shows.
  const std::string& name() const { return name_; }
  int pixelWidth() const;
  int pixelHeight() const;
  // Known to be opaque in every pixel: decoded from a file without
  // transparency and read whole. False when not known.
  bool isOpaque() const;
  // Not premultiplied; clear outside the picture.
  Color pixelAt(int x, int y) const;
  // The raw pixels for handing to a display: rows of native-endian 32-bit
  // premultiplied ARGB, bytesPerRow apart. Null when there is no image.
  const unsigned char* pixelData() const;
  int bytesPerRow() const;

  // Holds enough pixels to be drawn into the box as sharp as it can be:
  // whole, or decoded for a box at least as large.
  bool covers(const DrawnSize& drawn) const;

  // The same picture with another number of pixels per point.
  Image withScale(double scale) const;
  // Resampled to the size in points, at this image's scale.
  Image scaledTo(Size points) const;
  // Turned and mirrored upright as an EXIF orientation (1 to 8) says: 6 is
  // stored a quarter turn anticlockwise and shown turned clockwise, 3 upside
  // down, 8 a quarter turn the other way; 2, 4, 5 and 7 are mirrored too.
  // Any other value leaves the picture as it is.
  Image oriented(int exifOrientation) const;

  // Whether the two are the one picture, not copies of it.
  bool sharesPixelsWith(const Image& other) const { return surface_ == other.surface_; }

  // Empty when there is no image.
  std::string pngData() const;
  // Quality 0…1; alpha is dropped (transparent pixels become black).
  std::string jpegData(double quality) const;
  bool writePng(const std::string& path) const;

 private:
  friend class Canvas;
  // Takes over one reference to an ARGB32 image surface.
  Image(cairo_surface_t* surface, double scale);
  static Image reduced(cairo_surface_t* surface, int wholeWidth, int wholeHeight, double scale);
  static Image loadNamed(const std::string& name);
  cairo_surface_t* surface() const { return surface_.get(); }

  std::shared_ptr<cairo_surface_t> surface_;
  double scale_ = 1;
  std::string name_;
  // The pixels of the whole picture, where it was decoded with fewer.
  int wholeWidth_ = 0;
  int wholeHeight_ = 0;
};

}  // namespace graphics
