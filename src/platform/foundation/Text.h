#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace foundation {

// Text lengths and cuts counted in UTF-16 units, as the portal and the
// screens count them. A cut that would fall inside a surrogate pair drops
// that pair. A byte that is not valid UTF-8 counts as one unit.
std::size_t utf16Length(std::string_view text);
std::string utf16Prefix(std::string_view text, std::size_t units);
std::string utf16Substring(std::string_view text, std::size_t from, std::size_t units);

bool isValidUtf8(std::string_view text);
// The character's UTF-8 bytes appended; the code must be a scalar value.
void appendUtf8(std::string& out, char32_t code);

// Removes blanks and tabs (not line breaks) from both ends.
std::string trimBlanksAndTabs(std::string_view text);

std::string replaceAll(std::string s, std::string_view from, std::string_view to);

}  // namespace foundation
