/*
 * Parses JSON within size and depth limits and reads values loosely. A bracket pre-scan refuses
 * deep texts before the nlohmann parser recurses, and the parser runs without exceptions, so a
 * failure comes back as a discarded value. The readers turn missing or mistyped values into 0, ""
 * or nullptr instead of throwing.
 */
#include "platform/foundation/Json.h"

#include <cctype>
#include <cstdint>
#include <limits>

namespace foundation {
namespace {

// Counts brackets outside strings before the parser sees the text, so that a
// deep text is refused before anything recurses. Where the text stops being
// JSON the count may go wrong, but the parser stops there too.
bool nestsTooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so an escaped quote does not end the string.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

}  // namespace

Json parseJson(std::string_view text) {
  // The size check comes first, so an oversized text is never scanned.
  if (text.size() > kMaxJsonBytes || nestsTooDeep(text)) return Json(Json::value_t::discarded);
  return Json::parse(text, nullptr, /*allow_exceptions=*/false);
}

std::optional<Json> parseJsonContainer(const std::string& text) {
  if (text.empty()) return std::nullopt;
  Json value = parseJson(text);
  if (value.is_discarded() || !value.is_structured() || value.empty()) return std::nullopt;
  return value;
}

long long readIntegerCode(const Json* value) {
  if (!value) return 0;
  if (value->is_number_integer()) return value->get<long long>();
  if (value->is_number_unsigned()) {
    auto u = value->get<std::uint64_t>();
    // An unsigned value above LLONG_MAX is clamped to it instead of wrapping to a negative number.
    return u > static_cast<std::uint64_t>(std::numeric_limits<long long>::max())
               ? std::numeric_limits<long long>::max()
               : static_cast<long long>(u);
  }
  if (value->is_number_float()) {
    double d = value->get<double>();
    // d == d is false only for NaN.
    if (!(d == d)) return 0;
    // 9.2e18 lies just under 2^63 (about 9.223e18), so the cast below only sees values that fit in
    // long long.
    if (d >= 9.2e18) return std::numeric_limits<long long>::max();
    if (d <= -9.2e18) return std::numeric_limits<long long>::min();
    return static_cast<long long>(d);
  }
  if (value->is_boolean()) return value->get<bool>() ? 1 : 0;
  if (!value->is_string()) return 0;
  const std::string& s = value->get_ref<const std::string&>();
  std::size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  long long result = 0;
  bool overflow = false;
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
    int digit = s[i] - '0';
    // result*10+digit would exceed LLONG_MAX exactly when result > (LLONG_MAX-digit)/10, which is
    // tested before multiplying. Once overflow is set, the remaining digits are only consumed.
    if (result > (std::numeric_limits<long long>::max() - digit) / 10) overflow = true;
    if (!overflow) result = result * 10 + digit;
  }
  // "-9223372036854775808" overflows the positive total at its last digit (580 > 579 at that step)
  // and still ends at LLONG_MIN, its true value.
  if (overflow) return negative ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
  return negative ? -result : result;
}

std::string textOrNumberText(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) return std::to_string(value.get<long long>());
  // Floats, booleans, null and containers all give an empty text.
  if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
  return "";
}

const Json* member(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::string textMember(const Json& object, const char* key) {
  const Json* value = member(object, key);
  return value && value->is_string() ? value->get<std::string>() : std::string();
}

}  // namespace foundation
