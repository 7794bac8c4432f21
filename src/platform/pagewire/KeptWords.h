#pragma once
#include <cstddef>
#include <string_view>

#include "platform/graphics/CachedTextLayout.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Text.h"

namespace web {

// A page asks for the width of each of its words and draws those it shows,
// and Chinese text is a word a character: the same few hundred characters
// again and again, page after page. Their widths on one line, as the page
// lays words out (whole pixels), come from the sizes the text engine keeps
// for the process; the layouts of the words drawn are kept here. The same
// font and word give the same glyphs, so a kept layout is what laying the
// word out again would give. At most kMostDrawnWords layouts of words of
// up to kLongestDrawnWord bytes are kept; past that many the keeping starts
// again.
inline constexpr std::size_t kMostDrawnWords = 2048;
inline constexpr std::size_t kLongestDrawnWord = 256;

// How a page lays a word out: on one line of its own, nothing cut.
inline const graphics::TextOptions kWordLine{graphics::TextAlignment::Left, graphics::LineBreakMode::Clip, 1};

// Thread-safe: pages are laid out on threads of their own.
int wordWidth(std::string_view word, const graphics::Font& font);
// The word laid out on one line in the font and ink, for drawing; null for
// a word too long to keep. laidOutAnew, when given, tells whether it was
// not kept before. Main thread only, where pages are drawn; the layout is
// good until the next call.
graphics::CachedTextLayout* drawnWord(std::string_view word, const graphics::Font& font, graphics::Color ink,
                                      bool* laidOutAnew = nullptr);

// How many of the text's characters were not drawn before in the font at
// the pixel scale, which are then known: the text engine rasterises a glyph
// the first time it is drawn, which costs several times laying it out.
// Main thread only.
std::size_t newGlyphs(std::string_view text, const graphics::Font& font, double pixelScale);

// How many layouts are kept.
std::size_t keptDrawnWords();

}  // namespace web
