#include "platform/graphics/Text.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/FontSet.h"
#include "platform/graphics/LaunchTexts.h"
#include "platform/graphics/MeasuredTexts.h"
#include "platform/graphics/ShapingWork.h"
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

std::string shapeableEnd(std::string_view text) {
  // No more than its last characters could ever be shaped; broken bytes
  // among them are repaired as the layout repairs them.
  constexpr std::size_t kMostBytes = 4 * detail::kMostShapingWork;
  std::string_view last = text.substr(text.size() - std::min(text.size(), kMostBytes));
  while (last.size() < text.size() && !last.empty() && (static_cast<unsigned char>(last[0]) & 0xc0) == 0x80)
    last.remove_prefix(1);
  gchar* repaired = g_utf8_make_valid(last.data(), static_cast<gssize>(last.size()));
  const std::string valid(repaired);
  g_free(repaired);
  std::size_t start = detail::startOfEndWithinWork(valid);
  if (start == 0 && last.size() == text.size()) return valid;
  // Where the end's first run goes on from the ellipsis, it costs a little
  // more than it did in the text; a few characters less make up for it.
  constexpr std::size_t kStep = 16;
  std::string shown;
  do {
    shown.assign(kCutTextEnd).append(std::string_view(valid).substr(start));
    start += detail::afterCharacters(std::string_view(valid).substr(start), kStep);
  } while (detail::charactersWithinWork(shown) != SIZE_MAX && start < valid.size());
  return shown;
}

std::size_t textLayoutsMade() { return detail::layoutsMade(); }

std::string shownText(const AttributedText& text, Size constraint, const TextOptions& options) {
  const std::vector<TextLine> lines = shownLines(text, constraint, options);
  std::string shown;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0 && lines[i].startsParagraph) shown += '\n';
    shown += lines[i].text;
  }
  return shown;
}

std::vector<TextLine> shownLines(const AttributedText& text, Size constraint, const TextOptions& options) {
  detail::TextLock lock;
  return detail::shownLines(detail::layoutText(lock.layout(), text, constraint, options));
}

std::size_t shapedLength(const AttributedText& text, Size constraint, const TextOptions& options) {
  return detail::shapedBytes(text.text, text, constraint, options);
}

}  // namespace graphics
