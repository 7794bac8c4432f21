/*
 * Reads a rule's selector list into the plain Selector form. readSelectors splits the prelude at
 * each comma, trims each piece and gives it to a Reader, keeping only the selectors that read
 * whole. The Reader walks its text once with a single cursor: a compound, then the spaces and
 * combinator after it, and so on until the text ends. Any character it cannot place rejects the
 * whole selector. Each compound is rewritten into Selector::text as it is read, with the tag,
 * attribute name and pseudo-class lower-cased and the attribute value quoted, so the text kept is
 * the text that was checked.
 */
#include "platform/html/CssSelector.h"

#include <optional>

#include "platform/html/CssText.h"

namespace web::css {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool nameChar(char c) {
  // Bytes of 0x80 and above pass, so every byte of a UTF-8 character counts as a name character.
  return isLetter(c) || isDigit(c) || c == '-' || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// The pseudo-classes kept, and whether each counts the siblings.
struct Pseudo {
  std::string_view name;
  bool positional;
  bool takesArgument;
};
// pseudo() accepts only these names, and any other name rejects the selector. Only the four nth-
// forms take an argument in parentheses.
constexpr Pseudo kPseudoClasses[] = {
    {"link", false, false},          {"visited", false, false},       {"hover", false, false},
    {"active", false, false},        {"focus", false, false},         {"first-child", false, false},
    {"last-child", false, false},    {"only-child", false, false},    {"first-of-type", true, false},
    {"last-of-type", true, false},   {"only-of-type", true, false},   {"nth-child", true, true},
    {"nth-last-child", true, true},  {"nth-of-type", true, true},     {"nth-last-of-type", true, true},
};

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // Compounds and combinators alternate. After a compound, spaces alone make a descendant
  // combinator, and ">", "+" or "~" name the combinator, with or without spaces around it. For
  // example, "ul > li" reads "ul", sees the spaces and ">", writes "ul>", then reads "li", giving
  // the text "ul>li".
  std::optional<Selector> selector() {
    Selector out;
    while (true) {
      if (!compound(out)) return std::nullopt;
      const bool spaced = skipSpaces();
      // Reaching the end after a compound is the only way to return a selector. A trailing
      // combinator, as in "a >", leaves an empty compound that rejects the whole selector.
      if (at_ == text_.size()) break;
      Combinator combinator = Combinator::descendant;
      const char c = text_[at_];
      if (c == '>' || c == '+' || c == '~') {
        combinator = c == '>' ? Combinator::child : c == '+' ? Combinator::adjacent : Combinator::sibling;
        out.text += c;
        ++at_;
        skipSpaces();
      } else if (spaced) {
        out.text += ' ';
      } else {
        // Two compounds that touch with nothing between them, as in "a*", are refused.
        return std::nullopt;
      }
      // Nothing may follow a compound holding ::before or ::after. A further combinator at
      // kMaxCompounds is refused, so a selector holds at most that many compounds.
      if (out.compounds.back().generated || out.compounds.size() == kMaxCompounds) return std::nullopt;
      out.combinators.push_back(combinator);
    }
    return out;
  }

 private:
  // Reports whether the cursor moved, which selector() needs to tell a descendant combinator apart
  // from two compounds run together.
  bool skipSpaces() {
    const std::size_t from = at_;
    while (at_ < text_.size() && isSpace(text_[at_])) ++at_;
    return at_ > from;
  }

  // Returns an empty view when the cursor is not on a name character, and callers check for that.
  std::string_view name() {
    const std::size_t from = at_;
    while (at_ < text_.size() && nameChar(text_[at_])) ++at_;
    return text_.substr(from, at_ - from);
  }

  bool compound(Selector& out) {
    Compound compound;
    std::string written;
    if (at_ < text_.size() && text_[at_] == '*') {
      ++at_;
      written = "*";
    } else if (at_ < text_.size() && isLetter(text_[at_])) {
      const std::string_view tag = name();
      // name() also took "_" and non-ASCII bytes, which a tag may not hold. Such a tag rejects the
      // selector instead of ending there.
      for (const char c : tag)
        if (!isLetter(c) && !isDigit(c) && c != '-') return false;
      compound.tag = lowered(tag);
      written = compound.tag;
    }
    std::size_t parts = 0;
    // Reading stops once ::before or ::after is read, so a part written after it, as in
    // "p::before.x", is left for selector() to refuse.
    while (at_ < text_.size() && !compound.generated) {
      const char c = text_[at_];
      if (c != '.' && c != '#' && c != '[' && c != ':') break;
      // The count is checked before each part is read, so a compound fails as its ninth part
      // starts.
      if (++parts > kMaxParts) return false;
      ++at_;
      if (c == '.' || c == '#') {
        const std::string_view named = name();
        if (!plainName(named)) return false;
        (c == '.' ? compound.classes : compound.ids).push_back(lowered(named));
        written += c;
        written += named;
      } else if (c == '[') {
        if (!attribute(written)) return false;
      } else if (!pseudo(compound, written)) {
        return false;
      }
    }
    // A compound with no type and no part, as at a leading combinator, is refused.
    if (written.empty()) return false;
    out.text += written;
    out.compounds.push_back(std::move(compound));
    return true;
  }

