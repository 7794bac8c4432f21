/*
 * Answers the layout engine's calls for one page. Fonts are heap PageFont objects handed to the
 * engine as integer handles until it gives them back to delete_font. Drawing calls write into the
 * PageDrawing set by beginRecording and do nothing outside a recording. Every picture address is
 * resolved against the base URL, which set_base_url moves only within the page's origin, and
 * placeImages reports where pictures stand after a layout. Paragraphs, divs and list items are
 * made as custom elements, and split_text cuts well-formed text into pieces itself.
 */
#include "platform/pageengine/PageContainer.h"

#include <litehtml/el_div.h>
#include <litehtml/el_para.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/Text.h"
#include "platform/html/UrlResolve.h"
#include "platform/pageengine/ListItem.h"
#include "platform/pagewire/KeptWords.h"

namespace web {

namespace {

// What a font handle points to: the font, the engine's decoration bits that draw_text acts on, and
// the ascent rounded up, which places underline and strike.
struct PageFont {
  graphics::Font font;
  unsigned decoration = 0;
  int ascent = 0;
};

// Meaningful only for a handle create_font returned and delete_font has not yet freed.
PageFont& fontOf(litehtml::uint_ptr handle) { return *reinterpret_cast<PageFont*>(handle); }

// Engine channels run 0 to 255 and are scaled to 0 to 1; an alpha of 128 gives about 0.502.
graphics::Color colorOf(const litehtml::web_color& c) {
  return {c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0};
}

graphics::Rect rectOf(const litehtml::position& p) {
  return {static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.width),
          static_cast<double>(p.height)};
}

// The first family of a CSS list, as the font set's names go: generic
// families by their short name, and no dash, which would read as a style.
std::string firstFamily(const char* faceName) {
  // A null face name becomes empty text, which ends as "sans" below.
  std::string list = faceName ? faceName : "";
  // Only the text before the first comma counts: for "Helvetica Neue", Arial the family is
  // "Helvetica Neue".
  std::string family = list.substr(0, list.find(','));
  std::string clean;
  for (const char c : family) {
    // Quotes are dropped and dashes become spaces, so "sans-serif" arrives below as "sans serif".
    if (c != '"' && c != '\'') clean += c == '-' ? ' ' : c;
  }
  while (!clean.empty() && std::isspace(static_cast<unsigned char>(clean.front()))) clean.erase(0, 1);
  while (!clean.empty() && std::isspace(static_cast<unsigned char>(clean.back()))) clean.pop_back();
  // The generic sans-serif family and a blank name both map to the font set's short name.
  if (clean == "sans serif" || clean.empty()) return "sans";
  return clean;
}

// Well-formed UTF-8 of characters that fit in 16 bits, which the engine's
// round trip gives back byte for byte.
bool plainUtf8(const char* text) {
  // Lead bytes C2 to DF take one continuation byte and E0 to EF take two; C0, C1, stray
  // continuation bytes and the four-byte leads F0 and up all fail. A NUL where a continuation byte
  // should be fails its test before anything past it is read.
  for (const auto* c = reinterpret_cast<const unsigned char*>(text); *c;) {
    if (*c < 0x80) {
      ++c;
    } else if (*c >= 0xC2 && *c < 0xE0) {
      if ((c[1] & 0xC0) != 0x80) return false;
      c += 2;
    } else if (*c >= 0xE0 && *c < 0xF0) {
      if ((c[1] & 0xC0) != 0x80 || (c[2] & 0xC0) != 0x80) return false;
      if (*c == 0xE0 && c[1] < 0xA0) return false;  // overlong
      if (*c == 0xED && c[1] >= 0xA0) return false;  // a surrogate
      c += 3;
    } else {
      return false;
    }
  }
  return true;
}

// The characters the engine gives a piece of their own: the unified CJK
// ideographs it knows.
bool isOwnPiece(const unsigned char* c) {
  // The caller passes only a three-byte sequence; for E4 B8 AD the bits give 0x4000 + 0xE00 + 0x2D
  // = 0x4E2D, inside the range.
  const unsigned code = (c[0] & 0x0Fu) << 12 | (c[1] & 0x3Fu) << 6 | (c[2] & 0x3Fu);
  return code >= 0x4E00 && code <= 0x9FCC;
}

// A paragraph or block keeps the one style its text pieces ask it for, the
// text's transform, which the engine otherwise looks up through each
// ancestor's styles for each piece, and Chinese text is a piece a
// character. What is kept goes whenever the element's styles are worked
// out again, as the engine does, from the top down, after any change to an
// ancestor's; until then the styles it was read from stay.
template <class Element>
class KeptTextTransform final : public Element {
 public:
  using Element::Element;

