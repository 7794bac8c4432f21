/*
 * Reads a style sheet or a declaration block into Rules and Declarations, and writes them back in
 * one form. readSheet strips comments once, then walks the rules. Each prelude runs to its "{" (an
 * at-rule's may stop at ";"), and blockEnd finds the matching close. Ordinary rules pass the
 * prelude to readSelectors and the body to readCommentFree, while at-rules are skipped with their
 * blocks. readCommentFree splits the body at top-level semicolons, and readDeclaration keeps a
 * declaration only when its name is plain and plainValue can write its value. The written
 * overloads join what was kept with no spaces.
 */
#include "platform/html/CssSheet.h"

#include <optional>

#include "platform/html/CssText.h"

namespace web::css {

namespace {

// Unlike the selector reader's nameChar, this one treats non-ASCII bytes as outside a name, so
// property names are ASCII only.
bool nameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// "!important" at the value's end, taken off.
bool takeImportance(std::string_view& value) {
  constexpr std::string_view kImportant = "important";
  // The last nine characters are compared after lowering, so "!IMPORTANT" counts. Spaces may stand
  // between "!" and the word: "red ! important" leaves the value "red".
  if (value.size() < kImportant.size() || lowered(value.substr(value.size() - kImportant.size())) != kImportant)
    return false;
  std::string_view rest = trimmed(value.substr(0, value.size() - kImportant.size()));
  if (rest.empty() || rest.back() != '!') return false;
  value = trimmed(rest.substr(0, rest.size() - 1));
  return true;
}

// The value written plainly, or nothing when the engine could read it
// otherwise than CSS: it splits a sheet at every brace and a value at
// every "!", and a "<" could end the style element.
std::optional<std::string> plainValue(std::string_view value) {
  std::string out;
  bool space = false;
  // Each run of spaces outside strings becomes one space, leading and trailing spaces vanish, and
  // strings are copied as written.
  for (std::size_t at = 0; at < value.size();) {
    const char c = value[at];
    if (c == '"' || c == '\'') {
      const std::size_t end = pastString(value, at);
      // A string counts only when it has at least two characters and ends with its own quote. A
      // lone quote at the value's end ends after one character and fails the length check.
      if (value[end - 1] != c || end - at < 2) return std::nullopt;  // unclosed
      const std::string_view text = value.substr(at, end - at);
      if (text.find("/*") != std::string_view::npos || text.find_first_of("\\{};!<") != std::string_view::npos)
        return std::nullopt;
      if (space) out += ' ';
      space = false;
      out.append(text);
      at = end;
      continue;
    }
    // Control bytes other than the CSS spaces are refused. Tab, newline, carriage return and form
    // feed are spaces and collapse.
    if (c == '\\' || c == '{' || c == '}' || c == ';' || c == '!' || c == '<' || (static_cast<unsigned char>(c) < 0x20 && !isSpace(c)))
      return std::nullopt;
    if (isSpace(c)) {
      // A space is pending only once something has been written, so leading spaces vanish. A space
      // still pending at the end is never written.
      space = !out.empty();
    } else {
      if (space) out += ' ';
      space = false;
      out += c;
    }
    ++at;
  }
  // An empty value, as in "color:" or "color: !important", drops the declaration.
  if (out.empty()) return std::nullopt;
  return out;
}

std::optional<Declaration> readDeclaration(std::string_view text) {
  // The first colon splits the name from the value, so the value may hold further colons.
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view name = trimmed(text.substr(0, colon));
  // The name may not start with a digit. "--x" passes.
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return std::nullopt;
  for (const char c : name)
    if (!nameChar(c)) return std::nullopt;
  std::string_view value = trimmed(text.substr(colon + 1));
  const bool important = takeImportance(value);
  auto plain = plainValue(value);
  if (!plain) return std::nullopt;
  return Declaration{lowered(name), std::move(*plain), important};
}

// Each piece of `text` between the semicolons that stand outside its
// blocks and strings.
template <class Each>
void eachPiece(std::string_view text, char separator, const Each& each) {
  // A backslash skips the next character, pastString skips strings, and blockEnd skips brackets.
  // blockEnd returns the closer's index, which the loop's increment steps past. For an unclosed
  // bracket it returns the text's size, which ends the scan and leaves the rest as one piece.
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') {
      ++i;
    } else if (c == '"' || c == '\'') {
      i = pastString(text, i) - 1;
    } else if (c == '{' || c == '(' || c == '[') {
      i = blockEnd(text, i);
    } else if (c == separator) {
      each(text.substr(start, i - start));
      start = i + 1;
    }
  }
  // An empty tail, as after a final separator, is not passed on.
  if (start < text.size()) each(text.substr(start));
}

