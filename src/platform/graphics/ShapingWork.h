#pragma once
#include <cstddef>
#include <string_view>

// Internal to graphics: what the text engine's work for a text comes to,
// so that no text holds a thread for long. Not for use outside this folder.
namespace graphics::detail {

// The most work a text is shaped with, in units of what one character of
// ordinary text costs (see ShapingWork.cpp for what costs more): some
// 12,000 characters of Chinese or English prose, 7,000 of Chinese with a
// Latin word in every dozen characters, about 10 ms on this machine; more
// than a tip page's box of 10,000 points shows at the default size.
inline constexpr std::size_t kMostShapingWork = 13000;

// The characters of the start of `valid` (valid UTF-8) that fit the work,
// ending at the end of a cluster where one is near; SIZE_MAX when all of
// it fits.
std::size_t charactersWithinWork(std::string_view valid);

// The byte where the end of `valid` (valid UTF-8) that fits the work
// together with one character before it starts, at the start of a
// cluster where one is near: 0 when all of it fits. Where the end's first
// run goes on from that character, it may cost a little more than it did
// in the text.
std::size_t startOfEndWithinWork(std::string_view valid);

// The byte offset in `text` (UTF-8) after `characters` code points.
std::size_t afterCharacters(std::string_view text, std::size_t characters);

}  // namespace graphics::detail
