#include "platform/graphics/TextLayout.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <pango/pangocairo.h>

#include "platform/graphics/FontSet.h"
#include "platform/graphics/ShapingWork.h"

namespace graphics::detail {
namespace {

std::atomic<std::size_t> laidOutTexts{0};

// Marks of a direction, which show nothing; both of one size.
constexpr std::string_view kLeftToRightMark = "\u200E", kRightToLeftMark = "\u200F";
// Bottoms are sums of fractions; a line that fits exactly must count.
constexpr double kFitTolerance = 1e-6;
// Pango sizes are ints of 1/1024 point; wider than this counts as unlimited.
constexpr double kMaxPangoExtent = INT_MAX / PANGO_SCALE / 2;
// Edges smoothed over pixels can reach past a glyph's ink by a little.
constexpr double kInkMargin = 1;

bool isLimited(double extent) { return extent > 0 && extent < kMaxPangoExtent; }

double points(int pangoUnits) { return static_cast<double>(pangoUnits) / PANGO_SCALE; }

// The byte offset in UTF-8 text of a position counted in UTF-16 units.
std::size_t byteOffset(std::string_view text, std::size_t units) {
  std::size_t at = 0;
  while (at < text.size() && units > 0) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    const std::size_t width = length == 4 ? 2 : 1;
    at = std::min(text.size(), at + length);
    units = units > width ? units - width : 0;
  }
  return at;
}

PangoAttrList* runAttributes(const AttributedText& text, std::string_view valid) {
  PangoAttrList* list = pango_attr_list_new();
  const auto add = [&](PangoAttribute* attribute, std::size_t start, std::size_t end) {
    attribute->start_index = static_cast<guint>(start);
    attribute->end_index = static_cast<guint>(end);
    pango_attr_list_insert(list, attribute);
  };
  // The phone breaks long words without adding hyphens.
  add(pango_attr_insert_hyphens_new(FALSE), 0, valid.size());
  const auto channel = [](double c) { return static_cast<guint16>(std::clamp(c, 0.0, 1.0) * 65535 + 0.5); };
  for (const TextRun& run : text.runs) {
    const std::size_t start = byteOffset(valid, run.location);
    const std::size_t end = byteOffset(valid, run.location + std::min(run.length, SIZE_MAX - run.location));
    if (start >= end) continue;
    if (run.color) {
      add(pango_attr_foreground_new(channel(run.color->red), channel(run.color->green), channel(run.color->blue)),
          start, end);
      add(pango_attr_foreground_alpha_new(channel(run.color->alpha)), start, end);
    }
    if (run.font) {
      PangoFontDescription* description = newFontDescription(*run.font);
      add(pango_attr_font_desc_new(description), start, end);
      pango_font_description_free(description);
    }
  }
  return list;
}

void configure(PangoLayout* layout, const AttributedText& text, std::string_view valid, double width,
               const TextOptions& options) {
  pango_layout_set_text(layout, valid.data(), static_cast<int>(valid.size()));
  PangoAttrList* attributes = runAttributes(text, valid);
  pango_layout_set_attributes(layout, attributes);
  pango_attr_list_unref(attributes);
  PangoFontDescription* description = newFontDescription(text.font);
  pango_layout_set_font_description(layout, description);
  pango_font_description_free(description);

  pango_layout_set_spacing(layout, static_cast<int>(text.lineSpacing * PANGO_SCALE));
  pango_layout_set_width(layout, isLimited(width) ? static_cast<int>(width * PANGO_SCALE) : -1);
  pango_layout_set_wrap(layout, options.lineBreak == LineBreakMode::CharWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
  pango_layout_set_justify(layout, options.alignment == TextAlignment::Justified);
  pango_layout_set_alignment(layout, options.alignment == TextAlignment::Center  ? PANGO_ALIGN_CENTER
                                     : options.alignment == TextAlignment::Right ? PANGO_ALIGN_RIGHT
                                                                                 : PANGO_ALIGN_LEFT);
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
  pango_layout_set_height(layout, -1);
}

PangoEllipsizeMode ellipsizeMode(LineBreakMode mode) {
  switch (mode) {
    case LineBreakMode::TruncateHead: return PANGO_ELLIPSIZE_START;
    case LineBreakMode::TruncateMiddle: return PANGO_ELLIPSIZE_MIDDLE;
    case LineBreakMode::TruncateTail: return PANGO_ELLIPSIZE_END;
    default: return PANGO_ELLIPSIZE_NONE;
  }
}

// How many lines fit the height and the number of lines; at least one.
int countVisibleLines(PangoLayout* layout, double height, int numberOfLines) {
  const int total = pango_layout_get_line_count(layout);
  int visible = numberOfLines > 0 ? std::min(total, numberOfLines) : total;
  if (isLimited(height)) {
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    int fitting = 0;
    do {
      PangoRectangle logical;
      pango_layout_iter_get_line_extents(iter, nullptr, &logical);
      if (points(logical.y + logical.height) > height + kFitTolerance) break;
      ++fitting;
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    visible = std::min(visible, fitting);
  }
  return std::max(1, visible);
}

// Whether anything but white space stands in the text.
bool hasInk(std::string_view text) {
  for (const char* at = text.data(); at < text.data() + text.size(); at = g_utf8_next_char(at))
    if (!g_unichar_isspace(g_utf8_get_char(at))) return true;
  return false;
}

// Pango truncates each paragraph on its own: a text of several paragraphs
// cut at a line of one would show no ellipsis. So the last visible line is
// laid out again on its own, from its start to the end of its paragraph,
// truncated as the options ask, with an ellipsis where text follows the
// paragraph (the cut then is at the end); none where only white space is
// hidden. A mark of the paragraph's direction comes first, so that the
// line reads as it did within the paragraph.
OwnedLayout lastLineCut(PangoLayout* layout, int lineIndex, PangoEllipsizeMode mode) {
  PangoLayoutLine* line = pango_layout_get_line_readonly(layout, lineIndex);
  const auto start = static_cast<std::size_t>(line->start_index);
  const std::string_view rest = std::string_view(pango_layout_get_text(layout)).substr(start);
  gint end = 0, next = 0;
  pango_find_paragraph_boundary(rest.data(), static_cast<gint>(rest.size()), &end, &next);
  const bool followed = hasInk(rest.substr(static_cast<std::size_t>(next)));
  if (!followed && end == line->length) return nullptr;
  const std::string_view mark = line->resolved_dir == PANGO_DIRECTION_RTL ? kRightToLeftMark : kLeftToRightMark;
  std::string shown(mark);
  shown.append(rest.substr(0, static_cast<std::size_t>(end)));
  if (followed) shown.append(kCutTextEnd);

  OwnedLayout cut(pango_layout_new(pango_layout_get_context(layout)));
  pango_layout_set_text(cut.get(), shown.data(), static_cast<int>(shown.size()));
  PangoAttrList* attributes = pango_attr_list_copy(pango_layout_get_attributes(layout));
  pango_attr_list_update(attributes, 0, static_cast<int>(start), static_cast<int>(mark.size()));
  pango_layout_set_attributes(cut.get(), attributes);
  pango_attr_list_unref(attributes);
  pango_layout_set_font_description(cut.get(), pango_layout_get_font_description(layout));
  pango_layout_set_width(cut.get(), pango_layout_get_width(layout));
  pango_layout_set_wrap(cut.get(), pango_layout_get_wrap(layout));
  pango_layout_set_alignment(cut.get(), pango_layout_get_alignment(layout));
  pango_layout_set_ellipsize(cut.get(), followed ? PANGO_ELLIPSIZE_END : mode);
  pango_layout_set_height(cut.get(), -1);
  return cut;
}

// A visible line as it is shown: the layout's own, or the last one cut.
struct ShownLine {
  PangoLayoutLine* line;
  PangoRectangle logical;  // x and width its own, y and height the layout's
};

ShownLine shownLine(const TextLayout& laidOut, PangoLayoutIter* iter, int index) {
  ShownLine shown{pango_layout_iter_get_line_readonly(iter), {}};
  pango_layout_iter_get_line_extents(iter, nullptr, &shown.logical);
  if (laidOut.lastLine && index == laidOut.visibleLines - 1) {
    PangoLayoutIter* own = pango_layout_get_iter(laidOut.lastLine.get());
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(own, nullptr, &logical);
    shown.line = pango_layout_iter_get_line_readonly(own);
    shown.logical.x = logical.x;
    shown.logical.width = logical.width;
    pango_layout_iter_free(own);
  }
  return shown;
}

Size sizeOfLines(const TextLayout& laidOut) {
  PangoLayoutIter* iter = pango_layout_get_iter(laidOut.layout);
  double width = 0, bottom = 0;
  for (int i = 0; i < laidOut.visibleLines; ++i) {
    const PangoRectangle logical = shownLine(laidOut, iter, i).logical;
    width = std::max(width, points(logical.width));
    bottom = points(logical.y + logical.height);
    if (!pango_layout_iter_next_line(iter)) break;
  }
  pango_layout_iter_free(iter);
  return {width, bottom};
}

// The smallest line height of any glyph, against its font size.
constexpr double kSmallestLineHeight = 0.9;

double smallestFontSize(const AttributedText& text) {
  double smallest = text.font.pointSize();
  for (const TextRun& run : text.runs)
    if (run.font) smallest = std::min(smallest, run.font->pointSize());
  return std::max(smallest, 1.0);
}

// The narrowest advance a character may have, against its font size. An
// ideograph, kana, hangul or full-width form is never narrower than 0.74
// (a glyph no face of the app's has draws as a box that wide); hair spaces
// and marks are far narrower than letters, but shaping stops well before a
// line could hold anything narrower than a tenth.
double narrowestAdvance(gunichar c) {
  constexpr double kIdeograph = 0.7, kAny = 0.1;
  const bool wide = (c >= 0x3001 && c <= 0x30ff) || (c >= 0x3400 && c <= 0x4dbf) || (c >= 0x4e00 && c <= 0x9fff) ||
                    (c >= 0xac00 && c <= 0xd7a3) || (c >= 0xf900 && c <= 0xfaff) || (c >= 0xff01 && c <= 0xff60);
  return wide ? kIdeograph : kAny;
}

// A joiner left last would join the ellipsis to what it followed.
std::size_t withoutTrailingJoiner(std::string_view text, std::size_t bytes) {
  constexpr std::string_view kJoiner = "\xe2\x80\x8d";  // U+200D
  while (bytes >= kJoiner.size() && text.substr(bytes - kJoiner.size(), kJoiner.size()) == kJoiner)
    bytes -= kJoiner.size();
  return bytes;
}

// The bytes of the text shaped whatever its box: all, or a prefix that
// fits the work.
std::size_t boundedBytes(std::string_view valid) {
  const std::size_t characters = charactersWithinWork(valid);
  if (characters == SIZE_MAX) return valid.size();
  return withoutTrailingJoiner(valid, afterCharacters(valid, characters));
}

// The bytes that the number of lines or the height let show: those whose
// narrowest advances fill the lines and a line more, with a character more
// on each.
std::size_t bytesTheLinesShow(std::string_view valid, const AttributedText& text, Size constraint,
                              const TextOptions& options) {
  if (!isLimited(constraint.width) || options.lineBreak == LineBreakMode::TruncateHead ||
      options.lineBreak == LineBreakMode::TruncateMiddle)
    return valid.size();
  const double fontSize = smallestFontSize(text);
  double lines = options.numberOfLines > 0 ? options.numberOfLines : kUnlimited;
  if (isLimited(constraint.height)) {
    const double lineHeight = std::max(1.0, fontSize * kSmallestLineHeight + std::min(0.0, text.lineSpacing));
    lines = std::min(lines, std::floor(constraint.height / lineHeight) + 1);
  }
  if (lines == kUnlimited) return valid.size();
  const double room = (lines + 1) * (constraint.width + fontSize);
  double taken = 0;
  const char* at = valid.data();
  const char* const end = valid.data() + valid.size();
  for (; at < end && taken <= room; at = g_utf8_next_char(at))
    taken += narrowestAdvance(g_utf8_get_char(at)) * fontSize;
  return static_cast<std::size_t>(std::min(at, end) - valid.data());
}

}  // namespace

std::size_t shapeableBytes(std::string_view text) {
  // A character is at most four bytes, and each byte of broken UTF-8 is a
  // character of its own once repaired; two to spare, so that the part
  // still reads as cut for its work.
  constexpr std::size_t kMostBytes = 4 * (kMostShapingWork + 2);
  if (text.size() <= kMostBytes) return text.size();
  std::size_t at = kMostBytes;
  while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xc0) == 0x80) --at;
  return at;
}

