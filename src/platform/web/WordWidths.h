#pragma once
#include <cstddef>
#include <string_view>

#include "platform/graphics/Font.h"

namespace web {

// A page asks for the width of each of its words, and Chinese text is a
// word a character: the same few hundred characters again and again, page
// after page. Their widths on one line, as the page lays words out (whole
// pixels), are kept for the process; the same font and word give the same
// width, so a kept one is what measuring again would give. At most
// kMostWordWidths words of at most kLongestKeptWord bytes are kept; past
// that many the keeping starts again. Thread-safe: pages are laid out on
// workers too.
inline constexpr std::size_t kMostWordWidths = 16384;
inline constexpr std::size_t kLongestKeptWord = 64;

int wordWidth(std::string_view word, const graphics::Font& font);
// How many widths are kept.
std::size_t keptWordWidths();

}  // namespace web