  // [name], or [name=value] with a value of name characters, quoted or
  // not: the engine's other comparisons search the attribute's value.
  bool attribute(std::string& written) {
    skipSpaces();
    const std::string_view attribute = name();
    // The attribute name must start with a letter, so "[]" and "[1x]" fail.
    if (attribute.empty() || !isLetter(attribute[0])) return false;
    skipSpaces();
    const bool equals = at_ < text_.size() && text_[at_] == '=';
    std::string_view value;
    if (equals) {
      ++at_;
      skipSpaces();
      // The opening quote is optional. If one is taken, the same quote must follow the value
      // directly, so [a="x y"] fails at the space.
      const char quote = at_ < text_.size() && (text_[at_] == '"' || text_[at_] == '\'') ? text_[at_] : 0;
      if (quote) ++at_;
      value = name();
      if (value.empty() || value.size() > kMaxNameLength || (quote && (at_ == text_.size() || text_[at_++] != quote)))
        return false;
      skipSpaces();
    }
    if (at_ == text_.size() || text_[at_++] != ']') return false;
    written += '[' + lowered(attribute);
    // The value is always rewritten in double quotes, so [type=text] and [type='text'] both become
    // [type="text"].
    if (equals) written += "=\"" + std::string(value) + '"';
    written += ']';
    return true;
  }

  bool pseudo(Compound& compound, std::string& written) {
    // The first ":" is already consumed, so a second one marks a pseudo-element. Only before and
    // after are accepted after "::", and they are written back with the colons they had.
    const bool element = at_ < text_.size() && text_[at_] == ':';
    if (element) ++at_;
    const std::string named = lowered(name());
    if (named == "before" || named == "after") {
      compound.generated = true;
      written += (element ? "::" : ":") + named;
      return true;
    }
    if (element) return false;
    for (const Pseudo& known : kPseudoClasses) {
      if (known.name != named) continue;
      // The flag accumulates across parts, so one positional pseudo-class marks the whole
      // compound.
      compound.positional = compound.positional || known.positional;
      written += ':' + named;
      if (!known.takesArgument) return true;
      return argument(written);
    }
    return false;
  }

  // An+B, odd or even.
  bool argument(std::string& written) {
    if (at_ == text_.size() || text_[at_] != '(') return false;
    // The argument runs to the first ")". It is trimmed and lowered, and may then be only odd,
    // even, or digits, "n", signs and spaces. For example, " 2N+1 " is written as "(2n+1)".
    const std::size_t close = text_.find(')', at_);
    if (close == std::string_view::npos) return false;
    const std::string argument = lowered(trimmed(text_.substr(at_ + 1, close - at_ - 1)));
    at_ = close + 1;
    if (argument.empty()) return false;
    if (argument != "odd" && argument != "even") {
      for (const char c : argument)
        if (!isDigit(c) && c != 'n' && c != '+' && c != '-' && c != ' ') return false;
    }
    written += '(' + argument + ')';
    return true;
  }

  // A view of the caller's text, which must outlive the Reader.
  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

bool plainName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength || isDigit(name[0])) return false;
  // "-" alone, "-" followed by a digit, and "--" are refused. "-x" passes, while "-1x" and "--x"
  // fail.
  if (name[0] == '-' && (name.size() == 1 || isDigit(name[1]) || name[1] == '-')) return false;
  for (const char c : name)
    if (!nameChar(c)) return false;
  return true;
}

std::vector<Selector> readSelectors(std::string_view prelude) {
  std::vector<Selector> out;
  std::size_t start = 0;
  // The loop runs to i equal to the size, so the piece after the last comma is read like the
  // others. Splitting ignores quotes and brackets, so a comma inside an attribute value also ends
  // a piece.
  for (std::size_t i = 0; i <= prelude.size(); ++i) {
    if (i < prelude.size() && prelude[i] != ',') continue;
    const std::string_view text = trimmed(prelude.substr(start, i - start));
    start = i + 1;
    // An empty piece, as between ",,", reads no compound and is dropped.
    if (auto selector = Reader(text).selector()) out.push_back(std::move(*selector));
  }
  return out;
}

}  // namespace web::css
