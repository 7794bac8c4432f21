/*
 * Keeps, for the whole process, the one-line width of each short word in each font, so that a word
 * laid out again costs a lookup in place of a measurement. The key joins the font's family, point
 * size, bold and italic flags and the word, and one mutex guards the shared map. Words longer than
 * kLongestKeptWord are measured every time. A full map is emptied and then filled again.
 */
#include "platform/web/WordWidths.h"

#include <charconv>
#include <cmath>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/graphics/Text.h"

namespace web {

namespace {

std::mutex& widthsMutex() {
  static std::mutex mutex;
  return mutex;
}

std::unordered_map<std::string, int>& widths() {
  static std::unordered_map<std::string, int> kept;
  return kept;
}

// The font's face and size, then the word: a family's name holds no
// control characters.
void keyOf(std::string& key, std::string_view word, const graphics::Font& font) {
  key.assign(font.family());
  key += '\x1f';
  char size[32];
  // to_chars writes the size without a locale and returns the end of what it wrote, so only those
  // characters are appended.
  key.append(size, std::to_chars(size, size + sizeof size, font.pointSize()).ptr);
  key += font.isBold() ? 'b' : '-';
  key += font.isItalic() ? 'i' : '-';
  key += '\x1f';
  key.append(word);
}

int measured(std::string_view word, const graphics::Font& font) {
  const graphics::TextOptions oneLine{graphics::TextAlignment::Left, graphics::LineBreakMode::Clip, 1};
  const graphics::Size size =
      graphics::measureText(word, font, {graphics::kUnlimited, graphics::kUnlimited}, oneLine);
  // Half pixels round away from zero, so 12.5 becomes 13.
  return static_cast<int>(std::lround(size.width));
}

}  // namespace

int wordWidth(std::string_view word, const graphics::Font& font) {
  if (word.size() > kLongestKeptWord) return measured(word, font);
  // Reused across calls on the same thread, so its buffer is kept between calls and no lock is
  // needed for it.
  thread_local std::string key;
  keyOf(key, word, font);
  {
    const std::lock_guard lock(widthsMutex());
    if (const auto found = widths().find(key); found != widths().end()) return found->second;
  }
  // Measured outside the lock so other threads can look words up meanwhile. If two threads measure
  // the same word, emplace keeps the first width, and both widths are equal.
  const int width = measured(word, font);
  const std::lock_guard lock(widthsMutex());
  // At 16384 kept widths the map is emptied before the next one goes in, so its size never passes
  // that.
  if (widths().size() >= kMostWordWidths) widths().clear();
  widths().emplace(key, width);
  return width;
}

std::size_t keptWordWidths() {
  const std::lock_guard lock(widthsMutex());
  return widths().size();
}

}  // namespace web
