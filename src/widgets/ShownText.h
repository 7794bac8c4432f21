#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The part of a portal text that a cell or a caption shows: its first
// thousand characters, cut at a character. A comment row's lines hold fewer
// and a caption is a few lines long. The text engine shapes the rest of a
// run without breaks again for every line it wraps, so a long text costs
// the square of its length to measure: a screen of comments of 4,000
// characters of tags still held the main loop half a second, and texts of
// megabytes for minutes. The record keeps the whole text.
inline constexpr std::size_t kShownTextUnits = 1000;  // UTF-16 units
std::string shownText(std::string_view text);