  // Only inherited text-transform lookups are kept; every other name, and a non-inherited lookup,
  // goes to the engine each time.
  const litehtml::tchar_t* get_style_property(const litehtml::tchar_t* name, bool inherited,
                                              const litehtml::tchar_t* def = nullptr) const override {
    if (!inherited || !name || std::strcmp(name, "text-transform") != 0) {
      return Element::get_style_property(name, inherited, def);
    }
    if (!known_) {
      // Asked with a null default so the kept answer holds the styles alone, and each caller still
      // gets its own default when none is found.
      kept_ = Element::get_style_property(name, true, nullptr);
      known_ = true;
    }
    return kept_ ? kept_ : def;
  }

  void refresh_styles() override {
    // Clearing the flag makes the next lookup read the new styles.
    known_ = false;
    Element::refresh_styles();
  }

  void parse_styles(bool is_reparse = false) override {
    known_ = false;
    Element::parse_styles(is_reparse);
  }

 private:
  // Mutable because lookups come through a const method; the pointer is only valid while the
  // styles it was read from stay.
  mutable const litehtml::tchar_t* kept_ = nullptr;
  mutable bool known_ = false;
};

}  // namespace

// baseUrl_ copies pageUrl_, which the header declares before it, so it is already set here.
PageContainer::PageContainer(std::string pageUrl, PagePictures& pictures)
    : pageUrl_(std::move(pageUrl)), baseUrl_(pageUrl_), pictures_(pictures) {}

void PageContainer::setViewport(int width, int height) {
  viewportWidth_ = width;
  viewportHeight_ = height;
}

void PageContainer::placeImages(const litehtml::element::ptr& root) {
  // Each entry is a picture's top in page pixels with its resolved address, for img sources and
  // background images alike.
  std::vector<std::pair<int, std::string>> tops;
  // An element's place is its parent's and its own offset within it.
  const auto visit = [&](const auto& self, const litehtml::element::ptr& el, int parentTop) -> void {
    // For example, a parent at 120 and a child offset by 30 put the child's pictures at 150.
    const int top = parentTop + el->get_position().y;
    const char* tag = el->get_tagName();
    if (tag && std::strcmp(tag, "img") == 0) {
      // An img source is resolved against the page's base alone; a background image carries its
      // own base as well.
      if (const char* src = el->get_attr("src")) tops.emplace_back(top, imageUrl(src, nullptr));
    }
    if (const litehtml::background* bg = el->get_background(true); bg && !bg->m_image.empty()) {
      tops.emplace_back(top, imageUrl(bg->m_image.c_str(), bg->m_baseurl.c_str()));
    }
    for (std::size_t i = 0; i < el->get_children_count(); ++i) self(self, el->get_child(static_cast<int>(i)), top);
  };
  if (root) visit(visit, root, 0);
  // With no root, the pictures are given an empty list of places.
  pictures_.place(std::move(tops));
}

// The drawing is not owned; it must outlive the calls made until endRecording.
void PageContainer::beginRecording(PageDrawing* drawing) { drawing_ = drawing; }

void PageContainer::endRecording() { drawing_ = nullptr; }

