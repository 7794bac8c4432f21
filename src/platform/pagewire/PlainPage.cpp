/*
 * Reads raw markup into plain text and picture blocks in one forward pass, then lays those blocks
 * out as a drawing. The Reader walks the bytes once, sending tags to start/end handlers, entities
 * to entity(), and everything else through character() and add(), which collapse spaces, drop
 * hidden text and enforce the size limits. Blocks are appended only through endParagraph() and
 * picture(), each of which checks room() first. Once a limit is hit, full_ stops the loop, and
 * run() marks the last text block as cut.
 */
#include "platform/pagewire/PlainPage.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/foundation/Text.h"
#include "platform/graphics/Text.h"
#include "platform/html/HtmlScan.h"

namespace web {

namespace {

// Exact, case-sensitive match; the tag names reaching it are already lowercased.
bool among(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements whose text is not the page's words: it runs to their end tag.
bool hidesItsText(std::string_view name) {
  return among(name, {"script", "style", "title", "textarea", "xmp", "iframe", "noembed", "noframes", "noscript",
                      "template"});
}

bool endsAParagraph(std::string_view name) {
  return among(name, {"p",       "div",    "br",     "li",      "ul",     "ol",         "dl",     "dt",
                      "dd",      "h1",     "h2",     "h3",      "h4",     "h5",         "h6",     "table",
                      "tr",      "td",     "th",     "caption", "section", "article",   "aside",  "header",
                      "footer",  "nav",    "main",   "blockquote", "pre", "hr",         "figure", "figcaption",
                      "address", "center", "form",   "fieldset", "body",  "html"});
}

// Takes the leading number of an attribute, so "300px" gives 300. Text with no number, zero, a
// negative value or anything of 100000 or more gives 0, meaning no written size.
double sizeOf(std::string_view value) {
  double size = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
  return error == std::errc() && end != value.data() && size > 0 && size < 100000 ? size : 0;
}

}  // namespace

// One pass from the start to the end: every step moves on, and each
// search for an end goes forward from where the reading stands.
class PlainPage::Reader {
 public:
  Reader(std::string_view html, std::vector<Block>& blocks) : html_(html), blocks_(blocks) {}

  void run() {
    // Each branch advances at_, so the loop ends at the end of the markup or as soon as a limit
    // sets full_.
    while (at_ < html_.size() && !full_) {
      const char c = html_[at_];
      if (c == '<') {
        markup();
      } else if (c == '&') {
        entity();
      } else {
        character(c);
        ++at_;
      }
    }
    endParagraph();
    // The cut mark needs a text block, so after a trailing picture an empty block is added to
    // carry it.
    if (full_ && !blocks_.empty()) {
      if (blocks_.back().isPicture) blocks_.push_back({});
      blocks_.back().text += graphics::kCutTextEnd;
    }
  }

 private:
  // Text counts only outside the head and outside any open svg or math.
  bool showing() const { return hidden_ == 0 && !inHead_; }

  void markup() {
    // A comment is searched from past its "<!--", so "<!---->" ends at its own "-->"; an unclosed
    // comment runs to the end.
    if (html_.compare(at_, 4, "<!--") == 0) return skipPast("-->", 4);
    // Doctypes and processing instructions, such as "<!DOCTYPE html>" or "<?xml ...?>", are
    // skipped up to their first ">".
    if (at_ + 1 < html_.size() && (html_[at_ + 1] == '!' || html_[at_ + 1] == '?')) return skipPast(">", 2);
    const bool closing = at_ + 1 < html_.size() && html_[at_ + 1] == '/';
    std::size_t i = at_ + (closing ? 2 : 1);
    const std::size_t nameStart = i;
    while (i < html_.size() && std::isalnum(static_cast<unsigned char>(html_[i]))) ++i;
    // A "<" not followed by a letter, as in "a < b" or "<3", is ordinary text.
    if (i == nameStart || !std::isalpha(static_cast<unsigned char>(html_[nameStart]))) {
      character('<');
      ++at_;
      return;
    }
    std::string name(html_.substr(nameStart, i - nameStart));
    // The tag name is lowercased so that "<IMG>" and "<img>" take the same branches.
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const std::size_t end = html::tagEnd(html_, i);
    const std::string_view attributes = html_.substr(i, end - i);
    // The reading resumes past the tag; the attributes are the bytes from the end of the name up
    // to that point.
    at_ = end;
    if (closing) return endTag(name);
    startTag(name, attributes);
  }

