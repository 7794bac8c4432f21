#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/html/CssSelector.h"

// A style sheet or a style attribute read once, as CSS reads it, into the
// rules and declarations it holds, and written back in one plain form
// that the page engine reads as they were read: what the style filter,
// the reckoning of measured boxes and the selector budget checked is what
// the engine gets. At-rules go with their blocks; a selector or a
// declaration that cannot be read plainly (an escape, a brace, a "<" that
// could close the style element, a "!" other than "!important") goes.
namespace web::css {

struct Declaration {
  std::string name;   // lower-case
  std::string value;  // trimmed, runs of spaces outside strings made one
  bool important = false;
};

struct Rule {
  std::vector<Selector> selectors;
  std::vector<Declaration> declarations;
};

// A block holds at most this many declarations; the engine copies each
// into every element a rule matches.
inline constexpr std::size_t kMaxDeclarations = 64;

// Rules without a selector or a declaration left are not kept.
std::vector<Rule> readSheet(std::string_view sheet);
// A declaration block (a style attribute, a rule's body).
std::vector<Declaration> readDeclarations(std::string_view block);

std::string written(const std::vector<Declaration>& declarations);
// Nothing when no selector or no declaration is left.
std::string written(const std::vector<const Selector*>& selectors, const std::vector<Declaration>& declarations);

}  // namespace web::css
