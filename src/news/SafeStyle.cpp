#include "news/SafeStyle.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

constexpr std::array<std::string_view, 16> kFamilies{
    "background", "border", "font", "list-style", "margin", "padding", "text-", "word-",
    "white-space", "overflow", "letter-spacing", "line-height", "vertical-align", "min-", "max-", "box-sizing"};

constexpr std::array<std::string_view, 15> kProperties{
    "color", "width", "height", "display", "float", "clear", "direction", "visibility", "position",
    "border-collapse", "border-spacing", "caption-side", "table-layout", "empty-cells", "zoom"};

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

bool safeProperty(const std::string& name) {
  if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)) || c == '-'; }))
    return false;
  if (std::find(kProperties.begin(), kProperties.end(), name) != kProperties.end()) return true;
  return std::any_of(kFamilies.begin(), kFamilies.end(), [&](std::string_view family) {
    return name.rfind(family, 0) == 0;
  });
}

// Each function in the value is a colour or a picture over http(s).
bool safeFunctions(const std::string& value) {
  for (std::size_t open = value.find('('); open != std::string::npos; open = value.find('(', open + 1)) {
    std::size_t start = open;
    while (start > 0 && (std::isalnum(static_cast<unsigned char>(value[start - 1])) || value[start - 1] == '-')) --start;
    const std::string_view name(value.data() + start, open - start);
    if (name == "rgb" || name == "rgba" || name == "hsl" || name == "hsla") continue;
    if (name != "url") return false;
    std::string_view target = trimmed(std::string_view(value).substr(open + 1));
    if (!target.empty() && (target.front() == '"' || target.front() == '\'')) target.remove_prefix(1);
    if (target.rfind("http://", 0) != 0 && target.rfind("https://", 0) != 0) return false;
  }
  return true;
}

bool safeValue(const std::string& name, const std::string& value) {
  if (value.empty() || value.find_first_of("<>\\{}@;") != std::string::npos) return false;
  if (name == "position") return value == "static" || value == "relative";
  return safeFunctions(value);
}

std::string withoutComments(std::string_view css) {
  std::string out;
  for (std::size_t i = 0; i < css.size(); ++i) {
    if (css.compare(i, 2, "/*") == 0) {
      const std::size_t end = css.find("*/", i + 2);
      if (end == std::string_view::npos) break;
      i = end + 1;
      out += ' ';
    } else {
      out += css[i];
    }
  }
  return out;
}

// The end of a block that opens at `open`, past blocks inside it.
std::size_t blockEnd(std::string_view css, std::size_t open) {
  int depth = 0;
  for (std::size_t i = open; i < css.size(); ++i) {
    if (css[i] == '{') ++depth;
    if (css[i] == '}' && --depth == 0) return i;
  }
  return css.size();
}

}  // namespace

std::string safeDeclarations(std::string_view declarations) {
  std::string out;
  const std::string text = withoutComments(declarations);
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find(';'), rest.size());
    const std::string_view declaration = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    const std::size_t colon = declaration.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string name = lowered(trimmed(declaration.substr(0, colon)));
    const std::string value = lowered(trimmed(declaration.substr(colon + 1)));
    if (!safeProperty(name) || !safeValue(name, value)) continue;
    if (!out.empty()) out += ';';
    out += name + ':' + std::string(trimmed(declaration.substr(colon + 1)));
  }
  return out;
}

std::string safeStyleSheet(std::string_view css) {
  const std::string text = withoutComments(css);
  const std::string_view sheet = text;
  std::string out;
  std::size_t at = 0;
  while (at < sheet.size()) {
    const std::size_t open = sheet.find('{', at);
    const std::size_t semicolon = sheet.find(';', at);
    const std::string_view head = trimmed(sheet.substr(at, std::min(open, sheet.size()) - at));
    if (!head.empty() && head.front() == '@' && semicolon < open) {  // @import and its kind
      at = semicolon + 1;
      continue;
    }
    if (open == std::string_view::npos) break;
    const std::size_t close = blockEnd(sheet, open);
    const std::string_view body = sheet.substr(open + 1, close - open - 1);
    at = close + 1;
    // At-rules with a block go whole; a selector never carries markup.
    if (head.empty() || head.find_first_of("<\\{}@;") != std::string_view::npos) continue;
    const std::string kept = safeDeclarations(body);
    if (!kept.empty()) out += std::string(head) + '{' + kept + '}';
  }
  return out;
}
