#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// Standard alphabet, "=" fill, no line breaks.
std::string base64Encode(std::string_view bytes);
// Ignores whitespace before and after the text; nothing for anything else
// that is not standard Base64 with its "=" fill.
std::optional<std::string> base64Decode(std::string_view text);
// Two lower-case hexadecimal digits per byte.
std::string hexEncode(std::string_view bytes);

}  // namespace foundation
