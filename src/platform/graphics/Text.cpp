#include "platform/graphics/Text.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/FontSet.h"
#include "platform/graphics/LaunchTexts.h"
#include "platform/graphics/MeasuredTexts.h"
#include "platform/graphics/TextLayout.h"

namespace graphics {

Size measureText(const AttributedText& text, Size constraint, const TextOptions& options) {
  auto& launch = detail::LaunchTexts::shared();
  if (const auto known = launch.size(text, constraint, options)) return *known;
  std::optional<Size> size = detail::measuredSize(text, constraint, options);
  if (!size) {
    {
      detail::TextLock lock;
      size = detail::layoutText(lock.layout(), text, constraint, options).size;
    }
    detail::keepMeasuredSize(text, constraint, options, *size);
  }
  launch.recordSize(text, constraint, options, *size);
  return *size;
}

Size measureText(std::string_view text, const Font& font, Size constraint, const TextOptions& options) {
  return measureText(AttributedText::plain(text, font), constraint, options);
}

void readLaunchTexts() {
  detail::LaunchTexts::shared().read(foundation::cachesDirectory() + "/launch-texts.json",
                                     detail::LaunchTexts::currentStamp());
}

void keepLaunchTexts() { detail::LaunchTexts::shared().keep(); }

void prepareText() {
  foundation::dispatchGlobal([] {
    // Kept first: the warm-up's own text is no launch's.
    keepLaunchTexts();
    // The system face in both weights, with the Chinese and Latin text the
    // screens show, in one layout: a first text on the main thread waits
    // for one warm-up, not for one per weight.
    constexpr std::string_view kSample = "岚汐报事 Aa 09";
    constexpr std::size_t kSampleUnits = 10;  // UTF-16 units
    AttributedText both = AttributedText::plain(std::string(kSample) + " " + std::string(kSample), Font::systemFont(14));
    both.runs.push_back({kSampleUnits + 1, kSampleUnits, std::nullopt, Font::boldSystemFont(14)});
    measureText(both, {320, 100});
  });
}

AttributedText AttributedText::plain(std::string_view text, const Font& font, Color color) {
  return {std::string(shapeablePart(text)), font, color, 0, {}};
}

std::string_view shapeablePart(std::string_view text) { return text.substr(0, detail::shapeableBytes(text)); }

AttributedText shapeablePart(const AttributedText& text) {
  return {std::string(shapeablePart(text.text)), text.font, text.color, text.lineSpacing, text.runs};
}

std::size_t shapedLength(const AttributedText& text, Size constraint, const TextOptions& options) {
  return detail::shapedBytes(text.text, text, constraint, options);
}

}  // namespace graphics
