#pragma once
#include <cairo.h>
#include <pango/pango.h>

#include <cstddef>
#include <string_view>

#include "platform/graphics/Text.h"

// Internal to graphics: the one text layout behind both measuring and
// drawing. Not for use outside this folder.
namespace graphics::detail {

struct TextLayout {
  PangoLayout* layout = nullptr;  // this thread's layout, valid until the next layoutText
  int visibleLines = 0;
  Size size;
};

// The bytes of `valid` (the text, made valid UTF-8) that the layout shapes;
// see shapedLength.
std::size_t shapedBytes(std::string_view valid, const AttributedText& text, Size constraint,
                        const TextOptions& options);

TextLayout layoutText(const AttributedText& text, Size constraint, const TextOptions& options);

// Draws the visible lines with the layout's top-left at origin, in the
// text's colour where no run gives another.
void showText(cairo_t* cr, const TextLayout& laidOut, const AttributedText& text, Point origin);

}  // namespace graphics::detail
