/*
 * Walks UTF-8 text one sequence at a time through stepAt, which gives each sequence's byte length,
 * its UTF-16 unit count and whether it is well formed. The length, prefix and substring functions
 * add up those units, and the validity check stops at the first bad step. A byte that starts no
 * well-formed sequence is stepped over alone as one unit, so every walk moves forward and ends.
 */
#include "platform/foundation/Text.h"

namespace foundation {
namespace {

// One step of a walk: the bytes it consumes, the UTF-16 units they count for (2 only for a scalar
// at or above 0x10000), and whether they are well formed.
struct Step {
  std::size_t bytes;
  std::size_t units;
  bool valid;
};

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The UTF-8 sequence at pos: its length, its UTF-16 units, and whether it is
// a well-formed, shortest encoding of a scalar value.
Step stepAt(std::string_view s, std::size_t pos) {
  const auto c = static_cast<unsigned char>(s[pos]);
  std::size_t len;
  char32_t min;
  char32_t cp;
  if (c < 0x80) return {1, 1, true};
  // The lead byte gives the length, the smallest scalar that length may hold, and its payload
  // bits. For E2 82 AC: len 3 and cp 0x2, then 0x82 and 0x20AC after the two continuation bytes,
  // so one unit.
  if ((c & 0xE0) == 0xC0) {
    len = 2, min = 0x80, cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3, min = 0x800, cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4, min = 0x10000, cp = c & 0x07;
  } else {
    // A stray continuation byte (80 to BF) or a byte from F8 to FF.
    return {1, 1, false};
  }
  // A sequence cut short by the end of the text counts as one bad byte; its remaining bytes are
  // then stepped over one by one.
  if (pos + len > s.size()) return {1, 1, false};
  for (std::size_t i = 1; i < len; ++i) {
    const auto cc = static_cast<unsigned char>(s[pos + i]);
    if (!isContinuation(cc)) return {1, 1, false};
    cp = (cp << 6) | (cc & 0x3F);
  }
  // Rejects overlong forms (C0 80 gives cp 0, under min 0x80), values past 0x10FFFF, and
  // surrogates encoded on their own.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {1, 1, false};
  return {len, cp >= 0x10000 ? 2u : 1u, true};
}

}  // namespace

std::size_t utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    Step st = stepAt(text, pos);
    units += st.units;
    pos += st.bytes;
  }
  return units;
}

std::string utf16Prefix(std::string_view text, std::size_t units) {
  std::size_t used = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    Step st = stepAt(text, pos);
    // A scalar needing two units where only one is left is dropped, so asking for 1 unit of text
    // that starts with a pair gives an empty string.
    if (used + st.units > units) break;
    used += st.units;
    pos += st.bytes;
  }
  return std::string(text.substr(0, pos));
}

std::string utf16Substring(std::string_view text, std::size_t from, std::size_t units) {
  std::size_t at = 0;  // units before pos
  std::size_t pos = 0;
  // A pair that straddles `from` is skipped along with what comes before.
  while (pos < text.size() && at < from) {
    Step st = stepAt(text, pos);
    at += st.units;
    pos += st.bytes;
  }
  // at can pass from by one when a pair straddles it, and counting from at keeps the end where
  // from + units puts it. For a pair followed by "a", with from 1 and units 2: the pair is
  // skipped, at is 2, end is 3, and the one unit "a" is kept.
  std::size_t end = from + units;
  return utf16Prefix(text.substr(pos), end > at ? end - at : 0);
}

bool isValidUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    Step st = stepAt(text, pos);
    if (!st.valid) return false;
    pos += st.bytes;
  }
  return true;
}

std::string trimBlanksAndTabs(std::string_view text) {
  constexpr std::string_view blanks = " \t";
  std::size_t first = text.find_first_not_of(blanks);
  // Text made only of blanks and tabs, or empty text, leaves nothing.
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(blanks);
  return std::string(text.substr(first, last - first + 1));
}

std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
  // An empty pattern would match at every position without end.
  if (from.empty()) return s;
  // Each search starts after the inserted text, so a replacement that contains the pattern is not
  // replaced again: "aa" with "a" replaced by "aa" gives "aaaa".
  for (std::size_t pos = s.find(from); pos != std::string::npos;
       pos = s.find(from, pos + to.size())) {
    s.replace(pos, from.size(), to);
  }
  return s;
}

// The branch follows the scalar's size: 0x20AC lies between 0x800 and 0x10000 and takes three
// bytes, E2 82 AC.
void appendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace foundation
