#pragma once
#include <memory>

#include "platform/graphics/Text.h"

namespace graphics {

namespace detail {
struct KeptLayout;
}

// One text's layout, kept while the text (its fonts and runs), the box it
// is laid out in and the options stay the same, so that a view drawn frame
// after frame shapes its text once. Laying out again with other values
// replaces it; another colour for the whole text only changes the ink.
class CachedTextLayout {
 public:
  CachedTextLayout();
  ~CachedTextLayout();
  CachedTextLayout(const CachedTextLayout&) = delete;
  CachedTextLayout& operator=(const CachedTextLayout&) = delete;

  // What measureText gives for these; the layout is kept for drawing (see
  // Canvas::drawText).
  Size layout(const AttributedText& text, Size constraint, const TextOptions& options = {});
  // The last layout's size; none before the first.
  Size size() const;

 private:
  friend class Canvas;
  std::unique_ptr<detail::KeptLayout> kept_;
};

}  // namespace graphics