  void startTag(const std::string& name, std::string_view attributes) {
    // A "/" just before the last byte, as in "<svg/>", marks a tag that opens nothing. So such an
    // svg does not raise hidden_, because no end tag would lower it again.
    const bool selfClosing = attributes.size() >= 2 && attributes[attributes.size() - 2] == '/';
    if (name == "head") inHead_ = true;
    if (name == "body") inHead_ = false;
    // A counter, not a flag, so an svg nested inside another stays hidden until both have closed.
    if ((name == "svg" || name == "math") && !selfClosing) ++hidden_;
    if (endsAParagraph(name)) endParagraph();
    // Images in the head or inside svg or math get no block.
    if (name == "img" && showing()) picture(attributes);
    if (hidesItsText(name)) skipTo(name);
  }

  void endTag(const std::string& name) {
    if (name == "head") inHead_ = false;
    // A stray end tag never makes the count go below zero.
    if ((name == "svg" || name == "math") && hidden_ > 0) --hidden_;
    if (endsAParagraph(name)) endParagraph();
  }


  void skipPast(std::string_view end, std::size_t from) {
    const std::size_t found = html_.find(end, at_ + from);
    // With no end marker found, the rest of the markup is skipped.
    at_ = found == std::string_view::npos ? html_.size() : found + end.size();
  }

  // To the element's end tag, whatever stands between.
  void skipTo(const std::string& name) { at_ = std::min(html::endTagAt(html_, at_, name), html_.size()); }

  std::string_view attribute(std::string_view attributes, std::string_view wanted) const {
    // Scans name[=value] pairs and returns the first value whose name matches. A name with no "="
    // is passed over, and an unclosed quote runs to the end of the attributes.
    for (std::size_t i = 0; i < attributes.size();) {
      while (i < attributes.size() && !std::isalpha(static_cast<unsigned char>(attributes[i]))) ++i;
      const std::size_t nameStart = i;
      while (i < attributes.size() && (std::isalnum(static_cast<unsigned char>(attributes[i])) || attributes[i] == '-'))
        ++i;
      const std::string_view name = attributes.substr(nameStart, i - nameStart);
      while (i < attributes.size() && std::isspace(static_cast<unsigned char>(attributes[i]))) ++i;
      if (i >= attributes.size() || attributes[i] != '=') continue;
      ++i;
      while (i < attributes.size() && std::isspace(static_cast<unsigned char>(attributes[i]))) ++i;
      std::size_t valueStart = i, valueEnd;
      if (i < attributes.size() && (attributes[i] == '"' || attributes[i] == '\'')) {
        const char quote = attributes[i];
        valueStart = i + 1;
        valueEnd = std::min(attributes.find(quote, valueStart), attributes.size());
        i = valueEnd + 1;
      } else {
        while (i < attributes.size() && !std::isspace(static_cast<unsigned char>(attributes[i])) && attributes[i] != '>')
          ++i;
        valueEnd = i;
      }
      // Only the attribute's name is lowercased, so wanted must be given in lowercase; "WIDTH=300"
      // matches "width".
      if (name.size() == wanted.size() &&
          std::equal(name.begin(), name.end(), wanted.begin(),
                     [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }))
        return attributes.substr(valueStart, valueEnd - valueStart);
    }
    return {};
  }

  void picture(std::string_view attributes) {
    endParagraph();
    // The paragraph before the picture is closed first, so text and pictures keep their order.
    if (!room()) return;
    Block block;
    block.isPicture = true;
    block.pictureWidth = sizeOf(attribute(attributes, "width"));
    block.pictureHeight = sizeOf(attribute(attributes, "height"));
    blocks_.push_back(std::move(block));
  }

  // An entity is short: only that far is looked at for its ";".
  void entity() {
    // Looks for ";" only within the longest entity name plus one. For "&amp;", near is 3 and the
    // name is "amp", and the reading then moves on by near + 2 = 5 bytes, past the "&" and the
    // ";".
    const std::size_t near = html_.substr(at_ + 1, html::kLongestEntity + 1).find(';');
    const auto code = near == std::string_view::npos ? std::nullopt
                                                     : html::entityCharacter(html_.substr(at_ + 1, near));
    if (!code) {
      character('&');
      ++at_;
      return;
    }
    // A no-break space is a space to a reader of the page.
    std::string decoded;
    // The character goes in as UTF-8 bytes fed one by one, so a decoded space collapses like any
    // other and a multibyte character counts toward the limits byte by byte.
    foundation::appendUtf8(decoded, *code == 0xA0 ? U' ' : *code);
    for (const char c : decoded) character(c);
    at_ += near + 2;
  }

