#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Selectors read plainly: what the selector budget and the reckoning of
// measured boxes need of one, and the one form it is written in, which the
// page engine splits as it was read. Only what a newsroom's pages use is
// read: a tag or "*", classes, ids, an attribute that is there or equals a
// plain word, the common pseudo-classes, ::before and ::after, and the four
// combinators. Any other selector is not read, and so never written.
namespace web::css {

// A class or id name that HTML's attribute, CSS and the page engine all
// read alike: letters, digits, "-", "_" and non-ASCII characters, not
// starting with a digit, "--" or "-" and a digit, and no longer than
// kMaxNameLength, as the engine compares names at each try of a selector.
inline constexpr std::size_t kMaxNameLength = 64;
bool plainName(std::string_view name);

struct Compound {
  std::string tag;  // lower-case; empty for any element
  std::vector<std::string> classes, ids;  // lower-case, as the engine compares them
  bool positional = false;  // a pseudo-class that counts the element's siblings
  bool generated = false;   // ::before or ::after
};

enum class Combinator { descendant, child, adjacent, sibling };

struct Selector {
  std::vector<Compound> compounds;       // left to right
  std::vector<Combinator> combinators;   // the one before each compound past the first
  std::string text;                      // as written
};

// The engine parses a selector by recursion over its steps, and matches
// each compound's parts one by one.
inline constexpr std::size_t kMaxCompounds = 16;
inline constexpr std::size_t kMaxParts = 8;

// The selectors of a rule's prelude that read plainly.
std::vector<Selector> readSelectors(std::string_view prelude);

}  // namespace web::css
