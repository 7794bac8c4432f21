/*
 * Turns font names into Font values and answers ascent, descent and line height by measuring faces
 * with Pango under the text lock. metricsOf looks first in the launch's recorded metrics, then in
 * a process-wide map, and measures only on a miss, recording a finite-size result in both.
 */
#include "platform/graphics/Font.h"

#include <pango/pango.h>

#include <cmath>
#include <map>
#include <tuple>

#include "platform/graphics/FontSet.h"
#include "platform/graphics/LaunchTexts.h"

namespace graphics {
namespace {

using Metrics = detail::FaceMetrics;

Metrics measuredMetrics(const Font& font, const detail::TextLock& text) {
  PangoFontDescription* description = detail::newFontDescription(font);
  // Pango answers in Pango units; dividing by PANGO_SCALE gives points, as the engine is set to 72
  // units per inch.
  PangoFontMetrics* metrics = pango_context_get_metrics(text.context(), description, nullptr);
  const Metrics result{static_cast<double>(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE,
                       static_cast<double>(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE};
  pango_font_metrics_unref(metrics);
  pango_font_description_free(description);
  return result;
}

// Asking Pango for metrics loads and measures the face each time; screens
// ask for the same few fonts on every layout and frame.
Metrics metricsOf(const Font& font) {
  using Key = std::tuple<std::string, double, bool, bool>;
  constexpr std::size_t kMostKept = 512;
  auto& launch = detail::LaunchTexts::shared();
  if (const auto kept = launch.metrics(font)) return *kept;
  // Taken before the static map is touched, so the lock also guards the map's lookups and inserts.
  detail::TextLock text;
  static std::map<Key, Metrics> known;
  // A size that is not a number would not order as a key.
  if (!std::isfinite(font.pointSize())) return measuredMetrics(font, text);
  // A full map is emptied whole rather than losing one entry: the 513th distinct font finds it
  // empty.
  if (known.size() >= kMostKept) known.clear();
  const Key key{font.family(), font.pointSize(), font.isBold(), font.isItalic()};
  const auto found = known.find(key);
  if (found != known.end()) return found->second;
  const Metrics measured = known.emplace(key, measuredMetrics(font, text)).first->second;
  launch.recordMetrics(font, measured);
  return measured;
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

Font Font::systemFont(double pointSize) { return Font("sans-serif", pointSize, false, false); }

Font Font::boldSystemFont(double pointSize) { return Font("sans-serif", pointSize, true, false); }

Font Font::named(std::string_view name, double pointSize) {
  const std::size_t dash = name.find('-');
  std::string_view family = name.substr(0, dash);
  const std::string_view style = dash == std::string_view::npos ? std::string_view{} : name.substr(dash + 1);
  // "ArialMT" has no dash, so the family is the whole name, "Arial" once cut; "Arial-BoldMT" gives
  // "Arial" and bold from "BoldMT". A family of just "MT" is kept as it is.
  if (family.size() > 2 && family.ends_with("MT")) family.remove_suffix(2);
  // A name such as "-Bold" leaves no family and falls back to the regular system font, dropping
  // its style.
  if (family.empty()) return systemFont(pointSize);
  return Font(std::string(family), pointSize, contains(style, "Bold"),
              contains(style, "Italic") || contains(style, "Oblique"));
}

Font Font::withSize(double pointSize) const { return Font(family_, pointSize, bold_, italic_); }

double Font::lineHeight() const {
  const Metrics m = metricsOf(*this);
  return m.ascent + m.descent;
}

double Font::ascender() const { return metricsOf(*this).ascent; }

double Font::descender() const { return metricsOf(*this).descent; }

}  // namespace graphics