  void character(char c) {
    if (!showing()) return;
    if (std::isspace(static_cast<unsigned char>(c))) {
      // A space is remembered only once the paragraph has text, so leading spaces are dropped and
      // a run of spaces becomes one.
      space_ = !paragraph_.empty();
      return;
    }
    if (space_) {
      // A long paragraph goes on in a block of its own, at a space.
      if (paragraph_.size() >= kLongestBlock) endParagraph();
      // Once the paragraph has reached kLongestBlock bytes, the block is cut here at a space, so a
      // long text breaks between words. Only after 2 * kLongestBlock bytes with no space is it cut
      // in the middle of a word.
      if (!paragraph_.empty()) add(' ');
      space_ = false;
    }
    // Nor at a character's first byte where no space came.
    if (paragraph_.size() >= 2 * kLongestBlock && (static_cast<unsigned char>(c) & 0xC0) != 0x80) endParagraph();
    // add() may still refuse the byte once the total text limit is reached.
    add(c);
  }

  void add(char c) {
    if (full_) return;
    // The limit stops only at a byte that starts a UTF-8 character (not 10xxxxxx), so a character
    // started before the limit is kept whole.
    if (text_ >= kMostText && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      full_ = true;
      return;
    }
    paragraph_ += c;
    ++text_;
  }

  bool room() {
    // Running out of blocks also sets full_, which stops the reading loop.
    if (blocks_.size() < kMostBlocks) return true;
    full_ = true;
    return false;
  }

  void endParagraph() {
    space_ = false;
    if (paragraph_.empty()) return;
    // With no room left, the paragraph's text is dropped; the clear leaves the moved-from string
    // empty either way.
    if (room()) blocks_.push_back({std::move(paragraph_)});
    paragraph_.clear();
  }

  std::string_view html_;
  std::vector<Block>& blocks_;
  std::size_t at_ = 0;
  std::string paragraph_;
  bool space_ = false;
  // Bytes kept across all blocks, spaces included, compared against kMostText.
  std::size_t text_ = 0;
  int hidden_ = 0;  // svg and math open
  bool inHead_ = false;
  bool full_ = false;
};

// The blocks are built once here and never change afterwards.
PlainPage::PlainPage(std::string_view html) { Reader(html, blocks_).run(); }

PageDrawing PlainPage::drawing(int width) const {
  // As a page without a style sheet of its own stands.
  constexpr double kMargin = 8;
  constexpr double kGap = 12;
  const graphics::Font font = graphics::Font::named("sans", 16);
  const graphics::Color ink = graphics::Color::black();
  const graphics::Color placeholder{0.92, 0.92, 0.92, 1};
  // With width 400, the room is 400 - 16 = 384; it is kept at least 1 for very narrow widths.
  const double room = std::max(1.0, width - 2 * kMargin);
  PageDrawing drawing;
  double y = kMargin;
  for (const Block& block : blocks_) {
    if (block.isPicture) {
      // A picture written as 800 by 600 in a room of 384 draws 384 by 288, keeping its
      // proportions. With only a height of 100, it fills the width and is 100 high. With neither,
      // it is 384 by 288 (four by three).
      const double w = block.pictureWidth > 0 ? std::min(block.pictureWidth, room) : room;
      const double h = block.pictureHeight > 0 && block.pictureWidth > 0 ? block.pictureHeight * w / block.pictureWidth
                       : block.pictureHeight > 0                           ? block.pictureHeight
                                                                           : w * 3 / 4;
      drawing.fill({kMargin, y, w, h}, 0, placeholder);
      y += h + kGap;
      continue;
    }
    // Line by line, each drawn as a word on a line of its own: a frame
    // draws as many lines as its work holds, where a paragraph of new
    // glyphs laid out whole took a frame five times its work.
    double height = 0;
    for (const graphics::TextLine& line :
         graphics::shownLines(graphics::AttributedText::plain(block.text, font, ink), {room, graphics::kUnlimited})) {
      const graphics::Rect at = line.rect.offsetBy(kMargin, y);
      drawing.word(line.text, font, ink, at.origin, at);
      // The last line's bottom, measured from the block's top, is the block's height.
      height = line.rect.maxY();
    }
    y += height + kGap;
  }
  // The drawing's height is the last y plus a margin; y already includes a gap after the last
  // block.
  drawing.setSize({double(width), y + kMargin});
  return drawing;
}

}  // namespace web
