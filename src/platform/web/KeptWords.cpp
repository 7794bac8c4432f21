#include "platform/web/KeptWords.h"

#include <charconv>
#include <cmath>
#include <string>
#include <unordered_map>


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

std::size_t keptDrawnWords() { return layouts().size(); }

}  // namespace web
