#include "platform/graphics/FontSet.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

namespace graphics::detail {
namespace {

FcConfig* loadAppFontConfig() {
  const std::string path = foundation::resourcePath("fonts/fonts.conf");
  if (path.empty()) {
    foundation::log("fonts: the app's fonts.conf was not found; using the system's fonts");
    return nullptr;
  }
  FcConfig* config = FcConfigCreate();
  if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(path.c_str()), FcTrue) ||
      !FcConfigBuildFonts(config)) {
    foundation::log("fonts: " + path + " could not be loaded; using the system's fonts");
    FcConfigDestroy(config);
    return nullptr;
  }
  return config;
}

// Made fontconfig's current configuration before Pango starts, so that
// Pango's own start-up loads no other. The font map takes a reference of
// its own; ours is given back at exit.
struct AppFontConfig {
  FcConfig* config = loadAppFontConfig();
  AppFontConfig() {
    if (config) FcConfigSetCurrent(config);
  }
  ~AppFontConfig() {
    if (!config) return;
    FcConfigDestroy(config);
  }
};

FcConfig* appFontConfig() {
  static AppFontConfig shared;
  return shared.config;
}

struct TextEngine {
  PangoFontMap* fontMap = nullptr;
  PangoContext* context = nullptr;
  PangoLayout* layout = nullptr;

  TextEngine() {
    // Ours is made current first: the first font map starts fontconfig on a
    // thread of Pango's, which would otherwise load the system's whole
    // configuration and font caches, only for them to be replaced.
    FcConfig* config = appFontConfig();
    fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (!fontMap) fontMap = pango_cairo_font_map_new();
    if (config && PANGO_IS_FC_FONT_MAP(fontMap)) {
      pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), config);
    }
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap), 72);
    context = pango_font_map_create_context(fontMap);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(context, 72);
    pango_context_set_round_glyph_positions(context, FALSE);
    pango_context_set_language(context, pango_language_from_string("zh-cn"));
    pango_context_set_base_dir(context, PANGO_DIRECTION_LTR);
    layout = pango_layout_new(context);
  }
};

std::mutex& engineLock() {
  static std::mutex lock;
  return lock;
}

// Made under the lock, by the first thread to take it. Never destroyed: a
// worker may still be measuring while the process exits, and layouts kept
// by views outlive any order of static destruction.
TextEngine& engine() {
  static TextEngine* shared = new TextEngine;
  return *shared;
}

}  // namespace

TextLock::TextLock() : held_(engineLock()) {}

PangoContext* TextLock::context() const { return engine().context; }

PangoLayout* TextLock::layout() const { return engine().layout; }

double builtFontSize(double pointSize) {
  if (!std::isfinite(pointSize)) return Font::kDefaultSize;
  return std::clamp(pointSize, 0.0, kLargestFontSize);
}

PangoFontDescription* newFontDescription(const Font& font) {
  PangoFontDescription* description = pango_font_description_new();
  pango_font_description_set_family(description, font.family().c_str());
  pango_font_description_set_absolute_size(description, builtFontSize(font.pointSize()) * PANGO_SCALE);
  pango_font_description_set_weight(description, font.isBold() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(description, font.isItalic() ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return description;
}

}  // namespace graphics::detail
