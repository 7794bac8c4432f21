#include "platform/pagewire/PageDrawing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/pagewire/KeptWords.h"
#include "platform/pagewire/PageWire.h"

namespace web {

namespace {

// A clip that holds everything.
constexpr double kOpen = 1e9;

graphics::Rect clipRect(const std::vector<graphics::Rect>& clips, std::uint32_t index) {
  return index == 0 ? graphics::Rect{-kOpen, -kOpen, 2 * kOpen, 2 * kOpen} : clips[index];
}

}  // namespace

void PageDrawing::pushClip(const graphics::Rect& rect) {
  const std::uint32_t open = openClips_.empty() ? 0 : openClips_.back();
  clips_.push_back(clipRect(clips_, open).intersection(rect.standardized()));
  openClips_.push_back(static_cast<std::uint32_t>(clips_.size() - 1));
}

void PageDrawing::popClip() {
  if (!openClips_.empty()) openClips_.pop_back();
}

bool PageDrawing::add(Kind kind, std::uint32_t data, const graphics::Rect& inked) {
  const std::uint32_t clip = openClips_.empty() ? 0 : openClips_.back();
  const graphics::Rect shows = clipRect(clips_, clip).intersection(inked.standardized());
  if (shows.isEmpty()) return false;
  const Box box{static_cast<float>(shows.minX()), static_cast<float>(shows.minY()), static_cast<float>(shows.maxX()),
                static_cast<float>(shows.maxY())};
  if (items_.size() % kChunk == 0) {
    chunks_.push_back(box);
  } else {
    Box& chunk = chunks_.back();
    chunk = {std::min(chunk.left, box.left), std::min(chunk.top, box.top), std::max(chunk.right, box.right),
             std::max(chunk.bottom, box.bottom)};
  }
  items_.push_back({kind, clip, data, box});
  return true;
}

std::uint32_t PageDrawing::keep(std::string_view text) {
  const auto offset = static_cast<std::uint32_t>(strings_.size());
  strings_.append(text);
  return offset;
}

std::vector<std::string_view> PageDrawing::texts() const {
  std::vector<std::string_view> texts;
  texts.reserve(texts_.size());
  for (const Text& text : texts_) texts.emplace_back(strings_.data() + text.offset, text.length);
  return texts;
}

std::vector<std::pair<std::string_view, graphics::Rect>> PageDrawing::pictureAreas() const {
  std::vector<std::pair<std::string_view, graphics::Rect>> areas;
  areas.reserve(pictures_.size());
  for (const Picture& picture : pictures_)
    areas.emplace_back(std::string_view(strings_.data() + picture.offset, picture.length), picture.area);
  return areas;
}

std::uint32_t PageDrawing::fontIndex(const graphics::Font& font) {
  // Words come in runs of one font and colour: the last is tried first.
  if (lastFont_ < fonts_.size() && fonts_[lastFont_] == font) return lastFont_;
  const auto [found, added] = fontIndexes_.try_emplace(
      std::make_tuple(font.family(), font.pointSize(), font.isBold(), font.isItalic()),
      static_cast<std::uint32_t>(fonts_.size()));
  if (added) fonts_.push_back(font);
  return lastFont_ = found->second;
}

std::uint32_t PageDrawing::colorIndex(graphics::Color color) {
  if (lastColor_ < colors_.size() && colors_[lastColor_] == color) return lastColor_;
  const auto [found, added] = colorIndexes_.try_emplace({color.red, color.green, color.blue, color.alpha},
                                                        static_cast<std::uint32_t>(colors_.size()));
  if (added) colors_.push_back(color);
  return lastColor_ = found->second;
}

void PageDrawing::fill(const graphics::Rect& rect, double radius, graphics::Color color) {
  if (color.alpha <= 0) return;
  if (add(Kind::fill, static_cast<std::uint32_t>(shapes_.size()), rect)) shapes_.push_back({rect, radius, 0, color});
}

void PageDrawing::stroke(const graphics::Rect& rect, double width, double radius, graphics::Color color) {
  if (color.alpha <= 0 || width <= 0) return;
  if (add(Kind::stroke, static_cast<std::uint32_t>(shapes_.size()), rect))
    shapes_.push_back({rect, radius, width, color});
}

void PageDrawing::word(std::string_view text, const graphics::Font& font, graphics::Color color,
                       graphics::Point origin, const graphics::Rect& bounds) {
  if (text.empty() || color.alpha <= 0) return;
  // Glyphs may reach past the room the layout gave the word (an italic's
  // slant, a tall accent): half the font's size around it holds them.
  const double reach = font.pointSize() / 2;
  const graphics::Rect inked{bounds.x() - reach, bounds.y() - reach, bounds.width() + 2 * reach,
                             bounds.height() + 2 * reach};
  if (!add(Kind::word, static_cast<std::uint32_t>(texts_.size()), inked)) return;
  texts_.push_back({keep(text), static_cast<std::uint32_t>(text.size()), fontIndex(font), colorIndex(color),
                    static_cast<float>(origin.x), static_cast<float>(origin.y)});
}

void PageDrawing::picture(std::string_view url, const graphics::Rect& area, const graphics::Rect& tile, bool repeatX,
                          bool repeatY) {
  const graphics::Rect t = tile.standardized();
  if (url.empty() || t.isEmpty()) return;
  // Where the tiles can land: a picture that repeats along neither axis
  // covers its tile only.
  const graphics::Rect band{repeatX ? -kOpen : t.x(), repeatY ? -kOpen : t.y(), repeatX ? 2 * kOpen : t.width(),
                            repeatY ? 2 * kOpen : t.height()};
  const graphics::Rect covered = area.standardized().intersection(band);
  if (!add(Kind::picture, static_cast<std::uint32_t>(pictures_.size()), covered)) return;
  pictures_.push_back({keep(url), static_cast<std::uint32_t>(url.size()), covered, t, repeatX, repeatY});
}

PageDrawing::Drawn PageDrawing::draw(graphics::Canvas& canvas, const graphics::Rect& shown, const Pictures& pictures,
                                     std::size_t from, double budget) const {
  const graphics::Rect s = shown.standardized();
  const Box wanted{static_cast<float>(s.minX()), static_cast<float>(s.minY()), static_cast<float>(s.maxX()),
                   static_cast<float>(s.maxY())};
  const graphics::AffineTransform transform = canvas.transform();
  const double pixelScale = canvas.scale() * std::hypot(transform.a, transform.b);
  std::uint32_t clip = 0;
  Drawn drawn{items_.size(), 0};
  for (std::size_t chunk = from / kChunk; chunk < chunks_.size() && drawn.next == items_.size(); ++chunk) {
    if (!chunks_[chunk].meets(wanted)) continue;
    const std::size_t end = std::min(items_.size(), (chunk + 1) * kChunk);
    for (std::size_t i = std::max(from, chunk * kChunk); i < end; ++i) {
      const Item& item = items_[i];
      if (!item.box.meets(wanted)) continue;
      if (drawn.work >= budget) {
        drawn.next = i;
        break;
      }
      if (item.clip != clip) {
        if (clip != 0) canvas.restore();
        clip = item.clip;
        if (clip != 0) {
          canvas.save();
          canvas.clipToRect(clips_[clip]);
        }
      }
      drawn.work += drawItem(canvas, item, wanted, pixelScale, pictures);
    }
  }
  if (clip != 0) canvas.restore();
  return drawn;
}

namespace {

// The work of drawing, in microseconds of this machine (a release build),
// as measured item by item: every item costs a little, painting costs by
// the pixels it covers, and text by its length, by whether its layout is
// made anew, by the glyphs never drawn before (their rasterising: a new
// Chinese character costs five times its layout), and by its glyphs'
// pixels, which a huge font makes many.
constexpr double kItemWork = 2;
constexpr double kPixelsPerWork = 3000;
constexpr double kPictureWork = 80;
constexpr double kPicturePixelsPerWork = 500;
constexpr double kGlyphPixelsPerWork = 6000;
constexpr double kNewLayoutWork = 10;
constexpr double kWorkPerByte = 2;
constexpr double kNewGlyphWork = 25;

// The most of one word that is drawn. A longer word (a hostile run of
// combining accents or of joined emoji, which the text engine shapes as
// one cluster) costs its whole layout each time it is drawn, far more than
// a frame's work however little of it shows, and more than the reckoning
// by its bytes says; an address or a line of code of a few thousand
// characters is drawn whole.
constexpr std::size_t kMostDrawnWordBytes = 4096;

// The word, or its first kMostDrawnWordBytes cut where a character starts.
std::string_view drawnPart(std::string_view word) {
  if (word.size() <= kMostDrawnWordBytes) return word;
  std::size_t end = kMostDrawnWordBytes;
  while (end > 0 && (static_cast<unsigned char>(word[end]) & 0xC0) == 0x80) --end;
  return word.substr(0, end);
}

double pixelsOf(const graphics::Rect& rect, double pixelScale) {
  return std::max(0.0, rect.width()) * std::max(0.0, rect.height()) * pixelScale * pixelScale;
}

// Characters, by their first bytes: more than the layout shapes of a text
// past its bound, which only reckons the work high.
std::size_t charactersOf(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

double textWork(std::string_view text, const graphics::Font& font, double pixelScale, bool laidOutAnew) {
  const double glyph = font.pointSize() * pixelScale;
  const double characters = static_cast<double>(charactersOf(text));
  // A layout kept was drawn before, its glyphs with it.
  const double anew = laidOutAnew ? kNewLayoutWork + static_cast<double>(text.size()) * kWorkPerByte +
                                        static_cast<double>(newGlyphs(text, font, pixelScale)) * kNewGlyphWork
                                  : 0;
  return kItemWork + anew + characters * glyph * glyph / kGlyphPixelsPerWork;
}

}  // namespace

double PageDrawing::drawItem(graphics::Canvas& canvas, const Item& item, const Box& shown, double pixelScale,
                             const Pictures& pictures) const {
  const Box& b = item.box;
  const graphics::Rect painted{std::max(b.left, shown.left), std::max(b.top, shown.top),
                               std::min(b.right, shown.right) - std::max(b.left, shown.left),
                               std::min(b.bottom, shown.bottom) - std::max(b.top, shown.top)};
  switch (item.kind) {
    case Kind::fill: {
      const Shape& shape = shapes_[item.data];
      canvas.fillRoundedRect(shape.rect, shape.radius, shape.color);
      return kItemWork + pixelsOf(painted, pixelScale) / kPixelsPerWork;
    }
    case Kind::stroke: {
      const Shape& shape = shapes_[item.data];
      canvas.strokeBorder(shape.rect, shape.width, shape.radius, shape.color);
      return kItemWork + pixelsOf(painted, pixelScale) / kPixelsPerWork;
    }
    case Kind::word: {
      const Text& text = texts_[item.data];
      const std::string_view word = drawnPart({strings_.data() + text.offset, text.length});
      const graphics::Font& font = fonts_[text.font];
      const graphics::Color color = colors_[text.color];
      const graphics::Point origin{text.x, text.y};
      bool laidOutAnew = true;
      if (graphics::CachedTextLayout* kept = drawnWord(word, font, color, &laidOutAnew)) {
        canvas.drawText(*kept, origin);
      } else {
        canvas.drawText(word, font, color, {origin, {graphics::kUnlimited, graphics::kUnlimited}}, kWordLine);
      }
      return textWork(word, font, pixelScale, laidOutAnew);
    }
    case Kind::picture: {
      const Picture& picture = pictures_[item.data];
      const graphics::Image image = pictures(std::string(strings_.data() + picture.offset, picture.length));
      if (!image) return kItemWork;
      if (picture.repeatX || picture.repeatY) {
        canvas.drawTiledImage(image, picture.tile, picture.area);
      } else {
        canvas.save();
        canvas.clipToRect(picture.area);
        canvas.drawImage(image, picture.tile);
        canvas.restore();
      }
      return kPictureWork + pixelsOf(painted, pixelScale) / kPicturePixelsPerWork;
    }
  }
  return kItemWork;
}

void PageDrawing::write(WireWriter& out) const {
  out.number(size_.width);
  out.number(size_.height);
  out.records(items_);
  out.records(chunks_);
  out.records(shapes_);
  out.records(texts_);
  out.records(pictures_);
  out.text(strings_);
  out.number(static_cast<std::uint64_t>(fonts_.size()));
  for (const graphics::Font& font : fonts_) {
    out.text(font.family());
    out.number(font.pointSize());
    out.number(static_cast<std::uint8_t>(font.isBold()));
    out.number(static_cast<std::uint8_t>(font.isItalic()));
  }
  out.records(colors_);
  out.records(clips_);
}

namespace {

// A list written by WireWriter::records, read into any container that
// grows at its end.
template <class Container>
bool readRecords(WireReader& in, Container& into) {
  using Record = typename Container::value_type;
  std::uint64_t count = 0;
  if (!in.count(count, sizeof(Record))) return false;
  for (std::uint64_t i = 0; i < count; ++i) {
    Record record;
    if (!in.record(record)) return false;
    into.push_back(record);
  }
  return true;
}

bool within(std::uint32_t offset, std::uint32_t length, std::size_t size) {
  return offset <= size && length <= size - offset;
}

}  // namespace

bool PageDrawing::read(WireReader& in) {
  PageDrawing read;
  read.clips_.clear();
  std::uint64_t fonts = 0;
  if (!in.number(read.size_.width) || !in.number(read.size_.height) || !readRecords(in, read.items_) ||
      !readRecords(in, read.chunks_) || !readRecords(in, read.shapes_) || !readRecords(in, read.texts_) ||
      !readRecords(in, read.pictures_) || !in.text(read.strings_) || !in.count(fonts, sizeof(std::uint64_t)))
    return false;
  for (std::uint64_t i = 0; i < fonts; ++i) {
    std::string family;
    double pointSize = 0;
    std::uint8_t bold = 0, italic = 0;
    if (!in.text(family) || !in.number(pointSize) || !in.number(bold) || !in.number(italic)) return false;
    read.fontIndex(graphics::Font::described(std::move(family), pointSize, bold != 0, italic != 0));
  }
  if (!readRecords(in, read.colors_) || !readRecords(in, read.clips_)) return false;
  for (std::size_t i = 0; i < read.colors_.size(); ++i) {
    const graphics::Color c = read.colors_[i];
    read.colorIndexes_.try_emplace({c.red, c.green, c.blue, c.alpha}, static_cast<std::uint32_t>(i));
  }
  // Every index must lead somewhere, so that drawing what was read never
  // reads past a list.
  if (read.clips_.empty() || read.chunks_.size() != (read.items_.size() + kChunk - 1) / kChunk) return in.fail();
  for (const Item& item : read.items_) {
    std::size_t listed = 0;
    switch (item.kind) {
      case Kind::fill:
      case Kind::stroke:
        listed = read.shapes_.size();
        break;
      case Kind::word:
        listed = read.texts_.size();
        break;
      case Kind::picture:
        listed = read.pictures_.size();
        break;
    }
    if (item.clip >= read.clips_.size() || item.data >= listed) return in.fail();
  }
  for (const Text& text : read.texts_) {
    if (!within(text.offset, text.length, read.strings_.size()) || text.font >= read.fonts_.size() ||
        text.color >= read.colors_.size())
      return in.fail();
  }
  for (const Picture& picture : read.pictures_) {
    if (!within(picture.offset, picture.length, read.strings_.size())) return in.fail();
  }
  *this = std::move(read);
  return true;
}

}  // namespace web
