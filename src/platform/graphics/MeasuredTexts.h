#pragma once
#include <cstddef>
#include <optional>

#include "platform/graphics/Text.h"

// Internal to graphics: the sizes texts were measured at, kept for the
// process. Not for use outside this folder.
namespace graphics::detail {

// Screens measure the same titles, buttons and rows again each time they
// are made, and a table measures its rows again at each reload; with the
// app's pinned fonts the same text, fonts, constraint and options always
// need the same size, so a kept size is what measuring again would give.
// Colours take no room and are not told apart, nor are texts alike in the
// part the layout could ever shape (see shapeablePart), so that a long
// comment is laid out once however often its row is measured. At most
// kMostMeasuredTexts sizes are kept, their texts of at most
// kMostMeasuredBytes in all; past either the keeping starts again.
// Thread-safe.
inline constexpr std::size_t kMostMeasuredTexts = 4096;
inline constexpr std::size_t kMostMeasuredBytes = 8 << 20;

std::optional<Size> measuredSize(const AttributedText& text, Size constraint, const TextOptions& options);
void keepMeasuredSize(const AttributedText& text, Size constraint, const TextOptions& options, Size size);
std::size_t keptMeasuredSizes();

}  // namespace graphics::detail
