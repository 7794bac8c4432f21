/*
 * Converts edits and measures of UTF-8 text into the UTF-16 unit counts that delegates are given,
 * turning unit counts into byte offsets through the foundation helpers.
 */
#include "platform/ui/TextRange.h"

#include "platform/foundation/Text.h"

namespace ui {

std::string replaceTextInRange(std::string_view text, TextRange range, std::string_view replacement) {
  const std::size_t head = foundation::utf16Prefix(text, range.location).size();
  const std::string_view rest = text.substr(head);
  // The length is measured from the start byte onwards, so it counts units after the range's start
  // and not from the beginning of the text.
  const std::size_t cut = foundation::utf16Prefix(rest, range.length).size();
  std::string out(text.substr(0, head));
  out += replacement;
  out += rest.substr(cut);
  return out;
}

TextRange lastCharacterRange(std::string_view text) {
  if (text.empty()) return {};
  // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte. For "aé" (61 C3 A9),
  // start moves from 2 to 1, so the result is {1, 1}. A four-byte character yields two units.
  std::size_t start = text.size() - 1;
  while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  const std::size_t units = foundation::utf16Length(text.substr(start));
  return {foundation::utf16Length(text) - units, units};
}

}  // namespace ui
