#include "news/SafeStyle.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/html/CssText.h"

namespace {

using web::css::lowered;
using web::css::trimmed;

constexpr std::array<std::string_view, 16> kFamilies{
    "background", "border", "font", "list-style", "margin", "padding", "text-", "word-",
    "white-space", "overflow", "letter-spacing", "line-height", "vertical-align", "min-", "max-", "box-sizing"};

constexpr std::array<std::string_view, 15> kProperties{
    "color", "width", "height", "display", "float", "clear", "direction", "visibility", "position",
    "border-collapse", "border-spacing", "caption-side", "table-layout", "empty-cells", "zoom"};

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

// The largest a length may be, in CSS pixels: a font larger than a screen
// reads as nothing, and the text engine fails to build one of 100,000
// pixels; a box, a margin or a spacing larger than many screens lays out
// as nothing but a gap.
constexpr double kLargestFontPixels = 200;
constexpr double kLargestLengthPixels = 10000;
// A percentage of the surrounding box, or a multiple of the font size.
constexpr double kLargestPercentage = 1000;
constexpr double kLargestLineHeightNumber = 10;

// CSS pixels a unit is worth; 0 for what is no length.
double pixelsPerUnit(std::string_view unit) {
  struct Unit {
    std::string_view name;
    double pixels;
  };
  static constexpr Unit kUnits[] = {{"px", 1},    {"pt", 4.0 / 3}, {"pc", 16},  {"in", 96},   {"cm", 96 / 2.54},
                                    {"mm", 9.6 / 2.54}, {"q", 2.4 / 2.54}, {"em", 16},  {"rem", 16}, {"ex", 8},
                                    {"ch", 8},    {"vw", 3.75},    {"vh", 6.67}, {"vmin", 3.75}, {"vmax", 6.67}};
  for (const Unit& known : kUnits)
    if (known.name == unit) return known.pixels;
  return 0;
}

bool isFontSize(const std::string& name) { return name == "font" || name == "font-size"; }

// The largest magnitude a number with that unit may have in the property.
double largestOf(const std::string& name, std::string_view unit) {
  if (unit == "%") return isFontSize(name) ? kLargestFontPixels / pixelsPerUnit("em") * 100 : kLargestPercentage;
  if (unit.empty()) return name == "line-height" ? kLargestLineHeightNumber : 0;
  const double pixels = pixelsPerUnit(unit);
  if (pixels == 0) return 0;
  return (isFontSize(name) ? kLargestFontPixels : kLargestLengthPixels) / pixels;
}

std::string numberText(double number) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", number);
  return text;
}

// The value with each length of it (a number and its unit, not inside a
// word such as a colour's hex) within the largest the property takes.
std::string boundedLengths(const std::string& name, const std::string& value) {
  std::string out;
  std::size_t at = 0;
  const auto isWordChar = [&](std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(value[i]);
    return std::isalnum(c) || c == '#' || c == '_' || c == '.';
  };
  while (at < value.size()) {
    // A picture's address and a quoted name hold no lengths.
    const bool address = lowered(std::string_view(value).substr(at, 4)) == "url(";
    if (address || value[at] == '"' || value[at] == '\'') {
      const std::size_t close = value.find(address ? ')' : value[at], at + 1);
      const std::size_t end = close == std::string::npos ? value.size() : close + 1;
      out.append(value, at, end - at);
      at = end;
      continue;
    }
    std::size_t start = at;
    if (value[start] == '-' || value[start] == '+') ++start;
    const bool numberStarts = start < value.size() && (std::isdigit(static_cast<unsigned char>(value[start])) ||
                                                       (value[start] == '.' && start + 1 < value.size() &&
                                                        std::isdigit(static_cast<unsigned char>(value[start + 1]))));
    if (!numberStarts || (at > 0 && (isWordChar(at - 1) || value[at - 1] == '-'))) {
      out += value[at++];
      continue;
    }
    std::size_t end = start;
    while (end < value.size() && (std::isdigit(static_cast<unsigned char>(value[end])) || value[end] == '.')) ++end;
    if (end < value.size() && (value[end] == 'e' || value[end] == 'E') && end + 1 < value.size() &&
        (std::isdigit(static_cast<unsigned char>(value[end + 1])) || value[end + 1] == '-' || value[end + 1] == '+'))
      for (end += 2; end < value.size() && std::isdigit(static_cast<unsigned char>(value[end]));) ++end;
    std::size_t unitEnd = end;
    while (unitEnd < value.size() && (std::isalpha(static_cast<unsigned char>(value[unitEnd])) || value[unitEnd] == '%'))
      ++unitEnd;
    const std::string_view unit = std::string_view(value).substr(end, unitEnd - end);
    const double largest = largestOf(name, lowered(unit));
    const double number = std::strtod(value.substr(at, end - at).c_str(), nullptr);
    if (largest > 0 && !(std::abs(number) <= largest)) {
      out += numberText(std::copysign(largest, number));
    } else {
      out.append(value, at, end - at);
    }
    out.append(unit);
    at = unitEnd;
  }
  return out;
}

}  // namespace

std::optional<web::css::Declaration> safeDeclaration(web::css::Declaration declaration) {
  const std::string value = lowered(declaration.value);
  if (!safeProperty(declaration.name) || !safeValue(declaration.name, value)) return std::nullopt;
  declaration.value = boundedLengths(declaration.name, declaration.value);
  return declaration;
}
