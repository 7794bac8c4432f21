/*
 * Percent-escapes and unescapes URL text one byte at a time. escapeUrl keeps URL syntax and
 * existing escapes, escapeUrlComponent keeps only unreserved characters, and unescapeUrl turns
 * each complete %XX back into its byte. The character tests and hex helpers below are shared by
 * all three.
 */
#include "platform/foundation/UrlEscape.h"

namespace foundation {
namespace {

// Escapes are written with upper-case hex digits.
constexpr char kHex[] = "0123456789ABCDEF";

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         c == '-' || c == '.' || c == '_' || c == '~';
}

bool isReserved(unsigned char c) {
  constexpr std::string_view reserved = ":/?#[]@!$&'()*+,;=";
  return reserved.find(static_cast<char>(c)) != std::string_view::npos;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A '%' counts as an escape only when two hex digits follow it inside the text. A trailing "%4"
// does not count, so escapeUrl writes its '%' as %25.
bool startsEscape(std::string_view s, std::size_t i) {
  return s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 && hexValue(s[i + 2]) >= 0;
}

void appendEscape(std::string& out, unsigned char c) {
  out += '%';
  out += kHex[c >> 4];
  out += kHex[c & 0x0F];
}

}  // namespace

std::string escapeUrl(std::string_view url) {
  std::string out;
  out.reserve(url.size());
  for (std::size_t i = 0; i < url.size(); ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    if (isUnreserved(c) || isReserved(c) || startsEscape(url, i)) {
      out += static_cast<char>(c);
    } else {
      appendEscape(out, c);
    }
  }
  return out;
}

std::string escapeUrlComponent(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    if (isUnreserved(c)) {
      out += ch;
    } else {
      appendEscape(out, c);
    }
  }
  return out;
}

std::string unescapeUrl(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (startsEscape(text, i)) {
      // Decoded bytes need not form UTF-8, and '+' is left as it is.
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace foundation
