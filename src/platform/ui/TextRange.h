#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace ui {

// A stretch of text in UTF-16 units, as the delegates of text inputs are
// told of an edit.
struct TextRange {
  std::size_t location = 0;
  std::size_t length = 0;

  friend bool operator==(const TextRange&, const TextRange&) = default;
};

// The text with the range replaced; a range past the end is cut to it.
std::string replaceTextInRange(std::string_view text, TextRange range, std::string_view replacement);
// The last character of the text (a surrogate pair is one), empty when the
// text is; what a backspace takes away.
TextRange lastCharacterRange(std::string_view text);

}  // namespace ui