litehtml::uint_ptr PageContainer::create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                              litehtml::font_style italic, unsigned int decoration,
                                              litehtml::font_metrics* fm) {
  std::string style;
  // Weight 600 and up counts as bold: a face list of Georgia, serif at weight 700 and italic asks
  // for "Georgia-BoldItalic".
  if (weight >= 600) style += "Bold";
  if (italic == litehtml::fontStyleItalic) style += "Italic";
  auto font = std::make_unique<PageFont>();
  font->font = graphics::Font::named(firstFamily(faceName) + (style.empty() ? "" : "-" + style), size);
  font->decoration = decoration;
  // Rounded up so the ascent reported to the engine and the one draw_text uses agree.
  font->ascent = static_cast<int>(std::ceil(font->font.ascender()));
  if (fm) {
    fm->ascent = font->ascent;
    fm->descent = static_cast<int>(std::ceil(font->font.descender()));
    // The line height is ascent plus descent, with no extra gap.
    fm->height = fm->ascent + fm->descent;
    // The x-height is taken as 0.55 of the ascender: an ascender of 14.5 gives 7.975, rounded to
    // 8.
    fm->x_height = static_cast<int>(std::lround(font->font.ascender() * 0.55));
    // Decorated pieces need their spaces drawn too, since underline and strike are drawn only in
    // draw_text, across each piece's width.
    fm->draw_spaces = italic == litehtml::fontStyleItalic || decoration != 0;
  }
  // The engine holds the font from here and gives it back to delete_font.
  return reinterpret_cast<litehtml::uint_ptr>(font.release());
}

void PageContainer::delete_font(litehtml::uint_ptr hFont) { delete reinterpret_cast<PageFont*>(hFont); }

int PageContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) {
  return wordWidth(text, fontOf(hFont).font);
}

void PageContainer::draw_text(litehtml::uint_ptr, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                              litehtml::web_color color, const litehtml::position& pos) {
  if (!drawing_) return;
  PageFont& font = fontOf(hFont);
  const graphics::Color ink = colorOf(color);
  // Widths are rounded for layout; the word is drawn on one line of its own
  // width, so its last glyph stays whole.
  drawing_->word(text, font.font, ink, {static_cast<double>(pos.x), static_cast<double>(pos.y)}, rectOf(pos));
  // One pixel per 16 points, never under one: 16 points gives 1, 40 points gives 2.5.
  const double thickness = std::max(1.0, font.font.pointSize() / 16);
  if (font.decoration & litehtml::font_decoration_underline) {
    // The baseline sits at the piece's top plus the ascent; the underline starts one thickness
    // below it.
    drawing_->fill({double(pos.x), pos.y + font.ascent + thickness, double(pos.width), thickness}, 0, ink);
  }
  if (font.decoration & litehtml::font_decoration_linethrough) {
    // The strike runs at 0.65 of the ascent from the top, about a third of the ascent above the
    // baseline.
    drawing_->fill({double(pos.x), pos.y + font.ascent * 0.65, double(pos.width), thickness}, 0, ink);
  }
}

// At 96 pixels to 72 points, 12 points gives 16 pixels; integer division drops the rest, so 10
// points gives 13.
int PageContainer::pt_to_px(int pt) const { return pt * 96 / 72; }

int PageContainer::get_default_font_size() const { return 16; }

const litehtml::tchar_t* PageContainer::get_default_font_name() const { return "sans-serif"; }

void PageContainer::draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker) {
  if (!drawing_) return;
  const graphics::Rect box = rectOf(marker.pos);
  const graphics::Color ink = colorOf(marker.color);
  switch (marker.marker_type) {
    case litehtml::list_style_type_none:
      return;
    case litehtml::list_style_type_disc:
      // A corner radius of half the width makes a square box a round dot.
      drawing_->fill(box, box.size.width / 2, ink);
      return;
    case litehtml::list_style_type_circle:
      drawing_->stroke(box, 1, box.size.width / 2, ink);
      return;
    case litehtml::list_style_type_square:
      drawing_->fill(box, 0, ink);
      return;
    default:
      break;
  }
  // Numbered kinds all show the plain number, right-aligned before the item.
  if (!marker.font) return;
  // Every numbered kind is written as decimal: an index of 12 gives "12.".
  const std::string number = std::to_string(marker.index) + ".";
  const auto& font = fontOf(marker.font).font;
  const double width = graphics::measureText(number, font, {graphics::kUnlimited, graphics::kUnlimited}).width;
  // The number's line ends at the bottom of the marker box, so it sits on the item's first line.
  const double top = box.origin.y + box.size.height - font.lineHeight();
  // The right end of the number meets the right edge of the marker box.
  const graphics::Point origin{box.origin.x + box.size.width - width, top};
  drawing_->word(number, font, ink, origin, {origin, {width, font.lineHeight()}});
}

