#include "platform/graphics/Text.h"

#include "platform/graphics/TextLayout.h"

namespace graphics {

Size measureText(const AttributedText& text, Size constraint, const TextOptions& options) {
  return detail::layoutText(text, constraint, options).size;
}

Size measureText(std::string_view text, const Font& font, Size constraint, const TextOptions& options) {
  return measureText(AttributedText::plain(text, font), constraint, options);
}

std::size_t shapedLength(const AttributedText& text, Size constraint, const TextOptions& options) {
  return detail::shapedBytes(text.text, text, constraint, options);
}

}  // namespace graphics
