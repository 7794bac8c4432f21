/*
 * Encodes bytes as Base64 with "=" fill and as lower-case hex, and decodes Base64. Decoding looks
 * each character up in a 256-entry table that is built at compile time from the same alphabet the
 * encoder uses, so the two directions share one mapping.
 */
#include "platform/foundation/Base64.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace foundation {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> decodeTable() {
  std::array<int, 256> table{};
  // Every byte outside the alphabet, "=" included, maps to -1, and the decoder refuses the whole
  // text when it reads one.
  table.fill(-1);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
  }
  return table;
}

constexpr std::array<int, 256> kDecode = decodeTable();

std::string_view trimWhitespace(std::string_view s) {
  constexpr std::string_view ws = " \t\r\n\f\v";
  std::size_t first = s.find_first_not_of(ws);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(ws) - first + 1);
}

}  // namespace

std::string base64Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // n is how many real bytes this group holds. It is 3 for every group but the last, which holds
    // 1 or 2 when the length is not a multiple of 3.
    std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      v <<= 8;
      if (k < n) v |= static_cast<unsigned char>(bytes[i + k]);
    }
    // Output place k is a real character when k <= n. For example, one byte gives two characters
    // and "==", and two bytes give three characters and "=".
    for (std::size_t k = 0; k < 4; ++k) {
      out += k <= n ? kAlphabet[(v >> (18 - 6 * k)) & 0x3F] : '=';
    }
  }
  return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
  text = trimWhitespace(text);
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    std::size_t fill = 0;
    // Only the last quad may end in fill. An "=" anywhere else, including a third-place "=" with
    // no fourth, is decoded through the table, hits -1 and fails.
    if (last) fill = text[i + 3] == '=' ? (text[i + 2] == '=' ? 2 : 1) : 0;
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      // Fill places count as zero bits, so v still gets 24 bits and the byte shifts below stay the
      // same.
      int d = k < 4 - fill ? kDecode[static_cast<unsigned char>(text[i + k])] : 0;
      if (d < 0) return std::nullopt;
      v = (v << 6) | static_cast<std::uint32_t>(d);
    }
    for (std::size_t k = 0; k < 3 - fill; ++k) {
      out += static_cast<char>((v >> (16 - 8 * k)) & 0xFF);
    }
  }
  return out;
}

std::string hexEncode(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (unsigned char byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xf];
  }
  return text;
}

}  // namespace foundation
