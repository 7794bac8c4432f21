/*
 * Decodes percent escapes and form bodies. decode makes one pass, turning each valid %XX into its
 * byte and, on request, "+" into a blank. parseFormFields splits on "&", then on the first "=",
 * and decodes both sides.
 */
#include "portal-sim/FormCodec.h"

namespace portalsim {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string decode(std::string_view text, bool plusIsBlank) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+' && plusIsBlank) {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
               hexValue(text[i + 2]) >= 0) {
      // Upper- and lower-case hex are both accepted: "%E5" and "%e5" both give byte 0xE5.
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string decodeFormComponent(std::string_view text) { return decode(text, true); }

std::string decodePercent(std::string_view text) { return decode(text, false); }

Fields parseFormFields(std::string_view text) {
  Fields fields;
  while (!text.empty()) {
    const auto amp = text.find('&');
    const std::string_view piece = text.substr(0, amp);
    text = amp == std::string_view::npos ? std::string_view{} : text.substr(amp + 1);
    // Pieces between "&&", or after a trailing "&", are skipped.
    if (piece.empty()) continue;
    // Only the first "=" splits the piece, so "a=b=c" gives the value "b=c".
    const auto eq = piece.find('=');
    if (eq == std::string_view::npos) {
      fields.emplace_back(decodeFormComponent(piece), "");
    } else {
      fields.emplace_back(decodeFormComponent(piece.substr(0, eq)),
                          decodeFormComponent(piece.substr(eq + 1)));
    }
  }
  return fields;
}

}  // namespace portalsim