std::string PageContainer::imageUrl(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl) const {
  // An element's own base is resolved against the page's base first, then the source against that;
  // a null source resolves as empty text.
  const std::string base = baseurl && *baseurl ? resolveUrl(baseUrl_, baseurl) : baseUrl_;
  return resolveUrl(base, src ? src : "");
}

void PageContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool) {
  pictures_.want(imageUrl(src, baseurl));
}

void PageContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl,
                                   litehtml::size& sz) {
  const graphics::Size size = pictures_.size(imageUrl(src, baseurl));
  // Sizes round half away from zero: 10.5 becomes 11.
  sz.width = static_cast<int>(std::lround(size.width));
  sz.height = static_cast<int>(std::lround(size.height));
}

void PageContainer::draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg) {
  if (!drawing_) return;
  const graphics::Rect clip = rectOf(bg.clip_box);
  // Only the top-left radius is used, for every corner of the filled box.
  if (bg.color.alpha > 0) drawing_->fill(clip, bg.border_radius.top_left_x, colorOf(bg.color));
  // With no image, or one whose size is not yet known, only the color is drawn.
  if (bg.image.empty() || bg.image_size.width <= 0 || bg.image_size.height <= 0) return;
  const bool repeatX =
      bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_x;
  const bool repeatY =
      bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_y;
  // Repeat, repeat-x and repeat-y decide on which axes the picture is tiled within the clip box.
  drawing_->picture(imageUrl(bg.image.c_str(), bg.baseurl.c_str()), clip,
                    {double(bg.position_x), double(bg.position_y), double(bg.image_size.width),
                     double(bg.image_size.height)},
                    repeatX, repeatY);
}

void PageContainer::draw_borders(litehtml::uint_ptr, const litehtml::borders& borders,
                                 const litehtml::position& draw_pos, bool) {
  if (!drawing_) return;
  const auto shows = [](const litehtml::border& b) {
    // Any style other than none or hidden is drawn as a solid band.
    return b.width > 0 && b.style != litehtml::border_style_none && b.style != litehtml::border_style_hidden;
  };
  const double x = draw_pos.x, y = draw_pos.y, w = draw_pos.width, h = draw_pos.height;
  // Each side is a filled band inside the box, so where two sides meet their corner square is
  // filled twice.
  if (shows(borders.top)) drawing_->fill({x, y, w, double(borders.top.width)}, 0, colorOf(borders.top.color));
  if (shows(borders.bottom)) {
    drawing_->fill({x, y + h - borders.bottom.width, w, double(borders.bottom.width)}, 0,
                   colorOf(borders.bottom.color));
  }
  if (shows(borders.left)) drawing_->fill({x, y, double(borders.left.width), h}, 0, colorOf(borders.left.color));
  if (shows(borders.right)) {
    drawing_->fill({x + w - borders.right.width, y, double(borders.right.width), h}, 0, colorOf(borders.right.color));
  }
}

// A null caption leaves the title empty.
void PageContainer::set_caption(const litehtml::tchar_t* caption) { caption_ = caption ? caption : ""; }

// A base may only move the page's relative addresses within its own
// origin: one naming another host would send the page's pictures there.
void PageContainer::set_base_url(const litehtml::tchar_t* base_url) {
  // A missing or empty base leaves the current base as it is.
  if (!base_url || !*base_url) return;
  // A relative base is resolved against the page's address, not against an earlier base.
  std::string base = resolveUrl(pageUrl_, base_url);
  const std::string origin = originOf(base);
  // A base whose origin cannot be found, or differs from the page's, is dropped and the earlier
  // base stays.
  if (!origin.empty() && origin == originOf(pageUrl_)) baseUrl_ = std::move(base);
}

// Outside style sheets are not fetched: the pages shown carry their own.
void PageContainer::link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) {}
// Nothing is written into the text, so an import adds no rules.
void PageContainer::import_css(litehtml::tstring&, const litehtml::tstring&, litehtml::tstring&) {}

// Links are found by hit-testing the tapped point (see Page), not here.
void PageContainer::on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) {}

void PageContainer::set_cursor(const litehtml::tchar_t*) {}

