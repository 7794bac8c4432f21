#include "platform/graphics/Text.h"

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/TextLayout.h"

namespace graphics {

Size measureText(const AttributedText& text, Size constraint, const TextOptions& options) {
  return detail::layoutText(text, constraint, options).size;
}

Size measureText(std::string_view text, const Font& font, Size constraint, const TextOptions& options) {
  return measureText(AttributedText::plain(text, font), constraint, options);
}

void prepareText() {
  foundation::dispatchGlobal([] {
    // The system face in both weights, with the Chinese and Latin text the
    // screens show.
    for (const Font& font : {Font::systemFont(14), Font::boldSystemFont(14)}) measureText("岚汐报事 Aa 09", font, {320, 100});
  });
}

std::size_t shapedLength(const AttributedText& text, Size constraint, const TextOptions& options) {
  return detail::shapedBytes(text.text, text, constraint, options);
}

}  // namespace graphics
