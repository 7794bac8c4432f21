/*
 * Scanners for markup readers that make a single pass over the text. tagEnd finds where a tag
 * ends, honouring quotes only when they open a value after "=". endTagAt finds an end tag by a
 * case-insensitive prefix match. entityCharacter maps an entity body to one character. integer
 * reads an attribute's number, clamped. None of them keeps state between calls.
 */
#include "platform/html/HtmlScan.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace web::html {

std::size_t tagEnd(std::string_view html, std::size_t from) {
  char quote = 0;
  bool afterEquals = false;
  for (std::size_t i = from; i < html.size(); ++i) {
    const char c = html[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '>') {
      return i + 1;
    } else if ((c == '"' || c == '\'') && afterEquals) {
      quote = c;
    }
    // afterEquals reflects the last character that is not a space, so in a = 'x>' the quote still
    // opens a value.
    if (!std::isspace(static_cast<unsigned char>(c))) afterEquals = c == '=';
  }
  return html.size();
}

std::size_t endTagAt(std::string_view html, std::size_t from, std::string_view name) {
  // The text is lowered before comparing and the name is not, so the name must be given in lower
  // case.
  for (std::size_t at = html.find("</", from); at != std::string_view::npos; at = html.find("</", at + 2)) {
    std::size_t j = 0;
    while (j < name.size() && at + 2 + j < html.size() &&
           std::tolower(static_cast<unsigned char>(html[at + 2 + j])) == name[j])
      ++j;
    if (j == name.size()) return at;
  }
  return std::string_view::npos;
}

std::optional<char32_t> entityCharacter(std::string_view body) {
  static constexpr std::array<std::pair<std::string_view, char32_t>, 8> kNamed{{
      {"amp", U'&'},
      {"lt", U'<'},
      {"gt", U'>'},
      {"quot", U'"'},
      {"apos", U'\''},
      {"nbsp", U'\u00A0'},
      {"ldquo", U'\u201C'},
      {"rdquo", U'\u201D'},
  }};
  if (body.size() > 1 && body[0] == '#') {
    const bool hex = body[1] == 'x' || body[1] == 'X';
    const std::string_view digits = body.substr(hex ? 2 : 1);
    // Seven digits at most keep the code within char32_t before the range check: both 9999999 and
    // 0xFFFFFFF fit.
    if (digits.empty() || digits.size() > 7) return std::nullopt;
    char32_t code = 0;
    for (const char c : digits) {
      const auto u = static_cast<unsigned char>(c);
      if (hex ? !std::isxdigit(u) : !std::isdigit(u)) return std::nullopt;
      code = code * (hex ? 16 : 10) + static_cast<char32_t>(std::isdigit(u) ? u - '0' : std::tolower(u) - 'a' + 10);
    }
    // The result is always a Unicode scalar value other than 0.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    return code;
  }
  for (const auto& [name, code] : kNamed) {
    // Names match case-sensitively, so "AMP" is not read as "amp".
    if (body == name) return code;
  }
  return std::nullopt;
}

std::optional<long long> integer(std::string_view value) {
  std::size_t at = 0;
  while (at < value.size() && (value[at] == ' ' || value[at] == '\t' || value[at] == '\n' || value[at] == '\f' ||
                               value[at] == '\r'))
    ++at;
  const bool negative = at < value.size() && value[at] == '-';
  if (at < value.size() && (value[at] == '-' || value[at] == '+')) ++at;
  long long number = 0;
  bool digits = false;
  for (; at < value.size() && value[at] >= '0' && value[at] <= '9'; ++at) {
    digits = true;
    // number never exceeds kMostInteger before this step, so number * 10 + 9 stays within long
    // long. Twenty-five digits give kMostInteger.
    number = std::min(kMostInteger, number * 10 + (value[at] - '0'));
  }
  if (!digits) return std::nullopt;
  // "12px" gives 12. A sign without digits, as in "-", gives none.
  return negative ? -number : number;
}

}  // namespace web::html