std::size_t shapedBytes(std::string_view valid, const AttributedText& text, Size constraint,
                        const TextOptions& options) {
  return std::min(boundedBytes(valid), bytesTheLinesShow(valid, text, constraint, options));
}

std::size_t layoutsMade() { return laidOutTexts; }

TextLayout layoutText(PangoLayout* layout, const AttributedText& text, Size constraint, const TextOptions& options) {
  if (text.text.empty()) {
    pango_layout_set_text(layout, "", 0);
    return {layout, 0, {}, nullptr};
  }
  ++laidOutTexts;
  // Pango needs valid UTF-8; broken bytes become U+FFFD. Nothing past the
  // shapeable part is read.
  const std::string_view part = std::string_view(text.text).substr(0, shapeableBytes(text.text));
  gchar* repaired = g_utf8_validate(part.data(), static_cast<gssize>(part.size()), nullptr)
                        ? nullptr
                        : g_utf8_make_valid(part.data(), static_cast<gssize>(part.size()));
  std::string_view valid = repaired ? std::string_view(repaired) : part;
  // A text cut, for its work or for its lines, shows that it goes on. Cut
  // for its lines, the end mostly falls on a line that does not show, but
  // characters of no width (marks, overrides) can leave it in sight.
  const std::size_t end = shapedBytes(valid, text, constraint, options);
  std::string cut;
  if (end < valid.size()) {
    cut.reserve(end + kCutTextEnd.size());
    cut.append(valid.substr(0, end)).append(kCutTextEnd);
    valid = cut;
  }

  configure(layout, text, valid, constraint.width, options);
  g_free(repaired);
  TextLayout laidOut{layout, countVisibleLines(layout, constraint.height, options.numberOfLines), {}, nullptr};
  const PangoEllipsizeMode ellipsize = ellipsizeMode(options.lineBreak);
  if (ellipsize != PANGO_ELLIPSIZE_NONE && laidOut.visibleLines < pango_layout_get_line_count(layout))
    laidOut.lastLine = lastLineCut(layout, laidOut.visibleLines - 1, ellipsize);
  laidOut.size = sizeOfLines(laidOut);
  return laidOut;
}