std::vector<Declaration> readCommentFree(std::string_view block) {
  std::vector<Declaration> out;
  eachPiece(block, ';', [&](std::string_view piece) {
    // Once kMaxDeclarations are kept, further pieces are ignored. Pieces that fail to read do not
    // count toward the limit.
    if (out.size() >= kMaxDeclarations) return;
    if (auto declaration = readDeclaration(piece)) out.push_back(std::move(*declaration));
  });
  return out;
}

}  // namespace

// Comments become spaces first, so a ";" inside a comment does not split a declaration.
std::vector<Declaration> readDeclarations(std::string_view block) { return readCommentFree(withoutComments(block)); }

std::vector<Rule> readSheet(std::string_view sheet) {
  const std::string text = withoutComments(sheet);
  const std::string_view css = text;
  std::vector<Rule> rules;
  std::size_t at = 0;
  while (at < css.size()) {
    if (isSpace(css[at])) {
      ++at;
      continue;
    }
    // The markers HTML once hid style sheets in stand between rules.
    if (css.compare(at, 4, "<!--") == 0 || css.compare(at, 3, "-->") == 0) {
      at += css[at] == '<' ? 4 : 3;
      continue;
    }
    // A rule's prelude runs to its block; an at-rule's may end at a ";".
    const bool atRule = css[at] == '@';
    std::size_t i = at;
    for (; i < css.size() && css[i] != '{' && !(atRule && css[i] == ';'); ++i) {
      if (css[i] == '\\') {
        ++i;
      } else if (css[i] == '"' || css[i] == '\'') {
        i = pastString(css, i) - 1;
      } else if (css[i] == '(' || css[i] == '[') {
        i = blockEnd(css, i);
      }
    }
    // A prelude with no "{" (and, for an at-rule, no ";") before the end drops the rest of the
    // sheet.
    if (i >= css.size()) break;
    // A block-less at-rule, such as one ending in ";", is skipped to just past its ";".
    if (css[i] == ';') {
      at = i + 1;
      continue;
    }
    // An unclosed block runs to the end. close is then the size, so at moves past it and the loop
    // ends.
    const std::size_t close = blockEnd(css, i);
    // At-rules are dropped with their whole block, including any rules nested inside.
    if (!atRule) {
      Rule rule{readSelectors(css.substr(at, i - at)), readCommentFree(css.substr(i + 1, close - i - 1))};
      if (!rule.selectors.empty() && !rule.declarations.empty()) rules.push_back(std::move(rule));
    }
    at = close + 1;
  }
  return rules;
}

// Writes the declarations with no spaces and no final ";", for example
// color:red;margin:0!important.
std::string written(const std::vector<Declaration>& declarations) {
  std::string out;
  for (const Declaration& declaration : declarations) {
    if (!out.empty()) out += ';';
    out += declaration.name;
    out += ':';
    out += declaration.value;
    if (declaration.important) out += "!important";
  }
  return out;
}

std::string written(const std::vector<const Selector*>& selectors, const std::vector<Declaration>& declarations) {
  if (selectors.empty() || declarations.empty()) return {};
  std::string out;
  for (const Selector* selector : selectors) {
    if (!out.empty()) out += ',';
    out += selector->text;
  }
  return out + '{' + written(declarations) + '}';
}

}  // namespace web::css
