#pragma once
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"

namespace graphics {

// A constraint without a limit; a width or height of 0 or less means the same.
inline constexpr double kUnlimited = std::numeric_limits<double>::max();

enum class TextAlignment { Left, Center, Right, Justified, Natural };

// Word wrapping breaks between words, and inside a word only where the word
// alone is wider than the line; CJK text breaks between characters. The
// truncating modes wrap as word wrapping does and cut the last visible line
// with an ellipsis when text is left over.
enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

struct TextOptions {
  TextAlignment alignment = TextAlignment::Left;
  LineBreakMode lineBreak = LineBreakMode::WordWrap;
  int numberOfLines = 0;  // 0: as many as the height allows

  friend bool operator==(const TextOptions&, const TextOptions&) = default;
};

// A stretch of an attributed text with its own colour or font. Positions
// count UTF-16 units, as the screens' ranges do.
struct TextRun {
  std::size_t location = 0;
  std::size_t length = 0;
  std::optional<Color> color;
  std::optional<Font> font;

  friend bool operator==(const TextRun&, const TextRun&) = default;
};

struct AttributedText {
  std::string text;  // UTF-8
  Font font;
  Color color = Color::black();
  double lineSpacing = 0;  // points added between lines
  std::vector<TextRun> runs;

  // Of the text's shapeable part (see shapeablePart).
  static AttributedText plain(std::string_view text, const Font& font, Color color = Color::black());

  friend bool operator==(const AttributedText&, const AttributedText&) = default;
};

// The start of a text that holds all of it that the layout could ever
// shape (see shapedLength), with a character to spare: laid out, it
// measures and draws as the whole text does, yet copying it costs some
// kilobytes however long the text is. Plain texts are made of it, so that
// a two-megabyte title is not copied whole each time it is measured or
// drawn.
std::string_view shapeablePart(std::string_view text);
AttributedText shapeablePart(const AttributedText& text);

// The size the text needs within the constraint: the widest visible line
// and the height of the visible lines, fractions kept. Lines are visible
// while they fit in the constraint's height and the number of lines (at
// least one line is). Empty text needs no room. The same layout draws the
// text (Canvas::drawText), so what is measured is what is drawn.
// Thread-safe: threads take turns with the process's one text engine.
Size measureText(const AttributedText& text, Size constraint, const TextOptions& options = {});
Size measureText(std::string_view text, const Font& font, Size constraint, const TextOptions& options = {});

// A launch's first frame lays out with the sizes of texts and faces that
// the last launch measured before its first frame, so that it needs no
// text engine: the engine's start (loading and measuring the faces) takes
// longer than all the rest of that frame. Early in a launch, readLaunchTexts
// reads them (a file made by another build of the program, other text
// libraries or another font set is not read); once the first frame is
// drawn, keepLaunchTexts keeps what this launch measured for the next one
// (writing it when it changed) and the sizes read answer no more.
void readLaunchTexts();
void keepLaunchTexts();

// Once a launch's first frame is drawn: on a worker, keeps the launch's
// texts, then loads the font set and the system faces, so that the first
// text new to the launch finds them loaded instead of loading them itself.
void prepareText();

// How many bytes of the (valid UTF-8) text the layout shapes, so that no
// text, however long and whatever box it is measured or drawn in, holds a
// thread for long: shaping a long text to its end would take minutes.
// Every text is cut, at a character, where the engine's work for it would
// pass a bound (some 12,000 characters of prose, 7,000 where a Latin word
// stands in every dozen Chinese characters, far fewer where long runs have
// no place to break a line, as their work grows with the square of their
// length, or where lines are thousands); it is then measured and drawn as
// that part followed by kCutTextEnd.
// Where the number of lines or the height bounds what a limited width can
// show, the text is also cut after the most characters those lines could
// hold (at the narrowest advance each could have) plus a line of slack, so
// a truncated cut still shows its ellipsis, and is followed by kCutTextEnd
// too, which shows where characters of no width leave the cut in sight;
// texts truncated at the head or the middle show their end and are not cut
// for their lines.
std::size_t shapedLength(const AttributedText& text, Size constraint, const TextOptions& options = {});

// How many times the process's text engine has laid a text out, to
// measure or draw it: a kept size or a kept layout costs none. A screen at
// rest lays out nothing.
std::size_t textLayoutsMade();

// What a text cut for its length ends in where it shows.
inline constexpr std::string_view kCutTextEnd = "\u2026";

// What the text shows within the constraint, as measureText lays it out:
// the characters of its visible lines, a line break between paragraphs,
// and kCutTextEnd where it is cut (for its work, or where a truncating
// mode leaves text out, whichever paragraph that falls in).
std::string shownText(const AttributedText& text, Size constraint, const TextOptions& options = {});

// A visible line of a text as measureText lays it out: the characters it
// shows, as shownText gives them, and its rect from the text's top-left.
struct TextLine {
  std::string text;
  Rect rect;
  bool startsParagraph = false;
};
// The visible lines, in order: each laid out alone on one line, in the
// text's font at its rect's origin, shows as it does in the whole text.
std::vector<TextLine> shownLines(const AttributedText& text, Size constraint, const TextOptions& options = {});

// The text as a text being typed shows it: whole when the layout shapes it
// whole, or else kCutTextEnd and as much of its end as the layout shapes,
// since the caret is at its end and what is typed must show.
std::string shapeableEnd(std::string_view text);

}  // namespace graphics
