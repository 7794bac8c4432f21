#pragma once
#include <pango/pango.h>

#include <mutex>

#include "platform/graphics/Font.h"

// Internal to graphics: the process's Pango context on the app's pinned
// font set. Not for use outside this folder.
namespace graphics::detail {

// Holds the process's one text engine: a font map, a context on it
// (unhinted, 1 unit = 1 point, glyph positions not rounded, so layouts do
// not depend on the scale they are drawn at) and a reusable layout. One map
// for the process loads and measures each face once, whichever thread asks
// first (a worker warms it once a launch's first frame is drawn). Pango is
// not thread-safe: laying out, measuring, drawing or dropping a layout all
// happen while a TextLock is held, and locks do not nest.
class TextLock {
 public:
  TextLock();
  TextLock(const TextLock&) = delete;
  TextLock& operator=(const TextLock&) = delete;

  PangoContext* context() const;
  // Valid until the next use of it, under this lock or another.
  PangoLayout* layout() const;

 private:
  std::unique_lock<std::mutex> held_;
};

// The largest size a font is built at. A face asked for at some hundred
// thousand pixels fails to build, and stays failed for the process: every
// text after it, on every screen, would draw nothing.
inline constexpr double kLargestFontSize = 1000;
// The size a font is built at: within 0 and the largest, the default for
// what is no number.
double builtFontSize(double pointSize);

// Free with pango_font_description_free; its size is the built one.
PangoFontDescription* newFontDescription(const Font& font);

}  // namespace graphics::detail
