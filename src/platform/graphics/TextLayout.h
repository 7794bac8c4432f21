#pragma once
#include <cairo.h>
#include <pango/pango.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/graphics/Text.h"

// Internal to graphics: the one text layout behind both measuring and
// drawing. Not for use outside this folder.
namespace graphics::detail {

struct DropLayout {
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using OwnedLayout = std::unique_ptr<PangoLayout, DropLayout>;

struct TextLayout {
  PangoLayout* layout = nullptr;
  int visibleLines = 0;
  Size size;
  // Where a truncating text goes on past its last visible line: that line
  // laid out on its own to the end of its paragraph, ending in an
  // ellipsis, and shown in its place.
  OwnedLayout lastLine;
};

// The bytes of `valid` (the text, made valid UTF-8) that the layout shapes;
// see shapedLength.
std::size_t shapedBytes(std::string_view valid, const AttributedText& text, Size constraint,
                        const TextOptions& options);

// The bytes of the text's start that hold more characters than the layout
// ever shapes (see shapeablePart).
std::size_t shapeableBytes(std::string_view text);

// Whether the two texts lay out alike: the same but for the text's own
// colour, which is the ink it is shown with.
bool laysOutAlike(const AttributedText& one, const AttributedText& other);

// Lays the text out in `layout`, under the TextLock it was had from.
// Counted in layoutsMade.
TextLayout layoutText(PangoLayout* layout, const AttributedText& text, Size constraint, const TextOptions& options);

// How many texts layoutText has laid out in the process.
std::size_t layoutsMade();

// The visible lines, under the TextLock (see graphics::shownLines).
std::vector<TextLine> shownLines(const TextLayout& laidOut);

// A layout of its own, with what it was made from (see CachedTextLayout);
// made, used and dropped under a TextLock.
struct KeptLayout {
  KeptLayout(PangoContext* context, const AttributedText& text, Size constraint, const TextOptions& options);
  ~KeptLayout();
  KeptLayout(const KeptLayout&) = delete;
  KeptLayout& operator=(const KeptLayout&) = delete;

  bool isFor(const AttributedText& text, Size constraint, const TextOptions& options) const;

  AttributedText text;
  Size constraint;
  TextOptions options;
  TextLayout laidOut;
};

// Draws the visible lines, under a TextLock, with the layout's top-left at origin, in the
// text's colour where no run gives another. A line with a font that failed
// to build is left out.
void showText(cairo_t* cr, const TextLayout& laidOut, const AttributedText& text, Point origin);

}  // namespace graphics::detail
