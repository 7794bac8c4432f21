/*
 * Collects, from a page's style sheets, the selectors of rules whose declarations make a box laid
 * out more than once, and tells whether an element may be such a box. addStyleSheet splits each
 * sheet into preludes and blocks and keeps the blocks that pass makeOne. addSelectors files the
 * last compound of each kept selector under one key in ids_, classes_ or tags_, or sets
 * anyElement_. mayBe checks an element's tag, id, classes and style attribute against those, so it
 * only knows the sheets added before it is asked.
 */
#include "platform/web/MeasuredBoxes.h"

#include <algorithm>
#include <cctype>

#include "platform/web/CssText.h"

namespace web {

namespace {

bool identifierChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  // Bytes of 0x80 and above count as identifier characters, so UTF-8 names are read whole.
  return std::isalnum(u) || c == '-' || c == '_' || c == '\\' || u >= 0x80;
}

// The last compound of a selector: what the element itself must be.
std::string_view lastCompound(std::string_view selector) {
  std::size_t start = 0;
  int nested = 0;
  for (std::size_t i = 0; i < selector.size(); ++i) {
    const char c = selector[i];
    if (c == '[' || c == '(') ++nested;
    if ((c == ']' || c == ')') && nested > 0) --nested;
    // Brackets and parentheses are counted so that a space or combinator inside `[a~=b]` or
    // `:not(a b)` does not start a compound; "ul > li.x" gives "li.x".
    if (nested == 0 && (std::isspace(static_cast<unsigned char>(c)) || c == '>' || c == '+' || c == '~')) start = i + 1;
  }
  return selector.substr(start);
}

// A generated box (::before and the like) holds only its own content, so
// it nests nothing inside it.
bool generatesABox(const std::string& compound) {
  // "::" catches every double-colon pseudo-element; the single-colon forms catch the older
  // spellings.
  for (const char* pseudo : {"::", ":before", ":after", ":first-line", ":first-letter"})
    if (compound.find(pseudo) != std::string::npos) return true;
  return false;
}

}  // namespace

bool MeasuredBoxes::makeOne(std::string_view declarations) {
  bool makes = false;
  css::eachDeclaration(declarations, [&](std::string_view rawName, std::string_view rawValue) {
    const std::string name = css::lowered(rawName);
    // Cutting at '!' makes "table-cell !important" compare as "table-cell", and the "table" prefix
    // covers table-cell, table-row and the like.
    const std::string value = css::lowered(css::trimmed(rawValue.substr(0, rawValue.find('!'))));
    makes = makes ||
            (name == "display" && (value.starts_with("table") || value.starts_with("inline-table") ||
                                   value.starts_with("inline-block") || value == "inherit")) ||
            (name == "float" && !value.empty() && value != "none");
  });
  return makes;
}

void MeasuredBoxes::addStyleSheet(std::string_view styleSheet) {
  const std::string text = css::withoutComments(styleSheet);
  const std::string_view sheet = text;
  std::size_t start = 0;  // of the selectors or at-rule before the next block
  for (std::size_t i = 0; i < sheet.size(); ++i) {
    // A ';' or '}' ends whatever came before, so an @import statement or the previous block never
    // joins the next prelude.
    if (sheet[i] == ';' || sheet[i] == '}') start = i + 1;
    if (sheet[i] != '{') continue;
    const std::string_view prelude = css::trimmed(sheet.substr(start, i - start));
    start = i + 1;
    const std::size_t close = sheet.find_first_of("{}", i + 1);
    // A block of rules (@media and the like) is read on inside.
    if (close == std::string_view::npos || sheet[close] == '{' || prelude.starts_with('@')) continue;
    if (makeOne(sheet.substr(i + 1, close - i - 1))) addSelectors(prelude);
    // The loop's ++i then steps past the closing brace.
    i = close;
    start = close + 1;
  }
}

void MeasuredBoxes::addSelectors(std::string_view selectors) {
  while (!selectors.empty()) {
    const std::size_t comma = std::min(selectors.find(','), selectors.size());
    const std::string compound = css::lowered(css::trimmed(lastCompound(css::trimmed(selectors.substr(0, comma)))));
    selectors.remove_prefix(std::min(comma + 1, selectors.size()));
    if (compound.empty() || generatesABox(compound)) continue;
    std::string tag, id, className;
    std::size_t at = 0;
    while (at < compound.size() && (identifierChar(compound[at]) || compound[at] == '*')) tag += compound[at++];
    while (at < compound.size()) {
      const char kind = compound[at++];
      std::string name;
      while (at < compound.size() && identifierChar(compound[at])) name += compound[at++];
      // Only the first id and the first class in a compound are kept.
      if (kind == '#' && id.empty()) id = name;
      if (kind == '.' && className.empty()) className = name;
      // Attribute selectors and functional pseudo-classes are skipped to their close, so
      // `[class=x]` or `:not(.y)` adds no class or id.
      if (kind == '[' || (kind == ':' && at < compound.size() && compound[at] == '(')) {
        const std::size_t close = compound.find(kind == '[' ? ']' : ')', at);
        at = close == std::string::npos ? compound.size() : close + 1;
      }
    }
    // One key is filed, the rarest first: "div#main.wide" files only the id "main".
    if (!id.empty()) {
      ids_.insert(id);
    } else if (!className.empty()) {
      classes_.insert(className);
    } else if (!tag.empty() && tag != "*") {
      tags_.insert(tag);
    } else {
      // A compound such as "*", "[title]" or ":hover" leaves all three empty.
      anyElement_ = true;
    }
  }
}

bool MeasuredBoxes::mayBe(std::string_view tag, std::string_view id, std::string_view classes,
                          std::string_view style) const {
  // A table, whose cells are its own measures, and a button, an
  // inline-block by the engine's defaults.
  if (tag == "table" || tag == "button" || anyElement_ || makeOne(style)) return true;
  // The id is lowered to match the lowered compounds; the tag is compared as passed.
  if (tags_.contains(tag) || (!id.empty() && ids_.contains(css::lowered(id)))) return true;
  const std::string names = css::lowered(classes);
  std::string_view rest = names;
  while (!rest.empty()) {
    // Splitting on HTML whitespace, a zero length skips the empty tokens that runs of spaces
    // leave.
    const std::size_t space = std::min(rest.find_first_of(" \t\n\f\r"), rest.size());
    if (space > 0 && classes_.contains(rest.substr(0, space))) return true;
    rest.remove_prefix(std::min(space + 1, rest.size()));
  }
  return false;
}

}  // namespace web
