#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// Objects keep the document's key order: several answers are read in it.
using Json = nlohmann::ordered_json;

// Limits on any JSON text the app reads. Deeper nesting would exhaust the
// stack (building, copying and destroying a value recurse once per level);
// no answer of the portal comes near either.
inline constexpr int kMaxJsonDepth = 256;
inline constexpr std::size_t kMaxJsonBytes = 8 * 1024 * 1024;

// The value of a JSON text; a discarded value when the text does not parse,
// is longer than kMaxJsonBytes or nests deeper than kMaxJsonDepth.
Json parseJson(std::string_view text);

// The JSON-text rule of the request road: nothing for an empty text, a text
// that does not parse, null, a scalar, or an empty object or list.
std::optional<Json> parseJsonContainer(const std::string& text);

// Reads an envelope code as an integer: a number gives its value; a text gives
// its leading decimal digits (after blanks and a sign), or 0 when it has none;
// anything else, missing or null gives 0.
long long readIntegerCode(const Json* value);

// The text of a value the portal may send as text or as a number: a text
// stays as it is, an integer becomes its decimal text, anything else "".
std::string textOrNumberText(const Json& value);

// The value under key when `object` is an object holding it, else nullptr.
const Json* member(const Json& object, const char* key);

// The text under key; "" when it is missing or not a text.
std::string textMember(const Json& object, const char* key);

}  // namespace foundation
