#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The part of a portal text that a cell or a caption shows: its first few
// thousand characters, cut at a character. No row or caption holds more on
// a screen, and measuring or laying out a text of megabytes would hold the
// main loop for seconds to minutes. The record keeps the whole text.
inline constexpr std::size_t kShownTextUnits = 4000;  // UTF-16 units
std::string shownText(std::string_view text);