KeptLayout::KeptLayout(PangoContext* context, const AttributedText& text, Size constraint, const TextOptions& options)
    : text(text),
      constraint(constraint),
      options(options),
      laidOut(layoutText(pango_layout_new(context), text, constraint, options)) {}

KeptLayout::~KeptLayout() { g_object_unref(laidOut.layout); }

bool laysOutAlike(const AttributedText& one, const AttributedText& other) {
  return one.text == other.text && one.font == other.font && one.lineSpacing == other.lineSpacing &&
         one.runs == other.runs;
}

bool KeptLayout::isFor(const AttributedText& otherText, Size otherConstraint, const TextOptions& otherOptions) const {
  return constraint == otherConstraint && options == otherOptions && laysOutAlike(text, otherText);
}

namespace {

// Whether each font of the line was built: one that failed would put the
// context it is shown on in error, which draws nothing more.
bool fontsBuilt(PangoLayoutLine* line) {
  for (GSList* run = line->runs; run; run = run->next) {
    PangoFont* font = static_cast<PangoGlyphItem*>(run->data)->item->analysis.font;
    if (!font || !PANGO_IS_CAIRO_FONT(font)) continue;
    cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
    if (!scaled || cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS) return false;
  }
  return true;
}

}  // namespace

void showText(cairo_t* cr, const TextLayout& laidOut, const AttributedText& text, Point origin) {
  if (laidOut.visibleLines == 0) return;
  cairo_save(cr);
  cairo_set_source_rgba(cr, text.color.red, text.color.green, text.color.blue, text.color.alpha);
  // Lines whose ink falls outside the clip are not shaped into glyphs at
  // all: a row scrolling into view shows a strip of its text at a time.
  double clipTop = 0, clipBottom = 0, unused = 0;
  cairo_clip_extents(cr, &unused, &clipTop, &unused, &clipBottom);
  PangoLayoutIter* iter = pango_layout_get_iter(laidOut.layout);
  for (int i = 0; i < laidOut.visibleLines; ++i) {
    PangoRectangle ink;
    pango_layout_iter_get_line_extents(iter, &ink, nullptr);
    const double top = origin.y + points(ink.y) - kInkMargin, bottom = top + points(ink.height) + 2 * kInkMargin;
    const ShownLine shown = shownLine(laidOut, iter, i);
    if (bottom > clipTop && top < clipBottom && fontsBuilt(shown.line)) {
      cairo_move_to(cr, origin.x + points(shown.logical.x), origin.y + points(pango_layout_iter_get_baseline(iter)));
      pango_cairo_show_layout_line(cr, shown.line);
    }
    if (!pango_layout_iter_next_line(iter)) break;
  }
  pango_layout_iter_free(iter);
  cairo_restore(cr);
}

