#include "platform/pagewire/KeptWords.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace web {

namespace {

// Never let go: a layout goes through the text engine, which may be gone
// first when the process ends.
std::unordered_map<std::string, graphics::CachedTextLayout>& layouts() {
  static auto* kept = new std::unordered_map<std::string, graphics::CachedTextLayout>;
  return *kept;
}

// The font's face and size, then the word: a family's name holds no
// control characters.
void keyOf(std::string& key, std::string_view word, const graphics::Font& font) {
  key.assign(font.family());
  key += '\x1f';
  char size[32];
  key.append(size, std::to_chars(size, size + sizeof size, font.pointSize()).ptr);
  key += font.isBold() ? 'b' : '-';
  key += font.isItalic() ? 'i' : '-';
  key += '\x1f';
  key.append(word);
}

}  // namespace

// The text engine keeps what it measured for the process.
int wordWidth(std::string_view word, const graphics::Font& font) {
  const graphics::Size size = graphics::measureText(word, font, {graphics::kUnlimited, graphics::kUnlimited}, kWordLine);
  return static_cast<int>(std::lround(size.width));
}

graphics::CachedTextLayout* drawnWord(std::string_view word, const graphics::Font& font, graphics::Color ink,
                                      bool* laidOutAnew) {
  if (word.size() > kLongestDrawnWord) return nullptr;
  thread_local std::string key;
  keyOf(key, word, font);
  auto found = layouts().find(key);
  if (laidOutAnew) *laidOutAnew = found == layouts().end();
  if (found == layouts().end()) {
    if (layouts().size() >= kMostDrawnWords) layouts().clear();
    found = layouts().try_emplace(key).first;
  }
  // Another ink only changes the ink of what is kept.
  found->second.layout(graphics::AttributedText::plain(word, font, ink), {graphics::kUnlimited, graphics::kUnlimited},
                       kWordLine);
  return &found->second;
}

std::size_t newGlyphs(std::string_view text, const graphics::Font& font, double pixelScale) {
  // The text engine keeps some 16,000 glyphs it rasterised; as many are
  // known here before the knowing starts again.
  constexpr std::size_t kMostKnownGlyphs = 16384;
  static auto* known = new std::unordered_set<std::uint64_t>;
  const std::uint64_t face = std::hash<std::string>{}(font.family()) ^
                             std::hash<double>{}(font.pointSize() * pixelScale) * 31 ^
                             (font.isBold() ? 1u : 0u) ^ (font.isItalic() ? 2u : 0u);
  std::size_t fresh = 0;
  for (std::size_t at = 0; at < text.size();) {
    // A character's bytes, as one number.
    std::uint64_t character = static_cast<unsigned char>(text[at++]);
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
      character = character << 8 | static_cast<unsigned char>(text[at++]);
    if (known->size() >= kMostKnownGlyphs) known->clear();
    fresh += known->insert(face ^ character * 0x9E3779B97F4A7C15ULL).second ? 1 : 0;
  }
  return fresh;
}

std::size_t keptDrawnWords() { return layouts().size(); }

}  // namespace web
