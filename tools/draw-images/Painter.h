#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Text.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

// A glyph draws itself in the unit square with the source colour already
// set; solid asks for the filled form of the glyphs that have an outline one.
using Glyph = void (*)(cairo_t* cr, bool solid);

// One picture being drawn, addressed in points on a transparent surface of
// pixels at the scale. Shapes go straight to Cairo; text goes through the
// app's own text layout so the pictures use the fonts the app ships.
class Painter {
 public:
  Painter(graphics::Size points, double scale);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  graphics::Rect bounds() const { return {0, 0, size_.width, size_.height}; }

  void fillRect(const graphics::Rect& rect, graphics::Color color);
  void fillRoundedRect(const graphics::Rect& rect, double radius, graphics::Color color);
  void strokeRoundedRect(const graphics::Rect& rect, double radius, double width, graphics::Color color,
                         double dash = 0);
  void fillDisc(const graphics::Rect& rect, graphics::Color color);
  void strokeDisc(const graphics::Rect& rect, double width, graphics::Color color);
  void verticalGradient(const graphics::Rect& rect, graphics::Color top, graphics::Color bottom);
  void polyline(const std::vector<graphics::Point>& points, double width, graphics::Color color);
  // The glyph scaled into the largest square centred in the rect.
  void glyph(Glyph glyph, const graphics::Rect& rect, graphics::Color color, bool solid = true);
  // One or more lines centred vertically in the rect.
  void text(std::string_view text, const graphics::Rect& rect, const graphics::Font& font, graphics::Color color,
            graphics::TextAlignment alignment = graphics::TextAlignment::Center);

  bool writePng(const std::string& path) const;

 private:
  void roundedRectPath(const graphics::Rect& rect, double radius);
  void setColor(graphics::Color color);

  graphics::Size size_;
  double scale_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};