namespace {

// The characters a line shows, in the order they are read, an ellipsis for
// what it hides; without the mark of a line cut on its own.
std::string lineText(PangoLayoutLine* line, bool cut) {
  const std::string_view text = pango_layout_get_text(line->layout);
  std::vector<const PangoItem*> items;
  for (GSList* run = line->runs; run; run = run->next) items.push_back(static_cast<PangoGlyphItem*>(run->data)->item);
  std::sort(items.begin(), items.end(), [](const PangoItem* a, const PangoItem* b) { return a->offset < b->offset; });
  std::string shown;
  for (const PangoItem* item : items) {
    if (item->analysis.flags & PANGO_ANALYSIS_FLAG_IS_ELLIPSIS) shown.append(kCutTextEnd);
    else shown.append(text.substr(static_cast<std::size_t>(item->offset), static_cast<std::size_t>(item->length)));
  }
  if (cut) shown.erase(0, kLeftToRightMark.size());
  return shown;
}

}  // namespace

std::vector<TextLine> shownLines(const TextLayout& laidOut) {
  std::vector<TextLine> lines;
  PangoLayoutIter* iter = pango_layout_get_iter(laidOut.layout);
  for (int i = 0; i < laidOut.visibleLines; ++i) {
    const ShownLine line = shownLine(laidOut, iter, i);
    const PangoRectangle& r = line.logical;
    lines.push_back({lineText(line.line, laidOut.lastLine && i == laidOut.visibleLines - 1),
                     {points(r.x), points(r.y), points(r.width), points(r.height)},
                     pango_layout_iter_get_line_readonly(iter)->is_paragraph_start != 0});
    if (!pango_layout_iter_next_line(iter)) break;
  }
  pango_layout_iter_free(iter);
  return lines;
}

}  // namespace graphics::detail
