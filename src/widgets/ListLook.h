#pragma once
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "widgets/ColorExtend.h"

// What every list row shares: texts sized by the width of the screen the
// list fills, and the title colour that tells read items from new ones.
// Rows with a size of their own say so where they draw it.

inline double listTitleFontSize(double width) {
  if (width <= 320) return 16.5;
  if (width <= 375) return 18;
  return 19;
}

// Summaries, dates, states and counts.
inline double listSecondaryFontSize(double width) { return width <= 320 ? 12 : 14; }

inline graphics::Font listTitleFont(double width) { return graphics::Font::systemFont(listTitleFontSize(width)); }
inline graphics::Font listSecondaryFont(double width) {
  return graphics::Font::systemFont(listSecondaryFontSize(width));
}

inline graphics::Color listTitleColor(bool read) { return getColor(read ? "666666" : "000000"); }
