#pragma once
#include <cstddef>
#include <optional>

#include "platform/graphics/Text.h"

// Internal to graphics: the sizes texts were measured at, kept for the
// process. Not for use outside this folder.
namespace graphics::detail {

// Screens measure the same titles, buttons and rows again each time they
// are made; with the app's pinned fonts the same text, fonts, constraint
// and options always need the same size, so a kept size is what measuring
// again would give. Colours take no room and are not told apart. At most
// kMostMeasuredTexts sizes of texts of at most kLongestMeasuredText bytes
// are kept; past that many the keeping starts again. Thread-safe.
inline constexpr std::size_t kMostMeasuredTexts = 4096;
inline constexpr std::size_t kLongestMeasuredText = 512;

std::optional<Size> measuredSize(const AttributedText& text, Size constraint, const TextOptions& options);
void keepMeasuredSize(const AttributedText& text, Size constraint, const TextOptions& options, Size size);
std::size_t keptMeasuredSizes();

}  // namespace graphics::detail
