/*
 * Caches text sizes for this process in one map behind one mutex, keyed by a byte string built
 * from everything that sets a text's size. measuredSize and keepMeasuredSize each build the key in
 * a per-thread buffer before taking the lock. keepMeasuredSize empties the whole map once it
 * reaches its entry or byte cap, rather than evicting single entries.
 */
#include "platform/graphics/MeasuredTexts.h"

#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace graphics::detail {

namespace {

struct Kept {
  std::mutex mutex;
  std::unordered_map<std::string, Size> sizes;
  std::size_t bytes = 0;
};

Kept& kept() {
  static Kept kept;
  return kept;
}

template <class T>
void appendBytes(std::string& key, const T& value) {
  // Copies the value's raw bytes, so numbers compare by representation: 0.0 and -0.0 give
  // different keys.
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  key.append(bytes, sizeof(T));
}

void appendFont(std::string& key, const Font& font) {
  appendBytes(key, font.family().size());
  key += font.family();
  appendBytes(key, font.pointSize());
  key += font.isBold() ? 'b' : '-';
  key += font.isItalic() ? 'i' : '-';
}

// All that gives the text its size, each part with its length, so no two
// measures share a key.
void keyOf(std::string& key, const AttributedText& text, Size constraint, const TextOptions& options) {
  const std::string_view shaped = shapeablePart(text.text);
  key.clear();
  // Length prefixes keep the parts' boundaries apart, so text "ab" with family "c" and text "a"
  // with family "bc" give different keys. A run's colour is not in the key, so runs that differ
  // only in colour share a size.
  appendBytes(key, shaped.size());
  key += shaped;
  appendFont(key, text.font);
  appendBytes(key, text.lineSpacing);
  appendBytes(key, text.runs.size());
  for (const TextRun& run : text.runs) {
    appendBytes(key, run.location);
    appendBytes(key, run.length);
    key += run.font ? 'f' : '-';
    if (run.font) appendFont(key, *run.font);
  }
  appendBytes(key, constraint.width);
  appendBytes(key, constraint.height);
  appendBytes(key, options.alignment);
  appendBytes(key, options.lineBreak);
  appendBytes(key, options.numberOfLines);
}

}  // namespace

std::optional<Size> measuredSize(const AttributedText& text, Size constraint, const TextOptions& options) {
  thread_local std::string key;
  keyOf(key, text, constraint, options);
  const std::lock_guard lock(kept().mutex);
  const auto found = kept().sizes.find(key);
  if (found == kept().sizes.end()) return std::nullopt;
  return found->second;
}

void keepMeasuredSize(const AttributedText& text, Size constraint, const TextOptions& options, Size size) {
  thread_local std::string key;
  keyOf(key, text, constraint, options);
  const std::lock_guard lock(kept().mutex);
  Kept& all = kept();
  // When the count or byte cap would be passed, everything is dropped at once. bytes counts only
  // keys, and only on a new insert, since replacing a size keeps the key's length.
  if (all.sizes.size() >= kMostMeasuredTexts || all.bytes + key.size() > kMostMeasuredBytes) {
    all.sizes.clear();
    all.bytes = 0;
  }
  if (all.sizes.insert_or_assign(key, size).second) all.bytes += key.size();
}

std::size_t keptMeasuredSizes() {
  const std::lock_guard lock(kept().mutex);
  return kept().sizes.size();
}

}  // namespace graphics::detail