// Works byte by byte, and each piece the engine passes starts a word: capitalize turns "new york"
// into "New York".
void PageContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
  bool wordStart = true;
  for (char& c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (tt == litehtml::text_transform_uppercase || (tt == litehtml::text_transform_capitalize && wordStart)) {
      c = static_cast<char>(std::toupper(u));
    } else if (tt == litehtml::text_transform_lowercase) {
      c = static_cast<char>(std::tolower(u));
    }
    // Any whitespace byte makes the next byte a word's start.
    wordStart = std::isspace(u) != 0;
  }
}

void PageContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool valid_x,
                             bool valid_y) {
  if (!drawing_) return;
  // An axis the engine marks invalid is left open, spanning from minus to plus ten million pixels.
  constexpr double kOpen = 1e7;
  graphics::Rect clip = rectOf(pos);
  if (!valid_x) clip = {-kOpen, clip.origin.y, 2 * kOpen, clip.size.height};
  if (!valid_y) clip = {clip.origin.x, -kOpen, clip.size.width, 2 * kOpen};
  drawing_->pushClip(clip);
}

void PageContainer::del_clip() {
  if (drawing_) drawing_->popClip();
}

void PageContainer::get_client_rect(litehtml::position& client) const {
  // The client area is the viewport set by setViewport, at the origin.
  client = litehtml::position(0, 0, viewportWidth_, viewportHeight_);
}

// The elements that hold text, as the engine makes them, keeping their
// text's transform, and list items numbered within bounds (ListItem); the
// engine makes the rest.
std::shared_ptr<litehtml::element> PageContainer::create_element(const litehtml::tchar_t* tag_name,
                                                                  const litehtml::string_map&,
                                                                  const std::shared_ptr<litehtml::document>& doc) {
  // Returning null lets the engine make its own element for the tag.
  if (!tag_name) return nullptr;
  if (std::strcmp(tag_name, "p") == 0) return std::make_shared<KeptTextTransform<litehtml::el_para>>(doc);
  if (std::strcmp(tag_name, "div") == 0) return std::make_shared<KeptTextTransform<litehtml::el_div>>(doc);
  if (std::strcmp(tag_name, "li") == 0) return std::make_shared<ListItem>(doc);
  return nullptr;
}

void PageContainer::get_media_features(litehtml::media_features& media) const {
  media.type = litehtml::media_type_screen;
  media.width = media.device_width = viewportWidth_;
  media.height = media.device_height = viewportHeight_;
  // Reports 8 bits per color channel, not monochrome, and a 96 dpi screen.
  media.color = 8;
  media.monochrome = 0;
  media.color_index = 256;
  media.resolution = 96;
}

void PageContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
  // The language is fixed as English, with no culture.
  language = "en";
  culture.clear();
}

void PageContainer::split_text(const char* text, const std::function<void(const litehtml::tchar_t*)>& on_word,
                               const std::function<void(const litehtml::tchar_t*)>& on_space) {
  // Text with four-byte characters or malformed bytes goes to the engine's own splitting.
  if (!plainUtf8(text)) return litehtml::document_container::split_text(text, on_word, on_space);
  std::string word;
  const auto endWord = [&] {
    if (word.empty()) return;
    on_word(word.c_str());
    word.clear();
  };
  for (const auto* c = reinterpret_cast<const unsigned char*>(text); *c;) {
    // The lead byte gives the length, which the check above has already made certain: under 0x80
    // one byte, C2 to DF two, E0 to EF three.
    const std::size_t length = *c < 0x80 ? 1 : *c < 0xE0 ? 2 : 3;
    // Space, tab, line feed, carriage return and form feed each end the word and are sent as a
    // space piece of one byte.
    if (*c == ' ' || *c == '\t' || *c == '\n' || *c == '\r' || *c == '\f') {
      endWord();
      const char space[] = {static_cast<char>(*c), 0};
      on_space(space);
    } else if (length == 3 && isOwnPiece(c)) {
      endWord();
      const char piece[] = {static_cast<char>(c[0]), static_cast<char>(c[1]), static_cast<char>(c[2]), 0};
      on_word(piece);
    } else {
      word.append(reinterpret_cast<const char*>(c), length);
    }
    c += length;
  }
  // The last word has no space after it to end it.
  endWord();
}

}  // namespace web
