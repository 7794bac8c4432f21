#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/Paths.h"
#include "portal-sim/PortalSim.h"

namespace {

// Every character a JSON file's keys and texts hold, as UTF-8 pieces.
void collectCharacters(const nlohmann::json& value, std::set<std::string>& into) {
  const auto addText = [&](const std::string& text) {
    for (const char* at = text.c_str(); *at; at = g_utf8_next_char(at))
      into.insert(std::string(at, static_cast<const char*>(g_utf8_next_char(at))));
  };
  if (value.is_string()) addText(value.get<std::string>());
  if (value.is_object())
    for (const auto& [key, item] : value.items()) addText(key), collectCharacters(item, into);
  if (value.is_array())
    for (const auto& item : value) collectCharacters(item, into);
}

void collectFile(const std::string& path, std::set<std::string>& into) {
  std::ifstream file(path);
  ASSERT_TRUE(file) << path;
  collectCharacters(nlohmann::json::parse(file), into);
}

// Spaces, joiners and selectors are meant to leave no ink.
bool drawsInk(const std::string& character) {
  const gunichar c = g_utf8_get_char(character.c_str());
  return !g_unichar_isspace(c) && !g_unichar_iszerowidth(c) && g_unichar_isgraph(c);
}

// The app's font set, read from its own file the way the app reads it, and
// a layout in each face the screens ask for.
struct FontSet {
  FcConfig* config = FcConfigCreate();
  PangoFontMap* fontMap = nullptr;
  PangoContext* context = nullptr;

  FontSet() {
    const std::string path = foundation::resourcePath("fonts/fonts.conf");
    EXPECT_TRUE(FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(path.c_str()), FcTrue)) << path;
    FcConfigBuildFonts(config);
    fontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap), config);
    context = pango_font_map_create_context(fontMap);
    pango_context_set_language(context, pango_language_from_string("zh-cn"));
  }
  ~FontSet() {
    g_object_unref(context);
    g_object_unref(fontMap);
    FcConfigDestroy(config);
  }

  // Whether the character is drawn by a glyph with ink, not left blank by a
  // face that claims it nor drawn as the box of a missing glyph.
  bool draws(const std::string& character, const char* face) const {
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* description = pango_font_description_from_string(face);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_text(layout, character.data(), static_cast<int>(character.size()));
    PangoRectangle ink;
    pango_layout_get_pixel_extents(layout, &ink, nullptr);
    const bool drawn = ink.width > 0 && ink.height > 0 && pango_layout_get_unknown_glyphs_count(layout) == 0;
    g_object_unref(layout);
    return drawn;
  }
};

}  // namespace

// A face that claims a character but has an empty outline for it leaves a
// gap in the text ("37℃" read "37"): every character the portal's sample
// data and the app's strings use draws, in each face the screens ask for.
TEST(FontCoverage, EveryCharacterOfTheSampleDataAndStringsDrawsInk) {
  std::set<std::string> characters = {"℃", "℉"};
  for (const auto& entry : std::filesystem::directory_iterator(portalsim::PortalSim::sampleDataDir()))
    if (entry.path().extension() == ".json") collectFile(entry.path().string(), characters);
  collectFile(foundation::resourcePath("strings/Localizable.json"), characters);

  const FontSet fonts;
  std::vector<std::string> blank;
  for (const std::string& character : characters) {
    if (!drawsInk(character)) continue;
    for (const char* face : {"sans-serif 16", "sans-serif Bold 16", "Arial 16", "Arial Bold 16"})
      if (!fonts.draws(character, face)) blank.push_back(character + " in " + face);
  }
  EXPECT_TRUE(blank.empty()) << ::testing::PrintToString(blank);
}
